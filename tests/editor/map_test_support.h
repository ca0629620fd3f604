// Shared set-up of the map drawing, picking and thing filter tests: the
// editor's screen on a fresh headless machine with the shipped pictures,
// an empty level, default colours and view, and a small thing type table.
#ifndef KALDO_TESTS_EDITOR_MAP_TEST_SUPPORT_H
#define KALDO_TESTS_EDITOR_MAP_TEST_SUPPORT_H

#include "../ui/dialog_test_support.h"
#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/thing_filter.h"
#include "editor_screen_support.h"
#include "level/editor_pictures.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/preferences.h"
#include "level/type_tables.h"
#include "level/view_state.h"
#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "platform/screen_image.h"
#include "ui/graph_screen.h"
#include "ui/layout_state.h"
#include "ui/menus.h"
#include "ui/message_boxes.h"
#include "ui/panel_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Thing types 1..7 of the small table: one per category 1..6, then a second
// monster; type 2 (a monster) has radius 20, type 5 (scenery) radius 0.
inline void LoadSmallThingTable() {
    const uint8_t categories[] = {0, 1, 2, 3, 4, 5, 6, 2};
    const uint8_t radii[] = {0, 16, 20, 20, 20, 0, 16, 30};
    for (int k = 1; k <= 7; k++) {
        ThingTypeTable[size_t(k)].name = "Type " + std::to_string(k);
        ThingTypeTable[size_t(k)].number = int16_t(k);
        ThingTypeTable[size_t(k)].category = categories[k];
        ThingTypeTable[size_t(k)].radius = radii[k];
    }
    ThingTypeCount = 7;
}

// A screenshot of the whole screen into the build folder's tests directory.
inline void SaveMapShot(const std::string& name) {
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    RenderScreen(rgb, width, height);
    std::filesystem::create_directories(std::string(KALDO_BUILD_DIR) + "/tests");
    EXPECT_TRUE(WritePng(std::string(KALDO_BUILD_DIR) + "/tests/" + name, rgb, width, height));
}

// A left click at screen pixel (x, y), each step seen by its own event.
inline std::string ScriptClickAt(int x, int y) {
    return "wait 50\nmove " + std::to_string(x) + " " + std::to_string(y) +
           "\ndown left\nwait 50\nup left\nwait 50\n";
}

// Two rooms side by side, (0, 0)-(128, 256) sector 1 and (128, 0)-(256, 256)
// sector 2, split by the two-sided line 3 from (128, 256) down to (128, 0)
// whose right side faces sector 1; every line's right side faces inward.
// Things: a player start, a monster facing north-east, a weapon and scenery.
struct TwoRooms {
    Vertex* vertices[6]; // a (0, 0), b (128, 0), c (256, 0), d (256, 256), e (128, 256), f (0, 256)
    LineDef* lines[7];   // a-f, f-e, e-b (two-sided), b-a, e-d, d-c, c-b
    Sector* left;
    Sector* right;
    Thing* things[4]; // type 1 at (64, 64), 2 at (192, 192), 3 at (192, 64), 5 at (64, 192)
};

inline TwoRooms BuildTwoRooms() {
    TwoRooms r{};
    const int16_t points[6][2] = {{0, 0}, {128, 0}, {256, 0}, {256, 256}, {128, 256}, {0, 256}};
    for (int k = 0; k < 6; k++) {
        r.vertices[k] = CreateVertex(points[k][0], points[k][1]);
    }
    r.left = CreateSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0);
    r.right = CreateSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0);
    const int ends[7][2] = {{0, 5}, {5, 4}, {4, 1}, {1, 0}, {4, 3}, {3, 2}, {2, 1}};
    for (int k = 0; k < 7; k++) {
        Sector* front = k < 4 ? r.left : r.right;
        SideDef* right = CreateSideDef(0, 0, "-", "-", "STARTAN3", front);
        SideDef* left = k == 2 ? CreateSideDef(0, 0, "-", "-", "-", r.right) : nullptr;
        r.lines[k] = CreateLineDef(r.vertices[ends[k][0]], r.vertices[ends[k][1]],
                                   uint16_t(k == 2 ? 4 : 1), 1, 0, right, left);
    }
    r.things[0] = CreateThing(64, 64, 90, 1, 7);
    r.things[1] = CreateThing(192, 192, 45, 2, 7);
    r.things[2] = CreateThing(192, 64, 0, 3, 7);
    r.things[3] = CreateThing(64, 192, 270, 5, 7);
    return r;
}

