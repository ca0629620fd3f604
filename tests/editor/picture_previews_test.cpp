/*
 * Draws flats, sprites, wall textures and the cover picture on the 320x200 screen and reads the
 * pixels back to check position, clipping, repeats and damaged input. Most tests build pictures as
 * byte strings, append them to a WAD held in memory and point the type and picture tables at the
 * returned offsets. OpenWad then writes that string to a temporary directory standing in for drive
 * C, so lumps must be added before it is called. The damage tests also hand bytes straight to
 * DrawPicture. The last test draws an installed game's pictures through the compiled tables and
 * saves screenshots.
 */
#include "editor/picture_previews.h"

#include "../drivers/wad_tables.h"
#include "level/editor_pictures.h"
#include "level/kaldo_ini.h"
#include "level/type_tables.h"
#include "platform/dos.h"
#include "platform/png_writer.h"
#include "platform/screen_image.h"
#include "platform/video.h"
#include "ui/picture_screen.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The picture screen's background colour in these tests, so that transparent
// pixels show.
constexpr uint8_t Background = 160;

// One run of opaque pixels in a column, starting at row topDelta. Both the row and the pixel count
// are written as single bytes, so a post holds at most 255 pixels and a start of 255 would read as
// the column's end.
struct TestPost {
    int topDelta;
    std::vector<uint8_t> pixels;
};

// A picture in the game's column format; columns hold their posts.
struct TestPicture {
    // The width is written as it stands while the offset table gets one entry per column, so a
    // sound picture must set width to columns.size() itself.
    int16_t width = 0;
    int16_t height = 0;
    int16_t leftOffset = 0;
    int16_t topOffset = 0;
    std::vector<std::vector<TestPost>> columns;

    // Lays out an 8-byte header, a table with a 4-byte offset per column, then the posts. The 4x4
    // solid picture has its data at 8 + 16 = 24 and takes 9 bytes a column, giving offsets 24, 33,
    // 42 and 51 and 60 bytes in all.
    std::string Bytes() const {
        std::string header = Word(width) + Word(height) + Word(leftOffset) + Word(topOffset);
        std::string body;
        size_t dataStart = 8 + 4 * columns.size();
        std::string table;
        for (const std::vector<TestPost>& posts : columns) {
            // The offset is taken before the column's posts are appended, so body.size() is still
            // where this column begins.
            table += Long(static_cast<int32_t>(dataStart + body.size()));
            for (const TestPost& post : posts) {
                body += static_cast<char>(post.topDelta);
                body += static_cast<char>(post.pixels.size());
                // One unused byte stands before the pixels and one after them; the length byte
                // counts neither.
                body += '\0';
                body.append(post.pixels.begin(), post.pixels.end());
                body += '\0';
            }
            // The end mark is written for an empty column too, which then consists of this byte
            // alone.
            body += '\xFF';
        }
        return header + table + body;
    }
    // Low byte first. The shift works on the unsigned value, so negative numbers come out in two's
    // complement: -5 gives FB FF FF FF.
    static std::string Long(int32_t value) {
        std::string bytes;
        for (int i = 0; i < 4; i++) {
            bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
        }
        return bytes;
    }
    // The low two bytes of the widened value are right for negative numbers as well: -8 gives F8
    // FF.
    static std::string Word(int16_t value) { return Long(value).substr(0, 2); }
};

// A solid picture: every column one post from row 0, pixel (c, r) of colour base + c + r.
TestPicture SolidPicture(int width, int height, uint8_t base) {
    // Colours wrap at 256 and may hit Background: in a 64x128 picture of base 1 they run up to 191
    // and pass 160. Such pixels look undrawn to DrawnPixels, so exact counts need pictures whose
    // colours stay clear of 160; bounding boxes still hold for the larger ones here.
    TestPicture picture;
    picture.width = static_cast<int16_t>(width);
    picture.height = static_cast<int16_t>(height);
    for (int c = 0; c < width; c++) {
        std::vector<uint8_t> pixels;
        for (int r = 0; r < height; r++) {
            pixels.push_back(static_cast<uint8_t>(base + c + r));
        }
        picture.columns.push_back({{0, pixels}});
    }
    return picture;
}

