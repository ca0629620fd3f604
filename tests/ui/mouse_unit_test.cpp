/*
 * Tests the mouse calls against a simulated driver: positions and limits, button state, the show
 * and hide count, rectangle hits and the wait for a release. SetUp starts a machine with a driver
 * before each test. A test then sets the driver's state and reads it through the mouse calls, or
 * goes the other way round. Coordinates depend on the video mode, so the graphics tests switch the
 * mode and reset the mouse before they place the pointer.
 */
#include "ui/mouse_unit.h"

#include "input_test_machine.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "ui/input_events.h"

#include <gtest/gtest.h>

namespace {

class MouseUnitTest : public ::testing::Test {
  protected:
    void SetUp() override { StartInputTestMachine(); }
};

TEST_F(MouseUnitTest, StartFindsTheDriverAndSetsTheTextCursorColour) {
    EXPECT_TRUE(MousePresent);
    EXPECT_EQ(TextMouseColour, 4);
    EXPECT_EQ(MouseTextScreenMask, 0);
    // The colour fills both halves of the mask's high byte, so 4 gives 0x44 and 15 gives 0xFF,
    // while the low byte stays 0.
    EXPECT_EQ(MouseTextCursorMask, 0x4400);
    SetTextMouseColour(15);
    EXPECT_EQ(MouseTextCursorMask, 0xFF00);
    EXPECT_EQ(TextMouseColour, 15);
    EXPECT_EQ(ResetMouse(), -1);
}

TEST_F(MouseUnitTest, TextModePositionsAreOneBasedCells) {
    ASSERT_EQ(VideoMode, VideoModeText);
    EXPECT_FALSE(IsGraphicsMode());
    EXPECT_EQ(CellWidth(), 8);
    EXPECT_EQ(CellHeight(), 8);
    struct Case {
        int pixelX, pixelY;
        uint16_t column, row;
    } cases[] = {{0, 0, 1, 1}, {7, 7, 1, 1}, {8, 8, 2, 2}, {639, 199, 80, 25}, {312, 88, 40, 12}};
    for (const Case& c : cases) {
        MoveMouseDriverTo(c.pixelX, c.pixelY);
        uint16_t x = 0;
        uint16_t y = 0;
        MousePosition(x, y);
        EXPECT_EQ(x, c.column) << c.pixelX;
        EXPECT_EQ(y, c.row) << c.pixelY;
    }
    // The way back lands on the cell's top left pixel: (40 - 1) * 8 = 312 and (12 - 1) * 8 = 88.
    SetMousePosition(40, 12);
    EXPECT_EQ(MouseDriverX, 312);
    EXPECT_EQ(MouseDriverY, 88);
    SetMouseLimits(2, 3, 10, 20);
    EXPECT_EQ(MouseDriverMinX, 8);
    EXPECT_EQ(MouseDriverMaxX, 72);
    EXPECT_EQ(MouseDriverMinY, 16);
    EXPECT_EQ(MouseDriverMaxY, 152);
}

TEST_F(MouseUnitTest, GraphicsModePositionsArePixels) {
    BiosSetVideoMode(VideoModeGraphics);
    ResetMouse();
    EXPECT_TRUE(IsGraphicsMode());
    SetMousePosition(600, 470);
    uint16_t x = 0;
    uint16_t y = 0;
    MousePosition(x, y);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 470);
    // The pointer stands at 600, 470, outside the new limits, so it is pulled to their far corner
    // at once.
    SetMouseLimits(100, 50, 200, 60);
    MousePosition(x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 60);

    BiosSetVideoMode(VideoModePicture);
    EXPECT_TRUE(IsGraphicsMode());
}

TEST_F(MouseUnitTest, ButtonsShowAndHide) {
    SetMouseDriverButtons(3);
    EXPECT_EQ(MouseButtons(), 3);
    SetMouseDriverButtons(2);
    EXPECT_EQ(MouseButtons(), 2);
    ShowMouse();
    EXPECT_TRUE(MouseCursorShown());
    HideMouse();
    HideMouse();
    ShowMouse();
    EXPECT_FALSE(MouseCursorShown()) << "hides and shows pair one for one";
    ShowMouse();
    EXPECT_TRUE(MouseCursorShown());
}

