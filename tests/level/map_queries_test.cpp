/*
 * Checks the questions an editor asks about a loaded map (wall heights, lines around a sector,
 * free tags, names and type numbers) and the deletions that tidy up after themselves. The tests
 * build small maps through the Create functions, which add to one global level, and fill the
 * global type tables by hand. Table entries are used from 1 upward, so index 0 can mean not found.
 * The deletion tests also watch the global selection lists, since a mode letter decides which of
 * them is left alone.
 */
#include "level/map_queries.h"
#include "level/type_tables.h"
#include "tests/level/test_level.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MapQueriesTest : public LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The tables are global and the tests write straight into them. They are set up again
        // after each test as well, so no made-up entry reaches a later one.
        InitTypeTables();
    }
    void TearDown() override {
        LevelTest::TearDown();
        InitTypeTables();
    }
};

SideDef* SideOf(Sector* sector) {
    return CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), sector);
}

Sector* SectorWith(int16_t floor, int16_t ceiling) {
    return CreateSector(floor, ceiling, TestName8("FLAT1"), TestName8("FLAT1"), 160, 0, 0);
}

// Keeps the list order, so comparing the result checks the order of the items as well as which
// ones are there.
std::vector<void*> Items(const PtrList& list) {
    std::vector<void*> items;
    for (PtrListNode* node = list.head; node != nullptr; node = node->next) {
        items.push_back(node->item);
    }
    return items;
}

TEST_F(MapQueriesTest, NumbersAndDistances) {
    EXPECT_EQ(MaxWord(-16, 8), 8);
    EXPECT_EQ(MinWord(-16, 8), -16);
    EXPECT_EQ(OtherSide(1), 2);
    EXPECT_EQ(OtherSide(2), 1);
    // Odd numbers give 2 and even ones give 1, so values other than 1 and 2 still yield a valid
    // side.
    EXPECT_EQ(OtherSide(3), 2);
    EXPECT_EQ(OtherSide(0), 1);
    EXPECT_DOUBLE_EQ(PointDistance(0, 0, 3, 4), 5.0);

    LineDef* short_line =
        CreateLineDef(CreateVertex(0, 0), CreateVertex(10, 10), 1, 1, 0, nullptr, nullptr);
    LineDef* long_line = CreateLineDef(CreateVertex(-30000, -30000), CreateVertex(30000, 30000), 1,
                                       1, 0, nullptr, nullptr);
    EXPECT_EQ(LineLength(short_line), 14); // 14.14
    // 60000 * 1.41421 is 84852.8, rounded to the nearest unit. The coordinates fit 16 bits but
    // neither their difference nor the length does.
    EXPECT_EQ(LineLength(long_line), 84853) << "longer than a 16-bit length, not wrapped";

    // Corners in any order, edges included.
    EXPECT_TRUE(PointInBox(5, 5, 10, 10, 0, 0));
    EXPECT_TRUE(PointInBox(10, 0, 0, 10, 10, 0));
    EXPECT_FALSE(PointInBox(11, 5, 0, 0, 10, 10));
    EXPECT_TRUE(PointInBox(-5, -5, -10, 0, 0, -10));
}

// The results are 32-bit because the difference of two 16-bit heights can reach 65535. The left
// heights are not used when twoSided is false.
struct HeightCase {
    const char* what;
    int16_t rightFloor, rightCeiling;
    bool twoSided;
    int16_t leftFloor, leftCeiling;
    int32_t rightUpper, leftUpper, rightLower, leftLower, rightMiddle, leftMiddle;
};

class WallHeightTest : public MapQueriesTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(WallHeightTest, SectionsFromBothSectors) {
    const HeightCase& c = GetParam();
    SideDef* right = SideOf(SectorWith(c.rightFloor, c.rightCeiling));
    SideDef* left = c.twoSided ? SideOf(SectorWith(c.leftFloor, c.leftCeiling)) : nullptr;
    // The flags stay 4 even without a left side, so the zeros expected for a one-sided line come
    // from the missing side and not from the flags.
    LineDef* line = CreateLineDef(CreateVertex(0, 0), CreateVertex(64, 0), 4, 1, 0, right, left);
    EXPECT_EQ(RightUpperWallHeight(line), c.rightUpper) << c.what;
    EXPECT_EQ(LeftUpperWallHeight(line), c.leftUpper) << c.what;
    EXPECT_EQ(RightLowerWallHeight(line), c.rightLower) << c.what;
    EXPECT_EQ(LeftLowerWallHeight(line), c.leftLower) << c.what;
    EXPECT_EQ(RightMiddleHeight(line), c.rightMiddle) << c.what;
    EXPECT_EQ(LeftMiddleHeight(line), c.leftMiddle) << c.what;
}

