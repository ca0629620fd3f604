// The real programs in a real terminal (tmux): a name pasted into setup's
// directory box arrives whole, a click whose press and release come in one
// read is seen, the shell's screen is back after setup, a pane too small
// gets a message until it grows, the programs take the terminal by
// themselves when there is no display, and keyflush leaves the shell's lines
// alone and takes what was typed ahead.
#include "tests/platform/tmux_session.h"

#include "tests/drivers/default_setup_drive.h"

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
    // backend from C:\ (from `folder` under it), then says how it ended.
    // Without `chosen` the program picks its backend itself, with no display
    // there to find.
    std::string ProgramRun(const std::string& program, bool chosen = true,
                           const std::string& arguments = "", const std::string& folder = "") {
        std::string backend = chosen
                                  ? "KALDO_VIDEO=terminal"
                                  : "-u KALDO_VIDEO -u KALDO_SCRIPT -u DISPLAY -u WAYLAND_DISPLAY";
        return "cd " + (drive / folder).string() + " && env " + backend +
               " KALDO_DRIVES=C=" + drive.string() + " ASAN_OPTIONS=detect_leaks=0 " +
               (fs::path(KALDO_OUTPUT_DIR) / program).string() + arguments + "; echo " + program +
               "-exit=$?; sleep 30";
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

// The place of `text` in the pane as 1-based cells: the row, and the column
// counted in characters (the box lines before it take several bytes each).
bool FindInPane(const std::string& pane, const std::string& text, int& column, int& row) {
    std::vector<std::string> lines = PaneLines(pane);
    for (size_t index = 0; index < lines.size(); ++index) {
        size_t at = lines[index].find(text);
        if (at == std::string::npos) {
            continue;
        }
        column = 1;
        for (size_t byte = 0; byte < at; ++byte) {
            if ((static_cast<unsigned char>(lines[index][byte]) & 0xC0) != 0x80) {
                ++column;
            }
        }
        row = static_cast<int>(index) + 1;
        return true;
    }
    return false;
}

TEST_F(TerminalRunTest, AClickWhosePressAndReleaseComeInOneWriteOpensSetupsMenuItem) {
    StartSession(ProgramRun("setup"));
    std::string pane = PaneShowing("Setup Utility");
    int column = 0;
    int row = 0;
    ASSERT_TRUE(FindInPane(pane, "KALDO path", column, row)) << pane;
    std::string cell = std::to_string(column + 2) + ";" + std::to_string(row);
    // The pointer moves there, then the left button goes down and up, all in
    // one write, as a quick tap over a slow link arrives.
    Paste("\x1b[<35;" + cell + "M\x1b[<0;" + cell + "M\x1b[<0;" + cell + "m");
    pane = PaneShowing("Where is KALDO?");
    EXPECT_NE(pane.find("Where is KALDO?"), std::string::npos) << pane;
    Tmux("send-keys Escape");
    ASSERT_NE(PaneShowing("KALDO path").find("KALDO path"), std::string::npos);
}

TEST_F(TerminalRunTest, TheShellsScreenIsBackAfterSetup) {
    StartSession("echo before setup; " + ProgramRun("setup"));
    ASSERT_NE(PaneShowing("Setup Utility").find("Setup Utility"), std::string::npos);
    Tmux("send-keys Down Down Down Enter");
    std::vector<std::string> pane = PaneLines(PaneShowing("setup-exit="));
    ASSERT_GE(pane.size(), 2u);
    EXPECT_EQ(pane[0], "before setup");
    EXPECT_EQ(pane[1], "setup-exit=0");
    for (size_t row = 2; row < pane.size(); ++row) {
        EXPECT_EQ(pane[row].find_first_not_of(' '), std::string::npos)
            << "row " << row + 1 << ": " << pane[row];
    }
}

TEST_F(TerminalRunTest, APaneTooSmallGetsTheSizeNeededAndSetupDrawsOnceItIsLargeEnough) {
    StartSession(ProgramRun("setup"), 60, 20);
    std::string pane = PaneShowing("80x25");
    EXPECT_NE(pane.find("80x25 or larger (now 60x20)"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("Setup Utility"), std::string::npos) << "not drawn wrapped";
    Tmux("resize-window -x 80 -y 25");
    pane = PaneShowing("Setup Utility");
    EXPECT_NE(pane.find("Setup Utility"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("80x25"), std::string::npos) << "the message is gone";
    Tmux("send-keys Down Down Down Enter");
    EXPECT_NE(PaneShowing("setup-exit=").find("setup-exit=0"), std::string::npos);
}

TEST_F(TerminalRunTest, WithoutADisplaySetupRunsInTheTerminal) {
    StartSession(ProgramRun("setup", false));
    std::string pane = PaneShowing("Setup Utility");
    EXPECT_NE(pane.find(" Main "), std::string::npos) << pane;
    Tmux("send-keys Down Down Down Enter");
    EXPECT_NE(PaneShowing("setup-exit=").find("setup-exit=0"), std::string::npos);
}

TEST_F(TerminalRunTest, WithoutADisplayTheEditorRunsInTheTerminal) {
    std::string why;
    if (!PrepareDefaultSetupDrive(KALDO_SOURCE_DIR, KALDO_BUILD_DIR, drive, why)) {
        GTEST_SKIP() << why;
    }
    StartSession(ProgramRun("kaldo", false, " NOTITLE", "KALDO"));
    // The editor's screen is graphics, which a terminal does not show: the
    // pane is on the alternate screen while the editor waits for keys there.
    std::string on;
    for (int tries = 0; tries < 100 && on != "1\n"; ++tries) {
        SleepMs(100);
        on = Tmux("display-message -p '#{alternate_on}'");
    }
    EXPECT_EQ(on, "1\n");
    EXPECT_EQ(Tmux("capture-pane -p").find("kaldo-exit="), std::string::npos);
    std::string pane;
    for (int tries = 0; tries < 20 && pane.find("kaldo-exit=") == std::string::npos; ++tries) {
        Tmux("send-keys M-x");
        pane = PaneShowing("kaldo-exit=");
    }
    EXPECT_NE(pane.find("kaldo-exit=0"), std::string::npos) << pane;
}

// With standard output not a terminal and no display, the run is headless:
// a program that waits for input there says why it cannot and ends; one that
// ends before it waits (kaldo without KALDO.INI) ends as it always did.
TEST_F(TerminalRunTest, WithoutADisplayOrTerminalAWaitingProgramSaysSoAndEnds) {
    const struct {
        const char* program;
        const char* exit;
        const char* says;
        bool noScreenLine;
    } cases[] = {
        {"setup", "setup-exit=124", "KALDO_VIDEO chooses the backend", true},
        {"kaldo", "kaldo-exit=1", "", false},
    };
    for (const auto& c : cases) {
        std::string run = ProgramRun(c.program, false);
        // Standard output to a file: no terminal for the program's screen.
        std::string out = (drive / "out.txt").string();
        run.insert(run.find("; echo "), " > " + out);
        EndServer();
        StartSession(run);
        std::string pane = PaneShowing("-exit=");
        EXPECT_NE(pane.find(c.exit), std::string::npos) << c.program << ": " << pane;
        EXPECT_NE(pane.find(c.says), std::string::npos) << c.program << ": " << pane;
        EXPECT_EQ(pane.find("No display and no terminal") != std::string::npos, c.noScreenLine)
            << c.program << ": " << pane;
        EXPECT_EQ(pane.find("script ended"), std::string::npos) << c.program << ": " << pane;
    }
    std::ifstream written((drive / "out.txt").string());
    std::string kaldoSaid((std::istreambuf_iterator<char>(written)),
                          std::istreambuf_iterator<char>());
    EXPECT_NE(kaldoSaid.find("KALDO.INI not found."), std::string::npos) << kaldoSaid;
}

TEST_F(TerminalRunTest, KeyflushLeavesTheShellsLinesAsTheyWere) {
    StartSession("echo before the flush; " + ProgramRun("keyflush"));
    std::vector<std::string> pane = PaneLines(PaneShowing("keyflush-exit="));
    ASSERT_GE(pane.size(), 2u);
    EXPECT_EQ(pane[0], "before the flush");
    EXPECT_EQ(pane[1], "keyflush-exit=0");
}

TEST_F(TerminalRunTest, KeyflushTakesWhatWasTypedAheadInTheTerminal) {
    // "xyz" is typed while the shell sleeps, before keyflush starts; the
    // shell then reads a line: what keyflush left of the typing.
    std::string run = ProgramRun("keyflush", false);
    run.erase(run.rfind("; sleep 30"));
    StartSession("sleep 2; " + run + "; read -t 1 left; echo left=[$left]; sleep 30");
    SleepMs(300);
    Tmux("send-keys xyz");
    std::string pane = PaneShowing("left=[");
    EXPECT_NE(pane.find("keyflush-exit=0"), std::string::npos) << pane;
    EXPECT_NE(pane.find("left=[]"), std::string::npos) << pane;
}

} // namespace
