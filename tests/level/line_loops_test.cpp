/*
 * Exercises the walk that sorts a pool of lines into loops, and then the questions asked of a
 * finished loop: which way it turns, its corners, its bounds and whether it lies inside another.
 * Test lines meet at shared Vertex objects, because the checks compare vertex pointers and not
 * coordinates. The split has two forms, one following lines in their stored direction and one
 * following them as a given sector sees them. A typical test passes in a list, reads the loops
 * that come back, then disposes of the loops and clears the list.
 */
#include "level/line_loops.h"

#include <gtest/gtest.h>
#include <vector>

#include "tests/level/test_level.h"

namespace {

class LineLoopsTest : public LevelTest {
  protected:
    // A line with no sides between two points, reusing vertices at equal points.
    LineDef* Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        // With both sides null there is no sector to go by, so these lines suit the functions that
        // follow the stored direction. The sector test builds a room with real sides instead.
        return CreateLineDef(At(x1, y1), At(x2, y2), 1, 1, 0, nullptr, nullptr);
    }
    Vertex* At(int16_t x, int16_t y) { return TestVertexAt(x, y); }
    static PtrList ListOf(const std::vector<LineDef*>& lines) { return TestLineList(lines); }
    static std::vector<LineDef*> LinesOf(const PtrList* loop) {
        std::vector<LineDef*> lines;
        for (PtrListNode* node = loop->head; node != nullptr; node = node->next) {
            lines.push_back(static_cast<LineDef*>(node->item));
        }
        return lines;
    }
    // Closed in stored directions: the last line ends where the first starts.
    static bool ClosedAsStored(const PtrList* loop) {
        // Compares pointers, so it depends on At giving one Vertex for equal points. The loop
        // needs at least one line, since head and tail are read unchecked.
        return static_cast<LineDef*>(loop->tail->item)->endVertex ==
               static_cast<LineDef*>(loop->head->item)->startVertex;
    }
    // Does no range check: index must be below loops.count. The tests therefore check the count
    // with ASSERT_EQ, which ends the test, before they call this.
    static PtrList* LoopAt(const PtrList& loops, int index) {
        PtrListNode* node = loops.head;
        for (int i = 0; i < index; i++) {
            node = node->next;
        }
        return static_cast<PtrList*>(node->item);
    }
};

TEST_F(LineLoopsTest, SquareInAnyOrderIsOneLoopStartingWithTheFirstLineGiven) {
    // Clockwise: along the top left to right, then down the right side.
    LineDef* top = Line(0, 64, 64, 64);
    LineDef* right = Line(64, 64, 64, 0);
    LineDef* bottom = Line(64, 0, 0, 0);
    LineDef* left = Line(0, 0, 0, 64);
    const std::vector<std::vector<LineDef*>> orders = {
        {top, right, bottom, left},
        {bottom, top, left, right},
        {left, right, top, bottom},
    };
    for (const std::vector<LineDef*>& order : orders) {
        PtrList lines = ListOf(order);
        PtrList loops;
        EXPECT_TRUE(SplitIntoLoops(lines, loops));
        ASSERT_EQ(loops.count, 1);
        PtrList* loop = LoopAt(loops, 0);
        std::vector<LineDef*> walked = LinesOf(loop);
        ASSERT_EQ(walked.size(), 4u);
        // The walk starts from the head of the input, so the order given decides where the loop
        // begins but not which way round it runs.
        EXPECT_EQ(walked[0], order[0]);
        for (int i = 0; i < 4; i++) {
            // The modulo wraps the last line back to the first: for i = 3 it compares the end of
            // walked[3] with the start of walked[0].
            EXPECT_EQ(walked[i]->endVertex, walked[(i + 1) % 4]->startVertex);
        }
        EXPECT_TRUE(ClosedAsStored(loop));
        EXPECT_TRUE(LoopOrientation(loop));
        EXPECT_EQ(lines.count, 4); // the input stays as it was
        // Disposing must leave the LineDefs alive, because the next order is built from the same
        // four pointers.
        DisposeLoops(loops);
        EXPECT_EQ(loops.count, 0);
        EXPECT_EQ(loops.head, nullptr);
        ClearPtrList(lines);
    }
}

