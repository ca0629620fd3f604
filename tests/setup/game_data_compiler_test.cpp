/*
 * Builds small WADs in memory, writes them with raw list files to the host folder behind the DOS
 * drive, runs the data compile on them and compares the index files byte for byte. The expected
 * file positions are taken from the built WAD, so they follow its layout. A compile that should
 * fail ends the program, so it runs in a child process, and afterwards the previous index files
 * must be found unchanged. Those old files therefore have to be written before the compile starts.
 */
#include "setup/game_data_compiler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/setup/compiler_test_wad.h"

// The compile's files and lines, with its texts as plain lines on standard
// output (the windows have tests of their own).
class GameDataCompilerTest : public CompilerWadTest {
  protected:
    // Runs the compile, keeping what it shows on standard output.
    std::string Compile(int game) {
        // Every capture has to be closed by GetCapturedStdout, so a compile that ends the program
        // cannot go through here; those tests call CompileGameWad inside EXPECT_EXIT.
        testing::internal::CaptureStdout();
        CompileGameWad(game, "C:\\GAME\\DOOM.WAD");
        return testing::internal::GetCapturedStdout();
    }
};

// Blanks go from both ends only, so "A B" keeps its inner one. Short names are filled with NULs,
// and a blank or empty text becomes eight of them. Long names are not cut: " TOOLONGNAME " keeps
// its 11 letters. The case is kept too, so wall1 and WALL1 stay different names.
TEST(NormaliseLumpName, TrimsAndPadsWithNul) {
    const struct {
        std::string text;
        std::string name;
    } cases[] = {
        {"STARTAN3", "STARTAN3"},     {"  WALL1  ", WithNul("WALL1")},
        {"  ", std::string(8, '\0')}, {"", std::string(8, '\0')},
        {"A B", WithNul("A B")},      {" TOOLONGNAME ", "TOOLONGNAME"},
        {"wall1", WithNul("wall1")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormaliseLumpName(c.text), c.name) << "[" << c.text << "]";
    }
}

