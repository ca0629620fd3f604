// The program's only way to the mouse driver, and the screen rectangle with
// its hit tests. Positions are pixels while a graphics mode is on and 1-based
// text cells while a text mode is on; the conversion is done here. Without a
// driver every operation does nothing, and the mouse reads as no button held
// at 0, 0, so the whole program runs without a mouse.
#ifndef KALDO_UI_MOUSE_UNIT_H
#define KALDO_UI_MOUSE_UNIT_H

#include <cstdint>

// A screen rectangle, edges inclusive, in pixels or text cells as the caller uses it.
struct Rect {
    uint16_t x1;    // mouse_unit: left edge
    uint16_t y1;    // mouse_unit: top edge
    uint16_t x2;    // mouse_unit: right edge; the tests expect x1 <= x2
    uint16_t y2;    // mouse_unit: bottom edge; the tests expect y1 <= y2
    uint16_t spare; // mouse_unit: 0 from MakeRect; nothing reads it
};

// A point given to the hit tests. Coordinates are unsigned: a negative number
// turns into a large one and lies outside every rectangle near the origin.
struct ScreenPoint {
    uint16_t x; // mouse_unit: pixels or text cells, as the rectangle
    uint16_t y;
};

extern bool MousePresent;       // mouse_unit: a driver answered the reset of InitMouseUnit
extern uint8_t TextMouseColour; // mouse_unit: 0-15, colour of the text-mode cursor; 4 at start

// Program start, after the idle unit and before the event unit:
// MousePresent from a reset, then SetTextMouseColour(4).
void InitMouseUnit();

// Driver function 0, always called: -1 with a driver, 0 without. The picture
// views call it again after a mode switch; MousePresent is not changed.
int16_t ResetMouse();
// Driver function 1: one show, paired with HideMouse around every drawing step.
void ShowMouse();
// Driver function 2: one hide.
void HideMouse();
// The button word: bit 0 left, bit 1 right; 0 without a driver.
int16_t MouseButtons();
// The position: pixels in a graphics mode, 1-based cells in a text mode; 0, 0 without a driver.
void MousePosition(uint16_t& x, uint16_t& y);
// MousePosition as a point.
ScreenPoint MousePoint();
// The button word and the position from one read of the driver, so that a
// button change cannot come between the two. 0 at 0, 0 without a driver.
int16_t MouseButtonsAt(uint16_t& x, uint16_t& y);
// Moves the cursor to pixels (graphics mode) or to a cell (text mode, cells from 1).
void SetMousePosition(uint16_t x, uint16_t y);
// Keeps the cursor within x1-x2 and y1-y2, in pixels or cells from 1 as above.
void SetMouseLimits(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
// Driver function 10: the text cursor's screen and cursor masks; kind 0 (software).
void SetTextMouseCursor(uint16_t screenMask, uint16_t cursorMask, uint16_t kind);
// The text cursor as a solid cell of the colour (0-15); TextMouseColour := colour.
void SetTextMouseColour(uint8_t colour);

// False for the text modes the video BIOS reports (0-3, 7, 35, 36, 68, 69,
// 77-79, 86, 87, 130, 131); true for every other mode.
bool IsGraphicsMode();
// Pixels of a text cell across: 640 div ScreenColumns (8 at 80 columns).
uint8_t CellWidth();
// Pixels of a text cell down in the driver's units: 8.
uint8_t CellHeight();

// Fills the rectangle's four edges; the spare word is 0.
void MakeRect(Rect& rect, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
// True when the point lies within the rectangle, edges included.
bool PointInRect(ScreenPoint point, const Rect& rect);
// The same test against four separate edges.
bool PointInBounds(ScreenPoint point, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
// True when the mouse position lies within the rectangle.
bool MouseInRect(const Rect& rect);

#endif
