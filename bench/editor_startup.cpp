// The editor on freedoom2 MAP12 (about 11000 lines): start-up to the first
// full frame (settings, data files, the level and its first drawing; the
// title picture's wait skipped), one full redraw at the zoom that fits the
// level, and the hover pick of the main loop at the mouse, each beside the
// level load alone. The goals: the first frame well under 100 ms, a redraw
// and a pick well inside one 60 Hz frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/edit_modes.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/picking.h"
#include "editor/program/editor_startup.h"
#include "editor/screen_layout.h"
#include "level/level_store.h"
#include "level/wad_reader.h"
#include "platform/backend.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/headless/script.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "ui/mouse_unit.h"

namespace {

namespace fs = std::filesystem;

// The default set-up with MAP12 as the last file, once per program; false
// (the benchmark skipped) when it cannot be made.
bool PrepareDrive(benchmark::State& state) {
    static int ready = 0; // 0 not tried, 1 ready, -1 failed
    if (ready == 0) {
        ready = -1;
        fs::path build = fs::path(KALDO_OUTPUT_DIR).parent_path();
        char pattern[] = "/tmp/kaldo_bench_editor_XXXXXX";
        fs::path drive = mkdtemp(pattern);
        std::string prepare = "bash '" + std::string(KALDO_SOURCE_DIR) +
                              "/scripts/prepare_default_setup.sh' '" + build.string() + "' '" +
                              drive.string() + "' > /dev/null 2>&1";
        std::string map12 = "'" + build.string() +
                            "/tests/tools/wad_roundtrip' 2 /usr/share/games/doom/freedoom2.wad "
                            "MAP12 '" +
                            (drive / "WADS" / "MAP12.WAD").string() + "' > /dev/null";
        if (std::system(prepare.c_str()) != 0 || std::system(map12.c_str()) != 0) {
            state.SkipWithError("the default set-up with freedoom2 MAP12 could not be made");
            return false;
        }
        std::ofstream ini(drive / "KALDO" / "KALDO.INI", std::ios::binary);
        for (const char* line :
             {"Game=2;", "Version=1.666+;", "DOOM Path=C:\\GAMES\\DOOM;",
              "DOOM ][ Path=C:\\GAMES\\DOOM2;", "KALDO Path=C:\\KALDO;", "WAD Path=C:\\WADS;",
              "WAD2 Path=C:\\WADS;", "Last File=C:\\WADS\\MAP12.WAD;", "Thing Views=1,1,1,4;"}) {
            ini << line << "\r\n";
        }
        ini.close();
        if (chdir((drive / "KALDO").c_str()) != 0) {
            state.SkipWithError("cannot enter the drive");
            return false;
        }
        setenv("KALDO_DRIVES", ("C=" + drive.string()).c_str(), 1);
        ready = 1;
    }
    if (ready < 0) {
        state.SkipWithError("set-up failed");
    }
    return ready > 0;
}

// A fresh machine on the headless backend, as kaldo starts with an argument.
void StartMachine() {
    InitDos();
    const char* argv[] = {"kaldo", "NOTITLE"};
    SetDosProgram("KALDO.EXE", 2, argv);
    InitClock();
    InitVideo();
    InitKeyboard();
    InitMouse();
    InitSpeaker();
    // An hour of nothing: the editor never runs out of input while measured.
    std::vector<ScriptCommand> commands(2);
    std::string error;
    ParseScriptLine("wait 3600000", 1, commands[0], error);
    ParseScriptLine("wait 1", 2, commands[1], error);
    StartHeadlessScript(commands);
    ActiveBackend = BackendKind::Headless;
}

void BM_EditorStartUpToFirstFrame(benchmark::State& state) {
    if (!PrepareDrive(state)) {
        return;
    }
    for (auto _ : state) {
        StartMachine();
        InitEditorUnits();
        StartUp();
        state.PauseTiming();
        ShutDown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorStartUpToFirstFrame)->Unit(benchmark::kMillisecond);

// The editor started once for the redraw and pick benchmarks.
bool StartEditor(benchmark::State& state) {
    static bool started = false;
    if (!PrepareDrive(state)) {
        return false;
    }
    if (!started) {
        StartMachine();
        InitEditorUnits();
        StartUp();
        started = true;
    }
    return true;
}

void BM_LoadMap12Alone(benchmark::State& state) {
    if (!StartEditor(state)) {
        return;
    }
    SetEditMode('N');
    for (auto _ : state) {
        FreeLevel();
        ResetLevel();
        benchmark::DoNotOptimize(LoadLevel("C:\\WADS\\MAP12.WAD", "MAP12"));
    }
    SetEditMode('V');
}

void BM_RedrawMap12AtFit(benchmark::State& state) {
    if (!StartEditor(state)) {
        return;
    }
    ZoomToMap();
    for (auto _ : state) {
        RedrawMap('L');
        HighlightSelection('L');
    }
}

void BM_HoverPickAtMouse(benchmark::State& state) {
    if (!StartEditor(state)) {
        return;
    }
    ZoomToMap();
    RedrawMap('L');
    int step = 0;
    for (auto _ : state) {
        // The pick of a mouse move: the map point, the nearest line, its highlight.
        int sx = MapAreaRect.x1 + 40 + (step * 37) % (MapAreaWidth - 80);
        int sy = MapAreaRect.y1 + 40 + (step * 53) % (MapAreaHeight - 80);
        step++;
        int16_t x = 0;
        int16_t y = 0;
        ScreenToMap(sx, sy, x, y);
        void* found = NearestObject('L', x, y);
        HighlightHoverObject('L', found, nullptr);
        UnhighlightHoverObject('L', found);
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

BENCHMARK(BM_LoadMap12Alone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawMap12AtFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverPickAtMouse)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
