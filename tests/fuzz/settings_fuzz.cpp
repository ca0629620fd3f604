// libFuzzer target over the settings files: the first byte of an input
// chooses KALDO.INI, KALDO.CFG, KALDO.PRF, runtemp.dat or the view file, the
// rest is the file. Whatever a reader makes of a file must be written back
// so that it reads back the same, and KALDO.CFG's values must lie in their
// ranges.
#include <cstdint>
#include <string>

#include "editor/settings_writes.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/preferences.h"
#include "level/run_state.h"
#include "level/view_file.h"
#include "level/view_state.h"
#include "platform/file_util.h"
#include "platform/sound_unit.h"
#include "tests/drivers/settings_units.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzFolder();
    return 0;
}

// Every value the settings files set, as one text to compare. An untitled
// last file is saved as the bare "UNTITLED.WAD", whatever folder it had.
static std::string IniState() {
    std::string lastFile = CurrentFileName;
    std::string name = FileNamePart(lastFile);
    UpperCaseText(name);
    if (name == "UNTITLED.WAD") {
        lastFile = name;
    }
    return Game + "|" + DoomVersion + "|" + DoomPath + "|" + Doom2Path + "|" + KaldoPath + "|" +
           WadPath + "|" + Wad2Path + "|" + lastFile + "|" + std::to_string(ThingViews[0]) +
           std::to_string(ThingViews[1]) + std::to_string(ThingViews[2]) +
           std::to_string(ThingViews[3]);
}

static std::string PresenceState() {
    std::string state;
    for (int episode = 1; episode <= 4; episode++) {
        for (int map = 1; map <= 9; map++) {
            state += MapsPresentDoom[episode][map] ? '1' : '0';
        }
    }
    for (int map = 1; map <= 32; map++) {
        state += MapsPresentDoom2[map] ? '1' : '0';
    }
    return state + "|" + std::to_string(MapsInFile) + "|" + (NoMonsters ? "off" : "on");
}

static std::string ViewState() {
    std::string state = ExtraFiles + "|" + CurrentLevelName + "|" + std::to_string(ViewCenterX) +
                        "," + std::to_string(ViewCenterY) + "," + std::to_string(ZoomSteps) + "," +
                        (UseGrid ? "G" : "g") + (UseSnap ? "S" : "s") + std::to_string(GridSize) +
                        "," + std::to_string(SnapSize);
    for (const PlaceMark& mark : PlaceMarks) {
        state += "|" + std::to_string(mark.set) + "," + std::to_string(mark.x) + "," +
                 std::to_string(mark.y) + "," + std::to_string(mark.gridSize) + "," +
                 std::to_string(mark.snapSize) + "," + std::to_string(mark.zoomSteps);
    }
    return state;
}

static std::string PreferenceState() {
    return std::string(reinterpret_cast<const char*>(Preferences.switches), PreferenceRecordSize);
}

static void ResetSettings() {
    ResetSettingsUnits();
    ClearPlaceMarks();
    CurrentLevelName = "E1M1";
}

static bool IsGridSizeValue(int size) {
    return size == 8 || size == 16 || size == 32 || size == 64 || size == 128;
}

static void CheckConfigRanges() {
    if (!IsGridSizeValue(DefaultGridSize) || !IsGridSizeValue(DefaultSnapSize)) {
        FuzzFinding("KALDO.CFG gave a grid or snap size that is no grid size");
    }
    if (RunSkill < 1 || RunSkill > 5 || PolygonCorners < 3 || PolygonCorners > 64) {
        FuzzFinding("KALDO.CFG gave a skill or corner count out of range");
    }
    if (!(ZoomInFactor > 1.0) || ZoomOutFactor * ZoomInFactor < 0.999 ||
        ZoomOutFactor * ZoomInFactor > 1.001) {
        FuzzFinding("KALDO.CFG gave a zoom ratio that is not above 1");
    }
}

// Reads the file, writes it, reads the written file from the defaults again
// and compares what the two reads set.
static void RoundTrip(const char* what, void (*read)(), void (*write)(), std::string (*state)()) {
    ResetSettings();
    if (!RunUntilProgramEnds(read)) {
        return;
    }
    std::string first = state();
    if (!RunUntilProgramEnds(write)) {
        FuzzFinding(std::string(what) + ": writing what was read ended the program");
    }
    ResetSettings();
    if (!RunUntilProgramEnds(read)) {
        FuzzFinding(std::string(what) + ": the written file could not be read");
    }
    if (state() != first) {
        FuzzFinding(std::string(what) + ": read back " + state() + "\nafter " + first);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t* file = data + 1;
    size_t fileSize = size - 1;
    switch (data[0] % 5) {
    case 0:
        WriteFuzzFile("KALDO.INI", file, fileSize);
        RoundTrip(
            "KALDO.INI", [] { LoadIni(); },
            [] {
                // SaveIni writes the file beside the program whatever the KALDO path says.
                SaveIni();
            },
            IniState);
        break;
    case 1:
        WriteFuzzFile("KALDO/KALDO.CFG", file, fileSize);
        ResetSettings();
        if (RunUntilProgramEnds([] { LoadConfig(); })) {
            CheckConfigRanges();
        }
        break;
    case 2:
        WriteFuzzFile("KALDO/KALDO.PRF", file, fileSize);
        RoundTrip(
            "KALDO.PRF", [] { LoadPreferences(); }, [] { SavePreferences(); }, PreferenceState);
        break;
    case 3:
        WriteFuzzFile("KALDO/RUNTEMP.DAT", file, fileSize);
        RoundTrip(
            "runtemp.dat", [] { LoadRunState(); }, [] { SaveRunState(); }, PresenceState);
        RoundTrip(
            "runtemp.dat (Doom II)",
            [] {
                Game = "2";
                LoadRunState();
            },
            [] { SaveRunState(); }, PresenceState);
        break;
    default:
        WriteFuzzFile("FUZZ.INF", file, fileSize);
        RoundTrip(
            "the view file", [] { ReadInf("C:\\FUZZ.WAD"); },
            [] {
                // The quiet write: a file kept for its unreadable lines is
                // left as it was, with no box to wait on.
                TryWriteInf("C:\\FUZZ.WAD");
            },
            ViewState);
        break;
    }
    ResetSettings();
    return 0;
}
