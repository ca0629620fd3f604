// Corridor and door tools on levels built here: the strip's cut walls, the
// records of the corridor and of the door recesses, door sector, faces and
// jambs, the refusals with the level left as it was, and shots of the boxes
// and of a finished door.
#include "tools/corridor_door.h"

#include "level/map_queries.h"
#include "tool_test_support.h"
#include "ui/help_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A room of width x 200 units: its top wall (0, top) -> (width, top) when
// `below`, else its bottom wall (width, top) -> (0, top) with the room above.
// Walls go clockwise so each right side faces the room.
struct Room {
    LineDef* wall; // the wall that faces the other room
    Sector* sector;
};

// Fills v so that v[0] -> v[1] is the wall facing the other room, then goes round the other three
// corners. With top 0 and `below`, the corners are (0, 0), (200, 0), (200, -200), (0, -200) for a
// width of 200. The other case mirrors this, so its facing wall runs from right to left.
Room BuildRoom(int16_t width, int16_t top, bool below, int16_t floor, int16_t ceiling,
               const char* texture, const char* flat) {
    int16_t far = below ? int16_t(top - 200) : int16_t(top + 200);
    Vertex* v[4];
    if (below) {
        v[0] = CreateVertex(0, top);
        v[1] = CreateVertex(width, top);
        v[2] = CreateVertex(width, far);
        v[3] = CreateVertex(0, far);
    } else {
        v[0] = CreateVertex(width, top);
        v[1] = CreateVertex(0, top);
        v[2] = CreateVertex(0, far);
        v[3] = CreateVertex(width, far);
    }
    Room room{};
    room.sector = CreateSector(floor, ceiling, PadName8(flat), PadName8("CEIL3_5"), 160, 0, 0);
    // The remainder closes the ring: the fourth line runs from v[3] back to v[0]. Each wall gets a
    // side of its own and no left side, so both rooms start out with one-sided walls only.
    for (int k = 0; k < 4; k++) {
        SideDef* side =
            CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8(texture), room.sector);
        LineDef* line = CreateLineDef(v[k], v[(k + 1) % 4], 1, 1, 0, side, nullptr);
        if (k == 0) {
            room.wall = line;
        }
    }
    return room;
}

// The first line from (x1, y1) to (x2, y2), or nullptr.
LineDef* LineAt(int x1, int y1, int x2, int y2) {
    // Start and end are compared in order, so a line drawn the other way round is not found. The
    // tests rely on this to check which way a line runs, and with it which sector its right side
    // faces.
    for (LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        if (l->startVertex->x == x1 && l->startVertex->y == y1 && l->endVertex->x == x2 &&
            l->endVertex->y == y2) {
            return l;
        }
    }
    return nullptr;
}

void ExpectSide(const SideDef* side, int16_t x, int16_t y, const char* upper, const char* lower,
                const char* middle, const Sector* sector) {
    // A fatal check in a helper returns from the helper alone. It keeps the lines below from
    // reading a null side, but the calling test goes on.
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->xOffset, x);
    EXPECT_EQ(side->yOffset, y);
    EXPECT_EQ(side->upperTexture, PadName8(upper));
    EXPECT_EQ(side->lowerTexture, PadName8(lower));
    EXPECT_EQ(side->middleTexture, PadName8(middle));
    EXPECT_EQ(side->sector, sector);
}

void ExpectSector(const Sector* s, int16_t floor, int16_t ceiling, const char* floorFlat,
                  const char* ceilingFlat, int16_t special) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->floorHeight, floor);
    EXPECT_EQ(s->ceilingHeight, ceiling);
    EXPECT_EQ(s->floorFlat, PadName8(floorFlat));
    EXPECT_EQ(s->ceilingFlat, PadName8(ceilingFlat));
    // Light 160 and tag 0 are the values BuildRoom gives its rooms, so every sector the tools
    // build is expected to carry them too.
    EXPECT_EQ(s->light, 160);
    EXPECT_EQ(s->special, special);
    EXPECT_EQ(s->tag, 0);
}

// Returns nullptr when no sector has the number, which ExpectSector then reports. The rooms of
// TwoRooms are 1 and 2, so what a tool adds begins at 3.
Sector* SectorNumber(int n) {
    Sector* s = LevelData.SectorHead;
    while (s != nullptr && s->number != n) {
        s = s->next;
    }
    return s;
}

