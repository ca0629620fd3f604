// The stairs tool on levels built here: step heights and counts from the
// floor difference and the strip's depth with every record of a staircase
// checked, stairs in the void and inside a sector, an old line along a side
// edge taken over, and each refusal leaving the level as it was.
#include "tools/stairs.h"

#include "level/kaldo_config.h"
#include "level/map_queries.h"
#include "ui/graph_screen.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A box room (x1, y1)-(x2, y2) walled clockwise so each right side faces in;
// with `around`, its walls are two-sided with `around` on their left.
struct BoxRoom {
    Sector* sector;
    LineDef* walls[4]; // from (x1, y1): up the left side, along the top, down, along the bottom
};

BoxRoom BuildBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t floor, int16_t ceiling,
                 Sector* around = nullptr) {
    BoxRoom room{};
    room.sector =
        CreateSector(floor, ceiling, PadName8("FLOOR4_8"), PadName8("CEIL3_5"), 160, 0, 0);
    Vertex* v[4] = {CreateVertex(x1, y1), CreateVertex(x1, y2), CreateVertex(x2, y2),
                    CreateVertex(x2, y1)};
    for (int k = 0; k < 4; k++) {
        const char* middle = around != nullptr ? "-" : "STARTAN3";
        SideDef* right =
            CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8(middle), room.sector);
        SideDef* left = around != nullptr ? CreateSideDef(0, 0, PadName8("-"), PadName8("-"),
                                                          PadName8("-"), around)
                                          : nullptr;
        room.walls[k] =
            CreateLineDef(v[k], v[(k + 1) % 4], around != nullptr ? 4 : 1, 1, 0, right, left);
    }
    return room;
}

void ExpectSide(const SideDef* side, int16_t y, const std::string& upper, const std::string& lower,
                const std::string& middle, const Sector* sector) {
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->xOffset, 0);
    EXPECT_EQ(side->yOffset, y);
    EXPECT_EQ(side->upperTexture, upper);
    EXPECT_EQ(side->lowerTexture, lower);
    EXPECT_EQ(side->middleTexture, middle);
    EXPECT_EQ(side->sector, sector);
}

struct LevelCounts {
    uint16_t vertices, lines, sides, sectors;
    bool operator==(const LevelCounts&) const = default;
};

LevelCounts Counts() {
    return {LevelData.VertexCount, LevelData.LineDefCount, LevelData.SideDefCount,
            LevelData.SectorCount};
}

const std::string Dash = PadName8("-");

class StairsTest : public ToolMapTest {
  protected:
    void SetUp() override { SetUpTool(100, 64); }
    // Rooms A below y = 0 and B above y = gap, facing walls 200 long.
    void TwoRooms(int16_t gap, int16_t floorA, int16_t floorB, Sector* around = nullptr) {
        a = BuildBox(0, -200, 200, 0, floorA, 200, around);
        b = BuildBox(0, gap, 200, int16_t(gap + 200), floorB, 264, around);
        wallA = a.walls[1]; // (0, 0) -> (200, 0)
        wallB = b.walls[3]; // (200, gap) -> (0, gap)
    }
    void Select(LineDef* line) { ObjectListAppend(Selection, line); }
    // AutoStairs with the keys that answer its boxes.
    void Run(const std::string& script = "") {
        StartDialogScript(script);
        AutoStairs();
        FinishDialogScript();
        EXPECT_TRUE(HeadlessScriptDone());
    }
    // The right side of each step's wall pieces faces a sector of that floor.
    void ExpectStepFloors(int gap, const std::vector<int>& floors, int ceiling, int16_t step) {
        int n = int(floors.size());
        for (int i = 1; i <= n; i++) {
            SCOPED_TRACE(i);
            int y0 = int(std::nearbyint(double(gap) * (i - 1) / n));
            int y1 = int(std::nearbyint(double(gap) * i / n));
            LineDef* w = LineFromTo(36, y0, 36, y1);
            LineDef* v = LineFromTo(164, y1, 164, y0);
            ASSERT_NE(w, nullptr);
            ASSERT_NE(v, nullptr);
            const Sector* k = w->rightSide->sector;
            ASSERT_NE(k, nullptr);
            EXPECT_EQ(v->rightSide->sector, k);
            EXPECT_EQ(k->floorHeight, floors[size_t(i - 1)]);
            // In the void each ceiling climbs with its step from the first room's 200.
            EXPECT_EQ(k->ceilingHeight, ceiling < 0 ? 200 + step * i : ceiling);
            EXPECT_EQ(w->rightSide->yOffset, -step * (i - 1));
            EXPECT_EQ(v->rightSide->yOffset, -step * (i - 1));
            if (i < n) {
                LineDef* t = LineFromTo(36, y1, 164, y1);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->flags, 4);
                EXPECT_EQ(t->typeIndex, 1);
                ExpectSide(t->rightSide, 0, DefaultUpper, DefaultLower, Dash, k);
                ASSERT_NE(t->leftSide, nullptr);
                EXPECT_EQ(t->leftSide->sector->floorHeight, floors[size_t(i)]);
            }
        }
    }
    BoxRoom a{};
    BoxRoom b{};
    LineDef* wallA = nullptr;
    LineDef* wallB = nullptr;
};

