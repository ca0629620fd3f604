/*
 * Checks the geometry helpers, which work on plain coordinates and need no level set up. Most
 * tests walk a table of inputs and expected results and add the failing case to the message.
 * Results come back through reference arguments, with a bool where there may be no crossing. The
 * recurring concerns are rounding to 16-bit map coordinates, products too large for 32 bits, and
 * vertical or parallel lines, where a slope or a quotient does not exist.
 */
#include "level/real_geometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

// Ties go to the even neighbour, so 1.5 and 2.5 both give 2. Values beyond 16 bits stop at the
// nearest limit instead of wrapping round, and NaN, which no range comparison would catch, gives
// 0.
TEST(RealGeometry, RoundToMapRoundsHalfToEvenAndHoldsTheRange) {
    struct Case {
        double value;
        int16_t expected;
    };
    const Case cases[] = {{0.5, 0},           {1.5, 2},         {2.5, 2},    {-0.5, 0},
                          {-1.5, -2},         {2.49, 2},        {-2.51, -3}, {40000.0, 32767},
                          {-40000.0, -32768}, {std::nan(""), 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToMap(c.value), c.expected) << c.value;
    }
}

// The answer is 2 for left and 1 for right, and a point on the line, or on its extension past
// either end, counts as right. For (5, 5) the cross product is 10 * 5 - 0 * 5 = 50, positive, so
// left.
TEST(RealGeometry, SideOfLine) {
    struct Case {
        int px, py;
        int expected;
    };
    // Line from (0, 0) to (10, 0), pointing right: left is above (y up).
    const Case cases[] = {{5, 5, 2}, {5, -5, 1}, {5, 0, 1}, {20, 0, 1}, {-20, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(SideOfLine(0, 0, 10, 0, c.px, c.py), c.expected) << c.px << "," << c.py;
    }
    // Differences of 60000 and more do not overflow the products.
    EXPECT_EQ(SideOfLine(-30000, -30000, 30000, 30000, -30000, 30000), 2);
    // Here 60000 * 60000 is 3600000000, above the 32-bit signed limit of 2147483647; a wrapped
    // product could change sign and swap the sides.
    EXPECT_EQ(SideOfLine(-30000, -30000, 30000, 30000, 30000, -30000), 1);
}

TEST(RealGeometry, RotatePointAbout) {
    struct Case {
        double px, py, cx, cy, angle, ex, ey;
    };
    // Positive angles turn counterclockwise with y up: (10, 0) by a quarter turn gives (0, 10).
    // The centre is subtracted first and added back afterwards: (15, 5) about (5, 5) has offset
    // (10, 0), which turns by -pi / 2 into (0, -10) and lands on (5, -5).
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {10, 0, 0, 0, pi / 2, 0, 10},  {10, 0, 0, 0, pi, -10, 0},
        {0, 10, 0, 0, pi / 2, -10, 0}, {-10, 0, 0, 0, pi / 2, 0, -10},
        {0, -10, 0, 0, pi / 2, 10, 0}, {15, 5, 5, 5, -pi / 2, 5, -5},
        {3, 4, 3, 4, 1.0, 3, 4},       {7, 7, 0, 0, 2 * pi, 7, 7},
    };
    for (const Case& c : cases) {
        double x = 0;
        double y = 0;
        RotatePointAbout(c.px, c.py, c.cx, c.cy, c.angle, x, y);
        // An exact comparison would fail, because pi is rounded and its sine and cosine come out
        // slightly off 0 or 1.
        EXPECT_NEAR(x, c.ex, 1e-9) << c.px << "," << c.py << " by " << c.angle;
        EXPECT_NEAR(y, c.ey, 1e-9) << c.px << "," << c.py << " by " << c.angle;
    }
}

