// A tmux server of the test's own, for the tests that run a program in a
// real terminal: start a session, type into it, read what its pane shows.
#ifndef KALDO_TESTS_PLATFORM_TMUX_SESSION_H
#define KALDO_TESTS_PLATFORM_TMUX_SESSION_H

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/platform/backend_process.h"

// The fixture: skipped without tmux; the server is killed afterwards.
class TmuxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ToolInstalled("tmux")) {
            GTEST_SKIP() << "tmux is not installed (./test.sh installs it)";
        }
        socket = std::string(KALDO_BUILD_DIR) + "/tests/tmux-" + std::to_string(getpid());
    }
    void TearDown() override {
        if (!socket.empty()) {
            EndServer();
        }
    }

    // Ends the server and removes its socket, so the next session starts a
    // server of its own rather than reaching one that is still going down.
    void EndServer() {
        Tmux("kill-server");
        unlink(socket.c_str());
    }

    std::string Tmux(const std::string& arguments) {
        int status = 0;
        return RunCommand("tmux -S " + socket + " -f /dev/null " + arguments, status);
    }

    // A detached session of columns x rows cells running the shell command.
    void StartSession(const std::string& command, int columns = 100, int rows = 30) {
        Tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " '" +
             command + "'");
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

    // Pastes the text into the pane in one write, as a terminal's paste does.
    void Paste(const std::string& text) {
        Tmux("set-buffer -- '" + text + "'");
        Tmux("paste-buffer");
    }

    std::string socket; // our own server's socket, removed afterwards
};

// The lines of a pane's text, without their line ends.
inline std::vector<std::string> PaneLines(const std::string& text) {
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

#endif
