/*
 * Carries out the file commands (new, open, reload, open another map of the file, and the saves)
 * and the options dialogs for saving and running. Commands that replace the level settle unsaved
 * changes first, then empty mode, selections and level before loading; a failed load falls back to
 * a new untitled level. Saves go through SaveToFile, which asks before overwriting content that a
 * one-level file would lose. CurrentFileName, CurrentLevelName, MapsInFile and LevelModified are
 * the shared state that decides which questions appear and where a save goes.
 */
#include "editor/file_commands.h"

#include "editor/edit_modes.h"
#include "editor/level_files.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/menu_ids.h"
#include "editor/screen_layout.h"
#include "editor/settings_writes.h"
#include "editor/thing_filter.h"
#include "editor/wad_contents.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/real_geometry.h"
#include "level/run_state.h"
#include "level/view_file.h"
#include "level/view_state.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "platform/dos.h"
#include "platform/file_util.h"
#include "platform/graphics.h"
#include "platform/run_time.h"
#include "platform/sound_unit.h"
#include "ui/dialog_controls.h"
#include "ui/file_selector.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/menus.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

// Title of the latest box opened through ReportFileBox or AskFileQuestion; stored before the box
// is drawn, so it is already right while the box waits.
std::string FileCommandBox;

void ReportFileBox(const std::string& title, const std::string& text, const std::string& label) {
    FileCommandBox = title;
    ReportError(title, text, label);
}

bool AskFileQuestion(const std::string& title, const std::string& text, const std::string& no,
                     const std::string& yes) {
    FileCommandBox = title;
    RequestBackgroundSave();
    bool answer = AskQuestion(title, text, no, yes, false, 0, 0);
    RestoreBackground();
    return answer;
}

// Entry 0 is blank so that a skill of 1 to 5 indexes the table directly.
const char* const SkillNames[6] = {
    "",          "I'm Too Young To Die", "Hey, Not Too Rough", "Hurt Me Plenty", "Ultra-Violence",
    "Nightmare!"};

bool IsUntitledFile(const std::string& path) {
    std::string name = FileNamePart(path);
    UpperCaseText(name);
    return name == "UNTITLED.WAD";
}

static bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void MarkCurrentLevelPresent() {
    // Names of the wrong shape or range are ignored without notice: "E2M1" marks [2][1], while
    // "E0M0" fails on its episode. The digit tests come before the arithmetic and the range tests
    // before the indexing, so a malformed name never reaches either table.
    const std::string& name = CurrentLevelName;
    if (Game == "1") {
        if (name.size() == 4 && IsDigit(name[1]) && IsDigit(name[3])) {
            int episode = name[1] - '0';
            int map = name[3] - '0';
            if (episode >= 1 && episode <= 4 && map >= 1) {
                MapsPresentDoom[episode][map] = true;
            }
        }
        return;
    }
    if (name.size() == 5 && IsDigit(name[3]) && IsDigit(name[4])) {
        // "MAP07" gives 10 * 0 + 7 = 7; "MAP00" and "MAP33" are dropped by the range test.
        int map = 10 * (name[3] - '0') + (name[4] - '0');
        if (map >= 1 && map <= 32) {
            MapsPresentDoom2[map] = true;
        }
    }
}

// CurrentLevelName must already be the new one, because the single mark is made from it.
// MapsInFile at 1 also lets QuickSave skip the options box and makes OpenMap refuse.
void SetSingleLevelPresence() {
    ClearMapPresence();
    MapsInFile = 1;
    MarkCurrentLevelPresent();
}

// The filter off, with View > "Use Filter" unchecked.
static void SwitchFilterOff() {
    ThingFilter.on = false;
    SetMenuItemChecked(ThingFilterMenuId, ThingFilterMenuItem, false);
}

// No mode, every selection emptied, the level freed and reset.
static void EmptyLevel() {
    // Mode and selections go before FreeLevel, so that no selection still refers to an object that
    // has been freed. The mode is left at 'N', which makes the later SetEditMode('V') a real
    // switch; a call for the current mode would do nothing.
    SetEditMode('N');
    ClearAllSelections('N');
    FreeLevel();
    ResetLevel();
}

