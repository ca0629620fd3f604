/*
 * Tests the store that keeps a level's vertices, sides, lines, sectors and things in doubly linked
 * lists inside the global LevelData. The Create functions append at the tail and number records
 * from 1; the Delete functions unlink a record and close the gap in the numbers. CheckList walks a
 * list and checks its links, numbers, tail and count, and several tests call it through Vertices,
 * Sides and Lines after changing the store. Emptying a level takes two calls in order: FreeLevel
 * releases the records and parked selections, then ResetLevel clears the fields that pointed to
 * them.
 */
#include "level/level_store.h"
#include "level/object_list.h"
#include "tests/level/test_level.h"

#include <gtest/gtest.h>

#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Checks every invariant of one list: numbers 1..count from the head, prev
// links mirroring next links, the tail at the end; returns the records.
template <typename T> std::vector<T*> CheckList(T* head, T* tail, uint16_t count) {
    std::vector<T*> records;
    T* prev = nullptr;
    for (T* r = head; r != nullptr; r = r->next) {
        EXPECT_EQ(r->prev, prev);
        // The record is not in the vector yet, so its size is the number of records before this
        // one: 0 at the head, which must have number 1.
        EXPECT_EQ(r->number, static_cast<int16_t>(records.size() + 1));
        records.push_back(r);
        prev = r;
        // Stops one record past the count, so a list linked into a circle ends the walk and fails
        // the size check instead of looping for ever.
        if (records.size() > count) {
            break;
        }
    }
    // After the walk prev is the last record visited, or null for an empty list, so this also
    // demands a null tail when there is no head.
    EXPECT_EQ(tail, prev);
    EXPECT_EQ(records.size(), count);
    return records;
}

// Calling this and ignoring the result is useful too, since the checks run during the walk.
std::vector<Vertex*> Vertices() {
    return CheckList(LevelData.VertexHead, LevelData.VertexTail, LevelData.VertexCount);
}
std::vector<SideDef*> Sides() {
    return CheckList(LevelData.SideDefHead, LevelData.SideDefTail, LevelData.SideDefCount);
}
std::vector<LineDef*> Lines() {
    return CheckList(LevelData.LineDefHead, LevelData.LineDefTail, LevelData.LineDefCount);
}

// Textures go in as upper, lower, middle, so the named one is the middle texture. The result is
// null when the store has no room for another side.
SideDef* PlainSide(Sector* sector) {
    return CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("STARTAN3"), sector);
}

using LevelStoreTest = LevelTest;

// A list with one record has it as both head and tail, with no neighbours; the vertices and lines
// of the room cover the longer lists.
TEST_F(LevelStoreTest, FirstRecordOfEachKindIsHeadAndTailNumberOne) {
    TestRoom room = BuildTestRoom(0, 0, 64, 64);
    Thing* thing = CreateThing(32, 32, 90, 2, 7);
    EXPECT_EQ(LevelData.SectorHead, room.sector);
    EXPECT_EQ(LevelData.SectorTail, room.sector);
    EXPECT_EQ(room.sector->number, 1);
    EXPECT_EQ(room.sector->prev, nullptr);
    EXPECT_EQ(LevelData.ThingHead, thing);
    EXPECT_EQ(LevelData.ThingTail, thing);
    EXPECT_EQ(thing->number, 1);
    EXPECT_EQ(thing->prev, nullptr);
    EXPECT_EQ(thing->next, nullptr);
    // The room's corners and walls are created in index order, so corner 0 is the head of its list
    // and wall 3 the tail of its own.
    EXPECT_EQ(Vertices().front(), room.corners[0]);
    EXPECT_EQ(Lines().back(), room.walls[3]);
    EXPECT_EQ(Sides().size(), 4u);
}

