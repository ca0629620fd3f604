// The parts of a full redraw of freedoom2 MAP12 at the zoom that fits it, in
// line mode with the side ticks on: the cleared window, the vertex boxes, the
// lines with their ticks, the things, and the whole redraw; where a redraw's
// time goes, call by call.
#include <benchmark/benchmark.h>

#include "bench/editor_drive.h"
#include "editor/edit_modes.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "level/kaldo_config.h"
#include "level/view_state.h"

namespace {

bool StartAtFit(benchmark::State& state) {
    if (!StartEditorOnce(state)) {
        return false;
    }
    EditMode = 'L';
    ShowSideMarks = true;
    ZoomToMap();
    return true;
}

void BM_ClearMapArea(benchmark::State& state) {
    if (!StartAtFit(state)) {
        return;
    }
    for (auto _ : state) {
        ClearMapArea();
    }
}

void BM_VertexBoxes(benchmark::State& state) {
    if (!StartAtFit(state)) {
        return;
    }
    for (auto _ : state) {
        DrawVertexBoxes(LineModePointColour);
    }
}

void BM_LineDefsWithTicks(benchmark::State& state) {
    if (!StartAtFit(state)) {
        return;
    }
    for (auto _ : state) {
        DrawLineDefs(LineColour);
    }
}

void BM_Things(benchmark::State& state) {
    if (!StartAtFit(state)) {
        return;
    }
    for (auto _ : state) {
        DrawThings();
    }
}

void BM_WholeRedraw(benchmark::State& state) {
    if (!StartAtFit(state)) {
        return;
    }
    for (auto _ : state) {
        RedrawMap('L');
    }
}

} // namespace

BENCHMARK(BM_ClearMapArea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VertexBoxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineDefsWithTicks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Things)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