// Serves both the New command and the recovery after a failed load, so it sets its values itself
// and takes none from the old level. It asks nothing; unsaved changes are the caller's concern.
void SetUpNewLevel() {
    EmptyLevel();
    ViewCenterX = 0;
    ViewCenterY = 0;
    SetZoomLevel(-8);
    GridSize = DefaultGridSize;
    SnapSize = DefaultSnapSize;
    UseGrid = true;
    UseSnap = true;
    UpdateGridMenuChecks();
    ClearLevelModified();
    NewThingType = 1;
    NewThingFlags = 7;
    NewThingAngle = 0;
    ClearPlaceMarks();
    CurrentLevelName = Game == "1" ? "E2M1" : "MAP01";
    SetSingleLevelPresence();
    ExtraFiles.clear();
    CurrentFileName = "UNTITLED.WAD";
    SwitchFilterOff();
    SetEditMode('V');
}

// The title bar's names and the info bar's grid box, with the mouse hidden.
static void ShowFileState() {
    HideMouse();
    ShowFileName(CurrentFileName);
    DrawGridSnapStatus();
    ShowMouse();
}

// The "Warning!" question of a modified level; true when it may go.
static bool MayDropChanges() {
    if (!LevelModified) {
        return true;
    }
    bool drop = AskFileQuestion("Warning!", "The current level|hasn't been saved.", "Cancel",
                                "Lose the arm");
    return drop;
}

bool StartNewLevel() {
    if (!MayDropChanges()) {
        return false;
    }
    SetUpNewLevel();
    HideMouse();
    ShowFileName(CurrentFileName);
    ShowMouse();
    RedrawMap(EditMode);
    HideMouse();
    HighlightSelection(EditMode);
    DrawGridSnapStatus();
    ShowMouse();
    return true;
}

static void ZoomToAllVertices() {
    // Works on the vertices of the loaded level, so callers run it after LoadLevel.
    MapBox box{0, 0, 0, 0};
    MapExtent(box);
    ZoomToBox(box.minX, box.minY, box.maxX, box.maxY);
}

// The end of a successful read: vertex mode, not modified, the names shown.
static void FinishLoadedLevel() {
    UpdateGridMenuChecks();
    SetEditMode('V');
    HideMouse();
    ClearLevelModified();
    ShowMouse();
    ShowFileState();
}

// Both ways share one path: settle the file name, ask, empty the level, then read the view and the
// level. A reload keeps CurrentLevelName and so asks for the same map again; the returns before
// EmptyLevel leave the current level in place.
void OpenOrReload(bool reload) {
    std::string name;
    if (reload) {
        name = CurrentFileName;
    } else {
        uint16_t error = DosChangeDirectory(Game == "1" ? WadPath : Wad2Path);
        if (error != 0) {
            RunError(error);
        }
        if (!FileDialog("Open File", "Open", name, "")) {
            RedrawMapAndSelection();
            return;
        }
    }
    if (!FileExists(name)) {
        ReportFileBox("File Error", "File not found.", " Oh ");
        RedrawMapAndSelection();
        return;
    }
    bool goOn = true;
    // A reload asks even when nothing was modified; an open asks only for a modified level.
    if (reload) {
        goOn = AskFileQuestion("Reload Map", "Abandon changes and reload?", ">Cancel", "Reload");
    } else if (LevelModified) {
        RedrawMapAndSelection();
        goOn = MayDropChanges();
    }
    if (!goOn) {
        RedrawMapAndSelection();
        return;
    }
    if (!reload) {
        // Has to precede EmptyLevel and the resets below, which would wipe the view being
        // recorded. A reload skips it, so the present view is not stored first.
        WriteInf(CurrentFileName);
    }
    EmptyLevel();
    ViewCenterX = 0;
    ViewCenterY = 0;
    SetZoomLevel(-8);
    GridSize = DefaultGridSize;
    SnapSize = DefaultSnapSize;
    ClearPlaceMarks();
    SwitchFilterOff();
    if (!reload) {
        // Not the name of a real level (episode 0 or map 0), so the old file's map name is not
        // carried over to the new file.
        CurrentLevelName = Game == "1" ? "E0M0" : "MAP00";
    }
    bool hadViewFile = ReadInf(name);
    if (!LoadLevel(name, CurrentLevelName)) {
        // The old level is already freed, so the fallback is a fresh untitled one, with
        // CurrentFileName set to match.
        SetUpNewLevel();
        ShowFileState();
        RedrawMapAndSelection();
        return;
    }
    if (hadViewFile) {
        SetZoomLevel(ZoomSteps);
    } else {
        ZoomToAllVertices();
    }
    // Set only once the level has loaded, and before FinishLoadedLevel shows it in the title bar.
    CurrentFileName = name;
    FinishLoadedLevel();
}