TEST_F(GameDataCompilerTest, DoomCompileWritesTheFourIndexFiles) {
    WriteDoomFiles();
    // With old files in place, the exact comparisons below also show that the compile replaces
    // them and does not add to them.
    WriteOldIndexFiles("");
    std::string shown = Compile(1);
    const CompilerTestWad& wad = built.wad;
    // The last number of a texture line is the lump's place in the WAD, plus the texture's offset
    // in the lump, plus the 22 bytes that come before the patch records of a texture entry. A lump
    // at 1000 with a texture at offset 12 gives 1034.
    int32_t texture1 = wad.PositionOf("TEXTURE1");
    int32_t texture2 = wad.PositionOf("TEXTURE2");

    // Structure lines byte for byte; WALL1 from TEXTURE1, not its TEXTURE2 twin.
    EXPECT_EQ(ReadHostFile("KALDO/texts.dat"),
              "-Walls\r\n"
              "[WINDOWS]\r\n" +
                  WithNul("WALL1") + " 64 128 1 " +
                  std::to_string(texture1 + built.texture1Offsets[0] + 22) + "\r\n" +
                  WithNul("DOOR2") + " 32 72 2 " +
                  std::to_string(texture1 + built.texture1Offsets[1] + 22) +
                  "\r\n"
                  "\r\n"
                  " \r\n"
                  "=\r\n" +
                  WithNul("SKY1") + " 256 128 1 " +
                  std::to_string(texture2 + built.texture2Offsets[1] + 22) + "\r\n");

    // The patch section's WALLP, not the decoy before it; lower-case PNAMES
    // names upper-cased; TFOGF0 found among the sprites.
    EXPECT_EQ(ReadHostFile("KALDO/patches.dat"),
              std::to_string(wad.PositionOf("WALLP", 2)) + " 50\r\n" +
                  std::to_string(wad.PositionOf("DOORP")) + " 60\r\n" +
                  std::to_string(wad.PositionOf("TFOGF0")) + " 21\r\n");

    // A lower-case flat is found; the empty flat lump is no flat.
    EXPECT_EQ(ReadHostFile("KALDO/flats.dat"),
              WithNul("FLOOR1") + " " + std::to_string(wad.PositionOf("FLOOR1")) + "\r\n" +
                  WithNul("FLOOR2") + " " + std::to_string(wad.PositionOf("FLOOR2")) + "\r\n");

    // Fills up with blanks on the left: right(1234, 8) gives four blanks and 1234. The value must
    // not have more digits than the width, because the unsigned subtraction would wrap.
    auto right = [](int32_t value, size_t width) {
        std::string text = std::to_string(value);
        return std::string(width - text.size(), ' ') + text;
    };
    // After the two leading fields come a file position in eight columns and a number in six. The
    // Barrier line has 0 in both and keeps its dash.
    EXPECT_EQ(ReadHostFile("KALDO/things.dat"),
              "[Players]\r\n"
              "0001 016 " +
                  right(wad.PositionOf("PLAYA1"), 8) + "    30 Player 1 start\r\n" + "0002 016 " +
                  right(wad.PositionOf("PLAYC1"), 8) +
                  "    32 Player 2 start\r\n"
                  "0003 020        0     0 -Barrier\r\n"
                  " a structure line\r\n"
                  "\r\n"
                  "[Monsters]\r\n"
                  "3001 020 " +
                  right(wad.PositionOf("TROOA1"), 8) + "    40 Imp\r\n");

    // Four, though texts.dat names three textures: WALL1 counts once in TEXTURE1 and once in
    // TEXTURE2.
    EXPECT_EQ(CompiledTextureCount, 4);
    EXPECT_EQ(CompiledFlatCount, 2);
    EXPECT_EQ(SpriteGroupCount, 4); // TFOG, PLAY, TROO, PLAY again
    EXPECT_NE(shown.find("   DOOR2    32 72 2 "), std::string::npos) << shown;
    EXPECT_NE(shown.find("Finished compiling data."), std::string::npos);
    ExpectNoTemporaryFiles();
}

TEST_F(GameDataCompilerTest, DoomIICompileUsesItsOwnFilesAndSections) {
    CompilerWadPieces pieces;
    pieces.doom2 = true;
    // The patch index follows the order of these names, so LATEP has to be on the first line, the
    // only one compared below.
    pieces.patchNames = {"LATEP", "WALLP"};
    built = BuildWad(pieces);
    WriteHostFile("GAME/DOOM2.WAD", built.wad.Bytes());
    WriteHostFile("KALDO/texts2.raw", "WALL1\r\n");
    WriteHostFile("KALDO/flats2.raw", "LATEF\nFLOOR1"); // LF ends, no end on the last line
    WriteHostFile("KALDO/things2.raw", "3001 020 TROOA1 Imp\r\n");
    WriteOldIndexFiles(""); // the Doom files stay untouched
    // Only Doom2Path leads to the WAD; a compile that took the wrong setting would find nothing
    // here.
    DoomPath = "C:\\NOWHERE";
    Doom2Path = "C:\\GAME"; // the main WAD is Doom2Path\doom2.wad
    testing::internal::CaptureStdout();
    CompileGameData(2);
    testing::internal::GetCapturedStdout();
    const CompilerTestWad& wad = built.wad;
    EXPECT_EQ(ReadHostFile("KALDO/texts2.dat"),
              WithNul("WALL1") + " 64 128 1 " +
                  std::to_string(wad.PositionOf("TEXTURE1") + built.texture1Offsets[0] + 22) +
                  "\r\n");
    EXPECT_EQ(ReadHostFile("KALDO/flats2.dat"),
              WithNul("LATEF") + " " + std::to_string(wad.PositionOf("LATEF")) + "\r\n" +
                  WithNul("FLOOR1") + " " + std::to_string(wad.PositionOf("FLOOR1")) + "\r\n");
    std::string patches = ReadHostFile("KALDO/patches2.dat");
    EXPECT_EQ(patches.substr(0, patches.find('\r')),
              std::to_string(wad.PositionOf("LATEP")) + " 70");
    EXPECT_TRUE(HostFileExists("KALDO/things2.dat"));
    ExpectOldIndexFilesKept("");
}

