// The whole loop with the real programs: kaldo-launch starts the real editor
// on the default set-up (freedoom2 MAP01), a save with Build Nodes hands the
// WAD to zdbsp, a play builds the working level and runs chocolate-doom
// under SDL's dummy drivers, and the editor comes back each time. Each start
// of the editor takes the next script of the test's own.
#include "launcher_test_support.h"
#include "scripts/launcher/launcher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The size of the named lump of a WAD file; -1 when it has none.
int32_t LumpSize(const fs::path& wad, const std::string& name) {
    // A WAD starts with a 12-byte header: four letters, the lump count at 4 and the directory's
    // offset at 8. Each directory entry has 16 bytes: the lump's offset, its size at 4 and its
    // name at 8.
    std::string bytes = ReadText(wad);
    // Puts a little-endian number together. Each byte goes through uint8_t first, as a plain char
    // of 0x80 or more could be negative and its sign bits would spoil the higher bytes. It checks
    // no bounds, so callers must know that four bytes are there.
    auto get32 = [&bytes](size_t at) {
        return int32_t(uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
                       uint32_t(uint8_t(bytes[at + 2])) << 16 |
                       uint32_t(uint8_t(bytes[at + 3])) << 24);
    };
    // Makes the two header reads below stay inside the text, as the last of them ends at byte 11.
    if (bytes.size() < 12) {
        return -1;
    }
    int32_t count = get32(4);
    size_t directory = size_t(get32(8));
    // The file's size limits the walk as well as the count, so a directory cut short ends in -1.
    for (int32_t k = 0; k < count && directory + size_t(k) * 16 + 16 <= bytes.size(); k++) {
        size_t entry = directory + size_t(k) * 16;
        // Shorter names are padded with zero bytes, and c_str() ends the comparison at the first
        // one; a full eight-letter name ends with the substring itself. The first match wins, so
        // with several levels in a file this is the first level's lump.
        if (bytes.substr(entry + 8, 8).c_str() == name) {
            return get32(entry + 4);
        }
    }
    return -1;
}

// Opening a File menu item: the title pressed, the item released.
std::string FileMenuItem(int y) {
    // The button stays down from the title to the item, and y alone picks the item. The waits give
    // the editor time to act between the steps.
    return "move 50 13\ndown left\nwait 200\nmove 60 " + std::to_string(y) +
           "\nwait 100\nup left\nwait 200\n";
}
// The click and ENTER after the menu deal with the box that the item opens; the positions belong
// to the editor's screen layout and must follow it if it changes.
const std::string SaveWithNodes =
    "wait 100\n" + FileMenuItem(82) + "click 423 272\nwait 100\nkey ENTER\nwait 100\n";
const std::string RunSkill4 = FileMenuItem(127) + "click 296 269\nwait 100\nkey ENTER\nwait 100\n";

class LauncherGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        std::string path;
        if (!fs::exists("/usr/share/games/doom/freedoom2.wad") ||
            !fs::exists("/usr/share/games/doom/freedoom1.wad")) {
            GTEST_SKIP() << "the freedoom WADs are not installed (Debian package freedoom)";
        }
        for (const char* tool : {"zdbsp", "chocolate-doom"}) {
            if (!FindHostProgram(tool, path)) {
                GTEST_SKIP() << tool << " is not installed (Debian package " << tool << ")";
            }
        }
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = fs::path(KALDO_BUILD_DIR) / "tests" / "launcher" / name;
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "home");
        std::string prepare = "bash '" + std::string(KALDO_SOURCE_DIR) +
                              "/scripts/prepare_default_setup.sh' '" + KALDO_BUILD_DIR + "' '" +
                              (root / "C").string() + "' > '" + (root / "prepare.log").string() +
                              "' 2>&1";
        ASSERT_EQ(std::system(prepare.c_str()), 0) << "see " << root / "prepare.log";
        kaldo = root / "C" / "KALDO";
        fs::create_symlink(fs::path(KALDO_OUTPUT_DIR) / "kaldo-launch",
                           root / "bin" / "kaldo-launch");
        // The real editor, headless, on script<n> at its n-th start.
        WriteScript(root / "bin" / "kaldo", "n=$(cat " + (root / "starts").string() +
                                                " 2>/dev/null || echo 0)\n"
                                                "n=$((n + 1)); echo $n > " +
                                                (root / "starts").string() +
                                                "\n"
                                                "echo \"$*\" >> " +
                                                (root / "args.log").string() +
                                                "\n"
                                                "KALDO_VIDEO=headless KALDO_SCRIPT=" +
                                                (root / "script").string() + "$n exec " +
                                                (fs::path(KALDO_OUTPUT_DIR) / "kaldo").string() +
                                                " \"$@\"\n");
        // The game for 5 seconds: success when it was still running then.
        WriteScript(root / "bin" / "game", "echo \"$*\" >> " + (root / "game.log").string() +
                                               "\n"
                                               "HOME=" +
                                               (root / "home").string() +
                                               " SDL_VIDEODRIVER=dummy "
                                               "SDL_AUDIODRIVER=dummy timeout 5 " +
                                               path +
                                               " \"$@\"\n"
                                               "[ $? -eq 124 ]\n");
        environment = {"KALDO_DRIVES=C=" + (root / "C").string(),
                       "KALDO_ENGINE=" + (root / "bin" / "game").string(),
                       "ASAN_OPTIONS=detect_leaks=1", "XDG_DATA_HOME=" + (root / "data").string()};
    }
    void Script(int n, const std::string& text) {
        std::ofstream(root / ("script" + std::to_string(n))) << text;
    }
    int Launch() {
        pid_t child = fork();
        if (child == 0) {
            for (const std::string& setting : environment) {
                size_t equals = setting.find('=');
                setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
            }
            if (chdir(kaldo.c_str()) != 0 ||
                freopen((root / "launcher.err").c_str(), "w", stderr) == nullptr ||
                freopen((root / "launcher.out").c_str(), "w", stdout) == nullptr) {
                _exit(126);
            }
            std::string program = (root / "bin" / "kaldo-launch").string();
            char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("GO"), nullptr};
            execv(program.c_str(), argv);
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() { return ReadText(root / "launcher.err"); }

    fs::path root;
    fs::path kaldo;
    std::vector<std::string> environment;
};