// ---- The level grid of Open Map ----

// A column of labelled radio buttons, one of them on.
struct RadioColumn {
    int x;      // screen x of the buttons
    int y;      // screen y of the first button
    int step;   // pixels from one button to the next
    int count;  // buttons, at most 5
    int choice; // 1 ... count, the button that is on
};

// Labels count from 0 and choices from 1, and labels must hold at least count entries. A count of
// 0 draws no buttons.
static void DrawRadioColumn(const RadioColumn& column, const std::string labels[]) {
    SetGraphTextStyle(DefaultFont, 1);
    for (int k = 1; k <= column.count; k++) {
        int y = column.y + column.step * (k - 1);
        DrawRadioButton(int16_t(column.x), int16_t(y), k == column.choice);
        SetGraphColour(BlackColour);
        GraphText(column.x + 14, y + 2, labels[k - 1]);
    }
}

// A click on a button of the column that is off moves the choice to it.
static void ClickRadioColumn(RadioColumn& column, ScreenPoint point) {
    for (int k = 1; k <= column.count; k++) {
        int y = column.y + column.step * (k - 1);
        // A button is 10 pixels square: with the column at y 100 and a step of 12, the third
        // covers 124 to 133. The steps in use, 11 and 12, leave a gap, so one click matches at
        // most one button.
        if (k != column.choice && PointInBounds(point, uint16_t(column.x), uint16_t(y),
                                                uint16_t(column.x + 9), uint16_t(y + 9))) {
            HideMouse();
            DrawRadioButton(int16_t(column.x),
                            int16_t(column.y + column.step * (column.choice - 1)), false);
            DrawRadioButton(int16_t(column.x), int16_t(y), true);
            ShowMouse();
            column.choice = k;
        }
    }
}

enum DialogAnswer { DialogGoesOn, DialogAccepted, DialogCancelled };

// ENTER and the accept button accept, ESC and the cancel button cancel; a
// clicked button is drawn pressed until the release.
static DialogAnswer ButtonAnswer(const InputEvent& event, const Rect& accept, const Rect& cancel) {
    if (event == "ENTER") {
        return DialogAccepted;
    }
    if (event == "ESC") {
        return DialogCancelled;
    }
    if (event == "MLeft" && MouseInRect(accept)) {
        PressButton(accept);
        return DialogAccepted;
    }
    if (event == "MLeft" && MouseInRect(cancel)) {
        PressButton(cancel);
        return DialogCancelled;
    }
    return DialogGoesOn;
}

// The grid dialog; the chosen cell, or 0 when cancelled.
static int RunLevelGrid() {
    // The picker calls use the window corner x1, y1 to place and find cells, so the same pair must
    // go to each of them. No cell may be numbered 0, as OpenMap takes that for cancel.
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    DrawMessageWindow("Open Map",
                      "     This file contains " + IntToText(MapsInFile) + " levels.     ", 140,
                      false, x1, y1, x2, y2);
    HideMouse();
    int choice = DrawPickerGrid(x1, y1);
    Rect open;
    Rect cancel;
    SetGraphColour(BlackColour);
    DrawButtonPair(" Open ", " Cancel ", x2, y2, 10, 10, 15, open, cancel);
    ShowMouse();
    while (true) {
        InputEvent event = NextEvent();
        DialogAnswer answer = ButtonAnswer(event, open, cancel);
        if (answer != DialogGoesOn) {
            return answer == DialogAccepted ? choice : 0;
        }
        int cell = 0;
        ScreenPoint point = MousePoint();
        if (event == " ") {
            MovePickerChoice(x1, y1, choice, PickerNextChoice(choice));
        } else if (event == "MLeft" && PickerChoiceAt(x1, y1, point.x, point.y, cell)) {
            MovePickerChoice(x1, y1, choice, cell);
        }
    }
}

