#include "editor/level_files.h"
#include "editor/map_drawing.h"

#include "level/wad_reader.h"
#include "map_test_support.h"
#include "tests/drivers/seeded_numbers.h"
#include "tests/drivers/wad_tables.h"

#include <cctype>
#include <cfenv>
#include <cmath>

namespace {

// Every pixel of the screen, row by row.
std::vector<int> ScreenColours() {
    std::vector<int> pixels;
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            pixels.push_back(GraphGetPixel(x, y));
        }
    }
    return pixels;
}

// Every line through DrawLineDef on its own, as DrawLineDefs styles them.
void DrawEachLineAlone() {
    EnterMapViewport();
    SetGraphColour(LineColour);
    for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        SetGraphLineStyle((line->flags & 4) != 0 ? DottedLine : SolidLine, 0, NormalWidth);
        DrawLineDef(line);
    }
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    LeaveMapViewport();
}

class MapDrawingTest : public MapScreenTest {
  protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ViewCenterX = 128;
        ViewCenterY = 128;
        UseGrid = false;
        ShowPlaceMarks = false;
        ShowSideMarks = false;
    }
};

TEST_F(MapDrawingTest, GridDotsTakeTheAxisColourAndVanishBelowEightPixels) {
    UseGrid = true;
    GridSize = 32;
    GridPointColour = 8;
    OriginLinePointColour = 3;
    OriginColour = 14;
    RedrawMap('N');
    EXPECT_EQ(PixelAtMap(0, 0), 14);
    EXPECT_EQ(PixelAtMap(0, 64), 3);
    EXPECT_EQ(PixelAtMap(96, 0), 3);
    EXPECT_EQ(PixelAtMap(96, 64), 8);
    EXPECT_EQ(PixelAtMap(97, 64), 0);

    // 32 x 0.2 rounds to 6 pixels: no dots, but the origin still.
    Zoom = 0.2;
    RedrawMap('N');
    EXPECT_EQ(PixelAtMap(0, 0), 14);
    EXPECT_EQ(DrawnMapPixels(), 1);
    // 8 pixels is enough.
    Zoom = 0.25;
    RedrawMap('N');
    EXPECT_EQ(PixelAtMap(32, 32), 8);
}

TEST_F(MapDrawingTest, EachModeDrawsItsObjectsInItsColours) {
    BuildTwoRooms();
    struct Case {
        char mode;
        int line;   // colour in the middle of the one-sided wall a-f
        int vertex; // colour one pixel right of vertex f
        bool things;
    };
    const Case cases[] = {
        {'V', VertexModeLineColour, VertexColour, true},
        {'L', LineColour, LineModePointColour, true},
        {'S', SectorModeLineColour, 0, true},
        {'T', VertexModeLineColour, 0, true},
        {'Q', LineColour, 0, false},
        {'W', VertexModeLineColour, 0, false},
    };
    for (const Case& c : cases) {
        EditMode = c.mode;
        RedrawMap(c.mode);
        EXPECT_EQ(PixelAtMap(0, 128), c.line) << c.mode;
        EXPECT_EQ(PixelNearMap(0, 256, 1, 1), c.vertex) << c.mode;
        // The player start's cross, in ThingColour in view Cross.
        EXPECT_EQ(PixelNearMap(64, 64, 2, 2), c.things ? ThingColour : 0) << c.mode;
    }
    // Sector mode's vertices are single pixels, drawn over the lines.
    EditMode = 'S';
    RedrawMap('S');
    EXPECT_EQ(PixelAtMap(0, 256), SectorModePointColour);
    RedrawMap('N');
    EXPECT_EQ(DrawnMapPixels(), 0);
}

TEST_F(MapDrawingTest, ThingViewsCategoryColoursAndRadius) {
    BuildTwoRooms();
    EditMode = 'T';
    ThingViewMode = 3; // Color: crosses in category colours
    RedrawMap('T');
    EXPECT_EQ(PixelNearMap(64, 64, 2, 2), ThingCategoryColours[1]);
    EXPECT_EQ(PixelNearMap(192, 192, -2, 2), ThingCategoryColours[2]);

    ThingViewMode = 4; // Radius: circle and direction line, radius 0 a cross
    RedrawMap('T');
    int monster = ThingCategoryColours[2];
    EXPECT_EQ(PixelNearMap(192, 192, 0, 20), monster);   // the circle, below
    EXPECT_EQ(PixelNearMap(192, 192, 10, -10), monster); // 45 degrees: up and right
    EXPECT_EQ(PixelNearMap(192, 192, 2, 2), 0);
    EXPECT_EQ(PixelNearMap(64, 192, 2, 2), ThingCategoryColours[5]); // radius 0: a cross

    ThingViewMode = 1; // Off: no thing, yet the nearest is still picked
    RedrawMap('T');
    EXPECT_EQ(PixelNearMap(64, 64, 2, 2), 0);
    EXPECT_EQ(PixelNearMap(192, 192, 0, 20), 0);
    EXPECT_EQ(NearestThing(60, 60), LevelData.ThingHead);

    // The filter hides scenery from the drawing.
    ThingViewMode = 2;
    ThingFilter.on = true;
    ThingFilter.categoryShown[5] = false;
    RedrawMap('T');
    EXPECT_EQ(PixelNearMap(64, 192, 2, 2), 0);
    EXPECT_EQ(PixelNearMap(64, 64, 2, 2), ThingColour);
}

