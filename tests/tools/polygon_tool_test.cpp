// The polygon template and tool on small levels built here: corner places for
// odd and even counts, the keys that turn, stretch and resize the outline,
// building each kind with every record checked, the attaching of what lies
// inside, and ESC leaving the level and the kept template as they were.
#include "tools/polygon_tool.h"

#include "editor/screen_layout.h"
#include "level/kaldo_config.h"
#include "level/map_queries.h"
#include "level/view_state.h"
#include "platform/speaker.h"
#include "ui/graph_screen.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The first corner sits at 90 degrees for an odd count and half a step further on for an even one.
// With 5 corners the second is at 90 + 72 = 162 degrees, giving x = 362 * cos 162 = -344.28. With
// 8 the first is at 90 + 22.5 = 112.5 degrees, giving x = -138.53.
TEST(PolygonTemplateTest, CornersStartStraightUpForOddCountsAndFlatBottomForEven) {
    struct Case {
        int16_t corners;
        double x1, y1; // corner 1
        double x2, y2; // corner 2
    };
    const Case cases[] = {
        {3, 0, 362, -313.501, -181},
        {5, 0, 362, -344.2825, 111.8645},
        {4, -255.973, 255.973, -255.973, -255.973},
        {8, -138.5316, 334.4444, -334.4444, 138.5316},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corners);
        // The count and the template are globals, so the count must be set before the build that
        // reads it, and both outlive the test.
        PolygonCorners = c.corners;
        BuildPolygonTemplate();
        EXPECT_EQ(PolygonRadius, 362);
        EXPECT_NEAR(PolygonTemplate[0].x, c.x1, 0.001);
        EXPECT_NEAR(PolygonTemplate[0].y, c.y1, 0.001);
        EXPECT_NEAR(PolygonTemplate[1].x, c.x2, 0.001);
        EXPECT_NEAR(PolygonTemplate[1].y, c.y2, 0.001);
        // Every corner lies on the circle, anticlockwise after the one before.
        for (int k = 0; k < c.corners; k++) {
            const PolygonCorner& a = PolygonTemplate[k];
            // The modulo pairs the last corner with the first, so the closing side is checked too.
            const PolygonCorner& b = PolygonTemplate[(k + 1) % c.corners];
            EXPECT_NEAR(std::hypot(a.x, a.y), 362.0, 1e-9);
            // The cross product of two neighbouring corners is positive only when the second lies
            // less than half a turn anticlockwise from the first. Even the widest step, 120
            // degrees for a triangle, meets that.
            EXPECT_GT(a.x * b.y - a.y * b.x, 0.0);
        }
    }
}

// The radius of 362 is what makes this work: a square's side is the radius times the root of 2,
// 362 * 1.41421 = 511.945. That is why the side is compared with a tolerance of 0.1 and each
// coordinate, 255.973, only after rounding to 256.
TEST(PolygonTemplateTest, FourCornersMakeASquareWithSidesOf512) {
    PolygonCorners = 4;
    BuildPolygonTemplate();
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(std::nearbyint(std::fabs(PolygonTemplate[k].x)), 256);
        EXPECT_EQ(std::nearbyint(std::fabs(PolygonTemplate[k].y)), 256);
    }
    EXPECT_NEAR(std::hypot(PolygonTemplate[0].x - PolygonTemplate[1].x,
                           PolygonTemplate[0].y - PolygonTemplate[1].y),
                512.0, 0.1);
}

TEST(PolygonTemplateTest, ACountOutsideThreeToSixtyFourIsHeldToTheRange) {
    PolygonCorners = 2;
    BuildPolygonTemplate();
    // The build writes the held count back to the global, so later readers see 3 and not the 2
    // that was asked for.
    EXPECT_EQ(PolygonCorners, 3);
    EXPECT_NEAR(PolygonTemplate[0].y, 362.0, 1e-9);
    PolygonCorners = 200;
    BuildPolygonTemplate();
    EXPECT_EQ(PolygonCorners, 64);
    // Index 63 is the last corner of the largest polygon, so this shows that the template is
    // filled right up to the upper limit.
    EXPECT_NEAR(std::hypot(PolygonTemplate[63].x, PolygonTemplate[63].y), 362.0, 1e-9);
    // Leaves the shared template at eight corners, the count the tool fixture also starts from,
    // instead of the 64 forced above.
    PolygonCorners = 8;
    BuildPolygonTemplate();
}

