/*
 * Tests how a list of lines is split into loops, which way a loop turns, what vertices and box it
 * has, and whether one loop lies inside another. The tests build lines over shared vertices, put
 * them in a PtrList, split it and compare the loops by LineDef pointer. The lists only refer to
 * the level's lines, so DisposeLoops and ClearPtrList can free the lists while the lines stay in
 * use for the next split. SplitByScan reaches the same split by a plain search, and the last test
 * holds the list forms and the loop set to its results.
 */
#include "level/line_loops.h"

#include <gtest/gtest.h>
#include <vector>

#include "tests/drivers/seeded_numbers.h"
#include "tests/level/test_level.h"

namespace {

// The result of a split is a PtrList whose items are PtrLists, and the items of those are
// LineDefs. LoopAt casts for the outer level and LinesOf for the inner one, so the two must not be
// mixed up. The vectors they lead to let an expected loop be written as line pointers and compared
// with ==.
class LineLoopsTest : public LevelTest {
  protected:
    // A line with no sides between two points, reusing vertices at equal points.
    LineDef* Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        return CreateLineDef(At(x1, y1), At(x2, y2), 1, 1, 0, nullptr, nullptr);
    }
    // Lines are joined by holding the same Vertex, not by equal coordinates: SplitByScan compares
    // pointers. A new vertex for each call would leave the four sides of a square unconnected.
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
        // Head and tail are read without a check, so the loop must hold at least one line. For a
        // single line both are the same node, and the question becomes whether that line ends
        // where it starts.
        return static_cast<LineDef*>(loop->tail->item)->endVertex ==
               static_cast<LineDef*>(loop->head->item)->startVertex;
    }
    // Takes index steps without looking for the end of the list, which is why the tests assert the
    // loop count first. An index equal to the count would read through null.
    static PtrList* LoopAt(const PtrList& loops, int index) {
        PtrListNode* node = loops.head;
        for (int i = 0; i < index; i++) {
            node = node->next;
        }
        return static_cast<PtrList*>(node->item);
    }
};

// The walk goes from end to start, not in list order: with left given first it must give left,
// top, right, bottom, although right is second in the list. Only the first line given decides
// where the loop begins.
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
        EXPECT_EQ(walked[0], order[0]);
        // At i = 3 the modulo leads back to walked[0], so the closing joint is checked like the
        // other three.
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(walked[i]->endVertex, walked[(i + 1) % 4]->startVertex);
        }
        EXPECT_TRUE(ClosedAsStored(loop));
        EXPECT_TRUE(LoopOrientation(loop));
        EXPECT_EQ(lines.count, 4); // the input stays as it was
        DisposeLoops(loops);
        EXPECT_EQ(loops.count, 0);
        EXPECT_EQ(loops.head, nullptr);
        ClearPtrList(lines);
    }
}

// The lines run in the order of the points, and the modulo joins the last point to the first. Two
// of the diamonds start at (0, 32), one going up and one going down, with opposite answers, so the
// starting point alone cannot decide. In the L shape the turn at (32, 32), west and then south,
// goes left although the whole loop is clockwise, so not every corner can decide either.
TEST_F(LineLoopsTest, OrientationOfSquaresAndDiamonds) {
    struct Case {
        std::vector<std::vector<int16_t>> points;
        bool clockwise;
        const char* what;
    };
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
        // The list goes before the lines it points at. The level is then emptied so that At does
        // not give the next shape vertices left from this one.
        ClearPtrList(loop);
        FreeLevel();
        ResetLevel();
    }
}

