/*
 * Drives the emulated mouse driver through its calls and checks both the state it reports and the
 * cursor it draws. Positions are in the driver's virtual coordinates, which differ from screen
 * pixels in the text and 320x200 modes, so the video mode has to be set before a position means
 * anything. The drawing tests render the screen with the cursor through RenderShownScreen and
 * compare it with a plain rendering or with single expected pixels. Driver and video state are
 * global, and the fixture sets them up again for each test.
 */
#include "platform/mouse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/clock.h"
#include "platform/screen_image.h"
#include "platform/shown_screen.h"
#include "platform/video.h"

namespace {

// KALDO_MOUSE is cleared before InitMouse so that a value from the caller's environment cannot
// change the results, and again afterwards because one test sets it to "none" in this same
// process.
class MouseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("KALDO_MOUSE");
        InitClock();
        UseVirtualClock(true);
        InitVideo();
        InitMouse();
    }
    void TearDown() override { unsetenv("KALDO_MOUSE"); }
};

// The counter runs -1 after the reset, 0, 0, -1, -2, -1, 0. The cursor is shown only at 0, so a
// show that counted on to 1 would let one later hide go without effect.
TEST_F(MouseTest, ShowCounterStopsAtZeroAndHidesNest) {
    EXPECT_EQ(ResetMouseDriver(), -1);
    EXPECT_EQ(MouseDriverCounter, -1) << "a reset hides the cursor";
    EXPECT_FALSE(MouseCursorShown());
    ShowMouseDriverCursor();
    EXPECT_TRUE(MouseCursorShown());
    ShowMouseDriverCursor();
    EXPECT_EQ(MouseDriverCounter, 0) << "showing never counts above 0";
    HideMouseDriverCursor();
    HideMouseDriverCursor();
    ShowMouseDriverCursor();
    EXPECT_FALSE(MouseCursorShown()) << "two hides need two shows";
    ShowMouseDriverCursor();
    EXPECT_TRUE(MouseCursorShown());
}

