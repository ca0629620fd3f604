// Every level of the freedoom WADs through the round-trip driver: loaded by
// name, saved, the saved lumps compared with the originals, and nodes built
// for the saved level by zdbsp.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "tests/drivers/wad_tables.h"
#include "tests/level/freedoom_levels.h"

namespace fs = std::filesystem;

// Reads in binary so that no byte is changed. A file that can't be opened gives an empty string,
// not an error.
static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lumps after a level's marker up to the next marker, by name.
static std::map<std::string, std::string> LevelLumps(const std::string& wad,
                                                     const std::string& level) {
    std::map<std::string, std::string> lumps;
    // The header holds the number of lumps at byte 4 and the directory's position at byte 8. Each
    // directory entry is 16 bytes: the lump's position, its size, then its name in 8 bytes.
    int32_t count = WadLongAt(wad, 4);
    size_t directory = size_t(WadLongAt(wad, 8));
    bool inLevel = false;
    for (int32_t k = 0; k < count; k++) {
        size_t at = directory + 16 * size_t(k);
        std::string name = wad.substr(at + 8, 8);
        // Short names are padded with zero bytes. A name that fills all 8, such as LINEDEFS, has
        // none; find then gives npos and the whole name is kept.
        name = name.substr(0, name.find('\0'));
        bool marker = (name.size() == 4 && name[0] == 'E' && name[2] == 'M') ||
                      (name.size() == 5 && name.rfind("MAP", 0) == 0);
        // Tested before the name is compared, so the level's own marker doesn't end the walk. A
        // level that isn't found gives an empty map, and after the last level every lump up to the
        // directory's end is taken in.
        if (inLevel && marker) {
            break;
        }
        if (name == level) {
            inLevel = true;
        } else if (inLevel) {
            lumps[name] = wad.substr(size_t(WadLongAt(wad, at)), size_t(WadLongAt(wad, at + 4)));
        }
    }
    return lumps;
}

// What the clean-up would change in a level: a line's side without a valid
// sector, a side two lines share, a side index out of range, a zero-length line.
static bool CleanUpHasWork(std::map<std::string, std::string>& lumps) {
    // Indexing adds an empty lump for a missing name, which is why the map isn't const. The
    // references stay valid when SECTORS is looked up later, as a map's entries don't move.
    const std::string& lines = lumps["LINEDEFS"];
    const std::string& sides = lumps["SIDEDEFS"];
    const std::string& vertices = lumps["VERTEXES"];
    int32_t sideCount = int32_t(sides.size() / 30);
    int32_t sectorCount = int32_t(lumps["SECTORS"].size() / 26);
    // How many line sides have named each side so far.
    std::vector<int> users(size_t(sideCount), 0);
    for (size_t i = 0; i < lines.size() / 14; i++) {
        int16_t a = WadWordAt(lines, 14 * i);
        int16_t b = WadWordAt(lines, 14 * i + 2);
        // Compares positions, not indices, so two separate vertices on the same spot also make a
        // zero-length line.
        if (WadWordAt(vertices, 4 * size_t(a)) == WadWordAt(vertices, 4 * size_t(b)) &&
            WadWordAt(vertices, 4 * size_t(a) + 2) == WadWordAt(vertices, 4 * size_t(b) + 2)) {
            return true;
        }
        // The two side indices stand at bytes 10 and 12 of a line's 14; -1 means there is no side.
        for (size_t slot : {10u, 12u}) {
            int16_t side = WadWordAt(lines, 14 * i + slot);
            if (side == -1) {
                continue;
            }
            // The range tests come first and keep the index into users valid. The count goes up
            // after it is read: the first use sees 0 and passes, the second sees 1 and reports a
            // shared side.
            if (side < -1 || side >= sideCount || users[size_t(side)]++ > 0) {
                return true;
            }
            // The sector index is the last word of a side's 30 bytes.
            int16_t sector = WadWordAt(sides, 30 * size_t(side) + 28);
            if (sector < 0 || sector >= sectorCount) {
                return true;
            }
        }
    }
    return false;
}

// Gives each level a scratch directory of its own, which holds the saved WAD, the programs' output
// and the table files and goes when the test ends.
class FreedoomRoundTrip : public testing::TestWithParam<FreedoomLevel> {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kaldo_freedoom_XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs the string's
        // own buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
    }
    void TearDown() override {
        std::error_code error;
        // With an error code passed in, a failed removal doesn't throw and can't spoil the test's
        // result.
        fs::remove_all(scratch, error);
    }
    fs::path scratch;
};

