#ifndef KALDO_PLATFORM_KEY_PACE_H
#define KALDO_PLATFORM_KEY_PACE_H

// A host hands over a burst of keys at once (a paste, or what was typed
// between two polls); a PC keyboard sends them one at a time, each a moment
// after the one before. The programs empty the key buffer after each key
// command, so a burst stored whole would lose every key but the first. The
// window and terminal backends hold each host input back until the time the
// pace gives it: a key comes at least KeyPaceMs after the key before it, and
// any other input keeps its place behind the keys that came first. A flush
// then drops only keys that came due while the program was busy.
//
// A mouse button is only state: a press released before the program reads
// the driver would never have happened for it (a tap on a touchpad, a click
// over a remote desktop). So a button change waits, with everything behind
// it, until the program has read the mouse driver since the change before
// and that change has stood ButtonHoldMs (a program may read the buttons
// twice for one decision, as a PC's quick reads of a hand's click did); or
// until the program has gone on polling ButtonWaitPolls times and
// ButtonWaitMs without looking at the mouse (a loop that waits for a key).

#include <cstdint>

constexpr int64_t KeyPaceMs = 30;           // the fastest a PC keyboard repeats a key
constexpr int64_t ButtonHoldMs = KeyPaceMs; // the shortest a button change stands
constexpr int ButtonWaitPolls = 20;   // polls without a mouse read that let a button change go
constexpr int64_t ButtonWaitMs = 100; // ... together with this long since the change before

struct KeyPace {
    int64_t lastDue;         // clock ms at which the last input given out falls due
    int64_t lastKeyDue;      // clock ms at which the last key given out falls due
    bool buttonChanged;      // a button change went to the driver since the start
    uint32_t readsAtButton;  // the driver's read count when it went
    int pollsSinceButton;    // the backend's polls since then
    int64_t buttonChangedAt; // clock ms when it went
};

// Starts the pace: the first input is due as soon as it comes. The backends' start.
void InitKeyPace(KeyPace& pace);
// The clock ms at which an input that arrives at `now` falls due: not before
// `now` nor before the input ahead of it, and for a key (`isKey`) not before
// KeyPaceMs after the key ahead of it. The backends, for each host input.
int64_t PaceInput(KeyPace& pace, int64_t now, bool isKey);
// Counts one poll of the backend, for ButtonChangeMayGo. The backends, once a poll.
void CountPacePoll(KeyPace& pace);
// True when a button change that is due may go to the driver now, given the
// driver's count of reads (MouseDriverReads) and the clock: the change
// before was read and has stood long enough, or the program polls without
// reading the mouse (see above). The backends.
bool ButtonChangeMayGo(const KeyPace& pace, uint32_t driverReads, int64_t now);
// Records that a button change went to the driver. The backends.
void ButtonChangeWent(KeyPace& pace, uint32_t driverReads, int64_t now);

#endif
