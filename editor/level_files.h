// The editor's side of the level files: LoadLevel runs the WAD reader with
// its "File Error" boxes, its notes of unknown line types and the level
// picker; SaveLevelWad runs the save-time clean-up and the WAD writer under
// the busy cursor, with the box of a node build that cannot be handed over.
#ifndef KALDO_EDITOR_LEVEL_FILES_H
#define KALDO_EDITOR_LEVEL_FILES_H

#include <string>

// The text of the last message box LoadLevel showed ("" when none since
// InitLevelFiles or the last LoadLevel began): the test driver prints it.
extern std::string WadReaderMessage;

// The text of the last box SaveLevelWad showed; empty when none since
// InitLevelFiles. For the tests.
extern std::string WadWriterMessage;

// Full reset: no messages. Start-up and tests.
void InitLevelFiles();

// Reads a level of the WAD file (a DOS path) into the level store, which the
// caller has emptied; wantedName names the level to take ("E0M0", "MAP00" or
// a name the file lacks: the only level, else the level picker's "File Load"
// window, which has no cancel and stays for the caller's redraw). Holding
// Shift keeps the unused vertices. Each line of a type number no loaded entry
// has gets its "New Line Type!" box. On success CurrentLevelName names the
// level read. False after a "File Error" box: the file is missing, holds no
// level of the current game, or is damaged; the level store is then empty.
// The presence flags and MapsInFile describe the file once its header was
// read. The busy cursor shows while the file is read, the normal one for a
// box and afterwards. The file commands and start-up call it.
bool LoadLevel(const std::string& fileName, const std::string& wantedName);

// A level grid cell (window corner x1, y1): its radio button, on or off, when
// the level is present, and its name, white or grey, in the 8x8 font. The
// level picker and the Open Map grid. The caller hides the mouse.
void DrawPickerCell(int x1, int y1, int cell, bool chosen);
// Every cell of the grid, the first present level (PickerFirstChoice) chosen;
// returns that choice. The caller hides the mouse.
int DrawPickerGrid(int x1, int y1);
// Moves the grid's choice to cell, redrawing both buttons with the mouse
// hidden; nothing when cell already is the choice.
void MovePickerChoice(int x1, int y1, int& choice, int cell);

// CleanBeforeGame, and the title bar's modified mark when it changed the
// level (it now differs from the user's file). True then. The play command
// and node-build saves.
bool CleanBeforeGameAndMark(char editMode);

// The save-time clean-up (with node building CleanBeforeGameAndMark, else
// CleanBeforeSave), then WriteLevelWad under the busy cursor; its result.
// When a node build's paths cannot go on the kdquit.bat line, a "Build
// Nodes" box says so and the result is still true. editMode is the editor's
// edit mode, for the clean-up's deleters. The save commands and the play
// command call it.
bool SaveLevelWad(const std::string& fileName, bool buildNodes, char editMode);

#endif
