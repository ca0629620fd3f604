// The selection operations on small levels built here: every record they
// change or make is checked, and the refusals leave the level as it was.
#include "editor/selection_ops.h"

#include "creation_test_support.h"
#include "editor/info_panel.h"
#include "level/level_store.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "platform/speaker.h"
#include "ui/panel_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SplitLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitObjectLists();
        ResetLevel();
    }
    void TearDown() override {
        FreeLevel();
        ResetLevel();
    }
};

TEST_F(SplitLineTest, MidpointIsTruncatedTowardZero) {
    struct Case {
        int16_t x1, y1, x2, y2;
        bool split;
        int16_t mx, my;
    };
    const Case cases[] = {
        {0, 0, 3, 0, true, 1, 0},
        {-3, 0, 0, 0, true, -1, 0},
        {0, 0, 1, 1, false, 0, 0},
        {5, 5, 5, 5, false, 0, 0},
        {32767, 0, 32765, 0, true, 32766, 0},
        {-32768, -32768, 32767, 32767, true, 0, 0},
        {0, -5, 0, 2, true, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        FreeLevel();
        ResetLevel();
        Vertex* s = CreateVertex(c.x1, c.y1);
        Vertex* e = CreateVertex(c.x2, c.y2);
        Sector* room = CreateSector(0, 128, "F", "C", 160, 0, 0);
        SideDef* right = CreateSideDef(3, 4, "U", "L", "M", room);
        LineDef* line = CreateLineDef(s, e, 5, 7, 9, right, nullptr);
        LineDef* half = reinterpret_cast<LineDef*>(1);
        EXPECT_EQ(SplitLineAtMidpoint(line, half), c.split);
        if (!c.split) {
            EXPECT_EQ(half, nullptr);
            EXPECT_EQ(LevelData.VertexCount, 2);
            EXPECT_EQ(LevelData.LineDefCount, 1);
            EXPECT_EQ(LevelData.SideDefCount, 1);
            EXPECT_EQ(line->endVertex, e);
            continue;
        }
        ASSERT_NE(half, nullptr);
        Vertex* m = LevelData.VertexTail;
        EXPECT_EQ(LevelData.VertexCount, 3);
        EXPECT_EQ(m->x, c.mx);
        EXPECT_EQ(m->y, c.my);
        EXPECT_EQ(line->startVertex, s);
        EXPECT_EQ(line->endVertex, m);
        EXPECT_EQ(half, LevelData.LineDefTail);
        EXPECT_EQ(half->startVertex, m);
        EXPECT_EQ(half->endVertex, e);
        EXPECT_EQ(half->flags, 5);
        EXPECT_EQ(half->typeIndex, 7);
        EXPECT_EQ(half->tag, 9);
        ASSERT_NE(half->rightSide, nullptr);
        EXPECT_NE(half->rightSide, right);
        EXPECT_EQ(half->rightSide->sector, room);
        EXPECT_EQ(half->rightSide->xOffset, 3);
        EXPECT_EQ(half->rightSide->middleTexture, "M");
        EXPECT_EQ(half->leftSide, nullptr);
    }
}

TEST_F(SplitLineTest, FullStoreChangesNothing) {
    Vertex* s = CreateVertex(0, 0);
    Vertex* e = CreateVertex(64, 0);
    LineDef* line = CreateLineDef(s, e, 1, 1, 0, nullptr, nullptr);
    while (LevelData.LineDefCount < MaxRecordsPerKind) {
        CreateLineDef(s, e, 1, 1, 0, nullptr, nullptr);
    }
    LineDef* half = nullptr;
    EXPECT_FALSE(SplitLineAtMidpoint(line, half));
    EXPECT_EQ(half, nullptr);
    EXPECT_EQ(LevelData.VertexCount, 2);
    EXPECT_EQ(line->endVertex, e);
    EXPECT_FALSE(LevelStoreError.empty());
}

// A one-sided wall from (x1, y1) to (x2, y2) whose right side faces sector.
LineDef* Wall(Vertex* a, Vertex* b, Sector* sector) {
    SideDef* side = CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("STARTAN3"), sector);
    return CreateLineDef(a, b, 1, 1, 0, side, nullptr);
}

