#include "golden.h"

#include "platform/graphics.h"
#include "platform/planar_image.h"
#include "platform/screen_image.h"
#include "platform/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Colour, line style, viewport and write mode live in the kernel and not in this object, so a test
// that changes them relies on the next SetUp to start afresh.
class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        InitGraphics();
        OpenGraph();
    }
};

// Every pixel of the 16-colour screen, row by row.
std::vector<uint8_t> ScreenPixels() {
    // Pixel (x, y) is at index y * GraphWidth + x; tests that build an expected screen use the
    // same layout.
    std::vector<uint8_t> pixels(GraphWidth * GraphHeight);
    for (int y = 0; y < GraphHeight; y++) {
        for (int x = 0; x < GraphWidth; x++) {
            pixels[y * GraphWidth + x] = static_cast<uint8_t>(GraphPixel(x, y));
        }
    }
    return pixels;
}

// A busy background so that XOR and the put modes meet every colour.
void PaintStripes() {
    for (int y = 0; y < GraphHeight; y++) {
        for (int x = 0; x < GraphWidth; x++) {
            // The colour changes every 3 columns and every 5 rows, so 48 pixels along a row pass
            // through all 16 colours. The pixel (0, 7) has colour 1.
            SetGraphPixel(x, y, (x / 3 + y / 5) % 16);
        }
    }
}

// The four planes as they stand, and planes put back from such a copy.
std::vector<uint8_t> PlanesNow() {
    return std::vector<uint8_t>(&GraphPlanes[0][0], &GraphPlanes[0][0] + sizeof(GraphPlanes));
}

void RestorePlanes(const std::vector<uint8_t>& planes) {
    std::copy(planes.begin(), planes.end(), &GraphPlanes[0][0]);
}

// The planes after `draw` on the planes `stripes`, the kernel taking its
// general paths only or its shortcuts.
template <class Draw>
std::vector<uint8_t> PlanesDrawnOnStripes(const std::vector<uint8_t>& stripes, bool generalOnly,
                                          Draw draw) {
    RestorePlanes(stripes);
    SetGraphGeneralPathsOnly(generalOnly);
    draw();
    SetGraphGeneralPathsOnly(false);
    return PlanesNow();
}

// The assertion ends this helper only. The height is left to the golden comparison, which checks
// both sizes.
void ExpectScreenMatchesGolden(const std::string& name) {
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    RenderScreen(rgb, width, height);
    ASSERT_EQ(width, GraphWidth);
    ExpectMatchesGolden(name, rgb, width, height);
}

// Loops over this table count to 5, so they must change along with it.
const int Styles[] = {SolidLine, DottedLine, CenterLine, DashedLine, UserBitLine};

} // namespace

TEST_F(GraphicsTest, LinesOfEveryStyleAndWidthClippedToTheViewport) {
    SetGraphColour(8);
    // One pixel outside the viewport set below, so a line that leaks over its edge would break
    // this frame.
    GraphRectangle(19, 259, 621, 461);
    for (int width : {NormalWidth, ThickWidth}) {
        for (int i = 0; i < 5; i++) {
            SetGraphColour(9 + i);
            SetGraphLineStyle(Styles[i], 0xAAF0, width);
            // Normal lines lie on rows 20 to 100 and thick ones 110 rows lower, on 130 to 210.
            int y = 20 + i * 20 + (width == ThickWidth ? 110 : 0);
            GraphLine(20, y, 300, y);
            GraphLine(320 + i * 12, 20, 320 + i * 12 + 40, 240);
            GraphLine(620 - i * 12, 20, 620 - i * 12, 240 - i * 30);
        }
    }
    // A fan of lines from far outside into a clipping viewport.
    SetGraphViewport(20, 260, 620, 460, true);
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    for (int i = 0; i < 24; i++) {
        SetGraphColour(1 + i % 15);
        // Both ends are outside, as the viewport's own rows are 0-200 and the lines end on row
        // 210. The start rows run from -14900 to 15000, so the lines come in at many slopes.
        GraphLine(-30000, 100 - 15000 + i * 1300, 300 + i * 20, 210);
    }
    SetGraphLineStyle(SolidLine, 0, ThickWidth);
    SetGraphColour(15);
    GraphLine(580, -50, 650, 250);
    ExpectScreenMatchesGolden("graphics_lines");
}

TEST_F(GraphicsTest, ShapesRectangleBarPolygonAndCircle) {
    SetGraphColour(15);
    GraphRectangle(20, 20, 140, 100);
    SetGraphLineStyle(SolidLine, 0, ThickWidth);
    GraphRectangle(160, 20, 280, 100);
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    SetGraphFillColour(4);
    GraphBar(300, 20, 420, 100);
    SetGraphFillColour(2);
    SetGraphColour(14);
    // The sides cross one another, so the golden image also fixes how the middle of a
    // self-crossing outline is filled.
    const GraphPoint star[] = {{500, 20}, {530, 110}, {450, 55}, {550, 55}, {470, 110}};
    GraphFillPolygon(star, 5);
    const GraphPoint zigzag[] = {{20, 140}, {60, 200}, {100, 140}, {140, 200}, {180, 140}};
    SetGraphColour(11);
    GraphPolygon(zigzag, 5);
    // The first point is given again at the end to draw the third side.
    const GraphPoint triangle[] = {{220, 200}, {280, 130}, {340, 200}, {220, 200}};
    SetGraphColour(13);
    GraphPolygon(triangle, 4);
    SetGraphColour(10);
    GraphCircle(420, 170, 40);
    GraphCircle(420, 170, 0);
    SetGraphLineStyle(SolidLine, 0, ThickWidth);
    GraphCircle(540, 170, 30);
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    // Shapes cut by a clipping viewport, in its own coordinates.
    SetGraphViewport(40, 260, 600, 440, true);
    SetGraphFillColour(1);
    // The viewport's own coordinates are 0-560 by 0-180, so this bar passes its left, top and
    // bottom edges and fills all of it.
    GraphBar(-20, -20, 560, 200);
    SetGraphColour(15);
    GraphCircle(0, 90, 60);
    // Only the left and top sides can show; x 700 and y 250 are beyond the viewport.
    GraphRectangle(500, 120, 700, 250);
    SetGraphFillColour(6);
    const GraphPoint arrow[] = {{200, -40}, {320, 90}, {260, 90}, {260, 230},
                                {140, 230}, {140, 90}, {80, 90}};
    GraphFillPolygon(arrow, 7);
    ExpectScreenMatchesGolden("graphics_shapes");
}

