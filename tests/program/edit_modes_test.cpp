// The edit modes on freedoom2 MAP01 in the running editor: parked
// selections across switches, the menus each mode leaves, deleting with and
// without structure (counts checked against the level, no selection naming a
// deleted record), clearing, stepping, goto and centring.
#include "editor/edit_modes.h"
#include "editor/info_panel.h"
#include "editor/level_files.h"
#include "editor/map_view.h"
#include "editor/menu_ids.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "level/kaldo_config.h"
#include "level/point_in_region.h"
#include "level/view_state.h"
#include "level/wad_reader.h"
#include "program_test_support.h"
#include "tests/drivers/made_up_levels.h"
#include "tests/level/test_level.h"
#include "ui/help_file.h"
#include "ui/menus.h"
#include "ui/panel_state.h"

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

// Counts from 1 and follows next, so Nth(head, 3) takes two steps and Nth(head, 1) is the head
// itself. A list shorter than n gives null, and most callers use the result without testing it, so
// the positions they ask for have to exist in the level loaded.
template <typename Record> Record* Nth(Record* head, int n) {
    Record* record = head;
    for (int i = 1; i < n && record != nullptr; i++) {
        record = record->next;
    }
    return record;
}

// Copies the item pointers in list order. Comparing two such vectors therefore checks identity and
// order at once, and a copy taken before a delete or a mode switch stays as it was while the list
// itself changes.
std::vector<void*> Items(const ObjectList& list) {
    std::vector<void*> items;
    for (ObjectListNode* node = list.head; node != nullptr; node = node->next) {
        items.push_back(node->item);
    }
    return items;
}

// Walks the menu's linked items for the id. An id that is not in the menu reads as disabled, the
// same answer as an item that is there but greyed.
bool ItemEnabled(uint8_t menu, uint8_t item) {
    for (const MenuItem* i = MenuAt(menu)->Items; i != nullptr; i = i->Next) {
        if (i->Id == item) {
            return i->Enabled;
        }
    }
    return false;
}

int ItemCount(uint8_t menu) {
    return MenuAt(menu)->ItemCount;
}

// Accepts a null side, so callers can pass both sides of a one-sided line without testing them
// first.
bool SideInSector(const SideDef* side, const Sector* sector) {
    return side != nullptr && side->sector == sector;
}

// Adds nothing to the base fixture but the suite name. Each test leaves at once when the inherited
// started_ is false, before it touches any level record.
class EditModesTest : public EditorProgramTest {};

// Selection is one list shared by the modes: a switch parks its items for the mode being left and
// brings back those of the mode entered. The test gives the vertex, line and thing modes different
// items and visits each again, then checks the sector mode, whose lines follow from
// SectorSelection.
TEST_F(EditModesTest, SwitchesParkAndRestoreEachSelection) {
    if (!started_) {
        return;
    }
    ASSERT_EQ(EditMode, 'V');
    EXPECT_EQ(HelpTopic, "modev");
    Vertex* v1 = Nth(LevelData.VertexHead, 3);
    Vertex* v2 = Nth(LevelData.VertexHead, 7);
    ObjectListAppend(Selection, v1);
    ObjectListAppend(Selection, v2);
    SetEditMode('L');
    EXPECT_EQ(Selection.count, 0);
    LineDef* line = Nth(LevelData.LineDefHead, 10);
    ObjectListAppend(Selection, line);
    SetEditMode('T');
    Thing* thing = Nth(LevelData.ThingHead, 2);
    ObjectListAppend(Selection, thing);
    SetEditMode('V');
    EXPECT_EQ(Items(Selection), (std::vector<void*>{v1, v2}));
    SetEditMode('L');
    EXPECT_EQ(Items(Selection), (std::vector<void*>{line}));
    SetEditMode('T');
    EXPECT_EQ(Items(Selection), (std::vector<void*>{thing}));

    // Sector mode drops the line selection and selects the sectors' lines;
    // line mode then starts with those lines.
    SetEditMode('S');
    EXPECT_EQ(Selection.count, 0);
    Sector* sector = Nth(LevelData.SectorHead, 5);
    ObjectListAppend(SectorSelection, sector);
    // Appending to SectorSelection changes that list alone; this call then fills Selection with
    // the lines of the chosen sectors. Code that picks sectors by hand has to make both steps, in
    // this order.
    SelectLinesOfSelectedSectors();
    std::vector<void*> sectorLines = Items(Selection);
    ASSERT_FALSE(sectorLines.empty());
    for (void* item : sectorLines) {
        LineDef* l = static_cast<LineDef*>(item);
        // A line belongs to the sector if either side faces it, so the test has to allow for both.
        EXPECT_TRUE(SideInSector(l->rightSide, sector) || SideInSector(l->leftSide, sector));
    }
    SetEditMode('L');
    EXPECT_EQ(Items(Selection), sectorLines);
    // Line mode shows the sector's lines but leaves SectorSelection standing, which is why going
    // back to sector mode finds both lists unchanged.
    EXPECT_EQ(Items(SectorSelection), (std::vector<void*>{sector}));
    SetEditMode('S');
    EXPECT_EQ(Items(Selection), sectorLines);

    // The current mode again changes nothing, not even the help topic stack.
    size_t stacked = HelpTopicStack.size();
    SetEditMode('S');
    EXPECT_EQ(HelpTopicStack.size(), stacked);
    // The topic is "mode" with the mode's letter in lower case, as "modev" is for vertices; it is
    // not a plural.
    EXPECT_EQ(HelpTopic, "modes");
    EXPECT_TRUE(SelectionsHoldOnlyLiveRecords());
}