Sector* Room() {
    return CreateSector(0, 128, PadName8("FLOOR4_8"), PadName8("CEIL3_5"), 160, 0, 0);
}

int ErrorTones() {
    int count = 0;
    for (const SpeakerTone& tone : SpeakerTones) {
        count += tone.hertz == 1000 ? 1 : 0;
    }
    return count;
}

int ClickTones() {
    int count = 0;
    for (const SpeakerTone& tone : SpeakerTones) {
        count += tone.hertz == 2000 ? 1 : 0;
    }
    return count;
}

std::vector<void*> Items(const ObjectList& list) {
    std::vector<void*> items;
    for (ObjectListNode* node = list.head; node != nullptr; node = node->next) {
        items.push_back(node->item);
    }
    return items;
}

class SelectionOpsTest : public CreationTest {
  protected:
    void SetUp() override {
        CreationTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        InitSpeaker();
    }
    void Use(char mode) {
        EditMode = mode;
        HideMouse();
        LayoutModePanel(mode);
        ShowMouse();
    }
    void Select(void* item) { ObjectListAppend(Selection, item); }
    void SelectSector(Sector* sector) {
        ObjectListAppend(SectorSelection, sector);
        SelectLinesOfSector(sector);
    }
    // Runs op with a script that answers its one box with key.
    template <typename Op> void WithBox(Op op, const std::string& key = "ENTER") {
        StartDialogScript("wait 50\nkey " + key + "\n");
        op();
        FinishDialogScript();
        EXPECT_TRUE(HeadlessScriptDone());
    }
};

TEST_F(SelectionOpsTest, SplitSelectedLinesAppendsTheSecondHalvesAndSkipsShortLines) {
    Use('L');
    Sector* s = Room();
    LineDef* a = Wall(CreateVertex(0, 0), CreateVertex(0, 64), s);
    LineDef* shortLine = Wall(CreateVertex(10, 10), CreateVertex(11, 11), s);
    LineDef* b = Wall(CreateVertex(64, 0), CreateVertex(-64, 0), s);
    Select(a);
    Select(shortLine);
    Select(b);
    SplitSelectedLines();
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(LevelData.LineDefCount, 5);
    EXPECT_EQ(LevelData.VertexCount, 8);
    EXPECT_EQ(LevelData.SideDefCount, 5);
    LineDef* a2 = LineFromTo(0, 32, 0, 64);
    LineDef* b2 = LineFromTo(0, 0, -64, 0);
    ASSERT_NE(a2, nullptr);
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(LineFromTo(0, 0, 0, 32), a);
    EXPECT_EQ(LineFromTo(64, 0, 0, 0), b);
    EXPECT_EQ(a2->rightSide->sector, s);
    EXPECT_EQ(Items(Selection), (std::vector<void*>{a, shortLine, b, a2, b2}));
}

TEST_F(SelectionOpsTest, JoinVerticesMergesIntoTheFirstAndForgetsWhatGoes) {
    Use('V');
    Sector* s = Room();
    Vertex* p = CreateVertex(0, 0);
    Vertex* q = CreateVertex(64, 0);
    Vertex* r = CreateVertex(64, 64);
    LineDef* pq = Wall(p, q, s);
    LineDef* rq = Wall(r, q, s);
    // The line selection parked by line mode and the sector selection name
    // the line that goes.
    ObjectListAppend(SavedLineSelection, pq);
    ObjectListAppend(SavedLineSelection, rq);
    ObjectListAppend(SectorSelection, s);
    Select(p);
    Select(q);
    JoinSelectedVertices();
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(LevelData.VertexCount, 2);
    EXPECT_EQ(LevelData.LineDefCount, 1);
    EXPECT_EQ(LevelData.SideDefCount, 1);
    EXPECT_EQ(rq->startVertex, r);
    EXPECT_EQ(rq->endVertex, p);
    EXPECT_EQ(Items(Selection), std::vector<void*>{p});
    EXPECT_EQ(Items(SavedLineSelection), std::vector<void*>{rq});
    EXPECT_EQ(Items(SectorSelection), std::vector<void*>{s}); // rq still uses it
}

