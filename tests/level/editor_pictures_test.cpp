/*
 * Builds picture, cursor and palette files byte by byte, writes them under KALDO on the test drive
 * and runs the loaders on them. The loaders fill global tables, which the tests then read back, so
 * the fixture resets those tables before and after each test. Pictures differ in width and cursor
 * words count upwards, so a record loaded into the wrong slot shows up. Damaged and missing files
 * must end the program with their own exit codes.
 */
#include "level/editor_pictures.h"
#include "platform/planar_image.h"
#include "tests/level/settings_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A size word (high byte first) and a PlanarImage of a width x height
// picture filled with `colour`.
std::string SizedImage(int width, int height, uint8_t colour) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, colour);
    std::vector<uint8_t> image = EncodePlanarImage(pixels.data(), width, height);
    std::string bytes;
    bytes.push_back(static_cast<char>(image.size() >> 8));
    bytes.push_back(static_cast<char>(image.size() & 0xFF));
    bytes.append(image.begin(), image.end());
    return bytes;
}

// The first byte stands before the pictures; the font loader requires it to equal the glyph count,
// while the other picture files load here with arbitrary letters. Widths cycle through width,
// width + 1 and width + 2.
std::string Pictures(char first, int count, int width) {
    std::string bytes(1, first);
    for (int i = 0; i < count; i++) {
        bytes += SizedImage(width + i % 3, 8, static_cast<uint8_t>(i % 16));
    }
    return bytes;
}

std::string BigEndianWord(uint16_t word) {
    return std::string{static_cast<char>(word >> 8), static_cast<char>(word & 0xFF)};
}

// Each record is a length-prefixed name, two hot spot bytes and 32 words, so "cursor1" takes 1 + 7
// + 2 + 64 = 74 bytes.
std::string CursorFile() {
    std::string bytes;
    for (int i = 1; i <= CursorShapeCount; i++) {
        std::string name = "cursor" + std::to_string(i);
        bytes.push_back(static_cast<char>(name.size()));
        bytes += name;
        bytes.push_back(static_cast<char>(i));     // hot x
        bytes.push_back(static_cast<char>(i + 4)); // hot y
        for (int w = 0; w < 32; w++) {
            bytes += BigEndianWord(static_cast<uint16_t>(i * 0x1000 + w));
        }
    }
    return bytes;
}

class EditorPicturesTest : public SettingsFilesTest {
  protected:
    void SetUp() override {
        SettingsFilesTest::SetUp();
        InitEditorPictures();
    }
    // Writes a file of the KALDO path, bytes as given.
    void WriteKaldoFile(const std::string& name, const std::string& contents) {
        HostWrite("KALDO/" + name, contents);
    }
    void TearDown() override {
        InitEditorPictures();
        SettingsFilesTest::TearDown();
    }
};

// Glyphs count from 1, and a digit is read as hexadecimal: the C for glyph 4 gives 12.
TEST(BigFontWidthsTest, OneHexDigitPerGlyph) {
    EXPECT_EQ(std::string(BigFontWidths).size(), static_cast<size_t>(GlyphCount));
    EXPECT_EQ(BigFontWidth(1), 6) << "the blank";
    EXPECT_EQ(BigFontWidth(2), 4) << "!";
    EXPECT_EQ(BigFontWidth(4), 12) << "C";
    EXPECT_EQ(BigFontWidth(111), 10);
}