// Each failure ends the program with its one line and exit code 1, and the
// previous index files survive it.
struct CompilerFailureCase {
    const char* what;
    // Gets the WAD pieces and then the texts, flats and things lists. Each case changes just one
    // of them, so its message can have only one cause.
    CompilerCaseChange change;
    // A regular expression, since EXPECT_EXIT matches it against the child's error output; a
    // literal question mark needs its backslash.
    const char* line;
};

const CompilerFailureCase FailureCases[] = {
    {"lower-case texture",
     [](CompilerWadPieces&, std::string& texts, std::string&, std::string&) {
         // Texture names are looked up in the case of the list, so wall1 misses the WAD's WALL1.
         texts = "wall1\r\n";
     },
     "wall1 was not in the array!"},
    {"unprintable texture name",
     [](CompilerWadPieces&, std::string& texts, std::string&, std::string&) {
         // The escape ends before the N, which is no hex digit, so the name has eight characters.
         // The message shows the control character as a question mark.
         texts = "BAD\x01NAME\r\n";
     },
     "BAD\\?NAME was not in the array!"},
    {"missing flat",
     [](CompilerWadPieces&, std::string&, std::string& flats, std::string&) {
         flats = "FLOOR1\r\nNOFLAT\r\n";
     },
     "Flat: NOFLAT not in array!"},
    {"empty flat line",
     [](CompilerWadPieces&, std::string&, std::string& flats, std::string&) {
         // A blank line is structure in the texture list but a name in the flat list, so the
         // message has nothing between its two blanks.
         flats = "FLOOR1\r\n\r\n";
     },
     "Flat:  not in array!"},
    {"unknown patch name",
     [](CompilerWadPieces& pieces, std::string&, std::string&, std::string&) {
         pieces.patchNames = {"WALLP", "GHOSTP"};
     },
     "GHOSTP not in array!"},
    {"unknown sprite group",
     [](CompilerWadPieces&, std::string&, std::string&, std::string& things) {
         // The first four letters are looked up before the whole name, so this fails as BOSS. In
         // the next case the group PLAY exists and the message gives the full PLAYZ9.
         things = "0007 020 BOSSA1 Boss\r\n";
     },
     "BOSS not in array!"},
    {"unknown sprite frame",
     [](CompilerWadPieces&, std::string&, std::string&, std::string& things) {
         things = "0007 020 PLAYZ9 Ghost\r\n";
     },
     "PLAYZ9 not in array!"},
};

TEST_F(GameDataCompilerTest, FailedLookupsEndWithTheirLineAndKeepOldFiles) {
    for (const CompilerFailureCase& c : FailureCases) {
        SCOPED_TRACE(c.what);
        WriteChangedDoomFiles(c.change);
        // The child's exit and its redirected output do not touch the test program, but its
        // changes to the host files remain, and those are checked next.
        EXPECT_EXIT(
            {
                dup2(2, 1); // the error line goes to standard output
                CompileGameWad(1, "C:\\GAME\\DOOM.WAD");
            },
            testing::ExitedWithCode(1), std::string("\n") + c.line + "\n");
        ExpectOldIndexFilesKept("");
    }
}

