// Arrow scrolling, SHIFT-toggling and the rubber band driven by scripts on
// the two rooms and on freedoom2 MAP01: the step and its limit, each mode's
// toggle with the panel and the new-thing values, the band in each mode,
// SHIFT adding, ESC, both buttons and a released ALT.
#include "editor/scrolling_selection.h"

#include "editor/thing_filter.h"
#include "level/kaldo_config.h"
#include "level/map_queries.h"
#include "mouse_command_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ScrollingSelectionTest : public MouseCommandTest {
  protected:
    // A SHIFT-click on map point (x, y) with hover as HoverObject.
    void ShiftClick(int x, int y, void* hover) {
        StartDialogScript("shift on\n" + MoveToMap(x, y) +
                          "down left\nwait 50\nup left\nwait 50\nshift off\nwait 50\n");
        while (NextEvent() != "MLeft") {
        }
        HoverObject = hover;
        ToggleSelection(hover);
        EXPECT_EQ(MouseButtons(), 0); // it waited for the release
        FinishDialogScript();
    }

    // ALT and the left button from map point (x1, y1) to (x2, y2), then the
    // script's end (by default the button let go, then ALT).
    void Band(int x1, int y1, int x2, int y2,
              const std::string& end = "up left\nwait 50\nalt off\nwait 50\n",
              const std::string& start = "") {
        StartDialogScript(start + "alt on\n" + MoveToMap(x1, y1) + "down left\nwait 50\n" +
                          MoveToMap((x1 + x2) / 2, (y1 + y2) / 2) + MoveToMap(x2, y2) + end);
        while (NextEvent() != "MLeft") {
        }
        RubberBandSelect();
        FinishDialogScript();
        EXPECT_TRUE(HeadlessScriptDone());
    }

    std::vector<void*> Items(const ObjectList& list) {
        std::vector<void*> items;
        for (const ObjectListNode* node = list.head; node != nullptr; node = node->next) {
            items.push_back(node->item);
        }
        return items;
    }
};

TEST_F(ScrollingSelectionTest, ArrowsMoveTheViewByAFifthOfTheHalfWindow) {
    ShowMode('V');
    struct Case {
        const char* key;
        double zoom;
        int16_t cx, cy; // before
        int16_t ex, ey; // after
        int clicks;     // held at the map's edge
    };
    const Case cases[] = {
        // 511 x 421 pixels: half 255 x 210, so 51 and 42 at zoom 1.
        {"LEFT", 1.0, 128, 128, 77, 128, 0},
        {"RIGHT", 1.0, 128, 128, 179, 128, 0},
        {"UP", 1.0, 128, 128, 128, 170, 0},
        {"DOWN", 1.0, 128, 128, 128, 86, 0},
        {"RIGHT", 2.0, 0, 0, 25, 0, 0}, // 127.5 rounds to 128, a fifth is 25
        // Far out the corner of the window lies beyond the map: the true extent still counts.
        {"RIGHT", 0.04, 28000, 0, 29275, 0, 0},
        {"RIGHT", 0.04, 29275, 0, 30000, 0, 1},
        {"DOWN", 0.04, 0, -29500, 0, -30000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.zoom));
        Zoom = c.zoom;
        ViewCenterX = c.cx;
        ViewCenterY = c.cy;
        SpeakerTones.clear();
        StartDialogScript("");
        EXPECT_TRUE(ScrollByKey(c.key));
        EXPECT_EQ(ViewCenterX, c.ex);
        EXPECT_EQ(ViewCenterY, c.ey);
        int clicks = 0;
        for (const SpeakerTone& tone : SpeakerTones) {
            clicks += tone.hertz == 2000 ? 1 : 0;
        }
        EXPECT_EQ(clicks, c.clicks);
    }
    // The map is drawn again at the new centre.
    Zoom = 1.0;
    ViewCenterX = 128;
    ViewCenterY = 128;
    RedrawMap('V');
    EXPECT_EQ(PixelAtMap(0, 0), VertexColour);
    int sx = 0;
    int sy = 0;
    MapToScreen(0, 0, sx, sy);
    ScrollByKey("RIGHT");
    EXPECT_EQ(GraphGetPixel(MapAreaRect.x1 + 1 + sx - 51, MapAreaRect.y1 + 1 + sy), VertexColour);
    // Any other name: nothing.
    std::vector<uint8_t> screen = MapWindowPixels();
    EXPECT_FALSE(ScrollByKey("HOME"));
    EXPECT_FALSE(ScrollByKey("CTRL-LEFT"));
    EXPECT_EQ(ViewCenterX, 179);
    EXPECT_EQ(MapWindowPixels(), screen);
}

