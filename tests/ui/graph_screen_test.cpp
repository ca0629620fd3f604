/*
 * Draws with the screen toolkit on a 640x480 screen of four bit planes and checks the result,
 * either pixel by pixel or by comparing whole copies of the planes. The fixture starts graphics
 * and paints the screen light grey (colour 7), so a pixel that is still 7 counts as untouched.
 * Many tests draw through the toolkit, copy the screen, then build the same picture from
 * lower-level calls and expect equal planes. Others compare the counters of video or mouse driver
 * changes before and after a call, to prove that nothing was done. A second fixture loads the
 * shipped font, cursors and logo for screenshots that go to PNG files.
 */
#include "ui/graph_screen.h"

#include "../platform/golden.h"
#include "input_test_machine.h"
#include "level/editor_pictures.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/view_state.h"
#include "placeholder_glyphs.h"
#include "platform/backend.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/headless/script.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/png_writer.h"
#include "platform/shown_screen.h"
#include "platform/video.h"
#include "ui/layout_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Tests rely on the state this fixture leaves: graphics mode on, placeholder glyphs in the tables,
// the mouse reset and a light grey screen with light grey as the fill colour.
class GraphScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The module states are reset first, because the toolkit keeps its state in globals that
        // an earlier test may have changed. The placeholder pictures are built after
        // InitEditorPictures, and drawing has to wait for StartGraphics.
        StartInputTestMachine();
        InitEditorPictures();
        InitKaldoIni();
        InitLevelPresence();
        InitViewState();
        InitLayoutState();
        InitGraphScreen();
        BuildPlaceholderPictures();
        StartGraphics();
        ResetMouse();
        // StartGraphics leaves the screen in colour 0, so the grey background has to be painted
        // after it. Text erased by the toolkit is expected to return to this same grey.
        SetGraphFillColour(LightGreyColour);
        GraphBar(0, 0, 639, 479);
    }
    void TearDown() override {
        // InitEditorPictures runs again here so that the placeholder glyphs do not reach the next
        // test.
        CloseBackend();
        InitEditorPictures();
    }
};

using Planes = std::vector<uint8_t>;

// Copies the four planes one after another, plane 0 first. The end pointer adds a size in bytes to
// an element pointer, which is right only while a plane element is one byte. PixelOf depends on
// this layout.
Planes GraphScreen() {
    return Planes(&GraphPlanes[0][0], &GraphPlanes[0][0] + sizeof(GraphPlanes));
}

// The colour of pixel (x, y) of a copy of the screen.
int PixelOf(const Planes& planes, int x, int y) {
    int colour = 0;
    for (int plane = 0; plane < 4; plane++) {
        // Skips the whole planes before this one, then the rows above y, then the bytes left of x.
        // For x = 10 that last step is byte 1 of the row, since eight pixels share a byte.
        uint8_t byte = planes[size_t(plane) * sizeof(GraphPlanes[0]) + size_t(y) * GraphPlaneBytes +
                              size_t(x / 8)];
        // The leftmost pixel of a byte is its highest bit, so x = 10 needs a shift of 7 - 2 = 5.
        // Plane n supplies bit n of the colour: bits set in planes 0, 1 and 2 but not in 3 give 7,
        // light grey.
        colour |= ((byte >> (7 - x % 8)) & 1) << plane;
    }
    return colour;
}

// Pixels that differ between two screens inside (x1, y1)-(x2, y2), and outside it.
void CountDifferences(const Planes& a, const Planes& b, int x1, int y1, int x2, int y2, int& inside,
                      int& outside) {
    // The counts start again at zero on each call, so callers may pass variables that were used
    // before.
    inside = 0;
    outside = 0;
    for (int y = 0; y < GraphHeight; y++) {
        for (int x = 0; x < GraphWidth; x++) {
            if (PixelOf(a, x, y) != PixelOf(b, x, y)) {
                // Both corners belong to the box, as they do for GraphBar and the frames, so (10,
                // 10)-(20, 20) covers 11 by 11 pixels.
                bool in = x >= x1 && x <= x2 && y >= y1 && y <= y2;
                (in ? inside : outside)++;
            }
        }
    }
}

