// A scratch drive C: holding freedoom2.wad as C:\DOOM2.WAD, with the units
// the WAD reader and writer need started and the Doom II type tables loaded
// (see tests/drivers/wad_tables.h), for the benchmarks that read freedoom2
// levels through LoadLevel.
#ifndef KALDO_BENCH_FREEDOOM_DRIVE_H
#define KALDO_BENCH_FREEDOOM_DRIVE_H

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "editor/level_files.h"
#include "level/level_store.h"
#include "level/wad_reader.h"
#include "platform/dos.h"
#include "tests/drivers/wad_tables.h"

// Sets the drive up on the first call of the program. False, with the
// benchmark skipped, when freedoom is not installed or an earlier call failed.
inline bool SetUpFreedoom2Drive(benchmark::State& state) {
    namespace fs = std::filesystem;
    static int ready = 0; // 0 not tried, 1 ready, -1 failed
    if (ready == 0) {
        ready = -1;
        if (FreedoomWad(2).empty()) {
            state.SkipWithError("freedoom2.wad is missing (install the freedoom package)");
            return false;
        }
        char pattern[] = "/tmp/kaldo_bench_XXXXXX";
        fs::path root = mkdtemp(pattern);
        fs::create_directory(root / "KALDO");
        fs::create_symlink(FreedoomWad(2), root / "DOOM2.WAD");
        setenv("KALDO_DRIVES", ("C=" + root.string()).c_str(), 1);
        InitDos();
        StartLevelFileUnits();
        LoadRoundTripTables(2, root / "KALDO", "C:\\KALDO", KALDO_OUTPUT_DIR);
        ready = 1;
    }
    if (ready < 0) {
        state.SkipWithError("set-up failed");
    }
    return ready > 0;
}

// Empties the level store and loads a freedoom2 level (MAP12) into it. False,
// with the benchmark skipped, when the drive is missing or the load fails.
inline bool LoadFreedoom2Level(benchmark::State& state, const std::string& level) {
    if (!SetUpFreedoom2Drive(state)) {
        return false;
    }
    FreeLevel();
    ResetLevel();
    if (!LoadLevel("C:\\DOOM2.WAD", level)) {
        state.SkipWithError((level + " did not load").c_str());
        return false;
    }
    return true;
}

#endif
