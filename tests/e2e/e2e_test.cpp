// Scripted runs of the real programs on the headless backend. Each case is a
// folder of tests/e2e:
//   case      lines "program NAME" (kaldo, setup or keyflush), "cwd DIR" (the
//             host folder under drive C the program starts in), "exit N",
//             "absent PATH" (a file that must not exist afterwards, under
//             drive C), "env NAME=VALUE" (one more environment setting),
//             "arg WORD" (one more argument of the program), "drive freedoom"
//             (drive C starts as the default set-up: the build's KALDO folder,
//             the freedoom WADs as the games' main WADs, WADS\MAP01.WAD and
//             both games compiled; skipped without freedoom), "stdout TEXT"
//             (a line the program must print), "copy FROM TO" and "remove PATH"
//             (files of drive C copied or removed before the run),
//             "readonly PATH" (a folder of drive C without write bits for the
//             run), "play PATH" (a level file under drive C that zdbsp must
//             build and chocolate-doom play for 5 seconds after the run),
//             "same PATH PATH" (two files of drive C that must be equal after
//             the run), "filelimit BYTES" (the size a file may grow to in the
//             run, as ulimit -f sets it)
//   script    the input script; "@OUT@" in it stands for the folder where the
//             run's shots go
//   start/    the files of drive C before the run (optional)
//   expect/   files that must come out under drive C, byte for byte (optional)
//   screens/  NAME.txt: the text screen of the shot NAME.png as UTF-8 text,
//             25 lines of 80 characters (optional)
//   shots/    NAME.png: a graphics shot the run must take pixel for pixel (optional)
// With KALDO_UPDATE_GOLDEN=1 the screens are written instead (the test then
// fails, so that somebody looks at them).
#include "platform/backends/terminal/terminal_backend.h"
#include "platform/fonts/font8x8.h"
#include "platform/png_writer.h"
#include "play_support.h"
#include "tests/drivers/default_setup_drive.h"
#include "tests/platform/exec_program.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct E2eCase {
    std::string program;
    std::string cwd;
    int exitCode = 0;
    std::vector<std::string> absent;
    std::vector<std::string> environment;
    std::vector<std::string> arguments;
    std::vector<std::string> output;
    std::string drive;
    std::vector<std::pair<std::string, std::string>> copies;
    std::vector<std::string> removals;
    std::vector<std::string> readOnly;
    std::vector<std::string> plays;
    std::vector<std::pair<std::string, std::string>> sames; // drive files that must be equal
    long fileLimit = 0; // bytes a file may grow to in the run (ulimit -f); 0 = no limit
};

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

E2eCase ReadCase(const fs::path& file) {
    E2eCase result;
    std::istringstream in(ReadFileBytes(file));
    std::string line;
    while (std::getline(in, line)) {
        size_t blank = line.find(' ');
        std::string word = line.substr(0, blank);
        std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (word == "program") {
            result.program = rest;
        } else if (word == "cwd") {
            result.cwd = rest;
        } else if (word == "exit") {
            result.exitCode = std::atoi(rest.c_str());
        } else if (word == "absent") {
            result.absent.push_back(rest);
        } else if (word == "play") {
            result.plays.push_back(rest);
        } else if (word == "env") {
            result.environment.push_back(rest);
        } else if (word == "arg") {
            result.arguments.push_back(rest);
        } else if (word == "drive") {
            result.drive = rest;
        } else if (word == "stdout") {
            result.output.push_back(rest);
        } else if (word == "copy") {
            size_t gap = rest.find(' ');
            result.copies.push_back({rest.substr(0, gap), rest.substr(gap + 1)});
        } else if (word == "remove") {
            result.removals.push_back(rest);
        } else if (word == "readonly") {
            result.readOnly.push_back(rest);
        } else if (word == "same") {
            size_t gap = rest.find(' ');
            result.sames.push_back({rest.substr(0, gap), rest.substr(gap + 1)});
        } else if (word == "filelimit") {
            result.fileLimit = std::atol(rest.c_str());
        } else if (!word.empty() && word[0] != '#') {
            ADD_FAILURE() << file << ": unknown line " << line;
        }
    }
    return result;
}

