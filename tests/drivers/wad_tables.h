// The type tables the level round trips load: the thing types compiled from
// the freedoom main WAD of the game and the shipped line types, when the
// build holds the shipped name lists and ltypes.dat; until then line types
// numbered 0 ... 150 (every special of the original games) and no thing
// types, so every thing is kept under an unknown-type entry; and the start of
// the units a load and save need. Shared by the round-trip driver, the fuzz
// target, the benchmarks and the tests.
#ifndef KALDO_TESTS_DRIVERS_WAD_TABLES_H
#define KALDO_TESTS_DRIVERS_WAD_TABLES_H

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "editor/level_files.h"
#include "editor/repair_reports.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/save_cleanup.h"
#include "level/type_tables.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "setup/game_data_compiler.h"
#include "tests/drivers/box_answers.h"

// After InitDos: KALDO.INI's defaults, the box answers (every box and the
// level picker answered with ENTER), empty selections and presence flags,
// the WAD reader, writer and clean-up reset, and an empty level store.
inline void StartLevelFileUnits() {
    InitKaldoIni();
    StartBoxAnswers();
    InitObjectLists();
    InitLevelPresence();
    InitLevelFiles();
    InitWadWriter();
    InitRepairReports();
    ResetLevel();
}

// The freedoom main WAD of game 1 or 2 ("" when it is not installed).
inline std::string FreedoomWad(int game) {
    std::string path =
        game == 1 ? "/usr/share/games/doom/freedoom1.wad" : "/usr/share/games/doom/freedoom2.wad";
    return std::filesystem::exists(path) ? path : "";
}

// Fills the type tables for game 1 or 2. kaldoHost is an empty host folder
// that the DOS path kaldoDos names; the compiled files are written there.
// True when the tables came from the compiled and shipped files, false for
// the stand-in tables.
inline bool LoadRoundTripTables(int game, const std::filesystem::path& kaldoHost,
                                const std::string& kaldoDos, const std::string& shippedDir) {
    namespace fs = std::filesystem;
    InitTypeTables();
    Game = game == 1 ? "1" : "2";
    KaldoPath = kaldoDos;
    std::string suffix = game == 1 ? "" : "2";
    bool shipped = fs::exists(fs::path(shippedDir) / "ltypes.dat") && !FreedoomWad(game).empty();
    for (const char* list : {"texts", "flats", "things"}) {
        shipped =
            shipped && fs::exists(fs::path(shippedDir) / (std::string(list) + suffix + ".raw"));
    }
    if (shipped) {
        for (const char* list : {"texts", "flats", "things"}) {
            std::string name = std::string(list) + suffix + ".raw";
            fs::create_symlink(fs::path(shippedDir) / name, kaldoHost / name);
        }
        fs::create_symlink(fs::path(shippedDir) / "ltypes.dat", kaldoHost / "ltypes.dat");
        fs::create_symlink(FreedoomWad(game), kaldoHost / "MAIN.WAD");
        // The compile's stages as plain lines (no windows, no box to answer),
        // and those kept off standard output.
        std::fflush(stdout);
        int saved = dup(1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        InitGameDataCompiler();
        CompileWindowsShown = false;
        CompileGameWad(game, kaldoDos + "\\MAIN.WAD");
        std::fflush(stdout);
        dup2(saved, 1);
        close(null);
        close(saved);
        return LoadThingTypes() && LoadLineTypes();
    }
    for (int i = 1; i <= LineTypeCapacity; i++) {
        LineTypeTable[i].number = int16_t(i - 1);
        LineTypeTable[i].description = "-- Special " + std::to_string(i - 1);
    }
    LineTypeCount = LineTypeCapacity;
    return false;
}

#endif
