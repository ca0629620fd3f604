// The batch deletions give exactly what deleting one record at a time gives:
// the same records in the same order with the same numbers and references,
// and the same selection lists. Levels built in code and freedoom2 MAP12,
// each with a table of random selections from a fixed seed.
#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "level/map_queries.h"
#include "tests/level/freedoom_levels.h"
#include "tests/level/test_level.h"

namespace {

int NumberOf(const Vertex* v) {
    return v != nullptr ? v->number : 0;
}
int NumberOf(const SideDef* s) {
    return s != nullptr ? s->number : 0;
}
int NumberOf(const Sector* s) {
    return s != nullptr ? s->number : 0;
}

// The whole level and the two lists the deletions keep, as text: each record
// in list order with its number, fields and the numbers it refers to.
std::string LevelSnapshot() {
    std::ostringstream out;
    uint16_t counts[5] = {0, 0, 0, 0, 0};
    for (const Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        out << "v" << v->number << " " << v->x << "," << v->y << "\n";
        counts[0]++;
    }
    for (const LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        out << "l" << l->number << " " << NumberOf(l->startVertex) << "-" << NumberOf(l->endVertex)
            << " r" << NumberOf(l->rightSide) << " l" << NumberOf(l->leftSide) << " f" << l->flags
            << " t" << l->typeIndex << " g" << l->tag << "\n";
        counts[1]++;
    }
    for (const SideDef* s = LevelData.SideDefHead; s != nullptr; s = s->next) {
        out << "s" << s->number << " sector " << NumberOf(s->sector) << " " << s->xOffset << ","
            << s->yOffset << " " << s->middleTexture.c_str() << "\n";
        counts[2]++;
    }
    for (const Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
        out << "e" << s->number << " " << s->floorHeight << " " << s->ceilingHeight << " " << s->tag
            << "\n";
        counts[3]++;
    }
    for (const Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
        counts[4]++;
    }
    out << "counts " << LevelData.VertexCount << "=" << counts[0] << " " << LevelData.LineDefCount
        << "=" << counts[1] << " " << LevelData.SideDefCount << "=" << counts[2] << " "
        << LevelData.SectorCount << "=" << counts[3] << " " << LevelData.ThingCount << "="
        << counts[4] << "\n";
    out << "tails " << NumberOf(LevelData.VertexTail) << " "
        << (LevelData.LineDefTail != nullptr ? LevelData.LineDefTail->number : 0) << " "
        << NumberOf(LevelData.SideDefTail) << " " << NumberOf(LevelData.SectorTail) << "\n";
    out << "saved lines";
    for (ObjectListNode* n = SavedLineSelection.head; n != nullptr; n = n->next) {
        out << " " << static_cast<LineDef*>(n->item)->number;
    }
    out << " (" << SavedLineSelection.count << ", tail "
        << (SavedLineSelection.tail != nullptr
                ? static_cast<LineDef*>(SavedLineSelection.tail->item)->number
                : 0)
        << ")\nsectors";
    for (ObjectListNode* n = SectorSelection.head; n != nullptr; n = n->next) {
        out << " " << static_cast<Sector*>(n->item)->number;
    }
    out << " (" << SectorSelection.count << ")\n";
    return out.str();
}

template <typename T> std::vector<T*> RecordsOf(T* head) {
    std::vector<T*> records;
    for (T* r = head; r != nullptr; r = r->next) {
        records.push_back(r);
    }
    return records;
}

// A level with what the deletions must get right: rooms in a row sharing
// two-sided walls, a line with one sector on both sides, a line without
// sides, a side no line holds, and a sector on many rooms' lines.
void BuildMixedLevel(int rooms) {
    Sector* shared = CreateSector(8, 96, TestName8("F"), TestName8("C"), 128, 0, 77);
    std::vector<Sector*> sectors;
    for (int i = 0; i < rooms; i++) {
        sectors.push_back(CreateSector(int16_t(i), 128, TestName8("FLOOR"), TestName8("CEIL"), 160,
                                       0, int16_t(i)));
    }
    std::vector<Vertex*> bottom;
    std::vector<Vertex*> top;
    for (int i = 0; i <= rooms; i++) {
        bottom.push_back(CreateVertex(int16_t(64 * i), 0));
        top.push_back(CreateVertex(int16_t(64 * i), 64));
    }
    auto side = [](Sector* sector, const char* texture) {
        return CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8(texture), sector);
    };
    for (int i = 0; i < rooms; i++) {
        Sector* room = i % 5 == 4 ? shared : sectors[size_t(i)];
        CreateLineDef(bottom[size_t(i)], top[size_t(i)], 1, 1, 0, side(room, "W"),
                      i > 0 ? side(sectors[size_t(i - 1)], "-") : nullptr);
        CreateLineDef(top[size_t(i)], top[size_t(i + 1)], 1, 1, 0, side(room, "T"), nullptr);
        CreateLineDef(bottom[size_t(i + 1)], bottom[size_t(i)], 1, 1, 0, side(room, "B"), nullptr);
        if (i % 7 == 3) {
            CreateLineDef(bottom[size_t(i)], top[size_t(i + 1)], 4, 1, 0, side(room, "-"),
                          side(room, "-"));
        }
        if (i % 11 == 5) {
            CreateLineDef(top[size_t(i)], bottom[size_t(i + 1)], 1, 1, 0, nullptr, nullptr);
        }
    }
    side(sectors[size_t(rooms / 2)], "LOOSE"); // held by no line: its sector never goes
    CreateLineDef(bottom[size_t(rooms)], top[size_t(rooms)], 1, 1, 0,
                  side(sectors[size_t(rooms - 1)], "E"), nullptr);
}