TEST_F(LevelStoreTest, BuildersStoreArgumentsInTheirFields) {
    Sector* sector = CreateSector(-8, 120, "FLOOR0_1", "CEIL1_1", 144, 9, 3);
    EXPECT_EQ(sector->floorHeight, -8);
    EXPECT_EQ(sector->ceilingHeight, 120);
    EXPECT_EQ(sector->floorFlat, "FLOOR0_1");
    EXPECT_EQ(sector->ceilingFlat, "CEIL1_1");
    EXPECT_EQ(sector->light, 144);
    EXPECT_EQ(sector->special, 9);
    EXPECT_EQ(sector->tag, 3);

    // Upper, lower, middle: the order of the file's records.
    SideDef* side = CreateSideDef(5, -6, "UPPERTEX", "LOWERTEX", "MIDDLETX", sector);
    EXPECT_EQ(side->xOffset, 5);
    EXPECT_EQ(side->yOffset, -6);
    EXPECT_EQ(side->upperTexture, "UPPERTEX");
    EXPECT_EQ(side->lowerTexture, "LOWERTEX");
    EXPECT_EQ(side->middleTexture, "MIDDLETX");
    EXPECT_EQ(side->sector, sector);

    // The two ends of the signed 16-bit range, which must come back unchanged.
    Vertex* a = CreateVertex(-32768, 32767);
    EXPECT_EQ(a->x, -32768);
    EXPECT_EQ(a->y, 32767);
    Vertex* b = CreateVertex(1, 2);
    // The flags have the top bit set. Kept in a signed 16-bit field, 0x8004 would read back as
    // -32764 and not as 32772.
    LineDef* line = CreateLineDef(a, b, 0x8004, 12, 77, side, nullptr);
    EXPECT_EQ(line->startVertex, a);
    EXPECT_EQ(line->endVertex, b);
    EXPECT_EQ(line->flags, 0x8004);
    EXPECT_EQ(line->typeIndex, 12);
    EXPECT_EQ(line->tag, 77);
    EXPECT_EQ(line->rightSide, side);
    EXPECT_EQ(line->leftSide, nullptr);

    Thing* thing = CreateThing(10, 20, 270, 4, 0xFFFF);
    EXPECT_EQ(thing->x, 10);
    EXPECT_EQ(thing->y, 20);
    EXPECT_EQ(thing->angle, 270);
    EXPECT_EQ(thing->typeIndex, 4);
    EXPECT_EQ(thing->flags, 0xFFFF);
}