class CorridorDoorTest : public ToolMapTest {
  protected:
    void SetUp() override { SetUpTool(100, 50); }
    // Rooms A below y = 0 and B above y = 100, facing walls of the given lengths.
    void TwoRooms(int16_t lenA, int16_t lenB, int16_t ceilingA = 200, int16_t ceilingB = 200,
                  int16_t floor = 0) {
        // Room A is built first and so owns sector 1. Both facing walls have their left end at x =
        // 0, so walls of different lengths are not centred on each other.
        a = BuildRoom(lenA, 0, true, floor, ceilingA, "STARTAN3", "FLOOR4_8");
        b = BuildRoom(lenB, 100, false, floor, ceilingB, "BROWN1", "FLOOR7_1");
    }
    void Select(LineDef* line) { ObjectListAppend(Selection, line); }
    // Both are set by TwoRooms and point into the level. After FreeLevel they must be filled again
    // before a wall is selected, as the loops below do.
    Room a{};
    Room b{};
};

TEST_F(CorridorDoorTest, CorridorBetweenFacingWallsCutsCentredOpeningsAndBuildsTheSector) {
    TwoRooms(200, 200);
    Select(a.wall);
    Select(b.wall);
    AutoCorridor();
    EXPECT_EQ(Selection.count, 0);
    EXPECT_TRUE(LevelModified);
    // The rooms bring 8 vertices and 8 lines. The four opening ends make 12 vertices; an opening
    // and a tail cut from each wall, plus the two corridor walls, make 14 lines.
    EXPECT_EQ(LevelData.VertexCount, 12);
    EXPECT_EQ(LevelData.LineDefCount, 14);
    EXPECT_EQ(LevelData.SectorCount, 3);
    // Walls shortened to their openings' start, tails beyond.
    EXPECT_EQ(a.wall->endVertex->x, 36);
    EXPECT_EQ(b.wall->endVertex->x, 164);
    ASSERT_NE(LineAt(164, 0, 200, 0), nullptr);
    ASSERT_NE(LineAt(36, 100, 0, 100), nullptr);
    LineDef* l = LineAt(36, 0, 164, 0);
    LineDef* m = LineAt(164, 100, 36, 100);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(m, nullptr);
    Sector* k = SectorNumber(3);
    // The corridor takes its floor flat from the first selected wall's room, FLOOR4_8 and not
    // FLOOR7_1. The ceiling is as high above the floor as the opening is wide.
    ExpectSector(k, 0, 128, "FLOOR4_8", "CEIL3_5", 0);
    EXPECT_EQ(l->flags, 28);
    ExpectSide(l->rightSide, 0, 0, "STARTAN3", "-", "-", a.sector);
    ExpectSide(l->leftSide, 0, 0, "-", "-", "-", k);
    EXPECT_EQ(m->flags, 28);
    // The second room's wall above the opening keeps its own texture.
    ExpectSide(m->rightSide, 0, 0, "BROWN1", "-", "-", b.sector);
    // The offset 72 is the room's ceiling of 200 less the corridor's 128.
    ExpectSide(m->leftSide, 0, 72, "-", "-", "-", k);
    // Both lines are listed in the direction that puts the corridor on their right: the one at x =
    // 36 goes up, the one at x = 164 goes down.
    for (LineDef* j : {LineAt(36, 0, 36, 100), LineAt(164, 100, 164, 0)}) {
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->flags, 1);
        EXPECT_EQ(j->typeIndex, 1);
        EXPECT_EQ(j->leftSide, nullptr);
        ExpectSide(j->rightSide, 0, 72, "-", "-", "STARTAN3", k);
    }
}