TEST_F(LineLoopsTest, OrientationOfSquaresAndDiamonds) {
    struct Case {
        std::vector<std::vector<int16_t>> points;
        bool clockwise;
        const char* what;
    };
    // Each shape lists its points in walking order, and the last point joins the first. The turn
    // can be checked by cross product: the L shape starts with steps (0, 64) and (64, 0), giving
    // 0*0 - 64*64 = -4096, a right turn and so clockwise.
    const Case cases[] = {
        {{{0, 64}, {64, 64}, {64, 0}, {0, 0}}, true, "square, first end on a corner"},
        {{{0, 0}, {64, 0}, {64, 64}, {0, 64}}, false, "reversed square"},
        {{{0, 32}, {32, 64}, {64, 32}, {32, 0}}, true, "diamond: top then right"},
        {{{0, 32}, {32, 0}, {64, 32}, {32, 64}}, false, "diamond: bottom then right"},
        {{{32, 0}, {0, 32}, {32, 64}, {64, 32}}, true, "diamond: left then top"},
        {{{32, 64}, {0, 32}, {32, 0}, {64, 32}}, false, "diamond: left then bottom"},
        // A notch: the first end lies on a corner, and the turn there decides.
        {{{0, 0}, {0, 64}, {64, 64}, {64, 32}, {32, 32}, {32, 0}}, true, "L shape"},
        {{{32, 0}, {32, 32}, {64, 32}, {64, 64}, {0, 64}, {0, 0}}, false, "L shape reversed"},
    };
    for (const Case& c : cases) {
        std::vector<LineDef*> lines;
        std::size_t n = c.points.size();
        for (std::size_t i = 0; i < n; i++) {
            const std::vector<int16_t>& a = c.points[i];
            const std::vector<int16_t>& b = c.points[(i + 1) % n];
            lines.push_back(Line(a[0], a[1], b[0], b[1]));
        }
        PtrList loop = ListOf(lines);
        EXPECT_EQ(LoopOrientation(&loop), c.clockwise) << c.what;
        ClearPtrList(loop);
        // Every shape gets a reset level, so its lines and vertices do not pile up beside those of
        // the shapes before it. The lines of this case must not be used after this point.
        FreeLevel();
        ResetLevel();
    }
}

TEST_F(LineLoopsTest, FigureEightTakesTheCounterClockwiseTurnAtTheSharedVertex) {
    // Square A and triangle B share the vertex (64, 64); both clockwise.
    LineDef* a1 = Line(0, 0, 0, 64);
    LineDef* a2 = Line(0, 64, 64, 64);
    LineDef* aSouth = Line(64, 64, 64, 0);
    LineDef* a4 = Line(64, 0, 0, 0);
    LineDef* bNorthEast = Line(64, 64, 128, 128);
    LineDef* b2 = Line(128, 128, 128, 64);
    LineDef* b3 = Line(128, 64, 64, 64);
    // The two orders put aSouth and bNorthEast in turn first in the list. Both start at (64, 64),
    // so the same result for both shows that geometry picks the branch and not list position.
    const std::vector<std::vector<LineDef*>> orders = {
        {a1, a2, aSouth, a4, bNorthEast, b2, b3},
        {a1, a2, bNorthEast, b2, b3, aSouth, a4},
    };
    for (const std::vector<LineDef*>& order : orders) {
        PtrList lines = ListOf(order);
        PtrList loops;
        EXPECT_TRUE(SplitIntoLoops(lines, loops));
        ASSERT_EQ(loops.count, 2);
        // From a2 the walk turns into B (counter-clockwise from going south),
        // closes B, and gives the lead-in back for A.
        EXPECT_EQ(LinesOf(LoopAt(loops, 0)), (std::vector<LineDef*>{bNorthEast, b2, b3}));
        // Just the size and closure of A are checked, which leaves open which of its four lines
        // comes first after a1 and a2 have been given back.
        std::vector<LineDef*> second = LinesOf(LoopAt(loops, 1));
        EXPECT_EQ(second.size(), 4u);
        EXPECT_TRUE(ClosedAsStored(LoopAt(loops, 1)));
        DisposeLoops(loops);
        ClearPtrList(lines);
    }
}

