#include "level/real_geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "level/line_grid.h"
#include "tests/drivers/seeded_numbers.h"
#include "tests/level/test_level.h"

namespace {

class RayTest : public LevelTest {
  protected:
    LineDef* Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Sector* right = nullptr) {
        SideDef* side = nullptr;
        if (right != nullptr) {
            side = CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), right);
        }
        return CreateLineDef(CreateVertex(x1, y1), CreateVertex(x2, y2), 1, 1, 0, side, nullptr);
    }
    Sector* NewSector() {
        return CreateSector(0, 128, TestName8("FLOOR4_8"), TestName8("CEIL3_5"), 160, 0, 0);
    }
};

TEST_F(RayTest, MapExtentAndLineBox) {
    MapBox box{1, 2, 3, 4};
    MapExtent(box); // no vertices: untouched
    EXPECT_EQ(box.minX, 1);
    EXPECT_EQ(box.maxY, 4);
    CreateVertex(5, -7);
    CreateVertex(-3, 20);
    CreateVertex(9, 0);
    MapExtent(box);
    EXPECT_EQ(box.minX, -3);
    EXPECT_EQ(box.minY, -7);
    EXPECT_EQ(box.maxX, 9);
    EXPECT_EQ(box.maxY, 20);
    LineDef* line = Line(40, -2, -8, 30);
    LineBox(line, box);
    EXPECT_EQ(box.minX, -8);
    EXPECT_EQ(box.minY, -2);
    EXPECT_EQ(box.maxX, 40);
    EXPECT_EQ(box.maxY, 30);
}

TEST_F(RayTest, EveryWallOfASquareRoomFacesTheRoom) {
    TestRoom room = BuildTestRoom(0, 0, 128, 128);
    MapBox box{};
    MapExtent(box);
    struct Case {
        int wall;
        int opposite;
        int16_t hitX, hitY;
    };
    // Walls run clockwise, so their right sides (1) face into the room; each
    // wall's own box edge is skipped and the ray meets the opposite wall.
    const Case cases[] = {{0, 2, 128, 64}, {1, 3, 64, 0}, {2, 0, 0, 64}, {3, 1, 64, 128}};
    for (const Case& c : cases) {
        int16_t x = 0;
        int16_t y = 0;
        EXPECT_EQ(NearestLineAlongRay(room.walls[c.wall], 1, box, x, y), room.walls[c.opposite])
            << c.wall;
        EXPECT_EQ(x, c.hitX) << c.wall;
        EXPECT_EQ(y, c.hitY) << c.wall;
        EXPECT_EQ(SectorFacingSide(room.sector, room.walls[c.wall], 1, box), room.sector);
        // Outward the ray finds no box edge on that side.
        EXPECT_EQ(NearestLineAlongRay(room.walls[c.wall], 2, box, x, y), nullptr);
        EXPECT_EQ(SectorFacingSide(room.sector, room.walls[c.wall], 2, box), nullptr);
    }
}

TEST_F(RayTest, NearestOfSeveralAndTiesKeepListOrder) {
    Sector* far = NewSector();
    Sector* near = NewSector();
    LineDef* source = Line(0, 0, 0, 100); // ray east along y = 50
    Line(90, 0, 90, 100, far);            // met first in list order, but further away
    LineDef* first = Line(40, 0, 40, 100, near);
    Line(40, 10, 40, 90); // crossed at the same point, later in the list
    Line(60, 60, 80, 90); // above the ray: not crossed
    MapBox box{0, 0, 100, 100};
    int16_t x = 0;
    int16_t y = 0;
    EXPECT_EQ(NearestLineAlongRay(source, 1, box, x, y), first);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
    // The nearest line is drawn upward: its right side faces east, away from
    // the source, and it has no left side.
    EXPECT_EQ(SectorFacingSide(near, source, 1, box), nullptr);
    EXPECT_EQ(SectorFacingSide(far, source, 1, box), nullptr);
}

TEST_F(RayTest, FacingSideIsTheHitLinesSideTowardTheRay) {
    Sector* room = NewSector();
    LineDef* source = Line(0, 0, 0, 100);
    // Drawn upward, so its right side faces east, away from the ray; its left
    // side faces the source.
    LineDef* wall = Line(50, 0, 50, 100, room);
    MapBox box{0, 0, 100, 100};
    EXPECT_EQ(SectorFacingSide(room, source, 1, box), nullptr);
    wall->leftSide = CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), room);
    EXPECT_EQ(SectorFacingSide(room, source, 1, box), room);
}

