/*
 * Tests whether a point lies inside a closed loop of lines, and the searches built around that
 * question: the sector enclosing a point or a set of vertices, the sectors inside an outline, and
 * the things in the selected sectors. The loop test runs over a table of shapes, for which
 * BuildLoop makes the lines and the box that PointInLineLoop takes. The sector tests build rooms
 * in the level and search those. Results in a PtrList are compared in order, and the test that
 * owns the list clears it.
 */
#include "level/point_in_region.h"
#include "tests/level/test_level.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Corner {
    int16_t x;
    int16_t y;
};

// A closed loop of side-less lines through the corners, in a PtrList, with
// its vertex box.
struct TestLoop {
    PtrList lines;
    int16_t minX, minY, maxX, maxY;
};

// Joins each corner to the next and the last to the first, so the corners must not be repeated at
// the end. At least one corner is needed, because the box starts from corners[0]; starting it from
// zero would stretch the box of a loop that lies away from the origin. The caller clears the list
// of lines.
TestLoop BuildLoop(const std::vector<Corner>& corners) {
    TestLoop loop{};
    InitPtrList(loop.lines);
    std::vector<Vertex*> vertices;
    for (const Corner& c : corners) {
        vertices.push_back(CreateVertex(c.x, c.y));
    }
    loop.minX = loop.maxX = corners[0].x;
    loop.minY = loop.maxY = corners[0].y;
    for (size_t i = 0; i < vertices.size(); i++) {
        LineDef* line = CreateLineDef(vertices[i], vertices[(i + 1) % vertices.size()], 1, 1, 0,
                                      nullptr, nullptr);
        AppendPtr(loop.lines, line);
        loop.minX = std::min(loop.minX, corners[i].x);
        loop.maxX = std::max(loop.maxX, corners[i].x);
        loop.minY = std::min(loop.minY, corners[i].y);
        loop.maxY = std::max(loop.maxY, corners[i].y);
    }
    return loop;
}

struct LoopCase {
    const char* what;
    std::vector<Corner> corners;
    Corner point;
    bool inside;
};

class PointInLineLoopTest : public LevelTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(PointInLineLoopTest, DecidesByRayParity) {
    const LoopCase& c = GetParam();
    TestLoop loop = BuildLoop(c.corners);
    // The box is handed in next to the lines and must be the box of those same lines. Points
    // beyond it, such as (100, 32) for the square, are among the cases.
    EXPECT_EQ(PointInLineLoop(c.point.x, c.point.y, loop.lines, loop.minX, loop.minY, loop.maxX,
                              loop.maxY),
              c.inside)
        << c.what;
    ClearPtrList(loop.lines);
}

const std::vector<Corner> Square = {{0, 0}, {0, 64}, {64, 64}, {64, 0}};
// A level ray from (32, 64) meets the boundary at a corner, (0, 64) or (128, 64), where two edges
// join. Counting both edges would give two crossings, an even number, and put an inside point
// outside.
const std::vector<Corner> Diamond = {{64, 0}, {0, 64}, {64, 128}, {128, 64}};
// A notch from the top whose tip touches y 64 at x 30 from above.
const std::vector<Corner> Notched = {{0, 0}, {0, 128}, {30, 64}, {128, 128}, {128, 0}};
// The left edge steps sideways along y 64: down-left, flat, down: one crossing.
const std::vector<Corner> Stepped = {{20, 0}, {10, 64}, {30, 64}, {40, 128}, {128, 128}, {128, 0}};
// A flat-bottomed notch from the top resting on y 64: the flat only touches.
const std::vector<Corner> FlatNotch = {{0, 0},   {0, 128},  {5, 128},   {10, 64},
                                       {30, 64}, {40, 128}, {128, 128}, {128, 0}};
// The slope is the line x + y = 64, so (40, 24) and (20, 44) both lie exactly on it.
const std::vector<Corner> Triangle = {{0, 0}, {0, 64}, {64, 0}};
// Extreme corners: differences of 60000 overflow 32-bit cross products.
const std::vector<Corner> Huge = {{-30000, -30000}, {30000, 30000}, {-30000, 30000}};

