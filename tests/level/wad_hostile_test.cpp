// The level reader against files that other programs made or damaged: a side
// record named by hundreds of lines, specials no list holds and a directory
// header that claims far more entries than the file really has.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "editor/level_files.h"
#include "tests/level/wad_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define KALDO_WATCH_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALDO_WATCH_ALLOCATIONS 1
#endif
#endif
#ifdef KALDO_WATCH_ALLOCATIONS
// The sanitizer run time's allocation hooks (its header is not installed with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

// A level of two vertices and `lines` lines all naming side record 0 on the
// right (and on the left too when `bothSides`), the side with sector `sector`
// (-1 for none).
static std::vector<TestLump> SharedSideLevel(int lines, int sector, bool bothSides) {
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    WadBytes lineBytes, sides, vertices;
    vertices.Word(0).Word(0).Word(64).Word(0);
    for (int i = 0; i < lines; i++) {
        lineBytes.Word(0)
            .Word(1)
            .Word(bothSides ? 4 : 1)
            .Word(0)
            .Word(0)
            .Word(0)
            .Word(bothSides ? 0 : -1);
    }
    sides.Word(3).Word(5).Name("-").Name("-").Name("STARTAN3").Word(sector);
    lumps[2].data = lineBytes.bytes;
    lumps[3].data = sides.bytes;
    lumps[4].data = vertices.bytes;
    return lumps;
}

