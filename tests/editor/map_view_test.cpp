/*
 * Checks the conversions between map units and screen pixels, and the commands that change the
 * view, the grid, the snap and the place marks. The tests write shared globals such as
 * ViewCenterX, Zoom and ZoomSteps, call one function and compare the globals or the returned
 * point. Zoom is the scale the conversions use and ZoomSteps is the count that place marks keep,
 * so a test that sets Zoom by hand leaves the two out of step until SetZoomLevel or a recall.
 */
#include "editor/map_view.h"

#include "editor/screen_layout.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/view_state.h"
#include "platform/graphics.h"
#include "ui/layout_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Needs no window or script, only the initialised globals. They outlive each test, so a value a
// test depends on has to be set in SetUp or in the test itself.
class MapViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGraphics();
        InitScreenLayout();
        InitViewState();
        InitMapView();
        InitObjectLists();
        ResetLevel();
        // Step 0 is scale 1. The first read-back and the snapped mouse point rely on it without
        // setting Zoom.
        SetZoomLevel(0);
    }
    void TearDown() override {
        // Also runs after a test that made no vertices or has already emptied the level, so both
        // calls must accept an empty level.
        FreeLevel();
        ResetLevel();
    }
};

// A pixel drawn for a map point, read back through the mouse's conversion,
// which measures from the window's corner rather than the viewport's.
void DrawnPixelReadBack(int x, int y, int16_t& backX, int16_t& backY) {
    int sx = 0;
    int sy = 0;
    // A failed ASSERT leaves only this helper; the caller carries on with its old backX and backY.
    ASSERT_TRUE(MapToScreen(x, y, sx, sy));
    // The added 1 is the viewport's inset. ScreenToMap does not take it off again, so the result
    // lies 1 / Zoom units to the right and below before rounding.
    ScreenToMap(sx + MapAreaRect.x1 + 1, sy + MapAreaRect.y1 + 1, backX, backY);
}

TEST_F(MapViewTest, DrawnPixelReadsBackOneUnitOffAtScaleOneAndExactFromScaleTwo) {
    ViewCenterX = 100;
    ViewCenterY = -40;
    int16_t x = 0;
    int16_t y = 0;
    // Map y grows upward and screen y downward, so the same extra pixel turns 130 into 131 but 25
    // into 24.
    DrawnPixelReadBack(130, 25, x, y);
    EXPECT_EQ(x, 131);
    EXPECT_EQ(y, 24);

    // At scale 2 the extra pixel is half a unit, which rounds to even: back
    // to the point itself when its distance from the centre is even.
    Zoom = 2.0;
    DrawnPixelReadBack(130, 24, x, y);
    EXPECT_EQ(x, 130);
    EXPECT_EQ(y, 24);
    Zoom = 4.0;
    // At scale 4 the extra pixel is a quarter unit, which rounds away whether the distance is odd
    // or even: -177 + 0.25 gives -177, hence x = -77.
    DrawnPixelReadBack(-77, 301, x, y);
    EXPECT_EQ(x, -77);
    EXPECT_EQ(y, 301);
}

TEST_F(MapViewTest, ConversionsRoundHalvesToEvenAndClampToTheRange) {
    // The centre pixel of the window is the view centre.
    ViewCenterX = 10;
    ViewCenterY = 20;
    int16_t x = 0;
    int16_t y = 0;
    ScreenToMap(MapAreaRect.x1 + MapAreaHalfWidth, MapAreaRect.y1 + MapAreaHalfHeight, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);

    // 1 and 3 pixels right at scale 2 are 0.5 and 1.5 units: 0 and 2.
    Zoom = 2.0;
    ScreenToMap(MapAreaRect.x1 + MapAreaHalfWidth + 1, MapAreaRect.y1 + MapAreaHalfHeight, x, y);
    EXPECT_EQ(x, 10);
    ScreenToMap(MapAreaRect.x1 + MapAreaHalfWidth + 3, MapAreaRect.y1 + MapAreaHalfHeight, x, y);
    EXPECT_EQ(x, 12);

    // Far out at a tiny scale: the clamp, not a wrapped 16-bit number.
    ViewCenterX = 29000;
    ViewCenterY = -29000;
    Zoom = 0.001;
    // The corner is over 200 pixels from the centre, which at 0.001 is over 200000 units, far
    // beyond 16 bits.
    ScreenToMap(639, 0, x, y);
    EXPECT_EQ(x, 30000);
    EXPECT_EQ(y, 30000);
    ScreenToMap(0, 479, x, y);
    EXPECT_EQ(x, -30000);
    EXPECT_EQ(y, -30000);

    // A map point far off screen at a large scale fails and comes back clamped.
    ViewCenterX = 0;
    ViewCenterY = 0;
    Zoom = 8.0;
    int sx = 0;
    int sy = 0;
    // 20000 * 8 is 160000 pixels. The negative map y lies below the centre, so both screen values
    // clamp at the positive end.
    EXPECT_FALSE(MapToScreen(20000, -20000, sx, sy));
    EXPECT_EQ(sx, 30000);
    EXPECT_EQ(sy, 30000);
    EXPECT_TRUE(MapToScreen(3000, 3000, sx, sy));
    EXPECT_EQ(sx, 24000 + MapAreaHalfWidth);
    EXPECT_EQ(sy, -24000 + MapAreaHalfHeight);
}