// Points on the boundary have no single answer: on the slope of Triangle, (40, 24) counts as
// outside and (20, 44) as inside, depending on where the ray goes. These rows hold that behaviour,
// so a change in the ray's direction would show here. In Huge the slope is y = x with the inside
// above it, which makes (29000, 29500) inside and (29500, 29000) outside.
INSTANTIATE_TEST_SUITE_P(
    Loops, PointInLineLoopTest,
    ::testing::Values(
        LoopCase{"square centre", Square, {32, 32}, true},
        LoopCase{"square just inside a corner", Square, {1, 63}, true},
        LoopCase{"on the right edge, ray to the right", Square, {64, 32}, false},
        LoopCase{"on the left edge, ray to the left", Square, {0, 32}, false},
        LoopCase{"on the bottom edge", Square, {32, 0}, false},
        LoopCase{"on a vertex", Square, {64, 64}, false},
        LoopCase{"outside the box", Square, {100, 32}, false},
        LoopCase{"just below the box", Square, {32, -1}, false},
        LoopCase{"level with a vertex the boundary crosses", Diamond, {32, 64}, true},
        LoopCase{"level with that vertex, from the right", Diamond, {100, 64}, true},
        LoopCase{"diamond outside its sloped edge", Diamond, {10, 20}, false},
        LoopCase{"level with a vertex that only touches the ray", Notched, {60, 64}, true},
        LoopCase{"inside the notch above the touching vertex", Notched, {30, 100}, false},
        LoopCase{"flat edge on the ray between opposite slopes", Stepped, {60, 64}, true},
        LoopCase{"left of the sloped edge below the step", Stepped, {12, 32}, false},
        LoopCase{"flat edge on the ray between slopes on one side", FlatNotch, {60, 64}, true},
        LoopCase{"on the flat edge, ray to the left edge", FlatNotch, {20, 64}, true},
        LoopCase{"on the slope, ray crosses it at the point", Triangle, {40, 24}, false},
        LoopCase{"on the slope, ray runs away from it", Triangle, {20, 44}, true},
        LoopCase{"triangle beyond its slope", Triangle, {40, 40}, false},
        LoopCase{"huge triangle near its far corner", Huge, {29000, 29500}, true},
        LoopCase{"huge triangle beyond its slope", Huge, {29500, 29000}, false}),
    [](const ::testing::TestParamInfo<LoopCase>& info) {
        // Test names may not hold the spaces and commas of the descriptions, so a case is named by
        // its index from 0, and the description appears in the failure message.
        return "Case" + std::to_string(info.index);
    });

// Two rooms: A from (0,0) to (256,256) and an island B from (64,64) to
// (128,128) whose walls have B on the right and A on the left.
struct NestedRooms {
    Sector* outer;
    Sector* island;
    Vertex* outerCorner;
    Vertex* islandCorner;
};

NestedRooms BuildNestedRooms() {
    NestedRooms rooms{};
    TestRoom outer = BuildTestRoom(0, 0, 256, 256);
    TestRoom island = BuildTestRoom(64, 64, 128, 128);
    // With the outer sector on their left, the island's walls become part of the outer room's
    // boundary as well. A ray from (96, 96) then crosses two of the outer room's walls, an even
    // number, and only one of the island's, so the point belongs to the island alone.
    for (LineDef* wall : island.walls) {
        wall->leftSide =
            CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), outer.sector);
    }
    rooms.outer = outer.sector;
    rooms.island = island.sector;
    rooms.outerCorner = outer.corners[0];
    rooms.islandCorner = island.corners[2];
    return rooms;
}

using SectorSearchTest = LevelTest;

TEST_F(SectorSearchTest, EnclosingPointRespectsIslandsAndSkipsInnerLines) {
    NestedRooms rooms = BuildNestedRooms();
    // A line with the outer sector on both sides crosses the ray of (20, 100)
    // but belongs to no boundary.
    SideDef* a = CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), rooms.outer);
    SideDef* b = CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), rooms.outer);
    // The line stands at x 10, between the point (20, 100) and the outer wall at x 0. If it were
    // counted, the ray to the left would make two crossings and the point would seem to be
    // outside.
    CreateLineDef(CreateVertex(10, 10), CreateVertex(10, 200), 4, 1, 0, a, b);

    EXPECT_EQ(SectorEnclosingPoint(32, 32), rooms.outer);
    EXPECT_EQ(SectorEnclosingPoint(20, 100), rooms.outer);
    EXPECT_EQ(SectorEnclosingPoint(96, 96), rooms.island);
    EXPECT_EQ(SectorEnclosingPoint(300, 300), nullptr);
    EXPECT_EQ(SectorEnclosingPoint(-1, 32), nullptr);
}

TEST_F(SectorSearchTest, EnclosingPointOfAnEmptyLevelIsNone) {
    EXPECT_EQ(SectorEnclosingPoint(0, 0), nullptr);
    // A sector without lines has no boundary, so it encloses nothing, not even the origin.
    CreateSector(0, 128, TestName8("F"), TestName8("C"), 160, 0, 0);
    EXPECT_EQ(SectorEnclosingPoint(0, 0), nullptr);
}