TEST_F(SelectionOpsTest, JoinVerticesDropsDuplicateLinesAndOrphanSectors) {
    Use('V');
    // A triangle a b c; merging b into a makes b-c and c-a the same line.
    Sector* s = Room();
    Sector* lonely = Room();
    Vertex* a = CreateVertex(0, 0);
    Vertex* b = CreateVertex(64, 0);
    Vertex* c = CreateVertex(0, 64);
    Wall(a, b, lonely);
    LineDef* bc = Wall(b, c, s);
    LineDef* ca = Wall(c, a, s);
    ObjectListAppend(SectorSelection, lonely);
    ObjectListAppend(SavedLineSelection, bc);
    Select(a);
    Select(b);
    JoinSelectedVertices();
    EXPECT_EQ(LevelData.VertexCount, 2);
    ASSERT_EQ(LevelData.LineDefCount, 1);
    EXPECT_EQ(LevelData.LineDefHead, ca);
    EXPECT_EQ(LevelData.SectorCount, 1);
    EXPECT_EQ(LevelData.SectorHead, s);
    EXPECT_EQ(SectorSelection.count, 0);
    EXPECT_EQ(SavedLineSelection.count, 0);
}

TEST_F(SelectionOpsTest, ChainOrdersTheSelectionOrRefusesLinesRunningTheOtherWay) {
    Use('L');
    Sector* s = Room();
    Vertex* v[5];
    for (int k = 0; k < 5; k++) {
        v[k] = CreateVertex(int16_t(64 * k), 0);
    }
    LineDef* l01 = Wall(v[0], v[1], s);
    LineDef* l12 = Wall(v[1], v[2], s);
    LineDef* l23 = Wall(v[2], v[3], s);
    LineDef* l43 = Wall(v[4], v[3], s);
    Select(l12);
    Select(l23);
    Select(l01);
    EXPECT_TRUE(ChainSelectedLines());
    EXPECT_EQ(Items(Selection), (std::vector<void*>{l01, l12, l23}));
    Select(l43);
    EXPECT_FALSE(ChainSelectedLines());
    EXPECT_EQ(Items(Selection), (std::vector<void*>{l01, l12, l23, l43}));
}

TEST_F(SelectionOpsTest, JoinLinesMakesOneLineOfAChain) {
    Use('L');
    Sector* s = Room();
    Sector* t = Room();
    Vertex* v[4];
    for (int k = 0; k < 4; k++) {
        v[k] = CreateVertex(int16_t(64 * k), int16_t(k == 2 ? 8 : 0));
    }
    LineDef* l[3];
    for (int k = 0; k < 3; k++) {
        l[k] = Wall(v[k], v[k + 1], s);
        l[k]->leftSide = CreateSideDef(0, 0, "-", "-", "-", t);
    }
    ObjectListAppend(SavedVertexSelection, v[1]);
    ObjectListAppend(SavedVertexSelection, v[3]);
    Select(l[2]);
    Select(l[0]);
    Select(l[1]);
    JoinSelectedLines();
    EXPECT_TRUE(LevelModified);
    ASSERT_EQ(LevelData.LineDefCount, 1);
    EXPECT_EQ(LevelData.LineDefHead, l[0]);
    EXPECT_EQ(l[0]->startVertex, v[0]);
    EXPECT_EQ(l[0]->endVertex, v[3]);
    EXPECT_EQ(l[0]->rightSide->sector, s);
    EXPECT_EQ(l[0]->leftSide->sector, t);
    EXPECT_EQ(LevelData.VertexCount, 2);
    EXPECT_EQ(LevelData.SideDefCount, 2);
    EXPECT_EQ(Selection.count, 0);
    EXPECT_EQ(Items(SavedVertexSelection), std::vector<void*>{v[3]});
}