// A square room (x1, y1)-(x2, y2) walled clockwise so each right side faces in.
Sector* BuildSquareRoom(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t floor,
                        int16_t ceiling, const char* flat, int16_t light) {
    // The 9 and 5 are deliberately not zero: the nesting test expects special and tag of 0 on the
    // new sector, which would prove nothing if the room around it had zeros as well.
    Sector* room = CreateSector(floor, ceiling, PadName8(flat), PadName8("CEIL1_1"), light, 9, 5);
    // Up the left edge, along the top, down the right edge and back. Reversing this order would
    // turn the right sides outward and the room would no longer enclose its sector.
    Vertex* v[4] = {CreateVertex(x1, y1), CreateVertex(x1, y2), CreateVertex(x2, y2),
                    CreateVertex(x2, y1)};
    for (int k = 0; k < 4; k++) {
        SideDef* side = CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("BROWN1"), room);
        CreateLineDef(v[k], v[(k + 1) % 4], 1, 1, 0, side, nullptr);
    }
    return room;
}

// The vertex numbered n (1-based).
Vertex* VertexNumber(int n) {
    // Walks the list from its head, since vertices are found by their number field and not by
    // position. The result is null when no vertex has that number, and the tests dereference it
    // directly, so they check the counts first or rely on records they built.
    Vertex* v = LevelData.VertexHead;
    while (v != nullptr && v->number != n) {
        v = v->next;
    }
    return v;
}

LineDef* LineNumber(int n) {
    LineDef* l = LevelData.LineDefHead;
    while (l != nullptr && l->number != n) {
        l = l->next;
    }
    return l;
}

// A small two-sided box (-50, -50)-(50, 50) inside `around`: right sides face
// the box's own sector, left sides face `around`.
std::vector<LineDef*> BuildInnerBox(Sector* around, Sector*& small) {
    // Handed back through the reference parameter, because the return value is taken by the four
    // lines. The sector is created after the room's, so it is the list's tail until the tool adds
    // another.
    small = CreateSector(16, 128, PadName8("FLAT1"), PadName8("CEIL1_1"), 100, 0, 0);
    Vertex* v[4] = {CreateVertex(-50, -50), CreateVertex(-50, 50), CreateVertex(50, 50),
                    CreateVertex(50, -50)};
    std::vector<LineDef*> box;
    for (int k = 0; k < 4; k++) {
        SideDef* right =
            CreateSideDef(0, 0, PadName8("-"), PadName8("STEP1"), PadName8("-"), small);
        SideDef* left =
            CreateSideDef(0, 0, PadName8("-"), PadName8("STEP1"), PadName8("-"), around);
        // Flag 4 marks the line two-sided, matching the sidedef on each side. The walls run in the
        // same clockwise order as the room's, which puts the box's own sector on the right.
        box.push_back(CreateLineDef(v[k], v[(k + 1) % 4], 4, 1, 0, right, left));
    }
    return box;
}

