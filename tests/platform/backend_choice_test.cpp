/*
 * Checks how the KALDO_VIDEO and KALDO_SCRIPT environment variables decide what InitBackend
 * starts, and that a choice it cannot carry out ends the process with exit code 125 and a message.
 * Each test sets its variables before calling InitBackend. The fixture closes the backend and
 * clears both variables afterwards, so one test's choice does not reach the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/host_poll.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace {

class BackendChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The threadsafe style starts the test program afresh for each EXPECT_EXIT, so SetUp and
        // the setenv calls before it run again in the child.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        InitClock();
        InitVideo();
        InitKeyboard();
        InitMouse();
    }
    void TearDown() override {
        CloseBackend();
        unsetenv("KALDO_VIDEO");
        unsetenv("KALDO_SCRIPT");
    }
};

TEST_F(BackendChoiceTest, HeadlessRunsOnTheVirtualClock) {
    setenv("KALDO_VIDEO", "headless", 1);
    InitBackend();
    EXPECT_EQ(ActiveBackend, BackendKind::Headless);
    EXPECT_TRUE(VirtualClockInUse());
    int64_t before = ClockMilliseconds();
    ClockDelay(250);
    EXPECT_EQ(ClockMilliseconds() - before, 250) << "a delay is polls of a millisecond each";
    CloseBackend();
    EXPECT_EQ(ActiveBackend, BackendKind::None);
}

TEST_F(BackendChoiceTest, AScriptWithoutABackendNameRunsHeadless) {
    unsetenv("KALDO_VIDEO");
    setenv("KALDO_SCRIPT", "/dev/null", 1);
    InitBackend();
    EXPECT_EQ(ActiveBackend, BackendKind::Headless);
}

TEST_F(BackendChoiceTest, BackendsThatCannotStartEndTheProgram) {
    setenv("KALDO_VIDEO", "vga", 1);
    EXPECT_EXIT(InitBackend(), ::testing::ExitedWithCode(125),
                "KALDO_VIDEO must be sdl, headless or terminal, not \"vga\"");
    setenv("KALDO_VIDEO", "headless", 1);
    setenv("KALDO_SCRIPT", "/nonexistent/kaldo.script", 1);
    EXPECT_EXIT(InitBackend(), ::testing::ExitedWithCode(125),
                "cannot read script /nonexistent/kaldo.script");
    // A folder is no script, not an empty one.
    setenv("KALDO_SCRIPT", "/tmp", 1);
    EXPECT_EXIT(InitBackend(), ::testing::ExitedWithCode(125), "cannot read script /tmp");
}

TEST_F(BackendChoiceTest, TheTerminalBackendNeedsATerminal) {
    setenv("KALDO_VIDEO", "terminal", 1);
    EXPECT_EXIT(
        {
            std::freopen("/dev/null", "r", stdin);
            InitBackend();
        },
        ::testing::ExitedWithCode(125), "terminal backend: standard input and output must be");
}

} // namespace
