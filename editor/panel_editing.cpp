/*
 * Turns a click on the panel of the current edit mode into a changed field, a flipped change mark
 * or, on the "Set" button, an edit of the selected objects. The typed or picked values live in
 * PanelControls, with CurrentLineTypeIndex, CurrentThingTypeIndex and CurrentSectorTypeText beside
 * them; a field edit changes these and marks the field's group. "Set" then has the Apply routines
 * copy groups of controls into the objects of Selection, or of SectorSelection for sectors. In the
 * line and thing panels it takes the marked groups, while the vertex panel has no marks and relies
 * on PanelPositionEdited. Values must therefore be stored in the controls before a group is
 * applied, and the map is redrawn after it.
 */
#include "editor/panel_editing.h"

#include "editor/edit_modes.h"
#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/picker_framework.h"
#include "editor/screen_layout.h"
#include "editor/texture_picker.h"
#include "editor/thing_filter.h"
#include "editor/type_pickers.h"
#include "level/kaldo_config.h"
#include "level/level_store.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/type_tables.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/dialog_controls.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/panel_state.h"
#include "ui/saved_regions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

constexpr int PositionLimit = 32000; // x and y fields
constexpr int HeightLimit = 9000;    // ceiling and floor heights
constexpr int TagLimit = 9999;       // line and sector tags
constexpr int OffsetLimit = 255;     // texture offsets
// Tighter than PositionLimit, so a position field accepts 31000 but a move that would bring a
// vertex or thing there is refused as a whole by SelectionStaysInRange. In relative mode the field
// holds a distance, and there a large number can still be a valid move.
constexpr int MoveLimit = 30000;     // a moved coordinate must stay below this in magnitude
constexpr int TagBoxLines = 10;      // lines the sector tag box lists at most
constexpr char EscapeCharacter = '\x1b';

// The number of objects the change marks count: sectors in sector mode.
static int MarkCount() {
    return EditMode == 'S' ? SectorSelection.count : Selection.count;
}

static ScreenPoint PointOf(int x, int y) {
    return ScreenPoint{uint16_t(x), uint16_t(y)};
}

// The first control of first..last whose rectangle holds the point; 0 for none.
static int ControlAt(int x, int y, int first, int last) {
    for (int k = first; k <= last; k++) {
        if (ControlHit(PointOf(x, y), PanelControls[k])) {
            return k;
        }
    }
    return 0;
}

// A whole number: blanks around it, an optional sign and at least one digit.
static bool ParseWholeNumber(const std::string& text, long& value) {
    // Text that is empty or all blanks has no first non-blank and is refused here, before substr
    // could be given npos as its start.
    size_t start = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    if (start == std::string::npos) {
        return false;
    }
    std::string number = text.substr(start, end - start + 1);
    // A sign is skipped for the digit test but stays in the number for strtol. A lone "-" leaves
    // no digit and is refused; so is anything longer than 10 characters, sign included.
    size_t digits = number[0] == '-' || number[0] == '+' ? 1 : 0;
    if (digits >= number.size() || number.size() > 10) {
        return false;
    }
    // strtol stops quietly at the first character it can't read, so "12a" would come back as 12.
    // Testing each character first makes such text fail instead.
    for (size_t k = digits; k < number.size(); k++) {
        if (number[k] < '0' || number[k] > '9') {
            return false;
        }
    }
    value = std::strtol(number.c_str(), nullptr, 10);
    return true;
}

// Stores the typed answer of a control, or leaves Value alone and redraws the control so that the
// old value shows again. An answer starting with the escape character counts as cancelled; text
// that is no whole number, or lies outside min..max (both ends allowed), is treated the same way.
// The result is false in each of these cases, so callers can skip marking the group.
bool StorePanelNumber(int control, const std::string& text, int min, int max) {
    long value = 0;
    if (!text.empty() && text[0] == EscapeCharacter) {
        RedrawPanelControl(control);
        return false;
    }
    if (!ParseWholeNumber(text, value) || value < min || value > max) {
        RedrawPanelControl(control);
        return false;
    }
    PanelControl& c = PanelControls[control];
    if (c.Kind == RadioControlKind) {
        // A radio control's Text is no caption but the list of its group's control numbers, one
        // per character and ended by a NUL or after 8. With the characters 6 and 7 in it,
        // PanelControls[6] and [7] are cleared. This has to happen before the new value is stored
        // below, as the list may contain the control itself.
        for (size_t i = 0; i < c.Text.size() && i < 8 && c.Text[i] != '\0'; i++) {
            int member = uint8_t(c.Text[i]);
            if (member >= 1 && member <= PanelControlCapacity) {
                PanelControls[member].Value = 0;
            }
        }
    }
    c.Value = int16_t(value);
    return true;
}

