/*
 * Checks the drawing calls of the 320x200 picture mode with 256 colours, and the printer calls.
 * The fixture enters the mode before each of its tests, which then draw and read the result back
 * through GetPixel256 or straight from VgaFrameBuffer, one byte a pixel. The printer test needs no
 * video: it points KALDO_PRINTER at a temporary file and reads back what was printed.
 */
#include "ui/picture_screen.h"

#include "platform/printer.h"
#include "platform/shown_screen.h"
#include "platform/video.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class PictureScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        // The tests rely on a screen of colour 0 from here on; TextCells expects 0 around its text
        // without clearing first.
        EnterPictureMode();
    }
    // Counts the pixels of one colour on the whole screen.
    int CountColour(uint8_t colour) {
        int count = 0;
        for (uint8_t pixel : VgaFrameBuffer) {
            count += pixel == colour ? 1 : 0;
        }
        return count;
    }
};

TEST_F(PictureScreenTest, ModesPaletteAndDisplay) {
    EXPECT_EQ(BiosVideoMode(), VideoModePicture);
    std::vector<uint8_t> palette(768);
    for (size_t i = 0; i < palette.size(); i++) {
        // 256 entries of three components. VGA components have 6 bits, so the values stay within
        // 0-63; byte 5 lands in entry 1, component 2.
        palette[i] = uint8_t(i % 64);
    }
    SetPalette256(palette);
    EXPECT_EQ(VgaPalette[0][0], 0);
    EXPECT_EQ(VgaPalette[1][2], 5);
    EXPECT_EQ(VgaPalette[255][2], 767 % 64);
    // A short block loads what it holds and leaves the rest.
    SetPalette256(std::vector<uint8_t>{63, 62, 61, 9});
    EXPECT_EQ(VgaPalette[0][1], 62);
    // Four bytes hold one whole entry. The spare 9 is not loaded, so entry 1 keeps the 3 from the
    // first palette.
    EXPECT_EQ(VgaPalette[1][0], 3);

    ScreenOff();
    EXPECT_FALSE(VideoRefreshOn);
    PutPixel256(1, 1, 7);
    EXPECT_EQ(GetPixel256(1, 1), 7) << "drawing goes on while the display is off";
    ScreenOn();
    EXPECT_TRUE(VideoRefreshOn);

    EnterTextMode();
    EXPECT_EQ(BiosVideoMode(), VideoModeText);
}

TEST_F(PictureScreenTest, PixelsAndLines) {
    PutPixel256(319, 199, 9);
    EXPECT_EQ(VgaFrameBuffer[320 * 199 + 319], 9);
    EXPECT_EQ(GetPixel256(319, 199), 9);
    // Off the screen nothing is written and nothing is read.
    PutPixel256(320, 0, 5);
    PutPixel256(-1, 0, 5);
    PutPixel256(0, 200, 5);
    EXPECT_EQ(CountColour(5), 0);
    EXPECT_EQ(GetPixel256(-1, 3), 0);

    PutPixel256(4, 4, 0x5A);
    XorPixel256(4, 4, 0x0F);
    // 0x5A ^ 0x0F = 0x55, and the same mask again brings 0x5A back.
    EXPECT_EQ(GetPixel256(4, 4), 0x55);
    XorPixel256(4, 4, 0x0F);
    EXPECT_EQ(GetPixel256(4, 4), 0x5A);

    // An end before the start draws nothing; equal ends draw one pixel. Both ends are included, so
    // y 8-12 makes 5 pixels.
    HLine256(10, 5, 9, 3);
    EXPECT_EQ(CountColour(3), 0);
    HLine256(10, 5, 10, 3);
    EXPECT_EQ(CountColour(3), 1);
    EXPECT_EQ(GetPixel256(10, 5), 3);
    VLine256(20, 8, 7, 4);
    EXPECT_EQ(CountColour(4), 0);
    VLine256(20, 8, 12, 4);
    EXPECT_EQ(CountColour(4), 5);
    EXPECT_EQ(GetPixel256(20, 12), 4);
}

