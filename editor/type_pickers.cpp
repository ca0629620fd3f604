/*
 * Runs the pickers for line types, sector types and flats on the shared picker framework. Each
 * Pick function sets up a PickerRun, draws the window, highlights the starting entry and hands
 * RunPickerEvents the functions for the bar, the names, the keys and the clicks. Browsing writes
 * the highlighted entry into the panel at once, but the caller's variables change only on
 * acceptance; otherwise the panel is put back. Entries count from 1, and the functions that place
 * a row and those that turn a click into an entry must describe the same grid.
 */
#include "editor/type_pickers.h"

#include "editor/picker_framework.h"
#include "editor/screen_layout.h"
#include "level/kaldo_ini.h"
#include "level/map_queries.h"
#include "level/type_tables.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/message_boxes.h"
#include "ui/panel_state.h"
#include "ui/picture_screen.h"

#include <algorithm>

constexpr int LineTypeCategoryCount = 8;
constexpr int FlatRowsPerColumn = 25;
constexpr int FlatColumnWidth = 72;
constexpr int FlatRightLimit = 100; // "RIGHT" moves on only from flats up to this one

std::string LineTypeText(int index) {
    if (index < 1 || index > LineTypeCapacity) {
        return "";
    }
    const std::string& description = LineTypeTable[index].description;
    // The length must be over 2 before description[2] is looked at. "S1 Door" gives "Door", and so
    // does "S1Door"; a description of just three characters ending in a blank gives an empty text.
    if (description.size() <= 2) {
        return "";
    }
    // Two code letters, then the blank that the shipped lists put before the text.
    return description.substr(description[2] == ' ' ? 3 : 2);
}

// Text in the 8x8 font in white, as the three lists write it.
static void ListText(int x, int y, const std::string& text) {
    SetGraphColour(WhiteColour);
    GraphText(x, y, text);
}

// The bar over the text row at y, x1 to x2; the caller's mouse is shown.
static void XorListBar(int x1, int x2, int y) {
    HideMouse();
    XorPickerBar(x1, y - 1, x2, y + 8);
    ShowMouse();
}

// The line type picker.

bool LineTypeEntryInCategory(int entry, int category) {
    return EntryInRange(LineTypeCategoryRanges, LineTypeCategoryCapacity, entry, category);
}

// Lets FindNumberedEntry read the numbers through a function, so the search need not know the line
// type table.
static int16_t LineTypeNumberOf(int entry) {
    return LineTypeTable[entry].number;
}

void FindLineTypeEntry(int16_t number, int& entry, int& category) {
    FindNumberedEntry(number, LineTypeCount, LineTypeNumberOf, LineTypeCategoryRanges,
                      LineTypeCategoryCount, entry, category);
}

// Rows count from the category's first entry, not from the start of the table. The first entry has
// k = 1 and stands at list.y1 + 5, the second at list.y1 + 14.
static int LineTypeRowY(const PickerRun& run, int entry) {
    int k = entry - LineTypeCategoryRanges[run.category].first + 1;
    return run.window.list.y1 - 4 + 9 * k;
}

static void XorLineTypeBar(const PickerRun& run) {
    // An entry outside the shown category has no row in the list, so there is no bar to draw or to
    // take off.
    if (LineTypeEntryInCategory(run.entry, run.category)) {
        XorListBar(run.window.list.x1 + 6, run.window.x2 - 18, LineTypeRowY(run, run.entry));
    }
}

// The control's value and CurrentLineTypeIndex describe the same entry and are set before the
// control is redrawn. PickLineType saves both and restores both on cancelling; any further panel
// state changed here needs the same treatment there.
static void HighlightLineTypeEntry(const PickerRun& run) {
    XorLineTypeBar(run);
    PanelControls[run.control].Value = LineTypeTable[run.entry].number;
    CurrentLineTypeIndex = run.entry;
    RedrawPanelControl(run.control);
}

