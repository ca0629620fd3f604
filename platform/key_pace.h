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
// over a remote desktop), and one that comes with the move before it, or
// while the program still handles an input, is taken for a button held
// before (only what changes while it waits is news to it). So a button
// change, and anything behind one, goes in only once the program has read
// the mouse driver since the input before went in and waits for input again;
// after a button change, once that change has also stood ButtonHoldMs (a
// program may read the buttons twice for one decision, as a PC's quick reads
// of a hand's click did). A program that reads the mouse without waiting
// gets it once the input before has stood ButtonStuckMs; one that polls
// ButtonWaitPolls times and ButtonWaitMs without looking at the mouse (a
// loop that waits for a key) gets it then. Other input behind other input
// goes in at once.

#include <cstdint>

constexpr int64_t KeyPaceMs = 30;           // the fastest a PC keyboard repeats a key
constexpr int64_t ButtonHoldMs = KeyPaceMs; // the shortest a button change stands
constexpr int64_t ButtonStuckMs = 250;      // read but never waited for: the input goes anyway
constexpr int ButtonWaitPolls = 20;         // polls without a mouse read that let the input go
constexpr int64_t ButtonWaitMs = 100;       // ... together with this long since the input before

struct KeyPace {
    int64_t lastDue;      // clock ms at which the last input given out falls due
    int64_t lastKeyDue;   // clock ms at which the last key given out falls due
    bool anyWent;         // an input went in since the start
    bool lastWasButton;   // the last input to go in was a button change
    uint32_t readsAtLast; // the driver's read count when it went
    int pollsSinceLast;   // the backend's polls since then
    int64_t lastWentAt;   // clock ms when it went
};

// Starts the pace: the first input is due as soon as it comes. The backends' start.
void InitKeyPace(KeyPace& pace);
// The clock ms at which an input that arrives at `now` falls due: not before
// `now` nor before the input ahead of it, and for a key (`isKey`) not before
// KeyPaceMs after the key ahead of it. The backends, for each host input.
int64_t PaceInput(KeyPace& pace, int64_t now, bool isKey);
// Counts one poll of the backend, for InputMayGo. The backends, once a poll.
void CountPacePoll(KeyPace& pace);
// True when the held input that is due next, a button change or not
// (`isButton`), may go in now, given the driver's count of reads
// (MouseDriverReads), the clock and whether the program is waiting for input
// (the backend's wait, not a plain poll): see above. The backends, for each
// held input.
bool InputMayGo(const KeyPace& pace, bool isButton, uint32_t driverReads, int64_t now,
                bool waiting);
// Records that an input, a button change or not, went in. The backends.
void InputWent(KeyPace& pace, bool isButton, uint32_t driverReads, int64_t now);

#endif