TEST_F(StairsTest, FloorsZeroAnd64OverA128DeepStripGiveSevenStepsOf8InTheVoid) {
    TwoRooms(128, 0, 64);
    Select(wallA);
    Select(wallB);
    Run();
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(Selection.count, 0);
    EXPECT_EQ(LevelData.SectorCount, 2 + 7);
    EXPECT_EQ(LevelData.VertexCount, 8 + 4 + 12);
    EXPECT_EQ(LevelData.LineDefCount, 8 + 4 + 7 + 7 + 6);
    ExpectStepFloors(128, {8, 16, 24, 32, 40, 48, 56}, -1, 8);
    // The first wall piece: a new one-sided wall of the step.
    LineDef* w1 = LineFromTo(36, 0, 36, 18);
    EXPECT_EQ(w1->flags, 1);
    EXPECT_EQ(w1->leftSide, nullptr);
    ExpectSide(w1->rightSide, 0, Dash, Dash, DefaultWall,
               LineFromTo(164, 18, 164, 0)->rightSide->sector);
    // The openings: two-sided, the room's wall above and below the step.
    LineDef* l = LineFromTo(36, 0, 164, 0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->flags, 4);
    ExpectSide(l->rightSide, 0, DefaultWall, DefaultLower, Dash, a.sector);
    ExpectSide(l->leftSide, 0, DefaultWall, DefaultLower, Dash, w1->rightSide->sector);
    LineDef* m = LineFromTo(164, 128, 36, 128);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->flags, 4);
    ExpectSide(m->rightSide, 0, DefaultWall, DefaultLower, Dash, b.sector);
    EXPECT_EQ(m->leftSide->sector->floorHeight, 56);
    // Every step copies the first room's flats and light.
    const Sector* k1 = w1->rightSide->sector;
    EXPECT_EQ(k1->floorFlat, PadName8("FLOOR4_8"));
    EXPECT_EQ(k1->ceilingFlat, PadName8("CEIL3_5"));
    EXPECT_EQ(k1->light, 160);
}