TEST(RealGeometry, PointsAlongADirection) {
    int16_t x = 0;
    int16_t y = 0;
    // The fifth argument is a distance, not a fraction: the length is 50, so 10 covers a fifth of
    // (30, 40) and gives (6, 8).
    PointAlongDirection(0, 0, 30, 40, 10.0, x, y);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 8);
    PointAlongDirection(10, 10, 10, -50, 5.0, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 5);
    // Equal points give the first one rather than a division by zero.
    PointAlongDirection(7, -3, 7, -3, 5.0, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, -3);

    double rx = 0;
    double ry = 0;
    // Same idea without rounding: 2.5 of a length of 5 is halfway.
    PointTowardReal(0, 0, 3, 4, 2.5, rx, ry);
    EXPECT_DOUBLE_EQ(rx, 1.5);
    EXPECT_DOUBLE_EQ(ry, 2.0);

    struct Case {
        double fraction;
        int16_t ex, ey;
    };
    // This one takes a fraction of the way. At 0.25 x is 2.5, which rounds to the even 2, while y
    // is 100 - 25 = 75.
    const Case cases[] = {{0.0, 0, 100}, {1.0, 10, 0}, {0.25, 2, 75}, {0.5, 5, 50}};
    for (const Case& c : cases) {
        PointTowardRounded(0, 100, 10, 0, c.fraction, x, y);
        EXPECT_EQ(x, c.ex) << c.fraction;
        EXPECT_EQ(y, c.ey) << c.fraction;
    }
}

// The point sought is where the perpendicular to A-B through B meets E-F. For A-B from (0, 0) to
// (10, 10) that perpendicular is x + y = 20, which meets y 0 at (20, 0). No result is given when
// E-F is parallel to it.
TEST(RealGeometry, LineIntersection) {
    struct Case {
        int ax, ay, bx, by, ex, ey, fx, fy;
        bool ok;
        int16_t x, y;
        const char* what;
    };
    // A coordinate of 30000 is already refused and 29999 still accepted. In the last case the
    // perpendicular drops 1 for every 1000 across, so from (1, 1000) it reaches y 0 near x
    // 1000001, far outside the map.
    const Case cases[] = {
        {0, 0, 10, 0, 20, -5, 20, 5, false, 0, 0, "A-B horizontal, E-F vertical"},
        {0, 0, 0, 10, -5, 20, 5, 20, false, 0, 0, "A-B vertical, E-F horizontal"},
        {0, 0, 10, 0, -50, 30, 50, 30, true, 10, 30, "both horizontal: above B"},
        {0, 0, 10, 0, -50, -30, 50, -30, true, 10, -30, "both horizontal: below B"},
        {0, 0, 0, 10, 40, -50, 40, 50, true, 40, 10, "both vertical: beside B"},
        {0, 0, 10, 10, 0, 0, 40, 0, true, 20, 0, "diagonal to a horizontal edge"},
        {0, 0, 10, 10, 15, 5, 25, -5, false, 0, 0, "parallel to the perpendicular"},
        {0, 0, 10, 0, -50, 30000, 50, 30000, false, 0, 0, "crossing at y 30000"},
        {0, 0, 10, 0, -50, 29999, 50, 29999, true, 10, 29999, "crossing at y 29999"},
        {0, 0, 1, 0, 30000, -5, 30000, 5, false, 0, 0, "vertical edge at x 30000"},
        {0, 0, 1, 1000, -50, 0, 50, 0, false, 0, 0, "far crossing along a flat slope"},
    };
    for (const Case& c : cases) {
        int16_t x = 0;
        int16_t y = 0;
        bool ok = LineIntersection(c.ax, c.ay, c.bx, c.by, c.ex, c.ey, c.fx, c.fy, x, y);
        EXPECT_EQ(ok, c.ok) << c.what;
        // Coordinates are compared only when a crossing was both expected and found; what x and y
        // hold after a false return is left open.
        if (ok && c.ok) {
            EXPECT_EQ(x, c.x) << c.what;
            EXPECT_EQ(y, c.y) << c.what;
        }
    }
}

