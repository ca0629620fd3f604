// KALDO.PRF in the KALDO path: the ten switch bytes of the preferences dialog.
#ifndef KALDO_LEVEL_PREFERENCES_H
#define KALDO_LEVEL_PREFERENCES_H

#include <cstdint>

// Byte positions of the switches in PreferenceRecord::switches.
enum PreferenceSwitch {
    LongLinesCheckOn = 0,      // level check: lines 1024 units or longer
    DeathmatchCheckOn = 1,     // level check: fewer than 4 deathmatch starts
    ExitCheckOn = 2,           // level check: no exit on the level
    TwoSidedMiddleCheckOn = 3, // level check: middle texture on a two-sided line
    TriggerChecksOn = 4,       // level checks: trigger numbers and actions
    AutoSnapOnDrag = 5,        // snap to the main grid when dragging
    AllowUnclosedSectors = 6,  // new sectors may be unclosed
    NoviceMode = 7,            // on-screen instructions
};

constexpr int PreferenceRecordSize = 10;

struct PreferenceRecord {
    uint8_t switches[PreferenceRecordSize]; // 0 off, 1 on; bytes 8, 9 kept as read
};

extern PreferenceRecord Preferences;

// The defaults of a missing KALDO.PRF: all off but trigger checks, snap on
// drag and novice mode. Start-up and tests.
void InitPreferences();

// Reads KALDO.PRF into Preferences; a missing file, or one shorter than a
// record, gives the defaults (the file is not created). A read error ends the
// program with the run time's error. Start-up.
void LoadPreferences();

// Writes Preferences as KALDO.PRF through a temporary file, so a failed write
// leaves the old file whole: 0, or the write's DOS error. The editor's
// SavePreferences, which says so in a box.
uint16_t TrySavePreferences();

#endif
