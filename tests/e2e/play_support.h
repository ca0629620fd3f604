// A PWAD built by zdbsp and played by chocolate-doom on freedoom2.wad with
// SDL's dummy drivers: the game must still be running after 5 seconds. The
// editor's sector tests and the scripted runs of kaldo ("play" in a case)
// use it; both skip with a clear reason when a program or the WAD is missing.
#ifndef KALDO_TESTS_E2E_PLAY_SUPPORT_H
#define KALDO_TESTS_E2E_PLAY_SUPPORT_H

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The game's program, or "" when it is not installed.
inline std::string ChocolateDoomPath() {
    for (const char* path : {"/usr/games/chocolate-doom", "/usr/bin/chocolate-doom"}) {
        if (std::filesystem::exists(path)) {
            return path;
        }
    }
    return "";
}

inline std::string PlayFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a shell command line; its exit status, or -1 when it did not exit.
inline int RunCommandLine(const std::string& line) {
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Empty when the programs and the game WAD are there, else what is missing.
inline std::string MissingForPlay() {
    if (!std::filesystem::exists("/usr/bin/zdbsp")) {
        return "zdbsp is not installed";
    }
    if (ChocolateDoomPath().empty()) {
        return "chocolate-doom is not installed (scripts/install_deps.sh)";
    }
    if (!std::filesystem::exists("/usr/share/games/doom/freedoom2.wad")) {
        return "freedoom2.wad is not installed";
    }
    return "";
}

// The numbers of the lines in the PWAD's LINEDEFS lump (14 bytes a line, the
// right side's number at 10) whose right side is none (0xFFFF): the game
// cannot take such a line. "no LINEDEFS" when the file has no such lump.
inline std::string LinesWithoutRightSide(const std::filesystem::path& wad) {
    std::string bytes = PlayFileText(wad);
    auto word = [&bytes](size_t at) {
        return unsigned(uint8_t(bytes[at])) | unsigned(uint8_t(bytes[at + 1])) << 8;
    };
    auto dword = [&](size_t at) { return size_t(word(at)) | size_t(word(at + 2)) << 16; };
    if (bytes.size() < 12) {
        return "no LINEDEFS";
    }
    size_t count = dword(4);
    size_t directory = dword(8);
    for (size_t k = 0; k < count && directory + 16 * k + 16 <= bytes.size(); k++) {
        size_t entry = directory + 16 * k;
        if (bytes.compare(entry + 8, 8, std::string("LINEDEFS", 8)) != 0) {
            continue;
        }
        size_t start = dword(entry);
        size_t size = dword(entry + 4);
        std::string lacking;
        for (size_t line = 0; line * 14 + 14 <= size && start + line * 14 + 14 <= bytes.size();
             line++) {
            if (word(start + line * 14 + 10) == 0xFFFF) {
                lacking += (lacking.empty() ? "" : " ") + std::to_string(line);
            }
        }
        return lacking;
    }
    return "no LINEDEFS";
}

// Builds nodes for the PWAD at wad with zdbsp and runs MAP01 of it in
// chocolate-doom for 5 seconds; expects every line to have a right side, the
// build to succeed and the game to be still running when the time is up.
inline void ExpectBuildsAndPlays(const std::filesystem::path& wad) {
    EXPECT_EQ(LinesWithoutRightSide(wad), "") << wad << ": lines without a right side";
    std::filesystem::path dir = wad.parent_path();
    std::string stem = wad.stem().string();
    std::filesystem::path nodes = dir / (stem + "_nodes.wad");
    std::filesystem::path log = dir / (stem + "_build.txt");
    int built = RunCommandLine("zdbsp -o " + nodes.string() + " " + wad.string() + " > " +
                               log.string() + " 2>&1");
    ASSERT_EQ(built, 0) << PlayFileText(log);
    std::filesystem::path home = dir / (stem + "_home");
    std::filesystem::create_directories(home);
    std::filesystem::path gameLog = dir / (stem + "_game.txt");
    int played = RunCommandLine(
        "HOME=" + home.string() + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 5 " +
        ChocolateDoomPath() + " -iwad /usr/share/games/doom/freedoom2.wad -file " + nodes.string() +
        " -warp 1 -skill 3 -nosound > " + gameLog.string() + " 2>&1");
    EXPECT_EQ(played, 124) << "the game ended before 5 seconds:\n" << PlayFileText(gameLog);
}

#endif