TEST_F(CorridorDoorTest, OpeningWidthAndCorridorCeilingFollowTheWallLengths) {
    struct Case {
        int16_t lenA, lenB;
        int16_t openStart, openEnd; // the first opening's x range
        int16_t ceiling;
        int16_t farStart, farEnd; // the second opening's x range, start to end
    };
    // First case: (100 - 64) / 2 = 18, and 18 to 82 also fits straight across on the 300 wall.
    // Third case: (300 - 64) / 2 = 118, but 118 to 182 runs past a wall of 140, so the far opening
    // is centred there instead, (140 - 64) / 2 = 38 to 102.
    const Case cases[] = {
        {100, 300, 18, 82, 72, 82, 18}, // both 80 or more: 64, ceiling floor + 72
        {60, 300, 8, 52, 192, 52, 8},   // 60 - 16 = 44, ceiling 8 below the room's
        // The shorter second wall decides too; its opening is centred on it
        // when the straight projection leaves it.
        {300, 140, 118, 182, 72, 102, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lenA);
        FreeLevel();
        ResetLevel();
        TwoRooms(c.lenA, c.lenB);
        Select(a.wall);
        Select(b.wall);
        AutoCorridor();
        LineDef* l = LineAt(c.openStart, 0, c.openEnd, 0);
        ASSERT_NE(l, nullptr);
        ASSERT_NE(l->leftSide, nullptr);
        EXPECT_EQ(l->leftSide->sector->ceilingHeight, c.ceiling);
        EXPECT_NE(LineAt(c.farStart, 100, c.farEnd, 100), nullptr);
    }
}

TEST_F(CorridorDoorTest, WholeWallsBecomeTheOpeningsWithoutCentring) {
    TwoRooms(200, 200);
    LineDef *o1 = nullptr, *o2 = nullptr, *t1 = nullptr, *t2 = nullptr;
    int s1 = 0, s2 = 0;
    int16_t width = 0;
    EXPECT_TRUE(BuildSectorStrip(a.wall, b.wall, false, o1, o2, t1, t2, s1, s2, width));
    EXPECT_EQ(o1, a.wall);
    EXPECT_EQ(o2, b.wall);
    EXPECT_EQ(t1, nullptr);
    EXPECT_EQ(t2, nullptr);
    EXPECT_EQ(s1, 2);
    EXPECT_EQ(s2, 2);
    EXPECT_EQ(width, 200);
    // Nothing is cut when the whole walls serve as openings, so the level still has just the two
    // rooms' vertices and lines. BuildCorridor then adds the two walls that join them.
    EXPECT_EQ(LevelData.VertexCount, 8);
    EXPECT_EQ(LevelData.LineDefCount, 8);
    BuildCorridor(o1, o2, s1, s2, width);
    EXPECT_NE(LineAt(0, 0, 0, 100), nullptr);
    EXPECT_NE(LineAt(200, 100, 200, 0), nullptr);
    // Not 128 or 64 wide: the ceiling is 8 below the room's.
    EXPECT_EQ(a.wall->leftSide->sector->ceilingHeight, 192);
}

TEST_F(CorridorDoorTest, OneWallGetsAFarWall32UnitsBehindIt) {
    TwoRooms(200, 200);
    Select(a.wall);
    AutoCorridor();
    // The far wall runs the same way as the selected one, left to right, which turns its right
    // side back towards the new sector. It has nothing behind it, hence no left side.
    LineDef* far = LineAt(36, 32, 164, 32);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->flags, 1);
    EXPECT_EQ(far->leftSide, nullptr);
    Sector* k = SectorNumber(3);
    ExpectSide(far->rightSide, 0, 72, "-", "-", "STARTAN3", k);
    EXPECT_NE(LineAt(36, 0, 36, 32), nullptr);
    EXPECT_NE(LineAt(164, 32, 164, 0), nullptr);
    EXPECT_EQ(LineAt(36, 0, 164, 0)->flags, 28);
}

