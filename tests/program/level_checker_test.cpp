// The level checker in the running editor: small levels built in code, one
// or more per step, each checked with scripted answers to its questions
// (the box's title, text, help key and fix button, the mode, selection and
// view while it is up, and the exact result of the fix), the three end
// reports, and a clean room that passes.
#include "checker_test_support.h"
#include "editor/edit_modes.h"
#include "editor/map_drawing.h"
#include "program/main_loop.h"
#include "tools/wall_texture_checks.h"

namespace {

// Builds a tiny level with a known flaw, runs the checker over it with a list of answers, and
// compares the questions asked, the records left behind and the closing report. Rooms come from
// CleanRoom or JoinedRooms, which create their lines in a fixed order, so the line numbers
// expected follow from the building code. The questions of a run are read from Seen, and cases
// that need more control put StartAnswers and StopAnswers around the command themselves. Level,
// texture tables and switches are globals, so the tests start further levels with NewLevel and put
// changed table entries back.
class LevelCheckerTest : public CheckerProgramTest {};

// The room the cases start from: 256 x 256 at the origin, floor 0, ceiling
// 128, its walls' right sides facing in, a player 1 start in the middle.
struct Room {
    // Line numbers count from 1 in the order of creation, so walls[k] of the first room built is
    // line k + 1 in the expectations.
    TestRoom room;
    Thing* player;
};

// The sums for the middle are made in int and narrowed afterwards: corners 0 and 2048 give 1024. A
// thing stores an index into the type table, not the type's number, hence ThingTypeIndex.
Room CleanRoom(int16_t x0 = 0, int16_t y0 = 0, int16_t x1 = 256, int16_t y1 = 256) {
    Room r{};
    r.room = BuildTestRoom(x0, y0, x1, y1);
    r.player =
        CreateThing(int16_t((x0 + x1) / 2), int16_t((y0 + y1) / 2), 90, ThingTypeIndex(1), 7);
    return r;
}

// The items must all be lines, as the cast from void* is not checked; a list of sectors must not
// be passed. The order of the list is kept, so the comparisons also test the order of selection.
std::vector<int> LineNumbers(const std::vector<void*>& items) {
    std::vector<int> numbers;
    for (void* item : items) {
        numbers.push_back(static_cast<LineDef*>(item)->number);
    }
    return numbers;
}

TEST_F(LevelCheckerTest, CleanRoomIsShipShape) {
    if (!started_) {
        return;
    }
    CleanRoom();
    // Something is selected beforehand so that the zero counts below show that the check emptied
    // the selection, not that it was empty all along.
    ObjectListAppend(Selection, LevelData.VertexHead);
    RunCheck({});
    EXPECT_TRUE(Seen.empty());
    EXPECT_EQ(LastCheckerReport, "Everything looks ship-shape!");
    EXPECT_EQ(LastCheckerReportButton, " Swell ");
    EXPECT_EQ(Selection.count, 0);
    EXPECT_EQ(SectorSelection.count, 0);
    EXPECT_EQ(SavedVertexSelection.count + SavedLineSelection.count + SavedThingSelection.count, 0);
    EXPECT_FALSE(LevelModified);
    // The help file is the editor's own again.
    EXPECT_EQ(HelpFileName, "help.dat");
}

TEST_F(LevelCheckerTest, UnusedSidesAreDeletedAndListed) {
    if (!started_) {
        return;
    }
    Room r = CleanRoom();
    // One stray side has a sector and the other has none. They appear in the list of the message
    // as "1" and "NIL", while the four sides the walls use remain.
    CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), r.room.sector);
    CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), nullptr);
    RunCheck({});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].question.title, "Side Error");
    EXPECT_EQ(Seen[0].question.text, "I have deleted 2 side(s) that|weren't referenced. |1,NIL");
    EXPECT_EQ(Seen[0].question.topic, "bsides1");
    EXPECT_EQ(Seen[0].helpTopic, "bsides1");
    EXPECT_EQ(Seen[0].helpFile, "errors.dat");
    EXPECT_EQ(Seen[0].question.fixLabel, "");
    EXPECT_EQ(Seen[0].selection.size(), 0u);
    EXPECT_EQ(LevelData.SideDefCount, 4);
    EXPECT_TRUE(LevelModified);
    // Repairs do not count as bugs found.
    EXPECT_EQ(LastCheckerReport, "Everything looks ship-shape!");
}

TEST_F(LevelCheckerTest, LongSideListIsCut) {
    if (!started_) {
        return;
    }
    CleanRoom();
    // Eighty entries of "NIL" with commas between them need 319 characters, more than the box's
    // text holds. Only the message is cut at 255: all eighty sides are still deleted.
    for (int k = 0; k < 80; k++) {
        CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), nullptr);
    }
    RunCheck({});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].question.text.size(), 255u);
    EXPECT_EQ(Seen[0].question.text.rfind("I have deleted 80 side(s) that|", 0), 0u);
    EXPECT_EQ(LevelData.SideDefCount, 4);
}

TEST_F(LevelCheckerTest, BogusSideSectorsAreCleared) {
    if (!started_) {
        return;
    }
    Room r = CleanRoom();
    // A sector record that is gone: its address must not be taken for one.
    Sector* gone = CreateSector(0, 0, TestName8("F"), TestName8("C"), 0, 0, 0);
    LineDef* wall = r.room.walls[1];
    // The side has to be made while the sector still exists. Deleting the sector afterwards leaves
    // the side with the address of a record that is gone, which is the flaw under test.
    wall->leftSide = CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), gone);
    DeleteSector(gone);
    RunCheck({});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].question.title, "Side Error");
    EXPECT_EQ(Seen[0].question.text, "I have fixed 1 side(s) that|referenced bogus sectors.");
    EXPECT_EQ(Seen[0].question.topic, "bsides2");
    EXPECT_EQ(Seen[0].mode, 'L');
    EXPECT_EQ(LineNumbers(Seen[0].selection), std::vector<int>{2});
    // The side record itself stays on the line; only its sector pointer is cleared.
    EXPECT_EQ(wall->leftSide->sector, nullptr);
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(LastCheckerReport, "Everything looks ship-shape!");
}

