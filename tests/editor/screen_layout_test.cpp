/*
 * Checks the editor's 640x480 screen against fixed rectangles, pixels and status texts. The
 * fixture sets up the tables, an empty level and the view, then the layout, which also draws the
 * frame, so a test can read pixels straight away. Pictures are compared as whole byte images and
 * single pixels by colour, both read back from the drawn screen. Tests that need map objects
 * create them in the shared level, which TearDown frees again. The panel switch and hover tests
 * take an image first and expect the same pixels after the action is undone.
 */
#include "editor/screen_layout.h"

#include "../ui/dialog_test_support.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/wide_screen.h"
#include "editor_screen_support.h"
#include "level/editor_pictures.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/type_tables.h"
#include "level/view_state.h"
#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "platform/screen_image.h"
#include "ui/graph_screen.h"
#include "ui/layout_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The pixels of a screen rectangle as the kernel's image save gives them.
std::vector<uint8_t> ScreenImage(int x1, int y1, int x2, int y2) {
    // The buffer gets its full size before the call that fills it, since GraphGetImage receives
    // only a pointer. The image starts with its size, so two results are equal only if size and
    // pixels both match.
    std::vector<uint8_t> image(GraphImageSize(x1, y1, x2, y2));
    GraphGetImage(x1, y1, x2, y2, image.data());
    return image;
}

// The shipped pictures and font on a fresh 640x480 machine; C: is the build folder.
class ScreenLayoutTest : public EditorScreenTest {
  protected:
    void SetUp() override {
        EditorScreenTest::SetUp();
        // A skip in the base SetUp leaves only that function, so without this check the setup
        // below would go on for a skipped test.
        if (IsSkipped()) {
            return;
        }
        // Runs for each test, as some tests write their own entries into the line and thing type
        // tables.
        InitTypeTables();
        InitLevelPresence();
        InitViewState();
        InitMapView();
        InitObjectLists();
        ResetLevel();
        // The layout comes after the tables, level and view are set up. The tests below read the
        // frame's pixels without drawing it themselves.
        InitScreenLayout();
        SetZoomLevel(0);
        ComputeScreenLayout();
    }
    void TearDown() override {
        FreeLevel();
        ResetLevel();
        CloseBackend();
        InitEditorPictures();
        // The variable goes before InitDos runs, so that the drives are set up without this
        // fixture's setting. GoogleTest calls TearDown after a skipped SetUp too.
        unsetenv("KALDO_DRIVES");
        InitDos();
    }
};

