// Second look at the geometry: loop orientation of concave and nested loops
// from every starting line, intersections at the 30000 limit, ray casts from
// short lines and through vertices, and point-in-sector tests on edges,
// vertices and nested sectors, each against a hand-worked answer.
#include "level/line_loops.h"
#include "level/point_in_region.h"
#include "level/real_geometry.h"

#include "tests/level/test_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Point {
    int16_t x;
    int16_t y;
};

class GeometryReviewTest : public LevelTest {
  protected:
    SideDef* Side(Sector* sector) {
        return CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), sector);
    }
    Sector* NewSector() {
        return CreateSector(0, 128, TestName8("FLOOR4_8"), TestName8("CEIL3_5"), 160, 0, 0);
    }
    // The closed ring of lines through the points, stored in the points' order,
    // shared vertices reused; right side in `right`, left side in `left`.
    std::vector<LineDef*> Ring(const std::vector<Point>& points, Sector* right = nullptr,
                               Sector* left = nullptr) {
        std::vector<LineDef*> lines;
        for (std::size_t i = 0; i < points.size(); i++) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            lines.push_back(CreateLineDef(TestVertexAt(a.x, a.y), TestVertexAt(b.x, b.y), 1, 1, 0,
                                          right ? Side(right) : nullptr,
                                          left ? Side(left) : nullptr));
        }
        return lines;
    }
    static std::vector<Point> Reversed(std::vector<Point> points) {
        return std::vector<Point>(points.rbegin(), points.rend());
    }
};

// Clockwise outlines (y up); every rotation of the start must agree.
const std::vector<Point> LShape = {{0, 0}, {0, 100}, {50, 100}, {50, 50}, {100, 50}, {100, 0}};
const std::vector<Point> UShape = {{0, 0},   {0, 100},  {30, 100},  {30, 30},
                                   {70, 30}, {70, 100}, {100, 100}, {100, 0}};
// No vertex on a corner of the box: the side codes decide.
const std::vector<Point> Octagon = {{10, 30}, {20, 30}, {30, 20}, {30, 10},
                                    {20, 0},  {10, 0},  {0, 10},  {0, 20}};
// A concave star-like outline whose first vertices lie inside the box.
const std::vector<Point> Arrow = {{40, 40}, {10, 90}, {50, 60}, {90, 90},
                                  {60, 50}, {90, 10}, {50, 40}, {10, 10}};

TEST_F(GeometryReviewTest, OrientationOfConcaveLoopsFromEveryStart) {
    struct Case {
        const char* what;
        const std::vector<Point>* points;
    };
    const Case cases[] = {
        {"L shape", &LShape}, {"U shape", &UShape}, {"octagon", &Octagon}, {"arrow", &Arrow}};
    for (const Case& c : cases) {
        for (bool clockwise : {true, false}) {
            std::vector<Point> points = clockwise ? *c.points : Reversed(*c.points);
            std::vector<LineDef*> ring = Ring(points);
            for (std::size_t start = 0; start < ring.size(); start++) {
                std::vector<LineDef*> rotated(ring.begin() + std::ptrdiff_t(start), ring.end());
                rotated.insert(rotated.end(), ring.begin(), ring.begin() + std::ptrdiff_t(start));
                PtrList loop = TestLineList(rotated);
                EXPECT_EQ(LoopOrientation(&loop), clockwise)
                    << c.what << (clockwise ? " clockwise" : " counter-clockwise") << " from line "
                    << start;
                ClearPtrList(loop);
            }
            FreeLevel();
            ResetLevel();
        }
    }
}