class PolygonToolTest : public ToolMapTest {
  protected:
    void SetUp() override {
        SetUpTool(0, 0);
        // A skip inside SetUpTool only returns from that function, so without this check the
        // set-up would carry on for a test that is not going to run.
        if (IsSkipped()) {
            return;
        }
        // With snap on, the polygon's centre would be rounded to the snap size and the exact
        // coordinates expected below would not hold. Kind and corner count are reset as well,
        // because the tool keeps both from one run to the next.
        UseSnap = false;
        PolygonType = PolygonNormal;
        UseCorners(8);
    }
    void UseCorners(int16_t n) {
        // Rebuilding also brings the radius back to 362, so a test that calls this after a
        // resizing run starts from the standard outline again.
        PolygonCorners = n;
        BuildPolygonTemplate();
    }
    // The mouse on map point (0, 0) (the view's centre), the keys, then the
    // rest of the script.
    void Run(const std::string& keys) {
        // A move at the start of the keys passed in replaces this one, which is how the snap and
        // outline tests choose another mouse position. The keys must end with something that
        // leaves the tool, such as ENTER, ESC or a click.
        std::string script = "move " + std::to_string(MapAreaRect.x1 + MapAreaHalfWidth) + " " +
                             std::to_string(MapAreaRect.y1 + MapAreaHalfHeight) + "\n" + keys;
        StartDialogScript(script);
        PolygonTool();
        FinishDialogScript();
        // Catches a tool that returns too early: any steps after that point would still be waiting
        // in the script.
        EXPECT_TRUE(HeadlessScriptDone());
    }
    void ExpectVertices(const std::vector<std::pair<int, int>>& points) {
        // A failed assertion returns from this helper only, not from the calling test. It stops
        // the loop below from dereferencing a null vertex when there are fewer vertices than
        // expected.
        ASSERT_EQ(LevelData.VertexCount, points.size());
        for (size_t k = 0; k < points.size(); k++) {
            SCOPED_TRACE(k);
            Vertex* v = VertexNumber(int(k) + 1);
            EXPECT_EQ(v->x, points[k].first);
            EXPECT_EQ(v->y, points[k].second);
        }
    }
};

TEST_F(PolygonToolTest, ThreeCornerVerticesAtTheOriginGiveTheTemplatePointsOnly) {
    UseCorners(3);
    Run("key V\nkey ENTER");
    // Template coordinates are rounded to the nearest whole unit, so -313.501 becomes -314.
    ExpectVertices({{0, 362}, {-314, -181}, {314, -181}});
    EXPECT_EQ(LevelData.LineDefCount, 0);
    EXPECT_EQ(LevelData.SideDefCount, 0);
    EXPECT_EQ(LevelData.SectorCount, 0);
    EXPECT_EQ(PolygonType, PolygonVertices);
    EXPECT_TRUE(LevelModified);
}

TEST_F(PolygonToolTest, NormalPolygonInTheVoidIsASectorOfOneSidedWallsWithTheConfigDefaults) {
    UseCorners(4);
    Run("wait 50\ndown left\nwait 50\nup left\nwait 50");
    ExpectVertices({{-256, 256}, {-256, -256}, {256, -256}, {256, 256}});
    ASSERT_EQ(LevelData.SectorCount, 1);
    Sector* n = LevelData.SectorHead;
    EXPECT_EQ(n->floorHeight, NewFloorHeight);
    EXPECT_EQ(n->ceilingHeight, NewCeilingHeight);
    EXPECT_EQ(n->floorFlat, NewFloorFlat);
    EXPECT_EQ(n->ceilingFlat, NewCeilingFlat);
    EXPECT_EQ(n->light, NewBrightness);
    EXPECT_EQ(n->special, 0);
    EXPECT_EQ(n->tag, 0);
    ASSERT_EQ(LevelData.LineDefCount, 4);
    ASSERT_EQ(LevelData.SideDefCount, 4);
    for (int k = 1; k <= 4; k++) {
        SCOPED_TRACE(k);
        LineDef* line = LineNumber(k);
        // From corner k + 1 back to corner k: the right side faces inward.
        EXPECT_EQ(line->startVertex, VertexNumber(k % 4 + 1));
        EXPECT_EQ(line->endVertex, VertexNumber(k));
        EXPECT_EQ(line->flags, 1);
        EXPECT_EQ(line->typeIndex, 1);
        EXPECT_EQ(line->tag, 0);
        EXPECT_EQ(line->leftSide, nullptr);
        ASSERT_NE(line->rightSide, nullptr);
        EXPECT_EQ(line->rightSide->sector, n);
        EXPECT_EQ(line->rightSide->upperTexture, PadName8("-"));
        EXPECT_EQ(line->rightSide->lowerTexture, PadName8("-"));
        EXPECT_EQ(line->rightSide->middleTexture, DefaultWall);
        EXPECT_EQ(line->rightSide->xOffset, 0);
        EXPECT_EQ(line->rightSide->yOffset, 0);
    }
    EXPECT_EQ(PolygonType, PolygonNormal);
}

