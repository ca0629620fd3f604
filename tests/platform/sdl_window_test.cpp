// The SDL backend in a real window under Xvfb: the window shows what the
// headless backend renders, and keys and clicks from xdotool arrive as BIOS
// words and mouse driver state.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "tests/platform/backend_process.h"

namespace {

class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef KALDO_HAVE_SDL
        GTEST_SKIP() << "built without SDL2: no window backend to test";
#endif
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (!ToolInstalled(tool)) {
                GTEST_SKIP() << tool << " is not installed (./test.sh installs xvfb, xdotool "
                             << "and imagemagick)";
            }
        }
        server = StartChild(
            {"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"}, {});
        ASSERT_TRUE(WaitForOutput(server, "\n", 10000)) << "Xvfb did not start";
        display = ":" + server.text.substr(0, server.text.find('\n'));
    }
    void TearDown() override {
        if (server.pid > 0) {
            kill(server.pid, SIGTERM);
            WaitForExit(server, 5000);
        }
    }

    std::string X(const std::string& command) {
        int status = 0;
        return RunCommand("DISPLAY=" + display + " " + command, status);
    }

    // Takes screenshots of the window until one is `expected` (5 seconds at most).
    bool ShowsSoon(const std::string& window, const std::string& shot,
                   const std::vector<uint32_t>& expected, int width, int height) {
        return WindowShowsSoon(display, window, shot, expected, width, height, 50);
    }

    ChildProcess server;
    std::string display;
};

TEST_F(SdlWindowTest, WindowShowsTheHeadlessScreenAndTakesKeysAndClicks) {
    std::string dir = std::string(KALDO_BUILD_DIR) + "/tests/";
    std::string headlessShot = dir + "sdl_window_headless.png";
    std::string windowShot = dir + "sdl_window.ppm";
    std::string script = dir + "sdl_window.script";
    {
        std::ofstream file(script);
        file << "wait 400\nshot " << headlessShot << "\nkey F3\nclick 200 150\n";
    }
    ChildProcess headless = StartChild(
        {BackendDemoPath(), "graphics"},
        {"KALDO_VIDEO=headless", "KALDO_SCRIPT=" + script, "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(WaitForExit(headless, 30000), 0) << headless.text;
    EXPECT_NE(headless.text.find("key 3D00\nclick 200 150 1\n"), std::string::npos)
        << headless.text;
    std::vector<uint32_t> expected;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ReadPng(headlessShot, expected, width, height));

    ChildProcess demo = StartChild({BackendDemoPath(), "graphics"},
                                   {"DISPLAY=" + display, "KALDO_VIDEO=sdl",
                                    "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(WaitForOutput(demo, "ready\n", 20000)) << demo.text;
    std::string window = WaitForWindowNamed(display, "kaldo", 5000);
    ASSERT_FALSE(window.empty()) << "no window named kaldo";

    // The window may take a moment to show its first frame.
    bool same = ShowsSoon(window, windowShot, expected, width, height);
    EXPECT_TRUE(same) << "the window does not show the headless screen (see " << windowShot
                      << " and " << headlessShot << ")";
    // The server's pointer starts in the middle of the screen, over the new
    // window: the demo's setting of the position moved it, and its motion did
    // not come back to move the cursor.
    std::string place = X("xdotool getwindowgeometry " + window);
    std::string pointer = X("xdotool getmouselocation");
    int left = 0;
    int top = 0;
    int pointerX = 0;
    int pointerY = 0;
    size_t at = place.find("Position: ");
    ASSERT_NE(at, std::string::npos) << place;
    ASSERT_EQ(std::sscanf(place.c_str() + at, "Position: %d,%d", &left, &top), 2) << place;
    ASSERT_EQ(std::sscanf(pointer.c_str(), "x:%d y:%d", &pointerX, &pointerY), 2) << pointer;
    EXPECT_EQ(pointerX - left, 100) << place << pointer;
    EXPECT_EQ(pointerY - top, 100) << place << pointer;

    // Twice the size: the same screen at twice the scale.
    X("xdotool windowmove " + window + " 0 0 windowsize " + window + " 1280 960 sleep 0.2");
    std::vector<uint32_t> doubled(expected.size() * 4);
    for (int y = 0; y < height * 2; ++y) {
        for (int x = 0; x < width * 2; ++x) {
            doubled[static_cast<size_t>(y) * width * 2 + x] =
                expected[static_cast<size_t>(y / 2) * width + x / 2];
        }
    }
    bool scaled = ShowsSoon(window, windowShot, doubled, width * 2, height * 2);
    EXPECT_TRUE(scaled) << "the resized window does not show the screen at twice the scale";

    // Synthetic events can be lost while the server settles; the demo takes
    // the first key and the first press, so sending them again is harmless.
    bool answered = false;
    for (int tries = 0; tries < 10 && !answered; ++tries) {
        X("xdotool windowfocus " + window + " sleep 0.2 key F3 sleep 0.1");
        X("xdotool mousemove --window " + window + " 400 300 sleep 0.2 click 1 sleep 0.1");
        answered = WaitForOutput(demo, "click", 1000);
    }
    EXPECT_EQ(WaitForExit(demo, 10000), 0) << demo.text;
    EXPECT_NE(demo.text.find("key 3D00\nclick 200 150 1\n"), std::string::npos) << demo.text;
    if (same && scaled) {
        std::remove(headlessShot.c_str());
        std::remove(windowShot.c_str());
    }
    std::remove(script.c_str());
}

TEST_F(SdlWindowTest, KeysTypedInOneBurstArriveWhole) {
    ChildProcess demo = StartChild({BackendDemoPath(), "typed"},
                                   {"DISPLAY=" + display, "KALDO_VIDEO=sdl",
                                    "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    std::string window = WaitForWindowNamed(display, "kaldo", 5000);
    ASSERT_FALSE(window.empty()) << "no window named kaldo";
    // The keys come with no delay between them, so that the window's event
    // queue holds them all at once, as it does for a paste.
    X("xdotool windowfocus --sync " + window + " sleep 0.3 type --delay 0 WADS2");
    SleepMs(300);
    X("xdotool key --window " + window + " Return");
    EXPECT_EQ(WaitForExit(demo, 10000), 0) << demo.text;
    EXPECT_NE(demo.text.find("typed WADS2\n"), std::string::npos) << demo.text;
}

TEST_F(SdlWindowTest, SoundOpensAtTheFirstToneAndAMissingDeviceIsSilent) {
    std::string dir = std::string(KALDO_BUILD_DIR) + "/tests/";
    // The dummy driver stands for a machine with sound: nothing is opened
    // before the tone, the device is open after it.
    ChildProcess withSound = StartChild({BackendDemoPath(), "tone"},
                                        {"DISPLAY=" + display, "KALDO_VIDEO=sdl",
                                         "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(WaitForExit(withSound, 20000), 0) << withSound.text;
    EXPECT_NE(withSound.text.find("audio before 0\naudio after 1\n"), std::string::npos)
        << withSound.text;
    // A driver that finds no device: the tone is silent and nothing of the
    // audio library reaches the terminal.
    std::string errors = dir + "sdl_tone.err";
    int status = 0;
    std::string out = RunCommand("(DISPLAY=" + display +
                                     " KALDO_VIDEO=sdl SDL_AUDIODRIVER=alsa "
                                     "ASAN_OPTIONS=detect_leaks=0 " +
                                     BackendDemoPath() + " tone 2>" + errors + ")",
                                 status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("audio before 0\n"), std::string::npos) << out;
    std::ifstream file(errors);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "") << "standard error of a tone without a sound device";
    std::remove(errors.c_str());
}

} // namespace
