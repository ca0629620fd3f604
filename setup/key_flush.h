// The keyboard tool's one routine: leave a graphics mode for the text screen,
// then drop every key that waits in the BIOS buffer. It runs on the platform's
// video and keyboard services alone, so that the keyflush program carries
// nothing of the toolkit.
#ifndef KALDO_SETUP_KEY_FLUSH_H
#define KALDO_SETUP_KEY_FLUSH_H

#include <cstdint>

// Exit code of a run that met a Ctrl-Break, as the run time's break handling ends it.
constexpr uint8_t KeyFlushBreakExit = 255;

// Sets the 80x25 colour text mode when a graphics mode is on (a text mode is
// left as it is, screen untouched), then reads and drops keys while one
// waits, an extended key as a whole. Returns 0, or KeyFlushBreakExit as soon
// as a Ctrl-Break has been seen (the break flag is left set). Called by the
// keyflush program's main and by tests; never fails.
uint8_t FlushWaitingKeys();

#endif