TEST_F(LauncherGameTest, BuildNodesThenPlayThenBack) {
    fs::path wad = root / "C" / "WADS" / "MAP01.WAD";
    ASSERT_EQ(LumpSize(wad, "NODES"), 0);
    Script(1, SaveWithNodes);
    // Back from the node build with no arguments: the title picture first.
    Script(2, "wait 3000\n" + RunSkill4);
    // Back from the game: the working level unmodified and no box, so ALT-X quits at once.
    Script(3, "wait 100\nkey ALT-X\n");
    EXPECT_EQ(Launch(), 0) << Errors();
    EXPECT_EQ(Lines(root / "args.log"), (std::vector<std::string>{"GO", "", "RAN 0"}));
    EXPECT_GT(LumpSize(wad, "NODES"), 0) << "zdbsp built the nodes of the user's file";
    EXPECT_GT(LumpSize(kaldo / "kdrun.wad", "NODES"), 0) << "and of the working level";
    std::vector<std::string> games = Lines(root / "game.log");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_NE(games[0].find("-skill 4 -warp 01"), std::string::npos) << games[0];
    EXPECT_NE(games[0].find("kdrun.wad"), std::string::npos) << games[0];
    EXPECT_EQ(games[0].find("MAP01.WAD"), std::string::npos) << "never the user's file";
    EXPECT_EQ(ReadText(kaldo / "kdquit.bat"), "");
    // zdbsp's and the game's own lines are in the log, the launcher's steps
    // alone on the terminal.
    std::string logged = ReadText(root / "data" / "kaldo" / "launch.log");
    std::string terminal = Errors() + ReadText(root / "launcher.out");
    for (const char* text : {"----MAP01----", "Z_Init"}) {
        EXPECT_NE(logged.find(text), std::string::npos) << text << " in\n" << logged;
        EXPECT_EQ(terminal.find(text), std::string::npos) << text << " in\n" << terminal;
    }
    EXPECT_EQ(terminal, "kaldo-launch: nodes built for C:\\WADS\\MAP01.WAD\n"
                        "kaldo-launch: nodes built for C:\\KALDO\\kdtmp.wad\n"
                        "kaldo-launch: the game started\n"
                        "kaldo-launch: the game ended with exit code 0\n");
}

TEST_F(LauncherGameTest, PlayThatCleanedTheLevelComesBackModified) {
    fs::path wad = root / "C" / "WADS" / "MAP01.WAD";
    int32_t lines = LumpSize(wad, "LINEDEFS");
    // A line without sides drawn in line mode and saved, so that the level
    // is not modified when it is played: the clean-up deletes the line from
    // the working level.
    Script(1, "wait 100\nkey F6\nctrl on\nclick 560 100\nclick 600 200\nctrl off\nwait 100\n"
              "key F2\nwait 300\n" +
                  RunSkill4);
    // Back from the game modified: ALT-X asks, Cancel keeps editing, and F2
    // writes the level as it was played before ALT-X quits at once.
    Script(2, "wait 100\nkey ALT-X\nwait 100\nkey ESC\nwait 100\nkey F2\nwait 300\nkey ALT-X\n");
    EXPECT_EQ(Launch(), 0) << Errors();
    EXPECT_EQ(Lines(root / "args.log"), (std::vector<std::string>{"GO", "RAN 1"}));
    EXPECT_EQ(Lines(root / "game.log").size(), 1u);
    EXPECT_EQ(LumpSize(wad, "LINEDEFS"), lines) << "the drawn line is gone from the user's file";
}

TEST_F(LauncherGameTest, FailedBuildAndFailedGameComeBackWithTheirBoxes) {
    fs::path wad = root / "C" / "WADS" / "MAP01.WAD";
    std::string before = ReadText(wad);
    environment.push_back("KALDO_NODEBUILDER=/bin/false");
    Script(1, SaveWithNodes);
    // "BADBUILD": the Build Error box, then ALT-X.
    Script(2, "wait 100\nkey ENTER\nwait 100\nkey ALT-X\n");
    EXPECT_EQ(Launch(), 0) << Errors();
    EXPECT_EQ(Lines(root / "args.log"), (std::vector<std::string>{"GO", "BADBUILD"}));
    EXPECT_EQ(ReadText(wad), before);
    EXPECT_NE(
        Errors().find("its output is in " + (root / "data" / "kaldo" / "launch.log").string()),
        std::string::npos)
        << Errors();

    fs::remove(root / "starts");
    fs::remove(root / "args.log");
    environment.back() = "KALDO_NODEBUILDER=zdbsp";
    environment[1] = "KALDO_ENGINE=/bin/false";
    Script(1, "wait 100\n" + RunSkill4);
    // "RAN 0 BADRUN": the game error box, then ALT-X.
    Script(2, "wait 100\nkey ENTER\nwait 100\nkey ALT-X\n");
    EXPECT_EQ(Launch(), 0) << Errors();
    EXPECT_EQ(Lines(root / "args.log"), (std::vector<std::string>{"GO", "RAN 0 BADRUN"}));
}

} // namespace