TEST_F(PolygonToolTest, NormalPolygonInsideASectorIsNestedWithTheSectorsHeightsAndFlats) {
    UseCorners(4);
    Sector* e = BuildSquareRoom(-1000, -1000, 1000, 1000, 24, 200, "FLAT5", 144);
    Run("key ENTER");
    ASSERT_EQ(LevelData.SectorCount, 2);
    // New sectors are appended, so the tail is the polygon's and the head is still the room's.
    Sector* n = LevelData.SectorTail;
    EXPECT_EQ(n->floorHeight, 24);
    EXPECT_EQ(n->ceilingHeight, 200);
    EXPECT_EQ(n->floorFlat, PadName8("FLAT5"));
    EXPECT_EQ(n->ceilingFlat, PadName8("CEIL1_1"));
    EXPECT_EQ(n->light, 144);
    EXPECT_EQ(n->special, 0);
    EXPECT_EQ(n->tag, 0);
    ASSERT_EQ(LevelData.LineDefCount, 8);
    // Four sides for the room's one-sided walls plus two for each of the four new lines.
    ASSERT_EQ(LevelData.SideDefCount, 12);
    for (int k = 1; k <= 4; k++) {
        SCOPED_TRACE(k);
        LineDef* line = LineNumber(4 + k);
        // Unlike in the void, these lines follow the template anticlockwise, so right sides face
        // out to the room and left sides face into the new sector. Numbers are shifted by the
        // room's four records: for k = 4 the line runs from vertex 8 to 4 + 0 + 1 = 5.
        EXPECT_EQ(line->startVertex, VertexNumber(4 + k));
        EXPECT_EQ(line->endVertex, VertexNumber(4 + k % 4 + 1));
        EXPECT_EQ(line->flags, 4);
        EXPECT_EQ(line->typeIndex, 1);
        for (SideDef* side : {line->rightSide, line->leftSide}) {
            ASSERT_NE(side, nullptr);
            EXPECT_EQ(side->upperTexture, DefaultUpper);
            EXPECT_EQ(side->lowerTexture, DefaultLower);
            EXPECT_EQ(side->middleTexture, PadName8("-"));
        }
        EXPECT_EQ(line->rightSide->sector, e);
        EXPECT_EQ(line->leftSide->sector, n);
    }
    EXPECT_EQ(PolygonType, PolygonNormal);
}

TEST_F(PolygonToolTest, PillarIsAHoleOfOneSidedWallsFacingTheSectorAround) {
    UseCorners(4);
    Sector* e = BuildSquareRoom(-1000, -1000, 1000, 1000, 0, 128, "FLAT5", 144);
    Run("key P\nkey ENTER");
    // No sector is added: the inside of a pillar is solid, and its four lines carry just the right
    // sides that belong to the room.
    EXPECT_EQ(LevelData.SectorCount, 1);
    ASSERT_EQ(LevelData.LineDefCount, 8);
    ASSERT_EQ(LevelData.SideDefCount, 8);
    for (int k = 1; k <= 4; k++) {
        LineDef* line = LineNumber(4 + k);
        EXPECT_EQ(line->startVertex, VertexNumber(4 + k));
        EXPECT_EQ(line->endVertex, VertexNumber(4 + k % 4 + 1));
        EXPECT_EQ(line->flags, 1);
        EXPECT_EQ(line->leftSide, nullptr);
        EXPECT_EQ(line->rightSide->sector, e);
        EXPECT_EQ(line->rightSide->middleTexture, DefaultWall);
    }
    EXPECT_EQ(PolygonType, PolygonPillar);
}

