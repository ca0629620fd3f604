/*
 * Runs an interactive text-screen session that loads the settings, lets menus change them, starts
 * the data compile and writes KALDO.INI on exit. StartSetup fills the shared settings with
 * defaults, lays the values found in the file over them and draws the screen; RunMainMenu then
 * loops until QuitFlag is set. Changes stay in memory until WriteSettingsFile succeeds. Directory
 * choices travel through the DOS current directory, which is put back to StartDir after each
 * browse. The Init routine must run before RunSetupProgram.
 */
#include "setup/setup_program.h"

#include "level/kaldo_ini.h"
#include "level/settings_files.h"
#include "level/settings_lines.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/file_util.h"
#include "platform/run_time.h"
#include "platform/sound_unit.h"
#include "setup/directory_browser.h"
#include "setup/drive_tests.h"
#include "setup/game_data_compiler.h"
#include "setup/setup_screen.h"
#include "setup/text_popup_menu.h"
#include "ui/input_events.h"
#include "ui/mouse_unit.h"
#include "ui/text_dialogs.h"
#include "ui/text_screen.h"

#include <vector>

// Neither this setting nor ThingViewsSetting appears on the panel or in a menu. They are kept so
// that a save writes back what was read instead of dropping it.
std::string LastFileSetting = "UNTITLED.WAD";
std::string ThingViewsSetting = "1,1,1,4";
// The current directory at program start. It tells where KALDO.INI was read from and where to
// return after browsing, so it must be set before either use.
std::string StartDir;
bool QuitFlag = false;

// The panel's colours: cyan background, yellow labels, white values.
constexpr uint8_t PanelBg = 3;
constexpr uint8_t LabelFg = 14;
constexpr uint8_t ValueFg = 15;
constexpr uint8_t DividerFg = 11;
// Values occupy columns 24 to 75, both included, which leaves room for 75 - 24 + 1 = 52
// characters.
constexpr int ValueColumn = 24;
constexpr int PanelRight = 75;

void InitSetupProgram() {
    InitConsole();
    InitFileUtilUnit();
    InitIdleUnit();
    InitSoundUnit();
    InitTextScreenUnit();
    InitMouseUnit();
    InitEventUnit();
    InitTextDialogUnit();
    InitKaldoIni();
    InitGameDataCompiler();
    LastFileSetting = "UNTITLED.WAD";
    ThingViewsSetting = "1,1,1,4";
    StartDir.clear();
    QuitFlag = false;
}

// Reads KALDO.INI of the current directory into the settings.
static void ReadSetupIni() {
    // The bare file name depends on the current directory, so this has to run before anything
    // browses.
    std::vector<std::string> lines = ReadSettingsFile("KALDO.INI");
    // Only recorded here: the lines are still evaluated below, and the flag later blocks a save
    // over the same file.
    IniUnreadable = !SettingsLinesReadable(lines);
    for (const std::string& line : lines) {
        std::string key = SettingKey(line);
        std::string value = SettingValue(line);
        // A key that is absent leaves its default standing, a repeated key takes the last value,
        // and an unknown key is ignored and so is not written by a later save.
        if (SameSettingKey(key, "Game")) {
            Game = value;
        } else if (SameSettingKey(key, "Version")) {
            DoomVersion = value;
        } else if (SameSettingKey(key, "DOOM Path")) {
            DoomPath = value;
        } else if (SameSettingKey(key, "DOOM ][ Path")) {
            Doom2Path = value;
        } else if (SameSettingKey(key, "KALDO Path")) {
            KaldoPath = value;
        } else if (SameSettingKey(key, "WAD Path")) {
            WadPath = value;
        } else if (SameSettingKey(key, "WAD2 Path")) {
            Wad2Path = value;
        } else if (SameSettingKey(key, "Last File")) {
            LastFileSetting = value;
        } else if (SameSettingKey(key, "Thing Views")) {
            ThingViewsSetting = value;
        }
    }
}

static void ShowSetupError(const std::string& text);

