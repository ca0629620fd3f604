// The four drags driven by a scripted mouse on the two rooms and on freedoom2
// MAP01: what each moves, clicks without movement, the arrow nudges, the
// SPACE snap and AutoSnapOnDrag, the +-30000 refusals, the guides, the
// related lines, ESC, and the XOR preview leaving nothing behind.
#include "editor/dragging.h"

#include "level/kaldo_config.h"
#include "level/preferences.h"
#include "mouse_command_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

class DraggingTest : public MouseCommandTest {};

void (*const DragOfMode[4])() = {DragVertices, DragLines, DragSectors, DragThings};

int ModeSlot(char mode) {
    return int(std::string("VLST").find(mode));
}

// Pixels the idle hook saw at a few map points on each call while a drag waited.
std::vector<std::pair<int, int>> WatchedPoints;
std::vector<std::vector<int>> SeenPixels;
void WatchPixels() {
    std::vector<int> seen;
    for (const auto& p : WatchedPoints) {
        seen.push_back(PixelAtMap(p.first, p.second));
    }
    SeenPixels.push_back(seen);
}

TEST_F(DraggingTest, AClickWithoutMovingLeavesTheClickedObjectAloneSelected) {
    struct Case {
        char mode;
        void* clicked;
        void* other;
        int x, y; // where the click lands
    };
    const Case cases[] = {
        {'V', rooms.vertices[0], rooms.vertices[1], 0, 0},
        {'L', rooms.lines[1], rooms.lines[4], 64, 256},
        {'S', rooms.left, rooms.right, 40, 128},
        {'T', rooms.things[1], rooms.things[0], 192, 192},
    };
    for (const Case& c : cases) {
        for (bool clickedSelected : {false, true}) {
            SCOPED_TRACE(std::string(1, c.mode) + (clickedSelected ? " among" : " alone"));
            ObjectListClear(Selection);
            ObjectListClear(SectorSelection);
            EditMode = c.mode;
            Select(c.other);
            if (clickedSelected) {
                Select(c.clicked);
            }
            ShowMode(c.mode, c.clicked);
            std::vector<int> before = LevelPoints();
            NewThingType = 1;
            NewThingFlags = 7;
            NewThingAngle = 0;
            RunPressed(c.x, c.y, c.clicked, "up left\nwait 50\n", DragOfMode[ModeSlot(c.mode)]);
            const ObjectList& list = c.mode == 'S' ? SectorSelection : Selection;
            ASSERT_EQ(list.count, 1);
            EXPECT_EQ(list.head->item, c.clicked);
            EXPECT_EQ(LevelPoints(), before);
            EXPECT_FALSE(LevelModified);
            if (c.mode == 'S') {
                EXPECT_EQ(Selection.count, 4); // the lines of the left room
            }
            // Only a thing clicked while unselected gives its values to new things.
            bool takes = c.mode == 'T' && !clickedSelected;
            EXPECT_EQ(NewThingType, takes ? 2 : 1);
            EXPECT_EQ(NewThingAngle, takes ? 45 : 0);
            EXPECT_EQ(HoverObject, c.clicked);
        }
    }
}

// A click on a selected object shows the related lines and takes them off
// again: the map window is as it was, pixel for pixel.
TEST_F(DraggingTest, TheMapIsLeftExactlyAsItWasAfterAClick) {
    rooms.lines[2]->typeIndex = 2; // a door between the rooms
    rooms.lines[2]->tag = 4;
    rooms.right->tag = 4;
    rooms.left->tag = 4;
    struct Case {
        char mode;
        void* clicked;
        int x, y;
    };
    const Case cases[] = {
        {'V', rooms.vertices[3], 256, 256},
        {'L', rooms.lines[2], 128, 128},
        {'S', rooms.right, 216, 128},
        {'T', rooms.things[2], 192, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode));
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
        EditMode = c.mode;
        Select(c.clicked);
        ShowMode(c.mode, c.clicked);
        std::vector<uint8_t> before = MapWindowPixels();
        RunPressed(c.x, c.y, c.clicked, "up left\nwait 50\n", DragOfMode[ModeSlot(c.mode)]);
        EXPECT_EQ(MapWindowPixels(), before);
    }
}