// The pixels of the screen that are not the background, as a bounding box and a count.
struct Drawn {
    // The box starts inside out, so the first pixel found sets all four edges. With nothing drawn,
    // x2 and y2 stay -1 and the count 0.
    int x1 = 320, y1 = 200, x2 = -1, y2 = -1, count = 0;
};
Drawn DrawnPixels() {
    Drawn drawn;
    for (int y = 0; y < 200; y++) {
        for (int x = 0; x < 320; x++) {
            if (GetPixel256(x, y) != Background) {
                drawn.x1 = std::min(drawn.x1, x);
                drawn.y1 = std::min(drawn.y1, y);
                drawn.x2 = std::max(drawn.x2, x);
                drawn.y2 = std::max(drawn.y2, y);
                drawn.count++;
            }
        }
    }
    return drawn;
}

// Gives DrawPicture its bytes without going through a WAD file. The caller releases the buffer
// with BufferFree.
LumpBuffer BufferOf(const std::string& bytes) {
    LumpBuffer buffer;
    BufferAlloc(buffer, static_cast<uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer.data.begin());
    return buffer;
}

// Holds the temporary drive, the growing WAD and the freshly set up tables. Some tests call SetUp
// again in their middle to get a new WAD and a repainted screen.
class PicturePreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so root may be taken from the string only after the
        // call.
        std::string pattern = (fs::temp_directory_path() / "kaldo_previews_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directory(root / "KALDO");
        setenv("KALDO_DRIVES", ("C=" + root.string()).c_str(), 1);
        InitDos();
        InitKaldoIni();
        InitTypeTables();
        InitEditorPictures();
        KaldoPath = "C:\\KALDO";
        // The WAD is these four bytes plus raw lumps, with no directory, since the drawing
        // routines are led by the table offsets. The first lump therefore lies at position 4.
        wad = "PWAD";
        InitVideo();
        EnterPictureMode();
        FillScreen256(200);
        // Paints every row from x 0 to 319; DrawnPixels depends on the whole screen starting in
        // this colour.
        for (int y = 0; y < 200; y++) {
            HLine256(0, y, 319, Background);
        }
    }
    void TearDown() override {
        InitDos();
        unsetenv("KALDO_DRIVES");
        fs::remove_all(root);
    }
    // Appends a lump to the test main WAD and returns its position.
    int32_t AddLump(const std::string& bytes) {
        // The size before appending is the lump's file position, because OpenWad writes the string
        // from byte 0.
        int32_t position = static_cast<int32_t>(wad.size());
        wad += bytes;
        return position;
    }
    // Writes the test main WAD and opens it.
    int16_t OpenWad() {
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before it is opened below. Lumps added later reach the file only with another OpenWad.
        std::ofstream(root / "MAIN.WAD", std::ios::binary) << wad;
        int16_t file = 0;
        EXPECT_EQ(DosOpenFile("C:\\MAIN.WAD", DosOpenRead, &file), 0);
        return file;
    }
    // The table counts from 1 and textures name patches from 0. The first patch goes into entry 1,
    // for which the table must have two elements, and 0 is returned.
    int AddPatch(const TestPicture& picture) {
        std::string bytes = picture.Bytes();
        PatchTable.resize(PatchCount + 2);
        PatchCount++;
        PatchTable[PatchCount] = {AddLump(bytes), static_cast<uint16_t>(bytes.size())};
        return PatchCount - 1; // the patch number a texture names
    }
    // The patch's top left corner within the texture, which may be negative, and the zero-based
    // number AddPatch returned.
    struct Placement {
        int16_t x, y, patch;
    };
    void SetTexture(int index, int16_t width, int16_t height,
                    const std::vector<Placement>& placements) {
        std::string list;
        for (const Placement& p : placements) {
            // Each record is five words, ten bytes; the last two words are the same for every
            // patch. Nothing marks the end of the list, so patchCount has to match it.
            list += TestPicture::Word(p.x) + TestPicture::Word(p.y) + TestPicture::Word(p.patch) +
                    TestPicture::Word(1) + TestPicture::Word(0);
        }
        TextureTable[index].width = width;
        TextureTable[index].height = height;
        TextureTable[index].patchCount = static_cast<int16_t>(placements.size());
        TextureTable[index].patchListOffset = AddLump(list);
    }
    // Offset and size are set together from sound bytes; a test that wants a damaged entry
    // overwrites one of them afterwards.
    void SetSprite(int index, const std::string& bytes) {
        ThingTypeTable[index].spriteOffset = AddLump(bytes);
        ThingTypeTable[index].spriteSize = static_cast<uint16_t>(bytes.size());
    }

    fs::path root;
    std::string wad = "PWAD";
};

