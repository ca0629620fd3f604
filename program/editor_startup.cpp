#include "program/editor_startup.h"

#include "editor/edit_modes.h"
#include "editor/file_commands.h"
#include "editor/info_panel.h"
#include "editor/level_files.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/menu_ids.h"
#include "editor/picking.h"
#include "editor/picture_previews.h"
#include "editor/repair_reports.h"
#include "editor/screen_layout.h"
#include "editor/thing_filter.h"
#include "level/copy_buffers.h"
#include "level/editor_pictures.h"
#include "level/index_files.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/preferences.h"
#include "level/real_geometry.h"
#include "level/run_state.h"
#include "level/settings_files.h"
#include "level/type_tables.h"
#include "level/view_file.h"
#include "level/view_state.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/file_util.h"
#include "platform/graphics.h"
#include "platform/run_time.h"
#include "platform/sound_unit.h"
#include "program/installed_games.h"
#include "program/main_loop.h"
#include "program/menu_tree.h"
#include "tools/polygon_engine.h"
#include "tools/polygon_tool.h"
#include "tools/sector_view.h"
#include "ui/dialog_controls.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"
#include "ui/menus.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/panel_state.h"
#include "ui/picture_screen.h"
#include "ui/saved_regions.h"
#include "ui/text_dialogs.h"
#include "ui/text_screen.h"

#include <cstdio>

// When the title picture went up; the picture stays two seconds.
static int32_t CoverShownAt = 0;
// A WAD directory of KALDO.INI that could not be entered; reported once the
// graphics screen is up.
static std::string MissingWadDirectory;

void InitEditorUnits() {
    InitFileUtilUnit();
    InitGraphics();
    InitIdleUnit();
    InitSoundUnit();
    InitTextScreenUnit();
    InitConsole();
    InitMouseUnit();
    InitEventUnit();
    InitObjectLists();
    InitLevelPresence();
    InitTextDialogUnit();
    InitHelpUnit();
    InitDialogControls();
    InitPanelState();
    InitEditModes();
    InitViewState();
    InitMapView();
    InitScreenUnit();
    InitMenuUnit();
    InitMenuIds();
    InitCopyBuffers();
    InitSceneUnit();
    InitSectorView();
    InitKaldoIni();
    InitKaldoConfig();
    InitPreferences();
    InitTypeTables();
    InitEditorPictures();
    InitViewFile();
    InitRunState();
    InitLevelFiles();
    InitWadWriter();
    InitRepairReports();
    InitLayoutState();
    InitScreenLayout();
    InitGraphScreen();
    InitInfoPanel();
    InitMapDrawing();
    InitPicking();
    InitThingFilter();
    InitMainLoop();
    InitInstalledGames();
    CoverShownAt = 0;
    MissingWadDirectory.clear();
}

// The start-up messages go to the text screen, as the editor always wrote
// them, and to standard output, where a user in a terminal still sees them
// once the program has ended.
static void WriteStartupLine(const std::string& text) {
    ConsoleWriteLine(text);
    std::printf("%s\n", text.c_str());
}

static void EndForSetup(const std::string& reason, const std::string& quitFile) {
    WriteStartupLine(reason);
    WriteStartupLine("Run SETUP.EXE.");
    WriteStartupLine("");
    std::fflush(stdout);
    CreateEmptyFile(quitFile);
    DosExit(1);
}

// The title picture needs all the bytes it is drawn from; a missing or short
// cover.dat is skipped rather than ending the program.
static bool CoverPictureReadable() {
    int16_t handle = 0;
    if (DosOpenFile(KaldoPathFile("cover.dat"), 0, &handle) != 0) {
        return false;
    }
    int32_t size = 0;
    uint16_t error = DosFileSize(handle, &size);
    DosCloseFile(handle);
    return error == 0 && size >= int32_t(CoverPictureBytes);
}

// The current directory becomes the game's WAD directory; one that is gone
// is reported and start-up stays where it is.
static void EnterWadDirectory() {
    const std::string& directory = Game == "1" ? WadPath : Wad2Path;
    if (directory.empty()) {
        return;
    }
    if (DosChangeDirectory(directory) != 0) {
        MissingWadDirectory = directory;
    }
}