TEST_F(DraggingTest, EachDragMovesItsSetOnceByTheMouseOffset) {
    struct Case {
        char mode;
        int x, y;   // the press
        int dx, dy; // the mouse's travel in map units (zoom 1)
        std::vector<int> movedVertices;
        std::vector<int> movedThings;
    };
    const Case cases[] = {
        {'V', 0, 0, 16, 24, {0, 1}, {}},
        // Two lines sharing f: f moves once.
        {'L', 0, 128, 8, 8, {0, 5, 4}, {}},
        // The left room with the two things inside it.
        {'S', 40, 128, 16, 0, {0, 5, 4, 1}, {0, 3}},
        {'T', 64, 64, -8, 40, {}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode));
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
        FreeLevel();
        ResetLevel();
        rooms = BuildTwoRooms();
        ClearLevelModified();
        EditMode = c.mode;
        void* clicked = nullptr;
        switch (c.mode) {
        case 'V':
            clicked = rooms.vertices[0];
            Select(clicked);
            Select(rooms.vertices[1]);
            break;
        case 'L':
            clicked = rooms.lines[0];
            Select(clicked);
            Select(rooms.lines[1]);
            break;
        case 'S':
            clicked = rooms.left;
            Select(clicked);
            break;
        default:
            clicked = rooms.things[0];
            Select(clicked);
            Select(rooms.things[1]);
            break;
        }
        ShowMode(c.mode, clicked);
        std::vector<int> before = LevelPoints();
        RunPressed(c.x, c.y, clicked,
                   MoveToMap(c.x + c.dx / 2, c.y + c.dy / 2) + MoveToMap(c.x + c.dx, c.y + c.dy) +
                       "up left\nwait 50\n",
                   DragOfMode[ModeSlot(c.mode)]);
        std::vector<int> expected = before;
        for (int k : c.movedVertices) {
            expected[size_t(2 * k)] += c.dx;
            expected[size_t(2 * k + 1)] += c.dy;
        }
        size_t things = size_t(2 * LevelData.VertexCount);
        for (int k : c.movedThings) {
            expected[things + size_t(2 * k)] += c.dx;
            expected[things + size_t(2 * k + 1)] += c.dy;
        }
        EXPECT_EQ(LevelPoints(), expected);
        EXPECT_TRUE(LevelModified);
        // The selection stays; vertices and things show the first one's new place.
        EXPECT_EQ((c.mode == 'S' ? SectorSelection : Selection).head->item, clicked);
        if (c.mode == 'V' || c.mode == 'T') {
            size_t first = c.mode == 'V' ? 0 : things;
            EXPECT_EQ(PanelControls[1].Value, expected[first]);
            EXPECT_EQ(PanelControls[2].Value, expected[first + 1]);
        }
    }
}

TEST_F(DraggingTest, ArrowKeysNudgeByOneUnitWhileTheButtonIsHeld) {
    for (char mode : {'V', 'L', 'S', 'T'}) {
        SCOPED_TRACE(std::string(1, mode));
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
        EditMode = mode;
        void* clicked = mode == 'V'   ? static_cast<void*>(rooms.vertices[2])
                        : mode == 'L' ? static_cast<void*>(rooms.lines[5])
                        : mode == 'S' ? static_cast<void*>(rooms.right)
                                      : static_cast<void*>(rooms.things[2]);
        Select(clicked);
        ShowMode(mode, clicked);
        int cx = rooms.vertices[2]->x;
        int cy = rooms.vertices[2]->y;
        int tx = rooms.things[2]->x;
        int ty = rooms.things[2]->y;
        RunPressed(200, 100, clicked,
                   "key RIGHT\nkey RIGHT\nkey UP\nkey LEFT\nkey DOWN\nkey DOWN\nkey RIGHT\nup "
                   "left\nwait 50\n",
                   DragOfMode[ModeSlot(mode)]);
        bool vertexMoves = mode != 'T';
        bool thingMoves = mode == 'T' || mode == 'S';
        EXPECT_EQ(rooms.vertices[2]->x, cx + (vertexMoves ? 2 : 0));
        EXPECT_EQ(rooms.vertices[2]->y, cy + (vertexMoves ? -1 : 0));
        EXPECT_EQ(rooms.things[2]->x, tx + (thingMoves ? 2 : 0));
        EXPECT_EQ(rooms.things[2]->y, ty + (thingMoves ? -1 : 0));
        // Put back for the next mode.
        rooms.vertices[2]->x = int16_t(cx);
        rooms.vertices[2]->y = int16_t(cy);
        rooms.vertices[3]->x = 256;
        rooms.vertices[3]->y = 256;
        rooms.vertices[4]->x = 128;
        rooms.vertices[4]->y = 256;
        rooms.vertices[1]->x = 128;
        rooms.vertices[1]->y = 0;
        rooms.things[1]->x = 192;
        rooms.things[1]->y = 192;
        rooms.things[2]->x = int16_t(tx);
        rooms.things[2]->y = int16_t(ty);
    }
}

