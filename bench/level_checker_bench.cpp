// The whole level check of freedoom2 MAP12 (about 11000 lines, 1700
// sectors) in the running editor, every question answered "Next" and every
// box ENTER, beside one load of the level. The goal: well under a quarter of
// a second for the check.
#include <benchmark/benchmark.h>

#include "bench/editor_drive.h"
#include "editor/edit_modes.h"
#include "editor/level_files.h"
#include "editor/screen_layout.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/preferences.h"
#include "level/wad_reader.h"
#include "tools/checker_questions.h"
#include "tools/level_checker.h"
#include "ui/input_events.h"

namespace {

void AnswerNextIdle() {
    if (!KeyWaiting()) {
        StoreKeyWord(0x1C0D);
    }
}

bool LoadMap12() {
    ClearAllSelections(EditMode);
    FreeLevel();
    ResetLevel();
    return LoadLevel("C:\\WADS\\MAP12.WAD", "MAP12");
}

void BM_LoadMap12(benchmark::State& state) {
    if (!StartEditorOnce(state)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadMap12());
    }
}

void BM_CheckMap12AnsweringNext(benchmark::State& state) {
    if (!StartEditorOnce(state)) {
        return;
    }
    for (int k = 0; k <= 4; k++) {
        Preferences.switches[k] = 1;
    }
    IdleRoutine kept = IdleHook;
    SetIdleHook(AnswerNextIdle);
    int questions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoadMap12();
        int before = CheckerQuestionCount;
        state.ResumeTiming();
        CheckLevel();
        questions = CheckerQuestionCount - before;
    }
    SetIdleHook(kept);
    FlushKeyboard();
    state.counters["questions"] = questions;
}

// The sector-closure step alone (its rays find every sector of MAP12 closed,
// so it asks nothing): the largest part of the check.
void BM_SectorClosureStepMap12(benchmark::State& state) {
    if (!StartEditorOnce(state)) {
        return;
    }
    IdleRoutine kept = IdleHook;
    SetIdleHook(AnswerNextIdle);
    int before = CheckerQuestionCount;
    LoadMap12();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckSectorClosed());
    }
    SetIdleHook(kept);
    FlushKeyboard();
    state.counters["questions"] = CheckerQuestionCount - before;
}

} // namespace

BENCHMARK(BM_SectorClosureStepMap12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMap12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckMap12AnsweringNext)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