TEST_F(LevelCheckerTest, NoSectorsCancelledAndGoneOn) {
    if (!started_) {
        return;
    }
    // Cancel ends the check at this question: the missing player start is not asked about and no
    // closing report is written, so LastCheckerReport is empty. The help file must be put back on
    // this way out too.
    RunCheck({Cancel});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].question.title, "Sector Error");
    EXPECT_EQ(Seen[0].question.text, "There are no sectors!");
    EXPECT_EQ(Seen[0].question.topic, "bnum");
    EXPECT_EQ(LastCheckerReport, "");
    EXPECT_EQ(HelpFileName, "help.dat");

    // Going on reaches the player start, then the report.
    RunCheck({Next, Next});
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[1].question.title, "Thing Error");
    EXPECT_EQ(Seen[1].question.text, "There is no Player 1 Start|thing on this level!");
    EXPECT_EQ(Seen[1].question.topic, "bplay");
    EXPECT_EQ(Seen[1].mode, 'T');
    EXPECT_EQ(LastCheckerReport,
              "Bugs were detected that were not fixed.|The level still contains bugs.");
    EXPECT_EQ(LastCheckerReportButton, " OK ");
}

TEST_F(LevelCheckerTest, OrphanSectorsAreDeleted) {
    if (!started_) {
        return;
    }
    CleanRoom();
    CreateSector(0, 128, TestName8("F"), TestName8("C"), 160, 0, 0);
    CreateSector(0, 128, TestName8("F"), TestName8("C"), 160, 0, 0);
    RunCheck({});
    // This repair is told in a notice, not asked as a question, so it appears in Notices and uses
    // up no answer.
    EXPECT_TRUE(Seen.empty());
    EXPECT_EQ(Notices, std::vector<std::string>{
                           "I deleted 2 sector(s) that|weren't attached to any lines."});
    EXPECT_EQ(LevelData.SectorCount, 1);
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(LastCheckerReport, "Everything looks ship-shape!");
}

TEST_F(LevelCheckerTest, FloorsAboveCeilingsAskPerSector) {
    if (!started_) {
        return;
    }
    Room a = CleanRoom();
    TestRoom b = BuildTestRoom(512, 0, 768, 256);
    // Both floors lie above the ceiling of 128. Each sector gets a question of its own: Next
    // leaves the first as it is, and Cancel stops at the second.
    a.room.sector->floorHeight = 200;
    b.sector->floorHeight = 300;
    RunCheck({Next, Cancel});
    ASSERT_EQ(Seen.size(), 2u);
    for (const SeenQuestion& seen : Seen) {
        EXPECT_EQ(seen.question.title, "Sector Error");
        EXPECT_EQ(seen.question.text, "The selected sector's floor|is above its ceiling");
        EXPECT_EQ(seen.question.topic, "bhigh");
        EXPECT_EQ(seen.mode, 'S');
    }
    EXPECT_EQ(LineNumbers(Seen[0].selection), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(LineNumbers(Seen[1].selection), (std::vector<int>{5, 6, 7, 8}));
    // The view centres on the enlarged box of the sector: (0, 0)-(256, 256)
    // about (128, 128) gives (-51, -51)-(307, 307).
    EXPECT_EQ(Seen[0].centreX, 128);
    EXPECT_EQ(Seen[0].centreY, 128);
    // The second room runs from 512 to 768, so its middle is at 640.
    EXPECT_EQ(Seen[1].centreX, 640);
    // Cancelled at the second: it stays selected, with its lines.
    EXPECT_EQ(EditMode, 'S');
    EXPECT_EQ(Items(SectorSelection), std::vector<void*>{b.sector});
    EXPECT_EQ(LineNumbers(Items(Selection)), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(LastCheckerReport, "");
}

TEST_F(LevelCheckerTest, UnclosedSectorIsReported) {
    if (!started_) {
        return;
    }
    Room r = CleanRoom();
    // A gap: the top wall ends short of the corner.
    r.room.walls[1]->endVertex = CreateVertex(200, 256);
    // Cancelling leaves the sector and its lines selected after the check, where the expectations
    // below can look at them. All four lines are selected, not only the two at the gap.
    RunCheck({Cancel});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].question.title, "Sector Error");
    EXPECT_EQ(Seen[0].question.text, "The selected sector appears|to be unclosed!");
    EXPECT_EQ(Seen[0].question.topic, "bclos");
    EXPECT_EQ(Seen[0].mode, 'S');
    EXPECT_EQ(LineNumbers(Items(Selection)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Items(SectorSelection), std::vector<void*>{r.room.sector});
}

// The outline of the room and that of the pillar share no vertex, so a sector made of several
// separate loops must count as closed.
TEST_F(LevelCheckerTest, RoomWithPillarIsClosed) {
    if (!started_) {
        return;
    }
    Room r = CleanRoom();
    // A pillar: a square hole whose walls face out into the room.
    Vertex* p[4] = {CreateVertex(96, 96), CreateVertex(160, 96), CreateVertex(160, 160),
                    CreateVertex(96, 160)};
    // The corners run anticlockwise, so the right side of each line faces away from the pillar;
    // the first, from (96, 96) to (160, 96), faces down into the room. The remainder joins the
    // last corner to the first.
    for (int k = 0; k < 4; k++) {
        SideDef* side = CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("STARTAN3"),
                                      r.room.sector);
        CreateLineDef(p[k], p[(k + 1) % 4], 1, 1, 0, side, nullptr);
    }
    RunCheck({});
    EXPECT_TRUE(Seen.empty());
    EXPECT_EQ(LastCheckerReport, "Everything looks ship-shape!");
}

