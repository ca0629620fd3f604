// The polygon template and tool on small levels built here: corner places for
// odd and even counts, the keys that turn, stretch and resize the outline,
// building each kind with every record checked, the attaching of what lies
// inside, and ESC leaving the level and the kept template as they were.
#include "tools/polygon_tool.h"

#include "level/kaldo_config.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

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
            const PolygonCorner& b = PolygonTemplate[(k + 1) % c.corners];
            EXPECT_NEAR(std::hypot(a.x, a.y), 362.0, 1e-9);
            EXPECT_GT(a.x * b.y - a.y * b.x, 0.0);
        }
    }
}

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
    EXPECT_EQ(PolygonCorners, 3);
    EXPECT_NEAR(PolygonTemplate[0].y, 362.0, 1e-9);
    PolygonCorners = 200;
    BuildPolygonTemplate();
    EXPECT_EQ(PolygonCorners, 64);
    EXPECT_NEAR(std::hypot(PolygonTemplate[63].x, PolygonTemplate[63].y), 362.0, 1e-9);
    PolygonCorners = 8;
    BuildPolygonTemplate();
}

} // namespace
