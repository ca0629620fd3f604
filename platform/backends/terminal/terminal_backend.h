#ifndef KALDO_PLATFORM_BACKENDS_TERMINAL_TERMINAL_BACKEND_H
#define KALDO_PLATFORM_BACKENDS_TERMINAL_TERMINAL_BACKEND_H

// The terminal backend: the 80x25 text screen drawn in the terminal with ANSI
// colours and code page 437 shown as Unicode, keys (and mouse reports, where
// the terminal sends them) read from the terminal. The graphics screens are
// not shown; the terminal is blank while one is set.

#include <cstddef>
#include <string>

#include "platform/backends/headless/script.h"

// One decoded piece of terminal input.
struct TerminalInput {
    bool isKey = false;   // terminal: `stroke` is a key that was typed
    KeyStroke stroke;     // terminal: the PC key for it
    bool isMouse = false; // terminal: a mouse report (xterm SGR form)
    int column = 0;       // terminal: mouse cell, 1-based
    int row = 0;          // terminal: mouse cell, 1-based
    int button = -1;      // terminal: 0 left, 1 middle, 2 right; -1 motion only
    bool pressed = false; // terminal: the button went down (false: came up)
};

// Decodes the next key or mouse report at the start of `bytes`. Returns the
// bytes it used (a sequence it does not know is used up without input), or 0
// when the bytes end inside a sequence and `complete` is false (wait for
// more). With `complete`, a lone ESC is the Esc key.
size_t DecodeTerminalInput(const std::string& bytes, bool complete, TerminalInput& input);
// The UTF-8 text that shows code page 437 character `c` (NUL as a blank).
const char* Cp437ToUtf8(unsigned char c);
// The cell under the text mouse cursor as the terminal shows it: its own
// character with foreground and background exchanged (with blinking, not
// bright, backgrounds the foreground's intensity is lost and the blink bit
// stays). Used when the text screen is drawn, and by tests.
uint16_t TextMouseCell(uint16_t cell, bool brightBackgrounds);

// Puts the terminal in raw mode with mouse reports on; the screen is not
// touched until the program draws (the first drawing clears it). False with
// `error` when standard input or output is not a terminal. Once started,
// PollTerminalBackend is the host poll. Called by InitBackend.
bool StartTerminalBackend(std::string& error);
// Reads the terminal's input into the keyboard and mouse driver, a burst of
// keys (a paste) one key at a time at the keyboard's pace (platform/key_pace),
// draws the text screen's changed cells (the cell under the text mouse
// cursor with its colours inverted), and waits about a millisecond for input
// when nothing changed. Called by PollBackend and as the host poll.
void PollTerminalBackend();
// Sleeps until the terminal sends input or milliseconds pass (less while a
// lone ESC waits for the rest of its sequence or a changed screen waits for
// its frame), then polls. WaitForHostInput calls it.
void WaitTerminalInput(uint32_t milliseconds);
// Draws the text screen's changed cells without reading input. Called by
// PresentBackend.
void PresentTerminalBackend();
// Shows the screen as the program leaves it and gives the terminal's
// settings back, the cursor where the program left it; a program that never
// drew leaves the terminal as it was. Called by CloseBackend.
void CloseTerminalBackend();

#endif
