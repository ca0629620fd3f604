// Sector definition driven by scripted CTRL-held clicks: free-standing
// rooms, rooms added to a selected sector, inner sectors, holes, outlines
// crossing lines, and outlines taken back. Every accepted level is saved,
// built by zdbsp and played by chocolate-doom.
#include "editor/sector_definition.h"

#include "creation_test_support.h"
#include "level/kaldo_config.h"
#include "level/preferences.h"
#include "platform/speaker.h"
#include "play_test_support.h"

#include <sstream>

namespace {

// Every record of the level with every field, references by number.
std::string LevelSnapshot() {
    std::ostringstream out;
    // A null reference prints as 0. References go in as numbers, not addresses, so two snapshots
    // match when the same records with the same numbers exist, even if some were freed and made
    // again in between.
    auto number = [](auto* record) { return record != nullptr ? int(record->number) : 0; };
    for (const Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        out << "V" << v->number << " " << v->x << "," << v->y << "\n";
    }
    // Start and end are printed in order, so a line that was merely turned round already makes two
    // snapshots differ, as does a wall left split in two.
    for (const LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        out << "L" << l->number << " " << number(l->startVertex) << "-" << number(l->endVertex)
            << " r" << number(l->rightSide) << " l" << number(l->leftSide) << " f" << l->flags
            << " t" << l->typeIndex << " g" << l->tag << "\n";
    }
    for (const SideDef* s = LevelData.SideDefHead; s != nullptr; s = s->next) {
        out << "D" << s->number << " s" << number(s->sector) << " " << s->xOffset << ","
            << s->yOffset << " " << s->upperTexture << "/" << s->middleTexture << "/"
            << s->lowerTexture << "\n";
    }
    for (const Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
        out << "S" << s->number << " " << s->floorHeight << "," << s->ceilingHeight << " "
            << s->floorFlat << s->ceilingFlat << " " << s->light << " " << s->special << " "
            << s->tag << "\n";
    }
    for (const Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
        out << "T" << t->number << " " << t->x << "," << t->y << " " << t->typeIndex << "\n";
    }
    return out.str();
}

// Clicks on the map points in order.
std::string ClickPath(std::initializer_list<std::pair<int, int>> points) {
    std::string script;
    // Nothing closes the path here: an outline that should close has to repeat its first point as
    // the last one, so a square takes five clicks.
    for (const auto& p : points) {
        script += ClickMap(p.first, p.second);
    }
    return script;
}

// Goes in front of a click path, so that SHIFT is down and up again before the first click. The
// waits keep press and release apart.
const std::string SwitchToFree = "shift on\nwait 50\nshift off\nwait 50\n";

// A square room clockwise from (x1, y1) to (x2, y2), its right sides inward.
Sector* BuildRoom(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Sector* room = CreateSector(0, 128, PadName8("FLOOR4_8"), PadName8("CEIL3_5"), 144, 0, 0);
    // With y growing upwards this order runs up, right, down and left, which puts the right side
    // of each wall inside. It needs x1 < x2 and y1 < y2; with one pair swapped the sides would
    // face outward. For (0, 0) to (256, 256) the east wall runs from (256, 256) down to (256, 0),
    // a direction the tests below rely on.
    Vertex* v[4] = {CreateVertex(x1, y1), CreateVertex(x1, y2), CreateVertex(x2, y2),
                    CreateVertex(x2, y1)};
    // The remainder closes the ring: at k = 3 the wall goes from v[3] back to v[0]. Every wall
    // gets a side record of its own, all four facing the one sector.
    for (int k = 0; k < 4; k++) {
        SideDef* side =
            CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("STARTAN3"), room);
        CreateLineDef(v[k], v[(k + 1) % 4], 1, 1, 0, side, nullptr);
    }
    return room;
}

// Runs each test in sector mode at a fixed zoom, on top of the level and script support of the
// creation tests.
class SectorDefinitionTest : public CreationTest {
  protected:
    void SetUp() override {
        CreationTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before the set-up goes on.
        if (IsSkipped()) {
            return;
        }
        EditMode = 'S';
        // The factor is 0.8 to the fourth power; 512 units come to about 210 pixels.
        SetZoomLevel(-4); // 0.4096: rooms out to 512 units fit the window
        InitSpeaker();
    }
    // Each side of the line faces the sector given (nullptr: no side).
    void ExpectSides(const LineDef* line, const Sector* right, const Sector* left) {
        // These three are fatal because the code below follows the pointers. A fatal failure
        // leaves this helper but not the test that called it.
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->rightSide != nullptr, right != nullptr);
        ASSERT_EQ(line->leftSide != nullptr, left != nullptr);
        if (right != nullptr) {
            // Compares the sector record itself, so a second sector with equal values would not
            // pass.
            EXPECT_EQ(line->rightSide->sector, right);
        }
        if (left != nullptr) {
            EXPECT_EQ(line->leftSide->sector, left);
        }
    }
    // The game needs a player start to enter the level. The point has to lie inside a sector, so
    // each test picks one clear of walls and holes.
    void PlaceStart(int16_t x, int16_t y) { CreateThing(x, y, 90, 1, 7); }
};

