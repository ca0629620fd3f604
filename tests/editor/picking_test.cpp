#include "editor/picking.h"

#include "map_test_support.h"

namespace {

using PickingTest = MapScreenTest;

TEST_F(PickingTest, NothingToPickGivesNull) {
    for (char mode : {'V', 'L', 'S', 'T', 'N'}) {
        EXPECT_EQ(NearestObject(mode, 0, 0), nullptr) << mode;
    }
    // A sector without lines is never found.
    CreateSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0);
    EXPECT_EQ(SectorAt(0, 0), nullptr);
}

TEST_F(PickingTest, NearestAtAnyDistanceFirstInListOrderOnATie) {
    Vertex* only = CreateVertex(-30000, -30000);
    EXPECT_EQ(NearestObject('V', 30000, 30000), only);
    Vertex* a = CreateVertex(10, 0);
    Vertex* b = CreateVertex(-10, 0);
    EXPECT_EQ(NearestVertex(0, 0), a);
    EXPECT_EQ(NearestVertex(-1, 0), b);

    // Two lines with the same midpoint: the earlier one. A long line whose
    // midpoint is far loses to a short one nearby, even on the long line.
    Vertex* c = CreateVertex(0, 10);
    Vertex* d = CreateVertex(0, -10);
    LineDef* first = CreateLineDef(a, b, 1, 1, 0, nullptr, nullptr);
    CreateLineDef(c, d, 1, 1, 0, nullptr, nullptr);
    EXPECT_EQ(NearestObject('L', 3, 4), first);
    LineDef* longLine =
        CreateLineDef(CreateVertex(1000, 0), CreateVertex(3000, 0), 1, 1, 0, nullptr, nullptr);
    EXPECT_EQ(NearestLine(1000, 0), first);
    EXPECT_EQ(NearestLine(2000, 0), longLine);
    // Midpoint sums need more than 16 bits and truncate toward zero.
    LineDef* wide = CreateLineDef(CreateVertex(30000, 30000), CreateVertex(30001, 30001), 1, 1, 0,
                                  nullptr, nullptr);
    EXPECT_EQ(NearestLine(30000, 30000), wide);

    // Things: exact integer distances across the whole map.
    Thing* far = CreateThing(-30000, -30000, 0, 1, 7);
    Thing* near = CreateThing(29999, 30000, 0, 1, 7);
    CreateThing(30000, 29999, 0, 1, 7); // as near: the earlier wins
    EXPECT_EQ(NearestObject('T', 30000, 30000), near);
    EXPECT_EQ(NearestThing(-20000, -20000), far);
}

TEST_F(PickingTest, HiddenThingsAreNotPicked) {
    Thing* monster = CreateThing(0, 0, 0, 2, 7);
    Thing* scenery = CreateThing(100, 0, 0, 5, 7);
    ThingFilter.on = true;
    ThingFilter.categoryShown[5] = false;
    EXPECT_EQ(NearestThing(100, 0), monster);
    ThingFilter.categoryShown[5] = true;
    EXPECT_EQ(NearestThing(100, 0), scenery);
    for (int c = 1; c <= ThingFilterCategories; c++) {
        ThingFilter.categoryShown[c] = c == 1;
    }
    EXPECT_EQ(NearestThing(100, 0), nullptr);
}

TEST_F(PickingTest, SectorBySideOfTheNearestLine) {
    TwoRooms rooms = BuildTwoRooms();
    // The split line's midpoint (128, 128) is nearest to points in the middle.
    EXPECT_EQ(NearestObject('S', 120, 128), rooms.left);
    EXPECT_EQ(SectorAt(136, 128), rooms.right);
    EXPECT_EQ(SectorAt(128, 128), rooms.left); // on the line: its right side
    EXPECT_EQ(SectorAt(128, 100), rooms.left);

    // A one-sided line with only a left side: that side's sector from anywhere.
    FreeLevel();
    ResetLevel();
    Sector* only = CreateSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0);
    SideDef* back = CreateSideDef(0, 0, "-", "-", "STARTAN3", only);
    CreateLineDef(CreateVertex(0, 0), CreateVertex(0, 100), 1, 1, 0, nullptr, back);
    EXPECT_EQ(SectorAt(-50, 50), only);
    EXPECT_EQ(SectorAt(50, 50), only);
    // A side without a sector gives none.
    back->sector = nullptr;
    EXPECT_EQ(SectorAt(50, 50), nullptr);
}

TEST_F(PickingTest, SectorSelectionKeepsItsLines) {
    TwoRooms rooms = BuildTwoRooms();
    SelectLinesOfSector(rooms.left);
    SelectLinesOfSector(rooms.left); // nothing twice
    EXPECT_EQ(Selection.count, 4);
    SelectLinesOfSector(rooms.right); // the shared line is there already
    EXPECT_EQ(Selection.count, 7);

    ObjectListAppend(SectorSelection, rooms.left);
    ObjectListAppend(SectorSelection, rooms.right);
    SelectLinesOfSelectedSectors();
    ASSERT_EQ(Selection.count, 7);
    const ObjectListNode* node = Selection.head;
    for (int k = 0; k < 7; k++, node = node->next) {
        EXPECT_EQ(node->item, rooms.lines[k]) << k; // in list order
    }

    // Deselecting one of two keeps the shared line; the second removes it.
    DeselectSector(rooms.right);
    EXPECT_EQ(Selection.count, 4);
    EXPECT_TRUE(ObjectListContains(Selection, rooms.lines[2]));
    EXPECT_FALSE(ObjectListContains(Selection, rooms.lines[4]));
    DeselectSector(rooms.left);
    EXPECT_EQ(Selection.count, 0);
    EXPECT_EQ(SectorSelection.count, 0);

    // Deselecting the sector on the left side of the shared line, the right one unselected.
    ObjectListAppend(SectorSelection, rooms.right);
    SelectLinesOfSelectedSectors();
    EXPECT_EQ(Selection.count, 4);
    DeselectSector(rooms.right);
    EXPECT_EQ(Selection.count, 0);
}

TEST_F(PickingTest, SideSectorGoneForMissingOrSelectedSectors) {
    TwoRooms rooms = BuildTwoRooms();
    ObjectListAppend(SectorSelection, rooms.right);
    std::vector<uint8_t> selected =
        ObjectListNumberMarks<Sector>(SectorSelection, LevelData.SectorCount);
    EXPECT_TRUE(SideSectorGone(nullptr, selected));
    EXPECT_TRUE(SideSectorGone(rooms.lines[2]->leftSide, selected));
    EXPECT_FALSE(SideSectorGone(rooms.lines[2]->rightSide, selected));
    rooms.lines[0]->rightSide->sector = nullptr;
    EXPECT_TRUE(SideSectorGone(rooms.lines[0]->rightSide, selected));
}

} // namespace