// An upper section is this side's ceiling above the other's, a lower one the other's floor above
// this side's, and neither goes below 0. For floors -16 and 0 with ceilings 128 and 96, the right
// side gets 128 - 96 = 32 and 0 - -16 = 16. The middle is the lower ceiling less the higher floor,
// 96 - 0 = 96, and may be negative, as in the closed door: 32 - 64 = -32.
INSTANTIATE_TEST_SUITE_P(
    Lines, WallHeightTest,
    ::testing::Values(
        HeightCase{"step up to the left", 0, 128, true, 24, 128, 0, 0, 24, 0, 104, 104},
        HeightCase{"floors -16 and 0, ceilings 128 and 96", -16, 128, true, 0, 96, 32, 0, 16, 0, 96,
                   96},
        HeightCase{"one-sided", 8, 136, false, 0, 0, 0, 0, 0, 0, 128, 0},
        HeightCase{"closed door: middle negative", 0, 128, true, 64, 32, 96, 0, 64, 0, -32, -32},
        HeightCase{"extreme heights do not wrap", -32768, 32767, true, 32767, -32768, 65535, 0,
                   65535, 0, -65535, -65535}));

TEST_F(MapQueriesTest, SideWithoutSectorCountsAsNoSector) {
    Sector* room = SectorWith(0, 128);
    LineDef* line = CreateLineDef(CreateVertex(0, 0), CreateVertex(64, 0), 4, 1, 0, SideOf(room),
                                  SideOf(nullptr));
    EXPECT_TRUE(RightSideHasSector(line));
    EXPECT_FALSE(LeftSideHasSector(line));
    EXPECT_FALSE(LineTwoSidedBySectors(line));
    EXPECT_EQ(RightUpperWallHeight(line), 0);
    // With no sector on the left, the line is measured as one-sided: the middle is the room's full
    // height, 128 - 0.
    EXPECT_EQ(RightMiddleHeight(line), 128);
    EXPECT_EQ(LeftMiddleHeight(line), 0);
}

TEST_F(MapQueriesTest, LinesAndSectorsOfEachOther) {
    TestRoom room = BuildTestRoom(0, 0, 64, 64);
    Sector* other = SectorWith(0, 64);
    Sector* lonely = SectorWith(0, 64);
    // A two-sided line between the room and the other sector, and a line
    // with the room on its left only.
    LineDef* shared = CreateLineDef(room.corners[0], room.corners[2], 4, 1, 0, SideOf(other),
                                    SideOf(room.sector));
    LineDef* backwards =
        CreateLineDef(room.corners[1], room.corners[3], 1, 1, 0, nullptr, SideOf(room.sector));
    PtrList lines;
    InitPtrList(lines);

    LinesBorderingSector(room.sector, lines);
    EXPECT_EQ(Items(lines), (std::vector<void*>{room.walls[0], room.walls[1], room.walls[2],
                                                room.walls[3], shared, backwards}));
    // The same list is passed again without clearing, so each query has to replace the old
    // contents. shared and backwards drop out because they have the room on their left.
    OuterOneSidedLines(room.sector, lines);
    EXPECT_EQ(Items(lines),
              (std::vector<void*>{room.walls[0], room.walls[1], room.walls[2], room.walls[3]}));
    OuterOneSidedLines(other, lines);
    EXPECT_EQ(lines.count, 0) << "its line has a sector on the left";
    ClearPtrList(lines);

    EXPECT_FALSE(SectorUnused(room.sector));
    EXPECT_FALSE(SectorUnused(other));
    EXPECT_TRUE(SectorUnused(lonely));
    EXPECT_FALSE(SectorUnused(nullptr));
    // A side that no line holds still uses its sector.
    CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), lonely);
    EXPECT_FALSE(SectorUnused(lonely));
}

struct TagCase {
    const char* what;
    std::vector<int16_t> lineTags;
    std::vector<int16_t> sectorTags;
    int16_t firstUnused;
};

// Tag 0 means untagged, so the search starts at 1.
class FirstUnusedTagTest : public MapQueriesTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(FirstUnusedTagTest, SmallestFreeTag) {
    const TagCase& c = GetParam();
    for (int16_t tag : c.lineTags) {
        CreateLineDef(CreateVertex(0, 0), CreateVertex(8, 8), 1, 1, tag, nullptr, nullptr);
    }
    for (int16_t tag : c.sectorTags) {
        CreateSector(0, 128, TestName8("F"), TestName8("C"), 160, 0, tag);
    }
    EXPECT_EQ(FirstUnusedTag(), c.firstUnused) << c.what;
}