// The same square is clicked in both directions and must give the same level: walls running
// clockwise with the room on their right. For the anticlockwise path this means the lines end up
// against the order of the clicks.
TEST_F(SectorDefinitionTest, FreeStandingRoomEitherWayRound) {
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "anticlockwise");
        // Each pass starts from an empty level, otherwise the first room would spoil the counts of
        // the second. The modified mark is cleared so that finding it set afterwards is the work
        // of the outline.
        FreeLevel();
        ResetLevel();
        ClearLevelModified();
        std::string path = clockwise ? ClickPath({{0, 0}, {0, 256}, {256, 256}, {256, 0}, {0, 0}})
                                     : ClickPath({{0, 0}, {256, 0}, {256, 256}, {0, 256}, {0, 0}});
        RunCreation(path, DefineSectorWhileCtrl);
        ASSERT_EQ(LevelData.SectorCount, 1);
        Sector* room = LevelData.SectorHead;
        EXPECT_EQ(room->floorHeight, NewFloorHeight);
        EXPECT_EQ(room->ceilingHeight, NewCeilingHeight);
        EXPECT_EQ(room->floorFlat, NewFloorFlat);
        EXPECT_EQ(room->light, NewBrightness);
        EXPECT_EQ(LevelData.VertexCount, 4);
        ASSERT_EQ(LevelData.LineDefCount, 4);
        EXPECT_EQ(LevelData.SideDefCount, 4);
        // Each entry is a start point and an end point. The list is clockwise for both passes, as
        // the stored direction may not depend on the clicks.
        for (const auto& e : {std::array<int, 4>{0, 0, 0, 256},
                              {0, 256, 256, 256},
                              {256, 256, 256, 0},
                              {256, 0, 0, 0}}) {
            LineDef* line = LineFromTo(e[0], e[1], e[2], e[3]);
            ExpectSides(line, room, nullptr);
            // Flag 1 blocks the way, as a wall with one side must. Such a wall shows its middle
            // texture.
            EXPECT_EQ(line->flags, 1);
            EXPECT_EQ(line->rightSide->middleTexture, DefaultWall);
        }
        EXPECT_EQ(SectorSelection.count, 0);
        EXPECT_TRUE(LevelModified);
        PlaceStart(128, 128);
        ExpectSavedLevelPlays(clockwise ? "SDROOMCW" : "SDROOMAC", EditMode);
    }
}

TEST_F(SectorDefinitionTest, RoomAddedToTheSelectedSector) {
    Sector* room = BuildRoom(0, 0, 256, 256);
    // Sector mode keeps a selected sector and its lines in two lists, so both are filled as a
    // user's selection would have left them.
    ObjectListAppend(SectorSelection, room);
    SelectLinesOfSector(room);
    RunCreation(SwitchToFree + ClickPath({{256, 256}, {512, 256}, {512, 0}, {256, 0}, {256, 256}}),
                DefineSectorWhileCtrl);
    EXPECT_EQ(LevelData.SectorCount, 1);
    // The outline shares two corners and one wall with the room: 4 + 2 vertices and 4 + 3 lines.
    EXPECT_EQ(LevelData.VertexCount, 6);
    EXPECT_EQ(LevelData.LineDefCount, 7);
    ExpectSides(LineFromTo(256, 256, 512, 256), room, nullptr);
    ExpectSides(LineFromTo(512, 256, 512, 0), room, nullptr);
    ExpectSides(LineFromTo(512, 0, 256, 0), room, nullptr);
    // The outline walks this wall upwards while it is stored downwards, so the added area lies on
    // its left. Both sides then face the same sector.
    LineDef* shared = LineFromTo(256, 256, 256, 0);
    ExpectSides(shared, room, room);
    // The wall has become an opening: flag 1 (blocking) gives way to 4 (two-sided), and the middle
    // texture has to go or it would hang in the passage.
    EXPECT_EQ(shared->flags, 4);
    EXPECT_EQ(shared->leftSide->middleTexture, PadName8("-"));
    EXPECT_EQ(Selection.count, 7); // the lines of the grown sector
    EXPECT_EQ(SeenHint, "ADD TO");
    PlaceStart(128, 128);
    ExpectSavedLevelPlays("SDADDTO", EditMode);
}

