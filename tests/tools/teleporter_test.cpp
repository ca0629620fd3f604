// The teleporter tool driven by scripted clicks and keys on a small level
// built here: both pads with every record checked, one pad alone, the
// options, the trigger field, placement errors and limits, and ESC at each
// placement leaving the level as it was.
#include "tools/teleporter.h"

#include "editor/screen_layout.h"
#include "level/map_queries.h"
#include "level/type_tables.h"
#include "level/view_state.h"
#include "platform/speaker.h"
#include "ui/graph_screen.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Line type 3 is the teleport special; thing type 6 the destination thing.
constexpr int16_t TeleportIndex = 3;
constexpr int16_t DestinationIndex = 6;

// Each test starts from one square room, 1024 units a side, with its lower left corner at (0, 0).
// It plays a click script through Run and then reads the level's records directly. Only ENTER in
// the dialog leads on to placing pads.
class TeleporterTest : public ToolMapTest {
  protected:
    void SetUp() override {
        SetUpTool(512, 512);
        // A skip raised inside SetUpTool only returns from that function, so it has to be looked
        // for again here.
        if (IsSkipped()) {
            return;
        }
        // Replaces the zoom step 2 that SetUpTool sets, so it has to follow that call. PixelOf
        // reads the zoom while a script is being put together, so the zoom must be final before
        // ClickMap is called.
        SetZoomLevel(-4);
        // The table counts from 1, and lines store the index, not the special's number: a teleport
        // line holds 3, not 97, and a plain line holds 1.
        LineTypeTable[1] = {"-- none", 0};
        LineTypeTable[2] = {"DR door", 1};
        LineTypeTable[3] = {"W1 teleport", 97};
        LineTypeCount = 3;
        ThingTypeTable[size_t(DestinationIndex)].number = 14;
        room = CreateSector(0, 128, PadName8("FLOOR4_8"), PadName8("CEIL3_5"), 160, 0, 0);
        // The corners run clockwise, so the right side of every wall faces into the room.
        Vertex* v[4] = {CreateVertex(0, 0), CreateVertex(0, 1024), CreateVertex(1024, 1024),
                        CreateVertex(1024, 0)};
        for (int k = 0; k < 4; k++) {
            SideDef* side =
                CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("STARTAN3"), room);
            CreateLineDef(v[k], v[(k + 1) % 4], 1, 1, 0, side, nullptr);
        }
        SnapSize = 16;
        UseSnap = false;
        // Building the room may count as a change; clearing the flag lets the tests blame the tool
        // alone for a modified level.
        ClearLevelModified();
        // The corner of a dialog of 295 by 167 pixels centred in the map area. The halves are
        // whole numbers, 147 and 83, and every dialog click is measured from here.
        x1 = (MapAreaRect.x1 + MapAreaRect.x2) / 2 - 295 / 2;
        y1 = (MapAreaRect.y1 + MapAreaRect.y2) / 2 - 167 / 2;
    }
    // A click on the dialog at offset (dx, dy) from its corner.
    std::string ClickDialog(int dx, int dy) { return ScriptClickAt(x1 + dx, y1 + dy); }
    std::string ClickSource() { return ClickDialog(30, 51); }
    std::string ClickDestination() { return ClickDialog(30, 63); }
    // The option rows lie 12 pixels apart: option 0 at y 51, option 3 at y 87.
    std::string ClickOption(int i) { return ClickDialog(170, 51 + 12 * i); }
    // The screen pixel nearest map point (x, y).
    void PixelOf(int x, int y, int& sx, int& sy) {
        // Map y grows upwards and screen y downwards, hence the minus in the second line. The cast
        // drops fractions, so a pixel need not lead back to exactly the same map point.
        sx = MapAreaRect.x1 + MapAreaHalfWidth + int((x - ViewCenterX) * Zoom);
        sy = MapAreaRect.y1 + MapAreaHalfHeight - int((y - ViewCenterY) * Zoom);
    }
    std::string ClickMap(int x, int y) {
        int sx = 0;
        int sy = 0;
        PixelOf(x, y, sx, sy);
        return ScriptClickAt(sx, sy);
    }
    // The unsnapped map point a click near (x, y) gives.
    void MapPointNear(int x, int y, int16_t& mx, int16_t& my) {
        int sx = 0;
        int sy = 0;
        PixelOf(x, y, sx, sy);
        // Converting back from the pixel gives the point the click really stands for, which can
        // differ a little from the (x, y) asked for.
        ScreenToMap(sx, sy, mx, my);
    }
    void Run(const std::string& script) {
        // The script must be waiting before the dialog opens, because TeleporterDialog returns
        // only when its work is over. The last check catches a dialog that ended with steps still
        // unplayed.
        StartDialogScript(script);
        TeleporterDialog();
        FinishDialogScript();
        EXPECT_TRUE(HeadlessScriptDone());
    }
    // The pad whose corner is (px, py): its sector and lines checked.
    void ExpectPad(int px, int py, const Sector* pad, int16_t floor, int16_t ceiling, int16_t light,
                   int16_t sectorTag, int16_t lineType, int16_t lineTag) {
        // A fatal failure here ends this helper only; the calling test goes on.
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->floorHeight, floor);
        EXPECT_EQ(pad->ceilingHeight, ceiling);
        EXPECT_EQ(pad->floorFlat, PadName8("GATE1"));
        EXPECT_EQ(pad->ceilingFlat, PadName8("GATE1"));
        EXPECT_EQ(pad->light, light);
        EXPECT_EQ(pad->special, 0);
        EXPECT_EQ(pad->tag, sectorTag);
        const int corners[4][2] = {{0, 0}, {0, 64}, {64, 64}, {64, 0}};
        // Index pairs into corners, in the order the pad's lines stand in the list: up the right
        // edge, back along the top, down the left edge, along the bottom. That is anticlockwise,
        // so each line's right side faces the room and its left side the pad.
        const int ends[4][2] = {{3, 2}, {2, 1}, {1, 0}, {0, 3}};
        int lines = 0;
        for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
            if (line->leftSide == nullptr || line->leftSide->sector != pad) {
                continue;
            }
            SCOPED_TRACE(lines);
            // Stops a fifth line from reading past the end of the table of ends.
            ASSERT_LT(lines, 4);
            const int* s = corners[ends[lines][0]];
            const int* e = corners[ends[lines][1]];
            EXPECT_EQ(line->startVertex->x, px + s[0]);
            EXPECT_EQ(line->startVertex->y, py + s[1]);
            EXPECT_EQ(line->endVertex->x, px + e[0]);
            EXPECT_EQ(line->endVertex->y, py + e[1]);
            EXPECT_EQ(line->flags, 4);
            EXPECT_EQ(line->typeIndex, lineType);
            EXPECT_EQ(line->tag, lineTag);
            const SideDef* r = line->rightSide;
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->sector, room);
            // The room's side carries the texture above and below, where a raised floor and a
            // lowered ceiling show their edges. The same textures are expected when the pad is
            // flush.
            EXPECT_EQ(r->upperTexture, PadName8("METAL"));
            EXPECT_EQ(r->lowerTexture, PadName8("METAL"));
            EXPECT_EQ(r->middleTexture, PadName8("-"));
            EXPECT_EQ(r->xOffset, 0);
            EXPECT_EQ(r->yOffset, 0);
            const SideDef* l = line->leftSide;
            EXPECT_EQ(l->upperTexture, PadName8("-"));
            EXPECT_EQ(l->lowerTexture, PadName8("-"));
            EXPECT_EQ(l->middleTexture, PadName8("-"));
            lines++;
        }
        EXPECT_EQ(lines, 4);
    }
    // The thing at (x, y), or nullptr.
    const Thing* ThingAt(int x, int y) {
        for (const Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
            if (t->x == x && t->y == y) {
                return t;
            }
        }
        return nullptr;
    }
    void ExpectDestinationThing(int x, int y) {
        const Thing* t = ThingAt(x, y);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->typeIndex, DestinationIndex);
        EXPECT_EQ(t->angle, 0);
        // All three skill bits: 1 + 2 + 4.
        EXPECT_EQ(t->flags, 7);
    }
    // The first sector in the list, so room->next is the first pad built and the one after it the
    // second.
    Sector* room = nullptr;
    int x1 = 0;
    int y1 = 0;
};