// Runs the control and stores its answer; true when the store succeeded,
// with changed telling whether the control changed.
static bool OperateAndStore(int control, int min, int max, bool& changed) {
    std::string text;
    changed = false;
    OperateControl(PanelControls[control], text, changed);
    // The control may report a change whose text is then refused, so callers test the result of
    // this function before they look at changed.
    if (!StorePanelNumber(control, text, min, max)) {
        return false;
    }
    // A number is drawn again from its stored Value, so the field shows the number as kept rather
    // than as typed, for example 7 after " +7".
    if (PanelControls[control].Kind == NumberControlKind) {
        RedrawPanelControl(control);
    }
    return true;
}

// A number or on/off field whose group mark is set when the store succeeded
// and the field changed.
static void EditMarkedField(int control, int mark, int min, int max) {
    bool changed = false;
    if (OperateAndStore(control, min, max, changed) && changed) {
        SetChangeMark(mark, true, MarkCount());
    }
}

// A click on a change mark of the mode's set with two or more objects
// selected: the mark flips and is drawn. True when the click was on one.
static bool ToggleChangeMarkAt(int x, int y) {
    // The position of the mode's letter in ModeLetters is also the index of its entry in
    // ChangeMarkFields, so the two tables must keep the same order. ApplyLinePanel and
    // ApplyThingPanel rely on that order too, with the fixed indices 1 and 3.
    const char* place = std::strchr(ModeLetters, EditMode);
    if (place == nullptr || MarkCount() < 2) {
        return false;
    }
    const ChangeMarkSet& marks = ChangeMarkFields[place - ModeLetters];
    for (int k = 0; k < marks.count; k++) {
        int control = marks.controls[k];
        if (ChangeMarkHit(PointOf(x, y), PanelControls[control])) {
            SetChangeMark(control, PanelControls[control].Marked == 0, MarkCount());
            WaitButtonsReleased();
            return true;
        }
    }
    return false;
}

// The position fields 1 and 2 of the vertex and thing panels: a changed
// value marks its axis as edited (and, in the thing panel, group 1).
static void EditPositionField(int control, bool marked) {
    bool changed = false;
    if (OperateAndStore(control, -PositionLimit, PositionLimit, changed) && changed) {
        // Controls 1 and 2 are x and y, so control - 1 is the axis number 0 or 1 that
        // ApplyVertexPosition and ApplyThingField use. In relative mode those two ignore an axis
        // whose flag is not set.
        PanelPositionEdited[control - 1] = true;
        if (marked) {
            SetChangeMark(1, true, MarkCount());
        }
    }
}

// "Set" and the "N" button: drawn pressed while the work is done, up after the release.
static void PressPanelButton(const Rect& button) {
    HideMouse();
    DrawSunkenFrameRect(button);
    ShowMouse();
}

static void ReleasePanelButton(const Rect& button) {
    WaitButtonsReleased();
    HideMouse();
    DrawRaisedFrameRect(button);
    ShowMouse();
}

// Hover boxes.

// A box of text lines (the first the lowest) above the point (mx, my) in
// white with a black outline, kept until the button is released.
static void ShowHoverBox(int mx, int my, const std::vector<std::string>& lines, bool single) {
    // The width follows the longest line: text starts 6 pixels inside the left edge and 12 are
    // added in all, which leaves 6 on the right. For several lines each takes 14 pixels. With
    // three lines the box begins at my - 48 and the lines start at my - 16, my - 30 and my - 44,
    // so lines[0] is at the bottom, next to the mouse.
    int widest = 0;
    for (const std::string& line : lines) {
        widest = std::max<int>(widest, GlyphTextWidth(line));
    }
    int n = int(lines.size());
    int x2 = mx + widest + 12;
    int y1 = single ? my - 18 : my - 14 * n - 6;
    // The region saved must be the same rectangle that is drawn below, and must be saved before
    // the drawing, since RestoreBackground brings it back once the button is up.
    SaveScreenRegion(mx, y1, x2, my - 1);
    HideMouse();
    SetGraphColour(BlackColour);
    GraphRectangle(mx, y1, x2, my - 1);
    SetGraphFillColour(WhiteColour);
    GraphBar(mx + 1, y1 + 1, x2 - 1, my - 2);
    for (int j = 1; j <= n; j++) {
        int y = single ? my - 15 : my - 2 - 14 * j;
        // The font's white ink on black, inverted: black text on the white fill.
        DrawGlyphTextOp(int16_t(mx + 6), int16_t(y), lines[size_t(j - 1)], NotPut);
    }
    ShowMouse();
    WaitButtonsReleased();
    RestoreBackground();
}

static void ShowHoverText(int mx, int my, const std::string& text) {
    ShowHoverBox(mx, my, {text}, true);
}

