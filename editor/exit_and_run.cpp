/*
 * Ends the editing session, either straight to DOS or by handing the level to the game, and shows
 * the about box. Leaving is only requested: QuitRequested is set and control returns to the
 * caller. A play passes through RefusePlay, the run options, the clean-up and the save of a
 * working copy, and then writes text files into KaldoPath. Their text comes from shared globals,
 * among them RunSkill and NoMonsters, which AskRunOptions sets, so the options must be answered
 * before the text is built.
 */
#include "editor/exit_and_run.h"

#include "editor/file_commands.h"
#include "editor/level_files.h"
#include "editor/map_drawing.h"
#include "editor/screen_layout.h"
#include "editor/settings_writes.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/level_store.h"
#include "level/run_state.h"
#include "level/save_cleanup.h"
#include "level/settings_files.h"
#include "level/type_tables.h"
#include "level/view_file.h"
#include "level/wad_writer.h"
#include "platform/file_util.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

// The exit question over a saved background; true for the yes button.
static bool AskExit(const std::string& text, const std::string& yesLabel) {
    RequestBackgroundSave();
    bool yes = AskQuestion("Exit to DOS", text, "Cancel", yesLabel, false, 0, 0);
    RestoreBackground();
    return yes;
}

// An unsaved level is asked about whatever ask says; ask matters only when nothing is modified. A
// cancelled question stores false, so the main loop carries on.
void ExitToDos(bool ask) {
    // Without this, a key typed before the box opened could answer the question.
    FlushKeyboard();
    if (LevelModified) {
        QuitRequested = AskExit("The current level|hasn't been saved!", "Lose the arm");
    } else if (!ask) {
        QuitRequested = true;
    } else {
        QuitRequested = AskExit("Are you sure you want|to quit?", "  Quit  ");
    }
}

// ---- The about box ----

void ShowAboutBox() {
    HideMouse();
    PushHelpTopic("credits");
    RequestBackgroundSave();
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    DrawMessageWindow("About", "        KALDO level editor v1.0        ", 100, false, x1, y1, x2,
                      y2);
    HideMouse();
    const char* const credits[3] = {"Levels for Doom and Doom ][", "Edit, build nodes, play, edit",
                                    "Press F1 for help"};
    SetGraphColour(BlackColour);
    for (int k = 0; k < 3; k++) {
        int width = GlyphTextWidth(credits[k]);
        DrawGlyphText(int16_t((x1 + x2) / 2 - width / 2), int16_t(y1 + 65 + 20 * k), credits[k]);
    }
    int width = GlyphTextWidth(" OK ") + 16;
    int left = (x1 + x2) / 2 - width / 2;
    Rect button;
    // The button is the text width plus 16, so the label drawn at x1 + 8 has 8 pixels free on
    // either side.
    MakeRect(button, uint16_t(left), uint16_t(y2 - 30), uint16_t(left + width), uint16_t(y2 - 10));
    DrawRaisedFrameRect(button);
    DrawButtonOutline(button);
    DrawGlyphText(int16_t(button.x1 + 8), int16_t(button.y1 + 5), " OK ");
    SetGraphTextStyle(SmallFont, 5);
    ShowMouse();
    while (true) {
        InputEvent event = NextEvent();
        if (event == "ENTER" || event == "ESC") {
            break;
        }
        if (event == "MLeft" && MouseInRect(button)) {
            PressButton(button);
            break;
        }
    }
    RestoreBackground();
    PopHelpTopic();
}

// ---- The hand-over to the game ----