TEST_F(EditModesTest, EachModeLeavesTheMenusAsItsTableSays) {
    if (!started_) {
        return;
    }
    // What the menus must look like in one mode. The flags are compared with the items' enabled
    // state and objectItems with the length of the object menu, so adding an item to that menu for
    // some mode means changing its row here.
    struct Row {
        char mode;
        bool quickAlign, teleporter, lineTools, thingViewOff;
        int objectItems;
        const char* overlay;
    };
    const Row rows[] = {{'V', false, false, false, true, 4, "Hold [CTRL] to create vertices"},
                        {'L', true, false, true, true, 10, "Hold [CTRL] to create lines"},
                        {'S', false, true, false, true, 5, "Hold [CTRL] to create sectors"},
                        {'T', false, false, false, false, 2, "Hold [CTRL] to create things"}};
    // Every order of visits ends in the same menus.
    for (const char* order : {"LSTV", "TSLV", "SVTL", "VTSL", "LTVS", "STLT"}) {
        // Starting from vertex mode, the six orders run one after another and between them make
        // all twelve switches from one mode to a different one. VTSL ends where LTVS begins, and
        // LTVS ends where STLT begins, so a switch to the mode already on is covered as well.
        // Dropping or reordering a string can lose a pair: V to L happens only at the very start.
        for (const char* m = order; *m != '\0'; m++) {
            SetEditMode(*m);
            const Row* row = nullptr;
            for (const Row& r : rows) {
                if (r.mode == *m) {
                    row = &r;
                }
            }
            // Stops the test before row is dereferenced if an order names a letter that has no
            // row.
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(ItemEnabled(MenuIds.toolsMenu, MenuIds.quickAlign), row->quickAlign) << order;
            EXPECT_EQ(ItemEnabled(MenuIds.prefabMenu, MenuIds.teleporter), row->teleporter)
                << order;
            for (uint8_t item : {MenuIds.door, MenuIds.corridor, MenuIds.stairs}) {
                EXPECT_EQ(ItemEnabled(MenuIds.prefabMenu, item), row->lineTools) << order;
            }
            // Enabled in each mode, so it has no column in the table.
            EXPECT_TRUE(ItemEnabled(MenuIds.prefabMenu, MenuIds.polygon));
            EXPECT_EQ(ItemEnabled(MenuIds.thingViewMenu, MenuIds.thingViews[1]), row->thingViewOff)
                << order;
            EXPECT_EQ(ItemCount(MenuIds.objectMenu), row->objectItems) << order << " " << *m;
            EXPECT_EQ(MapOverlayText, row->overlay);
        }
    }
}

