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

#include "tests/setup/compiler_fixture.h"

// The pieces of a small Doom main WAD; tests change a piece, then build.
struct CompilerWadPieces {
    std::vector<CompilerTestTexture> texture1 = {{"WALL1", 64, 128, 1}, {"DOOR2", 32, 72, 2}};
    std::vector<CompilerTestTexture> texture2 = {{"WALL1", 99, 99, 9}, {"SKY1", 256, 128, 1}};
    std::vector<std::string> patchNames = {"WALLP", "doorp", "TFOGF0"};
    std::vector<std::string> skip; // marker names left out
    bool doom2 = false;            // Doom II markers: no TEXTURE2, the third sections end
};

struct CompilerBuiltWad {
    CompilerTestWad wad;
    std::vector<int32_t> texture1Offsets;
    std::vector<int32_t> texture2Offsets;
};

static CompilerBuiltWad BuildWad(const CompilerWadPieces& pieces) {
    CompilerBuiltWad built;
    CompilerTestWad& wad = built.wad;
    auto marker = [&](const std::string& name) {
        for (const std::string& skipped : pieces.skip) {
            if (skipped == name) {
                return;
            }
        }
        wad.Add(name);
    };
    wad.Add("PLAYPAL", std::string(32, 'p'));
    wad.Add("WALLP", std::string(8, 'd')); // a decoy before the patch section
    if (std::find(pieces.skip.begin(), pieces.skip.end(), "TEXTURE1") == pieces.skip.end()) {
        wad.Add("TEXTURE1", TextureLump(pieces.texture1, built.texture1Offsets));
    }
    if (!pieces.doom2 &&
        std::find(pieces.skip.begin(), pieces.skip.end(), "TEXTURE2") == pieces.skip.end()) {
        wad.Add("TEXTURE2", TextureLump(pieces.texture2, built.texture2Offsets));
    }
    if (std::find(pieces.skip.begin(), pieces.skip.end(), "PNAMES") == pieces.skip.end()) {
        wad.Add("PNAMES", PatchNamesLump(pieces.patchNames));
    }
    marker("S_START");
    wad.Add("TFOGA0", std::string(20, 's'));
    wad.Add("TFOGF0", std::string(21, 's'));
    wad.Add("PLAYA1", std::string(30, 's'));
    wad.Add("PLAYB1", std::string(31, 's'));
    wad.Add("TROOA1", std::string(40, 's'));
    wad.Add("PLAYC1", std::string(32, 's')); // a second PLAY group further on
    marker("S_END");
    marker("P1_START");
    wad.Add("WALLP", std::string(50, 'w'));
    wad.Add("NOPOS", std::string(5, 'n'), 0); // position 0: not a patch
    wad.Add("DOORP", std::string(60, 'w'));
    wad.Add("P1_END");
    wad.Add("P2_START");
    if (pieces.doom2) {
        wad.Add("P2_END");
        wad.Add("P3_START");
        wad.Add("LATEP", std::string(70, 'w'));
        marker("P3_END");
    } else {
        marker("P2_END");
    }
    marker("F1_START");
    wad.Add("FLOOR1", std::string(64, 'f'));
    wad.Add("EMPTYF");
    wad.Add("FLOOR2", std::string(64, 'g'));
    wad.Add("F1_END");
    wad.Add("F2_START");
    if (pieces.doom2) {
        wad.Add("F2_END");
        wad.Add("F3_START");
        wad.Add("LATEF", std::string(64, 'h'));
        marker("F3_END");
    } else {
        marker("F2_END");
    }
    return built;
}

static const char* const DoomTextureList = "-Walls\r\n"
                                           "[WINDOWS]\r\n"
                                           "  WALL1  \r\n"
                                           "DOOR2\r\n"
                                           "\r\n"
                                           " \r\n"
                                           "=\r\n"
                                           "SKY1\r\n";
static const char* const DoomFlatList = "FLOOR1\r\n"
                                        "  floor2\r\n";
static const char* const DoomThingList = "[Players]\r\n"
                                         "0001 016 PLAYA1 Player 1 start\r\n"
                                         "0002 016 PLAYC1 Player 2 start\r\n"
                                         "0003 020 -      -Barrier\r\n"
                                         " a structure line\r\n"
                                         "\r\n"
                                         "[Monsters]\r\n"
                                         "3001 020 TROOA1 Imp\r\n";