// The centre is half the virtual size: 640x200 gives (320, 100), 640x480 gives (320, 240). Moves
// beyond the edge stop at the last coordinate, size minus one.
TEST_F(MouseTest, ResetCentresInTheVirtualScreenOfTheMode) {
    int x = 0;
    int y = 0;
    ReadMouseDriver(x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 100) << "text mode is 640x200";
    MoveMouseDriverTo(639, 479);
    ReadMouseDriver(x, y);
    EXPECT_EQ(y, 199);

    BiosSetVideoMode(VideoModeGraphics);
    ResetMouseDriver();
    ReadMouseDriver(x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    MoveMouseDriverTo(1000, 1000);
    ReadMouseDriver(x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
}

TEST_F(MouseTest, TheLimitsFollowAChangeOfVideoMode) {
    // Reset in text mode, then the 640x480 screen: its bottom is reachable.
    int x = 0;
    int y = 0;
    BiosSetVideoMode(VideoModeGraphics);
    MoveMouseDriverTo(600, 470);
    ReadMouseDriver(x, y);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 470);
    EXPECT_EQ(MouseDriverMaxY, 479);
    // Limits the program sets hold while the mode stays.
    SetMouseDriverYRange(100, 300);
    // Row 470 is on the 480-row screen but past the program's limit, so 300 wins.
    MoveMouseDriverTo(600, 470);
    ReadMouseDriver(x, y);
    EXPECT_EQ(y, 300);
    // Back in text mode the range is the text screen's, the position in it.
    BiosSetVideoMode(VideoModeText);
    ReadMouseDriver(x, y);
    EXPECT_EQ(MouseDriverMinY, 0);
    EXPECT_EQ(MouseDriverMaxY, 199);
    EXPECT_EQ(y, 199);
    // The 320x200 screen: 640 wide in the driver's coordinates, 200 high.
    BiosSetVideoMode(VideoModePicture);
    // Row 450 would fit the 640x480 screen; here it is cut to 199.
    SetMouseDriverPosition(639, 450);
    ReadMouseDriver(x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 199);
}

TEST_F(MouseTest, PositionStaysWithinTheLimits) {
    // The cursor still stands at the text screen's centre, (320, 100). Its x lies within 100 to
    // 500 and stays, while its y is above 50 and is pulled down to it.
    SetMouseDriverXRange(500, 100); // the wrong way round is taken the right way
    SetMouseDriverYRange(20, 50);
    EXPECT_EQ(MouseDriverMinX, 100);
    EXPECT_EQ(MouseDriverMaxX, 500);
    int x = 0;
    int y = 0;
    ReadMouseDriver(x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 50) << "the limits pull the cursor inside";
    SetMouseDriverPosition(0, 0);
    ReadMouseDriver(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 20);
    // Compared as a difference, since earlier calls may have counted too.
    uint32_t sets = MousePositionSets;
    SetMouseDriverPosition(200, 30);
    EXPECT_EQ(MousePositionSets, sets + 1) << "the backend must move the host pointer";
}

TEST_F(MouseTest, ButtonsAreLeftAndRightOnly) {
    // 7 is binary 111; keeping the two low bits leaves 3.
    SetMouseDriverButtons(7); // with a middle button
    int x = 0;
    int y = 0;
    EXPECT_EQ(ReadMouseDriver(x, y), 3);
    SetMouseDriverButtons(2);
    EXPECT_EQ(ReadMouseDriver(x, y), 2);
}

TEST_F(MouseTest, WithoutADriverEveryCallDoesNothing) {
    // The variable has to be set before InitMouse runs again, as the fixture has already
    // initialised the mouse without it.
    setenv("KALDO_MOUSE", "none", 1);
    InitMouse();
    EXPECT_EQ(ResetMouseDriver(), 0);
    ShowMouseDriverCursor();
    SetMouseDriverPosition(100, 100);
    SetMouseDriverButtons(1);
    MoveMouseDriverTo(50, 60);
    // Starting from -1 shows that the read writes zeros itself and does not just leave the
    // arguments alone.
    int x = -1;
    int y = -1;
    EXPECT_EQ(ReadMouseDriver(x, y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(MouseCursorShown());
}

// A 16-colour screen of colour 5 with the cursor's masks applied at (100, 50).
TEST_F(MouseTest, GraphicsCursorAndsAndXorsThePixelColours) {
    BiosSetVideoMode(VideoModeGraphics);
    ResetMouseDriver();
    for (int y = 0; y < GraphHeight; ++y) {
        for (int x = 0; x < GraphWidth; ++x) {
            SetGraphPixel(x, y, 5);
        }
    }
    MarkVideoChanged();
    // The first 16 words are the AND mask and the next 16 the XOR mask, one word a row, with the
    // highest bit as the leftmost pixel.
    uint16_t masks[32];
    for (int row = 0; row < 16; ++row) {
        masks[row] = 0x3FFF;      // the two leftmost pixels cleared ...
        masks[16 + row] = 0x5000; // ... then the second and fourth inverted
    }
    SetMouseDriverGraphicsCursor(2, 1, masks);
    SetMouseDriverPosition(100, 50);

    std::vector<uint32_t> plain;
    std::vector<uint32_t> shown;
    int width = 0;
    int height = 0;
    RenderShownScreen(shown, width, height);
    RenderScreen(plain, width, height);
    EXPECT_EQ(shown, plain) << "a hidden cursor is not drawn";

    ShowMouseDriverCursor();
    RenderShownScreen(shown, width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    // The hot spot (2, 1) lies on the position, so the shape's top left corner is at (98, 49).
    int left = 100 - 2;
    int top = 50 - 1;
    auto at = [&](int x, int y) { return shown[static_cast<size_t>(y) * 640 + x]; };
    // On colour 5 the four leftmost pixels become 0, then 0 XOR 15 = 15, then 5 unchanged, then 5
    // XOR 15 = 10.
    EXPECT_EQ(at(left, top), StandardColours[0]);
    EXPECT_EQ(at(left + 1, top), StandardColours[15]);
    EXPECT_EQ(at(left + 2, top), StandardColours[5]);
    EXPECT_EQ(at(left + 3, top + 15), StandardColours[5 ^ 15]);
    EXPECT_EQ(at(left + 3, top + 16), StandardColours[5]) << "16 rows only";
    EXPECT_EQ(at(left - 1, top), StandardColours[5]);
    // Outside the 16x16 square the two renderings must agree pixel for pixel.
    for (uint32_t i = 0; i < plain.size(); ++i) {
        int x = static_cast<int>(i % 640);
        int y = static_cast<int>(i / 640);
        bool under = x >= left && x < left + 16 && y >= top && y < top + 16;
        if (!under) {
            ASSERT_EQ(shown[i], plain[i]) << "pixel " << x << "," << y;
        }
    }
}

TEST_F(MouseTest, GraphicsCursorIsClippedAtTheScreenEdge) {
    BiosSetVideoMode(VideoModeGraphics);
    ResetMouseDriver();
    ShowMouseDriverCursor();
    // The hot spot is on the last pixel of the buffer, index 307199 of 307200, so whatever part of
    // the shape lies right of it or below it has no place to be drawn.
    SetMouseDriverPosition(639, 479);
    std::vector<uint32_t> shown;
    int width = 0;
    int height = 0;
    RenderShownScreen(shown, width, height);
    EXPECT_EQ(shown[479 * 640 + 639], StandardColours[0]) << "the arrow's tip, black";
}

TEST_F(MouseTest, TextCursorWorksOnTheCellWord) {
    for (int i = 0; i < TextColumns * TextRows; ++i) {
        TextCells[i] = 0x1F41; // 'A', white on blue
    }
    MarkVideoChanged();
    // The cell becomes (cell AND 0x0000) XOR 0x4400, which drops both the letter and its blue
    // background.
    SetMouseDriverTextCursor(0, 0x0000, 0x4400); // a solid red cell
    // Text cells are 8 units wide and high: x 319 / 8 = 39 and y 88 / 8 = 11, counted from 0. The
    // added 7 is the cell's last column and must still pick the same cell.
    SetMouseDriverPosition(8 * 39 + 7, 8 * 11);  // cell (40, 12), 1-based
    ShowMouseDriverCursor();

    std::vector<uint16_t> expected(TextCells, TextCells + TextColumns * TextRows);
    expected[11 * 80 + 39] = 0x4400;
    std::vector<uint32_t> wanted;
    std::vector<uint32_t> shown;
    int width = 0;
    int height = 0;
    RenderTextCells(expected.data(), wanted, width, height);
    RenderShownScreen(shown, width, height);
    EXPECT_EQ(shown, wanted);
    EXPECT_EQ(TextCells[11 * 80 + 39], 0x1F41) << "video memory is never touched";

    // The mask must keep its value from the earlier call, since this one is ignored.
    SetMouseDriverTextCursor(1, 0, 0); // the hardware kind is not offered
    EXPECT_EQ(MouseTextCursorMask, 0x4400);
}

TEST_F(MouseTest, PictureScreenCursorCoversItsOwnPixels) {
    BiosSetVideoMode(VideoModePicture);
    ResetMouseDriver();
    ShowMouseDriverCursor();
    SetMouseDriverPosition(200, 40); // pixel 100 of the 320 columns
    std::vector<uint32_t> shown;
    int width = 0;
    int height = 0;
    RenderShownScreen(shown, width, height);
    ASSERT_EQ(width, 320);
    // The default arrow: black outline at its hot spot, white inside one row down.
    EXPECT_EQ(shown[40 * 320 + 100], 0x000000u);
    // Palette components have 6 bits, so 63 is full strength and renders as 0xFF.
    uint8_t white[3] = {63, 63, 63};
    BiosLoadColourBlock(255, 1, white);
    RenderShownScreen(shown, width, height);
    EXPECT_EQ(shown[42 * 320 + 101], 0xFFFFFFu) << "colour 0 XOR 255";
}

// Text mode halves y (176 becomes 88) and the 320x200 mode doubles x (319 becomes 638); 640x480
// maps one to one.
TEST_F(MouseTest, ScreenPixelsMapToVirtualCoordinatesPerMode) {
    struct {
        int mode;
        int pixelX, pixelY;
        int mouseX, mouseY;
    } cases[] = {
        {VideoModeText, 639, 399, 639, 199},
        {VideoModeText, 312, 176, 312, 88},
        {VideoModeGraphics, 639, 479, 639, 479},
        {VideoModePicture, 319, 199, 638, 199},
    };
    for (const auto& point : cases) {
        BiosSetVideoMode(point.mode);
        int x = 0;
        int y = 0;
        ScreenPointToMouse(point.pixelX, point.pixelY, x, y);
        EXPECT_EQ(x, point.mouseX) << point.mode;
        EXPECT_EQ(y, point.mouseY) << point.mode;
        int backX = 0;
        int backY = 0;
        MouseToScreenPoint(x, y, backX, backY);
        EXPECT_EQ(backX, point.pixelX) << point.mode;
        // Halving loses the odd row in text mode: pixel row 399 becomes 199 and comes back as 398.
        // The other modes return the exact row.
        EXPECT_EQ(backY, point.pixelY - point.pixelY % (point.mode == VideoModeText ? 2 : 1));
    }
}

} // namespace