TEST_F(LevelCheckerTest, RepairBoxesOfZeroLengthLeftOnlyAndTwoSidedFlag) {
    if (!started_) {
        return;
    }
    Room r = CleanRoom();
    SideDef* extra =
        CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("STARTAN3"), r.room.sector);
    // Starts and ends at the same corner, so its length is zero. It is the fifth line, and the
    // count of four below shows that it is gone.
    CreateLineDef(r.room.corners[0], r.room.corners[0], 1, 1, 0, extra, nullptr);
    LineDef* wall = r.room.walls[2];
    // Swapping the ends as well as the sides keeps the wall facing the room, but on its left side
    // only. The flip has to undo both swaps, which is why the start vertex is compared with
    // corners[2] below.
    std::swap(wall->startVertex, wall->endVertex);
    std::swap(wall->rightSide, wall->leftSide);
    // 4 is the two-sided flag, wrong on a wall with a single side. The repair must clear that bit
    // alone and leave 1.
    r.room.walls[3]->flags |= 4;
    RunCheck({});
    EXPECT_TRUE(Seen.empty());
    // The comparison includes the order, so this also fixes the order in which the three repairs
    // are announced.
    EXPECT_EQ(Notices, (std::vector<std::string>{
                           "I deleted some lines that started|and ended at the same position.",
                           "I flipped one-sided lines that|only used the LEFT side.",
                           "I fixed the TWO-SIDED flag|on some lines."}));
    EXPECT_EQ(LevelData.LineDefCount, 4);
    EXPECT_EQ(wall->startVertex, r.room.corners[2]);
    ASSERT_NE(wall->rightSide, nullptr);
    EXPECT_EQ(wall->rightSide->sector, r.room.sector);
    EXPECT_EQ(r.room.walls[3]->flags, 1);
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(LastCheckerReport, "Everything looks ship-shape!");
}

TEST_F(LevelCheckerTest, MissingMiddleFixedByInsert) {
    if (!started_) {
        return;
    }
    Room r = CleanRoom();
    // Two walls lack the same texture and share one question, so a single Fix has to fill both.
    r.room.walls[0]->rightSide->middleTexture = TestName8("-");
    r.room.walls[2]->rightSide->middleTexture = TestName8("-");
    RunCheck({Fix});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].question.title, "Line Error");
    EXPECT_EQ(Seen[0].question.text, "   The selected line(s) do not have   |middle textures.");
    EXPECT_EQ(Seen[0].question.topic, "bmiss");
    EXPECT_EQ(Seen[0].question.fixLabel, "Add Textures");
    EXPECT_EQ(Seen[0].mode, 'L');
    EXPECT_EQ(LineNumbers(Seen[0].selection), (std::vector<int>{1, 3}));
    EXPECT_EQ(r.room.walls[0]->rightSide->middleTexture, DefaultWall);
    EXPECT_EQ(r.room.walls[2]->rightSide->middleTexture, DefaultWall);
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(Selection.count, 0);
    EXPECT_EQ(LastCheckerReport, "Bugs were detected and fixed.|The level now looks fine.");
}

TEST_F(LevelCheckerTest, MissingMiddleFixedByItsButton) {
    if (!started_) {
        return;
    }
    Room r = CleanRoom();
    r.room.walls[1]->rightSide->middleTexture = TestName8("-");
    const std::string text = "   The selected line(s) do not have   |middle textures.";
    // The aim is set before the check because the box is up only while RunCheck is running. It is
    // given the title, text and button label of the expected box.
    AimAtFixButton("Line Error", text, "Add Textures");
    RunCheck({FixClick});
    ASSERT_EQ(Seen.size(), 1u);
    // Confirms that the box that came up carried the very text the click was aimed for.
    EXPECT_EQ(Seen[0].question.text, text);
    EXPECT_EQ(r.room.walls[1]->rightSide->middleTexture, DefaultWall);
    EXPECT_EQ(LastCheckerReport, "Bugs were detected and fixed.|The level now looks fine.");
}

// Two rooms joined by the two-sided line from (256, 256) down to (256, 0):
// its right side faces room a (floor 0, ceiling 128), its left side room b.
struct Joined {
    Room a;
    Sector* b;
    LineDef* shared;
};

// Room a always has floor 0 and ceiling 128; the arguments set the heights of room b. Equal
// heights leave the shared line a plain opening, and any difference creates an upper or lower wall
// that has no texture yet.
Joined JoinedRooms(int16_t bFloor, int16_t bCeiling) {
    Joined j{};
    j.a.player = CreateThing(64, 128, 90, ThingTypeIndex(1), 7);
    Sector* a = CreateSector(0, 128, TestName8("FLOOR4_8"), TestName8("CEIL3_5"), 160, 0, 0);
    j.b = CreateSector(bFloor, bCeiling, TestName8("FLOOR4_8"), TestName8("CEIL3_5"), 160, 0, 0);
    // Only the sector of a.room is filled in. Unlike after CleanRoom, its walls and corners are
    // not set, so tests must reach the lines through shared or through the level's own list.
    j.a.room.sector = a;
    // Clockwise round both rooms, so the right sides of the outer walls face in. Points 2 and 5
    // are the ends of the shared line, and the walls between them, by way of 3 and 4, belong to
    // room b.
    const int16_t points[6][2] = {{0, 0}, {0, 256}, {256, 256}, {512, 256}, {512, 0}, {256, 0}};
    Vertex* v[6];
    for (int k = 0; k < 6; k++) {
        v[k] = CreateVertex(points[k][0], points[k][1]);
    }
    auto wall = [](Vertex* from, Vertex* to, Sector* sector) {
        SideDef* side =
            CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("STARTAN3"), sector);
        return CreateLineDef(from, to, 1, 1, 0, side, nullptr);
    };
    wall(v[0], v[1], a);
    wall(v[1], v[2], a);
    wall(v[2], v[3], j.b);
    wall(v[3], v[4], j.b);
    wall(v[4], v[5], j.b);
    wall(v[5], v[0], a);
    // All three textures of both sides are "-", so a test decides what is missing by its choice of
    // heights.
    SideDef* right = CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), a);
    SideDef* left = CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), j.b);
    j.shared = CreateLineDef(v[2], v[5], 4, 1, 0, right, left);
    return j;
}