// The load and the save happen in the driver, a separate process; this test sees only its output
// and the WAD it wrote. The comparisons come before the steps that need other programs, so a
// missing program skips only the rest.
TEST_P(FreedoomRoundTrip, LoadsSavesAndBuildsNodes) {
    const FreedoomLevel& param = GetParam();
    std::string wadPath = FreedoomWad(param.game);
    if (wadPath.empty()) {
        GTEST_SKIP() << "freedoom" << param.game
                     << ".wad is missing (install the freedoom package)";
    }
    std::string driver = std::string(KALDO_BUILD_DIR) + "/tests/tools/wad_roundtrip";
    // The driver must not inherit a drive setting from the environment of the test run.
    std::string command = "env -u KALDO_DRIVES " + driver + " " + std::to_string(param.game) + " " +
                          wadPath + " " + param.level + " " + (scratch / "OUT.WAD").string() +
                          " > " + (scratch / "out.txt").string() + " 2> " +
                          (scratch / "err.txt").string();
    int status = std::system(command.c_str());
    // std::system returns a wait status, and the exit code may be read from it only after a normal
    // exit.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0)
        << ReadFile(scratch / "out.txt") << ReadFile(scratch / "err.txt");

    std::map<std::string, std::string> original = LevelLumps(ReadFile(wadPath), param.level);
    std::string saved = ReadFile(scratch / "OUT.WAD");
    // Keeps the header read below inside the file if the driver wrote too little.
    ASSERT_GE(saved.size(), 188u);
    std::string marker = param.level;
    // Names are stored padded with zero bytes to 8, so E1M1 is compared with four zeros behind it.
    // The marker has to be the first directory entry.
    marker.resize(8, '\0');
    EXPECT_EQ(saved.substr(size_t(WadLongAt(saved, 8)) + 8, 8), marker);
    std::map<std::string, std::string> written = LevelLumps(saved, param.level);

    // VERTEXES: the vertices the lines use, in their order.
    const std::string& lines = original["LINEDEFS"];
    size_t vertexCount = original["VERTEXES"].size() / 4;
    // Holds -1 for a vertex no line uses. Used ones are first marked 0 and then given their place
    // in the saved lump: with 0, 2 and 3 used out of four, the result is 0, -1, 1, 2.
    std::vector<int> newIndex(vertexCount, -1);
    for (size_t i = 0; i < lines.size() / 14; i++) {
        newIndex[size_t(WadWordAt(lines, 14 * i))] = 0;
        newIndex[size_t(WadWordAt(lines, 14 * i + 2))] = 0;
    }
    std::string usedVertices;
    int next = 0;
    for (size_t v = 0; v < vertexCount; v++) {
        // Here 0 is still the mark. The first used vertex also receives 0 as its index, but no
        // entry is visited twice, so the two meanings don't mix.
        if (newIndex[v] == 0) {
            newIndex[v] = next++;
            usedVertices += original["VERTEXES"].substr(4 * v, 4);
        }
    }
    EXPECT_EQ(written["VERTEXES"], usedVertices);
    std::string counts = "things " + std::to_string(original["THINGS"].size() / 10) + " lines " +
                         std::to_string(lines.size() / 14) + " sides " +
                         std::to_string(original["SIDEDEFS"].size() / 30) + " vertices " +
                         std::to_string(next) + " sectors " +
                         std::to_string(original["SECTORS"].size() / 26) + "\n";
    bool cleanUpWork = CleanUpHasWork(original);
    // The driver's counts match the original's only if the clean-up removed or added nothing.
    if (!cleanUpWork) {
        EXPECT_EQ(ReadFile(scratch / "out.txt"), counts);
    }

    // A missing lump reads as empty, and two empty lumps would compare as equal.
    ASSERT_GT(original["SECTORS"].size(), 0u);
    // Comparing inside EXPECT_TRUE keeps a failure from printing whole binary lumps.
    EXPECT_TRUE(written["THINGS"] == original["THINGS"]) << "THINGS differ";
    EXPECT_TRUE(written["SECTORS"] == original["SECTORS"]) << "SECTORS differ";
    if (cleanUpWork) {
        std::cout << param.level << ": the clean-up had work; lines and sides not compared\n";
    } else {
        EXPECT_TRUE(written["SIDEDEFS"] == original["SIDEDEFS"]) << "SIDEDEFS differ";
        // LINEDEFS: the same records with the vertices renumbered; a special
        // no line type has is kept as it is, as its box said.
        std::string tableDir = (scratch / "KALDO").string();
        fs::create_directory(tableDir);
        setenv("KALDO_DRIVES", ("C=" + scratch.string()).c_str(), 1);
        InitDos();
        // The driver's tables lived in its own process, so the line types are loaded again here
        // for the look-up of specials below.
        LoadRoundTripTables(param.game, tableDir, "C:\\KALDO", KALDO_OUTPUT_DIR);
        // Every record of the saved lump is read by the original's count, so the sizes have to
        // agree first.
        ASSERT_EQ(written["LINEDEFS"].size(), lines.size());
        int kept = 0;
        bool renumbered = false;
        for (size_t i = 0; i < lines.size() / 14; i++) {
            const std::string& out = written["LINEDEFS"];
            for (size_t end : {size_t(0), size_t(2)}) {
                // Inside this loop the name means the vertex index in the source WAD and hides the
                // map of lumps.
                int16_t original = WadWordAt(lines, 14 * i + end);
                EXPECT_EQ(WadWordAt(out, 14 * i + end), newIndex[size_t(original)]) << i;
                renumbered = renumbered || newIndex[size_t(original)] != original;
            }
            // Bytes 4 and 5 are the flags, 8 to 13 the tag and both sides. The vertices and the
            // special at byte 6 are checked apart because they may change.
            EXPECT_EQ(out.substr(14 * i + 4, 2), lines.substr(14 * i + 4, 2)) << i;
            EXPECT_EQ(out.substr(14 * i + 8, 6), lines.substr(14 * i + 8, 6)) << i;
            int16_t special = WadWordAt(lines, 14 * i + 6);
            bool known = special == 0 || special == -1;
            for (int t = 1; t <= LineTypeCount; t++) {
                known = known || LineTypeTable[t].number == special;
            }
            kept += known ? 0 : 1;
            // A special of -1 comes back as 0; all others keep their number, whether the table
            // knows them or not.
            EXPECT_EQ(WadWordAt(out, 14 * i + 6), special == -1 ? 0 : special) << i;
        }
        // With the unused vertices only at the end, the lines come back byte for byte.
        if (!renumbered) {
            EXPECT_TRUE(written["LINEDEFS"] == lines) << "LINEDEFS differ";
        }
        if (kept > 0) {
            std::cout << param.level << ": " << kept << " lines with unknown specials kept\n";
        }
        InitDos();
        unsetenv("KALDO_DRIVES");
    }

    if (!fs::exists("/usr/bin/zdbsp")) {
        GTEST_SKIP() << "zdbsp is missing (install the zdbsp package); nodes not built";
    }
    std::string build = "zdbsp -o " + (scratch / "NODES.WAD").string() + " " +
                        (scratch / "OUT.WAD").string() + " > " + (scratch / "zdbsp.txt").string() +
                        " 2>&1";
    EXPECT_EQ(std::system(build.c_str()), 0) << ReadFile(scratch / "zdbsp.txt");
    std::map<std::string, std::string> built =
        LevelLumps(ReadFile(scratch / "NODES.WAD"), param.level);
    // Covers a lump that is missing as well as one that is empty, since both read as size 0.
    EXPECT_GT(built["NODES"].size(), 0u);
    EXPECT_GT(built["BLOCKMAP"].size(), 0u);

    // The game plays the saved level: still running after 5 seconds (the
    // timeout's 124), with no window and no sound.
    const char* game = "/usr/games/chocolate-doom";
    if (!fs::exists(game)) {
        GTEST_SKIP() << "chocolate-doom is missing (install the chocolate-doom package); not played";
    }
    // The first game warps by episode and map, so E2M3 gives "2 3"; otherwise the map number alone
    // is passed, so MAP07 gives "07".
    std::string warp = param.game == 1 ? param.level.substr(1, 1) + " " + param.level.substr(3, 1)
                                       : param.level.substr(3, 2);
    // The scratch directory serves as both working directory and HOME, so whatever the game writes
    // there goes with the test.
    std::string play = "cd " + scratch.string() + " && HOME=" + scratch.string() +
                       " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 5 " + game +
                       " -iwad " + wadPath + " -file NODES.WAD -warp " + warp +
                       " -nosound -nomusic > play.txt 2>&1";
    int played = std::system(play.c_str());
    ASSERT_TRUE(WIFEXITED(played));
    // Only a game that timeout had to stop gives 124; a crash or an early exit gives another code.
    EXPECT_EQ(WEXITSTATUS(played), 124) << ReadFile(scratch / "play.txt");
}