TEST_F(SectorDefinitionTest, NewRoomBesideAnotherTakesItsHeights) {
    Sector* room = BuildRoom(0, 0, 256, 256);
    // Values unlike the 0 and 128 of BuildRoom, so that the new sector can only match by taking
    // them from its neighbour.
    room->floorHeight = 24;
    room->ceilingHeight = 200;
    RunCreation(SwitchToFree + ClickPath({{256, 256}, {512, 256}, {512, 0}, {256, 0}, {256, 256}}),
                DefineSectorWhileCtrl);
    ASSERT_EQ(LevelData.SectorCount, 2);
    // A new record goes to the end of its list, so the tail is the sector just made.
    Sector* added = LevelData.SectorTail;
    EXPECT_EQ(added->floorHeight, 24);
    EXPECT_EQ(added->ceilingHeight, 200);
    LineDef* shared = LineFromTo(256, 256, 256, 0);
    ExpectSides(shared, room, added);
    EXPECT_EQ(shared->flags, 4);
    // This side carried STARTAN3 while the wall was solid; the room's own side has to be emptied
    // too, not just the new one.
    EXPECT_EQ(shared->rightSide->middleTexture, PadName8("-"));
    PlaceStart(128, 128);
    ExpectSavedLevelPlays("SDBESIDE", EditMode);
}

// Inside a room the direction of the clicks decides: clockwise makes a sector of its own,
// anticlockwise cuts a hole with no sector in it.
TEST_F(SectorDefinitionTest, InnerSectorAndHole) {
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "inner sector" : "hole");
        FreeLevel();
        ResetLevel();
        Sector* outer = BuildRoom(-256, -256, 256, 256);
        outer->floorHeight = 8;
        std::string path =
            clockwise ? ClickPath({{-64, -64}, {-64, 64}, {64, 64}, {64, -64}, {-64, -64}})
                      : ClickPath({{-64, -64}, {64, -64}, {64, 64}, {-64, 64}, {-64, -64}});
        RunCreation(SwitchToFree + path, DefineSectorWhileCtrl);
        // Four walls outside and four inside in both cases; only the sector count tells them
        // apart.
        EXPECT_EQ(LevelData.LineDefCount, 8);
        EXPECT_EQ(LevelData.SectorCount, clockwise ? 2 : 1);
        Sector* inner = clockwise ? LevelData.SectorTail : nullptr;
        if (clockwise) {
            EXPECT_EQ(inner->floorHeight, 8);
            EXPECT_EQ(inner->ceilingHeight, outer->ceilingHeight);
            EXPECT_EQ(inner->floorFlat, outer->floorFlat);
            EXPECT_EQ(inner->light, outer->light);
        }
        // The right sides face the enclosing sector, outward.
        for (const auto& e : {std::array<int, 4>{-64, -64, 64, -64},
                              {64, -64, 64, 64},
                              {64, 64, -64, 64},
                              {-64, 64, -64, -64}}) {
            LineDef* line = LineFromTo(e[0], e[1], e[2], e[3]);
            // From (-64, -64) to (64, -64) the line heads east, so its right side looks south,
            // away from the square. For the clockwise path the stored lines therefore run against
            // the clicks. In the hole, inner is null and the left side must be missing.
            ExpectSides(line, outer, inner);
            EXPECT_EQ(line->flags, clockwise ? 4 : 1);
            if (clockwise) {
                EXPECT_EQ(line->rightSide->upperTexture, DefaultUpper);
                EXPECT_EQ(line->rightSide->lowerTexture, DefaultLower);
                EXPECT_EQ(line->leftSide->middleTexture, PadName8("-"));
            }
        }
        // Between the outer wall and the square, since the middle has no sector in the second
        // pass.
        PlaceStart(-128, -128);
        ExpectSavedLevelPlays(clockwise ? "SDINNER" : "SDHOLE", EditMode);
    }
}