TEST_F(LevelCheckerTest, MissingUpperAndLowerWalls) {
    if (!started_) {
        return;
    }
    // With b at 16 to 96, room a sees a step from 0 to 16 and a wall from 96 to 128, so the right
    // side needs textures. With b at -16 to 160, the walls from -16 to 0 and from 128 to 160 are
    // seen from b, on the left side.
    struct Case {
        int16_t bFloor, bCeiling;
        bool sky;
        std::vector<std::string> texts;
    } cases[] = {
        {16,
         96,
         false,
         {"   The selected line(s) do not have   |right side wall above textures.",
          "   The selected line(s) do not have   |right side wall below textures."}},
        {-16,
         160,
         false,
         {"   The selected line(s) do not have   |left side wall above textures.",
          "   The selected line(s) do not have   |left side wall below textures."}},
        // Between two sky ceilings the upper wall is open to the sky.
        {16, 96, true, {"   The selected line(s) do not have   |right side wall below textures."}},
    };
    for (const Case& c : cases) {
        NewLevel();
        Joined j = JoinedRooms(c.bFloor, c.bCeiling);
        if (c.sky) {
            j.a.room.sector->ceilingFlat = TestName8("F_SKY1");
            j.b->ceilingFlat = TestName8("F_SKY1");
        }
        // The sky case asks one question only, so its second Fix goes unused.
        RunCheck({Fix, Fix});
        ASSERT_EQ(Seen.size(), c.texts.size()) << c.bFloor;
        for (size_t k = 0; k < Seen.size(); k++) {
            EXPECT_EQ(Seen[k].question.text, c.texts[k]);
            EXPECT_EQ(Seen[k].question.topic, "bmiss");
            EXPECT_EQ(Seen[k].question.fixLabel, "Add Textures");
            EXPECT_EQ(LineNumbers(Seen[k].selection), std::vector<int>{7});
        }
        const SideDef* right = j.shared->rightSide;
        const SideDef* left = j.shared->leftSide;
        // In these cases a lower ceiling in b always comes with a raised floor, so this one flag
        // tells which side needs both its upper and its lower texture.
        bool bLower = c.bCeiling < 128;
        EXPECT_EQ(right->upperTexture, bLower && !c.sky ? DefaultUpper : TestName8("-"));
        EXPECT_EQ(right->lowerTexture, bLower ? DefaultLower : TestName8("-"));
        EXPECT_EQ(left->upperTexture, bLower ? TestName8("-") : DefaultUpper);
        EXPECT_EQ(left->lowerTexture, bLower ? TestName8("-") : DefaultLower);
        // Each fix touched its own wall only: the middles stay empty.
        EXPECT_EQ(right->middleTexture, TestName8("-"));
        EXPECT_EQ(LastCheckerReport, "Bugs were detected and fixed.|The level now looks fine.");
    }
}

TEST_F(LevelCheckerTest, WindowTexturesOnSolidWalls) {
    if (!started_) {
        return;
    }
    // Picked from the loaded texture list by its window mark instead of by name. Entries count
    // from 1, so the ASSERT stops the test when the result is not a usable entry.
    int window = MarkedTexture(true, 0);
    ASSERT_GT(window, 0);
    Room r = CleanRoom();
    r.room.walls[1]->rightSide->middleTexture = TextureTable[window].name;
    RunCheck({Fix});
    // Further questions are allowed here; only the first one is looked at.
    ASSERT_GE(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].question.title, "Line Error");
    EXPECT_EQ(Seen[0].question.text, "The selected lines have \"window\"|textures on solid areas.");
    EXPECT_EQ(Seen[0].question.topic, "bmiss");
    EXPECT_EQ(Seen[0].question.fixLabel, "New Textures");
    EXPECT_EQ(LineNumbers(Seen[0].selection), std::vector<int>{2});
    EXPECT_EQ(r.room.walls[1]->rightSide->middleTexture, DefaultWall);
}