// SPACE brings the clicked vertex onto the mouse point and the others keep
// their distance; a second SPACE takes them back.
TEST_F(DraggingTest, SpaceSnapsOntoTheMousePointAndBack) {
    for (char mode : {'V', 'T'}) {
        SCOPED_TRACE(std::string(1, mode));
        ObjectListClear(Selection);
        EditMode = mode;
        void* clicked = mode == 'V' ? static_cast<void*>(rooms.vertices[0])
                                    : static_cast<void*>(rooms.things[0]);
        void* other = mode == 'V' ? static_cast<void*>(rooms.vertices[1])
                                  : static_cast<void*>(rooms.things[1]);
        Select(clicked);
        Select(other);
        ShowMode(mode, clicked);
        std::vector<int> before = LevelPoints();
        int cx = mode == 'V' ? 0 : 64;
        int cy = mode == 'V' ? 0 : 64;
        // The press lands away from the clicked object: no pick radius.
        RunPressed(cx + 48, cy + 16, clicked, "key SPACE\nup left\nwait 50\n",
                   DragOfMode[ModeSlot(mode)]);
        size_t c = mode == 'V' ? 0 : 2 * LevelData.VertexCount;
        size_t o = mode == 'V' ? 2 : 2 * LevelData.VertexCount + 2;
        std::vector<int> now = LevelPoints();
        EXPECT_EQ(now[c], cx + 48);
        EXPECT_EQ(now[c + 1], cy + 16);
        EXPECT_EQ(now[o], before[o] + 48);
        EXPECT_EQ(now[o + 1], before[o + 1] + 16);
        EXPECT_TRUE(LevelModified);

        RunPressed(cx + 68, cy + 26, clicked, "key SPACE\nkey SPACE\nup left\nwait 50\n",
                   DragOfMode[ModeSlot(mode)]);
        EXPECT_EQ(LevelPoints(), now); // there and back in one drag
        ClearLevelModified();
        ObjectListClear(Selection);
        FreeLevel();
        ResetLevel();
        rooms = BuildTwoRooms();
    }
}

TEST_F(DraggingTest, AutoSnapOnDragPutsTheClickedVertexOnTheSnappedMouse) {
    UseSnap = true;
    SnapSize = 8;
    for (bool autoSnap : {true, false}) {
        SCOPED_TRACE(autoSnap ? "auto snap" : "plain");
        Preferences.switches[AutoSnapOnDrag] = autoSnap ? 1 : 0;
        ObjectListClear(Selection);
        FreeLevel();
        ResetLevel();
        rooms = BuildTwoRooms();
        EditMode = 'V';
        Select(rooms.vertices[0]);
        Select(rooms.vertices[1]);
        ShowMode('V', rooms.vertices[0]);
        // Pressed at (5, 3), snapped (8, 0); then (21, 30) -> (24, 32); (37, 30) -> (40, 32).
        RunPressed(5, 3, rooms.vertices[0],
                   MoveToMap(21, 30) + MoveToMap(37, 30) + "up left\nwait 50\n", DragVertices);
        if (autoSnap) {
            EXPECT_EQ(rooms.vertices[0]->x, 40);
            EXPECT_EQ(rooms.vertices[0]->y, 32);
            EXPECT_EQ(rooms.vertices[1]->x, 168);
        } else {
            EXPECT_EQ(rooms.vertices[0]->x, 32);
            EXPECT_EQ(rooms.vertices[0]->y, 32);
            EXPECT_EQ(rooms.vertices[1]->x, 160);
        }
        EXPECT_EQ(rooms.vertices[1]->y, 32);
    }
}