TEST_F(SectorSearchTest, EnclosingVerticesNeedsEveryVertexInside) {
    NestedRooms rooms = BuildNestedRooms();
    Vertex* inOuter = CreateVertex(32, 32);
    Vertex* inIsland = CreateVertex(100, 100);
    Vertex* inIslandToo = CreateVertex(70, 120);
    PtrList vertices;
    InitPtrList(vertices);

    EXPECT_EQ(SectorEnclosingVertices(vertices), rooms.outer) << "empty list: first with lines";
    AppendPtr(vertices, inIsland);
    AppendPtr(vertices, inIslandToo);
    EXPECT_EQ(SectorEnclosingVertices(vertices), rooms.island);
    // No sector holds all three now: (32, 32) is outside the island, and the other two are in the
    // island and so not in the outer room. Sharing only some of the vertices is not enough.
    AppendPtr(vertices, inOuter);
    EXPECT_EQ(SectorEnclosingVertices(vertices), nullptr);
    ClearPtrList(vertices);
}

TEST_F(SectorSearchTest, SectorsInsideOutlineTakesWhollyEnclosedSectorsInOrder) {
    NestedRooms rooms = BuildNestedRooms();
    TestRoom far = BuildTestRoom(400, 0, 464, 64);
    // The outline runs from 48 to 144 and so goes round the island, at 64 to 128, but cuts through
    // the outer room, which must not be listed.
    TestLoop around = BuildLoop({{48, 48}, {48, 144}, {144, 144}, {144, 48}});
    PtrList sectors;
    InitPtrList(sectors);

    SectorsInsideOutline(around.lines, sectors);
    ASSERT_EQ(sectors.count, 1);
    EXPECT_EQ(sectors.head->item, rooms.island);

    // Around all three rooms.
    TestLoop everything = BuildLoop({{-8, -8}, {-8, 300}, {500, 300}, {500, -8}});
    // The list still holds the island from the call before. Three entries are expected, not four,
    // so the search has to empty the list first.
    SectorsInsideOutline(everything.lines, sectors);
    std::vector<void*> found;
    for (PtrListNode* node = sectors.head; node != nullptr; node = node->next) {
        found.push_back(node->item);
    }
    EXPECT_EQ(found, (std::vector<void*>{rooms.outer, rooms.island, far.sector}));

    PtrList none;
    InitPtrList(none);
    // An outline without lines encloses nothing, and the three sectors found before must be gone
    // from the list.
    SectorsInsideOutline(none, sectors);
    EXPECT_EQ(sectors.count, 0);
    ClearPtrList(sectors);
    ClearPtrList(around.lines);
    ClearPtrList(everything.lines);
}

TEST_F(SectorSearchTest, ThingsInSelectedSectorsListsEachSectorsThings) {
    TestRoom first = BuildTestRoom(0, 0, 64, 64);
    TestRoom second = BuildTestRoom(128, 0, 192, 64);
    Thing* inFirst = CreateThing(10, 10, 0, 1, 7);
    Thing* outside = CreateThing(100, 10, 0, 1, 7);
    Thing* inSecond = CreateThing(150, 30, 0, 1, 7);
    Thing* alsoInFirst = CreateThing(50, 50, 0, 1, 7);
    // Sector mode: the selected sectors, and their lines as Selection.
    ObjectListAppend(SectorSelection, second.sector);
    ObjectListAppend(SectorSelection, first.sector);
    for (LineDef* wall : first.walls) {
        ObjectListAppend(Selection, wall);
    }
    for (LineDef* wall : second.walls) {
        ObjectListAppend(Selection, wall);
    }
    PtrList things;
    InitPtrList(things);
    AppendPtr(things, outside); // emptied first

    ThingsInSelectedSectors(things);
    std::vector<void*> found;
    for (PtrListNode* node = things.head; node != nullptr; node = node->next) {
        found.push_back(node->item);
    }
    // The sectors come in the order they were selected, second before first, and within a sector
    // the things come in the order they were created. The thing at (100, 10) lies between the two
    // rooms and is left out, also as the entry put in the list beforehand.
    EXPECT_EQ(found, (std::vector<void*>{inSecond, inFirst, alsoInFirst}));

    // Things spread far apart, a thing on the first room's corner and the
    // first room selected twice: its things are listed under each entry, in
    // thing order whatever part of the level they lie in.
    CreateThing(-3000, 2500, 0, 1, 7);
    CreateThing(64, 64, 0, 1, 7); // on the corner: not inside
    Thing* lateInFirst = CreateThing(5, 60, 0, 1, 7);
    CreateThing(3000, -2500, 0, 1, 7);
    ObjectListAppend(SectorSelection, first.sector);
    // The selection is now second, first, first. That gives one thing and then twice the three of
    // the first room, seven entries in all, with the three from the previous call dropped.
    ThingsInSelectedSectors(things);
    found.clear();
    for (PtrListNode* node = things.head; node != nullptr; node = node->next) {
        found.push_back(node->item);
    }
    EXPECT_EQ(found, (std::vector<void*>{inSecond, inFirst, alsoInFirst, lateInFirst, inFirst,
                                         alsoInFirst, lateInFirst}));
    ClearPtrList(things);
}

} // namespace
