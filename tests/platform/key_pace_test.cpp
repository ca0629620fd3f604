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

// A press and its release given over together: the release waits until the
// program has read the driver after the press and the press has stood a
// moment, unless the program polls on without looking at the mouse for long
// enough.
TEST(KeyPace, AButtonChangeWaitsUntilTheProgramHasSeenTheOneBefore) {
    struct Case {
        const char* what;
        int reads;    // driver reads after the first change went
        int polls;    // backend polls after it
        int64_t gone; // ms after it
        bool mayGo;
    };
    const Case cases[] = {
        {"nothing read yet", 0, 1, ButtonHoldMs, false},
        {"read at once", 1, 1, 0, false},
        {"read, not stood long enough", 2, 5, ButtonHoldMs - 1, false},
        {"read and stood", 1, 1, ButtonHoldMs, true},
        {"polled a long time without a read", 0, ButtonWaitPolls, ButtonWaitMs, true},
        {"many polls, but quickly", 0, ButtonWaitPolls, ButtonWaitMs - 1, false},
        {"a long time, but few polls (a busy program)", 0, ButtonWaitPolls - 1, 5000, false},
    };
    for (const Case& c : cases) {
        KeyPace pace;
        InitKeyPace(pace);
        EXPECT_TRUE(ButtonChangeMayGo(pace, 7, 1000)) << "the first change goes at once";
        ButtonChangeWent(pace, 7, 1000);
        for (int poll = 0; poll < c.polls; ++poll) {
            CountPacePoll(pace);
        }
        EXPECT_EQ(ButtonChangeMayGo(pace, 7 + c.reads, 1000 + c.gone), c.mayGo) << c.what;
    }
}

} // namespace