static void WriteLineTypeNames(const PickerRun& run) {
    const CategoryRange& range = LineTypeCategoryRanges[run.category];
    for (int entry = range.first; entry <= range.last; entry++) {
        ListText(run.window.list.x1 + 8, LineTypeRowY(run, entry), LineTypeText(entry));
    }
}

static void PlaceLineTypePicker(PickerWindow& w) {
    MakeRect(w.list, uint16_t(w.x1 + 15), uint16_t(w.y1 + 35), uint16_t(w.x2 - 15),
             uint16_t(w.y1 + 349));
    PlacePickerTabs(w, LineTypeCategoryCount, w.x1 + 15, w.y2 - 34, 39);
    PlacePickerCancel(w, w.x2 - 71, w.y2 - 31, w.x2 - 15, w.y2 - 11, 7, 5);
}

static int LineTypeKeyEntry(const PickerRun& run, const std::string& key) {
    const CategoryRange& range = LineTypeCategoryRanges[run.category];
    // The blank key works even when the highlighted entry belongs to another category. The other
    // keys step from the present entry, so they need it inside the range and otherwise leave it
    // alone.
    if (key == " ") {
        return range.first;
    }
    if (!LineTypeEntryInCategory(run.entry, run.category)) {
        return run.entry;
    }
    return StepInList(run.entry, range.first, range.last, key);
}

static bool LineTypeListClick(PickerRun& run, int x, int y) {
    const Rect& list = run.window.list;
    if (!PointInBounds(ScreenPoint{uint16_t(x), uint16_t(y)}, list.x1, list.y1 + 5, list.x2,
                       list.y2 - 7)) {
        return false;
    }
    // The reverse of LineTypeRowY: a click 25 pixels below list.y1 gives (25 - 5) / 9 = 2, the
    // third row, whose text begins at 23. A click below the last name gives an entry outside the
    // category, which ClickPickerRow is told through its flag.
    int entry = LineTypeCategoryRanges[run.category].first + (y - list.y1 - 5) / 9;
    return ClickPickerRow(run, entry, LineTypeEntryInCategory(entry, run.category), XorLineTypeBar,
                          HighlightLineTypeEntry);
}

void PickLineType(int16_t& number, int16_t& index, bool& accepted) {
    accepted = false;
    // Leaves before the help topic is pushed, so this way out needs no PopHelpTopic.
    if (LineTypeCount < 1) {
        return;
    }
    PushHelpTopic("ltypes");
    PickerRun run{};
    run.control = 11;
    FindLineTypeEntry(number, run.entry, run.category);
    // Saved before the first highlight, which already overwrites the panel's value and the current
    // index with the starting entry.
    int16_t openValue = PanelControls[run.control].Value;
    int openIndex = CurrentLineTypeIndex;
    DrawPickerWindow(run, "Line Type Selection", 448, 396, PlaceLineTypePicker, WriteLineTypeNames);
    HighlightLineTypeEntry(run);
    run.window.clickStamp = TimeOfDay();
    PickerEnds(RunPickerEvents(run, XorLineTypeBar, HighlightLineTypeEntry, WriteLineTypeNames,
                               LineTypeKeyEntry, LineTypeListClick),
               accepted);
    if (accepted) {
        number = LineTypeTable[run.entry].number;
        index = int16_t(run.entry);
    } else {
        // number and index have not been written yet, so only the panel's state has to be put
        // back.
        PanelControls[run.control].Value = openValue;
        CurrentLineTypeIndex = openIndex;
        RedrawPanelControl(run.control);
    }
    RedrawMapAfterPicker();
    PopHelpTopic();
}

// The sector type picker.

static int SectorTypeRowY(const PickerRun& run, int entry) {
    // There are no categories here, so the entry itself is the row: entry 1 stands at list.y1 + 6,
    // entry 2 at list.y1 + 16.
    return run.window.list.y1 - 4 + 10 * entry;
}

static void XorSectorTypeBar(const PickerRun& run) {
    XorListBar(run.window.list.x1 + 8, run.window.list.x1 + 268, SectorTypeRowY(run, run.entry));
}

