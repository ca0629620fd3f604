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

#include <cstdint>

constexpr int64_t KeyPaceMs = 30; // the fastest a PC keyboard repeats a key

struct KeyPace {
    int64_t lastDue;    // clock ms at which the last input given out falls due
    int64_t lastKeyDue; // clock ms at which the last key given out falls due
};

// Starts the pace: the first input is due as soon as it comes. The backends' start.
void InitKeyPace(KeyPace& pace);
// The clock ms at which an input that arrives at `now` falls due: not before
// `now` nor before the input ahead of it, and for a key (`isKey`) not before
// KeyPaceMs after the key ahead of it. The backends, for each host input.
int64_t PaceInput(KeyPace& pace, int64_t now, bool isKey);

#endif