TEST_F(GameDataCompilerTest, MissingMarkersEndTheCompileCleanly) {
    // Each WAD lacks one lump only, and the message has to name that one.
    for (const char* marker : {"TEXTURE1", "TEXTURE2", "PNAMES", "P1_START", "F1_START", "S_START",
                               "P2_END", "F2_END", "S_END"}) {
        SCOPED_TRACE(marker);
        CompilerWadPieces pieces;
        pieces.skip = {marker};
        WriteDoomFiles(pieces);
        WriteOldIndexFiles("");
        EXPECT_EXIT(
            {
                dup2(2, 1);
                CompileGameWad(1, "C:\\GAME\\DOOM.WAD");
            },
            testing::ExitedWithCode(1), std::string(marker) + " not in main WAD!\n");
        ExpectOldIndexFilesKept("");
    }
}

TEST_F(GameDataCompilerTest, DoomIIEndsItsSectionsAtTheThirdMarkers) {
    for (const char* marker : {"P3_END", "F3_END"}) {
        SCOPED_TRACE(marker);
        CompilerWadPieces pieces;
        // The game number 2, not the file name, selects the third markers: this WAD is stored as
        // DOOM.WAD.
        pieces.doom2 = true;
        pieces.skip = {marker};
        built = BuildWad(pieces);
        WriteHostFile("GAME/DOOM.WAD", built.wad.Bytes());
        WriteHostFile("KALDO/texts2.raw", "WALL1\r\n");
        WriteHostFile("KALDO/flats2.raw", "FLOOR1\r\n");
        WriteHostFile("KALDO/things2.raw", "\r\n");
        WriteOldIndexFiles("2");
        EXPECT_EXIT(
            {
                dup2(2, 1);
                CompileGameWad(2, "C:\\GAME\\DOOM.WAD");
            },
            testing::ExitedWithCode(1), std::string(marker) + " not in main WAD!\n");
        ExpectOldIndexFilesKept("2");
    }
}

TEST_F(GameDataCompilerTest, DamagedCountsEndTheCompileCleanly) {
    WriteDoomFiles();
    std::string bytes = built.wad.Bytes();
    int32_t pnames = built.wad.PositionOf("PNAMES");
    // PNAMES starts with a 32-bit count, followed by eight bytes for each name, so 100000 names
    // would need 800000 bytes.
    bytes.replace(pnames, 4, CompilerTestWad::Long(100000)); // more names than the lump holds
    WriteHostFile("GAME/DOOM.WAD", bytes);
    WriteOldIndexFiles("");
    EXPECT_EXIT(
        {
            dup2(2, 1);
            CompileGameWad(1, "C:\\GAME\\DOOM.WAD");
        },
        testing::ExitedWithCode(1), "PNAMES is damaged!\n");
    ExpectOldIndexFilesKept("");
}

TEST_F(GameDataCompilerTest, ReadErrorEndsWithTheRunTimeErrorAndKeepsOldFiles) {
    WriteDoomFiles();
    std::string bytes = built.wad.Bytes();
    // PNAMES is read after texts.dat has been written: move it past the end.
    size_t index = 0;
    // The loop has no bound of its own and relies on PNAMES being among the lumps, as it is when
    // no piece is skipped.
    while (built.wad.lumps[index].name != "PNAMES") {
        index++;
    }
    // The directory is the last part of this WAD, with 16 bytes for each lump, and an entry starts
    // with the lump's position. The entry of lump 3 is at directory + 48. Since only the position
    // changes, PNAMES is still found by name and the failure comes when it is read.
    size_t directory = bytes.size() - 16 * built.wad.lumps.size();
    bytes.replace(directory + 16 * index, 4, CompilerTestWad::Long(50000000));
    WriteHostFile("GAME/DOOM.WAD", bytes);
    WriteOldIndexFiles("");
    // No dup2 is needed, as the runtime error line goes to standard error by itself.
    EXPECT_EXIT(CompileGameWad(1, "C:\\GAME\\DOOM.WAD"), testing::ExitedWithCode(100),
                "Runtime error 100");
    ExpectOldIndexFilesKept("");
}
