// The editor's drive for the benchmarks that run the editor itself in their
// process: the default set-up with freedoom2 MAP12 as the last file, a
// fresh headless machine as kaldo starts with an argument, and the editor
// started on them.
#ifndef KALDO_BENCH_EDITOR_DRIVE_H
#define KALDO_BENCH_EDITOR_DRIVE_H

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/screen_layout.h"
#include "platform/backend.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/headless/script.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/run_time.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "program/editor_startup.h"
#include "tests/drivers/default_setup_drive.h"
#include "ui/input_events.h"

// The default set-up with MAP12 as the last file, once per program; false
// (the benchmark skipped) when it cannot be made.
inline bool PrepareDrive(benchmark::State& state) {
    namespace fs = std::filesystem;
    static int ready = 0; // 0 not tried, 1 ready, -1 failed
    if (ready == 0) {
        ready = -1;
        fs::path build = fs::path(KALDO_OUTPUT_DIR).parent_path();
        char pattern[] = "/tmp/kaldo_bench_editor_XXXXXX";
        fs::path drive = mkdtemp(pattern);
        std::string map12 = "'" + build.string() +
                            "/tests/tools/wad_roundtrip' 2 /usr/share/games/doom/freedoom2.wad "
                            "MAP12 '" +
                            (drive / "WADS" / "MAP12.WAD").string() + "' > /dev/null";
        std::string why;
        if (!PrepareDefaultSetupDrive(KALDO_SOURCE_DIR, build.string(), drive, why) ||
            std::system(map12.c_str()) != 0) {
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

// Runs the script lines on the headless backend.
inline void StartScript(const std::vector<std::string>& lines) {
    std::vector<ScriptCommand> commands(lines.size());
    std::string error;
    for (size_t k = 0; k < lines.size(); k++) {
        ParseScriptLine(lines[k], int(k + 1), commands[k], error);
    }
    StartHeadlessScript(commands);
}

// Starts an ALT rubber band from the map area's top-left corner to its
// bottom-right one and reads the input up to the press that begins it; the
// band's own routine takes the rest.
inline void StartRubberBandOverMap() {
    StartScript(
        {"alt on",
         "move " + std::to_string(MapAreaRect.x1 + 1) + " " + std::to_string(MapAreaRect.y1 + 1),
         "down left",
         "move " + std::to_string(MapAreaRect.x2 - 1) + " " + std::to_string(MapAreaRect.y2 - 1),
         "up left", "alt off", "wait 1"});
    while (NextEvent() != "MLeft") {
    }
}

// A fresh machine on the headless backend, as kaldo starts with an argument.
inline void StartMachine() {
    InitRunTime();
    InitDos();
    const char* argv[] = {"kaldo", "NOTITLE"};
    SetDosProgram("KALDO.EXE", 2, argv);
    InitClock();
    InitVideo();
    InitKeyboard();
    InitMouse();
    InitSpeaker();
    // An hour of nothing: the editor never runs out of input while measured.
    StartScript({"wait 3600000", "wait 1"});
    ActiveBackend = BackendKind::Headless;
}

// The editor started once in the program on the drive above (the benchmarks
// after the first share it); false, the benchmark skipped, without the drive.
inline bool StartEditorOnce(benchmark::State& state) {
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

#endif
