/*
 * Wraps the mouse driver so that callers work in the coordinates of the current screen mode.
 * InitMouseUnit has to run first, since MousePresent decides whether the show, hide, read and move
 * calls reach the driver. Positions pass through MouseButtonsAt on the way in and the CellToPixel
 * helpers on the way out, and the hit tests build on the same reading.
 */
#include "ui/mouse_unit.h"

#include "platform/mouse.h"
#include "platform/video.h"
#include "ui/text_screen.h"

bool MousePresent = false;
uint8_t TextMouseColour = 4;

void InitMouseUnit() {
    MousePresent = ResetMouse() == -1;
    // Comes after the reset because the cursor shape is sent only when MousePresent is true; the
    // colour is recorded either way.
    SetTextMouseColour(4);
}

int16_t ResetMouse() {
    return ResetMouseDriver();
}

void ShowMouse() {
    if (MousePresent) {
        ShowMouseDriverCursor();
    }
}

void HideMouse() {
    if (MousePresent) {
        HideMouseDriverCursor();
    }
}

int16_t MouseButtons() {
    if (!MousePresent) {
        return 0;
    }
    int x = 0;
    int y = 0;
    return int16_t(ReadMouseDriver(x, y));
}

int16_t MouseButtonsAt(uint16_t& x, uint16_t& y) {
    x = 0;
    y = 0;
    if (!MousePresent) {
        return 0;
    }
    int pixelX = 0;
    int pixelY = 0;
    int16_t buttons = int16_t(ReadMouseDriver(pixelX, pixelY));
    if (IsGraphicsMode()) {
        x = uint16_t(pixelX);
        y = uint16_t(pixelY);
    } else {
        // Cells count from 1: at 8 pixels a cell, pixels 0-7 are cell 1 and pixel 79 is 79 / 8 + 1
        // = 10.
        x = uint16_t(pixelX / CellWidth() + 1);
        y = uint16_t(pixelY / CellHeight() + 1);
    }
    return buttons;
}

void MousePosition(uint16_t& x, uint16_t& y) {
    MouseButtonsAt(x, y);
}

ScreenPoint MousePoint() {
    uint16_t x = 0;
    uint16_t y = 0;
    MousePosition(x, y);
    return ScreenPoint{x, y};
}

// A text cell's top left pixel; graphics positions pass unchanged.
static uint16_t CellToPixelX(uint16_t x) {
    // Cell 10 gives pixel 72 at 8 pixels a cell. Cell 0 would wrap to 65528, so text positions
    // must start at 1.
    return IsGraphicsMode() ? x : uint16_t(CellWidth() * (x - 1));
}

static uint16_t CellToPixelY(uint16_t y) {
    return IsGraphicsMode() ? y : uint16_t(CellHeight() * (y - 1));
}

void SetMousePosition(uint16_t x, uint16_t y) {
    if (MousePresent) {
        SetMouseDriverPosition(CellToPixelX(x), CellToPixelY(y));
    }
}

void SetMouseLimits(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
    if (!MousePresent) {
        return;
    }
    SetMouseDriverXRange(CellToPixelX(x1), CellToPixelX(x2));
    SetMouseDriverYRange(CellToPixelY(y1), CellToPixelY(y2));
}

void SetTextMouseCursor(uint16_t screenMask, uint16_t cursorMask, uint16_t kind) {
    if (MousePresent) {
        SetMouseDriverTextCursor(kind, screenMask, cursorMask);
    }
}

void SetTextMouseColour(uint8_t colour) {
    // Character 0 with foreground and background both the colour: a solid cell.
    SetTextMouseCursor(0, uint16_t(colour * 0x1100), 0);
    TextMouseColour = colour;
}

// Asks the BIOS on every call, so a mode switch needs no notice here. A mode missing from the list
// counts as graphics.
bool IsGraphicsMode() {
    switch (BiosVideoMode()) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 7:
    case 35:
    case 36:
    case 68:
    case 69:
    case 77:
    case 78:
    case 79:
    case 86:
    case 87:
    case 130:
    case 131:
        return false;
    default:
        return true;
    }
}

uint8_t CellWidth() {
    // ScreenColumns must not be 0 here; 40 columns give 16.
    return uint8_t(640 / ScreenColumns);
}

uint8_t CellHeight() {
    return 8;
}

void MakeRect(Rect& rect, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
    rect.x1 = x1;
    rect.y1 = y1;
    rect.x2 = x2;
    rect.y2 = y2;
    rect.spare = 0;
}

bool PointInBounds(ScreenPoint point, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
    // Bounds with x1 above x2, or y1 above y2, contain no point.
    return x1 <= point.x && point.x <= x2 && y1 <= point.y && point.y <= y2;
}

bool PointInRect(ScreenPoint point, const Rect& rect) {
    return PointInBounds(point, rect.x1, rect.y1, rect.x2, rect.y2);
}

bool MouseInRect(const Rect& rect) {
    ScreenPoint point = {0, 0};
    // Reads the position now, not when an event occurred. Without a driver the point is 0, 0,
    // which a rectangle starting at that corner does contain.
    MousePosition(point.x, point.y);
    return PointInRect(point, rect);
}