INSTANTIATE_TEST_SUITE_P(Freedoom, FreedoomRoundTrip, testing::ValuesIn(AllFreedoomLevels()),
                         [](const testing::TestParamInfo<FreedoomLevel>& info) {
                             // The level's name becomes the test's suffix, so one level can be
                             // picked out with a filter.
                             return info.param.level;
                         });

// The driver's answer to a file it refuses: the box's text and exit code 1.
TEST(WadRoundTripDriver, RefusedFilePrintsTheBox) {
    std::string pattern = (fs::temp_directory_path() / "kaldo_driver_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path scratch = pattern;
    std::string corpus = std::string(KALDO_SOURCE_DIR) + "/tests/fixtures/wad/";
    std::string driver = std::string(KALDO_BUILD_DIR) + "/tests/tools/wad_roundtrip";
    // The arguments are the game, the WAD and the level; the output path is added in the loop.
    struct Case {
        std::string args;
        std::string output;
    } cases[] = {
        {"1 " + corpus + "DIRPAST.WAD E1M1",
         "The file:|I:\\LEVEL.WAD|has a directory that lies outside the file.\n"},
        {"2 " + corpus + "SHARED.WAD MAP01", "That is not a valid Doom ][ map file!\n"},
    };
    for (const Case& c : cases) {
        std::string command = "env -u KALDO_DRIVES " + driver + " " + c.args + " " +
                              (scratch / "OUT.WAD").string() + " > " +
                              (scratch / "out.txt").string() + " 2>/dev/null";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.args;
        EXPECT_EQ(ReadFile(scratch / "out.txt"), c.output);
        // A refused file must not leave a saved WAD behind.
        EXPECT_FALSE(fs::exists(scratch / "OUT.WAD"));
    }
    fs::remove_all(scratch);
}
