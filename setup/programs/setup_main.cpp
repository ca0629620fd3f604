// setup: records where the editor and the games live in KALDO.INI and
// compiles the game data the editor needs.
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/run_time.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "setup/setup_program.h"

int main(int argc, char** argv) {
    InitRunTime();
    InitDos();
    SetDosProgram("SETUP.EXE", argc, argv);
    InitClock();
    InitVideo();
    InitKeyboard();
    InitMouse();
    InitSpeaker();
    InitSetupProgram();
    InitBackend();
    DosExit(uint8_t(RunSetupProgram()));
}