// The outline touches nothing, yet the room standing inside it must be tied to the new sector, or
// its walls would stay solid with nothing behind them.
TEST_F(SectorDefinitionTest, FreeStandingOutlineAroundARoomSurroundsIt) {
    Sector* pillar = BuildRoom(-32, -32, 32, 32);
    RunCreation(SwitchToFree +
                    ClickPath({{-256, -256}, {-256, 256}, {256, 256}, {256, -256}, {-256, -256}}),
                DefineSectorWhileCtrl);
    ASSERT_EQ(LevelData.SectorCount, 2);
    Sector* around = LevelData.SectorTail;
    // The heights come from the values for new sectors, not from the enclosed room, unlike a room
    // that shares a wall.
    EXPECT_EQ(around->floorHeight, NewFloorHeight);
    // The room's walls now have the new sector behind them.
    LineDef* wall = LineFromTo(-32, -32, -32, 32);
    ExpectSides(wall, pillar, around);
    EXPECT_EQ(wall->flags, 4);
    ExpectSides(LineFromTo(-256, -256, -256, 256), around, nullptr);
    PlaceStart(-128, -128);
    ExpectSavedLevelPlays("SDAROUND", EditMode);
}

// A line with no sides is stored from (256, 0) to (512, 128) and walked the other way. Giving it
// just a left side would leave it without the right side a line needs, so it has to change
// direction.
TEST_F(SectorDefinitionTest, SidelessLineWalkedBackwardsIsTurnedToItsSector) {
    for (bool addTo : {true, false}) {
        SCOPED_TRACE(addTo ? "ADD TO" : "CREATE");
        // The lists hold pointers to records of the level, so they are emptied before the level is
        // freed.
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
        FreeLevel();
        ResetLevel();
        Sector* room = BuildRoom(0, 0, 256, 256);
        // The end of the east wall is the corner (256, 0). Taking the existing vertex joins the
        // loose line to the room instead of placing a second vertex on the same spot.
        Vertex* corner = LineFromTo(256, 256, 256, 0)->endVertex;
        CreateLineDef(corner, CreateVertex(512, 128), 1, 1, 0, nullptr, nullptr);
        if (addTo) {
            ObjectListAppend(SectorSelection, room);
            SelectLinesOfSector(room);
        }
        // Clockwise against the loose line and the room's east wall.
        RunCreation(ClickPath({{256, 256}, {512, 128}, {256, 0}, {256, 256}}),
                    DefineSectorWhileCtrl);
        ASSERT_EQ(LevelData.SectorCount, addTo ? 1 : 2);
        Sector* target = addTo ? room : LevelData.SectorTail;
        ExpectSides(LineFromTo(256, 256, 512, 128), target, nullptr);
        ExpectSides(LineFromTo(512, 128, 256, 0), target, nullptr);
        // The wall already has the room on its right and keeps its direction; the target goes on
        // its left. With ADD TO both are the same sector.
        ExpectSides(LineFromTo(256, 256, 256, 0), room, target);
        PlaceStart(128, 128);
        ExpectSavedLevelPlays(addTo ? "SDBACKAD" : "SDBACKCR", EditMode);
    }
}

TEST_F(SectorDefinitionTest, OutlineCrossingAWallCutsIt) {
    Sector* room = BuildRoom(0, 0, 256, 256);
    // Holds the number of tones sounded so far, so that the cut can be heard as at least one more.
    int clicks = int(SpeakerTones.size());
    // The second click lies inside the room: the edge is cut at the wall.
    RunCreation(SwitchToFree + ClickPath({{384, 64}, {128, 64}, {384, 192}, {384, 64}}),
                DefineSectorWhileCtrl);
    EXPECT_GT(int(SpeakerTones.size()), clicks);
    ASSERT_EQ(LevelData.SectorCount, 2);
    Sector* triangle = LevelData.SectorTail;
    // The edge from (384, 64) towards (128, 64) stops at (256, 64), and the next one starts there.
    // That gives 4 + 1 + 2 vertices, and 5 wall pieces plus 3 edges make 8 lines.
    EXPECT_EQ(LevelData.VertexCount, 7);
    EXPECT_EQ(LevelData.LineDefCount, 8);
    // The triangle meets the room in the single point (256, 64), so both pieces of the wall keep
    // one side.
    ExpectSides(LineFromTo(256, 256, 256, 64), room, nullptr);
    ExpectSides(LineFromTo(256, 64, 256, 0), room, nullptr);
    ExpectSides(LineFromTo(384, 64, 256, 64), triangle, nullptr);
    ExpectSides(LineFromTo(256, 64, 384, 192), triangle, nullptr);
    ExpectSides(LineFromTo(384, 192, 384, 64), triangle, nullptr);
    PlaceStart(128, 128);
    ExpectSavedLevelPlays("SDCROSS", EditMode);
}

