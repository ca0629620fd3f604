// Shared set-up of the drag, selection and clipboard tests: the editor's
// screen with the info panel, the two rooms of map_test_support at zoom 1
// centred on (128, 128) without grid or snap, a door type in the line type
// table, and scripts that press the left button on a map point before the
// command under test runs, as the main loop does.
#ifndef KALDO_TESTS_EDITOR_MOUSE_COMMAND_SUPPORT_H
#define KALDO_TESTS_EDITOR_MOUSE_COMMAND_SUPPORT_H

#include "editor/edit_modes.h"
#include "editor/info_panel.h"
#include "editor/level_files.h"
#include "level/copy_buffers.h"
#include "level/wad_reader.h"
#include "map_test_support.h"
#include "platform/speaker.h"
#include "tests/drivers/wad_tables.h"
#include "ui/graph_screen.h"
#include "ui/panel_state.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// The screen pixel that ScreenToMap takes to map point (x, y) at the view in force.
inline int ScreenXOf(int x) {
    return MapAreaRect.x1 + MapAreaHalfWidth + int(std::lround((x - ViewCenterX) * Zoom));
}
inline int ScreenYOf(int y) {
    return MapAreaRect.y1 + MapAreaHalfHeight - int(std::lround((y - ViewCenterY) * Zoom));
}

// A script line moving the mouse onto map point (x, y), then a pause.
inline std::string MoveToMap(int x, int y) {
    return "move " + std::to_string(ScreenXOf(x)) + " " + std::to_string(ScreenYOf(y)) +
           "\nwait 50\n";
}

// The map window's pixels, for comparing the map before and after.
inline std::vector<uint8_t> MapWindowPixels() {
    std::vector<uint8_t> pixels;
    for (int y = MapAreaRect.y1 + 1; y < MapAreaRect.y2; y++) {
        for (int x = MapAreaRect.x1 + 1; x < MapAreaRect.x2; x++) {
            pixels.push_back(uint8_t(GraphGetPixel(x, y)));
        }
    }
    return pixels;
}

// Error tones (1000 Hz) in the speaker's log.
inline int ErrorTones() {
    int count = 0;
    for (const SpeakerTone& tone : SpeakerTones) {
        count += tone.hertz == 1000 ? 1 : 0;
    }
    return count;
}

// x, y of every vertex and thing of the level, in list order.
inline std::vector<int> LevelPoints() {
    std::vector<int> points;
    for (const Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        points.push_back(v->x);
        points.push_back(v->y);
    }
    for (const Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
        points.push_back(t->x);
        points.push_back(t->y);
    }
    return points;
}

class MouseCommandTest : public MapScreenTest {
  protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        StartInfoPanel("D1D Door");
        if (IsSkipped()) {
            return;
        }
        InitEditModes();
        InitCopyBuffers();
        ViewCenterX = 128;
        ViewCenterY = 128;
        UseGrid = false;
        UseSnap = false;
        ShowPlaceMarks = false;
        ShowSideMarks = false;
        Preferences.switches[AutoSnapOnDrag] = 0;
        rooms = BuildTwoRooms();
    }
    void TearDown() override {
        FreeCopyBuffers();
        MapScreenTest::TearDown();
    }

    // The screen of the edit mode as the mode switch leaves it, with the
    // hover highlight of hover (when not nullptr) as the main loop draws it.
    void ShowMode(char mode, void* hover = nullptr) {
        EditMode = mode;
        RedrawMap(mode);
        HighlightSelection(mode);
        ClearPanel();
        LayoutModePanel(mode);
        FillPanel();
        ShowChangeMarks(true);
        HoverObject = hover;
        HighlightHoverObject(mode, hover, nullptr);
    }

    // Selects in the list of the edit mode (a sector with its lines).
    void Select(void* item) {
        if (EditMode == 'S') {
            ObjectListAppend(SectorSelection, item);
            SelectLinesOfSector(static_cast<Sector*>(item));
        } else {
            ObjectListAppend(Selection, item);
        }
    }

    // Presses the left button on map point (x, y) with hover as HoverObject,
    // runs command once the press has arrived, as the main loop does, with
    // idle as the idle hook while it runs (when given), then lets the rest
    // of the script run.
    void RunPressed(int x, int y, void* hover, const std::string& rest, void (*command)(),
                    IdleRoutine idle = nullptr) {
        StartDialogScript(MoveToMap(x, y) + "down left\nwait 50\n" + rest);
        while (NextEvent() != "MLeft") {
        }
        HoverObject = hover;
        if (idle != nullptr) {
            SetIdleHook(idle);
        }
        command();
        SetIdleHook(IdleNoOp);
        FinishDialogScript();
        EXPECT_TRUE(HeadlessScriptDone());
    }

    TwoRooms rooms{};
};

// Freedoom II's first level loaded through the WAD reader, with the game's
// tables; false when freedoom2.wad is not installed.
inline bool LoadFreedoom2Map01(const std::string& scratchName) {
    namespace fs = std::filesystem;
    if (FreedoomWad(2).empty()) {
        return false;
    }
    fs::path scratch = fs::path(KALDO_BUILD_DIR) / "tests" / scratchName;
    fs::remove_all(scratch);
    fs::create_directories(scratch / "KALDO");
    fs::create_symlink(FreedoomWad(2), scratch / "DOOM2.WAD");
    setenv("KALDO_DRIVES", ("C=" + scratch.string()).c_str(), 1);
    InitDos();
    LoadRoundTripTables(2, scratch / "KALDO", "C:\\KALDO", KALDO_OUTPUT_DIR);
    InitLevelFiles();
    ObjectListClear(Selection);
    FreeLevel();
    ResetLevel();
    return LoadLevel("C:\\DOOM2.WAD", "MAP01");
}

#endif