TEST_F(PictureScreenTest, XorFrameDrawnTwiceIsGone) {
    for (int i = 0; i < PictureWidth * PictureHeight; i++) {
        VgaFrameBuffer[i] = uint8_t(i * 7);
    }
    std::vector<uint8_t> before(VgaFrameBuffer, VgaFrameBuffer + sizeof VgaFrameBuffer);
    for (int pass = 0; pass < 2; pass++) {
        XorHLine256(30, 40, 90, 0xFF);
        XorHLine256(30, 80, 90, 0xFF);
        // The sides run from 41 to 79 because the horizontal lines already cover the corners. A
        // corner drawn twice in one pass would cancel itself and leave a gap in the frame.
        XorVLine256(30, 41, 79, 0xFF);
        XorVLine256(90, 41, 79, 0xFF);
        if (pass == 0) {
            EXPECT_EQ(GetPixel256(60, 40), uint8_t(~before[40 * 320 + 60]));
        }
    }
    EXPECT_EQ(std::vector<uint8_t>(VgaFrameBuffer, VgaFrameBuffer + sizeof VgaFrameBuffer), before);
}

TEST_F(PictureScreenTest, RectangleAndClearing) {
    DrawRect256(5, 6, 8, 9, 12);
    // The outline of a 4x4 box: 12 pixels, the inside untouched.
    EXPECT_EQ(CountColour(12), 12);
    EXPECT_EQ(GetPixel256(5, 6), 12);
    EXPECT_EQ(GetPixel256(8, 9), 12);
    EXPECT_EQ(GetPixel256(6, 7), 0);

    for (uint8_t& pixel : VgaFrameBuffer) {
        pixel = 1;
    }
    FillScreen256(160);
    EXPECT_EQ(GetPixel256(319, 159), 0);
    EXPECT_EQ(GetPixel256(0, 160), 1);
    // Rows 0-159 are cleared, so the lower 40 keep their colour.
    EXPECT_EQ(CountColour(1), 320 * 40);
    // A row count past the screen clears the screen and no more.
    FillScreen256(255);
    EXPECT_EQ(CountColour(0), 320 * 200);
}

TEST_F(PictureScreenTest, TextCells) {
    WriteCells(2, 24, "Abc", 15);
    // Each cell is 8x8: columns 2-4 of the last row, x 16-39, y 192-199.
    int lit_inside = 0;
    for (int y = 0; y < PictureHeight; y++) {
        for (int x = 0; x < PictureWidth; x++) {
            uint8_t pixel = GetPixel256(x, y);
            bool inside = x >= 16 && x < 40 && y >= 192;
            if (!inside) {
                EXPECT_EQ(pixel, 0) << x << "," << y;
            } else if (pixel != 0) {
                EXPECT_EQ(pixel, 15);
                lit_inside++;
            }
        }
    }
    EXPECT_GT(lit_inside, 0);
    // Cells off the screen are left out, not piled into the last one.
    std::vector<uint8_t> before(VgaFrameBuffer, VgaFrameBuffer + sizeof VgaFrameBuffer);
    // Columns 38 and 39 take X and Y; Z would start at x 320 and is dropped. Rows from 8 down must
    // stay as they were, so nothing wraps round.
    WriteCells(38, 0, "XYZ", 14);
    EXPECT_GT(CountColour(14), 0);
    for (int x = 0; x < PictureWidth; x++) {
        for (int y = 8; y < PictureHeight; y++) {
            EXPECT_EQ(GetPixel256(x, y), before[y * 320 + x]);
        }
    }

    DrawRect256(0, 0, 319, 199, 12);
    HLine256(10, 100, 300, 10);
    std::string shot = std::string(KALDO_BUILD_DIR) + "/picture_screen.png";
    EXPECT_TRUE(SaveScreenShot(shot));
}

TEST(PrinterCallsTest, PrintsAndReportsFailure) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/kaldo_picture_printer_XXXXXX";
    std::string folder = mkdtemp(pattern);
    std::string file = folder + "/lpt1.txt";
    setenv("KALDO_PRINTER", file.c_str(), 1);
    // Called after each change of KALDO_PRINTER, so that the port follows the new setting.
    InitPrinterPort();
    EXPECT_TRUE(InitPrinter());
    EXPECT_TRUE(PrintChar('O'));
    EXPECT_TRUE(PrintChar('K'));
    // Comes before the file is read, and must leave what was printed in place.
    InitPrinterPort();
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "OK");

    // No printer: initialising still answers true, printing fails.
    unsetenv("KALDO_PRINTER");
    InitPrinterPort();
    EXPECT_TRUE(InitPrinter());
    EXPECT_FALSE(PrintChar('x'));
    std::filesystem::remove_all(folder);
}

} // namespace