void LoadEditorData() {
    bool withArguments = DosArgumentCount() > 0;
    LoadPalette();
    if (!withArguments) {
        CoverShownAt = TimeOfDay();
        if (CoverPictureReadable()) {
            ShowCoverPicture();
        }
    }
    ResetLevel();
    InitCopyBuffers();
    ViewCenterX = 0;
    ViewCenterY = 0;
    SetZoomLevel(-8);
    ClearPlaceMarks();
    DragGuides = true;
    CurrentLevelName = Game != "1" ? "MAP00" : "E0M0";
    NoMonsters = false;
    InitThingFilter();

    LoadBigFont();
    LoadToolImages();
    LoadIconImages();
    LoadLogoImage();
    LoadConfig();
    LoadPreferences();
    LoadThingTypes();
    LoadSectorTypes();
    LoadFlatList();
    LoadLineTypes();
    LoadTextureList();
    LoadPatchList();
    LoadCursors();
    SetNormalCursor();

    SetHelpFile(KaldoPathFile("help.dat"));
    SetHelpTitle("KALDO v1.0 - Help");

    MapOverlayVisible = true;
    BuildPolygonTemplate();
    QuitRequested = false;
    EditMode = 'N';
    MapHint = "";
    LevelModified = false;

    EnterWadDirectory();
    PanelHidden = false;

    if (!withArguments) {
        while (!TimeElapsed(CoverShownAt, 200)) {
            DelayMs(10);
        }
        EnterTextMode();
        ResetMouse();
        SetNormalCursor();
    }
    ComputeScreenLayout();
    BuildMenus();
    NoCursorShapes = DosMajorVersion() == 7;
}

// A box with one button, the mouse shown and the help topic "bugs" pushed.
static void ReportRestartProblem(const std::string& title, const std::string& text,
                                 const std::string& label) {
    ShowMouse();
    PushHelpTopic("bugs");
    ReportError(title, text, label);
    PopHelpTopic();
    HideMouse();
}

static void ShowBuildErrorBox() {
    ReportRestartProblem("Build Error", "The WAD could not be compiled.|Check the level for bugs.",
                         " Hmmm ");
}

static void ShowGameErrorBox() {
    ReportRestartProblem("DOOM Error",
                         "DOOM could not run or crashed when|running this map. Press F1 for|more "
                         "information.",
                         " OK ");
}

// The default grid and snap of a level without a view file.
static void UseDefaultGridAndSnap() {
    GridSize = DefaultGridSize;
    SnapSize = DefaultSnapSize;
    UpdateGridMenuChecks();
    ExtraFiles = "";
}

// The view file of the current file, the zoom following its steps; without
// one the default grid and snap and no extra files. True when there was one.
static bool ReadViewFile() {
    bool haveView = ReadInf(CurrentFileName);
    if (haveView) {
        SetZoomLevel(ZoomSteps);
    } else {
        UseDefaultGridAndSnap();
    }
    return haveView;
}

// Zoom to fit every vertex, as opening a file without a view file does.
static void ZoomToWholeLevel() {
    MapBox box = {0, 0, 0, 0};
    MapExtent(box);
    ZoomToBox(box.minX, box.minY, box.maxX, box.maxY);
}

// Back from the game: the view of the user's file, the working level and
// what runtemp.dat carried across.
static void RestoreAfterGame() {
    bool haveView = ReadViewFile();
    ShowMouse();
    bool loaded = LoadLevel(KaldoPathFile("kdtmp.wad"), CurrentLevelName);
    HideMouse();
    if (!loaded) {
        // The working level is gone: the user's file as it was last saved.
        ReportRestartProblem("Working Level Lost",
                             "The level you played could not be|read back. Your file is opened|as "
                             "it was last saved.",
                             " OK ");
        FreeLevel();
        ResetLevel();
        ShowMouse();
        loaded = LoadLevel(CurrentFileName, CurrentLevelName);
        HideMouse();
        if (!loaded) {
            SetUpNewLevel();
            return;
        }
        if (!haveView) {
            ZoomToWholeLevel();
        }
        return;
    }
    if (FileExists(KaldoPathFile("runtemp.dat"))) {
        LoadRunState();
    } else {
        ClearMapPresence();
        NoMonsters = false;
    }
    if (DosArgumentCount() >= 2 && DosArgument(2) == "1") {
        MarkLevelModified();
    }
    ShowFileName("");
    if (DosArgumentCount() > 2) {
        ErrorBeep();
        if (DosArgument(3) == "BADBUILD") {
            ShowBuildErrorBox();
        } else if (DosArgument(3) == "BADRUN") {
            ShowGameErrorBox();
        }
    }
}

