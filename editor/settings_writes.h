// The editor's settings writes while a level may be unsaved (KALDO.PRF, the
// view file, runtemp.dat): the level units' writes, and on a failure the
// "File Error" box ("The file:|path|could not be written (DOS error n).")
// with the screen put back; false then, and the editor goes on.
#ifndef KALDO_EDITOR_SETTINGS_WRITES_H
#define KALDO_EDITOR_SETTINGS_WRITES_H

#include <cstdint>
#include <string>

// True for code 0; else the "File Error" box about path and false.
bool SayIfNotWritten(const std::string& path, uint16_t code);

// TryWriteInf with the box on a failure: true when written (or nothing to
// write). A view file that InfLeftUnwritten is not written: a "File Error"
// box says it is left as it was, and the result is true. Leaving a file
// while the editor runs.
bool WriteInf(const std::string& wadPath);

// TryCopyInf with the box on a failure (true otherwise). Save as.
bool CopyInf(const std::string& oldWadPath, const std::string& newWadPath);

// TrySavePreferences with the box on a failure. The preferences dialog.
bool SavePreferences();

// TrySaveRunState with the box on a failure (the play command then stays in
// the editor). Before play.
bool SaveRunState();

#endif