TEST_F(CorridorDoorTest, DoorFillsTheStripWithRecessesDoorSectorFacesAndJambs) {
    TwoRooms(200, 200);
    Select(a.wall);
    Select(b.wall);
    AutoDoor();
    // To the 12 vertices and 12 lines of the cut walls the door adds its four corners, two faces,
    // two jambs and four recess walls: 16 and 20. The sectors run in order across the strip: near
    // recess, door, far recess.
    EXPECT_EQ(LevelData.VertexCount, 16);
    EXPECT_EQ(LevelData.LineDefCount, 20);
    EXPECT_EQ(LevelData.SectorCount, 5);
    Sector* t1 = SectorNumber(3);
    Sector* door = SectorNumber(4);
    Sector* t2 = SectorNumber(5);
    ExpectSector(t1, 0, 128, "FLOOR4_8", "CEIL3_5", 0);
    // Ceiling and floor are both 0, so the door is built closed.
    ExpectSector(door, 0, 0, "FLOOR4_8", "FLAT23", 0);
    ExpectSector(t2, 0, 128, "FLOOR7_1", "CEIL3_5", 0);
    LineDef* l = LineAt(36, 0, 164, 0);
    LineDef* m = LineAt(164, 100, 36, 100);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(l->flags, 12);
    ExpectSide(l->rightSide, 0, 0, "STARTAN3", "-", "-", a.sector);
    ExpectSide(l->leftSide, 0, 0, "STARTAN3", "-", "-", t1);
    EXPECT_EQ(m->flags, 12);
    ExpectSide(m->rightSide, 0, 0, "BROWN1", "-", "-", b.sector);
    ExpectSide(m->leftSide, 0, 0, "BROWN1", "-", "-", t2);
    // Door faces: the door special, two-sided.
    for (LineDef* face : {LineAt(36, 8, 164, 8), LineAt(164, 24, 36, 24)}) {
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->typeIndex, 2);
        EXPECT_EQ(face->flags, 4);
        const Sector* recess = face->startVertex->y == 8 ? t1 : t2;
        ExpectSide(face->rightSide, 0, 0, "BIGDOOR2", "-", "-", recess);
        ExpectSide(face->leftSide, 0, 0, "BIGDOOR2", "-", "-", door);
    }
    for (LineDef* jamb : {LineAt(36, 8, 36, 24), LineAt(164, 24, 164, 8)}) {
        ASSERT_NE(jamb, nullptr);
        EXPECT_EQ(jamb->flags, 17);
        EXPECT_EQ(jamb->typeIndex, 1);
        EXPECT_EQ(jamb->leftSide, nullptr);
        ExpectSide(jamb->rightSide, 0, 0, "-", "-", "DOORTRAK", door);
    }
    for (LineDef* wall : {LineAt(36, 0, 36, 8), LineAt(164, 8, 164, 0)}) {
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->leftSide, nullptr);
        ExpectSide(wall->rightSide, 0, 72, "-", "-", "STARTAN3", t1);
    }
    // The door keeps to the near end of the strip, so the far recess takes up the rest, from 24 to
    // 100. Its walls and floor follow the second room, while the near recess follows the first.
    for (LineDef* wall : {LineAt(36, 24, 36, 100), LineAt(164, 100, 164, 24)}) {
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->leftSide, nullptr);
        ExpectSide(wall->rightSide, 0, 72, "-", "-", "BROWN1", t2);
    }
    SaveMapShot("corridor_door_door.png");
}

TEST_F(CorridorDoorTest, DoorRecessCeilingStaysAboveTheFloorAndNarrowDoorsGetDoor3) {
    // Floor 64, ceilings 128 and 200: h = 64, recesses at 120.
    TwoRooms(100, 100, 128, 200, 64);
    Select(a.wall);
    Select(b.wall);
    AutoDoor();
    // The lower of the two ceilings counts: 128 - 8 = 120. A ceiling of floor + 72, as the 64-wide
    // corridors have, would be 136 and stick out above the first room.
    ExpectSector(SectorNumber(3), 64, 120, "FLOOR4_8", "CEIL3_5", 0);
    ExpectSector(SectorNumber(4), 64, 64, "FLOOR4_8", "FLAT23", 0);
    // Walls of 100 give an opening of 64, from 18 to 82, which is too narrow for the BIGDOOR2 of
    // the 128-wide door.
    LineDef* face = LineAt(18, 8, 82, 8);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->rightSide->upperTexture, PadName8("DOOR3"));
    // Far walls: M's offset plus its room's ceiling above the recess.
    EXPECT_EQ(LineAt(18, 24, 18, 100)->rightSide->yOffset, 80);
    EXPECT_EQ(LineAt(18, 0, 18, 8)->rightSide->yOffset, 8);
}

TEST_F(CorridorDoorTest, DoorInOneWallClosesTheFarRecess) {
    TwoRooms(200, 200);
    Select(a.wall);
    AutoDoor();
    LineDef* far = LineAt(36, 32, 164, 32);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->flags, 1);
    Sector* t2 = SectorNumber(5);
    // With one wall selected there is no second room to copy from, so the far recess repeats the
    // first room's texture and flat. It is 8 deep, from 24 to 32, like the near one.
    ExpectSide(far->rightSide, 0, 72, "-", "-", "STARTAN3", t2);
    ExpectSector(t2, 0, 128, "FLOOR4_8", "CEIL3_5", 0);
    EXPECT_NE(LineAt(36, 8, 164, 8), nullptr);
    EXPECT_NE(LineAt(164, 24, 36, 24), nullptr);
}