// The words of the box that keeps a KALDO.INI setup could not read.
static const char* const UnreadableIniText =
    "KALDO.INI holds lines I can't|read, so I leave it as it is.";

// True when the KALDO.INI a save would write is the one read at start that
// held lines setup could not read.
static bool SaveWouldReplaceUnreadIni() {
    // The file read lay in StartDir, while the file written lies in the present KALDO path.
    // Choosing another KALDO path therefore lifts the block, because the unread file is no longer
    // the target.
    std::string read = JoinDosPath(StartDir, "KALDO.INI");
    std::string written = KaldoPathFile("KALDO.INI");
    return IniUnreadable && UpperCaseText(read) == UpperCaseText(written);
}

// Defaults come first and the file second, so an incomplete KALDO.INI still yields a full set of
// settings.
void StartSetup() {
    Game = "1";
    DoomVersion = "1.666+";
    DoomPath = "C:\\GAMES\\DOOM";
    Doom2Path = "C:\\GAMES\\DOOM2";
    WadPath = "";
    Wad2Path = "";
    LastFileSetting = "UNTITLED.WAD";
    ThingViewsSetting = "1,1,1,4";
    StartDir = DosCurrentDirectory();
    // Without a KALDO path line in the file, the start directory serves as the KALDO path.
    KaldoPath = StartDir;
    if (FileExists("KALDO.INI")) {
        ReadSetupIni();
    }
    UpperCaseText(DoomPath);
    UpperCaseText(WadPath);
    UpperCaseText(KaldoPath);

    SetSetupScreen();

    SetTextDialogArea(1, 1, 80, 25);
    DrawTextDialog(MainScreenColours, " KALDO v1.0 Setup Utility ", "");
    const std::string& frame = TextDialogFrame;
    // The frame positions count from 1, hence the - 1 on each index. The line is 1 + 76 + 1 = 78
    // characters and, written at column 2, ends at column 79, inside the 80-column screen.
    std::string divider = std::string(1, frame[FrameTeeRight - 1]) +
                          std::string(76, frame[FrameTopEdge - 1]) + frame[FrameTeeLeft - 1];
    HideMouse();
    WriteColouredText(divider, 2, 16, DividerFg, PanelBg);
    WriteColouredText(" Setup ", 4, 16, DividerFg, PanelBg);
    ShowMouse();
    DrawSettingsLabels();
    DrawSettingsValues();
    QuitFlag = false;
    ShowMouse();
    // Shown only now because the box saves and restores the screen beneath it, which must already
    // be drawn.
    if (IniUnreadable) {
        ShowSetupError(UnreadableIniText);
    }
}

// Paints the whole panel up to its right edge, values included, so DrawSettingsValues has to
// follow.
void DrawSettingsLabels() {
    static const char* const labels[] = {
        "KALDO path:      ", "Doom version:    ", "Doom path:       ",
        "Doom ][ path:    ", "Doom WAD path:   ", "Doom ][ WAD path:"};
    HideMouse();
    Rect panel;
    MakeRect(panel, 5, 17, PanelRight, 24);
    PaintTextRect(panel, LabelFg, PanelBg);
    for (int i = 0; i < 6; i++) {
        WriteColouredText(labels[i], 6, uint8_t(18 + i), LabelFg, PanelBg);
    }
    ShowMouse();
}

void DrawSettingsValues() {
    // The order must match the labels in DrawSettingsLabels, since both use 18 + i as the row:
    // index 2, the Doom path, lands on row 20 in each.
    const std::string* values[] = {&KaldoPath, &DoomVersion, &DoomPath,
                                   &Doom2Path, &WadPath,     &Wad2Path};
    HideMouse();
    // Clearing the full value area first removes the tail of a longer earlier value. The labels
    // lie left of column 24 and stay.
    Rect panel;
    MakeRect(panel, ValueColumn, 17, PanelRight, 24);
    PaintTextRect(panel, ValueFg, PanelBg);
    for (int i = 0; i < 6; i++) {
        // A long value stops at the panel's edge instead of running over the frame.
        std::string shown = values[i]->substr(0, PanelRight - ValueColumn + 1);
        WriteColouredText(shown, ValueColumn, uint8_t(18 + i), ValueFg, PanelBg);
    }
    ShowMouse();
}

