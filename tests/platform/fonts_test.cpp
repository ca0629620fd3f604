/*
 * Checks the glyph data of two fonts without drawing on a screen: a bitmap font of eight row bytes
 * per glyph, and a stroked font whose glyphs are lists of lines with an advance width. The
 * box-drawing test goes from a table of expected arms through EdgePixels to FontPixel, which reads
 * a single bit; the block test calls FontPixel directly. The stroked font is judged by the
 * coordinates of its points. The tests share only constant tables, so their order does not matter.
 */
#include "platform/fonts/font8x8.h"
#include "platform/fonts/stroked_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Bit 7 of a row byte is column 0, so column 3 tests mask 0x10 and column 7 the lowest bit. Column
// and row must lie in 0-7, as a larger column would make the shift count negative.
bool FontPixel(uint8_t code, int column, int row) {
    return ((Font8x8Glyph(code)[row] >> (7 - column)) & 1) != 0;
}

// Arms of a box-drawing character: 0 none, 1 single, 2 double.
struct BoxArms {
    uint8_t code;
    // The order matches the edge numbers 0-3 of EdgePixels.
    int up, down, left, right;
};

// One entry for each code from 0xB3 to 0xDA, 40 in all. For example, 0xC9 has double arms down and
// right: the top left corner of a double frame.
const BoxArms BoxCharacters[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0},
    {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0},
    {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0}, {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0},
    {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1}, {0xC2, 0, 1, 1, 1},
    {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2},
    {0xCB, 0, 2, 2, 2}, {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2},
    {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1},
    {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1},
    {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

// The pixels a box character shows on one edge of its cell, so that the
// neighbouring cell's arm meets it: single lines on column or row 3, double
// ones on 2 and 4.
std::vector<int> EdgePixels(uint8_t code, int edge) {
    // The index runs along the edge, as a column for top and bottom and as a row for the sides, so
    // the result is in ascending order and compares directly with a fixed list.
    std::vector<int> set;
    for (int i = 0; i < 8; i++) {
        bool on = false;
        if (edge == 0) {
            on = FontPixel(code, i, 0); // top row
        } else if (edge == 1) {
            on = FontPixel(code, i, 7); // bottom row
        } else if (edge == 2) {
            on = FontPixel(code, 0, i); // left column
        } else {
            on = FontPixel(code, 7, i); // right column
        }
        if (on) {
            set.push_back(i);
        }
    }
    return set;
}

} // namespace

TEST(Font8x8, BoxDrawingArmsMeetTheirNeighboursAtTheCellEdges) {
    const std::vector<int> none;
    const std::vector<int> single = {3};
    const std::vector<int> twin = {2, 4};
    for (const BoxArms& box : BoxCharacters) {
        const int arms[4] = {box.up, box.down, box.left, box.right};
        for (int edge = 0; edge < 4; edge++) {
            // 0xB5 with arms 1, 1, 2, 0 must show column 3 at the top and bottom, rows 2 and 4 at
            // the left and nothing at the right.
            const std::vector<int>& expected =
                arms[edge] == 0 ? none : (arms[edge] == 1 ? single : twin);
            EXPECT_EQ(EdgePixels(box.code, edge), expected)
                << "character " << std::hex << int(box.code) << " edge " << edge;
        }
    }
}

TEST(Font8x8, BlocksAndShadesCoverTheirParts) {
    // Lit pixels of 0xB0, 0xB1 and 0xB2 out of the cell's 64; the totals are checked, not the
    // pattern.
    int shade[3] = {0, 0, 0};
    for (int row = 0; row < 8; row++) {
        for (int column = 0; column < 8; column++) {
            EXPECT_TRUE(FontPixel(0xDB, column, row));
            EXPECT_EQ(FontPixel(0xDC, column, row), row >= 4);
            EXPECT_EQ(FontPixel(0xDD, column, row), column < 4);
            EXPECT_EQ(FontPixel(0xDE, column, row), column >= 4);
            EXPECT_EQ(FontPixel(0xDF, column, row), row < 4);
            EXPECT_FALSE(FontPixel(' ', column, row));
            for (int i = 0; i < 3; i++) {
                shade[i] += FontPixel(static_cast<uint8_t>(0xB0 + i), column, row) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(shade[0], 16); // a quarter, half and three quarters of the cell
    EXPECT_EQ(shade[1], 32);
    EXPECT_EQ(shade[2], 48);
}

TEST(Font8x8, EveryVisibleCharacterHasPixelsAndDistinctGlyphs) {
    for (int code = 1; code < 256; code++) {
        // These two codes may be blank; code 0 is left out by the loop's start.
        if (code == ' ' || code == 0xFF) {
            continue;
        }
        int count = 0;
        for (int row = 0; row < 8; row++) {
            count += Font8x8Glyph(static_cast<uint8_t>(code))[row] != 0 ? 1 : 0;
        }
        EXPECT_GT(count, 0) << "character " << code << " is empty";
    }
    // Letters and digits that readers confuse must differ.
    const char* pairs[] = {"O0", "Il", "l1", "S5", "B8", "Z2", "rn", "vy", "uv"};
    for (const char* pair : pairs) {
        // All eight row bytes are compared, so a difference in one pixel is enough.
        EXPECT_NE(std::vector<uint8_t>(Font8x8Glyph(pair[0]), Font8x8Glyph(pair[0]) + 8),
                  std::vector<uint8_t>(Font8x8Glyph(pair[1]), Font8x8Glyph(pair[1]) + 8))
            << pair;
    }
}

TEST(StrokedFont, EveryPrintableCharacterHasAGlyphWithinTheCell) {
    for (int code = 32; code <= 126; code++) {
        const StrokedGlyph& glyph = FindStrokedGlyph(static_cast<uint8_t>(code));
        EXPECT_GE(glyph.advance, 2) << char(code);
        EXPECT_LE(glyph.advance, 8) << char(code);
        if (code != ' ') {
            EXPECT_FALSE(glyph.lines.empty()) << char(code);
        }
        for (const std::vector<StrokePoint>& line : glyph.lines) {
            for (const StrokePoint& point : line) {
                EXPECT_GE(point.x, 0) << char(code);
                // Staying below the advance keeps a stroke out of the column where the next
                // character starts.
                EXPECT_LT(point.x, glyph.advance) << char(code);
                EXPECT_GE(point.y, 0) << char(code);
                EXPECT_LT(point.y, StrokedFontCellHeight) << char(code);
            }
        }
    }
    // Capitals and digits stand on the baseline.
    for (const char* text : {"AHIMNXZ", "0123456789"}) {
        for (const char* c = text; *c != 0; c++) {
            // Rows grow downwards, so the lowest point has the largest y. Starting from 0 is
            // enough because the loop above requires y >= 0.
            int lowest = 0;
            for (const std::vector<StrokePoint>& line : FindStrokedGlyph(*c).lines) {
                for (const StrokePoint& point : line) {
                    lowest = std::max(lowest, point.y);
                }
            }
            EXPECT_EQ(lowest, StrokedFontBaseline) << *c;
        }
    }
    // Outside printable ASCII the question mark stands in.
    EXPECT_EQ(&FindStrokedGlyph(200), &FindStrokedGlyph('?'));
    EXPECT_EQ(&FindStrokedGlyph(10), &FindStrokedGlyph('?'));
}