TEST_F(MapViewTest, SnapRoundsToTheNearestMultipleWithHalvesTowardZero) {
    struct Case {
        int size;
        int16_t in;
        int16_t out;
    };
    // A value exactly halfway goes to the multiple nearer zero, so 4 gives 0 and 5 gives 8. The
    // last two rows stay within the 30000 range: 30000 / 128 is 234.375, and 234 * 128 = 29952.
    const Case cases[] = {
        {8, 4, 0},
        {8, 5, 8},
        {8, -4, 0},
        {8, -5, -8},
        {8, 0, 0},
        {64, 31, 0},
        {64, 32, 0},
        {64, 33, 64},
        {64, -33, -64},
        {128, 30000, 29952},
        {128, -30000, -29952},
    };
    UseSnap = true;
    for (const Case& c : cases) {
        SnapSize = uint8_t(c.size);
        int16_t x = c.in;
        int16_t y = c.in;
        SnapPoint(x, y);
        EXPECT_EQ(x, c.out) << "size " << c.size << " value " << c.in;
        EXPECT_EQ(y, c.out) << "size " << c.size << " value " << c.in;
    }
    UseSnap = false;
    int16_t x = 5;
    int16_t y = -5;
    SnapPoint(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, -5);

    // The snapped mouse point.
    UseSnap = true;
    SnapSize = 16;
    ViewCenterX = 0;
    ViewCenterY = 0;
    // At scale 1 this is the point (9, 25): 9 is past half of 16 and goes to 16, and 25 is past 24
    // and goes to 32.
    ScreenToMapSnapped(MapAreaRect.x1 + MapAreaHalfWidth + 9,
                       MapAreaRect.y1 + MapAreaHalfHeight - 25, x, y);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 32);
}

TEST_F(MapViewTest, ViewportIsTheWindowInsetByOnePixelAndIsPutBack) {
    // Unusual bounds with clipping off, so that a restore to default values, or one that forgets
    // the clip flag, would show.
    SetGraphViewport(10, 20, 300, 400, false);
    EnterMapViewport();
    GraphViewport inside = GetGraphViewport();
    EXPECT_EQ(inside.x1, 125);
    EXPECT_EQ(inside.y1, 55);
    EXPECT_EQ(inside.x2, 633);
    EXPECT_EQ(inside.y2, 473);
    EXPECT_TRUE(inside.clip);
    LeaveMapViewport();
    GraphViewport after = GetGraphViewport();
    EXPECT_EQ(after.x1, 10);
    EXPECT_EQ(after.y1, 20);
    EXPECT_EQ(after.x2, 300);
    EXPECT_EQ(after.y2, 400);
    EXPECT_FALSE(after.clip);
}