// At (64, 64) the walk can go on with aSouth, direction (0, -64), or bNorthEast, direction (64,
// 64). The cross product of the first with the second is 0 * 64 - (-64) * 64 = 4096, which is
// positive, so bNorthEast is preferred. Asked the other way round it is negative and bNorthEast
// stays, so both orders give the same first loop.
TEST_F(LineLoopsTest, FigureEightTakesTheCounterClockwiseTurnAtTheSharedVertex) {
    // Square A and triangle B share the vertex (64, 64); both clockwise.
    LineDef* a1 = Line(0, 0, 0, 64);
    LineDef* a2 = Line(0, 64, 64, 64);
    LineDef* aSouth = Line(64, 64, 64, 0);
    LineDef* a4 = Line(64, 0, 0, 0);
    LineDef* bNorthEast = Line(64, 64, 128, 128);
    LineDef* b2 = Line(128, 128, 128, 64);
    LineDef* b3 = Line(128, 64, 64, 64);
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
        std::vector<LineDef*> second = LinesOf(LoopAt(loops, 1));
        EXPECT_EQ(second.size(), 4u);
        EXPECT_TRUE(ClosedAsStored(LoopAt(loops, 1)));
        DisposeLoops(loops);
        ClearPtrList(lines);
    }
}

// A dead end is a chain that cannot go on while other lines are left. l1, l2 and l3 never close,
// but they use up the list, so the result is true. With apart in the list the same chain stops at
// (20, 10) with a line still waiting, and the result is false. Both times the open chain is handed
// out among the loops, so a true result does not mean that each loop is closed.
TEST_F(LineLoopsTest, OpenChainsAndDeadEnds) {
    LineDef* l1 = Line(0, 0, 10, 0);
    LineDef* l2 = Line(10, 0, 10, 10);
    LineDef* l3 = Line(10, 10, 20, 10);
    {
        PtrList lines = ListOf({l1, l2, l3});
        PtrList loops;
        EXPECT_TRUE(SplitIntoLoops(lines, loops)); // ran out of lines: no failure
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

// s4 ends at (0, 0), where s1, the second line of the chain, starts. The loop is cut from there,
// and leadIn goes back and starts a chain of its own. No other line is left by then, so this is
// not a dead end and the result is true.
TEST_F(LineLoopsTest, LeadInGoesBackToThePool) {
    LineDef* leadIn = Line(-50, 0, 0, 0);
    LineDef* s1 = Line(0, 0, 0, 64);
    LineDef* s2 = Line(0, 64, 64, 64);
    LineDef* s3 = Line(64, 64, 64, 0);
    LineDef* s4 = Line(64, 0, 0, 0);
    PtrList lines = ListOf({leadIn, s1, s2, s3, s4});
    PtrList loops;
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
    // Swapping the ends also swaps what lies on the line's right and left, so the sides have to
    // move with them. The room's side is copied to the left before the right is overwritten, or it
    // would be lost.
    std::swap(wall->startVertex, wall->endVertex);
    wall->leftSide = wall->rightSide;
    wall->rightSide = CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), outside);
    wall->flags = 4;

    Vertex* start = nullptr;
    Vertex* end = nullptr;
    OrientLineToSector(room.sector, wall, start, end);
    EXPECT_EQ(start, wall->endVertex);
    EXPECT_EQ(end, wall->startVertex);
    // The same wall runs as stored when outside asks, since outside is on its right. Start and end
    // depend on the sector as well as on the line.
    OrientLineToSector(outside, wall, start, end);
    EXPECT_EQ(start, wall->startVertex);

    EXPECT_TRUE(LinesFollow(room.sector, room.walls[0], wall));
    EXPECT_TRUE(LinesFollow(room.sector, wall, room.walls[2]));
    EXPECT_FALSE(LinesFollow(room.sector, room.walls[2], wall));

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
    // A failed split still leaves chains to dispose of. As stored, walls[0] and the turned wall
    // both end at the same corner and no line starts there, so the chain stops with lines left
    // over.
    DisposeLoops(loops);
    ClearPtrList(lines);
}

TEST_F(LineLoopsTest, TurnSignUsesExactProducts) {
    // Differences of 60000 overflow 32 bits once multiplied.
    LineDef* east = Line(-30000, -30000, 30000, -30000);
    LineDef* up = Line(30000, -30000, 30000, 30000);
    LineDef* down = Line(30000, -30000, 30000, -30001);
    // The directions are (60000, 0) and (0, 60000), whose product 3600000000 is above the 32-bit
    // limit of 2147483647. Wrapped, it would be negative and turn the answer round. For down, only
    // one unit long, the product is -60000.
    EXPECT_TRUE(TurnSign(east, up));
    EXPECT_FALSE(TurnSign(east, down));
    EXPECT_FALSE(TurnSign(up, east));
}

