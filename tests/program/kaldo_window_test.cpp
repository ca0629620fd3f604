// The editor in a real SDL window under Xvfb on freedoom2 MAP01 shows, pixel
// for pixel, what the headless backend shows for the same input: at the
// start, after clicks whose press and release reach it together (a tap, a
// remote desktop), and with the pointer resting in the window before it
// opens or while help was up; it quits on ALT-X typed into the window.
#include "platform/png_writer.h"
#include "program_test_support.h"
#include "tests/platform/backend_process.h"

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <vector>

namespace {

// Where the window opens on the server's 1600x1200 screen: centred, no
// window manager to move it.
constexpr int WindowLeft = (1600 - 640) / 2;
constexpr int WindowTop = (1200 - 480) / 2;

// Tool button 2 (line mode) and five lines of MAP01 in the start view.
constexpr int LineButtonX = 47;
constexpr int LineButtonY = 68;
const int LinePoints[5][2] = {{400, 78}, {290, 441}, {466, 180}, {348, 150}, {505, 305}};

class KaldoWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef KALDO_HAVE_SDL
        GTEST_SKIP() << "built without SDL2: no window backend to test";
#endif
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (!ToolInstalled(tool)) {
                GTEST_SKIP() << tool << " is not installed (./test.sh installs xvfb, xdotool and "
                             << "imagemagick)";
            }
        }
        drive = std::filesystem::path(KALDO_BUILD_DIR) / "tests" / "program" /
                (std::string("kaldo_window_") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::string why;
        if (!PrepareProgramDrive(drive, why)) {
            GTEST_SKIP() << why;
        }
        std::string kaldo = std::string(KALDO_OUTPUT_DIR) + "/kaldo";
        start = "cd '" + (drive / "KALDO").string() + "' && exec '" + kaldo + "' NOTITLE";
        environment = {"KALDO_DRIVES=C=" + drive.string(), "ASAN_OPTIONS=detect_leaks=0"};
    }

    void TearDown() override {
        if (editor.pid > 0) {
            kill(editor.pid, SIGTERM);
            WaitForExit(editor, 5000);
        }
        if (server.pid > 0) {
            kill(server.pid, SIGTERM);
            WaitForExit(server, 5000);
        }
    }

    // The screen of a headless run of `script` once it is done, ALT-X after it.
    std::vector<uint32_t> HeadlessShot(const std::string& script) {
        std::string shot = (drive / "headless.png").string();
        std::string path = (drive / "script").string();
        {
            std::ofstream file(path);
            file << script << "wait 300\nshot " << shot << "\nkey ALT-X\n";
        }
        std::vector<std::string> headlessEnvironment = environment;
        headlessEnvironment.push_back("KALDO_VIDEO=headless");
        headlessEnvironment.push_back("KALDO_SCRIPT=" + path);
        ChildProcess headless = StartChild({"sh", "-c", start}, headlessEnvironment);
        EXPECT_EQ(WaitForExit(headless, 60000), 0) << headless.text;
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(ReadPng(shot, pixels, width, height));
        return pixels;
    }

    void StartServer() {
        // Without -noreset the server starts afresh, the pointer in the
        // middle again, each time its last client leaves.
        server = StartChild({"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten",
                             "tcp", "-noreset"},
                            {});
        ASSERT_TRUE(WaitForOutput(server, "\n", 10000)) << "Xvfb did not start";
        display = ":" + server.text.substr(0, server.text.find('\n'));
    }

    // Starts the editor in a window on the server; false when no window came.
    bool StartWindow() {
        std::vector<std::string> windowEnvironment = environment;
        windowEnvironment.push_back("DISPLAY=" + display);
        windowEnvironment.push_back("KALDO_VIDEO=sdl");
        windowEnvironment.push_back("SDL_AUDIODRIVER=dummy");
        editor = StartChild({"sh", "-c", start}, windowEnvironment);
        window = WaitForWindowNamed(display, "kaldo", 30000);
        return !window.empty();
    }

    std::string X(const std::string& command) {
        int status = 0;
        return RunCommand("DISPLAY=" + display + " " + command, status);
    }

    // True once the window shows `expected`, within about `seconds`; `nudge`
    // runs before each look (it may do nothing).
    bool WindowShows(const std::vector<uint32_t>& expected, int seconds,
                     const std::function<void()>& nudge) {
        return WindowShowsSoon(display, window, (drive / "window.ppm").string(), expected, width,
                               height, seconds * 5, nudge);
    }

    // Waits until the window shows the start with the pointer at 300,300 (a
    // move there hovers what lies under it in both runs).
    void WaitForStart() {
        std::vector<uint32_t> started = HeadlessShot("wait 300\nmove 300 300\n");
        ASSERT_TRUE(WindowShows(started, 60, [&]() {
            X("xdotool mousemove --window " + window + " 310 300 sleep 0.1 mousemove --window " +
              window + " 300 300");
        })) << "the window never showed the start";
    }

    // ALT-X typed into the window until the editor ends; its exit code.
    int QuitByAltX() {
        // A key sent while the server settles can be lost: ALT-X again until it ends.
        int code = -1;
        for (int tries = 0; tries < 60 && code < 0; ++tries) {
            X("xdotool windowfocus " + window + " sleep 0.2 key alt+x");
            SleepMs(1000);
            int status = 0;
            if (waitpid(editor.pid, &status, WNOHANG) == editor.pid) {
                code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
                editor.pid = -1;
            }
        }
        if (code < 0) {
            code = WaitForExit(editor, 1000);
            editor.pid = -1;
        }
        return code;
    }

    std::filesystem::path drive;
    std::string start; // the shell command that starts the editor
    std::vector<std::string> environment;
    ChildProcess server;
    ChildProcess editor;
    std::string display;
    std::string window;
    int width = 0; // of the headless screen
    int height = 0;
};

