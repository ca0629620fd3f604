// Reads one level of a WAD file into the level store: finds the levels the
// file holds by the current game's naming (ExMy for Doom, MAPnn for Doom II),
// tells which one to take without asking (the wanted one or the only one),
// and turns the chosen level's five map lumps into records, file indexes into
// references and game numbers into type-table indexes. It shows and asks
// nothing: each step gives the fault it found, and the editor's LoadLevel
// shows the boxes and runs the level picker.
//
// Every size, offset, count and index of the file is checked before the
// first record is made, so a damaged file is refused with its fault and
// leaves the level store as the caller emptied it; the program never ends
// on a damaged WAD.
#ifndef KALDO_LEVEL_WAD_READER_H
#define KALDO_LEVEL_WAD_READER_H

#include <cstdint>
#include <string>
#include <vector>

// The five lumps of a level the editor keeps, in LumpKind's order.
extern const char* const MapLumpNames[5];

// 1 ... 5 when the 8-character directory name (NUL characters included)
// begins with THINGS, SECTORS, SIDEDEFS, VERTEXES or LINEDEFS, else 0.
int LumpKind(const std::string& name);

// True when the name is a level marker of either game's naming (E, digit, M,
// digit, or MAP and two digits), whatever its digits.
bool IsLevelMarkerName(const std::string& name);

// A WAD file open for reading one of its levels, from OpenLevelFile to
// CloseLevelFile.
struct LevelFile {
    int16_t handle;          // open for reading; DosNoHandle when closed
    int32_t size;            // bytes; set by FindFileLevels
    int32_t directoryOffset; // byte position of entry 0; checked by FindFileLevels
    int32_t directoryCount;  // entries; checked by FindFileLevels to lie inside the file
    std::string lastFound;   // the last level FindFileLevels found; "" for none
};

// A line of the level read whose type number no loaded line type has: it
// keeps its number under an unknown-special entry.
struct NewLineType {
    int32_t line;    // the line's number in the level, from 1
    int16_t special; // the number as the file gives it
};

// The faults below are the text a "File Error" box shows after
// "The file:|<name>|", "" when there is none.

// Opens the WAD file (a DOS path) for reading: "" with file open, else
// "does not exist." or the open's DOS error, the file not open.
std::string OpenLevelFile(const std::string& fileName, LevelFile& file);
// Reads the header and scans the directory for the current game's level
// markers: the presence flags and MapsInFile describe the file once its
// header was read. "" or the fault (too short, a directory outside the
// file, a read error).
std::string FindFileLevels(LevelFile& file);
// The level to read without asking: wantedName in its canonical form when the
// file holds it, else the only level when MapsInFile is 1; "" otherwise
// (the user picks one when MapsInFile is 2 or more).
std::string LevelToRead(const LevelFile& file, const std::string& wantedName);
// True when the file FindFileLevels scanned holds the level.
bool FileHoldsLevel(const std::string& levelName);
// Reads the level (one FileHoldsLevel names) into the level store, which the
// caller has emptied; unused vertices are kept when keepUnusedVertices.
// "" on success, each line of an unknown type noted in newLineTypes, in
// order; else the fault (the file is damaged), the level store then empty.
std::string ReadFileLevel(LevelFile& file, const std::string& levelName, bool keepUnusedVertices,
                          std::vector<NewLineType>& newLineTypes);
// Closes the file when it is open.
void CloseLevelFile(LevelFile& file);

// The level picker's grid, which the editor draws. A choice is column * 10 +
// row (columns 1 ... 4; rows 1 ... 9 for Doom, 1 ... 8 for Doom II, where
// column c and row r show map 8(c - 1) + r).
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
// The top left corner (x, y) of a cell's radio button in the grid of a
// window with corner x1, y1; its name stands 14 pixels to the right.
void PickerCellCorner(int x1, int y1, int cell, int& x, int& y);

#endif
