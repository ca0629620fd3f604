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

static void ClearList(const Rect& list) {
    SetGraphFillColour(LightGreyColour);
    GraphBar(list.x1 + 1, list.y1 + 1, list.x2 - 1, list.y2 - 1);
}

// The bar over the text row at y, x1 to x2; the caller's mouse is shown.
static void XorListBar(int x1, int x2, int y) {
    HideMouse();
    XorPickerBar(x1, y - 1, x2, y + 8);
    ShowMouse();
}

// The line type picker.

struct LineTypePickerRun {
    PickerWindow window;
    int category; // the shown tab, 1-8
    int entry;    // the current LineTypeTable entry
};

bool LineTypeEntryInCategory(int entry, int category) {
    if (category < 1 || category > LineTypeCategoryCapacity) {
        return false;
    }
    const CategoryRange& range = LineTypeCategoryRanges[category];
    return entry >= range.first && entry <= range.last;
}

void FindLineTypeEntry(int16_t number, int& entry, int& category) {
    category = 1;
    for (int e = 1; e <= LineTypeCount; e++) {
        while (category < LineTypeCategoryCount && e > LineTypeCategoryRanges[category].last) {
            category++;
        }
        if (LineTypeTable[e].number == number) {
            entry = e;
            return;
        }
    }
    entry = 1;
    category = 1;
}

static int LineTypeRowY(const LineTypePickerRun& run, int entry) {
    int k = entry - LineTypeCategoryRanges[run.category].first + 1;
    return run.window.list.y1 - 4 + 9 * k;
}

static void XorLineTypeBar(const LineTypePickerRun& run) {
    if (LineTypeEntryInCategory(run.entry, run.category)) {
        XorListBar(run.window.list.x1 + 6, run.window.x2 - 18, LineTypeRowY(run, run.entry));
    }
}

static void HighlightLineTypeEntry(const LineTypePickerRun& run) {
    XorLineTypeBar(run);
    PanelControls[11].Value = LineTypeTable[run.entry].number;
    CurrentLineTypeIndex = run.entry;
    RedrawPanelControl(11);
}

static void ClearLineTypeList(const LineTypePickerRun& run) {
    ClearList(run.window.list);
}

static void DrawLineTypeList(const LineTypePickerRun& run) {
    HideMouse();
    ClearLineTypeList(run);
    SetGraphTextStyle(DefaultFont, 1);
    const CategoryRange& range = LineTypeCategoryRanges[run.category];
    for (int entry = range.first; entry <= range.last; entry++) {
        ListText(run.window.list.x1 + 8, LineTypeRowY(run, entry), LineTypeText(entry));
    }
    SetGraphColour(BlackColour);
    ShowMouse();
}

static void DrawLineTypePicker(LineTypePickerRun& run) {
    PickerWindow& w = run.window;
    HideMouse();
    DrawDialogFrame("Line Type Selection", 448, 396, false, w.x1, w.y1, w.x2, w.y2);
    MakeRect(w.list, uint16_t(w.x1 + 15), uint16_t(w.y1 + 35), uint16_t(w.x2 - 15),
             uint16_t(w.y1 + 349));
    PlacePickerTabs(w, LineTypeCategoryCount, w.x1 + 15, w.y2 - 34, 39);
    w.hasView = false;
    PlacePickerCancel(w, w.x2 - 71, w.y2 - 31, w.x2 - 15, w.y2 - 11, 7, 5);
    DrawPickerParts(w, run.category);
    ShowMouse();
    DrawLineTypeList(run);
}

static void SelectLineTypeCategory(LineTypePickerRun& run, int category) {
    if (category == run.category) {
        return;
    }
    XorLineTypeBar(run);
    SwitchPickerTab(run.window, run.category, category);
    run.category = category;
    DrawLineTypeList(run);
    XorLineTypeBar(run);
}

static void MoveLineTypeEntry(LineTypePickerRun& run, int entry) {
    if (entry == run.entry) {
        return;
    }
    XorLineTypeBar(run);
    run.entry = entry;
    HighlightLineTypeEntry(run);
}

static int LineTypeKeyEntry(const LineTypePickerRun& run, const std::string& key) {
    const CategoryRange& range = LineTypeCategoryRanges[run.category];
    if (key == " ") {
        return range.first;
    }
    if (!LineTypeEntryInCategory(run.entry, run.category)) {
        return run.entry;
    }
    if (key == "UP") {
        return std::max<int>(run.entry - 1, range.first);
    }
    if (key == "DOWN") {
        return std::min<int>(run.entry + 1, range.last);
    }
    if (key == "HOME") {
        return range.first;
    }
    if (key == "END") {
        return range.last;
    }
    return run.entry;
}

