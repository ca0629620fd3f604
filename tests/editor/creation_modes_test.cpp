// The creation modes driven by scripted CTRL-held input on the headless
// backend: vertices, lines picked in GRAB and FREE mode, things made to pass
// the thing filter, and the novice texts and hints shown meanwhile.
#include "editor/creation_modes.h"

#include "creation_test_support.h"

namespace {

using CreationModesTest = CreationTest;

TEST_F(CreationModesTest, VerticesAtTheSnappedPointOnceAPixel) {
    EditMode = 'V';
    Vertex* old = CreateVertex(-64, -64);
    ObjectListAppend(Selection, old);
    RunCreation(ClickMap(64, 66) + ClickMap(64, 64) + ClickMap(128, 0), AddVerticesWhileCtrl);
    ASSERT_EQ(LevelData.VertexCount, 3);
    Vertex* a = old->next;
    Vertex* b = a->next;
    EXPECT_EQ(a->x, 64);
    EXPECT_EQ(a->y, 64);
    EXPECT_EQ(b->x, 128);
    EXPECT_EQ(b->y, 0);
    ASSERT_EQ(Selection.count, 1);
    EXPECT_EQ(Selection.head->item, b);
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(SeenHint, "CREATE");
    EXPECT_EQ(SeenOverlay, "Click left to add vertex");
    EXPECT_GT(SeenOverlayPixels, 20); // drawn in novice mode
    EXPECT_EQ(MapHint, "");
    EXPECT_EQ(MapOverlayText, "before");

    Preferences.switches[NoviceMode] = 0;
    RunCreation(ClickMap(0, 0), AddVerticesWhileCtrl);
    EXPECT_EQ(SeenOverlay, "Click left to add vertex");
    EXPECT_EQ(SeenOverlayPixels, 0);
}

TEST_F(CreationModesTest, LinesInFreeModeFromNothing) {
    EditMode = 'L';
    // The second click on (0, 64) is the previous vertex: no line of length zero.
    RunCreation(ClickMap(0, 0) + ClickMap(0, 64) + ClickMap(0, 64) + ClickMap(64, 64) +
                    ClickMap(0, 0),
                AddLinesWhileCtrl);
    EXPECT_EQ(LevelData.VertexCount, 3);
    ASSERT_EQ(LevelData.LineDefCount, 3);
    const int ends[3][4] = {{0, 0, 0, 64}, {0, 64, 64, 64}, {64, 64, 0, 0}};
    for (int k = 0; k < 3; k++) {
        LineDef* line = LineFromTo(ends[k][0], ends[k][1], ends[k][2], ends[k][3]);
        ASSERT_NE(line, nullptr) << k;
        EXPECT_EQ(line->flags, 1);
        EXPECT_EQ(line->typeIndex, 1);
        EXPECT_EQ(line->tag, 0);
        EXPECT_EQ(line->rightSide, nullptr);
        EXPECT_EQ(line->leftSide, nullptr);
    }
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(SeenOverlay, "Click left to start adding lines. [SHIFT] toggle FREE/GRAB modes");
    EXPECT_EQ(SeenHint, "CREATE");
}

TEST_F(CreationModesTest, LinesInGrabModeThenFree) {
    EditMode = 'L';
    Vertex* a = CreateVertex(0, 0);
    Vertex* b = CreateVertex(128, 0);
    Vertex* c = CreateVertex(128, 128);
    LineDef* ba = CreateLineDef(b, a, 1, 1, 0, nullptr, nullptr);
    // GRAB takes the nearest vertex; a-b is there already (the other way
    // round), so only b-c is made; SHIFT then switches to FREE.
    RunCreation(ClickMap(5, 3) + ClickMap(120, 10) + ClickMap(100, 100) +
                    "shift on\nwait 50\nshift off\nwait 50\n" + ClickMap(64, 200),
                AddLinesWhileCtrl);
    EXPECT_EQ(LevelData.VertexCount, 4);
    ASSERT_EQ(LevelData.LineDefCount, 3);
    EXPECT_EQ(LevelData.LineDefHead, ba);
    EXPECT_NE(LineFromTo(128, 0, 128, 128), nullptr);
    EXPECT_NE(LineFromTo(128, 128, 64, 200), nullptr);
    EXPECT_EQ(c->next->x, 64);
}

TEST_F(CreationModesTest, PanningInTheMiddleOfALineGoesOn) {
    EditMode = 'L';
    // The right button drags the view 40 pixels left (the map 40 units
    // right); the next click then lands on the panned map.
    std::string script = ClickMap(0, 0) +
                         "wait 50\nmove 300 200\ndown right\nwait 50\nmove 260 200\nwait 50\n"
                         "up right\nwait 50\n";
    int sx = 0;
    int sy = 0;
    MapToScreen(0, 64, sx, sy);
    script += ScriptClickAt(sx + MapAreaRect.x1, sy + MapAreaRect.y1);
    RunCreation(script, AddLinesWhileCtrl);
    EXPECT_EQ(ViewCenterX, 40);
    ASSERT_EQ(LevelData.LineDefCount, 1);
    EXPECT_NE(LineFromTo(0, 0, 40, 64), nullptr);
}

TEST_F(CreationModesTest, CtrlReleasedBeforeAClickMakesNothing) {
    for (char mode : {'L', 'S'}) {
        SCOPED_TRACE(mode);
        EditMode = mode;
        RunCreation("move 300 200\nwait 50\n",
                    mode == 'L' ? AddLinesWhileCtrl : DefineSectorWhileCtrl);
        EXPECT_EQ(LevelData.VertexCount, 0);
        EXPECT_EQ(LevelData.LineDefCount, 0);
        EXPECT_FALSE(LevelModified);
    }
}

TEST_F(CreationModesTest, ThingsPassTheFilter) {
    EditMode = 'T';
    // Monsters (type 2, category 2) hidden, and only things of skill 3.
    ThingFilter.on = true;
    ThingFilter.categoryShown[2] = false;
    ThingFilter.match[2] = true;
    ThingFilter.value[2] = true;
    ThingFilter.match[1] = true;
    ThingFilter.value[1] = false;
    NewThingType = 2;
    NewThingAngle = 90;
    NewThingFlags = 1;
    RunCreation(ClickMap(32, 48) + ClickMap(-40, 8), AddThingsWhileCtrl);
    ASSERT_EQ(LevelData.ThingCount, 2);
    for (Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        EXPECT_EQ(thing->typeIndex, 1);
        EXPECT_EQ(thing->angle, 90);
        EXPECT_EQ(thing->flags, 2);
    }
    EXPECT_EQ(LevelData.ThingHead->x, 32);
    EXPECT_EQ(LevelData.ThingHead->y, 48);
    ASSERT_EQ(Selection.count, 1);
    EXPECT_EQ(Selection.head->item, LevelData.ThingTail);
    EXPECT_EQ(HoverObject, LevelData.ThingTail); // the mouse is still on it
    EXPECT_EQ(SeenOverlay, "Click left to add thing");

    // Without a thing table the filter has no type to give: the thing is left as made.
    ThingTypeCount = 0;
    RunCreation(ClickMap(96, 96), AddThingsWhileCtrl);
    ASSERT_EQ(LevelData.ThingCount, 3);
    EXPECT_EQ(LevelData.ThingTail->typeIndex, 2);
    EXPECT_EQ(LevelData.ThingTail->flags, 1);
}

TEST_F(CreationModesTest, SectorModeTextsSayCreateOrAddTo) {
    EditMode = 'S';
    RunCreation("wait 50\n", DefineSectorWhileCtrl);
    EXPECT_EQ(SeenHint, "CREATE");
    EXPECT_EQ(SeenOverlay, "Click left to start defining sector. [SHIFT] toggles FREE/GRAB modes");
    Sector* s = CreateSector(0, 128, PadName8("F"), PadName8("C"), 160, 0, 0);
    ObjectListAppend(SectorSelection, s);
    RunCreation("wait 50\n", DefineSectorWhileCtrl);
    EXPECT_EQ(SeenHint, "ADD TO");
}

} // namespace
