// Copy, cut and paste on the two rooms and on freedoom2 MAP01: what each
// mode copies and pastes, the reference point, walls toward sectors left
// behind, tags settled against FirstUnusedTag, the preview with panning and
// ESC, the mode switch, refusals near the map's edge and the record limit,
// and the Paste item.
#include "editor/clipboard.h"

#include "editor/menu_ids.h"
#include "level/map_queries.h"
#include "mouse_command_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The records of each kind in the level.
struct Counts {
    int vertices, lines, sides, sectors, things;
    bool operator==(const Counts&) const = default;
};

Counts LevelCounts() {
    return {LevelData.VertexCount, LevelData.LineDefCount, LevelData.SideDefCount,
            LevelData.SectorCount, LevelData.ThingCount};
}

Counts Plus(Counts c, int v, int l, int sd, int s, int t) {
    return {c.vertices + v, c.lines + l, c.sides + sd, c.sectors + s, c.things + t};
}

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << c.vertices << " vertices, " << c.lines << " lines, " << c.sides << " sides, "
               << c.sectors << " sectors, " << c.things << " things";
}

class ClipboardTest : public MouseCommandTest {
  protected:
    void SetUp() override {
        MouseCommandTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        InitMenuIds();
        NewMenu(MenuIds.editMenu);
        AddMenuItem(MenuIds.editMenu, MenuIds.editCut, "Cut", "Alt-Z", false, 0);
        AddMenuItem(MenuIds.editMenu, MenuIds.editCopy, "Copy", "Alt-C", false, 0);
        AddMenuItem(MenuIds.editMenu, MenuIds.editPaste, "Paste", "Alt-V", false, 0);
    }
    void TearDown() override {
        InitMenuIds();
        MouseCommandTest::TearDown();
    }

    bool PasteEnabled() {
        for (MenuItem* item = MenuAt(MenuIds.editMenu)->Items; item != nullptr; item = item->Next) {
            if (item->Id == MenuIds.editPaste) {
                return item->Enabled;
            }
        }
        return false;
    }

    // A paste placed by a click on map point (x, y), with `more` before the
    // click (the box's answer goes after it).
    void PasteAt(int x, int y, const std::string& more = "", const std::string& after = "") {
        StartDialogScript(MoveToMap(x, y) + more + "down left\nwait 50\nup left\nwait 50\n" +
                          after);
        PasteCopyBuffer();
        FinishDialogScript();
        EXPECT_TRUE(HeadlessScriptDone());
    }
};

TEST_F(ClipboardTest, ACopyWithNothingSelectedChangesNothing) {
    EditMode = 'L';
    CopySelection();
    EXPECT_FALSE(PasteEnabled());
    EXPECT_EQ(CopyBufferLines.count, 0);
    Select(rooms.lines[0]);
    CopySelection();
    EXPECT_TRUE(PasteEnabled());
    ObjectListClear(Selection);
    CopySelection(); // the buffers and the item stay as the last copy left them
    EXPECT_TRUE(PasteEnabled());
    EXPECT_EQ(CopyBufferLines.count, 1);
    EXPECT_EQ(CopyBufferMode, 'L');
    ClearCopyBuffers();
    EXPECT_FALSE(PasteEnabled());
    EXPECT_EQ(CopyBufferLines.count + CopyBufferVertices.count + CopyBufferSides.count, 0);
    // Nothing to paste: no loop, no mode switch, nothing marked.
    EditMode = 'T';
    StartDialogScript("");
    PasteCopyBuffer();
    EXPECT_EQ(EditMode, 'T');
    EXPECT_FALSE(LevelModified);
}

