// The info panel edited through the running editor's main loop on freedoom2
// MAP01: the left button in the panel reaches the panel editor, and "Set"
// writes the typed tag to every selected line; a click in the panel with
// nothing selected does nothing.
#include "editor/edit_modes.h"
#include "editor/info_panel.h"
#include "editor/screen_layout.h"
#include "program/main_loop.h"
#include "program_test_support.h"
#include "ui/graph_screen.h"
#include "ui/layout_state.h"
#include "ui/panel_state.h"

namespace {

class PanelProgramTest : public EditorProgramTest {
  protected:
    static std::string ClickAt(int x, int y) {
        return "move " + std::to_string(x) + " " + std::to_string(y) +
               "\nwait 20\ndown left\nwait 20\nup left\nwait 20\n";
    }
    static std::string ClickControl(int control) {
        const Rect& b = PanelControls[control].Bounds;
        return ClickAt((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
    }
    // Hands every event of the script to the main loop until its closing ALT-X.
    void RunLoop(const std::string& script) {
        Script(script + "key ALT-X\nwait 3600000\n");
        for (InputEvent event = NextEvent(); event != "ALT-X"; event = NextEvent()) {
            HandleMainLoopEvent(event);
        }
    }
};

TEST_F(PanelProgramTest, TypedTagReachesEverySelectedLine) {
    if (!started_) {
        return;
    }
    SetEditMode('L');
    LineDef* first = LevelData.LineDefHead;
    LineDef* second = first->next;
    ObjectListAppend(Selection, first);
    ObjectListAppend(Selection, second);
    HideMouse();
    FillPanel();
    ShowChangeMarks(true);
    ShowMouse();
    const Rect& set = PanelApplyButton;
    RunLoop(ClickControl(12) + "type 42\nkey ENTER\nwait 20\n" +
            ClickAt((set.x1 + set.x2) / 2, (set.y1 + set.y2) / 2));
    EXPECT_EQ(first->tag, 42);
    EXPECT_EQ(second->tag, 42);
    EXPECT_EQ(PanelControls[12].Marked, 1);
    EXPECT_TRUE(LevelModified);
    EXPECT_FALSE(ErrorToneSounded());
}

TEST_F(PanelProgramTest, ClickWithNothingSelectedDoesNothing) {
    if (!started_) {
        return;
    }
    SetEditMode('L');
    ClearSelection();
    int16_t tag = LevelData.LineDefHead->tag;
    RunLoop(ClickControl(12) + "type 42\nkey ENTER\nwait 20\n");
    EXPECT_EQ(LevelData.LineDefHead->tag, tag);
    EXPECT_FALSE(LevelModified);
}

} // namespace