TEST_F(ScreenLayoutTest, LayoutAt640x480) {
    // Holds a reference to the live rectangle, so the comparison reads the global itself. The
    // fifth value of a Rect is not compared.
    struct Expected {
        const char* name;
        const Rect& rect;
        Rect want;
    };
    // Both corners belong to a rectangle: button 1 covers 6 to 32, which is 27 pixels. Buttons
    // repeat every 28 pixels, giving x 6, 34, 62 and 90, and the second row starts at y 55 + 28 =
    // 83. The tool box is one pixel larger on each side.
    const Expected rects[] = {
        {"map window", MapAreaRect, {124, 54, 634, 474, 0}},
        {"tool box", ToolBoxRect, {5, 54, 117, 110, 0}},
        {"panel", PanelRect, {5, 118, 117, 474, 0}},
        {"button 1", ToolButtonRects[1], {6, 55, 32, 81, 0}},
        {"button 2", ToolButtonRects[2], {34, 55, 60, 81, 0}},
        {"button 3", ToolButtonRects[3], {62, 55, 88, 81, 0}},
        {"button 4", ToolButtonRects[4], {90, 55, 116, 81, 0}},
        {"button 5", ToolButtonRects[5], {6, 83, 32, 109, 0}},
        {"button 6", ToolButtonRects[6], {34, 83, 60, 109, 0}},
        {"button 7", ToolButtonRects[7], {62, 83, 88, 109, 0}},
        {"logo title", MenuTitleRects[1], {4, 3, 26, 23, 0}},
        {"File", MenuTitleRects[2], {30, 3, 79, 23, 0}},
        {"Edit", MenuTitleRects[3], {83, 3, 132, 23, 0}},
        {"Object", MenuTitleRects[4], {136, 3, 204, 23, 0}},
        {"Grid", MenuTitleRects[5], {208, 3, 260, 23, 0}},
        {"Tools", MenuTitleRects[6], {264, 3, 326, 23, 0}},
        {"View", MenuTitleRects[7], {330, 3, 388, 23, 0}},
    };
    for (const Expected& e : rects) {
        EXPECT_EQ(e.rect.x1, e.want.x1) << e.name;
        EXPECT_EQ(e.rect.y1, e.want.y1) << e.name;
        EXPECT_EQ(e.rect.x2, e.want.x2) << e.name;
        EXPECT_EQ(e.rect.y2, e.want.y2) << e.name;
    }
    EXPECT_EQ(ScreenMaxX, 639);
    EXPECT_EQ(ScreenMaxY, 479);
    // The panel's right edge, x 117, and not its pixel count, which is 113 for 5 to 117.
    EXPECT_EQ(PanelWidth, 117);
    EXPECT_EQ(InfoBarTop, 29);
    EXPECT_EQ(InfoBarBottom, 49);
    // Counted with both edges: 634 - 124 + 1 = 511 and 474 - 54 + 1 = 421. The halves are rounded
    // down to 255 and 210.
    EXPECT_EQ(MapAreaWidth, 511);
    EXPECT_EQ(MapAreaHeight, 421);
    EXPECT_EQ(MapAreaHalfWidth, 255);
    EXPECT_EQ(MapAreaHalfHeight, 210);
}

TEST_F(ScreenLayoutTest, FrameLeavesTheMapWindowAndDrawsButtonsTitlesAndBoxes) {
    // The screen was black when the layout drew the frame.
    for (int y = MapAreaRect.y1; y <= MapAreaRect.y2; y += 7) {
        for (int x = MapAreaRect.x1; x <= MapAreaRect.x2; x += 5) {
            // Stops at the first wrong pixel. The grid has 61 rows of 103 samples, and an EXPECT
            // could report thousands of failures for one fault.
            ASSERT_EQ(GraphGetPixel(x, y), BlackColour) << x << "," << y;
        }
    }
    EXPECT_EQ(GraphGetPixel(0, 0), LightGreyColour);
    EXPECT_EQ(GraphGetPixel(639, 479), LightGreyColour);
    // x 120 lies in the gap between the panel, which ends at 117, and the map window, which starts
    // at 124.
    EXPECT_EQ(GraphGetPixel(120, 300), LightGreyColour);
    // Sunken frame outside the map window: dark grey top left, white bottom right.
    EXPECT_EQ(GraphGetPixel(123, 200), DarkGreyColour);
    EXPECT_EQ(GraphGetPixel(635, 200), WhiteColour);
    // Engraved lines under the menu bar and the info bar.
    EXPECT_EQ(GraphGetPixel(500, 26), DarkGreyColour);
    EXPECT_EQ(GraphGetPixel(500, 27), WhiteColour);
    EXPECT_EQ(GraphGetPixel(500, 47), DarkGreyColour);
    EXPECT_EQ(GraphGetPixel(500, 48), WhiteColour);
    // The three info-bar boxes, sunken.
    for (int x : {2, 423, 514}) {
        // These are left edges and the next loop takes the right ones, so the boxes span 2 to 420,
        // 423 to 511 and 514 to 637.
        EXPECT_EQ(GraphGetPixel(x, 29), DarkGreyColour) << x;
    }
    for (int x : {420, 511, 637}) {
        EXPECT_EQ(GraphGetPixel(x, 45), WhiteColour) << x;
    }
    // Raised buttons with their pictures: 1-4 for the modes, 9-11 below.
    const int pictures[] = {0, 1, 2, 3, 4, 9, 10, 11};
    // Buttons count from 1, so entry 0 of the picture list is only filler. Button 5, for example,
    // has picture 9.
    for (int k = 1; k <= ToolButtonCount; k++) {
        const Rect& r = ToolButtonRects[k];
        EXPECT_EQ(GraphGetPixel(r.x1, r.y1), WhiteColour) << k;
        EXPECT_EQ(GraphGetPixel(r.x2, r.y2), DarkGreyColour) << k;
        // The picture starts one pixel inside the frame. From x1 + 1 to x1 + IconSize is exactly
        // IconSize pixels, as both ends count.
        EXPECT_EQ(ScreenImage(r.x1 + 1, r.y1 + 1, r.x1 + IconSize, r.y1 + IconSize),
                  ImageTable[pictures[k]].image)
            << "button " << k;
    }
    // The logo in the first title, raised titles.
    ASSERT_FALSE(LogoImage.empty());
    // The image starts with two 16-bit values, low byte first. They hold the distance between the
    // corners, one less than the pixel count, so they can be added to the left and top corner as
    // they are.
    int logoWidth = LogoImage[0] | (LogoImage[1] << 8);
    int logoHeight = LogoImage[2] | (LogoImage[3] << 8);
    EXPECT_EQ(ScreenImage(8, 6, 8 + logoWidth, 6 + logoHeight), LogoImage);
    for (int k = 1; k <= MenuTitleCount; k++) {
        EXPECT_EQ(GraphGetPixel(MenuTitleRects[k].x1, MenuTitleRects[k].y1), WhiteColour) << k;
    }
}