// Lines and sectors share one set of tags. In the split case neither kind alone has 1, 2 and 4,
// and 3 is found free only when both are looked at. Negative tags do not affect the search.
INSTANTIATE_TEST_SUITE_P(Tags, FirstUnusedTagTest,
                         ::testing::Values(TagCase{"no tags", {}, {}, 1},
                                           TagCase{"untagged objects", {0, 0}, {0}, 1},
                                           TagCase{"1, 2 and 4 on lines", {1, 2, 4}, {}, 3},
                                           TagCase{"split over lines and sectors", {2}, {1, 4}, 3},
                                           TagCase{"1 on both kinds", {1}, {1}, 2},
                                           TagCase{"negative tags", {-1}, {}, 1}));

TEST_F(MapQueriesTest, TagsInUse) {
    CreateLineDef(CreateVertex(0, 0), CreateVertex(8, 8), 1, 1, 5, nullptr, nullptr);
    CreateSector(0, 128, TestName8("F"), TestName8("C"), 160, 0, 7);
    EXPECT_TRUE(LineTagInUse(5));
    EXPECT_FALSE(LineTagInUse(7));
    EXPECT_TRUE(SectorTagInUse(7));
    EXPECT_FALSE(SectorTagInUse(5));
    EXPECT_TRUE(TagInUse(5));
    EXPECT_TRUE(TagInUse(7));
    EXPECT_FALSE(TagInUse(6));
}

TEST_F(MapQueriesTest, PadAndTrimNames) {
    struct Case {
        std::string name;
        std::string padded;
    } cases[] = {
        {"STEP1", std::string("STEP1\0\0\0", 8)},
        {"", std::string(8, '\0')},
        {"STARTAN3", "STARTAN3"},
        {"-", std::string("-\0\0\0\0\0\0\0", 8)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PadName8(c.name), c.padded) << c.name;
        // Trimming undoes padding for names of up to eight characters, including one that fills
        // all eight and so has no NUL.
        EXPECT_EQ(TrimNameAtNul(PadName8(c.name)), c.name) << c.name;
    }
    EXPECT_EQ(TrimNameAtNul(std::string("AB\0CD", 5)), "AB");
}

TEST_F(MapQueriesTest, NameLookupsAreExactAndFirstMatch) {
    TextureTable[1].name = PadName8("STARTAN3");
    TextureTable[2].name = PadName8("DOOR1");
    TextureTable[3].name = PadName8("DOOR1");
    TextureTable[4].name = PadName8("BEYOND");
    // The count, not the table's size, ends the search: BEYOND sits in entry 4 and is not found.
    // DOOR1 is in entries 2 and 3, and the lower index wins.
    TextureCount = 3;
    FlatTable[1].name = PadName8("FLOOR4_8");
    FlatCount = 1;
    EXPECT_EQ(WallTextureIndex(PadName8("DOOR1")), 2);
    EXPECT_EQ(WallTextureIndex(PadName8("door1")), 0) << "other letter case";
    EXPECT_EQ(WallTextureIndex("DOOR1"), 0) << "unpadded";
    EXPECT_EQ(WallTextureIndex(PadName8("BEYOND")), 0) << "past TextureCount";
    EXPECT_EQ(FlatIndex(PadName8("FLOOR4_8")), 1);
    EXPECT_EQ(FlatIndex(PadName8("FLOOR4_9")), 0);
}

TEST_F(MapQueriesTest, UnknownThingNumbersKeepTheirNumber) {
    ThingTypeTable[1].number = 1;
    ThingTypeTable[2].number = 3004;
    ThingTypeTable[3].number = 3004;
    ThingTypeTable[4].number = 77; // beyond the loaded entries
    ThingTypeCount = 3;
    EXPECT_EQ(FindThingTypeIndex(3004), 2);
    EXPECT_EQ(ThingTypeIndex(3004), 2);
    EXPECT_EQ(FindThingTypeIndex(77), 0);

    // An unlisted number gets an entry of its own in a separate range, which keeps the number so
    // that it is not lost on saving. Entry 4 also holds 77 but lies past ThingTypeCount, so it is
    // not used.
    int unknown = ThingTypeIndex(77);
    EXPECT_GE(unknown, UnknownThingTypeFirst);
    EXPECT_EQ(ThingTypeTable[unknown].number, 77) << "written back as read";
    EXPECT_EQ(ThingTypeTable[unknown].name, UnknownThingTypeName);
    EXPECT_EQ(ThingTypeTable[unknown].category, 0);
    EXPECT_EQ(ThingTypeTable[unknown].spriteSize, 0);
    EXPECT_EQ(ThingTypeIndex(77), unknown) << "one entry per number";
    int other = ThingTypeIndex(-5);
    EXPECT_NE(other, unknown);
    EXPECT_EQ(ThingTypeTable[other].number, -5);
    EXPECT_EQ(FindThingTypeIndex(77), 0) << "pickers never see unknown types";
}

