/*
 * Text cells are reached by two routes that share the screen but not their coordinates. The cell
 * functions go through CellWord straight into TextCells, and call MarkVideoChanged after a store.
 * Frames and WriteTextBios instead go through the console cursor and the video BIOS, so they
 * depend on ConsoleWindow and ConsoleAttribute. SetTextScreenMode resets the console and derives
 * the screen measures from its window, so InitTextScreenUnit ends with it. Cursor shapes are kept
 * either in one saved pair or on a small stack.
 */
#include "ui/text_screen.h"

#include "platform/console.h"
#include "platform/video.h"

const char* const NoFrame = "NoFrame";
const char* const DoubleFrameChars = "\xC9\xBB\xBC\xC8\xBA\xBA\xBA\xCD\xCD\xCD\xCB\xCA\xCC\xB9\xCE";

uint16_t VideoSegment = ColourVideoSegment;
uint8_t ScreenColumns = TextColumns;
uint8_t ScreenRows = TextRows;
uint8_t CharHeight = TextFontHeight;
uint8_t ColumnPixels = 8;
std::string FrameChars = DoubleFrameChars;
// Starting values, so that ShowTextCursor has a shape to set even before the first HideTextCursor.
uint8_t SavedCursorStart = 6;
uint8_t SavedCursorEnd = 7;
CursorShapeStackRecord CursorShapeStack = {};

void InitTextScreenUnit() {
    // The PC had retrace ("snow") checking to turn off here; our video memory has no snow.
    CursorShapeStack = {};
    SavedCursorStart = 6;
    SavedCursorEnd = 7;
    SetCursorShape(6, 7);
    // PushCursorShape stores the shape it reads back from the BIOS, so the stack must be emptied
    // and the shape set before this call.
    PushCursorShape();
    VideoSegment = ColourVideoSegment;
    FrameChars = DoubleFrameChars;
    SetTextScreenMode(VideoModeText);
}

void SetTextScreenMode(uint16_t mode) {
    if (mode != 7 && mode > 3) {
        mode = 3;
    }
    VideoSegment = mode == 7 ? MonoVideoSegment : ColourVideoSegment;
    BiosSetVideoMode(mode);
    // Must come before the measures below, which are computed from ConsoleWindow; TextCellWidth in
    // turn divides by the new ScreenColumns, giving 640 / 80 = 8.
    InitConsole();
    ScreenColumns = uint8_t(ConsoleWindow.right - ConsoleWindow.left + 1);
    ScreenRows = uint8_t(ConsoleWindow.bottom - ConsoleWindow.top + 1);
    CharHeight = TextCharHeight();
    ColumnPixels = TextCellWidth();
}

uint8_t TextCharHeight() {
    return uint8_t(BiosFontHeight());
}

uint8_t TextCellWidth() {
    return uint8_t(640 / ScreenColumns);
}

// The cell's word in video memory, or nullptr for a cell off the screen.
static uint16_t* CellWord(uint8_t column, uint8_t row) {
    if (column < 1 || column > TextColumns || row < 1 || row > TextRows) {
        return nullptr;
    }
    // Cells lie row by row: column 80 of row 25 is 24 * 80 + 79 = 1999, the last of the 2000
    // cells.
    return &TextCells[(row - 1) * TextColumns + (column - 1)];
}

static uint8_t CellAttribute(uint8_t column, uint8_t row) {
    uint16_t* word = CellWord(column, row);
    return word == nullptr ? 0 : uint8_t(*word >> 8);
}

uint8_t ScreenCharAt(uint8_t column, uint8_t row) {
    uint16_t* word = CellWord(column, row);
    return word == nullptr ? 0 : uint8_t(*word & 0xFF);
}

void PutScreenChar(uint8_t column, uint8_t row, uint8_t character) {
    uint16_t* word = CellWord(column, row);
    if (word == nullptr) {
        return;
    }
    *word = uint16_t((*word & 0xFF00) | character);
    MarkVideoChanged();
}

uint8_t ScreenForegroundAt(uint8_t column, uint8_t row) {
    return CellAttribute(column, row) & 0x0F;
}

uint8_t ScreenBackgroundAt(uint8_t column, uint8_t row) {
    return CellAttribute(column, row) >> 4;
}

void PutScreenAttr(uint8_t column, uint8_t row, uint8_t attribute) {
    uint16_t* word = CellWord(column, row);
    if (word == nullptr) {
        return;
    }
    *word = uint16_t((attribute << 8) | (*word & 0x00FF));
    MarkVideoChanged();
}

void SetCellForeground(uint8_t column, uint8_t row, uint8_t colour) {
    // The old background nibble includes bit 7, so a colour below 16 leaves a blink bit that is
    // already set. Colour 1Eh on background 1 gives 1Eh here, then 9Eh with the blink bit.
    uint8_t attribute = uint8_t((ScreenBackgroundAt(column, row) << 4) | (colour & 0x0F));
    if (colour & 0x10) {
        attribute |= 0x80;
    }
    PutScreenAttr(column, row, attribute);
}