// The expected counts are worked out from the level before the delete, by walking its lines, and
// then compared with what DeleteSelection leaves. Nothing is tied to fixed totals for the map.
TEST_F(EditModesTest, DeletingVerticesTakesTheirLinesAndOrphanedSectors) {
    if (!started_) {
        return;
    }
    // Two vertices of one sector's outline, one of its neighbours too.
    Vertex* a = Nth(LevelData.VertexHead, 20);
    Vertex* b = Nth(LevelData.VertexHead, 21);
    // A set, so a line running from a to b is counted once although it matches at both ends.
    std::set<LineDef*> doomed;
    for (LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        if (l->startVertex == a || l->endVertex == a || l->startVertex == b || l->endVertex == b) {
            doomed.insert(l);
        }
    }
    // A sector is orphaned when doomed lines face it and no surviving line does. One that has
    // three doomed sides and one surviving side lands in both sets and stays.
    std::set<Sector*> formerSectors;
    std::set<Sector*> stillUsed;
    // Counts sides and not lines: a two-sided doomed line adds 2, a one-sided line adds 1.
    int doomedSides = 0;
    for (LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        for (SideDef* side : {l->rightSide, l->leftSide}) {
            if (side == nullptr) {
                continue;
            }
            if (doomed.count(l) != 0) {
                doomedSides++;
                formerSectors.insert(side->sector);
            } else {
                stillUsed.insert(side->sector);
            }
        }
    }
    int orphans = 0;
    for (Sector* s : formerSectors) {
        orphans += stillUsed.count(s) == 0 ? 1 : 0;
    }
    uint16_t vertices = LevelData.VertexCount;
    uint16_t lines = LevelData.LineDefCount;
    uint16_t sides = LevelData.SideDefCount;
    uint16_t sectors = LevelData.SectorCount;
    // A parked line selection that holds a doomed line loses it.
    SetEditMode('L');
    // The set is ordered by address, so which line comes first is arbitrary. Any doomed line will
    // do, since the check is only that it leaves the parked list.
    ObjectListAppend(Selection, *doomed.begin());
    SetEditMode('V');
    // The vertices are added after the return to vertex mode, because Selection now belongs to
    // that mode and the doomed line waits in SavedLineSelection.
    ObjectListAppend(Selection, a);
    ObjectListAppend(Selection, b);
    DeleteSelection('V', false);
    EXPECT_EQ(LevelData.VertexCount, vertices - 2);
    EXPECT_EQ(LevelData.LineDefCount, lines - doomed.size());
    EXPECT_EQ(LevelData.SideDefCount, sides - doomedSides);
    EXPECT_EQ(LevelData.SectorCount, sectors - orphans);
    EXPECT_EQ(Selection.count, 0);
    EXPECT_EQ(SavedLineSelection.count, 0);
    EXPECT_TRUE(SelectionsHoldOnlyLiveRecords());
    // Numbers stay dense.
    int n = 1;
    for (LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        EXPECT_EQ(l->number, n++);
    }
}

// Without structure only the lines go; with it, vertices that no other line uses go too. Both
// passes work on the same level, so the second takes whichever lines then stand at places 30 and
// 31.
TEST_F(EditModesTest, DeletingLinesWithAndWithoutStructure) {
    if (!started_) {
        return;
    }
    for (bool structure : {false, true}) {
        SetEditMode('L');
        ClearSelection();
        std::vector<LineDef*> chosen = {Nth(LevelData.LineDefHead, 30),
                                        Nth(LevelData.LineDefHead, 31)};
        // Two lines that meet share a vertex, and the set keeps it once: such a pair has 3 ends,
        // not 4.
        std::set<Vertex*> ends;
        for (LineDef* l : chosen) {
            ends.insert(l->startVertex);
            ends.insert(l->endVertex);
            ObjectListAppend(Selection, l);
        }
        int freed = 0;
        for (Vertex* v : ends) {
            bool usedElsewhere = false;
            for (LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
                bool selected = l == chosen[0] || l == chosen[1];
                // The chosen lines are left out of the search, otherwise each end would count as
                // used by its own line and freed would stay 0.
                usedElsewhere |= !selected && (l->startVertex == v || l->endVertex == v);
            }
            freed += usedElsewhere ? 0 : 1;
        }
        // The vertex selection is parked while in line mode: a freed vertex leaves it.
        SetEditMode('V');
        for (Vertex* v : ends) {
            ObjectListAppend(Selection, v);
        }
        // Parks the vertices and brings back the two lines appended above, so the delete below
        // acts on lines while the vertices sit in SavedVertexSelection.
        SetEditMode('L');
        uint16_t vertices = LevelData.VertexCount;
        uint16_t lines = LevelData.LineDefCount;
        DeleteSelection('L', structure);
        EXPECT_EQ(LevelData.LineDefCount, lines - 2);
        EXPECT_EQ(LevelData.VertexCount, structure ? vertices - freed : vertices) << structure;
        // With 3 ends of which 1 is freed, 2 stay parked after a delete with structure and all 3
        // after one without.
        EXPECT_EQ(SavedVertexSelection.count, structure ? ends.size() - freed : ends.size());
        EXPECT_TRUE(SelectionsHoldOnlyLiveRecords());
        // Vertex mode makes the parked vertices current again so that they can be cleared; left
        // there, they would be added to the next pass's vertices and spoil its count.
        SetEditMode('V');
        ClearSelection();
    }
}