TEST_F(PicturePreviewTest, FlatShowsAsFourCopies) {
    std::string flat;
    for (int k = 0; k < 4096; k++) {
        // The period 251 does not divide into rows of 64. With 256, every fourth row would be the
        // same; here row 4 starts with 256 % 251 = 5, so a wrong row shows.
        flat += static_cast<char>(k % 251);
    }
    // Moves the flat from position 4 to 11, so that the offset in the table has to be honoured.
    AddLump("padding");
    FlatTable[1].offset = AddLump(flat);
    int16_t file = OpenWad();
    DrawFlat(file, 1);
    // The samples cover both ends of row 0, the start of row 1, the last value before the pattern
    // wraps, and the last pixel: 4095 is (63, 63) with colour 79.
    for (int k : {0, 1, 63, 64, 250, 4095}) {
        int x = k % 64;
        int y = k / 64;
        for (int dx : {0, 64}) {
            for (int dy : {0, 64}) {
                EXPECT_EQ(GetPixel256(x + dx, y + dy), k % 251) << k << " " << dx << " " << dy;
            }
        }
    }
    Drawn drawn = DrawnPixels();
    EXPECT_EQ(drawn.x2, 127);
    EXPECT_EQ(drawn.y2, 127);
}

TEST_F(PicturePreviewTest, SpriteSitsOnItsAnchorWithTransparentGaps) {
    TestPicture sprite;
    sprite.width = 3;
    sprite.height = 10;
    // Sprites hang from the point (160, 140), so offsets 20 and 50 put the top left corner at
    // (140, 90).
    sprite.leftOffset = 20;
    sprite.topOffset = 50;
    // Column 0 has rows 0, 1 and 5, column 1 is empty and column 2 has rows 2 to 4: 2 + 1 + 3 = 6
    // pixels.
    sprite.columns = {{{0, {1, 2}}, {5, {3}}}, {}, {{2, {4, 5, 6}}}};
    SetSprite(1, sprite.Bytes());
    DrawThingSprite(OpenWad(), 1);
    EXPECT_EQ(GetPixel256(140, 90), 1);
    EXPECT_EQ(GetPixel256(140, 91), 2);
    EXPECT_EQ(GetPixel256(140, 92), Background) << "rows between posts are transparent";
    EXPECT_EQ(GetPixel256(140, 95), 3);
    EXPECT_EQ(GetPixel256(142, 92), 4);
    EXPECT_EQ(GetPixel256(142, 94), 6);
    EXPECT_EQ(DrawnPixels().count, 6) << "an empty column draws nothing";
}