TEST_F(GraphicsTest, BothFontsAtTheirSizes) {
    SetGraphColour(15);
    SetGraphTextStyle(DefaultFont, 1);
    for (int code = 0; code < 256; code++) {
        // Cells are 9 pixels apart across and 10 down, 32 to a row: code 65 goes to x 29, y 40.
        // The string is built with a length because code 0 would end a plain C string.
        GraphText(20 + (code % 32) * 9, 20 + (code / 32) * 10,
                  std::string(1, static_cast<char>(code)));
    }
    GraphText(320, 20, "Bitmap font, size 1: Save As...");
    SetGraphTextStyle(DefaultFont, 2);
    GraphText(320, 36, "Size 2 Ag");
    SetGraphColour(14);
    int y = 110;
    for (int size = 1; size <= 10; size++) {
        SetGraphTextStyle(SmallFont, size);
        GraphText(20, y, "Size " + std::to_string(size) + ": The quick brown fox (0123456789)");
        // The height at the current size moves the next, larger line below this one.
        y += GraphTextHeight("A");
    }
    // The uses the toolkit makes of sizes 4 and 5: a toggle box ten pixels
    // high and the info bar's sixteen-pixel texts, on light grey.
    SetGraphFillColour(7);
    GraphBar(20, 380, 620, 460);
    SetGraphTextStyle(SmallFont, 4);
    SetGraphColour(0);
    SetGraphFillColour(15);
    GraphBar(30, 394, 57, 403);
    GraphRectangle(30, 394, 57, 403);
    GraphText(32, 392, "down");
    GraphBar(70, 394, 97, 403);
    GraphRectangle(70, 394, 97, 403);
    GraphText(72, 392, " up ");
    GraphText(110, 392,
              "Sector #12 Floor: 0 Ceiling: 128 Tag: 7 [OK] {a,b} ~!@$%^&*_+=|\\/<>?;'`\"");
    SetGraphTextStyle(SmallFont, 5);
    GraphRectangle(29, 420, 611, 436);
    GraphText(32, 419, "G:64");
    GraphText(80, 419, "s:8");
    GraphText(120, 419, "-30000, ");
    GraphText(183, 419, "12345");
    GraphText(260, 419, "Line #1234 (Impassable) W1 Door Open Wait Close");
    ExpectScreenMatchesGolden("graphics_fonts");
}

TEST_F(GraphicsTest, XorDrawingTwiceLeavesTheScreenUnchanged) {
    PaintStripes();
    // Taken before the viewport and write mode change, as the reference for the whole screen.
    const std::vector<uint8_t> before = ScreenPixels();
    SetGraphViewport(30, 40, 600, 440, true);
    SetGraphWriteMode(XorWrite);
    const GraphPoint outline[] = {{10, 10}, {300, 50}, {310, 300}, {20, 250}, {10, 10}};
    // Both passes make identical calls. XOR with the same colour twice gives the old value back,
    // as in 2 ^ 9 = 11 and 11 ^ 9 = 2, so even pixels hit several times within a pass must cancel.
    for (int pass = 0; pass < 2; pass++) {
        for (int width : {NormalWidth, ThickWidth}) {
            for (int i = 0; i < 5; i++) {
                SetGraphColour(1 + i * 3);
                SetGraphLineStyle(Styles[i], 0x9A3C, width);
                // Both ends are outside the viewport, so clipping has to choose the same pixels in
                // each pass.
                GraphLine(-200 + i * 7, 500, 700, -100 + i * 13);
                GraphLine(5, 5 + i * 9, 5, 5 + i * 9); // a single pixel
                GraphRectangle(50 + i * 20, 60 + i * 10, 200 - i * 4, 70 + i * 10);
                GraphPolygon(outline, 5);
            }
        }
        SetGraphColour(12);
        GraphPutPixel(0, 0, 9);
        GraphPutPixel(-31, 0, 9); // outside the viewport: nothing
    }
    EXPECT_EQ(ScreenPixels(), before);
    // Once only, the drawing is there.
    GraphPutPixel(1, 1, 9);
    // Viewport pixel (1, 1) is screen pixel (31, 41). Its stripe colour is (10 + 8) % 16 = 2, so
    // 11 is expected.
    EXPECT_EQ(GraphPixel(31, 41), before[41 * GraphWidth + 31] ^ 9);
}

TEST_F(GraphicsTest, LinePatternIsTakenPerPixelFromTheStart) {
    SetGraphColour(15);
    // The highest bit belongs to the first pixel and the pattern repeats after 16. 0x8001 thus
    // sets pixels 0 and 15 of each group, which makes 0, 15, 16 and 31 in a line of 32.
    SetGraphLineStyle(UserBitLine, 0x8001, NormalWidth);
    GraphLine(100, 10, 131, 10);   // left to right
    GraphLine(131, 20, 100, 20);   // right to left: the pattern starts at x 131
    GraphLine(300, 100, 300, 131); // top to bottom
    std::vector<int> across;
    std::vector<int> back;
    std::vector<int> down;
    for (int i = 0; i < 32; i++) {
        if (GraphPixel(100 + i, 10) != 0) {
            across.push_back(i);
        }
        if (GraphPixel(100 + i, 20) != 0) {
            back.push_back(i);
        }
        if (GraphPixel(300, 100 + i) != 0) {
            down.push_back(i);
        }
    }
    EXPECT_EQ(across, (std::vector<int>{0, 15, 16, 31}));
    EXPECT_EQ(back, (std::vector<int>{0, 15, 16, 31}));
    EXPECT_EQ(down, (std::vector<int>{0, 15, 16, 31}));
    // Dotted: two on, two off.
    SetGraphLineStyle(DottedLine, 0, NormalWidth);
    GraphLine(0, 50, 7, 50);
    const int dotted[8] = {15, 15, 0, 0, 15, 15, 0, 0};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(GraphPixel(i, 50), dotted[i]) << i;
    }
}

