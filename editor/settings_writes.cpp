/*
 * Each save runs a Try function whose result is a code, 0 for success, and hands that code with
 * the file's path to SayIfNotWritten, which shows the box and makes the bool the callers act on.
 * WriteInf has one step before this.
 */
#include "editor/settings_writes.h"

#include "level/kaldo_ini.h"
#include "level/preferences.h"
#include "level/run_state.h"
#include "level/view_file.h"
#include "platform/sound_unit.h"
#include "ui/message_boxes.h"

bool SayIfNotWritten(const std::string& path, uint16_t code) {
    if (code == 0) {
        return true;
    }
    ReportError("File Error",
                "The file:|" + path + "|could not be written (DOS error " + IntToText(code) + ").",
                " OK ");
    return false;
}

bool WriteInf(const std::string& wadPath) {
    // This returns ahead of TryWriteInf, so the file is not touched, and true lets the caller go
    // on.
    if (InfLeftUnwritten(wadPath)) {
        ReportError("File Error",
                    "The file:|" + InfFileName(wadPath) +
                        "|holds lines that could not be|read; it is left as it was.",
                    " OK ");
        return true;
    }
    return SayIfNotWritten(InfFileName(wadPath), TryWriteInf(wadPath));
}

bool CopyInf(const std::string& oldWadPath, const std::string& newWadPath) {
    return SayIfNotWritten(InfFileName(newWadPath), TryCopyInf(oldWadPath, newWadPath));
}

bool SavePreferences() {
    return SayIfNotWritten(KaldoPathFile("KALDO.PRF"), TrySavePreferences());
}

bool SaveRunState() {
    return SayIfNotWritten(KaldoPathFile("runtemp.dat"), TrySaveRunState());
}
