// The game-data compiler: reads the directory and texture lumps of a game's
// main WAD, looks up every name of the three shipped name lists in them and
// writes the four index files (textures, patches, flats, things) into the
// KALDO path. A name that cannot be found ends the program with a one-line
// message and exit code 1; the previous index files are then left as they
// were, because the new ones are written under temporary names and renamed
// only once the whole compile has succeeded.
//
// What the compile shows (its stage windows, progress lines, closing box and
// error line) goes through the display routines at the end of this header and
// nowhere else.
#ifndef KALDO_SETUP_GAME_DATA_COMPILER_H
#define KALDO_SETUP_GAME_DATA_COMPILER_H

#include <cstdint>
#include <string>
#include <vector>

#include "level/lump_buffer.h"
#include "platform/dos.h"

// One texture, patch lump, flat lump or sprite group found in the main WAD.
struct LumpNameEntry {
    std::string Name;   // exactly 8 characters, upper case, NUL-padded
    int32_t Offset;     // textures: WAD position of the first patch descriptor; patches and
                        // flats: lump position; sprite groups: position of the group's first
                        // directory entry
    int32_t Size;       // lump size in bytes (patches); 0 where the stage has no use for it
    int16_t Width;      // texture width in pixels; 0 outside the texture stage
    int16_t Height;     // texture height in pixels; 0 outside the texture stage
    int16_t PatchCount; // patch descriptors of the texture; 0 outside the texture stage
};

// The names of the stage in progress; each stage empties it and fills it anew.
// Grows with the data (no fixed capacity).
extern std::vector<LumpNameEntry> LumpNameTable;
extern int32_t CompiledTextureCount; // textures found by the last texture stage
extern int32_t CompiledFlatCount;    // flat lumps found by the last flat stage
extern int32_t SpriteGroupCount;     // sprite groups found by the last sprite stage

// Full reset of the compiler's tables and counts. Program start and tests.
void InitGameDataCompiler();

// The whole compile of game 1 (Doom, DoomPath + "\doom.wad") or 2 (Doom II,
// Doom2Path + "\doom2.wad"), name lists and index files in KaldoPath. Called by
// the setup program's menus once it has made sure the main WAD and the lists
// exist. Returns after the closing box; a failed lookup or a missing marker ends
// the program with exit code 1, an I/O error with the run time's error number.
void CompileGameData(int game);

// As CompileGameData, with the main WAD given as a DOS path. Called by
// CompileGameData and by the compiler's test driver.
void CompileGameWad(int game, const std::string& mainWad);

// The text without trailing, then leading blanks, padded with NUL characters
// to 8 (a longer text stays longer). Never fails.
std::string NormaliseLumpName(const std::string& text);

// A new buffer of n bytes filled from the file's current position. An I/O error
// (a read past the end included) ends the program with the run time's error number.
void LoadLumpHere(int16_t file, uint32_t n, LumpBuffer& buffer);

// Display of the compile. With CompileWindowsShown (the setup program's way)
// each stage is a text window in SearchBoxColours over whatever the screen
// shows, drawn in the current text-dialog style, and the closing box waits for
// the user; the text screen, the mouse, the input units and the text dialogs
// must have been started. Without it every text is a plain line on standard
// output and nothing waits.
extern bool CompileWindowsShown; // game_data_compiler: on after InitGameDataCompiler

// Opens a stage window: width (centred), its first and last row, title and
// body; its screen area is saved first.
void OpenCompileWindow(int width, int top, int bottom, const std::string& title,
                       const std::string& body);
// Writes a progress text as the open window's second body line, centred over
// what stood there.
void ShowCompileProgress(const std::string& text);
// Closes the stage window opened last, putting its screen area back.
void CloseCompileWindow();
// The closing " Done " box with its " OK " button; returns once the user has
// answered it (any key or click that ends a message box), the screen under it put back.
void ShowCompileDone();
// Writes the error line with a line end to standard output, and with the
// windows also on the text screen at the console cursor, over the windows.
// Never ends the program.
void ShowCompileError(const std::string& text);

#endif