TEST_F(LineLoopsTest, OpenChainsAndDeadEnds) {
    LineDef* l1 = Line(0, 0, 10, 0);
    LineDef* l2 = Line(10, 0, 10, 10);
    LineDef* l3 = Line(10, 10, 20, 10);
    {
        PtrList lines = ListOf({l1, l2, l3});
        PtrList loops;
        EXPECT_TRUE(SplitIntoLoops(lines, loops)); // ran out of lines: no failure
        // An unclosed chain still comes back as a loop. A true result therefore does not mean that
        // the loops are closed; that takes a separate check.
        ASSERT_EQ(loops.count, 1);
        EXPECT_EQ(LinesOf(LoopAt(loops, 0)), (std::vector<LineDef*>{l1, l2, l3}));
        EXPECT_FALSE(ClosedAsStored(LoopAt(loops, 0)));
        DisposeLoops(loops);
        ClearPtrList(lines);
    }
    LineDef* apart = Line(100, 100, 200, 100);
    {
        PtrList lines = ListOf({l1, l2, apart, l3});
        PtrList loops;
        // The walk stops at (20, 10) while apart is still waiting, and that makes the result
        // false. The split carries on all the same, and apart ends up as a second loop, so the
        // output is complete even after a failure.
        EXPECT_FALSE(SplitIntoLoops(lines, loops)); // l3 ends where nothing goes on
        ASSERT_EQ(loops.count, 2);
        EXPECT_EQ(LinesOf(LoopAt(loops, 0)), (std::vector<LineDef*>{l1, l2, l3}));
        EXPECT_EQ(LinesOf(LoopAt(loops, 1)), (std::vector<LineDef*>{apart}));
        DisposeLoops(loops);
        ClearPtrList(lines);
    }
    PtrList empty;
    InitPtrList(empty);
    PtrList loops;
    EXPECT_TRUE(SplitIntoLoops(empty, loops));
    EXPECT_EQ(loops.count, 0);
}

TEST_F(LineLoopsTest, LeadInGoesBackToThePool) {
    LineDef* leadIn = Line(-50, 0, 0, 0);
    LineDef* s1 = Line(0, 0, 0, 64);
    LineDef* s2 = Line(0, 64, 64, 64);
    LineDef* s3 = Line(64, 64, 64, 0);
    LineDef* s4 = Line(64, 0, 0, 0);
    PtrList lines = ListOf({leadIn, s1, s2, s3, s4});
    PtrList loops;
    // The walk runs leadIn, s1, s2, s3, s4 and is back at (0, 0), which is where s1 starts and not
    // leadIn. The loop is cut from s1 on. leadIn then forms an open chain of its own, and as no
    // line is left over the result is true.
    EXPECT_TRUE(SplitIntoLoops(lines, loops));
    ASSERT_EQ(loops.count, 2);
    EXPECT_EQ(LinesOf(LoopAt(loops, 0)), (std::vector<LineDef*>{s1, s2, s3, s4}));
    EXPECT_EQ(LinesOf(LoopAt(loops, 1)), (std::vector<LineDef*>{leadIn}));
    DisposeLoops(loops);
    ClearPtrList(lines);
}

TEST_F(LineLoopsTest, SectorFormWalksLeftSidedLinesBackwards) {
    TestRoom room = BuildTestRoom(0, 0, 64, 64);
    // Turn one wall round so the room lies on its left: two-sided with the
    // outside on its right.
    Sector* outside = CreateSector(0, 128, TestName8("FLOOR4_8"), TestName8("CEIL3_5"), 160, 0, 0);
    LineDef* wall = room.walls[1];
    std::swap(wall->startVertex, wall->endVertex);
    // The room's side has to move to the left before rightSide is overwritten, or the line would
    // lose its only reference to it.
    wall->leftSide = wall->rightSide;
    wall->rightSide = CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), outside);
    wall->flags = 4;

    Vertex* start = nullptr;
    Vertex* end = nullptr;
    // Seen from a sector on the left, a line runs from its stored end to its stored start, which
    // keeps the sector on the walker's right. For the outside sector on the right, the stored
    // direction holds.
    OrientLineToSector(room.sector, wall, start, end);
    EXPECT_EQ(start, wall->endVertex);
    EXPECT_EQ(end, wall->startVertex);
    OrientLineToSector(outside, wall, start, end);
    EXPECT_EQ(start, wall->startVertex);

    EXPECT_TRUE(LinesFollow(room.sector, room.walls[0], wall));
    EXPECT_TRUE(LinesFollow(room.sector, wall, room.walls[2]));
    EXPECT_FALSE(LinesFollow(room.sector, room.walls[2], wall));

    // The order is shuffled so that the walk has to search: it starts with walls[3], the head, and
    // then picks up 0, 1 and 2 by their ends.
    PtrList lines = ListOf({room.walls[3], room.walls[1], room.walls[0], room.walls[2]});
    PtrList loops;
    EXPECT_TRUE(SplitIntoLoopsOfSector(room.sector, lines, loops));
    ASSERT_EQ(loops.count, 1);
    PtrList* loop = LoopAt(loops, 0);
    EXPECT_EQ(LinesOf(loop),
              (std::vector<LineDef*>{room.walls[3], room.walls[0], room.walls[1], room.walls[2]}));
    EXPECT_TRUE(LoopIsClosed(room.sector, loop));
    EXPECT_TRUE(LoopOrientationOfSector(room.sector, loop));
    DisposeLoops(loops);

    // The stored form cannot pass the turned wall.
    EXPECT_FALSE(SplitIntoLoops(lines, loops));
    DisposeLoops(loops);
    ClearPtrList(lines);
}