// While the checker runs, names are looked up in a table of the texture
// list made at its start: every name of the list, a name listed twice with
// the window mark on one entry only, names shorter than eight characters,
// "-" and unknown names are windows and solid middles as without it.
TEST_F(LevelCheckerTest, TheCheckersTextureLookupsMatchTheListsOwn) {
    if (!started_) {
        return;
    }
    int window = MarkedTexture(true, 0);
    ASSERT_GT(window, 0);
    // Two entries are added behind the last one, so the table must have room for them before
    // anything is written.
    ASSERT_LT(TextureCount + 3, TextureCapacity);
    const int kept = TextureCount;
    // The copy repeats the name of an earlier entry but loses its window mark. A lookup that let
    // the later entry win would call the texture solid.
    TextureTable[kept + 1] = TextureTable[window];
    TextureTable[kept + 1].isWindow = 0; // the first entry of the name holds
    TextureTable[kept + 2] = TextureTable[window];
    TextureTable[kept + 2].name = "SHORT";
    TextureTable[kept + 2].isWindow = 1;
    TextureCount = kept + 2;
    std::vector<std::string> names = {
        "-", TestName8("-"), "SHORT", "SHORT\0", TestName8("NOSUCHTX"), "", std::string(8, '\0')};
    for (int k = 1; k <= TextureCount; k++) {
        names.push_back(TextureTable[k].name);
    }
    // The answers without the lookup table are collected first, from the same extended list, and
    // serve as the reference.
    std::vector<std::pair<bool, bool>> without;
    for (const std::string& name : names) {
        without.emplace_back(IsWindowTexture(name), IsSolidMiddle(name));
    }
    StartTextureIndexMemo();
    for (size_t k = 0; k < names.size(); k++) {
        EXPECT_EQ(IsWindowTexture(names[k]), without[k].first) << names[k];
        EXPECT_EQ(IsSolidMiddle(names[k]), without[k].second) << names[k];
    }
    // The lookup table must go before TextureCount is put back, because it was made from the
    // longer list. The loop above uses EXPECT and not ASSERT, so a mismatch cannot skip these two
    // lines.
    StopTextureIndexMemo();
    TextureCount = kept;
    EXPECT_TRUE(IsWindowTexture(TextureTable[window].name));
    EXPECT_FALSE(IsSolidMiddle("-"));
    EXPECT_TRUE(IsSolidMiddle(TestName8("NOSUCHTX")));
}

TEST_F(LevelCheckerTest, TexturesTooShortToTile) {
    if (!started_) {
        return;
    }
    // A texture 64 high without the window mark, so that on a solid wall only its height can be at
    // fault.
    int shortTexture = MarkedTexture(false, 64);
    ASSERT_GT(shortTexture, 0);
    const std::string name = TextureTable[shortTexture].name;
    // The floor is at 0, so the ceiling is the height of the wall. A texture 64 high is too short
    // for 72, just covers 64 and is more than enough for 48.
    struct Case {
        int16_t ceiling;
        bool expected;
    } cases[] = {{72, true}, {64, false}, {48, false}};
    for (const Case& c : cases) {
        NewLevel();
        Room r = CleanRoom();
        r.room.sector->ceilingHeight = c.ceiling;
        r.room.walls[3]->rightSide->middleTexture = name;
        RunCheck({Fix});
        if (!c.expected) {
            EXPECT_TRUE(Seen.empty()) << c.ceiling;
            continue;
        }
        ASSERT_EQ(Seen.size(), 1u);
        EXPECT_EQ(Seen[0].question.text,
                  "The selected line(s) right side middle|textures are too short to tile "
                  "vertically.");
        EXPECT_EQ(Seen[0].question.topic, "btile");
        EXPECT_EQ(Seen[0].question.fixLabel, "New Textures");
        EXPECT_EQ(LineNumbers(Seen[0].selection), std::vector<int>{4});
        EXPECT_EQ(r.room.walls[3]->rightSide->middleTexture, DefaultWall);
    }
    // The upper wall of the joined rooms, and the left middle of its opening.
    NewLevel();
    // Opening 40 high, upper wall 72: a 32 texture tiles neither.
    int shorter = MarkedTexture(false, 32);
    ASSERT_GT(shorter, 0);
    const std::string name32 = TextureTable[shorter].name;
    // Room b spans 16 to 56, which makes the opening 40 high, and the wall above it runs from 56
    // to 128, which is 72.
    Joined j = JoinedRooms(16, 56);
    j.shared->rightSide->upperTexture = name32;
    // The step from 0 to 16 needs a texture as well; without this line a question about the
    // missing lower wall would come up too.
    j.shared->rightSide->lowerTexture = DefaultLower;
    j.shared->leftSide->middleTexture = name32;
    // The left middle is passed over and the right upper is fixed. One bug left behind is enough
    // for the report to say that the level still contains bugs.
    RunCheck({Next, Fix});
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[0].question.text,
              "The selected line(s) left side middle|textures are too short to tile vertically.");
    EXPECT_EQ(Seen[1].question.text,
              "The selected line(s) right side upper|textures are too short to tile vertically.");
    EXPECT_EQ(j.shared->rightSide->upperTexture, DefaultUpper);
    EXPECT_EQ(j.shared->leftSide->middleTexture, name32);
    EXPECT_EQ(LastCheckerReport,
              "Bugs were detected that were not fixed.|The level still contains bugs.");
}

TEST_F(LevelCheckerTest, LongLinesSplit) {
    if (!started_) {
        return;
    }
    Preferences.switches[LongLinesCheckOn] = 1;
    // 1023 is the longest length that still passes.
    CleanRoom(0, 0, 1023, 1023);
    RunCheck({});
    EXPECT_TRUE(Seen.empty());

    NewLevel();
    Preferences.switches[LongLinesCheckOn] = 1;
    CleanRoom(0, 0, 2048, 1500);
    RunCheck({Fix});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].question.text,
              "The selected line(s) are too long.|They should be less than 1024.");
    EXPECT_EQ(Seen[0].question.topic, "blong");
    EXPECT_EQ(Seen[0].question.fixLabel, "Split");
    EXPECT_EQ(LineNumbers(Seen[0].selection), (std::vector<int>{1, 2, 3, 4}));
    // 2048 gives four pieces of 512, 1500 two of 750.
    EXPECT_EQ(LevelData.LineDefCount, 12);
    // A multiset keeps equal lengths apart and ignores the order of the lines. The counts of eight
    // and four together account for all twelve pieces.
    std::multiset<int32_t> lengths;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        lengths.insert(LineLength(line));
    }
    EXPECT_EQ(lengths.count(512), 8u);
    EXPECT_EQ(lengths.count(750), 4u);
    EXPECT_EQ(LastCheckerReport, "Bugs were detected and fixed.|The level now looks fine.");
}