TEST_F(TeleporterTest, BothPadsWithEveryOptionMakeATwoWayPair) {
    // Aligned to 64: the clicks at (300, 310) and (700, 650) give corners (320, 320) and (704,
    // 640).
    Run("key ENTER\n" + ClickMap(300, 310) + ClickMap(700, 650));
    // The room has 1 sector, 4 vertices, 4 lines and 4 sides. Each pad adds 1 sector, 4 vertices,
    // 4 lines and 8 sides, as its lines have two sides: 4 + 2 * 8 = 20.
    EXPECT_EQ(LevelData.SectorCount, 3);
    EXPECT_EQ(LevelData.VertexCount, 12);
    EXPECT_EQ(LevelData.LineDefCount, 12);
    EXPECT_EQ(LevelData.SideDefCount, 20);
    EXPECT_EQ(LevelData.ThingCount, 2);
    Sector* source = room->next;
    Sector* destination = source->next;
    // Trigger 1 (the first free tag); the source's return tag 2.
    ExpectPad(320, 320, source, 8, 120, 255, 2, TeleportIndex, 1);
    ExpectPad(704, 640, destination, 8, 120, 255, 1, TeleportIndex, 2);
    // A thing stands at the middle of its pad, 32 units in from the corner: 320 + 32 = 352. The
    // source has one too, since the way back ends there.
    ExpectDestinationThing(352, 352);
    ExpectDestinationThing(736, 672);
    EXPECT_TRUE(LevelModified);
    // The snap settings are back; nothing stays selected.
    EXPECT_EQ(SnapSize, 16);
    EXPECT_FALSE(UseSnap);
    EXPECT_EQ(Selection.count, 0);
}