TEST_F(LineLoopsTest, VerticesAndBounds) {
    TestRoom room = BuildTestRoom(-10, 5, 70, 90);
    PtrList loop = ListOf({room.walls[0], room.walls[1], room.walls[2], room.walls[3]});
    PtrList vertices;
    // One vertex comes out for each line, in loop order, and the first is not repeated at the end:
    // four walls give four corners.
    LoopVertices(&loop, vertices);
    ASSERT_EQ(vertices.count, 4);
    PtrListNode* node = vertices.head;
    for (int i = 0; i < 4; i++, node = node->next) {
        EXPECT_EQ(node->item, room.corners[i]);
    }
    // The old values must be overwritten, not widened. They are all below 5, so a minimum that
    // only ever shrank could not reach the expected minY of 5.
    MapBox box{1, 2, 3, 4};
    LoopBounds(&loop, box);
    EXPECT_EQ(box.minX, -10);
    EXPECT_EQ(box.minY, 5);
    EXPECT_EQ(box.maxX, 70);
    EXPECT_EQ(box.maxY, 90);
    PtrList none;
    InitPtrList(none);
    MapBox untouched{1, 2, 3, 4};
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
    // The corner (100, 100) of across lies in the outer room but (200, 200) does not, so one
    // vertex inside must not be enough.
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
    // With no vertex to lie outside, the answer is true. A caller for whom an empty loop means
    // something else has to test for it first.
    EXPECT_TRUE(LoopInsideLoop(none, outerLines, box));
    ClearPtrList(outerLines);
}

// The split as first written, a scan of every line left for each step: what
// the split must still give on any jumble.
struct PlainSplit {
    std::vector<std::vector<LineDef*>> loops;
    // Stays true when the lines run out in the middle of a chain; it is cleared only when a chain
    // stops while lines are left.
    bool noDeadEnd = true;
};

// Keeps a pool of unused lines and one growing chain. When a joined line ends where a line of the
// chain starts, the chain from that line on becomes a loop and the lines before it return to the
// pool. Each loop or dead end takes at least one line out for good, so the walk finishes although
// lead-ins come back. A null sector walks the lines as stored; otherwise OrientLineToSector sets
// their ends.
static PlainSplit SplitByScan(const Sector* sector, const std::vector<LineDef*>& lines) {
    struct Walked {
        LineDef* line;
        const Vertex* start;
        const Vertex* end;
    };
    std::vector<Walked> pool;
    for (LineDef* line : lines) {
        Vertex* start = line->startVertex;
        Vertex* end = line->endVertex;
        if (sector != nullptr) {
            OrientLineToSector(sector, line, start, end);
        }
        pool.push_back(Walked{line, start, end});
    }
    PlainSplit split;
    std::vector<Walked> chain;
    auto append = [&](std::size_t first) {
        std::vector<LineDef*> loop;
        for (std::size_t i = first; i < chain.size(); i++) {
            loop.push_back(chain[i].line);
        }
        split.loops.push_back(loop);
    };
    while (!pool.empty()) {
        if (chain.empty()) {
            // The first line is not tested for closing, so a line from (0, 0) to itself is not a
            // loop yet. Followed by a line to (0, 64) and one back, it becomes part of a single
            // loop of three lines.
            chain.push_back(pool.front());
            pool.erase(pool.begin());
            continue;
        }
        // The pool's size stands for no candidate. A later line takes over only if TurnSign
        // favours it over the current one. The turn is judged on the stored directions even where
        // the sector has a line walked backwards; only the ends follow the sector.
        std::size_t candidate = pool.size();
        for (std::size_t i = 0; i < pool.size(); i++) {
            if (pool[i].start == chain.back().end &&
                (candidate == pool.size() || TurnSign(pool[candidate].line, pool[i].line))) {
                candidate = i;
            }
        }
        if (candidate == pool.size()) {
            split.noDeadEnd = false;
            append(0);
            chain.clear();
            continue;
        }
        Walked next = pool[candidate];
        pool.erase(pool.begin() + std::ptrdiff_t(candidate));
        chain.push_back(next);
        std::size_t closesOn = chain.size();
        for (std::size_t i = 0; i < chain.size() && closesOn == chain.size(); i++) {
            if (next.end == chain[i].start) {
                closesOn = i;
            }
        }
        if (closesOn < chain.size()) {
            // The lead-in goes behind the lines still waiting, which decides the line that starts
            // a later loop. It has to be copied before the chain is cleared, and is empty when
            // closesOn is 0.
            pool.insert(pool.end(), chain.begin(), chain.begin() + std::ptrdiff_t(closesOn));
            append(closesOn);
            chain.clear();
        }
    }
    if (!chain.empty()) {
        append(0);
    }
    return split;
}

