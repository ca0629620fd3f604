// How the whole-level commands grow with the level: each command over every
// object of freedoom2 MAP12 and of made-up levels (a grid of squares
// sharing walls, separate rooms, rooms with a pillar each) at about 1,000,
// 4,000, 16,000 and 32,000 lines, in the editor itself at the zoom that
// fits the level. Each level is written once by the level's own writer and
// loaded from its file before every run; the load is outside the measure
// except for "load" and "first_frame". bench/scaling_table.py turns the
// JSON output into the table of bench/README.md with the growth exponents.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <string>
#include <vector>

#include "bench/editor_drive.h"
#include "editor/clipboard.h"
#include "editor/dragging.h"
#include "editor/edit_modes.h"
#include "editor/info_panel.h"
#include "editor/level_files.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/scrolling_selection.h"
#include "level/level_presence.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/preferences.h"
#include "level/view_state.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "tests/drivers/made_up_levels.h"
#include "tools/level_checker.h"
#include "ui/input_events.h"

namespace {

struct ScaledLevel {
    std::string name;   // "MAP12" or "pillars-16000"
    std::string wad;    // DOS path of its PWAD
    std::string marker; // its level marker
};

std::vector<ScaledLevel> Levels;

// Writes every made-up level once, next to MAP12.
bool PrepareLevels(benchmark::State& state) {
    if (!StartEditorOnce(state)) {
        return false;
    }
    if (!Levels.empty()) {
        return true;
    }
    Levels.push_back({"MAP12", "C:\\WADS\\MAP12.WAD", "MAP12"});
    int k = 0;
    for (MadeUpKind kind : {MadeUpGrid, MadeUpRooms, MadeUpPillars}) {
        for (int lines : MadeUpSizes()) {
            if (kind == MadeUpGrid && lines > 16000) {
                continue; // a grid of 32,000 lines needs more sides than a level holds
            }
            SetEditMode('N');
            ClearAllSelections('N');
            FreeLevel();
            ResetLevel();
            CurrentLevelName = "MAP01";
            BuildMadeUpLevel(kind, lines);
            std::string wad = "C:\\WADS\\MADE" + std::to_string(k++) + ".WAD";
            if (!SaveLevelWad(wad, false, 'N')) {
                state.SkipWithError("a made-up level could not be written");
                return false;
            }
            Levels.push_back(
                {std::string(MadeUpKindName(kind)) + "-" + std::to_string(lines), wad, "MAP01"});
        }
    }
    return true;
}

void LoadScaledLevel(const ScaledLevel& level) {
    SetEditMode('N');
    ClearAllSelections('N');
    FreeLevel();
    ResetLevel();
    LoadLevel(level.wad, level.marker);
}

// Every record of the mode's kind selected (in sector mode with its lines).
void SelectEverything(char mode) {
    SetEditMode(mode);
    ObjectListClear(Selection);
    ObjectListClear(SectorSelection);
    switch (mode) {
    case 'V':
        for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
            ObjectListAppend(Selection, v);
        }
        break;
    case 'L':
        for (LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
            ObjectListAppend(Selection, l);
        }
        break;
    case 'S':
        for (Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
            ObjectListAppend(SectorSelection, s);
        }
        SelectLinesOfSelectedSectors();
        break;
    default:
        for (Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
            ObjectListAppend(Selection, t);
        }
        break;
    }
}

void* FirstSelected(char mode) {
    const ObjectList& list = mode == 'S' ? SectorSelection : Selection;
    return list.head != nullptr ? list.head->item : nullptr;
}

void RunScriptOut() {
    while (!HeadlessScriptDone()) {
        PollBackend();
    }
}

void AnswerNextIdle() {
    if (!KeyWaiting()) {
        StoreKeyWord(0x1C0D);
    }
}

int CentreX() {
    return (MapAreaRect.x1 + MapAreaRect.x2) / 2;
}

