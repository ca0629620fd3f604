// Second look at the game-data compiler: main WADs with their sections in odd
// orders, names that occur twice, zero-size lumps, damaged headers, and a main
// WAD at the root of a drive.
#include "setup/game_data_compiler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/setup/compiler_fixture.h"

namespace {

std::string Nul8(const std::string& name) {
    return CompilerTestWad::Name8(name);
}

// Every section in an order no game uses, names that occur twice and lumps of
// no size; the compile must still take the first of each name.
struct OddWad {
    // The offset vectors are only right for this WAD's own lumps. A texture's place in the file is
    // PositionOf its lump plus its entry here, so both must come from the same build.
    CompilerTestWad wad;
    std::vector<int32_t> texture1Offsets;
    std::vector<int32_t> texture2Offsets;
};

// The damaged cases below reach into this WAD by lump index: 9 to 13 are P1_START to P2_END, 14 is
// the first TEXTURE1 and 16 is TEXTURE2. Adding, removing or moving a lump before those shifts the
// numbers there.
OddWad BuildOddWad() {
    OddWad built;
    CompilerTestWad& wad = built.wad;
    // Takes the offsets of the second TEXTURE1, so that texture1Offsets keeps those of the first,
    // which the expected positions are built from.
    std::vector<int32_t> ignored;
    wad.Add("F1_START");
    wad.Add("FLOOR1", std::string(4096, 'a'));
    wad.Add("EMPTY"); // no size: no flat
    wad.Add("FLOOR1", std::string(4096, 'b'));
    wad.Add("f2_end"); // end markers are compared upper-cased
    wad.Add("S_START");
    wad.Add("TROOA1", std::string(10, 's'));
    wad.Add("TROOB1"); // a frame of no size
    wad.Add("S_END");
    wad.Add("P1_START");
    wad.Add("ZEROP"); // no size, but a position: a patch all the same
    wad.Add("WALLP", std::string(30, 'w'));
    wad.Add("WALLP", std::string(31, 'x'));
    wad.Add("P2_END");
    // "WALL1" and "wall1" differ in size, 64 by 128 against 32 by 32, so the compiled line shows
    // which of the two the lookup took.
    wad.Add("TEXTURE1",
            TextureLump({{"WALL1", 64, 128, 1}, {"wall1", 32, 32, 1}, {"BIG", 256, 128, 2}},
                        built.texture1Offsets));
    wad.Add("TEXTURE1", TextureLump({{"OTHER", 8, 8, 1}}, ignored)); // only the first counts
    wad.Add("TEXTURE2", TextureLump({{"SKY1", 256, 128, 1}}, built.texture2Offsets));
    // The lower-case "wallp" must still find the lump WALLP, and the order here, not that of the
    // section, is the order of patches.dat.
    wad.Add("PNAMES", PatchNamesLump({"wallp", "ZEROP"}));
    wad.Add("DEMO1", std::string(7, 'd'));
    return built;
}

class CompilerReviewTest : public CompilerFixture {
  protected:
    void WriteLists(const std::string& texts, const std::string& flats, const std::string& things) {
        WriteHostFile("KALDO/texts.raw", texts);
        WriteHostFile("KALDO/flats.raw", flats);
        WriteHostFile("KALDO/things.raw", things);
    }
    // The content is a mark no compile writes, so a file that was replaced, emptied or removed
    // shows up in ExpectOldIndexFilesKept.
    void WriteOldIndexFiles() {
        for (const char* name : {"texts", "patches", "flats", "things"}) {
            WriteHostFile(std::string("KALDO/") + name + ".dat", "old\r\n");
        }
    }
    void ExpectOldIndexFilesKept() {
        for (const char* name : {"texts", "patches", "flats", "things"}) {
            EXPECT_EQ(ReadHostFile(std::string("KALDO/") + name + ".dat"), "old\r\n") << name;
        }
        ExpectNoTemporaryFiles();
    }
};

TEST_F(CompilerReviewTest, OddOrdersDuplicatesAndEmptyLumps) {
    OddWad built = BuildOddWad();
    const CompilerTestWad& wad = built.wad;
    // DOOM.WAD at the root of C:, named through DoomPath "C:\".
    WriteHostFile("DOOM.WAD", wad.Bytes());
    // The lists mix line ends on purpose: bare LF, CR LF, and a last line with no end at all. The
    // expected index files have CR LF after each of these lines.
    WriteLists("WALL1\nBIG\n[WINDOWS]\nSKY1", "floor1\r\n",
               "3001 020 TROOA1 Imp\r\n0000 000 TROOB1 Zero\r\n\r\r\n");
    DoomPath = "C:\\";
    testing::internal::CaptureStdout();
    CompileGameData(1);
    std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_NE(shown.find("Finished compiling data."), std::string::npos) << shown;

    int32_t texture1 = wad.PositionOf("TEXTURE1");
    int32_t texture2 = wad.PositionOf("TEXTURE2");
    // The 22 skips the fixed part of a Doom texture record (name 8, flags 4, width 2, height 2,
    // unused 4, patch count 2), so the last number points at the texture's first patch entry. BIG
    // uses offset 2 because the duplicate "wall1" holds entry 1.
    EXPECT_EQ(ReadHostFile("KALDO/texts.dat"),
              Nul8("WALL1") + " 64 128 1 " +
                  std::to_string(texture1 + built.texture1Offsets[0] + 22) + "\r\n" + Nul8("BIG") +
                  " 256 128 2 " + std::to_string(texture1 + built.texture1Offsets[2] + 22) +
                  "\r\n[WINDOWS]\r\n" + Nul8("SKY1") + " 256 128 1 " +
                  std::to_string(texture2 + built.texture2Offsets[0] + 22) + "\r\n");
    // The size 30 belongs to the first WALLP; the second would give 31.
    EXPECT_EQ(ReadHostFile("KALDO/patches.dat"),
              std::to_string(wad.PositionOf("WALLP")) + " 30\r\n" +
                  std::to_string(wad.PositionOf("ZEROP")) + " 0\r\n");
    EXPECT_EQ(ReadHostFile("KALDO/flats.dat"),
              Nul8("FLOOR1") + " " + std::to_string(wad.PositionOf("FLOOR1")) + "\r\n");
    std::string troo = std::to_string(wad.PositionOf("TROOA1"));
    std::string zero = std::to_string(wad.PositionOf("TROOB1"));
    // The position is right-aligned in 8 columns and the size in 6, so size 10 appears as four
    // blanks and "10", and size 0 as five blanks and "0".
    EXPECT_EQ(ReadHostFile("KALDO/things.dat"),
              "3001 020 " + std::string(8 - troo.size(), ' ') + troo +
                  "    10 Imp\r\n"
                  "0000 000 " +
                  std::string(8 - zero.size(), ' ') + zero +
                  "     0 Zero\r\n"
                  "\r\r\n"); // a line that is a lone CR is a structure line
    // Three textures of the first TEXTURE1, the repeated name included, plus SKY1. OTHER in the
    // second TEXTURE1 would make it five.
    EXPECT_EQ(CompiledTextureCount, 4);
    // Both FLOOR1 lumps count though only the first is looked up; EMPTY does not.
    EXPECT_EQ(CompiledFlatCount, 2);
    // TROOA1 and TROOB1 share their first four characters, so they form one group.
    EXPECT_EQ(SpriteGroupCount, 1);
    ExpectNoTemporaryFiles();
}

TEST_F(CompilerReviewTest, EmptyListsGiveEmptyIndexFiles) {
    WriteHostFile("GAME/DOOM.WAD", BuildOddWad().wad.Bytes());
    WriteLists("", "", "");
    testing::internal::CaptureStdout();
    CompileGameWad(1, "C:\\GAME\\DOOM.WAD");
    // Ends the capture that keeps the progress lines out of the test's output; the text itself is
    // not checked here.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadHostFile("KALDO/texts.dat"), "");
    EXPECT_EQ(ReadHostFile("KALDO/flats.dat"), "");
    EXPECT_EQ(ReadHostFile("KALDO/things.dat"), "");
    EXPECT_NE(ReadHostFile("KALDO/patches.dat"), "") << "the patches come from PNAMES";
}

// The code is 1 where the compiler reports a lookup or a damaged lump itself, and 100 where
// reading the file runs short. The bytes come from a function, so each WAD is built only when its
// case runs.
struct DamagedWad {
    const char* what;
    std::string (*bytes)();
    int code;
    const char* message;
};

// Renames the marker instead of removing it, so the lump count and the order stay as they were and
// only the name can cause the failure.
std::string WithoutMarker(const std::string& skipped, const std::string& replacement) {
    OddWad built = BuildOddWad();
    for (CompilerTestWad::Lump& lump : built.wad.lumps) {
        if (lump.name == skipped) {
            lump.name = replacement;
        }
    }
    return built.wad.Bytes();
}

const DamagedWad DamagedWads[] = {
    {"no lumps", [] { return "IWAD" + CompilerTestWad::Long(0) + CompilerTestWad::Long(12); }, 1,
     "TEXTURE1 not in main WAD!"},
    {"a negative lump count",
     [] { return "IWAD" + CompilerTestWad::Long(-5) + CompilerTestWad::Long(12); }, 1,
     "TEXTURE1 not in main WAD!"},
    {"a start marker in lower case", [] { return WithoutMarker("P1_START", "p1_start"); }, 1,
     "P1_START not in main WAD!"},
    {"a start marker last, with no end after it",
     [] {
         CompilerTestWad wad = BuildOddWad().wad;
         // The end of the range is exclusive: lumps 9 to 13 go. The new P1_START then lands behind
         // DEMO1, where no lump follows it.
         wad.lumps.erase(wad.lumps.begin() + 9, wad.lumps.begin() + 14); // the patch section
         wad.Add("P1_START");
         return wad.Bytes();
     },
     1, "P2_END not in main WAD!"},
    {"an empty texture lump",
     [] {
         CompilerTestWad wad = BuildOddWad().wad;
         wad.lumps[14].data.clear();
         return wad.Bytes();
     },
     1, "TEXTURE1 is damaged!"},
    {"a texture offset past its lump",
     [] {
         CompilerTestWad wad = BuildOddWad().wad;
         // Bytes 0 to 3 of a texture lump are its count and bytes 4 to 7 the first offset, so SKY1
         // now points to 1000, far beyond this one-texture lump.
         wad.lumps[16].data.replace(4, 4, CompilerTestWad::Long(1000));
         return wad.Bytes();
     },
     1, "TEXTURE2 is damaged!"},
    {"a header cut short", [] { return std::string("IWAD\x05", 5); }, 100, "Runtime error 100"},
    {"a directory past the end of the file",
     [] { return "IWAD" + CompilerTestWad::Long(3) + CompilerTestWad::Long(5000); }, 100,
     "Runtime error 100"},
    {"more lumps than the directory holds",
     [] {
         std::string bytes = BuildOddWad().wad.Bytes();
         // Bytes 4 to 7 of the header hold the lump count; the directory itself is unchanged.
         return bytes.replace(4, 4, CompilerTestWad::Long(100000));
     },
     100, "Runtime error 100"},
};

TEST_F(CompilerReviewTest, DamagedMainWadsEndCleanlyAndKeepTheOldFiles) {
    for (const DamagedWad& c : DamagedWads) {
        SCOPED_TRACE(c.what);
        WriteHostFile("GAME/DOOM.WAD", c.bytes());
        WriteLists("WALL1\r\n", "FLOOR1\r\n", "3001 020 TROOA1 Imp\r\n");
        WriteOldIndexFiles();
        // The compile exits its process, so it runs in a child. EXPECT_EXIT matches only standard
        // error, hence the dup2 that sends standard output there.
        EXPECT_EXIT(
            {
                dup2(2, 1); // the compile's own error line goes to standard output
                CompileGameWad(1, "C:\\GAME\\DOOM.WAD");
            },
            testing::ExitedWithCode(c.code), c.message);
        // The child worked on the same host files, so the parent can check here what the failed
        // compile left behind.
        ExpectOldIndexFilesKept();
    }
}

TEST_F(CompilerReviewTest, ShortThingLinesEndWithTheirGroupsLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"3001 020 TROO\r\n", "TROO not in array!"},       // the frame is not six characters
        {"3001 020 TR\r\n", "TR not in array!"},           // nor the group four
        {"3001 020\r\n", " not in array!"},                // no sprite at all
        {"3001 020 trooa1 Imp\r\n", "troo not in array!"}, // sprite names are upper case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteHostFile("GAME/DOOM.WAD", BuildOddWad().wad.Bytes());
        WriteLists("WALL1\r\n", "FLOOR1\r\n", c.line);
        WriteOldIndexFiles();
        // The line breaks around the message pin the whole line: without the first, " not in
        // array!" would also match a line that names a group.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                CompileGameWad(1, "C:\\GAME\\DOOM.WAD");
            },
            testing::ExitedWithCode(1), std::string("\n") + c.message + "\n");
        ExpectOldIndexFilesKept();
    }
}

} // namespace