static std::string ThingHoverText() {
    // Index 0 and anything past the table gives an empty text. A leading '-' in the table's name
    // is a marker and is not shown; above index 50 it also adds a suffix. "-Barrel" reads "Barrel"
    // at index 50 and "Barrel (obstacle)" at index 51.
    int index = CurrentThingTypeIndex;
    if (index < 1 || index >= int(ThingTypeTable.size())) {
        return "";
    }
    std::string name = ThingTypeTable[size_t(index)].name;
    if (!name.empty() && name[0] == '-') {
        name.erase(0, 1);
        if (index > 50) {
            name += " (obstacle)";
        }
    }
    return name;
}

// The lines of the sector tag box: the lines with the first selected sector's tag.
static std::vector<std::string> TagHoverLines() {
    const Sector* sector = static_cast<const Sector*>(SectorSelection.head->item);
    // The tag is read from the sector itself, not from panel control 7, so a tag typed but not yet
    // applied doesn't affect the list. Tag 0 means no link and is answered before the search, as
    // it would otherwise match each untagged line. A negative tag matches no line and ends as "Not
    // Affected".
    int16_t tag = sector->tag;
    if (tag == 0) {
        return {"No Trigger"};
    }
    std::vector<std::string> lines;
    for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (line->tag != tag || line->tag < 0) {
            continue;
        }
        std::string description;
        if (line->typeIndex >= 1 && line->typeIndex <= LineTypeCapacity) {
            description = LineTypeTable[line->typeIndex].description.substr(0, 4);
        }
        lines.push_back("#" + IntToText(line->number) + ": " + description);
        if (int(lines.size()) == TagBoxLines) {
            break;
        }
    }
    if (lines.empty()) {
        return {"Not Affected"};
    }
    return lines;
}

// The vertex panel.

// True when moving every selected vertex (or thing) by offset along the axis
// keeps each coordinate below the move limit: the selection moves as one, or
// not at all, so a group is never sheared at the map's edge.
static bool SelectionStaysInRange(int axis, int offset, bool things) {
    // Checks without changing anything, so the caller can refuse before the first object has
    // moved. The sum is made in int: 29000 + 32000 is seen as 61000 and refused, where an int16_t
    // would have wrapped to a negative number. A result of exactly 30000 is already too far, and
    // an empty selection passes.
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        int coordinate = 0;
        if (things) {
            const Thing* thing = static_cast<const Thing*>(node->item);
            coordinate = axis == 0 ? thing->x : thing->y;
        } else {
            const Vertex* vertex = static_cast<const Vertex*>(node->item);
            coordinate = axis == 0 ? vertex->x : vertex->y;
        }
        if (std::abs(coordinate + offset) >= MoveLimit) {
            return false;
        }
    }
    return true;
}

// Moves all selected vertices along one axis, 0 for x and 1 for y, and returns false only when the
// range check refused the move. Nothing to do counts as success. Control 3 selects absolute mode:
// the typed value is then the target of the first vertex, and the others keep their distance from
// it. With the first at x 100, another at 300 and 150 typed, the offset is 50 and they end at 150
// and 350. In relative mode the typed value is itself the offset.
bool ApplyVertexPosition(int axis) {
    if (Selection.head == nullptr) {
        return true;
    }
    bool absolute = PanelControls[3].Value != 0;
    if (!absolute && !PanelPositionEdited[axis]) {
        return true;
    }
    const Vertex* first = static_cast<const Vertex*>(Selection.head->item);
    int typed = PanelControls[axis + 1].Value;
    // Worked out once before the loop, because the loop moves the first vertex too; taking the
    // difference again inside it would give 0 for the rest.
    int offset = absolute ? typed - (axis == 0 ? first->x : first->y) : typed;
    if (!SelectionStaysInRange(axis, offset, false)) {
        return false;
    }
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        Vertex* vertex = static_cast<Vertex*>(node->item);
        int16_t& coordinate = axis == 0 ? vertex->x : vertex->y;
        coordinate = int16_t(coordinate + offset);
    }
    return true;
}

void EditVertexPanelField(int x, int y) {
    PushHelpTopic("editv");
    if (PointInRect(PointOf(x, y), PanelApplyButton)) {
        PressPanelButton(PanelApplyButton);
        // The axes are applied independently: y can move although x was refused. Both calls must
        // be made before the results are combined, as joining them in one && expression would skip
        // y after a refused x. The map is redrawn in either case.
        bool xMoved = ApplyVertexPosition(0);
        bool yMoved = ApplyVertexPosition(1);
        if (!xMoved || !yMoved) {
            ErrorBeep();
        }
        MarkLevelModified();
        RedrawMap(EditMode);
        HideMouse();
        // RedrawMap paints the map without the selection and handles the mouse itself, whereas
        // HighlightSelection expects its caller to hide it. Hence the order and the separate
        // hiding here, as in the line and thing panels.
        HighlightSelection(EditMode);
        ShowMouse();
        ReleasePanelButton(PanelApplyButton);
    } else {
        int control = ControlAt(x, y, 1, 4);
        if (control == 1 || control == 2) {
            EditPositionField(control, false);
        } else if (control != 0) {
            bool changed = false;
            OperateAndStore(control, 0, 1, changed);
        }
    }
    PopHelpTopic();
}