TEST_F(KaldoWindowTest, WindowShowsTheHeadlessStartAndQuitsOnAltX) {
    std::vector<uint32_t> expected =
        HeadlessShot("wait 300\nmove 300 300\nwait 300\nmove 60 300\n");
    StartServer();
    ASSERT_TRUE(StartWindow()) << "no window named kaldo";
    // The pointer into the map window and out to where the headless run
    // put the mouse: whatever the editor saw before, the hover ends and
    // the goto prompt is written, as in the headless run.
    EXPECT_TRUE(WindowShows(expected, 60,
                            [&]() {
                                X("xdotool mousemove --window " + window +
                                  " 300 300 sleep 0.3 mousemove --window " + window + " 60 300");
                            }))
        << "the window does not show the headless screen: see " << (drive / "window.ppm").string()
        << " and " << (drive / "headless.png").string();
    EXPECT_EQ(QuitByAltX(), 0) << editor.text;
}

// xdotool's click sends the press and the release at once, without a hold.
TEST_F(KaldoWindowTest, AClickWithoutAHoldOnToolButtonTwoTurnsLineModeOn) {
    std::string click =
        "click " + std::to_string(LineButtonX) + " " + std::to_string(LineButtonY) + "\nwait 300\n";
    std::vector<uint32_t> lineMode = HeadlessShot("wait 300\nmove 300 300\nwait 300\n" + click);
    StartServer();
    ASSERT_TRUE(StartWindow()) << "no window named kaldo";
    WaitForStart();
    X("xdotool mousemove --window " + window + " " + std::to_string(LineButtonX) + " " +
      std::to_string(LineButtonY) + " click 1");
    EXPECT_TRUE(WindowShows(lineMode, 10, []() {}))
        << "line mode is not on: see " << (drive / "window.ppm").string() << " and "
        << (drive / "headless.png").string();
    EXPECT_EQ(QuitByAltX(), 0) << editor.text;
}

