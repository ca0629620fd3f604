// The terminal backend inside tmux: a frame of code page 437 box characters
// reads right in the pane, in its colours, and keys typed into the pane
// arrive as BIOS words.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/platform/backend_process.h"

namespace {

class TerminalTmuxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ToolInstalled("tmux")) {
            GTEST_SKIP() << "tmux is not installed (./test.sh installs it)";
        }
        socket = std::string(KALDO_BUILD_DIR) + "/tests/tmux-" + std::to_string(getpid());
    }
    void TearDown() override {
        if (!socket.empty()) {
            Tmux("kill-server");
            unlink(socket.c_str());
        }
    }

    std::string Tmux(const std::string& arguments) {
        int status = 0;
        return RunCommand("tmux -S " + socket + " -f /dev/null " + arguments, status);
    }

    // The pane's text once it shows `wanted`, or what it showed last.
    std::string PaneShowing(const std::string& wanted, const std::string& options = "") {
        std::string pane;
        for (int tries = 0; tries < 100; ++tries) {
            pane = Tmux("capture-pane -p " + options);
            if (pane.find(wanted) != std::string::npos) {
                break;
            }
            SleepMs(100);
        }
        return pane;
    }

    std::string socket; // our own server's socket, removed afterwards
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string Repeat(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

TEST_F(TerminalTmuxTest, FrameReadsRightAndKeysArrive) {
    std::string command = "env KALDO_VIDEO=terminal ASAN_OPTIONS=detect_leaks=0 " +
                          BackendDemoPath() + " text; echo demo-exit=$?; sleep 30";
    Tmux("new-session -d -x 100 -y 30 '" + command + "'");

    std::vector<std::string> pane = Lines(PaneShowing("╚"));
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

    struct {
        const char* keys; // tmux key names
        const char* word; // the BIOS word the demo shows
    } cases[] = {
        {"F3", "key 3D00"},   {"C-Left", "key 7300"},   {"M-x", "key 2D00"}, {"Enter", "key 1C0D"},
        {"BTab", "key 0F00"}, {"PageDown", "key 5100"}, {"A", "key 1E41"},
    };
    for (const auto& key : cases) {
        Tmux(std::string("send-keys ") + key.keys);
        EXPECT_NE(PaneShowing(key.word).find(key.word), std::string::npos) << key.keys;
    }
    Tmux("send-keys q");
    EXPECT_NE(PaneShowing("demo-exit=").find("demo-exit=0"), std::string::npos)
        << "q ends the demo and gives the terminal back";
}

} // namespace

TEST_F(TerminalTmuxTest, MessagesOnStderrShowAfterTheProgram) {
    std::string command = "env KALDO_VIDEO=terminal ASAN_OPTIONS=detect_leaks=0 " +
                          BackendDemoPath() + " text; echo demo-exit=$?; sleep 30";
    Tmux("new-session -d -x 100 -y 30 '" + command + "'");
    ASSERT_NE(PaneShowing("╚").find("╚"), std::string::npos);
    Tmux("send-keys e");
    std::string pane = PaneShowing("demo-exit=");
    EXPECT_NE(pane.find("demo-exit=7"), std::string::npos) << pane;
    EXPECT_NE(pane.find("demo error"), std::string::npos) << pane;
    // The demo leaves the cursor at the top left, where the message and the
    // shell's line then overwrite the frame's top rows; the rest stays.
    EXPECT_NE(pane.find("╚"), std::string::npos) << "the last screen stays in the terminal";
}

TEST_F(TerminalTmuxTest, APresentShowsTheScreenWhileTheProgramWorks) {
    std::string command = "env KALDO_VIDEO=terminal ASAN_OPTIONS=detect_leaks=0 " +
                          BackendDemoPath() + " busy; echo demo-exit=$?; sleep 30";
    Tmux("new-session -d -x 100 -y 30 '" + command + "'");
    std::string pane = PaneShowing("busy working");
    EXPECT_NE(pane.find("busy working"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("demo-exit="), std::string::npos) << "shown before the work ended";
    Tmux("send-keys x");
    EXPECT_NE(PaneShowing("demo-exit=").find("demo-exit=0"), std::string::npos)
        << "the key typed during the work waits for the program";
}
