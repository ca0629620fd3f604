// Writes the level in memory as a PWAD that holds one level: the marker, the
// five map lumps, and empty node, reject and blockmap lumps for a node
// builder to fill. The file is written under a temporary name beside the
// target and renamed over it only once it is complete and closed, so a
// failed save leaves the old file exactly as it was.
#ifndef KALDO_LEVEL_WAD_WRITER_H
#define KALDO_LEVEL_WAD_WRITER_H

#include <cstdint>
#include <string>

// The editor's main loop ends when this is set: by a node-build save that
// succeeded (here), by the exit and the play commands.
extern bool QuitRequested;

// The text of the last box the writer showed; empty when none since
// InitWadWriter. For the tests.
extern std::string WadWriterMessage;

// Full reset: QuitRequested false, WadWriterMessage empty. Start-up and tests.
void InitWadWriter();

// The one line of kdquit.bat that hands a saved level to the node builder:
// "buildwad.bat", the WAD's DOS path and the KALDO path, joined by blanks.
// False when either path holds a character a DOS path may not (only
// letters, digits, "_", "-", "~", ".", ":" and "\" can reach the line).
bool NodeBuildLine(const std::string& wadPath, const std::string& kaldoPath, std::string& line);

// The save-time clean-up (with node building, the lines without any sector
// go first), then the level is written to fileName (a DOS path): laid out
// whole in memory and written front to back, one block write per lump that
// holds records, the header and the directory included, into a new temporary
// file beside the target (under a name no file has yet), which is closed and
// renamed over the target. True when the file was written completely and put
// in place. With node building, success also writes kdquit.bat in the KALDO
// path (replacing it) and sets QuitRequested; when a path cannot go on that
// line, a "Build Nodes" box says so, the saved file stays and the result is
// still true. False on any create, write, close or rename error: the old
// file stays as it was, the temporary file is removed, no kdquit.bat line is
// written. editMode is the editor's edit mode, for the clean-up's deleters.
// The save commands and the play command call it. The clean-up of a node
// build is CleanBeforeGame: it marks the level modified when it changed it.
bool SaveLevelWad(const std::string& fileName, bool buildNodes, char editMode);

#endif