TEST_F(GraphicsTest, ClippedLinesDrawExactlyTheirPixelsInsideTheViewport) {
    // Each line is compared with a walk over every one of its steps that
    // divides afresh at each step, over clip windows (a thin column and a
    // strip at the screen's foot among them), patterns and both write modes.
    struct Clip {
        int x1, y1, x2, y2;
    };
    const Clip clips[] = {{100, 80, 420, 300},
                          {0, 0, GraphWidth - 1, GraphHeight - 1},
                          {300, 20, 300, 400},
                          {5, GraphHeight - 10, GraphWidth - 6, GraphHeight - 1}};
    const uint16_t patterns[] = {0xF3A5, 0xFFFF, 0xCCCC};
    srand(7);
    int n = 0;
    for (const Clip& clip : clips) {
        for (uint16_t pattern : patterns) {
            for (int writeMode : {CopyWrite, XorWrite}) {
                for (int line = 0; line < 9; line++, n++) {
                    int x1 = rand() % 3000 - 1500;
                    int y1 = rand() % 3000 - 1500;
                    int x2 = rand() % 800 - 100;
                    int y2 = rand() % 700 - 100;
                    if (line % 3 == 2) { // short lines inside the window too
                        x1 = clip.x1 + rand() % 40 - 10;
                        y1 = clip.y1 + rand() % 40 - 10;
                    }
                    if (n % 2 == 1) {
                        std::swap(x1, x2);
                        std::swap(y1, y2);
                    }
                    int width = n % 3 == 0 ? ThickWidth : NormalWidth;
                    int colour = writeMode == XorWrite ? 9 : 15;
                    InitVideo();
                    InitGraphics();
                    SetGraphViewport(clip.x1, clip.y1, clip.x2, clip.y2, true);
                    SetGraphLineStyle(UserBitLine, pattern, width);
                    SetGraphWriteMode(writeMode);
                    SetGraphColour(colour);
                    GraphLine(x1 - clip.x1, y1 - clip.y1, x2 - clip.x1, y2 - clip.y1);
                    std::vector<uint8_t> expected(GraphWidth * GraphHeight, 0);
                    auto mark = [&](int x, int y) {
                        if (x >= clip.x1 && x <= clip.x2 && y >= clip.y1 && y <= clip.y2) {
                            expected[y * GraphWidth + x] = uint8_t(colour);
                        }
                    };
                    int adx = std::abs(x2 - x1);
                    int ady = std::abs(y2 - y1);
                    int sx = x2 < x1 ? -1 : 1;
                    int sy = y2 < y1 ? -1 : 1;
                    bool xMajor = adx >= ady;
                    int steps = xMajor ? adx : ady;
                    for (int k = 0; k <= steps; k++) {
                        if (((pattern >> (15 - k % 16)) & 1) == 0) {
                            continue;
                        }
                        int x = 0;
                        int y = 0;
                        if (xMajor) {
                            x = x1 + sx * k;
                            y = y1 + sy * (adx == 0 ? 0 : (2 * k * ady + adx) / (2 * adx));
                        } else {
                            y = y1 + sy * k;
                            x = x1 + sx * ((2 * k * adx + ady) / (2 * ady));
                        }
                        mark(x, y);
                        if (width == ThickWidth) {
                            mark(xMajor ? x : x - 1, xMajor ? y - 1 : y);
                            mark(xMajor ? x : x + 1, xMajor ? y + 1 : y);
                        }
                    }
                    ASSERT_EQ(ScreenPixels(), expected)
                        << "line " << x1 << "," << y1 << " to " << x2 << "," << y2 << " pattern "
                        << pattern << " mode " << writeMode;
                }
            }
        }
    }
}

TEST_F(GraphicsTest, LinesInsideTheClipMatchTheClippedWalkByteForByte) {
    // Each line is drawn on striped pixels twice: through the step-by-step
    // clipped walk, and as the kernel draws it, which walks a line with both
    // ends (and a thick line's sides) inside the clip rectangle without clip
    // tests. Ends lie inside, on and one pixel off each edge, and across them.
    struct Case {
        int x1, y1, x2, y2; // screen coordinates; the clip rectangle is 100,80-420,300
    };
    const Case cases[] = {
        {200, 150, 205, 152},                       // short, inside
        {200, 150, 200, 150},                       // zero length
        {200, 150, 201, 150},                       // one step
        {200, 150, 200, 151}, {210, 160, 190, 171}, // every octant
        {210, 160, 221, 141}, {210, 160, 204, 180},    {210, 160, 215, 130},
        {100, 80, 420, 300},                       // corner to corner, on the edges
        {420, 80, 100, 300},  {100, 80, 100, 300}, // along the left and top edges
        {100, 80, 420, 80},   {101, 81, 419, 299}, // one inside the edges: thick sides reach them
        {101, 150, 101, 150}, {99, 150, 140, 160}, // one off an edge, and across
        {150, 79, 160, 120},  {421, 150, 380, 170},    {200, 301, 210, 260},
        {50, 40, 500, 350},   {-3000, 150, 3000, 160},
    };
    const uint16_t patterns[] = {0xFFFF, 0xCCCC, 0xF3A5};
    PaintStripes();
    const std::vector<uint8_t> stripes = PlanesNow();
    auto draw = [&](const Case& line, bool generalOnly, uint16_t pattern, int width, int mode,
                    int colour) {
        SetGraphViewport(100, 80, 420, 300, true);
        SetGraphLineStyle(UserBitLine, pattern, width);
        SetGraphWriteMode(mode);
        SetGraphColour(colour);
        return PlanesDrawnOnStripes(stripes, generalOnly, [&] {
            // A polygon of the line there and back: XOR must change each pixel once.
            const GraphPoint points[] = {{line.x1 - 100, line.y1 - 80},
                                         {line.x2 - 100, line.y2 - 80},
                                         {line.x1 - 100, line.y1 - 80}};
            GraphPolygon(points, mode == XorWrite ? 3 : 2);
        });
    };
    for (const Case& line : cases) {
        for (uint16_t pattern : patterns) {
            for (int width : {NormalWidth, ThickWidth}) {
                for (int mode : {CopyWrite, XorWrite}) {
                    for (int colour : {0, 6, 15}) {
                        std::vector<uint8_t> general =
                            draw(line, true, pattern, width, mode, colour);
                        std::vector<uint8_t> drawn =
                            draw(line, false, pattern, width, mode, colour);
                        ASSERT_TRUE(general == drawn)
                            << "line " << line.x1 << "," << line.y1 << " to " << line.x2 << ","
                            << line.y2 << " pattern " << pattern << " width " << width << " mode "
                            << mode << " colour " << colour;
                    }
                }
            }
        }
    }
}