// The " ERROR " box of the compile check and of a failed save.
static void ShowSetupError(const std::string& text) {
    // The area is set before it is saved, and restored after the box has been answered, so the box
    // leaves no trace. A bar in the text starts a new line.
    SetTextDialogArea(0, 8, 44, 12);
    SaveTextScreenArea();
    ShowTextMessage(AlertBoxColours, " ERROR ", text, " OK ");
    RestoreTextScreenArea();
}

// Returns true only once the file has been written; callers quit on that result alone. On either
// failure the user has already seen a box when this returns.
bool WriteSettingsFile() {
    std::vector<std::string> lines = {
        "Game=" + Game + ";",
        "Version=" + DoomVersion + ";",
        "DOOM Path=" + DoomPath + ";",
        "DOOM ][ Path=" + Doom2Path + ";",
        "KALDO Path=" + KaldoPath + ";",
        "WAD Path=" + WadPath + ";",
        "WAD2 Path=" + Wad2Path + ";",
        "Last File=" + LastFileSetting + ";",
        "Thing Views=" + ThingViewsSetting + ";",
    };
    // Tested before the write, so the file that could not be read is never touched.
    if (SaveWouldReplaceUnreadIni()) {
        ShowSetupError(UnreadableIniText);
        return false;
    }
    if (TryWriteSettingsFile(KaldoPathFile("KALDO.INI"), lines) != 0) {
        ShowSetupError("I can't write KALDO.INI!|Change the KALDO path and try again.");
        return false;
    }
    return true;
}

// A menu in its own saved area; its choice.
static uint8_t RunMenuInArea(uint8_t width, uint8_t top, uint8_t bottom, const std::string& title,
                             const std::string& items) {
    SetTextDialogArea(0, top, width, bottom);
    SaveTextScreenArea();
    uint8_t choice = TextPopupMenu(SearchBoxColours, title, "", items);
    RestoreTextScreenArea();
    return choice;
}

// Lets the user pick a directory for the setting; a cancelled browser leaves it.
static void BrowseForSetting(std::string& setting, const std::string& title) {
    // The browser works on the current directory: it is moved to the old setting, the user moves
    // on from there, and where it ends up becomes the new setting.
    SetTextDialogArea(0, 3, 40, 16);
    SaveTextScreenArea();
    // An empty or vanished directory is skipped, and browsing then begins in the current
    // directory, which is StartDir between browses.
    if (DirectoryExists(setting) && !setting.empty()) {
        CheckDosResult(DosChangeDirectory(setting));
    }
    std::string result = BrowseDirectory(SearchBoxColours, AlertBoxColours, title);
    RestoreTextScreenArea();
    // A result beginning with character 27 (ESC) means cancelled. An empty result counts as a
    // choice.
    if (result.empty() || result[0] != char(27)) {
        setting = DosCurrentDirectory();
    }
    // Done after a cancel too, because the steps above may have moved the current directory either
    // way.
    CheckDosResult(DosChangeDirectory(StartDir));
    DrawSettingsValues();
}

// Compiles the game's data once its main WAD and its three name lists are there.
static void CompileCheck(int game) {
    // These checks come first because CompileGameData ends the program on an error, which would
    // lose unsaved settings; a missing file found here only shows a box and returns to the menu.
    bool doom = game == 1;
    if (!FileExists(GameMainWadPath(game))) {
        ShowSetupError(doom ? "I can't find DOOM.WAD!|Change the Doom path and try again."
                            : "I can't find DOOM2.WAD!|Change the Doom ][ path and try "
                              "again.");
        return;
    }
    const char* const lists[2][3] = {{"texts.raw", "flats.raw", "things.raw"},
                                     {"texts2.raw", "flats2.raw", "things2.raw"}};
    for (const char* name : lists[doom ? 0 : 1]) {
        if (!FileExists(KaldoPathFile(name))) {
            ShowSetupError("I can't find some data files!|Change the KALDO path and try "
                           "again.");
            return;
        }
    }
    CompileGameData(game);
}