// Near the edge of the map a step that would take a point to 30000 or past
// it is refused on that axis for the whole set, with the error tone.
TEST_F(DraggingTest, NoStepTakesAPointToThirtyThousand) {
    ObjectListClear(Selection);
    FreeLevel();
    ResetLevel();
    Vertex* edge = CreateVertex(29995, 100);
    Vertex* inner = CreateVertex(29900, 100);
    Vertex* low = CreateVertex(29900, -29990);
    CreateLineDef(edge, inner, 1, 1, 0, nullptr, nullptr);
    ViewCenterX = 29900;
    ViewCenterY = 100;
    EditMode = 'V';
    Select(edge);
    Select(inner);
    ShowMode('V', edge);
    InitSpeaker();
    RunPressed(29995, 100, edge, MoveToMap(30005, 108) + "up left\nwait 50\n", DragVertices);
    EXPECT_EQ(edge->x, 29995); // x refused for both, so the pair keeps its shape
    EXPECT_EQ(inner->x, 29900);
    EXPECT_EQ(edge->y, 108);
    EXPECT_EQ(inner->y, 108);
    EXPECT_GE(ErrorTones(), 1);

    // The nudge and the SPACE snap are refused the same way.
    edge->x = 29999;
    RunPressed(29999, 108, edge, "key RIGHT\nwait 200\nkey LEFT\nup left\nwait 50\n", DragVertices);
    EXPECT_EQ(edge->x, 29998);
    ObjectListAppend(Selection, low);
    ViewCenterY = -100;
    InitSpeaker();
    // SPACE would bring edge to y -200, and low to -30298.
    RunPressed(29998, -200, edge, "key SPACE\nup left\nwait 50\n", DragVertices);
    EXPECT_EQ(edge->y, 108);
    EXPECT_EQ(low->y, -29990);
    EXPECT_EQ(ErrorTones(), 1);
}

TEST_F(DraggingTest, GuidesShowTheOldPositionsInGreyOrNothing) {
    struct Case {
        char mode;
        bool guides;
        int oldColour; // at the clicked vertex's old place during the drag
    };
    const Case cases[] = {{'V', true, 7}, {'V', false, 0}, {'L', true, 8}, {'L', false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode) + (c.guides ? " guides" : " no guides"));
        ObjectListClear(Selection);
        FreeLevel();
        ResetLevel();
        rooms = BuildTwoRooms();
        DragGuides = c.guides;
        EditMode = c.mode;
        void* clicked = c.mode == 'V' ? static_cast<void*>(rooms.vertices[3])
                                      : static_cast<void*>(rooms.lines[4]);
        Select(clicked);
        ShowMode(c.mode, clicked);
        // The old place of d (256, 256), its new one (216, 216), and a point of
        // the attached line d-e's old place.
        WatchedPoints = {{256, 256}, {217, 217}, {160, 256}};
        SeenPixels.clear();
        int px = c.mode == 'V' ? 256 : 192;
        RunPressed(px, 256, clicked, MoveToMap(px - 40, 216) + "up left\nwait 50\n",
                   DragOfMode[ModeSlot(c.mode)], WatchPixels);
        ASSERT_FALSE(SeenPixels.empty());
        const std::vector<int>& during = SeenPixels.back();
        EXPECT_EQ(during[0], c.oldColour);
        // The preview at the new place: white (vertices) or the point colour (lines).
        EXPECT_EQ(during[1], c.mode == 'V' ? 15 : LineModePointColour);
        if (c.mode == 'L') {
            EXPECT_EQ(during[2], c.guides ? 8 : 0);
        } else if (c.guides) {
            EXPECT_NE(during[2], 0); // the attached line stays drawn
        } else {
            EXPECT_EQ(during[2], 0);
        }
        EXPECT_EQ(rooms.vertices[3]->x, 216);
        // Afterwards the map is drawn again: nothing at the old place.
        EXPECT_EQ(PixelAtMap(256, 256), 0);
    }
    DragGuides = true;
}

