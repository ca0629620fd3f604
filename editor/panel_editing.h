// Editing in the info panel: a left click on a field while objects are
// selected types a number, opens the picker of a name or type, flips a check
// box, radio button or toggle, or drags a texture or flat name onto another
// field; SHIFT with the click resets a name, type or tag. Each accepted change
// sets its field group's change mark, and nothing reaches the level until
// "Set" writes the marked groups to every selected object (the vertex panel,
// which has no marks, writes its position). Holding the button on the icon
// beside a type field, or the sector tag field, shows a description.
//
// Typed values are held to their fields' ranges: x and y -32000 ... 32000,
// heights -9000 ... 9000, light 0 ... 255, tags -9999 ... 9999, offsets
// -255 ... 255. A "Move relative" position moves only along the axes whose
// field the user changed since the panel was filled.
#ifndef KALDO_EDITOR_PANEL_EDITING_H
#define KALDO_EDITOR_PANEL_EDITING_H

#include <cstdint>
#include <string>

// The main loop's left click inside the panel while the selection is not
// empty: the editor of EditMode's panel with the mouse position.
void EditPanelFieldAtMouse();
// The editor of each panel for a click at (x, y); each pushes its help topic
// ("editv", "editl", "edits", "editt") while it runs. A click that hits no
// control does nothing.
void EditVertexPanelField(int x, int y);
void EditLinePanelField(int x, int y);
void EditSectorPanelField(int x, int y);
void EditThingPanelField(int x, int y);

// Stores a field's edited text: false, with the field drawn again with its
// old value, when the text is not a whole number, begins with the ESC
// character or lies outside min ... max; else the value is stored (a radio
// button turns the others of its group off) and the result is true.
bool StorePanelNumber(int control, const std::string& text, int min, int max);

// The writes of "Set", each one group to every selected object (sectors:
// every sector of SectorSelection). axis 0 is x, 1 is y. The groups are the
// change-mark controls of the mode (line 1, 3-6, 8-14; sector 1-7; thing 1,
// 5, 6, 14, 19). A move that would bring any selected object's coordinate
// to 30000 or more in magnitude leaves that axis of the whole selection
// where it was: ApplyVertexPosition then returns false (the caller sounds
// the error tone once for the two axes), ApplyThingField sounds it itself.
bool ApplyVertexPosition(int axis);
void ApplyLineField(int group);
void ApplySectorField(int group);
void ApplyThingField(int group);

// The drag of a name field's text: true when the click became a drag (the
// name then went to the field it was dropped on, if any, and text is
// emptied); false when the button came up without a move. lineMode: the
// line panel's texture fields, else the sector panel's flat fields.
bool DragTextureName(int control, std::string& text, bool lineMode);
// The XOR frame of a dragged name, its top left corner at (x, y), the size
// of the text area of a name field of control's width.
void DrawDragFrame(int control, int x, int y);

#endif
