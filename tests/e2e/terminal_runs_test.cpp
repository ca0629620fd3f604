// The real programs in a real terminal (tmux): a name pasted into setup's
// directory box arrives whole, setup leaves the terminal showing the text
// screen as it leaves it, and keyflush leaves the shell's lines alone.
#include "tests/platform/tmux_session.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TerminalRunTest : public TmuxTest {
  protected:
    void SetUp() override {
        TmuxTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        drive = fs::path(KALDO_BUILD_DIR) / "tests" / "terminal_runs" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name() / "C";
        fs::remove_all(drive);
        fs::create_directories(drive);
    }

    // The shell command that runs a program of the build in the terminal
    // backend from C:\, then says how it ended.
    std::string ProgramRun(const std::string& program) {
        return "cd " + drive.string() +
               " && env KALDO_VIDEO=terminal KALDO_DRIVES=C=" + drive.string() +
               " ASAN_OPTIONS=detect_leaks=0 " + (fs::path(KALDO_OUTPUT_DIR) / program).string() +
               "; echo " + program + "-exit=$?; sleep 30";
    }

    fs::path drive; // the host folder of drive C
};

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(TerminalRunTest, ANamePastedIntoSetupsDirectoryBoxArrivesWhole) {
    StartSession(ProgramRun("setup"));
    ASSERT_NE(PaneShowing("Setup Utility").find(" Main "), std::string::npos);
    // " KALDO path " is the menu's first item: its browser, then F7's name box.
    Tmux("send-keys Enter");
    ASSERT_NE(PaneShowing("Where is KALDO?").find("Where is KALDO?"), std::string::npos);
    Tmux("send-keys F7");
    ASSERT_NE(PaneShowing("Create Directory").find("Create Directory"), std::string::npos);
    Paste("WADS2");
    EXPECT_NE(PaneShowing("WADS2").find("WADS2"), std::string::npos);
    Tmux("send-keys Enter");
    std::string browser = PaneShowing("C:\\WADS2");
    EXPECT_NE(browser.find("C:\\WADS2"), std::string::npos) << browser;
    EXPECT_TRUE(fs::is_directory(drive / "WADS2"));
    // OK (Ins) takes it; "Exit and save changes" writes KALDO.INI there.
    Tmux("send-keys IC");
    EXPECT_NE(PaneShowing("KALDO path:       C:\\WADS2").find("C:\\WADS2"), std::string::npos);
    Tmux("send-keys Down Down Down Enter");
    EXPECT_NE(PaneShowing("setup-exit=").find("setup-exit=0"), std::string::npos);
    EXPECT_NE(FileText(drive / "WADS2" / "KALDO.INI").find("KALDO Path=C:\\WADS2;"),
              std::string::npos);
}

TEST_F(TerminalRunTest, SetupLeavesTheTerminalShowingItsLastScreen) {
    StartSession(ProgramRun("setup"));
    ASSERT_NE(PaneShowing("Setup Utility").find("Setup Utility"), std::string::npos);
    Tmux("send-keys Down Down Down Enter");
    std::vector<std::string> pane = PaneLines(PaneShowing("setup-exit="));
    // setup sets the text mode again as it ends: a cleared screen with the
    // cursor at its top left, where the shell goes on.
    ASSERT_FALSE(pane.empty());
    EXPECT_EQ(pane[0], "setup-exit=0");
    for (size_t row = 1; row < pane.size(); ++row) {
        EXPECT_EQ(pane[row].find_first_not_of(' '), std::string::npos)
            << "row " << row + 1 << ": " << pane[row];
    }
}

TEST_F(TerminalRunTest, KeyflushLeavesTheShellsLinesAsTheyWere) {
    StartSession("echo before the flush; " + ProgramRun("keyflush"));
    std::vector<std::string> pane = PaneLines(PaneShowing("keyflush-exit="));
    ASSERT_GE(pane.size(), 2u);
    EXPECT_EQ(pane[0], "before the flush");
    EXPECT_EQ(pane[1], "keyflush-exit=0");
}

} // namespace
