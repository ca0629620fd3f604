// KALDO.INI beside the editor's program file: the game, its paths, the
// version, the last file and the thing drawing styles.
#ifndef KALDO_LEVEL_KALDO_INI_H
#define KALDO_LEVEL_KALDO_INI_H

#include <cstdint>
#include <string>
#include <vector>

extern std::string Game;            // "1" Doom, "2" Doom II
extern std::string DoomVersion;     // "1.666+" or "<1.666"
extern std::string DoomPath;        // Doom directory, DOS path
extern std::string Doom2Path;       // Doom II directory, DOS path
extern std::string KaldoPath;       // directory of the editor's data and work files
extern std::string WadPath;         // default directory of Doom level files
extern std::string Wad2Path;        // default directory of Doom II level files
extern std::string CurrentFileName; // full DOS path of the current WAD, or "UNTITLED.WAD"
extern uint8_t ThingViews[4]; // thing style per mode V, L, S, T: 1 Off 2 Cross 3 Color 4 Radius
extern uint8_t ThingViewMode; // the thing style in force, 1..4
extern std::string IwadPath;  // full DOS path of the game's main WAD file
extern bool IniUnreadable;    // KALDO.INI held a line that is no settings line: never written over

// Defaults before KALDO.INI is read: Doom, "1.666+", empty paths, "UNTITLED.WAD",
// thing views 1,1,1,4, IniUnreadable false. Start-up and tests.
void InitKaldoIni();

// The DOS path of KALDO.INI: beside the program's own file.
std::string KaldoIniPath();

// A file in the KALDO path: KaldoPath, "\" unless it already ends in one, name.
std::string KaldoPathFile(const std::string& name);

// The main WAD of game 1 (DoomPath + "\doom.wad") or 2 (Doom2Path +
// "\doom2.wad"); a path that already ends in "\" (a drive's root) gets no
// second one. LoadIni and the game-data compiler.
std::string GameMainWadPath(int game);

// Takes the settings from the lines of KALDO.INI (keys in any letter case,
// blanks around "=" allowed, the later of two equal keys wins) and sets
// ThingViewMode and IwadPath. LoadIni, and the launcher, which reads the
// file without emptying kdquit.bat.
void ApplyIniLines(const std::vector<std::string>& lines);

// Reads KALDO.INI (lines ended by CR LF, LF or CR, as ApplyIniLines takes
// them), sets IniUnreadable when a line is no settings line
// (SettingsLinesReadable), then empties kdquit.bat in the KALDO path. An
// input or output error, a missing file included, ends the program with
// the run time's error. Start-up.
void LoadIni();

// Writes the nine lines of KALDO.INI through a temporary file, so a failed
// write leaves the old file whole; writes nothing when IniUnreadable. 0, or
// the DOS error of a failed write. Shutdown, which names a failure on the
// text screen.
uint16_t SaveIni();

#endif