static bool LineTypeListClick(LineTypePickerRun& run, int x, int y) {
    const Rect& list = run.window.list;
    if (!PointInBounds(ScreenPoint{uint16_t(x), uint16_t(y)}, list.x1, list.y1 + 5, list.x2,
                       list.y2 - 7)) {
        return false;
    }
    int entry = LineTypeCategoryRanges[run.category].first + (y - list.y1 - 5) / 9;
    if (LineTypeEntryInCategory(entry, run.category)) {
        MoveLineTypeEntry(run, entry);
    }
    return PickerDoubleClick(run.window);
}

void PickLineType(int16_t& number, int16_t& index, bool& accepted) {
    accepted = false;
    if (LineTypeCount < 1) {
        return;
    }
    PushHelpTopic("ltypes");
    LineTypePickerRun run{};
    FindLineTypeEntry(number, run.entry, run.category);
    int16_t openValue = PanelControls[11].Value;
    int openIndex = CurrentLineTypeIndex;
    DrawLineTypePicker(run);
    HighlightLineTypeEntry(run);
    run.window.clickStamp = TimeOfDay();
    bool done = false;
    while (!done) {
        PickerEvent event = NextPickerEvent(run.window);
        done = PickerEnds(event, accepted);
        switch (event.action) {
        case PickerTab:
            SelectLineTypeCategory(run, event.tab);
            break;
        case PickerListClick:
            accepted = LineTypeListClick(run, event.x, event.y);
            done = accepted;
            break;
        case PickerKey:
            if (event.key == "PAGEUP" || event.key == "PAGEDOWN") {
                SelectLineTypeCategory(run, WrapCategory(run.category, LineTypeCategoryCount,
                                                         event.key == "PAGEUP" ? 1 : -1));
            } else {
                MoveLineTypeEntry(run, LineTypeKeyEntry(run, event.key));
            }
            break;
        default:
            break;
        }
    }
    if (accepted) {
        number = LineTypeTable[run.entry].number;
        index = int16_t(run.entry);
    } else {
        PanelControls[11].Value = openValue;
        CurrentLineTypeIndex = openIndex;
        RedrawPanelControl(11);
    }
    RedrawMapAfterPicker();
    PopHelpTopic();
}

// The sector type picker.

struct SectorTypePickerRun {
    PickerWindow window;
    int entry; // the current SectorTypeTable entry, 1 ... SectorTypeCount
};

static int SectorTypeRowY(const SectorTypePickerRun& run, int entry) {
    return run.window.list.y1 - 4 + 10 * entry;
}

static void XorSectorTypeBar(const SectorTypePickerRun& run) {
    XorListBar(run.window.list.x1 + 8, run.window.list.x1 + 268, SectorTypeRowY(run, run.entry));
}

static void HighlightSectorTypeEntry(const SectorTypePickerRun& run) {
    XorSectorTypeBar(run);
    PanelControls[6].Value = SectorTypeTable[run.entry].number;
    CurrentSectorTypeText = SectorTypeTable[run.entry].description;
    RedrawPanelControl(6);
}

static void DrawSectorTypeList(const SectorTypePickerRun& run) {
    HideMouse();
    ClearList(run.window.list);
    SetGraphTextStyle(DefaultFont, 1);
    for (int entry = 1; entry <= SectorTypeCount && entry <= SectorTypeCapacity; entry++) {
        ListText(run.window.list.x1 + 10, SectorTypeRowY(run, entry),
                 SectorTypeTable[entry].description);
    }
    SetGraphColour(BlackColour);
    ShowMouse();
}

static void DrawSectorTypePicker(SectorTypePickerRun& run) {
    PickerWindow& w = run.window;
    HideMouse();
    DrawDialogFrame("Sector Type Selection", 308, 246, false, w.x1, w.y1, w.x2, w.y2);
    MakeRect(w.list, uint16_t(w.x1 + 15), uint16_t(w.y1 + 35), uint16_t(w.x1 + 293),
             uint16_t(w.y1 + 203));
    w.tabCount = 0;
    w.hasView = false;
    PlacePickerCancel(w, w.x1 + 224, w.y1 + 215, w.x1 + 280, w.y1 + 235, 7, 5);
    DrawPickerParts(w, 0);
    ShowMouse();
    DrawSectorTypeList(run);
}