TEST_F(SectorDefinitionTest, OnlyTheCrossingNearestThePreviousVertexIsCut) {
    Vertex* a = CreateVertex(64, -64);
    Vertex* b = CreateVertex(64, 64);
    Vertex* c = CreateVertex(192, -64);
    Vertex* d = CreateVertex(192, 64);
    CreateLineDef(a, b, 1, 1, 0, nullptr, nullptr);
    CreateLineDef(c, d, 1, 1, 0, nullptr, nullptr);
    // The path stays open, and without this switch the cut and the new edge would be taken back
    // before they could be checked.
    Preferences.switches[AllowUnclosedSectors] = 1;
    RunCreation(SwitchToFree + ClickPath({{0, 8}, {256, 8}}), DefineSectorWhileCtrl);
    // Two lines, one more from the cut at x = 64, and the new edge up to it. The line at x = 192
    // is crossed by the clicked edge as well but stays whole.
    EXPECT_EQ(LevelData.LineDefCount, 4);
    EXPECT_NE(LineFromTo(64, -64, 64, 8), nullptr);
    EXPECT_NE(LineFromTo(64, 8, 64, 64), nullptr);
    EXPECT_NE(LineFromTo(192, -64, 192, 64), nullptr);
    EXPECT_NE(LineFromTo(0, 8, 64, 8), nullptr);
    // Four ends of the loose lines, the start (0, 8) and the cut (64, 8).
    EXPECT_EQ(LevelData.VertexCount, 6); // (256, 8) went again
}

TEST_F(SectorDefinitionTest, UnclosedOutlineIsTakenBackWholeUnlessAllowed) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "refused");
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
        FreeLevel();
        ResetLevel();
        BuildRoom(0, 0, 256, 256);
        CreateLineDef(CreateVertex(320, 304), CreateVertex(320, 96), 1, 1, 0, nullptr, nullptr);
        // Taken after the room and the loose line are in place, so it is the exact state a refused
        // outline has to return to.
        std::string before = LevelSnapshot();
        ClearLevelModified();
        Preferences.switches[AllowUnclosedSectors] = allowed ? 1 : 0;
        // A cut of the room's wall, then the loose line walked against its
        // direction (it gets a side), then CTRL released.
        RunCreation(SwitchToFree + ClickPath({{384, 64}, {128, 64}, {320, 96}, {320, 304}}),
                    DefineSectorWhileCtrl);
        if (!allowed) {
            // Taking back has to join the cut wall again, remove the new records, turn the loose
            // line back and restore the numbering, since the snapshot shows all of these.
            EXPECT_EQ(LevelSnapshot(), before);
            EXPECT_FALSE(LevelModified);
            continue;
        }
        ASSERT_EQ(LevelData.SectorCount, 2);
        Sector* made = LevelData.SectorTail;
        EXPECT_EQ(made->floorHeight, NewFloorHeight);
        ExpectSides(LineFromTo(384, 64, 256, 64), made, nullptr);
        // The loose line walked against its direction is turned round, so
        // that its only sector is on its right.
        ExpectSides(LineFromTo(320, 96, 320, 304), made, nullptr);
        // An outline left open keeps its sector selected, while the closed free-standing room
        // above leaves the selection empty.
        ASSERT_EQ(SectorSelection.count, 1);
        EXPECT_EQ(SectorSelection.head->item, made);
        EXPECT_TRUE(LevelModified);
    }
}

TEST_F(SectorDefinitionTest, FullSectorListIsRefusedWithABox) {
    // Fills the list to its limit, so that the sector of the outline is the first one too many.
    while (LevelData.SectorCount < MaxRecordsPerKind) {
        CreateSector(0, 128, PadName8("F"), PadName8("C"), 160, 0, 0);
    }
    std::string before = LevelSnapshot();
    // The outline closes with CTRL held; the box waits for it to be let go.
    RunCreation(ClickPath({{0, 0}, {0, 256}, {256, 256}, {0, 0}}) +
                    "wait 50\nctrl off\nwait 50\nkey ENTER\n",
                DefineSectorWhileCtrl);
    // The edges were already drawn when the sector was refused, so they and their vertices must be
    // gone as well.
    EXPECT_EQ(LevelSnapshot(), before);
    EXPECT_FALSE(LevelModified);
}

} // namespace