TEST_F(SelectionOpsTest, JoinLinesOfAClosedTwoLineLoopLeavesNoLine) {
    Use('L');
    Sector* s = Room();
    Vertex* p = CreateVertex(0, 0);
    Vertex* q = CreateVertex(64, 0);
    LineDef* pq = Wall(p, q, s);
    LineDef* qp = Wall(q, p, s);
    Select(pq);
    Select(qp);
    JoinSelectedLines();
    EXPECT_EQ(LevelData.LineDefCount, 0);
    EXPECT_EQ(LevelData.SideDefCount, 0);
    EXPECT_EQ(LevelData.SectorCount, 0);
    EXPECT_EQ(LevelData.VertexCount, 1);
}

TEST_F(SelectionOpsTest, JoinLinesRefusalsShowTheBoxAndChangeNothing) {
    struct Case {
        const char* name;
        bool thirdLineAtInnerVertex;
        bool otherSector;
        bool reversed;
    };
    const Case cases[] = {
        {"attached", true, false, false},
        {"sectors", false, true, false},
        {"direction", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectListClear(Selection);
        FreeLevel();
        ResetLevel();
        InitSelectionOps();
        Use('L');
        Sector* s = Room();
        Vertex* a = CreateVertex(0, 0);
        Vertex* b = CreateVertex(64, 0);
        Vertex* d = CreateVertex(128, 0);
        LineDef* ab = Wall(a, b, s);
        LineDef* bd = c.reversed ? Wall(d, b, s) : Wall(b, d, c.otherSector ? Room() : s);
        if (c.thirdLineAtInnerVertex) {
            Wall(b, CreateVertex(64, 64), s);
        }
        Select(bd);
        Select(ab);
        uint16_t lines = LevelData.LineDefCount;
        uint16_t vertices = LevelData.VertexCount;
        WithBox([] { JoinSelectedLines(); });
        EXPECT_EQ(LastOperationBoxTitle, "Join Lines");
        EXPECT_EQ(LastOperationBoxText,
                  "The lines must be attached to the|same sectors on both sides and|face the same "
                  "way.");
        EXPECT_EQ(LevelData.LineDefCount, lines);
        EXPECT_EQ(LevelData.VertexCount, vertices);
        EXPECT_EQ(ab->endVertex, b);
        EXPECT_EQ(Items(Selection), (std::vector<void*>{bd, ab}));
        EXPECT_FALSE(LevelModified);
    }
}

TEST_F(SelectionOpsTest, JoinSectorsMovesEverySideToTheFirst) {
    Use('S');
    TwoRooms r = BuildTwoRooms();
    SelectSector(r.right);
    SelectSector(r.left);
    JoinSelectedSectors();
    EXPECT_TRUE(LevelModified);
    ASSERT_EQ(LevelData.SectorCount, 1);
    EXPECT_EQ(LevelData.SectorHead, r.right);
    for (SideDef* side = LevelData.SideDefHead; side != nullptr; side = side->next) {
        EXPECT_EQ(side->sector, r.right);
    }
    EXPECT_EQ(r.lines[2]->flags, 4);
    EXPECT_EQ(r.lines[2]->leftSide->sector, r.right);
    EXPECT_EQ(Items(SectorSelection), std::vector<void*>{r.right});
    EXPECT_EQ(Selection.count, 7);

    ObjectListClear(SectorSelection);
    ObjectListClear(Selection);
    SelectSector(r.right);
    int clicks = ClickTones();
    JoinSelectedSectors();
    EXPECT_EQ(ClickTones(), clicks + 1);
}

TEST_F(SelectionOpsTest, FlipTurnsOnlyLinesWithALeftSector) {
    Use('L');
    TwoRooms r = BuildTwoRooms();
    SideDef* right = r.lines[2]->rightSide;
    SideDef* left = r.lines[2]->leftSide;
    Select(r.lines[2]);
    Select(r.lines[0]);
    FlipSelectedLines();
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(r.lines[2]->startVertex, r.vertices[1]);
    EXPECT_EQ(r.lines[2]->endVertex, r.vertices[4]);
    EXPECT_EQ(r.lines[2]->rightSide, left);
    EXPECT_EQ(r.lines[2]->leftSide, right);
    EXPECT_EQ(r.lines[0]->startVertex, r.vertices[0]);
    EXPECT_EQ(r.lines[0]->endVertex, r.vertices[5]);
}

TEST_F(SelectionOpsTest, UnattachTakesTheSectorsOffAndDeletesUnusedOnes) {
    Use('L');
    TwoRooms r = BuildTwoRooms();
    ObjectListAppend(SectorSelection, r.right);
    ObjectListAppend(SectorSelection, r.left);
    for (int k : {2, 4, 5, 6}) {
        Select(r.lines[k]);
    }
    UnattachSelectedLines();
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(LevelData.SectorCount, 1);
    EXPECT_EQ(LevelData.SectorHead, r.left);
    EXPECT_EQ(Items(SectorSelection), std::vector<void*>{r.left});
    for (int k : {2, 4, 5, 6}) {
        EXPECT_EQ(r.lines[k]->rightSide->sector, nullptr);
        EXPECT_EQ(r.lines[k]->flags, 1);
    }
    EXPECT_EQ(r.lines[2]->leftSide->sector, nullptr);
    EXPECT_EQ(LevelData.SideDefCount, 8); // the sides stay
    EXPECT_EQ(Selection.count, 0);
}

TEST_F(SelectionOpsTest, TripwireBetweenFacingWalls) {
    Use('L');
    Sector* s = Room();
    LineDef* a = Wall(CreateVertex(0, 0), CreateVertex(0, 64), s);
    LineDef* b = Wall(CreateVertex(64, 0), CreateVertex(64, 64), s);
    Select(a);
    Select(b);
    CreateTripwire();
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(LevelData.VertexCount, 6);
    EXPECT_EQ(LevelData.LineDefCount, 5);
    EXPECT_EQ(LevelData.SideDefCount, 6);
    LineDef* wire = LineFromTo(0, 32, 64, 32);
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->flags, 4);
    EXPECT_EQ(wire->typeIndex, 1);
    EXPECT_EQ(wire->tag, 1);
    for (SideDef* side : {wire->rightSide, wire->leftSide}) {
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->sector, s);
        EXPECT_EQ(side->xOffset, 0);
        EXPECT_EQ(side->upperTexture, PadName8("-"));
        EXPECT_EQ(side->middleTexture, PadName8("-"));
        EXPECT_EQ(side->lowerTexture, PadName8("-"));
    }
    EXPECT_EQ(LineFromTo(0, 0, 0, 32), a);
    EXPECT_NE(LineFromTo(0, 32, 0, 64), nullptr);
    EXPECT_EQ(LineFromTo(64, 0, 64, 32), b);
    EXPECT_NE(LineFromTo(64, 32, 64, 64), nullptr);
    EXPECT_EQ(Items(Selection), std::vector<void*>{wire});
}

