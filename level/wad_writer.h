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

// Full reset: QuitRequested false. Start-up and tests.
void InitWadWriter();

// The one line of kdquit.bat that hands a saved level to the node builder:
// "buildwad.bat", the WAD's DOS path and the KALDO path, joined by blanks.
// False when either path holds a character a DOS path may not (only
// letters, digits, "_", "-", "~", ".", ":" and "\" can reach the line).
bool NodeBuildLine(const std::string& wadPath, const std::string& kaldoPath, std::string& line);

// Writes the level to fileName (a DOS path), after the save-time clean-up
// its caller ran: laid out whole in memory and written front to back, one
// block write per lump that holds records, the header and the directory
// included, into a new temporary file beside the target (under a name no
// file has yet), which is closed and renamed over the target. True when the
// file was written completely and put in place. With node building, success
// also writes kdquit.bat in the KALDO path (replacing it), sets QuitRequested
// and handedOver; when a path cannot go on that line, handedOver stays false,
// the saved file stays and the result is still true. False on any create,
// write, close or rename error: the old file stays as it was, the temporary
// file is removed, no kdquit.bat line is written. The editor's SaveLevelWad.
bool WriteLevelWad(const std::string& fileName, bool buildNodes, bool& handedOver);

#endif
