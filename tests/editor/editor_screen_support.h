// The start every editor screen test shares: C: on the build folder, the
// shipped font, tool pictures and logo loaded, and a fresh 640x480 machine
// with an empty script; the units of the map screen started on it, and the
// whole of it stopped again.
#ifndef KALDO_TESTS_EDITOR_EDITOR_SCREEN_SUPPORT_H
#define KALDO_TESTS_EDITOR_EDITOR_SCREEN_SUPPORT_H

#include "../ui/dialog_test_support.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/thing_filter.h"
#include "level/editor_pictures.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/type_tables.h"
#include "level/view_state.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "ui/graph_screen.h"
#include "ui/menus.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// The shipped picture file the editor screen needs that is not built, or ""
// when all are there.
inline std::string MissingShippedPicture() {
    std::filesystem::path output(KALDO_OUTPUT_DIR);
    for (const char* name : {"bigfont.dat", "tools.dat", "kdpic.dat"}) {
        if (!std::filesystem::exists(output / name)) {
            return (output / name).string();
        }
    }
    return "";
}

// Drive C: on drive_c, whose KALDO folder holds the shipped data.
inline void StartEditorScreenMachine(const std::filesystem::path& drive_c) {
    setenv("KALDO_DRIVES", ("C=" + drive_c.string()).c_str(), 1);
    InitDos();
    InitKaldoIni();
    KaldoPath = "C:\\KALDO";
    InitEditorPictures();
    LoadBigFont();
    LoadToolImages();
    LoadLogoImage();
    StartDialogMachine(true);
    StartDialogScript("");
    InitScreenUnit();
    InitGraphScreen();
    InitKaldoConfig();
}
// The units below the map screen, from the view to picking, on an empty level.
inline void InitMapScreenUnits() {
    InitViewState();
    InitMapView();
    InitObjectLists();
    InitMenuUnit();
    ResetLevel();
    InitScreenLayout();
    InitThingFilter();
    InitMapDrawing();
    InitPicking();
}

// Undoes a map screen test's start: the selections the test filled emptied,
// the menus and the level freed, the backend closed, the pictures, type
// tables and drives back to their start.
inline void StopMapScreenMachine() {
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

// The fixture the editor screen tests build on: skipped when the shipped
// pictures are not built, else the machine above started. A derived SetUp
// calls this one first and returns when IsSkipped().
class EditorScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string missing = MissingShippedPicture();
        if (!missing.empty()) {
            GTEST_SKIP() << "the shipped " << missing << " is not built";
        }
        StartEditorScreenMachine(std::filesystem::path(KALDO_OUTPUT_DIR).parent_path());
    }
};

#endif