TEST(RealGeometry, SegmentIntersectionPoint) {
    struct Case {
        int x1, y1, x2, y2, x3, y3, x4, y4;
        bool ok;
        int16_t x, y;
        const char* what;
    };
    // A vertical line has no slope to divide out, so it is tried in both positions and as a pair.
    // The slopes of 1 / 3 have no exact binary value, yet the two must still be recognised as
    // equal.
    const Case cases[] = {
        {0, 0, 10, 10, 0, 10, 10, 0, true, 5, 5, "an X"},
        {0, 0, 10, 10, 4, -5, 4, 20, true, 4, 4, "second vertical"},
        {3, -5, 3, 20, 0, 0, 10, 10, true, 3, 3, "first vertical"},
        {0, 0, 0, 10, 5, 0, 5, 10, false, 0, 0, "both vertical"},
        {-5, 6, 20, 6, 0, 0, 10, 10, true, 6, 6, "first horizontal"},
        {0, 0, 10, 10, -5, 7, 20, 7, true, 7, 7, "second horizontal"},
        {0, 1, 10, 1, 0, 3, 10, 3, false, 0, 0, "both horizontal"},
        {0, 0, 10, 5, 0, 2, 10, 7, false, 0, 0, "parallel slopes"},
        {0, 0, 3, 1, 0, 1, 3, 2, false, 0, 0, "parallel slopes, not level"},
    };
    for (const Case& c : cases) {
        int16_t x = 0;
        int16_t y = 0;
        bool ok = SegmentIntersectionPoint(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y);
        EXPECT_EQ(ok, c.ok) << c.what;
        if (ok && c.ok) {
            EXPECT_EQ(x, c.x) << c.what;
            EXPECT_EQ(y, c.y) << c.what;
        }
    }
}

TEST(RealGeometry, BoxesAreInclusive) {
    MapBox a{};
    MapBox b{};
    // The points may come in any order; the box sorts x and y separately.
    TwoPointBox(10, 20, 0, 5, a);
    EXPECT_EQ(a.minX, 0);
    EXPECT_EQ(a.minY, 5);
    EXPECT_EQ(a.maxX, 10);
    EXPECT_EQ(a.maxY, 20);
    TwoPointBox(10, 20, 30, 40, b); // touches a at its corner
    EXPECT_TRUE(BoxesOverlap(a, b));
    EXPECT_TRUE(BoxesOverlap(b, a));
    // Starts at x 11, one past the maximum of 10, so the boxes are apart although their y ranges
    // overlap.
    TwoPointBox(11, 0, 30, 40, b);
    EXPECT_FALSE(BoxesOverlap(a, b));
    // Now the x ranges overlap and y 21 misses the maximum of 20: both axes have to meet.
    TwoPointBox(-5, 21, 30, 40, b);
    EXPECT_FALSE(BoxesOverlap(a, b));
    TwoPointBox(2, 7, 3, 8, b); // inside
    EXPECT_TRUE(BoxesOverlap(a, b));
}

TEST(RealGeometry, SegmentsCross) {
    struct Case {
        int x1, y1, x2, y2, x3, y3, x4, y4;
        bool expected;
        const char* what;
    };
    // Touching counts as crossing unless the segments are collinear. So two segments meeting at
    // (10, 0) cross when one turns upward, but not when it carries straight on. The supporting
    // lines meeting is not enough: at x 20 the crossing lies beyond the first segment's end at x
    // 10.
    const Case cases[] = {
        {0, 0, 10, 10, 0, 10, 10, 0, true, "proper crossing"},
        {0, 0, 10, 0, 10, 0, 10, 10, true, "shared end point"},
        {0, 0, 10, 0, 0, 0, -5, 7, true, "shared start point"},
        {0, 0, 10, 0, 5, 0, 5, 10, true, "T-junction"},
        {5, 0, 5, 10, 0, 0, 10, 0, true, "T-junction, the other way"},
        {0, 0, 10, 0, 5, 0, 20, 0, false, "collinear, overlapping"},
        {0, 0, 10, 0, 20, 0, 30, 0, false, "collinear, apart"},
        {0, 0, 10, 0, 10, 0, 20, 0, false, "collinear, end to end"},
        {0, 0, 10, 0, 0, 5, 10, 5, false, "parallel"},
        {0, 0, 10, 0, 20, -5, 20, 5, false, "on the extension"},
        {-30000, -30000, 30000, 30000, -30000, 30000, 30000, -30000, true, "full range"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentsCross(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.expected)
            << c.what;
    }
}
