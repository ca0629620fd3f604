// Renders every shipped picture into one contact sheet, build/data_contact_sheet.png,
// at twice the size, so the art can be looked at as a whole: the glyphs as
// stored and as the menus show them (XORed onto white), the tool pictures
// and icons on light grey, the logo, the four cursors over a light and a
// dark screen, and the title picture through the game palette.

#include "data_files.h"

#include "platform/png_writer.h"
#include "platform/screen_image.h"

#include <gtest/gtest.h>

// Sheet positions below are in these undoubled pixels; the written file is 1400 by 1240.
static const int SheetWidth = 700;
static const int SheetHeight = 620;
static const int Scale = 2;

struct Sheet {
    // Row by row, each pixel 0xRRGGBB, starting as mid grey so that areas nothing was drawn on
    // stand out.
    std::vector<uint32_t> rgb = std::vector<uint32_t>(SheetWidth * SheetHeight, 0x808080);
};

// Every write to the sheet goes through here, so a picture that reaches past an edge is cut there
// instead of running into the next row or out of the vector.
static void Dot(Sheet& sheet, int x, int y, uint32_t colour) {
    if (x >= 0 && x < SheetWidth && y >= 0 && y < SheetHeight) {
        sheet.rgb[y * SheetWidth + x] = colour;
    }
}

static void Bar(Sheet& sheet, int x, int y, int width, int height, uint32_t colour) {
    for (int j = 0; j < height; j++) {
        for (int i = 0; i < width; i++) {
            Dot(sheet, x + i, y + j, colour);
        }
    }
}

// Puts a picture's pixels with `mode`: 0 copy, 1 XOR onto what is there
// (taken as the 16-colour index it shows).
static void PutPicture(Sheet& sheet, const DataPicture& picture, int x, int y, int mode,
                       int under) {
    for (int j = 0; j < picture.height; j++) {
        for (int i = 0; i < picture.width; i++) {
            int colour = picture.pixels[j * picture.width + i];
            // The sheet is not read back: `under` has to be the index of the colour the caller
            // painted there. On white, index 15, a pixel of 0 gives 15 and vanishes, while a pixel
            // of 15 gives 0, black.
            if (mode == 1) {
                colour ^= under;
            }
            Dot(sheet, x + i, y + j, StandardColours[colour]);
        }
    }
}

static std::vector<DataPicture> Pictures(const std::string& name, size_t skip, int count) {
    std::vector<DataPicture> pictures;
    std::string error;
    // EXPECT rather than ASSERT, since a fatal assertion needs a void function. After a failed
    // read the vector is still returned, and the size checks in the test stop it.
    EXPECT_TRUE(ReadDataPictureFile(name, skip, count, pictures, error)) << error;
    return pictures;
}

// Glyph text XORed onto a white strip, as the menus write it.
static int PutMenuText(Sheet& sheet, const std::vector<DataPicture>& glyphs,
                       const std::string& text, int x, int y) {
    for (char c : text) {
        // Glyph 0 is the blank, character 32, so 'A' (65) is glyph 33. The cast keeps bytes above
        // 127 from turning negative; a character without a glyph is skipped and takes no width.
        int index = static_cast<unsigned char>(c) - 32;
        if (index < 0 || index >= static_cast<int>(glyphs.size())) {
            continue;
        }
        PutPicture(sheet, glyphs[index], x, y, 1, 15);
        // A width is one character: '0' to '9' stand for 0 to 9 and letters go on from 10, so '7'
        // advances 7 pixels and 'C' 12.
        x += BigFontWidths[index] <= '9' ? BigFontWidths[index] - '0'
                                         : BigFontWidths[index] - 'A' + 10;
    }
    return x;
}