TEST_F(PolygonToolTest, PillarOutsideEverySectorIsBuiltAsANormalPolygon) {
    UseCorners(4);
    // The room is far from the mouse at the origin, so the level has a sector but none that
    // surrounds the outline.
    BuildSquareRoom(2000, 2000, 2500, 2500, 0, 128, "FLAT5", 144);
    Run("key P\nkey ENTER");
    ASSERT_EQ(LevelData.SectorCount, 2);
    EXPECT_EQ(LevelData.SectorTail->floorFlat, NewFloorFlat);
    EXPECT_EQ(LineNumber(5)->rightSide->sector, LevelData.SectorTail);
    EXPECT_EQ(LineNumber(5)->startVertex, VertexNumber(6));
    // The fallback is also kept as the tool's kind, so the next run starts as a normal polygon and
    // not as a pillar.
    EXPECT_EQ(PolygonType, PolygonNormal);
}

TEST_F(PolygonToolTest, PillarAroundASmallSectorTakesItsSidesOffTheSectorAround) {
    UseCorners(4);
    Sector* e = BuildSquareRoom(-1000, -1000, 1000, 1000, 0, 128, "FLAT5", 144);
    Sector* small = nullptr;
    // The mouse at (0, 0) falls inside this box, so the sector under the mouse is not the one that
    // surrounds the outline. The sides that change are still those that faced the room.
    std::vector<LineDef*> box = BuildInnerBox(e, small);
    Run("key P\nkey ENTER");
    for (LineDef* line : box) {
        EXPECT_EQ(line->rightSide->sector, small);
        ASSERT_NE(line->leftSide, nullptr);
        // The sidedef record stays attached to the line and only loses its sector, as nothing but
        // solid pillar now lies on that side.
        EXPECT_EQ(line->leftSide->sector, nullptr);
        // Normalised as one-sided: impassable, not two-sided, a wall texture.
        EXPECT_EQ(line->flags, 1);
        EXPECT_EQ(line->rightSide->middleTexture, DefaultWall);
    }
    // The room's own walls lie outside the pillar and keep e.
    for (int k = 1; k <= 4; k++) {
        EXPECT_EQ(LineNumber(k)->rightSide->sector, e);
    }
}

TEST_F(PolygonToolTest, NestedPolygonTakesOverTheSidesOfASectorInsideThatFacedTheRoom) {
    UseCorners(4);
    Sector* e = BuildSquareRoom(-1000, -1000, 1000, 1000, 0, 128, "FLAT5", 144);
    Sector* small = nullptr;
    std::vector<LineDef*> box = BuildInnerBox(e, small);
    Run("key ENTER");
    Sector* n = LevelData.SectorTail;
    // Without a new sector the tail would still be the box's own, and the checks below would
    // compare against the wrong one.
    ASSERT_NE(n, small);
    for (LineDef* line : box) {
        EXPECT_EQ(line->rightSide->sector, small);
        EXPECT_EQ(line->leftSide->sector, n);
        EXPECT_EQ(line->flags, 4);
    }
}

TEST_F(PolygonToolTest, NormalPolygonAroundTwoFreeStandingSectorsMakesThemIslands) {
    UseCorners(4);
    // Both rooms fit within the square's reach of 256 and leave the origin between them in the
    // void, so the polygon takes the configured defaults and not a room's flats.
    Sector* a = BuildSquareRoom(-200, -100, -100, 100, 0, 128, "FLAT5", 144);
    Sector* b = BuildSquareRoom(100, -100, 200, 100, 0, 128, "FLAT5", 144);
    Run("key ENTER");
    ASSERT_EQ(LevelData.SectorCount, 3);
    Sector* n = LevelData.SectorTail;
    EXPECT_EQ(n->floorFlat, NewFloorFlat);
    for (int k = 1; k <= 8; k++) {
        SCOPED_TRACE(k);
        LineDef* line = LineNumber(k);
        EXPECT_EQ(line->rightSide->sector, k <= 4 ? a : b);
        ASSERT_NE(line->leftSide, nullptr);
        EXPECT_EQ(line->leftSide->sector, n);
        EXPECT_EQ(line->leftSide->upperTexture, PadName8("-"));
        EXPECT_EQ(line->leftSide->lowerTexture, PadName8("-"));
        EXPECT_EQ(line->leftSide->middleTexture, PadName8("-"));
        EXPECT_EQ(line->flags & 4, 4);
        EXPECT_EQ(line->flags & 1, 0);
    }
    // Eight sides of the two rooms, eight left sides added to their walls, and four for the
    // polygon's own one-sided walls.
    EXPECT_EQ(LevelData.SideDefCount, 8 + 8 + 4);
}