TEST_F(GeometryReviewTest, NestedLoopsSplitOrientAndNest) {
    // A ring sector: the outer wall clockwise with the ring on the right, the
    // island's walls clockwise with the island on the right, the ring on the left.
    Sector* ringSector = NewSector();
    Sector* island = NewSector();
    std::vector<LineDef*> outer = Ring({{0, 0}, {0, 300}, {300, 300}, {300, 0}}, ringSector);
    std::vector<LineDef*> inner =
        Ring({{100, 100}, {100, 200}, {200, 200}, {200, 100}}, island, ringSector);
    // Interleaved, so the walk must find each loop's lines among the other's.
    PtrList lines = TestLineList(
        {inner[2], outer[1], inner[0], outer[3], inner[3], outer[0], inner[1], outer[2]});
    PtrList loops;
    ASSERT_TRUE(SplitIntoLoopsOfSector(ringSector, lines, loops));
    ASSERT_EQ(loops.count, 2);
    PtrList* first = static_cast<PtrList*>(loops.head->item);
    PtrList* second = static_cast<PtrList*>(loops.head->next->item);
    EXPECT_EQ(first->count, 4);
    EXPECT_EQ(second->count, 4);
    EXPECT_TRUE(LoopIsClosed(ringSector, first));
    EXPECT_TRUE(LoopIsClosed(ringSector, second));
    // The first loop starts with the island's wall: as walked for the ring
    // it runs counter-clockwise, the outer wall clockwise.
    EXPECT_EQ(first->head->item, inner[2]);
    EXPECT_FALSE(LoopOrientationOfSector(ringSector, first));
    EXPECT_TRUE(LoopOrientationOfSector(ringSector, second));
    EXPECT_TRUE(LoopOrientation(first)) << "stored, the island's walls run clockwise";

    MapBox outerBox{};
    MapBox innerBox{};
    LoopBounds(second, outerBox);
    LoopBounds(first, innerBox);
    EXPECT_EQ(outerBox.minX, 0);
    EXPECT_EQ(outerBox.maxY, 300);
    PtrList innerCorners;
    PtrList outerCorners;
    LoopVertices(first, innerCorners);
    LoopVertices(second, outerCorners);
    EXPECT_TRUE(LoopInsideLoop(innerCorners, *second, outerBox));
    EXPECT_FALSE(LoopInsideLoop(outerCorners, *first, innerBox));
    ClearPtrList(innerCorners);
    ClearPtrList(outerCorners);
    DisposeLoops(loops);
    EXPECT_EQ(loops.count, 0);
    ClearPtrList(lines);

    // The loop set gives the same loops; reused, it holds the last split only.
    LoopSet set;
    std::vector<LineDef*> given = {outer[0], outer[1], outer[2]};
    // Three walls make one open chain, no dead end: no line is left over.
    EXPECT_TRUE(SplitIntoLoopSetOfSector(ringSector, given, set));
    ASSERT_EQ(set.ends.size(), 1u);
    EXPECT_FALSE(LoopIsClosed(ringSector, LoopOfSet(set, 0)));
    given = {inner[2], outer[1], inner[0], outer[3], inner[3], outer[0], inner[1], outer[2]};
    ASSERT_TRUE(SplitIntoLoopSetOfSector(ringSector, given, set));
    ASSERT_EQ(set.ends.size(), 2u);
    std::span<LineDef* const> islandWall = LoopOfSet(set, 0);
    std::span<LineDef* const> outerWall = LoopOfSet(set, 1);
    ASSERT_EQ(islandWall.size(), 4u);
    ASSERT_EQ(outerWall.size(), 4u);
    EXPECT_EQ(islandWall[0], inner[2]);
    EXPECT_TRUE(LoopIsClosed(ringSector, islandWall));
    EXPECT_TRUE(LoopIsClosed(ringSector, outerWall));
    EXPECT_FALSE(LoopOrientationOfSector(ringSector, islandWall));
    EXPECT_TRUE(LoopOrientationOfSector(ringSector, outerWall));
}