// Takes the head, a middle record and the tail in turn, as each needs different links mended. With
// index 2 deleted, the vertex at x 3 goes from number 4 to number 3.
TEST_F(LevelStoreTest, DeletingFirstMiddleOrLastKeepsNumbersDense) {
    struct Case {
        int deleted;             // index among the five vertices
        std::vector<int16_t> xs; // x of the survivors in list order
    };
    const Case cases[] = {{0, {1, 2, 3, 4}}, {2, {0, 1, 3, 4}}, {4, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        std::vector<Vertex*> made;
        for (int16_t x = 0; x < 5; x++) {
            made.push_back(CreateVertex(x, 0));
        }
        DeleteVertex(made[c.deleted]);
        std::vector<Vertex*> left = Vertices();
        ASSERT_EQ(left.size(), c.xs.size());
        for (size_t i = 0; i < left.size(); i++) {
            EXPECT_EQ(left[i]->x, c.xs[i]);
        }
        // Deleting down to nothing empties head and tail.
        while (LevelData.VertexHead != nullptr) {
            DeleteVertex(LevelData.VertexHead);
            // Walks the list again after each deletion, so a stale link or number shows at the
            // step that left it. The loop also leaves the store empty for the next case.
            Vertices();
        }
        EXPECT_EQ(LevelData.VertexTail, nullptr);
        EXPECT_EQ(LevelData.VertexCount, 0);
    }
}

// Deleting a line deletes the side it refers to, and the sides after that one move down: the
// second wall's side goes from number 2 to 1.
TEST_F(LevelStoreTest, DeleteLineDefTakesItsOneSideAndRenumbersLaterSides) {
    TestRoom room = BuildTestRoom(0, 0, 64, 64);
    SideDef* second = room.walls[1]->rightSide;
    SideDef* third = room.walls[2]->rightSide;
    DeleteLineDef(room.walls[0]);
    std::vector<SideDef*> sides = Sides();
    ASSERT_EQ(sides.size(), 3u);
    EXPECT_EQ(sides[0], second);
    EXPECT_EQ(sides[1], third);
    EXPECT_EQ(second->number, 1);
    EXPECT_EQ(Lines().size(), 3u);
    // Vertices and the sector stay.
    EXPECT_EQ(LevelData.VertexCount, 4);
    EXPECT_EQ(LevelData.SectorCount, 1);
}

TEST_F(LevelStoreTest, DeleteLineDefOfTwoSidedLineTakesBothSides) {
    Sector* front = CreateSector(0, 128, "F", "C", 160, 0, 0);
    Sector* back = CreateSector(0, 128, "F", "C", 160, 0, 0);
    Vertex* a = CreateVertex(0, 0);
    Vertex* b = CreateVertex(0, 64);
    SideDef* keep = PlainSide(front);
    LineDef* line = CreateLineDef(a, b, 4, 1, 0, PlainSide(front), PlainSide(back));
    // Made after the line's two sides, so it starts as number 4 and must drop to 2 when both are
    // gone. With keep in front, the pair is cut out of the middle of the list.
    SideDef* last = PlainSide(back);
    DeleteLineDef(line);
    std::vector<SideDef*> sides = Sides();
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0], keep);
    EXPECT_EQ(sides[1], last);
    EXPECT_EQ(last->number, 2);
    EXPECT_EQ(LevelData.LineDefCount, 0);
}

// Both slots hold the same record, so deleting the right side and then the left without comparing
// them would free it twice and lower the count below zero.
TEST_F(LevelStoreTest, DeleteLineDefWithOneSideInBothSlotsFreesItOnce) {
    Sector* sector = CreateSector(0, 128, "F", "C", 160, 0, 0);
    SideDef* shared = PlainSide(sector);
    LineDef* line = CreateLineDef(CreateVertex(0, 0), CreateVertex(8, 0), 4, 1, 0, shared, shared);
    DeleteLineDef(line);
    EXPECT_EQ(LevelData.SideDefCount, 0);
    EXPECT_EQ(LevelData.SideDefHead, nullptr);
}

TEST_F(LevelStoreTest, DeleteSideDefEmptiesTheReferringField) {
    TestRoom room = BuildTestRoom(0, 0, 64, 64);
    LineDef* line = room.walls[2];
    // The line's own field is passed, and it is null afterwards, so the line is not left pointing
    // at a freed side.
    DeleteSideDef(line->rightSide);
    EXPECT_EQ(line->rightSide, nullptr);
    EXPECT_EQ(Sides().size(), 3u);
    DeleteSideDef(line->rightSide); // an empty field is left as it is
    EXPECT_EQ(LevelData.SideDefCount, 3);
}

