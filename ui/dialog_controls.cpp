/*
 * Draws small form controls by their kind letter, turns a click on one into a new value, and runs
 * a one-line text editor for fields. OperateControl hands number and name fields to
 * EditTextControl, whose loop gives each event to a key or a mouse handler until one of them ends
 * it. These handlers share EditCaret with the blinking idle routine. The caret is drawn by XOR, so
 * each of them must find it visible and leave it visible. F1 is served from the idle hook: by
 * BlinkCaretIdle during editing, by HelpKeyIdle afterwards.
 */
#include "ui/dialog_controls.h"

#include "level/type_tables.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/help_viewer.h"
#include "ui/input_events.h"
#include "ui/panel_state.h"
#include "ui/saved_regions.h"
#include "ui/text_screen.h"

#include <algorithm>

CaretPlace EditCaret = {0, 0, 0};

void InitDialogControls() {
    EditCaret = {0, 0, 0};
}

// The record reset with its bounds and kind.
static void ResetControl(PanelControl& control, int x1, int y1, int x2, int y2, char kind) {
    // Value, Text and WidthChars go back to their defaults too, so a builder sets its own only
    // after this call.
    control = PanelControl{};
    MakeRect(control.Bounds, uint16_t(x1), uint16_t(y1), uint16_t(x2), uint16_t(y2));
    control.Kind = kind;
}

void InitRadioControl(PanelControl& control, int16_t x, int16_t y, const std::string& group) {
    ResetControl(control, x, y, x + 9, y + 9, RadioControlKind);
    // Each character is the number of an entry in PanelControls. OperateControl reads at most
    // eight of them, so a longer group is cut here.
    control.Text = group.substr(0, 8);
    DrawRadioButton(x, y, false);
}

void InitCheckControl(PanelControl& control, int16_t x, int16_t y) {
    ResetControl(control, x, y, x + 9, y + 9, CheckControlKind);
    DrawCheckBox(x, y, false);
}

void InitToggleControl(PanelControl& control, int16_t x, int16_t y, char kind) {
    ResetControl(control, x, y, x + 27, y + 9, kind);
    DrawToggleFrame(x, y);
}

void InitTextControl(PanelControl& control, int16_t x, int16_t y, uint8_t n, char kind) {
    // With n = 13 the box ends at x + 114. Thirteen 8-pixel characters starting at x + 5 end at x
    // + 108, within the white inside that ends at x + 110.
    ResetControl(control, x, y, x + 8 * n + 10, y + 17, kind);
    control.WidthChars = n;
    DrawFieldBox(control.Bounds);
}

// All five kinds are drawn as fields, but only the number and name kinds open the editor in
// OperateControl.
static bool IsTextKind(char kind) {
    return kind == NumberControlKind || kind == NameControlKind || kind == SectorTypeControlKind ||
           kind == ThingTypeControlKind || kind == LineTypeControlKind;
}

static void WhiteBar(int x1, int y1, int x2, int y2) {
    SetGraphFillColour(WhiteColour);
    GraphBar(x1, y1, x2, y2);
}

void DrawControlFrame(const PanelControl& control) {
    const Rect& b = control.Bounds;
    switch (control.Kind) {
    case CheckControlKind:
        DrawCheckBox(int16_t(b.x1), int16_t(b.y1), false);
        break;
    case RadioControlKind:
        DrawRadioButton(int16_t(b.x1), int16_t(b.y1), false);
        break;
    case ToggleControlKind:
    case InvertedToggleKind:
        DrawToggleFrame(int16_t(b.x1), int16_t(b.y1));
        break;
    default:
        if (IsTextKind(control.Kind)) {
            // Stays inside the border, so the old text goes and the box remains. DrawControlValue
            // clears nothing itself, so a field whose text changes needs this first.
            WhiteBar(b.x1 + 4, b.y1 + 3, b.x2 - 4, b.y2 - 3);
        }
        break;
    }
}

// A name as a field shows it: the NUL padding of 8-character names left out.
static std::string ShownName(const std::string& name) {
    return name.substr(0, name.find('\0'));
}

