// The loaders on the data files the build ships in <build>/KALDO.
#include "level/editor_pictures.h"
#include "level/kaldo_ini.h"
#include "level/type_tables.h"
#include "platform/dos.h"
#include "platform/planar_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Each test runs on the build's own files, or is skipped when they are absent. Googletest calls
// TearDown even after a skip in SetUp, so TearDown must not rely on anything set up past the skip.
class ShippedDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::path output(KALDO_OUTPUT_DIR);
        if (!std::filesystem::exists(output / "bigfont.dat")) {
            GTEST_SKIP() << "the shipped data files are not built in " << output;
        }
        // Drive C: is the build folder, so the KALDO path is C:\KALDO.
        setenv("KALDO_DRIVES", ("C=" + output.parent_path().string()).c_str(), 1);
        // KALDO_DRIVES has to be set before this call; TearDown likewise removes it before its own
        // InitDos.
        InitDos();
        InitKaldoIni();
        KaldoPath = "C:\\KALDO";
        InitEditorPictures();
        InitTypeTables();
    }
    void TearDown() override {
        InitEditorPictures();
        InitTypeTables();
        unsetenv("KALDO_DRIVES");
        InitDos();
    }
};

// Width of a loaded picture, or 0 when it is not a whole PlanarImage.
int PictureWidth(const std::vector<uint8_t>& image, uint16_t size) {
    int width = 0;
    int height = 0;
    // The length is compared first, so dimensions are only read from a buffer that really holds
    // size bytes. Either failure gives 0, which the callers' checks for a width above 0 catch.
    if (image.size() != size || !PlanarImageDimensions(image.data(), size, width, height)) {
        return 0;
    }
    return width;
}

TEST_F(ShippedDataTest, PicturesCursorsAndPaletteLoad) {
    LoadPalette();
    LoadBigFont();
    LoadToolImages();
    LoadIconImages();
    LoadLogoImage();
    LoadCursors();

    // An empty palette would pass the loop below without a single check, so the size is asserted
    // first.
    ASSERT_EQ(GamePalette.size(), static_cast<size_t>(PaletteBytes));
    for (uint8_t component : GamePalette) {
        EXPECT_LT(component, 64) << "6-bit DAC components";
    }
    // The tables count from 1, so the last index is the count itself.
    for (int i = 1; i <= GlyphCount; i++) {
        EXPECT_GT(PictureWidth(GlyphTable[i].image, GlyphTable[i].size), 0) << "glyph " << i;
        EXPECT_EQ(GlyphTable[i].width, BigFontWidth(i));
    }
    for (int i = 1; i <= ImageCount; i++) {
        EXPECT_GT(PictureWidth(ImageTable[i].image, ImageTable[i].size), 0) << "image " << i;
    }
    EXPECT_GT(PictureWidth(LogoImage, LogoImageSize), 0);
    for (int i = 1; i <= CursorShapeCount; i++) {
        EXPECT_LT(MouseCursorShapes[i].hotX, 16);
        EXPECT_LT(MouseCursorShapes[i].hotY, 16);
        bool drawsSomething = false;
        for (uint16_t word : MouseCursorShapes[i].cursorMask) {
            drawsSomething = drawsSomething || word != 0;
        }
        EXPECT_TRUE(drawsSomething) << "cursor " << i;
    }
}

// Checks that the category ranges cover 1 ... count in order, each category
// beginning where the one before it ended.
void ExpectRangesCover(const CategoryRange* ranges, int categories, int count) {
    // The first number not yet covered. With count 6 and ranges 1-3, 4-3 and 4-6 it goes 1, 4, 4,
    // 7 and ends at count + 1.
    int next = 1;
    for (int c = 1; c <= categories; c++) {
        EXPECT_EQ(ranges[c].first, next) << "category " << c;
        // An empty category has last one below first, such as 4-3, and is allowed; anything lower
        // would move next backwards.
        EXPECT_GE(ranges[c].last + 1, ranges[c].first) << "category " << c;
        next = ranges[c].last + 1;
    }
    EXPECT_EQ(next, count + 1);
}

TEST_F(ShippedDataTest, LineAndSectorTypesLoad) {
    ASSERT_TRUE(LoadLineTypes());
    EXPECT_GT(LineTypeCount, 100);
    EXPECT_LE(LineTypeCount, LineTypeCapacity);
    // The capacity is passed, not a number of categories in use, so slots left over at the end
    // must be empty ranges too: 121-120 if there were 120 types.
    ExpectRangesCover(LineTypeCategoryRanges, LineTypeCategoryCapacity, LineTypeCount);
    EXPECT_EQ(LineTypeTable[1].number, 0) << "the first entry is no action";
    bool hasSpecial1 = false;
    for (int i = 1; i <= LineTypeCount; i++) {
        EXPECT_FALSE(LineTypeTable[i].description.empty()) << "line type " << i;
        hasSpecial1 = hasSpecial1 || LineTypeTable[i].number == 1;
    }
    EXPECT_TRUE(hasSpecial1);

    ASSERT_TRUE(LoadSectorTypes());
    EXPECT_GT(SectorTypeCount, 10);
    EXPECT_LE(SectorTypeCount, SectorTypeCapacity);
    EXPECT_EQ(SectorTypeTable[1].number, 0);
    EXPECT_EQ(SectorTypeTable[1].description, "Normal");
}

} // namespace