static std::string WithNul(const std::string& name) {
    return CompilerTestWad::Name8(name);
}

class GameDataCompilerTest : public CompilerFixture {
  protected:
    void WriteDoomFiles(const CompilerWadPieces& pieces = CompilerWadPieces()) {
        built = BuildWad(pieces);
        WriteHostFile("GAME/DOOM.WAD", built.wad.Bytes());
        WriteHostFile("KALDO/texts.raw", DoomTextureList);
        WriteHostFile("KALDO/flats.raw", DoomFlatList);
        WriteHostFile("KALDO/things.raw", DoomThingList);
    }

    // Old index files that a failed compile must leave alone.
    void WriteOldIndexFiles(const std::string& suffix) {
        for (const char* name : {"texts", "patches", "flats", "things"}) {
            WriteHostFile(std::string("KALDO/") + name + suffix + ".dat",
                          std::string("old ") + name + "\r\n");
        }
    }

    void ExpectOldIndexFilesKept(const std::string& suffix) {
        for (const char* name : {"texts", "patches", "flats", "things"}) {
            EXPECT_EQ(ReadHostFile(std::string("KALDO/") + name + suffix + ".dat"),
                      std::string("old ") + name + "\r\n");
        }
        ExpectNoTemporaryFiles();
    }

    // Runs the compile, keeping what it shows on standard output.
    std::string Compile(int game) {
        testing::internal::CaptureStdout();
        CompileGameWad(game, "C:\\GAME\\DOOM.WAD");
        return testing::internal::GetCapturedStdout();
    }

    CompilerBuiltWad built;
};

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
    WriteOldIndexFiles("");
    std::string shown = Compile(1);
    const CompilerTestWad& wad = built.wad;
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

    auto right = [](int32_t value, size_t width) {
        std::string text = std::to_string(value);
        return std::string(width - text.size(), ' ') + text;
    };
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
    pieces.patchNames = {"LATEP", "WALLP"};
    built = BuildWad(pieces);
    WriteHostFile("GAME/DOOM2.WAD", built.wad.Bytes());
    WriteHostFile("KALDO/texts2.raw", "WALL1\r\n");
    WriteHostFile("KALDO/flats2.raw", "LATEF\nFLOOR1"); // LF ends, no end on the last line
    WriteHostFile("KALDO/things2.raw", "3001 020 TROOA1 Imp\r\n");
    WriteOldIndexFiles(""); // the Doom files stay untouched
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
    void (*change)(CompilerWadPieces&, std::string& texts, std::string& flats, std::string& things);
    const char* line;
};

const CompilerFailureCase FailureCases[] = {
    {"lower-case texture",
     [](CompilerWadPieces&, std::string& texts, std::string&, std::string&) {
         texts = "wall1\r\n";
     },
     "wall1 was not in the array!"},
    {"unprintable texture name",
     [](CompilerWadPieces&, std::string& texts, std::string&, std::string&) {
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
        CompilerWadPieces pieces;
        std::string texts = DoomTextureList;
        std::string flats = DoomFlatList;
        std::string things = DoomThingList;
        c.change(pieces, texts, flats, things);
        WriteDoomFiles(pieces);
        WriteHostFile("KALDO/texts.raw", texts);
        WriteHostFile("KALDO/flats.raw", flats);
        WriteHostFile("KALDO/things.raw", things);
        WriteOldIndexFiles("");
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
    while (built.wad.lumps[index].name != "PNAMES") {
        index++;
    }
    size_t directory = bytes.size() - 16 * built.wad.lumps.size();
    bytes.replace(directory + 16 * index, 4, CompilerTestWad::Long(50000000));
    WriteHostFile("GAME/DOOM.WAD", bytes);
    WriteOldIndexFiles("");
    EXPECT_EXIT(CompileGameWad(1, "C:\\GAME\\DOOM.WAD"), testing::ExitedWithCode(100),
                "Runtime error 100");
    ExpectOldIndexFilesKept("");
}
