/*
 * Keeps the preference switches in the global Preferences and moves them to and from KALDO.PRF as
 * raw bytes, falling back to built-in defaults when no full record can be found.
 */
#include "level/preferences.h"

#include "level/kaldo_ini.h"
#include "level/settings_files.h"
#include "platform/file_util.h"

PreferenceRecord Preferences = {};

void InitPreferences() {
    for (uint8_t& value : Preferences.switches) {
        value = 0;
    }
    Preferences.switches[TriggerChecksOn] = 1;
    Preferences.switches[AutoSnapOnDrag] = 1;
    Preferences.switches[NoviceMode] = 1;
}

void LoadPreferences() {
    std::string path = KaldoPathFile("KALDO.PRF");
    if (!FileExists(path)) {
        InitPreferences();
        return;
    }
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    if (bytes.size() < PreferenceRecordSize) {
        InitPreferences();
        return;
    }
    // Bytes 8 and 9 are copied along with the named switches, so saving writes them back; anything
    // after the record is ignored.
    for (int i = 0; i < PreferenceRecordSize; i++) {
        Preferences.switches[i] = bytes[i];
    }
}

uint16_t TrySavePreferences() {
    std::vector<uint8_t> bytes(Preferences.switches, Preferences.switches + PreferenceRecordSize);
    return TryWriteFileReplacing(KaldoPathFile("KALDO.PRF"), bytes);
}