// The line panel.

static const char* const TextureTitles[] = {
    "Right Side: Wall Above Texture", "Right Side: Normal Wall Texture",
    "Right Side: Wall Below Texture", "Left Side: Wall Above Texture",
    "Left Side: Normal Wall Texture", "Left Side: Wall Below Texture"};

static LineDef* FirstSelectedLine() {
    // Expects a selection that is not empty and holds lines; ShownSides tests the head before
    // calling this.
    return static_cast<LineDef*>(Selection.head->item);
}

// The sides of the first selected line that the panel shows (with a sector).
static void ShownSides(bool& right, bool& left) {
    right = false;
    left = false;
    if (Selection.head != nullptr) {
        GetSideSectorFlags(FirstSelectedLine(), right, left);
    }
}

static std::string& SideTexture(SideDef* side, int part) {
    // Part 0 is upper, 1 middle and anything else lower, the order of the three name fields on
    // each side of the line panel.
    return part == 0 ? side->upperTexture : (part == 1 ? side->middleTexture : side->lowerTexture);
}

static void SetFlagBits(uint16_t& flags, int firstControl, int firstBit, int count) {
    // Pairs count consecutive controls with count consecutive bits and leaves the other bits as
    // they were. The call with 18, 5, 4 puts controls 18 to 21 into bits 5 to 8.
    for (int k = 0; k < count; k++) {
        uint16_t bit = uint16_t(1u << (firstBit + k));
        if (PanelControls[firstControl + k].Value != 0) {
            flags = uint16_t(flags | bit);
        } else {
            flags = uint16_t(flags & ~bit);
        }
    }
}

// Writes one group of the line panel into all selected lines. Groups 1 to 5 belong to the right
// side and 6 to 10 to the left; within a side the first group carries both offsets and the third
// to fifth one texture name each, so group 2 or 7 alone writes nothing. Groups 11 to 14 are type,
// tag and two sets of flags; other numbers are ignored.
void ApplyLineField(int group) {
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        LineDef* line = static_cast<LineDef*>(node->item);
        if (group >= 1 && group <= 10) {
            SideDef* side = group <= 5 ? line->rightSide : line->leftSide;
            int first = group <= 5 ? 1 : 6;
            // A selection can mix one-sided and two-sided lines, so a line without this side is
            // passed over and the rest still get the value.
            if (side == nullptr) {
                continue;
            }
            if (group == first) {
                side->xOffset = PanelControls[first].Value;
                side->yOffset = PanelControls[first + 1].Value;
            } else if (group >= first + 2) {
                SideTexture(side, group - first - 2) =
                    PadName8(TrimNameAtNul(PanelControls[group].Text).substr(0, 8));
            }
            continue;
        }
        switch (group) {
        case 11:
            // The line keeps an index into the type table, not the type number shown in control
            // 11, so CurrentLineTypeIndex must be changed together with that control.
            line->typeIndex = int16_t(CurrentLineTypeIndex);
            break;
        case 12:
            line->tag = PanelControls[12].Value;
            break;
        case 13:
            SetFlagBits(line->flags, 13, 0, 5);
            break;
        case 14:
            SetFlagBits(line->flags, 18, 5, 4);
            break;
        default:
            break;
        }
    }
}

// A texture or flat field: the drag first, then the picker with the field's
// name; a changed name is shown and marked.
static void EditNameField(int control, bool lineMode) {
    // Kept as the name before the edit, for the comparison below. When the press turns into a
    // drag, DragTextureName has already handled the drop and returns true, so the picker stays
    // closed.
    std::string text = PanelControls[control].Text;
    if (DragTextureName(control, text, lineMode)) {
        return;
    }
    std::string name = PanelControls[control].Text;
    bool accepted = false;
    if (lineMode) {
        // The name fields are 3 to 5 and 8 to 10, with the two offsets of the left side between
        // them. Subtracting 3 or 5 closes that gap: control 5 gives title 2 and control 8 gives
        // title 3.
        int title = control <= 5 ? control - 3 : control - 5;
        PickTexture(control, TextureTitles[title], name, accepted);
    } else {
        PickFlat(control, control == 2 ? "Ceiling Texture" : "Floor Texture", name, accepted);
    }
    // Both names are trimmed first, so a difference in what follows a NUL doesn't count as a
    // change and doesn't mark the group.
    if (accepted && TrimNameAtNul(name) != TrimNameAtNul(text)) {
        PanelControls[control].Text = name;
        RedrawPanelControl(control);
        SetChangeMark(control, true, MarkCount());
    }
}