// The lambdas capture nothing, so they convert to the plain function pointers in the table. An
// expected colour of 7 means that the drawing must leave the pixel alone; 8 is dark grey, 15 white
// and 0 black.
TEST_F(GraphScreenTest, FrameEdgesAndCorners) {
    struct Case {
        const char* what;
        void (*draw)();
        int x, y, colour;
    } cases[] = {
        // Sunken: dark grey top and left, white right and bottom; two corners stay.
        {"sunken top left", [] { DrawSunkenFrame(10, 10, 20, 20); }, 10, 10, 8},
        {"sunken top", [] { DrawSunkenFrame(10, 10, 20, 20); }, 19, 10, 8},
        {"sunken top right", [] { DrawSunkenFrame(10, 10, 20, 20); }, 20, 10, 7},
        {"sunken right", [] { DrawSunkenFrame(10, 10, 20, 20); }, 20, 11, 15},
        {"sunken bottom right", [] { DrawSunkenFrame(10, 10, 20, 20); }, 20, 20, 15},
        {"sunken bottom", [] { DrawSunkenFrame(10, 10, 20, 20); }, 11, 20, 15},
        {"sunken bottom left", [] { DrawSunkenFrame(10, 10, 20, 20); }, 10, 20, 7},
        {"sunken left", [] { DrawSunkenFrame(10, 10, 20, 20); }, 10, 19, 8},
        {"sunken inside", [] { DrawSunkenFrame(10, 10, 20, 20); }, 15, 15, 7},
        {"raised top left", [] { DrawRaisedFrame(10, 10, 20, 20); }, 10, 10, 15},
        {"raised right", [] { DrawRaisedFrame(10, 10, 20, 20); }, 20, 11, 8},
        {"raised bottom", [] { DrawRaisedFrame(10, 10, 20, 20); }, 11, 20, 8},
        {"raised top right", [] { DrawRaisedFrame(10, 10, 20, 20); }, 20, 10, 7},
        {"double outer", [] { DrawDoubleFrame(10, 10, 20, 20); }, 10, 10, 8},
        {"double inner", [] { DrawDoubleFrame(10, 10, 20, 20); }, 11, 11, 15},
        {"double inner right", [] { DrawDoubleFrame(10, 10, 20, 20); }, 19, 12, 8},
        {"engraved", [] { DrawEngravedLine(10, 20, 30); }, 15, 30, 8},
        {"engraved below", [] { DrawEngravedLine(10, 20, 30); }, 15, 31, 15},
        {"button outline top",
         [] {
             // The outline runs one pixel outside the rectangle: 10 to 20 gives edges at 9 and 21.
             // The top right corner (21, 9) and the bottom left corner (9, 21) are black, so they
             // belong to the right and bottom edges.
             DrawButtonOutline({10, 10, 20, 20, 0});
         },
         9, 9, 8},
        {"button outline left",
         [] {
             DrawButtonOutline({10, 10, 20, 20, 0});
         },
         9, 20, 8},
        {"button outline right",
         [] {
             DrawButtonOutline({10, 10, 20, 20, 0});
         },
         21, 9, 0},
        {"button outline bottom",
         [] {
             DrawButtonOutline({10, 10, 20, 20, 0});
         },
         9, 21, 0},
        {"button outline inside",
         [] {
             DrawButtonOutline({10, 10, 20, 20, 0});
         },
         10, 10, 7},
        {"field box edge",
         [] {
             // Unlike the button outline, the box has its black border on the rectangle's own
             // edge: x = 20 is black and (19, 19) is already the white inside.
             DrawFieldBox({10, 10, 20, 20, 0});
         },
         20, 15, 0},
        {"field box inside",
         [] {
             DrawFieldBox({10, 10, 20, 20, 0});
         },
         19, 19, 15},
        {"text box edge kept",
         [] {
             // The text box fills only the inside and leaves its edge pixels as they were: (10,
             // 10) stays grey while (11, 11) turns white. A frame drawn there earlier therefore
             // survives a new text.
             DrawTextBox({10, 10, 40, 30, 0}, "");
         },
         10, 10, 7},
        {"text box inside",
         [] {
             DrawTextBox({10, 10, 40, 30, 0}, "");
         },
         11, 11, 15},
        {"toggle outline", [] { DrawToggleFrame(10, 10); }, 37, 19, 0},
        {"toggle inside", [] { DrawToggleFrame(10, 10); }, 36, 18, 15},
        {"toggle beyond", [] { DrawToggleFrame(10, 10); }, 38, 19, 7},
        {"panel", [] { ClearPanel(); }, 117, 474, 7},
    };
    for (const Case& c : cases) {
        // The fill colour is set again for each case because the previous drawing may have left
        // another one, such as the white of a field box.
        SetGraphFillColour(LightGreyColour);
        GraphBar(0, 0, 639, 479);
        c.draw();
        EXPECT_EQ(GraphGetPixel(c.x, c.y), c.colour) << c.what;
    }
}