// Each mode pastes what it copied at the mouse, relative to the centre of
// the copy's box, and selects it; the counts of every kind grow exactly.
TEST_F(ClipboardTest, EachModePastesItsCopyAroundTheMouse) {
    struct Case {
        char mode;
        int v, l, sd, s, t; // records a paste adds
    };
    const Case cases[] = {
        {'V', 2, 0, 0, 0, 0},
        // Lines 1 and 2 (f-e and the two-sided e-b): three vertices, three sides.
        {'L', 3, 2, 3, 0, 0},
        // The left room: its four lines, five sides, four vertices, two things inside.
        {'S', 4, 4, 5, 1, 2},
        {'T', 0, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode));
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
        EditMode = c.mode;
        switch (c.mode) {
        case 'V':
            Select(rooms.vertices[0]); // (0, 0)
            Select(rooms.vertices[3]); // (256, 256): centre (128, 128)
            break;
        case 'L':
            Select(rooms.lines[1]);
            Select(rooms.lines[2]); // f, e, b: box (0, 0)-(128, 256), centre (64, 128)
            break;
        case 'S':
            Select(rooms.left); // centre (64, 128)
            break;
        default:
            Select(rooms.things[0]); // (64, 64)
            Select(rooms.things[1]); // (192, 192): centre (128, 128)
            break;
        }
        ShowMode(c.mode);
        CopySelection();
        EXPECT_EQ(CopyBufferMode, c.mode);
        Counts before = LevelCounts();
        ClearLevelModified();
        PasteAt(300, 200);
        EXPECT_EQ(LevelCounts(), Plus(before, c.v, c.l, c.sd, c.s, c.t));
        EXPECT_TRUE(LevelModified);
        EXPECT_EQ(EditMode, c.mode);
        switch (c.mode) {
        case 'V': {
            ASSERT_EQ(Selection.count, 2);
            const Vertex* a = static_cast<const Vertex*>(Selection.head->item);
            const Vertex* d = static_cast<const Vertex*>(Selection.tail->item);
            EXPECT_EQ(a->x, 172);
            EXPECT_EQ(a->y, 72);
            EXPECT_EQ(d->x, 428);
            EXPECT_EQ(d->y, 328);
            EXPECT_EQ(a, LevelData.VertexTail->prev);
            break;
        }
        case 'L': {
            ASSERT_EQ(Selection.count, 2);
            const LineDef* fe = static_cast<const LineDef*>(Selection.head->item);
            const LineDef* eb = static_cast<const LineDef*>(Selection.tail->item);
            EXPECT_EQ(fe->startVertex->x, 236); // f (0, 256) - (64, 128) + (300, 200)
            EXPECT_EQ(fe->startVertex->y, 328);
            EXPECT_EQ(fe->endVertex, eb->startVertex); // e shared, as in the copy
            EXPECT_EQ(eb->endVertex->x, 364);
            EXPECT_EQ(eb->endVertex->y, 72);
            // A copied line's sides are new and face no sector.
            ASSERT_NE(eb->leftSide, nullptr);
            EXPECT_NE(eb->rightSide, rooms.lines[2]->rightSide);
            EXPECT_EQ(eb->rightSide->sector, nullptr);
            EXPECT_EQ(eb->leftSide->sector, nullptr);
            EXPECT_EQ(eb->rightSide->middleTexture, "STARTAN3");
            EXPECT_EQ(eb->flags, 4);
            break;
        }
        case 'S': {
            ASSERT_EQ(SectorSelection.count, 1);
            const Sector* room = static_cast<const Sector*>(SectorSelection.head->item);
            EXPECT_EQ(room, LevelData.SectorTail);
            EXPECT_EQ(Selection.count, 4);
            for (const ObjectListNode* n = Selection.head; n != nullptr; n = n->next) {
                const LineDef* line = static_cast<const LineDef*>(n->item);
                EXPECT_EQ(line->rightSide->sector, room);
                EXPECT_GE(line->startVertex->x, 236);
                EXPECT_LE(line->startVertex->x, 364);
            }
            // The two things inside, placed with the room and not selected.
            EXPECT_EQ(LevelData.ThingTail->prev->x, 300); // (64, 64) -> (300, 136)
            EXPECT_EQ(LevelData.ThingTail->prev->y, 136);
            EXPECT_EQ(LevelData.ThingTail->typeIndex, 5);
            EXPECT_EQ(LevelData.ThingTail->angle, 270);
            break;
        }
        default: {
            ASSERT_EQ(Selection.count, 2);
            const Thing* t = static_cast<const Thing*>(Selection.head->item);
            EXPECT_EQ(t->x, 236);
            EXPECT_EQ(t->y, 136);
            EXPECT_EQ(t->typeIndex, 1);
            EXPECT_EQ(t->angle, 90);
            EXPECT_EQ(t->flags, 7);
            break;
        }
        }
        // Every pasted line names records of the level only.
        for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
            for (const SideDef* side : {line->rightSide, line->leftSide}) {
                if (side != nullptr && side->sector != nullptr) {
                    EXPECT_TRUE(SectorExists(side->sector));
                }
            }
        }
    }
}