TEST_F(SelectionOpsTest, TripwireOfOneLineGivesItTheSectorOnBothSides) {
    Use('L');
    Sector* s = Room();
    LineDef* line = Wall(CreateVertex(0, 0), CreateVertex(0, 64), s);
    std::swap(line->rightSide, line->leftSide); // only the left side has the sector
    Select(line);
    CreateTripwire();
    EXPECT_TRUE(LevelModified);
    ASSERT_NE(line->rightSide, nullptr);
    EXPECT_EQ(line->rightSide->sector, s);
    EXPECT_EQ(line->leftSide->sector, s);
    EXPECT_EQ(line->flags, 4);
    EXPECT_EQ(line->rightSide->middleTexture, PadName8("-"));
    EXPECT_EQ(line->leftSide->middleTexture, PadName8("-"));
    EXPECT_EQ(LevelData.SideDefCount, 2);
}

TEST_F(SelectionOpsTest, TripwireRefusals) {
    Use('L');
    WithBox([] { CreateTripwire(); });
    EXPECT_EQ(LastOperationBoxTitle, "Tripwire");
    EXPECT_EQ(LastOperationBoxText, "You must select one or two lines|to create a tripwire.");

    Sector* s = Room();
    LineDef* a = Wall(CreateVertex(0, 0), CreateVertex(0, 64), s);
    LineDef* b = Wall(CreateVertex(64, 64), CreateVertex(64, 0), Room());
    Select(a);
    Select(b);
    WithBox([] { CreateTripwire(); });
    EXPECT_EQ(LastOperationBoxTitle, "Create Tripwire");
    EXPECT_EQ(LastOperationBoxText,
              "To create a tripwire, the selected|lines must have a sector in common.");

    // A one-unit wall has no midpoint off its ends.
    ObjectListClear(Selection);
    LineDef* tiny = Wall(CreateVertex(64, 0), CreateVertex(65, 1), s);
    Select(a);
    Select(tiny);
    int tones = ErrorTones();
    CreateTripwire();
    EXPECT_EQ(ErrorTones(), tones + 1);
    EXPECT_EQ(LevelData.LineDefCount, 3);
    EXPECT_EQ(LevelData.VertexCount, 6);
    EXPECT_FALSE(LevelModified);
}