TEST_F(ScrollingSelectionTest, ShiftClickAddsAndRemovesInEachMode) {
    // Vertex mode draws the box at once.
    ShowMode('V', rooms.vertices[0]);
    ShiftClick(0, 0, rooms.vertices[0]);
    EXPECT_EQ(Items(Selection), std::vector<void*>{rooms.vertices[0]});
    EXPECT_EQ(PixelAtMap(0, 0), SelectedVertexColour);
    ShiftClick(128, 0, rooms.vertices[1]);
    EXPECT_EQ(Selection.count, 2);
    ShiftClick(0, 0, rooms.vertices[0]);
    EXPECT_EQ(Items(Selection), std::vector<void*>{rooms.vertices[1]});
    EXPECT_EQ(PixelAtMap(0, 0), VertexColour);
    ObjectListClear(Selection);

    // Line mode: removing the only line empties the panel as a new empty panel shows.
    ShowMode('L');
    std::vector<uint8_t> emptyPanel;
    auto panelPixels = [] {
        std::vector<uint8_t> pixels;
        for (int y = PanelRect.y1; y <= PanelRect.y2; y++) {
            for (int x = PanelRect.x1; x <= PanelRect.x2; x++) {
                pixels.push_back(uint8_t(GraphGetPixel(x, y)));
            }
        }
        return pixels;
    };
    emptyPanel = panelPixels();
    rooms.lines[1]->tag = 12;
    HoverObject = rooms.lines[1];
    HighlightHoverObject('L', HoverObject, nullptr);
    ShiftClick(64, 256, rooms.lines[1]);
    EXPECT_EQ(Items(Selection), std::vector<void*>{rooms.lines[1]});
    EXPECT_NE(panelPixels(), emptyPanel); // filled from the line
    ShiftClick(64, 256, rooms.lines[1]);
    EXPECT_EQ(Selection.count, 0);
    EXPECT_EQ(panelPixels(), emptyPanel);
    EXPECT_EQ(HoverObject, rooms.lines[1]); // picked again under the mouse

    // Thing mode: joining gives the thing's values to new things, leaving keeps them.
    ObjectListClear(Selection);
    ShowMode('T', rooms.things[1]);
    ShiftClick(192, 192, rooms.things[1]);
    EXPECT_EQ(NewThingType, 2);
    EXPECT_EQ(NewThingAngle, 45);
    EXPECT_EQ(NewThingFlags, 7);
    rooms.things[0]->flags = 3;
    ShiftClick(64, 64, rooms.things[0]);
    EXPECT_EQ(NewThingType, 1);
    EXPECT_EQ(NewThingFlags, 3);
    ShiftClick(64, 64, rooms.things[0]);
    EXPECT_EQ(Items(Selection), std::vector<void*>{rooms.things[1]});
    EXPECT_EQ(NewThingType, 1);
    EXPECT_EQ(NewThingAngle, 90);

    // Sector mode: a sector comes with its lines; leaving drops those only it held.
    ObjectListClear(Selection);
    ShowMode('S', rooms.left);
    ShiftClick(40, 128, rooms.left);
    ShiftClick(216, 128, rooms.right);
    EXPECT_EQ(SectorSelection.count, 2);
    EXPECT_EQ(Selection.count, 7);
    ShiftClick(40, 128, rooms.left);
    EXPECT_EQ(Items(SectorSelection), std::vector<void*>{rooms.right});
    EXPECT_EQ(Selection.count, 4);
    EXPECT_TRUE(ObjectListContains(Selection, rooms.lines[2])); // the right room's too
}

TEST_F(ScrollingSelectionTest, TheBandSelectsWhatLiesInsideInEachMode) {
    rooms.things[1]->typeIndex = 3; // a weapon like thing 2, both hidden below
    struct Case {
        char mode;
        int x1, y1, x2, y2;
        std::vector<void*> expected; // Selection afterwards, in order
    };
    // The left room and a little more, short of the right room's far side.
    const Case cases[] = {
        {'V',
         -10,
         -10,
         140,
         270,
         {rooms.vertices[0], rooms.vertices[1], rooms.vertices[4], rooms.vertices[5]}},
        // Both ends inside only: e-d and c-b stick out.
        {'L', -10, -10, 140, 270, {rooms.lines[0], rooms.lines[1], rooms.lines[2], rooms.lines[3]}},
        // The left room whole; the right one is not.
        {'S',
         270,
         270,
         -10,
         -10,
         {rooms.lines[0], rooms.lines[1], rooms.lines[2], rooms.lines[3], rooms.lines[4],
          rooms.lines[5], rooms.lines[6]}},
        {'S', -10, -10, 140, 270, {rooms.lines[0], rooms.lines[1], rooms.lines[2], rooms.lines[3]}},
        // Things: 1 and 2 (weapons) are inside but hidden by the filter.
        {'T', 40, 40, 230, 230, {rooms.things[0], rooms.things[3]}},
    };
    ThingFilter.on = true;
    ThingFilter.categoryShown[3] = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode) + std::to_string(c.x1));
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
        EditMode = c.mode;
        Select(c.mode == 'S' ? static_cast<void*>(rooms.right) : c.expected.back());
        ShowMode(c.mode);
        Band(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Items(Selection), c.expected);
        if (c.mode == 'S') {
            EXPECT_EQ(SectorSelection.count, c.expected.size() == 7 ? 2 : 1);
            EXPECT_EQ(SectorSelection.head->item, rooms.left);
        }
        // The map was drawn again with the selection and no box left over.
        std::vector<uint8_t> shown = MapWindowPixels();
        void* hover = HoverObject;
        RedrawMap(c.mode);
        HighlightSelection(c.mode);
        HighlightHoverObject(c.mode, hover, nullptr);
        EXPECT_EQ(MapWindowPixels(), shown);
        // The mouse may go anywhere again.
        StartDialogScript("move 2 2\nwait 50\n");
        FinishDialogScript();
        uint16_t mx = 0;
        uint16_t my = 0;
        MousePosition(mx, my);
        EXPECT_EQ(mx, 2);
    }
    InitThingFilter();
}