// The first sector with a two-sided line to an unselected neighbour.
Sector* SectorWithNeighbour() {
    for (LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        // The sector tests are needed as well as the side tests: a sector delete can leave a side
        // whose sector is null, and the second pass of the test below searches a level that has
        // been through one.
        if (l->rightSide != nullptr && l->leftSide != nullptr && l->rightSide->sector != nullptr &&
            l->leftSide->sector != nullptr && l->rightSide->sector != l->leftSide->sector) {
            // The line found has a different sector on its right, so the sector returned has at
            // least one wall shared with a neighbour that stays.
            return l->leftSide->sector;
        }
    }
    return nullptr;
}

// Splits the sector's lines into those shared with a neighbour and the rest, deletes the sector,
// and checks that the shared ones became walls of the neighbour. The lines and neighbours are
// noted beforehand because the delete rewrites the sides.
TEST_F(EditModesTest, DeletingASectorLeavesWallsFacingItsNeighbours) {
    if (!started_) {
        return;
    }
    for (bool structure : {false, true}) {
        SetEditMode('S');
        ClearSelection();
        Sector* gone = SectorWithNeighbour();
        ASSERT_NE(gone, nullptr);
        ObjectListAppend(SectorSelection, gone);
        SelectLinesOfSelectedSectors();
        std::vector<LineDef*> shared;
        std::vector<LineDef*> inner;
        // Runs parallel to shared: keptSector[k] is the sector across shared[k], so the two are
        // always appended together.
        std::vector<Sector*> keptSector;
        for (void* item : Items(Selection)) {
            LineDef* l = static_cast<LineDef*>(item);
            bool right = SideInSector(l->rightSide, gone);
            bool left = SideInSector(l->leftSide, gone);
            SideDef* other = right ? l->leftSide : l->rightSide;
            // Lines with the sector on both sides, with no second side, or with a second side that
            // has no sector have no neighbour to keep them. These are the lines that a delete with
            // structure removes.
            if ((right && left) || other == nullptr || other->sector == nullptr) {
                inner.push_back(l);
            } else {
                shared.push_back(l);
                keptSector.push_back(other->sector);
            }
        }
        ASSERT_FALSE(shared.empty());
        uint16_t sectors = LevelData.SectorCount;
        uint16_t lines = LevelData.LineDefCount;
        DeleteSelection('S', structure);
        EXPECT_EQ(LevelData.SectorCount, sectors - 1);
        EXPECT_EQ(LevelData.LineDefCount, structure ? lines - inner.size() : lines);
        for (size_t k = 0; k < shared.size(); k++) {
            LineDef* l = shared[k];
            EXPECT_EQ(l->flags & 4, 0);
            EXPECT_EQ(l->flags & 1, 1);
            ASSERT_NE(l->rightSide, nullptr);
            // The neighbour ends up on the right whichever side it had before. If the deleted
            // sector was on the right, the neighbour's sector has moved across from the left.
            EXPECT_EQ(l->rightSide->sector, keptSector[k]);
            EXPECT_EQ(l->rightSide->middleTexture, DefaultWall);
            ASSERT_NE(l->leftSide, nullptr); // kept without a sector until the save's clean-up
            EXPECT_EQ(l->leftSide->sector, nullptr);
        }
        // Only the pass without structure may look at the inner lines; in the other pass they have
        // been deleted and the pointers are no longer valid.
        if (!structure) {
            for (LineDef* l : inner) {
                EXPECT_TRUE(l->rightSide == nullptr || l->rightSide->sector == nullptr);
                EXPECT_TRUE(l->leftSide == nullptr || l->leftSide->sector == nullptr);
            }
        }
        EXPECT_EQ(SectorSelection.count, 0);
        EXPECT_EQ(Selection.count, 0);
        EXPECT_TRUE(SelectionsHoldOnlyLiveRecords());
    }
}

