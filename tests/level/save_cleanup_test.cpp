// The save-time clean-up: the repairs, and that no selection keeps a record
// they delete.
#include "editor/level_files.h"
#include "editor/repair_reports.h"
#include "level/save_cleanup.h"

#include "level/kaldo_config.h"
#include "level/map_queries.h"
#include "tests/drivers/box_answers.h"
#include "tests/level/test_level.h"
#include "ui/graph_screen.h"

// Gives each test a fresh level with the reports, configuration and scripted box answers started
// on top of it. The base set-up runs first and the base tear-down last, so the answers are stopped
// before the level fixture winds up.
class SaveCleanupTest : public LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        InitRepairReports();
        InitKaldoConfig();
        StartBoxAnswers();
    }
    void TearDown() override {
        StopBoxAnswers();
        LevelTest::TearDown();
    }
    // Makes a side that no line uses yet; a null sector gives the sectorless side that the repairs
    // look for. It is static so that the captureless lambdas in the case table below can call it.
    static SideDef* NewSide(Sector* sector) {
        return CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), sector);
    }
};

TEST_F(SaveCleanupTest, LineSideKindCases) {
    Sector* s = CreateSector(0, 128, TestName8("F"), TestName8("C"), 160, 0, 0);
    Vertex* a = CreateVertex(0, 0);
    Vertex* b = CreateVertex(64, 0);
    // The result is true when exactly one side has a sector, and kind then tells which: 1 for the
    // right, 2 for the left. With both or neither sectored, the result is false and kind is 0,
    // whether or not the sides exist.
    struct Case {
        bool right, rightSector, left, leftSector;
        bool result;
        int kind;
    } cases[] = {
        {true, true, false, false, true, 1},    {true, false, true, true, true, 2},
        {true, true, true, true, false, 0},     {true, false, true, false, false, 0},
        {false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SideDef* right = c.right ? NewSide(c.rightSector ? s : nullptr) : nullptr;
        SideDef* left = c.left ? NewSide(c.leftSector ? s : nullptr) : nullptr;
        LineDef* line = CreateLineDef(a, b, 1, 1, 0, right, left);
        // Starts at a value no case expects, so kind must be written even when the result is
        // false.
        int kind = -1;
        EXPECT_EQ(LineSideKind(line, kind), c.result);
        EXPECT_EQ(kind, c.kind);
    }
}

TEST_F(SaveCleanupTest, SectoredLevelUnchanged) {
    TestRoom room = BuildTestRoom(0, 0, 128, 128);
    CleanBeforeSave('N');
    EXPECT_FALSE(DeleteSectorlessLines('N'));
    EXPECT_EQ(LevelData.LineDefCount, 4);
    EXPECT_EQ(LevelData.SideDefCount, 4);
    EXPECT_EQ(LevelData.VertexCount, 4);
    // The third wall's side still has number 3, so the sides were not renumbered either.
    EXPECT_EQ(room.walls[2]->rightSide->number, 3);
}

TEST_F(SaveCleanupTest, RightSideWithoutSectorDropped) {
    TestRoom room = BuildTestRoom(0, 0, 128, 128);
    LineDef* line = room.walls[0];
    // The room's own side moves to the left and a sectorless one takes its place, making five
    // sides. The save drops the new one and leaves the line left-sided, without turning it.
    line->leftSide = line->rightSide;
    line->rightSide = NewSide(nullptr);
    CleanBeforeSave('N');
    EXPECT_EQ(line->rightSide, nullptr);
    ASSERT_NE(line->leftSide, nullptr);
    EXPECT_EQ(LevelData.SideDefCount, 4);
    // For play the line is turned first: its sectored side becomes the
    // right one, and the save then drops the other.
    line->rightSide = NewSide(nullptr);
    // Taken before the turn, which swaps the line's ends along with its sides: the old start must
    // come out as the end.
    Vertex* start = line->startVertex;
    FixLeftOnlyLines();
    EXPECT_EQ(line->endVertex, start);
    EXPECT_NE(line->rightSide->sector, nullptr);
    EXPECT_EQ(line->leftSide->sector, nullptr);
    CleanBeforeSave('N');
    EXPECT_EQ(line->leftSide, nullptr);
    EXPECT_EQ(LastCleanupReport, "");
}

// The clean-up before a node build or a play: it says, and marks the level
// modified, whenever it removed or changed anything.
TEST_F(SaveCleanupTest, CleanBeforeGameCountsEveryChange) {
    // Each case damages a fresh room in one way and says whether the clean-up should report a
    // change. All of them must end as the same four one-sided walls, so the checks in the loop
    // serve every case.
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can capture nothing and reach the level only
        // through the room passed in.
        void (*prepare)(TestRoom&);
        bool changed;
    };
    const Case cases[] = {
        {"a sectored room", [](TestRoom&) {}, false},
        {"a line without sides",
         [](TestRoom& room) {
             CreateLineDef(room.corners[0], room.corners[2], 1, 1, 0, nullptr, nullptr);
         },
         true},
        {"a left side only",
         [](TestRoom& room) { std::swap(room.walls[0]->rightSide, room.walls[0]->leftSide); },
         true},
        {"a sectorless right side before a sectored left one",
         [](TestRoom& room) {
             // Needs two repairs at once: the line is turned so its sectored side becomes the
             // right one, then the sectorless side is dropped.
             room.walls[1]->leftSide = room.walls[1]->rightSide;
             room.walls[1]->rightSide = NewSide(nullptr);
         },
         true},
        {"a sectorless left side",
         [](TestRoom& room) { room.walls[2]->leftSide = NewSide(nullptr); }, true},
        {"a zero-length line",
         [](TestRoom& room) {
             CreateLineDef(room.corners[3], room.corners[3], 1, 1, 0, nullptr, nullptr);
         },
         true},
    };
    for (const Case& c : cases) {
        FreeLevel();
        ResetLevel();
        TestRoom room = BuildTestRoom(0, 0, 128, 128);
        c.prepare(room);
        // Comes after the damage is done, so that the flag checked below reflects only the
        // clean-up and not the building of the room.
        ClearLevelModified();
        EXPECT_EQ(CleanBeforeGameAndMark('N'), c.changed) << c.what;
        EXPECT_EQ(LevelModified, c.changed) << c.what;
        EXPECT_EQ(LevelData.LineDefCount, 4) << c.what;
        EXPECT_EQ(LevelData.SideDefCount, 4) << c.what;
        // The room's own walls survive in every case, so these pointers are still valid after the
        // clean-up.
        for (const LineDef* line : room.walls) {
            ASSERT_NE(line->rightSide, nullptr) << c.what;
            EXPECT_EQ(line->rightSide->sector, room.sector) << c.what;
            EXPECT_EQ(line->leftSide, nullptr) << c.what;
        }
        EXPECT_EQ(LastCleanupReport, "") << c.what;
    }
}

