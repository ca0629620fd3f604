// The resize and rotate tool driven by scripted keys on small levels built
// here: scaling and turning the vertices, lines, sectors with their things
// and things of each mode, accepting and cancelling, the 5000-unit and
// map-range refusals, Shift's finer steps, and the refusals of too small a
// selection.
#include "tools/resize_rotate.h"

#include "level/map_queries.h"
#include "platform/speaker.h"
#include "ui/graph_screen.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each key followed by a short wait, so that the tool's flush after each
// event drops nothing the script meant.
std::string Keys(const std::vector<std::string>& keys) {
    // Entries starting with "shift" are script commands and pass through as they are. Other
    // entries become a key press with its wait, so Shift changes state without a pause of its own.
    std::string script;
    for (const std::string& key : keys) {
        script += key.rfind("shift", 0) == 0 ? key + "\n" : "key " + key + "\nwait 150\n";
    }
    return script;
}

// Fixture for the tool's tests. The point (50, 0) given to the setup is the midpoint of the 0 to
// 100 pair that TwoVertices builds in most tests.
class ResizeRotateTest : public ToolMapTest {
  protected:
    void SetUp() override {
        SetUpTool(50, 0);
        // A skip raised in the helper only returns from the helper, so this function has to stop
        // by itself.
        if (IsSkipped()) {
            return;
        }
        EditMode = 'V';
        ClearLevelModified();
    }
    // The script has to be started before the command, which takes its keys from it. The last
    // check catches a script that was not played to its end.
    void Run(const std::string& script) {
        StartDialogScript(script);
        RotateSizeCommand();
        FinishDialogScript();
        EXPECT_TRUE(HeadlessScriptDone());
    }
    // Two selected vertices at (x1, 0) and (x2, 0).
    void TwoVertices(int16_t x1, int16_t x2) {
        p = CreateVertex(x1, 0);
        q = CreateVertex(x2, 0);
        ObjectListAppend(Selection, p);
        ObjectListAppend(Selection, q);
    }
    Vertex* p = nullptr;
    Vertex* q = nullptr;
};