// The whole screen, row by row.
std::vector<int> ScreenPixels() {
    Rect screen{};
    // The corners come from the graphics mode in use, so no screen size is fixed here.
    MakeRect(screen, 0, 0, uint16_t(GraphMaxX()), uint16_t(GraphMaxY()));
    return RectPixels(screen);
}

// The screen while each question is up, one capture a question.
std::vector<std::vector<int>> QuestionScreens;

// Stands in for the plain idle hook while a check runs: it copies the screen and then passes
// control on, so the questions are still answered.
void CapturingIdle() {
    // A question is up and unanswered when more have been asked than answered, and a waiting key
    // would mean its answer is already on the way. Together the two tests give one capture for
    // each question.
    if (!KeyWaiting() && CheckerQuestionCount > QuestionsAnswered) {
        QuestionScreens.push_back(ScreenPixels());
    }
    // Must come after the capture, since answering lets the box close.
    AnswerCheckerIdle();
}

// The screens of the questions of a check started in mode `from`: a room
// 2048 wide (four long walls) with a thing, whose sector has a tag no line
// uses; the switches on ask about the long lines (line mode) and the tag
// (sector mode).
std::vector<std::vector<int>> QuestionScreensFrom(char from, bool longLines, bool tags) {
    // Shared by all the comparisons below, so everything that shows on the screen is set here: the
    // level, the switches, the view and the mode.
    NewLevel();
    Preferences.switches[LongLinesCheckOn] = longLines ? 1 : 0;
    Preferences.switches[TriggerChecksOn] = tags ? 1 : 0;
    Room r = CleanRoom(0, 0, 2048, 1500);
    r.room.sector->tag = 5;
    CreateThing(300, 300, 0, ThingTypeIndex(1), 7);
    // Going by way of another mode gives each run the same last step into `from`, whatever mode
    // the run before ended in.
    SetEditMode('N');
    SetEditMode(from);
    // A fixed view centre; otherwise the place where the previous check left the view would show
    // in the pictures.
    ViewCenterX = 0;
    ViewCenterY = 0;
    RedrawMapAndSelection();
    QuestionScreens.clear();
    StartAnswers({});
    // Set after StartAnswers so that this is the hook in force while CheckLevel runs.
    SetIdleHook(CapturingIdle);
    CheckLevel();
    StopAnswers();
    // Returned as a copy, so the next call can clear the shared list without touching a reference
    // the caller still holds.
    return QuestionScreens;
}

TEST_F(LevelCheckerTest, QuestionScreensAreTheSameFromEveryStartingMode) {
    if (!started_) {
        return;
    }
    // Started in the question's own mode the step draws on a screen of that
    // mode; from any other mode the screen must come out the same, nothing
    // of the old mode's picture left.
    struct Case {
        char questionMode;
        bool longLines;
        bool tags;
    };
    // Each case turns on one check only, so exactly one question and one picture are expected.
    for (Case c : {Case{'L', true, false}, Case{'S', false, true}}) {
        std::vector<std::vector<int>> reference =
            QuestionScreensFrom(c.questionMode, c.longLines, c.tags);
        ASSERT_EQ(reference.size(), 1u) << c.questionMode;
        for (char from : {'V', 'L', 'S', 'T'}) {
            // This mode made the reference picture, so there is nothing to compare.
            if (from == c.questionMode) {
                continue;
            }
            std::vector<std::vector<int>> screens = QuestionScreensFrom(from, c.longLines, c.tags);
            ASSERT_EQ(screens.size(), 1u) << from;
            // Seen belongs to the latest run, so this looks at the check just made from `from`,
            // not at the reference.
            EXPECT_EQ(Seen[0].mode, c.questionMode);
            // Compared as a plain truth value so that a failure does not print two whole screens
            // of numbers.
            EXPECT_TRUE(screens[0] == reference[0])
                << "question in mode " << c.questionMode << " reached from mode " << from;
        }
    }
    // Both questions in one check: sector mode reached from the line question.
    std::vector<std::vector<int>> both = QuestionScreensFrom('T', true, true);
    ASSERT_EQ(both.size(), 2u);
    std::vector<std::vector<int>> sectorOnly = QuestionScreensFrom('S', false, true);
    ASSERT_EQ(sectorOnly.size(), 1u);
    EXPECT_TRUE(both[1] == sectorOnly[0]);
}