void OpenMap() {
    if (MapsInFile <= 1) {
        ReportFileBox(" Open Map ", "This file only contains one map.", " OK ");
        return;
    }
    if (!MayDropChanges()) {
        return;
    }
    PushHelpTopic("loadmap");
    RequestBackgroundSave();
    int choice = RunLevelGrid();
    RestoreBackground();
    PopHelpTopic();
    if (choice == 0) {
        return;
    }
    CurrentLevelName = PickerLevelName(choice);
    EmptyLevel();
    GridSize = DefaultGridSize;
    SnapSize = DefaultSnapSize;
    if (!LoadLevel(CurrentFileName, CurrentLevelName)) {
        SetUpNewLevel();
        ShowFileState();
        RedrawMapAndSelection();
        return;
    }
    // The zoom is fitted to the vertices, so it has to wait for the load; no stored view is read
    // here.
    ZoomToAllVertices();
    FinishLoadedLevel();
}

// ---- Saving ----

void ShowSaveError() {
    PushHelpTopic("saveerr");
    ReportFileBox("Error Saving File!", "An I/O error occurred when|saving the file to disk.",
                  " Dagnabbit! ");
    PopHelpTopic();
}

// True when the file does not exist, holds nothing a one-level save would
// lose, or the user answers "Replace" in the "Warning!" box that names what
// would be lost (screen under it saved and put back). Every save onto a
// user's file asks it just before it writes.
static bool MayReplaceWad(const std::string& fileName) {
    if (!FileExists(fileName)) {
        return true;
    }
    std::string text = LostContentText(ReadWadContents(fileName));
    if (text.empty()) {
        return true;
    }
    bool replace = AskFileQuestion("Warning!", text, ">Cancel", "Replace");
    return replace;
}

// The level saved to fileName after the replace check; false when the user
// kept the old file or the save failed (the error box shown).
static bool SaveToFile(const std::string& fileName, bool buildNodes) {
    if (!MayReplaceWad(fileName)) {
        return false;
    }
    if (SaveLevelWad(fileName, buildNodes, EditMode)) {
        return true;
    }
    ShowSaveError();
    return false;
}

void SaveAs() {
    PushHelpTopic("save");
    std::string name;
    bool chosen = FileDialog("Save File", "Save", name, CurrentFileName);
    // goOn carries the outcome through the steps; a refusal at one of them skips the rest but
    // still reaches PopHelpTopic and, once a name was chosen, the redraw.
    bool goOn = chosen;
    // "UNTITLED.WAD" is 12 characters long: in "C:\WADS\UNTITLED.WAD" (20) the last 12 start at 8.
    // The length test comes first, because a shorter name would make the subtraction wrap.
    if (goOn && name.size() >= 12 && IsUntitledFile(name.substr(name.size() - 12))) {
        ReportFileBox("Error!", "Invalid file name.", " OK ");
        goOn = false;
    }
    if (goOn && FileExists(name)) {
        // This asks about the file as such; SaveToFile may ask once more, naming the content that
        // would be lost.
        goOn = AskFileQuestion("Warning!", "That file already exists!|Replace it?", "Cancel",
                               "Replace");
    }
    bool buildNodes = false;
    if (goOn) {
        RequestBackgroundSave();
        goOn = AskSaveOptions(buildNodes);
        RestoreBackground();
    }
    if (goOn) {
        // The writer names the file being saved in the node-build line, so
        // the new name stands while it writes and goes again on failure.
        std::string oldName = CurrentFileName;
        CurrentFileName = name;
        if (SaveToFile(name, buildNodes)) {
            if (!IsUntitledFile(oldName)) {
                // WriteInf stores the view under the old name first, so CopyInf passes on the
                // current one. A level that was untitled skips both.
                WriteInf(oldName);
                CopyInf(oldName, name);
            }
            ClearLevelModified();
            SetSingleLevelPresence();
        } else {
            CurrentFileName = oldName;
        }
        HideMouse();
        ShowFileName(CurrentFileName);
        ShowMouse();
    }
    PopHelpTopic();
    if (chosen) {
        RedrawMapAndSelection();
    }
}