TEST_F(SelectionOpsTest, OrderLinesGivesTheNumbersInSelectionOrder) {
    for (const char* key : {"ENTER", "D"}) {
        SCOPED_TRACE(key);
        bool ascending = std::string(key) == "ENTER";
        ObjectListClear(Selection);
        FreeLevel();
        ResetLevel();
        Use('L');
        std::vector<LineDef*> lines;
        for (int k = 1; k <= 8; k++) {
            lines.push_back(CreateLineDef(CreateVertex(int16_t(k), 0), CreateVertex(int16_t(k), 64),
                                          1, 1, int16_t(k), nullptr, nullptr));
        }
        for (int number : {7, 3, 5}) {
            Select(lines[size_t(number - 1)]);
        }
        StartDialogScript("wait 50\nkey " + std::string(key) + "\nwait 50\nkey ENTER\n");
        OrderSelectedLineNumbers();
        FinishDialogScript();
        EXPECT_EQ(LastOperationBoxText, ascending ? "Lines sorted in ascending order."
                                                  : "Lines sorted in descending order.");
        // The tags say whose content a record now carries.
        std::vector<int> expected = ascending ? std::vector<int>{1, 2, 7, 4, 3, 6, 5, 8}
                                              : std::vector<int>{1, 2, 5, 4, 3, 6, 7, 8};
        for (int k = 0; k < 8; k++) {
            EXPECT_EQ(lines[size_t(k)]->tag, expected[size_t(k)]) << "line " << k + 1;
            EXPECT_EQ(lines[size_t(k)]->startVertex->x, expected[size_t(k)]);
            EXPECT_EQ(lines[size_t(k)]->number, k + 1);
        }
        EXPECT_TRUE(LevelModified);
    }
    ObjectListClear(Selection);
    Select(LevelData.LineDefHead);
    WithBox([] { OrderSelectedLineNumbers(); });
    EXPECT_EQ(LastOperationBoxText, "You must select at least 2|lines to sort them.");
}

TEST_F(SelectionOpsTest, ThingKeysTurnAndRetype) {
    Use('T');
    Thing* a = CreateThing(0, 0, 0, 1, 7);
    Thing* b = CreateThing(64, 0, 315, 4, 7);
    Select(a);
    Select(b);
    RotateOrRetypeSelectedThings("z");
    EXPECT_EQ(a->angle, 315);
    EXPECT_EQ(b->angle, 270);
    EXPECT_EQ(NewThingAngle, 270);
    RotateOrRetypeSelectedThings("X");
    RotateOrRetypeSelectedThings("X");
    EXPECT_EQ(a->angle, 45);
    EXPECT_EQ(b->angle, 0);
    RotateOrRetypeSelectedThings("C");
    EXPECT_EQ(a->typeIndex, ThingTypeCount);
    EXPECT_EQ(b->typeIndex, ThingTypeCount);
    EXPECT_EQ(NewThingType, ThingTypeCount);
    RotateOrRetypeSelectedThings("v");
    EXPECT_EQ(a->typeIndex, 1);
    EXPECT_EQ(b->typeIndex, 1);
    EXPECT_TRUE(LevelModified);

    ClearLevelModified();
    RotateOrRetypeSelectedThings("Q");
    EXPECT_FALSE(LevelModified);

    ThingTypeCount = 0;
    NewThingType = 1;
    RotateOrRetypeSelectedThings("C");
    RotateOrRetypeSelectedThings("V");
    EXPECT_EQ(a->typeIndex, 1);
    EXPECT_EQ(NewThingType, 1);
}