// Before the first movement a line or sector drag shows, thick in XOR blue,
// the lines its click works: the back sector of a door line and the sectors
// of its tag, or the lines that tag the clicked sector or open it as a door.
TEST_F(DraggingTest, RelatedLinesShowUntilTheFirstMovement) {
    rooms.lines[2]->typeIndex = 2; // the door between the rooms, back side in the right room
    Vertex* p = CreateVertex(300, 0);
    Vertex* q = CreateVertex(300, 100);
    LineDef* switchLine = CreateLineDef(p, q, 1, 1, 7, nullptr, nullptr);
    // Midpoints of line 0 (left room), 4 and 5 (right room), the switch line.
    WatchedPoints = {{0, 128}, {192, 256}, {256, 128}, {300, 50}};
    struct Case {
        char mode;
        int16_t leftTag, rightTag;
        void* clicked;
        int x, y;
        std::vector<bool> related; // by watched point
    };
    const Case cases[] = {
        {'L', 0, 0, rooms.lines[2], 128, 128, {false, true, true, false}},
        // A tag on the door: the left room it tags shows too.
        {'L', 7, 0, rooms.lines[2], 128, 128, {true, true, true, false}},
        // The right room: the door opens it; its tag 7 is the switch's.
        {'S', 0, 7, rooms.right, 216, 128, {false, false, false, true}},
        {'S', 0, 0, rooms.left, 40, 128, {false, false, false, false}},
        // A plain wall without a tag works nothing.
        {'L', 0, 0, rooms.lines[0], 0, 128, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode) + std::to_string(c.leftTag));
        rooms.lines[2]->tag = c.leftTag;
        rooms.left->tag = c.leftTag;
        rooms.right->tag = c.rightTag;
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
        EditMode = c.mode;
        Select(c.clicked);
        ShowMode(c.mode, c.clicked);
        // The map as the drag finds it once it has taken the hover highlight off.
        SeenPixels.clear();
        UnhighlightHoverObject(c.mode, c.clicked);
        WatchPixels();
        HighlightHoverObject(c.mode, c.clicked, c.clicked);
        RunPressed(c.x, c.y, c.clicked, "up left\nwait 50\n", DragOfMode[ModeSlot(c.mode)],
                   WatchPixels);
        ASSERT_GE(SeenPixels.size(), 2u);
        for (size_t k = 0; k < WatchedPoints.size(); k++) {
            int before = SeenPixels.front()[k];
            int during = SeenPixels[1][k];
            EXPECT_EQ(during, c.related[k] ? (before ^ 9) : before) << "point " << k;
        }
        EXPECT_EQ(switchLine->tag, 7);
    }
    // The door's back room also shows when the click is the sector's: the
    // door line itself (its left side is the right room).
    rooms.right->tag = 0;
    ObjectListClear(Selection);
    ObjectListClear(SectorSelection);
    EditMode = 'S';
    Select(rooms.left);
    ShowMode('S', rooms.right);
    WatchedPoints = {{128, 200}};
    SeenPixels.clear();
    WatchPixels();
    RunPressed(216, 128, rooms.right, "up left\nwait 50\n", DragSectors, WatchPixels);
    ASSERT_GE(SeenPixels.size(), 2u);
    EXPECT_NE(SeenPixels[1][0], SeenPixels[0][0]);
}