// One row of the table: which lines and how many, the mode, the selections.
struct BatchCase {
    uint32_t seed;
    double share; // of the lines, deleted in random order
    char mode;    // 'L' and 'S' leave their own list to the caller
};

struct PickedNumbers {
    std::vector<int> lines;         // line numbers to delete, in order, repeats allowed
    std::vector<int> selectedLines; // SavedLineSelection
    std::vector<int> selectedSectors;
};

PickedNumbers PickNumbers(const BatchCase& row) {
    std::mt19937 random(row.seed);
    PickedNumbers picked;
    std::vector<int> all;
    for (int n = 1; n <= LevelData.LineDefCount; n++) {
        all.push_back(n);
    }
    for (size_t i = all.size(); i > 1; i--) {
        std::swap(all[i - 1], all[random() % i]);
    }
    size_t wanted = size_t(row.share * double(all.size()) + 0.5);
    picked.lines.assign(all.begin(), all.begin() + long(std::min(wanted, all.size())));
    if (!picked.lines.empty()) {
        picked.lines.push_back(picked.lines.front()); // a repeat, which the batch ignores
    }
    // Selections name each record once, in any order.
    for (size_t i = all.size(); i > 1; i--) {
        std::swap(all[i - 1], all[random() % i]);
    }
    picked.selectedLines.assign(all.begin(), all.begin() + long(all.size() / 3));
    std::vector<int> sectors;
    for (int n = 1; n <= LevelData.SectorCount; n++) {
        sectors.push_back(n);
    }
    for (size_t i = sectors.size(); i > 1; i--) {
        std::swap(sectors[i - 1], sectors[random() % i]);
    }
    picked.selectedSectors.assign(sectors.begin(), sectors.begin() + long(sectors.size() / 2 + 1));
    return picked;
}

// Fills the selections that the mode lets the deletions keep.
void SelectNumbers(const PickedNumbers& picked, char mode) {
    std::vector<LineDef*> lines = RecordsOf(LevelData.LineDefHead);
    std::vector<Sector*> sectors = RecordsOf(LevelData.SectorHead);
    if (mode != 'L') {
        for (int n : picked.selectedLines) {
            ObjectListAppend(SavedLineSelection, lines[size_t(n - 1)]);
        }
    }
    if (mode != 'S') {
        for (int n : picked.selectedSectors) {
            ObjectListAppend(SectorSelection, sectors[size_t(n - 1)]);
        }
    }
}

std::vector<LineDef*> LinesOfNumbers(const std::vector<int>& numbers) {
    std::vector<LineDef*> lines = RecordsOf(LevelData.LineDefHead);
    std::vector<LineDef*> chosen;
    for (int n : numbers) {
        chosen.push_back(lines[size_t(n - 1)]);
    }
    return chosen;
}

