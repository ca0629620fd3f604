/*
 * Switches the thing filter and runs its dialog, keeping the selection, the panel, the map and the
 * menu mark in line with it. The dialog works on a local copy of ThingFilter: clicks change the
 * copy and redraw the boxes concerned, and only ApplyFilterCopy writes it back, so leaving by ESC
 * or "Cancel" has nothing to undo. DrawFilterDialog must run before any click is handled, because
 * it fills the FilterDialogPlaces record that the hit tests read.
 */
#include "editor/thing_filter_commands.h"

#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/screen_layout.h"
#include "editor/thing_filter.h"
#include "level/object_list.h"
#include "platform/graphics.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/menus.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <string>

static void SetFilterMenuCheck() {
    SetMenuItemChecked(ThingFilterMenuId, ThingFilterMenuItem, ThingFilter.on);
}

// The panel shows the first selected object; it is filled again, with its
// marks cleared, after the selection changed under it.
static void RefillPanel() {
    HideMouse();
    FillPanel();
    ShowChangeMarks(true);
    ShowMouse();
}

void ToggleThingFilter(bool showMessage) {
    ThingFilter.on = !ThingFilter.on;
    // The hidden things leave the selection first, so that the highlight
    // drawn below has none of them.
    uint16_t selected = Selection.count;
    if (ThingFilter.on) {
        DropHiddenFromSelection();
    }
    RedrawMapAndSelection();
    // Outside thing mode DropHiddenFromSelection works on SavedThingSelection, so Selection and
    // the panel filled from it are unaffected. In thing mode a changed count shows that something
    // was dropped.
    if (EditMode == 'T' && Selection.count != selected) {
        RefillPanel();
    }
    if (showMessage) {
        ShowCentredPopup(ThingFilter.on ? "Thing Filter is ON" : "Thing Filter is OFF");
    }
    SetFilterMenuCheck();
}

// Where the dialog's parts stand, from its window's top left corner.
struct FilterDialogPlaces {
    int x1;             // dialog window left, screen pixels
    int y1;             // dialog window top
    int x2;             // dialog window right
    Rect ok;            // " OK " button
    Rect cancel;        // "Cancel" button
    Rect fromSelection; // the selection button; only while selectionButton
    bool selectionButton;
};

// Rows are 11 pixels apart: row 1 lies 46 pixels below the window's top, row 5 lies 90. Drawing
// and hit testing both take their rows from here, so a change moves the boxes and their click
// areas together.
static int FilterRowY(const FilterDialogPlaces& d, int i) {
    return d.y1 + 35 + 11 * i;
}

// The area ends 9 pixels past the corner, less than the row step of 11, so boxes of neighbouring
// rows do not overlap: row 1 ends at 55, row 2 begins at 57.
static bool BoxHit(ScreenPoint point, int x, int y) {
    return PointInBounds(point, uint16_t(x), uint16_t(y), uint16_t(x + 9), uint16_t(y + 9));
}

static void DrawFilterBoxes(const FilterDialogPlaces& d, const ThingFilterSettings& copy) {
    // The left box is the state wanted of the flag, the right one says whether the criterion is
    // applied at all. A value can be set while its match is off; PassesFilter then ignores it.
    for (int i = 1; i <= ThingFilterCriteria; i++) {
        DrawCheckBox(int16_t(d.x1 + 23), int16_t(FilterRowY(d, i)), copy.value[i]);
        DrawCheckBox(int16_t(d.x1 + 138), int16_t(FilterRowY(d, i)), copy.match[i]);
    }
    for (int c = 1; c <= ThingFilterCategories; c++) {
        DrawCheckBox(int16_t(d.x1 + 188), int16_t(FilterRowY(d, c)), copy.categoryShown[c]);
    }
}

static void DrawFilterDialog(FilterDialogPlaces& d, const ThingFilterSettings& copy) {
    uint16_t x1 = 0;
    uint16_t y1 = 0;
    uint16_t x2 = 0;
    uint16_t y2 = 0;
    DrawDialogFrame("Set Thing Filter", 290, 150, false, x1, y1, x2, y2);
    d.x1 = x1;
    d.y1 = y1;
    d.x2 = x2;
    DrawButtonPair(" OK ", "Cancel", x2, y2, 10, 10, 10, d.ok, d.cancel);
    SetGraphTextStyle(DefaultFont, 1);
    SetGraphColour(WhiteColour);
    // One index serves both the criteria and the categories, which works because both counts are
    // 5. If one constant changes, this loop and the one in FilterDialogClick have to be split.
    for (int i = 1; i <= ThingFilterCriteria; i++) {
        GraphText(d.x1 + 23 + 15, FilterRowY(d, i) + 1, ThingFlagNames[i]);
        GraphText(d.x1 + 188 + 15, FilterRowY(d, i) + 1, ThingCategoryNames[i]);
    }
    DrawFilterBoxes(d, copy);
    DrawChangeMark(int16_t(d.x1 + 12), int16_t(d.y1 + 124), copy.on);
    SetGraphColour(WhiteColour);
    GraphText(d.x1 + 29, d.y1 + 127, "Use Filter");

    // CopyFromFirstSelectedThing reads Selection.head without a test and relies on this flag: the
    // button exists only in thing mode with something selected.
    d.selectionButton = EditMode == 'T' && Selection.count > 0;
    if (d.selectionButton) {
        DrawButton("  ", d.cancel.x1 - 38, d.cancel.y1, d.fromSelection);
        int cx = (d.fromSelection.x1 + d.fromSelection.x2) / 2;
        int cy = (d.fromSelection.y1 + d.fromSelection.y2) / 2;
        SetGraphColour(WhiteColour);
        GraphCircle(cx, cy, 7);
        GraphLine(cx, cy, cx + 7, cy - 7);
    }

    DrawDoubleFrame(int16_t(d.x1 + 12), int16_t(d.y1 + 35), int16_t(d.x1 + 169),
                    int16_t(d.y1 + 109));
    DrawDoubleFrame(int16_t(d.x1 + 178), int16_t(d.y1 + 35), int16_t(d.x2 - 12),
                    int16_t(d.y1 + 109));
    // The bracket that joins the match column, captioned downward.
    int top = FilterRowY(d, 1) + 5;
    int bottom = FilterRowY(d, ThingFilterCriteria) + 5;
    SetGraphColour(WhiteColour);
    GraphLine(d.x1 + 149, top, d.x1 + 153, top);
    GraphLine(d.x1 + 153, top, d.x1 + 153, bottom);
    GraphLine(d.x1 + 149, bottom, d.x1 + 153, bottom);
    SetGraphTextStyle(DefaultFont, 1);
    const std::string caption = "Match";
    // Each letter is written by its own call, 8 pixels below the one before: "M" at y1 + 52, "h"
    // at y1 + 84.
    for (size_t k = 0; k < caption.size(); k++) {
        GraphText(d.x1 + 161, d.y1 + 52 + 8 * int(k), caption.substr(k, 1));
    }
}