TEST_F(SaveCleanupTest, SectorlessLinesGoWithTheirSides) {
    BuildTestRoom(0, 0, 128, 128);
    Vertex* a = CreateVertex(300, 0);
    Vertex* b = CreateVertex(400, 0);
    // Both kinds of line without a sector: this one has two sectorless sides, the next has no
    // sides. Deleting the first must take its sides along, bringing the count from six back to
    // four.
    CreateLineDef(a, b, 1, 1, 0, NewSide(nullptr), NewSide(nullptr));
    CreateLineDef(b, a, 1, 1, 0, nullptr, nullptr);
    EXPECT_TRUE(DeleteSectorlessLines('N'));
    EXPECT_EQ(LevelData.LineDefCount, 4);
    EXPECT_EQ(LevelData.SideDefCount, 4);
    EXPECT_EQ(LevelData.VertexCount, 6); // vertices stay
}

// Deleting the line removes its side, the only one naming the lonely sector, so that sector goes
// too. The room's sector is still named by its walls and stays, leaving one of two.
TEST_F(SaveCleanupTest, LineFromAVertexToItselfGoesWithItsOrphanSector) {
    BuildTestRoom(0, 0, 128, 128);
    Sector* lonely = CreateSector(0, 64, TestName8("F"), TestName8("C"), 100, 0, 0);
    Vertex* v = CreateVertex(500, 500);
    CreateLineDef(v, v, 1, 1, 0, NewSide(lonely), nullptr);
    FixZeroLengthLines('N');
    EXPECT_EQ(LevelData.LineDefCount, 4);
    EXPECT_EQ(LevelData.SectorCount, 1);
    EXPECT_FALSE(SectorExists(lonely));
}