static void PutCursor(Sheet& sheet, const DataCursor& cursor, int x, int y, uint32_t under) {
    for (int j = 0; j < 16; j++) {
        for (int i = 0; i < 16; i++) {
            // The top bit is the leftmost pixel. The screen mask keeps or blacks out the
            // background, then the cursor mask inverts: 0 and 0 give black, 0 and 1 white, 1 and 0
            // the background, 1 and 1 its inverse, so 0xAAAAAA becomes 0x555555.
            uint16_t bit = static_cast<uint16_t>(0x8000 >> i);
            uint32_t colour = (cursor.screenMask[j] & bit) ? under : 0x000000;
            if (cursor.cursorMask[j] & bit) {
                colour ^= 0xFFFFFF;
            }
            Dot(sheet, x + i, y + j, colour);
        }
    }
}

static void PutCover(Sheet& sheet, int x, int y) {
    std::vector<uint8_t> cover = ReadDataFile("cover.dat");
    std::vector<uint8_t> palette = ReadDataFile("palette.dat");
    ASSERT_GE(cover.size(), 8u);
    // A failed ASSERT leaves only this function; the test goes on and still writes the sheet,
    // without the cover.
    ASSERT_EQ(palette.size(), 768u);
    // Sizes are stored low byte first: 0x40, 0x01 is 320.
    int width = cover[0] | cover[1] << 8;
    int height = cover[2] | cover[3] << 8;
    Bar(sheet, x, y, 320, 200, 0);
    for (int c = 0; c < width; c++) {
        // The column offsets follow the 8-byte header, four bytes each. The low three are read,
        // which reaches offsets below 16 MB.
        size_t at = 8 + 4 * static_cast<size_t>(c);
        size_t post = cover[at] | cover[at + 1] << 8 | cover[at + 2] << 16;
        // A column is a run of posts ended by 255. Each has its top row, its length, one byte
        // passed over, the pixels from byte 3, and one more byte; a post of 5 pixels thus takes 9
        // bytes. Rows that no post covers keep the black of the bar.
        while (post < cover.size() && cover[post] != 255) {
            int top = cover[post];
            int length = cover[post + 1];
            for (int k = 0; k < length && top + k < height; k++) {
                int index = cover[post + 3 + k];
                // The palette holds 6-bit values, scaled here to 8 bits: 63 becomes 255 and 32
                // becomes 129.
                uint32_t rgb = static_cast<uint32_t>(palette[3 * index] * 255 / 63) << 16 |
                               static_cast<uint32_t>(palette[3 * index + 1] * 255 / 63) << 8 |
                               static_cast<uint32_t>(palette[3 * index + 2] * 255 / 63);
                Dot(sheet, x + 70 + c, y + 40 + top + k, rgb);
            }
            post += 4 + length;
        }
    }
}