TEST_F(MapDrawingTest, SideTicksPointToTheFrontAndFarLinesAreLeftOut) {
    // A zero-length line on screen: its tick goes left when it runs down the map.
    Vertex* top = CreateVertex(0, 1);
    Vertex* bottom = CreateVertex(0, 0);
    CreateLineDef(top, bottom, 1, 1, 0, nullptr, nullptr);
    Zoom = 0.25;
    ViewCenterX = 0;
    ViewCenterY = 0;
    ShowSideMarks = true;
    EditMode = 'L';
    RedrawMap('L');
    EXPECT_EQ(PixelNearMap(0, 0, -4, 0), LineColour);
    EXPECT_EQ(PixelNearMap(0, 0, 4, 0), 0);
    // Outside line mode no tick.
    EditMode = 'V';
    RedrawMap('V');
    EXPECT_EQ(PixelNearMap(0, 0, -4, 0), 0);
    FreeLevel();
    ResetLevel();

    // A diagonal line from (0, 0) up to (100, 100): its right side is down right.
    Zoom = 1.0;
    CreateLineDef(CreateVertex(0, 0), CreateVertex(100, 100), 1, 1, 0, nullptr, nullptr);
    EditMode = 'L';
    RedrawMap('L');
    EXPECT_EQ(PixelNearMap(50, 50, 3, 3), LineColour);
    EXPECT_EQ(PixelNearMap(50, 50, -3, -3), 0);
    FreeLevel();
    ResetLevel();

    // An end that lands beyond 30000 pixels: nothing of the line is drawn.
    Zoom = 8.0;
    CreateLineDef(CreateVertex(0, 0), CreateVertex(5000, 0), 1, 1, 0, nullptr, nullptr);
    RedrawMap('Q');
    EXPECT_EQ(DrawnMapPixels(), 0);
}

// Zoomed in on a seeded jumble of lines (most off the view, some crossing its
// edges, some just beyond them with their ticks, dotted ones among them):
// the whole map drawing leaves the screen as drawing every line one by one,
// in copy and XOR mode (where crossing lines change a pixel back).
TEST_F(MapDrawingTest, LinesOffTheViewAreSkippedWithoutChangingAPixel) {
    SeededNumbers next(99);
    for (int k = 0; k < 400; k++) {
        int16_t x1 = int16_t(next(4000) - 2000);
        int16_t y1 = int16_t(next(4000) - 2000);
        int16_t x2 = int16_t(x1 + next(600) - 300);
        int16_t y2 = int16_t(y1 + next(600) - 300);
        LineDef* line = CreateLineDef(CreateVertex(x1, y1), CreateVertex(x2, y2),
                                      uint16_t(k % 5 == 0 ? 4 : 1), 1, 0, nullptr, nullptr);
        ASSERT_NE(line, nullptr);
    }
    ShowSideMarks = true;
    EditMode = 'L';
    const LineDef* centre = LevelData.LineDefHead;
    for (int mode : {CopyWrite, XorWrite}) {
        for (double zoom : {0.25, 1.0, 4.0}) {
            // Centred on a line's start, so that some lines are in view.
            Zoom = zoom;
            centre = centre->next;
            ViewCenterX = centre->startVertex->x;
            ViewCenterY = centre->startVertex->y;
            SetGraphWriteMode(mode);
            ClearGraphScreen();
            DrawLineDefs(LineColour);
            std::vector<int> whole = ScreenColours();
            ClearGraphScreen();
            DrawEachLineAlone();
            EXPECT_EQ(ScreenColours(), whole) << "mode " << mode << " zoom " << zoom;
            EXPECT_GT(DrawnMapPixels(), 50) << "mode " << mode << " zoom " << zoom;
        }
    }
    SetGraphWriteMode(CopyWrite);
}

