/*
 * Draws framed windows on the graphics screen and runs small modal loops on top of them.
 * DrawDialogFrame fixes the window's corners, and the text and buttons are then placed from those
 * corners, so the frame has to come first. The message and question boxes draw with the mouse
 * hidden, show it again, and then take events until a key or a click settles the answer. Both
 * leave their window on the screen, and ReportError adds the saving and restoring around a message
 * box.
 */
#include "ui/message_boxes.h"

#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"
#include "ui/saved_regions.h"

#include <algorithm>

std::vector<std::string> MessageLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // "a||b": the empty piece between the two bars is a line of its own.
        lines.push_back(text.substr(start, end - start));
        // Stepping past the bar ends the loop after the last piece: "a|" gives start 2 at size 2,
        // so one line. An empty text gives no lines at all.
        start = end + 1;
    }
    return lines;
}

void DrawDialogFrame(const std::string& title, int width, int height, bool at_corner, uint16_t& x1,
                     uint16_t& y1, uint16_t& x2, uint16_t& y2) {
    SetGraphColour(0);
    if (at_corner) {
        // The cast wraps modulo 65536, so a negative offset still works: -5 arrives as 65531, and
        // with a map edge at 100 the sum 65631 becomes 95.
        x1 = uint16_t(x1 + MapAreaRect.x1);
        y1 = uint16_t(y1 + MapAreaRect.y1);
    } else {
        // A window wider (or taller) than the screen starts at its edge
        // rather than wrapping round to the far side of the coordinates.
        x1 = uint16_t(std::max(0, (MapAreaRect.x1 + MapAreaRect.x2) / 2 - width / 2));
        // The corners are x1 and x1 + width: with map edges 0 and 639 and a width of 200, x1 is
        // 319 - 100 = 219 and x2 is 419.
        y1 = uint16_t(std::max(0, (MapAreaRect.y1 + MapAreaRect.y2) / 2 - height / 2));
    }
    x2 = uint16_t(x1 + width);
    y2 = uint16_t(y1 + height);
    if (SaveBackgroundFlag) {
        // This must run before the first drawing call below, or the saved region would already
        // hold parts of the window.
        SaveScreenRegion(x1 - 1, y1 - 1, x2 + 1, y2 + 1);
    }
    GraphRectangle(x1 - 1, y1 - 1, x2 + 1, y2 + 1);
    // The fill colour is shared drawing state, so the caller's value is kept and put back after
    // the panel is filled.
    int fill = GraphFillColour();
    SetGraphFillColour(7);
    GraphBar(x1, y1, x2, y2);
    SetGraphFillColour(fill);
    DrawRaisedFrame(x1, y1, x2, y2);
    DrawSunkenFrame(x1 + 3, y1 + 3, x2 - 3, y1 + 21);
    DrawGlyphText((x1 + x2) / 2 - GlyphTextWidth(title) / 2, y1 + 7, title);
    SetGraphColour(0);
}

// Line i (from 1) of a message, centred in the window.
static void DrawMessageLines(const std::vector<std::string>& lines, uint16_t x1, uint16_t y1,
                             uint16_t x2) {
    for (size_t i = 0; i < lines.size(); i++) {
        int y = y1 + 18 + 17 * int(i + 1);
        DrawGlyphText((x1 + x2) / 2 - GlyphTextWidth(lines[i]) / 2, y, lines[i]);
    }
}

// Gives 0 when there are no lines, so the callers' other widths then decide the window size.
static int WidestLine(const std::vector<std::string>& lines) {
    int width = 0;
    for (const std::string& line : lines) {
        width = std::max(width, int(GlyphTextWidth(line)));
    }
    return width;
}

void DrawMessageWindow(const std::string& title, const std::string& text, int extra, bool at_corner,
                       uint16_t& x1, uint16_t& y1, uint16_t& x2, uint16_t& y2) {
    std::vector<std::string> lines = MessageLines(text);
    int width = std::max(int(GlyphTextWidth(title)), WidestLine(lines));
    HideMouse();
    // The 30 extra pixels leave 15 on each side of the widest text. With two lines and an extra of
    // 30 the height is 30 + 28 + 45 = 103.
    DrawDialogFrame(title, width + 30, extra + 14 * int(lines.size()) + 45, at_corner, x1, y1, x2,
                    y2);
    DrawMessageLines(lines, x1, y1, x2);
    ShowMouse();
}

// A raised button on rect with its label at (x1 + 8, y1 + 5).
static void DrawRaisedButton(const Rect& rect, const std::string& label) {
    DrawRaisedFrameRect(rect);
    DrawButtonOutline(rect);
    DrawGlyphText(rect.x1 + 8, rect.y1 + 5, label);
}

// Does not touch the mouse cursor, so the caller keeps it hidden while drawing. A label 40 wide at
// x = 100 gives edges 100 and 155, with the text starting at 108.
void DrawButton(const std::string& label, int x, int y, Rect& rect) {
    int width = GlyphTextWidth(label);
    MakeRect(rect, uint16_t(x), uint16_t(y), uint16_t(x + width + 15), uint16_t(y + 20));
    DrawRaisedButton(rect, label);
}

