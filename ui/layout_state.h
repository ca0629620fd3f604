// Where the editor screen's parts stand, as far as the toolkit's drawing
// steps need it: the screen's last column and row, the info bar, the info
// panel, the menu-bar titles and the map window that dialogs centre on. The
// editor's screen layout computes them once the graphics screen is started;
// until then they hold the values of a 640x480 screen. They live down here
// because the toolkit draws at them.
#ifndef KALDO_UI_LAYOUT_STATE_H
#define KALDO_UI_LAYOUT_STATE_H

#include "ui/mouse_unit.h"

#include <cstdint>

constexpr int MenuTitleCount = 7; // titles of the menu bar: 1 the logo, 2-7 the menus

extern uint16_t ScreenMaxX; // layout_state: the graphics screen's last column; 639
extern uint16_t ScreenMaxY; // layout_state: the graphics screen's last row; 479
extern uint16_t InfoBarTop; // layout_state: top row of the info bar; 29
extern Rect PanelRect;      // layout_state: the info panel, edges inclusive; 5,118-117,474
extern Rect MenuTitleRects[MenuTitleCount + 1]; // layout_state: 1-7, the menu-bar titles, y 3-23
extern Rect MapAreaRect;       // layout_state: the map window, edges inclusive; 124,54-634,474
extern uint16_t MapAreaWidth;  // layout_state: MapAreaRect.x2 - x1 + 1; 511
extern uint16_t MapAreaHeight; // layout_state: MapAreaRect.y2 - y1 + 1; 421

// The values of a 640x480 screen with the panel shown. Program start and tests.
void InitLayoutState();

#endif