// Pressed, a mode button shows its pressed picture (k + 4); the other
// buttons keep their own picture in a sunken frame, the pixels a click on
// the button gives them (the main loop sinks the frame only).
TEST_F(ScreenLayoutTest, PressedButtonsShowTheirPressedPictureOrTheirOwn) {
    const int pressedPictures[] = {0, 5, 6, 7, 8, 9, 10, 11};
    for (int k = 1; k <= ToolButtonCount; k++) {
        const Rect& r = ToolButtonRects[k];
        // Each drawing on black, so that nothing of the one before shows.
        auto clear = [&r]() {
            SetGraphFillColour(BlackColour);
            GraphBar(r.x1, r.y1, r.x2, r.y2);
        };
        clear();
        DrawToolButton(k, false);
        DrawSunkenFrameRect(r);
        // Taken with the frame, so that for buttons 5 to 7 the whole rectangle can be compared,
        // not just the picture.
        std::vector<uint8_t> clicked = ScreenImage(r.x1, r.y1, r.x2, r.y2);
        clear();
        DrawToolButton(k, true);
        EXPECT_EQ(ScreenImage(r.x1 + 1, r.y1 + 1, r.x1 + IconSize, r.y1 + IconSize),
                  ImageTable[pressedPictures[k]].image)
            << "button " << k;
        EXPECT_EQ(GraphGetPixel(r.x1, r.y1), DarkGreyColour) << "sunken, button " << k;
        // Buttons 1 to 4 change their picture when pressed, so their full image has to differ from
        // the one with only a sunken frame.
        if (k > 4) {
            EXPECT_EQ(ScreenImage(r.x1, r.y1, r.x2, r.y2), clicked) << "button " << k;
        }
    }
}

// Black pixels in a screen rectangle.
int BlackPixels(int x1, int y1, int x2, int y2) {
    // Both corners are included, as in ScreenImage.
    int count = 0;
    for (int y = y1; y <= y2; y++) {
        for (int x = x1; x <= x2; x++) {
            count += GraphGetPixel(x, y) == BlackColour ? 1 : 0;
        }
    }
    return count;
}

