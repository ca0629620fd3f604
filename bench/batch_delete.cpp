// Deleting lines with their orphan sectors in one batch (DeleteLinesAndOrphans,
// as a select-all and delete does): every line of freedoom2 MAP12, and 1,000
// random lines, each beside the time of one load of the same level; then the
// same on levels built in code with MAP12's proportions at 0.5x, 1x and the
// record limit (32767 sides), where "ns_per_line" shows the growth is linear.
// BM_DeleteAllMap12OneByOne is the single-line loop the batch replaces.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/bench_floor.h"
#include "bench/freedoom_drive.h"
#include "editor/level_files.h"
#include "level/level_presence.h"
#include "level/level_store.h"
#include "level/map_queries.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"

namespace {

std::vector<LineDef*> AllLines() {
    std::vector<LineDef*> lines;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        lines.push_back(line);
    }
    return lines;
}

// `count` distinct lines in random order, from a fixed seed.
std::vector<LineDef*> RandomLines(size_t count) {
    std::vector<LineDef*> lines = AllLines();
    std::mt19937 random(12);
    for (size_t i = lines.size(); i > 1; i--) {
        std::swap(lines[i - 1], lines[random() % i]);
    }
    lines.resize(std::min(count, lines.size()));
    return lines;
}

double Map12LoadMs() {
    return MedianMilliseconds(9, [] {
        FreeLevel();
        ResetLevel();
        LoadLevel("C:\\DOOM2.WAD", "MAP12");
    });
}

// Deletes the chosen lines of MAP12 in each iteration, the load untimed.
template <typename Choose> void DeleteInMap12(benchmark::State& state, Choose choose) {
    if (!SetUpFreedoom2Drive(state)) {
        return;
    }
    double loadMs = Map12LoadMs();
    WorkTimes times;
    size_t deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreeLevel();
        ResetLevel();
        LoadLevel("C:\\DOOM2.WAD", "MAP12");
        std::vector<LineDef*> lines = choose();
        deleted = lines.size();
        state.ResumeTiming();
        TimeWork(times, [&] { DeleteLinesAndOrphans(lines, 'N'); });
    }
    ReportBesideFloor(state, times, loadMs, 0);
    state.counters["lines"] = double(deleted);
    state.counters["goal_ms"] = 30;
}

void BM_DeleteAllMap12(benchmark::State& state) {
    DeleteInMap12(state, AllLines);
}
BENCHMARK(BM_DeleteAllMap12)->Unit(benchmark::kMillisecond);

void BM_DeleteRandom1000Map12(benchmark::State& state) {
    DeleteInMap12(state, [] { return RandomLines(1000); });
}
BENCHMARK(BM_DeleteRandom1000Map12)->Unit(benchmark::kMillisecond);

void BM_DeleteAllMap12OneByOne(benchmark::State& state) {
    if (!SetUpFreedoom2Drive(state)) {
        return;
    }
    WorkTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        FreeLevel();
        ResetLevel();
        LoadLevel("C:\\DOOM2.WAD", "MAP12");
        state.ResumeTiming();
        TimeWork(times, [] {
            while (LevelData.LineDefHead != nullptr) {
                DeleteLineAndOrphans(LevelData.LineDefHead, 'N');
            }
        });
    }
    state.counters["ms"] = times.Median();
}
BENCHMARK(BM_DeleteAllMap12OneByOne)->Unit(benchmark::kMillisecond)->Iterations(2);

// MAP12's proportions: per line 1.56 sides, 0.155 sectors, 0.9 vertices.
void BuildLevelLikeMap12(double scale) {
    int lineTotal = int(10884 * scale);
    int sideTotal = std::min(int(16985 * scale), int(MaxRecordsPerKind));
    int sectorTotal = int(1692 * scale);
    int vertexTotal = int(9800 * scale);
    std::vector<Sector*> sectors;
    std::vector<Vertex*> vertices;
    for (int i = 0; i < sectorTotal; i++) {
        sectors.push_back(CreateSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, int16_t(i % 50)));
    }
    for (int i = 0; i < vertexTotal; i++) {
        vertices.push_back(CreateVertex(int16_t(i % 180 * 64), int16_t(i / 180 * 64)));
    }
    int sidesLeft = sideTotal;
    for (int i = 0; i < lineTotal; i++) {
        SideDef* right =
            CreateSideDef(0, 0, "-", "-", "STARTAN3", sectors[size_t(i % sectorTotal)]);
        sidesLeft--;
        SideDef* left = nullptr;
        if (sidesLeft > lineTotal - 1 - i) {
            left = CreateSideDef(0, 0, "-", "-", "-", sectors[size_t((i + 7) % sectorTotal)]);
            sidesLeft--;
        }
        CreateLineDef(vertices[size_t(i % vertexTotal)], vertices[size_t((i + 1) % vertexTotal)],
                      left != nullptr ? 4 : 1, 1, 0, right, left);
    }
}

// Deletes every line of a built level at the scale, beside one load of it
// from a PWAD saved once.
void BM_DeleteAllBuilt(benchmark::State& state) {
    if (!SetUpFreedoom2Drive(state)) {
        return;
    }
    double scale = double(state.range(0)) / 100;
    FreeLevel();
    ResetLevel();
    BuildLevelLikeMap12(scale);
    CurrentLevelName = "MAP01";
    SaveLevelWad("C:\\BUILT.WAD", false, 'N');
    double loadMs = MedianMilliseconds(9, [] {
        FreeLevel();
        ResetLevel();
        LoadLevel("C:\\BUILT.WAD", "MAP01");
    });
    WorkTimes times;
    size_t deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreeLevel();
        ResetLevel();
        BuildLevelLikeMap12(scale);
        std::vector<LineDef*> lines = AllLines();
        deleted = lines.size();
        state.ResumeTiming();
        TimeWork(times, [&] { DeleteLinesAndOrphans(lines, 'N'); });
    }
    ReportBesideFloor(state, times, loadMs, 0);
    state.counters["lines"] = double(deleted);
    state.counters["ns_per_line"] = times.Median() * 1e6 / double(deleted);
}
// Scales in hundredths: 0.5x, 1x, and the record limit (1.929x: 32767 sides).
BENCHMARK(BM_DeleteAllBuilt)->Arg(50)->Arg(100)->Arg(193)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