// Number and description go into the panel together, so that the text shown belongs to the value.
// PickSectorType saves and restores the same pair.
static void HighlightSectorTypeEntry(const PickerRun& run) {
    XorSectorTypeBar(run);
    PanelControls[run.control].Value = SectorTypeTable[run.entry].number;
    CurrentSectorTypeText = SectorTypeTable[run.entry].description;
    RedrawPanelControl(run.control);
}

static void WriteSectorTypeNames(const PickerRun& run) {
    for (int entry = 1; entry <= SectorTypeCount && entry <= SectorTypeCapacity; entry++) {
        ListText(run.window.list.x1 + 10, SectorTypeRowY(run, entry),
                 SectorTypeTable[entry].description);
    }
}

static void PlaceSectorTypePicker(PickerWindow& w) {
    MakeRect(w.list, uint16_t(w.x1 + 15), uint16_t(w.y1 + 35), uint16_t(w.x1 + 293),
             uint16_t(w.y1 + 203));
    PlacePickerCancel(w, w.x1 + 224, w.y1 + 215, w.x1 + 280, w.y1 + 235, 7, 5);
}

static int SectorTypeKeyEntry(const PickerRun& run, const std::string& key) {
    return StepInList(run.entry, 1, SectorTypeCount, key);
}

static bool SectorTypeListClick(PickerRun& run, int x, int y) {
    const Rect& list = run.window.list;
    if (!PointInBounds(ScreenPoint{uint16_t(x), uint16_t(y)}, list.x1, list.y1 + 5, list.x2,
                       list.y2 - 7)) {
        return false;
    }
    // A click 30 pixels below list.y1 gives (30 - 5) / 10 + 1 = 3, whose text begins at 26. The
    // range check in the next call handles clicks below the last name.
    int entry = (y - list.y1 - 5) / 10 + 1;
    return ClickPickerRow(run, entry, entry >= 1 && entry <= SectorTypeCount, XorSectorTypeBar,
                          HighlightSectorTypeEntry);
}

void PickSectorType(int16_t& number, std::string& description, bool& accepted) {
    accepted = false;
    if (SectorTypeCount < 1) {
        return;
    }
    PushHelpTopic("stypes");
    PickerRun run{};
    run.control = 6;
    run.entry = 1;
    // Walking down makes the lowest match the last one kept: a number found at entries 3 and 7
    // starts the picker at 3. A negative number matches nothing and leaves entry 1.
    for (int e = SectorTypeCount; e >= 1; e--) {
        if (number >= 0 && SectorTypeTable[e].number == number) {
            run.entry = e;
        }
    }
    // Both are taken before HighlightSectorTypeEntry replaces them with the starting entry's
    // number and text.
    int16_t openValue = PanelControls[run.control].Value;
    std::string openText = CurrentSectorTypeText;
    DrawPickerWindow(run, "Sector Type Selection", 308, 246, PlaceSectorTypePicker,
                     WriteSectorTypeNames);
    HighlightSectorTypeEntry(run);
    run.window.clickStamp = TimeOfDay();
    PickerEnds(RunPickerEvents(run, XorSectorTypeBar, HighlightSectorTypeEntry,
                               WriteSectorTypeNames, SectorTypeKeyEntry, SectorTypeListClick),
               accepted);
    if (accepted) {
        number = SectorTypeTable[run.entry].number;
        description = SectorTypeTable[run.entry].description;
    } else {
        PanelControls[run.control].Value = openValue;
        CurrentSectorTypeText = openText;
        RedrawPanelControl(run.control);
    }
    RedrawMapAfterPicker();
    PopHelpTopic();
}

// The flat picker.

int FindFlatEntry(const std::string& name) {
    // Both names are brought to the same form, cut at the NUL and padded to 8, so the kind of
    // padding does not affect the comparison. A name that is not found gives 1, which a caller
    // cannot tell from a match on the first flat.
    std::string wanted = PadName8(TrimNameAtNul(name));
    for (int k = 1; k <= FlatCount && k <= FlatCapacity; k++) {
        if (PadName8(TrimNameAtNul(FlatTable[k].name)) == wanted) {
            return k;
        }
    }
    return 1;
}