TEST_F(GeometryReviewTest, PointsOnEdgesVerticesAndRaysThroughVertices) {
    struct Case {
        const char* what;
        const std::vector<Point>* outline;
        Point point;
        bool inside;
    };
    const std::vector<Point> triangle = {{0, 0}, {50, 100}, {100, 0}};
    // The flat step on y 64 split into two lines at (20, 64).
    const std::vector<Point> splitStep = {{20, 0},   {10, 64},   {20, 64}, {30, 64},
                                          {40, 128}, {128, 128}, {128, 0}};
    const Case cases[] = {
        {"triangle middle", &triangle, {50, 50}, true},
        {"level with the apex, left of it", &triangle, {10, 100}, false},
        {"level with the apex, right of it", &triangle, {60, 100}, false},
        {"on the apex", &triangle, {50, 100}, false},
        {"on the left slope, ray meets it at the point", &triangle, {25, 50}, false},
        {"just inside the left slope", &triangle, {26, 50}, true},
        {"on the base", &triangle, {50, 0}, false},
        {"L: in the lower arm", &LShape, {75, 25}, true},
        {"L: in the cut-out corner", &LShape, {75, 75}, false},
        {"L: level with the reflex vertex, inside", &LShape, {25, 50}, true},
        {"L: level with the reflex vertex, ray through it", &LShape, {75, 50}, false},
        {"L: on the reflex vertex", &LShape, {50, 50}, false},
        {"U: just above the gap's floor", &UShape, {50, 31}, false},
        {"U: just below the gap's floor", &UShape, {50, 29}, true},
        {"U: level with the inner corners, in an arm", &UShape, {15, 30}, true},
        {"U: level with the tops, in the gap", &UShape, {50, 100}, false},
        {"U: level with the tops, in an arm", &UShape, {85, 100}, false},
        {"split step, ray along both halves", &splitStep, {60, 64}, true},
        {"arrow: level with a reflex vertex", &Arrow, {20, 40}, false},
        {"arrow: in the middle", &Arrow, {50, 50}, true},
    };
    for (const Case& c : cases) {
        for (bool reversedOrder : {false, true}) {
            std::vector<LineDef*> ring = Ring(*c.outline);
            if (reversedOrder) {
                ring = std::vector<LineDef*>(ring.rbegin(), ring.rend());
            }
            PtrList lines = TestLineList(ring);
            MapBox box{};
            LoopBounds(&lines, box);
            EXPECT_EQ(PointInLineLoop(c.point.x, c.point.y, lines, box.minX, box.minY, box.maxX,
                                      box.maxY),
                      c.inside)
                << c.what << (reversedOrder ? " (lines listed backwards)" : "");
            ClearPtrList(lines);
            FreeLevel();
            ResetLevel();
        }
    }
}

TEST_F(GeometryReviewTest, NestedSectorsThreeDeep) {
    // A holds B holds C; each inner room's walls have the outer room on the left.
    Sector* a = NewSector();
    Sector* b = NewSector();
    Sector* c = NewSector();
    Ring({{0, 0}, {0, 600}, {600, 600}, {600, 0}}, a);
    Ring({{100, 100}, {100, 500}, {500, 500}, {500, 100}}, b, a);
    Ring({{200, 200}, {200, 400}, {400, 400}, {400, 200}}, c, b);
    struct Case {
        Point point;
        Sector* sector;
    };
    const Case cases[] = {
        {{50, 300}, a},
        {{150, 300}, b},
        {{300, 300}, c},
        {{300, 450}, b},
        {{300, 550}, a},
        {{700, 300}, nullptr},
        {{100, 300}, a}, // on B's wall: A's ray runs away
                         // from it, to A's wall alone
        {{300, 200}, b}, // on C's bottom wall: outside C, inside B
    };
    for (const Case& k : cases) {
        EXPECT_EQ(SectorEnclosingPoint(k.point.x, k.point.y), k.sector)
            << k.point.x << "," << k.point.y;
    }
    // Every vertex of C is on C's own boundary, so only B encloses them all.
    PtrList corners;
    InitPtrList(corners);
    for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        if (v->x >= 200 && v->x <= 400 && v->y >= 200 && v->y <= 400) {
            AppendPtr(corners, v);
        }
    }
    ASSERT_EQ(corners.count, 4);
    EXPECT_EQ(SectorEnclosingVertices(corners), b);
    ClearPtrList(corners);

    // An outline drawn round B takes B and the C inside it, not A; one drawn
    // on B's own corners leaves B out, its corners lying on the outline.
    struct Outline {
        std::vector<Point> points;
        std::vector<Sector*> inside;
    };
    const Outline outlines[] = {
        {{{90, 90}, {90, 510}, {510, 510}, {510, 90}}, {b, c}},
        {{{100, 100}, {100, 500}, {500, 500}, {500, 100}}, {c}},
        {{{250, 250}, {250, 350}, {350, 350}, {350, 250}}, {}},
    };
    for (const Outline& o : outlines) {
        std::vector<LineDef*> drawn;
        for (std::size_t i = 0; i < o.points.size(); i++) {
            const Point& p = o.points[i];
            const Point& q = o.points[(i + 1) % o.points.size()];
            drawn.push_back(CreateLineDef(CreateVertex(p.x, p.y), CreateVertex(q.x, q.y), 1, 1, 0,
                                          nullptr, nullptr));
        }
        PtrList outline = TestLineList(drawn);
        PtrList found;
        InitPtrList(found);
        SectorsInsideOutline(outline, found);
        std::vector<Sector*> listed;
        for (PtrListNode* node = found.head; node != nullptr; node = node->next) {
            listed.push_back(static_cast<Sector*>(node->item));
        }
        EXPECT_EQ(listed, o.inside) << o.points[0].x;
        ClearPtrList(found);
        ClearPtrList(outline);
        for (LineDef* line : drawn) {
            DeleteLineDef(line);
        }
    }
}