// Which character of the 8x8 font (double height) the 8x16 cell at (column,
// row) of a 640x400 text-mode shot shows: the first code, blank first, whose
// set pixels are all one colour and whose clear pixels all another (or the same).
unsigned char CellCharacter(const std::vector<uint32_t>& rgb, int column, int row) {
    // Printable characters first, so that a plain blank cell reads as a space.
    std::vector<int> order;
    for (int code = 32; code < 256; code++) {
        order.push_back(code);
    }
    for (int code = 0; code < 32; code++) {
        order.push_back(code);
    }
    for (int code : order) {
        const uint8_t* glyph = Font8x8Glyph(uint8_t(code));
        bool haveSet = false;
        bool haveClear = false;
        uint32_t set = 0;
        uint32_t clear = 0;
        bool fits = true;
        for (int y = 0; y < 16 && fits; y++) {
            for (int x = 0; x < 8 && fits; x++) {
                uint32_t pixel = rgb[size_t((row * 16 + y) * 640 + column * 8 + x)];
                bool on = (glyph[y / 2] & (0x80 >> x)) != 0;
                bool& have = on ? haveSet : haveClear;
                uint32_t& colour = on ? set : clear;
                if (!have) {
                    have = true;
                    colour = pixel;
                } else if (colour != pixel) {
                    fits = false;
                }
            }
        }
        if (fits) {
            return uint8_t(code);
        }
    }
    return '?';
}

// The text screen of a shot as UTF-8, one line per row; empty when the shot
// is missing or not of the text screen.
std::string ScreenText(const fs::path& png) {
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    if (!ReadPng(png.string(), rgb, width, height) || width != 640 || height != 400) {
        return "";
    }
    std::string text;
    for (int row = 0; row < 25; row++) {
        for (int column = 0; column < 80; column++) {
            text += Cp437ToUtf8(CellCharacter(rgb, column, row));
        }
        text += "\n";
    }
    return text;
}