// A length of 5 gives a rectangle 48 to the right and 17 down from its corner, so (100, 50) ends
// at (148, 67). MakeFieldRect also draws the field in the current colours, which is why black and
// white are set before the call.
TEST_F(GraphScreenTest, FieldRectsFollowTheirLength) {
    Rect rect;
    SetGraphColour(BlackColour);
    SetGraphFillColour(WhiteColour);
    MakeFieldRect(rect, 100, 50, 5);
    EXPECT_EQ(rect.x1, 100);
    EXPECT_EQ(rect.y1, 50);
    EXPECT_EQ(rect.x2, 148);
    EXPECT_EQ(rect.y2, 67);
    EXPECT_EQ(rect.spare, 0);
    EXPECT_EQ(GraphGetPixel(148, 67), BlackColour);
    EXPECT_EQ(GraphGetPixel(147, 66), WhiteColour);
    EXPECT_EQ(GraphGetPixel(149, 67), LightGreyColour);
}

TEST_F(GraphScreenTest, GlyphTextAdvancesByTheFontWidths) {
    EXPECT_EQ(GlyphTextWidth(""), 0);
    // Glyph 1 (the blank) is 6 wide, glyph 2 ("!") 4, "A" (glyph 34) BigFontWidths says 10.
    EXPECT_EQ(GlyphTextWidth(" "), 6);
    EXPECT_EQ(GlyphTextWidth("!"), 4);
    // A glyph's index is its character code less 31: the blank is 32 - 31 = 1, "!" is 2 and "A" is
    // 65 - 31 = 34.
    EXPECT_EQ(GlyphTextWidth(" !A"), 6 + 4 + BigFontWidth(34));
    // Code 142 is glyph 111. Where char is signed this character is negative, so the width has to
    // be looked up from its unsigned byte value. The neighbouring test shows that codes 31 and 143
    // add nothing.
    EXPECT_EQ(GlyphTextWidth(std::string(1, char(142))), BigFontWidth(111));
    EXPECT_EQ(GlyphTextWidth(std::string("\x1F\x8F", 2)), 0) << "codes without a glyph";

    // Each glyph is put at the sum of the widths before it.
    SetGraphFillColour(BlackColour);
    // Black is needed under an OR put: the image's bits are merged with the background, and only
    // colour 0 leaves them unchanged.
    GraphBar(0, 0, 639, 479);
    DrawGlyphText(100, 100, "AB");
    Planes text = GraphScreen();
    GraphBar(0, 0, 639, 479);
    PutImageAt(GlyphTable['A' - 31].image, 100, 100, OrPut);
    PutImageAt(GlyphTable['B' - 31].image, int16_t(100 + GlyphTable['A' - 31].width), 100, OrPut);
    // Equal planes prove both the positions and the put mode of DrawGlyphText, since the expected
    // picture is made with OrPut.
    EXPECT_EQ(GraphScreen(), text);

    // The put mode is the caller's: XOR twice leaves the screen as it was.
    Planes before = GraphScreen();
    DrawGlyphTextOp(200, 200, "Xor", XorPut);
    EXPECT_NE(GraphScreen(), before);
    DrawGlyphTextOp(200, 200, "Xor", XorPut);
    EXPECT_EQ(GraphScreen(), before);
}

TEST_F(GraphScreenTest, SmallImagesAreCopiedFromTheirGlyphs) {
    struct Case {
        void (*draw)(int16_t, int16_t, bool);
        bool on;
        int glyph;
    } cases[] = {
        {DrawRadioButton, false, 100}, {DrawRadioButton, true, 101}, {DrawChangeMark, false, 102},
        {DrawChangeMark, true, 103},   {DrawCheckBox, false, 104},   {DrawCheckBox, true, 105},
    };
    // The off and on pictures are neighbouring glyphs, such as 100 and 101 for the radio button.
    // The reference is put with CopyPut on the same grey, so a function that merged with the
    // background instead could differ from it.
    for (const Case& c : cases) {
        SetGraphFillColour(LightGreyColour);
        GraphBar(0, 0, 639, 479);
        c.draw(50, 60, c.on);
        Planes drawn = GraphScreen();
        GraphBar(0, 0, 639, 479);
        GraphPutImage(50, 60, GlyphTable[c.glyph].image.data(), CopyPut);
        EXPECT_EQ(GraphScreen(), drawn) << "glyph " << c.glyph;
    }
}