// A sector that a side of no line still names stays, so that side never
// points at a freed sector (a file may hold such sides).
TEST_F(SaveCleanupTest, SectorOfAnUnattachedSideStays) {
    Sector* kept = CreateSector(0, 64, TestName8("F"), TestName8("C"), 100, 0, 0);
    // Belongs to no line, so a search through the lines alone would take the sector for an orphan
    // once the line below is gone.
    SideDef* loose = NewSide(kept);
    Vertex* v = CreateVertex(500, 500);
    CreateLineDef(v, v, 1, 1, 0, NewSide(kept), nullptr);
    FixZeroLengthLines('N');
    EXPECT_EQ(LevelData.LineDefCount, 0);
    EXPECT_TRUE(SectorExists(kept));
    EXPECT_EQ(loose->sector, kept);
}

TEST_F(SaveCleanupTest, CoincidentVerticesMergedIntoTheStart) {
    TestRoom room = BuildTestRoom(0, 0, 128, 128);
    // A twin of corner 1 at the same place: a line to it and a line from it.
    Vertex* twin = CreateVertex(0, 128);
    // Gives the spur a real length, so it has to survive and only change its start.
    Vertex* far = CreateVertex(-100, 300);
    LineDef* zero = CreateLineDef(room.corners[1], twin, 1, 1, 0, NewSide(room.sector), nullptr);
    LineDef* spur = CreateLineDef(twin, far, 1, 1, 0, NewSide(room.sector), nullptr);
    (void)zero;
    FixZeroLengthLinesAndSay('N');
    // Six lines less the zero-length one leaves five; six vertices less the twin leaves five. The
    // spur began at the twin, so it must be moved to corner 1 before the twin goes.
    EXPECT_EQ(LevelData.LineDefCount, 5);
    EXPECT_EQ(LevelData.VertexCount, 5);
    EXPECT_EQ(spur->startVertex, room.corners[1]);
    EXPECT_EQ(LastCleanupReport,
              "I deleted some lines that started|and ended at the same position.");
}

TEST_F(SaveCleanupTest, SeveralZeroLengthLinesAtTheEnd) {
    BuildTestRoom(0, 0, 128, 128);
    for (int i = 0; i < 3; i++) {
        Vertex* a = CreateVertex(int16_t(300 + i), 0);
        // The first line runs from a vertex to itself, while the other two join separate vertices
        // at equal coordinates. Both forms count as zero length, and with three in a row at the
        // end of the list the walk must get past deleted lines, the last one included.
        Vertex* b = i == 0 ? a : CreateVertex(int16_t(300 + i), 0);
        CreateLineDef(a, b, 1, 1, 0, nullptr, nullptr);
    }
    FixZeroLengthLines('N');
    EXPECT_EQ(LevelData.LineDefCount, 4);
    // The plain repair leaves the report empty even though it deleted lines; only the variant that
    // says so fills it.
    EXPECT_EQ(LastCleanupReport, "");
}