// Runs the program in `cwd` with the environment added; its exit code, or -1.
int RunProgram(const fs::path& program, const fs::path& cwd,
               const std::vector<std::string>& environment,
               const std::vector<std::string>& arguments, const fs::path& log, long fileLimit) {
    pid_t child = fork();
    if (child == 0) {
        if (fileLimit > 0) {
            struct rlimit limit;
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(fileLimit);
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        for (const std::string& setting : environment) {
            size_t equals = setting.find('=');
            setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        if (chdir(cwd.c_str()) != 0) {
            _exit(126);
        }
        FILE* out = std::freopen(log.c_str(), "w", stdout);
        FILE* err = std::freopen((log.string() + ".err").c_str(), "w", stderr);
        if (out == nullptr || err == nullptr) {
            _exit(126);
        }
        ExecProgram(program, arguments);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// Each shot of shots/ against the run's own, pixel for pixel.
void CompareShots(const fs::path& caseDir, const fs::path& out, const fs::path& work) {
    const char* update = std::getenv("KALDO_UPDATE_GOLDEN");
    bool updating = update != nullptr && std::string(update) == "1";
    for (const auto& entry : fs::directory_iterator(caseDir / "shots")) {
        fs::path shot = out / entry.path().filename();
        EXPECT_TRUE(fs::exists(shot)) << shot << " was not taken";
        if (updating) {
            fs::copy_file(shot, entry.path(), fs::copy_options::overwrite_existing);
            ADD_FAILURE() << "shot written: " << entry.path();
            continue;
        }
        std::vector<uint32_t> actual;
        std::vector<uint32_t> expected;
        int width = 0;
        int height = 0;
        int expectedWidth = 0;
        int expectedHeight = 0;
        ASSERT_TRUE(ReadPng(shot.string(), actual, width, height)) << shot;
        ASSERT_TRUE(ReadPng(entry.path().string(), expected, expectedWidth, expectedHeight));
        EXPECT_EQ(width, expectedWidth);
        EXPECT_EQ(height, expectedHeight);
        EXPECT_TRUE(actual == expected)
            << entry.path().filename() << " differs: the run's shot is in " << work;
    }
}

class E2eRun : public ::testing::TestWithParam<std::string> {};

TEST_P(E2eRun, ProducesWhatItMust) {
    fs::path caseDir = fs::path(KALDO_SOURCE_DIR) / "tests" / "e2e" / GetParam();
    E2eCase spec = ReadCase(caseDir / "case");
    ASSERT_FALSE(spec.program.empty()) << "no program in " << caseDir;
    fs::path work = fs::path(KALDO_BUILD_DIR) / "tests" / "e2e" / GetParam();
    fs::remove_all(work);
    fs::path drive = work / "C";
    fs::path out = work / "out";
    fs::create_directories(out);
    if (spec.drive == "freedoom") {
        std::string why;
        if (!PrepareDefaultSetupDrive(KALDO_SOURCE_DIR, KALDO_BUILD_DIR, drive, why)) {
            GTEST_SKIP() << why;
        }
    }
    fs::create_directories(drive);
    if (fs::exists(caseDir / "start")) {
        fs::copy(caseDir / "start", drive,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    for (const auto& [from, to] : spec.copies) {
        fs::copy_file(drive / from, drive / to, fs::copy_options::overwrite_existing);
    }
    for (const std::string& path : spec.removals) {
        fs::remove(drive / path);
    }
    for (const std::string& path : spec.readOnly) {
        chmod((drive / path).c_str(), 0555);
    }
    fs::create_directories(drive / spec.cwd);
    std::string script = ReadFileBytes(caseDir / "script");
    ReplaceAll(script, "@OUT@", out.string());
    WriteFileBytes(work / "script", script);

    std::vector<std::string> environment = {
        "KALDO_VIDEO=headless", "KALDO_SCRIPT=" + (work / "script").string(),
        "KALDO_DRIVES=C=" + drive.string(), "ASAN_OPTIONS=detect_leaks=1"};
    environment.insert(environment.end(), spec.environment.begin(), spec.environment.end());
    fs::path program = fs::path(KALDO_OUTPUT_DIR) / spec.program;
    int code = RunProgram(program, drive / spec.cwd, environment, spec.arguments, work / "output",
                          spec.fileLimit);
    for (const std::string& path : spec.readOnly) {
        chmod((drive / path).c_str(), 0755);
    }
    EXPECT_EQ(code, spec.exitCode) << "standard error: " << ReadFileBytes(work / "output.err");
    std::string printed = ReadFileBytes(work / "output");
    for (const std::string& line : spec.output) {
        EXPECT_NE(printed.find(line + "\n"), std::string::npos)
            << "standard output lacks \"" << line << "\": " << printed;
    }
    if (fs::exists(caseDir / "shots")) {
        CompareShots(caseDir, out, work);
    }

    if (fs::exists(caseDir / "expect")) {
        for (const auto& entry : fs::recursive_directory_iterator(caseDir / "expect")) {
            if (!entry.is_regular_file()) {
                continue;
            }
            fs::path relative = fs::relative(entry.path(), caseDir / "expect");
            EXPECT_TRUE(fs::exists(drive / relative)) << relative << " did not come out";
            EXPECT_EQ(ReadFileBytes(drive / relative), ReadFileBytes(entry.path())) << relative;
        }
    }
    for (const auto& [first, second] : spec.sames) {
        EXPECT_EQ(ReadFileBytes(drive / first), ReadFileBytes(drive / second))
            << first << " and " << second << " differ";
    }
    for (const std::string& path : spec.absent) {
        EXPECT_FALSE(fs::exists(drive / path)) << path << " should not exist";
    }
    for (const std::string& path : spec.plays) {
        ASSERT_TRUE(fs::exists(drive / path)) << path << " did not come out";
        std::string missing = MissingForPlay();
        if (!missing.empty()) {
            GTEST_SKIP() << missing << ": " << path << " is not built or played";
        }
        ExpectBuildsAndPlays(drive / path);
    }
    if (fs::exists(caseDir / "screens")) {
        const char* update = std::getenv("KALDO_UPDATE_GOLDEN");
        for (const auto& entry : fs::directory_iterator(caseDir / "screens")) {
            fs::path shot = out / entry.path().filename().replace_extension(".png");
            std::string actual = ScreenText(shot);
            EXPECT_FALSE(actual.empty()) << shot << " was not taken";
            if (update != nullptr && std::string(update) == "1") {
                WriteFileBytes(entry.path(), actual);
                ADD_FAILURE() << "screen written: " << entry.path();
                continue;
            }
            WriteFileBytes(work / entry.path().filename(), actual);
            EXPECT_EQ(actual, ReadFileBytes(entry.path()))
                << entry.path().filename() << ": actual screen in " << work;
        }
    }
}

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    fs::path root = fs::path(KALDO_SOURCE_DIR) / "tests" / "e2e";
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.is_directory() && fs::exists(entry.path() / "case")) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Cases, E2eRun, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
