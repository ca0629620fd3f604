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

#include "bench/editor_drive.h"
#include "editor/edit_modes.h"
#include "editor/level_files.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/picking.h"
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
#include "program/editor_startup.h"
#include "ui/mouse_unit.h"

namespace {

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

void BM_LoadMap12Alone(benchmark::State& state) {
    if (!StartEditorOnce(state)) {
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
    if (!StartEditorOnce(state)) {
        return;
    }
    ZoomToMap();
    for (auto _ : state) {
        RedrawMap('L');
        HighlightSelection('L');
    }
}

void BM_HoverPickAtMouse(benchmark::State& state) {
    if (!StartEditorOnce(state)) {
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