TEST_F(RayTest, RayThroughAVertex) {
    Sector* inner = NewSector();
    Sector* other = NewSector();
    LineDef* source = Line(0, 0, 0, 128); // ray east along y = 64
    // Two lines meet at (100, 64), exactly on the ray.
    Line(100, 64, 110, 100, inner);
    Line(110, 30, 100, 64, inner);
    MapBox box{0, 0, 128, 128};
    int16_t x = 0;
    int16_t y = 0;
    EXPECT_NE(NearestLineAlongRay(source, 1, box, x, y), nullptr);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 64);
    EXPECT_EQ(SectorFacingSide(inner, source, 1, box), inner);
    EXPECT_EQ(SectorFacingSide(other, source, 1, box), nullptr);
}

// Each crossing found shortens the ray to it, rounded to the map, and the
// lines after it in list order are tested against the shortened ray: a far
// line listed first bends the ray onto the end of a nearer line that lies
// a fraction of a unit beside the ray as first cast. The grid must come to
// the same line as the walk of the whole list.
TEST_F(RayTest, AShortenedRayBendsOntoTheLinesAfterIt) {
    LineDef* far = Line(64, -64, 96, -64);
    LineDef* beside = Line(208, -120, 196, -108);
    LineDef* crossed = Line(120, -92, 148, -88);
    LineDef* source = Line(240, -116, 236, -128);
    MapBox box{-3520, -2608, 4928, 3116};
    // Along the list, then through the grid.
    auto expectMeets = [&](LineDef* expected, int16_t atX, int16_t atY) {
        for (bool grid : {false, true}) {
            if (grid) {
                BuildLineGrid();
            }
            int16_t x = 0;
            int16_t y = 0;
            EXPECT_EQ(NearestLineAlongRay(source, 1, box, x, y), expected) << grid;
            EXPECT_EQ(x, atX) << grid;
            EXPECT_EQ(y, atY) << grid;
            FreeLineGrid();
        }
    };
    expectMeets(beside, 196, -108);
    // Listed after the nearer lines, the far line no longer bends the ray.
    Line(64, -64, 96, -64);
    DeleteLineDef(far);
    expectMeets(crossed, 140, -89);
}

// Every ray of a seeded jumble of lines (lines on a coarse lattice, so rays
// along the axes meet vertices and equal crossings, and slanted ones) meets
// the same line at the same point through the grid as along the list. In the
// second jumble the slanted lines are long, so that most rays pass walls
// crossing their whole band, beyond which only lower-numbered lines are
// gathered, with bent rays among them. In the third the long lines run
// nearly along the rays of the short slanted ones, so that a wall crosses
// the band over several cells and lines cross the ray before it leaves it.
struct Jumble {
    uint32_t seed;
    int lines;
    int slantedReach; // the longest slanted line's extent along each axis
    bool shallow;     // short lines along (2, 1), long ones nearly along (-1, 2)
};

class JumbleRayTest : public RayTest, public ::testing::WithParamInterface<Jumble> {};

TEST_P(JumbleRayTest, TheGridMeetsWhatTheListWalkMeets) {
    SeededNumbers next(GetParam().seed);
    const int reach = GetParam().slantedReach;
    for (int k = 0; k < GetParam().lines; k++) {
        int16_t x1 = int16_t(next(40) * 64 - 1280);
        int16_t y1 = int16_t(next(40) * 64 - 1280);
        int16_t x2 = x1;
        int16_t y2 = y1;
        if (GetParam().shallow) {
            int run = k % 3 == 2 ? 150 + next(reach) : 8 + next(32);
            int twist = k % 3 == 2 ? next(121) - 60 : 0;
            x2 = int16_t(k % 3 == 2 ? x1 - run + twist : x1 + 2 * run);
            y2 = int16_t(k % 3 == 2 ? y1 + 2 * run : y1 + run);
            Line(x1, y1, x2, y2);
            continue;
        }
        switch (k % 3) {
        case 0:
            x2 = int16_t(x1 + (next(6) + 1) * 64);
            break;
        case 1:
            y2 = int16_t(y1 + (next(6) + 1) * 64);
            break;
        default:
            x2 = int16_t(x1 + next(2 * reach) - reach);
            y2 = int16_t(y1 + next(2 * reach) - reach + 1);
            break;
        }
        Line(x1, y1, x2, y2);
    }
    MapBox box{};
    MapExtent(box);
    struct Met {
        LineDef* line;
        int16_t x;
        int16_t y;
    };
    std::vector<Met> walked;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        for (int side : {1, 2}) {
            Met met{nullptr, 0, 0};
            met.line = NearestLineAlongRay(line, side, box, met.x, met.y);
            walked.push_back(met);
        }
    }
    BuildLineGrid();
    size_t k = 0;
    int met = 0;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        for (int side : {1, 2}) {
            int16_t x = 0;
            int16_t y = 0;
            LineDef* hit = NearestLineAlongRay(line, side, box, x, y);
            const Met& expected = walked[k++];
            ASSERT_EQ(hit, expected.line) << line->number << " side " << side;
            EXPECT_EQ(x, expected.x) << line->number << " side " << side;
            EXPECT_EQ(y, expected.y) << line->number << " side " << side;
            met += hit != nullptr;
        }
    }
    FreeLineGrid();
    EXPECT_GT(met, GetParam().lines); // most rays meet something
}