TEST_F(GraphicsTest, BatchesOfLinesAndBarsMatchOneByOneCalls) {
    // One batch of lines drawn by GraphLines and the same lines by GraphLine
    // one after the other, on striped pixels: lines inside, touching and
    // crossing the clip edges, far off, of zero length, and meeting or
    // overlapping one another (XOR changes such a pixel once a line).
    // Viewport coordinates; the viewport is 100,80-420,300.
    const GraphSegment lines[] = {
        {100, 70, 105, 72},       {100, 70, 100, 70},    {100, 70, 101, 70},   {110, 80, 90, 91},
        {110, 80, 121, 61},       {110, 80, 104, 100},   {110, 80, 115, 50},   {0, 0, 320, 220},
        {320, 0, 0, 220},         {0, 0, 0, 220},        {0, 0, 320, 0},       {1, 1, 319, 219},
        {-1, 70, 40, 80},         {50, -1, 60, 40},      {321, 70, 280, 90},   {100, 221, 110, 180},
        {-50, -40, 400, 270},     {-3000, 70, 3000, 80}, {-1, -1, -1, -1},     {321, 10, 321, 10},
        {INT_MIN, 5, INT_MAX, 9}, {100, 70, 105, 72},    {102, 71, 102, 60},   {40, 40, 44, 40},
        {42, 38, 42, 42},         {200, 100, 204, 103},  {202, 101, 202, 106},
    };
    const int count = int(std::size(lines));
    const uint16_t patterns[] = {0xFFFF, 0xCCCC, 0xF3A5};
    PaintStripes();
    const std::vector<uint8_t> stripes = PlanesNow();
    for (bool clip : {true, false}) {
        for (uint16_t pattern : patterns) {
            for (int width : {NormalWidth, ThickWidth}) {
                for (int mode : {CopyWrite, XorWrite}) {
                    for (int colour : {0, 6, 15}) {
                        SetGraphViewport(100, 80, 420, 300, clip);
                        SetGraphLineStyle(UserBitLine, pattern, width);
                        SetGraphWriteMode(mode);
                        SetGraphColour(colour);
                        RestorePlanes(stripes);
                        for (const GraphSegment& line : lines) {
                            GraphLine(line.x1, line.y1, line.x2, line.y2);
                        }
                        const std::vector<uint8_t> oneByOne = PlanesNow();
                        RestorePlanes(stripes);
                        uint32_t changes = VideoChangeCount;
                        GraphLines(lines, count);
                        EXPECT_EQ(VideoChangeCount, changes + 1);
                        ASSERT_TRUE(PlanesNow() == oneByOne)
                            << "clip " << clip << " pattern " << pattern << " width " << width
                            << " mode " << mode << " colour " << colour;
                        GraphLines(lines, 0);
                        GraphLines(lines, -1);
                        ASSERT_TRUE(PlanesNow() == oneByOne);
                    }
                }
            }
        }
    }
    for (bool clip : {true, false}) {
        SetGraphViewport(100, 80, 420, 300, clip);
        SetGraphFillColour(5);
        RestorePlanes(stripes);
        for (const GraphSegment& bar : lines) {
            GraphBar(bar.x1, bar.y1, bar.x2, bar.y2);
        }
        const std::vector<uint8_t> oneByOne = PlanesNow();
        RestorePlanes(stripes);
        GraphBars(lines, count);
        GraphBars(lines, -1);
        ASSERT_TRUE(PlanesNow() == oneByOne) << "bars, clip " << clip;
    }
}

TEST_F(GraphicsTest, BatchedLinesMatchTheGeneralPathByteForByte) {
    // Batches drawn as the kernel draws them and through the general path
    // only, on striped pixels: rows of every length up to 40 pixels from every
    // bit phase, both ways; short slanted and upright lines, all in viewport
    // coordinates (the viewport is 100,80-420,300, then widened to the
    // screen's right edge); rows and ends on, inside and one pixel off each
    // clip edge, and in the screen's last bytes.
    std::vector<GraphSegment> lines;
    for (int phase = 0; phase < 16; phase++) {
        for (int length = 0; length <= 40; length++) {
            int x = 40 + phase;
            int y = 10 + (length % 20) * 9 + phase / 8;
            lines.push_back({x, y, x + length, y});
            lines.push_back({x + 100 + length, y + 4, x + 100, y + 4});
        }
    }
    // The last four lie in the screen's last two byte columns in the
    // viewport reaching them.
    const GraphSegment edges[] = {
        {0, 0, 320, 0},       {320, 220, 0, 220},   {0, 100, 7, 100},     {313, 100, 320, 100},
        {-1, 50, 10, 50},     {310, 60, 321, 60},   {5, -1, 30, -1},      {5, 221, 30, 221},
        {200, 100, 204, 103}, {204, 103, 200, 100}, {202, 101, 202, 106}, {202, 106, 202, 101},
        {10, 30, 22, 33},     {22, 40, 10, 37},     {0, 0, 320, 220},     {-3000, 70, 3000, 70},
        {160, 150, 160, 150}, {524, 30, 539, 30},   {539, 32, 523, 32},   {532, 34, 539, 34},
        {531, 36, 538, 36},
    };
    lines.insert(lines.end(), std::begin(edges), std::end(edges));
    const int count = int(lines.size());
    PaintStripes();
    const std::vector<uint8_t> stripes = PlanesNow();
    auto draw = [&](bool generalOnly) {
        return PlanesDrawnOnStripes(stripes, generalOnly, [&] { GraphLines(lines.data(), count); });
    };
    for (int right : {420, GraphWidth - 1}) {
        SetGraphViewport(100, 80, right, 300, true);
        for (uint16_t pattern : {0xFFFF, 0xCCCC, 0xF3A5, 0x8001}) {
            for (int width : {NormalWidth, ThickWidth}) {
                for (int mode : {CopyWrite, XorWrite}) {
                    for (int colour : {0, 6, 15}) {
                        SetGraphLineStyle(UserBitLine, uint16_t(pattern), width);
                        SetGraphWriteMode(mode);
                        SetGraphColour(colour);
                        std::vector<uint8_t> general = draw(true);
                        // XOR with colour 0 changes nothing; anything else draws.
                        ASSERT_EQ(general == stripes, mode == XorWrite && colour == 0);
                        ASSERT_TRUE(draw(false) == general)
                            << "right " << right << " pattern " << pattern << " width " << width
                            << " mode " << mode << " colour " << colour;
                    }
                }
            }
        }
    }
}