// An ordinary start: the last file with its view file, or an empty level.
static void OpenLastFile() {
    if (CurrentFileName == "UNTITLED.WAD") {
        GridSize = DefaultGridSize;
        SnapSize = DefaultSnapSize;
        UpdateGridMenuChecks();
        CurrentLevelName = Game == "1" ? "E2M1" : "MAP01";
        SetSingleLevelPresence();
        ExtraFiles = "";
        return;
    }
    bool haveView = ReadViewFile();
    ShowMouse();
    bool loaded = LoadLevel(CurrentFileName, CurrentLevelName);
    if (loaded && !haveView) {
        ZoomToWholeLevel();
    }
    if (!loaded) {
        SetUpNewLevel();
    }
    HideMouse();
}

void StartUp() {
    if (!FileExists(KaldoIniPath())) {
        EndForSetup("KALDO.INI not found.", "kdquit.bat");
    }
    LoadIni();
    FindInstalledGames();
    if (Game == "2" && DoomDataCompiled && !Doom2DataCompiled) {
        Game = "1";
        CurrentFileName = "UNTITLED.WAD";
    }
    if (Game == "1" && Doom2DataCompiled && !DoomDataCompiled) {
        Game = "2";
        CurrentFileName = "UNTITLED.WAD";
    }
    IwadPath = GameMainWadPath(Game == "1" ? 1 : 2);
    bool compiled = (Game == "1" && DoomDataCompiled) || (Game == "2" && Doom2DataCompiled);
    if (!compiled) {
        EndForSetup("Data files have not been compiled.", KaldoPathFile("kdquit.bat"));
    }

    LoadEditorData();
    UpdateGridMenuChecks();
    SetMenuItemChecked(MenuIds.viewMenu, MenuIds.sideMarks, ShowSideMarks);
    SetMenuItemChecked(MenuIds.viewMenu, MenuIds.placeMarks, ShowPlaceMarks);
    if (IniUnreadable) {
        ReportRestartProblem("Settings Error",
                             "KALDO.INI holds lines that could|not be read. It is left as it|"
                             "was and not written at exit.",
                             " OK ");
    }
    if (!MissingWadDirectory.empty()) {
        ReportRestartProblem(
            "Directory Error",
            "The WAD directory|" + MissingWadDirectory + "|does not exist any more.", " OK ");
    }

    if (DosArgumentCount() > 0 && DosArgument(1) == "RAN") {
        RestoreAfterGame();
    } else {
        OpenLastFile();
    }
    if (DosArgumentCount() > 0 && DosArgument(1) == "BADBUILD") {
        ShowBuildErrorBox();
    }

    SetZoomLevel(ZoomSteps);
    SetEditMode('V');
    DrawGridSnapStatus();
    ShowFileName("");
    UpdateGridMenuChecks();
    ShowMouse();
}

void ShutDown() {
    HideMouse();
    SetEditMode('N');
    SetGraphBackground(0);
    ClearGraphScreen();
    CloseGraph();
    FreePalette();
    EnterTextMode();
    FreeLevel();
    ResetLevel();
    FreeCopyBuffers();
    FreeBigFont();
    FreeToolImages();
    FreeIconImages();
    FreeLogoImage();
    FreeMenus();
    // No screen is left for a box: a settings or view file that cannot be
    // written (a full disk, a read-only folder) is named on the text screen,
    // and the editor still ends normally.
    if (IniUnreadable) {
        WriteStartupLine(KaldoIniPath() +
                         " was left as it was: it holds lines that could not be read.");
    } else if (SaveIni() != 0) {
        WriteStartupLine(KaldoIniPath() + " could not be written.");
    }
    if (InfLeftUnwritten(CurrentFileName)) {
        WriteStartupLine(InfFileName(CurrentFileName) +
                         " was left as it was: it holds lines that could not be read.");
    } else if (TryWriteInf(CurrentFileName) != 0) {
        WriteStartupLine("The view file of " + CurrentFileName + " could not be written.");
    }
    DosChangeDirectory(KaldoPath);
}

int RunProgram() {
    InitEditorUnits();
    StartUp();
    RunMainLoop();
    ShutDown();
    return 0;
}
