/*
 * Tests the emulated VGA screen: BIOS-style calls change mode, cursor, cells, pixels and palette,
 * and the results are read back from shared buffers or from a rendered image. The buffers are
 * global, so the fixture calls InitVideo before each of its tests. Setting a mode clears its
 * screen, so tests set the mode first and draw afterwards. Two tests compare a whole rendered
 * image with a stored picture, and one takes PNG files through writing and reading.
 */
#include "golden.h"

#include "platform/fonts/font8x8.h"
#include "platform/png_writer.h"
#include "platform/screen_image.h"
#include "platform/video.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class VideoTest : public ::testing::Test {
  protected:
    void SetUp() override { InitVideo(); }
};

// A cell is a word with the attribute in the high byte and the character in the low one: 4E78h is
// an x in yellow on red.
uint16_t Cell(int column, int row) {
    return TextCells[row * TextColumns + column];
}

// Renders the whole screen anew for a single pixel, so the answer shows the palette, cursor and
// refresh state of this moment. x and y are not checked and must lie inside the image.
uint32_t RenderedPixel(int x, int y) {
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    RenderScreen(rgb, width, height);
    return rgb[static_cast<size_t>(y) * width + x];
}

// Writes one character per code from (column, row) on through BIOS 09h.
void WriteCodes(int column, int row, const std::vector<uint8_t>& codes, uint8_t attribute) {
    // BIOS 09h leaves the cursor where it was, so it is placed before each character; afterwards
    // it stands on the last one written.
    for (size_t i = 0; i < codes.size(); i++) {
        BiosSetCursorPosition(column + static_cast<int>(i), row);
        BiosWriteCharacter(codes[i], attribute, 1);
    }
}

} // namespace