TEST_F(GraphicsTest, BarsFillExactlyTheirPixelsInsideTheClip) {
    // Bars of every width up to a few bytes, at every bit phase, inside,
    // touching and crossing the clip rectangle's edges and the screen's last
    // byte column, against the pixels set one by one.
    struct Clip {
        int x1, y1, x2, y2;
    };
    const Clip clips[] = {{100, 80, 420, 300}, {0, 0, GraphWidth - 1, GraphHeight - 1}};
    PaintStripes();
    const std::vector<uint8_t> stripes = PlanesNow();
    int n = 0;
    for (const Clip& clip : clips) {
        for (int left :
             {clip.x1 - 2, clip.x1, clip.x1 + 3, clip.x1 + 7, 200, 205, clip.x2 - 2, clip.x2}) {
            for (int width : {1, 2, 3, 8, 9, 17, 30}) {
                for (int top : {clip.y1 - 1, clip.y1, 150, clip.y2 - 2, clip.y2}) {
                    int colour = n++ % 16;
                    int right = left + width - 1;
                    int bottom = top + 2;
                    RestorePlanes(stripes);
                    for (int y = std::max(top, clip.y1); y <= std::min(bottom, clip.y2); y++) {
                        for (int x = std::max(left, clip.x1); x <= std::min(right, clip.x2); x++) {
                            SetGraphPixel(x, y, colour);
                        }
                    }
                    const std::vector<uint8_t> expected = PlanesNow();
                    RestorePlanes(stripes);
                    SetGraphViewport(clip.x1, clip.y1, clip.x2, clip.y2, true);
                    SetGraphFillColour(colour);
                    GraphBar(right - clip.x1, bottom - clip.y1, left - clip.x1, top - clip.y1);
                    const std::vector<uint8_t> drawn = PlanesNow();
                    ASSERT_TRUE(drawn == expected)
                        << "bar " << left << "," << top << " to " << right << "," << bottom
                        << " colour " << colour;
                }
            }
        }
    }
}

TEST_F(GraphicsTest, BatchedBarsMatchTheGeneralPathByteForByte) {
    // Batches of small bars (the map's vertex boxes and a few sizes about
    // them) at every bit phase, drawn as the kernel draws them and through
    // the general path only, on striped pixels: inside, on, one pixel off and
    // across each clip edge, in the screen's last byte column, corners in any
    // order, far off; with the clip on and off.
    std::vector<GraphSegment> bars;
    for (int phase = 0; phase < 16; phase++) {
        for (int width = 1; width <= 10; width++) {
            for (int height : {1, 3, 5}) {
                int x = 40 + phase + (width % 5) * 24;
                int y = 20 + (width / 5) * 40 + height * 5 + phase % 3;
                bars.push_back({x, y, x + width - 1, y + height - 1});
                bars.push_back({x + 150 + width - 1, y + height - 1, x + 150, y});
            }
        }
    }
    // Viewport coordinates; the viewport is 100,80-420,300 (640 wide when
    // cut only at the screen).
    for (int edge : {-2, -1, 0, 1, 318, 319, 320, 321, 530, 531, 537, 538, 539}) {
        bars.push_back({edge - 1, 100, edge + 1, 102});
    }
    for (int edge : {-2, -1, 0, 1, 218, 219, 220, 221, 398, 399, 400}) {
        bars.push_back({150, edge - 1, 152, edge + 1});
    }
    const GraphSegment far[] = {
        {INT_MIN, 5, INT_MIN + 2, 7}, {INT_MAX - 2, 5, INT_MAX, 7},
        {5, INT_MIN, 7, INT_MAX},     {-1, -1, 1, 1},
        {-100, -80, -98, -78},        {539, 399, 541, 401},
    };
    bars.insert(bars.end(), std::begin(far), std::end(far));
    PaintStripes();
    const std::vector<uint8_t> stripes = PlanesNow();
    auto draw = [&](bool generalOnly) {
        return PlanesDrawnOnStripes(stripes, generalOnly,
                                    [&] { GraphBars(bars.data(), int(bars.size())); });
    };
    for (bool clip : {true, false}) {
        for (int colour : {0, 5, 10, 15}) {
            SetGraphViewport(100, 80, 420, 300, clip);
            SetGraphFillColour(colour);
            std::vector<uint8_t> general = draw(true);
            ASSERT_FALSE(general == stripes);
            ASSERT_TRUE(draw(false) == general) << "clip " << clip << " colour " << colour;
        }
    }
}

TEST_F(GraphicsTest, BarAndFilledPolygonUseTheFillColour) {
    SetGraphColour(14);
    SetGraphFillColour(3);
    GraphBar(30, 20, 10, 40); // corners in any order
    EXPECT_EQ(GraphPixel(10, 20), 3);
    EXPECT_EQ(GraphPixel(30, 40), 3);
    EXPECT_EQ(GraphPixel(31, 40), 0);
    EXPECT_EQ(GraphPixel(20, 41), 0);
    const GraphPoint square[] = {{100, 100}, {140, 100}, {140, 140}, {100, 140}};
    GraphFillPolygon(square, 4);
    EXPECT_EQ(GraphPixel(120, 120), 3);  // inside: the fill colour
    // This lies on the side from the last corner back to the first, which the call closes itself.
    EXPECT_EQ(GraphPixel(100, 120), 14); // the outline: the drawing colour
    EXPECT_EQ(GraphPixel(140, 140), 14);
    EXPECT_EQ(GraphPixel(141, 120), 0);
}

