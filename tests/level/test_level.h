// Small levels for tests, built through the store's own builders. Any test
// program may include it ("tests/level/test_level.h").
#ifndef KALDO_TESTS_LEVEL_TEST_LEVEL_H
#define KALDO_TESTS_LEVEL_TEST_LEVEL_H

#include "level/level_store.h"
#include "level/object_list.h"
#include "level/ptr_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A texture or flat name padded with NUL to the store's 8 characters.
inline std::string TestName8(const std::string& name) {
    std::string padded = name.substr(0, 8);
    padded.resize(8, '\0');
    return padded;
}

// The vertex at (x, y), made when the level has none there yet.
inline Vertex* TestVertexAt(int16_t x, int16_t y) {
    for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        if (v->x == x && v->y == y) {
            return v;
        }
    }
    return CreateVertex(x, y);
}

// A new PtrList of the lines in the given order; the caller clears it.
inline PtrList TestLineList(const std::vector<LineDef*>& lines) {
    PtrList list;
    InitPtrList(list);
    for (LineDef* line : lines) {
        AppendPtr(list, line);
    }
    return list;
}

// A one-sided sector: sides carry STARTAN3 as middle texture.
struct TestRoom {
    Vertex* corners[4]; // bottom left, top left, top right, bottom right
    LineDef* walls[4];  // clockwise, so every right side faces the room
    Sector* sector;     // floor 0, ceiling 128, light 160
};

// Builds a closed rectangular room from (x0, y0) to (x1, y1).
inline TestRoom BuildTestRoom(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    TestRoom room{};
    room.sector = CreateSector(0, 128, TestName8("FLOOR4_8"), TestName8("CEIL3_5"), 160, 0, 0);
    room.corners[0] = CreateVertex(x0, y0);
    room.corners[1] = CreateVertex(x0, y1);
    room.corners[2] = CreateVertex(x1, y1);
    room.corners[3] = CreateVertex(x1, y0);
    for (int i = 0; i < 4; i++) {
        SideDef* side =
            CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("STARTAN3"), room.sector);
        room.walls[i] =
            CreateLineDef(room.corners[i], room.corners[(i + 1) % 4], 1, 1, 0, side, nullptr);
    }
    return room;
}

// Starts each test with an empty level and selections, and frees it after.
class LevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitObjectLists();
        ResetLevel();
    }
    void TearDown() override {
        // A parked selection may share Selection's nodes: free them once.
        bool parked = Selection.head != nullptr && (Selection.head == SavedVertexSelection.head ||
                                                    Selection.head == SavedLineSelection.head ||
                                                    Selection.head == SavedThingSelection.head);
        if (parked) {
            ObjectListInit(Selection);
        } else {
            ObjectListClear(Selection);
        }
        FreeLevel();
        ResetLevel();
    }
};

// Every record of the level with every field, records named by number: two
// levels give the same text exactly when they hold the same records in the
// same order. Tests that compare a batch with its one-by-one steps.
inline std::string LevelRecordsText() {
    auto sectorOf = [](const SideDef* side) {
        return side == nullptr || side->sector == nullptr ? 0 : int(side->sector->number);
    };
    std::string out;
    for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        out += "v" + std::to_string(v->x) + "," + std::to_string(v->y) + ";";
    }
    for (LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        out += "l" + std::to_string(l->startVertex->number) + "," +
               std::to_string(l->endVertex->number) + "," +
               std::to_string(l->rightSide != nullptr ? l->rightSide->number : 0) + "," +
               std::to_string(l->leftSide != nullptr ? l->leftSide->number : 0) + "," +
               std::to_string(l->flags) + "," + std::to_string(l->typeIndex) + "," +
               std::to_string(l->tag) + ";";
    }
    for (SideDef* s = LevelData.SideDefHead; s != nullptr; s = s->next) {
        out += "s" + std::to_string(sectorOf(s)) + "," + std::to_string(s->xOffset) + "," +
               std::to_string(s->yOffset) + "," + s->upperTexture + "," + s->lowerTexture + "," +
               s->middleTexture + ";";
    }
    for (Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
        out += "r" + std::to_string(s->floorHeight) + "," + std::to_string(s->ceilingHeight) + "," +
               s->floorFlat + "," + s->ceilingFlat + "," + std::to_string(s->light) + "," +
               std::to_string(s->special) + "," + std::to_string(s->tag) + ";";
    }
    for (Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
        out += "t" + std::to_string(t->x) + "," + std::to_string(t->y) + "," +
               std::to_string(t->angle) + "," + std::to_string(t->typeIndex) + "," +
               std::to_string(t->flags) + ";";
    }
    return out;
}

// Where two record texts first differ, with some of each around it, for a
// failure message that a person can read.
inline std::string FirstRecordDifference(const std::string& a, const std::string& b) {
    size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) {
        k++;
    }
    size_t from = k < 80 ? 0 : k - 80;
    return "at " + std::to_string(k) + ": ..." + a.substr(from, 200) + "\n  against ..." +
           b.substr(from, 200);
}

#endif
