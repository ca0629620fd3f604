// The terminal backend inside tmux: a frame of code page 437 box characters
// reads right in the pane, in its colours, and keys typed into the pane
// arrive as BIOS words.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/tmux_session.h"

namespace {

using TerminalTmuxTest = TmuxTest;

// Takes a string and not a char because a box character is several bytes of UTF-8, which
// std::string(count, char) cannot repeat.
std::string Repeat(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

TEST_F(TerminalTmuxTest, FrameReadsRightAndKeysArrive) {
    // The sleep keeps the pane open after the demo has ended, so its exit status can still be
    // read. StartSession puts the command between single quotes, so it must not contain one
    // itself.
    std::string command = "env KALDO_VIDEO=terminal ASAN_OPTIONS=detect_leaks=0 " +
                          BackendDemoPath() + " text; echo demo-exit=$?; sleep 30";
    StartSession(command);

    // Waiting for a corner of the last row keeps the comparison from reading the pane before the
    // frame has reached its bottom.
    std::vector<std::string> pane = PaneLines(PaneShowing("╚"));
    ASSERT_GE(pane.size(), 6u);
    std::string middle = "║" + std::string(28, ' ') + "║";
    std::vector<std::string> expected = {
        "╔" + Repeat("═", 28) + "╗",
        "║ kaldo terminal test" + std::string(8, ' ') + "║",
        middle,
        middle,
        middle,
        "╚" + Repeat("═", 28) + "╝",
    };
    for (size_t row = 0; row < expected.size(); ++row) {
        // The cells beyond the frame are blanks of the cleared screen.
        std::string line = pane[row];
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        EXPECT_EQ(line, expected[row]) << "row " << row + 1;
    }
    std::string coloured = PaneShowing("╔", "-e");
    EXPECT_NE(coloured.find("\x1b[97m\x1b[44m╔"), std::string::npos)
        << "bright white on blue (attribute 1Fh)";

    // A BIOS word holds the scan code in its high byte and the character in its low byte: Enter is
    // 1Ch with 0Dh, while F3 has no character and gives 3D00.
    struct {
        const char* keys; // tmux key names
        const char* word; // the BIOS word the demo shows
    } cases[] = {
        {"F3", "key 3D00"},   {"C-Left", "key 7300"},   {"M-x", "key 2D00"}, {"Enter", "key 1C0D"},
        {"BTab", "key 0F00"}, {"PageDown", "key 5100"}, {"A", "key 1E41"},
    };
    // PaneShowing returns the last text it saw when its tries run out, so the result is searched
    // again. Each key waits for its own word before the next is sent.
    for (const auto& key : cases) {
        Tmux(std::string("send-keys ") + key.keys);
        EXPECT_NE(PaneShowing(key.word).find(key.word), std::string::npos) << key.keys;
    }
    Tmux("send-keys q");
    EXPECT_NE(PaneShowing("demo-exit=").find("demo-exit=0"), std::string::npos)
        << "q ends the demo and gives the terminal back";
}

TEST_F(TerminalTmuxTest, MessagesOnStderrShowAfterTheProgramOnTheShellsScreen) {
    std::string command = "echo before the demo; env KALDO_VIDEO=terminal "
                          "ASAN_OPTIONS=detect_leaks=0 " +
                          BackendDemoPath() + " text; echo demo-exit=$?; sleep 30";
    StartSession(command);
    // Seeing the frame first proves that the demo did take over the screen; without that, its
    // absence at the end would mean nothing.
    ASSERT_NE(PaneShowing("╚").find("╚"), std::string::npos);
    Tmux("send-keys e");
    std::string pane = PaneShowing("demo-exit=");
    EXPECT_NE(pane.find("demo-exit=7"), std::string::npos) << pane;
    std::vector<std::string> lines = PaneLines(pane);
    ASSERT_GE(lines.size(), 3u) << pane;
    // The demo's screen went with the alternate screen: the shell's lines
    // are back, the message below them.
    EXPECT_EQ(lines[0], "before the demo");
    EXPECT_NE(lines[1].find("demo error"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("╚"), std::string::npos) << pane;
}

TEST_F(TerminalTmuxTest, APresentShowsTheScreenWhileTheProgramWorks) {
    std::string command = "env KALDO_VIDEO=terminal ASAN_OPTIONS=detect_leaks=0 " +
                          BackendDemoPath() + " busy; echo demo-exit=$?; sleep 30";
    StartSession(command);
    std::string pane = PaneShowing("busy working");
    // Both checks read the same capture, so the text was on the screen at a moment when the
    // program had not yet ended.
    EXPECT_NE(pane.find("busy working"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("demo-exit="), std::string::npos) << "shown before the work ended";
    Tmux("send-keys x");
    EXPECT_NE(PaneShowing("demo-exit=").find("demo-exit=0"), std::string::npos)
        << "the key typed during the work waits for the program";
}

TEST_F(TerminalTmuxTest, APasteArrivesWholeThoughTheProgramFlushesAfterEachKey) {
    StartSession("env KALDO_VIDEO=terminal ASAN_OPTIONS=detect_leaks=0 " + BackendDemoPath() +
                 " typed; echo demo-exit=$?; sleep 30");
    ASSERT_NE(PaneShowing("type here:").find("type here:"), std::string::npos);
    // The five characters come in one write, so later ones may already be waiting when the program
    // flushes after the W; they must survive that.
    Paste("WADS2");
    EXPECT_NE(PaneShowing("[WADS2]").find("[WADS2]"), std::string::npos);
    Tmux("send-keys Enter");
    EXPECT_NE(PaneShowing("demo-exit=").find("demo-exit=0"), std::string::npos);
}

TEST_F(TerminalTmuxTest, TheTextMouseCursorShowsItsCellInverted) {
    StartSession("env KALDO_VIDEO=terminal ASAN_OPTIONS=detect_leaks=0 " + BackendDemoPath() +
                 " typed; echo demo-exit=$?; sleep 30");
    // The cursor starts at the screen's centre, on the U of "MOUSE": its
    // character stays and its colours turn round (blue on brown).
    std::vector<std::string> pane = PaneLines(PaneShowing("MOUSE"));
    ASSERT_GE(pane.size(), 13u);
    // Counting from 0, the centre of 80 x 25 cells is column 40 of row 12, and MOUSE starts at
    // column 38, which puts its U there. substr counts bytes, which match columns only while the
    // characters before are single bytes.
    EXPECT_EQ(pane[12].substr(38, 5), "MOUSE");
    std::string coloured = Tmux("capture-pane -p -e");
    // 93 on 44 is yellow on blue; the U becomes 34 on 43, because the background takes the plain
    // colour, not the bright one.
    EXPECT_NE(coloured.find("\x1b[93m\x1b[44mMO\x1b[34m\x1b[43mU\x1b[93m\x1b[44mSE"),
              std::string::npos)
        << coloured;
    Tmux("send-keys Enter");
    EXPECT_NE(PaneShowing("demo-exit=").find("demo-exit=0"), std::string::npos);
}

} // namespace
