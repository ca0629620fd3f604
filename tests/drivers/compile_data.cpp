// Runs the game-data compiler from the command line, for tests and by hand:
//
//   compile_data GAME MAINWAD KALDOPATH
//
// GAME is 1 (Doom) or 2 (Doom II); MAINWAD and KALDOPATH are DOS paths, their
// drives mapped onto host folders with KALDO_DRIVES, for example
//   KALDO_DRIVES="C=/tmp/kaldo;D=/tmp/game" compile_data 1 D:\DOOM.WAD C:\KALDO
// The name lists are read from KALDOPATH and the index files written there.
// Exit codes are the compiler's (0 done, 1 a failed lookup or a missing
// marker, a run-time error number for a file error), and 2 for bad arguments.
#include <cstdio>
#include <string>

#include "level/kaldo_ini.h"
#include "platform/dos.h"
#include "platform/run_time.h"
#include "setup/game_data_compiler.h"

int main(int argc, char** argv) {
    InitRunTime();
    InitDos();
    SetDosProgram("SETUP.EXE", argc, argv);
    InitKaldoIni();
    InitGameDataCompiler();
    std::string game = DosArgument(1);
    if (DosArgumentCount() != 3 || (game != "1" && game != "2")) {
        std::fputs("usage: compile_data 1|2 MAINWAD KALDOPATH (DOS paths)\n", stderr);
        return 2;
    }
    KaldoPath = DosArgument(3);
    CompileGameWad(game == "1" ? 1 : 2, DosArgument(2));
    DosExit(0);
}
