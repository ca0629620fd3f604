// Finds the sector under a point in a level the size of the largest freedoom
// level: a 40 x 40 grid of square rooms (1600 sectors) whose walls are split
// into 64-unit lines (9840 lines, most of them two-sided), and in that level
// itself, freedoom2 MAP12 loaded through the WAD reader. Each search builds
// every sector's boundary from the whole line list, as the editor does.
#include "bench/freedoom_drive.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/point_in_region.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int RoomsPerSide = 40;
constexpr int SegmentsPerWall = 3;
constexpr int SegmentLength = 64;
constexpr int RoomSize = SegmentsPerWall * SegmentLength;
constexpr int LatticeSide = RoomsPerSide * SegmentsPerWall + 1;

std::vector<Sector*> Rooms;

Sector* RoomAt(int column, int row) {
    if (column < 0 || row < 0 || column >= RoomsPerSide || row >= RoomsPerSide) {
        return nullptr;
    }
    return Rooms[static_cast<size_t>(row) * RoomsPerSide + column];
}

SideDef* SideFacing(Sector* sector) {
    if (sector == nullptr) {
        return nullptr;
    }
    return CreateSideDef(0, 0, "-", "-", "-", sector);
}

void BuildGridLevel() {
    InitObjectLists();
    ResetLevel();
    Rooms.clear();
    for (int i = 0; i < RoomsPerSide * RoomsPerSide; i++) {
        Rooms.push_back(CreateSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0));
    }
    // Lattice points that lie on a wall: on a row or column of room corners.
    std::vector<Vertex*> lattice(static_cast<size_t>(LatticeSide) * LatticeSide, nullptr);
    for (int j = 0; j < LatticeSide; j++) {
        for (int i = 0; i < LatticeSide; i++) {
            if (i % SegmentsPerWall == 0 || j % SegmentsPerWall == 0) {
                lattice[static_cast<size_t>(j) * LatticeSide + i] =
                    CreateVertex(static_cast<int16_t>(i * SegmentLength),
                                 static_cast<int16_t>(j * SegmentLength));
            }
        }
    }
    auto at = [&](int i, int j) { return lattice[static_cast<size_t>(j) * LatticeSide + i]; };
    for (int j = 0; j < LatticeSide; j += SegmentsPerWall) {
        for (int i = 0; i + 1 < LatticeSide; i++) {
            // Eastward: the room below on the right, the room above on the left.
            int column = i / SegmentsPerWall;
            int row = j / SegmentsPerWall;
            CreateLineDef(at(i, j), at(i + 1, j), 4, 1, 0, SideFacing(RoomAt(column, row - 1)),
                          SideFacing(RoomAt(column, row)));
        }
    }
    for (int i = 0; i < LatticeSide; i += SegmentsPerWall) {
        for (int j = 0; j + 1 < LatticeSide; j++) {
            // Northward: the room to the east on the right, the west one on the left.
            int column = i / SegmentsPerWall;
            int row = j / SegmentsPerWall;
            CreateLineDef(at(i, j), at(i, j + 1), 4, 1, 0, SideFacing(RoomAt(column, row)),
                          SideFacing(RoomAt(column - 1, row)));
        }
    }
}

void FreeGridLevel() {
    FreeLevel();
    ResetLevel();
    Rooms.clear();
}

// A point near the middle of room (column, row).
int16_t RoomCentre(int index) {
    return static_cast<int16_t>(index * RoomSize + RoomSize / 2 + 7);
}

void BM_SectorEnclosingPoint(benchmark::State& state) {
    BuildGridLevel();
    int probe = 0;
    for (auto _ : state) {
        int column = (probe * 7) % RoomsPerSide;
        int row = (probe * 13) % RoomsPerSide;
        Sector* found = SectorEnclosingPoint(RoomCentre(column), RoomCentre(row));
        if (found != RoomAt(column, row)) {
            state.SkipWithError("wrong sector");
            break;
        }
        benchmark::DoNotOptimize(found);
        probe++;
    }
    state.counters["lines"] = LevelData.LineDefCount;
    state.counters["sectors"] = LevelData.SectorCount;
    FreeGridLevel();
}
BENCHMARK(BM_SectorEnclosingPoint)->Unit(benchmark::kMillisecond);

// The ray test alone against the boundary of the whole grid's outer rim and
// every room (each line once): the cost per line of PointInLineLoop.
void BM_PointInLineLoop(benchmark::State& state) {
    BuildGridLevel();
    PtrList lines;
    InitPtrList(lines);
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        AppendPtr(lines, line);
    }
    int16_t max = static_cast<int16_t>(RoomsPerSide * RoomSize);
    int probe = 0;
    for (auto _ : state) {
        int16_t x = RoomCentre((probe * 7) % RoomsPerSide);
        int16_t y = RoomCentre((probe * 13) % RoomsPerSide);
        benchmark::DoNotOptimize(PointInLineLoop(x, y, lines, 0, 0, max, max));
        probe++;
    }
    state.counters["lines"] = lines.count;
    ClearPtrList(lines);
    FreeGridLevel();
}
BENCHMARK(BM_PointInLineLoop)->Unit(benchmark::kMicrosecond);

// A point beside the middle of a line, two units off on its right side (inside
// the thinnest sectors, 4 units), with the sector that side faces.
struct Probe {
    int16_t x;        // map units
    int16_t y;        // map units
    Sector* expected; // the line's right side's sector; a nested sector may win
};

// Probes beside lines spread evenly over the loaded level's line list.
std::vector<Probe> ProbesBesideLines(int count) {
    std::vector<Probe> probes;
    int step = std::max(1, LevelData.LineDefCount / count);
    int index = 0;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next, index++) {
        if (index % step != 0 || line->rightSide == nullptr || line->rightSide->sector == nullptr) {
            continue;
        }
        double dx = line->endVertex->x - line->startVertex->x;
        double dy = line->endVertex->y - line->startVertex->y;
        double length = std::sqrt(dx * dx + dy * dy);
        if (length < 16) {
            continue;
        }
        double x = (line->startVertex->x + line->endVertex->x) / 2.0 + 2 * dy / length;
        double y = (line->startVertex->y + line->endVertex->y) / 2.0 - 2 * dx / length;
        probes.push_back({static_cast<int16_t>(std::lround(x)),
                          static_cast<int16_t>(std::lround(y)), line->rightSide->sector});
    }
    return probes;
}

// The same search in freedoom2 MAP12 as the reader loads it, at points beside
// 256 of its lines; "agree" is the share of searches that found the sector
// the line's right side faces (an enclosing sector earlier in the list can
// win where sectors nest).
void BM_SectorEnclosingPointMap12(benchmark::State& state) {
    if (!LoadFreedoom2Level(state, "MAP12")) {
        return;
    }
    std::vector<Probe> probes = ProbesBesideLines(256);
    if (probes.empty()) {
        state.SkipWithError("no line to probe beside");
        return;
    }
    size_t probe = 0;
    int64_t agreed = 0;
    for (auto _ : state) {
        const Probe& p = probes[probe % probes.size()];
        Sector* found = SectorEnclosingPoint(p.x, p.y);
        benchmark::DoNotOptimize(found);
        agreed += found == p.expected ? 1 : 0;
        probe++;
    }
    state.counters["lines"] = LevelData.LineDefCount;
    state.counters["sectors"] = LevelData.SectorCount;
    state.counters["agree"] = probe > 0 ? static_cast<double>(agreed) / probe : 0;
    FreeLevel();
    ResetLevel();
}
BENCHMARK(BM_SectorEnclosingPointMap12)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