TEST_F(PicturePreviewTest, SpritePixelsOffTheScreenAreDropped) {
    // The sprite spans x -10 to 29 and y 190 to 219, leaving 30 columns and 10 rows on the screen.
    // Its colours end at 1 + 39 + 29 = 69, below Background, so the count is exact. The pixel at
    // (0, 190) belongs to column 10.
    TestPicture sprite = SolidPicture(40, 30, 1);
    sprite.leftOffset = 170; // first column at x -10
    sprite.topOffset = -50;  // top row at y 190
    SetSprite(1, sprite.Bytes());
    DrawThingSprite(OpenWad(), 1);
    Drawn drawn = DrawnPixels();
    EXPECT_EQ(drawn.x1, 0);
    EXPECT_EQ(drawn.y1, 190);
    EXPECT_EQ(drawn.x2, 29);
    EXPECT_EQ(drawn.y2, 199);
    EXPECT_EQ(drawn.count, 30 * 10);
    EXPECT_EQ(GetPixel256(0, 190), 1 + 10);
}

// Textures and how their size decides the repeats: (width, height) -> copies across and down.
TEST_F(PicturePreviewTest, TextureRepeatsShowItsTiling) {
    // The sizes sit on both sides of the limits: 128 wide still repeats across and 129 does not,
    // 64 high still repeats down and 65 does not.
    struct Case {
        int16_t width, height;
        bool across, down;
    } cases[] = {{64, 128, true, false},
                 {256, 64, false, true},
                 {128, 64, true, true},
                 {129, 65, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Each case starts with a new WAD, new tables and a repainted screen, so its texture and
        // patch do not mix with those of the case before.
        SetUp();
        int patch = AddPatch(SolidPicture(c.width, c.height, 1));
        SetTexture(1, c.width, c.height, {{0, 0, static_cast<int16_t>(patch)}});
        DrawTexture(OpenWad(), 1);
        Drawn drawn = DrawnPixels();
        EXPECT_EQ(drawn.x1, 1);
        EXPECT_EQ(drawn.y1, 1);
        // The texture's corner is at (1, 1), so the last column drawn equals the shown width: two
        // copies of 64 end at x 128.
        int shownWidth = c.across ? 2 * c.width : c.width;
        int shownHeight = c.down ? 2 * c.height : c.height;
        EXPECT_EQ(drawn.x2, std::min(shownWidth, 319));
        EXPECT_EQ(drawn.y2, std::min(shownHeight, 199));
        EXPECT_EQ(GetPixel256(1, 1), 1);
        if (c.across) {
            EXPECT_EQ(GetPixel256(1 + c.width, 1), 1);
        }
        if (c.down && c.height + 1 < 200) {
            EXPECT_EQ(GetPixel256(3, 1 + c.height), 3);
        }
        // The framework calls TearDown once more after the loop; removing a directory that is
        // already gone is no error.
        TearDown();
    }
}

TEST_F(PicturePreviewTest, PatchesAreCutToTheTexture) {
    // A 200x100 texture (no repeats): a patch at x -8 loses its first 8
    // columns, one at y -4 the top 4 rows, one running past the right and
    // bottom edges is cut there, and a later patch covers an earlier one.
    int wide = AddPatch(SolidPicture(20, 10, 10));
    int tall = AddPatch(SolidPicture(30, 120, 50));
    int small = AddPatch(SolidPicture(2, 2, 200));
    // Screen positions are texture positions plus 1. The first patch shows its columns 8 to 19 on
    // texture columns 0 to 11, the second its rows 4 to 9 on rows 0 to 5, and the tall one its
    // first 15 columns and 100 rows.
    SetTexture(1, 200, 100,
               {{-8, 0, static_cast<int16_t>(wide)},
                {10, -4, static_cast<int16_t>(wide)},
                {185, 0, static_cast<int16_t>(tall)},
                {0, 0, static_cast<int16_t>(small)},
                {0, 0, 99}}); // a patch number outside the table is skipped
    DrawTexture(OpenWad(), 1);
    EXPECT_EQ(GetPixel256(1, 1), 200) << "the later patch wins";
    EXPECT_EQ(GetPixel256(3, 1), 10 + 10) << "column 10 of the patch at x -8 lands on column 2";
    EXPECT_EQ(GetPixel256(11, 1), 10 + 4) << "row 4 of the patch at y -4 lands on row 0";
    // Screen (16, 6) is texture (15, 5): column 15 - 10 = 5 and row 5 + 4 = 9 of the second patch.
    // No patch covers the pixel below it.
    EXPECT_EQ(GetPixel256(16, 6), 10 + 5 + 9) << "its last row";
    EXPECT_EQ(GetPixel256(16, 7), Background);
    EXPECT_EQ(GetPixel256(200, 100), 50 + 14 + 99) << "texture pixel (199, 99)";
    EXPECT_EQ(GetPixel256(201, 1), Background) << "cut at the right edge";
    EXPECT_EQ(GetPixel256(190, 101), Background) << "cut at the bottom";
    EXPECT_EQ(DrawnPixels().x2, 200);
    EXPECT_EQ(DrawnPixels().y2, 100);
}

// Damaged pictures draw what their bytes hold and never read past them (the
// sanitizers watch the reads; the screen shows no stray pixels).
TEST_F(PicturePreviewTest, DamagedPicturesStayInsideTheirBytes) {
    std::string good = SolidPicture(4, 4, 1).Bytes();
    std::string columnPastEnd = good;
    // Overwrites the second entry of the offset table, which follows the 8-byte header. The other
    // three columns stay readable, hence 12 pixels.
    columnPastEnd.replace(8 + 4, 4, TestPicture::Long(100000));
    std::string negativeColumn = good;
    negativeColumn.replace(8, 4, TestPicture::Long(-5));
    std::string hugeWidth = good;
    // Only four table entries are real. The bytes behind them, taken as offsets, point outside the
    // 60 bytes (00 04 00 01 is over 16 million), so the count stays at 16.
    hugeWidth.replace(0, 2, TestPicture::Word(32000));
    std::string postPastEnd = TestPicture().Bytes();
    {
        TestPicture picture;
        picture.width = 1;
        picture.columns = {{{0, std::vector<uint8_t>(200, 7)}}};
        // Keeps the header, the single table entry, the three bytes ahead of the pixels and 50
        // pixels, while the post's length byte still says 200.
        postPastEnd = picture.Bytes().substr(0, 8 + 4 + 3 + 50); // 50 of 200 pixels left
    }
    struct Case {
        const char* name;
        std::string bytes;
        int pixels; // pixels drawn
    } cases[] = {{"column offset past the end", columnPastEnd, 12},
                 {"negative column offset", negativeColumn, 12},
                 {"width beyond the offset table", hugeWidth, 16},
                 {"post past the end", postPastEnd, 50},
                 {"header cut short", good.substr(0, 5), 0},
                 {"table cut short", good.substr(0, 10), 0},
                 {"empty", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count covers the whole screen, so what the previous case drew must be painted over.
        for (int y = 0; y < 200; y++) {
            HLine256(0, y, 319, Background);
        }
        LumpBuffer picture = BufferOf(c.bytes);
        DrawPicture(picture, 100, 20, 0, 0);
        EXPECT_EQ(DrawnPixels().count, c.pixels);
        // The longest run is the 50 pixels of the cut post, from y 20 to 69. Cases that draw
        // nothing pass with y2 at -1.
        EXPECT_LE(DrawnPixels().y2, 20 + 49);
        BufferFree(picture);
    }
    // The same in a texture: a damaged patch and a patch list naming no patch.
    int damaged = AddPatch(TestPicture());
    // AddPatch only reserved the number; its table entry, one higher than the number, is now
    // pointed at the damaged bytes.
    PatchTable[damaged + 1] = {AddLump(columnPastEnd), static_cast<uint16_t>(columnPastEnd.size())};
    SetTexture(1, 16, 16, {{0, 0, static_cast<int16_t>(damaged)}, {0, 0, -1}});
    DrawTexture(OpenWad(), 1);
    // A 16x16 texture repeats across and down, so the 12 readable pixels appear four times. The
    // last case above left the screen empty, so nothing else is counted.
    EXPECT_EQ(DrawnPixels().count, 12 * 4);
}

// A damaged column that runs on post after post (rows 0 to 254 each hold at
// most one post in a sound picture) is cut after 255 posts; the ones before
// are drawn as they stand, also those that start no lower than the last.
TEST_F(PicturePreviewTest, AColumnHoldsAtMost255Posts) {
    struct Case {
        const char* name;
        int posts;
        int pixels; // pixels drawn, one row a post
    } cases[] = {
        {"a sound column's most", 255, 200}, {"one past it", 256, 200}, {"thousands", 3000, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int y = 0; y < 200; y++) {
            HLine256(0, y, 319, Background);
        }
        TestPicture picture;
        picture.width = 1;
        picture.columns.resize(1);
        // Rows 0..254 in turn, then again from 0: the 256th post would
        // paint row 0 with colour 9.
        for (int post = 0; post < c.posts; post++) {
            uint8_t colour = post < 255 ? 3 : 9;
            // The remainder stays within 0 to 254, since a start row of 255 would end the column.
            // Post number 255, counted from 0, is the first to return to row 0, where colour 9
            // would replace the 3 checked below.
            picture.columns[0].push_back({static_cast<uint8_t>(post % 255), {colour}});
        }
        LumpBuffer buffer = BufferOf(picture.Bytes());
        DrawPicture(buffer, 100, 0, 0, 0);
        EXPECT_EQ(DrawnPixels().count, c.pixels) << "rows 200 and on are off the screen";
        EXPECT_EQ(GetPixel256(100, 0), 3);
        BufferFree(buffer);
    }
}

// A lump that the main WAD's end cuts short (a damaged or short flat, a sprite
// size past the end) is drawn as far as its bytes go; a position outside the
// file draws nothing. The editor goes on either way.
TEST_F(PicturePreviewTest, LumpsCutShortByTheMainWadAreDrawnAsFarAsTheyGo) {
    // The file ends 100 bytes into the flat's 4096: all 64 pixels of row 0 and 36 of row 1, so x
    // 35 is the last one filled there. The four copies make 400 pixels.
    FlatTable[1].offset = AddLump(std::string(100, char(1)));
    DrawFlat(OpenWad(), 1);
    EXPECT_EQ(DrawnPixels().count, 4 * 100);
    EXPECT_EQ(GetPixel256(35, 1), 1);
    EXPECT_EQ(GetPixel256(36, 1), Background);
    EXPECT_EQ(GetPixel256(64 + 35, 64 + 1), 1);

    SetUp();
    SetSprite(1, SolidPicture(2, 2, 1).Bytes());
    // The lump really has 30 bytes and is the last in the file. Its header, table and posts are
    // all there, so the whole 2x2 picture still appears.
    ThingTypeTable[1].spriteSize = 5000;
    DrawThingSprite(OpenWad(), 1);
    EXPECT_EQ(DrawnPixels().count, 4);

    SetUp();
    // The new WAD holds just its first 4 bytes, so this offset lies far past the end, while the
    // sprite's lies before the start.
    FlatTable[1].offset = 1 << 20;
    ThingTypeTable[1].spriteOffset = -8;
    ThingTypeTable[1].spriteSize = 10;
    DrawFlat(OpenWad(), 1);
    DrawThingSprite(OpenWad(), 1);
    EXPECT_EQ(DrawnPixels().count, 0);
}

TEST_F(PicturePreviewTest, CoverPictureLandsAt70And40WithThePalette) {
    TestPicture cover = SolidPicture(5, 3, 20);
    cover.leftOffset = 7; // its own offsets are not used
    cover.topOffset = 9;
    std::string bytes = cover.Bytes();
    // Pads the small picture to the full length the program reads; the column offsets still lead
    // to the posts at the front.
    bytes.resize(CoverPictureBytes, '\0');
    std::ofstream(root / "KALDO" / "cover.dat", std::ios::binary) << bytes;
    GamePalette.assign(PaletteBytes, 0);
    // The palette has three bytes a colour, so this is the red of colour 20, the picture's first
    // pixel, at the highest value a VGA palette takes.
    GamePalette[3 * 20] = 63;
    // Starting from text mode makes the mode check below prove that ShowCoverPicture switches to
    // the picture mode itself.
    EnterTextMode();
    ShowCoverPicture();
    EXPECT_EQ(BiosVideoMode(), VideoModePicture);
    EXPECT_TRUE(VideoRefreshOn);
    EXPECT_EQ(VgaPalette[20][0], 63);
    EXPECT_EQ(GetPixel256(70, 40), 20);
    EXPECT_EQ(GetPixel256(74, 42), 20 + 4 + 2);
    // Around the cover the screen is 0 and not Background, as the mode switch has replaced what
    // SetUp painted.
    EXPECT_EQ(GetPixel256(69, 40), 0);
    EXPECT_EQ(GetPixel256(70, 43), 0);

    // A cover.dat shorter than the bytes read, or none, ends the program.
    std::ofstream(root / "KALDO" / "cover.dat", std::ios::binary) << bytes.substr(0, 1000);
    // The call runs in a child process, so its exit does not end the test. The exit code equals
    // the runtime error's number: 100 for the short file, 2 for the missing one.
    EXPECT_EXIT(ShowCoverPicture(), testing::ExitedWithCode(100), "Runtime error 100");
    fs::remove(root / "KALDO" / "cover.dat");
    EXPECT_EXIT(ShowCoverPicture(), testing::ExitedWithCode(2), "Runtime error 2");
}

// Screenshots of the 320x200 screen into the build's tests folder.
void Shoot(const std::string& name) {
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    RenderScreen(rgb, width, height);
    EXPECT_TRUE(WritePng(std::string(KALDO_BUILD_DIR) + "/tests/" + name, rgb, width, height));
}

// The parameter is the game's number, 1 or 2. The base class still supplies the temporary drive
// and the painted screen.
class FreedoomPreviewTest : public PicturePreviewTest, public testing::WithParamInterface<int> {};

// The game's own pictures through the compiled index files: the shown
// sizes and anchors agree with the lumps' headers, and the shots show them.
TEST_P(FreedoomPreviewTest, GamePicturesFromTheIndexFiles) {
    int game = GetParam();
    if (FreedoomWad(game).empty()) {
        GTEST_SKIP() << "freedoom" << game << ".wad is not installed";
    }
    if (!fs::exists(fs::path(KALDO_OUTPUT_DIR) / "palette.dat")) {
        GTEST_SKIP() << "the data tool has not written palette.dat";
    }
    if (!LoadRoundTripTables(game, root / "KALDO", "C:\\KALDO", KALDO_OUTPUT_DIR)) {
        GTEST_SKIP() << "the shipped name lists are not built";
    }
    for (const char* name : {"palette.dat", "cover.dat"}) {
        // The links must stand before LoadPalette and ShowCoverPicture run, as the program looks
        // for its data under C:\KALDO.
        fs::create_symlink(fs::path(KALDO_OUTPUT_DIR) / name, root / "KALDO" / name);
    }
    ASSERT_TRUE(LoadFlatList());
    ASSERT_TRUE(LoadTextureList());
    LoadPatchList();
    LoadPalette();
    int16_t file = 0;
    // The offsets in the loaded tables refer to this main WAD, so the same handle serves the flat,
    // the texture and the sprite.
    ASSERT_EQ(DosOpenFile("C:\\KALDO\\MAIN.WAD", DosOpenRead, &file), 0);
    std::string suffix = std::to_string(game);
    // The pixel checks compare colour numbers and do not need this; it gives the screenshots the
    // game's colours.
    SetPalette256(GamePalette);

    ASSERT_GT(FlatCount, 0);
    DrawFlat(file, 1);
    EXPECT_EQ(DrawnPixels().x2, 127);
    Shoot("preview_flat" + suffix + ".png");

    int texture = 0;
    // Entries count from 1, so 0 means none found yet, and the loop stops at the first match. A
    // 64x128 texture repeats across but not down, which gives the 128 by 128 area expected below.
    for (int i = 1; i <= TextureCount && texture == 0; i++) {
        if (TextureTable[i].width == 64 && TextureTable[i].height == 128 &&
            TextureTable[i].name[0] != '-' && TextureTable[i].patchCount > 0) {
            texture = i;
        }
    }
    ASSERT_NE(texture, 0) << "a 64x128 texture";
    for (int y = 0; y < 200; y++) {
        HLine256(0, y, 319, Background);
    }
    DrawTexture(file, texture);
    Drawn drawn = DrawnPixels();
    // Half of the 16384 pixels is enough, because pixels that happen to have colour 160 are not
    // counted as drawn.
    EXPECT_GE(drawn.count, 64 * 128) << TextureTable[texture].name;
    EXPECT_EQ(drawn.x2, 128);
    EXPECT_EQ(drawn.y2, 128);
    Shoot("preview_texture" + suffix + ".png");

    int thing = 0;
    for (int i = 1; i <= ThingTypeCount && thing == 0; i++) {
        if (ThingTypeTable[i].number == 3004 && ThingTypeTable[i].spriteSize > 0) {
            thing = i;
        }
    }
    ASSERT_NE(thing, 0) << "thing type 3004 with a sprite";
    for (int y = 0; y < 200; y++) {
        HLine256(0, y, 319, Background);
    }
    DrawThingSprite(file, thing);
    LumpBuffer sprite;
    // Reads the sprite's lump a second time, apart from the drawing, to take its header's four
    // words in file order: width, height, left offset, top offset.
    ASSERT_EQ(LoadLump(file, ThingTypeTable[thing].spriteOffset, ThingTypeTable[thing].spriteSize,
                       sprite),
              0);
    int16_t width = 0, height = 0, left = 0, top = 0;
    BufferGetWord(sprite, width);
    BufferGetWord(sprite, height);
    BufferGetWord(sprite, left);
    BufferGetWord(sprite, top);
    BufferFree(sprite);
    drawn = DrawnPixels();
    // Bounds rather than equal edges, since a transparent border or pixels of the background's
    // colour can make the drawn box smaller than the picture.
    EXPECT_GE(drawn.x1, SpriteAnchorX - left);
    EXPECT_LT(drawn.x2, SpriteAnchorX - left + width);
    EXPECT_GE(drawn.y1, SpriteAnchorY - top);
    EXPECT_LT(drawn.y2, SpriteAnchorY - top + height);
    // A quarter of the rectangle leaves room for the sprite's transparent parts.
    EXPECT_GT(drawn.count, width * height / 4);
    Shoot("preview_sprite" + suffix + ".png");
    DosCloseFile(file);

    ShowCoverPicture();
    int coverPixels = 0;
    for (int y = 0; y < 200; y++) {
        for (int x = 0; x < 320; x++) {
            // The cover is 180 by 112 pixels with its corner at (70, 40), so it ends before x 250
            // and y 152. Pixels of colour 0 inside it cannot be told from the cleared screen, so
            // just over half is asked for below.
            bool inside = x >= 70 && y >= 40 && x < 250 && y < 152;
            if (GetPixel256(x, y) != 0) {
                EXPECT_TRUE(inside) << x << " " << y;
                coverPixels++;
            }
        }
    }
    EXPECT_GT(coverPixels, 180 * 112 / 2);
    Shoot("preview_cover" + suffix + ".png");
}

// Each game is a test of its own, so a missing WAD skips one and leaves the other running.
INSTANTIATE_TEST_SUITE_P(Games, FreedoomPreviewTest, testing::Values(1, 2));
