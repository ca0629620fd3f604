#include "platform/mouse.h"
#include "platform/video.h"

#include <gtest/gtest.h>

namespace {

// A driver reset in text mode, as the programs start, and then the 640x480
// mode: the whole screen is reachable, as under a DOS mouse driver that
// watches the BIOS mode sets.
TEST(MouseModeTest, ModeSetTakesTheNewScreensRange) {
    InitVideo();
    InitMouse();
    BiosSetVideoMode(VideoModeText);
    ResetMouseDriver();
    MoveMouseDriverTo(60, 300);
    EXPECT_EQ(MouseDriverY, 199);
    BiosSetVideoMode(VideoModeGraphics);
    EXPECT_EQ(MouseDriverMaxY, 479);
    MoveMouseDriverTo(60, 300);
    EXPECT_EQ(MouseDriverY, 300);
    MoveMouseDriverTo(700, 470);
    EXPECT_EQ(MouseDriverX, 639);
    EXPECT_EQ(MouseDriverY, 470);
    // Back to text: the position is kept within the smaller range.
    BiosSetVideoMode(VideoModeText);
    EXPECT_EQ(MouseDriverMaxY, 199);
    EXPECT_EQ(MouseDriverY, 199);
}

} // namespace