void SetCellBackground(uint8_t column, uint8_t row, uint8_t colour) {
    PutScreenAttr(column, row, uint8_t(((colour & 0x0F) << 4) | ScreenForegroundAt(column, row)));
}

void WriteColouredText(const std::string& text, uint8_t column, uint8_t row, uint8_t foreground,
                       uint8_t background) {
    for (size_t i = 0; i < text.size() && column + i <= TextColumns; i++) {
        uint8_t cellColumn = uint8_t(column + i);
        // The background goes first because it replaces the whole high nibble; done second, it
        // would wipe out the blink bit that a foreground of 16-31 sets.
        SetCellBackground(cellColumn, row, background);
        SetCellForeground(cellColumn, row, foreground);
        PutScreenChar(cellColumn, row, uint8_t(text[i]));
    }
}

void WriteTextBios(const std::string& text) {
    int windowWidth = ConsoleWindow.right - ConsoleWindow.left + 1;
    for (char character : text) {
        BiosVideoMode(); // the active page, as the BIOS wants it asked first
        BiosWriteCharacter(uint8_t(character), ConsoleAttribute, 1);
        int x = ConsoleWhereX();
        // Tested after the character is written, so the window's last column still gets one and
        // the cursor stays on it.
        if (x >= windowWidth) {
            return; // cut at the window's right edge rather than overwrite its last cell
        }
        ConsoleGotoXY(x + 1, ConsoleWhereY());
    }
}

// The frame character at position 1-15 of FrameChars (a blank when the set is short).
static char FrameChar(int position) {
    return size_t(position) <= FrameChars.size() ? FrameChars[size_t(position - 1)] : ' ';
}

// WriteTextBios at (x, y) of the console window; nothing when the cursor cannot go there.
static void WriteTextAt(int x, int y, const std::string& text) {
    ConsoleGotoXY(x, y);
    // Reading the position back shows whether the move took effect; without this test the text
    // would land wherever the cursor was left.
    if (ConsoleWhereX() != x || ConsoleWhereY() != y) {
        return;
    }
    WriteTextBios(text);
}

// One horizontal row of a frame: the left corner, the edge, the right corner.
static std::string FrameRow(int left, int edge, int right, int16_t x1, int16_t x2) {
    std::string row(1, FrameChar(left));
    // Only the columns between the corners: x1 = 3 and x2 = 7 give three edge characters, five in
    // all. Both corners are added even when nothing lies between them.
    for (int x = x1 + 1; x <= x2 - 1; x++) {
        row += FrameChar(edge);
    }
    row += FrameChar(right);
    return row;
}

void DrawTextFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // Compares the text, not the pointer, so any string with the same content switches frames off.
    if (FrameChars == NoFrame) {
        return;
    }
    WriteTextAt(x1, y1, FrameRow(FrameTopLeft, FrameTopEdge, FrameTopRight, x1, x2));
    for (int y = y1 + 1; y <= y2 - 1; y++) {
        WriteTextAt(x1, y, std::string(1, FrameChar(FrameLeftSide)));
        WriteTextAt(x2, y, std::string(1, FrameChar(FrameRightSide)));
    }
    WriteTextAt(x1, y2, FrameRow(FrameBottomLeft, FrameBottomEdge, FrameBottomRight, x1, x2));
}

void SetCursorShape(uint8_t start, uint8_t end) {
    BiosSetCursorShape(start, end);
}

void GetCursorShape(uint8_t& start, uint8_t& end) {
    BiosGetCursorShape(start, end);
}

void HideTextCursor() {
    // Overwrites the saved pair each time, so a second call before ShowTextCursor would save the
    // hidden shape.
    GetCursorShape(SavedCursorStart, SavedCursorEnd);
    SetCursorShape(0x32, 0);
}

void ShowTextCursor() {
    SetCursorShape(SavedCursorStart, SavedCursorEnd);
}

void PushCursorShape() {
    if (CursorShapeStack.count >= CursorShapeStackSize) {
        return;
    }
    // Raised before storing, so slot 0 stays unused and the twentieth push fills index 20, the
    // last of the 21 elements.
    CursorShapeStack.count++;
    GetCursorShape(CursorShapeStack.start[CursorShapeStack.count],
                   CursorShapeStack.end[CursorShapeStack.count]);
}

void PopCursorShape() {
    if (CursorShapeStack.count == 0) {
        return;
    }
    // The top entry is at index count itself, so it is read before count drops.
    SetCursorShape(CursorShapeStack.start[CursorShapeStack.count],
                   CursorShapeStack.end[CursorShapeStack.count]);
    CursorShapeStack.count--;
}

void EnableBrightBackgrounds() {
    BiosSetBrightBackgrounds(true);
}
