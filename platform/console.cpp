/*
 * Writes text into a window of the shared text screen, storing cells straight into TextCells with
 * the attribute in the high byte and the character in the low one. The window and attribute are
 * kept here, while the cursor position lives in the video module as 0-based screen coordinates.
 * Writing reads that cursor, clamps it to the window, works on local 1-based copies and stores it
 * back once at the end.
 */
#include "platform/console.h"

#include "platform/video.h"

ConsoleWindowRect ConsoleWindow = {1, 1, TextColumns, TextRows};
uint8_t ConsoleAttribute = 0x07;

void InitConsole() {
    ConsoleWindow = {1, 1, TextColumns, TextRows};
    ConsoleAttribute = 0x07;
}

static uint16_t BlankCell() {
    return static_cast<uint16_t>(0x20 | (ConsoleAttribute << 8));
}

static uint16_t& ScreenCell(int column, int row) {
    // Takes 1-based screen coordinates and checks nothing, so callers must stay within the window.
    return TextCells[(row - 1) * TextColumns + (column - 1)];
}

// The cursor as 1-based screen cells, kept inside the window.
static void CursorInWindow(int& column, int& row) {
    // The stored cursor belongs to the whole screen and can lie outside the window, so it is
    // clamped before cells are touched.
    column = TextCursorColumn + 1;
    row = TextCursorRow + 1;
    if (column < ConsoleWindow.left) {
        column = ConsoleWindow.left;
    }
    if (column > ConsoleWindow.right) {
        column = ConsoleWindow.right;
    }
    if (row < ConsoleWindow.top) {
        row = ConsoleWindow.top;
    }
    if (row > ConsoleWindow.bottom) {
        row = ConsoleWindow.bottom;
    }
}

static void PlaceCursor(int column, int row) {
    BiosSetCursorPosition(column - 1, row - 1);
}

void SetConsoleWindow(int x1, int y1, int x2, int y2) {
    if (x1 < 1 || y1 < 1 || x2 > TextColumns || y2 > TextRows || x1 > x2 || y1 > y2) {
        return;
    }
    ConsoleWindow = {x1, y1, x2, y2};
    PlaceCursor(x1, y1);
}

void SetConsoleTextColour(int colour) {
    bool blink = (colour & 0x80) != 0 || (colour >= 16 && colour < 32);
    // The old blink bit is dropped along with the old foreground. Colour 20 on attribute 0x07
    // gives 4 plus blink, 0x84.
    ConsoleAttribute =
        static_cast<uint8_t>((ConsoleAttribute & 0x70) | (colour & 0x0F) | (blink ? 0x80 : 0));
}

void SetConsoleBackground(int colour) {
    // Bit 3 of the colour lands in bit 7, the one blinking uses: background 9 on 0x07 gives 0x97.
    // A later SetConsoleTextColour sets or clears that bit again.
    ConsoleAttribute = static_cast<uint8_t>((ConsoleAttribute & 0x0F) | ((colour & 0x0F) << 4));
}

void ConsoleGotoXY(int x, int y) {
    int column = ConsoleWindow.left + x - 1;
    int row = ConsoleWindow.top + y - 1;
    // A position outside the window is ignored, not clamped, and the cursor stays put.
    if (x < 1 || y < 1 || column > ConsoleWindow.right || row > ConsoleWindow.bottom) {
        return;
    }
    PlaceCursor(column, row);
}

int ConsoleWhereX() {
    return TextCursorColumn + 1 - ConsoleWindow.left + 1;
}

int ConsoleWhereY() {
    return TextCursorRow + 1 - ConsoleWindow.top + 1;
}

// Blanks the cells of one window row from `column` to the right edge.
static void BlankRow(int row, int column) {
    for (int c = column; c <= ConsoleWindow.right; c++) {
        ScreenCell(c, row) = BlankCell();
    }
}

void ConsoleClearScreen() {
    for (int row = ConsoleWindow.top; row <= ConsoleWindow.bottom; row++) {
        BlankRow(row, ConsoleWindow.left);
    }
    PlaceCursor(ConsoleWindow.left, ConsoleWindow.top);
    MarkVideoChanged();
}

void ConsoleClearToEndOfLine() {
    int column = 0;
    int row = 0;
    CursorInWindow(column, row);
    BlankRow(row, column);
    MarkVideoChanged();
}

// Moves the window's rows up by one and blanks its last row.
static void ScrollWindowUp() {
    // Going from the top down copies each row before it is overwritten.
    for (int row = ConsoleWindow.top; row < ConsoleWindow.bottom; row++) {
        for (int c = ConsoleWindow.left; c <= ConsoleWindow.right; c++) {
            ScreenCell(c, row) = ScreenCell(c, row + 1);
        }
    }
    BlankRow(ConsoleWindow.bottom, ConsoleWindow.left);
}

// One row down, scrolling the window when the cursor is on its last row.
static void NextRow(int& row) {
    if (row < ConsoleWindow.bottom) {
        row++;
    } else {
        ScrollWindowUp();
    }
}

void ConsoleWrite(const std::string& text) {
    int column = 0;
    int row = 0;
    CursorInWindow(column, row);
    for (char c : text) {
        if (c == '\r') {
            column = ConsoleWindow.left;
        } else if (c == '\n') {
            // Line feed keeps the column; returning to the left edge takes a carriage return,
            // which is why ConsoleWriteLine sends both.
            NextRow(row);
        } else if (c == '\b') {
            if (column > ConsoleWindow.left) {
                column--;
            }
        } else if (c == '\a') {
            // The bell makes no mark on the screen.
        } else {
            // Going through uint8_t keeps characters above 127 from sign-extending into the
            // attribute byte.
            ScreenCell(column, row) =
                static_cast<uint16_t>(static_cast<uint8_t>(c) | (ConsoleAttribute << 8));
            column++;
            // The wrap comes right after the last column is filled, so a character in the window's
            // bottom right cell scrolls it at once.
            if (column > ConsoleWindow.right) {
                column = ConsoleWindow.left;
                NextRow(row);
            }
        }
    }
    PlaceCursor(column, row);
}

void ConsoleWriteLine(const std::string& text) {
    ConsoleWrite(text + "\r\n");
}
