#ifndef KALDO_PLATFORM_CONSOLE_H
#define KALDO_PLATFORM_CONSOLE_H

// The text screen as a console: a window of cells, a current attribute and
// the cursor (the BIOS cursor), with writing that wraps and scrolls inside the
// window. Positions passed to and returned by the console are 1-based and
// relative to the window's top left cell; the text dialogs and the setup
// program draw through it.

#include <cstdint>
#include <string>

struct ConsoleWindowRect {
    int left, top;     // top left cell on the screen, 1-based, 1-80 and 1-25
    int right, bottom; // bottom right cell on the screen, left <= right <= 80, top <= bottom <= 25
};

extern ConsoleWindowRect ConsoleWindow; // the window in force; the whole screen after InitConsole
extern uint8_t ConsoleAttribute; // attribute of written and cleared cells; 07h after InitConsole

// Full reset: window the whole screen, attribute 07h. The cursor stays where
// the BIOS has it. Called by program start and tests.
void InitConsole();

// Sets the window to the screen cells (x1, y1)-(x2, y2), 1-based inclusive,
// and moves the cursor to its top left cell. Refused, changing nothing, when
// the corners are out of order or off the screen.
void SetConsoleWindow(int x1, int y1, int x2, int y2);
// Foreground colour 0-15 of the attribute; 16-31 stand for colour - 16 with
// the blink bit set, as in the text screen's attribute byte.
void SetConsoleTextColour(int colour);
// Background colour 0-15 of the attribute: bits 4-7 become the colour, as
// the text screen's cells take it (8-15 set bit 7, which shows as a bright
// background or blinking per the BIOS setting; 0-7 clear it).
void SetConsoleBackground(int colour);

// Moves the cursor to (x, y) of the window; refused when outside the window.
void ConsoleGotoXY(int x, int y);
// The cursor's column and row in the window, 1-based.
int ConsoleWhereX();
int ConsoleWhereY();

// Fills the window with blanks in the attribute; the cursor to (1, 1).
void ConsoleClearScreen();
// Blanks from the cursor to the end of its row in the window; the cursor stays.
void ConsoleClearToEndOfLine();
// Writes the text at the cursor in the attribute: CR goes to the row's start,
// LF to the next row, BS one column left (not past the window's edge), BEL
// writes nothing; other characters are put in the cell and the cursor moves
// right, wrapping at the window's right edge. Going below the last row
// scrolls the window up by a row, the new row blank in the attribute.
void ConsoleWrite(const std::string& text);
// ConsoleWrite of the text followed by CR and LF.
void ConsoleWriteLine(const std::string& text);

#endif