TEST_F(StairsTest, StepHeightGrowsUntilTheStepsAreDeepEnough) {
    struct Case {
        int16_t floorA, floorB;
        std::vector<int> floors;
        int16_t step;
    };
    const Case cases[] = {
        {0, 64, {13, 26, 39, 52}, 13},
        {64, 0, {51, 38, 25, 12}, -13},
        {0, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
        // Two steps are the fewest that are built.
        {0, 24, {8, 16}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ObjectListClear(Selection);
        FreeLevel();
        ResetLevel();
        TwoRooms(64, c.floorA, c.floorB);
        Select(wallA);
        Select(wallB);
        Run();
        EXPECT_EQ(LevelData.SectorCount, 2 + c.floors.size());
        ExpectStepFloors(64, c.floors, -1, c.step);
    }
}

TEST_F(StairsTest, RefusalsLeaveTheLevelAsItWas) {
    struct Case {
        const char* name;
        int16_t gap, floorA, floorB;
    };
    const Case cases[] = {
        {"a step past 16", 64, 0, 128},
        {"one step of 16", 128, 0, 16},
        {"one step of 8", 128, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectListClear(Selection);
        FreeLevel();
        ResetLevel();
        TwoRooms(c.gap, c.floorA, c.floorB);
        Select(wallA);
        Select(wallB);
        LevelCounts before = Counts();
        ClearLevelModified();
        Run("wait 50\n" + ShotLine("stairs_refused.png") + "key ENTER");
        EXPECT_EQ(Counts(), before);
        EXPECT_EQ(wallA->endVertex->x, 200);
        EXPECT_EQ(wallB->endVertex->x, 0);
        EXPECT_FALSE(LevelModified);
    }
}

TEST_F(StairsTest, AStripInsideASectorKeepsTheCeilingAndJoinsTheSectorAround) {
    Sector* s = BuildBox(-100, -300, 300, 500, 0, 300).sector;
    TwoRooms(128, 0, 64, s);
    Select(wallA);
    Select(wallB);
    Run();
    EXPECT_EQ(LevelData.SectorCount, 3 + 7);
    ExpectStepFloors(128, {8, 16, 24, 32, 40, 48, 56}, 200, 8);
    for (int i = 1; i <= 7; i++) {
        SCOPED_TRACE(i);
        int y0 = int(std::nearbyint(128.0 * (i - 1) / 7));
        int y1 = int(std::nearbyint(128.0 * i / 7));
        for (LineDef* w : {LineFromTo(36, y0, 36, y1), LineFromTo(164, y1, 164, y0)}) {
            EXPECT_EQ(w->flags, 4);
            ExpectSide(w->rightSide, int16_t(-8 * (i - 1)), DefaultUpper, DefaultLower, Dash,
                       w->rightSide->sector);
            ExpectSide(w->leftSide, int16_t(-8 * (i - 1)), DefaultUpper, DefaultLower, Dash, s);
        }
    }
    // The openings keep the room's middle texture inside a sector.
    LineDef* l = LineFromTo(36, 0, 164, 0);
    EXPECT_EQ(l->flags, 4);
    ExpectSide(l->rightSide, 0, DefaultWall, DefaultLower, Dash, a.sector);
}

TEST_F(StairsTest, StripSidesFacingDifferentSectorsAreRefused) {
    Sector* s = BuildBox(-100, -300, 300, 500, 0, 300).sector;
    a = BuildBox(0, -200, 200, 0, 0, 200, s);
    b = BuildBox(0, 128, 200, 328, 64, 264); // in the void
    Select(a.walls[1]);
    Select(b.walls[3]);
    LevelCounts before = Counts();
    Run("key ENTER");
    EXPECT_EQ(Counts(), before);
    EXPECT_EQ(a.walls[1]->endVertex->x, 200);
    EXPECT_EQ(b.walls[3]->endVertex->x, 0);
}

TEST_F(StairsTest, SelectionsThatCannotMakeStairsGetTheirBoxes) {
    TwoRooms(128, 0, 64);
    Select(wallA);
    LevelCounts before = Counts();
    Run("wait 50\n" + ShotLine("stairs_one_line.png") + "key ENTER");
    EXPECT_EQ(Counts(), before);
    // A line with no sector on either side.
    Vertex* p = CreateVertex(500, 500);
    Vertex* q = CreateVertex(600, 500);
    LineDef* bare = CreateLineDef(p, q, 1, 1, 0, nullptr, nullptr);
    Select(bare);
    Run("key ENTER");
    EXPECT_EQ(LevelData.SectorCount, 2);
    ObjectListClear(Selection);
    Run("key ENTER");
    EXPECT_EQ(LevelData.SectorCount, 2);
}

TEST_F(StairsTest, WholeLinesTakeOverAnOldLineAlongASideEdge) {
    TwoRooms(128, 0, 64);
    // A room C west of the strip, and an old line x = 0 from (0, 0) up to
    // (0, 128) whose right side gave the strip a sector X of its own.
    Sector* c = CreateSector(0, 128, PadName8("FLAT1"), PadName8("CEIL1_1"), 100, 0, 0);
    Sector* x = CreateSector(0, 128, PadName8("FLAT1"), PadName8("CEIL1_1"), 100, 0, 0);
    LineDef* old = CreateLineDef(wallA->startVertex, wallB->endVertex, 4, 1, 0,
                                 CreateSideDef(0, 0, Dash, Dash, Dash, x),
                                 CreateSideDef(0, 0, Dash, Dash, Dash, c));
    (void)old;
    Select(wallA);
    Select(wallB);
    StartDialogScript("shift on\n");
    FinishDialogScript();
    Run("shift off");
    // X is gone; the western wall pieces have C on their left and are two-sided.
    EXPECT_FALSE(SectorExists(x));
    EXPECT_EQ(LevelData.SectorCount, 3 + 7);
    for (int i = 1; i <= 7; i++) {
        SCOPED_TRACE(i);
        int y0 = int(std::nearbyint(128.0 * (i - 1) / 7));
        int y1 = int(std::nearbyint(128.0 * i / 7));
        LineDef* w = LineFromTo(0, y0, 0, y1);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->leftSide, nullptr);
        EXPECT_EQ(w->leftSide->sector, c);
        EXPECT_EQ(w->flags & 4, 4);
        EXPECT_EQ(w->rightSide->sector->floorHeight, 8 * i);
        // The eastern pieces stay one-sided walls.
        LineDef* v = LineFromTo(200, y1, 200, y0);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->leftSide, nullptr);
    }
    // The whole walls are the openings: not split.
    EXPECT_EQ(wallA->endVertex->x, 200);
    EXPECT_EQ(LineFromTo(0, 0, 200, 0), wallA);
}

TEST_F(StairsTest, AttachedSidesAndDepths) {
    TwoRooms(128, 0, 64);
    EXPECT_EQ(AttachedSide(wallA, 2), 1);
    EXPECT_EQ(AttachedSide(wallA, 1), 1);
    EXPECT_EQ(AttachedFloorHeight(wallB, 2), 64);
    EXPECT_FALSE(StairDepthFits(5)); // no strip outside FitStairs
}

} // namespace