// What a text kind's field shows.
static std::string ControlText(const PanelControl& control) {
    switch (control.Kind) {
    case NumberControlKind:
        return IntToText(control.Value);
    case NameControlKind:
        return ShownName(control.Text);
    case SectorTypeControlKind:
        // The sector, thing and line type kinds take their text from the current type globals, not
        // from the control's own Value or Text.
        return CurrentSectorTypeText.substr(0, 6);
    case ThingTypeControlKind: {
        // Index 0 stands for no type and shows nothing, as does an index beyond the table.
        if (CurrentThingTypeIndex < 1 || CurrentThingTypeIndex >= int(ThingTypeTable.size())) {
            return "";
        }
        std::string name = ThingTypeTable[CurrentThingTypeIndex].name;
        // The dash goes before the cut to 12 characters, so it takes no room: "-LAMP" shows as
        // "LAMP".
        if (!name.empty() && name[0] == '-') {
            name.erase(0, 1);
        }
        return name.substr(0, 12);
    }
    case LineTypeControlKind: {
        if (CurrentLineTypeIndex < 1 || CurrentLineTypeIndex > LineTypeCapacity) {
            return "";
        }
        const std::string& description = LineTypeTable[CurrentLineTypeIndex].description;
        // Unlike a thing name, a description with a leading dash is shown as the dash alone.
        if (!description.empty() && description[0] == '-') {
            return "-";
        }
        return description.substr(0, 4);
    }
    default:
        return "";
    }
}

void DrawControlValue(const PanelControl& control) {
    const Rect& b = control.Bounds;
    switch (control.Kind) {
    case CheckControlKind:
        DrawCheckBox(int16_t(b.x1), int16_t(b.y1), control.Value != 0);
        break;
    case RadioControlKind:
        DrawRadioButton(int16_t(b.x1), int16_t(b.y1), control.Value != 0);
        break;
    case ToggleControlKind:
        DrawUpDownToggle(int16_t(b.x1), int16_t(b.y1), control.Value != 0);
        break;
    case InvertedToggleKind:
        DrawUpDownToggle(int16_t(b.x1), int16_t(b.y1), control.Value == 0);
        break;
    default:
        if (IsTextKind(control.Kind)) {
            SetGraphTextStyle(DefaultFont, 1);
            GraphText(b.x1 + 5, b.y1 + 5, ControlText(control));
            SetGraphTextStyle(SmallFont, 5);
        }
        break;
    }
}

// "1" or "0" for the control's on/off value.
static std::string OnOffText(const PanelControl& control) {
    return control.Value != 0 ? "1" : "0";
}

void OperateControl(PanelControl control, std::string& value, bool& changed) {
    const Rect& b = control.Bounds;
    value = "";
    changed = false;
    switch (control.Kind) {
    case CheckControlKind:
        value = control.Value != 0 ? "0" : "1";
        HideMouse();
        DrawCheckBox(int16_t(b.x1), int16_t(b.y1), value == "1");
        ShowMouse();
        changed = true;
        WaitButtonsReleased();
        break;
    case RadioControlKind:
        value = OnOffText(control);
        // A button that is already on is not redrawn and its group is left alone, yet it still
        // answers "1" with changed set.
        if (value == "0") {
            HideMouse();
            // A NUL ends the group early. The clicked button may be listed in its own group, so it
            // is drawn on only after this loop has drawn the members off.
            for (size_t i = 0; i < control.Text.size() && i < 8 && control.Text[i] != '\0'; i++) {
                int place = uint8_t(control.Text[i]);
                if (place <= PanelControlCapacity) {
                    const Rect& member = PanelControls[place].Bounds;
                    DrawRadioButton(int16_t(member.x1), int16_t(member.y1), false);
                }
            }
            DrawRadioButton(int16_t(b.x1), int16_t(b.y1), true);
            ShowMouse();
            value = "1";
        }
        changed = true;
        WaitButtonsReleased();
        break;
    case ToggleControlKind:
    case InvertedToggleKind: {
        value = control.Value != 0 ? "0" : "1";
        // The inverted kind shows "down" for 0: a click at Value 1 gives "0" and draws the toggle
        // down, where the plain kind would draw it up.
        bool down = control.Kind == ToggleControlKind ? value == "1" : value == "0";
        HideMouse();
        DrawUpDownToggle(int16_t(b.x1), int16_t(b.y1), down);
        ShowMouse();
        changed = true;
        WaitButtonsReleased();
        break;
    }
    case NumberControlKind:
    case NameControlKind:
        // The text starts at the same offset as in DrawControlValue, so the editor draws exactly
        // over the text already shown.
        EditTextControl(b, int16_t(b.x1 + 5), int16_t(b.y1 + 5), control.WidthChars,
                        ControlText(control), value, changed);
        break;
    default:
        break;
    }
}