TEST_F(GraphicsTest, ViewportQueriesAndClearing) {
    // The corners are given in reverse and must come back sorted.
    SetGraphViewport(300, 200, 100, 50, false);
    GraphViewport viewport = GetGraphViewport();
    EXPECT_EQ(viewport.x1, 100);
    EXPECT_EQ(viewport.y1, 50);
    EXPECT_EQ(viewport.x2, 300);
    EXPECT_EQ(viewport.y2, 200);
    EXPECT_FALSE(viewport.clip);
    SetGraphColour(5);
    // From the origin (100, 50) this runs from screen column 90 to 600, past the viewport on both
    // sides.
    GraphLine(-10, 0, 500, 0); // no clipping: cut at the screen only
    EXPECT_EQ(GraphPixel(90, 50), 5);
    EXPECT_EQ(GraphPixel(600, 50), 5);
    SetGraphBackground(1);
    ClearGraphViewport();
    EXPECT_EQ(GraphPixel(100, 50), 1);
    EXPECT_EQ(GraphPixel(300, 200), 1);
    // Just left of the viewport, so the line must survive the clearing.
    EXPECT_EQ(GraphPixel(99, 50), 5);
    EXPECT_EQ(GraphGetPixel(0, 0), 1); // relative to the viewport
    ClearGraphScreen();
    // Outside the viewport: clearing the screen reaches everywhere, yet the viewport stays set, as
    // the next check shows.
    EXPECT_EQ(GraphPixel(639, 479), 1);
    EXPECT_EQ(GetGraphViewport().x1, 100);
    EXPECT_EQ(GraphMaxX(), 639);
    EXPECT_EQ(GraphMaxY(), 479);
    EXPECT_EQ(GraphMode(), VgaHiMode);
    CloseGraph();
    EXPECT_EQ(GraphMode(), -1);
    EXPECT_EQ(BiosVideoMode(), VideoModeText);
}

TEST_F(GraphicsTest, TextWidthAndHeight) {
    SetGraphTextStyle(DefaultFont, 1);
    EXPECT_EQ(GraphTextWidth("Save"), 32);
    EXPECT_EQ(GraphTextHeight("Save"), 8);
    EXPECT_EQ(GraphTextWidth(""), 0);
    SetGraphTextStyle(DefaultFont, 3);
    // Two characters of 8 pixels at three times the size: 2 * 8 * 3 = 48.
    EXPECT_EQ(GraphTextWidth("ab"), 48);
    SetGraphTextStyle(SmallFont, 4);
    int width4 = GraphTextWidth("down");
    EXPECT_GT(width4, 12);
    EXPECT_LE(width4, 24); // fits the toggle box
    EXPECT_EQ(GraphTextHeight("down"), 11);
    SetGraphTextStyle(SmallFont, 8);
    EXPECT_EQ(GraphTextWidth("down"), width4 * 2);
    SetGraphTextStyle(SmallFont, 12); // sizes are kept within 1-10
    // Size 12 counts as 10, so the width is 10 / 4 of that at size 4, rounded to nearest: a width
    // of 21 would give 212 / 4 = 53.
    EXPECT_EQ(GraphTextWidth("down"), (width4 * 10 + 2) / 4);
    // Only the glyph's pixels are drawn; the cell's others are left alone.
    PaintStripes();
    SetGraphTextStyle(DefaultFont, 1);
    SetGraphColour(15);
    // The stripe colour here is 1, neither background 0 nor text colour 15, so painting the cell
    // with either would show.
    int under = GraphPixel(0, 7);
    GraphText(0, 0, "A"); // row 7 of "A" is empty
    EXPECT_EQ(GraphPixel(0, 7), under);
}

TEST_F(GraphicsTest, ImageSizeFollowsTheFormula) {
    // The sizes fit 6 bytes plus four planes of whole bytes per row: 6 + 4 * 1 for one pixel, and
    // 6 + 4 * 80 * 160 = 51206 for the third of the screen.
    EXPECT_EQ(GraphImageSize(0, 0, 0, 0), 10u);
    // Corners may come in any order, and both ends count: columns 2-10 are 9 wide and rows 5-10
    // are 6 high.
    EXPECT_EQ(GraphImageSize(10, 10, 2, 5), PlanarImageSize(9, 6));
    EXPECT_EQ(GraphImageSize(0, 0, 639, 159), 51206u); // a third of the screen
    EXPECT_EQ(GraphImageSize(0, 0, 639, 479), 153606u);
}

TEST_F(GraphicsTest, GetAndPutImageRoundTripByteExactInEveryMode) {
    PaintStripes();
    const std::vector<uint8_t> screen = ScreenPixels();
    struct Region {
        int x1, y1, x2, y2;
    };
    // The full screen, a region that starts and ends inside bytes, one on byte boundaries, and a
    // single pixel.
    const Region regions[] = {{0, 0, 639, 479}, {3, 7, 13, 9}, {8, 8, 23, 40}, {101, 50, 101, 50}};
    for (const Region& r : regions) {
        // The previous region's modes left another background, and the captured pixels must again
        // equal those in screen.
        PaintStripes();
        std::vector<uint8_t> image(GraphImageSize(r.x1, r.y1, r.x2, r.y2));
        GraphGetImage(r.x1, r.y1, r.x2, r.y2, image.data());
        int w = r.x2 - r.x1 + 1;
        int h = r.y2 - r.y1 + 1;
        // The bytes are the planar encoding of the pixels.
        std::vector<uint8_t> pixels;
        for (int y = r.y1; y <= r.y2; y++) {
            for (int x = r.x1; x <= r.x2; x++) {
                pixels.push_back(screen[y * GraphWidth + x]);
            }
        }
        ASSERT_EQ(image, EncodePlanarImage(pixels.data(), w, h));
        for (int mode : {CopyPut, XorPut, OrPut, AndPut, NotPut}) {
            // Onto a different background at an unaligned place.
            int px = 5 + (r.x1 % 7);
            int py = 3;
            // The full-screen image fits only at the origin.
            if (w > 600) {
                px = 0;
                py = 0;
            }
            for (int y = 0; y < GraphHeight; y++) {
                for (int x = 0; x < GraphWidth; x++) {
                    // A formula of the position, so the loop below can work out the old colour
                    // without a saved copy.
                    SetGraphPixel(x, y, (x * 7 + y * 3) % 16);
                }
            }
            GraphPutImage(px, py, image.data(), mode);
            for (int y = 0; y < h; y++) {
                for (int x = 0; x < w; x++) {
                    int under = ((px + x) * 7 + (py + y) * 3) % 16;
                    int source = pixels[y * w + x];
                    int expected = source;
                    if (mode == XorPut) {
                        expected = under ^ source;
                    } else if (mode == OrPut) {
                        expected = under | source;
                    } else if (mode == AndPut) {
                        expected = under & source;
                    } else if (mode == NotPut) {
                        // Inverts the four colour bits, 5 becoming 10, whatever lay underneath.
                        expected = source ^ 15;
                    }
                    ASSERT_EQ(GraphPixel(px + x, py + y), expected)
                        << "mode " << mode << " at " << x << "," << y;
                }
            }
            // Pixels beside the image are untouched.
            if (px > 0) {
                EXPECT_EQ(GraphPixel(px - 1, py), ((px - 1) * 7 + py * 3) % 16);
                EXPECT_EQ(GraphPixel(px + w, py), ((px + w) * 7 + py * 3) % 16);
            }
            // Read back, the copy gives the same bytes.
            if (mode == CopyPut) {
                std::vector<uint8_t> again(image.size());
                GraphGetImage(px, py, px + w - 1, py + h - 1, again.data());
                EXPECT_EQ(again, image);
            }
        }
    }
}