TEST_F(EditorPicturesTest, LoadsEveryPictureFile) {
    WriteKaldoFile("bigfont.dat", Pictures(static_cast<char>(GlyphCount), GlyphCount, 4));
    WriteKaldoFile("tools.dat", Pictures('x', ToolImageCount, 27));
    WriteKaldoFile("icons.dat", Pictures('y', IconImageCount, 25));
    WriteKaldoFile("kdpic.dat", Pictures('z', 1, 16));
    WriteKaldoFile("cursors.dat", CursorFile());
    std::string palette;
    for (int i = 0; i < PaletteBytes; i++) {
        palette.push_back(static_cast<char>(i % 64));
    }
    WriteKaldoFile("palette.dat", palette);

    LoadBigFont();
    LoadToolImages();
    LoadIconImages();
    LoadLogoImage();
    LoadCursors();
    LoadPalette();

    int width = 0;
    int height = 0;
    for (int i = 1; i <= GlyphCount; i++) {
        ASSERT_TRUE(
            PlanarImageDimensions(GlyphTable[i].image.data(), GlyphTable[i].size, width, height));
        // The tables start at 1 but Pictures counts from 0, hence i - 1: glyph 3 is 6 wide and
        // glyph 4 is 4 again.
        EXPECT_EQ(width, 4 + (i - 1) % 3);
        EXPECT_EQ(GlyphTable[i].size, GlyphTable[i].image.size());
        // This width comes from the digit string, not the picture: glyph 1 has 6 here though its
        // image is 4 wide.
        EXPECT_EQ(GlyphTable[i].width, BigFontWidth(i));
    }
    ASSERT_TRUE(
        PlanarImageDimensions(ImageTable[11].image.data(), ImageTable[11].size, width, height));
    // Tools and icons share ImageTable; entry 11 is the tool built with index 10, so 27 + 1 = 28.
    EXPECT_EQ(width, 27 + 10 % 3);
    ASSERT_TRUE(
        PlanarImageDimensions(ImageTable[12].image.data(), ImageTable[12].size, width, height));
    EXPECT_EQ(width, 25) << "icons start at entry 12";
    ASSERT_TRUE(
        PlanarImageDimensions(ImageTable[48].image.data(), ImageTable[48].size, width, height));
    EXPECT_EQ(width, 25 + 36 % 3);
    ASSERT_TRUE(PlanarImageDimensions(LogoImage.data(), LogoImageSize, width, height));
    EXPECT_EQ(width, 16);

    EXPECT_EQ(MouseCursorShapes[1].hotX, 1);
    EXPECT_EQ(MouseCursorShapes[1].hotY, 5);
    EXPECT_EQ(MouseCursorShapes[4].hotX, 4);
    // The first 16 words are the screen mask and the next 16 the cursor mask, so word 16 of cursor
    // 2, 0x2010, opens its cursorMask.
    EXPECT_EQ(MouseCursorShapes[2].screenMask[0], 0x2000);
    EXPECT_EQ(MouseCursorShapes[2].screenMask[15], 0x200F);
    EXPECT_EQ(MouseCursorShapes[2].cursorMask[0], 0x2010);
    EXPECT_EQ(MouseCursorShapes[4].cursorMask[15], 0x401F);

    ASSERT_EQ(GamePalette.size(), static_cast<size_t>(PaletteBytes));
    EXPECT_EQ(GamePalette[767], 767 % 64);

    FreeBigFont();
    FreeToolImages();
    FreeLogoImage();
    FreePalette();
    EXPECT_TRUE(GlyphTable[1].image.empty());
    EXPECT_TRUE(ImageTable[11].image.empty());
    EXPECT_FALSE(ImageTable[12].image.empty()) << "icons stay";
    EXPECT_TRUE(LogoImage.empty());
    EXPECT_TRUE(GamePalette.empty());
}

TEST_F(EditorPicturesTest, DamagedOrMissingFilesEndTheProgram) {
    std::string font = Pictures(static_cast<char>(GlyphCount), GlyphCount, 4);
    std::string wrongCount = font;
    wrongCount[0] = static_cast<char>(GlyphCount - 1);
    std::string wrongSize = font;
    // Byte 0 is the count, so bytes 1 and 2 hold the first size word.
    wrongSize[2] = static_cast<char>(wrongSize[2] + 1); // first glyph's size word, low byte
    std::string cut = font.substr(0, font.size() - 3);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"110 glyphs", wrongCount},
        {"a size word off by one", wrongSize},
        {"a file that ends early", cut},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        WriteKaldoFile("bigfont.dat", c.bytes);
        // EXPECT_EXIT runs the loader in a child process, so its exit does not end the test run.
        // The pattern is a regex, where four backslashes in the source match one in the message.
        EXPECT_EXIT(LoadBigFont(), ::testing::ExitedWithCode(100),
                    "Damaged data file: C:\\\\KALDO\\\\bigfont.dat")
            << c.what;
    }
    // One byte short of the full 768.
    WriteKaldoFile("palette.dat", std::string(767, '\0'));
    EXPECT_EXIT(LoadPalette(), ::testing::ExitedWithCode(100), "Damaged data file");
    // The cut falls 26 bytes into the second cursor's record.
    WriteKaldoFile("cursors.dat", CursorFile().substr(0, 100));
    EXPECT_EXIT(LoadCursors(), ::testing::ExitedWithCode(100), "Damaged data file");
    // No tools.dat is written in this test, so the load ends with code 2 rather than the 100 of a
    // damaged file.
    EXPECT_EXIT(LoadToolImages(), ::testing::ExitedWithCode(2), "Runtime error 2");
}

} // namespace