TEST_F(GraphScreenTest, ModifiedStarIsDrawnOnceAndClearedOnce) {
    // The change counter also catches a redraw of identical pixels, which a comparison of two
    // screens would miss.
    uint32_t changes = VideoChangeCount;
    ClearLevelModified();
    EXPECT_EQ(VideoChangeCount, changes) << "not modified: nothing drawn";
    EXPECT_FALSE(LevelModified);

    Planes before = GraphScreen();
    MarkLevelModified();
    EXPECT_TRUE(LevelModified);
    Planes starred = GraphScreen();
    int inside = 0;
    int outside = 0;
    // The star must stay inside a box of 13 by 13 pixels, from (434, 8) to (446, 20), so that it
    // cannot touch the level name that starts at x = 454.
    CountDifferences(before, starred, 434, 8, 446, 20, inside, outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    changes = VideoChangeCount;
    MarkLevelModified();
    EXPECT_EQ(VideoChangeCount, changes) << "the second mark draws nothing";

    ClearLevelModified();
    EXPECT_FALSE(LevelModified);
    // Clearing must give back the plain background exactly, not just hide the star.
    EXPECT_EQ(GraphScreen(), before);
}

TEST_F(GraphScreenTest, FileNameShowsWithoutItsDirectories) {
    struct Case {
        std::string path;
        std::string shown;
    } cases[] = {
        {"C:\\DOOM\\WADS\\MYLEVEL.WAD", "MYLEVEL.WAD"},
        {"UNTITLED.WAD", "UNTITLED.WAD"},
        {"D:\\E1.WAD", "E1.WAD"},
    };
    for (const Case& c : cases) {
        CurrentFileName = c.path;
        CurrentLevelName = "MAP07";
        // Something old in both fields, which must go.
        DrawGlyphText(519, 8, "OLDNAME.WAD");
        DrawGlyphText(454, 8, "E1M1");
        // The argument does not appear on the screen: the text comes from CurrentFileName, cut
        // after its last backslash, and from CurrentLevelName.
        ShowFileName("ignored");
        Planes shown = GraphScreen();

        // The reference is drawn on a fresh background, so any remains of the longer old name or
        // of "E1M1" would make the two screens differ.
        SetGraphFillColour(LightGreyColour);
        GraphBar(0, 0, 639, 479);
        DrawGlyphText(519, 8, c.shown);
        DrawGlyphText(454, 8, "MAP07");
        EXPECT_EQ(shown, GraphScreen()) << c.path;
    }
}

// A capital letter means that the option is on: "G:64" with the grid in use, "s:8" with snapping
// off. The size is shown in both states.
TEST_F(GraphScreenTest, GridAndSnapStatus) {
    UseGrid = true;
    GridSize = 64;
    UseSnap = false;
    SnapSize = 8;
    DrawGridSnapStatus();
    Planes shown = GraphScreen();

    SetGraphFillColour(LightGreyColour);
    GraphBar(0, 0, 639, 479);
    // The font has to be set before GraphTextWidth is called, because the width it returns depends
    // on the current style.
    SetGraphTextStyle(SmallFont, 5);
    SetGraphColour(BlackColour);
    GraphText(639 - 210, 29, "G:64");
    // The snap text is aligned to the right: it starts its own width before x = 639 - 131 = 508,
    // so "S:16" begins further left than "s:8". The grid text has a fixed start at 429.
    GraphText(639 - 131 - GraphTextWidth("s:8"), 29, "s:8");
    EXPECT_EQ(shown, GraphScreen());

    UseSnap = true;
    SnapSize = 16;
    UseGrid = false;
    DrawGridSnapStatus();
    shown = GraphScreen();
    // This bar and the texts after it use the settings in force after DrawGridSnapStatus, so that
    // call has to leave the light grey fill, the small font and black in place.
    GraphBar(0, 0, 639, 479);
    GraphText(639 - 210, 29, "g:64");
    GraphText(639 - 131 - GraphTextWidth("S:16"), 29, "S:16");
    EXPECT_EQ(shown, GraphScreen()) << "the old texts are cleared";
}

TEST_F(GraphScreenTest, CursorCoordsAreWrittenOnlyWhenTheyChange) {
    uint32_t changes = VideoChangeCount;
    Planes before = GraphScreen();
    // The last shown coordinates start as (0, 0), so this call counts as a repeat and draws
    // nothing.
    ShowCursorCoords(0, 0);
    EXPECT_EQ(VideoChangeCount, changes) << "(0, 0) at start: nothing";
    EXPECT_EQ(GraphScreen(), before);

    ShowCursorCoords(-320, 448);
    Planes shown = GraphScreen();
    int inside = 0;
    int outside = 0;
    // The box is (515, 29)-(636, 44), the inside of the coordinate field's frame, which must not
    // be overwritten.
    CountDifferences(before, shown, 639 - 124, 29, 639 - 3, 29 + 15, inside, outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(LastShownCoords.x, -320);
    EXPECT_EQ(LastShownCoords.y, 448);

    // A redraw of the info bar does not make the same coordinates come again.
    ClearCursorCoords();
    changes = VideoChangeCount;
    // Clearing wipes the text but keeps LastShownCoords, so the same pair still counts as shown. A
    // change of y alone, as in the next call, is enough to draw again.
    ShowCursorCoords(-320, 448);
    EXPECT_EQ(VideoChangeCount, changes);
    ShowCursorCoords(-320, 449);
    EXPECT_NE(VideoChangeCount, changes);
}

TEST_F(GraphScreenTest, StatusTextIsClippedToItsBox) {
    // An offset viewport without clipping is the hard case: ShowStatusText has to set its own
    // clipped area at the status box and then put this viewport back, clip flag included.
    SetGraphViewport(100, 100, 300, 300, false);
    Planes before = GraphScreen();
    // The box is 417 pixels wide, from 3 to 419, so 200 wide letters are sure to run past its
    // right edge unless they are clipped.
    ShowStatusText(std::string(200, 'W'));
    GraphViewport viewport = GetGraphViewport();
    EXPECT_EQ(viewport.x1, 100);
    EXPECT_EQ(viewport.y2, 300);
    EXPECT_FALSE(viewport.clip);
    int inside = 0;
    int outside = 0;
    CountDifferences(before, GraphScreen(), 3, 29, 639 - 220, 29 + 15, inside, outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);

    // The full screen is made the viewport again before the line is cleared, so that the result
    // can be compared with the screen from before the text.
    SetGraphViewport(0, 0, 639, 479, true);
    ClearStatusLine();
    EXPECT_EQ(GraphScreen(), before);
}

TEST_F(GraphScreenTest, CursorShapes) {
    struct Case {
        void (*set)();
        int shape;
    } cases[] = {
        {SetBusyCursor, 2},
        {[] { SetCreationCursor(0); }, 3},
        {[] { SetCreationCursor(1); }, 4},
        {[] { SetCreationCursor(2); }, 3},
        {SetNormalCursor, 1},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(MouseHotSpotX, MouseCursorShapes[c.shape].hotX) << c.shape;
        // A mask is 32 bytes: 16 rows of 16 bits. Comparing both masks as well as the hot spot
        // tells apart shapes that share a hot spot.
        EXPECT_EQ(std::memcmp(MouseScreenMask, MouseCursorShapes[c.shape].screenMask, 32), 0);
        EXPECT_EQ(std::memcmp(MouseCursorMask, MouseCursorShapes[c.shape].cursorMask, 32), 0);
    }
    // With this flag set, the calls must leave the driver alone. The table above ended with
    // SetNormalCursor, so shape 1 is the one that has to remain.
    NoCursorShapes = true;
    uint32_t changes = MouseDriverChanges;
    SetBusyCursor();
    SetCreationCursor(1);
    EXPECT_EQ(MouseDriverChanges, changes);
    EXPECT_EQ(MouseHotSpotX, MouseCursorShapes[1].hotX);
}

TEST_F(GraphScreenTest, StartGraphicsClearsTheScreen) {
    // The fixture has already started graphics and painted the screen grey. Closing and starting
    // again must leave black at the centre, so the grey has to be gone.
    CloseGraph();
    StartGraphics();
    EXPECT_EQ(VideoMode, VideoModeGraphics);
    EXPECT_EQ(GraphMode(), VgaHiMode);
    EXPECT_EQ(GraphGetPixel(320, 240), 0);
}

// The toolkit's look on one screen, taken by the headless backend's "shot".
void DrawSampleScreen() {
    // The caller first sets a viewport that begins at row 60, so the y values here, which start at
    // 10, stay clear of the title and info bars.
    DrawRaisedFrame(10, 10, 100, 40);
    DrawSunkenFrame(110, 10, 200, 40);
    DrawDoubleFrame(210, 10, 300, 40);
    Rect button;
    MakeRect(button, 320, 10, 380, 40);
    DrawButtonOutline(button);
    DrawRaisedFrameRect(button);
    MakeRect(button, 400, 10, 460, 40);
    DrawSunkenFrameRect(button);
    DrawEngravedLine(10, 460, 50);

    Rect field;
    MakeRect(field, 10, 60, 150, 77);
    DrawFieldBox(field);
    MakeRect(field, 160, 60, 300, 77);
    SetGraphTextStyle(SmallFont, 4);
    DrawTextBox(field, "Text box");
    // MakeFieldRect draws as well as fills in the rectangle, so its colours come first, and the
    // text after it can take its position from field.x1 and field.y1.
    SetGraphColour(BlackColour);
    SetGraphFillColour(WhiteColour);
    MakeFieldRect(field, 310, 60, 8);
    DrawGlyphTextOp(int16_t(field.x1 + 4), int16_t(field.y1 + 2), "Field", XorPut);

    for (int on = 0; on <= 1; on++) {
        int16_t x = int16_t(10 + 20 * on);
        DrawRadioButton(x, 90, on != 0);
        DrawCheckBox(int16_t(x + 50), 90, on != 0);
        DrawChangeMark(int16_t(x + 100), 90, on != 0);
    }
    DrawUpDownToggle(10, 110, false);
    DrawUpDownToggle(50, 110, true);
    DrawToggleFrame(90, 110);
    DrawGlyphText(10, 130, "Glyph text: Kaldo 0123");
    MakeRect(field, 8, 148, 120, 165);
    DrawFieldBox(field);
    DrawGlyphTextOp(10, 150, "XOR on white", XorPut);
}

// The screenshot is taken with the shipped font, cursors and logo.
class GraphScreenShotTest : public GraphScreenTest {
  protected:
    void SetUp() override {
        // The check comes before the base SetUp so that a skipped test starts nothing. GoogleTest
        // still calls TearDown after a skip, so the clean-up has to work without a started
        // fixture.
        std::filesystem::path output(KALDO_OUTPUT_DIR);
        if (!std::filesystem::exists(output / "bigfont.dat")) {
            GTEST_SKIP() << "the shipped data files are not built in " << output;
        }
        GraphScreenTest::SetUp();
        // Drive C: is the build folder, so the KALDO path is C:\KALDO.
        setenv("KALDO_DRIVES", ("C=" + output.parent_path().string()).c_str(), 1);
        // InitDos has to follow setenv to take up the new drive list, and KaldoPath has to be set
        // before the three loads. These come after the base SetUp, which would otherwise put the
        // placeholder pictures over the shipped ones.
        InitDos();
        KaldoPath = "C:\\KALDO";
        LoadBigFont();
        LoadCursors();
        LoadLogoImage();
    }
    void TearDown() override {
        GraphScreenTest::TearDown();
        // The variable is removed before InitDos runs again, so that later tests do not inherit
        // this drive C:.
        unsetenv("KALDO_DRIVES");
        InitDos();
    }
};

TEST_F(GraphScreenShotTest, HeadlessScreenshotOfTheToolkitLook) {
    SetGraphFillColour(LightGreyColour);
    GraphBar(0, 0, 639, 479);
    // A title and info bar as the editor frames them.
    for (int i = 1; i <= MenuTitleCount; i++) {
        // The title rectangles are used from index 1: the first holds the logo, the second "File"
        // and the third "Edit".
        DrawRaisedFrameRect(MenuTitleRects[i]);
    }
    PutImageAt(LogoImage, int16_t(MenuTitleRects[1].x1 + 4), int16_t(MenuTitleRects[1].y1 + 3),
               CopyPut);
    DrawMenuTitle(2, "File");
    DrawMenuTitle(3, "Edit");
    CurrentFileName = "C:\\DOOM\\WADS\\MYLEVEL.WAD";
    CurrentLevelName = "MAP01";
    ShowFileName("");
    MarkLevelModified();
    DrawEngravedLine(0, 639, 26);
    // The three frames stand one pixel outside the areas that the text functions clear and write.
    // The status frame, for example, runs from 2 to 420 around the box from 3 to 419.
    DrawSunkenFrame(2, 29, 639 - 219, 29 + 16);
    DrawSunkenFrame(639 - 216, 29, 639 - 128, 29 + 16);
    DrawSunkenFrame(639 - 125, 29, 639 - 2, 29 + 16);
    DrawGridSnapStatus();
    ShowStatusText("(#12:-320,448)");
    ShowCursorCoords(-320, 448);
    SetGraphViewport(0, 60, 639, 479, true);
    DrawSampleScreen();
    // The whole screen becomes the viewport again once the sample is drawn. The cursor then gets a
    // fixed position, because it is part of the picture that is compared.
    SetGraphViewport(0, 0, 639, 479, true);
    SetNormalCursor();
    SetMousePosition(600, 400);
    ShowMouse();

    std::string shot = std::string(KALDO_BUILD_DIR) + "/tests/toolkit_look.png";
    // An old picture is removed first, so that a failed shot cannot pass with the file of an
    // earlier run.
    std::remove(shot.c_str());
    ScriptCommand command;
    std::string error;
    ASSERT_EQ(ParseScriptLine("shot " + shot, 1, command, error), 1) << error;
    StartHeadlessScript({command});
    ActiveBackend = BackendKind::Headless;
    // The limit of 1000 polls turns a script that never ends into a failed assertion instead of a
    // test that hangs.
    for (int polls = 0; polls < 1000 && !HeadlessScriptDone(); polls++) {
        PollBackend();
    }
    ASSERT_TRUE(HeadlessScriptDone());
    // TearDown closes the backend once more, so CloseBackend must accept a second call.
    CloseBackend();

    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ReadPng(shot, rgb, width, height)) << shot;
    ExpectMatchesGolden("toolkit_look", rgb, width, height);
}

TEST_F(GraphScreenTest, FramesAndOutlinesAtTheScreenEdges) {
    DrawRaisedFrame(0, 0, 639, 479);
    struct Case {
        int x, y, colour;
    } raised[] = {{0, 0, WhiteColour},       {638, 0, WhiteColour},      {639, 0, LightGreyColour},
                  {639, 1, DarkGreyColour},  {639, 479, DarkGreyColour}, {1, 479, DarkGreyColour},
                  {0, 479, LightGreyColour}, {0, 478, WhiteColour},      {1, 1, LightGreyColour}};
    // The top right and bottom left corners stay grey, as in the small frames, and (1, 1) shows
    // that the frame is one pixel thick.
    for (const Case& c : raised) {
        EXPECT_EQ(GraphGetPixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    }

    // An outline just outside a rectangle on the screen's edges lies off the
    // screen; nothing of it wraps onto another row or column.
    GraphBar(0, 0, 639, 479);
    Rect whole;
    MakeRect(whole, 0, 0, 639, 479);
    DrawButtonOutline(whole);
    // The outline would lie at -1, 640 and 480. Rows follow each other in memory, so without
    // clipping a pixel at x = 640 would land at x = 0 one row down, and one at x = -1 at x = 639
    // one row up.
    for (int x = 0; x < 640; x += 1) {
        EXPECT_EQ(GraphGetPixel(x, 0), LightGreyColour) << x;
        EXPECT_EQ(GraphGetPixel(x, 479), LightGreyColour) << x;
    }
    for (int y = 0; y < 480; y++) {
        EXPECT_EQ(GraphGetPixel(0, y), LightGreyColour) << y;
        EXPECT_EQ(GraphGetPixel(639, y), LightGreyColour) << y;
    }
}

TEST_F(GraphScreenTest, GlyphTextAndImagesPastTheRightAndBottomEdgesAreCut) {
    SetGraphFillColour(BlackColour);
    GraphBar(0, 0, 639, 479);
    // From (630, 470) only 10 by 10 pixels are left, so most of the text falls off both edges.
    DrawGlyphText(630, 470, "WWW");
    int lit = 0;
    for (int y = 460; y < 480; y++) {
        for (int x = 620; x < 640; x++) {
            lit += GraphGetPixel(x, y) != BlackColour;
        }
        // Text that wrapped past the right edge would show up in these left columns; the loop over
        // the top ten rows looks for text that wrapped past the bottom.
        for (int x = 0; x < 40; x++) {
            EXPECT_EQ(GraphGetPixel(x, y), BlackColour) << "wrapped to " << x << "," << y;
        }
    }
    for (int x = 0; x < 640; x++) {
        for (int y = 0; y < 10; y++) {
            ASSERT_EQ(GraphGetPixel(x, y), BlackColour) << "wrapped to " << x << "," << y;
        }
    }
    EXPECT_GT(lit, 0) << "the part on the screen is drawn";

    // Copied small images at negative positions show only their visible part.
    DrawCheckBox(-5, -5, true);
    DrawRadioButton(635, 475, true);
    // A pixel of the check box at (-1, 1) would wrap to exactly this place, the last one of row 0.
    EXPECT_EQ(GraphGetPixel(639, 0), BlackColour);
}

TEST_F(GraphScreenTest, InfoBarTextsAtTheLimitsOfTheirNumbers) {
    // The widest coordinates and grid sizes stay inside their boxes.
    ShowCursorCoords(-32768, -32768);
    // The lowest 16-bit number has the longest text, six characters with its sign, and both sizes
    // take three digits.
    UseGrid = true;
    UseSnap = true;
    GridSize = 255;
    SnapSize = 255;
    DrawGridSnapStatus();
    ShowStatusText(std::string(120, 'W'));
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            bool inStatus = x >= 3 && x <= 639 - 220 && y >= InfoBarTop && y <= InfoBarTop + 15;
            bool inGrid =
                x >= 639 - 216 && x <= 639 - 128 && y >= InfoBarTop && y <= InfoBarTop + 16;
            bool inCoords =
                x >= 639 - 125 && x <= 639 - 2 && y >= InfoBarTop && y <= InfoBarTop + 16;
            if (!inStatus && !inGrid && !inCoords) {
                // No frames are drawn in this test, so outside the three boxes the whole screen
                // must still be grey. ASSERT stops at the first stray pixel instead of reporting
                // thousands.
                ASSERT_EQ(GraphGetPixel(x, y), LightGreyColour) << x << "," << y;
            }
        }
    }
}

