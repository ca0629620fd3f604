// The info panel below the tool buttons: per edit mode the dialog controls
// of the first selected object's fields (numbers, texture and flat names,
// type names, radio buttons, check boxes, toggles) laid out in PanelControls
// with their captions, icons and the "Set" button, filled from the first
// selected object, and the change marks that show which field groups the
// user changed while two or more objects are selected. Editing the fields
// is the panel editor's; this unit lays out, fills and marks.
#ifndef KALDO_EDITOR_INFO_PANEL_H
#define KALDO_EDITOR_INFO_PANEL_H

#include "ui/mouse_unit.h"
#include "ui/panel_state.h"

constexpr int ChangeMarkFieldMax = 12; // controls with a change mark in one mode, at most

// The controls of one mode that carry a change mark; each stands for a field group.
struct ChangeMarkSet {
    int count;                        // info_panel: entries of controls in use, 0-12
    int controls[ChangeMarkFieldMax]; // info_panel: PanelControls places 1-25, increasing
};

extern Rect PanelApplyButton;   // info_panel: the "Set" button of the mode laid out last
extern Rect PanelTagButton;     // info_panel: the "N" button beside the tag field (L, S)
extern Rect PanelTypeHoverArea; // info_panel: the icon beside the type field (L, S, T)
extern Rect PanelTagHoverArea;  // info_panel: the icon beside the sector tag field (S)
// info_panel: [0] x, [1] y: the position field was changed since FillPanel
// (vertex and thing panels); a relative move moves only along these axes.
extern bool PanelPositionEdited[2];
// info_panel: per mode in "VLST" order: V none; L 1, 3-6, 8-14; S 1-7; T 1, 5, 6, 14, 19.
extern const ChangeMarkSet ChangeMarkFields[4];

// Program start and tests: the four rectangles zero, no position edited.
void InitInfoPanel();

// Layouts: each control of the mode built and drawn empty, with its captions,
// icons and buttons, at offsets from PanelRect's top left corner; the change
// mark places set. Called by the mode switch and "Wide Screen" after
// ClearPanel; the caller hides the mouse.
void LayoutVertexPanel();
void LayoutLinePanel();
void LayoutSectorPanel();
void LayoutThingPanel();
// The layout of mode 'V', 'L', 'S' or 'T'; nothing for another letter.
void LayoutModePanel(char mode);

// Loads the values of the first selected object of EditMode (in sector mode
// the first of SectorSelection) into the controls and draws them; with
// nothing selected only the empty frames. Clears every stored change mark
// and PanelPositionEdited.
// Nothing while PanelHidden. The caller hides the mouse.
void FillPanel();

// The empty frames of controls first..last (DrawControlFrame). The caller hides the mouse.
void DrawPanelControlRange(int first, int last);
// The empty frames of EditMode's controls: V 1-4, L 1-21, S 1-7, T 1-17 and 19-20.
void DrawPanelFrames();
// The values of the mode's controls (DrawControlValue): V 1-4, S 1-7, T 1-17
// and 19-20; L the five fields of each side of Selection's first line that
// exists and has a sector (none without a selected line), then 11-21. The
// caller hides the mouse.
void DrawVertexPanelValues();
void DrawSectorPanelValues();
void DrawThingPanelValues();
void DrawLinePanelValues();

// Stores the mark state in PanelControls[control] (1-25); when count >= 2
// also draws the mark, hiding the mouse around it.
void SetChangeMark(int control, bool on, int count);
// The marks of EditMode's ChangeMarkFields: with fewer than two selected
// objects (sectors in sector mode) their areas are filled light grey, which
// erases them; else each is drawn, off when clear is set and as stored
// otherwise. Nothing while PanelHidden or without a mode. Hides the mouse.
void ShowChangeMarks(bool clear);

#endif
