// The construction tools end to end on freedoom2 MAP01: the real kaldo, driven
// by the script of prefab_tools_game/, builds three rooms, a door, stairs, a
// teleporter pair and a pillar and saves the level; the saved level's records
// are counted, zdbsp builds its nodes and chocolate-doom plays it for five
// seconds on dummy SDL drivers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int32_t LongAt(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int k = 3; k >= 0; k--) {
        value = value << 8 | uint8_t(bytes[at + size_t(k)]);
    }
    return int32_t(value);
}

int16_t WordAt(const std::string& bytes, size_t at) {
    return int16_t(uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8));
}

// The lumps of a WAD by name (the last of a name wins).
std::map<std::string, std::string> Lumps(const std::string& wad) {
    std::map<std::string, std::string> lumps;
    if (wad.size() < 12) {
        return lumps;
    }
    int32_t count = LongAt(wad, 4);
    size_t directory = size_t(LongAt(wad, 8));
    for (int32_t k = 0; k < count && directory + 16 * size_t(k + 1) <= wad.size(); k++) {
        size_t at = directory + 16 * size_t(k);
        std::string name = wad.substr(at + 8, 8);
        name = name.substr(0, name.find('\0'));
        size_t offset = size_t(LongAt(wad, at));
        size_t size = size_t(LongAt(wad, at + 4));
        if (offset + size <= wad.size()) {
            lumps[name] = wad.substr(offset, size);
        }
    }
    return lumps;
}

// The first of the paths that exists, or "".
std::string Existing(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (fs::exists(path)) {
            return path;
        }
    }
    return "";
}

// Starts a program with the environment added, its output into log; its pid.
pid_t Start(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            const fs::path& cwd, const fs::path& log) {
    pid_t child = fork();
    if (child == 0) {
        for (const std::string& setting : environment) {
            size_t equals = setting.find('=');
            setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        if (chdir(cwd.c_str()) != 0 || std::freopen(log.c_str(), "w", stdout) == nullptr ||
            std::freopen((log.string() + ".err").c_str(), "w", stderr) == nullptr) {
            _exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// Waits for the program; its exit code, or -1.
int Finish(pid_t child) {
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(PrefabToolsGame, BuiltIntoMap01SavedNodeBuiltAndPlayed) {
    const std::string iwad = "/usr/share/games/doom/freedoom2.wad";
    if (!fs::exists(iwad) || !fs::exists("/usr/share/games/doom/freedoom1.wad")) {
        GTEST_SKIP() << "the freedoom WADs are not installed (Debian package freedoom)";
    }
    std::string zdbsp = Existing({"/usr/bin/zdbsp", "/usr/local/bin/zdbsp"});
    std::string game = Existing({"/usr/games/chocolate-doom", "/usr/bin/chocolate-doom"});
    if (zdbsp.empty() || game.empty()) {
        GTEST_SKIP() << "zdbsp or chocolate-doom is not installed (scripts/install_deps.sh)";
    }
    // The script saves with F2; until the file commands are in the tree it cannot.
    if (!fs::exists(fs::path(KALDO_SOURCE_DIR) / "editor" / "file_commands.h")) {
        GTEST_SKIP() << "the file commands (F2 saves) are not in this tree yet";
    }
    fs::path source = fs::path(KALDO_SOURCE_DIR) / "tests" / "e2e" / "prefab_tools_game";
    fs::path work = fs::path(KALDO_BUILD_DIR) / "tests" / "e2e" / "prefab_tools_game";
    fs::remove_all(work);
    fs::path drive = work / "C";
    fs::path out = work / "out";
    fs::create_directories(out);
    std::string prepare = "bash '" + std::string(KALDO_SOURCE_DIR) +
                          "/scripts/prepare_default_setup.sh' '" + KALDO_BUILD_DIR + "' '" +
                          drive.string() + "' > '" + (work / "prepare.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(prepare.c_str()), 0) << "see " << work / "prepare.log";
    // The view file puts the view on the void west of the map.
    fs::copy_file(source / "MAP01.INF", drive / "WADS" / "MAP01.INF",
                  fs::copy_options::overwrite_existing);
    std::string original = ReadBytes(drive / "WADS" / "MAP01.WAD");
    std::string script = ReadBytes(source / "script");
    for (size_t at = script.find("@OUT@"); at != std::string::npos; at = script.find("@OUT@")) {
        script.replace(at, 5, out.string());
    }
    std::ofstream(work / "script", std::ios::binary) << script;

    // NOTITLE: started with an argument, as after a hand-over, without the title picture.
    pid_t editor = Start({(fs::path(KALDO_OUTPUT_DIR) / "kaldo").string(), "NOTITLE"},
                         {"KALDO_VIDEO=headless", "KALDO_SCRIPT=" + (work / "script").string(),
                          "KALDO_DRIVES=C=" + drive.string(), "ASAN_OPTIONS=detect_leaks=1"},
                         drive / "KALDO", work / "kaldo.log");
    ASSERT_EQ(Finish(editor), 0) << ReadBytes(work / "kaldo.log.err");

    std::string saved = ReadBytes(drive / "WADS" / "MAP01.WAD");
    std::map<std::string, std::string> before = Lumps(original);
    std::map<std::string, std::string> after = Lumps(saved);
    ASSERT_TRUE(after.count("SECTORS") != 0 && after.count("THINGS") != 0);
    // Three rooms, a recess, a door and a recess, eight level steps, two pads.
    EXPECT_EQ(after["SECTORS"].size() / 26, before["SECTORS"].size() / 26 + 16);
    // The two teleport destinations.
    EXPECT_EQ(after["THINGS"].size() / 10, before["THINGS"].size() / 10 + 2);
    int teleportLines = 0;
    const std::string& lines = after["LINEDEFS"];
    for (size_t at = 0; at + 14 <= lines.size(); at += 14) {
        teleportLines += WordAt(lines, at + 6) == 97 ? 1 : 0;
    }
    int teleportBefore = 0;
    for (size_t at = 0; at + 14 <= before["LINEDEFS"].size(); at += 14) {
        teleportBefore += WordAt(before["LINEDEFS"], at + 6) == 97 ? 1 : 0;
    }
    EXPECT_EQ(teleportLines, teleportBefore + 8);

    fs::path built = work / "built.wad";
    pid_t builder = Start({zdbsp, "-o", built.string(), (drive / "WADS" / "MAP01.WAD").string()},
                          {}, work, work / "zdbsp.log");
    ASSERT_EQ(Finish(builder), 0) << ReadBytes(work / "zdbsp.log");
    std::map<std::string, std::string> nodes = Lumps(ReadBytes(built));
    EXPECT_FALSE(nodes["NODES"].empty() && nodes["ZNODES"].empty());

    fs::create_directories(work / "home");
    pid_t player = Start(
        {game, "-iwad", iwad, "-file", built.string(), "-warp", "1", "-nosound"},
        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + (work / "home").string()},
        work, work / "game.log");
    ASSERT_GT(player, 0);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    int status = 0;
    pid_t ended = waitpid(player, &status, WNOHANG);
    EXPECT_EQ(ended, 0) << "the game ended within 5 seconds: " << ReadBytes(work / "game.log")
                        << ReadBytes(work / "game.log.err");
    if (ended == 0) {
        kill(player, SIGKILL);
        waitpid(player, &status, 0);
    }
}

} // namespace
