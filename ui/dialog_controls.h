// The small controls of the info panel and of the graphics dialogs: radio
// buttons, check boxes, up/down toggles and one-line entry fields for
// numbers and names, each a PanelControl (ui/panel_control) with its
// rectangle, value and kind letter. They are built (drawn empty at once),
// drawn by kind and operated: a click flips a check box or toggle, selects a radio button and
// clears the others of its group, or runs the caret editor of an entry
// field. Also the context-help hand-over: the idle routines that turn F1
// into the help viewer on the text screen and back to the graphics screen.
#ifndef KALDO_UI_DIALOG_CONTROLS_H
#define KALDO_UI_DIALOG_CONTROLS_H

#include "ui/mouse_unit.h"
#include "ui/panel_control.h"

#include <cstdint>
#include <string>

// The caret of the field being edited.
struct CaretPlace {
    int16_t x;      // dialog_controls: screen x of the field's text
    int16_t y;      // dialog_controls: screen y of the field's text
    uint8_t column; // dialog_controls: 0 = before the first character
};

extern CaretPlace EditCaret; // dialog_controls: the caret EditTextControl shows; (0, 0, 0) at start

// Program start and tests: EditCaret (0, 0, 0).
void InitDialogControls();

// Builders: the record reset, its bounds and kind set, its empty look drawn.
// Radio button (x, y)-(x + 9, y + 9) drawn off; Text := group.
void InitRadioControl(PanelControl& control, int16_t x, int16_t y, const std::string& group);
// Check box (x, y)-(x + 9, y + 9) drawn off.
void InitCheckControl(PanelControl& control, int16_t x, int16_t y);
// Toggle (x, y)-(x + 27, y + 9) of kind 'X' or 'Y', its box drawn without text.
void InitToggleControl(PanelControl& control, int16_t x, int16_t y, char kind);
// Field (x, y)-(x + 8n + 10, y + 17) of kind 'N', 'T', 'J', 'K' or 'L', WidthChars := n; drawn
// as an empty field box.
void InitTextControl(PanelControl& control, int16_t x, int16_t y, uint8_t n, char kind);
// The empty look by kind: box or button off, the toggle's box, or a field's
// inside cleared white (x1 + 4, y1 + 3)-(x2 - 4, y2 - 3). The caller hides the mouse.
void DrawControlFrame(const PanelControl& control);
// The content by kind: the glyph of a box or button, the toggle's word, or a
// field's text at (x1 + 5, y1 + 5) in the 8x8 font in the current colour
// (the small stroked font at size 5 is set again after). Unknown kinds draw
// nothing. The caller hides the mouse.
void DrawControlValue(const PanelControl& control);
// Runs a click on the control, which is passed by value: the record never
// changes, the caller stores the returned value. Boxes, buttons and toggles
// flip (a radio button turns its group off) and answer "1" or "0" after the
// release; 'N' fields (from Value) and 'T' fields (from Text) run the caret
// editor and answer the edited text. Other kinds answer "" unchanged.
void OperateControl(PanelControl control, std::string& value, bool& changed);

// The caret editor of a one-line field: text at (x, y) in the 8x8 font,
// at most max characters, started from initial (shown selected, so that the
// first character typed replaces it). ENTER ends it, ESC ends it with the
// initial text back; a click outside the area ends it and is pushed back for
// the caller's next NextEvent. changed is true once anything was done to a
// non-empty text (ENTER on an untouched field counts). The idle routine is
// BlinkCaretIdle meanwhile and HelpKeyIdle afterwards.
void EditTextControl(const Rect& area, int16_t x, int16_t y, uint8_t max,
                     const std::string& initial, std::string& text, bool& changed);
// XORs the caret: a white line from (x + 8c - 1, y - 1) to (x + 8c - 1, y + 8)
// at EditCaret. The caller hides the mouse.
void DrawCaret();
// DrawCaret with the mouse hidden.
void FlashCaret();
// The idle routine of the caret editor: blinks the caret every 20 hundredths
// until a button is held or a key waits (leaving it shown), and serves F1 by
// context help.
void BlinkCaretIdle();
// Context help: the graphics screen kept, the help viewer run on the text
// screen at HelpTopic, then the graphics screen, its drawing state and its
// pixels back as they were.
void ShowContextHelp();
// The main loop's idle routine: one event taken; F1 opens context help,
// anything else is pushed back for the waiting NextEvent.
void HelpKeyIdle();
// Installs HelpKeyIdle as the idle hook.
void InstallHelpKeyIdle();

#endif