TEST_F(MapViewTest, ZoomStepsStopAtTheLimitsTestedBeforeTheStep) {
    ZoomInFactor = 1.25;
    ZoomOutFactor = 0.8;
    Zoom = 7.9;
    ZoomSteps = 9;
    // 7.9 is still below 8, so the step is taken and overshoots to 9.875; the second call is
    // refused and must leave the step count alone too.
    ZoomIn();
    EXPECT_DOUBLE_EQ(Zoom, 9.875);
    EXPECT_EQ(ZoomSteps, 10);
    ZoomIn();
    EXPECT_DOUBLE_EQ(Zoom, 9.875);
    EXPECT_EQ(ZoomSteps, 10);

    Zoom = 0.041;
    ZoomSteps = -14;
    ZoomOut();
    EXPECT_NEAR(Zoom, 0.0328, 1e-12);
    EXPECT_EQ(ZoomSteps, -15);
    ZoomOut();
    EXPECT_NEAR(Zoom, 0.0328, 1e-12);
    EXPECT_EQ(ZoomSteps, -15);

    SetZoomLevel(3);
    EXPECT_DOUBLE_EQ(Zoom, 1.25 * 1.25 * 1.25);
    EXPECT_EQ(ZoomSteps, 3);
    SetZoomLevel(-2);
    EXPECT_DOUBLE_EQ(Zoom, 0.8 * 0.8);
    EXPECT_EQ(ZoomSteps, -2);
    // No limit applies to a stored step count.
    SetZoomLevel(20);
    // 1.25 to the power 20 is about 87.
    EXPECT_GT(Zoom, 8.0);
}

TEST_F(MapViewTest, ZoomToMapOnAnEmptyLevelStopsOneStepBelowTheLimit) {
    ViewCenterX = 500;
    ViewCenterY = 500;
    SetZoomLevel(-8);
    ZoomToMap();
    EXPECT_EQ(ViewCenterX, 0);
    EXPECT_EQ(ViewCenterY, 0);
    EXPECT_LT(Zoom, 8.0);
    // With a factor of 1.25 this is step 9, about 7.45, as step 10 would give about 9.31.
    EXPECT_GE(Zoom * ZoomInFactor, 8.0);
    EXPECT_NEAR(Zoom, std::pow(ZoomInFactor, ZoomSteps), 1e-9);
}

// The box's lower left corner inside the window at the zoom reached, and
// outside one step further in.
void ExpectBoxJustFits(int16_t x1, int16_t y1) {
    int sx = 0;
    int sy = 0;
    // The box is centred in the view, so one corner speaks for all four. The lower left has the
    // smallest screen x and the largest screen y.
    MapToScreen(x1, y1, sx, sy);
    EXPECT_GT(sx, 0);
    EXPECT_LT(sy, int(MapAreaHeight));
    // Only Zoom is changed for the trial and then put back, so callers can still compare ZoomSteps
    // afterwards.
    double kept = Zoom;
    Zoom = Zoom * ZoomInFactor;
    MapToScreen(x1, y1, sx, sy);
    EXPECT_TRUE(sx <= 0 || sy >= int(MapAreaHeight));
    Zoom = kept;
}

TEST_F(MapViewTest, ZoomToBoxCentresAndTakesTheLargestStepThatFits) {
    // From far out, zooming in.
    SetZoomLevel(-12);
    // The width decides: the left edge is 2000 units from the centre, about 215 pixels at step -10
    // but 268 at step -9, more than half the window.
    ZoomToBox(-1000, -200, 3000, 600);
    EXPECT_EQ(ViewCenterX, 1000);
    EXPECT_EQ(ViewCenterY, 200);
    ExpectBoxJustFits(-1000, -200);
    int16_t fitted = ZoomSteps;

    // From close in, zooming out to the same step.
    SetZoomLevel(6);
    ZoomToBox(-1000, -200, 3000, 600);
    ExpectBoxJustFits(-1000, -200);
    EXPECT_EQ(ZoomSteps, fitted);

    // The centre of an odd box truncates toward zero.
    ZoomToBox(-7, -7, 0, 0);
    EXPECT_EQ(ViewCenterX, -3);
    EXPECT_EQ(ViewCenterY, -3);
}

TEST_F(MapViewTest, ZoomToMapAndCenterOnMapUseTheVertexBounds) {
    CreateVertex(-640, 100);
    CreateVertex(1280, -300);
    CreateVertex(64, 900);
    SetZoomLevel(-2);
    CenterOnMap();
    // The bounds are -640 to 1280 and -300 to 900. Their lower left corner, used below, is not
    // itself a vertex.
    EXPECT_EQ(ViewCenterX, 320);
    EXPECT_EQ(ViewCenterY, 300);
    EXPECT_EQ(ZoomSteps, -2);

    ViewCenterX = 0;
    ViewCenterY = 0;
    ZoomToMap();
    EXPECT_EQ(ViewCenterX, 320);
    EXPECT_EQ(ViewCenterY, 300);
    ExpectBoxJustFits(-640, -300);

    FreeLevel();
    ResetLevel();
    CenterOnMap();
    EXPECT_EQ(ViewCenterX, 0);
    EXPECT_EQ(ViewCenterY, 0);
}

