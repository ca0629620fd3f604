// libFuzzer target over the WAD level reader: each input is written as a
// WAD file and read as a Doom and as a Doom II level. Whatever the reader
// accepts is cleaned and saved, and the saved file must read back (unused
// vertices kept) and save again to the same bytes, so a file the reader lets
// through can never make the writer or the clean-up fail.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/level_files.h"
#include "level/kaldo_ini.h"
#include "level/level_store.h"
#include "level/save_cleanup.h"
#include "level/type_tables.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "platform/keyboard.h"
#include "tests/drivers/wad_tables.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzFolder();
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

static std::string HostFile(const std::string& name) {
    std::ifstream file(FuzzFolder + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

static void EmptyLevel() {
    FreeLevel();
    ResetLevel();
}

static void ReadAs(const char* game, const char* wanted) {
    Game = game;
    StandInTables();
    EmptyLevel();
    if (!LoadLevel("C:\\FUZZ.WAD", wanted)) {
        if (LevelData.VertexCount + LevelData.LineDefCount + LevelData.SideDefCount +
                LevelData.SectorCount + LevelData.ThingCount !=
            0) {
            FuzzFinding("a refused file left records in the level");
        }
        return;
    }
    CleanBeforeSave('N');
    if (!SaveLevelWad("C:\\SAVED.WAD", false, 'N')) {
        FuzzFinding("the save of an accepted level failed");
    }
    std::string level = CurrentLevelName;
    EmptyLevel();
    // Read back with Shift held, so that a vertex the save kept though no
    // line uses it stays too and the second save can match the first.
    PressPcKey(ScanLeftShift, false);
    bool readBack = LoadLevel("C:\\SAVED.WAD", level);
    ReleasePcKey(ScanLeftShift, false);
    if (!readBack) {
        FuzzFinding("the saved level could not be read back: " + WadReaderMessage);
    }
    CleanBeforeSave('N');
    if (!SaveLevelWad("C:\\AGAIN.WAD", false, 'N')) {
        FuzzFinding("the second save failed");
    }
    if (HostFile("SAVED.WAD") != HostFile("AGAIN.WAD")) {
        FuzzFinding("a saved level read back and saved again gave other bytes");
    }
    EmptyLevel();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile("FUZZ.WAD", data, size);
    if (!RunUntilProgramEnds([] { ReadAs("1", "E1M1"); }) ||
        !RunUntilProgramEnds([] { ReadAs("2", "MAP01"); })) {
        EmptyLevel();
    }
    return 0;
}