// The copy must be in ThingFilter first, because the menu mark and the dropping of hidden things
// read the global record. The map is not redrawn here; EditThingFilter does that once after its
// loop.
static void ApplyFilterCopy(const ThingFilterSettings& copy) {
    ThingFilter = copy;
    SetFilterMenuCheck();
    if (ThingFilter.on) {
        DropHiddenFromSelection();
        RefillPanel();
    }
}

// Sets the criteria to the exact flag state of the first selected thing. Flags of 7 give value
// true for criteria 1 to 3 and false for 4 and 5, all five applied. The shown categories and the
// on mark stay as they were.
static void CopyFromFirstSelectedThing(ThingFilterSettings& copy) {
    const Thing* thing = static_cast<const Thing*>(Selection.head->item);
    for (int i = 1; i <= ThingFilterCriteria; i++) {
        copy.value[i] = (thing->flags & ThingFilterBits[i]) != 0;
        copy.match[i] = true;
    }
}

// One left click in the dialog; true when it ends the dialog.
static bool FilterDialogClick(const FilterDialogPlaces& d, ThingFilterSettings& copy,
                              ScreenPoint point) {
    if (PointInBounds(point, uint16_t(d.x1 + 12), uint16_t(d.y1 + 124), uint16_t(d.x1 + 21),
                      uint16_t(d.y1 + 133))) {
        // Changes only the copy; the filter itself comes on or goes off when the copy is applied.
        copy.on = !copy.on;
        DrawChangeMark(int16_t(d.x1 + 12), int16_t(d.y1 + 124), copy.on);
        return false;
    }
    if (PointInRect(point, d.ok)) {
        DrawSunkenFrameRect(d.ok);
        ApplyFilterCopy(copy);
        WaitButtonsReleased();
        DrawRaisedFrameRect(d.ok);
        return true;
    }
    if (PointInRect(point, d.cancel)) {
        DrawSunkenFrameRect(d.cancel);
        WaitButtonsReleased();
        return true;
    }
    if (d.selectionButton && PointInRect(point, d.fromSelection)) {
        DrawSunkenFrameRect(d.fromSelection);
        WaitButtonsReleased();
        DrawRaisedFrameRect(d.fromSelection);
        CopyFromFirstSelectedThing(copy);
        // The selection button may have changed the value and match boxes of every row, so all are
        // drawn again.
        DrawFilterBoxes(d, copy);
        return false;
    }
    for (int i = 1; i <= ThingFilterCriteria; i++) {
        int y = FilterRowY(d, i);
        if (BoxHit(point, d.x1 + 23, y)) {
            copy.value[i] = !copy.value[i];
            DrawCheckBox(int16_t(d.x1 + 23), int16_t(y), copy.value[i]);
        } else if (BoxHit(point, d.x1 + 138, y)) {
            copy.match[i] = !copy.match[i];
            DrawCheckBox(int16_t(d.x1 + 138), int16_t(y), copy.match[i]);
        } else if (BoxHit(point, d.x1 + 188, y)) {
            // Counted before the change. With one category on, a click on its box does nothing,
            // while a click on a box that is off still turns it on.
            int shownCount = 0;
            for (int c = 1; c <= ThingFilterCategories; c++) {
                shownCount += copy.categoryShown[c] ? 1 : 0;
            }
            // At least one category stays shown, so a new thing always finds a type.
            if (!copy.categoryShown[i] || shownCount > 1) {
                copy.categoryShown[i] = !copy.categoryShown[i];
                DrawCheckBox(int16_t(d.x1 + 188), int16_t(y), copy.categoryShown[i]);
            }
        }
    }
    return false;
}

void EditThingFilter() {
    HideMouse();
    ThingFilterSettings copy = ThingFilter;
    FilterDialogPlaces d{};
    DrawFilterDialog(d, copy);
    ShowMouse();
    bool done = false;
    while (!done) {
        InputEvent event = NextEvent();
        if (event == "ESC") {
            done = true;
        } else if (event == "ENTER") {
            ApplyFilterCopy(copy);
            done = true;
        } else if (event == "MLeft") {
            ScreenPoint point{};
            MousePosition(point.x, point.y);
            HideMouse();
            done = FilterDialogClick(d, copy, point);
            ShowMouse();
        }
    }
    // Done on every way out, and after the copy has been applied, so that the map is drawn under
    // the filter now in force.
    RedrawMapAndSelection();
}