static void MoveSectorTypeEntry(SectorTypePickerRun& run, int entry) {
    if (entry == run.entry || entry < 1 || entry > SectorTypeCount) {
        return;
    }
    XorSectorTypeBar(run);
    run.entry = entry;
    HighlightSectorTypeEntry(run);
}

static int SectorTypeKeyEntry(int entry, const std::string& key) {
    if (key == "UP" && entry >= 2) {
        return entry - 1;
    }
    if (key == "DOWN" && entry < SectorTypeCount) {
        return entry + 1;
    }
    if (key == "HOME") {
        return 1;
    }
    if (key == "END") {
        return SectorTypeCount;
    }
    return entry;
}

static bool SectorTypeListClick(SectorTypePickerRun& run, int x, int y) {
    const Rect& list = run.window.list;
    if (!PointInBounds(ScreenPoint{uint16_t(x), uint16_t(y)}, list.x1, list.y1 + 5, list.x2,
                       list.y2 - 7)) {
        return false;
    }
    MoveSectorTypeEntry(run, (y - list.y1 - 5) / 10 + 1);
    return PickerDoubleClick(run.window);
}

void PickSectorType(int16_t& number, std::string& description, bool& accepted) {
    accepted = false;
    if (SectorTypeCount < 1) {
        return;
    }
    PushHelpTopic("stypes");
    SectorTypePickerRun run{};
    run.entry = 1;
    for (int e = SectorTypeCount; e >= 1; e--) {
        if (number >= 0 && SectorTypeTable[e].number == number) {
            run.entry = e;
        }
    }
    int16_t openValue = PanelControls[6].Value;
    std::string openText = CurrentSectorTypeText;
    DrawSectorTypePicker(run);
    HighlightSectorTypeEntry(run);
    run.window.clickStamp = TimeOfDay();
    bool done = false;
    while (!done) {
        PickerEvent event = NextPickerEvent(run.window);
        done = PickerEnds(event, accepted);
        if (event.action == PickerListClick) {
            accepted = SectorTypeListClick(run, event.x, event.y);
            done = accepted;
        } else if (event.action == PickerKey) {
            MoveSectorTypeEntry(run, SectorTypeKeyEntry(run.entry, event.key));
        }
    }
    if (accepted) {
        number = SectorTypeTable[run.entry].number;
        description = SectorTypeTable[run.entry].description;
    } else {
        PanelControls[6].Value = openValue;
        CurrentSectorTypeText = openText;
        RedrawPanelControl(6);
    }
    RedrawMapAfterPicker();
    PopHelpTopic();
}

// The flat picker.

struct FlatPickerRun {
    PickerWindow window;
    int control; // the sector panel control edited: 2 or 4
    int entry;   // the current FlatTable entry, 1 ... FlatCount
};

int FindFlatEntry(const std::string& name) {
    std::string wanted = PadName8(TrimNameAtNul(name));
    for (int k = 1; k <= FlatCount && k <= FlatCapacity; k++) {
        if (PadName8(TrimNameAtNul(FlatTable[k].name)) == wanted) {
            return k;
        }
    }
    return 1;
}

int FlatKeyEntry(int flat, const std::string& key) {
    if (key == "UP" && flat >= 2) {
        return flat - 1;
    }
    if (key == "DOWN" && flat < FlatCount) {
        return flat + 1;
    }
    if (key == "RIGHT" && flat <= FlatRightLimit) {
        return std::min(flat + FlatRowsPerColumn, FlatCount);
    }
    if (key == "LEFT" && flat > FlatRowsPerColumn) {
        return flat - FlatRowsPerColumn;
    }
    if (key == "HOME") {
        return 1;
    }
    if (key == "END") {
        return FlatCount;
    }
    return flat;
}

int FlatAtListPoint(const Rect& list, int x, int y) {
    if (!PointInBounds(ScreenPoint{uint16_t(x), uint16_t(y)}, list.x1 + 6, list.y1 + 5, list.x2,
                       list.y2 - 7)) {
        return 0;
    }
    int flat =
        FlatRowsPerColumn * ((x - list.x1 - 6) / FlatColumnWidth) + (y - list.y1 - 5) / 10 + 1;
    return flat <= FlatCount ? flat : 0;
}

