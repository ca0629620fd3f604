// Load and save of freedoom2 MAP12 (about 11000 lines and 17000 sides), beside
// the time to read the same five lumps raw from the WAD.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/freedoom_drive.h"
#include "level/level_store.h"
#include "level/lump_buffer.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "platform/dos.h"

namespace {

void BM_ReadMap12LumpsRaw(benchmark::State& state) {
    if (!SetUpFreedoom2Drive(state)) {
        return;
    }
    int16_t file = DosNoHandle;
    DosOpenFile("C:\\DOOM2.WAD", DosOpenRead, &file);
    LumpBuffer header{};
    LoadLump(file, 0, 12, header);
    int32_t count = 0;
    int32_t directoryOffset = 0;
    BufferSeek(header, 4);
    BufferGetLong(header, count);
    BufferGetLong(header, directoryOffset);
    LumpBuffer directory{};
    LoadLump(file, directoryOffset, uint32_t(count) * 16, directory);
    int32_t offsets[5] = {};
    int32_t sizes[5] = {};
    for (int32_t k = 0; k < count; k++) {
        std::string name;
        BufferSeek(directory, k * 16 + 8);
        BufferGetName8(directory, name);
        if (name.rfind("MAP12", 0) == 0) {
            for (int32_t j = k + 1; j < k + 11; j++) {
                BufferSeek(directory, j * 16);
                int32_t offset = 0;
                int32_t size = 0;
                BufferGetLong(directory, offset);
                BufferGetLong(directory, size);
                BufferGetName8(directory, name);
                int kind = LumpKind(name);
                if (kind > 0) {
                    offsets[kind - 1] = offset;
                    sizes[kind - 1] = size;
                }
            }
            break;
        }
    }
    for (auto _ : state) {
        for (int i = 0; i < 5; i++) {
            LumpBuffer lump{};
            LoadLump(file, offsets[i], uint32_t(sizes[i]), lump);
            benchmark::DoNotOptimize(lump.data.data());
            BufferFree(lump);
        }
    }
    BufferFree(header);
    BufferFree(directory);
    DosCloseFile(file);
}
BENCHMARK(BM_ReadMap12LumpsRaw)->Unit(benchmark::kMillisecond);

void BM_LoadMap12(benchmark::State& state) {
    for (auto _ : state) {
        if (!LoadFreedoom2Level(state, "MAP12")) {
            break;
        }
    }
    state.counters["lines"] = LevelData.LineDefCount;
    state.counters["sides"] = LevelData.SideDefCount;
}
BENCHMARK(BM_LoadMap12)->Unit(benchmark::kMillisecond);

void BM_SaveMap12(benchmark::State& state) {
    if (!LoadFreedoom2Level(state, "MAP12")) {
        return;
    }
    for (auto _ : state) {
        if (!SaveLevelWad("C:\\OUT.WAD", false, 'N')) {
            state.SkipWithError("the save failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveMap12)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