TEST_F(SaveCleanupTest, ReportsOnlyWhenSomethingWasFixed) {
    TestRoom room = BuildTestRoom(0, 0, 128, 128);
    FixZeroLengthLinesAndSay('N');
    FixLeftOnlyLinesAndSay();
    EXPECT_EQ(LastCleanupReport, "");
    // The walls have no left side, so the swap leaves this one with a left side only.
    std::swap(room.walls[0]->rightSide, room.walls[0]->leftSide);
    FixLeftOnlyLines();
    EXPECT_EQ(LastCleanupReport, "");
    EXPECT_EQ(AnswersFed, 0); // no box was shown
    // A second wall is broken because the silent repair has already mended the first, and the
    // reporting variant needs something to fix.
    std::swap(room.walls[1]->rightSide, room.walls[1]->leftSide);
    FixLeftOnlyLinesAndSay();
    EXPECT_EQ(LastCleanupReport, "I flipped one-sided lines that|only used the LEFT side.");
    EXPECT_EQ(AnswersFed, 1);
    EXPECT_EQ(HelpTopic, ""); // "brside" was pushed for the box and popped
}

// Each wall takes one case in turn, and the third takes two. What decides is whether the two-sided
// flag agrees with the number of sectored sides: where it already agrees, flags and textures stay;
// where it does not, both are brought into line.
TEST_F(SaveCleanupTest, FixLineSidesCases) {
    TestRoom room = BuildTestRoom(0, 0, 128, 128);
    Sector* other = CreateSector(0, 64, TestName8("F"), TestName8("C"), 100, 0, 0);
    // One-sided but marked two-sided, sectored side on the left, no middle texture.
    LineDef* line = room.walls[0];
    // Kept to show that the line was turned: its old start has to be its end afterwards.
    Vertex* start = line->startVertex;
    line->leftSide = line->rightSide;
    line->rightSide = nullptr;
    line->leftSide->middleTexture = TestName8("-");
    line->flags = LineFlagTwoSided;
    FixLineSides(line);
    EXPECT_EQ(line->endVertex, start);
    EXPECT_EQ(line->flags, LineFlagImpassable);
    // The repair turned the line first, so the texture put in place of "-" is found on the right
    // side.
    EXPECT_EQ(line->rightSide->middleTexture, DefaultWall);
    // One-sided without the flag: flags and textures stay.
    line = room.walls[1];
    line->flags = 0x20;
    FixLineSides(line);
    EXPECT_EQ(line->flags, 0x20);
    EXPECT_EQ(line->rightSide->middleTexture, TestName8("STARTAN3"));
    // Two sectors, flag already set: untouched even if impassable with textures.
    line = room.walls[2];
    line->leftSide = NewSide(other);
    line->leftSide->middleTexture = TestName8("MIDGRATE");
    line->flags = LineFlagTwoSided | LineFlagImpassable;
    FixLineSides(line);
    EXPECT_EQ(line->flags, LineFlagTwoSided | LineFlagImpassable);
    EXPECT_EQ(line->leftSide->middleTexture, TestName8("MIDGRATE"));
    // Two sectors without the flag: two-sided, passable, no middle textures.
    line->flags = LineFlagImpassable;
    FixLineSides(line);
    EXPECT_EQ(line->flags, LineFlagTwoSided);
    EXPECT_EQ(line->rightSide->middleTexture, TestName8("-"));
    EXPECT_EQ(line->leftSide->middleTexture, TestName8("-"));
    // No sector at all: not two-sided.
    line = room.walls[3];
    // The side itself stays; what counts is that it names no sector.
    line->rightSide->sector = nullptr;
    line->flags = LineFlagTwoSided;
    FixLineSides(line);
    EXPECT_EQ(line->flags, LineFlagImpassable);
}