TEST_F(GraphicsTest, PutImageIsCutAtTheViewportAndOffScreenPixelsReadAsZero) {
    std::vector<uint8_t> pixels(20 * 10, 12);
    std::vector<uint8_t> image = EncodePlanarImage(pixels.data(), 20, 10);
    SetGraphViewport(100, 100, 109, 104, true);
    // The image covers screen columns 95-114 and rows 97-106, so it overhangs the viewport on all
    // four sides. The loop looks at a wider area to catch spilled pixels.
    GraphPutImage(-5, -3, image.data(), CopyPut);
    for (int y = 95; y < 112; y++) {
        for (int x = 90; x < 120; x++) {
            bool inside = x >= 100 && x <= 109 && y >= 100 && y <= 104;
            ASSERT_EQ(GraphPixel(x, y), inside ? 12 : 0) << x << "," << y;
        }
    }
    SetGraphViewport(0, 0, 639, 479, true);
    GraphPutImage(630, 475, image.data(), CopyPut); // cut at the screen's edge
    EXPECT_EQ(GraphPixel(639, 479), 12);
    // The region keeps its full 20 by 10 size although only its first 10 columns are on the
    // screen.
    std::vector<uint8_t> read(GraphImageSize(630, 470, 649, 479));
    GraphGetImage(630, 470, 649, 479, read.data());
    std::vector<uint8_t> decoded;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(DecodePlanarImage(read.data(), read.size(), decoded, w, h));
    // Row 9 and column 9 from (630, 470).
    EXPECT_EQ(decoded[9 * 20 + 9], 12); // screen pixel (639, 479)
    EXPECT_EQ(decoded[9 * 20 + 10], 0); // past the screen's right edge
}

