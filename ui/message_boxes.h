// The editor's modal boxes on the graphics screen: the dialog window every
// graphics dialog is drawn in (a light grey raised panel with a sunken title
// bar), the message box with one button, the question box with two, and the
// button drawing the dialogs share. Texts are in the editor's bitmap font;
// message texts separate their lines with "|". A dialog window is placed
// centred on the map window or at an offset from its top left corner.
#ifndef KALDO_UI_MESSAGE_BOXES_H
#define KALDO_UI_MESSAGE_BOXES_H

#include "ui/mouse_unit.h"

#include <cstdint>
#include <string>
#include <vector>

// The lines of a "|"-separated message: a "|" at the very end adds no empty
// line, two in a row give one. Used by the boxes and the dialogs that size to a text.
std::vector<std::string> MessageLines(const std::string& text);

// Places and draws a dialog window of the inner size width x height:
// centred on the map window, or, at corner, with x1, y1 given as offsets from
// its top left corner (a centred window larger than the screen starts at
// its left or top edge). Returns the corners in x1, y1, x2, y2. When
// SaveBackgroundFlag is on, the screen under the window and its one-pixel
// black edge is saved first. Colour black afterwards.
void DrawDialogFrame(const std::string& title, int width, int height, bool at_corner, uint16_t& x1,
                     uint16_t& y1, uint16_t& x2, uint16_t& y2);
// A dialog window sized to the title and the text's lines (plus extra
// rows), with the lines drawn centred in it.
void DrawMessageWindow(const std::string& title, const std::string& text, int extra, bool at_corner,
                       uint16_t& x1, uint16_t& y1, uint16_t& x2, uint16_t& y2);
// A raised button with its top left corner at (x, y), sized to the label; its rectangle in rect.
void DrawButton(const std::string& label, int x, int y, Rect& rect);
// Two raised buttons in the bottom right corner (x, y) of a dialog, with the
// margins to that corner and the gap between them: label 1 at the right.
void DrawButtonPair(const std::string& label1, const std::string& label2, int x, int y,
                    int right_margin, int bottom_margin, int gap, Rect& rect1, Rect& rect2);
// A click on the button: drawn sunken until the mouse button is released,
// then raised again. The boxes and the editor's dialogs.
void PressButton(const Rect& rect);
// A modal box with one button, ended by ENTER, ESC or a click on the button;
// the box is left on the screen for the caller to put the background back.
void ShowMessageBox(const std::string& title, const std::string& text, const std::string& label);
// ShowMessageBox with the screen under it put back afterwards.
void ReportError(const std::string& title, const std::string& text, const std::string& label);
// A modal box with a no and a yes button; true for yes (ENTER, the yes
// label's first letter, a click on yes), false for no (ESC, the no label's
// first letter, a click on no). A no label beginning with ">" puts the no
// button beside the yes button. At corner, x and y are the offsets from the
// map window's corner. The box is left on the screen.
bool AskQuestion(const std::string& title, const std::string& text, const std::string& no_label,
                 const std::string& yes_label, bool at_corner, int x, int y);

#endif
