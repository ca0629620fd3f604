// Reads one level of a WAD file into the level store: finds the levels the
// file holds by the current game's naming (ExMy for Doom, MAPnn for Doom II),
// takes the wanted one, the only one, or the one the user picks, and turns
// its five map lumps into records, file indexes into references and game
// numbers into type-table indexes.
//
// Every size, offset, count and index of the file is checked before the
// first record is made, so a damaged file is refused with a "File Error" box
// and leaves the level store as the caller emptied it; the program never
// ends on a damaged WAD.
#ifndef KALDO_LEVEL_WAD_READER_H
#define KALDO_LEVEL_WAD_READER_H

#include <cstdint>
#include <string>

// The five lumps of a level the editor keeps, in LumpKind's order.
extern const char* const MapLumpNames[5];

// The text of the last message box the reader showed ("" when none since
// InitWadReader or the last LoadLevel began): the test driver prints it.
extern std::string WadReaderMessage;

// Full reset: no message. Start-up and tests.
void InitWadReader();

// 1 ... 5 when the 8-character directory name (NUL characters included)
// begins with THINGS, SECTORS, SIDEDEFS, VERTEXES or LINEDEFS, else 0.
int LumpKind(const std::string& name);

// True when the name is a level marker of either game's naming (E, digit, M,
// digit, or MAP and two digits), whatever its digits.
bool IsLevelMarkerName(const std::string& name);

// Reads a level of the WAD file (a DOS path) into the level store, which the
// caller has emptied; wantedName names the level to take ("E0M0", "MAP00" or
// a name the file lacks: the only level, else the level picker). On success
// CurrentLevelName names the level read. False after a "File Error" box: the
// file is missing, holds no level of the current game, or is damaged; the
// level store is then empty. The presence flags and MapsInFile describe the
// file once its header was read. The file commands and start-up call it.
bool LoadLevel(const std::string& fileName, const std::string& wantedName);

// The level picker's grid. A choice is column * 10 + row (columns 1 ... 4;
// rows 1 ... 9 for Doom, 1 ... 8 for Doom II, where column c and row r show
// map 8(c - 1) + r).
int PickerRows();
// The level name a choice shows (E3M2, MAP09).
std::string PickerLevelName(int choice);
// True when the current file holds the choice's level.
bool PickerLevelPresent(int choice);
// The first present level in column order; 0 when none is present.
int PickerFirstChoice();
// The next present level after choice in column order, wrapping after the
// last; the choice itself when it is the only one.
int PickerNextChoice(int choice);
// The present level of the grid cell under the point (window corner x1, y1),
// edges included; false outside the grid or on an absent level.
bool PickerChoiceAt(int x1, int y1, int x, int y, int& choice);
// A grid cell (window corner x1, y1): its radio button, on or off, when the
// level is present, and its name, white or grey, in the 8x8 font. The level
// picker and the editor's Open Map grid. The caller hides the mouse.
void DrawPickerCell(int x1, int y1, int cell, bool chosen);
// Moves the grid's choice to cell, redrawing both buttons with the mouse
// hidden; nothing when cell already is the choice.
void MovePickerChoice(int x1, int y1, int& choice, int cell);

#endif
