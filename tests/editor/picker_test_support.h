// The start the picker and panel editing tests share: the editor's screen on
// a fresh headless machine with every shipped data file, the type tables
// compiled from the freedoom main WAD of the game (which is also the main WAD
// the picture views read), and the game's first level loaded. Scripts drive
// the pickers; shots taken by a script are read back and compared.
#ifndef KALDO_TESTS_EDITOR_PICKER_TEST_SUPPORT_H
#define KALDO_TESTS_EDITOR_PICKER_TEST_SUPPORT_H

#include "../drivers/wad_tables.h"
#include "../platform/golden.h"
#include "../ui/dialog_test_support.h"
#include "editor/info_panel.h"
#include "editor/level_files.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/panel_editing.h"
#include "editor/picking.h"
#include "editor/repair_reports.h"
#include "editor/screen_layout.h"
#include "editor/thing_filter.h"
#include "editor_screen_support.h"
#include "level/editor_pictures.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/map_queries.h"
#include "level/preferences.h"
#include "level/view_state.h"
#include "platform/png_writer.h"
#include "platform/screen_image.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/menus.h"
#include "ui/panel_state.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

// The files the data tool writes that the compile below does not provide.
inline bool ShippedDataBuilt() {
    namespace fs = std::filesystem;
    for (const char* name : {"bigfont.dat", "tools.dat", "kdpic.dat", "icons.dat", "cursors.dat",
                             "palette.dat", "stypes.dat", "ltypes.dat", "KALDO.CFG"}) {
        if (!fs::exists(fs::path(KALDO_OUTPUT_DIR) / name)) {
            return false;
        }
    }
    return true;
}

class PickerScreenTest : public ::testing::Test {
  protected:
    // Skips without the game's freedoom WAD or the shipped data; else the
    // machine, the tables and the level of the game.
    void StartGame(int game) {
        namespace fs = std::filesystem;
        if (FreedoomWad(game).empty()) {
            GTEST_SKIP() << "freedoom" << game << ".wad is not installed";
        }
        if (!ShippedDataBuilt()) {
            GTEST_SKIP() << "the shipped data files are not built in " << KALDO_OUTPUT_DIR;
        }
        std::string pattern = (fs::temp_directory_path() / "kaldo_pickers_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directory(root / "KALDO");
        for (const char* name :
             {"bigfont.dat", "tools.dat", "kdpic.dat", "icons.dat", "cursors.dat", "palette.dat",
              "stypes.dat", "KALDO.CFG", "help.dat"}) {
            if (fs::exists(fs::path(KALDO_OUTPUT_DIR) / name)) {
                fs::create_symlink(fs::path(KALDO_OUTPUT_DIR) / name, root / "KALDO" / name);
            }
        }
        StartEditorScreenMachine(root);
        LoadIconImages();
        UseVirtualClock(true);
        InitHelpUnit();
        LoadCursors();
        LoadConfig();
        InitPreferences();
        InitLevelPresence();
        InitMapScreenUnits();
        InitPanelState();
        InitInfoPanel();
        NewThingAngle = 0;
        InitLevelFiles();
        InitWadWriter();
        InitRepairReports();
        ASSERT_TRUE(LoadRoundTripTables(game, root / "KALDO", "C:\\KALDO", KALDO_OUTPUT_DIR))
            << "the shipped name lists are not built";
        ASSERT_TRUE(LoadFlatList());
        ASSERT_TRUE(LoadTextureList());
        ASSERT_TRUE(LoadSectorTypes());
        LoadPatchList();
        LoadPalette();
        IwadPath = "C:\\KALDO\\MAIN.WAD";
        wadPath = IwadPath;
        levelName = game == 2 ? "MAP01" : "E1M1";
        ASSERT_TRUE(LoadLevel(wadPath, levelName)) << WadReaderMessage;
        CurrentFileName = "C:\\KALDO\\TEST.WAD";
        SetZoomLevel(0);
        ComputeScreenLayout();
        ZoomToMap();
        started = true;
    }

    void TearDown() override {
        if (!started) {
            return;
        }
        StopMapScreenMachine();
        InitScreenUnit();
        std::filesystem::remove_all(root);
    }

    // The map of the mode with the objects selected, the mode's panel laid
    // out and filled, the marks cleared: the screen as the main loop leaves it.
    void ShowMode(char mode, const std::vector<void*>& objects) {
        EditMode = mode;
        ObjectList& list = mode == 'S' ? SectorSelection : Selection;
        for (void* object : objects) {
            ObjectListAppend(list, object);
        }
        if (mode == 'S') {
            SelectLinesOfSelectedSectors();
        }
        DrawScreenFrame();
        DrawGridSnapStatus();
        ShowFileName(CurrentFileName);
        DrawToolButton(int(std::string("VLST").find(mode)) + 1, true);
        RedrawMap(mode);
        HideMouse();
        HighlightSelection(mode);
        ClearPanel();
        LayoutModePanel(mode);
        FillPanel();
        ShowChangeMarks(true);
        ShowMouse();
    }

    std::vector<const Sector*> SelectedSectors() {
        std::vector<const Sector*> sectors;
        for (ObjectListNode* node = SectorSelection.head; node != nullptr; node = node->next) {
            sectors.push_back(static_cast<const Sector*>(node->item));
        }
        return sectors;
    }

    // Runs the script as the user's input for what follows.
    void Script(const std::string& text) { StartDialogScript(text); }

    // A host path for a shot of the script.
    std::string ShotPath(const std::string& name) { return (root / (name + ".png")).string(); }

    // The shot the script took, cut to the rectangle, against its golden image.
    void ExpectShotMatches(const std::string& name, int x1, int y1, int x2, int y2) {
        std::vector<uint32_t> rgb;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(ReadPng(ShotPath(name), rgb, width, height)) << "no shot " << name;
        std::filesystem::create_directories(std::string(KALDO_BUILD_DIR) + "/tests");
        WritePng(std::string(KALDO_BUILD_DIR) + "/tests/" + name + ".png", rgb, width, height);
        ExpectMatchesGolden(name, CropImage(rgb, width, x1, y1, x2 - x1 + 1, y2 - y1 + 1),
                            x2 - x1 + 1, y2 - y1 + 1);
    }

    // The shot as taken, kept beside the test program for a look.
    bool KeepShot(const std::string& name, std::vector<uint32_t>& rgb, int& width, int& height) {
        if (!ReadPng(ShotPath(name), rgb, width, height)) {
            return false;
        }
        std::filesystem::create_directories(std::string(KALDO_BUILD_DIR) + "/tests");
        return WritePng(std::string(KALDO_BUILD_DIR) + "/tests/" + name + ".png", rgb, width,
                        height);
    }

    std::filesystem::path root;
    std::string wadPath;
    std::string levelName;
    bool started = false;
};

// The nth record of a list (1-based).
template <typename Record> Record* NthRecord(Record* head, int n) {
    Record* record = head;
    for (int k = 1; k < n && record != nullptr; k++) {
        record = record->next;
    }
    return record;
}

// The map window's centre (the picker windows stand around it).
inline int MapCentreX() {
    return (MapAreaRect.x1 + MapAreaRect.x2) / 2;
}
inline int MapCentreY() {
    return (MapAreaRect.y1 + MapAreaRect.y2) / 2;
}

#endif