void DrawCaret() {
    // The line stands one pixel left of the character cell: with the text at x = 100 and column 3
    // it is drawn at 123. A second call at the same column erases it, so the column may change
    // only between an erasing and a drawing call.
    int x = EditCaret.x + 8 * EditCaret.column - 1;
    // Mode and colour are put back because the caret is also drawn from the idle routine, between
    // other drawing steps of the editor.
    int mode = GraphWriteMode();
    int colour = GraphColour();
    SetGraphWriteMode(XorWrite);
    SetGraphColour(WhiteColour);
    GraphLine(x, EditCaret.y - 1, x, EditCaret.y + 8);
    SetGraphWriteMode(mode);
    SetGraphColour(colour);
}

void FlashCaret() {
    HideMouse();
    DrawCaret();
    ShowMouse();
}

// Characters a field takes: one printable ASCII character.
static bool IsPrintableEvent(const InputEvent& event) {
    return event.size() == 1 && event[0] >= 32 && event[0] <= 126;
}

// The field's characters from column `from` on: cleared to white (the old
// ones, `old_length` long) and drawn again from the new text.
static void RedrawFieldFrom(int x, int y, int from, int old_length, const std::string& text) {
    // Only the cells the old text filled need clearing. With "ABC" cut to "AB" from column 2, the
    // bar covers x + 16 to x + 23 and nothing is drawn after it.
    if (old_length > from) {
        WhiteBar(x + 8 * from, y - 2, x + 8 * old_length - 1, y + 9);
    }
    SetGraphColour(BlackColour);
    GraphText(x + 8 * from, y, text.substr(std::min(size_t(from), text.size())));
}

// The editor's state while a field is edited.
struct FieldEdit {
    int x = 0;            // dialog_controls: screen x of the text
    int y = 0;            // dialog_controls: screen y of the text
    std::string text;     // dialog_controls: what the field holds
    bool fresh = false;   // dialog_controls: the untouched start text, shown selected
    bool changed = false; // dialog_controls: something was done to the text
};

// Ends the selected look of a fresh text: white under it, the text drawn again.
static void EndFreshness(FieldEdit& edit) {
    // The caret after the last character lies inside this white bar. It must be erased before the
    // call and drawn again after it, or the next XOR would show it instead of removing it.
    RedrawFieldFrom(edit.x, edit.y, 0, int(edit.text.size()), edit.text);
    edit.fresh = false;
    edit.changed = true;
}