TEST_F(MouseUnitTest, RectanglesIncludeTheirEdges) {
    Rect rect = {9, 9, 9, 9, 9};
    MakeRect(rect, 10, 20, 30, 40);
    EXPECT_EQ(rect.x1, 10);
    EXPECT_EQ(rect.y1, 20);
    EXPECT_EQ(rect.x2, 30);
    EXPECT_EQ(rect.y2, 40);
    EXPECT_EQ(rect.spare, 0);
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {10, 20, true},  {30, 40, true},  {30, 20, true},  {10, 40, true},
        {20, 30, true},  {9, 30, false},  {31, 30, false}, {20, 19, false},
        {20, 41, false}, {-1, 30, false}, {20, -5, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        // A point is unsigned: -1 turns into 65535, far beyond x2, so the upper edge is what
        // rejects it.
        ScreenPoint point = {uint16_t(c.x), uint16_t(c.y)};
        EXPECT_EQ(PointInRect(point, rect), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(PointInBounds(point, 10, 20, 30, 40), c.inside) << c.x << "," << c.y;
    }
    // Near the origin a negative coordinate is a large one.
    MakeRect(rect, 0, 0, 100, 100);
    EXPECT_FALSE(PointInRect({uint16_t(-3), 50}, rect));
    EXPECT_TRUE(PointInRect({0, 0}, rect));

    BiosSetVideoMode(VideoModeGraphics);
    ResetMouse();
    SetMousePosition(100, 100);
    EXPECT_TRUE(MouseInRect(rect));
    SetMousePosition(101, 100);
    EXPECT_FALSE(MouseInRect(rect));
}

TEST_F(MouseUnitTest, WaitButtonsReleasedRunsTheIdleHook) {
    SetMouseDriverButtons(1);
    // Button 1 is held at the start. The first idle call changes nothing, the second presses both
    // buttons, the third releases them, so the wait must last until all are up and not just until
    // the state changes.
    IdleSteps = {nullptr, [] { SetMouseDriverButtons(3); }, [] { SetMouseDriverButtons(0); }};
    WaitButtonsReleased();
    EXPECT_EQ(IdleCalls, 3);
    WaitButtonsReleased();
    EXPECT_EQ(IdleCalls, 3) << "no button held: at once";
}

TEST_F(MouseUnitTest, WithoutADriverEverythingIsQuiet) {
    // SetUp has already started a machine with a driver, so it is started again without one.
    StartInputTestMachine(false);
    EXPECT_FALSE(MousePresent);
    EXPECT_EQ(ResetMouse(), 0);
    EXPECT_EQ(TextMouseColour, 4);
    SetMouseDriverButtons(1);
    EXPECT_EQ(MouseButtons(), 0);
    uint16_t x = 7;
    uint16_t y = 7;
    MousePosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    Rect rect;
    MakeRect(rect, 0, 0, 5, 5);
    EXPECT_TRUE(MouseInRect(rect)) << "the point 0, 0";
    MakeRect(rect, 1, 1, 5, 5);
    EXPECT_FALSE(MouseInRect(rect));
    ShowMouse();
    EXPECT_FALSE(MouseCursorShown());
    SetMousePosition(10, 10);
    SetMouseLimits(1, 1, 10, 10);
    // Button 1 is still set in the driver's state, yet the wait ends without one idle call,
    // because without a driver no button counts as held.
    WaitButtonsReleased();
    EXPECT_EQ(IdleCalls, 0);

    // Input events still come from the keyboard.
    IdleSteps = {[] { StrikeKey(0x1C); }};
    // The key is struck only by the idle step, so NextEvent has to run the idle hook while it
    // waits.
    EXPECT_EQ(NextEvent(), "ENTER");
}

} // namespace
