// The build's level copy (data/level_copy.cpp), run as a program: its copy
// of a level must be the file the editor's load and save make of it (the
// round-trip driver's), and a damaged or missing input is refused with a
// message and nothing written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/level/wad_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The lumps with one cut a byte short, or left out.
std::vector<TestLump> Cut(std::vector<TestLump> lumps, size_t index) {
    lumps[index].data.pop_back();
    return lumps;
}
std::vector<TestLump> Without(std::vector<TestLump> lumps, size_t index) {
    lumps.erase(lumps.begin() + long(index));
    return lumps;
}

class LevelCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        scratch = fs::path(KALDO_BUILD_DIR) / "tests" / "level_copy" / name;
        fs::remove_all(scratch);
        fs::create_directories(scratch / "copy");
        fs::create_directories(scratch / "trip");
    }
    // Runs a program with the arguments, its output in scratch/out.txt; its exit code.
    int Run(const std::string& program, const std::vector<std::string>& arguments) {
        std::string command = "env -u KALDO_DRIVES '" + program + "'";
        for (const std::string& argument : arguments) {
            command += " '" + argument + "'";
        }
        command += " > '" + (scratch / "out.txt").string() + "' 2>&1";
        int status = std::system(command.c_str());
        output = ReadBytes(scratch / "out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Copy(const std::vector<std::string>& arguments) {
        return Run(std::string(KALDO_BUILD_DIR) + "/data/kaldo_level_copy", arguments);
    }
    // The round-trip driver's copy of the level (the editor's load and save).
    std::string RoundTrip(int game, const std::string& wad, const std::string& level) {
        fs::path out = scratch / "trip" / "OUT.WAD";
        EXPECT_EQ(Run(std::string(KALDO_BUILD_DIR) + "/tests/tools/wad_roundtrip",
                      {std::to_string(game), wad, level, out.string()}),
                  0)
            << output;
        return ReadBytes(out);
    }

    fs::path scratch;
    std::string output;
};

TEST_F(LevelCopyTest, FreedoomLevelsAreCopiedAsTheEditorSavesThem) {
    struct Case {
        int game;
        const char* level;
    };
    const Case cases[] = {{2, "MAP01"}, {2, "MAP12"}, {2, "MAP29"}, {1, "E1M1"}, {1, "E4M7"}};
    for (const Case& c : cases) {
        std::string wad = c.game == 1 ? "/usr/share/games/doom/freedoom1.wad"
                                      : "/usr/share/games/doom/freedoom2.wad";
        if (!fs::exists(wad)) {
            GTEST_SKIP() << wad << " is missing (install the freedoom package)";
        }
        fs::path out = scratch / "copy" / "OUT.WAD";
        ASSERT_EQ(Copy({wad, c.level, out.string()}), 0) << c.level << ": " << output;
        EXPECT_EQ(output, "") << c.level;
        std::string copy = ReadBytes(out);
        EXPECT_TRUE(copy == RoundTrip(c.game, wad, c.level)) << c.level << " differs";
    }
}

// The small room of the reader's tests as MAP01, its four corners at
// vertices 1, 3, 4 and 5 among vertices no line uses; lastEnd is the end of
// its last line (5 to close the room).
std::vector<TestLump> RoomAmongUnusedVertices(int lastEnd = 1) {
    std::vector<TestLump> lumps = RoomLevel("MAP01");
    const int at[4] = {1, 3, 4, 5};
    WadBytes vertices, lines;
    const std::string& corners = lumps[4].data;
    for (int k = 0, corner = 0; k < 7; k++) {
        if (corner < 4 && at[corner] == k) {
            vertices.Word(WadWordAt(corners, 4 * size_t(corner)))
                .Word(WadWordAt(corners, 4 * size_t(corner) + 2));
            corner++;
        } else {
            vertices.Word(999 + k).Word(-999);
        }
    }
    for (int i = 0; i < 4; i++) {
        int end = i == 3 ? lastEnd : at[i + 1];
        lines.Word(at[i]).Word(end).Word(1).Word(0).Word(0).Word(i).Word(-1);
    }
    lumps[2].data = lines.bytes;
    lumps[4].data = vertices.bytes;
    return lumps;
}

TEST_F(LevelCopyTest, VerticesNoLineUsesAreLeftOutWhereverTheyLie) {
    fs::path wad = scratch / "IN.WAD";
    WriteBytes(wad, BuildWad(RoomAmongUnusedVertices()));
    fs::path out = scratch / "copy" / "OUT.WAD";
    ASSERT_EQ(Copy({wad.string(), "MAP01", out.string()}), 0) << output;
    std::string copy = ReadBytes(out);
    EXPECT_TRUE(copy == RoundTrip(2, wad.string(), "MAP01")) << "differs from the editor's save";
    // The four corners in their order, the lines renumbered to them.
    std::map<std::string, std::string> lumps = LumpsOf(copy);
    EXPECT_EQ(lumps["VERTEXES"], RoomLevel("MAP01")[4].data);
    EXPECT_EQ(lumps["LINEDEFS"], RoomLevel("MAP01")[2].data);
}

TEST_F(LevelCopyTest, DamagedInputIsRefusedAndTheOutputLeftAlone) {
    std::string good = BuildWad(RoomAmongUnusedVertices());
    std::string pastEnd = good;
    pastEnd[8] = char(0xF0); // the directory's offset
    std::string lumpOutside = good;
    // THINGS, the directory's second entry: its offset far past the end.
    size_t things = size_t(WadLongAt(good, 8)) + 16;
    lumpOutside[things + 2] = char(0x7F);
    struct Case {
        const char* what;
        std::string wad;
        std::string level;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"not a WAD", "hello, world", "MAP01", 1, "is not a WAD file"},
        {"an empty file", "", "MAP01", 1, "is not a WAD file"},
        {"a directory past the end", pastEnd, "MAP01", 1, "its directory runs past"},
        {"a lump outside the file", lumpOutside, "MAP01", 1, "the THINGS lump of MAP01"},
        {"no such level", good, "MAP02", 1, "holds no level MAP02"},
        {"a broken LINEDEFS lump", BuildWad(Cut(RoomLevel("MAP01"), 2)), "MAP01", 1,
         "the LINEDEFS lump of MAP01 does not fit"},
        {"no SECTORS lump", BuildWad(Without(RoomLevel("MAP01"), 5)), "MAP01", 1,
         "MAP01 has no SECTORS lump"},
        {"a line to a missing vertex", BuildWad(RoomAmongUnusedVertices(7)), "MAP01", 1,
         "names a vertex it does not have"},
        {"not a level name", good, "LEVEL1", 2, "usage:"},
    };
    for (const Case& c : cases) {
        fs::path wad = scratch / "IN.WAD";
        WriteBytes(wad, c.wad);
        fs::path out = scratch / "copy" / "OUT.WAD";
        WriteBytes(out, "the old file");
        EXPECT_EQ(Copy({wad.string(), c.level, out.string()}), c.exitCode) << c.what;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.what << ": " << output;
        EXPECT_EQ(ReadBytes(out), "the old file") << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch / "copy"), {}), 1) << c.what;
    }
    EXPECT_EQ(Copy({(scratch / "NONE.WAD").string(), "MAP01", "x"}), 1);
    EXPECT_NE(output.find("No such file"), std::string::npos) << output;
}

} // namespace