TEST_F(GraphicsTest, PutImageMatchesPixelByPixelAtEveryPhaseAndClipEdge) {
    // Images of several widths put at every bit phase in every mode, cut by
    // viewport edges through their bytes and by the screen's edges, against
    // each pixel worked out on its own; pixels outside the cut stay as they were.
    struct Clip {
        int x1, y1, x2, y2;
    };
    const Clip clips[] = {{0, 0, 639, 479}, {203, 40, 214, 60}, {200, 40, 207, 60}};
    auto under = [](int x, int y) { return (x * 7 + y * 3) % 16; };
    for (int width : {1, 3, 8, 9, 17, 30}) {
        const int height = 3;
        std::vector<uint8_t> pixels(size_t(width) * height);
        for (size_t i = 0; i < pixels.size(); i++) {
            pixels[i] = uint8_t((i * 5 + 3) % 16);
        }
        std::vector<uint8_t> image = EncodePlanarImage(pixels.data(), width, height);
        for (const Clip& clip : clips) {
            for (int left : {196, 197, 198, 199, 200, 201, 202, 203, 204, 205, -3, 630, 636}) {
                for (int mode : {CopyPut, XorPut, OrPut, AndPut, NotPut}) {
                    for (int y = 38; y < 46; y++) {
                        for (int x = 0; x < GraphWidth; x++) {
                            SetGraphPixel(x, y, under(x, y));
                        }
                    }
                    SetGraphViewport(clip.x1, clip.y1, clip.x2, clip.y2, true);
                    GraphPutImage(left - clip.x1, 41 - clip.y1, image.data(), mode);
                    SetGraphViewport(0, 0, 639, 479, true);
                    for (int y = 38; y < 46; y++) {
                        for (int x = 0; x < GraphWidth; x++) {
                            int expected = under(x, y);
                            int ix = x - left;
                            int iy = y - 41;
                            if (ix >= 0 && ix < width && iy >= 0 && iy < height && x >= clip.x1 &&
                                x <= clip.x2 && y >= clip.y1 && y <= clip.y2) {
                                int source = pixels[size_t(iy) * width + ix];
                                expected = mode == XorPut   ? expected ^ source
                                           : mode == OrPut  ? expected | source
                                           : mode == AndPut ? expected & source
                                           : mode == NotPut ? source ^ 15
                                                            : source;
                            }
                            ASSERT_EQ(GraphPixel(x, y), expected)
                                << "width " << width << " left " << left << " clip " << clip.x1
                                << " mode " << mode << " at " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(GraphicsTest, StrokedTextFitsTheToolkitsBoxesAtSizesFourAndFive) {
    struct Case {
        int size;
        int top;    // the text is drawn this many rows above the box
        int height; // rows of the box, outline included
        std::string text;
    };
    // The up/down toggle (text 2 rows above a 10-row box) and the info bar
    // (text at the bar's top row, 16 rows).
    const Case cases[] = {{4, 2, 10, "down"},
                          {4, 2, 10, " up "},
                          {5, 0, 16, "G:64 s:8 -30000, 12345 Sector #12 (yjpqg)"}};
    for (const Case& c : cases) {
        InitVideo();
        SetGraphTextStyle(SmallFont, c.size);
        SetGraphColour(15);
        const int boxTop = 100;
        GraphText(10, boxTop - c.top, c.text);
        // These starting values make a blank screen fail the last check, as last - first is then
        // far below zero.
        int first = GraphHeight;
        int last = -1;
        for (int y = 0; y < GraphHeight; y++) {
            for (int x = 0; x < GraphWidth; x++) {
                if (GraphPixel(x, y) != 0) {
                    first = std::min(first, y);
                    last = std::max(last, y);
                }
            }
        }
        // Inside the box's outline, rows boxTop + 1 to boxTop + height - 2.
        EXPECT_GE(first, boxTop + 1) << c.text;
        EXPECT_LE(last, boxTop + c.height - 2) << c.text;
        // The text must span at least 6 rows at size 4 and 8 rows at size 5.
        EXPECT_GE(last - first, c.size == 4 ? 5 : 7) << c.text; // and not squashed
    }
}

// Any int is a coordinate the kernel takes (under UBSan an overflow fails the
// test); what lies on the screen is drawn as for near ends.
TEST_F(GraphicsTest, ExtremeCoordinatesAreSafeAndDrawWhatIsOnTheScreen) {
    SetGraphViewport(10, 10, 629, 469, true);
    SetGraphColour(15);
    SetGraphFillColour(15);
    SetGraphLineStyle(SolidLine, 0, ThickWidth);
    // The distance between these ends does not fit an int, so the kernel must work it out in a
    // wider type.
    GraphLine(INT_MIN, 0, INT_MAX, 0);
    GraphLine(0, INT_MIN, 0, INT_MAX);
    GraphLine(INT_MIN, INT_MAX, INT_MAX, INT_MIN);
    GraphRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    GraphBar(INT_MIN, 100, INT_MAX, 100);
    const GraphPoint far[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}};
    GraphPolygon(far, 3);
    GraphFillPolygon(far, 3);
    GraphPutPixel(INT_MAX, INT_MIN, 3);
    EXPECT_EQ(GraphGetPixel(INT_MAX, INT_MAX), 0);
    GraphCircle(INT_MAX, INT_MIN, INT_MAX);
    // A negative radius, and one that cannot be negated within int.
    GraphCircle(300, 200, INT_MIN);
    GraphText(INT_MAX, INT_MAX, "far");
    std::vector<uint8_t> pixels(16, 9);
    std::vector<uint8_t> image = EncodePlanarImage(pixels.data(), 4, 4);
    GraphPutImage(INT_MAX, INT_MIN, image.data(), CopyPut);
    // The bar's row runs the viewport's width and no farther.
    EXPECT_EQ(GraphPixel(10, 110), 15);
    EXPECT_EQ(GraphPixel(629, 110), 15);
    EXPECT_EQ(GraphPixel(9, 110), 0);
    EXPECT_EQ(GraphPixel(630, 110), 0);
}

// A line with one end far away shows the same pixels as a near line of the
// same direction and start.
TEST_F(GraphicsTest, AFarEndKeepsTheLinesDirection) {
    // The far and near offsets have equal ratios: 2^30 to 2^28 is 4 to 1, like 4000 to 1000. The
    // near ends are off the screen too, so neither line ends in view.
    struct Case {
        int x2, y2;       // the far end
        int nearX, nearY; // a near end on the same line
    } cases[] = {
        {100 + (1 << 30), 100 + (1 << 28), 100 + 4000, 100 + 1000},
        {100 - (1 << 30), 100 + (1 << 29), 100 - 4000, 100 + 2000},
        {INT_MAX, 100, 100000, 100},
        {100, INT_MIN, 100, -100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x2);
        InitVideo();
        OpenGraph();
        // Four pixels on and four off, counted from (100, 100), so a wrong phase shows as well as
        // a wrong slope.
        SetGraphLineStyle(UserBitLine, 0xF0F0, NormalWidth);
        GraphLine(100, 100, c.nearX, c.nearY);
        std::vector<uint8_t> near = ScreenPixels();
        InitVideo();
        OpenGraph();
        SetGraphLineStyle(UserBitLine, 0xF0F0, NormalWidth);
        GraphLine(100, 100, c.x2, c.y2);
        EXPECT_EQ(ScreenPixels(), near);
    }
}

// A huge circle around the screen draws nothing and takes no time; one whose
// ring crosses the screen still shows.
TEST_F(GraphicsTest, CirclesFarLargerThanTheScreen) {
    // The ring is 2^28 pixels from the centre, while the farthest screen corner is 400 away.
    GraphCircle(320, 240, 1 << 28);
    EXPECT_EQ(ScreenPixels(), std::vector<uint8_t>(GraphWidth * GraphHeight, 0));
    // The ring's top touches row 240 at column 320. It is so flat that 320 columns to the side it
    // has dropped by only about half a pixel. No colour was set, so 15 is the drawing colour after
    // SetUp.
    GraphCircle(320, 240 + 100000, 100000);
    EXPECT_EQ(GraphPixel(320, 240), 15);
    EXPECT_EQ(GraphPixel(320, 239), 0);
}

// Get image at every x phase, across the left and right screen edges.
TEST_F(GraphicsTest, GetImageAtEveryPhaseAcrossTheScreenEdges) {
    for (int y = 0; y < GraphHeight; y++) {
        for (int x = 0; x < GraphWidth; x++) {
            // Since 5 and 16 share no factor, 16 neighbouring pixels in a row all differ, and a
            // shift by one pixel cannot go unnoticed.
            SetGraphPixel(x, y, (x * 5 + y) % 16);
        }
    }
    // Some regions lie wholly off the screen, such as columns -11 to -3 for width 9; others
    // straddle an edge, such as 633 to 649 for width 17.
    for (int left : {-11, -8, -3, -1, 0, 1, 5, 7, 620, 627, 631, 633}) {
        // Widths just below, at and above a whole byte, and one that needs three bytes per row.
        for (int width : {1, 7, 8, 9, 17}) {
            SCOPED_TRACE(testing::Message() << left << " w " << width);
            std::vector<uint8_t> image(GraphImageSize(left, 3, left + width - 1, 5));
            GraphGetImage(left, 3, left + width - 1, 5, image.data());
            std::vector<uint8_t> expected;
            for (int y = 3; y <= 5; y++) {
                for (int x = left; x < left + width; x++) {
                    // Columns off the screen must read as 0 and still take their place in the
                    // image.
                    bool on = x >= 0 && x < GraphWidth;
                    expected.push_back(static_cast<uint8_t>(on ? (x * 5 + y) % 16 : 0));
                }
            }
            ASSERT_EQ(image, EncodePlanarImage(expected.data(), width, 3));
        }
    }
}
