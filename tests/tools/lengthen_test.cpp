// The Lengthen tool driven by scripted keys on small levels built here: the
// chosen end and both ends moving, Shift steps, refused moves, accepting and
// cancelling, the refusal of a wrong selection, and shots of the preview.
#include "tools/lengthen.h"

#include "ui/input_events.h"
#include "ui/saved_regions.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LengthenTest : public ToolMapTest {
  protected:
    void SetUp() override { SetUpTool(50, 50); }
    // The line (0, 0) -> (length, 0) with a line up from each end and one apart.
    void BuildLevel(int16_t length) {
        Sector* room = CreateSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0);
        s = CreateVertex(0, 0);
        e = CreateVertex(length, 0);
        up1 = CreateVertex(0, 100);
        up2 = CreateVertex(length, 100);
        Vertex* apart1 = CreateVertex(300, 300);
        Vertex* apart2 = CreateVertex(400, 300);
        auto side = [room] { return CreateSideDef(0, 0, "-", "-", "STARTAN3", room); };
        CreateLineDef(up1, s, 1, 1, 0, side(), nullptr);
        line = CreateLineDef(s, e, 1, 1, 0, side(), nullptr);
        CreateLineDef(e, up2, 1, 1, 0, side(), nullptr);
        CreateLineDef(apart1, apart2, 1, 1, 0, side(), nullptr);
        ObjectListAppend(Selection, line);
    }
    void Run(const std::string& script) {
        StartDialogScript(script);
        LengthenLine();
        FinishDialogScript();
        EXPECT_TRUE(HeadlessScriptDone());
    }
    Vertex* s = nullptr;
    Vertex* e = nullptr;
    Vertex* up1 = nullptr;
    Vertex* up2 = nullptr;
    LineDef* line = nullptr;
};

TEST_F(LengthenTest, KeysMoveTheChosenEndOrBothAndEnterKeepsTheResult) {
    struct Case {
        const char* script;
        int16_t length; // of the line at the start
        int16_t sx, ex; // x of its ends afterwards (y stays 0)
        bool modified;
    };
    const Case cases[] = {
        {"key RIGHT\nkey ENTER", 100, 0, 101, true},
        {"key LEFT\nkey ENTER", 100, 0, 99, true},
        {"shift on\nkey RIGHT\nshift off\nkey ENTER", 100, 0, 108, true},
        {"shift on\nkey LEFT\nshift off\nkey ENTER", 100, 0, 92, true},
        {"key UP\nkey DOWN\nkey ENTER", 100, 0, 100, true},
        {"key SPACE\nkey LEFT\nkey ENTER", 100, -1, 100, true},
        {"key SPACE\nkey SPACE\nkey RIGHT\nkey ENTER", 100, 0, 101, true},
        {"key +\nkey ENTER", 100, -1, 101, true},
        {"shift on\nkey +\nshift off\nkey ENTER", 100, -8, 108, true},
        {"key -\nkey NUM-\nkey ENTER", 100, 2, 98, true},
        {"key RIGHT\nkey RIGHT\nkey ESC", 100, 0, 100, false},
        // Too short or too long: a click, the move is ignored.
        {"key LEFT\nkey -\nkey ENTER", 1, 0, 1, true},
        {"shift on\nkey +\nshift off\nkey ENTER", 1020, 0, 1020, true},
        {"key +\nkey ENTER", 1020, -1, 1021, true},
        {"key RIGHT\nwait 50\ndown left\nwait 50\nup left\nwait 50", 100, 0, 101, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ObjectListClear(Selection);
        FreeLevel();
        ResetLevel();
        ClearLevelModified();
        BuildLevel(c.length);
        Run(c.script);
        EXPECT_EQ(s->x, c.sx);
        EXPECT_EQ(e->x, c.ex);
        EXPECT_EQ(s->y, 0);
        EXPECT_EQ(e->y, 0);
        // The attached lines keep their other ends; the selection stays.
        EXPECT_EQ(up1->x, 0);
        EXPECT_EQ(up2->x, c.length);
        EXPECT_EQ(LevelModified, c.modified);
        EXPECT_EQ(Selection.count, 1);
    }
}

TEST_F(LengthenTest, ADiagonalLineGrowsAlongItself) {
    BuildLevel(100);
    e->x = 30;
    e->y = 40; // length 50
    Run("key UP\nkey UP\nkey RIGHT\nkey ENTER");
    EXPECT_EQ(e->x, 32); // 53 along (0.6, 0.8): 31.8, 42.4
    EXPECT_EQ(e->y, 42);
}

TEST_F(LengthenTest, MoveEndPointRefusesLengthsOutOfRange) {
    WorkPoint out{7, 7};
    EXPECT_FALSE(MoveEndPoint({0, 0}, {1, 0}, 1, -1, 1, out));
    EXPECT_FALSE(MoveEndPoint({0, 0}, {1020, 0}, 1020, 2, 2, out));
    EXPECT_EQ(out.x, 7);
    EXPECT_TRUE(MoveEndPoint({0, 0}, {0, 10}, 10, 3, 1, out));
    EXPECT_DOUBLE_EQ(out.x, 0);
    EXPECT_DOUBLE_EQ(out.y, 13);
}

TEST_F(LengthenTest, PreviewShowsTheMovedEndAndAttachedLines) {
    BuildLevel(100);
    Preferences.switches[NoviceMode] = 1;
    Run("shift on\nkey RIGHT\nkey RIGHT\nshift off\nwait 50\n" + ShotLine("lengthen_preview.png") +
        "key ESC");
    EXPECT_EQ(e->x, 100);
    // The map is drawn again afterwards: the line where it was, no preview left.
    EXPECT_EQ(PixelAtMap(112, 0), 0);
    EXPECT_NE(PixelAtMap(50, 0), 0);
}

// The overlay text each wait of the tool saw.
std::vector<std::string> OverlayTextsSeen;
void RecordOverlayText() {
    OverlayTextsSeen.push_back(MapOverlayText);
}

// The novice instruction of the mode gives way to the tool's own lines while
// it runs (lengthen_overlay.png) and comes back afterwards.
TEST_F(LengthenTest, TheOverlayTextIsEmptiedAndPutBack) {
    BuildLevel(100);
    Preferences.switches[NoviceMode] = 1;
    MapOverlayText = "Hold [CTRL] to create vertices";
    OverlayTextsSeen.clear();
    SetIdleHook(RecordOverlayText);
    Run("wait 50\n" + ShotLine("lengthen_overlay.png") + "key ESC");
    SetIdleHook(IdleNoOp);
    ASSERT_FALSE(OverlayTextsSeen.empty());
    for (const std::string& text : OverlayTextsSeen) {
        EXPECT_EQ(text, "");
    }
    EXPECT_EQ(MapOverlayText, "Hold [CTRL] to create vertices");
    MapOverlayText = "";
}

TEST_F(LengthenTest, TwoSelectedLinesAreRefused) {
    BuildLevel(100);
    ObjectListAppend(Selection, line->next);
    Run("wait 50\n" + ShotLine("lengthen_two_lines.png") + "key ENTER");
    EXPECT_EQ(e->x, 100);
    EXPECT_FALSE(LevelModified);
}

} // namespace
