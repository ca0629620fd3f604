// The "Wide Screen" switch: the map window takes over the column of tool
// buttons and the info panel, or gives them back. The layout's part is
// screen_layout's SetPanelHidden; this unit keeps the view under the mouse
// and draws what the switch changes.
#ifndef KALDO_EDITOR_WIDE_SCREEN_H
#define KALDO_EDITOR_WIDE_SCREEN_H

// "Wide Screen" (key W, View menu): hides or shows the button column and panel,
// moving MapAreaRect.x1 between PanelWidth + 7 and 5; the view centre stays.
// Showing the panel lays out EditMode's panel, fills it and clears the marks.
// Hides and shows the mouse itself.
void TogglePanel();

#endif
