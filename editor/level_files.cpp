#include "editor/level_files.h"

#include <vector>

#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/save_cleanup.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"

std::string WadReaderMessage;
std::string WadWriterMessage;

void InitLevelFiles() {
    WadReaderMessage.clear();
    WadWriterMessage.clear();
}

// The busy mouse cursor while a file is read or written, the normal one for a box.
static void ShowFileCursor(bool busy) {
    if (busy) {
        SetBusyCursor();
    } else {
        SetNormalCursor();
    }
}

// ---- Reading ----

// A message box of the reader with its one button, left on the screen for
// the caller's redraw, over the normal cursor (the box may come while the
// busy one shows). WadReaderMessage keeps the text for the test driver.
static void ShowReaderBox(const std::string& title, const std::string& text,
                          const std::string& button) {
    WadReaderMessage = text;
    ShowFileCursor(false);
    ShowMessageBox(title, text, button);
}

// The "File Error" box about the file.
static void ShowFileError(const std::string& fileName, const std::string& fault) {
    ShowReaderBox("File Error", "The file:|" + fileName + "|" + fault, " OK ");
}

void DrawPickerCell(int x1, int y1, int cell, bool chosen) {
    int x = 0;
    int y = 0;
    PickerCellCorner(x1, y1, cell, x, y);
    bool present = PickerLevelPresent(cell);
    if (present) {
        DrawRadioButton(int16_t(x), int16_t(y), chosen);
    }
    SetGraphTextStyle(DefaultFont, 1);
    SetGraphColour(present ? 15 : 8);
    GraphText(x + 14, y + 2, PickerLevelName(cell));
}

int DrawPickerGrid(int x1, int y1) {
    int choice = PickerFirstChoice();
    for (int column = 1; column <= 4; column++) {
        for (int row = 1; row <= PickerRows(); row++) {
            int cell = column * 10 + row;
            DrawPickerCell(x1, y1, cell, cell == choice);
        }
    }
    return choice;
}

void MovePickerChoice(int x1, int y1, int& choice, int cell) {
    if (cell == choice) {
        return;
    }
    HideMouse();
    DrawPickerCell(x1, y1, choice, false);
    DrawPickerCell(x1, y1, cell, true);
    ShowMouse();
    choice = cell;
}

// The user's choice among the file's levels in the "File Load" window: the
// space bar steps through the present levels, a click picks one, ENTER or
// "Load Level" takes it. There is no cancel; the window stays for the
// caller's redraw.
static int RunLevelPicker() {
    HideMouse();
    SetGraphTextStyle(DefaultFont, 1);
    uint16_t x1 = 0;
    uint16_t y1 = 0;
    uint16_t x2 = 0;
    uint16_t y2 = 0;
    DrawMessageWindow("File Load",
                      "     This file contains " + IntToText(MapsInFile) + " levels.     ", 140,
                      false, x1, y1, x2, y2);
    HideMouse();
    int choice = DrawPickerGrid(x1, y1);
    int width = GlyphTextWidth("Load Level") + 16;
    int left = (x1 + x2) / 2 - width / 2;
    Rect button;
    MakeRect(button, uint16_t(left), uint16_t(y2 - 30), uint16_t(left + width), uint16_t(y2 - 10));
    DrawRaisedFrameRect(button);
    SetGraphColour(0);
    DrawGlyphText(int16_t(button.x1 + 8), int16_t(button.y1 + 5), "Load Level");
    ShowMouse();
    while (true) {
        InputEvent event = NextEvent();
        if (event == " ") {
            MovePickerChoice(x1, y1, choice, PickerNextChoice(choice));
        } else if (event == "ENTER") {
            return choice;
        } else if (event == "MLeft" && MouseInRect(button)) {
            HideMouse();
            DrawSunkenFrameRect(button);
            ShowMouse();
            WaitButtonsReleased();
            HideMouse();
            DrawRaisedFrameRect(button);
            ShowMouse();
            return choice;
        } else if (event == "MLeft") {
            uint16_t x = 0;
            uint16_t y = 0;
            MousePosition(x, y);
            int cell = 0;
            if (PickerChoiceAt(x1, y1, x, y, cell)) {
                MovePickerChoice(x1, y1, choice, cell);
            }
        }
    }
}

// The "New Line Type!" box of each line whose type number no loaded entry has.
static void ShowNewLineTypes(const std::vector<NewLineType>& newLineTypes) {
    for (const NewLineType& noted : newLineTypes) {
        ShowFileCursor(false);
        WadReaderMessage = "Line " + IntToText(noted.line) + " has a type number|(" +
                           IntToText(noted.special) +
                           ") I've never seen before!|I'll keep its number as it is.";
        ReportError("New Line Type!", WadReaderMessage, " How interesting. ");
        ShowFileCursor(true);
    }
}

// The levels of the open file, the one to read (the wanted one, the only one
// or the one the user picks), then that level.
static bool ReadLevelOfFile(const std::string& fileName, LevelFile& file,
                            const std::string& wantedName) {
    std::string fault = FindFileLevels(file);
    if (!fault.empty()) {
        ShowFileError(fileName, fault);
        return false;
    }
    ShowFileCursor(false);
    std::string levelName = LevelToRead(file, wantedName);
    if (levelName.empty() && MapsInFile >= 2) {
        levelName = PickerLevelName(RunLevelPicker());
    }
    if (!levelName.empty()) {
        CurrentLevelName = levelName;
    }
    if (!FileHoldsLevel(levelName)) {
        ShowReaderBox("File Error",
                      Game == "1" ? "That is not a valid Doom map file!"
                                  : "That is not a valid Doom ][ map file!",
                      " OK ");
        return false;
    }
    ShowFileCursor(true);
    std::vector<NewLineType> newLineTypes;
    fault = ReadFileLevel(file, levelName, ShiftPressed() != 0, newLineTypes);
    ShowNewLineTypes(newLineTypes);
    if (!fault.empty()) {
        ShowFileError(fileName, fault);
        return false;
    }
    return true;
}

bool LoadLevel(const std::string& fileName, const std::string& wantedName) {
    WadReaderMessage.clear();
    LevelFile file;
    std::string fault = OpenLevelFile(fileName, file);
    if (!fault.empty()) {
        ShowFileError(fileName, fault);
        return false;
    }
    ShowFileCursor(true);
    bool read = ReadLevelOfFile(fileName, file, wantedName);
    CloseLevelFile(file);
    ShowFileCursor(false);
    return read;
}

// ---- Writing ----

bool CleanBeforeGameAndMark(char editMode) {
    bool changed = CleanBeforeGame(editMode);
    if (changed) {
        MarkLevelModified();
    }
    return changed;
}

bool SaveLevelWad(const std::string& fileName, bool buildNodes, char editMode) {
    if (buildNodes) {
        CleanBeforeGameAndMark(editMode);
    } else {
        CleanBeforeSave(editMode);
    }
    ShowFileCursor(true);
    bool handedOver = false;
    bool saved = WriteLevelWad(fileName, buildNodes, handedOver);
    ShowFileCursor(false);
    if (saved && buildNodes && !handedOver) {
        // The file is saved and kept; only the hand-over cannot be made.
        WadWriterMessage = "The level was saved, but its nodes|cannot be built: the path of the|"
                           "file or of KALDO holds a character|that the node builder's batch|"
                           "line cannot carry.";
        ReportError("Build Nodes", WadWriterMessage, " OK ");
    }
    return saved;
}