TEST_F(VideoTest, SetModeClearsThatScreenAndRefusesUnknownModes) {
    TextCells[5] = 0x1E41;
    BiosSetCursorPosition(10, 5);
    BiosSetVideoMode(0x12);
    EXPECT_EQ(BiosVideoMode(), VideoModeGraphics);
    SetGraphPixel(3, 3, 9);
    // An unknown mode number must change neither the mode nor the pixels, while setting 12h once
    // more clears them.
    BiosSetVideoMode(0x55);
    EXPECT_EQ(BiosVideoMode(), VideoModeGraphics);
    EXPECT_EQ(GraphPixel(3, 3), 9);
    BiosSetVideoMode(0x12);
    EXPECT_EQ(GraphPixel(3, 3), 0);
    BiosSetVideoMode(7);
    EXPECT_EQ(BiosVideoMode(), VideoModeText);
    EXPECT_EQ(TextCells[5], 0x0720);
    int column = -1;
    int row = -1;
    BiosGetCursorPosition(column, row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    VgaFrameBuffer[100] = 7;
    VgaPalette[1][2] = 0;
    BiosSetVideoMode(0x13);
    EXPECT_EQ(VgaFrameBuffer[100], 0);
    EXPECT_EQ(VgaPalette[1][2], 42); // the default palette is loaded again
}

// A span fill leaves the screen as setting each of its pixels would: spans
// within one byte, ending on byte edges, running over many bytes, at the
// screen's edges, in colours with planes on and off, over a busy background.
TEST_F(VideoTest, SpanFillMatchesPixelByPixel) {
    // Both ends belong to the span. Eight pixels share a byte, so 7 to 8 takes one pixel from each
    // of two bytes, and 16 to 623 covers whole bytes only.
    struct Span {
        int x1;
        int x2;
        int y;
        int colour;
    };
    const Span spans[] = {{3, 3, 0, 15},
                          {2, 5, 1, 0},
                          {0, 7, 2, 9},
                          {8, 15, 3, 6},
                          {7, 8, 4, 10},
                          {5, 100, 5, 3},
                          {16, 623, 6, 12},
                          {0, GraphWidth - 1, GraphHeight - 1, 5},
                          {633, GraphWidth - 1, 7, 0},
                          {1, 6, 8, 15}};
    BiosSetVideoMode(0x12);
    // 7 has no factor in common with 16, so 16 neighbouring pixels of a row show all 16 colours,
    // and each plane has both set and clear bits.
    auto background = [] {
        for (int y = 0; y < GraphHeight; y++) {
            for (int x = 0; x < GraphWidth; x++) {
                SetGraphPixel(x, y, (x * 7 + y * 3) % 16);
            }
        }
    };
    for (const Span& span : spans) {
        background();
        for (int x = span.x1; x <= span.x2; x++) {
            SetGraphPixel(x, span.y, span.colour);
        }
        std::vector<int> expected;
        for (int x = 0; x < GraphWidth; x++) {
            expected.push_back(GraphPixel(x, span.y));
        }
        // The same background is drawn again so that both ways start from equal pixels. The whole
        // row is compared, which also catches pixels changed outside the span.
        background();
        FillGraphSpan(span.x1, span.x2, span.y, span.colour);
        for (int x = 0; x < GraphWidth; x++) {
            ASSERT_EQ(GraphPixel(x, span.y), expected[size_t(x)])
                << "span " << span.x1 << "-" << span.x2 << " at x " << x;
        }
    }
}

TEST_F(VideoTest, WriteCharacterInTextModeRunsOnAndStopsAtTheEnd) {
    BiosSetCursorPosition(78, 3);
    // Four characters from column 78 fill the last two cells of row 3 and go on in the first two
    // of row 4.
    BiosWriteCharacter('x', 0x4E, 4);
    EXPECT_EQ(Cell(78, 3), 0x4E78);
    EXPECT_EQ(Cell(79, 3), 0x4E78);
    EXPECT_EQ(Cell(0, 4), 0x4E78);
    EXPECT_EQ(Cell(1, 4), 0x4E78);
    EXPECT_EQ(Cell(2, 4), 0x0720);
    int column = 0;
    int row = 0;
    BiosGetCursorPosition(column, row);
    EXPECT_EQ(column, 78); // the cursor does not move
    EXPECT_EQ(row, 3);
    BiosSetCursorPosition(79, 24);
    // Only one of the ten fits in the last cell of the screen; the write must stop there.
    BiosWriteCharacter('y', 0x07, 10);
    EXPECT_EQ(Cell(79, 24), 0x0779);
}

TEST_F(VideoTest, WriteCharacterOnThePictureScreenUsesCellsOf8x8) {
    BiosSetVideoMode(0x13);
    for (int i = 0; i < PictureWidth * PictureHeight; i++) {
        VgaFrameBuffer[i] = 200;
    }
    BiosSetCursorPosition(2, 24);
    BiosWriteCharacter(0xDB, 15, 3); // full blocks in columns 2 to 4 of the last row
    for (int x = 0; x < PictureWidth; x++) {
        int expected = (x >= 16 && x < 40) ? 15 : 200;
        EXPECT_EQ(VgaFrameBuffer[199 * PictureWidth + x], expected) << x;
    }
    BiosSetCursorPosition(0, 0);
    BiosWriteCharacter(' ', 15, 1); // background pixels become 0
    EXPECT_EQ(VgaFrameBuffer[0], 0);
    EXPECT_EQ(VgaFrameBuffer[7 * PictureWidth + 7], 0);
    EXPECT_EQ(VgaFrameBuffer[8], 200);
}

TEST_F(VideoTest, WriteCharacterOnTheGraphicsScreenWithBit7XorsTheGlyph) {
    BiosSetVideoMode(0x12);
    for (int y = 0; y < 32; y++) {
        for (int x = 0; x < 16; x++) {
            SetGraphPixel(x, y, 5);
        }
    }
    BiosSetCursorPosition(1, 1); // the cell at pixels (8, 16)
    // Bit 7 asks for XOR with the colour in the low bits, here 3: set glyph pixels turn from 5 to
    // 6 and the others stay 5.
    BiosWriteCharacter('A', 0x80 | 3, 1);
    const uint8_t* glyph = Font8x8Glyph('A');
    for (int line = 0; line < 16; line++) {
        for (int i = 0; i < 8; i++) {
            // The cell is 16 lines high and the glyph 8, so each glyph line is shown twice; bit 7
            // of its byte is the leftmost pixel.
            bool set = ((glyph[line / 2] >> (7 - i)) & 1) != 0;
            EXPECT_EQ(GraphPixel(8 + i, 16 + line), set ? (5 ^ 3) : 5);
        }
    }
    // XOR with the same glyph undoes the first, 6 ^ 3 = 5, so a character can be erased without a
    // saved background.
    BiosWriteCharacter('A', 0x80 | 3, 1);
    for (int y = 16; y < 32; y++) {
        for (int x = 8; x < 16; x++) {
            EXPECT_EQ(GraphPixel(x, y), 5);
        }
    }
    BiosWriteCharacter(' ', 3, 1);
    EXPECT_EQ(GraphPixel(8, 16), 0);
}

TEST_F(VideoTest, ColourBlockKeepsSixBitsAndSkipsRegistersPast255) {
    const uint8_t block[6] = {0xFF, 0x40, 0x3F, 1, 2, 3};
    // Values are cut to six bits, so FFh becomes 3Fh and 40h becomes 0. The second colour would go
    // to register 256 and is dropped; had it wrapped round, register 0 would start with 1.
    BiosLoadColourBlock(255, 2, block);
    EXPECT_EQ(VgaPalette[255][0], 0x3F);
    EXPECT_EQ(VgaPalette[255][1], 0x00);
    EXPECT_EQ(VgaPalette[255][2], 0x3F);
    EXPECT_EQ(VgaPalette[0][0], 0);
    BiosSetVideoMode(0x13);
    // The mode set loads the default palette, so register 9 has to be changed after it.
    BiosLoadColourBlock(9, 1, block + 3);
    VgaFrameBuffer[0] = 9;
    // Six bits are widened to eight: 1, 2 and 3 become 4, 8 and 12, yet 63 must give 255, where
    // four times 63 is only 252.
    EXPECT_EQ(RenderedPixel(0, 0), 0x04080Cu);
    const uint8_t white[3] = {63, 63, 63};
    BiosLoadColourBlock(9, 1, white);
    EXPECT_EQ(RenderedPixel(0, 0), 0xFFFFFFu);
}

TEST_F(VideoTest, RenderingFollowsRefreshBlinkAndCursor) {
    // A blank cell with attribute C4h: red on bright red when backgrounds
    // are bright, red on red (blinking) otherwise.
    TextCells[0] = 0xC420;
    EXPECT_EQ(RenderedPixel(0, 0), StandardColours[4]);
    BiosSetBrightBackgrounds(true);
    EXPECT_EQ(RenderedPixel(0, 0), StandardColours[12]);
    // Cursor shape 6-7 covers the cell's last four scan lines; bit 5 hides it.
    TextCells[1] = 0x0720;
    BiosSetCursorPosition(1, 0);
    EXPECT_EQ(RenderedPixel(8, 11), StandardColours[0]);
    EXPECT_EQ(RenderedPixel(8, 12), StandardColours[7]);
    EXPECT_EQ(RenderedPixel(15, 15), StandardColours[7]);
    BiosSetCursorShape(0x32, 0);
    EXPECT_EQ(RenderedPixel(8, 12), StandardColours[0]);
    uint32_t changes = VideoChangeCount;
    BiosSetRefresh(false);
    EXPECT_GT(VideoChangeCount, changes);
    // With refresh off the image is black, but the cells are kept and show again once it is on.
    EXPECT_EQ(RenderedPixel(0, 0), 0u);
    BiosSetRefresh(true);
    EXPECT_EQ(RenderedPixel(0, 0), StandardColours[12]);
    BiosSetRefresh(false);
    BiosSetVideoMode(0x13); // a mode set turns the display on again
    EXPECT_TRUE(VideoRefreshOn);
}

TEST_F(VideoTest, TextScreenShowsEveryCharacterOfTheFont) {
    // The 256 characters in 16 rows, each in its own colour pair, and a row
    // of sample text under them.
    for (int code = 0; code < 256; code++) {
        BiosSetCursorPosition(8 + (code % 16) * 4, code / 16);
        uint8_t attribute = static_cast<uint8_t>(code < 128 ? 0x07 : 0x1F);
        BiosWriteCharacter(static_cast<uint8_t>(code), attribute, 1);
    }
    const std::string sample = "The quick brown fox jumps over the lazy dog. 0123456789 (ok?)";
    WriteCodes(2, 17, std::vector<uint8_t>(sample.begin(), sample.end()), 0x0E);
    // Double and single frames with tees and crosses, so the joins show.
    const std::vector<std::vector<uint8_t>> frames = {
        {0xC9, 0xCD, 0xCD, 0xCB, 0xCD, 0xCD, 0xBB, 0, 0xDA, 0xC4, 0xC4, 0xC2, 0xC4, 0xC4, 0xBF},
        {0xBA, 0x20, 0x20, 0xBA, 0x20, 0x20, 0xBA, 0, 0xB3, 0x20, 0x20, 0xB3, 0x20, 0x20, 0xB3},
        {0xCC, 0xCD, 0xCD, 0xCE, 0xCD, 0xCD, 0xB9, 0, 0xC3, 0xC4, 0xC4, 0xC5, 0xC4, 0xC4, 0xB4},
        {0xC8, 0xCD, 0xCD, 0xCA, 0xCD, 0xCD, 0xBC, 0, 0xC0, 0xC4, 0xC4, 0xC1, 0xC4, 0xC4, 0xD9},
        {0xB0, 0xB0, 0xB1, 0xB1, 0xB2, 0xB2, 0xDB, 0, 0xD5, 0xD1, 0xB8, 0xD6, 0xD2, 0xB7, 0xFE}};
    for (size_t i = 0; i < frames.size(); i++) {
        WriteCodes(2, 19 + static_cast<int>(i), frames[i], 0x0B);
    }
    // The cursor is drawn into the image, so it is parked at a fixed place before the comparison.
    BiosSetCursorPosition(0, 24);
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    RenderScreen(rgb, width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 400);
    ExpectMatchesGolden("text_font", rgb, width, height);
}

TEST(PngFiles, WriteAndReadBackAndRefuseBadInput) {
    const std::vector<uint32_t> rgb = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    std::string path = std::string(KALDO_BUILD_DIR) + "/tests/png_round_trip.png";
    ASSERT_TRUE(WritePng(path, rgb, 3, 2));
    std::vector<uint32_t> back;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ReadPng(path, back, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(back, rgb);
    EXPECT_FALSE(WritePng(path, rgb, 4, 2)); // sizes do not match the pixels
    EXPECT_FALSE(WritePng(std::string(KALDO_BUILD_DIR) + "/no/such/folder/x.png", rgb, 3, 2));
    EXPECT_FALSE(ReadPng(std::string(KALDO_BUILD_DIR) + "/tests/missing.png", back, width, height));
    // A failed read leaves the vector empty, not holding the pixels read before.
    EXPECT_TRUE(back.empty());
    // A file that is not a PNG.
    std::string text = std::string(KALDO_BUILD_DIR) + "/tests/not_a_png.png";
    FILE* file = std::fopen(text.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("hello", file);
    std::fclose(file);
    EXPECT_FALSE(ReadPng(text, back, width, height));
}

TEST_F(VideoTest, PictureScreenShowsItsPaletteAndBiosText) {
    BiosSetVideoMode(0x13);
    // All 256 colours of a loaded ramp palette in blocks of 20 x 10.
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 256; i++) {
        palette[i * 3] = static_cast<uint8_t>((i % 16) * 4);
        palette[i * 3 + 1] = static_cast<uint8_t>((i / 16) * 4);
        palette[i * 3 + 2] = static_cast<uint8_t>(63 - (i % 16) * 4);
    }
    BiosLoadColourBlock(0, 256, palette.data());
    for (int y = 0; y < 160; y++) {
        for (int x = 0; x < PictureWidth; x++) {
            // Pixel (45, 25) lies in block column 2 and block row 2, so it gets 2 * 16 + 2 = 34;
            // the last block gets 255.
            VgaFrameBuffer[y * PictureWidth + x] = static_cast<uint8_t>((y / 10) * 16 + x / 20);
        }
    }
    const std::string caption = "Picture: FLOOR4_8  64x64";
    WriteCodes(1, 21, std::vector<uint8_t>(caption.begin(), caption.end()), 255);
    WriteCodes(1, 23, {0xDA, 0xC4, 0xC4, 0xBF, ' ', 0x11, ' ', 0x10, ' ', 0x18, 0x19}, 240);
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    RenderScreen(rgb, width, height);
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 200);
    ExpectMatchesGolden("picture_screen", rgb, width, height);
}