TEST_F(PolygonToolTest, KeysReshapeTheTemplateWithinTheirLimits) {
    struct Case {
        int16_t corners;
        const char* keys;
        std::vector<std::pair<int, int>> points; // the vertices built (type Vertices)
        uint16_t radius;
    };
    // The size keys work by a factor of 1.1. UP divides y: 255.973 / 1.1 = 232.7, stored as 233,
    // and the radius becomes hypot(255.973, 232.7) = 345.9, stored as 346. The turning step starts
    // at 11.25 degrees in each run: two presses of S give 45, and further ones stop at 90, which
    // is why five presses followed by Z make a quarter turn. Three presses of A reach 1.40625 and
    // the last two do nothing.
    const Case cases[] = {
        // Corner counts: INSERT at 64 and DELETE at 3 change nothing.
        {3, "key DELETE\n", {{0, 362}, {-314, -181}, {314, -181}}, 362},
        {4, "key DELETE\n", {{0, 362}, {-314, -181}, {314, -181}}, 362},
        {3, "key INSERT\n", {{-256, 256}, {-256, -256}, {256, -256}, {256, 256}}, 362},
        // UP shrinks y only, RIGHT stretches x only; the radius from the last corner.
        {4, "key UP\n", {{-256, 233}, {-256, -233}, {256, -233}, {256, 233}}, 346},
        {4, "key RIGHT\n", {{-282, 256}, {-282, -256}, {282, -256}, {282, 256}}, 381},
        {4, "key NUM+\n", {{-282, 282}, {-282, -282}, {282, -282}, {282, 282}}, 398},
        {4, "key NUM-\n", {{-233, 233}, {-233, -233}, {233, -233}, {233, 233}}, 329},
        // + makes each side one unit longer (512 -> 513); - divides by the same factor.
        {4, "key +\n", {{-256, 256}, {-256, -256}, {256, -256}, {256, 256}}, 363},
        {4, "key -\n", {{-255, 255}, {-255, -255}, {255, -255}, {255, 255}}, 361},
        // Z turns anticlockwise by the step, S doubles it, A halves it down to 1.40625.
        {4, "key S\nkey S\nkey Z\n", {{-362, 0}, {0, -362}, {362, 0}, {0, 362}}, 362},
        {4, "key S\nkey S\nkey X\n", {{0, 362}, {-362, 0}, {0, -362}, {362, 0}}, 362},
        {4,
         "key S\nkey S\nkey S\nkey S\nkey S\nkey Z\n",
         {{-256, -256}, {256, -256}, {256, 256}, {-256, 256}},
         362},
        {4,
         "key A\nkey A\nkey A\nkey A\nkey A\nkey X\n",
         {{-250, 262}, {-262, -250}, {250, -262}, {262, 250}},
         362},
        // SPACE rebuilds the turned template at the same radius.
        {4, "key Z\nkey SPACE\n", {{-256, 256}, {-256, -256}, {256, -256}, {256, 256}}, 362},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case needs an empty level, as the vertices are looked up by number from 1, and a
        // rebuilt template, as ENTER keeps the reshaped one for the next run.
        FreeLevel();
        ResetLevel();
        UseCorners(c.corners);
        Run(std::string("key V\n") + c.keys + "key ENTER");
        ExpectVertices(c.points);
        EXPECT_EQ(PolygonRadius, c.radius);
        EXPECT_EQ(PolygonCorners, int16_t(c.points.size()));
    }
}

