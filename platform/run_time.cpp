#include "platform/run_time.h"

#include "platform/dos.h"

#include <cstdio>
#include <new>

// Installed as the new handler: the program cannot go on without memory.
static void HeapOverflow() {
    RunError(RunErrorHeapOverflow);
}

void InitRunTime() {
    std::set_new_handler(HeapOverflow);
}

void RunError(uint16_t code) {
    std::fprintf(stderr, "Runtime error %u\n", unsigned(code));
    std::fflush(stderr);
    DosExit(uint8_t(code & 0xFF));
}

void CheckDosResult(uint16_t code) {
    if (code != 0) {
        RunError(code);
    }
}