TEST_F(CorridorDoorTest, RefusalsShowTheirBoxAndLeaveTheLevelAlone) {
    struct Case {
        const char* name;
        int selected;  // walls selected from the start of {a, b}
        bool twoSided; // a gets a left side with a sector
        int16_t lenA;  // length of a's wall
        bool wrongWay; // b's wall faces away from a
    };
    // A wall of 16 leaves no opening once the 16 units kept beside a narrow one are taken off, as
    // in 60 - 16 = 44.
    const Case cases[] = {
        {"none", 0, false, 200, false},
        {"two_sided", 2, true, 200, false},
        {"short", 1, false, 16, false},
        {"cannot", 2, false, 200, true},
    };
    for (const Case& c : cases) {
        for (bool door : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (door ? " door" : " corridor"));
            FreeLevel();
            ResetLevel();
            // A refusal keeps the selection, as the end of each round checks, so it is emptied
            // here for the count to match c.selected again.
            ObjectListClear(Selection);
            TwoRooms(c.lenA, 200);
            if (c.twoSided) {
                a.wall->leftSide = CreateSideDef(0, 0, "-", "-", "-", b.sector);
            }
            if (c.wrongWay) {
                std::swap(b.wall->startVertex, b.wall->endVertex);
            }
            if (c.selected >= 1) {
                Select(a.wall);
            }
            if (c.selected >= 2) {
                Select(b.wall);
            }
            // Taken after the case's own changes, so that the extra left side of "two_sided"
            // belongs to the starting state and is not mistaken for something the tool added.
            uint16_t vertices = LevelData.VertexCount;
            uint16_t lines = LevelData.LineDefCount;
            uint16_t sides = LevelData.SideDefCount;
            uint16_t sectors = LevelData.SectorCount;
            // The map is drawn before the copy is made, so that the later comparison is between
            // the same view before the box opened and after it closed.
            RedrawMap(EditMode);
            std::vector<uint8_t> screen = GraphScreenCopy();
            std::string topic = HelpTopic;
            std::string shot =
                std::string("corridor_door_") + c.name + (door ? "_door" : "") + ".png";
            StartDialogScript("wait 50\n" + ShotLine(shot) + "key ENTER\n");
            if (door) {
                AutoDoor();
            } else {
                AutoCorridor();
            }
            FinishDialogScript();
            // The box is gone: the map under it is back.
            EXPECT_EQ(GraphScreenCopy(), screen);
            EXPECT_EQ(HelpTopic, topic);
            EXPECT_TRUE(HeadlessScriptDone());
            EXPECT_EQ(LevelData.VertexCount, vertices);
            EXPECT_EQ(LevelData.LineDefCount, lines);
            EXPECT_EQ(LevelData.SideDefCount, sides);
            EXPECT_EQ(LevelData.SectorCount, sectors);
            // The counts would not show a wall that had merely been shortened; a cut one of 200
            // would end at 36.
            EXPECT_EQ(a.wall->endVertex->x, c.lenA);
            EXPECT_FALSE(LevelModified);
            EXPECT_EQ(Selection.count, c.selected);
        }
    }
}

TEST_F(CorridorDoorTest, HoldingShiftMakesTheWholeWallsTheOpenings) {
    TwoRooms(200, 200);
    Select(a.wall);
    Select(b.wall);
    // The script is run to its end before the tool starts, and the key stays down until the second
    // script lets it go. Without that release Shift would still be held after this test.
    StartDialogScript("shift on");
    FinishDialogScript();
    AutoCorridor();
    StartDialogScript("shift off");
    FinishDialogScript();
    EXPECT_EQ(LevelData.VertexCount, 8);
    // Only the two joining walls are new, 8 + 2. The selected walls themselves become the
    // two-sided openings, just as when BuildSectorStrip is told not to centre.
    EXPECT_EQ(LevelData.LineDefCount, 10);
    EXPECT_EQ(a.wall->flags, 28);
    EXPECT_EQ(b.wall->flags, 28);
    EXPECT_NE(LineAt(0, 0, 0, 100), nullptr);
    EXPECT_NE(LineAt(200, 100, 200, 0), nullptr);
    EXPECT_EQ(a.wall->leftSide->sector->ceilingHeight, 192);
}

} // namespace
