/*
 * Builds a glyph table and mouse cursors in code for tests that draw on the graphics screen. Font
 * characters and text art are first turned into one byte per pixel, then encoded as planar images
 * and stored in GlyphTable. The font characters go in first and the art is set over chosen entries
 * afterwards, so that order matters. The cursors are made separately, as pairs of 16-row bit masks
 * written straight into MouseCursorShapes.
 */
#include "placeholder_glyphs.h"

#include "level/editor_pictures.h"
#include "platform/fonts/font8x8.h"
#include "platform/planar_image.h"

#include <string>
#include <vector>

namespace {

constexpr int GlyphHeight = 14;

// Text art of the small images: '#' white, '+' dark grey, '-' light grey, '.' black.
const char* const RadioOff[] = {
    "..++++..", ".+----+.", "+------#", "+------#", "+------#", "+------#", ".#----#.", "..####..",
};
const char* const RadioOn[] = {
    "..++++..", ".+----+.", "+--..--#", "+-....-#", "+-....-#", "+--..--#", ".#----#.", "..####..",
};
const char* const CheckOff[] = {
    "+++++++++", "+#######-", "+#######-", "+#######-", "+#######-",
    "+#######-", "+#######-", "+#######-", "---------",
};
const char* const CheckOn[] = {
    "+++++++++", "+#.###.#-", "+##.#.##-", "+###.###-", "+##.#.##-",
    "+#.###.#-", "+#######-", "+#######-", "---------",
};
const char* const MarkOff[] = {"......", "......", "......", "......", "......", "......"};
const char* const MarkOn[] = {"......", ".####.", ".####.", ".####.", ".####.", "......"};
const char* const Arrow[] = {"#.......", "##......", "###.....", "####....",
                             "#####...", "##......", "#.#.....", "...#...."};

// The width is taken from the first row, so the other rows must be at least as long, and height
// must not exceed the number of rows, as the pointer carries no length.
std::vector<uint8_t> ArtImage(const char* const* rows, int height) {
    int width = int(std::string(rows[0]).size());
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            char c = rows[y][x];
            pixels.push_back(c == '#' ? 15 : c == '+' ? 8 : c == '-' ? 7 : 0);
        }
    }
    return EncodePlanarImage(pixels.data(), width, height);
}

// The 8x8 font's character, white on black, two rows down in a 14-row cell.
std::vector<uint8_t> FontImage(uint8_t code, int width) {
    std::vector<uint8_t> pixels(size_t(width) * GlyphHeight, 0);
    const uint8_t* rows = Font8x8Glyph(code);
    // Narrow glyphs take the middle of the 8x8 character.
    int shift = width < 8 ? (8 - width) / 2 : 0;
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < width && x + shift < 8; x++) {
            if (rows[y] & (0x80 >> (x + shift))) {
                // Font rows 0 to 7 land on cell rows 3 to 10, which leaves three blank rows above
                // and three below.
                pixels[size_t((y + 3) * width + x)] = 15;
            }
        }
    }
    return EncodePlanarImage(pixels.data(), width, GlyphHeight);
}

void SetGlyph(int index, std::vector<uint8_t> image) {
    // The size is read before the image is moved away. The width comes from BigFontWidth and not
    // from the image.
    GlyphTable[index].size = uint16_t(image.size());
    GlyphTable[index].image = std::move(image);
    GlyphTable[index].width = BigFontWidth(index);
}

} // namespace

void BuildPlaceholderPictures() {
    for (int i = 1; i <= GlyphCount; i++) {
        // Glyph 1 is character 32, the blank, and glyph 34 is character 65, 'A'.
        SetGlyph(i, FontImage(uint8_t(31 + i), BigFontWidth(i)));
    }
    SetGlyph(100, ArtImage(RadioOff, 8));
    SetGlyph(101, ArtImage(RadioOn, 8));
    SetGlyph(102, ArtImage(MarkOff, 6));
    SetGlyph(103, ArtImage(MarkOn, 6));
    SetGlyph(104, ArtImage(CheckOff, 9));
    SetGlyph(105, ArtImage(CheckOn, 9));
    for (int shape = 1; shape <= CursorShapeCount; shape++) {
        MouseCursorShape& cursor = MouseCursorShapes[shape];
        for (int row = 0; row < 16; row++) {
            uint16_t bits = 0;
            if (row < 8) {
                for (int x = 0; x < 8; x++) {
                    // The leftmost column is the top bit: row 3, "####....", gives 0xF000.
                    bits = uint16_t(bits | (Arrow[row][x] == '#' ? 0x8000 >> x : 0));
                }
            }
            // Shape n is the arrow with n - 1 extra rows of tail, so the four differ.
            if (row >= 8 && row < 8 + shape - 1) {
                // 0x1000 is column 3, right under the last pixel of the arrow. Shape 3 gets it on
                // rows 8 and 9, shape 1 on none.
                bits = 0x1000;
            }
            cursor.screenMask[row] = uint16_t(~bits);
            cursor.cursorMask[row] = bits;
        }
        // The hot spot moves with the shape too, from column 0 for shape 1 to column 3 for shape
        // 4.
        cursor.hotX = int16_t(shape - 1);
        cursor.hotY = 0;
    }
}