TEST_F(ScreenLayoutTest, ScreenshotOfTheFrameAndStatusLine) {
    Vertex* a = CreateVertex(-320, 448);
    Vertex* b = CreateVertex(64, 448);
    Sector* room = CreateSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0);
    SideDef* front = CreateSideDef(0, 0, "-", "-", "STARTAN3", room);
    LineDef* line = CreateLineDef(a, b, 1, 1, 0, front, nullptr);
    LineTypeTable[1].description = "-- Normal";
    CurrentFileName = "C:\\WADS\\MYLEVEL.WAD";
    CurrentLevelName = "MAP01";
    MarkLevelModified();
    ShowFileName("");
    DrawGridSnapStatus();
    ShowCursorCoords(-320, 448);
    ShowObjectStatus('L', line);
    // The left side comes first: there is none, so it shows a dash, and the right side shows
    // sector 1. The length is 64 + 320 = 384. A type described as "-- Normal" gets no K part.
    EXPECT_EQ(ObjectStatusText('L', line), "(#1) S:-/1 L:384 T:0");
    // Text stays inside the status box; the rest of the info bar row keeps its own.
    EXPECT_GT(BlackPixels(3, 30, 419, 44), 20);

    std::filesystem::path folder = std::filesystem::path(KALDO_BUILD_DIR) / "review_shots";
    std::filesystem::create_directories(folder);
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    RenderScreen(rgb, width, height);
    // The size is checked before the picture is written for viewing. Nothing compares the PNG's
    // contents.
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    std::string path = (folder / "editor_screen_frame.png").string();
    ASSERT_TRUE(WritePng(path, rgb, width, height)) << path;
}

TEST_F(ScreenLayoutTest, WideScreenCoversTheColumnAndTurningItOffRedrawsTheButtons) {
    // The tool box and panel with one pixel around them, taken before the mode changes, for the
    // comparison at the end.
    std::vector<uint8_t> column = ScreenImage(4, 53, 118, 475);
    EditMode = 'L';
    ViewCenterX = 40;
    ViewCenterY = 80;
    SetMousePosition(300, 200);
    int16_t wantX = 0;
    int16_t wantY = 0;
    // Worked out while the window is still narrow: the switch has to leave this point as the last
    // one shown. The second switch is checked the same way, with the point taken from the wide
    // window.
    ScreenToMap(300, 200, wantX, wantY);

    TogglePanel();
    EXPECT_TRUE(PanelHidden);
    EXPECT_EQ(MapAreaRect.x1, 5);
    // The window now runs from 5 to 634, so 630 pixels with a half of 315. The map point at its
    // centre must stay the same.
    EXPECT_EQ(MapAreaWidth, 630);
    EXPECT_EQ(MapAreaHalfWidth, 315);
    EXPECT_EQ(ViewCenterX, 40);
    EXPECT_EQ(ViewCenterY, 80);
    EXPECT_EQ(LastShownCoords.x, wantX);
    EXPECT_EQ(LastShownCoords.y, wantY);
    // The new window's frame and black edge.
    EXPECT_EQ(GraphGetPixel(4, 300), DarkGreyColour);
    EXPECT_EQ(GraphGetPixel(5, 300), BlackColour);

    // Over the column, so it really is redrawn.
    SetGraphFillColour(BlackColour);
    GraphBar(4, 53, 122, 475);
    ScreenToMap(300, 200, wantX, wantY);
    TogglePanel();
    EXPECT_FALSE(PanelHidden);
    EXPECT_EQ(MapAreaRect.x1, 124);
    EXPECT_EQ(MapAreaWidth, 511);
    EXPECT_EQ(MapAreaHalfWidth, 255);
    EXPECT_EQ(LastShownCoords.x, wantX);
    // The line mode's button is pressed with its pressed picture; the rest as drawn first.
    const Rect& pressed = ToolButtonRects[2];
    EXPECT_EQ(GraphGetPixel(pressed.x1, pressed.y1), DarkGreyColour);
    EXPECT_EQ(
        ScreenImage(pressed.x1 + 1, pressed.y1 + 1, pressed.x1 + IconSize, pressed.y1 + IconSize),
        ImageTable[6].image);
    // This mode presses none of the column's buttons, so switching twice must give back the column
    // as first drawn.
    EditMode = 'N';
    TogglePanel();
    TogglePanel();
    EXPECT_EQ(ScreenImage(4, 53, 118, 475), column);
    EXPECT_EQ(GraphGetPixel(123, 300), DarkGreyColour);
    EXPECT_EQ(GraphGetPixel(124, 300), BlackColour);
}