TEST_F(PolygonToolTest, SnapKeysMoveTheOutlineToTheSnappedPoint) {
    UseCorners(3);
    SnapSize = 16;
    int16_t x = 0;
    int16_t y = 0;
    int sx = MapAreaRect.x1 + MapAreaHalfWidth + 10;
    int sy = MapAreaRect.y1 + MapAreaHalfHeight;
    ScreenToMap(sx, sy, x, y);
    // If the mouse already lay on a multiple of 16, the snapped and unsnapped results would be the
    // same and the test could not tell them apart.
    ASSERT_NE(x % 16, 0);
    // Adding half the step before the whole-number division rounds to the nearest multiple: 20
    // gives 28 / 16 = 1, so 16. This holds because x is not negative here, the mouse being right
    // of the centre.
    int16_t snapped = int16_t((x + 8) / 16 * 16);
    // H turns snap on: the centre snaps to the nearest multiple of 16.
    Run("move " + std::to_string(sx) + " " + std::to_string(sy) + "\nkey V\nkey H\nkey ENTER");
    EXPECT_TRUE(UseSnap);
    ExpectVertices({{snapped, 362}, {snapped - 314, -181}, {snapped + 314, -181}});
    FreeLevel();
    ResetLevel();
    // The H key left snap on after the first run, so it has to be switched off for the free
    // position to be tested.
    UseSnap = false;
    Run("move " + std::to_string(sx) + " " + std::to_string(sy) + "\nkey V\nkey ENTER");
    ExpectVertices({{x, 362}, {x - 314, -181}, {x + 314, -181}});
}

TEST_F(PolygonToolTest, SizeKeysStopAtTheirRadiusLimits) {
    UseCorners(4);
    // Shrinking stops once the radius is 8 or less; growing at 4096 or more.
    std::string keys = "key V\n";
    // Forty presses are just enough: 362 / 1.1^39 is about 8.8, still above the limit, and the
    // fortieth brings it to about 7.998, which is stored as 8.
    for (int k = 0; k < 40; k++) {
        keys += "key NUM-\nwait 10\n";
    }
    Run(keys + "key UP\nkey LEFT\nkey -\nkey ENTER");
    EXPECT_LE(PolygonRadius, 8);
    // UP, LEFT and - must be ignored at the limit. If UP and LEFT both still worked, the radius
    // would fall to about 7.3 and be stored as 7.
    EXPECT_GT(PolygonRadius, 7);
    uint16_t small = PolygonRadius;
    FreeLevel();
    ResetLevel();
    UseCorners(4);
    keys = "key V\n";
    for (int k = 0; k < 40; k++) {
        keys += "key NUM+\nwait 10\n";
    }
    Run(keys + "key DOWN\nkey RIGHT\nkey +\nkey ENTER");
    EXPECT_GE(PolygonRadius, 4096);
    // Growth stops after 26 presses, at about 362 * 1.1^26 = 4314. One more full step, or DOWN and
    // RIGHT together, would give about 4746 and break this bound.
    EXPECT_LT(PolygonRadius, 4600);
    EXPECT_NE(small, PolygonRadius);
}