TEST_F(ScrollingSelectionTest, ShiftAddsEscapeAndBothButtonsCancelAReleasedAltStillSelects) {
    struct Case {
        const char* name;
        std::string start; // before ALT goes down
        std::string end;   // after the band reached its corner
        std::vector<void*> expected;
    };
    Vertex** v = rooms.vertices;
    const Case cases[] = {
        {"replace", "", "up left\nwait 50\nalt off\nwait 50\n", {v[0], v[1]}},
        {"shift adds",
         "shift on\n",
         "up left\nwait 50\nalt off\nshift off\nwait 50\n",
         {v[3], v[0], v[1]}},
        // ESC with ALT held, as the hand does it, and after ALT (which ends the band).
        {"ESC", "", "key ESC\nwait 50\nup left\nalt off\nwait 50\n", {v[3]}},
        {"ESC moving on",
         "",
         "key ESC\n" + MoveToMap(150, 20) + "up left\nalt off\nwait 50\n",
         {v[3]}},
        {"both buttons", "", "down right\nwait 50\nup left\nup right\nalt off\nwait 50\n", {v[3]}},
        // ALT let go first: the band ends there and selects; the release follows.
        {"alt off first", "", "alt off\nwait 50\nup left\nwait 50\n", {v[0], v[1]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectListClear(Selection);
        EditMode = 'V';
        Select(v[3]);
        ShowMode('V', v[3]);
        std::vector<uint8_t> before = MapWindowPixels();
        // Around a and b, and the shared vertex b selected once.
        Band(-10, -10, 140, 10, c.end, c.start);
        EXPECT_EQ(Items(Selection), c.expected);
        if (c.expected.size() == 1) {
            // Nothing redrawn: the box and the hover highlight are off again.
            HideMouse();
            UnhighlightHoverObject('V', HoverObject);
            HighlightHoverObject('V', v[3], nullptr);
            EXPECT_EQ(MapWindowPixels(), before);
        }
    }
}

TEST_F(ScrollingSelectionTest, TheWholeOfFreedoom2Map01InEachMode) {
    if (!LoadFreedoom2Map01("rubber_band_map01")) {
        GTEST_SKIP() << "freedoom2.wad is not installed (Debian package freedoom)";
    }
    ZoomToMap();
    ThingViewMode = 2;
    for (char mode : {'V', 'L', 'S', 'T'}) {
        SCOPED_TRACE(std::string(1, mode));
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
        ShowMode(mode);
        StartDialogScript("alt on\nmove " + std::to_string(MapAreaRect.x1 + 1) + " " +
                          std::to_string(MapAreaRect.y1 + 1) + "\nwait 50\ndown left\nwait 50\n" +
                          "move " + std::to_string(MapAreaRect.x2 - 1) + " " +
                          std::to_string(MapAreaRect.y2 - 1) +
                          "\nwait 50\nup left\nwait 50\nalt off\nwait 50\n");
        while (NextEvent() != "MLeft") {
        }
        RubberBandSelect();
        FinishDialogScript();
        size_t sectorsWithLines = 0;
        for (const Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
            sectorsWithLines += SectorUnused(s) ? 0 : 1;
        }
        size_t linesWithSectors = 0;
        for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
            linesWithSectors += RightSideHasSector(line) || LeftSideHasSector(line) ? 1 : 0;
        }
        switch (mode) {
        case 'V':
            EXPECT_EQ(Selection.count, LevelData.VertexCount);
            break;
        case 'L':
            EXPECT_EQ(Selection.count, LevelData.LineDefCount);
            break;
        case 'S':
            EXPECT_EQ(SectorSelection.count, sectorsWithLines);
            EXPECT_EQ(Selection.count, linesWithSectors);
            break;
        default:
            EXPECT_EQ(Selection.count, LevelData.ThingCount);
            break;
        }
    }
    ObjectListClear(Selection);
    ObjectListClear(SectorSelection);
}

} // namespace