// A record the clean-up deletes leaves every selection, in every mode.
TEST_F(SaveCleanupTest, DeletedRecordsLeaveEverySelection) {
    // The mode decides what Selection holds, and it is passed to the clean-up, so the whole level
    // and every list are built anew for each one.
    for (char mode : {'V', 'L', 'S', 'T', 'N'}) {
        FreeLevel();
        // Modes S and T do not assign Selection below, so it has to start empty: S appends to it
        // and T leaves it as it is.
        ObjectListInit(Selection);
        ResetLevel();
        TestRoom room = BuildTestRoom(0, 0, 128, 128);
        // Only the self-joined line's side names this sector, so it is deleted along with that
        // line.
        Sector* lonely = CreateSector(0, 64, TestName8("F"), TestName8("C"), 100, 0, 0);
        Vertex* v = CreateVertex(500, 500);
        Vertex* twin = CreateVertex(0, 128);
        // The three doomed lines go in different ways: this one joins a vertex to itself, the next
        // joins two vertices at one place and takes the twin with it, and the last has no sides.
        LineDef* self = CreateLineDef(v, v, 1, 1, 0, NewSide(lonely), nullptr);
        LineDef* zero =
            CreateLineDef(room.corners[1], twin, 1, 1, 0, NewSide(room.sector), nullptr);
        Vertex* a = CreateVertex(300, 0);
        Vertex* b = CreateVertex(400, 0);
        LineDef* bare = CreateLineDef(a, b, 1, 1, 0, nullptr, nullptr);
        // Each mode's own list in Selection (sharing nodes with its parked
        // list), the others parked.
        ObjectList vertices{}, lines{}, sectors{};
        // One vertex is deleted and two stay: the twin is merged into corner 1, while v outlives
        // the line that began and ended at it.
        for (Vertex* each : {v, twin, room.corners[0]}) {
            ObjectListAppend(vertices, each);
        }
        for (LineDef* each : {self, zero, bare, room.walls[0]}) {
            ObjectListAppend(lines, each);
        }
        ObjectListAppend(sectors, lonely);
        ObjectListAppend(sectors, room.sector);
        // Assigning a list copies only its head, so the parked list and Selection can lead to the
        // same nodes. A removal must then work on both without freeing a node twice.
        SavedVertexSelection = vertices;
        SavedLineSelection = lines;
        SectorSelection = sectors;
        if (mode == 'V') {
            Selection = vertices;
        } else if (mode == 'L') {
            Selection = lines;
        } else if (mode == 'S') {
            // In this mode Selection holds lines on nodes of its own, one doomed and one that
            // stays, while the sectors stay in SectorSelection.
            for (LineDef* each : {self, room.walls[1]}) {
                ObjectListAppend(Selection, each);
            }
        } else if (mode == 'N') {
            Selection = lines;
        }
        // Removes only the bare line, since the other two have a sectored side. The zero-length
        // repair that follows takes those two, together with the lonely sector and the twin.
        ASSERT_TRUE(DeleteSectorlessLines(mode));
        FixZeroLengthLines(mode);
        // These records are already freed, so they are passed as plain addresses to look for in
        // the lists and are not read here.
        for (const void* gone : {(const void*)self, (const void*)zero, (const void*)bare,
                                 (const void*)twin, (const void*)lonely}) {
            for (const ObjectList* list : {&Selection, &SectorSelection, &SavedVertexSelection,
                                           &SavedLineSelection, &SavedThingSelection}) {
                EXPECT_FALSE(ObjectListContains(*list, gone)) << mode;
            }
        }
        // Records that survive must stay selected, which rules out a clean-up that simply empties
        // the lists.
        EXPECT_TRUE(ObjectListContains(SavedVertexSelection, room.corners[0])) << mode;
        EXPECT_TRUE(ObjectListContains(SavedLineSelection, room.walls[0])) << mode;
        EXPECT_TRUE(ObjectListContains(SectorSelection, room.sector)) << mode;
        // Of four selected lines only the room's wall is left, and of three vertices only the twin
        // is gone.
        EXPECT_EQ(SavedLineSelection.count, 1) << mode;
        EXPECT_EQ(SavedVertexSelection.count, 2) << mode;
        // Drops the lists, shared nodes included, before the next pass frees the level their
        // entries point into.
        ClearAllSelections(mode);
    }
}
