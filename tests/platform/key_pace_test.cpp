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

// An input behind another one that went in: behind a button change, or a
// button change itself, it waits until the program has read the driver since
// and waits for input again (after a button change, the change having stood
// a moment); read without a wait it goes later; a program that polls on
// without looking at the mouse gets it after a while. A move or a key behind
// a move or a key goes at once.
TEST(KeyPace, InputBehindAButtonChangeAndAButtonChangeWaitUntilTheProgramHasSeenTheInputBefore) {
    struct Case {
        const char* what;
        bool afterButton; // the input that went in first was a button change
        bool isButton;    // the one asking now is
        int reads;        // driver reads after the first went
        int polls;        // backend polls after it
        int64_t gone;     // ms after it
        bool waiting;     // asked in a wait for input
        bool mayGo;
    };
    const Case cases[] = {
        {"release, nothing read yet", true, true, 0, 1, ButtonHoldMs, true, false},
        {"release, read, waiting at once", true, true, 1, 1, 0, true, false},
        {"release, read, waiting, not stood long enough", true, true, 2, 5, ButtonHoldMs - 1, true,
         false},
        {"release, read, waiting, stood", true, true, 1, 1, ButtonHoldMs, true, true},
        {"release, read, not waiting", true, true, 1, 1, ButtonHoldMs, false, false},
        {"release, read, not waiting, long after", true, true, 1, 1, ButtonStuckMs, false, true},
        {"release, polled a long time without a read", true, true, 0, ButtonWaitPolls, ButtonWaitMs,
         false, true},
        {"release, many polls, but quickly", true, true, 0, ButtonWaitPolls, ButtonWaitMs - 1, true,
         false},
        {"release, a long time, but few polls (a busy program)", true, true, 0, ButtonWaitPolls - 1,
         5000, true, false},
        {"move behind a press, nothing read yet", true, false, 0, 1, ButtonHoldMs, true, false},
        {"move behind a press, read, not waiting", true, false, 1, 1, ButtonHoldMs, false, false},
        {"move behind a press, read, waiting, stood", true, false, 1, 1, ButtonHoldMs, true, true},
        {"press behind a move, nothing read yet", false, true, 0, 1, 1000, true, false},
        {"press behind a move, read, not waiting", false, true, 1, 1, 0, false, false},
        {"press behind a move, read, waiting", false, true, 1, 1, 0, true, true},
        {"press behind a move, polled a long time without a read", false, true, 0, ButtonWaitPolls,
         ButtonWaitMs, false, true},
        {"move behind a move", false, false, 0, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        KeyPace pace;
        InitKeyPace(pace);
        EXPECT_TRUE(InputMayGo(pace, c.afterButton, 7, 1000, false))
            << "the first input goes at once";
        InputWent(pace, c.afterButton, 7, 1000);
        for (int poll = 0; poll < c.polls; ++poll) {
            CountPacePoll(pace);
        }
        EXPECT_EQ(InputMayGo(pace, c.isButton, 7 + c.reads, 1000 + c.gone, c.waiting), c.mayGo)
            << c.what;
    }
}

} // namespace
