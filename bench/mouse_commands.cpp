// The mapper's most frequent moves on freedoom2 MAP12 (about 11000 lines) in
// the editor itself, at the zoom that fits the level, each beside one full
// redraw: a preview frame of dragging 1000 selected vertices, a preview
// frame of pasting half the level, a rubber band over the whole level (line
// and sector mode), and a copy and a paste of half the level's sectors. The
// goal: every preview frame well inside one 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/editor_drive.h"
#include "editor/clipboard.h"
#include "editor/dragging.h"
#include "editor/edit_modes.h"
#include "editor/level_files.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/scrolling_selection.h"
#include "level/copy_buffers.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/view_state.h"
#include "level/wad_reader.h"
#include "program/editor_startup.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"

namespace {

// Preview frames in one measured drag or paste.
constexpr int FramesPerRun = 100;

// The editor started once on MAP12, the view fitted to the level.
bool StartEditor(benchmark::State& state) {
    if (!StartEditorOnce(state)) {
        return false;
    }
    ZoomToMap();
    return true;
}

// Moves between two pixels a step apart, FramesPerRun of them, from (x, y).
void AddMoves(std::vector<std::string>& lines, int x, int y) {
    for (int k = 0; k < FramesPerRun; k++) {
        lines.push_back("move " + std::to_string(x + (k % 2 == 0 ? 3 : 0)) + " " +
                        std::to_string(y));
    }
}

int CentreX() {
    return (MapAreaRect.x1 + MapAreaRect.x2) / 2;
}

int CentreY() {
    return (MapAreaRect.y1 + MapAreaRect.y2) / 2;
}

void BM_FullRedraw(benchmark::State& state) {
    if (!StartEditor(state)) {
        return;
    }
    SetEditMode('V');
    for (auto _ : state) {
        RedrawMap('V');
        HighlightSelection('V');
    }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// One drag of FramesPerRun movements of 1000 selected vertices (spread over
// the whole level), the press and the release's redraw included; the
// "frame" counter is the time of one movement.
void BM_DragPreviewFrame1000Vertices(benchmark::State& state) {
    if (!StartEditor(state)) {
        return;
    }
    SetEditMode('V');
    ObjectListClear(Selection);
    int stride = std::max(1, LevelData.VertexCount / 1000);
    int k = 0;
    for (Vertex* v = LevelData.VertexHead; v != nullptr && Selection.count < 1000; v = v->next) {
        if (k++ % stride == 0) {
            ObjectListAppend(Selection, v);
        }
    }
    RedrawMap('V');
    HighlightSelection('V');
    void* clicked = Selection.head->item;
    for (auto _ : state) {
        std::vector<std::string> lines = {
            "move " + std::to_string(CentreX()) + " " + std::to_string(CentreY()), "down left"};
        AddMoves(lines, CentreX(), CentreY());
        lines.push_back("up left");
        lines.push_back("wait 1");
        StartScript(lines);
        while (NextEvent() != "MLeft") {
        }
        HoverObject = clicked;
        DragVertices();
        while (!HeadlessScriptDone()) {
            PollBackend();
        }
    }
    state.counters["frame"] =
        benchmark::Counter(double(FramesPerRun), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
    state.counters["selected"] = Selection.count;
    ObjectListClear(Selection);
}
BENCHMARK(BM_DragPreviewFrame1000Vertices)->Unit(benchmark::kMillisecond);

// ALT with the left button from the window's top left to its bottom right:
// the whole level selected, redrawn with its highlight and the panel.
void BM_RubberBandWholeLevel(benchmark::State& state) {
    if (!StartEditor(state)) {
        return;
    }
    char mode = char(state.range(0));
    SetEditMode(mode);
    for (auto _ : state) {
        StartRubberBandOverMap();
        RubberBandSelect();
        while (!HeadlessScriptDone()) {
            PollBackend();
        }
    }
    state.counters["selected"] = SelectedObjectCount();
    ObjectListClear(Selection);
    ObjectListClear(SectorSelection);
    SetEditMode('V');
}
BENCHMARK(BM_RubberBandWholeLevel)->Arg('L')->Arg('S')->Unit(benchmark::kMillisecond);

// MAP12 as it is in its file, nothing selected, no mode.
void ReloadMap12() {
    SetEditMode('N');
    ClearAllSelections('N');
    FreeLevel();
    ResetLevel();
    LoadLevel("C:\\WADS\\MAP12.WAD", "MAP12");
}

// Every other sector of the level selected in sector mode.
void SelectHalfTheSectors() {
    SetEditMode('S');
    ObjectListClear(Selection);
    ObjectListClear(SectorSelection);
    int k = 0;
    for (Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
        if (k++ % 2 == 0) {
            ObjectListAppend(SectorSelection, s);
        }
    }
    SelectLinesOfSelectedSectors();
}

void BM_CopyHalfTheLevel(benchmark::State& state) {
    if (!StartEditor(state)) {
        return;
    }
    SelectHalfTheSectors();
    for (auto _ : state) {
        CopySelection();
    }
    state.counters["lines"] = CopyBufferLines.count;
    state.counters["sectors"] = CopyBufferSectors.count;
    SetEditMode('V');
}
BENCHMARK(BM_CopyHalfTheLevel)->Unit(benchmark::kMillisecond);

// The paste's placing of half the level at the view centre; the level is
// loaded again between runs, outside the measure.
void BM_PasteHalfTheLevel(benchmark::State& state) {
    if (!StartEditor(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ReloadMap12();
        SelectHalfTheSectors();
        CopySelection();
        state.ResumeTiming();
        benchmark::DoNotOptimize(PlaceCopyBuffer(ViewCenterX, ViewCenterY));
    }
    state.counters["lines after"] = LevelData.LineDefCount;
    ReloadMap12();
    SetEditMode('V');
}
BENCHMARK(BM_PasteHalfTheLevel)->Unit(benchmark::kMillisecond)->Iterations(20);

// One paste loop of FramesPerRun preview movements of half the level, ended
// by ESC; the "frame" counter is the time of one movement.
void BM_PastePreviewFrameHalfTheLevel(benchmark::State& state) {
    if (!StartEditor(state)) {
        return;
    }
    SelectHalfTheSectors();
    CopySelection();
    for (auto _ : state) {
        std::vector<std::string> lines;
        AddMoves(lines, CentreX(), CentreY());
        lines.push_back("key ESC");
        lines.push_back("wait 1");
        StartScript(lines);
        PasteCopyBuffer();
        while (!HeadlessScriptDone()) {
            PollBackend();
        }
    }
    state.counters["frame"] =
        benchmark::Counter(double(FramesPerRun), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
    state.counters["lines"] = CopyBufferLines.count;
    SetEditMode('V');
}
BENCHMARK(BM_PastePreviewFrameHalfTheLevel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