TEST_F(MapViewTest, GridAndSnapSizesStayPowersOfTwoWithinTheirLimits) {
    GridSize = 128;
    DoubleGridSize();
    EXPECT_EQ(GridSize, 128);
    HalveGridSize();
    EXPECT_EQ(GridSize, 64);
    GridSize = 8;
    HalveGridSize();
    EXPECT_EQ(GridSize, 8);
    DoubleGridSize();
    EXPECT_EQ(GridSize, 16);

    SnapSize = 8;
    HalveSnapSize();
    EXPECT_EQ(SnapSize, 8);
    // Four doublings reach 128 and the other two must be refused; 256 would not fit in the eight
    // bits used for snap sizes.
    for (int i = 0; i < 6; i++) {
        DoubleSnapSize();
    }
    EXPECT_EQ(SnapSize, 128);
    HalveSnapSize();
    EXPECT_EQ(SnapSize, 64);

    bool grid = UseGrid;
    bool snap = UseSnap;
    bool places = ShowPlaceMarks;
    bool sides = ShowSideMarks;
    ToggleGrid();
    ToggleSnap();
    ToggleShowPlaceMarks();
    ToggleShowSideMarks();
    EXPECT_EQ(UseGrid, !grid);
    EXPECT_EQ(UseSnap, !snap);
    EXPECT_EQ(ShowPlaceMarks, !places);
    EXPECT_EQ(ShowSideMarks, !sides);
}

TEST_F(MapViewTest, StoringTheSameViewTwiceClearsTheMarkAndAChangedViewOverwritesIt) {
    ViewCenterX = 128;
    ViewCenterY = -64;
    SetZoomLevel(-3);
    GridSize = 32;
    SnapSize = 16;
    StorePlaceMark(4);
    ASSERT_TRUE(PlaceMarks[4].set);
    EXPECT_EQ(PlaceMarks[4].x, 128);
    EXPECT_EQ(PlaceMarks[4].y, -64);
    EXPECT_EQ(PlaceMarks[4].zoomSteps, -3);
    EXPECT_EQ(PlaceMarks[4].gridSize, 32);
    EXPECT_EQ(PlaceMarks[4].snapSize, 16);
    StorePlaceMark(4);
    EXPECT_FALSE(PlaceMarks[4].set);

    // The mark was just cleared, so this sets it again, and the next store meets a set mark that
    // differs in the snap size alone.
    StorePlaceMark(4);
    SnapSize = 8; // any change of view, grid or snap in between
    StorePlaceMark(4);
    EXPECT_TRUE(PlaceMarks[4].set);
    EXPECT_EQ(PlaceMarks[4].snapSize, 8);

    // Indexes outside the table must be ignored without touching any mark.
    StorePlaceMark(-1);
    StorePlaceMark(10);
    for (int k = 0; k < PlaceMarkCount; k++) {
        EXPECT_EQ(PlaceMarks[k].set, k == 4) << k;
    }
}

TEST_F(MapViewTest, RecallTakesTheStepCountNotAScale) {
    PlaceMarks[7] = PlaceMark{-300, 450, 16, 64, 4, true};
    // A scale that matches no step count, so a recall that kept or multiplied the old Zoom would
    // miss 1.25 to the power 4, about 2.44.
    Zoom = 3.3;
    ZoomSteps = 1;
    RecallPlaceMark(7);
    EXPECT_EQ(ViewCenterX, -300);
    EXPECT_EQ(ViewCenterY, 450);
    EXPECT_EQ(ZoomSteps, 4);
    EXPECT_DOUBLE_EQ(Zoom, std::pow(1.25, 4));
    EXPECT_EQ(GridSize, 16);
    EXPECT_EQ(SnapSize, 64);

    // A mark not in use changes nothing.
    PlaceMarks[2] = PlaceMark{1, 2, 8, 8, -5, false};
    RecallPlaceMark(2);
    RecallPlaceMark(12);
    EXPECT_EQ(ViewCenterX, -300);
    EXPECT_EQ(ZoomSteps, 4);
}

} // namespace