TEST_F(TeleporterTest, SourceOnlySwitchesTwoWayOffAndLeadsToATaggedSector) {
    Run(ClickDestination() + "key ENTER\n" + ClickMap(300, 310));
    ASSERT_EQ(LevelData.SectorCount, 2);
    // The lines carry trigger 1 although no sector here has that tag yet. The pad's own tag stays
    // 0, as nothing leads back to it.
    ExpectPad(320, 320, room->next, 8, 120, 255, 0, TeleportIndex, 1);
    EXPECT_EQ(LevelData.ThingCount, 0);
}

TEST_F(TeleporterTest, DestinationOnlyHasPlainLinesAndItsThing) {
    Run(ClickSource() + "key ENTER\n" + ClickMap(300, 310));
    ASSERT_EQ(LevelData.SectorCount, 2);
    // The reverse of the source pad: the sector holds the trigger tag, while its lines have type
    // index 1, the "-- none" entry, and tag 0.
    ExpectPad(320, 320, room->next, 8, 120, 255, 1, 1, 0);
    ExpectDestinationThing(352, 352);
}

TEST_F(TeleporterTest, OneOfTheTwoPadsAlwaysStaysOn) {
    // Destination off, then Source off is refused: the source pad alone is built.
    Run(ClickDestination() + ClickSource() + "key ENTER\n" + ClickMap(300, 310));
    ASSERT_EQ(LevelData.SectorCount, 2);
    EXPECT_EQ(room->next->tag, 0);
    // Four steps from the head pass the room's walls and reach the pad's first line.
    EXPECT_EQ(LevelData.LineDefHead->next->next->next->next->typeIndex, TeleportIndex);
}