// One key given to the field; false when it ends the editing.
static bool EditFieldKey(FieldEdit& edit, const InputEvent& event, uint8_t max,
                         const std::string& initial) {
    static const char* const ending_keys[] = {"ENTER", "BACKSPACE", "LEFT", "RIGHT",
                                              "HOME",  "END",       "ESC"};
    bool printable = IsPrintableEvent(event);
    uint8_t& column = EditCaret.column;
    // These keys end the selected look, not the editing. DELETE is not among them: the caret of a
    // fresh text stands at its end, so DELETE has nothing to remove and the text stays selected.
    if (edit.fresh && (printable || std::find(std::begin(ending_keys), std::end(ending_keys),
                                              event) != std::end(ending_keys))) {
        HideMouse();
        DrawCaret();
        bool emptied = printable || event == "BACKSPACE";
        int old_length = int(edit.text.size());
        if (emptied) {
            edit.text.clear();
            column = 0;
        }
        RedrawFieldFrom(edit.x, edit.y, 0, old_length, edit.text);
        edit.fresh = false;
        edit.changed = true;
        DrawCaret();
        ShowMouse();
        // BACKSPACE has done its work by emptying the field. Other keys go on to their usual
        // handling below, so a typed character is inserted into the emptied text at column 0.
        if (event == "BACKSPACE") {
            return true;
        }
    }
    if (event == "ESC") {
        // The field shows the text it gives back.
        HideMouse();
        // The caret is taken away for the redraw and then shown again, because EditTextControl
        // erases it once more when the loop ends.
        DrawCaret();
        RedrawFieldFrom(edit.x, edit.y, 0, int(edit.text.size()), initial);
        DrawCaret();
        ShowMouse();
        edit.text = initial;
        return false;
    }
    if (event == "ENTER") {
        return false;
    }
    int length = int(edit.text.size());
    // Keys with no effect leave before any drawing. This also keeps the column between 0 and the
    // text length, so the insert and erase below stay in range.
    bool acts = (printable && column < max) || (event == "DELETE" && column < length) ||
                (event == "BACKSPACE" && column > 0) ||
                ((event == "LEFT" || event == "HOME") && column > 0) ||
                ((event == "RIGHT" || event == "END") && column < length);
    if (!acts) {
        return true;
    }
    HideMouse();
    DrawCaret();
    if (printable || event == "DELETE" || event == "BACKSPACE") {
        // Typing into a field that started empty is a change as well.
        edit.changed = true;
    }
    if (printable) {
        edit.text.insert(edit.text.begin() + column, event[0]);
        // Typing inside a full field pushes the last character out: with max 3, "ABC" and X at
        // column 1 give "AXB". At column 3 the key was already refused.
        if (edit.text.size() > max) {
            edit.text.resize(max);
        }
        RedrawFieldFrom(edit.x, edit.y, column, length, edit.text);
        column++;
    } else if (event == "DELETE" || event == "BACKSPACE") {
        // Stepping back first turns BACKSPACE into a DELETE at the new column. The redraw gets the
        // old length, so the cell that falls empty at the end is cleared too.
        if (event == "BACKSPACE") {
            column--;
        }
        edit.text.erase(column, 1);
        RedrawFieldFrom(edit.x, edit.y, column, length, edit.text);
    } else if (event == "LEFT") {
        column--;
    } else if (event == "HOME") {
        column = 0;
    } else if (event == "END") {
        column = uint8_t(length);
    } else {
        column++;
    }
    DrawCaret();
    ShowMouse();
    return true;
}

// One mouse event given to the field; false when it ends the editing.
static bool EditFieldMouse(FieldEdit& edit, const InputEvent& event, const Rect& area) {
    bool inside = MouseInRect(area);
    if (event == "MLeft" && inside) {
        HideMouse();
        DrawCaret();
        if (edit.fresh) {
            EndFreshness(edit);
        }
        uint16_t mouse_x = 0;
        uint16_t mouse_y = 0;
        MousePosition(mouse_x, mouse_y);
        // Adding 5 moves the caret behind a character once the click is three pixels into its
        // cell: x + 2 gives column 0, x + 3 gives column 1. Clicks beyond the text are held to its
        // end.
        int column = mouse_x < edit.x ? 0 : (mouse_x - edit.x + 5) / 8;
        EditCaret.column = uint8_t(std::min(column, int(edit.text.size())));
        DrawCaret();
        ShowMouse();
        WaitButtonsReleased();
        return true;
    }
    if (event == "MRight" && inside) {
        WaitButtonsReleased();
        return true;
    }
    if (event == "MLeft" || event == "MRight") {
        PushBackEvent(event);
        return false;
    }
    return true;
}