// A tag field (line 12, sector 7): SHIFT resets it to 0, else it is typed.
static void EditTagField(int control) {
    if (ShiftPressed() != 0) {
        PanelControls[control].Value = 0;
        RedrawPanelControl(control);
        SetChangeMark(control, true, MarkCount());
        WaitButtonsReleased();
        return;
    }
    EditMarkedField(control, control, -TagLimit, TagLimit);
}

// The "N" button: the first tag nothing uses goes into the tag field.
static void PressTagButton(int control) {
    PressPanelButton(PanelTagButton);
    PanelControls[control].Value = FirstUnusedTag();
    RedrawPanelControl(control);
    SetChangeMark(control, true, MarkCount());
    ReleasePanelButton(PanelTagButton);
}

// The groups SHIFT with "Set" marks: in the line panel the side groups only
// for the sides the first selected line shows.
static void MarkAllGroups() {
    const char* place = std::strchr(ModeLetters, EditMode);
    if (place == nullptr) {
        return;
    }
    // Both stay true outside line mode, where no group depends on a side. In line mode the groups
    // up to 10 are left unmarked for a side the first line doesn't show, since their fields have
    // nothing to offer the other selected lines.
    bool right = true;
    bool left = true;
    if (EditMode == 'L') {
        ShownSides(right, left);
    }
    const ChangeMarkSet& marks = ChangeMarkFields[place - ModeLetters];
    for (int k = 0; k < marks.count; k++) {
        int control = marks.controls[k];
        bool sideGroup = EditMode == 'L' && control <= 10;
        if (sideGroup && !(control <= 5 ? right : left)) {
            continue;
        }
        SetChangeMark(control, true, MarkCount());
    }
}

static bool GroupMarked(int control) {
    return PanelControls[control].Marked != 0;
}

static void ApplyLinePanel() {
    PressPanelButton(PanelApplyButton);
    // SHIFT must be read before the loop, because the loop applies just the groups that are marked
    // by then.
    if (ShiftPressed() != 0) {
        MarkAllGroups();
    }
    const ChangeMarkSet& marks = ChangeMarkFields[1];
    for (int k = 0; k < marks.count; k++) {
        int group = marks.controls[k];
        if (!GroupMarked(group)) {
            continue;
        }
        ApplyLineField(group);
        // The redraw follows ApplyLineField so that the map is drawn from the new flags. It also
        // wipes the selection highlight, which is put back at once.
        if (group == 13) {
            RedrawMap(EditMode);
            HideMouse();
            HighlightSelection(EditMode);
            ShowMouse();
        }
    }
    MarkLevelModified();
    ReleasePanelButton(PanelApplyButton);
}

void EditLinePanelField(int x, int y) {
    PushHelpTopic("editl");
    bool right = false;
    bool left = false;
    ShownSides(right, left);
    ScreenPoint point = PointOf(x, y);
    int control = ControlAt(x, y, 1, 21);
    // The tests below run in order and the first that fits takes the click. A side field whose
    // side isn't shown is caught by an empty branch ahead of the editing branches, so it can't be
    // edited; the change marks are tested before everything else for the same reason of priority.
    bool sideField = control >= 1 && control <= 10;
    if (ToggleChangeMarkAt(x, y)) {
    } else if (PointInRect(point, PanelApplyButton)) {
        ApplyLinePanel();
    } else if (PointInRect(point, PanelTagButton)) {
        PressTagButton(12);
    } else if (PointInRect(point, PanelTypeHoverArea)) {
        ShowHoverText(x, y, LineTypeText(CurrentLineTypeIndex));
    } else if (sideField && !(control <= 5 ? right : left)) {
    } else if (control == 1 || control == 2 || control == 6 || control == 7) {
        // Either offset marks the first control of its pair, because ApplyLineField writes x and y
        // together under group 1 or 6. Changing just y therefore also gives all selected lines the
        // x offset shown in the panel.
        EditMarkedField(control, control <= 2 ? 1 : 6, -OffsetLimit, OffsetLimit);
    } else if (sideField && ShiftPressed() != 0) {
        // "-" is the level format's name for no texture, so SHIFT with a click empties the field
        // without opening the picker.
        PanelControls[control].Text = PadName8("-");
        RedrawPanelControl(control);
        SetChangeMark(control, true, MarkCount());
        WaitButtonsReleased();
    } else if (sideField) {
        EditNameField(control, true);
    } else if (control == 11) {
        if (ShiftPressed() != 0) {
            // The number shown and the table index are two views of one type: the control displays
            // the first, ApplyLineField stores the second. Both are set here and after the picker,
            // or the panel would show one type and "Set" would write another.
            PanelControls[11].Value = 0;
            CurrentLineTypeIndex = 1;
            RedrawPanelControl(11);
            SetChangeMark(11, true, MarkCount());
            WaitButtonsReleased();
        } else {
            int16_t number = PanelControls[11].Value;
            int16_t index = int16_t(CurrentLineTypeIndex);
            int16_t before = index;
            bool accepted = false;
            PickLineType(number, index, accepted);
            if (accepted && index != before) {
                PanelControls[11].Value = number;
                CurrentLineTypeIndex = index;
                RedrawPanelControl(11);
                SetChangeMark(11, true, MarkCount());
            }
        }
    } else if (control == 12) {
        EditTagField(12);
    } else if (control >= 13) {
        // Controls 13 to 17 share mark 13 and 18 to 21 share mark 14, matching the two flag groups
        // of ApplyLineField. A single changed box thus makes its whole group apply, including
        // boxes that were not touched.
        EditMarkedField(control, control <= 17 ? 13 : 14, 0, 1);
    }
    PopHelpTopic();
}