// A room whose line borders a room left behind: that line comes out a wall.
TEST_F(ClipboardTest, ALineTowardASectorLeftBehindBecomesAWall) {
    EditMode = 'S';
    Select(rooms.right);
    CopySelection();
    PasteAt(600, 128);
    const Sector* pasted = LevelData.SectorTail;
    int walls = 0;
    for (const ObjectListNode* n = Selection.head; n != nullptr; n = n->next) {
        const LineDef* line = static_cast<const LineDef*>(n->item);
        if (line->rightSide->sector == nullptr || line->leftSide != nullptr) {
            // e-b: its right side faced the left room, its left side the right one.
            walls++;
            EXPECT_EQ(line->rightSide->sector, nullptr);
            EXPECT_EQ(line->leftSide->sector, pasted);
            EXPECT_EQ(line->flags & 1, 1);
            EXPECT_EQ(line->flags & 4, 0);
        }
    }
    EXPECT_EQ(walls, 1);
}

TEST_F(ClipboardTest, TwoRoomsFarApartArePlacedByTheCentreOfTheirBox) {
    // A third room far to the north-east.
    Sector* far = CreateSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0);
    Vertex* p[4] = {CreateVertex(2000, 2000), CreateVertex(2000, 2256), CreateVertex(2128, 2256),
                    CreateVertex(2128, 2000)};
    for (int k = 0; k < 4; k++) {
        CreateLineDef(p[k], p[(k + 1) % 4], 1, 1, 0, CreateSideDef(0, 0, "-", "-", "STARTAN3", far),
                      nullptr);
    }
    EditMode = 'S';
    Select(rooms.left);
    Select(far);
    CopySelection();
    // Box (0, 0)-(2128, 2256): centre (1064, 1128).
    uint16_t vertices = LevelData.VertexCount;
    PasteAt(100, 50);
    const Vertex* firstPasted = LevelData.VertexHead;
    for (int k = 0; k < vertices; k++) {
        firstPasted = firstPasted->next;
    }
    int minX = 99999, minY = 99999, maxX = -99999, maxY = -99999;
    for (const Vertex* v = firstPasted; v != nullptr; v = v->next) {
        minX = std::min<int>(minX, v->x);
        minY = std::min<int>(minY, v->y);
        maxX = std::max<int>(maxX, v->x);
        maxY = std::max<int>(maxY, v->y);
    }
    EXPECT_EQ(minX, 100 - 1064);
    EXPECT_EQ(minY, 50 - 1128);
    EXPECT_EQ((minX + maxX) / 2, 100);
    EXPECT_EQ((minY + maxY) / 2, 50);
    EXPECT_EQ(SectorSelection.count, 2);
}

// A pasted line keeps its tag when no line or sector has it, else takes the
// smallest unused one; copies with the same old tag share the new one, and
// the buffers keep it, so a second paste takes fresh tags again.
TEST_F(ClipboardTest, TagsAreSettledAgainstFirstUnusedTag) {
    EditMode = 'L';
    rooms.lines[0]->tag = 5;
    rooms.lines[1]->tag = 5;
    rooms.lines[3]->tag = 9;
    rooms.right->tag = 1;
    Vertex* p = CreateVertex(400, 0);
    Vertex* q = CreateVertex(400, 100);
    LineDef* spare = CreateLineDef(p, q, 1, 1, 3, nullptr, nullptr);
    Select(rooms.lines[0]);
    Select(rooms.lines[1]);
    Select(rooms.lines[3]);
    Select(spare);
    CopySelection();
    // Tags in use: 1, 3, 5, 9: 5 -> 2, 9 -> 4 (2 is taken by then), 3 -> 6.
    int16_t firstFree = FirstUnusedTag();
    EXPECT_EQ(firstFree, 2);
    PasteAt(300, 300);
    std::vector<int16_t> tags;
    for (const ObjectListNode* n = Selection.head; n != nullptr; n = n->next) {
        tags.push_back(static_cast<const LineDef*>(n->item)->tag);
    }
    EXPECT_EQ(tags, (std::vector<int16_t>{2, 2, 4, 6}));
    // A tag nobody has any more is kept.
    spare->tag = 20;
    ObjectListClear(Selection);
    Select(spare);
    CopySelection();
    spare->tag = 0;
    PasteAt(350, 300);
    EXPECT_EQ(static_cast<const LineDef*>(Selection.head->item)->tag, 20);
    // The buffer keeps the tag it settled: a second paste finds it taken.
    int16_t expected = FirstUnusedTag();
    PasteAt(350, 250);
    EXPECT_EQ(static_cast<const LineDef*>(Selection.head->item)->tag, expected);
    EXPECT_NE(expected, 20);
    EXPECT_EQ(static_cast<const LineDef*>(CopyBufferLines.head->item)->tag, expected);
}

