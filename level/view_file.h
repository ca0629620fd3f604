// The view file beside each WAD (its name with the extension ".INF"): the
// level edited, the view, grid and snap, the extra WADs for the game and the
// place marks. Lines of the settings form, written with keys in their own
// case and read in any.
#ifndef KALDO_LEVEL_VIEW_FILE_H
#define KALDO_LEVEL_VIEW_FILE_H

#include <cstdint>
#include <string>

#include "level/settings_lines.h"

// Further WAD files for the game, DOS file names joined by single blanks; may be empty.
extern std::string ExtraFiles;

// ExtraFiles empty, no view file kept unread. Start-up and tests.
void InitViewFile();

// The view file's DOS path for a WAD path: its directory, the file-name part
// up to and including its last "." (or its first 8 characters and "."), "INF",
// so no two WADs of one directory share a view file.
std::string InfFileName(const std::string& wadPath);

// Writes the view file of wadPath from the current view, grid, snap,
// ExtraFiles (one AddFile line per file), CurrentLevelName and place marks,
// through a temporary file so a failed write leaves the old file whole; does
// nothing for "UNTITLED.WAD". 0 when written (or nothing to write), else the
// DOS error code with the old file whole; 0 and nothing written when
// InfKeptUnread. The editor's WriteInf, which says so in a box, and shutdown,
// where the screen that a box needs is gone.
uint16_t TryWriteInf(const std::string& wadPath);
// True when TryWriteInf leaves the view file of wadPath alone because it
// holds lines that could not be read (InfKeptUnread; never for "UNTITLED.WAD",
// which has no view file). The editor's WriteInf says so in a box.
bool InfLeftUnwritten(const std::string& wadPath);
// True when ReadInf found a line in the view file of wadPath that is no
// settings line (SettingsLinesReadable) since InitViewFile: the file is
// never written over then.
bool InfKeptUnread(const std::string& wadPath);

// Empties ExtraFiles, then reads the view file of wadPath when there is one;
// false when there is none. Keys are taken in any letter case, lines ended
// by CR LF, LF or CR; a line that is no settings line marks the file kept
// unread (InfKeptUnread). Every field is checked: a bad value is ignored or
// takes the default (grid and snap sizes), zoom steps are held within the
// view's limits, AddFile words that are not DOS file names are dropped. Place
// marks the file does not name keep their state. A read error ends the
// program with the run time's error. Opening a file, return from the game.
bool ReadInf(const std::string& wadPath);

// Copies the old WAD's view file byte for byte onto the new WAD's, replacing
// any file there, when it exists and the WAD paths differ in more than letter
// case. A read error ends the program with the run time's error; a failed
// write gives its DOS error (0 otherwise), the new WAD's old view file left
// whole. The editor's CopyInf, which says so in a box, for save as.
uint16_t TryCopyInf(const std::string& oldWadPath, const std::string& newWadPath);

// Marks all ten place marks as not in use. Start-up, new level, open.
void ClearPlaceMarks();

// True when word is a DOS file name the game can be handed: an optional drive,
// "\"-separated 8.3 components of letters, digits, "_", "-" and "~" ("." and ".."
// allowed as directories).
bool IsHandOverFileName(const std::string& word);

// Where an ExtraFiles word lies: the word itself when it names a drive or
// begins at a root, else the word in the directory of wadPath, beside the
// view file that named it. The play command and the launcher.
std::string ExtraFileLocation(const std::string& word, const std::string& wadPath);

// The key and the value of a view-file line, as SettingKey and SettingValue.
inline std::string InfKey(const std::string& line) {
    return SettingKey(line);
}
inline std::string InfValue(const std::string& line) {
    return SettingValue(line);
}

#endif