// The first part deletes a single thing in thing mode. The second finds a sector that holds
// things, parks a selection of them and deletes the sector, which has to remove the things from
// the level and from the parked list.
TEST_F(EditModesTest, DeletingThingsAndTheThingsOfDeletedSectors) {
    if (!started_) {
        return;
    }
    SetEditMode('T');
    Thing* first = LevelData.ThingHead;
    ObjectListAppend(Selection, first);
    uint16_t things = LevelData.ThingCount;
    DeleteSelection('T', false);
    EXPECT_EQ(LevelData.ThingCount, things - 1);
    // A sector with things inside takes them along, and they leave the
    // parked thing selection.
    SetEditMode('S');
    // Tries one sector at a time and clears both lists before the next. On the break the lists are
    // left filled, so the sector found stays selected for the steps below.
    for (Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
        ObjectListAppend(SectorSelection, s);
        SelectLinesOfSelectedSectors();
        PtrList inside;
        InitPtrList(inside);
        ThingsInSelectedSectors(inside);
        // Read before ClearPtrList, which empties the list.
        uint16_t count = inside.count;
        ClearPtrList(inside);
        if (count > 0) {
            break;
        }
        ObjectListClear(SectorSelection);
        ObjectListClear(Selection);
    }
    // Zero here means the loop ran to the end without finding a sector that holds things.
    ASSERT_GT(SectorSelection.count, 0);
    // Switches to thing mode by itself, so Selection holds the things from here on and its count
    // is the number the delete must remove.
    SelectThingsInSelectedSectors();
    ASSERT_EQ(EditMode, 'T');
    uint16_t inside = Selection.count;
    ASSERT_GT(inside, 0);
    things = LevelData.ThingCount;
    // Parks the things and returns to sector mode, where the sector is still selected for the
    // delete.
    SetEditMode('S');
    DeleteSelection('S', false);
    EXPECT_EQ(LevelData.ThingCount, things - inside);
    EXPECT_EQ(SavedThingSelection.count, 0);
    EXPECT_TRUE(SelectionsHoldOnlyLiveRecords());
}

TEST_F(EditModesTest, StepWrapsAndClearEmpties) {
    if (!started_) {
        return;
    }
    SetEditMode('L');
    // The tail is the edge case: one step forward has to wrap to the head, and one step back from
    // the head has to wrap to the tail.
    ObjectListAppend(Selection, LevelData.LineDefTail);
    StepSelection(1);
    EXPECT_EQ(Items(Selection), (std::vector<void*>{LevelData.LineDefHead}));
    StepSelection(-1);
    EXPECT_EQ(Items(Selection), (std::vector<void*>{LevelData.LineDefTail}));
    SetEditMode('S');
    ObjectListAppend(SectorSelection, Nth(LevelData.SectorHead, 4));
    SelectLinesOfSelectedSectors();
    StepSelection(1);
    // In sector mode the step moves SectorSelection, from the 4th sector to the 5th, and selects
    // lines again to match.
    EXPECT_EQ(Items(SectorSelection), (std::vector<void*>{Nth(LevelData.SectorHead, 5)}));
    EXPECT_GT(Selection.count, 0);
    ClearSelection();
    EXPECT_EQ(SectorSelection.count, 0);
    EXPECT_EQ(Selection.count, 0);
    // Nothing selected: a click tone only.
    SpeakerTones.clear();
    StepSelection(1);
    ASSERT_FALSE(SpeakerTones.empty());
    EXPECT_EQ(SpeakerTones.back().hertz, 2000);
    EXPECT_EQ(Selection.count, 0);
}