INSTANTIATE_TEST_SUITE_P(Jumbles, JumbleRayTest,
                         ::testing::Values(Jumble{12345, 600, 350, false},
                                           Jumble{777, 900, 1500, false},
                                           Jumble{4242, 900, 500, true}),
                         [](const ::testing::TestParamInfo<Jumble>& info) {
                             if (info.param.shallow) {
                                 return "ShallowWalls";
                             }
                             return info.param.slantedReach > 1000 ? "LongWalls" : "ShortLines";
                         });

// The grid's tables, against the lines themselves: each cell lists every
// line whose box touches it, in list order, with its lowest number beside
// it, each block the lowest of its cells, and the entries by number.
TEST_F(RayTest, TheGridsTablesHoldWhatTheirLinesSay) {
    SeededNumbers next(4242);
    // Enough cells for several blocks each way.
    for (int k = 0; k < 2000; k++) {
        int16_t x1 = int16_t(next(24000) - 12000);
        int16_t y1 = int16_t(next(16000) - 8000);
        Line(x1, y1, int16_t(x1 + next(600) - 300), int16_t(y1 + next(600) - 300));
    }
    BuildLineGrid();
    ASSERT_TRUE(LineGridReady());
    const LineGridShape shape = LineGridPlacing();
    const LineGridCells cells = LineGridCellTable();
    std::vector<uint16_t> blockLowest;
    int blockColumns = (shape.columns + LineGridBlock - 1) / LineGridBlock;
    int blockRows = (shape.rows + LineGridBlock - 1) / LineGridBlock;
    ASSERT_EQ(cells.blockColumns, blockColumns);
    ASSERT_GE(blockColumns * blockRows, 6);
    blockLowest.assign(size_t(blockColumns * blockRows), NoGridLine);
    for (int r = 0; r < shape.rows; r++) {
        for (int c = 0; c < shape.columns; c++) {
            size_t cell = size_t(r * shape.columns + c);
            std::vector<int> expected;
            for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
                int16_t lowX = std::min(line->startVertex->x, line->endVertex->x);
                int16_t highX = std::max(line->startVertex->x, line->endVertex->x);
                int16_t lowY = std::min(line->startVertex->y, line->endVertex->y);
                int16_t highY = std::max(line->startVertex->y, line->endVertex->y);
                if (LineGridColumn(lowX) <= c && c <= LineGridColumn(highX) &&
                    LineGridRow(lowY) <= r && r <= LineGridRow(highY)) {
                    expected.push_back(line->number);
                }
            }
            std::vector<int> listed;
            for (uint32_t k = cells.start[cell]; k < cells.start[cell + 1]; k++) {
                const GridLine& e = cells.entries[k];
                listed.push_back(e.number);
                // Each entry's extent along both axes beside it.
                const GridSpan& span = cells.spans[k];
                EXPECT_EQ(span.low[0], std::min(e.x1, e.x2));
                EXPECT_EQ(span.low[1], std::min(e.y1, e.y2));
                EXPECT_EQ(span.low[0] + span.span[0], std::max(e.x1, e.x2));
                EXPECT_EQ(span.low[1] + span.span[1], std::max(e.y1, e.y2));
            }
            ASSERT_EQ(listed, expected) << "cell " << c << ", " << r;
            uint16_t lowest = expected.empty() ? NoGridLine : uint16_t(expected.front());
            EXPECT_EQ(cells.lowest[cell], lowest);
            uint16_t& block =
                blockLowest[size_t((r / LineGridBlock) * blockColumns + c / LineGridBlock)];
            block = std::min(block, lowest);
        }
    }
    for (size_t b = 0; b < blockLowest.size(); b++) {
        EXPECT_EQ(cells.blockLowest[b], blockLowest[b]) << "block " << b;
    }
    for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        const GridLine& e = cells.byNumber[size_t(line->number)];
        EXPECT_EQ(e.number, line->number);
        EXPECT_EQ(e.x1, line->startVertex->x);
        EXPECT_EQ(e.y2, line->endVertex->y);
    }
    FreeLineGrid();
}

} // namespace