void Save() {
    // An untitled level needs a name, and a file of several maps would lose the others, so both
    // can only leave through SaveAs; a named file with a single map is overwritten in place.
    if (IsUntitledFile(CurrentFileName)) {
        SaveAs();
        return;
    }
    if (MapsInFile >= 2) {
        bool saveAs =
            AskFileQuestion("Whoa!",
                            "This file contains " + IntToText(MapsInFile) + " maps!|" +
                                "Save under a new name, or you'll|" + "lose all except this one!",
                            ">Cancel", "Save As");
        if (saveAs) {
            SaveAs();
        }
        return;
    }
    PushHelpTopic("save");
    bool buildNodes = false;
    RequestBackgroundSave();
    bool confirmed = AskSaveOptions(buildNodes);
    RestoreBackground();
    if (confirmed) {
        bool saved = SaveToFile(CurrentFileName, buildNodes);
        if (saved) {
            // AskSaveOptions may have renamed the level, so the marks are made anew from the new
            // name.
            SetSingleLevelPresence();
        }
        HideMouse();
        ShowFileName(CurrentFileName);
        ShowMouse();
        RedrawMapAndSelection();
        if (saved) {
            ClearLevelModified();
        }
    }
    PopHelpTopic();
}

void QuickSave() {
    // Anything but a named file with exactly one map takes the long way. Past this point no
    // options are asked: the level keeps its name, no nodes are built, and the presence marks are
    // left alone.
    if (IsUntitledFile(CurrentFileName) || MapsInFile != 1) {
        Save();
        return;
    }
    if (SaveToFile(CurrentFileName, false)) {
        ClearLevelModified();
    }
}

// ---- Save Options and Run WAD Options ----

// The Doom II level number 1..32 of a field's text; 0 when it is none.
static int Doom2LevelOf(const std::string& text) {
    int n = TextToByte(text);
    return n >= 1 && n <= 32 ? n : 0;
}

// The level field's text after an edit: the new text when it is valid (a
// digit 1 to 9 for Doom, whose first character is taken; 1 to 32 for Doom
// II, as typed), the old one otherwise.
static std::string CheckedLevelText(bool doom, const std::string& text, const std::string& old) {
    // For Doom "12" becomes "1" and "0" keeps the old text; for Doom II "7" stays "7" and "33"
    // keeps the old text.
    if (doom) {
        return !text.empty() && text[0] >= '1' && text[0] <= '9' ? text.substr(0, 1) : old;
    }
    return Doom2LevelOf(text) != 0 ? text : old;
}

// Leaves the screen under the window to the caller, unlike AskRunOptions. CurrentLevelName and
// buildNodes are written only when the box is accepted.
bool AskSaveOptions(bool& buildNodes) {
    bool doom = Game == "1";
    const std::string& name = CurrentLevelName;
    // Values out of range fall back to the first level: the "E0M0" set by OpenOrReload shows as
    // episode 1, level 1, and "MAP00" as "01".
    int episode = doom && name.size() >= 2 && name[1] >= '1' && name[1] <= '4' ? name[1] - '0' : 1;
    std::string levelText =
        doom ? CheckedLevelText(true, name.size() >= 4 ? name.substr(3, 1) : "", "1")
             : CheckedLevelText(false, name.size() >= 5 ? name.substr(3, 2) : "", "01");
    HideMouse();
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    DrawMessageWindow("Save Options",
                      doom ? "Episode/Level     Build Nodes" : "  Level           Build Nodes", 70,
                      false, x1, y1, x2, y2);
    HideMouse();
    int left = x1 + 25;
    int top = y1 + 55;
    // Doom II has no episodes here: a count of 0 draws no buttons and lets no click match.
    RadioColumn episodes{left, top, 12, doom ? 4 : 0, episode};
    const std::string episodeLabels[4] = {"1", "2", "3", "4"};
    DrawRadioColumn(episodes, episodeLabels);
    PanelControl field;
    InitTextControl(field, int16_t(doom ? left + 32 : left + 10), int16_t(top - 4),
                    uint8_t(doom ? 2 : 3), NumberControlKind);
    SetGraphTextStyle(DefaultFont, 1);
    DrawTextBox(field.Bounds, levelText);
    RadioColumn nodes{x1 + 150, top, 12, 2, buildNodes ? 2 : 1};
    const std::string nodeLabels[2] = {"No", "Yes"};
    DrawRadioColumn(nodes, nodeLabels);
    Rect ok;
    Rect cancel;
    DrawButtonPair(" OK ", "Cancel", x2, y2, 10, 10, 15, ok, cancel);
    SetGraphTextStyle(SmallFont, 5);
    ShowMouse();
    DialogAnswer answer = DialogGoesOn;
    while (answer == DialogGoesOn) {
        InputEvent event = NextEvent();
        answer = ButtonAnswer(event, ok, cancel);
        if (answer != DialogGoesOn || event != "MLeft") {
            continue;
        }
        ScreenPoint point = MousePoint();
        ClickRadioColumn(episodes, point);
        ClickRadioColumn(nodes, point);
        if (ControlHit(point, field)) {
            std::string text;
            bool changed = false;
            EditTextControl(field.Bounds, int16_t(field.Bounds.x1 + 5),
                            int16_t(field.Bounds.y1 + 5), uint8_t(doom ? 1 : 2), levelText, text,
                            changed);
            // What was typed has to pass the check, so levelText stays valid throughout and can be
            // turned into a name without another test.
            levelText = CheckedLevelText(doom, text, levelText);
            HideMouse();
            SetGraphTextStyle(DefaultFont, 1);
            DrawTextBox(field.Bounds, levelText);
            SetGraphTextStyle(SmallFont, 5);
            ShowMouse();
        }
    }
    if (answer == DialogCancelled) {
        return false;
    }
    if (doom) {
        CurrentLevelName = "E" + IntToText(episodes.choice) + "M" + levelText;
    } else {
        // n is 1 to 32, as levelText was checked. Two digits are forced, "7" giving "MAP07",
        // because PlayResponseLines takes 2 characters from place 3 and MarkCurrentLevelPresent
        // wants a length of 5.
        int n = Doom2LevelOf(levelText);
        CurrentLevelName = "MAP" + std::string(1, char('0' + n / 10)) + char('0' + n % 10);
    }
    buildNodes = nodes.choice == 2;
    return true;
}

