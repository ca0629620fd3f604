/*
 * Drives the level store's linked lists, a lump buffer and a pointer list through their edge
 * cases: deletions in random order, a kind filled to its limit, a buffer never allocated and a
 * list appended to itself. The random test keeps one vector per kind beside the store and compares
 * the two through ExpectListIs after each deletion. This works only while both are changed in step
 * and the vectors are filled in the order of the create calls. The buffer and pointer list tests
 * use no level.
 */
#include "level/level_store.h"
#include "level/lump_buffer.h"
#include "level/object_list.h"
#include "level/ptr_list.h"
#include "tests/level/test_level.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

namespace {

// The list of one kind from its head, checked against the records a model
// expects: same order, numbers 1..count, prev mirroring next, tail at the end.
template <typename T>
void ExpectListIs(T* head, T* tail, uint16_t count, const std::vector<T*>& model) {
    std::vector<T*> walked;
    T* prev = nullptr;
    // The walk takes at most one record more than the model holds. A list linked into a ring
    // therefore ends, and the extra record still makes the comparison below fail.
    for (T* r = head; r != nullptr && walked.size() <= model.size(); r = r->next) {
        EXPECT_EQ(r->prev, prev);
        EXPECT_EQ(r->number, static_cast<int16_t>(walked.size() + 1));
        walked.push_back(r);
        prev = r;
    }
    EXPECT_EQ(walked, model);
    // prev is now the last record visited, or null for an empty list, whose tail must then be null
    // as well.
    EXPECT_EQ(tail, prev);
    EXPECT_EQ(count, model.size());
}

using StoreReviewTest = LevelTest;

// Random deletions in every position of every kind, lines taking their
// sides along, against a model of what each list must hold.
TEST_F(StoreReviewTest, DeletionsInAnyOrderKeepEveryListDense) {
    // A fixed seed repeats the same deletions on each run with the same C library, so a failing
    // round can be run again.
    std::srand(11);
    for (int round = 0; round < 20; round++) {
        SCOPED_TRACE(round);
        std::vector<Vertex*> vertices;
        std::vector<Sector*> sectors;
        std::vector<SideDef*> sides;
        std::vector<LineDef*> lines;
        std::vector<Thing*> things;
        int n = 1 + std::rand() % 12;
        for (int i = 0; i < n; i++) {
            vertices.push_back(CreateVertex(int16_t(i), int16_t(-i)));
            sectors.push_back(CreateSector(0, 128, TestName8("F"), TestName8("C"), 160, 0, 0));
            things.push_back(CreateThing(int16_t(i), 0, 0, 1, 7));
        }
        // Lines with none, one or two sides, their sides made in mixed order.
        for (int i = 0; i < n; i++) {
            SideDef* right = nullptr;
            SideDef* left = nullptr;
            // 0 makes no side, 1 a right side only, 2 both with the right one made first, 3 both
            // with the left one made first. The sides vector follows the order of creation in each
            // case, not the role a side gets.
            int kind = std::rand() % 4;
            if (kind != 0) {
                right = CreateSideDef(0, 0, "", "", "", sectors[i]);
                sides.push_back(right);
            }
            if (kind == 2 || kind == 3) {
                left = CreateSideDef(0, 0, "", "", "", sectors[0]);
                sides.push_back(left);
            }
            if (kind == 3) {
                std::swap(right, left); // the left side made first
            }
            // The lines form a loop through the modulo. With n = 1 the single line starts and ends
            // at the same vertex.
            lines.push_back(
                CreateLineDef(vertices[i], vertices[(i + 1) % n], 0, 1, 0, right, left));
        }
        // The sides need no test here, since each belongs to a line and goes with it. Vertices and
        // sectors wait until no line is left, because lines point at vertices and their sides at
        // sectors. A draw that cannot be used is simply drawn again.
        while (!lines.empty() || !vertices.empty() || !things.empty() || !sectors.empty()) {
            int which = std::rand() % 4;
            if (which == 0 && !lines.empty()) {
                size_t at = size_t(std::rand()) % lines.size();
                LineDef* line = lines[at];
                // The sides are looked up while the line still exists, as DeleteLineDef is
                // expected to remove them with it. A missing side is null and matches nothing in
                // the vector.
                for (SideDef* side : {line->rightSide, line->leftSide}) {
                    for (size_t s = 0; s < sides.size(); s++) {
                        if (sides[s] == side) {
                            sides.erase(sides.begin() + long(s));
                            break;
                        }
                    }
                }
                lines.erase(lines.begin() + long(at));
                DeleteLineDef(line);
            } else if (which == 1 && !vertices.empty() && lines.empty()) {
                size_t at = size_t(std::rand()) % vertices.size();
                DeleteVertex(vertices[at]);
                vertices.erase(vertices.begin() + long(at));
            } else if (which == 2 && !things.empty()) {
                size_t at = size_t(std::rand()) % things.size();
                DeleteThing(things[at]);
                things.erase(things.begin() + long(at));
            } else if (which == 3 && !sectors.empty() && lines.empty()) {
                size_t at = size_t(std::rand()) % sectors.size();
                DeleteSector(sectors[at]);
                sectors.erase(sectors.begin() + long(at));
            } else {
                continue;
            }
            ExpectListIs(LevelData.VertexHead, LevelData.VertexTail, LevelData.VertexCount,
                         vertices);
            ExpectListIs(LevelData.SectorHead, LevelData.SectorTail, LevelData.SectorCount,
                         sectors);
            ExpectListIs(LevelData.SideDefHead, LevelData.SideDefTail, LevelData.SideDefCount,
                         sides);
            ExpectListIs(LevelData.LineDefHead, LevelData.LineDefTail, LevelData.LineDefCount,
                         lines);
            ExpectListIs(LevelData.ThingHead, LevelData.ThingTail, LevelData.ThingCount, things);
            // The checks in ExpectListIs do not stop the test by themselves. Without this return
            // one broken link would be reported again after each later deletion.
            if (HasFailure()) {
                return;
            }
        }
    }
}

// A full kind takes a record again once one is deleted, numbered 32767.
TEST_F(StoreReviewTest, AFullKindTakesARecordAgainAfterADeletion) {
    for (int i = 0; i < MaxRecordsPerKind; i++) {
        ASSERT_NE(CreateThing(0, 0, 0, 1, 0), nullptr);
    }
    EXPECT_EQ(CreateThing(0, 0, 0, 1, 0), nullptr);
    EXPECT_FALSE(LevelStoreError.empty());
    // The second record goes, so those behind it move down by one and the last becomes 32766. That
    // leaves 32767, the highest int16_t value, for the next record.
    DeleteThing(LevelData.ThingHead->next);
    Thing* again = CreateThing(5, 5, 0, 1, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->number, 32767);
    EXPECT_EQ(LevelData.ThingCount, 32767);
}

// A buffer declared without an initialiser is empty: nothing fits in it.
TEST(LumpBufferReviewTest, ADeclaredBufferIsEmptyUntilAllocated) {
    // Both buffers are built in the same raw storage, so the second may meet the bytes the first
    // one left there.
    alignas(LumpBuffer) unsigned char storage[sizeof(LumpBuffer)];
    LumpBuffer* used = new (storage) LumpBuffer{};
    used->size = 100; // what a buffer freed some other way may leave behind
    used->position = 0;
    used->~LumpBuffer();
    // Without braces, members that have no initialiser of their own would keep whatever the
    // storage holds, perhaps the size of 100 set above.
    LumpBuffer* buffer = new (storage) LumpBuffer;
    EXPECT_EQ(buffer->size, 0u);
    EXPECT_EQ(buffer->position, 0u);
    int16_t word = 1;
    EXPECT_FALSE(BufferGetWord(*buffer, word));
    EXPECT_FALSE(BufferPutLong(*buffer, 7));
    // An object made by placement new has to be destroyed by hand, as the storage array knows
    // nothing of it.
    buffer->~LumpBuffer();
}

// Lists walked by count stop at it even when a node was linked on behind.
TEST(PtrListReviewTest, AppendingAListToItselfDoublesIt) {
    PtrList list;
    InitPtrList(list);
    int a = 0;
    int b = 0;
    AppendPtr(list, &a);
    AppendPtr(list, &b);
    // The list is source and target at once and grows while it is read. Stopping after the 2 items
    // counted at the start gives a, b, a, b; walking to a null next would go on for ever.
    AppendPtrList(list, list);
    ASSERT_EQ(PtrListCount(list), 4);
    EXPECT_EQ(list.head->item, &a);
    EXPECT_EQ(list.tail->item, &b);
    EXPECT_EQ(list.tail->prev->item, &a);
    // Takes out the first b only, leaving a, a, b for the pops below.
    RemovePtr(list, &b);
    EXPECT_EQ(list.head->next->item, &a);
    EXPECT_EQ(PopLastPtr(list), &b);
    EXPECT_EQ(PopLastPtr(list), &a);
    EXPECT_EQ(PopLastPtr(list), &a);
    EXPECT_EQ(PopLastPtr(list), nullptr);
    EXPECT_EQ(list.head, nullptr);
}

} // namespace