TEST(DataContactSheet, RendersEveryPictureIntoOnePng) {
    Sheet sheet;
    std::vector<DataPicture> glyphs = Pictures("bigfont.dat", 1, 111);
    std::vector<DataPicture> tools = Pictures("tools.dat", 1, 11);
    std::vector<DataPicture> icons = Pictures("icons.dat", 1, 37);
    std::vector<DataPicture> logo = Pictures("kdpic.dat", 1, 1);
    std::vector<DataCursor> cursors;
    std::string error;
    ASSERT_TRUE(ReadDataCursors(ReadDataFile("cursors.dat"), cursors, error)) << error;
    // These counts must hold before drawing, because the loops below use fixed glyph numbers up to
    // 110 and logo[0] without a check of their own.
    ASSERT_EQ(glyphs.size(), 111u);
    ASSERT_EQ(tools.size(), 11u);
    ASSERT_EQ(icons.size(), 37u);
    ASSERT_EQ(logo.size(), 1u);

    // Glyphs as stored, 16 to a row, each in a dark cell.
    for (size_t i = 0; i < glyphs.size(); i++) {
        // Glyph 17 lands in column 1 of row 1, at (24, 21). The 111 glyphs fill seven rows and end
        // above the text lines, which start at 128.
        int x = 4 + static_cast<int>(i % 16) * 20;
        int y = 4 + static_cast<int>(i / 16) * 17;
        Bar(sheet, x - 1, y - 1, 16, 15, 0x202040);
        PutPicture(sheet, glyphs[i], x, y, 0, 0);
    }
    // Menu-style text on white.
    const char* samples[] = {
        "File  Edit  Object  Grid  Tools  View",  "The quick brown fox jumps over",
        "the lazy dog. 0123456789 (a+b)*c=d?",    "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "abcdefghijklmnopqrstuvwxyz !\"#$%&'/\\", "[x] {y} <z> @ ^ _ ` | ~ ;:,.-"};
    for (int line = 0; line < 6; line++) {
        int y = 130 + line * 17;
        Bar(sheet, 2, y - 2, 330, 17, 0xFFFFFF);
        PutMenuText(sheet, glyphs, samples[line], 6, y);
    }
    // The toolkit images as the menus and panels put them.
    Bar(sheet, 2, 234, 330, 18, 0xFFFFFF);
    // Glyphs 0 to 94 belong to characters 32 to 126, so the pictures from 95 on are drawn by
    // number instead of through PutMenuText.
    for (int i = 95; i < 99; i++) {
        PutPicture(sheet, glyphs[i], 6 + (i - 95) * 14, 236, 1, 15);
    }
    Bar(sheet, 2, 254, 330, 18, 0xAAAAAA);
    for (int i = 99; i < 105; i++) {
        PutPicture(sheet, glyphs[i], 6 + (i - 99) * 14, 258, 0, 0);
    }
    Bar(sheet, 2, 274, 330, 18, 0x000000);
    for (int i = 105; i < 111; i++) {
        PutPicture(sheet, glyphs[i], 6 + (i - 105) * 16, 278, 0, 0);
    }
    // Tool pictures and icons on light grey.
    Bar(sheet, 340, 2, 358, 260, 0xAAAAAA);
    for (size_t i = 0; i < tools.size(); i++) {
        PutPicture(sheet, tools[i], 346 + static_cast<int>(i % 6) * 30,
                   8 + static_cast<int>(i / 6) * 30, 0, 0);
    }
    // Eleven to a row: the last icon, 36, is at column 3 of row 3, position (439, 165), so the
    // four rows stay clear of the logo at 200.
    for (size_t i = 0; i < icons.size(); i++) {
        PutPicture(sheet, icons[i], 346 + static_cast<int>(i % 11) * 31,
                   72 + static_cast<int>(i / 11) * 31, 0, 0);
    }
    PutPicture(sheet, logo[0], 346, 200, 0, 0);
    for (size_t i = 0; i < cursors.size(); i++) {
        PutCursor(sheet, cursors[i], 380 + static_cast<int>(i) * 40, 200, 0xAAAAAA);
        // PutCursor paints the background of all its 16 by 16 pixels itself, so the dark copy
        // needs no black bar first.
        PutCursor(sheet, cursors[i], 380 + static_cast<int>(i) * 40, 222, 0x000000);
    }
    PutCover(sheet, 2, 300);

    // Doubled so that single pixels can be judged.
    std::vector<uint32_t> big(static_cast<size_t>(SheetWidth * Scale * SheetHeight * Scale));
    for (int y = 0; y < SheetHeight * Scale; y++) {
        for (int x = 0; x < SheetWidth * Scale; x++) {
            // The integer division makes each sheet pixel a 2 by 2 block: columns 2 and 3 of the
            // big picture both read column 1.
            big[static_cast<size_t>(y * SheetWidth * Scale + x)] =
                sheet.rgb[static_cast<size_t>((y / Scale) * SheetWidth + x / Scale)];
        }
    }
    std::string path = std::string(KALDO_BUILD_DIR) + "/data_contact_sheet.png";
    ASSERT_TRUE(WritePng(path, big, SheetWidth * Scale, SheetHeight * Scale)) << path;
    // Reading the file back proves that size and pixels survive the writer. How the art looks is
    // left to the eye; no check here judges it.
    std::vector<uint32_t> back;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ReadPng(path, back, width, height));
    EXPECT_EQ(width, SheetWidth * Scale);
    EXPECT_EQ(height, SheetHeight * Scale);
    EXPECT_EQ(back, big);
}