// The level after deleting the picked lines one at a time (each once, in
// order) or in one batch, built afresh by `build` each time.
template <typename Build>
std::string DeleteAndSnapshot(Build build, const BatchCase& row, bool batch) {
    ObjectListClear(SavedLineSelection);
    ObjectListClear(SectorSelection);
    FreeLevel();
    ResetLevel();
    build();
    PickedNumbers picked = PickNumbers(row);
    SelectNumbers(picked, row.mode);
    std::vector<LineDef*> lines = LinesOfNumbers(picked.lines);
    if (batch) {
        DeleteLinesAndOrphans(lines, row.mode);
    } else {
        if (!lines.empty()) {
            lines.pop_back(); // the repeat: a second single delete would free it twice
        }
        for (LineDef* line : lines) {
            DeleteLineAndOrphans(line, row.mode);
        }
    }
    return LevelSnapshot();
}

const BatchCase BatchTable[] = {
    {1, 0.0, 'V'}, {2, 0.01, 'V'}, {3, 0.1, 'T'}, {4, 0.3, 'V'},  {5, 0.5, 'L'},   {6, 0.5, 'S'},
    {7, 0.9, 'N'}, {8, 1.0, 'V'},  {9, 1.0, 'L'}, {10, 1.0, 'S'}, {11, 0.05, 'S'}, {12, 0.7, 'V'},
};

class BatchDeleteTest : public FreedoomLevelTest {
  protected:
    void TearDown() override {
        ObjectListClear(SavedLineSelection);
        ObjectListClear(SectorSelection);
        FreedoomLevelTest::TearDown();
    }
};

TEST_F(BatchDeleteTest, LinesAndOrphansAsOneByOneOnBuiltLevels) {
    for (int rooms : {1, 6, 40}) {
        for (const BatchCase& row : BatchTable) {
            auto build = [rooms] { BuildMixedLevel(rooms); };
            std::string single = DeleteAndSnapshot(build, row, false);
            std::string batch = DeleteAndSnapshot(build, row, true);
            EXPECT_EQ(batch, single) << rooms << " rooms, seed " << row.seed;
        }
    }
}

TEST_F(BatchDeleteTest, LinesAndOrphansAsOneByOneOnMap12) {
    FreedoomLevel map12{2, "MAP12"};
    if (FreedoomHostWad(2).empty()) {
        GTEST_SKIP() << "freedoom2.wad is missing (install the freedoom package)";
    }
    // Each run loads MAP12 afresh.
    for (const BatchCase& row : BatchTable) {
        if (row.seed != 3 && row.seed != 6 && row.seed != 8 && row.seed != 12) {
            continue; // the one-by-one runs are slow here; the built levels take every row
        }
        auto build = [&] { ASSERT_TRUE(LoadFreedoomLevel(map12)); };
        std::string single = DeleteAndSnapshot(build, row, false);
        std::string batch = DeleteAndSnapshot(build, row, true);
        EXPECT_TRUE(batch == single) << "MAP12, seed " << row.seed;
    }
}