// A copy takes its flags, type and tag from the original, its ends from the arguments, and gets
// new side records that refer to the same sectors.
TEST_F(LevelStoreTest, CopyLineDefOfTwoSidedLine) {
    Sector* front = CreateSector(0, 128, "F", "C", 160, 0, 0);
    Sector* back = CreateSector(16, 128, "F", "C", 160, 0, 0);
    // The two sides differ in every offset and texture, so a copy that swapped or mixed them would
    // be noticed.
    LineDef* line = CreateLineDef(CreateVertex(0, 0), CreateVertex(0, 64), 4, 9, 5,
                                  CreateSideDef(3, 4, "U1", "L1", "M1", front),
                                  CreateSideDef(5, 6, "U2", "L2", "M2", back));
    Vertex* c = CreateVertex(100, 0);
    Vertex* d = CreateVertex(100, 64);
    LineDef* copy = CopyLineDef(line, c, d);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->number, 2);
    EXPECT_EQ(copy->startVertex, c);
    EXPECT_EQ(copy->endVertex, d);
    EXPECT_EQ(copy->flags, 4);
    EXPECT_EQ(copy->typeIndex, 9);
    EXPECT_EQ(copy->tag, 5);
    ASSERT_NE(copy->rightSide, nullptr);
    ASSERT_NE(copy->leftSide, nullptr);
    EXPECT_NE(copy->rightSide, line->rightSide);
    EXPECT_EQ(copy->rightSide->sector, front);
    EXPECT_EQ(copy->leftSide->sector, back);
    // The original's sides hold numbers 1 and 2, so 3 and 4 show that the copy's right side is
    // created before its left.
    EXPECT_EQ(copy->rightSide->number, 3);
    EXPECT_EQ(copy->leftSide->number, 4);
    EXPECT_EQ(copy->rightSide->xOffset, 3);
    EXPECT_EQ(copy->leftSide->yOffset, 6);
    EXPECT_EQ(copy->rightSide->upperTexture, "U1");
    EXPECT_EQ(copy->rightSide->lowerTexture, "L1");
    EXPECT_EQ(copy->leftSide->middleTexture, "M2");
    Sides();
}

// A lone left side must stay on the left: moved to the right slot, it would face the other way.
// The count of 2 is the original side and its copy, with nothing made for the empty slot.
TEST_F(LevelStoreTest, CopyLineDefKeepsAnOnlyLeftSideInItsSlot) {
    Sector* back = CreateSector(0, 128, "F", "C", 160, 0, 0);
    Vertex* a = CreateVertex(0, 0);
    Vertex* b = CreateVertex(0, 64);
    LineDef* line = CreateLineDef(a, b, 0, 1, 0, nullptr, PlainSide(back));
    LineDef* copy = CopyLineDef(line, b, a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->rightSide, nullptr);
    ASSERT_NE(copy->leftSide, nullptr);
    EXPECT_EQ(copy->leftSide->sector, back);
    EXPECT_EQ(LevelData.SideDefCount, 2);
}