static void FlatSpot(const FlatPickerRun& run, int flat, int& x, int& y) {
    x = run.window.list.x1 + 8 + FlatColumnWidth * ((flat - 1) / FlatRowsPerColumn);
    y = run.window.list.y1 - 4 + 10 * ((flat - 1) % FlatRowsPerColumn + 1);
}

static void XorFlatBar(const FlatPickerRun& run) {
    int x = 0;
    int y = 0;
    FlatSpot(run, run.entry, x, y);
    XorListBar(x - 2, x + 66, y);
}

static void HighlightFlatEntry(const FlatPickerRun& run) {
    XorFlatBar(run);
    PanelControls[run.control].Text = FlatTable[run.entry].name;
    RedrawPanelControl(run.control);
}

static void DrawFlatList(const FlatPickerRun& run) {
    HideMouse();
    ClearList(run.window.list);
    SetGraphTextStyle(DefaultFont, 1);
    for (int flat = 1; flat <= FlatCount && flat <= FlatCapacity; flat++) {
        int x = 0;
        int y = 0;
        FlatSpot(run, flat, x, y);
        ListText(x, y, TrimNameAtNul(FlatTable[flat].name));
    }
    SetGraphColour(BlackColour);
    ShowMouse();
}

static void DrawFlatPicker(FlatPickerRun& run, const std::string& title) {
    PickerWindow& w = run.window;
    int width = Game == "2" ? 472 : 400;
    HideMouse();
    DrawDialogFrame(title, width, 342, false, w.x1, w.y1, w.x2, w.y2);
    MakeRect(w.list, uint16_t(w.x1 + 15), uint16_t(w.y1 + 35), uint16_t(w.x1 + width - 15),
             uint16_t(w.y1 + 293));
    w.tabCount = 0;
    w.hasView = true;
    MakeRect(w.view, uint16_t(w.x1 + width - 130), uint16_t(w.y1 + 305),
             uint16_t(w.x1 + width - 104), uint16_t(w.y1 + 331));
    PlacePickerCancel(w, w.x1 + width - 80, w.y1 + 308, w.x1 + width - 10, w.y1 + 328, 13, 5);
    DrawPickerParts(w, 0);
    ShowMouse();
    DrawFlatList(run);
}

static void MoveFlatEntry(FlatPickerRun& run, int flat) {
    if (flat == run.entry || flat < 1 || flat > FlatCount) {
        return;
    }
    XorFlatBar(run);
    run.entry = flat;
    HighlightFlatEntry(run);
}

static void DrawFlatViewButtons() {
    DrawViewButtons(false);
}

static void DrawFlatView(PictureView& view, int flat) {
    XorViewCrosshair(view.crossX, view.crossY);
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

static void ViewFlatPicture(FlatPickerRun& run, const std::string& title) {
    if (!MainWadPresent()) {
        ReportMissingMainWad();
        return;
    }
    PictureView view;
    if (!EnterPictureView(view)) {
        return;
    }
    run.entry = ShowFlatPreview(view, run.entry);
    RebuildEditorScreen();
    DrawFlatPicker(run, title);
    HighlightFlatEntry(run);
    LeavePictureView(view);
}

void PickFlat(int control, const std::string& title, std::string& name, bool& accepted) {
    accepted = false;
    if (FlatCount < 1 || (control != 2 && control != 4)) {
        return;
    }
    FlatPickerRun run{};
    run.control = control;
    run.entry = FindFlatEntry(name);
    DrawFlatPicker(run, title);
    HighlightFlatEntry(run);
    run.window.clickStamp = TimeOfDay();
    bool done = false;
    while (!done) {
        PickerEvent event = NextPickerEvent(run.window);
        done = PickerEnds(event, accepted);
        switch (event.action) {
        case PickerView:
            ViewFlatPicture(run, title);
            break;
        case PickerListClick: {
            int flat = FlatAtListPoint(run.window.list, event.x, event.y);
            if (flat != 0) {
                MoveFlatEntry(run, flat);
                if (PickerDoubleClick(run.window)) {
                    accepted = true;
                    done = true;
                }
            }
            break;
        }
        case PickerKey:
            MoveFlatEntry(run, FlatKeyEntry(run.entry, event.key));
            break;
        default:
            break;
        }
    }
    if (accepted) {
        name = FlatTable[run.entry].name;
    } else {
        PanelControls[control].Text = name;
        RedrawPanelControl(control);
    }
    RedrawMapAfterPicker();
}
