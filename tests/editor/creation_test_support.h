// Shared set-up of the creation mode and sector definition tests: the
// editor's screen at zoom 1 centred on the origin with snap 8, scripted
// CTRL-held input, and what the map hint and novice text were while a mode
// ran (seen from the idle hook).
#ifndef KALDO_TESTS_EDITOR_CREATION_TEST_SUPPORT_H
#define KALDO_TESTS_EDITOR_CREATION_TEST_SUPPORT_H

#include "editor/creation_modes.h"
#include "editor/info_panel.h"
#include "editor/sector_definition.h"
#include "editor/selection_ops.h"
#include "level/map_queries.h"
#include "map_test_support.h"
#include "ui/panel_state.h"

#include <gtest/gtest.h>

#include <string>

inline std::string SeenHint;    // MapHint while the last mode waited for input
inline std::string SeenOverlay; // MapOverlayText then
inline int SeenOverlayPixels;   // white pixels on the novice text's first row then

inline void RecordCreationTexts() {
    SeenHint = MapHint;
    SeenOverlay = MapOverlayText;
    SeenOverlayPixels = 0;
    for (int y = MapAreaRect.y1 + 1; y < MapAreaRect.y1 + 12; y++) {
        for (int x = MapAreaRect.x1 + 5; x < MapAreaRect.x1 + 200; x++) {
            SeenOverlayPixels += GraphGetPixel(x, y) == 15 ? 1 : 0;
        }
    }
}

// A left click on the screen pixel of map point (x, y).
inline std::string ClickMap(int x, int y) {
    int sx = 0;
    int sy = 0;
    MapToScreen(x, y, sx, sy);
    return ScriptClickAt(sx + MapAreaRect.x1, sy + MapAreaRect.y1);
}

class CreationTest : public MapScreenTest {
  protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        InitSelectionOps();
        InitInfoPanel();
        InitPanelState();
        ClearLevelModified();
        UseGrid = false;
        UseSnap = true;
        SnapSize = 8;
        MapOverlayText = "before";
    }
    void TearDown() override {
        ObjectList* parked = EditMode == 'V'   ? &SavedVertexSelection
                             : EditMode == 'L' ? &SavedLineSelection
                             : EditMode == 'T' ? &SavedThingSelection
                                               : nullptr;
        if (parked != nullptr) {
            ObjectListInit(*parked);
        }
        ResetIdleHook();
        MapScreenTest::TearDown();
    }
    // Presses CTRL, runs the mode on the clicks, releases CTRL.
    void RunCreation(const std::string& clicks, void (*mode)()) {
        SeenHint = "unseen";
        SeenOverlay = "unseen";
        StartDialogScript("move 300 200\nwait 50\nctrl on\nwait 50\n" + clicks +
                          "ctrl off\nwait 50\n");
        while (NextEvent() != "KeyFlags") {
        }
        SetIdleHook(RecordCreationTexts);
        mode();
        ResetIdleHook();
        FinishDialogScript();
        EXPECT_TRUE(HeadlessScriptDone());
        // Whatever the mode made or took back, every line stays playable.
        EXPECT_EQ(LinesLackingRightSide(), "");
    }
};

#endif