// The ticks of short slanted lines come from a table made once: every
// screen step within and just beyond its range, in XOR mode (so that a wrong
// tick pixel shows even where lines overlap), leaves the screen as each line
// drawn alone does; so it does after the rounding mode changes, which changes
// some offsets and must make the table again.
TEST_F(MapDrawingTest, ShortTicksMatchTheTicksWorkedOutOneByOne) {
    ShowSideMarks = true;
    EditMode = 'L';
    Zoom = 1.0;
    ViewCenterX = 300;
    ViewCenterY = 0;
    auto planes = [] {
        return std::vector<uint8_t>(&GraphPlanes[0][0], &GraphPlanes[0][0] + sizeof(GraphPlanes));
    };
    for (int rounding : {FE_TONEAREST, FE_UPWARD, FE_TONEAREST}) {
        ASSERT_EQ(std::fesetround(rounding), 0);
        for (int dy = -34; dy <= 34; dy++) {
            for (int dx = -34; dx <= 34; dx++) {
                int16_t x = int16_t((dx + 34) * 9);
                CreateLineDef(CreateVertex(x, 0), CreateVertex(int16_t(x + dx), int16_t(dy)),
                              uint16_t(dx % 3 == 0 ? 4 : 1), 1, 0, nullptr, nullptr);
            }
            SetGraphWriteMode(XorWrite);
            ClearGraphScreen();
            DrawLineDefs(LineColour);
            const std::vector<uint8_t> whole = planes();
            ClearGraphScreen();
            DrawEachLineAlone();
            SetGraphWriteMode(CopyWrite);
            ASSERT_TRUE(planes() == whole) << "rounding " << rounding << " dy " << dy;
            FreeLevel();
            ResetLevel();
        }
    }
    std::fesetround(FE_TONEAREST);
}

// A redraw converts each vertex once and finds it again by its number: with
// numbers out of step (shared, zero, negative, past the count) the lines and
// boxes still land where each vertex converted on its own puts them.
TEST_F(MapDrawingTest, VerticesWithNumbersOutOfStepStillDrawAtTheirOwnPoints) {
    BuildTwoRooms();
    ShowSideMarks = true;
    EditMode = 'L';
    Zoom = 1.0;
    const int16_t numbers[] = {1, 1, 0, -3, 30000, 2};
    int k = 0;
    for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next, k++) {
        v->number = numbers[k % 6];
    }
    ClearGraphScreen();
    EnterMapViewport();
    for (const Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        DrawVertexBox(v->x, v->y, LineModePointColour);
    }
    LeaveMapViewport();
    DrawEachLineAlone();
    const std::vector<int> expected = ScreenColours();
    ClearGraphScreen();
    DrawVertexBoxes(LineModePointColour);
    DrawLineDefs(LineColour);
    EXPECT_EQ(ScreenColours(), expected);
    EXPECT_GT(DrawnMapPixels(), 50);
}

TEST_F(MapDrawingTest, HighlightAndUnhighlightRestoreTheScreen) {
    TwoRooms rooms = BuildTwoRooms();
    ThingViewMode = 3;
    for (char mode : {'L', 'S', 'V', 'T'}) {
        EditMode = mode;
        ObjectListClear(Selection);
        if (mode == 'L' || mode == 'S') {
            ObjectListAppend(Selection, rooms.lines[2]);
            ObjectListAppend(Selection, rooms.lines[5]);
        } else if (mode == 'V') {
            ObjectListAppend(Selection, rooms.vertices[3]);
        } else {
            ObjectListAppend(Selection, rooms.things[1]);
        }
        RedrawMap(mode);
        std::vector<uint8_t> before = GraphScreenCopy();
        HighlightSelection(mode);
        EXPECT_NE(GraphScreenCopy(), before) << mode;
        if (mode == 'V') {
            EXPECT_EQ(PixelAtMap(256, 256), SelectedVertexColour);
        } else if (mode == 'T') {
            EXPECT_EQ(PixelNearMap(192, 192, 2, 2), SelectedThingColour);
        } else {
            // Thick and XOR: the pixel beside the line takes the selection colour.
            EXPECT_EQ(PixelNearMap(256, 128, -1, 0), SelectedLineColour) << mode;
        }
        UnhighlightSelection(mode);
        EXPECT_EQ(GraphScreenCopy(), before) << mode;
    }
}

TEST_F(MapDrawingTest, RedrawClearsHoverAndDrawsHintMarksAndNoviceText) {
    HoverObject = &LevelData;
    ShowPlaceMarks = true;
    PlaceMarks[3] = PlaceMark{128, 128, 64, 8, 0, true};
    MapHint = "CREATE";
    MapOverlayText = "Click to add a vertex";
    Preferences.switches[NoviceMode] = 0;
    RedrawMap('N');
    EXPECT_EQ(HoverObject, nullptr);
    int withoutText = DrawnMapPixels();
    EXPECT_GT(withoutText, 0);
    Preferences.switches[NoviceMode] = 1;
    RedrawMap('N');
    EXPECT_GT(DrawnMapPixels(), withoutText);
    MapOverlayVisible = false;
    RedrawMap('N');
    EXPECT_EQ(DrawnMapPixels(), withoutText);
    MapOverlayText.clear();
}