// ESC puts every moved record back, clears the star it set, and the map is
// drawn as it was before the press.
TEST_F(DraggingTest, EscapeLeavesEveryRecordAsItWas) {
    for (char mode : {'V', 'L', 'S', 'T'}) {
        SCOPED_TRACE(std::string(1, mode));
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
        ClearLevelModified();
        EditMode = mode;
        void* clicked = mode == 'V'   ? static_cast<void*>(rooms.vertices[4])
                        : mode == 'L' ? static_cast<void*>(rooms.lines[2])
                        : mode == 'S' ? static_cast<void*>(rooms.right)
                                      : static_cast<void*>(rooms.things[1]);
        int x = mode == 'V' ? 128 : mode == 'L' ? 128 : mode == 'S' ? 216 : 192;
        int y = mode == 'V' ? 256 : mode == 'L' ? 128 : mode == 'S' ? 128 : 192;
        Select(clicked);
        ShowMode(mode, clicked);
        std::vector<int> before = LevelPoints();
        std::vector<uint8_t> screen = MapWindowPixels();
        RunPressed(x, y, clicked,
                   MoveToMap(x + 30, y - 20) + "key LEFT\nkey ESC\nwait 50\nup left\nwait 50\n",
                   DragOfMode[ModeSlot(mode)]);
        EXPECT_EQ(LevelPoints(), before);
        EXPECT_FALSE(LevelModified);
        EXPECT_EQ(MapWindowPixels(), screen);
        EXPECT_EQ(SelectedObjectCount(), 1);
    }
    // ESC before any movement keeps a selection of several as it was.
    ObjectListClear(Selection);
    EditMode = 'V';
    Select(rooms.vertices[0]);
    Select(rooms.vertices[1]);
    ShowMode('V', rooms.vertices[1]);
    RunPressed(128, 0, rooms.vertices[1], "key ESC\nwait 50\nup left\nwait 50\n", DragVertices);
    EXPECT_EQ(Selection.count, 2);
}

// On a real level: every drag moves what it should by the mouse's travel,
// and ESC puts the whole level back.
TEST_F(DraggingTest, DragsOnFreedoom2Map01) {
    if (!LoadFreedoom2Map01("dragging_map01")) {
        GTEST_SKIP() << "freedoom2.wad is not installed (Debian package freedoom)";
    }
    ASSERT_GT(LevelData.LineDefCount, 100);
    ZoomToMap();
    ThingViewMode = 2;
    int16_t cx = ViewCenterX;
    int16_t cy = ViewCenterY;
    for (char mode : {'V', 'L', 'S', 'T'}) {
        for (bool escape : {false, true}) {
            SCOPED_TRACE(std::string(1, mode) + (escape ? " ESC" : ""));
            ObjectListClear(Selection);
            ObjectListClear(SectorSelection);
            ClearLevelModified();
            EditMode = mode;
            void* clicked = NearestObject(mode, cx, cy);
            ASSERT_NE(clicked, nullptr);
            Select(clicked);
            ShowMode(mode, clicked);
            std::vector<int> before = LevelPoints();
            uint16_t vertices = LevelData.VertexCount;
            // 40 pixels right and 24 up at the level's zoom.
            int sx = ScreenXOf(cx);
            int sy = ScreenYOf(cy);
            int16_t mx0 = 0, my0 = 0, mx1 = 0, my1 = 0;
            ScreenToMap(sx, sy, mx0, my0);
            ScreenToMap(sx + 40, sy - 24, mx1, my1);
            std::string rest = "move " + std::to_string(sx + 40) + " " + std::to_string(sy - 24) +
                               "\nwait 50\n" + (escape ? "key ESC\n" : "") + "up left\nwait 50\n";
            RunPressed(cx, cy, clicked, rest, DragOfMode[ModeSlot(mode)]);
            std::vector<int> after = LevelPoints();
            EXPECT_EQ(LevelData.VertexCount, vertices);
            if (escape) {
                EXPECT_EQ(after, before);
                EXPECT_FALSE(LevelModified);
                continue;
            }
            int moved = 0;
            for (size_t k = 0; k < before.size(); k += 2) {
                if (after[k] != before[k] || after[k + 1] != before[k + 1]) {
                    moved++;
                    EXPECT_EQ(after[k] - before[k], mx1 - mx0);
                    EXPECT_EQ(after[k + 1] - before[k + 1], my1 - my0);
                }
            }
            EXPECT_GE(moved, mode == 'L' ? 2 : 1);
            if (mode == 'V' || mode == 'T') {
                EXPECT_EQ(moved, 1);
            }
            // Back for the next mode.
            RunPressed(cx, cy, clicked,
                       "move " + std::to_string(sx - 40) + " " + std::to_string(sy + 24) +
                           "\nwait 50\nup left\nwait 50\n",
                       DragOfMode[ModeSlot(mode)]);
            EXPECT_EQ(LevelPoints(), before);
        }
    }
    ObjectListClear(Selection);
    ObjectListClear(SectorSelection);
}

