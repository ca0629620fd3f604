// libFuzzer target over the WAD level reader: each input is written as a
// WAD file and read as a Doom and as a Doom II level. Whatever the reader
// accepts is saved and must read back with the same records, so a file the
// reader lets through can never make the writer or the clean-up fail.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "level/kaldo_ini.h"
#include "level/level_store.h"
#include "level/type_tables.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "tests/drivers/wad_tables.h"
#include "level/save_cleanup.h"

static std::string Folder;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/kaldo_fuzz_XXXXXX";
    Folder = mkdtemp(pattern);
    setenv("KALDO_DRIVES", ("C=" + Folder).c_str(), 1);
    InitDos();
    StartLevelFileUnits();
    return 0;
}

// Line types 0 ... 150, as the shipped list numbers the original games'.
static void StandInTables() {
    InitTypeTables();
    for (int i = 1; i <= LineTypeCapacity; i++) {
        LineTypeTable[i].number = int16_t(i - 1);
    }
    LineTypeCount = LineTypeCapacity;
}

static void ReadAs(const char* game, const char* wanted) {
    Game = game;
    StandInTables();
    FreeLevel();
    ResetLevel();
    if (!LoadLevel("C:\\FUZZ.WAD", wanted)) {
        if (LevelData.VertexCount + LevelData.LineDefCount + LevelData.SideDefCount +
                LevelData.SectorCount + LevelData.ThingCount !=
            0) {
            std::abort(); // a refused file must leave the level empty
        }
        return;
    }
    CleanBeforeSave('N');
    uint16_t lines = LevelData.LineDefCount;
    uint16_t sides = LevelData.SideDefCount;
    uint16_t things = LevelData.ThingCount;
    uint16_t sectors = LevelData.SectorCount;
    if (!SaveLevelWad("C:\\SAVED.WAD", false, 'N')) {
        std::abort();
    }
    FreeLevel();
    ResetLevel();
    if (!LoadLevel("C:\\SAVED.WAD", CurrentLevelName.c_str()) || LevelData.LineDefCount != lines ||
        LevelData.SideDefCount != sides || LevelData.ThingCount != things ||
        LevelData.SectorCount != sectors) {
        std::abort();
    }
    FreeLevel();
    ResetLevel();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen((Folder + "/FUZZ.WAD").c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    ReadAs("1", "E1M1");
    ReadAs("2", "MAP01");
    return 0;
}