void EditTextControl(const Rect& area, int16_t x, int16_t y, uint8_t max,
                     const std::string& initial, std::string& text, bool& changed) {
    SetGraphColour(BlackColour);
    SetGraphTextStyle(DefaultFont, 1);
    FieldEdit edit;
    edit.x = x;
    edit.y = y;
    edit.text = initial;
    // An empty start text has nothing to select, so the field counts as unchanged until something
    // is typed.
    edit.fresh = !initial.empty();
    EditCaret = {x, y, uint8_t(std::min<size_t>(initial.size(), 255))};
    HideMouse();
    if (edit.fresh) {
        SetGraphFillColour(LightGreyColour);
        GraphBar(x, y - 2, x + 8 * int(initial.size()) - 1, y + 9);
        GraphText(x, y, initial);
        SetGraphFillColour(WhiteColour);
    } else {
        GraphText(x, y, initial);
    }
    DrawCaret();
    ShowMouse();
    WaitButtonsReleased();
    SetIdleHook(BlinkCaretIdle);
    bool editing = true;
    while (editing) {
        InputEvent event = NextEvent();
        if (IsMouseEvent(event)) {
            editing = EditFieldMouse(edit, event, area);
        } else {
            editing = EditFieldKey(edit, event, max, initial);
        }
    }
    HideMouse();
    DrawCaret();
    InstallHelpKeyIdle();
    // ENTER and ESC have already ended the selected look in EditFieldKey, so a field still fresh
    // here was left by a click outside it. It reports changed as well.
    if (edit.fresh) {
        // ENTER on an untouched field still applies its value.
        EndFreshness(edit);
    }
    ShowMouse();
    text = edit.text;
    changed = edit.changed;
    SetGraphTextStyle(SmallFont, 5);
}

void BlinkCaretIdle() {
    // The caret is shown on entry; this tracks the flips so that an odd number of them is undone
    // before the editor handles the next event.
    bool visible = true;
    int32_t stamp = TimeOfDay();
    while (MouseButtons() == 0 && !KeyWaiting()) {
        if (TimeElapsed(stamp, 20)) {
            FlashCaret();
            visible = !visible;
            stamp = TimeOfDay();
        }
        SleepUntilInput();
    }
    if (!visible) {
        FlashCaret();
    }
    uint8_t ascii = 0;
    uint8_t scan = 0;
    // An ASCII code of 0 with scan code 59 is F1. It is read out of the queue here so that the
    // editor never gets it; other keys stay queued for NextEvent.
    if (EnhancedKeyAvailable(ascii, scan) && ascii == 0 && scan == 59) {
        ReadBiosKey(ascii, scan);
        // With the hook left in place, waiting inside the help viewer could blink the caret onto
        // the text screen.
        ResetIdleHook();
        ShowContextHelp();
        SetIdleHook(BlinkCaretIdle);
    }
}

void ShowContextHelp() {
    // The graphics start resets the kernel's drawing state; the dialog that
    // was interrupted goes on drawing with its own.
    GraphViewport viewport = GetGraphViewport();
    int colour = GraphColour();
    int fill = GraphFillColour();
    int background = GraphBackground();
    int mode = GraphWriteMode();
    HideMouse();
    SaveWholeScreen();
    ClearGraphScreen();
    SetTextScreenMode(3);
    SetMousePosition(40, 12);
    ShowMouse();
    ShowHelp(HelpTopic);
    HideMouse();
    OpenGraph();
    // The saved state can go back only after OpenGraph, which would reset it again.
    SetGraphViewport(viewport.x1, viewport.y1, viewport.x2, viewport.y2, viewport.clip);
    SetGraphColour(colour);
    SetGraphFillColour(fill);
    SetGraphBackground(background);
    SetGraphWriteMode(mode);
    RestoreWholeScreen();
    ShowMouse();
}

void HelpKeyIdle() {
    // This routine runs while NextEvent waits and calls NextEvent itself. The flag keeps that
    // inner call, and the help viewer, from entering the idle routine again.
    IdleCallsEnabled = false;
    InputEvent event = NextEvent();
    if (event == "F1") {
        ShowContextHelp();
    } else {
        PushBackEvent(event);
    }
    IdleCallsEnabled = true;
}

void InstallHelpKeyIdle() {
    SetIdleHook(HelpKeyIdle);
}