TEST_F(ResizeRotateTest, KeysScaleAndTurnAboutTheBoxCentre) {
    struct Case {
        std::vector<std::string> keys;
        int16_t px, py, qx, qy;
        // Accepting sets the flag even when nothing moved, as the MLeft case shows; ESC leaves it
        // clear.
        bool modified;
    };
    // RIGHT multiplies the scale by 1.05 and LEFT divides by it. Three RIGHTs turn the half width
    // 50 into 57.88, giving -8 and 108 after rounding. The turning step starts at 11.25 degrees; S
    // doubles it up to 90, so a fourth S changes nothing, and A halves it. One Z at 11.25 gives 50
    // * cos = 49.04 and 50 * sin = 9.75, hence (1, -10) and (99, 10).
    const Case cases[] = {
        {{"RIGHT", "RIGHT", "RIGHT", "ENTER"}, -8, 0, 108, 0, true},
        {{"RIGHT", "RIGHT", "LEFT", "DOWN", "ESC"}, 0, 0, 100, 0, false},
        {{"LEFT", "ENTER"}, 2, 0, 98, 0, true},
        {{"+", "ENTER"}, -2, 0, 102, 0, true},
        {{"NUM-", "ENTER"}, 2, 0, 98, 0, true},
        // Shift: steps of 1.1, and ENTER and ESC wait until it is released.
        {{"shift on", "RIGHT", "ENTER", "ESC", "shift off", "ENTER"}, -5, 0, 105, 0, true},
        {{"shift on", "NUM-", "shift off", "ENTER"}, 5, 0, 95, 0, true},
        // A quarter turn anticlockwise about (50, 0) once the step is 90.
        {{"S", "S", "S", "Z", "ENTER"}, 50, -50, 50, 50, true},
        {{"S", "S", "S", "S", "X", "ENTER"}, 50, 50, 50, -50, true},
        {{"Z", "ENTER"}, 1, -10, 99, 10, true},
        // 11.25 halved to 1.40625 and no further: 50 * sin(1.40625) = 1.23.
        {{"A", "A", "A", "A", "A", "Z", "ENTER"}, 0, -1, 100, 1, true},
        {{"MLeft"}, 0, 0, 100, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        // The selection holds pointers into the level, so it is emptied before the records are
        // freed.
        ObjectListClear(Selection);
        FreeLevel();
        ResetLevel();
        ClearLevelModified();
        TwoVertices(0, 100);
        // MLeft is this table's own marker for a left click, not a key name, and only the first
        // entry is looked at.
        std::string script =
            c.keys[0] == "MLeft" ? "wait 20\ndown left\nwait 20\nup left\nwait 20" : Keys(c.keys);
        Run(script);
        EXPECT_EQ(p->x, c.px);
        EXPECT_EQ(p->y, c.py);
        EXPECT_EQ(q->x, c.qx);
        EXPECT_EQ(q->y, c.qy);
        EXPECT_EQ(LevelModified, c.modified);
        EXPECT_EQ(Selection.count, 2);
    }
}

TEST_F(ResizeRotateTest, AStepPastFiveThousandFromTheCentreClicksAndShrinkingStillWorks) {
    TwoVertices(0, 9000);
    SpeakerTones.clear();
    // 4500 -> 4725 -> 4961, then 5209 is refused; LEFT shrinks again.
    Run(Keys({"RIGHT", "RIGHT", "RIGHT", "LEFT", "ENTER"}));
    ASSERT_FALSE(SpeakerTones.empty());
    // The distance limit sounds at 2000 hertz, the map range at 1000. As this is the last tone,
    // the LEFT and ENTER that follow add no different one.
    EXPECT_EQ(SpeakerTones.back().hertz, 2000);
    // 4500 * 1.05 * 1.05 / 1.05 = 4725 from the centre 4500.
    EXPECT_EQ(p->x, -225);
    // Had the refused step still counted, LEFT would have ended at 4961 from the centre and put
    // this vertex at 9461.
    EXPECT_EQ(q->x, 9225);
}

TEST_F(ResizeRotateTest, AStepPastTheMapRangeGivesTheErrorToneAndChangesNothing) {
    ViewCenterX = 29500;
    TwoVertices(29000, 30000);
    SpeakerTones.clear();
    // The half width 500 would grow to 525 and carry the right vertex to 30025.
    Run(Keys({"RIGHT", "ENTER"}));
    ASSERT_FALSE(SpeakerTones.empty());
    EXPECT_EQ(SpeakerTones.back().hertz, 1000);
    EXPECT_EQ(p->x, 29000);
    EXPECT_EQ(q->x, 30000);
    // Turning that would carry a point past the range is refused as well.
    ObjectListClear(Selection);
    p = CreateVertex(29990, 0);
    q = CreateVertex(29990, 100);
    ObjectListAppend(Selection, p);
    ObjectListAppend(Selection, q);
    SpeakerTones.clear();
    // Three S bring the step to 90 degrees. About the centre (29990, 50), the quarter turn would
    // put the ends at x = 29940 and x = 30040.
    Run(Keys({"S", "S", "S", "Z", "ENTER"}));
    ASSERT_FALSE(SpeakerTones.empty());
    EXPECT_EQ(SpeakerTones.back().hertz, 1000);
    EXPECT_EQ(q->x, 29990);
    EXPECT_EQ(q->y, 100);
}

TEST_F(ResizeRotateTest, ALineWithOneSelectedEndStretchesFromItsFixedEnd) {
    EditMode = 'L';
    Sector* room = CreateSector(0, 128, PadName8("FLOOR4_8"), PadName8("CEIL3_5"), 160, 0, 0);
    Vertex* a = CreateVertex(0, 0);
    Vertex* b = CreateVertex(100, 0);
    Vertex* c = CreateVertex(100, 100);
    // Each call makes a new side, so the two lines share the sector but not a side record.
    auto side = [room] { return CreateSideDef(0, 0, "-", "-", "STARTAN3", room); };
    LineDef* selected = CreateLineDef(a, b, 1, 1, 0, side(), nullptr);
    CreateLineDef(b, c, 1, 1, 0, side(), nullptr);
    ObjectListAppend(Selection, selected);
    Run(Keys({"RIGHT", "ENTER"}));
    EXPECT_EQ(a->x, -2); // 50 - 52.5, half to even
    EXPECT_EQ(b->x, 102);
    // This vertex belongs only to the unselected line, so it stays while the line's other end
    // moves with b.
    EXPECT_EQ(c->x, 100);
    EXPECT_EQ(c->y, 100);
}

TEST_F(ResizeRotateTest, SectorModeTakesTheThingsInsideAlong) {
    EditMode = 'S';
    Sector* room = CreateSector(0, 128, PadName8("FLOOR4_8"), PadName8("CEIL3_5"), 160, 0, 0);
    // The corners run clockwise, which puts the room on the right side of each wall.
    Vertex* v[4] = {CreateVertex(0, 0), CreateVertex(0, 100), CreateVertex(100, 100),
                    CreateVertex(100, 0)};
    for (int k = 0; k < 4; k++) {
        LineDef* line = CreateLineDef(v[k], v[(k + 1) % 4], 1, 1, 0,
                                      CreateSideDef(0, 0, "-", "-", "STARTAN3", room), nullptr);
        ObjectListAppend(Selection, line);
    }
    ObjectListAppend(SectorSelection, room);
    Thing* inside = CreateThing(80, 50, 0, 1, 7);
    Thing* outside = CreateThing(300, 50, 0, 1, 7);
    Run(Keys({"shift on", "RIGHT", "shift off", "ENTER"}));
    // Each corner is shared by two selected lines but must be scaled once: 50 - 50 * 1.1 = -5,
    // where a second pass would give about -10.
    EXPECT_EQ(v[0]->x, -5);
    EXPECT_EQ(v[2]->x, 105);
    // The thing lies 30 right of the centre, so it lands at 50 + 30 * 1.1 = 83. The one outside
    // would have moved to 325 if it were scaled too.
    EXPECT_EQ(inside->x, 83);
    EXPECT_EQ(inside->y, 50);
    EXPECT_EQ(outside->x, 300);
}

TEST_F(ResizeRotateTest, ThingModeScalesTheSelectedThings) {
    EditMode = 'T';
    Thing* a = CreateThing(0, 0, 0, 1, 7);
    Thing* b = CreateThing(100, 100, 0, 2, 7);
    ObjectListAppend(Selection, a);
    ObjectListAppend(Selection, b);
    Run(Keys({"NUM+", "ENTER"}));
    // Both axes scale about (50, 50): 50 - 52.5 = -2.5 and 50 + 52.5 = 102.5 round to the even -2
    // and 102.
    EXPECT_EQ(a->x, -2);
    EXPECT_EQ(a->y, -2);
    EXPECT_EQ(b->x, 102);
    EXPECT_EQ(b->y, 102);
}

TEST_F(ResizeRotateTest, TooSmallASelectionIsRefusedWithItsBox) {
    struct Case {
        char mode;
        int selected;
    };
    // Each count is one below what its mode needs: two vertices or things, but a single line or
    // sector.
    const Case cases[] = {{'V', 1}, {'L', 0}, {'S', 0}, {'T', 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ObjectListClear(Selection);
        FreeLevel();
        ResetLevel();
        EditMode = c.mode;
        Vertex* v = CreateVertex(5, 5);
        Thing* t = CreateThing(5, 5, 0, 1, 7);
        if (c.selected == 1) {
            // The cast gives both branches a common type, since Vertex and Thing pointers do not
            // convert to each other.
            ObjectListAppend(Selection, c.mode == 'V' ? static_cast<void*>(v) : t);
        }
        Run("wait 50\n" + ShotLine(std::string("resize_refused_") + c.mode + ".png") + "key ENTER");
        EXPECT_EQ(v->x, 5);
        EXPECT_EQ(t->x, 5);
        EXPECT_FALSE(LevelModified);
    }
}

TEST_F(ResizeRotateTest, ThePreviewShot) {
    TwoVertices(0, 100);
    Preferences.switches[NoviceMode] = 1;
    // The shot is taken before ESC, while the scaled and turned preview is still pending.
    Run(Keys({"RIGHT", "Z"}) + "wait 50\n" + ShotLine("resize_preview.png") + "key ESC");
    EXPECT_EQ(q->x, 100);
}

} // namespace
