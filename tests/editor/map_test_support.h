// Shared set-up of the map drawing, picking and thing filter tests: the
// editor's screen on a fresh headless machine with the shipped pictures,
// an empty level, default colours and view, and a small thing type table.
#ifndef KALDO_TESTS_EDITOR_MAP_TEST_SUPPORT_H
#define KALDO_TESTS_EDITOR_MAP_TEST_SUPPORT_H

#include "../ui/dialog_test_support.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/thing_filter.h"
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

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

class MapScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::path output(KALDO_OUTPUT_DIR);
        for (const char* name : {"bigfont.dat", "tools.dat", "kdpic.dat"}) {
            if (!std::filesystem::exists(output / name)) {
                GTEST_SKIP() << "the shipped " << name << " is not built in " << output;
            }
        }
        setenv("KALDO_DRIVES", ("C=" + output.parent_path().string()).c_str(), 1);
        InitDos();
        InitKaldoIni();
        KaldoPath = "C:\\KALDO";
        InitEditorPictures();
        LoadBigFont();
        LoadToolImages();
        LoadLogoImage();
        LoadCursors();
        StartDialogMachine(true);
        StartDialogScript("");
        InitScreenUnit();
        InitGraphScreen();
        InitKaldoConfig();
        InitPreferences();
        InitTypeTables();
        InitLevelPresence();
        InitViewState();
        InitMapView();
        InitObjectLists();
        InitMenuUnit();
        ResetLevel();
        InitScreenLayout();
        InitThingFilter();
        InitMapDrawing();
        InitPicking();
        SetZoomLevel(0);
        ComputeScreenLayout();
        LoadSmallThingTable();
        ThingViewMode = 2;
    }
    void TearDown() override {
        // The tests fill each selection with nodes of its own.
        for (ObjectList* list : {&Selection, &SectorSelection, &SavedVertexSelection,
                                 &SavedLineSelection, &SavedThingSelection}) {
            ObjectListClear(*list);
        }
        FreeMenus();
        FreeLevel();
        ResetLevel();
        CloseBackend();
        InitEditorPictures();
        InitTypeTables();
        unsetenv("KALDO_DRIVES");
        InitDos();
    }
};

#endif