void DrawButtonPair(const std::string& label1, const std::string& label2, int x, int y,
                    int right_margin, int bottom_margin, int gap, Rect& rect1, Rect& rect2) {
    int width1 = GlyphTextWidth(label1);
    int width2 = GlyphTextWidth(label2);
    MakeRect(rect1, uint16_t(x - right_margin - width1 - 16), uint16_t(y - bottom_margin - 20),
             uint16_t(x - right_margin), uint16_t(y - bottom_margin));
    // Measured from the first button's left edge, so rect1 must be set before. With x 600, margin
    // 10, gap 10 and labels 40 and 30 wide, rect1 spans 534-590 and rect2 478-524.
    MakeRect(rect2, uint16_t(rect1.x1 - gap - width2 - 16), rect1.y1, uint16_t(rect1.x1 - gap),
             rect1.y2);
    DrawRaisedButton(rect1, label1);
    DrawRaisedButton(rect2, label2);
}

// The cursor is hidden only around the two frame drawings and stays visible during the wait. Only
// the frame is redrawn; the label is left alone.
void PressButton(const Rect& rect) {
    HideMouse();
    DrawSunkenFrameRect(rect);
    ShowMouse();
    WaitButtonsReleased();
    HideMouse();
    DrawRaisedFrameRect(rect);
    ShowMouse();
}

void ShowMessageBox(const std::string& title, const std::string& text, const std::string& label) {
    // DrawMessageWindow makes its own hide and show pair inside this one. The driver counts them,
    // so the cursor stays hidden until the button is drawn too; each hide needs its show.
    HideMouse();
    uint16_t x1 = 0;
    uint16_t y1 = 0;
    uint16_t x2 = 0;
    uint16_t y2 = 0;
    DrawMessageWindow(title, text, 30, false, x1, y1, x2, y2);
    int centre = (x1 + x2) / 2;
    int width = GlyphTextWidth(label);
    Rect button;
    // The extra 30 rows asked for above make room for this button. At centre 320 a label 40 wide
    // gives 292-348, leaving 8 pixels on either side of the text.
    MakeRect(button, uint16_t(centre - width / 2 - 8), uint16_t(y2 - 30),
             uint16_t(centre + width / 2 + 8), uint16_t(y2 - 10));
    DrawRaisedButton(button, label);
    ShowMouse();
    while (true) {
        InputEvent event = NextEvent();
        if (event == "ENTER" || event == "ESC") {
            return;
        }
        if (event == "MLeft" && MouseInRect(button)) {
            // Returns only once the mouse button is up, so the caller does not start with the
            // click still held.
            PressButton(button);
            return;
        }
    }
}

void ReportError(const std::string& title, const std::string& text, const std::string& label) {
    // The request has to precede the box, because DrawDialogFrame does the saving while it draws
    // the window.
    RequestBackgroundSave();
    ShowMessageBox(title, text, label);
    RestoreBackground();
}

// Compares without regard to case. The length test keeps key names out: "ENTER" must not match a
// label such as "Exit" by its first letter. An empty label matches nothing.
static bool SameLetter(const InputEvent& event, const std::string& label) {
    return event.size() == 1 && !label.empty() &&
           UpperCaseChar(event[0]) == UpperCaseChar(label[0]);
}

bool AskQuestion(const std::string& title, const std::string& text, const std::string& no_label,
                 const std::string& yes_label, bool at_corner, int x, int y) {
    std::string no = no_label;
    bool beside_yes = !no.empty() && no[0] == '>';
    if (beside_yes) {
        // The marker is removed before the label is measured, drawn or compared, so the shortcut
        // is the letter after it.
        no.erase(0, 1);
    }
    std::vector<std::string> lines = MessageLines(text);
    int no_width = GlyphTextWidth(no);
    int yes_width = GlyphTextWidth(yes_label);
    // 52 is 16 pixels of padding for each button plus the 20 between them. Labels 20 and 30 wide
    // need 102, so the window is at least 132 wide, and a no button beside yes then starts exactly
    // at x1 + 15.
    int width = std::max(WidestLine(lines), no_width + yes_width + 52);
    HideMouse();
    uint16_t x1 = uint16_t(at_corner ? x : 0);
    uint16_t y1 = uint16_t(at_corner ? y : 0);
    uint16_t x2 = 0;
    uint16_t y2 = 0;
    DrawDialogFrame(title, width + 30, 14 * int(lines.size()) + 80, at_corner, x1, y1, x2, y2);
    DrawMessageLines(lines, x1, y1, x2);
    Rect yes;
    MakeRect(yes, uint16_t(x2 - 15 - yes_width - 16), uint16_t(y2 - 30), uint16_t(x2 - 15),
             uint16_t(y2 - 10));
    Rect no_button;
    if (beside_yes) {
        MakeRect(no_button, uint16_t(yes.x1 - 20 - no_width - 16), uint16_t(y2 - 30),
                 uint16_t(yes.x1 - 20), uint16_t(y2 - 10));
    } else {
        MakeRect(no_button, uint16_t(x1 + 15), uint16_t(y2 - 30), uint16_t(x1 + 15 + no_width + 16),
                 uint16_t(y2 - 10));
    }
    DrawRaisedButton(yes, yes_label);
    DrawRaisedButton(no_button, no);
    ShowMouse();
    while (true) {
        InputEvent event = NextEvent();
        // Yes is tested first, so when both labels begin with the same letter that key answers
        // yes.
        if (event == "ENTER" || SameLetter(event, yes_label)) {
            return true;
        }
        if (event == "ESC" || SameLetter(event, no)) {
            return false;
        }
        if (event == "MLeft" && MouseInRect(yes)) {
            PressButton(yes);
            return true;
        }
        if (event == "MLeft" && MouseInRect(no_button)) {
            PressButton(no_button);
            return false;
        }
    }
}