int CentreY() {
    return (MapAreaRect.y1 + MapAreaRect.y2) / 2;
}

// The object a drag clicks: the one nearest the centre of the map area (so
// on the screen even where the level is too large to fit it), else the
// first selected.
void* ClickedObject(char mode) {
    int16_t x = 0;
    int16_t y = 0;
    ScreenToMap(CentreX(), CentreY(), x, y);
    void* nearest = NearestObject(mode, x, y);
    return nearest != nullptr ? nearest : FirstSelected(mode);
}

// Where a drag presses: on the clicked vertex or thing, which a drag with
// auto-snap first moves onto the mouse point (a press far from it would
// move the whole set far, or be refused at the edge of the map), else at
// the centre of the map area.
void PressPoint(char mode, const void* clicked, int& sx, int& sy) {
    sx = CentreX();
    sy = CentreY();
    if (clicked == nullptr || (mode != 'V' && mode != 'T')) {
        return;
    }
    int x = mode == 'V' ? static_cast<const Vertex*>(clicked)->x
                        : static_cast<const Thing*>(clicked)->x;
    int y = mode == 'V' ? static_cast<const Vertex*>(clicked)->y
                        : static_cast<const Thing*>(clicked)->y;
    if (MapToScreen(x, y, sx, sy)) {
        sx += MapAreaRect.x1 + 1;
        sy += MapAreaRect.y1 + 1;
    }
}

// The screen x two snap steps right of a press (at least 3 pixels), so that
// the drag's one movement moves the set whatever the zoom.
int MovedX(int sx, int sy) {
    int16_t x = 0;
    int16_t y = 0;
    ScreenToMap(sx, sy, x, y);
    int movedX = 0;
    int movedY = 0;
    MapToScreen(x + 2 * std::max<int>(SnapSize, 8), y, movedX, movedY);
    return std::max(MapAreaRect.x1 + 1 + movedX, sx + 3);
}

void (*const DragOfMode[4])() = {DragVertices, DragLines, DragSectors, DragThings};

int ModeSlot(char mode) {
    return int(std::string("VLST").find(mode));
}

// The command's set-up (untimed) and the command (timed), by name.
void RunCommand(benchmark::State& state, const std::string& command, char mode, size_t level) {
    const ScaledLevel& scaled = Levels[level];
    double lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // An hour of nothing, so no box of a command runs out of input.
        StartScript({"wait 3600000", "wait 1"});
        LoadScaledLevel(scaled);
        lines = LevelData.LineDefCount;
        ZoomToMap();
        for (int k = 0; k <= 4; k++) {
            Preferences.switches[k] = 1; // every optional check
        }
        if (command == "band" || command == "pick") {
            SetEditMode(mode);
            RedrawMap(mode);
        }
        if (command == "drag" || command == "press" || command == "delete" ||
            command == "copy_paste") {
            SelectEverything(mode);
            RedrawMap(mode);
            HighlightSelection(mode);
        }
        if (command == "band") {
            StartRubberBandOverMap();
        }
        void* clicked =
            command == "drag" || command == "press" ? ClickedObject(mode) : FirstSelected(mode);
        if (command == "drag") {
            // The press, one movement (one preview frame) and the release.
            int sx = 0;
            int sy = 0;
            PressPoint(mode, clicked, sx, sy);
            StartScript({"move " + std::to_string(sx) + " " + std::to_string(sy), "down left",
                         "move " + std::to_string(MovedX(sx, sy)) + " " + std::to_string(sy),
                         "up left", "wait 1"});
            while (NextEvent() != "MLeft") {
            }
        }
        if (command == "press") {
            // The press alone, then ESC: the drag's start and its cancel,
            // which takes the preview away again, without a frame between.
            StartScript({"move " + std::to_string(CentreX()) + " " + std::to_string(CentreY()),
                         "down left", "key ESC", "up left", "wait 1"});
            while (NextEvent() != "MLeft") {
            }
        }
        state.ResumeTiming();
        if (command == "load") {
            LoadScaledLevel(scaled);
        } else if (command == "save") {
            SaveLevelWad("C:\\WADS\\SCALED.WAD", false, EditMode);
        } else if (command == "first_frame") {
            LoadScaledLevel(scaled);
            ZoomToMap();
            RedrawMap('V');
            FillPanel();
        } else if (command == "redraw") {
            RedrawMap('V');
            HighlightSelection('V');
        } else if (command == "pick") {
            // A hundred mouse positions over the map.
            for (int step = 0; step < 100; step++) {
                int16_t x = 0;
                int16_t y = 0;
                ScreenToMap(MapAreaRect.x1 + 40 + (step * 37) % (MapAreaWidth - 80),
                            MapAreaRect.y1 + 40 + (step * 53) % (MapAreaHeight - 80), x, y);
                benchmark::DoNotOptimize(NearestObject(mode, x, y));
            }
        } else if (command == "band") {
            RubberBandSelect();
            RunScriptOut();
        } else if (command == "drag" || command == "press") {
            HoverObject = clicked;
            DragOfMode[ModeSlot(mode)]();
            RunScriptOut();
        } else if (command == "delete") {
            DeleteSelection(mode, true);
        } else if (command == "copy_paste") {
            CopySelection();
            benchmark::DoNotOptimize(PlaceCopyBuffer(ViewCenterX, ViewCenterY));
        } else if (command == "check") {
            IdleRoutine kept = IdleHook;
            SetIdleHook(AnswerNextIdle);
            CheckLevel();
            SetIdleHook(kept);
            FlushKeyboard();
        }
    }
    state.counters["lines"] = lines;
}