TEST_F(ClipboardTest, ASectorAndTheLineThatTagsItEndWithTheSameNewTag) {
    // The left room has tag 7 and the door line e-b (of both rooms) works it.
    rooms.left->tag = 7;
    rooms.lines[2]->tag = 7;
    rooms.right->tag = 8; // the right room: its own tag, which nothing copied uses
    EditMode = 'S';
    Select(rooms.left);
    Select(rooms.right);
    CopySelection();
    PasteAt(700, 128);
    ASSERT_EQ(SectorSelection.count, 2);
    const Sector* left = static_cast<const Sector*>(SectorSelection.head->item);
    const Sector* right = static_cast<const Sector*>(SectorSelection.tail->item);
    const LineDef* door = nullptr;
    for (const ObjectListNode* n = Selection.head; n != nullptr; n = n->next) {
        const LineDef* line = static_cast<const LineDef*>(n->item);
        if (line->tag != 0) {
            door = line;
        }
    }
    ASSERT_NE(door, nullptr);
    // 7 was in use: the smallest free tag, 1, for the line and its sector;
    // the other sector's tag is settled after the lines: 2.
    EXPECT_EQ(door->tag, 1);
    EXPECT_EQ(left->tag, 1);
    EXPECT_EQ(right->tag, 2);
    EXPECT_EQ(door->rightSide->sector, left);
    EXPECT_EQ(door->leftSide->sector, right); // two-sided between the pasted rooms
    EXPECT_EQ(door->flags, 4);
}

TEST_F(ClipboardTest, EscapeCreatesNothingAndTheMapIsAsItWas) {
    EditMode = 'L';
    Select(rooms.lines[0]);
    Select(rooms.lines[4]);
    ShowMode('L');
    CopySelection();
    std::vector<uint8_t> screen = MapWindowPixels();
    Counts before = LevelCounts();
    ClearLevelModified();
    StartDialogScript(MoveToMap(200, 100) + MoveToMap(220, 140) + "key ESC\nwait 50\n");
    PasteCopyBuffer();
    FinishDialogScript();
    EXPECT_EQ(LevelCounts(), before);
    EXPECT_TRUE(LevelModified); // as after every paste
    EXPECT_EQ(MapWindowPixels(), screen);
    EXPECT_EQ(Selection.count, 2);
}

// The right button pans under the preview; the copy lands under the mouse
// where the view then puts it, and a later ESC still takes the preview off.
TEST_F(ClipboardTest, ThePreviewFollowsThePan) {
    EditMode = 'V';
    Select(rooms.vertices[0]);
    ShowMode('V');
    CopySelection(); // one vertex, relative (0, 0)
    int sx = ScreenXOf(100);
    int sy = ScreenYOf(100);
    std::string pan = "move " + std::to_string(sx) + " " + std::to_string(sy) +
                      "\nwait 50\ndown right\nwait 50\nmove " + std::to_string(sx + 40) + " " +
                      std::to_string(sy) + "\nwait 50\nup right\nwait 50\n";
    StartDialogScript(pan + "key ESC\nwait 50\n");
    PasteCopyBuffer();
    FinishDialogScript();
    int16_t cx = ViewCenterX;
    EXPECT_EQ(cx, 128 - 40); // the hand moved the map right
    std::vector<uint8_t> shown = MapWindowPixels();
    RedrawMap('V');
    HighlightSelection('V');
    EXPECT_EQ(MapWindowPixels(), shown);
    EXPECT_EQ(LevelData.VertexCount, 6);

    // Placed after the pan: at the mouse's map point under the new view.
    StartDialogScript(pan + "down left\nwait 50\nup left\nwait 50\n");
    PasteCopyBuffer();
    FinishDialogScript();
    ASSERT_EQ(LevelData.VertexCount, 7);
    int16_t mx = 0;
    int16_t my = 0;
    ScreenToMap(sx + 40, sy, mx, my);
    EXPECT_EQ(LevelData.VertexTail->x, mx);
    EXPECT_EQ(LevelData.VertexTail->y, my);
}

