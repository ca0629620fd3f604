#ifndef KALDO_LEVEL_INDEX_FILES_H
#define KALDO_LEVEL_INDEX_FILES_H

// The reading side of the compiled game-data index files that the setup
// utility writes into the KALDO path (texts.dat, patches.dat, flats.dat,
// things.dat, and the "2" files for Doom II): their names, how a text file of
// the KALDO path is read into lines, and what one entry line of each says.
// Filling the editor's tables from them is the type tables' business.

#include <cstdint>
#include <string>
#include <vector>

// Index file names of the current game: the Doom files when Game is "1",
// else the "2" files. Called by the type-table loaders and start-up.
std::string TextureIndexFileName(); // "texts.dat" or "texts2.dat"
std::string PatchIndexFileName();   // "patches.dat" or "patches2.dat"
std::string FlatIndexFileName();    // "flats.dat" or "flats2.dat"
std::string ThingIndexFileName();   // "things.dat" or "things2.dat"

// Reads the text file at the DOS path into `lines`, one entry per line, the
// line end (LF, or CR LF) taken off and each line cut at 255 characters; NUL
// characters stay. A last line without a line end counts. False, with
// `lines` empty, when the file does not exist; any other input or output
// error (one that keeps an existing file from being opened included) ends
// the program with the run time's error. Called by the type-table loaders.
bool ReadDataFileLines(const std::string& path, std::vector<std::string>& lines);

// A number field of an index file: blanks trimmed on both sides, then an
// optional minus sign and decimal digits, read as 32 bits; 0 when the field
// is empty or not such a number.
int32_t IndexNumber(const std::string& field);

// One thing line of things.dat: number in columns 1-4, radius in 6-8, then
// from column 10 the sprite position and the sprite size (right-aligned,
// a wider number widens the line), one blank and the description.
struct ThingIndexEntry {
    int32_t number;          // the game's thing number as written
    int32_t radius;          // map units as written
    int32_t spritePosition;  // byte position of the sprite lump in the main WAD; 0 = none
    int32_t spriteSize;      // bytes of the sprite lump; 0 = no picture
    std::string description; // rest of the line; a leading "-" marks an obstacle
};
ThingIndexEntry ParseThingIndexLine(const std::string& line);

// One texture line of texts.dat: the 8-character name (columns 1-8), a blank,
// then width, height and patch count each ended by a blank, and the position
// of the first patch descriptor. `blank` is set, and the numbers are 0, when
// nothing but blanks follows the name (a blank row of the picker).
struct TextureIndexEntry {
    std::string name;          // columns 1-8 as they stand, NUL padding kept
    bool blank;                // true for a blank row: no texture behind the name
    int32_t width;             // pixels as written
    int32_t height;            // pixels as written
    int32_t patchCount;        // patch descriptors of the texture as written
    int32_t patchListPosition; // byte position of the first descriptor in the main WAD
};
TextureIndexEntry ParseTextureIndexLine(const std::string& line);

// One line of flats.dat: the name in columns 1-8, the position from column 10.
struct FlatIndexEntry {
    std::string name; // columns 1-8 as they stand (empty for an empty line)
    int32_t position; // byte position of the flat's 4096 bytes in the main WAD
};
FlatIndexEntry ParseFlatIndexLine(const std::string& line);

// One line of patches.dat: position, a blank, size.
struct PatchIndexEntry {
    int32_t position; // byte position of the patch lump in the main WAD
    int32_t size;     // bytes of the patch lump as written
};
PatchIndexEntry ParsePatchIndexLine(const std::string& line);

#endif
