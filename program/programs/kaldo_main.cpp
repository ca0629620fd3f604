// kaldo: the level editor.
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/run_time.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "program/editor_startup.h"

// Sets up the platform layer piece by piece before RunProgram starts the editor. The exit code
// keeps only the low eight bits of the result, so 256 would become 0.
int main(int argc, char** argv) {
    InitRunTime();
    InitDos();
    SetDosProgram("KALDO.EXE", argc, argv);
    InitClock();
    InitVideo();
    InitKeyboard();
    InitMouse();
    InitSpeaker();
    InitPrinterPort();
    InitBackend();
    DosExit(uint8_t(RunProgram()));
}
