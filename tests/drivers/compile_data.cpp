// Runs the game-data compiler from the command line, for tests and by hand:
//
//   compile_data [--no-windows] GAME MAINWAD KALDOPATH
//
// GAME is 1 (Doom) or 2 (Doom II); MAINWAD and KALDOPATH are DOS paths, their
// drives mapped onto host folders with KALDO_DRIVES, for example
//   KALDO_DRIVES="C=/tmp/kaldo;D=/tmp/game" compile_data 1 D:\DOOM.WAD C:\KALDO
// The name lists are read from KALDOPATH and the index files written there.
//
// By default the compile runs on the setup program's text screen, on the
// backend KALDO_VIDEO chooses (KALDO_VIDEO=terminal in a terminal; headless
// with a KALDO_SCRIPT, whose keys answer the closing " Done " box, and exit
// code 124 when the script runs out before). With --no-windows nothing is
// drawn and nothing waits: every text is a plain line on standard output.
// Exit codes are the compiler's (0 done, 1 a failed lookup or a missing
// marker, a run-time error number for a file error), and 2 for bad arguments.
#include <cstdio>
#include <string>

#include "level/kaldo_ini.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/run_time.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "setup/game_data_compiler.h"
#include "setup/setup_program.h"
#include "setup/setup_screen.h"
#include "ui/mouse_unit.h"

int main(int argc, char** argv) {
    InitRunTime();
    InitDos();
    SetDosProgram("SETUP.EXE", argc, argv);
    bool windows = DosArgument(1) != "--no-windows";
    int first = windows ? 1 : 2;
    std::string game = DosArgument(first);
    if (DosArgumentCount() != first + 2 || (game != "1" && game != "2")) {
        std::fputs("usage: compile_data [--no-windows] 1|2 MAINWAD KALDOPATH (DOS paths)\n",
                   stderr);
        return 2;
    }
    if (windows) {
        // The setup program's start and screen, without its main window: the
        // compile's windows then look as they do there.
        InitClock();
        InitVideo();
        InitKeyboard();
        InitMouse();
        InitSpeaker();
        InitSetupProgram();
        InitBackend();
        SetSetupScreen();
        ShowMouse();
    } else {
        InitKaldoIni();
        InitGameDataCompiler();
        CompileWindowsShown = false;
    }
    KaldoPath = DosArgument(first + 2);
    CompileGameWad(game == "1" ? 1 : 2, DosArgument(first + 1));
    if (windows) {
        FinishSetup();
    }
    DosExit(0);
}