// The colour on screen at a map point; -1 when it lies off the screen range.
inline int PixelAtMap(int x, int y) {
    int sx = 0;
    int sy = 0;
    if (!MapToScreen(x, y, sx, sy)) {
        return -1;
    }
    return GraphGetPixel(sx + MapAreaRect.x1 + 1, sy + MapAreaRect.y1 + 1);
}

// The colour at an offset in pixels from the screen point of a map point.
inline int PixelNearMap(int x, int y, int dx, int dy) {
    int sx = 0;
    int sy = 0;
    MapToScreen(x, y, sx, sy);
    return GraphGetPixel(sx + MapAreaRect.x1 + 1 + dx, sy + MapAreaRect.y1 + 1 + dy);
}

// Pixels inside the map window that are not the background.
inline int DrawnMapPixels() {
    int count = 0;
    for (int y = MapAreaRect.y1 + 1; y < MapAreaRect.y2; y++) {
        for (int x = MapAreaRect.x1 + 1; x < MapAreaRect.x2; x++) {
            count += GraphGetPixel(x, y) != 0 ? 1 : 0;
        }
    }
    return count;
}

// The first line of the level from (x1, y1) to (x2, y2), or nullptr.
inline LineDef* LineFromTo(int x1, int y1, int x2, int y2) {
    for (LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        if (l->startVertex->x == x1 && l->startVertex->y == y1 && l->endVertex->x == x2 &&
            l->endVertex->y == y2) {
            return l;
        }
    }
    return nullptr;
}

// The lines the game cannot take as they stand: a left side without a right
// one, or the only sectored side on the left. Each as "#number (x1,y1)-(x2,y2)",
// one a line; empty when there is none.
inline std::string LinesLackingRightSide() {
    std::string found;
    for (const LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        bool rightSector = l->rightSide != nullptr && l->rightSide->sector != nullptr;
        bool leftSector = l->leftSide != nullptr && l->leftSide->sector != nullptr;
        if ((l->leftSide != nullptr && l->rightSide == nullptr) || (leftSector && !rightSector)) {
            found += "#" + std::to_string(l->number) + " (" + std::to_string(l->startVertex->x) +
                     "," + std::to_string(l->startVertex->y) + ")-(" +
                     std::to_string(l->endVertex->x) + "," + std::to_string(l->endVertex->y) +
                     ")\n";
        }
    }
    return found;
}

// A fresh folder beside the shipped data for the running test, named from
// the prefix and the test's name so that tests running side by side never
// share one; returns its DOS name.
inline std::string MakeTestFolder(const std::string& prefix, std::filesystem::path& folder) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string dos = prefix + std::to_string(std::hash<std::string>{}(name) % 1000000);
    folder = std::filesystem::path(KALDO_OUTPUT_DIR).parent_path() / dos;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return dos;
}

class MapScreenTest : public EditorScreenTest {
  protected:
    void SetUp() override {
        EditorScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        LoadCursors();
        LoadConfig();
        InitPreferences();
        InitTypeTables();
        InitLevelPresence();
        InitMapScreenUnits();
        SetZoomLevel(0);
        ComputeScreenLayout();
        LoadSmallThingTable();
        ThingViewMode = 2;
    }
    // The info panel on this screen with the shipped icons, and a line type
    // table of a normal line and a door named door_name as type 1; skips the
    // test when icons.dat is not built, so the caller checks IsSkipped().
    void StartInfoPanel(const char* door_name) {
        if (!std::filesystem::exists(std::filesystem::path(KALDO_OUTPUT_DIR) / "icons.dat")) {
            GTEST_SKIP() << "the shipped icons.dat is not built in " << KALDO_OUTPUT_DIR;
        }
        LoadIconImages();
        InitPanelState();
        InitInfoPanel();
        LineTypeTable[1] = {"-- Normal", 0};
        LineTypeTable[2] = {door_name, 1};
        LineTypeCount = 2;
    }
    void TearDown() override { StopMapScreenMachine(); }
};

#endif
