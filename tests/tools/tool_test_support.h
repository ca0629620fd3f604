// Shared set-up of the construction tool tests: the editor's screen in line
// mode at zoom step 2 without grid, centred where the test's level lies, and
// screenshots taken from a script.
#ifndef KALDO_TESTS_TOOLS_TOOL_TEST_SUPPORT_H
#define KALDO_TESTS_TOOLS_TOOL_TEST_SUPPORT_H

#include "../editor/map_test_support.h"

#include <string>

// A script line that saves a screenshot into the build folder's tests directory.
inline std::string ShotLine(const std::string& name) {
    return "shot " + std::string(KALDO_BUILD_DIR) + "/tests/" + name + "\n";
}

class ToolMapTest : public MapScreenTest {
  protected:
    // Line mode, the view centred on (x, y) at zoom step 2, no grid.
    void SetUpTool(int16_t x, int16_t y) {
        MapScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        EditMode = 'L';
        ViewCenterX = x;
        ViewCenterY = y;
        SetZoomLevel(2);
        UseGrid = false;
    }
    // Every line a tool built or changed stays playable.
    void TearDown() override {
        EXPECT_EQ(LinesLackingRightSide(), "");
        MapScreenTest::TearDown();
    }
};

#endif