// Jumbles of lines between the points of a small grid, so that forks,
// lead-ins, dead ends, lines back and forth, lines from a point to itself
// and lines met again after going back to the pool all come up; both forms
// of the split, and the loop set, against the scan.
TEST_F(LineLoopsTest, SplitsOfJumblesMatchTheScanOfEveryLineLeft) {
    Sector* sector = CreateSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0);
    SideDef* inSector = CreateSideDef(0, 0, "-", "-", "-", sector);
    Sector* other = CreateSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0);
    SideDef* elsewhere = CreateSideDef(0, 0, "-", "-", "-", other);
    SeededNumbers random(2027);
    // One set serves all the jumbles, so loops left in it from an earlier call would show up as a
    // difference.
    LoopSet set;
    for (int jumble = 0; jumble < 300; jumble++) {
        int side = 2 + random(5);
        int count = 1 + random(jumble < 200 ? 14 : 120);
        std::vector<LineDef*> lines;
        for (int i = 0; i < count; i++) {
            Vertex* a = At(int16_t(64 * random(side)), int16_t(64 * random(side)));
            Vertex* b =
                random(12) == 0 ? a : At(int16_t(64 * random(side)), int16_t(64 * random(side)));
            // Some lines have their right side in the other sector, so the walk by sector also
            // meets lines that do not have the sector on their right.
            SideDef* right = random(3) == 0 ? elsewhere : inSector;
            lines.push_back(CreateLineDef(a, b, 1, 1, 0, right, nullptr));
        }
        for (const Sector* bySector :
             {static_cast<const Sector*>(nullptr), static_cast<const Sector*>(sector)}) {
            PlainSplit want = SplitByScan(bySector, lines);
            PtrList given = ListOf(lines);
            PtrList loops;
            bool noDeadEnd = bySector == nullptr ? SplitIntoLoops(given, loops)
                                                 : SplitIntoLoopsOfSector(bySector, given, loops);
            EXPECT_EQ(noDeadEnd, want.noDeadEnd) << "jumble " << jumble;
            std::vector<std::vector<LineDef*>> got;
            for (PtrListNode* node = loops.head; node != nullptr; node = node->next) {
                got.push_back(LinesOf(static_cast<PtrList*>(node->item)));
            }
            // The order of the loops and the line each begins with count too: the same cycle
            // started at another line is a mismatch.
            EXPECT_EQ(got, want.loops) << "jumble " << jumble << (bySector ? " by sector" : "");
            DisposeLoops(loops);
            ClearPtrList(given);
            if (bySector != nullptr) {
                EXPECT_EQ(SplitIntoLoopSetOfSector(bySector, lines, set), want.noDeadEnd);
                std::vector<std::vector<LineDef*>> fromSet;
                for (std::size_t k = 0; k < set.ends.size(); k++) {
                    std::span<LineDef* const> loop = LoopOfSet(set, k);
                    fromSet.emplace_back(loop.begin(), loop.end());
                }
                EXPECT_EQ(fromSet, want.loops) << "jumble " << jumble << " as a loop set";
            }
        }
    }
}

} // namespace