TEST_F(MapQueriesTest, FullUnknownTypeRangeReusesEntriesNoThingUses) {
    ThingTypeTable.resize(UnknownThingTypeLast + 1);
    // Gives every entry in the range a different number, so that none is free and a new number has
    // to take over an old entry.
    for (int i = UnknownThingTypeFirst; i <= UnknownThingTypeLast; i++) {
        ThingTypeTable[i].number = static_cast<int16_t>(-i);
    }
    CreateThing(0, 0, 0, UnknownThingTypeFirst, 7);
    int index = ThingTypeIndex(555);
    EXPECT_EQ(index, UnknownThingTypeFirst + 1) << "the first entry no thing uses";
    EXPECT_EQ(ThingTypeTable[index].number, 555);
    EXPECT_EQ(ThingTypeTable.size(), static_cast<size_t>(UnknownThingTypeLast + 1));
    // The entry the thing refers to has kept its number. Taking it over would have turned that
    // thing into another type.
    EXPECT_EQ(ThingTypeIndex(-UnknownThingTypeFirst), UnknownThingTypeFirst);
}

TEST_F(MapQueriesTest, DeleteLineAndOrphansDeletesSectorsLeftUnused) {
    TestRoom room = BuildTestRoom(0, 0, 64, 64);
    Sector* post = SectorWith(0, 128);
    LineDef* alone =
        CreateLineDef(CreateVertex(100, 0), CreateVertex(100, 64), 1, 1, 0, SideOf(post), nullptr);
    // Both lists hold an object that is about to be deleted and one that stays, to show that just
    // the deleted one is taken out and no pointer to it is left behind.
    ObjectListAppend(SectorSelection, post);
    ObjectListAppend(SectorSelection, room.sector);
    ObjectListAppend(SavedLineSelection, alone);
    ObjectListAppend(SavedLineSelection, room.walls[0]);

    DeleteLineAndOrphans(alone, 'V');
    EXPECT_EQ(LevelData.SectorCount, 1) << "its only line is gone";
    EXPECT_EQ(LevelData.SectorHead, room.sector);
    EXPECT_FALSE(ObjectListContains(SectorSelection, post));
    EXPECT_FALSE(ObjectListContains(SavedLineSelection, alone));
    EXPECT_EQ(SavedLineSelection.count, 1);

    // The wall's own side goes with it, leaving three lines and three sides, but the sector stays
    // as long as a side refers to it.
    DeleteLineAndOrphans(room.walls[0], 'V');
    EXPECT_EQ(LevelData.SectorCount, 1) << "three walls still refer to it";
    EXPECT_EQ(LevelData.LineDefCount, 3);
    EXPECT_EQ(SavedLineSelection.count, 0);
    EXPECT_EQ(LevelData.SideDefCount, 3);
    ObjectListClear(SectorSelection);
}

TEST_F(MapQueriesTest, DeletionsLeaveTheCurrentModesListToTheCaller) {
    Sector* room = SectorWith(0, 128);
    // Both sides name the same sector, so the deletion meets it twice but may delete it only once.
    LineDef* line =
        CreateLineDef(CreateVertex(0, 0), CreateVertex(64, 0), 4, 1, 0, SideOf(room), SideOf(room));
    ObjectListAppend(SectorSelection, room);
    ObjectListAppend(SavedLineSelection, line);

    // In line mode SavedLineSelection shares its nodes with Selection, and in
    // sector mode SectorSelection is kept by the caller: neither is touched.
    DeleteLineAndOrphans(line, 'L');
    EXPECT_EQ(LevelData.LineDefCount, 0);
    EXPECT_EQ(LevelData.SectorCount, 0) << "both sides named the same sector";
    // The entry left in the list points to a deleted line. It may be counted or cleared, but not
    // followed.
    EXPECT_EQ(SavedLineSelection.count, 1) << "line mode: the caller's list";
    EXPECT_EQ(SectorSelection.count, 0);
    ObjectListClear(SavedLineSelection);

    Sector* kept = SectorWith(0, 128);
    ObjectListAppend(SectorSelection, kept);
    // The letter S makes the deletion skip SectorSelection, so the caller has to remove the entry
    // for the deleted sector.
    DeleteSectorRecord(kept, 'S');
    EXPECT_EQ(SectorSelection.count, 1) << "sector mode: the caller's list";
    ObjectListClear(SectorSelection);
}

} // namespace
