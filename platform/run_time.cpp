#include "platform/run_time.h"

#include "platform/dos.h"

#include <cstdio>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Installed as the new handler: the program cannot go on without memory.
static void HeapOverflow() {
    RunError(RunErrorHeapOverflow);
}

void InitRunTime() {
    std::set_new_handler(HeapOverflow);
#if defined(__GLIBC__)
    // The heap keeps what is freed for the next use: blocks up to 32 MB come
    // from it rather than from pages of their own, and up to 64 MB freed at
    // its top stay there. Otherwise whether a level's read buffers, freed
    // after each load, go back to the system (to be faulted in and zeroed
    // again at the next load) depends on what else the heap happens to hold.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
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