bool AskRunOptions() {
    RequestBackgroundSave();
    HideMouse();
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    DrawMessageWindow("Run WAD Options", "Run WAD on which skill level?", 117, false, x1, y1, x2,
                      y2);
    HideMouse();
    int left = x1 + 30;
    int top = y1 + 55;
    // A RunSkill outside 1 to 5 shows as 3, "Hurt Me Plenty". The column holds the choice
    // meanwhile, and RunSkill changes only when the box is accepted.
    RadioColumn skills{left, top, 11, 5, RunSkill >= 1 && RunSkill <= 5 ? RunSkill : 3};
    const std::string skillLabels[5] = {SkillNames[1], SkillNames[2], SkillNames[3], SkillNames[4],
                                        SkillNames[5]};
    DrawRadioColumn(skills, skillLabels);
    PanelControl monsters;
    int boxY = top + 11 * 5 + 6;
    InitCheckControl(monsters, int16_t(left), int16_t(boxY));
    DrawCheckBox(int16_t(left), int16_t(boxY), NoMonsters);
    SetGraphColour(BlackColour);
    GraphText(left + 14, boxY + 2, "No monsters");
    Rect run;
    Rect cancel;
    DrawButtonPair("Run the WAD", "Cancel", x2, y2, 10, 10, 15, run, cancel);
    SetGraphTextStyle(SmallFont, 5);
    ShowMouse();
    // Drops keys typed earlier; a waiting ENTER would otherwise start the run at once.
    FlushKeyboard();
    DialogAnswer answer = DialogGoesOn;
    while (answer == DialogGoesOn) {
        InputEvent event = NextEvent();
        answer = ButtonAnswer(event, run, cancel);
        if (answer != DialogGoesOn || event != "MLeft") {
            continue;
        }
        ScreenPoint point = MousePoint();
        ClickRadioColumn(skills, point);
        if (ControlHit(point, monsters)) {
            NoMonsters = !NoMonsters;
            HideMouse();
            DrawCheckBox(int16_t(left), int16_t(boxY), NoMonsters);
            ShowMouse();
            // Waits for the release so that one press cannot be read as a second click and flip
            // the box back.
            WaitButtonsReleased();
        }
    }
    if (answer == DialogAccepted) {
        RunSkill = uint8_t(skills.choice);
    }
    RestoreBackground();
    return answer == DialogAccepted;
}
