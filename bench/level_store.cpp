// Builds a level the size of the largest freedoom level and deletes every
// line from the head, each delete renumbering the later lines and sides.
#include "level/level_store.h"
#include "level/object_list.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int VertexTotal = 10000;
// Must lie between LineTotal and twice LineTotal: every line gets a right side and at most one
// left, so outside that range the count check in BM_BuildLargeLevel fails.
constexpr int SideTotal = 16000;
constexpr int LineTotal = 11000;
constexpr int SectorTotal = 1700;
constexpr int ThingTotal = 800;

void BuildLevel() {
    std::vector<Vertex*> vertices;
    std::vector<Sector*> sectors;
    vertices.reserve(VertexTotal);
    sectors.reserve(SectorTotal);
    for (int i = 0; i < SectorTotal; i++) {
        sectors.push_back(CreateSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0));
    }
    for (int i = 0; i < VertexTotal; i++) {
        // A grid 100 vertices wide at 64-unit steps; the last, i = 9999, lands at (6336, 6336),
        // well inside int16_t.
        vertices.push_back(
            CreateVertex(static_cast<int16_t>(i % 100 * 64), static_cast<int16_t>(i / 100 * 64)));
    }
    // 5000 of the lines are two-sided, so the sides come to 16000.
    int sidesLeft = SideTotal;
    for (int i = 0; i < LineTotal; i++) {
        Sector* front = sectors[i % SectorTotal];
        SideDef* right = CreateSideDef(0, 0, "-", "-", "STARTAN3", front);
        sidesLeft--;
        SideDef* left = nullptr;
        // A left side is made only while one side stays in hand for each later line. At i = 4999,
        // 6001 > 6000 still allows one; at i = 5000, 5999 > 5999 fails, so the two-sided lines
        // come first.
        if (sidesLeft > LineTotal - 1 - i) {
            left = CreateSideDef(0, 0, "-", "-", "-", sectors[(i + 1) % SectorTotal]);
            sidesLeft--;
        }
        CreateLineDef(vertices[i % VertexTotal], vertices[(i + 1) % VertexTotal],
                      left != nullptr ? 4 : 1, 1, 0, right, left);
    }
    for (int i = 0; i < ThingTotal; i++) {
        CreateThing(static_cast<int16_t>(i * 8), 32, 90, 1, 7);
    }
}

void EmptyLevel() {
    FreeLevel();
    ResetLevel();
}

void BM_BuildLargeLevel(benchmark::State& state) {
    InitObjectLists();
    ResetLevel();
    for (auto _ : state) {
        BuildLevel();
        state.PauseTiming();
        if (LevelData.SideDefCount != SideTotal || LevelData.LineDefCount != LineTotal) {
            state.SkipWithError("wrong record counts");
        }
        // Without this the next iteration would add to the same level and its totals would no
        // longer match.
        EmptyLevel();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLargeLevel)->Unit(benchmark::kMillisecond);

void BM_DeleteEveryLineFromHead(benchmark::State& state) {
    InitObjectLists();
    ResetLevel();
    for (auto _ : state) {
        state.PauseTiming();
        BuildLevel();
        state.ResumeTiming();
        // The head is read afresh each time, since the line it pointed to is gone after the
        // delete.
        while (LevelData.LineDefHead != nullptr) {
            DeleteLineDef(LevelData.LineDefHead);
        }
        state.PauseTiming();
        // Nothing here deletes sides directly, so zero shows that they went with their lines.
        if (LevelData.SideDefCount != 0) {
            state.SkipWithError("sides left behind");
        }
        EmptyLevel();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteEveryLineFromHead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