// However many lines name one side record, each slot gets a side of its own;
// a sideless copy is freed once by the save's clean-up (ASan sees a second free).
TEST_F(WadTest, ASideSharedByHundredsOfLinesIsCopiedForEach) {
    struct Case {
        int lines;
        int sector;
        bool bothSides;
    };
    for (Case c : {Case{257, 0, false}, Case{1000, 0, false}, Case{257, -1, false},
                   Case{1000, -1, true}, Case{300, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, sector " << c.sector);
        FreeLevel();
        ResetLevel();
        ASSERT_TRUE(LoadBuilt(SharedSideLevel(c.lines, c.sector, c.bothSides), "E1M1"));
        int slots = c.lines * (c.bothSides ? 2 : 1);
        EXPECT_EQ(LevelData.SideDefCount, slots);
        std::set<SideDef*> seen;
        for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
            for (SideDef* side : {line->rightSide, line->leftSide}) {
                if (side != nullptr) {
                    EXPECT_TRUE(seen.insert(side).second) << "line " << line->number;
                    EXPECT_EQ(side->xOffset, 3);
                }
            }
        }
        EXPECT_EQ(int(seen.size()), slots);
        // Editing the last line's side leaves the first line's alone.
        LevelData.LineDefTail->rightSide->xOffset = 99;
        EXPECT_EQ(LevelData.LineDefHead->rightSide->xOffset, 3);
        CleanBeforeSave('L');
        ASSERT_TRUE(SaveLevelWad("C:\\OUT.WAD", false, 'N'));
        FreeLevel();
        ResetLevel();
        ASSERT_TRUE(LoadLevel("C:\\OUT.WAD", "E1M1"));
        EXPECT_EQ(LevelData.LineDefCount, c.lines);
    }
}

// Specials the line type list lacks keep their numbers through a load and a
// save; each such line tells the user once.
TEST_F(WadTest, UnknownSpecialsAreKeptAsTheyAre) {
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    WadBytes lines;
    int specials[4] = {85, 13331, -5, 85};
    for (int i = 0; i < 4; i++) {
        lines.Word(i).Word((i + 1) % 4).Word(1).Word(specials[i]).Word(i).Word(i).Word(-1);
    }
    lumps[2].data = lines.bytes;
    int fed = AnswersFed;
    ASSERT_TRUE(LoadBuilt(lumps, "E1M1"));
    EXPECT_EQ(AnswersFed - fed, 4); // one "New Line Type!" box per line
    EXPECT_EQ(
        WadReaderMessage,
        "Line 4 has a type number|(85) I've never seen before!|I'll keep its number as it is.");
    LineDef* line = LevelData.LineDefHead;
    EXPECT_TRUE(IsUnknownLineType(line->typeIndex));
    EXPECT_EQ(LineSpecialOfType(line->typeIndex), 85);
    EXPECT_EQ(LineSpecialOfType(line->next->typeIndex), 13331);
    EXPECT_EQ(LineSpecialOfType(line->next->next->typeIndex), -5);
    EXPECT_EQ(LevelData.LineDefTail->typeIndex, line->typeIndex); // one entry per special
    EXPECT_FALSE(IsUnknownLineType(LineTypeCount));
    ASSERT_TRUE(SaveLevelWad("C:\\OUT.WAD", false, 'N'));
    EXPECT_EQ(LumpsOf(HostRead("OUT.WAD"))["LINEDEFS"], lines.bytes);
    // A second load finds the same entries and saves the same bytes.
    FreeLevel();
    ResetLevel();
    ASSERT_TRUE(LoadLevel("C:\\OUT.WAD", "E1M1"));
    EXPECT_EQ(LineSpecialOfType(LevelData.LineDefHead->typeIndex), 85);
    ASSERT_TRUE(SaveLevelWad("C:\\OUT2.WAD", false, 'N'));
    EXPECT_EQ(LumpsOf(HostRead("OUT2.WAD"))["LINEDEFS"], lines.bytes);
}

// Once every unknown-special index is taken, entries no line uses any more
// are given the new specials.
TEST_F(WadTest, UnknownSpecialEntriesAreReusedWhenAllAreTaken) {
    ASSERT_GE(ReserveUnknownLineType(1000), UnknownLineTypeFirst);
    while (LineTypeTable.size() <= size_t(UnknownLineTypeLast)) {
        LineTypeTable.push_back({UnknownLineTypeDescription, int16_t(LineTypeTable.size())});
    }
    int index = ReserveUnknownLineType(-300);
    EXPECT_GE(index, UnknownLineTypeFirst);
    EXPECT_EQ(LineSpecialOfType(index), -300);
    EXPECT_EQ(ReserveUnknownLineType(-300), index);
}

#ifdef KALDO_WATCH_ALLOCATIONS
static size_t LargestAllocation = 0;
static bool WatchAllocations = false;
static void NoteAllocation(const volatile void*, size_t size) {
    if (WatchAllocations) {
        LargestAllocation = std::max(LargestAllocation, size);
    }
}
static void NoteFree(const volatile void*) {}
#endif

// A header that claims millions of entries over a sparse file: the directory
// is read in small blocks, and a level at its far end is still found.
TEST_F(WadTest, AHugeClaimedDirectoryIsReadInSmallBlocks) {
#ifndef KALDO_WATCH_ALLOCATIONS
    GTEST_SKIP() << "the allocation sizes are watched only in the sanitizer build";
#else
    const int32_t entries = 4'000'000;
    std::vector<TestLump> room = RoomLevel("E1M1");
    // The lump data after the directory, the level's entries at its end.
    int64_t dataStart = 12 + int64_t(entries) * 16;
    std::string data;
    WadBytes tail;
    tail.Long(0).Long(0).Name("E1M1");
    for (size_t i = 1; i < room.size(); i++) {
        tail.Long(int32_t(dataStart + int64_t(data.size())))
            .Long(int32_t(room[i].data.size()))
            .Name(room[i].name);
        data += room[i].data;
    }
    WadBytes header;
    header.bytes = "PWAD";
    header.Long(entries).Long(12);
    std::string path = root + "/HUGE.WAD";
    {
        std::ofstream file(path, std::ios::binary);
        file << header.bytes;
        file.seekp(12 + int64_t(entries - int32_t(room.size())) * 16);
        file << tail.bytes << data;
    }
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    ASSERT_EQ(info.st_size, dataStart + int64_t(data.size()));
    __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree);
    LargestAllocation = 0;
    WatchAllocations = true;
    bool loaded = LoadLevel("C:\\HUGE.WAD", "E0M0");
    WatchAllocations = false;
    ASSERT_TRUE(loaded) << WadReaderMessage;
    EXPECT_EQ(CurrentLevelName, "E1M1");
    EXPECT_EQ(LevelData.LineDefCount, 4);
    EXPECT_LT(LargestAllocation, size_t(1) << 20);
#endif
}