// The lines of the level as loaded, for the table.
void BM_LevelSize(benchmark::State& state) {
    if (!PrepareLevels(state)) {
        return;
    }
    size_t level = size_t(state.range(0));
    for (auto _ : state) {
        LoadScaledLevel(Levels[level]);
    }
    state.SetLabel(Levels[level].name);
    state.counters["lines"] = LevelData.LineDefCount;
    state.counters["sectors"] = LevelData.SectorCount;
}

struct ScaledCommand {
    const char* name; // the command as the table names it
    char mode;        // the edit mode it runs in ('N' for none)
};

const ScaledCommand Commands[] = {
    {"load", 'N'},   {"save", 'N'},   {"first_frame", 'N'}, {"redraw", 'N'}, {"pick", 'V'},
    {"pick", 'L'},   {"pick", 'S'},   {"pick", 'T'},        {"band", 'V'},   {"band", 'L'},
    {"band", 'S'},   {"band", 'T'},   {"drag", 'V'},        {"drag", 'L'},   {"drag", 'S'},
    {"drag", 'T'},   {"press", 'V'},  {"press", 'L'},       {"press", 'S'},  {"press", 'T'},
    {"delete", 'V'}, {"delete", 'L'}, {"delete", 'S'},      {"delete", 'T'}, {"copy_paste", 'S'},
    {"check", 'N'},
};

// 1 MAP12 and 11 made-up levels.
constexpr int LevelCount = 12;

void RegisterAll() {
    for (int level = 0; level < LevelCount; level++) {
        benchmark::RegisterBenchmark("BM_LevelSize", BM_LevelSize)
            ->Arg(level)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    for (const ScaledCommand& command : Commands) {
        for (int level = 0; level < LevelCount; level++) {
            std::string name = std::string("BM_Scaled/") + command.name +
                               (command.mode != 'N' ? std::string("_") + command.mode : "") +
                               "/level:" + std::to_string(level);
            std::string what = command.name;
            char mode = command.mode;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [what, mode, level](benchmark::State& state) {
                                             if (!PrepareLevels(state)) {
                                                 return;
                                             }
                                             state.SetLabel(Levels[size_t(level)].name);
                                             RunCommand(state, what, mode, size_t(level));
                                         })
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