TEST_F(ScreenLayoutTest, StatusTexts) {
    Vertex* a = CreateVertex(-320, 448);
    Vertex* b = CreateVertex(-317, 452);
    Vertex* c = CreateVertex(0, 0);
    Sector* one = CreateSector(-24, 104, "F", "C", 144, 0, 0);
    Sector* two = CreateSector(0, 72, "F", "C", 255, 0, 12);
    SideDef* front = CreateSideDef(0, 0, "-", "-", "W", one);
    SideDef* back = CreateSideDef(0, 0, "-", "-", "W", two);
    SideDef* loose = CreateSideDef(0, 0, "-", "-", "W", nullptr);
    // Line arguments after the vertices are flags, type and tag, then the right and left side. The
    // first two vertices lie 3 and 4 apart, giving length 5.
    LineDef* twoSided = CreateLineDef(a, b, 4, 2, 7, front, back);
    LineDef* noLeft = CreateLineDef(b, c, 1, 1, 0, front, nullptr);
    LineDef* sectorless = CreateLineDef(c, a, 1, 3, 0, loose, nullptr);
    LineDef* bare = CreateLineDef(c, b, 1, 1, 0, nullptr, nullptr);
    // A special no line type has shows its number.
    LineDef* odd =
        CreateLineDef(a, c, 1, int16_t(ReserveUnknownLineType(13331)), 0, nullptr, nullptr);
    LineTypeTable[1].description = "-- Normal";
    LineTypeTable[2].description = "W1 Door open stay";
    LineTypeTable[3].description = "";
    // The things below name their type by index in this table, not by the number in the second
    // field: type 2 is the imp, not 3001.
    ThingTypeTable[1] = ThingTypeInfo{"Player 1 start", 1, 16, 0, 0, 1};
    ThingTypeTable[2] = ThingTypeInfo{"Imp", 3001, 20, 0, 0, 2};
    ThingTypeTable[3] = ThingTypeInfo{"-Barrel", 2035, 10, 0, 0, 4};
    Thing* start = CreateThing(32, -64, 90, 1, 0);
    // Bits 1, 2 and 4 each give a star, 16 the N and 8 the word Deaf. The barrel below has bit 8
    // too but must not show Deaf, and the dash leading its name is dropped.
    Thing* imp = CreateThing(-5, 7, 270, 2, 1 | 2 | 4 | 8 | 16);
    Thing* quietBarrel = CreateThing(0, 0, 0, 3, 8 | 2);

    struct Case {
        char mode;
        const void* object;
        const char* text;
    };
    // Lengths are rounded to nearest: 320 by 448 is about 550.6 and shows 551. A description is
    // cut to four characters, "W1 D", and an empty one still leaves "K:". A side without a sector
    // shows a dash like a missing side. Sectors leave out a zero tag, lines show it.
    const Case cases[] = {
        {'V', a, "(#1:-320,448)"},
        {'L', twoSided, "(#1) S:2/1 L:5 K:W1 D T:7"},
        {'L', noLeft, "(#2) S:-/1 L:552 T:0"},
        {'L', sectorless, "(#3) S:-/- L:551 K: T:0"},
        {'L', bare, "(#4) S:-/- L:552 T:0"},
        {'L', odd, "(#5) S:-/- L:551 K:#13331 T:0"},
        {'S', one, "(#1) B:144 A:-24..104 H:128"},
        {'S', two, "(#2) B:255 A:0..72 H:72 T:12"},
        {'T', start, "(#1:32,-64) L:--- D:90 Player 1 start"},
        {'T', imp, "(#2:-5,7) L:***N D:270 Deaf Imp"},
        {'T', quietBarrel, "(#3:0,0) L:-*- D:0 Barrel"},
        {'N', a, ""},
        {'V', nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ObjectStatusText(c.mode, c.object), c.text) << c.mode;
    }
}

// The map window's pixels.
std::vector<uint8_t> MapWindowPixels() {
    // Reads the rectangle on each call, so it follows the window's current size.
    return ScreenImage(MapAreaRect.x1, MapAreaRect.y1, MapAreaRect.x2, MapAreaRect.y2);
}

