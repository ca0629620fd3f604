// The editor in a real SDL window under Xvfb shows, pixel for pixel, what the
// headless backend shows for the same start on freedoom2 MAP01, and quits on
// ALT-X typed into the window.
#include "platform/png_writer.h"
#include "program_test_support.h"
#include "tests/platform/backend_process.h"

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <vector>

namespace {

TEST(KaldoWindowTest, WindowShowsTheHeadlessStartAndQuitsOnAltX) {
#ifndef KALDO_HAVE_SDL
    GTEST_SKIP() << "built without SDL2: no window backend to test";
#endif
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
        if (!ToolInstalled(tool)) {
            GTEST_SKIP() << tool << " is not installed (./test.sh installs xvfb, xdotool and "
                         << "imagemagick)";
        }
    }
    std::filesystem::path drive =
        std::filesystem::path(KALDO_BUILD_DIR) / "tests" / "program" / "kaldo_window";
    std::string why;
    if (!PrepareProgramDrive(drive, why)) {
        GTEST_SKIP() << why;
    }
    std::string kaldo = std::string(KALDO_OUTPUT_DIR) + "/kaldo";
    std::string start = "cd '" + (drive / "KALDO").string() + "' && exec '" + kaldo + "' NOTITLE";
    std::string headlessShot = (drive / "headless.png").string();
    std::string windowShot = (drive / "window.ppm").string();
    std::string script = (drive / "script").string();
    {
        std::ofstream file(script);
        file << "wait 300\nmove 300 300\nwait 300\nmove 60 300\nwait 300\nshot " << headlessShot
             << "\nkey ALT-X\n";
    }
    std::vector<std::string> environment = {"KALDO_DRIVES=C=" + drive.string(),
                                            "ASAN_OPTIONS=detect_leaks=0"};
    std::vector<std::string> headlessEnvironment = environment;
    headlessEnvironment.push_back("KALDO_VIDEO=headless");
    headlessEnvironment.push_back("KALDO_SCRIPT=" + script);
    ChildProcess headless = StartChild({"sh", "-c", start}, headlessEnvironment);
    ASSERT_EQ(WaitForExit(headless, 60000), 0) << headless.text;
    std::vector<uint32_t> expected;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ReadPng(headlessShot, expected, width, height));

    ChildProcess server = StartChild(
        {"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"}, {});
    ASSERT_TRUE(WaitForOutput(server, "\n", 10000)) << "Xvfb did not start";
    std::string display = ":" + server.text.substr(0, server.text.find('\n'));
    auto X = [&](const std::string& command) {
        int status = 0;
        return RunCommand("DISPLAY=" + display + " " + command, status);
    };
    std::vector<std::string> windowEnvironment = environment;
    windowEnvironment.push_back("DISPLAY=" + display);
    windowEnvironment.push_back("KALDO_VIDEO=sdl");
    windowEnvironment.push_back("SDL_AUDIODRIVER=dummy");
    ChildProcess editor = StartChild({"sh", "-c", start}, windowEnvironment);
    std::string window = WaitForWindowNamed(display, "kaldo", 30000);
    ASSERT_FALSE(window.empty()) << "no window named kaldo";
    bool same = false;
    // A loaded machine may take a while to show the first frame.
    for (int tries = 0; tries < 300 && !same; ++tries) {
        // The pointer into the map window and out to where the headless run
        // put the mouse: whatever the editor saw before, the hover ends and
        // the goto prompt is written, as in the headless run.
        X("xdotool mousemove --window " + window + " 300 300 sleep 0.3 mousemove --window " +
          window + " 60 300");
        SleepMs(100);
        X("import -window " + window + " -depth 8 ppm:" + windowShot);
        std::vector<uint32_t> shown;
        int shownWidth = 0;
        int shownHeight = 0;
        same = ReadPpm(windowShot, shown, shownWidth, shownHeight) && shownWidth == width &&
               shownHeight == height && shown == expected;
    }
    EXPECT_TRUE(same) << "the window does not show the headless screen: see " << windowShot
                      << " and " << headlessShot;
    // A key sent while the server settles can be lost: ALT-X again until it ends.
    int code = -1;
    for (int tries = 0; tries < 60 && code < 0; ++tries) {
        X("xdotool windowfocus " + window + " sleep 0.2 key alt+x");
        SleepMs(1000);
        int status = 0;
        if (waitpid(editor.pid, &status, WNOHANG) == editor.pid) {
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
    }
    if (code < 0) {
        code = WaitForExit(editor, 1000);
    }
    EXPECT_EQ(code, 0) << editor.text;
    kill(server.pid, SIGTERM);
    WaitForExit(server, 5000);
}

} // namespace