int FlatKeyEntry(int flat, const std::string& key) {
    // Moves one column over in the same row, 30 to 55, or to the last flat when the next column is
    // shorter: from 50 with 60 flats, min(75, 60) gives 60. Beyond the limit the key is left to
    // StepInList, as is "LEFT" in the first column.
    if (key == "RIGHT" && flat <= FlatRightLimit) {
        return std::min(flat + FlatRowsPerColumn, FlatCount);
    }
    if (key == "LEFT" && flat > FlatRowsPerColumn) {
        return flat - FlatRowsPerColumn;
    }
    return StepInList(flat, 1, FlatCount, key);
}

int FlatAtListPoint(const Rect& list, int x, int y) {
    if (!PointInBounds(ScreenPoint{uint16_t(x), uint16_t(y)}, list.x1 + 6, list.y1 + 5, list.x2,
                       list.y2 - 7)) {
        return 0;
    }
    // A point 80 pixels right of and 27 below the list's corner gives 25 * 1 + 2 + 1 = 28. In the
    // list that PlaceFlatPicker makes, the accepted area ends 251 pixels down, so the row part
    // stays at 24 or less and cannot spill into the next column.
    int flat =
        FlatRowsPerColumn * ((x - list.x1 - 6) / FlatColumnWidth) + (y - list.y1 - 5) / 10 + 1;
    return flat <= FlatCount ? flat : 0;
}

// The reverse of FlatAtListPoint. Subtracting 1 first keeps flat 25 at the foot of the first
// column, while 26 heads the second; flat 28 lands at 80 pixels across and 26 down.
static void FlatSpot(const PickerRun& run, int flat, int& x, int& y) {
    x = run.window.list.x1 + 8 + FlatColumnWidth * ((flat - 1) / FlatRowsPerColumn);
    y = run.window.list.y1 - 4 + 10 * ((flat - 1) % FlatRowsPerColumn + 1);
}

static void XorFlatBar(const PickerRun& run) {
    int x = 0;
    int y = 0;
    FlatSpot(run, run.entry, x, y);
    XorListBar(x - 2, x + 66, y);
}

static void HighlightFlatEntry(const PickerRun& run) {
    XorFlatBar(run);
    PanelControls[run.control].Text = FlatTable[run.entry].name;
    RedrawPanelControl(run.control);
}

static void WriteFlatNames(const PickerRun& run) {
    for (int flat = 1; flat <= FlatCount && flat <= FlatCapacity; flat++) {
        int x = 0;
        int y = 0;
        FlatSpot(run, flat, x, y);
        ListText(x, y, TrimNameAtNul(FlatTable[flat].name));
    }
}

// Doom II's flats take a wider window.
static int FlatWindowWidth() {
    // Less the margins, the list is 442 or 370 pixels wide, room for six or five columns of 25
    // names.
    return Game == "2" ? 472 : 400;
}

static void PlaceFlatPicker(PickerWindow& w) {
    int width = FlatWindowWidth();
    MakeRect(w.list, uint16_t(w.x1 + 15), uint16_t(w.y1 + 35), uint16_t(w.x1 + width - 15),
             uint16_t(w.y1 + 293));
    // Of the three pickers only this one has a view, and PickFlat is accordingly the one that
    // handles PickerView.
    w.hasView = true;
    MakeRect(w.view, uint16_t(w.x1 + width - 130), uint16_t(w.y1 + 305),
             uint16_t(w.x1 + width - 104), uint16_t(w.y1 + 331));
    PlacePickerCancel(w, w.x1 + width - 80, w.y1 + 308, w.x1 + width - 10, w.y1 + 328, 13, 5);
}

static void DrawFlatPicker(PickerRun& run, const std::string& title) {
    DrawPickerWindow(run, title, FlatWindowWidth(), 342, PlaceFlatPicker, WriteFlatNames);
}