TEST_F(LineLoopsTest, TurnSignUsesExactProducts) {
    // Differences of 60000 overflow 32 bits once multiplied.
    LineDef* east = Line(-30000, -30000, 30000, -30000);
    LineDef* up = Line(30000, -30000, 30000, 30000);
    LineDef* down = Line(30000, -30000, 30000, -30001);
    // The cross product is 60000 * 60000 = 3600000000, above the signed 32-bit limit of
    // 2147483647. Wrapped, it would be -694967296 and the left turn would read as a right turn.
    EXPECT_TRUE(TurnSign(east, up));
    EXPECT_FALSE(TurnSign(east, down));
    EXPECT_FALSE(TurnSign(up, east));
}

TEST_F(LineLoopsTest, VerticesAndBounds) {
    TestRoom room = BuildTestRoom(-10, 5, 70, 90);
    PtrList loop = ListOf({room.walls[0], room.walls[1], room.walls[2], room.walls[3]});
    PtrList vertices;
    LoopVertices(&loop, vertices);
    ASSERT_EQ(vertices.count, 4);
    PtrListNode* node = vertices.head;
    for (int i = 0; i < 4; i++, node = node->next) {
        EXPECT_EQ(node->item, room.corners[i]);
    }
    // The box starts with values of its own to show that they are replaced. A box that merely grew
    // would keep its old minY, which is below the expected 5.
    MapBox box{1, 2, 3, 4};
    LoopBounds(&loop, box);
    EXPECT_EQ(box.minX, -10);
    EXPECT_EQ(box.minY, 5);
    EXPECT_EQ(box.maxX, 70);
    EXPECT_EQ(box.maxY, 90);
    PtrList none;
    InitPtrList(none);
    MapBox untouched{1, 2, 3, 4};
    // An empty loop has no bounds to give, so the box keeps what it held.
    LoopBounds(&none, untouched);
    EXPECT_EQ(untouched.minX, 1);
    EXPECT_EQ(untouched.maxY, 4);
    ClearPtrList(vertices);
    ClearPtrList(loop);
}

TEST_F(LineLoopsTest, LoopInsideLoop) {
    TestRoom outer = BuildTestRoom(0, 0, 128, 128);
    TestRoom inner = BuildTestRoom(32, 32, 64, 64);
    TestRoom across = BuildTestRoom(100, 100, 200, 200); // two corners outside
    PtrList outerLines = ListOf({outer.walls[0], outer.walls[1], outer.walls[2], outer.walls[3]});
    MapBox box{};
    LoopBounds(&outerLines, box);
    struct Case {
        TestRoom* room;
        bool inside;
    };
    // One corner of across, (100, 100), lies within the outer room's 0 to 128, and that is not
    // enough: a corner outside makes the answer false.
    const Case cases[] = {{&inner, true}, {&across, false}};
    for (const Case& c : cases) {
        PtrList loop =
            ListOf({c.room->walls[0], c.room->walls[1], c.room->walls[2], c.room->walls[3]});
        PtrList vertices;
        LoopVertices(&loop, vertices);
        EXPECT_EQ(LoopInsideLoop(vertices, outerLines, box), c.inside);
        ClearPtrList(vertices);
        ClearPtrList(loop);
    }
    PtrList none;
    InitPtrList(none);
    // With no vertices there is none that lies outside, so the empty loop counts as inside.
    EXPECT_TRUE(LoopInsideLoop(none, outerLines, box));
    ClearPtrList(outerLines);
}

} // namespace