// The sector panel.

void ApplySectorField(int group) {
    // Walks SectorSelection, the list that holds the sectors themselves, and gives each one the
    // value of a single control. The group number is the control number, 1 to 7, and other numbers
    // change nothing. Unlike the line and thing types, the sector's special is stored as the
    // number shown, not as a table index.
    for (ObjectListNode* node = SectorSelection.head; node != nullptr; node = node->next) {
        Sector* sector = static_cast<Sector*>(node->item);
        const PanelControl& c = PanelControls[group];
        switch (group) {
        case 1:
            sector->ceilingHeight = c.Value;
            break;
        case 2:
            sector->ceilingFlat = PadName8(TrimNameAtNul(c.Text).substr(0, 8));
            break;
        case 3:
            sector->floorHeight = c.Value;
            break;
        case 4:
            sector->floorFlat = PadName8(TrimNameAtNul(c.Text).substr(0, 8));
            break;
        case 5:
            sector->light = c.Value;
            break;
        case 6:
            sector->special = c.Value;
            break;
        case 7:
            sector->tag = c.Value;
            break;
        default:
            break;
        }
    }
}

static void ApplySectorPanel() {
    PressPanelButton(PanelApplyButton);
    if (Selection.count >= 2) {
        if (ShiftPressed() != 0) {
            MarkAllGroups();
        }
        for (int group = 1; group <= 7; group++) {
            if (GroupMarked(group)) {
                ApplySectorField(group);
            }
        }
        MarkLevelModified();
    }
    ReleasePanelButton(PanelApplyButton);
}

void EditSectorPanelField(int x, int y) {
    PushHelpTopic("edits");
    ScreenPoint point = PointOf(x, y);
    int control = ControlAt(x, y, 1, 7);
    if (ToggleChangeMarkAt(x, y)) {
    } else if (PointInRect(point, PanelApplyButton)) {
        ApplySectorPanel();
    } else if (PointInRect(point, PanelTagButton)) {
        PressTagButton(7);
    } else if (PointInRect(point, PanelTypeHoverArea)) {
        ShowHoverText(x, y, CurrentSectorTypeText);
    } else if (PointInRect(point, PanelTagHoverArea)) {
        ShowHoverBox(x, y, TagHoverLines(), false);
    } else if (control == 1 || control == 3) {
        EditMarkedField(control, control, -HeightLimit, HeightLimit);
    } else if (control == 5) {
        EditMarkedField(5, 5, 0, 255);
    } else if (control == 2 || control == 4) {
        EditNameField(control, false);
    } else if (control == 6) {
        int16_t number = PanelControls[6].Value;
        std::string description = CurrentSectorTypeText;
        bool changed = false;
        if (ShiftPressed() != 0) {
            number = 0;
            // Entry 1 of the table supplies the text that goes with number 0; with no types loaded
            // the text is empty. SHIFT counts as a change even if the number was 0 already, so the
            // group gets marked.
            description = SectorTypeCount >= 1 ? SectorTypeTable[1].description : "";
            changed = true;
            WaitButtonsReleased();
        } else {
            bool accepted = false;
            PickSectorType(number, description, accepted);
            changed = accepted && number != PanelControls[6].Value;
        }
        PanelControls[6].Value = number;
        CurrentSectorTypeText = description;
        if (changed) {
            RedrawPanelControl(6);
            SetChangeMark(6, true, MarkCount());
        }
    } else if (control == 7) {
        EditTagField(7);
    }
    PopHelpTopic();
}

// The thing panel.

