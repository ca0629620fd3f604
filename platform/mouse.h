#ifndef KALDO_PLATFORM_MOUSE_H
#define KALDO_PLATFORM_MOUSE_H

// The mouse driver (interrupt 33h as the programs call it). Its state is plain
// globals; the backends feed host motion and buttons in and draw the cursor
// over the screen they show, never into video memory. Positions are the
// driver's virtual coordinates: 640x480 on the 16-colour screen, 640x200 on
// the text screen (8x8 per cell) and on the 320x200 screen (x 0-639 over its
// 320 columns). With KALDO_MOUSE=none there is no driver: every call does
// nothing, the reset answers 0 and the state reads as no button at 0, 0.

#include <cstdint>

constexpr int MouseCursorRows = 16; // rows (16-bit words) of each graphics cursor mask

extern bool MouseDriverInstalled;   // mouse: false with KALDO_MOUSE=none; set by InitMouse
extern int MouseDriverCounter;      // mouse: the show counter; 0 shows the cursor, below 0
                                    // hides it; never above 0
extern int MouseDriverX;            // mouse: virtual x, MouseDriverMinX-MouseDriverMaxX
extern int MouseDriverY;            // mouse: virtual y, MouseDriverMinY-MouseDriverMaxY
extern uint16_t MouseDriverButtons; // mouse: bit 0 left, bit 1 right; no other bit
extern int MouseDriverMinX;         // mouse: limits of the position, min <= max
extern int MouseDriverMaxX;
extern int MouseDriverMinY;
extern int MouseDriverMaxY;
extern int MouseHotSpotX; // mouse: cursor pixel at the position, from its left
extern int MouseHotSpotY; // mouse: cursor pixel at the position, from its top
extern uint16_t MouseScreenMask[MouseCursorRows]; // mouse: ANDed onto the screen; word 0 the
                                                  // top row, bit 15 the leftmost pixel
extern uint16_t MouseCursorMask[MouseCursorRows]; // mouse: XORed on after the screen mask
extern uint16_t MouseTextScreenMask;              // mouse: text cursor, ANDed with the cell word
                                                  // (attribute high, character low)
extern uint16_t MouseTextCursorMask;              // mouse: text cursor, XORed on after the AND
extern uint32_t MouseDriverChanges; // mouse: grows whenever the cursor's look or place
                                    // changes, so that a backend draws again
extern uint32_t MousePositionSets;  // mouse: grows when the program sets the position, so
                                    // that a backend moves the host pointer there
extern uint32_t MouseDriverReads;   // mouse: grows at each read (function 3), after its poll,
                                    // so that a backend knows the program saw the buttons
extern uint32_t MouseDriverResets;  // mouse: grows at each reset, so that a backend gives
                                    // the driver the host pointer's place

// Full reset: reads KALDO_MOUSE ("none": no driver), then the driver's reset.
// Called by each program's start and by tests.
void InitMouse();

// Function 0: reset. Hides the cursor (counter -1), centres it (a window
// backend then puts it where the host pointer is), sets the
// limits to the current mode's virtual screen (as every later change of the
// BIOS video mode does, seen at the driver's next call) and the default arrow and text
// cursor. Returns -1 with a driver, 0 without.
int16_t ResetMouseDriver();
// Function 1: counter + 1, up to 0 (shown).
void ShowMouseDriverCursor();
// Function 2: counter - 1.
void HideMouseDriverCursor();
// Function 3: polls the backend, then gives the virtual position and returns
// the button bits. 0, 0 and 0 without a driver.
uint16_t ReadMouseDriver(int& x, int& y);
// Function 4: moves the cursor to (x, y), kept within the limits; the
// backend moves the host pointer along without reporting motion.
void SetMouseDriverPosition(int x, int y);
// Function 7: horizontal limits (swapped when given the wrong way round);
// the position is moved inside.
void SetMouseDriverXRange(int minX, int maxX);
// Function 8: vertical limits, as function 7.
void SetMouseDriverYRange(int minY, int maxY);
// Function 9: graphics cursor: hot spot and 32 mask words, the 16 of the
// screen mask first, then the 16 of the cursor mask.
void SetMouseDriverGraphicsCursor(int hotX, int hotY, const uint16_t* masks);
// Function 10: text cursor. Kind 0 is the software cursor with the two masks;
// the hardware kind (1) is not offered and the call is ignored.
void SetMouseDriverTextCursor(int kind, uint16_t screenMask, uint16_t cursorMask);

// True while the cursor is to be drawn: a driver and the counter at 0.
bool MouseCursorShown();
// Host motion from a backend, in virtual coordinates, kept within the limits.
void MoveMouseDriverTo(int x, int y);
// Host buttons from a backend: bit 0 left, bit 1 right; other bits are dropped.
void SetMouseDriverButtons(uint16_t buttons);

#endif