// A drag of a random set of sectors moves exactly the vertices and things
// that dragging each of them alone moves, each once, by the mouse offset.
TEST_F(DraggingTest, ASectorSetMovesWhatItsSectorsMoveOneByOne) {
    std::string there;
    int16_t cx = 0, cy = 0, dx = 0, dy = 0;
    // The places in LevelPoints that a drag of the sectors (by number) moves
    // in a freshly loaded level.
    auto movedBy = [&](const std::vector<int>& numbers) {
        std::set<size_t> moved;
        EXPECT_TRUE(LoadFreedoom2Map01("dragging_sector_sets"));
        ZoomToMap();
        cx = ViewCenterX;
        cy = ViewCenterY;
        int sx = ScreenXOf(cx);
        int sy = ScreenYOf(cy);
        int16_t mx0 = 0, my0 = 0, mx1 = 0, my1 = 0;
        ScreenToMap(sx, sy, mx0, my0);
        ScreenToMap(sx + 40, sy - 24, mx1, my1);
        dx = int16_t(mx1 - mx0);
        dy = int16_t(my1 - my0);
        there = "move " + std::to_string(sx + 40) + " " + std::to_string(sy - 24) +
                "\nwait 50\nup left\nwait 50\n";
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
        EditMode = 'S';
        std::vector<Sector*> sectors;
        for (Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
            if (std::find(numbers.begin(), numbers.end(), s->number) != numbers.end()) {
                sectors.push_back(s);
            }
        }
        for (int number : numbers) {
            for (Sector* s : sectors) {
                if (s->number == number) {
                    Select(s);
                }
            }
        }
        Sector* clicked = static_cast<Sector*>(SectorSelection.head->item);
        ShowMode('S', clicked);
        std::vector<int> before = LevelPoints();
        RunPressed(cx, cy, clicked, there, DragSectors);
        std::vector<int> after = LevelPoints();
        for (size_t k = 0; k < before.size(); k += 2) {
            if (after[k] != before[k] || after[k + 1] != before[k + 1]) {
                moved.insert(k);
                EXPECT_EQ(after[k] - before[k], dx);
                EXPECT_EQ(after[k + 1] - before[k + 1], dy);
            }
        }
        return moved;
    };
    if (!LoadFreedoom2Map01("dragging_sector_sets")) {
        GTEST_SKIP() << "freedoom2.wad is not installed (Debian package freedoom)";
    }
    int sectorCount = LevelData.SectorCount;
    for (unsigned seed : {5u, 23u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::vector<int> numbers;
        for (int n = 1; n <= sectorCount; n++) {
            if (random() % 100 < 10) {
                numbers.push_back(n);
            }
        }
        std::shuffle(numbers.begin(), numbers.end(), random);
        ASSERT_GT(numbers.size(), 2u);
        std::set<size_t> together = movedBy(numbers);
        std::set<size_t> oneByOne;
        for (int number : numbers) {
            std::set<size_t> alone = movedBy({number});
            oneByOne.insert(alone.begin(), alone.end());
        }
        EXPECT_FALSE(together.empty());
        std::vector<size_t> onlyOne;
        std::set_symmetric_difference(together.begin(), together.end(), oneByOne.begin(),
                                      oneByOne.end(), std::back_inserter(onlyOne));
        EXPECT_TRUE(onlyOne.empty())
            << onlyOne.size() << " places moved by one way only, the first "
            << (onlyOne.empty() ? 0 : onlyOne.front());
    }
    ObjectListClear(Selection);
    ObjectListClear(SectorSelection);
}

} // namespace