void ApplyThingField(int group) {
    if (Selection.head == nullptr) {
        return;
    }
    const Thing* first = static_cast<const Thing*>(Selection.head->item);
    bool absolute = PanelControls[3].Value != 0;
    int offsets[2] = {0, 0};
    for (int axis = 0; axis < 2; axis++) {
        int typed = PanelControls[axis + 1].Value;
        if (absolute) {
            offsets[axis] = typed - (axis == 0 ? first->x : first->y);
        } else if (PanelPositionEdited[axis]) {
            offsets[axis] = typed;
        }
    }
    // Controls 6 to 13 are the eight directions in steps of 45 degrees, so control 9 gives 45 * 3
    // = 135. If none is set the value stays -1 and group 6 leaves the angles alone.
    int angle = -1;
    for (int i = 0; i < 8; i++) {
        if (PanelControls[6 + i].Value != 0) {
            angle = 45 * i;
        }
    }
    if (group == 1) {
        bool refused = false;
        for (int axis = 0; axis < 2; axis++) {
            if (!SelectionStaysInRange(axis, offsets[axis], true)) {
                // A refused axis is set to 0 rather than ending the function, so the other axis
                // can still move. The beep comes once, even if both were refused.
                offsets[axis] = 0;
                refused = true;
            }
        }
        if (refused) {
            ErrorBeep();
        }
    }
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        Thing* thing = static_cast<Thing*>(node->item);
        switch (group) {
        case 1:
            thing->x = int16_t(thing->x + offsets[0]);
            thing->y = int16_t(thing->y + offsets[1]);
            break;
        case 5:
            thing->typeIndex = int16_t(CurrentThingTypeIndex);
            break;
        case 6:
            if (angle >= 0) {
                thing->angle = int16_t(angle);
            }
            break;
        case 14:
            // Controls 14 to 16 go into bits 0 to 2 and control 17 into bit 4. Bit 3 lies between
            // them and belongs to group 19, so it is left untouched here; that lets either group
            // be applied to a mixed selection without overwriting the other.
            SetFlagBits(thing->flags, 14, 0, 3);
            if (PanelControls[17].Value != 0) {
                thing->flags = uint16_t(thing->flags | 16u);
            } else {
                thing->flags = uint16_t(thing->flags & ~16u);
            }
            break;
        case 19:
            if (PanelControls[19].Value != 0) {
                thing->flags = uint16_t(thing->flags | 8u);
            } else {
                thing->flags = uint16_t(thing->flags & ~8u);
            }
            break;
        default:
            break;
        }
    }
}

static void ApplyThingPanel() {
    PressPanelButton(PanelApplyButton);
    if (ShiftPressed() != 0) {
        MarkAllGroups();
    }
    const ChangeMarkSet& marks = ChangeMarkFields[3];
    for (int k = 0; k < marks.count; k++) {
        if (GroupMarked(marks.controls[k])) {
            ApplyThingField(marks.controls[k]);
        }
    }
    MarkLevelModified();
    const Thing* first = static_cast<const Thing*>(Selection.head->item);
    // Taken after the groups were applied and before the selection may be emptied, so the NewThing
    // values carry the type, flags and angle the first thing has now.
    NewThingType = int16_t(CurrentThingTypeIndex);
    NewThingFlags = first->flags;
    NewThingAngle = first->angle;
    bool emptied = false;
    // The edit itself can make the first thing fall under the filter, for instance through its new
    // type or flags. The whole selection is then dropped, and this comes before the redraw so that
    // no highlight is drawn for a thing the map no longer shows.
    if (ThingHidden(first)) {
        ObjectListClear(Selection);
        emptied = true;
    }
    bool moved = GroupMarked(1) || GroupMarked(5) || GroupMarked(6);
    // Flag changes alter the picture only through the filter, so with the filter off they cause no
    // redraw; position, type and direction do so in any case.
    bool filtered = ThingFilter.on && (GroupMarked(14) || GroupMarked(19));
    if (moved || filtered || emptied) {
        RedrawMap(EditMode);
        HideMouse();
        HighlightSelection(EditMode);
        ShowMouse();
    }
    if (emptied) {
        // The panel still shows the dropped selection, so it is filled anew and its change marks
        // are drawn again after the list has been cleared.
        HideMouse();
        FillPanel();
        ShowChangeMarks(false);
        ShowMouse();
    }
    ReleasePanelButton(PanelApplyButton);
}

void EditThingPanelField(int x, int y) {
    PushHelpTopic("editt");
    ScreenPoint point = PointOf(x, y);
    int control = ControlAt(x, y, 1, 20);
    if (ToggleChangeMarkAt(x, y)) {
    } else if (PointInRect(point, PanelApplyButton)) {
        ApplyThingPanel();
    } else if (PointInRect(point, PanelTypeHoverArea)) {
        ShowHoverText(x, y, ThingHoverText());
    } else if (control == 1 || control == 2) {
        EditPositionField(control, true);
    } else if (control == 3 || control == 4) {
        bool changed = false;
        OperateAndStore(control, 0, 1, changed);
    } else if (control == 5 || control == 20) {
        int16_t number = PanelControls[5].Value;
        int16_t index = int16_t(CurrentThingTypeIndex);
        int16_t before = index;
        bool accepted = false;
        PickThingType(number, index, accepted);
        if (accepted && index != before) {
            PanelControls[5].Value = number;
            CurrentThingTypeIndex = index;
            // Type number and description are separate controls, 5 and 20, and a click on either
            // opens the same picker. Both are redrawn, while the mark belongs to group 5, the one
            // ApplyThingField knows.
            RedrawPanelControl(5);
            RedrawPanelControl(20);
            SetChangeMark(5, true, MarkCount());
        }
    } else if (control >= 6 && control <= 13) {
        bool changed = false;
        // The eight directions share mark 6. A successful store is enough to set it; changed is
        // not consulted here, nor for the flag controls below, in contrast to EditMarkedField.
        if (OperateAndStore(control, 0, 1, changed)) {
            SetChangeMark(6, true, MarkCount());
        }
    } else if (control >= 14 && control <= 17) {
        bool changed = false;
        if (OperateAndStore(control, 0, 1, changed)) {
            SetChangeMark(14, true, MarkCount());
        }
    } else if (control == 19) {
        bool changed = false;
        if (OperateAndStore(19, 0, 1, changed)) {
            SetChangeMark(19, true, MarkCount());
        }
    }
    PopHelpTopic();
}