static int FlatRunKeyEntry(const PickerRun& run, const std::string& key) {
    return FlatKeyEntry(run.entry, key);
}

static bool FlatListClick(PickerRun& run, int x, int y) {
    int flat = FlatAtListPoint(run.window.list, x, y);
    if (flat == 0) {
        return false;
    }
    // Zero has been ruled out above and FlatAtListPoint returns nothing beyond FlatCount, so the
    // row is known to exist.
    return ClickPickerRow(run, flat, true, XorFlatBar, HighlightFlatEntry);
}

static void DrawFlatViewButtons() {
    DrawViewButtons(false);
}

static void DrawFlatView(PictureView& view, int flat) {
    XorViewCrosshair(view.crossX, view.crossY);
    // The picture is put together between ScreenOff and ScreenOn; the crosshair is drawn last so
    // that it lies over the finished picture and the name.
    ScreenOff();
    FillScreen256(PictureViewRows);
    DrawViewPicture(view, FlatPicture, flat);
    WriteCells(1, 17, TrimNameAtNul(FlatTable[flat].name), PictureTextColour);
    ScreenOn();
    XorViewCrosshair(view.crossX, view.crossY);
}

// The flat view: "UP" and "LEFT" the previous flat, "DOWN" and "RIGHT" the
// next, wrapping; returns the flat it ended on.
static int ShowFlatPreview(PictureView& view, int flat) {
    DrawFlatViewButtons();
    DrawFlatView(view, flat);
    // An empty key ends the view. Keys other than the four arrows leave next equal to flat, and so
    // does wrapping in a list of one flat, so the picture is not drawn again for nothing.
    for (std::string key = NextViewKey(view, false); !key.empty(); key = NextViewKey(view, false)) {
        int next = flat;
        if (key == "UP" || key == "LEFT") {
            next = flat > 1 ? flat - 1 : FlatCount;
        } else if (key == "DOWN" || key == "RIGHT") {
            next = flat < FlatCount ? flat + 1 : 1;
        }
        if (next != flat) {
            flat = next;
            DrawFlatView(view, flat);
        }
    }
    return flat;
}

static void ViewFlatPicture(PickerRun& run, const std::string& title) {
    // Both early returns leave run.entry alone; PickFlat then goes on with the list as it stands.
    if (!MainWadPresent()) {
        ReportMissingMainWad();
        return;
    }
    PictureView view;
    if (!EnterPictureView(view)) {
        return;
    }
    run.entry = ShowFlatPreview(view, run.entry);
    // The order matters: the editor's screen comes back first, then the picker window over it,
    // then the bar and the panel field for the flat the view ended on.
    RebuildEditorScreen();
    DrawFlatPicker(run, title);
    HighlightFlatEntry(run);
    LeavePictureView(view);
}

void PickFlat(int control, const std::string& title, std::string& name, bool& accepted) {
    accepted = false;
    // Any control other than 2 or 4 is refused with accepted false, before anything is drawn.
    if (FlatCount < 1 || (control != 2 && control != 4)) {
        return;
    }
    PickerRun run{};
    run.control = control;
    run.entry = FindFlatEntry(name);
    DrawFlatPicker(run, title);
    HighlightFlatEntry(run);
    run.window.clickStamp = TimeOfDay();
    PickerEvent end{};
    // A request for the view does not end the picker: the list resumes afterwards, perhaps on
    // another flat, until some other event comes back.
    for (;;) {
        end = RunPickerEvents(run, XorFlatBar, HighlightFlatEntry, WriteFlatNames, FlatRunKeyEntry,
                              FlatListClick);
        if (end.action != PickerView) {
            break;
        }
        ViewFlatPicture(run, title);
    }
    PickerEnds(end, accepted);
    if (accepted) {
        name = FlatTable[run.entry].name;
    } else {
        // Browsing changes only the panel's text, so name still holds the flat the picker was
        // opened with and no separate copy is needed.
        PanelControls[control].Text = name;
        RedrawPanelControl(control);
    }
    RedrawMapAfterPicker();
}
