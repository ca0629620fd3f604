// The small Doom or Doom II main WAD of the compiler's tests, built from
// pieces a test may change, the name lists that go with it, and a fixture
// that writes them into the scratch drive of CompilerFixture.
#ifndef KALDO_TESTS_SETUP_COMPILER_TEST_WAD_H
#define KALDO_TESTS_SETUP_COMPILER_TEST_WAD_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

inline CompilerBuiltWad BuildWad(const CompilerWadPieces& pieces) {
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
    wad.Add("FLOOR1", std::string(4096, 'f'));
    wad.Add("EMPTYF");
    wad.Add("FLOOR2", std::string(4096, 'g'));
    wad.Add("F1_END");
    wad.Add("F2_START");
    if (pieces.doom2) {
        wad.Add("F2_END");
        wad.Add("F3_START");
        wad.Add("LATEF", std::string(4096, 'h'));
        marker("F3_END");
    } else {
        marker("F2_END");
    }
    return built;
}

inline const char* const DoomTextureList = "-Walls\r\n"
                                           "[WINDOWS]\r\n"
                                           "  WALL1  \r\n"
                                           "DOOR2\r\n"
                                           "\r\n"
                                           " \r\n"
                                           "=\r\n"
                                           "SKY1\r\n";
inline const char* const DoomFlatList = "FLOOR1\r\n"
                                        "  floor2\r\n";
inline const char* const DoomThingList = "[Players]\r\n"
                                         "0001 016 PLAYA1 Player 1 start\r\n"
                                         "0002 016 PLAYC1 Player 2 start\r\n"
                                         "0003 020 -      -Barrier\r\n"
                                         " a structure line\r\n"
                                         "\r\n"
                                         "[Monsters]\r\n"
                                         "3001 020 TROOA1 Imp\r\n";

inline std::string WithNul(const std::string& name) {
    return CompilerTestWad::Name8(name);
}

// A change of a case: to the WAD's pieces and to the texts of the three name lists.
typedef void (*CompilerCaseChange)(CompilerWadPieces& pieces, std::string& texts,
                                   std::string& flats, std::string& things);

class CompilerWadTest : public CompilerFixture {
  protected:
    void WriteDoomFiles(const CompilerWadPieces& pieces = CompilerWadPieces()) {
        built = BuildWad(pieces);
        WriteHostFile("GAME/DOOM.WAD", built.wad.Bytes());
        WriteHostFile("KALDO/texts.raw", DoomTextureList);
        WriteHostFile("KALDO/flats.raw", DoomFlatList);
        WriteHostFile("KALDO/things.raw", DoomThingList);
    }

    // The Doom files with the case's change, and old index files beside them.
    void WriteChangedDoomFiles(CompilerCaseChange change) {
        CompilerWadPieces pieces;
        std::string texts = DoomTextureList;
        std::string flats = DoomFlatList;
        std::string things = DoomThingList;
        change(pieces, texts, flats, things);
        WriteDoomFiles(pieces);
        WriteHostFile("KALDO/texts.raw", texts);
        WriteHostFile("KALDO/flats.raw", flats);
        WriteHostFile("KALDO/things.raw", things);
        WriteOldIndexFiles("");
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

    CompilerBuiltWad built;
};

#endif