TEST_F(EditModesTest, GotoSelectsAndCentres) {
    if (!started_) {
        return;
    }
    SetEditMode('L');
    // The input is set up before the call because GotoObject asks for the number and reads the
    // answer while it runs.
    Script("type 5\nkey ENTER\nkey ENTER\n");
    GotoObject(false);
    LineDef* five = Nth(LevelData.LineDefHead, 5);
    EXPECT_EQ(Items(Selection), (std::vector<void*>{five}));
    // The view goes to the middle of the line in whole units: ends at 64 and 129 give 96. The
    // division drops the fraction toward zero, so the expected value has to be computed the same
    // way.
    EXPECT_EQ(ViewCenterX, (five->startVertex->x + five->endVertex->x) / 2);
    EXPECT_EQ(ViewCenterY, (five->startVertex->y + five->endVertex->y) / 2);
    // SHIFT keeps the selection; a number past the count gives its box and
    // changes nothing.
    Script("type 6\nkey ENTER\nkey ENTER\n");
    GotoObject(true);
    EXPECT_EQ(Selection.count, 2);
    int16_t x = ViewCenterX;
    // The extra wait and ENTER answer the box that a number out of range brings up.
    Script("type 9999\nkey ENTER\nkey ENTER\nwait 50\nkey ENTER\n");
    GotoObject(false);
    // This call does not ask to keep the selection, so the two lines surviving shows that the
    // number is refused before anything is cleared.
    EXPECT_EQ(Selection.count, 2);
    EXPECT_EQ(ViewCenterX, x);
    // Sector mode with keep: the sector and its lines join the selection.
    SetEditMode('S');
    ObjectListAppend(SectorSelection, LevelData.SectorHead);
    SelectLinesOfSelectedSectors();
    uint16_t lines = Selection.count;
    Script("type 3\nkey ENTER\nkey ENTER\n");
    GotoObject(true);
    EXPECT_EQ(SectorSelection.count, 2);
    // Greater and not merely equal: the added sector has to bring in lines that the first one did
    // not already select.
    EXPECT_GT(Selection.count, lines);
}

TEST_F(EditModesTest, CentringOnASectorAndTheVertexAtAPixel) {
    if (!started_) {
        return;
    }
    Sector* sector = Nth(LevelData.SectorHead, 2);
    // The bounds start inverted at the 16-bit limits, so the first vertex met replaces all of
    // them. Only start vertices are measured; if they span x from -64 to 192, the expected centre
    // is 64.
    int minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
    for (LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        if (SideInSector(l->rightSide, sector) || SideInSector(l->leftSide, sector)) {
            minX = std::min<int>(minX, l->startVertex->x);
            maxX = std::max<int>(maxX, l->startVertex->x);
            minY = std::min<int>(minY, l->startVertex->y);
            maxY = std::max<int>(maxY, l->startVertex->y);
        }
    }
    CenterOnSector(sector);
    EXPECT_EQ(ViewCenterX, (minX + maxX) / 2);
    EXPECT_EQ(ViewCenterY, (minY + maxY) / 2);
    // At zoom 1 each vertex is the first one on its own pixel; far from
    // every vertex there is none.
    SetZoomLevel(0);
    Vertex* v = Nth(LevelData.VertexHead, 12);
    int vx = 0, vy = 0;
    MapToScreen(v->x, v->y, vx, vy);
    // Several vertices can fall on one pixel, so v itself may not be the answer. The expected one
    // is the first in list order that maps to v's pixel.
    Vertex* expected = nullptr;
    for (Vertex* w = LevelData.VertexHead; w != nullptr && expected == nullptr; w = w->next) {
        int wx = 0, wy = 0;
        MapToScreen(w->x, w->y, wx, wy);
        if (wx == vx && wy == vy) {
            expected = w;
        }
    }
    Vertex* found = nullptr;
    // Despite its name, the function is given map coordinates here, not the pixel in vx and vy.
    ASSERT_TRUE(VertexAtScreenPoint(v->x, v->y, found));
    EXPECT_EQ(found, expected);
    EXPECT_FALSE(VertexAtScreenPoint(29999, 29999, found));
    // A miss sets the result to null and does not leave the vertex from the call before.
    EXPECT_EQ(found, nullptr);
}

} // namespace

