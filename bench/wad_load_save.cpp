// Load and save of freedoom2 MAP12 (10884 lines, 16985 sides), each beside
// its floor measured in the same run: for the load, reading the five lumps
// raw and parsing them into plain arrays; for the save, building the same
// PWAD in memory and writing it to a new file in one call.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_floor.h"
#include "bench/freedoom_drive.h"
#include "editor/level_files.h"
#include "level/level_store.h"
#include "level/lump_buffer.h"
#include "level/save_cleanup.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "platform/dos.h"
#include "tests/drivers/pwad_image.h"

namespace {

// Where MAP12's five map lumps lie in the WAD, by LumpKind - 1.
struct LumpPlaces {
    int32_t offsets[5] = {};
    int32_t sizes[5] = {};
};

LumpPlaces FindMap12Lumps(int16_t file) {
    LumpPlaces places;
    LumpBuffer header{};
    LoadLump(file, 0, 12, header);
    int32_t count = 0;
    int32_t directoryOffset = 0;
    BufferSeek(header, 4);
    BufferGetLong(header, count);
    BufferGetLong(header, directoryOffset);
    LumpBuffer directory{};
    LoadLump(file, directoryOffset, uint32_t(count) * 16, directory);
    for (int32_t k = 0; k < count; k++) {
        std::string name;
        BufferSeek(directory, k * 16 + 8);
        BufferGetName8(directory, name);
        if (name.rfind("MAP12", 0) != 0) {
            continue;
        }
        for (int32_t j = k + 1; j < k + 11 && j < count; j++) {
            BufferSeek(directory, j * 16);
            int32_t offset = 0;
            int32_t size = 0;
            BufferGetLong(directory, offset);
            BufferGetLong(directory, size);
            BufferGetName8(directory, name);
            int kind = LumpKind(name);
            if (kind > 0) {
                places.offsets[kind - 1] = offset;
                places.sizes[kind - 1] = size;
            }
        }
        break;
    }
    BufferFree(header);
    BufferFree(directory);
    return places;
}

// The records as plain arrays of the store's field types (names as the
// strings the records keep): what the floor of a load parses into.
struct RawThing {
    int16_t x, y, angle, type, flags;
};
struct RawSector {
    int16_t floor, ceiling;
    std::string floorFlat, ceilingFlat;
    int16_t light, special, tag;
};
struct RawSide {
    int16_t x, y;
    std::string upper, lower, middle;
    int16_t sector;
};
struct RawVertex {
    int16_t x, y;
};
struct RawLine {
    int16_t start, end, flags, special, tag, right, left;
};

int16_t RawWord(const uint8_t* at) {
    return int16_t(uint16_t(at[0] | (at[1] << 8)));
}

// Reads the five lumps whole and parses every record into the arrays.
size_t ReadAndParseRaw(int16_t file, const LumpPlaces& places) {
    LumpBuffer lumps[5];
    for (int i = 0; i < 5; i++) {
        LoadLump(file, places.offsets[i], uint32_t(places.sizes[i]), lumps[i]);
    }
    std::vector<RawThing> things(lumps[0].size / 10);
    for (size_t i = 0; i < things.size(); i++) {
        const uint8_t* at = lumps[0].data.data() + 10 * i;
        things[i] = {RawWord(at), RawWord(at + 2), RawWord(at + 4), RawWord(at + 6),
                     RawWord(at + 8)};
    }
    std::vector<RawSector> sectors(lumps[1].size / 26);
    for (size_t i = 0; i < sectors.size(); i++) {
        const uint8_t* at = lumps[1].data.data() + 26 * i;
        RawSector& s = sectors[i];
        s.floor = RawWord(at);
        s.ceiling = RawWord(at + 2);
        s.floorFlat.assign(reinterpret_cast<const char*>(at + 4), 8);
        s.ceilingFlat.assign(reinterpret_cast<const char*>(at + 12), 8);
        s.light = RawWord(at + 20);
        s.special = RawWord(at + 22);
        s.tag = RawWord(at + 24);
    }
    std::vector<RawSide> sides(lumps[2].size / 30);
    for (size_t i = 0; i < sides.size(); i++) {
        const uint8_t* at = lumps[2].data.data() + 30 * i;
        RawSide& s = sides[i];
        s.x = RawWord(at);
        s.y = RawWord(at + 2);
        s.upper.assign(reinterpret_cast<const char*>(at + 4), 8);
        s.lower.assign(reinterpret_cast<const char*>(at + 12), 8);
        s.middle.assign(reinterpret_cast<const char*>(at + 20), 8);
        s.sector = RawWord(at + 28);
    }
    std::vector<RawVertex> vertices(lumps[3].size / 4);
    for (size_t i = 0; i < vertices.size(); i++) {
        const uint8_t* at = lumps[3].data.data() + 4 * i;
        vertices[i] = {RawWord(at), RawWord(at + 2)};
    }
    std::vector<RawLine> lines(lumps[4].size / 14);
    for (size_t i = 0; i < lines.size(); i++) {
        const uint8_t* at = lumps[4].data.data() + 14 * i;
        lines[i] = {RawWord(at),     RawWord(at + 2),  RawWord(at + 4), RawWord(at + 6),
                    RawWord(at + 8), RawWord(at + 10), RawWord(at + 12)};
    }
    benchmark::DoNotOptimize(things.data());
    benchmark::DoNotOptimize(sectors.data());
    benchmark::DoNotOptimize(sides.data());
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(lines.data());
    for (LumpBuffer& lump : lumps) {
        BufferFree(lump);
    }
    return lines.size() + sides.size();
}

void BM_LoadMap12(benchmark::State& state) {
    if (!SetUpFreedoom2Drive(state)) {
        return;
    }
    int16_t file = DosNoHandle;
    DosOpenFile("C:\\DOOM2.WAD", DosOpenRead, &file);
    LumpPlaces places = FindMap12Lumps(file);
    double floorMs = MedianMilliseconds(51, [&] { ReadAndParseRaw(file, places); });
    DosCloseFile(file);
    WorkTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        FreeLevel();
        ResetLevel();
        state.ResumeTiming();
        TimeWork(times, [] { LoadLevel("C:\\DOOM2.WAD", "MAP12"); });
    }
    state.counters["lines"] = LevelData.LineDefCount;
    state.counters["sides"] = LevelData.SideDefCount;
    ReportBesideFloor(state, times, floorMs, 3);
}
BENCHMARK(BM_LoadMap12)->Unit(benchmark::kMillisecond);

// The floor of a save: the PWAD built in memory and written to a new file
// in one call.
void WritePwadInOneCall() {
    std::string bytes = LevelPwadImage(CurrentLevelName);
    int16_t out = DosNoHandle;
    DosCreateFile("C:\\FLOOR.WAD", &out);
    DosWriteFile(out, bytes.data(), uint32_t(bytes.size()));
    DosCloseFile(out);
}

void BM_SaveMap12(benchmark::State& state) {
    if (!LoadFreedoom2Level(state, "MAP12")) {
        return;
    }
    CleanBeforeSave('N'); // what every save does first, so both write the same level
    double floorMs = MedianMilliseconds(51, WritePwadInOneCall);
    WorkTimes times;
    for (auto _ : state) {
        bool saved = false;
        TimeWork(times, [&] { saved = SaveLevelWad("C:\\OUT.WAD", false, 'N'); });
        if (!saved) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    ReportBesideFloor(state, times, floorMs, 2);
}
BENCHMARK(BM_SaveMap12)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