TEST_F(LevelCheckerTest, TriggerChecks) {
    if (!started_) {
        return;
    }
    Preferences.switches[TriggerChecksOn] = 1;
    // A line tag no sector has, cleared.
    Room r = CleanRoom();
    // The room's sector has no tag 5, so the number on this line leads nowhere.
    r.room.walls[0]->tag = 5;
    RunCheck({Fix});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].question.text,
              "The selected line(s) trigger numbers|are not used by any sectors.");
    EXPECT_EQ(Seen[0].question.topic, "btrig");
    EXPECT_EQ(Seen[0].question.fixLabel, "Clear");
    EXPECT_EQ(r.room.walls[0]->tag, 0);

    // A sector tag no line has (666 and 667 are the bosses' and pass).
    NewLevel();
    Preferences.switches[TriggerChecksOn] = 1;
    r = CleanRoom();
    // The second room carries a boss tag in the same check. Only the room tagged 7 may be
    // selected, and 666 must still be there after the fix.
    TestRoom boss = BuildTestRoom(512, 0, 768, 256);
    boss.sector->tag = 666;
    r.room.sector->tag = 7;
    RunCheck({Fix});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].question.title, "Line Error");
    EXPECT_EQ(Seen[0].question.text,
              "The selected sector(s) trigger numbers|are not used by any lines.");
    EXPECT_EQ(Seen[0].question.topic, "btrig2");
    EXPECT_EQ(Seen[0].mode, 'S');
    EXPECT_EQ(Seen[0].sectors, std::vector<void*>{r.room.sector});
    // The lines of the sector are selected along with it, while the sector itself is in the
    // separate list compared above.
    EXPECT_EQ(LineNumbers(Seen[0].selection), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(r.room.sector->tag, 0);
    EXPECT_EQ(boss.sector->tag, 666);
    EXPECT_EQ(SectorSelection.count, 0);

    // Actions that need a tag: a walk-over door, not a manual door or an exit.
    NewLevel();
    Preferences.switches[TriggerChecksOn] = 1;
    r = CleanRoom();
    // None of these walls has a tag. The first type works on a tagged sector and so is a bug
    // without one; the door acts on the sector behind its own line and the exit needs no sector.
    r.room.walls[0]->typeIndex = LineTypeWithNumber(2);  // W1 open door, stay open
    r.room.walls[1]->typeIndex = LineTypeWithNumber(1);  // DR manual door
    r.room.walls[2]->typeIndex = LineTypeWithNumber(11); // X1 exit
    RunCheck({Fix});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].question.text,
              "The selected line(s) have actions|but do not have trigger numbers.");
    EXPECT_EQ(LineNumbers(Seen[0].selection), std::vector<int>{1});
    // These are indexes into the line type table, not line type numbers: the 1 given by the fix is
    // not the manual door's number 1, which LineTypeWithNumber turns into an index of its own.
    EXPECT_EQ(r.room.walls[0]->typeIndex, 1);
    EXPECT_EQ(r.room.walls[1]->typeIndex, LineTypeWithNumber(1));

    // A tag on a line without action: no fix, so the bug stays.
    NewLevel();
    Preferences.switches[TriggerChecksOn] = 1;
    r = CleanRoom();
    r.room.walls[3]->tag = 3;
    // The sector has the same tag, so the two checks for unused numbers stay quiet and only the
    // missing action is reported.
    r.room.sector->tag = 3;
    // Fix is answered although the box offers none, as its empty label shows, so it must change
    // nothing and the bug still counts.
    RunCheck({Fix});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].question.text, "The selected line(s) have trigger|numbers but no actions.");
    EXPECT_EQ(Seen[0].question.fixLabel, "");
    EXPECT_EQ(LineNumbers(Seen[0].selection), std::vector<int>{4});
    EXPECT_EQ(LastCheckerReport,
              "Bugs were detected that were not fixed.|The level still contains bugs.");
}

TEST_F(LevelCheckerTest, ShortLineTypeDescriptionsAndUnknownThingsAreSafe) {
    if (!started_) {
        return;
    }
    Preferences.switches[TriggerChecksOn] = 1;
    Preferences.switches[ExitCheckOn] = 1;
    Room r = CleanRoom();
    int index = LineTypeWithNumber(2);
    std::string kept = LineTypeTable[index].description;
    // Descriptions are cut to one character here, so a check that reads further into the text
    // would run past its end.
    LineTypeTable[index].description = "W";
    r.room.walls[0]->typeIndex = int16_t(index);
    r.room.walls[1]->typeIndex = int16_t(LineTypeCount + 5); // outside the table
    // This was the level's only player start, so the thing question below follows from the change.
    r.player->typeIndex = 32000;                             // names no entry
    RunCheck({Next, Next, Next});
    // Put back before the first ASSERT, which could otherwise return and leave the shortened text
    // in the table for later tests.
    LineTypeTable[index].description = kept;
    // The one-letter "W" still needs a tag; the line outside the table has
    // no action; the thing is no player start; there is no exit.
    ASSERT_EQ(Seen.size(), 3u);
    EXPECT_EQ(LineNumbers(Seen[0].selection), std::vector<int>{1});
    EXPECT_EQ(Seen[1].question.title, "Thing Error");
    EXPECT_EQ(Seen[2].question.title, "Exit Error");
}

TEST_F(LevelCheckerTest, TwoSidedMiddleWarning) {
    if (!started_) {
        return;
    }
    int window = MarkedTexture(true, 0);
    ASSERT_GT(window, 0);
    Preferences.switches[TwoSidedMiddleCheckOn] = 1;
    // Equal heights leave no upper or lower wall, so the middle textures are all there is to ask
    // about.
    Joined j = JoinedRooms(0, 128);
    // One side gets a solid texture and the other a window texture. Only the solid one is cleared
    // by the fix; the window texture on the left must survive.
    j.shared->rightSide->middleTexture = TestName8("STARTAN3");
    j.shared->leftSide->middleTexture = TextureTable[window].name;
    RunCheck({Fix});
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].question.title, "Line Warning");
    EXPECT_EQ(Seen[0].question.text,
              "The selected two-sided line(s) have|middle textures. (Warning only)");
    EXPECT_EQ(Seen[0].question.topic, "bwarn");
    EXPECT_EQ(Seen[0].question.fixLabel, "Clear");
    EXPECT_EQ(j.shared->rightSide->middleTexture, TestName8("-"));
    EXPECT_EQ(j.shared->leftSide->middleTexture, TextureTable[window].name);
    EXPECT_TRUE(LevelModified);
    // A warning is no bug.
    EXPECT_EQ(LastCheckerReport, "Everything looks ship-shape!");

    // Switched off, it looks at nothing.
    NewLevel();
    Preferences.switches[TwoSidedMiddleCheckOn] = 0;
    j = JoinedRooms(0, 128);
    j.shared->rightSide->middleTexture = TestName8("STARTAN3");
    RunCheck({});
    EXPECT_TRUE(Seen.empty());
}

