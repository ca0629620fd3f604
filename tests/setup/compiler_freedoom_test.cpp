// The compiler on the freedoom main WADs with the shipped name lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "level/kaldo_ini.h"
#include "level/type_tables.h"
#include "setup/game_data_compiler.h"
#include "tests/setup/compiler_fixture.h"

// Checks the game data compiler against real freedoom WADs, and then checks that the editor's
// table loaders agree with what it wrote. Each test first links a WAD and its name lists into the
// fixture's scratch drive, then compiles, then compares the index files in KALDO with known lines,
// with the lists they came from or with the loaded tables. One test runs the compiler as a
// separate program instead, to see its exit codes. The expected offsets, sizes and counts belong
// to particular WAD contents, so a different freedoom build needs new numbers.
static const char* const FreedoomFolder = "/usr/share/games/doom/";

// The members are public because LoadGameTables, a free function, calls Lines on the running test.
class CompilerFreedoomTest : public CompilerFixture {
  public:
    // Links the game's main WAD and name lists into the scratch drive; false
    // (the test skips) when one is missing.
    bool LinkGame(int game, std::string& skipReason) {
        // A missing WAD only gives a reason to skip, which goes back to the test body because
        // GTEST_SKIP returns just from the function it stands in.
        std::string wad =
            std::string(FreedoomFolder) + (game == 1 ? "freedoom1.wad" : "freedoom2.wad");
        if (!std::filesystem::exists(wad)) {
            skipReason = wad + " is missing (install the freedoom package)";
            return false;
        }
        // Both games are linked under the same name, so Compile can pass one DOS path whichever
        // game is tested.
        LinkHostFile("GAME/DOOM.WAD", wad);
        const char* suffix = game == 1 ? "" : "2";
        for (const char* list : {"texts", "flats", "things"}) {
            std::string name = std::string(list) + suffix + ".raw";
            std::string shipped = std::string(KALDO_OUTPUT_DIR) + "/" + name;
            if (!std::filesystem::exists(shipped)) {
                // Unlike a missing WAD, a missing name list is recorded as a failure; the caller
                // then leaves the test with an empty reason.
                ADD_FAILURE() << shipped << " is not built";
                return false;
            }
            LinkHostFile("KALDO/" + name, shipped);
        }
        return true;
    }