TEST_F(TeleporterTest, OptionsOffGiveAnUnalignedFlushDimOneWayPad) {
    SnapSize = 32;
    UseSnap = true;
    // A light other than the 160 the room was made with shows that the dim pad takes the room's
    // present value.
    room->light = 144;
    Run(ClickOption(0) + ClickOption(1) + ClickOption(2) + ClickOption(3) + "key ENTER\n" +
        ClickMap(300, 310) + ClickMap(701, 650));
    ASSERT_EQ(LevelData.SectorCount, 3);
    // Not snapped at all, whatever the snap setting.
    int16_t ax = 0, ay = 0, bx = 0, by = 0;
    MapPointNear(300, 310, ax, ay);
    MapPointNear(701, 650, bx, by);
    // Makes sure the point is off the 32 grid; otherwise a snapped pad would pass the check as
    // well.
    EXPECT_NE(ax % 32, 0);
    ExpectPad(ax, ay, room->next, 0, 128, 144, 0, TeleportIndex, 1);
    ExpectPad(bx, by, room->next->next, 0, 128, 144, 1, 1, 0);
    EXPECT_EQ(LevelData.ThingCount, 1);
    ExpectDestinationThing(bx + 32, by + 32);
    EXPECT_EQ(SnapSize, 32);
    EXPECT_TRUE(UseSnap);
}

TEST_F(TeleporterTest, EscAtEitherPlacementLeavesTheLevelAsItWas) {
    for (const char* ending : {"key ESC\n", "CLICK\nkey ESC\n"}) {
        SCOPED_TRACE(ending);
        std::string script = "key ENTER\n";
        // The second ending is only a label for the trace: its CLICK is never played, a real map
        // click takes its place. In that round the source pad has already been placed when ESC
        // comes, so it has to be taken out again.
        script +=
            std::string(ending) == "key ESC\n" ? "key ESC\n" : ClickMap(300, 310) + "key ESC\n";
        Run(script);
        EXPECT_EQ(LevelData.SectorCount, 1);
        EXPECT_EQ(LevelData.VertexCount, 4);
        EXPECT_EQ(LevelData.LineDefCount, 4);
        EXPECT_EQ(LevelData.SideDefCount, 4);
        EXPECT_EQ(LevelData.ThingCount, 0);
        EXPECT_FALSE(LevelModified);
        EXPECT_EQ(SnapSize, 16);
        EXPECT_FALSE(UseSnap);
        EXPECT_EQ(room->tag, 0);
    }
}

TEST_F(TeleporterTest, CancelAndEscInTheDialogBuildNothing) {
    Run("key ESC");
    // The buttons are measured from the dialog's lower right corner, 10 pixels in from both edges.
    int okRight = x1 + 295 - 10;
    int okBottom = y1 + 167 - 10;
    // Cancel is the button left of " OK ".
    Run(ScriptClickAt(okRight - 70, okBottom - 8));
    EXPECT_EQ(LevelData.SectorCount, 1);
    EXPECT_FALSE(LevelModified);
}

TEST_F(TeleporterTest, APadOutsideEverySectorIsRefusedAndPlacedAgain) {
    SpeakerTones.clear();
    // x -300 lies left of the room. The ENTER after it answers the refusal, and the next click
    // places the pad without going through the dialog again.
    Run(ClickDestination() + "key ENTER\n" + ClickMap(-300, 310) + "key ENTER\n" +
        ClickMap(300, 310));
    ASSERT_EQ(LevelData.SectorCount, 2);
    ExpectPad(320, 320, room->next, 8, 120, 255, 0, TeleportIndex, 1);
}

TEST_F(TeleporterTest, APadPastTheMapLimitIsRefusedWithTheErrorTone) {
    // The view moves first, because ClickMap works out its pixel from the view centre. Aligned to
    // 64, x 29980 gives the corner 29952 and a far edge at 30016.
    ViewCenterX = 29980;
    ViewCenterY = 512;
    SpeakerTones.clear();
    Run(ClickDestination() + "key ENTER\n" + ClickMap(29980, 310) + "key ESC\n");
    EXPECT_EQ(LevelData.SectorCount, 1);
    ASSERT_FALSE(SpeakerTones.empty());
    EXPECT_EQ(SpeakerTones.back().hertz, 1000);
}