TEST_F(ClipboardTest, APasteInAnotherModeSwitchesToTheCopysMode) {
    SetEditMode('L');
    Select(rooms.lines[3]);
    CopySelection();
    SetEditMode('T');
    ASSERT_EQ(EditMode, 'T');
    PasteAt(300, 300);
    EXPECT_EQ(EditMode, 'L');
    EXPECT_EQ(Selection.count, 1);
    EXPECT_EQ(static_cast<const LineDef*>(Selection.head->item), LevelData.LineDefTail);
    SetEditMode('N');
}

TEST_F(ClipboardTest, CutDeletesWithTheStructureAndKeepsTheCopy) {
    EditMode = 'S';
    Select(rooms.left);
    ShowMode('S');
    Counts before = LevelCounts();
    ClearLevelModified();
    CutSelection();
    // The left room, its things, its own lines and vertices a and f; e-b and
    // its vertices stay as the right room's wall (with both its sides).
    EXPECT_EQ(LevelCounts(), Plus(before, -2, -3, -3, -1, -2));
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(SectorSelection.count, 0);
    EXPECT_EQ(Selection.count, 0);
    EXPECT_EQ(CopyBufferSectors.count, 1);
    EXPECT_EQ(CopyBufferLines.count, 4);
    EXPECT_EQ(CopyBufferThings.count, 2);
    EXPECT_TRUE(PasteEnabled());
    // The copies never named the level's records: pasting works on what is left.
    before = LevelCounts();
    PasteAt(-100, 128);
    EXPECT_EQ(LevelCounts(), Plus(before, 4, 4, 5, 1, 2));

    // Cut with nothing selected does nothing.
    ObjectListClear(Selection);
    ObjectListClear(SectorSelection);
    before = LevelCounts();
    CutSelection();
    EXPECT_EQ(LevelCounts(), before);
}

TEST_F(ClipboardTest, APastePastTheEdgeOrTheRecordLimitIsRefusedWithABox) {
    EditMode = 'V';
    Select(rooms.vertices[0]);
    Select(rooms.vertices[3]); // relative -128 and +128
    CopySelection();
    ViewCenterX = 29800;
    ViewCenterY = 0;
    Counts before = LevelCounts();
    // At x 29900 the second vertex would lie at 30028: the box, then ESC.
    PasteAt(29900, 0, "", "key ENTER\nwait 50\nkey ESC\nwait 50\n");
    EXPECT_EQ(LevelCounts(), before);
    EXPECT_EQ(Selection.count, 2);
    EXPECT_EQ(Selection.head->item, rooms.vertices[0]);
    // After the box the paste goes on: moved back inside, it places.
    PasteAt(29900, 0, "",
            "key ENTER\nwait 50\n" + MoveToMap(29800, 0) +
                "down left\nwait 50\nup left\nwait 50\n");
    EXPECT_EQ(LevelCounts(), Plus(before, 2, 0, 0, 0, 0));
    EXPECT_EQ(LevelData.VertexTail->x, 29928);

    // A level one short of the limit: a paste of two is refused and ends.
    while (LevelData.VertexCount < MaxRecordsPerKind - 1) {
        CreateVertex(0, 0);
    }
    ViewCenterX = 128;
    before = LevelCounts();
    PasteAt(128, 128, "", "key ENTER\nwait 50\n");
    EXPECT_EQ(LevelCounts(), before);
    EXPECT_EQ(EditMode, 'V');
    ASSERT_TRUE(PlaceCopyBuffer(0, 0) == PasteTooManyRecords);
    EXPECT_TRUE(PlaceCopyBuffer(29900, 0) == PasteTooManyRecords);
    ObjectListClear(Selection);
    EXPECT_TRUE(PlaceCopyBuffer(int16_t(-29990), 0) == PasteTooManyRecords);
}

// Coordinates near +-30000: the centre is taken without overflow and the
// copy comes back where it was.
TEST_F(ClipboardTest, TheReferencePointOfAFarCopyDoesNotOverflow) {
    ObjectListClear(Selection);
    FreeLevel();
    ResetLevel();
    Vertex* a = CreateVertex(29990, -29990);
    Vertex* b = CreateVertex(29998, -29998);
    EditMode = 'V';
    Select(a);
    Select(b);
    CopySelection();
    const Vertex* ca = static_cast<const Vertex*>(CopyBufferVertices.head->item);
    EXPECT_EQ(ca->x, -4); // centre (29994, -29994)
    EXPECT_EQ(ca->y, 4);
    ASSERT_TRUE(PlaceCopyBuffer(29994, -29994) == PasteDone);
    EXPECT_EQ(LevelData.VertexTail->x, 29998);
    EXPECT_EQ(LevelData.VertexTail->y, -29998);
}