// The store's own batch deleters against single deletes, with repeats and
// nullptr in the sets.
TEST_F(BatchDeleteTest, StoreSetsAsSingleDeletes) {
    auto build = [] {
        BuildMixedLevel(9);
        for (int i = 0; i < 12; i++) {
            CreateThing(int16_t(i), int16_t(-i), 0, 1, uint16_t(i));
        }
    };
    auto snapshot = [] {
        std::string text = LevelSnapshot();
        for (const Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
            text += " t" + std::to_string(t->number) + ":" + std::to_string(t->flags);
        }
        return text;
    };
    std::string single;
    for (bool batch : {false, true}) {
        FreeLevel();
        ResetLevel();
        build();
        std::vector<Vertex*> vertices = RecordsOf(LevelData.VertexHead);
        std::vector<Thing*> things = RecordsOf(LevelData.ThingHead);
        std::vector<Sector*> sectors = RecordsOf(LevelData.SectorHead);
        std::vector<SideDef*> sides = RecordsOf(LevelData.SideDefHead);
        std::vector<LineDef*> lines = RecordsOf(LevelData.LineDefHead);
        // The first, middle and last records of each kind.
        std::vector<Vertex*> deadVertices = {vertices.back(), vertices[0], vertices[5]};
        std::vector<Thing*> deadThings = {things[3], things.back(), things[0], things[4]};
        std::vector<Sector*> deadSectors = {sectors[2], sectors.back()};
        std::vector<LineDef*> deadLines = {lines[7], lines[0], lines.back()};
        // The loose side, held by no line, and a right side whose line lets go of it.
        std::vector<SideDef*> deadSides = {sides[sides.size() - 2], lines[4]->rightSide};
        lines[4]->rightSide = nullptr;
        // What refers to the dead vertices and sectors is redirected first, as
        // the store's callers do.
        for (LineDef* line : lines) {
            for (Vertex** end : {&line->startVertex, &line->endVertex}) {
                if (std::find(deadVertices.begin(), deadVertices.end(), *end) !=
                    deadVertices.end()) {
                    *end = vertices[1];
                }
            }
        }
        for (SideDef* side : sides) {
            if (std::find(deadSectors.begin(), deadSectors.end(), side->sector) !=
                deadSectors.end()) {
                side->sector = nullptr;
            }
        }
        if (batch) {
            deadVertices.push_back(nullptr);
            deadVertices.push_back(deadVertices.front());
            deadThings.push_back(deadThings[1]);
            DeleteVertices(deadVertices);
            DeleteThings(deadThings);
            DeleteSectors(deadSectors);
            DeleteSideDefs(deadSides);
            DeleteLineDefs(deadLines);
        } else {
            for (Vertex* v : deadVertices) {
                DeleteVertex(v);
            }
            for (Thing* t : deadThings) {
                DeleteThing(t);
            }
            for (Sector* s : deadSectors) {
                DeleteSector(s);
            }
            for (SideDef* s : deadSides) {
                DeleteSideDef(s);
            }
            for (LineDef* l : deadLines) {
                DeleteLineDef(l);
            }
        }
        if (!batch) {
            single = snapshot();
        } else {
            EXPECT_EQ(snapshot(), single);
        }
    }
}

// Sets that reach the end of the list, where the walk stops at the last
// record that stays: the list reads the same both ways as after single
// deletes, its numbers stay dense, and a new record joins it at the tail.
TEST_F(BatchDeleteTest, StoreSetsReachingTheTail) {
    struct Case {
        const char* what;
        std::vector<int> doomed; // places in the list of 12 things, from 0
    };
    const Case cases[] = {
        {"every record", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"the tail half", {6, 7, 8, 9, 10, 11}},
        {"all but the head", {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"the last record", {11}},
        {"the head and the last two", {0, 10, 11}},
        {"every other one to the end", {1, 3, 5, 7, 9, 11}},
    };
    auto snapshot = [] {
        std::string text;
        for (const Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
            text += " " + std::to_string(t->number) + ":" + std::to_string(t->flags);
        }
        text += " |";
        for (const Thing* t = LevelData.ThingTail; t != nullptr; t = t->prev) {
            text += " " + std::to_string(t->number);
        }
        return text + " count " + std::to_string(LevelData.ThingCount);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string single;
        for (bool batch : {false, true}) {
            FreeLevel();
            ResetLevel();
            for (int i = 0; i < 12; i++) {
                CreateThing(int16_t(i), 0, 0, 1, uint16_t(i));
            }
            std::vector<Thing*> things = RecordsOf(LevelData.ThingHead);
            std::vector<Thing*> doomed;
            for (int place : c.doomed) {
                doomed.push_back(things[size_t(place)]);
            }
            if (batch) {
                DeleteThings(doomed);
            } else {
                for (Thing* t : doomed) {
                    DeleteThing(t);
                }
            }
            Thing* added = CreateThing(99, 0, 0, 1, 99);
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(LevelData.ThingTail, added);
            EXPECT_EQ(added->number, LevelData.ThingCount);
            if (!batch) {
                single = snapshot();
            } else {
                EXPECT_EQ(snapshot(), single);
            }
        }
    }
}

} // namespace
