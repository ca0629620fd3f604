// Where everything stands on the editor's 640x480 screen: the menu bar, the
// info bar with its status, grid and coordinates boxes, the column of seven
// tool buttons over the info panel, and the map window that takes the rest.
// The rectangles are computed once when the graphics screen starts and only
// the "Wide Screen" switch moves the map window's left edge afterwards. The
// unit also draws the frame and writes an object's one-line status text.
//
// The values the toolkit draws at (ScreenMaxX, ScreenMaxY, InfoBarTop,
// PanelRect, MenuTitleRects, MapAreaRect, MapAreaWidth, MapAreaHeight) live
// in ui/layout_state; this unit fills them.
#ifndef KALDO_EDITOR_SCREEN_LAYOUT_H
#define KALDO_EDITOR_SCREEN_LAYOUT_H

#include "ui/layout_state.h"
#include "ui/mouse_unit.h"

#include <cstdint>
#include <string>

constexpr int IconSize = 25;          // pixels of a tool-button picture, square
constexpr int ToolButtonCount = 7;    // 1-4 the edit modes, 5 check, 6 align, 7 play
extern const char* const ModeLetters; // "VLST": the edit modes in tool-button order

extern uint16_t PanelWidth;        // screen_layout: 4 * IconSize + 17 = 117
extern uint16_t InfoBarBottom;     // screen_layout: InfoBarTop + 20 = 49
extern uint16_t MapAreaHalfWidth;  // screen_layout: MapAreaWidth div 2; 255 (315 wide)
extern uint16_t MapAreaHalfHeight; // screen_layout: MapAreaHeight div 2; 210
extern Rect ToolBoxRect;           // screen_layout: around the seven buttons; 5,54-117,110
extern Rect
    ToolButtonRects[ToolButtonCount + 1]; // screen_layout: 1-7, 27 pixels square; [0] unused
extern bool PanelHidden; // screen_layout: "Wide Screen": the map window covers the button
                         // column and the panel (MapAreaRect.x1 = 5); off at start
extern char EditMode;    // screen_layout: 'V', 'L', 'S', 'T'; 'N' no mode (start, loading,
                         // shutdown); 'W' or 'Q' while the right button pans

// Program start and tests: the values of a 640x480 screen with the panel
// shown (also resets ui/layout_state), PanelHidden off, EditMode 'N'.
void InitScreenLayout();

// Start-up, once: starts the graphics screen, reads its maximum coordinates,
// computes every rectangle from them and IconSize, and draws the frame.
void ComputeScreenLayout();
// The whole frame around the map window: grey fill, sunken frames, the tool
// buttons raised (all released), the panel's frame, the menu titles with the
// logo and captions, the three info-bar boxes. Leaves the map window alone;
// while PanelHidden the button column and panel are the map's and are left
// out. Start-up and the pickers after a picture view. The mouse is the caller's.
void DrawScreenFrame();
// Tool button k (1-7) released (raised, its normal picture) or pressed
// (sunken; buttons 1-4 then show pictures 5-8). The mode switch, the main
// loop's tool buttons. The caller hides the mouse.
void DrawToolButton(int k, bool pressed);
// The layout half of "Wide Screen" (editor/wide_screen): PanelHidden set,
// MapAreaRect.x1 moved to 5 (hidden) or PanelWidth + 7 and the map window's
// edge drawn; showing also draws the button column with EditMode's button
// pressed and the panel's empty frame. The caller hides the mouse and draws
// the map and the panel's contents.
void SetPanelHidden(bool hidden);

// The status line text of one map record by mode letter ('V' Vertex, 'L'
// LineDef, 'S' Sector, 'T' Thing, passed as the record's address); "" for
// another letter or nullptr.
std::string ObjectStatusText(char mode, const void* object);
// Clears the status box and writes ObjectStatusText there; hides and shows the mouse.
void ShowObjectStatus(char mode, const void* object);
// The same with the mouse left to the caller, who hides it: the hover highlight.
void WriteObjectStatus(char mode, const void* object);

#endif