TEST_F(LevelCheckerTest, DeathmatchStartsAndExits) {
    if (!started_) {
        return;
    }
    Preferences.switches[DeathmatchCheckOn] = 1;
    // No starts at all has a wording of its own, any number below four is named in the text, and
    // four pass without a question.
    struct Case {
        int starts;
        std::string text;
    } cases[] = {
        {0, "You do not have any Deathmatch Starts|on this level. You should have 4."},
        {3, "You only have 3 Deathmatch Starts|on this level. You should have 4."},
        {4, ""},
    };
    for (const Case& c : cases) {
        NewLevel();
        Preferences.switches[DeathmatchCheckOn] = 1;
        CleanRoom();
        for (int k = 0; k < c.starts; k++) {
            // Spaced 32 apart at x = 32, 64, 96 and 128, so no two starts share a place.
            CreateThing(int16_t(32 + 32 * k), 32, 0, ThingTypeIndex(11), 7);
        }
        RunCheck({Next});
        if (c.text.empty()) {
            EXPECT_TRUE(Seen.empty());
            continue;
        }
        ASSERT_EQ(Seen.size(), 1u);
        EXPECT_EQ(Seen[0].question.title, "Thing Error");
        EXPECT_EQ(Seen[0].question.text, c.text);
        EXPECT_EQ(Seen[0].question.topic, "bdeth");
        EXPECT_EQ(Seen[0].mode, 'T');
    }

    // Turned off because the levels below have no deathmatch starts, which would add a second
    // question to each.
    Preferences.switches[DeathmatchCheckOn] = 0;
    Preferences.switches[ExitCheckOn] = 1;
    // A level can be left by an exit line (52), by a sector with special 11, or by the death of a
    // boss. The boss counts only where the game ends the level for it: thing 16 does so on E2M8
    // but not on E1M8, and thing 7 on E3M8. Thing 88 is accepted on MAP01.
    struct ExitCase {
        std::string level;
        int thingType; // 0 for none
        int lineType;  // 0 for none
        int16_t special;
        bool exits;
    } exits[] = {
        {"MAP01", 0, 0, 0, false}, {"MAP01", 0, 52, 0, true}, {"MAP01", 0, 0, 11, true},
        {"MAP01", 88, 0, 0, true}, {"E2M8", 16, 0, 0, true},  {"E1M8", 16, 0, 0, false},
        {"E3M8", 7, 0, 0, true},
    };
    for (const ExitCase& c : exits) {
        NewLevel();
        Preferences.switches[ExitCheckOn] = 1;
        Room r = CleanRoom();
        // The boss cases depend on the level's name, so it must be in place before the check runs.
        CurrentLevelName = c.level;
        if (c.thingType != 0) {
            CreateThing(200, 200, 0, ThingTypeIndex(int16_t(c.thingType)), 7);
        }
        if (c.lineType != 0) {
            r.room.walls[0]->typeIndex = LineTypeWithNumber(c.lineType);
        }
        r.room.sector->special = c.special;
        RunCheck({Next});
        if (c.exits) {
            EXPECT_TRUE(Seen.empty()) << c.level << " " << c.thingType;
            continue;
        }
        ASSERT_EQ(Seen.size(), 1u) << c.level;
        EXPECT_EQ(Seen[0].question.title, "Exit Error");
        EXPECT_EQ(Seen[0].question.text, "There is no way to exit|from this level!");
        EXPECT_EQ(Seen[0].question.topic, "bexit");
        // There is no line or thing to point at, so nothing is selected.
        EXPECT_EQ(Seen[0].selection.size(), 0u);
    }
}

// From the Tools menu the checker shows its button pressed while it runs,
// pixel for pixel as a click on the button shows it, and raised after.
TEST_F(LevelCheckerTest, FromTheToolsMenuTheButtonIsPressedAsAClickPressesIt) {
    if (!started_) {
        return;
    }
    CleanRoom();
    ASSERT_TRUE(CommandIsLive(CommandCheckLevel));
    // Taken before any check has run; this is the picture the button must return to each time.
    std::vector<int> raised = ToolButtonPixels();
    StartAnswers({});
    RunEditorCommand(CommandRequest{CommandCheckLevel, 1, 0}, "");
    StopAnswers();
    EXPECT_EQ(LastCheckerReport, "Everything looks ship-shape!");
    // Copied now, since the later runs fill ToolButtonInBox again with what they saw while their
    // box was up.
    std::vector<int> fromMenu = ToolButtonInBox;
    EXPECT_NE(fromMenu, raised) << "pressed while the report was up";
    EXPECT_EQ(ToolButtonPixels(), raised) << "raised again after";
    // Run as the button's own command, the main loop draws it.
    StartAnswers({});
    RunEditorCommand(CommandRequest{CommandCheckLevel, 0, 0}, "");
    StopAnswers();
    // Called this way the checker leaves the button alone, so without the main loop it stays
    // raised even while the report is up.
    EXPECT_EQ(ToolButtonInBox, raised);

    // A click on the button, through the main loop.
    const Rect& b = ToolButtonRects[5];
    Script("move " + std::to_string((b.x1 + b.x2) / 2) + " " + std::to_string((b.y1 + b.y2) / 2) +
           "\nwait 20\ndown left\nwait 20\nup left\nwait 3600000\nwait 1");
    InputEvent event = NextEvent();
    // The pointer move may bring events of its own ahead of the press, so up to three more are
    // read before the ASSERT gives up.
    for (int events = 0; events < 3 && event != "MLeft"; ++events) {
        event = NextEvent();
    }
    ASSERT_EQ(event, "MLeft");
    // Emptied so that the text found afterwards must come from this click and not from the runs
    // above.
    LastCheckerReport.clear();
    StartAnswers({});
    HandleMainLoopEvent(event);
    StopAnswers();
    EXPECT_EQ(LastCheckerReport, "Everything looks ship-shape!");
    // Here the main loop drew the pressed button, and in the menu run the checker did; the two
    // pictures must be identical.
    EXPECT_EQ(ToolButtonInBox, fromMenu) << "the click's pressed button";
    EXPECT_EQ(ToolButtonPixels(), raised);
}

} // namespace
