/*
 * Holds the screen geometry as plain globals, set at start-up and put back by InitLayoutState to
 * the same 640x480 values. The widths and heights are stored beside the rectangles, not derived
 * from them, so code that changes one must change the other.
 */
#include "ui/layout_state.h"

// The menu-bar titles at 640x480: title 1 holds the logo; each later one starts
// 4 pixels right of the one before.
static const Rect DefaultMenuTitleRects[MenuTitleCount + 1] = {
    {0, 0, 0, 0, 0},      {4, 3, 26, 23, 0},    {30, 3, 79, 23, 0},   {83, 3, 132, 23, 0},
    {136, 3, 204, 23, 0}, {208, 3, 260, 23, 0}, {264, 3, 326, 23, 0}, {330, 3, 388, 23, 0},
};
static const Rect DefaultPanelRect = {5, 118, 117, 474, 0};
static const Rect DefaultMapAreaRect = {124, 54, 634, 474, 0};

uint16_t ScreenMaxX = 639;
uint16_t ScreenMaxY = 479;
uint16_t InfoBarTop = 29;
Rect PanelRect = DefaultPanelRect;
Rect MenuTitleRects[MenuTitleCount + 1] = {
    DefaultMenuTitleRects[0], DefaultMenuTitleRects[1], DefaultMenuTitleRects[2],
    DefaultMenuTitleRects[3], DefaultMenuTitleRects[4], DefaultMenuTitleRects[5],
    DefaultMenuTitleRects[6], DefaultMenuTitleRects[7],
};
Rect MapAreaRect = DefaultMapAreaRect;
// Both edges count: 634 - 124 + 1 = 511, and below 474 - 54 + 1 = 421.
uint16_t MapAreaWidth = 511;
uint16_t MapAreaHeight = 421;

void InitLayoutState() {
    ScreenMaxX = 639;
    ScreenMaxY = 479;
    InfoBarTop = 29;
    PanelRect = DefaultPanelRect;
    // Runs to MenuTitleCount inclusive, as titles count from 1 and slot 0 is a blank filler.
    for (int i = 0; i <= MenuTitleCount; i++) {
        MenuTitleRects[i] = DefaultMenuTitleRects[i];
    }
    MapAreaRect = DefaultMapAreaRect;
    MapAreaWidth = 511;
    MapAreaHeight = 421;
}
