/*
 * Runs the host poll both ways it can be set up, installed by hand and through a started headless
 * script, on the virtual clock so that elapsed milliseconds can be compared exactly.
 */
#include "platform/host_poll.h"

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "tests/platform/script_test_support.h"

namespace {

int CountedPolls = 0;

// Never advances the clock, so the polls that go through it leave the elapsed time at the 1 ms
// that passed before it was installed.
void CountPoll() {
    ++CountedPolls;
}

class HostPollTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitClock();
        InitVideo();
        InitKeyboard();
        InitMouse();
        UseVirtualClock(true);
        CountedPolls = 0;
    }
    // The backend and the poll are global and outlive the test object; without this the next test
    // would start with CountPoll or a script still attached.
    void TearDown() override {
        CloseBackend();
        InstallHostPoll(nullptr);
    }
};

TEST_F(HostPollTest, RunsTheInstalledPollOrLetsAMillisecondPass) {
    int64_t start = ClockMilliseconds();
    PollHost();
    EXPECT_EQ(ClockMilliseconds() - start, 1) << "no poll installed: only time passes";

    InstallHostPoll(CountPoll);
    PollHost();
    uint16_t word = 0;
    BiosKeyWaiting(word);
    int x = 0;
    int y = 0;
    ReadMouseDriver(x, y);
    EXPECT_EQ(CountedPolls, 3) << "the key test and the mouse read poll through it as well";
    EXPECT_EQ(ClockMilliseconds() - start, 1) << "the installed poll decides how time passes";

    InstallHostPoll(nullptr);
    PollHost();
    EXPECT_EQ(CountedPolls, 3);
    EXPECT_EQ(ClockMilliseconds() - start, 2);
}

// The delay reaches a started backend through the host poll, and no longer
// once the backend is closed: a script left behind would otherwise go on
// feeding keys (and end the run once done).
TEST_F(HostPollTest, AStartedBackendIsPolledUntilItIsClosed) {
    StartHeadlessScript(ParseTestScript("key ENTER"));
    ActiveBackend = BackendKind::Headless;
    ClockDelay(100);
    uint16_t word = 0;
    ASSERT_TRUE(BiosKeyWaiting(word));
    // Scan code 0x1C in the high byte, ASCII 0x0D in the low one.
    EXPECT_EQ(word, 0x1C0D);
    // Takes ENTER out of the buffer, so that the closing check can find a key only if the second
    // script delivered one.
    BiosReadKey();

    StartHeadlessScript(ParseTestScript("key ESC"));
    ActiveBackend = BackendKind::Headless;
    CloseBackend();
    int64_t start = ClockMilliseconds();
    ClockDelay(100);
    EXPECT_EQ(ClockMilliseconds() - start, 100);
    EXPECT_FALSE(BiosKeyWaiting(word)) << "a closed backend's script ran on";
}

} // namespace