// Two lines join the same vertices in opposite directions. Either order of the arguments gives the
// earlier one in the list, even though the later one runs exactly from b to a.
TEST_F(LevelStoreTest, FindLineDefInEitherDirection) {
    Vertex* a = CreateVertex(0, 0);
    Vertex* b = CreateVertex(64, 0);
    Vertex* c = CreateVertex(64, 64);
    CreateLineDef(b, c, 0, 1, 0, nullptr, nullptr);
    LineDef* ab = CreateLineDef(a, b, 0, 1, 0, nullptr, nullptr);
    CreateLineDef(b, a, 0, 1, 0, nullptr, nullptr);
    LineDef* found = nullptr;
    EXPECT_TRUE(FindLineDef(a, b, found));
    EXPECT_EQ(found, ab);
    found = nullptr;
    EXPECT_TRUE(FindLineDef(b, a, found));
    EXPECT_EQ(found, ab);
    // The variable still holds the line found before, so the null check below proves that a failed
    // search clears it.
    EXPECT_FALSE(FindLineDef(a, c, found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(LevelStoreTest, GetSideSectorFlags) {
    Sector* sector = CreateSector(0, 128, "F", "C", 160, 0, 0);
    Vertex* a = CreateVertex(0, 0);
    Vertex* b = CreateVertex(64, 0);
    struct Case {
        SideDef* right;
        SideDef* left;
        bool rightHas;
        bool leftHas;
    };
    // The third row has a right side without a sector: what counts is the side's sector, not the
    // presence of the side.
    const Case cases[] = {
        {nullptr, nullptr, false, false},
        {PlainSide(sector), nullptr, true, false},
        {PlainSide(nullptr), PlainSide(sector), false, true},
        {PlainSide(sector), PlainSide(sector), true, true},
    };
    for (const Case& c : cases) {
        LineDef* line = CreateLineDef(a, b, 0, 1, 0, c.right, c.left);
        // Both flags start as the opposite of the expected value, so a flag the function failed to
        // write would not pass by chance.
        bool rightHas = !c.rightHas;
        bool leftHas = !c.leftHas;
        GetSideSectorFlags(line, rightHas, leftHas);
        EXPECT_EQ(rightHas, c.rightHas);
        EXPECT_EQ(leftHas, c.leftHas);
    }
}

TEST_F(LevelStoreTest, SectorExistsOnlyForRecordsOfTheList) {
    Sector* first = CreateSector(0, 128, "F", "C", 160, 0, 0);
    Sector* second = CreateSector(0, 128, "F", "C", 160, 0, 0);
    // A real record that was never put in the list, so membership has to be decided by searching
    // the list and not by the record's contents.
    Sector other{};
    EXPECT_TRUE(SectorExists(first));
    EXPECT_TRUE(SectorExists(second));
    EXPECT_FALSE(SectorExists(&other));
    EXPECT_FALSE(SectorExists(nullptr));
    DeleteSector(first);
    EXPECT_TRUE(SectorExists(second));
    EXPECT_EQ(second->number, 1);
}

// Selection survives both calls, while the sector selection and the saved lists are emptied by
// FreeLevel. Whoever empties a level must therefore clear Selection too, as its items may point to
// records that are gone.
TEST_F(LevelStoreTest, FreeLevelThenResetLevelEmptiesAllButSelection) {
    TestRoom room = BuildTestRoom(0, 0, 64, 64);
    CreateThing(1, 1, 0, 1, 7);
    ObjectListAppend(Selection, room.walls[0]);
    ObjectListAppend(SectorSelection, room.sector);
    ObjectListAppend(SavedVertexSelection, room.corners[0]);
    ObjectListAppend(SavedThingSelection, LevelData.ThingHead);
    // Copies only the head, tail and count, not the nodes, which is enough to see later that the
    // list was left alone. The node's item is not followed after FreeLevel, because the line it
    // points to has been freed.
    ObjectList selectionBefore = Selection;

    FreeLevel();
    EXPECT_EQ(SectorSelection.count, 0);
    EXPECT_EQ(SavedVertexSelection.head, nullptr);
    EXPECT_EQ(SavedThingSelection.count, 0);
    ResetLevel();
    const uint16_t counts[] = {LevelData.VertexCount, LevelData.SectorCount, LevelData.LineDefCount,
                               LevelData.ThingCount, LevelData.SideDefCount};
    for (uint16_t count : counts) {
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(LevelData.VertexHead, nullptr);
    EXPECT_EQ(LevelData.SideDefTail, nullptr);
    EXPECT_EQ(Selection.head, selectionBefore.head);
    EXPECT_EQ(Selection.tail, selectionBefore.tail);
    EXPECT_EQ(Selection.count, 1);
    // Neither call above released this node, so the test does it.
    ObjectListClear(Selection);

    // The store is usable again afterwards.
    EXPECT_EQ(CreateVertex(5, 5)->number, 1);
}

// ResetLevel used without FreeLevel drops its pointers and releases nothing, so the caller must
// hold on to anything it still has to free.
TEST_F(LevelStoreTest, ResetLevelForgetsParkedListsWithoutFreeing) {
    Vertex* v = CreateVertex(0, 0);
    ObjectListAppend(SavedVertexSelection, v);
    ObjectListNode* parked = SavedVertexSelection.head;
    // Taken before ResetLevel, which empties the global list and with it the only other way to
    // reach the node.
    ObjectList keep = SavedVertexSelection;
    ResetLevel();
    EXPECT_EQ(SavedVertexSelection.count, 0);
    EXPECT_EQ(LevelData.VertexCount, 0);
    // The node is still ours to free: ResetLevel did not touch it.
    EXPECT_EQ(parked->item, v);
    ObjectListClear(keep);
    // The store has forgotten this vertex, so the test owns it now and frees it directly.
    delete v;
}

// Numbers are signed 16-bit, so 32767 is the last one possible; a further record would have no
// valid number. The refusal is a null result with the reason in LevelStoreError, and the count,
// the tail and its next link stay as they were.
TEST_F(LevelStoreTest, FullKindRefusesTheNextRecordAndChangesNothing) {
    for (int i = 0; i < MaxRecordsPerKind; i++) {
        ASSERT_NE(CreateVertex(static_cast<int16_t>(i), 0), nullptr);
    }
    Vertex* tail = LevelData.VertexTail;
    EXPECT_EQ(tail->number, 32767);
    EXPECT_EQ(CreateVertex(0, 1), nullptr);
    EXPECT_EQ(LevelData.VertexCount, 32767);
    EXPECT_EQ(LevelData.VertexTail, tail);
    EXPECT_EQ(tail->next, nullptr);
    EXPECT_NE(LevelStoreError.find("32767 vertices"), std::string::npos);
}

// The copy needs two sides but there is room for one: 32766 + 2 is over 32767. The room has to be
// checked before anything is created, or a line with half its sides would be left behind.
TEST_F(LevelStoreTest, CopyLineDefWithoutRoomForItsSidesMakesNothing) {
    Sector* sector = CreateSector(0, 128, "F", "C", 160, 0, 0);
    Vertex* a = CreateVertex(0, 0);
    Vertex* b = CreateVertex(0, 64);
    LineDef* line = CreateLineDef(a, b, 4, 1, 0, PlainSide(sector), PlainSide(sector));
    // Stops one short of the limit, which is the case where the first side would still fit and the
    // second would not.
    while (LevelData.SideDefCount < MaxRecordsPerKind - 1) {
        ASSERT_NE(PlainSide(sector), nullptr);
    }
    EXPECT_EQ(CopyLineDef(line, b, a), nullptr);
    EXPECT_EQ(LevelData.LineDefCount, 1);
    EXPECT_EQ(LevelData.SideDefCount, MaxRecordsPerKind - 1);
    EXPECT_NE(LevelStoreError.find("sides"), std::string::npos);
    // One more side fits: a one-sided line can still be copied.
    LineDef* oneSided = CreateLineDef(a, b, 0, 1, 0, nullptr, line->leftSide);
    // Reaching the limit exactly is allowed: the single new side takes the last free number.
    EXPECT_NE(CopyLineDef(oneSided, a, b), nullptr);
    EXPECT_EQ(LevelData.SideDefCount, MaxRecordsPerKind);
}

#if defined(__SANITIZE_ADDRESS__)
// Built only under AddressSanitizer, whose leak checker does the judging. The rounds mix single
// deletions with records left for FreeLevel, so both ways of releasing memory are covered.
TEST_F(LevelStoreTest, CreateDeleteFreeCycleLeaksNothing) {
    for (int round = 0; round < 3; round++) {
        TestRoom room = BuildTestRoom(0, 0, 128, 128);
        BuildTestRoom(256, 0, 384, 128);
        CreateThing(64, 64, 0, 1, 7);
        CopyLineDef(room.walls[0], room.corners[2], room.corners[0]);
        DeleteLineDef(room.walls[1]);
        DeleteVertex(room.corners[3]);
        DeleteThing(LevelData.ThingHead);
        // These list nodes are released by FreeLevel. Going straight to ResetLevel would forget
        // them and show up as a leak.
        ObjectListAppend(SectorSelection, room.sector);
        ObjectListAppend(SavedLineSelection, room.walls[2]);
        DeleteSector(room.sector);
        FreeLevel();
        ResetLevel();
    }
    // This form of the check returns non-zero when it finds a leak and lets the process go on, so
    // the failure is reported as an ordinary test result.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}
#endif

} // namespace