namespace {

// The level of a delete case, freshly in the store: freedoom2 MAP01 or a
// made-up grid of rooms sharing their walls (every deleted sector has
// selected and kept neighbours).
bool LoadDeleteCase(bool grid) {
    // The selections are emptied before the level is freed, because they hold pointers to its
    // records.
    ClearAllSelections(EditMode);
    FreeLevel();
    ResetLevel();
    if (grid) {
        BuildMadeUpLevel(MadeUpGrid, 1000);
        return true;
    }
    return LoadLevel("C:\\GAMES\\DOOM2\\DOOM2.WAD", "MAP01");
}

// Sector numbers, a seeded random share of the level's, in random order.
std::vector<int> RandomSectorNumbers(unsigned seed, int share) {
    // The fixed seed makes a failing case repeatable. Each sector is drawn on its own, so share is
    // a percentage hit only roughly: with 25, draws of 0 to 24 out of 0 to 99 are taken. The
    // result can be empty, which the caller tests for. Numbers are returned and not pointers,
    // because the level is loaded again between the two runs.
    std::mt19937 random(seed);
    std::vector<int> numbers;
    for (int n = 1; n <= LevelData.SectorCount; n++) {
        if (int(random() % 100) < share) {
            numbers.push_back(n);
        }
    }
    std::shuffle(numbers.begin(), numbers.end(), random);
    return numbers;
}

// Searches by the stored number and gives null when no sector has it.
Sector* SectorNumbered(int number) {
    Sector* sector = LevelData.SectorHead;
    while (sector != nullptr && sector->number != number) {
        sector = sector->next;
    }
    return sector;
}

} // namespace

// Lines left with no sector on either side: a one-by-one delete turns a
// line between two deleted sectors into a wall of the second before that
// one goes too, which the batch never does; kept without structure, such
// lines are taken out of both results before they are compared.
static void DropLinesWithoutSectors() {
    // Lines are gathered first and deleted afterwards, since deleting during the walk would free
    // the record whose next pointer is needed. A missing side and a side without a sector count
    // alike.
    std::vector<LineDef*> bare;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        bool right = line->rightSide != nullptr && line->rightSide->sector != nullptr;
        bool left = line->leftSide != nullptr && line->leftSide->sector != nullptr;
        if (!right && !left) {
            bare.push_back(line);
        }
    }
    DeleteLinesAndOrphans(bare, 'S');
}

// A sector-mode delete of a random selection leaves the level exactly as
// deleting the same sectors one at a time does, with and without structure.
TEST_F(EditModesTest, DeletingSelectedSectorsEqualsDeletingThemOneByOne) {
    if (!started_) {
        return;
    }
    for (bool grid : {false, true}) {
        for (bool structure : {false, true}) {
            for (unsigned seed : {3u, 17u, 29u}) {
                // Names the case in a failure message, as the loops run twelve of them: two
                // levels, with and without structure, three seeds.
                SCOPED_TRACE(std::string(grid ? "grid" : "MAP01") +
                             (structure ? " with structure, seed " : ", seed ") +
                             std::to_string(seed));
                ASSERT_TRUE(LoadDeleteCase(grid));
                SetEditMode('S');
                // The larger share for seed 29 makes deleted sectors border one another more
                // often, the case in which the order of deletes could matter.
                std::vector<int> chosen = RandomSectorNumbers(seed, seed == 29u ? 60 : 25);
                ASSERT_FALSE(chosen.empty());
                std::vector<Sector*> picked;
                for (int number : chosen) {
                    picked.push_back(SectorNumbered(number));
                    ObjectListAppend(SectorSelection, picked.back());
                }
                SelectLinesOfSelectedSectors();
                uint16_t things = LevelData.ThingCount;
                DeleteSelection('S', structure);
                DropLinesWithoutSectors();
                // Kept as text so that it outlives the level, which is freed when the case is
                // loaded again.
                std::string together = LevelRecordsText();
                // Makes sure the selection took some things along, so that the comparison covers
                // them too.
                EXPECT_LT(LevelData.ThingCount, things);
                EXPECT_TRUE(SelectionsHoldOnlyLiveRecords());

                ASSERT_TRUE(LoadDeleteCase(grid));
                SetEditMode('S');
                // These pointers belong to the level just freed and have to be looked up again by
                // number in the new one.
                picked.clear();
                for (int number : chosen) {
                    picked.push_back(SectorNumbered(number));
                }
                // All the sectors were looked up before the first delete, since a number looked up
                // after one might belong to a different sector. Each delete also empties both
                // selections, so every round starts with just its own sector.
                for (Sector* sector : picked) {
                    ObjectListAppend(SectorSelection, sector);
                    SelectLinesOfSelectedSectors();
                    DeleteSelection('S', structure);
                }
                DropLinesWithoutSectors();
                std::string apart = LevelRecordsText();
                // Compared as a bool, so a failure prints the first differing record and not both
                // whole levels.
                EXPECT_TRUE(together == apart) << FirstRecordDifference(together, apart);
            }
        }
    }
    ClearAllSelections(EditMode);
}
