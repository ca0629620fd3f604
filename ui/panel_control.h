// The record of one small control of the info panel or of a graphics dialog
// (its rectangle, value and kind letter) and its hit tests: what the controls
// (ui/dialog_controls) and the info panel's state (ui/panel_state) both hold.
#ifndef KALDO_UI_PANEL_CONTROL_H
#define KALDO_UI_PANEL_CONTROL_H

#include "ui/mouse_unit.h"

#include <cstdint>
#include <string>

// Kind letters of PanelControl.
constexpr char CheckControlKind = 'G';      // check box, 10 x 10
constexpr char RadioControlKind = 'R';      // radio button, 10 x 10
constexpr char ToggleControlKind = 'X';     // up/down toggle, 28 x 10: "down" while Value is not 0
constexpr char InvertedToggleKind = 'Y';    // up/down toggle: " up " while Value is not 0
constexpr char NumberControlKind = 'N';     // number field
constexpr char NameControlKind = 'T';       // texture or flat name field
constexpr char SectorTypeControlKind = 'J'; // the sector type's description, shown only
constexpr char ThingTypeControlKind = 'K';  // the thing type's name, shown only
constexpr char LineTypeControlKind = 'L';   // the line type's short name, shown only

// One control of the info panel or of a dialog. Captions are drawn beside it by the caller.
struct PanelControl {
    Rect Bounds;        // panel_control: the control's area in screen pixels, edges inclusive
    uint8_t WidthChars; // panel_control: a field's width in characters, also its longest text
    int16_t MarkX;      // panel_control: left edge of the 10 x 10 change mark
    int16_t MarkY;      // panel_control: top edge of the change mark
    uint8_t Marked;     // panel_control: 1 while the change mark is set (kept by the info panel)
    int16_t Value;      // panel_control: an 'N' field's number, or 1/0 of a box, button or toggle
    std::string Text;   // panel_control: a 'T' field's name (at most 8 characters); for 'R' the
                        // PanelControls places (1-25, one char each, a 0 ends) of the other
                        // buttons of its group, at most 8
    char Kind;          // panel_control: one of the kind letters above
};

// Where the control's change mark is drawn.
void SetChangeMarkPosition(PanelControl& control, int16_t x, int16_t y);
// True when the point lies in the control's bounds, edges included.
bool ControlHit(ScreenPoint point, const PanelControl& control);
// True when the point lies in the change mark (MarkX, MarkY)-(MarkX + 9, MarkY + 9).
bool ChangeMarkHit(ScreenPoint point, const PanelControl& control);

#endif
