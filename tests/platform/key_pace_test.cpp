// The keyboard's pace for host bursts: keys of one burst come due one pace
// apart, other input keeps its place behind them, and input that comes after
// a pause is due at once.
#include "platform/key_pace.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyPace, ABurstOfKeysComesDueOnePaceApartAndOtherInputKeepsItsPlace) {
    struct Step {
        int64_t now; // when the input arrives
        bool isKey;  // a key (paced) or other input (a mouse report, a key release)
        int64_t due; // when it may go in
    };
    const Step steps[] = {
        {1000, true, 1000},                  // the first key of a paste: at once
        {1000, true, 1000 + KeyPaceMs},      // the next ones one pace apart
        {1000, false, 1000 + KeyPaceMs},     // a release or a move: behind the key before it
        {1000, true, 1000 + 2 * KeyPaceMs},  // ... and the pace still counts from the key
        {1010, false, 1000 + 2 * KeyPaceMs}, // a move while the paste goes in waits its turn
        {5000, false, 5000},                 // after a pause: at once
        {5000 + KeyPaceMs + 1, true, 5000 + KeyPaceMs + 1},     // a key typed at a human pace
        {5000 + KeyPaceMs + 2, true, 5000 + 2 * KeyPaceMs + 1}, // one typed right after it
    };
    KeyPace pace;
    InitKeyPace(pace);
    for (const Step& step : steps) {
        EXPECT_EQ(PaceInput(pace, step.now, step.isKey), step.due) << "arriving at " << step.now;
    }
}

} // namespace