    // Splits strictly at CR LF and keeps empty lines: "A\r\n\r\nB\r\n" gives "A", "" and "B". A
    // tail without CR LF is reported and left out of the result.
    std::vector<std::string> Lines(const std::string& relative) {
        std::string text = ReadHostFile(relative);
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find("\r\n", start);
            EXPECT_NE(end, std::string::npos) << relative << ": a line without CR LF";
            if (end == std::string::npos) {
                break;
            }
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    // Compares whole lines, so the padding between columns counts too.
    static bool Holds(const std::vector<std::string>& lines, const std::string& line) {
        for (const std::string& each : lines) {
            if (each == line) {
                return true;
            }
        }
        return false;
    }

    // One index line per name-list line, in the list's order, and the list's
    // structure lines (those beginning with one of the given characters, and
    // the empty ones) copied as they stand.
    void ExpectLinePerListLine(const std::string& list, const std::string& index,
                               const std::string& structure) {
        std::istringstream text(ReadHostFile(list));
        std::vector<std::string> listLines;
        for (std::string line; std::getline(text, line);) {
            // The list may end its lines with LF or CR LF; the index file gets no such choice,
            // since Lines insists on CR LF.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            listLines.push_back(line);
        }
        std::vector<std::string> indexLines = Lines(index);
        // Guards the indexing below. It ends only this helper, so the calling test goes on with
        // its next check.
        ASSERT_EQ(indexLines.size(), listLines.size()) << index;
        for (size_t i = 0; i < listLines.size(); i++) {
            const std::string& line = listLines[i];
            // With an empty structure string find matches nothing, so for the flats only the empty
            // lines are compared.
            if (line.empty() || structure.find(line[0]) != std::string::npos) {
                EXPECT_EQ(indexLines[i], line) << index << " line " << i + 1;
            }
        }
    }

    void Compile(int game) {
        // The closing message reaches standard output only because the fixture's SetUp turned
        // CompileWindowsShown off.
        testing::internal::CaptureStdout();
        CompileGameWad(game, "C:\\GAME\\DOOM.WAD");
        std::string shown = testing::internal::GetCapturedStdout();
        EXPECT_NE(shown.find("Finished compiling data."), std::string::npos);
    }
};

TEST_F(CompilerFreedoomTest, Freedoom1AsDoom) {
    std::string reason;
    if (!LinkGame(1, reason)) {
        GTEST_SKIP() << reason;
    }
    Compile(1);
    // Name, width, height, patch count and patch list offset, as the loader test below reads them
    // back.
    EXPECT_TRUE(Holds(Lines("KALDO/texts.dat"), "STARTAN3 128 128 2 10421322"));
    EXPECT_TRUE(Holds(Lines("KALDO/flats.dat"), "FLOOR4_8 26727792"));
    // Type number, radius, sprite offset, sprite size and name; the numbers are padded to fixed
    // widths, hence the two spaces before 1847.
    EXPECT_TRUE(Holds(Lines("KALDO/things.dat"), "0001 016 16147484  1847 Player 1 start"));
    std::vector<std::string> patches = Lines("KALDO/patches.dat");
    // Has to stop the test on a mismatch, because patches[0] is read next.
    ASSERT_EQ(patches.size(), 994u);
    EXPECT_EQ(patches[0], "25096912 2520");
    ExpectLinePerListLine("KALDO/texts.raw", "KALDO/texts.dat", "-[=");
    ExpectLinePerListLine("KALDO/flats.raw", "KALDO/flats.dat", "");
    ExpectLinePerListLine("KALDO/things.raw", "KALDO/things.dat", " [");
    EXPECT_EQ(CompiledTextureCount, 903); // TEXTURE1 and TEXTURE2 together
    ExpectNoTemporaryFiles();
}

TEST_F(CompilerFreedoomTest, Freedoom2AsDoomII) {
    std::string reason;
    if (!LinkGame(2, reason)) {
        GTEST_SKIP() << reason;
    }
    Compile(2);
    std::vector<std::string> patches = Lines("KALDO/patches2.dat");
    EXPECT_EQ(patches.size(), 995u);
    ExpectLinePerListLine("KALDO/texts2.raw", "KALDO/texts2.dat", "-[=");
    ExpectLinePerListLine("KALDO/flats2.raw", "KALDO/flats2.dat", "");
    ExpectLinePerListLine("KALDO/things2.raw", "KALDO/things2.dat", " [");
    EXPECT_FALSE(HostFileExists("KALDO/texts.dat")); // the Doom files are not written
    ExpectNoTemporaryFiles();
}

// The driver runs the same compile as a program on the headless text screen,
// its " Done " box answered by the script: exit code 0, then 1 once a name is
// missing, with the old index files kept.
TEST_F(CompilerFreedoomTest, DriverCompilesAndFails) {
    std::string reason;
    if (!LinkGame(1, reason)) {
        GTEST_SKIP() << reason;
    }
    WriteHostFile("answer.txt", "key ENTER\n");
    std::string driver = std::string(KALDO_BUILD_DIR) + "/tests/compile_data";
    // The single quotes keep the shell from touching the backslashes in the DOS paths. Each run
    // truncates out.txt and sends both output streams there, so the later search sees the second
    // run's messages alone.
    std::string command = "KALDO_DRIVES='C=" + root.string() + "' KALDO_VIDEO=headless" +
                          " KALDO_SCRIPT='" + HostPath("answer.txt").string() + "' " + driver +
                          " 1 'C:\\GAME\\DOOM.WAD' 'C:\\KALDO' > " + (root / "out.txt").string() +
                          " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadHostFile("out.txt");
    std::string texts = ReadHostFile("KALDO/texts.dat");
    EXPECT_NE(texts.find("STARTAN3 128 128 2 10421322\r\n"), std::string::npos);

    // flats.raw is a link to the shipped list. Removing it first deletes just the link; writing
    // straight through it would overwrite the shipped file.
    std::filesystem::remove(HostPath("KALDO/flats.raw"));
    // FLOOR4_8 is in the WAD and NOSUCH is not, so the compile gets past a good name before it
    // fails.
    WriteHostFile("KALDO/flats.raw", "FLOOR4_8\r\nNOSUCH\r\n");
    int status = std::system(command.c_str());
    // system returns a wait status, and WEXITSTATUS means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(ReadHostFile("out.txt").find("Flat: NOSUCH not in array!\n"), std::string::npos);
    EXPECT_EQ(ReadHostFile("KALDO/texts.dat"), texts);
    ExpectNoTemporaryFiles();
}

// Lines of an index file that the editor's loaders turn into table entries:
// all but those beginning with one of the structure characters (and, with
// skipEmpty, the empty ones).
static size_t ListEntries(const std::vector<std::string>& lines, const std::string& structure,
                          bool skipEmpty) {
    size_t entries = 0;
    for (const std::string& line : lines) {
        // An empty line is decided by skipEmpty alone, which also keeps line[0] from being read on
        // it. For "[A]", "", "-" and "X 1" with structure "[=", the count is 3, or 2 with
        // skipEmpty.
        if (line.empty() ? !skipEmpty : structure.find(line[0]) == std::string::npos) {
            entries++;
        }
    }
    return entries;
}

// Loads the four game tables from the compiled files of the game (1 or 2)
// and checks that each took one entry per entry line of its file.
static void LoadGameTables(CompilerFreedoomTest& test, int game) {
    InitTypeTables();
    Game = game == 1 ? "1" : "2";
    EXPECT_TRUE(LoadTextureList());
    EXPECT_TRUE(LoadFlatList());
    EXPECT_TRUE(LoadThingTypes());
    LoadPatchList();
    std::string suffix = game == 1 ? "" : "2";
    // Lines beginning with "-" count as texture entries here, although ExpectLinePerListLine
    // treats them as structure copied from the list.
    EXPECT_EQ(static_cast<size_t>(TextureCount),
              ListEntries(test.Lines("KALDO/texts" + suffix + ".dat"), "[=", false));
    EXPECT_EQ(static_cast<size_t>(FlatCount), test.Lines("KALDO/flats" + suffix + ".dat").size());
    EXPECT_EQ(static_cast<size_t>(ThingTypeCount),
              ListEntries(test.Lines("KALDO/things" + suffix + ".dat"), "[", true));
    // Without these checks, an empty file and an empty table would agree at 0 and pass.
    EXPECT_GT(TextureCount, 0);
    EXPECT_GT(FlatCount, 0);
    EXPECT_GT(ThingTypeCount, 0);
}

// The editor's loaders read what the compiler wrote.
TEST_F(CompilerFreedoomTest, EditorLoadersReadTheCompiledDoomFiles) {
    std::string reason;
    if (!LinkGame(1, reason)) {
        GTEST_SKIP() << reason;
    }
    Compile(1);
    LoadGameTables(*this, 1);
    // The values are checked only once the name matches, so the flag makes a missing entry fail;
    // the flat and thing searches below do the same.
    bool startan3 = false;
    // The tables count from 1, so the last entry is at TextureCount itself.
    for (int i = 1; i <= TextureCount; i++) {
        const TextureInfo& texture = TextureTable[i];
        if (texture.name == "STARTAN3") {
            startan3 = true;
            EXPECT_EQ(texture.width, 128);
            EXPECT_EQ(texture.height, 128);
            EXPECT_EQ(texture.patchCount, 2);
            EXPECT_EQ(texture.patchListOffset, 10421322);
        }
    }
    EXPECT_TRUE(startan3);

    bool floor4_8 = false;
    for (int i = 1; i <= FlatCount; i++) {
        if (FlatTable[i].name == "FLOOR4_8") {
            floor4_8 = true;
            EXPECT_EQ(FlatTable[i].offset, 26727792);
        }
    }
    EXPECT_TRUE(floor4_8);

    bool player1 = false;
    for (int i = 1; i <= ThingTypeCount; i++) {
        const ThingTypeInfo& thing = ThingTypeTable[i];
        // The file's "0001" and "016" come back as the numbers 1 and 16.
        if (thing.number == 1) {
            player1 = true;
            EXPECT_EQ(thing.name, "Player 1 start");
            EXPECT_EQ(thing.radius, 16);
            EXPECT_EQ(thing.spriteOffset, 16147484);
            EXPECT_EQ(thing.spriteSize, 1847);
        }
    }
    EXPECT_TRUE(player1);

    // Stops the test before PatchTable[1] is read from a table of the wrong size. That entry is
    // the first line of patches.dat, "25096912 2520".
    ASSERT_EQ(PatchCount, 994);
    EXPECT_EQ(PatchTable[1].offset, 25096912);
    EXPECT_EQ(PatchTable[1].size, 2520);
}

TEST_F(CompilerFreedoomTest, EditorLoadersReadTheCompiledDoomIIFiles) {
    std::string reason;
    if (!LinkGame(2, reason)) {
        GTEST_SKIP() << reason;
    }
    Compile(2);
    LoadGameTables(*this, 2);
    // The same number as the lines counted in patches2.dat after the Doom II compile above.
    EXPECT_EQ(PatchCount, 995);
}
