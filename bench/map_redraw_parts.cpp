// The parts of a full redraw of freedoom2 MAP12 at the zoom that fits it, in
// line mode with the side ticks on (as the level checker's questions draw
// it): the cleared window, the vertex boxes, the lines with their ticks, the
// things, and the whole redraw; where a redraw's time goes, call by call.
#include <benchmark/benchmark.h>

#include "bench/editor_drive.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "level/kaldo_config.h"
#include "level/view_state.h"

namespace {

void BM_RedrawPart(benchmark::State& state, void (*draw)()) {
    if (!StartEditorOnce(state)) {
        return;
    }
    EditMode = 'L';
    ShowSideMarks = true;
    ZoomToMap();
    for (auto _ : state) {
        draw();
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_RedrawPart, ClearMapArea, [] {
    ClearMapArea();
})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RedrawPart, VertexBoxes, [] {
    DrawVertexBoxes(LineModePointColour);
})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RedrawPart, LineDefsWithTicks, [] {
    DrawLineDefs(LineColour);
})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RedrawPart, Things, [] { DrawThings(); })->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RedrawPart, WholeRedraw, [] {
    RedrawMap('L');
})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