TEST_F(ScreenLayoutTest, HoverHighlightIsRemovedByDrawingItAgainAndWritesTextOnlyOnAChange) {
    Vertex* a = CreateVertex(0, 0);
    Vertex* b = CreateVertex(128, 0);
    Vertex* c = CreateVertex(128, 128);
    Sector* room = CreateSector(0, 128, "F", "C", 160, 0, 0);
    SideDef* s1 = CreateSideDef(0, 0, "-", "-", "W", room);
    SideDef* s2 = CreateSideDef(0, 0, "-", "-", "W", room);
    LineDef* ab = CreateLineDef(a, b, 1, 1, 0, s1, nullptr);
    CreateLineDef(b, c, 1, 1, 0, nullptr, s2);
    LineDef* ca = CreateLineDef(c, a, 1, 1, 0, nullptr, nullptr);
    Thing* thing = CreateThing(64, 32, 0, 1, 7);
    // The lines and the thing exist but are not drawn, so what appears in the window later comes
    // from the highlight.
    std::vector<uint8_t> before = MapWindowPixels();
    std::vector<uint8_t> status = ScreenImage(3, 30, 419, 44);

    struct Case {
        char mode;
        const void* object;
    };
    const Case cases[] = {{'V', b}, {'L', ab}, {'S', room}, {'T', thing}};
    for (const Case& c : cases) {
        // The last argument is the object highlighted before. Null makes this a change, so the
        // status text is written.
        HighlightHoverObject(c.mode, c.object, nullptr);
        EXPECT_NE(MapWindowPixels(), before) << c.mode;
        EXPECT_GT(BlackPixels(3, 30, 419, 44), 0) << c.mode;
        UnhighlightHoverObject(c.mode, c.object);
        EXPECT_EQ(MapWindowPixels(), before) << c.mode;
        // A write mode left changed by the highlight would spoil later drawing.
        EXPECT_EQ(GraphWriteMode(), CopyWrite);
        // Removing the highlight leaves the text, so it is cleared here; otherwise the next case
        // could pass on old black pixels.
        ClearStatusLine();
    }
    // The sector's highlight takes both of its lines, not the one without sides.
    HighlightHoverObject('S', room, nullptr);
    int sx = 0;
    int sy = 0;
    ASSERT_TRUE(MapToScreen(128, 64, sx, sy));
    // MapToScreen counts from the map window, so its corner is added to get a screen pixel. This
    // is the middle of the line from b to c, which has the sector only on its left side.
    EXPECT_EQ(GraphGetPixel(sx + MapAreaRect.x1 + 1, sy + MapAreaRect.y1 + 1), SectorOutlineColour);
    ASSERT_TRUE(MapToScreen(64, 64, sx, sy));
    // The middle of the diagonal from c to a, which has no sides and so must stay black.
    EXPECT_EQ(GraphGetPixel(sx + MapAreaRect.x1 + 1, sy + MapAreaRect.y1 + 1), BlackColour);
    UnhighlightHoverObject('S', room);
    ClearStatusLine();

    // Staying on the same object writes no text; another one does.
    HighlightHoverObject('L', ab, ab);
    // The status image was taken while the box was empty, so equal pixels mean that no text was
    // written.
    EXPECT_EQ(ScreenImage(3, 30, 419, 44), status);
    UnhighlightHoverObject('L', ab);
    HighlightHoverObject('L', ca, ab);
    EXPECT_NE(ScreenImage(3, 30, 419, 44), status);
    UnhighlightHoverObject('L', ca);
    EXPECT_EQ(MapWindowPixels(), before);

    // Nothing under the mouse: only sector mode clears the text it showed.
    HighlightHoverObject('L', nullptr, ca);
    EXPECT_NE(ScreenImage(3, 30, 419, 44), status);
    HighlightHoverObject('S', nullptr, room);
    EXPECT_EQ(ScreenImage(3, 30, 419, 44), status);
    // With no object there is nothing to remove, and the map window must stay untouched.
    UnhighlightHoverObject('S', nullptr);
    EXPECT_EQ(MapWindowPixels(), before);
}

} // namespace