TEST_F(GeometryReviewTest, IntersectionsAtTheLimit) {
    struct Case {
        const char* what;
        int ax, ay, bx, by, ex, ey, fx, fy;
        bool found;
        int16_t x, y;
    };
    const Case cases[] = {
        // A->B horizontal: the perpendicular is x = bx.
        {"vertical perpendicular just inside", 0, 0, 29999, 0, 0, 10, 10, 10, true, 29999, 10},
        {"vertical perpendicular at 30000", 0, 0, 30000, 0, 0, 10, 10, 10, false, 0, 0},
        {"vertical perpendicular at -30000", 0, 0, -30000, 0, 0, 10, 10, 10, false, 0, 0},
        // A->B vertical: the perpendicular is y = by, met by a vertical E-F.
        {"horizontal perpendicular, E-F at 29999", 0, 0, 0, 10, 29999, 0, 29999, 5, true, 29999,
         10},
        {"horizontal perpendicular, E-F at 30000", 0, 0, 0, 10, 30000, 0, 30000, 5, false, 0, 0},
        // Slope -1 through (1, 1): y = 2 - x, met by a horizontal E-F.
        {"slope form, x 29999", 0, 0, 1, 1, 0, -29997, 5, -29997, true, 29999, -29997},
        {"slope form, x 30000", 0, 0, 1, 1, 0, -29998, 5, -29998, false, 0, 0},
        {"slope form, y at 30000", 0, 0, 1, 1, -30000, 30000, 30000, 30000, false, 0, 0},
        {"parallel", 0, 0, 1, 1, 0, 5, 5, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        int16_t x = 0;
        int16_t y = 0;
        ASSERT_EQ(LineIntersection(c.ax, c.ay, c.bx, c.by, c.ex, c.ey, c.fx, c.fy, x, y), c.found)
            << c.what;
        if (c.found) {
            EXPECT_EQ(x, c.x) << c.what;
            EXPECT_EQ(y, c.y) << c.what;
        }
    }
    // The map's far corners: cross products of 3.6e9 need more than 32 bits.
    EXPECT_TRUE(SegmentsCross(-30000, -30000, 30000, 30000, -30000, 30000, 30000, -30000));
    EXPECT_FALSE(SegmentsCross(-30000, -30000, 30000, 30000, -29999, -30000, 30000, 29999));
    EXPECT_FALSE(SegmentsCross(-30000, -30000, -29000, -29000, 29000, 29000, 30000, 30000));
    EXPECT_TRUE(SegmentsCross(-30000, 0, 30000, 0, 30000, -30000, 30000, 30000)); // T at the end
    int16_t x = 1;
    int16_t y = 1;
    EXPECT_TRUE(
        SegmentIntersectionPoint(-30000, -30000, 30000, 30000, -30000, 30000, 30000, -30000, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(SideOfLine(-30000, -30000, 30000, 30000, 30000, -30000), 1);
    EXPECT_EQ(SideOfLine(-30000, -30000, 30000, 30000, -30000, 30000), 2);
    EXPECT_EQ(SideOfLine(-30000, -30000, 30000, 30000, 0, 0), 1);
}

TEST_F(GeometryReviewTest, RotationAndPointsAlongByHand) {
    double x = 0;
    double y = 0;
    RotatePointAbout(10, 0, 5, 5, -M_PI / 2, x, y); // offset (5, -5) turned clockwise
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    RotatePointAbout(-3, -4, 0, 0, M_PI, x, y);
    EXPECT_NEAR(x, 3, 1e-9);
    EXPECT_NEAR(y, 4, 1e-9);
    RotatePointAbout(0, -7, 0, 0, 2 * M_PI, x, y);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, -7, 1e-9);

    struct Along {
        int x1, y1, x2, y2;
        double distance;
        int16_t x, y;
    };
    const Along cases[] = {
        {0, 0, 3, 0, 0.5, 0, 0},  // half to even: 0
        {0, 0, 3, 0, 1.5, 2, 0},  // half to even: 2
        {0, 0, 10, 0, -5, -5, 0}, // a negative distance goes backward
        {0, 0, 3, 4, 10, 6, 8},   // beyond the second point
        {5, 5, 5, 5, 10, 5, 5},   // no direction: the first point
        {-30000, 0, 30000, 0, 60000, 30000, 0},
    };
    for (const Along& c : cases) {
        int16_t ox = 99;
        int16_t oy = 99;
        PointAlongDirection(c.x1, c.y1, c.x2, c.y2, c.distance, ox, oy);
        EXPECT_EQ(ox, c.x) << c.distance;
        EXPECT_EQ(oy, c.y) << c.distance;
    }
    int16_t sx = 0;
    int16_t sy = 0;
    PointTowardRounded(0, 0, 5, -5, 0.5, sx, sy); // 2.5, -2.5: both to the even 2
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, -2);
}

TEST_F(GeometryReviewTest, RaysFromTheShortestLinesGoSideways) {
    // A room from (0, 0) to (64, 64), walls clockwise with the room on the
    // right, and inside it lines one unit long whose midpoint, cut toward
    // zero, is their own start vertex.
    TestRoom room = BuildTestRoom(0, 0, 64, 64);
    MapBox box{};
    MapExtent(box);
    struct Case {
        const char* what;
        Point start, end;
        int side;
        int wall; // BuildTestRoom: 0 left, 1 top, 2 right, 3 bottom
        int16_t hitX, hitY;
    };
    const Case cases[] = {
        {"up, right side", {32, 32}, {32, 33}, 1, 2, 64, 32},
        {"up, left side", {32, 32}, {32, 33}, 2, 0, 0, 32},
        {"east, right side", {32, 32}, {33, 32}, 1, 3, 32, 0},
        {"east, left side", {32, 32}, {33, 32}, 2, 1, 32, 64},
        {"two units up, right side", {32, 32}, {32, 34}, 1, 2, 64, 33},
    };
    for (const Case& c : cases) {
        LineDef* line = CreateLineDef(TestVertexAt(c.start.x, c.start.y),
                                      TestVertexAt(c.end.x, c.end.y), 1, 1, 0, nullptr, nullptr);
        int16_t x = 0;
        int16_t y = 0;
        EXPECT_EQ(NearestLineAlongRay(line, c.side, box, x, y), room.walls[c.wall]) << c.what;
        EXPECT_EQ(x, c.hitX) << c.what;
        EXPECT_EQ(y, c.hitY) << c.what;
        EXPECT_EQ(SectorFacingSide(room.sector, line, c.side, box), room.sector) << c.what;
        DeleteLineDef(line);
    }
}

} // namespace