TEST_F(PolygonToolTest, EscLeavesTheLevelAndTheKeptTemplateAsTheyWere) {
    UseCorners(5);
    PolygonType = PolygonPillar;
    BuildSquareRoom(-1000, -1000, 1000, 1000, 0, 128, "FLAT5", 144);
    PolygonCorner before[MaxPolygonCorners];
    std::copy(PolygonTemplate, PolygonTemplate + MaxPolygonCorners, before);
    // Cleared after the room is built, so that a set flag at the end can only come from the tool's
    // run.
    ClearLevelModified();
    Run("key INSERT\nkey NUM+\nkey Z\nkey T\nkey ESC");
    EXPECT_EQ(LevelData.VertexCount, 4);
    EXPECT_EQ(LevelData.LineDefCount, 4);
    EXPECT_EQ(LevelData.SideDefCount, 4);
    EXPECT_EQ(LevelData.SectorCount, 1);
    EXPECT_FALSE(LevelModified);
    EXPECT_EQ(PolygonCorners, 5);
    EXPECT_EQ(PolygonRadius, 362);
    EXPECT_EQ(PolygonType, PolygonPillar);
    for (int k = 0; k < 5; k++) {
        // Compared exactly, without a tolerance, since a cancelled run must give back the same
        // values and not ones that were turned and scaled back with rounding left over.
        EXPECT_EQ(PolygonTemplate[k].x, before[k].x);
        EXPECT_EQ(PolygonTemplate[k].y, before[k].y);
    }
}

TEST_F(PolygonToolTest, APolygonPastTheMapLimitIsRefusedWithTheErrorToneAndTheToolGoesOn) {
    UseCorners(4);
    // The right-hand corners would fall at 29800 + 256 = 30056, past the limit of 30000.
    ViewCenterX = 29800;
    SpeakerTones.clear();
    // The final ESC is consumed only if the refused ENTER did not end the tool, and Run checks
    // that the whole script was used.
    Run("key V\nkey ENTER\nkey ESC");
    EXPECT_EQ(LevelData.VertexCount, 0);
    ASSERT_FALSE(SpeakerTones.empty());
    EXPECT_EQ(SpeakerTones.back().hertz, 1000);
    // Shrunk until it fits, it is built.
    Run("key V\nkey NUM-\nkey NUM-\nkey NUM-\nkey NUM-\nkey NUM-\nkey NUM-\nkey ENTER");
    ASSERT_EQ(LevelData.VertexCount, 4);
    for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        EXPECT_LE(v->x, 30000);
    }
}

TEST_F(PolygonToolTest, APolygonTheLevelHasNoRoomForIsRefused) {
    UseCorners(4);
    // Leaves room for exactly three more vertices, one fewer than a square needs.
    while (LevelData.VertexCount < MaxRecordsPerKind - 3) {
        CreateVertex(5000, 5000);
    }
    SpeakerTones.clear();
    ClearLevelModified();
    Run("key V\nkey ENTER\nkey ESC");
    // The refusal comes before anything is created: the three vertices that would have fitted are
    // not left behind.
    EXPECT_EQ(LevelData.VertexCount, MaxRecordsPerKind - 3);
    ASSERT_FALSE(SpeakerTones.empty());
    EXPECT_EQ(SpeakerTones.back().hertz, 1000);
    EXPECT_FALSE(LevelModified);
    // Three corners fit.
    Run("key DELETE\nkey ENTER");
    EXPECT_EQ(LevelData.VertexCount, MaxRecordsPerKind);
}

TEST_F(PolygonToolTest, TheOutlineFollowsTheMouseAndIsLeftOnceAfterTheGridKey) {
    UseCorners(4);
    Preferences.switches[NoviceMode] = 1;
    UseGrid = false;
    // The zoom must be set before ScreenToMap is called below, because the map point under a given
    // pixel depends on it.
    SetZoomLevel(-6);
    Run("move 300 200\nmove 310 210\nkey ,\nwait 50\n" + ShotLine("polygon_preview.png") +
        "key ESC");
    // One outline: the top edge of the square around the mouse, drawn in white.
    int16_t cx = 0;
    int16_t cy = 0;
    ScreenToMap(310, 210, cx, cy);
    // Both points lie on the top edge, 256 above the centre, at its middle and 100 units to the
    // right, well inside its half-width of 256. They are white only if the outline moved with the
    // mouse to its second position and is still drawn after the grid key.
    EXPECT_EQ(PixelAtMap(cx, cy + 256), 15);
    EXPECT_EQ(PixelAtMap(cx + 100, cy + 256), 15);
    EXPECT_EQ(LevelData.VertexCount, 0);
}

} // namespace
