/*
 * Checks the script language on its own first (key names, single lines, whole files), then plays
 * scripts through the headless backend and watches them through the BIOS-style keyboard, mouse,
 * clock and screen calls a program would use. A started script advances when the program polls, so
 * the tests loop over polling calls until the effect they want has had time to appear. Keyboard,
 * mouse, video, clock and backend state is global, which is why the fixture sets it up again
 * before each of its tests and closes the backend afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/headless/script.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/png_writer.h"
#include "platform/shown_screen.h"
#include "platform/video.h"
#include "tests/platform/script_test_support.h"

namespace {

class HeadlessScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before InitMouse, so that a value in the environment of whoever runs the tests
        // cannot influence the result.
        unsetenv("KALDO_MOUSE");
        InitClock();
        InitVideo();
        InitKeyboard();
        InitMouse();
    }
    void TearDown() override { CloseBackend(); }

    // Parses script text and starts the headless backend on it.
    void Start(const std::string& text) {
        // Relies on SetUp having initialised the clock, video, keyboard and mouse. A test that
        // needs graphics mode or a reset mouse driver does that before calling Start, so the
        // script's first step already sees it.
        std::vector<ScriptCommand> commands = ParseTestScript(text);
        StartHeadlessScript(commands);
        ActiveBackend = BackendKind::Headless;
    }

    // Polls until `count` more key words came, as a program's key loop would.
    std::vector<uint16_t> ReadKeys(size_t count) {
        std::vector<uint16_t> words;
        // The limit on polls turns a script that yields too few keys into a short vector and a
        // failed comparison instead of a hang. BiosReadKey waits when there is no key, so it is
        // called only after BiosKeyWaiting has reported one.
        for (int polls = 0; polls < 10000 && words.size() < count; ++polls) {
            uint16_t word = 0;
            if (BiosKeyWaiting(word)) {
                words.push_back(BiosReadKey());
            }
        }
        return words;
    }
};

TEST(ScriptKeyNames, NamesGiveTheirKeys) {
    // Upper case implies shift only for a bare letter: "A" sets shift, while ALT-X and ALT-x give
    // the same stroke without it. In "ALT--" the first dash separates and the second is the key,
    // so a name cannot simply be split at each dash.
    struct {
        const char* name;
        uint8_t scan;
        bool extended, shift, ctrl, alt;
    } cases[] = {
        {"F3", 0x3D, false, false, false, false},
        {"SHIFT-F1", 0x3B, false, true, false, false},
        {"ALT-F10", 0x44, false, false, false, true},
        {"ALT-X", 0x2D, false, false, false, true},
        {"ALT-x", 0x2D, false, false, false, true},
        {"ALT-1", 0x02, false, false, false, true},
        {"ALT--", 0x0C, false, false, false, true},
        {"ALT-=", 0x0D, false, false, false, true},
        {"CTRL-A", 0x1E, false, false, true, false},
        {"CTRL-LEFT", 0x4B, true, false, true, false},
        {"CTRL-PAGEUP", 0x49, true, false, true, false},
        {"SHIFT-TAB", 0x0F, false, true, false, false},
        {"CTRL-BACKSPACE", 0x0E, false, false, true, false},
        {"CTRL-ENTER", 0x1C, false, false, true, false},
        {"ENTER", 0x1C, false, false, false, false},
        {"ESC", 0x01, false, false, false, false},
        {"DELETE", 0x53, true, false, false, false},
        {"NUM-", 0x4A, false, false, false, false},
        {"NUM*", 0x37, false, false, false, false},
        {"-", 0x0C, false, false, false, false},
        {"A", 0x1E, false, true, false, false},
        {"a", 0x1E, false, false, false, false},
        {"?", 0x35, false, true, false, false},
        {"SPACE", 0x39, false, false, false, false},
    };
    for (const auto& key : cases) {
        KeyStroke stroke;
        ASSERT_TRUE(KeyStrokeForName(key.name, stroke)) << key.name;
        EXPECT_EQ(stroke.scan, key.scan) << key.name;
        EXPECT_EQ(stroke.extended, key.extended) << key.name;
        EXPECT_EQ(stroke.shift, key.shift) << key.name;
        EXPECT_EQ(stroke.ctrl, key.ctrl) << key.name;
        EXPECT_EQ(stroke.alt, key.alt) << key.name;
    }
    KeyStroke stroke;
    // A modifier with no key after it is refused, as are the empty name and a byte outside ASCII.
    for (const char* bad : {"", "FOO", "ALT-", "F13", "CTRL-ALT-", "\x80"}) {
        EXPECT_FALSE(KeyStrokeForName(bad, stroke)) << bad;
    }
}

TEST(ScriptLines, CommandsAndTheirErrors) {
    ScriptCommand command;
    std::string error;
    // The result is 0 for a line with nothing to run, 1 for a parsed command and -1 for an error.
    EXPECT_EQ(ParseScriptLine("", 1, command, error), 0);
    EXPECT_EQ(ParseScriptLine("   # a comment", 1, command, error), 0);

    // The trailing carriage return must not become part of the last word, so scripts with CRLF
    // line ends parse too.
    ASSERT_EQ(ParseScriptLine("click 10 20 right\r", 7, command, error), 1);
    EXPECT_EQ(command.verb, ScriptVerb::Click);
    EXPECT_EQ(command.line, 7);
    EXPECT_EQ(command.x, 10);
    EXPECT_EQ(command.y, 20);
    EXPECT_EQ(command.button, 2);
    ASSERT_EQ(ParseScriptLine("click 1 2", 1, command, error), 1);
    EXPECT_EQ(command.button, 1) << "left by default";
    ASSERT_EQ(ParseScriptLine("type a b", 1, command, error), 1);
    EXPECT_EQ(command.strokes.size(), 3u) << "the blank is typed too";
    ASSERT_EQ(ParseScriptLine("wait 250", 1, command, error), 1);
    EXPECT_EQ(command.ms, 250u);
    ASSERT_EQ(ParseScriptLine("shot out/screen.png", 1, command, error), 1);
    EXPECT_EQ(command.path, "out/screen.png");
    ASSERT_EQ(ParseScriptLine("ctrl on", 1, command, error), 1);
    EXPECT_EQ(command.verb, ScriptVerb::Ctrl);
    EXPECT_TRUE(command.on);

    // The text in the "caf" case ends in a two-byte UTF-8 character. The message names its first
    // byte, 0xC3, as 195, so bytes have to be read as unsigned; a signed char would give -61.
    struct {
        const char* line;
        const char* error;
    } bad[] = {
        {"jump 3", "unknown command 'jump'"},
        {"key", "'key' needs one key name"},
        {"key F99", "unknown key 'F99'"},
        {"type", "'type' needs a text"},
        {"type caf\xc3\xa9", "'type' cannot type the character with code 195"},
        {"move 10", "'move' needs X and Y, whole numbers from 0"},
        {"move -1 5", "'move' needs X and Y, whole numbers from 0"},
        {"click 1 2 middle", "'click' needs X, Y and optionally left or right"},
        {"down both", "'down' needs left or right"},
        {"alt maybe", "'alt' needs on or off"},
        {"wait soon", "'wait' needs milliseconds, a whole number up to a day"},
        {"shot", "'shot' needs one file name"},
        {"end now", "'end' takes nothing after it"},
    };
    for (const auto& line : bad) {
        EXPECT_EQ(ParseScriptLine(line.line, 1, command, error), -1) << line.line;
        EXPECT_EQ(error, line.error) << line.line;
    }
}

TEST(ScriptFiles, AWrongLineIsReportedWithItsNumber) {
    std::string path = std::string(KALDO_BUILD_DIR) + "/tests/bad_script.txt";
    {
        std::ofstream file(path);
        file << "key F1\n\nmove 1 1\njump\n";
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(LoadScript(path, commands, error));
    EXPECT_EQ(error, "script line 4: unknown command 'jump'");
    EXPECT_FALSE(LoadScript(path + ".missing", commands, error));
    EXPECT_EQ(error, "cannot read script " + path + ".missing");
    std::remove(path.c_str());
}

TEST_F(HeadlessScriptTest, KeysArriveAsBiosWords) {
    Start("key ALT-X\nkey F3\ntype Hi!\nkey CTRL-LEFT\nkey NUM+\n");
    // The high byte is the scan code and the low byte the character: 'H' is 0x23 and 0x48, giving
    // 0x2348. Keys without a character have a zero low byte, and CTRL-LEFT reports 0x73 instead of
    // the plain arrow's 0x4B.
    std::vector<uint16_t> expected = {0x2D00, 0x3D00, 0x2348, 0x1769, 0x0221, 0x7300, 0x4E2B};
    EXPECT_EQ(ReadKeys(expected.size()), expected);
    EXPECT_EQ(KeyShiftFlags, 0) << "no modifier left held";
}

TEST_F(HeadlessScriptTest, HeldModifiersShowInTheShiftStateAndChangeKeys) {
    Start("shift on\nkey a\nshift off\nkey CAPSLOCK\nkey b\nkey B\nctrl on\nkey c\nctrl off\n");
    bool sawShift = false;
    // Nothing else polls here, so the shift state can only change if BiosShiftFlags itself moves
    // the script on. Keys that arrive meanwhile stay queued for ReadKeys below.
    for (int i = 0; i < 30; ++i) {
        sawShift = sawShift || (BiosShiftFlags() & ShiftLeftShift) != 0;
    }
    EXPECT_TRUE(sawShift);
    // Held shift turns "a" into 'A' (0x41). With caps lock on, "b" and "B" still give 0x62 and
    // 0x42, and held ctrl turns "c" into 0x03.
    std::vector<uint16_t> expected = {0x1E41, 0x3062, 0x3042, 0x2E03};
    EXPECT_EQ(ReadKeys(expected.size()), expected) << "letters come out as written";
    // ReadKeys returns once the fourth key is in, possibly before "ctrl off" has run; these polls
    // let the script finish. Caps lock is a toggle and so stays set.
    for (int poll = 0; poll < 50; ++poll) {
        PollBackend();
    }
    EXPECT_EQ(BiosShiftFlags(), ShiftCapsLock);
}

TEST_F(HeadlessScriptTest, ClickHoldsTheButtonLongEnoughToBeSeen) {
    BiosSetVideoMode(VideoModeGraphics);
    ResetMouseDriver();
    Start("click 100 200\nclick 5 6 right\n");
    std::vector<uint16_t> states;
    int x = 0;
    int y = 0;
    for (int poll = 0; poll < 200; ++poll) {
        uint16_t buttons = ReadMouseDriver(x, y);
        // Only changes are recorded, so the list does not depend on how many polls a button stays
        // down. A press too short to be polled would be missing from it.
        if (states.empty() || states.back() != buttons) {
            states.push_back(buttons);
            if (buttons == 1) {
                EXPECT_EQ(x, 100);
                EXPECT_EQ(y, 200);
            }
        }
    }
    // Each click moves first, then presses, then lets go.
    std::vector<uint16_t> expected = {0, 1, 0, 2, 0};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

TEST_F(HeadlessScriptTest, MovesAreScreenPixelsOfTheCurrentMode) {
    Start("move 312 177\n"); // text screen: rendered at double height
    int x = 0;
    int y = 0;
    for (int poll = 0; poll < 5; ++poll) {
        ReadMouseDriver(x, y);
    }
    EXPECT_EQ(x, 312);
    // In text mode the script's Y is halved to get the driver's Y: 177 / 2 gives 88, rounded down.
    EXPECT_EQ(y, 88);
}

TEST_F(HeadlessScriptTest, WaitsAndPollsMoveTheVirtualClock) {
    Start("wait 500\nkey x\n");
    int64_t start = ClockMilliseconds();
    std::vector<uint16_t> words = ReadKeys(1);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_GE(ClockMilliseconds() - start, 500);
    // The polls themselves also cost a little virtual time, so the test allows up to 100 ms beyond
    // the wait.
    EXPECT_LT(ClockMilliseconds() - start, 600);
}

TEST_F(HeadlessScriptTest, ShotSavesTheScreenWithTheMouseCursor) {
    std::string path = std::string(KALDO_BUILD_DIR) + "/tests/headless_shot.png";
    // Removes a picture left by an earlier run, which could otherwise pass for a new one.
    std::remove(path.c_str());
    BiosSetVideoMode(VideoModeGraphics);
    ResetMouseDriver();
    ShowMouseDriverCursor();
    Start("move 50 60\nshot " + path + "\n");
    for (int poll = 0; poll < 50; ++poll) {
        PollBackend();
    }
    std::vector<uint32_t> saved;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ReadPng(path, saved, width, height));
    std::vector<uint32_t> expected;
    RenderShownScreen(expected, width, height);
    EXPECT_EQ(saved, expected);
    // Row 62, column 51 is one pixel right of and two below the pointer at 50, 60. The comparison
    // above would also hold if both pictures lacked the cursor; this pixel shows that it was
    // drawn.
    EXPECT_EQ(saved[62 * 640 + 51], 0xFFFFFFu) << "the arrow's white inside";
    std::remove(path.c_str());
}

TEST_F(HeadlessScriptTest, RunningOutOfScriptEndsAWaitingProgram) {
    // In this style the child process runs the test binary afresh instead of continuing from a
    // bare fork. The exit happens only in that child, which must return 124 and print the message
    // to stderr.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Start("key a\nend\nkey b\n");
            BiosReadKey();
            BiosReadKey(); // `end` stops the script: this waits for ever
        },
        ::testing::ExitedWithCode(124), "script ended");
}

TEST_F(HeadlessScriptTest, AProgramThatTakesItsLastKeyAndEndsIsNotCut) {
    Start("key ESC\n");
    EXPECT_EQ(ReadKeys(1), std::vector<uint16_t>{0x011B});
    // A few more polls, as a program's shutdown might make, stay well inside the grace.
    for (int poll = 0; poll < 100; ++poll) {
        // Running past the grace would end the whole test process, so reaching the check below is
        // itself part of the test.
        PollBackend();
    }
    EXPECT_TRUE(HeadlessScriptDone());
}

} // namespace

TEST_F(HeadlessScriptTest, APresentRunsNoScriptStep) {
    Start("key A\nkey B");
    int64_t before = ClockMilliseconds();
    // A program may redraw as often as it likes without using up its script: after 1000 presents
    // both keys are still to come.
    for (int i = 0; i < 1000; ++i) {
        PresentBackend();
    }
    EXPECT_EQ(ClockMilliseconds(), before) << "presenting lets no virtual time pass";
    EXPECT_FALSE(HeadlessScriptDone());
    EXPECT_EQ(ReadKeys(2), (std::vector<uint16_t>{0x1E41, 0x3042})) << "the keys come on polls";
}