TEST_F(GraphScreenShotTest, LongestNamesAndNumbersAtTheEdges) {
    DrawRaisedFrame(0, 0, 639, 479);
    DrawSunkenFrame(2, 29, 639 - 219, 29 + 16);
    DrawSunkenFrame(639 - 216, 29, 639 - 128, 29 + 16);
    DrawSunkenFrame(639 - 125, 29, 639 - 2, 29 + 16);
    CurrentFileName = "C:\\DOOM\\LEVELS\\MYLEVEL2.WAD";
    CurrentLevelName = "MAP32";
    ShowFileName("");
    MarkLevelModified();
    GridSize = 255;
    SnapSize = 255;
    DrawGridSnapStatus();
    ShowStatusText("(#32767:-32768,-32768) " + std::string(60, 'W'));
    ShowCursorCoords(-32768, -32768);
    DrawGlyphText(560, 462, "Edge WWW");
    DrawGlyphText(4, 462, "Bottom left gjpqy");
    for (int on = 0; on <= 1; on++) {
        DrawRadioButton(int16_t(630 - 40 * on), 200, on != 0);
        DrawCheckBox(int16_t(630 - 40 * on), 220, on != 0);
        DrawChangeMark(int16_t(630 - 40 * on), 240, on != 0);
    }
    DrawUpDownToggle(611, 260, true);
    std::string shot = std::string(KALDO_BUILD_DIR) + "/tests/toolkit_edges.png";
    // This picture is not compared with a golden one; the pixel checks below decide the test.
    ASSERT_TRUE(SaveScreenShot(shot)) << shot;

    // The level name field ends at x 499, the file name's at ScreenMaxX - 2.
    for (int y = 8; y <= 21; y++) {
        // Column 500 is the first one past the level name field, and 638 lies just inside the
        // outer frame, so a name that is too long would colour one of them.
        EXPECT_EQ(GraphGetPixel(500, y), LightGreyColour) << y;
        EXPECT_EQ(GraphGetPixel(638, y), LightGreyColour) << y;
    }
    // The glyph text's descenders end above the frame's bottom edge.
    EXPECT_EQ(GraphGetPixel(100, 478), LightGreyColour);
    EXPECT_EQ(GraphGetPixel(100, 479), DarkGreyColour);
}

} // namespace