// In line mode a click without a hold selects the line under it; five such
// clicks with Shift held, quick one after the other, select all five.
TEST_F(KaldoWindowTest, ClicksWithoutAHoldSelectLines) {
    std::string lineMode = "wait 300\nmove 300 300\nwait 300\nclick " +
                           std::to_string(LineButtonX) + " " + std::to_string(LineButtonY) +
                           "\nwait 300\n";
    auto at = [](const int* point) {
        return std::to_string(point[0]) + " " + std::to_string(point[1]);
    };
    std::string one = lineMode + "click " + at(LinePoints[0]) + "\n";
    std::string five = lineMode + "shift on\n";
    for (const auto& point : LinePoints) {
        five += "click " + at(point) + "\nwait 50\n";
    }
    five += "shift off\n";
    std::vector<uint32_t> oneSelected = HeadlessShot(one);
    std::vector<uint32_t> fiveSelected = HeadlessShot(five);
    ASSERT_NE(oneSelected, fiveSelected);

    StartServer();
    ASSERT_TRUE(StartWindow()) << "no window named kaldo";
    WaitForStart();
    X("xdotool mousemove --window " + window + " " + std::to_string(LineButtonX) + " " +
      std::to_string(LineButtonY) + " click 1 sleep 0.3 mousemove --window " + window + " " +
      at(LinePoints[0]) + " click 1");
    EXPECT_TRUE(WindowShows(oneSelected, 10, []() {}))
        << "the line is not selected: see " << (drive / "window.ppm").string();

    // Shift held, the first click takes that line off again: then five
    // clicks as fast as xdotool sends them.
    std::string clicks = "xdotool windowfocus " + window + " sleep 0.2 keydown shift";
    clicks += " mousemove --window " + window + " " + at(LinePoints[0]) + " click 1";
    for (const auto& point : LinePoints) {
        clicks += " mousemove --window " + window + " " + at(point) + " click 1";
    }
    clicks += " keyup shift";
    X(clicks);
    EXPECT_TRUE(WindowShows(fiveSelected, 10, []() {}))
        << "not the five lines selected: see " << (drive / "window.ppm").string() << " and "
        << (drive / "headless.png").string();
    EXPECT_EQ(QuitByAltX(), 0) << editor.text;
}

// The pointer rests where the window opens: the cursor is drawn there and
// what lies under it is hovered, as after a move there, with no move made.
TEST_F(KaldoWindowTest, ThePointerRestingInTheWindowAtTheStartIsWhereTheCursorIs) {
    std::vector<uint32_t> expected = HeadlessShot("wait 300\nmove 300 300\nwait 300\n");
    StartServer();
    std::string there =
        "X=" + std::to_string(WindowLeft + 300) + "\nY=" + std::to_string(WindowTop + 300) + "\n";
    X("xdotool mousemove " + std::to_string(WindowLeft + 300) + " " +
      std::to_string(WindowTop + 300));
    ASSERT_EQ(X("xdotool getmouselocation --shell | head -2"), there);
    ASSERT_TRUE(StartWindow()) << "no window named kaldo";
    EXPECT_TRUE(WindowShows(expected, 60, []() {}))
        << "the cursor and hover are not at the pointer: see " << (drive / "window.ppm").string()
        << " and " << (drive / "headless.png").string();
    EXPECT_EQ(X("xdotool getmouselocation --shell | head -2"), there)
        << "the pointer was not moved";
    EXPECT_EQ(QuitByAltX(), 0) << editor.text;
}

// Help is a text screen: the graphics screen that comes back puts the cursor
// where the pointer rests, moved there in help, and hovers what lies under
// it, as a move there after help does.
TEST_F(KaldoWindowTest, BackFromHelpTheCursorIsWhereThePointerRests) {
    std::vector<uint32_t> expected =
        HeadlessShot("wait 300\nmove 300 300\nwait 300\nkey F1\nwait 500\nkey ESC\nwait "
                     "300\nkey ENTER\nwait 500\nmove 200 350\n");
    StartServer();
    ASSERT_TRUE(StartWindow()) << "no window named kaldo";
    WaitForStart();
    X("xdotool windowfocus " + window + " sleep 0.2 key F1 sleep 1 mousemove --window " + window +
      " 200 350 sleep 0.5 key Escape sleep 0.5 key Return");
    EXPECT_TRUE(WindowShows(expected, 10, []() {}))
        << "the cursor and hover are not at the pointer: see " << (drive / "window.ppm").string()
        << " and " << (drive / "headless.png").string();
    EXPECT_EQ(QuitByAltX(), 0) << editor.text;
}

} // namespace