void EditPanelFieldAtMouse() {
    uint16_t x = 0;
    uint16_t y = 0;
    MousePosition(x, y);
    switch (EditMode) {
    case 'V':
        EditVertexPanelField(x, y);
        break;
    case 'L':
        EditLinePanelField(x, y);
        break;
    case 'S':
        EditSectorPanelField(x, y);
        break;
    case 'T':
        EditThingPanelField(x, y);
        break;
    default:
        break;
    }
}

// Dragging a name.

void DrawDragFrame(int control, int x, int y) {
    const Rect& b = PanelControls[control].Bounds;
    int width = (b.x2 - 3) - (b.x1 + 3);
    HideMouse();
    SetGraphWriteMode(XorWrite);
    SetGraphColour(WhiteColour);
    GraphRectangle(x, y, x + width, y + 11);
    SetGraphWriteMode(CopyWrite);
    ShowMouse();
}

// The field a dragged name is dropped on; 0 for none.
static int DropTarget(int control, int x, int y, bool lineMode) {
    if (lineMode) {
        bool right = false;
        bool left = false;
        ShownSides(right, left);
        for (int k = 3; k <= 10; k++) {
            // The loop runs across the offset controls 6 and 7, but neither half of the condition
            // admits them, so a name can land just on the texture fields of a side that is shown.
            // Leaving out the source field makes a drop on itself change nothing.
            bool eligible = (k <= 5 && right) || (k >= 8 && left);
            if (k != control && eligible && ControlHit(PointOf(x, y), PanelControls[k])) {
                return k;
            }
        }
        return 0;
    }
    for (int k : {2, 4}) {
        if (k != control && ControlHit(PointOf(x, y), PanelControls[k])) {
            return k;
        }
    }
    return 0;
}

// Follows the mouse from the press to the release. False means the button came up without a move,
// a plain click, and text is untouched. True means there was a drag, even if it ended on no field;
// text is then empty and the name has been copied to the target, if there was one. The source
// field keeps its name.
bool DragTextureName(int control, std::string& text, bool lineMode) {
    const Rect& b = PanelControls[control].Bounds;
    uint16_t mx = 0;
    uint16_t my = 0;
    MousePosition(mx, my);
    // The distance from the mouse to the frame's corner, kept for the whole drag so that the frame
    // doesn't jump under the pointer. With the field at x 100 and the mouse at 120 it is -17, and
    // the frame starts at 103.
    int dx = b.x1 + 3 - mx;
    int dy = b.y1 + 3 - my;
    DrawDragFrame(control, mx + dx, my + dy);
    bool moved = false;
    while (!moved) {
        InputEvent event = NextEvent();
        if (event == "MMove") {
            moved = true;
            // The move that ends the waiting goes back into the queue, so the loop below handles
            // it like any later one and shifts the frame at once.
            PushBackEvent(event);
        } else if ((MouseButtons() & 1) == 0) {
            DrawDragFrame(control, mx + dx, my + dy);
            return false;
        }
    }
    while ((MouseButtons() & 1) != 0) {
        InputEvent event = NextEvent();
        if (event == "MMove") {
            // mx and my must hold the place of the last frame drawn until it has been erased.
            // Reading the mouse first would draw the erasing frame elsewhere and leave both on the
            // screen.
            DrawDragFrame(control, mx + dx, my + dy);
            MousePosition(mx, my);
            DrawDragFrame(control, mx + dx, my + dy);
        }
    }
    // The last frame is removed before the mouse is read again, for the same reason, and before
    // the target is redrawn, so that the XOR doesn't hit newly drawn pixels. The drop point is
    // then the position at release.
    DrawDragFrame(control, mx + dx, my + dy);
    MousePosition(mx, my);
    int target = DropTarget(control, mx, my, lineMode);
    if (target != 0) {
        PanelControls[target].Text = PanelControls[control].Text;
        RedrawPanelControl(target);
        SetChangeMark(target, true, MarkCount());
    }
    text.clear();
    return true;
}
