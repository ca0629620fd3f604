// Shared set-up of the menu, dialog control and file selector tests: the
// 640x480 screen with the shipped bitmap font, a light grey screen to draw
// on, scripted mouse and keys, screen copies and screenshots.
#ifndef KALDO_TESTS_UI_GRAPHICS_DIALOG_TEST_SUPPORT_H
#define KALDO_TESTS_UI_GRAPHICS_DIALOG_TEST_SUPPORT_H

#include "dialog_test_support.h"
#include "level/editor_pictures.h"
#include "level/kaldo_ini.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/video.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/layout_state.h"
#include "ui/saved_regions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The 640x480 screen's planes, for byte-for-byte comparisons.
inline std::vector<uint8_t> ScreenPlanesCopy() {
    return std::vector<uint8_t>(&GraphPlanes[0][0], &GraphPlanes[0][0] + sizeof(GraphPlanes));
}

// A left click at screen pixel (x, y), each step seen by its own event.
inline std::string ScriptClick(int x, int y) {
    return "wait 50\nmove " + std::to_string(x) + " " + std::to_string(y) +
           "\ndown left\nwait 50\nup left\nwait 50\n";
}

// A script line that saves a screenshot into the build folder's tests directory.
inline std::string ScriptShot(const std::string& name) {
    return "shot " + std::string(KALDO_BUILD_DIR) + "/tests/" + name + "\n";
}

// The light grey editor screen with the shipped font; C: is the build folder.
class GraphicsDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::path output(KALDO_OUTPUT_DIR);
        if (!std::filesystem::exists(output / "bigfont.dat")) {
            GTEST_SKIP() << "the shipped bigfont.dat is not built in " << output;
        }
        std::filesystem::create_directories(std::string(KALDO_BUILD_DIR) + "/tests");
        setenv("KALDO_DRIVES", ("C=" + output.parent_path().string()).c_str(), 1);
        InitDos();
        InitKaldoIni();
        KaldoPath = "C:\\KALDO";
        InitEditorPictures();
        LoadBigFont();
        LoadCursors();
        StartDialogMachine(true);
        InitScreenUnit();
        InitLayoutState();
        InitHelpUnit();
        SetGraphFillColour(LightGreyColour);
        GraphBar(0, 0, 639, 479);
        SetNormalCursor();
        SetMousePosition(600, 300);
        ShowMouse();
        StartDialogScript("");
    }
    void TearDown() override {
        CloseBackend();
        InitScreenUnit();
        InitEditorPictures();
        ResetIdleHook();
        unsetenv("KALDO_DRIVES");
        InitDos();
    }
};

#endif
