// The 80x25 text screen at its lowest level: single cells read and written
// straight in video memory, coloured texts, frames drawn at the console
// cursor from a settable set of 15 frame characters, and the cursor shape
// with its stack. The help viewer, the text dialogs and the setup utility
// are built on it. Cell positions are 1-based screen positions; frames
// follow the console window's coordinates and attribute.
#ifndef KALDO_UI_TEXT_SCREEN_H
#define KALDO_UI_TEXT_SCREEN_H

#include <cstdint>
#include <string>

constexpr uint16_t MonoVideoSegment = 0xB000;   // text video memory of mode 7
constexpr uint16_t ColourVideoSegment = 0xB800; // text video memory of every other text mode

// The frame set meaning "draw no frame at all".
extern const char* const NoFrame;
// The double-line frame set of code page 437, the default of FrameChars.
extern const char* const DoubleFrameChars;

// Positions 1-15 of a frame set (the index into FrameChars is position - 1).
constexpr int FrameTopLeft = 1;
constexpr int FrameTopRight = 2;
constexpr int FrameBottomRight = 3;
constexpr int FrameBottomLeft = 4;
constexpr int FrameLeftSide = 5;
constexpr int FrameInnerVertical = 6;
constexpr int FrameRightSide = 7;
constexpr int FrameTopEdge = 8;
constexpr int FrameInnerHorizontal = 9;
constexpr int FrameBottomEdge = 10;
constexpr int FrameTeeDown = 11;
constexpr int FrameTeeUp = 12;
constexpr int FrameTeeRight = 13;
constexpr int FrameTeeLeft = 14;
constexpr int FrameCross = 15;

// The shapes the cursor-shape stack holds; pushes beyond are ignored.
constexpr int CursorShapeStackSize = 20;

struct CursorShapeStackRecord {
    uint8_t count;                           // text_screen: shapes pushed, 0-20
    uint8_t start[CursorShapeStackSize + 1]; // text_screen: start scan lines, [1..count] in use
    uint8_t end[CursorShapeStackSize + 1];   // text_screen: end scan lines, [1..count] in use
};

extern uint16_t VideoSegment;    // text_screen: MonoVideoSegment in mode 7, else ColourVideoSegment
extern uint8_t ScreenColumns;    // text_screen: text columns of the mode (80)
extern uint8_t ScreenRows;       // text_screen: text rows of the mode (25)
extern uint8_t CharHeight;       // text_screen: character height in scan lines, from the BIOS
extern uint8_t ColumnPixels;     // text_screen: 640 div ScreenColumns
extern std::string FrameChars;   // text_screen: 15 frame characters (positions 1-15), or NoFrame
extern uint8_t SavedCursorStart; // text_screen: the shape HideTextCursor replaced
extern uint8_t SavedCursorEnd;
extern CursorShapeStackRecord CursorShapeStack; // text_screen: pushed cursor shapes

// Program start (both programs) and tests: empties the cursor-shape stack,
// sets and pushes the shape 6-7, the default frame set, and the 80x25 colour
// text mode (screen cleared).
void InitTextScreenUnit();
// Sets the text mode (7 monochrome; any other mode counts as 3, 80x25 colour),
// clears the screen, resets the console window and attribute, and takes the
// screen size, character height and column width. Called by the help viewer and setup.
void SetTextScreenMode(uint16_t mode);
// The character height in scan lines, from the video BIOS (1130h).
uint8_t TextCharHeight();
// 640 div ScreenColumns: pixels per text column.
uint8_t TextCellWidth();

// The cell operations address video memory directly and never move the
// cursor. A cell outside columns 1-80 or rows 1-25 is never written; reading
// one gives 0.
// The character of the cell.
uint8_t ScreenCharAt(uint8_t column, uint8_t row);
// Stores the character; the attribute stays.
void PutScreenChar(uint8_t column, uint8_t row, uint8_t character);
// The cell's foreground colour, attribute AND 0Fh.
uint8_t ScreenForegroundAt(uint8_t column, uint8_t row);
// The cell's background, attribute shifted right by 4 (bit 3 is the blink bit).
uint8_t ScreenBackgroundAt(uint8_t column, uint8_t row);
// Stores the attribute byte; the character stays.
void PutScreenAttr(uint8_t column, uint8_t row, uint8_t attribute);
// The attribute := background * 16 + colour; colours 16-31 stand for
// colour - 16 with the blink bit 7 set as well.
void SetCellForeground(uint8_t column, uint8_t row, uint8_t colour);
// The attribute := colour (0-15) * 16 + the cell's foreground.
void SetCellBackground(uint8_t column, uint8_t row, uint8_t colour);
// Writes the text from the cell on in the colours, cut at column 80 (never
// wrapped); the cursor does not move. The help viewer and the text dialogs write with it.
void WriteColouredText(const std::string& text, uint8_t column, uint8_t row, uint8_t foreground,
                       uint8_t background);

// Writes each character at the console cursor through the video BIOS in the
// console's attribute, moving the cursor one column right after each; at the
// console window's right edge the rest of the text is cut. Used by frames and
// the text dialogs.
void WriteTextBios(const std::string& text);
// Draws a frame with the corners (x1, y1) and (x2, y2) of the console window
// through WriteTextBios: the top row, the sides row by row, the bottom row.
// Nothing when FrameChars is NoFrame; a row whose first cell lies outside the
// window is left out.
void DrawTextFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Sets the cursor's start and end scan lines (BIOS 01h).
void SetCursorShape(uint8_t start, uint8_t end);
// The cursor's start and end scan lines (BIOS 03h).
void GetCursorShape(uint8_t& start, uint8_t& end);
// Saves the current shape in SavedCursorStart and SavedCursorEnd and switches
// the cursor off (start 32h, end 0).
void HideTextCursor();
// Sets the shape HideTextCursor saved.
void ShowTextCursor();
// Stores the current shape on the stack; ignored when 20 are stored already.
void PushCursorShape();
// Sets the shape on top of the stack and takes it off; nothing when empty.
void PopCursorShape();
// Attribute bit 7 selects bright backgrounds instead of blinking (BIOS 1003h).
void EnableBrightBackgrounds();

#endif