// Items without a branch, such as the back entry or 0 for a menu left without a choice, change no
// setting.
void RunGameMenuItem(int game, int item) {
    if (game == 1 && item == 1) {
        uint8_t choice = RunMenuInArea(38, 9, 12, " Specify Doom Version ",
                                       "Version 1.666 or later|An earlier version than 1.666");
        // Any other choice keeps the version as it was.
        if (choice == 1) {
            DoomVersion = "1.666+";
        } else if (choice == 2) {
            DoomVersion = "<1.666";
        }
        DrawSettingsValues();
    } else if (game == 1 && item == 2) {
        BrowseForSetting(DoomPath, " Where is DOOM? ");
    } else if (game == 1 && item == 3) {
        BrowseForSetting(WadPath, " Default WAD directory? ");
    } else if (game == 1 && item == 4) {
        CompileCheck(1);
    } else if (game == 2 && item == 1) {
        BrowseForSetting(Doom2Path, " Where is DOOM ][? ");
    } else if (game == 2 && item == 2) {
        BrowseForSetting(Wad2Path, " Default WAD directory? ");
    } else if (game == 2 && item == 3) {
        CompileCheck(2);
    }
    TextDialogShadow = true;
}

// ESC in the main menu: save, leave without saving, or stay.
static void AskExit() {
    SetTextDialogArea(0, 10, 35, 13);
    SaveTextScreenArea();
    uint8_t choice = TextMessageBox(AlertBoxColours, " Exit to DOS ", "Save changes to KALDO.INI?",
                                    " Yes | No ");
    RestoreTextScreenArea();
    // With Yes, a failed save leaves QuitFlag false, so the main menu comes back and the changes
    // are not lost. An answer other than 1 or 2 also stays.
    if (choice == 1 && WriteSettingsFile()) {
        QuitFlag = true;
    } else if (choice == 2) {
        QuitFlag = true;
    }
}

void RunMainMenu() {
    while (!QuitFlag) {
        // The separator "-" takes a number of its own: the three entries above it are 1 to 3, it
        // is 4, and the exit entry is 5. Adding an entry shifts the numbers tested below.
        uint8_t choice = RunMenuInArea(31, 7, 13, " Main ",
                                       " KALDO path            | Doom setup            | Doom ][ "
                                       "setup         |-| Exit and save changes ");
        if (choice == 1) {
            BrowseForSetting(KaldoPath, " Where is KALDO? ");
        } else if (choice == 2) {
            uint8_t item = 0;
            // The submenu reopens after each action until its back entry or 0 is returned. Here
            // four entries and the separator precede the back entry, making it 6; in the Doom ][
            // menu it is 5.
            do {
                item = RunMenuInArea(30, 6, 13, " Doom ",
                                     " Set Doom version     | Set path to DOOM.EXE | Set default "
                                     "WAD path | Compile Doom data    |-| Back to main menu    ");
                RunGameMenuItem(1, item);
            } while (item != 6 && item != 0);
        } else if (choice == 3) {
            uint8_t item = 0;
            do {
                item = RunMenuInArea(31, 7, 13, " Doom ][ ",
                                     " Set path to DOOM2.EXE | Set default WAD path  | Compile "
                                     "Doom ][ data  |-| Back to main menu     ");
                RunGameMenuItem(2, item);
            } while (item != 5 && item != 0);
        } else if (choice == 5) {
            QuitFlag = WriteSettingsFile(); // a failed save stays, its box shown
        } else if (choice == 0) {
            AskExit();
        }
    }
}

void FinishSetup() {
    HideMouse();
    SetTextScreenMode(3);
}

// The result is 0 whether the user saved or not; the caller passes it on as the exit code.
int RunSetupProgram() {
    StartSetup();
    RunMainMenu();
    FinishSetup();
    return 0;
}