TEST_F(TeleporterTest, PadsTheLevelHasNoRoomForAreRefused) {
    // Fills the level until exactly one more sector fits.
    while (LevelData.SectorCount < MaxRecordsPerKind - 1) {
        CreateSector(0, 128, PadName8("FLAT1"), PadName8("CEIL1_1"), 100, 0, 0);
    }
    SpeakerTones.clear();
    // Two pads need two sectors: refused before placing.
    Run("key ENTER\n");
    EXPECT_EQ(LevelData.SectorCount, MaxRecordsPerKind - 1);
    EXPECT_EQ(LevelData.VertexCount, 4);
    ASSERT_FALSE(SpeakerTones.empty());
    EXPECT_EQ(SpeakerTones.back().hertz, 1000);
    EXPECT_FALSE(LevelModified);
    // One pad fits.
    Run(ClickDestination() + "key ENTER\n" + ClickMap(300, 310));
    // The last free place may be used: the limit itself is still a valid count.
    EXPECT_EQ(LevelData.SectorCount, MaxRecordsPerKind);
}

TEST_F(TeleporterTest, TheTriggerFieldTakesEveryTagFromOneTo32767) {
    struct Case {
        const char* typed;
        int16_t trigger;
    };
    const Case cases[] = {{"300", 300}, {"32767", 32767}, {"0", 1}, {"x", 1}, {"-5", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Takes away the pad of the case before, so that each case starts with the room alone and
        // the count of 2 below holds.
        while (LevelData.SectorCount > 1) {
            DeleteSector(LevelData.SectorTail);
        }
        while (LevelData.LineDefCount > 4) {
            DeleteLineDef(LevelData.LineDefTail);
        }
        // The first ENTER ends the typing in the field, the second accepts the dialog. Zero, a
        // negative number and text that is no number all end as 1.
        Run(ClickDestination() + ClickDialog(60, 138) + "type " + c.typed + "\nkey ENTER\n" +
            "key ENTER\n" + ClickMap(300, 310));
        ASSERT_EQ(LevelData.SectorCount, 2);
        EXPECT_EQ(LevelData.LineDefTail->tag, c.trigger);
    }
}

TEST_F(TeleporterTest, NewTakesTheFirstFreeTagAgain) {
    // With tag 1 taken by the room, the first free tag is 2, which tells New's answer apart from
    // the fallback 1.
    room->tag = 1;
    // 32000 typed, then New: back to 2, the first tag nothing uses.
    Run(ClickDestination() + ClickDialog(60, 138) + "type 32000\nkey ENTER\n" +
        ClickDialog(60 + 48 + 10, 138) + "key ENTER\n" + ClickMap(300, 310));
    ASSERT_EQ(LevelData.SectorCount, 2);
    EXPECT_EQ(LevelData.LineDefTail->tag, 2);
}

TEST_F(TeleporterTest, PlusAndMinusZoomWhileAPadIsPlaced) {
    int16_t steps = ZoomSteps;
    // Two steps in and one out leave the zoom one step higher. Zooming must not count as a change
    // to the level.
    Run(ClickSource() + "key ENTER\nwait 50\nkey +\nwait 50\nkey +\nwait 50\nkey -\nwait 50\n" +
        ShotLine("teleporter_zoomed.png") + "key ESC");
    EXPECT_EQ(ZoomSteps, steps + 1);
    EXPECT_EQ(LevelData.SectorCount, 1);
    EXPECT_FALSE(LevelModified);
}

TEST_F(TeleporterTest, TheDialogShot) {
    // The picture is saved for looking at and compared with nothing; the test only checks that the
    // dialog closes without building.
    Run("wait 50\n" + ShotLine("teleporter_dialog.png") + "key ESC");
    EXPECT_EQ(LevelData.SectorCount, 1);
}

} // namespace