std::vector<std::string> ExtraFileWords() {
    // Cuts at each blank. With "A.WAD  B.WAD" (two blanks, 12 characters) the pieces end at 5, 6
    // and 12: the middle one is empty and skipped, and start becomes 13, which ends the loop. An
    // empty ExtraFiles gives one empty piece and so no words.
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= ExtraFiles.size()) {
        size_t end = ExtraFiles.find(' ', start);
        if (end == std::string::npos) {
            end = ExtraFiles.size();
        }
        if (end > start) {
            words.push_back(ExtraFiles.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

std::string RefusedExtraFile() {
    for (const std::string& word : ExtraFileWords()) {
        // ExtraFileWords returns no empty word, so word[0] exists and the "" result cannot be
        // mistaken for a refused word. The disk is asked last, only for names that have passed the
        // two text tests.
        if (word[0] == '-' || !IsHandOverFileName(word) ||
            !FileExists(ExtraFileLocation(word, CurrentFileName))) {
            return word;
        }
    }
    return "";
}

// A directory of KALDO.INI that may stand on the launcher's line: a drive's
// root or a path of DOS names.
static bool IsHandOverPath(const std::string& path) {
    bool drive = path.size() >= 2 && path[1] == ':' &&
                 ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // A bare root, "C:" or "C:\", is accepted here because it holds no name for IsHandOverFileName
    // to judge; longer paths go on to that check.
    if (drive && (path.size() == 2 || (path.size() == 3 && path[2] == '\\'))) {
        return true;
    }
    return path.empty() ? false : path[0] != '-' && IsHandOverFileName(path);
}

static bool OldDoomVersion() {
    return DoomVersion == "<1.666";
}

bool PlayNeedsResponseFile() {
    // The opposite of the test that picks "run12" in PlayLauncherLine, so params is written
    // exactly when the line starts with "runwad". The two must change together.
    return Game == "2" || !OldDoomVersion();
}

// The 2nd and 4th characters of an ExMy name; "1" for a name too short.
static std::string LevelChar(size_t place) {
    // With "E2M1", place 1 gives "2" (the episode) and place 3 gives "1" (the map).
    return CurrentLevelName.size() > place ? CurrentLevelName.substr(place, 1) : "1";
}

std::string PlayLauncherLine(bool modified) {
    bool doom = Game == "1";
    std::string line = (OldDoomVersion() && Game != "2") ? "run12" : "runwad";
    line += " " + (doom ? DoomPath : Doom2Path);
    line += " " + KaldoPath;
    line += " params";
    line += modified ? " 1" : " 0";
    // The short form ends here because the rest travels in params. The old Doom line carries
    // everything itself: a modified E2M1 without extra files, at skill 3 and without monsters,
    // ends in "params 1 NONE 3 2 1 -nomonsters".
    if (!doom || !OldDoomVersion()) {
        line += doom ? " doom" : " doom2";
        return line;
    }
    line += " " + (ExtraFiles.empty() ? std::string("NONE") : ExtraFiles);
    line += " " + IntToText(RunSkill);
    line += " " + LevelChar(1) + " " + LevelChar(3);
    if (NoMonsters) {
        line += " -nomonsters";
    }
    return line;
}

std::vector<std::string> PlayResponseLines() {
    std::vector<std::string> lines;
    lines.push_back("-file " + KaldoPathFile("kdrun.wad") + " " + ExtraFiles);
    lines.push_back("-skill " + IntToText(RunSkill));
    if (Game != "1") {
        // "MAP07" gives "07"; a name under 5 characters falls back to "01".
        lines.push_back("-warp " + (CurrentLevelName.size() >= 5 ? CurrentLevelName.substr(3, 2)
                                                                 : std::string("01")));
    } else {
        lines.push_back("-warp " + LevelChar(1) + " " + LevelChar(3));
    }
    if (NoMonsters) {
        lines.push_back(" -nomonsters");
    }
    return lines;
}

static bool HasPlayerStart() {
    for (const Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        // typeIndex is a place in ThingTypeTable, not a thing number; values below 1 or past the
        // table's end are skipped before the table is read.
        int16_t index = thing->typeIndex;
        if (index >= 1 && size_t(index) < ThingTypeTable.size() &&
            ThingTypeTable[size_t(index)].number == 1) {
            return true;
        }
    }
    return false;
}

// The first check the level fails, as its box; false when it passes them all.
static bool RefusePlay() {
    if (Game == "1" && !FileExists(GameMainWadPath(1))) {
        ReportFileBox("Run Error", "Doom is not in the path you|specified in the SETUP program.",
                      " Oh ");
        return true;
    }
    if (Game == "2" && !FileExists(GameMainWadPath(2))) {
        ReportFileBox("Run Error", "Doom ][ is not in the path you|specified in the SETUP program.",
                      " Oh ");
        return true;
    }
    if (!HasPlayerStart()) {
        ReportFileBox("Run Error", "There is no Player 1 Start thing|on this level!", "Oops!");
        return true;
    }
    if (LevelData.SectorCount == 0) {
        ReportFileBox("Run Error", "There are no sectors defined|for this map!", "Oops!");
        return true;
    }
    if (IsUntitledFile(CurrentFileName)) {
        ReportFileBox("Name That Wad", "Give the file a name before you|try to run it.",
                      "Oh, sorry");
        return true;
    }
    // Stands after the untitled check, since extra names without a directory are looked up beside
    // CurrentFileName.
    std::string refused = RefusedExtraFile();
    if (!refused.empty()) {
        ReportFileBox("Run Error",
                      "The extra file " + refused + "|is not a file the game|can be given.",
                      " Oh ");
        return true;
    }
    bool gamePath = IsHandOverPath(Game == "1" ? DoomPath : Doom2Path);
    if (!gamePath || !IsHandOverPath(KaldoPath)) {
        ReportFileBox("Run Error", "The game or KALDO path in|KALDO.INI is not a DOS path.",
                      " Oh ");
        return true;
    }
    return false;
}

void RunInDoom() {
    // A failed check or a cancelled options box returns before the level is cleaned or a file
    // written.
    if (RefusePlay() || !AskRunOptions()) {
        return;
    }
    // What the clean-up removes is gone from the level that comes back from
    // the game too, so it counts as an unsaved change.
    CleanBeforeGameAndMark(EditMode);
    // Read before the save, so the digit on the launcher's line describes the user's own file,
    // whatever writing the working copy does to the flag.
    bool modified = LevelModified;
    if (!SaveLevelWad(KaldoPathFile("kdtmp.wad"), false, EditMode)) {
        ShowSaveError();
        RedrawMap(EditMode);
        HideMouse();
        HighlightSelection(EditMode);
        ShowMouse();
        return;
    }
    SetNormalCursor();
    // runtemp.dat first: when it cannot be written (its box says so) no
    // hand-over line may be left for the launcher, and the editor goes on.
    if (!SaveRunState()) {
        return;
    }
    std::string line = PlayLauncherLine(modified) + "\r\n";
    WriteFileReplacing(KaldoPathFile("kdquit.bat"), std::vector<uint8_t>(line.begin(), line.end()));
    if (PlayNeedsResponseFile()) {
        WriteSettingsFile(KaldoPathFile("params"), PlayResponseLines());
    }
    // Set last: the returns above leave the editor running.
    QuitRequested = true;
}