// Each mode's picture of a level: the selection highlighted and the object
// under the mouse hovered, as the main loop leaves them.
void ShootModes(const std::string& prefix, const std::vector<void*>& selected,
                const void* hover[4]) {
    const char modes[] = {'V', 'L', 'S', 'T'};
    const uint8_t views[] = {2, 2, 3, 4};
    for (int k = 0; k < 4; k++) {
        EditMode = modes[k];
        ThingViewMode = views[k];
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
        if (selected[size_t(k)] != nullptr && EditMode == 'S') {
            // Sector mode selects the sector and so every line it has a side on.
            ObjectListAppend(SectorSelection, selected[size_t(k)]);
            SelectLinesOfSelectedSectors();
            EXPECT_GT(Selection.count, 2) << prefix; // a closed sector has three lines or more
        } else if (selected[size_t(k)] != nullptr) {
            ObjectListAppend(Selection, selected[size_t(k)]);
        }
        RedrawMap(EditMode);
        HideMouse();
        HighlightSelection(EditMode);
        HighlightHoverObject(EditMode, hover[k], nullptr);
        ShowMouse();
        SaveMapShot(prefix + "_" + std::string(1, char(std::tolower(EditMode))) + ".png");
    }
}

TEST_F(MapDrawingTest, ShotsOfASmallLevelInEachMode) {
    TwoRooms rooms = BuildTwoRooms();
    UseGrid = true;
    ShowSideMarks = true;
    ShowPlaceMarks = true;
    PlaceMarks[1] = PlaceMark{40, 220, 64, 8, 0, true};
    GridSize = 32;
    SetZoomLevel(2);
    const void* hover[4] = {rooms.vertices[1], rooms.lines[4], rooms.right, rooms.things[2]};
    ShootModes("map_small", {rooms.vertices[3], rooms.lines[2], rooms.left, rooms.things[1]},
               hover);
    // Thing mode was shot last, in view Radius: the selected monster's circle.
    int pr = int(std::nearbyint(20 * Zoom));
    EXPECT_EQ(PixelNearMap(192, 192, 0, pr), SelectedThingColour);
}

TEST_F(MapDrawingTest, ShotsOfAFreedoomLevelInEachMode) {
    if (FreedoomWad(1).empty()) {
        GTEST_SKIP() << "freedoom1.wad is not installed (Debian package freedoom)";
    }
    namespace fs = std::filesystem;
    fs::path scratch = fs::path(KALDO_BUILD_DIR) / "tests" / "map_drawing_freedoom";
    fs::remove_all(scratch);
    fs::create_directories(scratch / "KALDO");
    fs::create_symlink(FreedoomWad(1), scratch / "FREEDM1.WAD");
    setenv("KALDO_DRIVES", ("C=" + scratch.string()).c_str(), 1);
    InitDos();
    bool compiled = LoadRoundTripTables(1, scratch / "KALDO", "C:\\KALDO", KALDO_OUTPUT_DIR);
    InitLevelFiles();
    ASSERT_TRUE(LoadLevel("C:\\FREEDM1.WAD", "E1M1"));
    ASSERT_GT(LevelData.LineDefCount, 100);
    ZoomToMap();
    UseGrid = true;
    ShowSideMarks = true;
    // Whatever lies under the window's centre, selected; the object one
    // eighth of the way toward the top left corner hovered.
    int16_t cx = ViewCenterX;
    int16_t cy = ViewCenterY;
    int16_t hx = 0;
    int16_t hy = 0;
    ScreenToMap(MapAreaRect.x1 + MapAreaWidth * 3 / 8, MapAreaRect.y1 + MapAreaHeight * 3 / 8, hx,
                hy);
    Sector* sector = SectorAt(cx, cy);
    ASSERT_NE(sector, nullptr);
    const void* hover[4] = {NearestVertex(hx, hy), NearestLine(hx, hy), SectorAt(hx, hy),
                            NearestThing(hx, hy)};
    ShootModes("map_freedoom_e1m1",
               {NearestVertex(cx, cy), NearestLine(cx, cy), sector, NearestThing(cx, cy)}, hover);
    // Every thing type is known when the tables came from the WAD.
    if (compiled) {
        for (const Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
            EXPECT_LT(t->typeIndex, UnknownThingTypeFirst) << t->number;
        }
    }
    FreeLevel();
    ResetLevel();
    setenv("KALDO_DRIVES",
           (std::string("C=") + fs::path(KALDO_OUTPUT_DIR).parent_path().string()).c_str(), 1);
    InitDos();
}

} // namespace
