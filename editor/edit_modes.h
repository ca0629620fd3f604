// The four edit modes (vertices, lines, sectors, things) and the commands
// that act on the selection as a whole. Each mode keeps its own selection
// while another one is active (line and sector mode share one); switching
// changes the tool buttons, the info panel, the Object, Tools, Prefab and
// View menus, the help topic and the novice instruction. Also: delete,
// clear, goto, step, the things of the selected sectors, centring on a line
// or sector, panning with the right button, the vertex at a pixel and the
// menu title under the mouse.
#ifndef KALDO_EDITOR_EDIT_MODES_H
#define KALDO_EDITOR_EDIT_MODES_H

#include "level/level_store.h"
#include "ui/mouse_unit.h"

#include <cstdint>

extern bool HoverHintPending; // edit_modes: the goto prompt must be written again when the
                              // mouse next leaves the map window; on while it was inside
extern bool DragGuides;       // edit_modes: drags draw their guide lines; on at start

// Start-up and tests: HoverHintPending on, DragGuides on. EditMode itself is
// the screen layout's ('N' at start).
void InitEditModes();

// Switches to mode 'V', 'L', 'S', 'T' or 'N' (no mode): parks the old mode's
// selection and takes the new one's, moves the menus, the tool buttons, the
// help topic, the panel and the novice text, and redraws the map. Nothing
// when the mode is the current one. Start-up, the main loop, the file
// commands, paste and the level checker.
void SetEditMode(char mode);

// SetEditMode without drawing the map: for a caller that moves the view and
// redraws the map and selection itself right after, before anything reads
// input (the level checker's questions), so the map is drawn once. The tool
// buttons, panel, menus, help topic and goto prompt change as in SetEditMode.
void SwitchEditModeForRedraw(char mode);

// Deletes the selected objects of mode; withStructure also deletes the
// vertices (line and sector mode) and lines (sector mode) that nothing
// outside the selection uses. Empties the selection; the caller redraws,
// refills the panel and marks the level modified. The main loop, the Object
// menu and Cut.
void DeleteSelection(char mode, bool withStructure);

// BACKSPACE and the "Unselect" corner: removes the highlight, empties the
// selection (and the sector selection in sector mode), refills the panel.
void ClearSelection();

// The number of selected objects of the edit mode: sectors in sector mode.
uint16_t SelectedObjectCount();

// The goto box of the info bar: asks for a number and selects that object,
// centring the view on it; keepSelection (SHIFT held) adds to the selection.
// A number past the count gives a box; cancel does nothing.
void GotoObject(bool keepSelection);

// TAB (+1) and SHIFT-TAB (-1): selects the object numbered one past (before)
// the first selected one, wrapping, and moves the view only when it is off
// the map window. A click tone with nothing selected.
void StepSelection(int delta);

// Sector mode "C": the things inside the selected sectors become the thing
// selection, and thing mode is entered.
void SelectThingsInSelectedSectors();

// The view centre only (the caller redraws): the line's midpoint, or the
// middle of the box of the start vertices of the sector's lines (unchanged
// when no line has a side in it).
void CenterOnLine(const LineDef* line);
void CenterOnSector(const Sector* sector);

// Pans the view while the right button is held (main loop, creation modes,
// tools), drawing lines only; the mouse ends where the hand moved it. Stops
// at +-30000 with a click tone.
void DragPan();

// The first vertex (list order) drawn on the same pixel as map point (x, y):
// true with it, or false with nullptr. The creation modes.
bool VertexAtScreenPoint(int16_t x, int16_t y, Vertex*& vertex);

// The menu-bar title 1-7 whose rectangle holds the point (edges included); 0 for none.
int MenuTitleAt(ScreenPoint point);

// Clears the status box and writes the edit mode's goto prompt ("[GOTO Line
// #]"); the mode switch and the main loop when the mouse leaves the map. The
// caller hides the mouse.
void WriteGotoPrompt();

// RedrawMapAndSelection, then the info panel filled from the selection with
// its change marks: after a command that chose new objects.
void RedrawMapSelectionAndPanel();

// Puts the Grid Size and Snap Size submenus' check marks on the items equal
// to GridSize and SnapSize (none when a size is not one of the five), and
// the "Use Grid" and "Use Snap" marks on UseGrid and UseSnap.
void UpdateGridMenuChecks();

#endif