TEST_F(SelectionOpsTest, NextThingOfTheSameTypeWrapsAndCentres) {
    Use('T');
    Thing* a = CreateThing(100, 200, 0, 2, 7);
    CreateThing(0, 0, 0, 3, 7);
    Thing* c = CreateThing(-300, 40, 0, 2, 7);
    Select(c);
    SelectNextThingOfSameType();
    EXPECT_EQ(Items(Selection), std::vector<void*>{a});
    EXPECT_EQ(ViewCenterX, 100);
    EXPECT_EQ(ViewCenterY, 200);
    SelectNextThingOfSameType();
    EXPECT_EQ(Items(Selection), std::vector<void*>{c});
    EXPECT_EQ(ViewCenterX, -300);
}

TEST_F(SelectionOpsTest, NudgeMovesHeightsByEightAndStopsAtTheLimits) {
    Use('S');
    Sector* a = Room();
    Sector* b = CreateSector(-16, 32760, PadName8("F"), PadName8("C"), 0, 0, 0);
    SelectSector(a);
    NudgeSelectedSectorHeights(1, -1);
    EXPECT_EQ(a->floorHeight, 8);
    EXPECT_EQ(a->ceilingHeight, 120);
    EXPECT_EQ(PanelControls[1].Value, 120);
    EXPECT_EQ(PanelControls[3].Value, 8);
    EXPECT_TRUE(LevelModified);
    SelectSector(b);
    int tones = ErrorTones();
    NudgeSelectedSectorHeights(1, 1);
    EXPECT_EQ(ErrorTones(), tones + 1);
    EXPECT_EQ(a->floorHeight, 8);
    EXPECT_EQ(b->ceilingHeight, 32760);
    NudgeSelectedSectorHeights(-1, 0);
    EXPECT_EQ(a->floorHeight, 0);
    EXPECT_EQ(b->floorHeight, -24);
}

TEST_F(SelectionOpsTest, ScalingSpreadsEvenlyInSelectionOrder) {
    Use('S');
    std::vector<Sector*> s;
    for (int16_t light : {100, 7, 9, 160}) {
        s.push_back(CreateSector(0, 128, PadName8("F"), PadName8("C"), light, 0, 0));
    }
    for (Sector* sector : s) {
        SelectSector(sector);
    }
    WithBox([] { ScaleSectorBrightness(); });
    EXPECT_EQ(s[1]->light, 120);
    EXPECT_EQ(s[2]->light, 140);
    EXPECT_EQ(s[0]->light, 100);
    EXPECT_EQ(s[3]->light, 160);
    EXPECT_EQ(LastOperationBoxTitle, "Brightness Scaling");
    EXPECT_EQ(LastOperationBoxText, "Scaled 4 sectors|from 100 to 160.");
    EXPECT_TRUE(LevelModified);

    struct Case {
        int16_t first, last, middle;
    };
    for (Case c : {Case{0, 5, 2}, Case{0, 3, 2}, Case{40, 40, 40}, Case{10, -10, 0}}) {
        ObjectListClear(SectorSelection);
        ObjectListClear(Selection);
        s[0]->floorHeight = c.first;
        s[1]->floorHeight = 999;
        s[2]->floorHeight = c.last;
        for (int k = 0; k < 3; k++) {
            SelectSector(s[size_t(k)]);
        }
        WithBox([] { ScaleSectorFloorHeights(); });
        EXPECT_EQ(s[1]->floorHeight, c.middle);
        EXPECT_EQ(LastOperationBoxTitle, "Floor Height Scaling");
    }

    ObjectListClear(SectorSelection);
    ObjectListClear(Selection);
    SelectSector(s[0]);
    SelectSector(s[3]);
    s[0]->ceilingHeight = 1;
    WithBox([] { ScaleSectorCeilingHeights(); });
    EXPECT_EQ(LastOperationBoxTitle, "Ceiling Height Scaling");
    EXPECT_EQ(LastOperationBoxText, "You need to select at least 3|sectors for this.");
    EXPECT_EQ(s[0]->ceilingHeight, 1);
}

} // namespace