// On a real level: each mode's copy of a share of the level pastes with
// exact counts; the pasted tags are fresh, shared where the old ones were,
// and start at the level's first unused tag.
TEST_F(ClipboardTest, CopyAndPasteOnFreedoom2Map01) {
    if (!LoadFreedoom2Map01("clipboard_map01")) {
        GTEST_SKIP() << "freedoom2.wad is not installed (Debian package freedoom)";
    }
    ZoomToMap();
    for (char mode : {'V', 'L', 'S', 'T'}) {
        SCOPED_TRACE(std::string(1, mode));
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
        EditMode = mode;
        // Every other record of the mode.
        int k = 0;
        if (mode == 'V') {
            for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
                if (k++ % 2 == 0) {
                    Select(v);
                }
            }
        } else if (mode == 'L') {
            for (LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
                if (k++ % 2 == 0) {
                    Select(l);
                }
            }
        } else if (mode == 'S') {
            for (Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
                if (k++ % 2 == 0) {
                    ObjectListAppend(SectorSelection, s);
                }
            }
            SelectLinesOfSelectedSectors();
        } else {
            for (Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
                if (k++ % 2 == 0) {
                    Select(t);
                }
            }
        }
        std::set<int16_t> tagsBefore;
        for (const LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
            tagsBefore.insert(l->tag);
        }
        for (const Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
            tagsBefore.insert(s->tag);
        }
        int16_t firstFree = FirstUnusedTag();
        CopySelection();
        std::vector<int16_t> oldLineTags;
        for (PtrListNode* n = CopyBufferLines.head; n != nullptr; n = n->next) {
            oldLineTags.push_back(static_cast<const LineDef*>(n->item)->tag);
        }
        Counts before = LevelCounts();
        int lines = CopyBufferLines.count;
        int sides = CopyBufferSides.count;
        int vertices = CopyBufferVertices.count;
        ASSERT_TRUE(PlaceCopyBuffer(ViewCenterX, ViewCenterY) == PasteDone);
        switch (mode) {
        case 'V':
            EXPECT_EQ(LevelCounts(), Plus(before, (before.vertices + 1) / 2, 0, 0, 0, 0));
            break;
        case 'L':
            EXPECT_EQ(LevelCounts(), Plus(before, vertices, (before.lines + 1) / 2, sides, 0, 0));
            break;
        case 'S':
            EXPECT_EQ(LevelCounts(), Plus(before, vertices, lines, sides, (before.sectors + 1) / 2,
                                          CopyBufferThings.count));
            break;
        default:
            EXPECT_EQ(LevelCounts(), Plus(before, 0, 0, 0, 0, (before.things + 1) / 2));
            break;
        }
        if (mode == 'L' || mode == 'S') {
            std::map<int16_t, int16_t> renamed;
            int16_t smallest = 32767;
            size_t i = 0;
            for (const ObjectListNode* n = Selection.head; n != nullptr; n = n->next, i++) {
                int16_t now = static_cast<const LineDef*>(n->item)->tag;
                int16_t old = oldLineTags[i];
                if (old == 0) {
                    EXPECT_EQ(now, 0);
                    continue;
                }
                EXPECT_EQ(tagsBefore.count(now), 0u) << now;
                auto found = renamed.emplace(old, now).first;
                EXPECT_EQ(found->second, now); // one old tag, one new tag
                smallest = std::min(smallest, now);
            }
            std::set<int16_t> news;
            for (const auto& pair : renamed) {
                news.insert(pair.second);
            }
            EXPECT_EQ(news.size(), renamed.size()); // distinct old tags stay distinct
            if (!renamed.empty()) {
                EXPECT_EQ(smallest, firstFree);
            }
        }
        // The pasted lines name only the level's records.
        for (const ObjectListNode* n = Selection.head; mode == 'S' && n != nullptr; n = n->next) {
            const LineDef* line = static_cast<const LineDef*>(n->item);
            for (const SideDef* side : {line->rightSide, line->leftSide}) {
                if (side != nullptr && side->sector != nullptr) {
                    ASSERT_TRUE(ObjectListContains(SectorSelection, side->sector));
                }
            }
        }
    }
    ObjectListClear(Selection);
    ObjectListClear(SectorSelection);
}

} // namespace
