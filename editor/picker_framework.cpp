/*
 * Runs the windows in which an entry is picked from a list by mouse or keys, shows pictures full
 * screen, and builds the thing type picker from both. NextPickerEvent turns raw input into a
 * PickerEvent; RunPickerEvents applies moves itself and hands back only what ends the picker or
 * asks for the picture view. PickerRun carries the shared state (window, entry, category, panel
 * control), and each picker passes in its own functions for drawing, keys and clicks. The
 * selection bar is XORed, so it must come off before entry or category changes and go on again
 * afterwards. A picture view runs EnterPictureView, then RebuildEditorScreen, then
 * LeavePictureView.
 */
#include "editor/picker_framework.h"

#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/picture_previews.h"
#include "editor/screen_layout.h"
#include "level/editor_pictures.h"
#include "level/kaldo_ini.h"
#include "level/lump_buffer.h"
#include "level/object_list.h"
#include "level/type_tables.h"
#include "platform/dos.h"
#include "platform/file_util.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/dialog_controls.h"
#include "ui/graph_screen.h"
#include "ui/message_boxes.h"
#include "ui/panel_state.h"
#include "ui/picture_screen.h"
#include "ui/saved_regions.h"

#include <algorithm>
#include <cstring>

void DrawPickerTab(const PickerWindow& window, int tab, bool pressed) {
    const Rect& rect = window.tabs[tab];
    if (pressed) {
        DrawSunkenFrameRect(rect);
    } else {
        DrawRaisedFrameRect(rect);
    }
    PutImageAt(ImageTable[window.tabIcons[tab]].image, int16_t(rect.x1 + 1), int16_t(rect.y1 + 1),
               CopyPut);
}

void SwitchPickerTab(const PickerWindow& window, int oldTab, int newTab) {
    HideMouse();
    DrawPickerTab(window, oldTab, false);
    DrawPickerTab(window, newTab, true);
    ShowMouse();
}

void PlacePickerCancel(PickerWindow& window, int x1, int y1, int x2, int y2, int textX, int textY) {
    MakeRect(window.cancel, uint16_t(x1), uint16_t(y1), uint16_t(x2), uint16_t(y2));
    window.cancelTextX = textX;
    window.cancelTextY = textY;
}

// Tabs are numbered from 1 and stand 34 pixels apart, each 26 wide and high, which leaves a gap of
// 8. With x 30 and firstIcon 26, tab 3 starts at 98 and shows icon 29.
void PlacePickerTabs(PickerWindow& window, int count, int x, int y, int firstIcon) {
    window.tabCount = count;
    for (int i = 1; i <= count; i++) {
        uint16_t left = uint16_t(x + 34 * (i - 1));
        MakeRect(window.tabs[i], left, uint16_t(y), uint16_t(left + 26), uint16_t(y + 26));
        window.tabIcons[i] = firstIcon + i;
    }
}

void DrawPickerParts(const PickerWindow& window, int shownTab) {
    const Rect& list = window.list;
    DrawSunkenFrame(int16_t(list.x1), int16_t(list.y1), int16_t(list.x2), int16_t(list.y2));
    for (int tab = 1; tab <= window.tabCount; tab++) {
        DrawPickerTab(window, tab, tab == shownTab);
    }
    if (window.hasView) {
        DrawRaisedFrameRect(window.view);
        PutImageAt(ImageTable[PictureViewIcon].image, int16_t(window.view.x1 + 1),
                   int16_t(window.view.y1 + 1), CopyPut);
    }
    DrawRaisedFrameRect(window.cancel);
    DrawButtonOutline(window.cancel);
    DrawGlyphText(int16_t(window.cancel.x1 + window.cancelTextX),
                  int16_t(window.cancel.y1 + window.cancelTextY), "Cancel");
}

// Sorts a click by the window's parts. A tab number is set only for ClickTab and is 0 otherwise;
// whatever lies in the window but on no button or tab counts as ClickInside, so the list's own
// click function must still check that the point is on a row.
PickerClickPlace PickerClickAt(const PickerWindow& window, int x, int y, int& tab) {
    ScreenPoint point{uint16_t(x), uint16_t(y)};
    tab = 0;
    if (!PointInBounds(point, window.x1, window.y1, window.x2, window.y2)) {
        return ClickOutside;
    }
    if (PointInRect(point, window.cancel)) {
        return ClickCancel;
    }
    if (window.hasView && PointInRect(point, window.view)) {
        return ClickView;
    }
    for (int k = 1; k <= window.tabCount; k++) {
        if (PointInRect(point, window.tabs[k])) {
            tab = k;
            return ClickTab;
        }
    }
    return ClickInside;
}

PickerEvent NextPickerEvent(PickerWindow& window) {
    PickerEvent result{PickerNothing, 0, 0, 0, ""};
    InputEvent event = NextEvent();
    if (event == "MMove") {
        // A mouse move between two clicks makes the second one count as a first click again.
        ForgetPickerClick(window);
    } else if (event == "ENTER") {
        result.action = PickerAccept;
    } else if (event == "ESC") {
        result.action = PickerCancel;
    } else if (event == "MRight" || event == "V" || event == "v") {
        result.action = window.hasView ? PickerView : PickerNothing;
    } else if (event == "MLeft") {
        MousePosition(result.x, result.y);
        switch (PickerClickAt(window, result.x, result.y, result.tab)) {
        case ClickOutside:
            // The click goes back into the queue, so that after the picker has closed with its
            // entry accepted, the same click still works on whatever it hit outside the window.
            PushBackEvent(event);
            result.action = PickerAcceptPushed;
            break;
        case ClickCancel:
            PressButton(window.cancel);
            result.action = PickerCancel;
            break;
        case ClickView:
            PressButton(window.view);
            result.action = PickerView;
            break;
        case ClickTab:
            result.action = PickerTab;
            break;
        case ClickInside:
            result.action = PickerListClick;
            break;
        }
    } else if (!IsMouseEvent(event) && event != "KeyFlags") {
        // What is left are keys with no meaning common to all pickers; they travel on by name, and
        // RunPickerEvents or the picker's key function decides about them.
        result.action = PickerKey;
        result.key = event;
    }
    return result;
}

// True when the event closes the picker, with accepted set to the outcome. For other events
// accepted keeps the value the caller gave it.
bool PickerEnds(const PickerEvent& event, bool& accepted) {
    switch (event.action) {
    case PickerAccept:
    case PickerAcceptPushed:
        accepted = true;
        return true;
    case PickerCancel:
        accepted = false;
        return true;
    default:
        return false;
    }
}

// The second click within DoubleClickHundredths of the stamp is a double click. A click that comes
// later only renews the stamp and so becomes the first of a possible pair.
bool PickerDoubleClick(PickerWindow& window) {
    if (!TimeElapsed(window.clickStamp, DoubleClickHundredths)) {
        return true;
    }
    window.clickStamp = TimeOfDay();
    return false;
}

void ForgetPickerClick(PickerWindow& window) {
    // Setting the stamp back by the whole interval makes it look expired, so PickerDoubleClick
    // answers false to the next click.
    RewindTime(window.clickStamp, DoubleClickHundredths);
}

// Drawing the same bar twice restores the pixels beneath it, so one function both shows and
// removes it. The write mode must return to copying, or later lines would be XORed too.
void XorPickerBar(int x1, int y1, int x2, int y2) {
    SetGraphWriteMode(XorWrite);
    SetGraphColour(DarkGreyColour);
    for (int y = y1; y <= y2; y++) {
        GraphLine(x1, y, x2, y);
    }
    SetGraphWriteMode(CopyWrite);
}

// Steps round the ends: with 6 categories, 6 + 1 gives 1 and 1 - 1 gives 6.
int WrapCategory(int category, int count, int step) {
    int next = category + step;
    if (next > count) {
        return 1;
    }
    if (next < 1) {
        return count;
    }
    return next;
}

// Categories count from 1. The check against capacity comes before the array is read, so a
// category of 0 or one past the table simply holds no entry, as does a range whose last lies below
// its first.
bool EntryInRange(const CategoryRange ranges[], int capacity, int entry, int category) {
    if (category < 1 || category > capacity) {
        return false;
    }
    return entry >= ranges[category].first && entry <= ranges[category].last;
}

// Walks entries and categories side by side, which needs the ranges in ascending order of entry.
// With ranges 1-10 and 11-25, a number found at entry 12 gives category 2, since the category
// moved on at entry 11. The first of several equal numbers wins, and an unknown number gives entry
// 1 in category 1.
void FindNumberedEntry(int16_t number, int count, int16_t (*numberOf)(int entry),
                       const CategoryRange ranges[], int categoryCount, int& entry, int& category) {
    category = 1;
    for (int e = 1; e <= count; e++) {
        while (category < categoryCount && e > ranges[category].last) {
            category++;
        }
        if (numberOf(e) == number) {
            entry = e;
            return;
        }
    }
    entry = 1;
    category = 1;
}

// Stops at the ends of the list instead of wrapping, and returns the entry unchanged for keys it
// doesn't know, which MovePickerEntry then treats as no move.
int StepInList(int entry, int first, int last, const std::string& key) {
    if (key == "UP") {
        return std::max(entry - 1, first);
    }
    if (key == "DOWN") {
        return std::min(entry + 1, last);
    }
    if (key == "HOME") {
        return first;
    }
    if (key == "END") {
        return last;
    }
    return entry;
}

void DrawPickerWindow(PickerRun& run, const std::string& title, int width, int height,
                      void (*place)(PickerWindow& window), PickerDrawing writeNames) {
    PickerWindow& w = run.window;
    HideMouse();
    // The frame comes first because it fills in the window's corners, from which place works out
    // all other parts.
    DrawDialogFrame(title, width, height, false, w.x1, w.y1, w.x2, w.y2);
    // Cleared before place runs, so that a picker without tabs or a view button needs only to
    // leave them unset.
    w.tabCount = 0;
    w.hasView = false;
    place(w);
    DrawPickerParts(w, run.category);
    ShowMouse();
    // Only the names are drawn here, not the bar; the caller adds it once the window stands.
    DrawPickerList(run, writeNames);
}

void DrawPickerList(const PickerRun& run, PickerDrawing writeNames) {
    const Rect& list = run.window.list;
    HideMouse();
    SetGraphFillColour(LightGreyColour);
    // The fill stays one pixel inside the sunken frame and wipes any bar along with the names, so
    // a bar must be drawn anew after this call.
    GraphBar(list.x1 + 1, list.y1 + 1, list.x2 - 1, list.y2 - 1);
    SetGraphTextStyle(DefaultFont, 1);
    writeNames(run);
    SetGraphColour(BlackColour);
    ShowMouse();
}

// Changes the shown category but not the current entry. The bar comes off while run.category still
// holds the old value its position depends on; after the redraw it appears only if the entry
// belongs to the new category.
void SelectPickerCategory(PickerRun& run, int category, PickerDrawing xorBar,
                          PickerDrawing writeNames) {
    if (category == run.category) {
        return;
    }
    xorBar(run);
    SwitchPickerTab(run.window, run.category, category);
    run.category = category;
    DrawPickerList(run, writeNames);
    xorBar(run);
}

// showEntry has to draw the bar itself at the new entry, as xorBar is called here just to take the
// old one off. An unchanged entry returns early, which also avoids flicker.
void MovePickerEntry(PickerRun& run, int entry, PickerDrawing xorBar, PickerDrawing showEntry) {
    if (entry == run.entry) {
        return;
    }
    xorBar(run);
    run.entry = entry;
    showEntry(run);
}

bool ClickPickerRow(PickerRun& run, int entry, bool rowHoldsEntry, PickerDrawing xorBar,
                    PickerDrawing showEntry) {
    if (rowHoldsEntry) {
        MovePickerEntry(run, entry, xorBar, showEntry);
    }
    // Counted even when the row holds no entry, so a double click on an empty row accepts the
    // entry that was current before.
    return PickerDoubleClick(run.window);
}

PickerEvent RunPickerEvents(PickerRun& run, PickerDrawing xorBar, PickerDrawing showEntry,
                            PickerDrawing writeNames, PickerKeyStep keyEntry,
                            PickerClickStep listClick) {
    for (;;) {
        PickerEvent event = NextPickerEvent(run.window);
        switch (event.action) {
        case PickerAccept:
        case PickerAcceptPushed:
        case PickerCancel:
        case PickerView:
            return event;
        case PickerTab:
            SelectPickerCategory(run, event.tab, xorBar, writeNames);
            break;
        case PickerListClick:
            if (listClick(run, event.x, event.y)) {
                // A double click in the list is reported as a plain accept, so callers need no
                // case of their own for it.
                event.action = PickerAccept;
                return event;
            }
            break;
        case PickerKey:
            // In a picker with tabs these two keys change the category, PAGEUP forwards and
            // PAGEDOWN backwards. Without tabs they go to the picker's key function like other
            // keys.
            if (run.window.tabCount > 0 && (event.key == "PAGEUP" || event.key == "PAGEDOWN")) {
                int step = event.key == "PAGEUP" ? 1 : -1;
                SelectPickerCategory(run, WrapCategory(run.category, run.window.tabCount, step),
                                     xorBar, writeNames);
            } else {
                MovePickerEntry(run, keyEntry(run, event.key), xorBar, showEntry);
            }
            break;
        case PickerNothing:
            break;
        }
    }
}

// Does nothing while the panel is hidden or for a number outside 1 ... PanelControlCapacity, so
// pickers may call it without testing first.
void RedrawPanelControl(int control) {
    if (PanelHidden || control < 1 || control > PanelControlCapacity) {
        return;
    }
    HideMouse();
    SetGraphColour(BlackColour);
    SetGraphTextStyle(DefaultFont, 1);
    DrawControlFrame(PanelControls[control]);
    DrawControlValue(PanelControls[control]);
    ShowMouse();
}

void RedrawMapAfterPicker() {
    // The map is redrawn before the highlight, which would otherwise be painted over.
    RedrawMap(EditMode);
    HideMouse();
    HighlightSelection(EditMode);
    ShowMouse();
}

bool MainWadPresent() {
    return !IwadPath.empty() && FileExists(IwadPath);
}

// Used for messages only; the file that is opened is IwadPath. Any Game other than "1" gives the
// second name.
static std::string MainWadName() {
    return Game == "1" ? "DOOM.WAD" : "DOOM2.WAD";
}

void ReportMissingMainWad() {
    ReportError("Error!", "I can't find " + MainWadName(), " OK ");
}

// Start and end of the crosshair's lines, cut to the picture screen.
void XorViewCrosshair(int x, int y) {
    // Reaches 3 pixels each way from the centre and is cut at the edges of a 320 by 200 screen: at
    // x 1 the line runs from 0 to 4. Since it is XORed, a second call at the same place removes
    // it.
    XorHLine256(std::max(x - 3, 0), y, std::min(x + 3, 319), PictureTextColour);
    XorVLine256(x, std::max(y - 3, 0), std::min(y + 3, 199), PictureTextColour);
}

void FollowViewMouse(PictureView& view) {
    uint16_t x = 0;
    uint16_t y = 0;
    MousePosition(x, y);
    // The mouse moves over 0 ... 638 across but 0 ... 199 down, so only x is halved: 638 becomes
    // column 319.
    view.crossX = std::min(x / 2, 319);
    view.crossY = std::min<int>(y, 199);
}

// On success the caller owes a RebuildEditorScreen and a LeavePictureView, which gives back the
// file, the mouse limits and the idle hook. On false nothing but the view record has changed.
bool EnterPictureView(PictureView& view) {
    view = PictureView{};
    int16_t file = 0;
    // The file is opened while the editor's graphics still stand, so a failure can be reported in
    // a message box and the picker carries on.
    if (DosOpenFile(IwadPath, DosOpenRead, &file) != 0) {
        ReportError("Error!", "I can't read " + MainWadName(), " OK ");
        return false;
    }
    ResetIdleHook();
    view.wadFile = file;
    // Kept for LeavePictureView, because the view sets its own mouse limits and position.
    MousePosition(view.mouseX, view.mouseY);
    HideMouse();
    CloseGraph();
    EnterPictureMode();
    SetPalette256(GamePalette);
    SetMouseLimits(0, 0, 638, 199);
    SetMousePosition(319, 149);
    // Matches the mouse position just set, 319 / 2 = 159, so the first mouse move doesn't make the
    // crosshair jump.
    view.crossX = 159;
    view.crossY = 149;
    return true;
}

// Reads the lump at offset of n bytes; false when it cannot be read whole.
static bool LumpReadable(int16_t file, int32_t offset, uint32_t n) {
    // The data is loaded only to see whether it can be, then freed; the drawing functions read it
    // again.
    LumpBuffer buffer;
    bool readable = LoadLump(file, offset, n, buffer) == 0;
    BufferFree(buffer);
    return readable;
}

// True when every lump the texture's patches need can be read.
static bool TextureReadable(int16_t file, int index) {
    const TextureInfo& texture = TextureTable[index];
    int patchCount = std::max<int>(texture.patchCount, 0);
    LumpBuffer patchList;
    if (LoadLump(file, texture.patchListOffset, uint32_t(10 * patchCount), patchList) != 0) {
        return false;
    }
    bool readable = true;
    for (int i = 0; i < patchCount && readable; i++) {
        int16_t word = 0;
        // Each patch record takes 10 bytes with the patch number as a word at byte 4, so record 2
        // is read at byte 24.
        BufferSeek(patchList, 10 * i + 4);
        BufferGetWord(patchList, word);
        // Patch numbers in the file count from 0, PatchTable from 1: number 7 is place 8. A number
        // outside the table is passed over and doesn't make the texture unreadable.
        int place = word + 1;
        if (word >= 0 && place <= PatchCount && place < int(PatchTable.size())) {
            readable = LumpReadable(file, PatchTable[place].offset, PatchTable[place].size);
        }
    }
    BufferFree(patchList);
    return readable;
}

// Tests that the data can be read before anything is drawn, so a bad lump gives a message in place
// of the picture.
void DrawViewPicture(PictureView& view, PictureKind kind, int index) {
    bool readable = true;
    switch (kind) {
    case FlatPicture:
        // A flat is 64 by 64 pixels of one byte each, 4096 bytes with no header.
        readable = LumpReadable(view.wadFile, FlatTable[index].offset, 4096);
        if (readable) {
            DrawFlat(view.wadFile, index);
        }
        break;
    case TexturePicture:
        readable = TextureReadable(view.wadFile, index);
        if (readable) {
            DrawTexture(view.wadFile, index);
        }
        break;
    case SpritePicture: {
        const ThingTypeInfo& thing = ThingTypeTable[size_t(index)];
        // A type without a sprite leaves the picture empty and is not a read failure.
        if (thing.spriteSize == 0) {
            return;
        }
        readable = LumpReadable(view.wadFile, thing.spriteOffset, thing.spriteSize);
        if (readable) {
            DrawThingSprite(view.wadFile, index);
        }
        break;
    }
    }
    if (!readable) {
        // Remembered until LeavePictureView, which shows one message box for the whole view
        // however many pictures failed.
        view.readFailed = true;
        DrawRect256(60, 40, 259, 79, PictureTextColour);
        WriteCells(10, 6, "Can't read the picture", PictureTextColour);
        WriteCells(10, 8, "from " + MainWadName(), PictureTextColour);
    }
}

void DrawViewButtons(bool categories) {
    WriteCell(21, 21, 24, PictureTextColour);
    WriteCell(21, 23, 25, PictureTextColour);
    if (categories) {
        WriteCell(15, 22, 27, PictureTextColour);
        WriteCells(16, 22, "CAT", PictureTextColour);
        WriteCells(24, 22, "CAT", PictureTextColour);
        WriteCell(27, 22, 26, PictureTextColour);
    }
    WriteCells(34, 22, "OK", PictureTextColour);
}

// Translates a click into the key the button stands for, "" off the buttons. The rectangles
// surround the cells written by DrawViewButtons, so the two must change together. The category
// buttons answer only when categories is true, that is, when they are drawn.
std::string ViewButtonKey(int x, int y, bool categories) {
    ScreenPoint point{uint16_t(x), uint16_t(y)};
    if (PointInBounds(point, 160, 165, 183, 177)) {
        return "UP";
    }
    if (PointInBounds(point, 160, 181, 183, 193)) {
        return "DOWN";
    }
    if (categories && PointInBounds(point, 115, 173, 154, 185)) {
        return "PAGEDOWN";
    }
    if (categories && PointInBounds(point, 189, 173, 228, 185)) {
        return "PAGEUP";
    }
    if (PointInBounds(point, 259, 172, 299, 186)) {
        return "ENTER";
    }
    return "";
}

// The panel of EditMode laid out again with the values and marks its
// controls held: the layout resets the records, so they are kept across it.
static void RebuildPanel() {
    if (PanelHidden) {
        return;
    }
    PanelControl kept[PanelControlCapacity + 1];
    for (int k = 0; k <= PanelControlCapacity; k++) {
        kept[k] = PanelControls[k];
    }
    ClearPanel();
    LayoutModePanel(EditMode);
    for (int k = 1; k <= PanelControlCapacity; k++) {
        PanelControls[k].Value = kept[k].Value;
        PanelControls[k].Marked = kept[k].Marked;
        // A radio button keeps the text the layout has just given it; for the other kinds the text
        // is what the user may have edited, and it is put back.
        if (PanelControls[k].Kind != RadioControlKind) {
            PanelControls[k].Text = kept[k].Text;
        }
    }
    // Sectors have a selection list of their own. With nothing selected, the values are not drawn.
    const ObjectList& list = EditMode == 'S' ? SectorSelection : Selection;
    if (list.head != nullptr) {
        SetGraphColour(BlackColour);
        SetGraphTextStyle(DefaultFont, 1);
        switch (EditMode) {
        case 'V':
            DrawVertexPanelValues();
            break;
        case 'L':
            DrawLinePanelValues();
            break;
        case 'S':
            DrawSectorPanelValues();
            break;
        case 'T':
            DrawThingPanelValues();
            break;
        default:
            break;
        }
    }
    ShowChangeMarks(false);
}

// Brings back the whole editor screen after the picture mode: graphics, mouse, frame, status, map,
// then panel. An open picker window is not part of it, so its picker has to draw itself again
// afterwards.
void RebuildEditorScreen() {
    EnterTextMode();
    StartGraphics();
    ResetMouse();
    SetNormalCursor();
    DrawScreenFrame();
    DrawGridSnapStatus();
    if (LevelModified) {
        // Cleared for the call, so that MarkLevelModified meets the same state as at a first
        // change.
        LevelModified = false;
        MarkLevelModified();
    }
    ShowFileName(CurrentFileName);
    RedrawMap(EditMode);
    HideMouse();
    HighlightSelection(EditMode);
    RebuildPanel();
    const char* place = std::strchr(ModeLetters, EditMode);
    // strchr also finds the terminating zero of ModeLetters, so an EditMode of '\0' must be ruled
    // out apart from the null test. Tool buttons count from 1, hence the + 1.
    if (EditMode != '\0' && place != nullptr && !PanelHidden) {
        DrawToolButton(int(place - ModeLetters) + 1, true);
    }
    ShowMouse();
}

// Comes after RebuildEditorScreen, since its message box needs the editor's graphics.
void LeavePictureView(PictureView& view) {
    // The limits are widened before the position is set, because the saved position may lie
    // outside those of the picture view.
    SetMouseLimits(0, 0, ScreenMaxX, ScreenMaxY);
    SetMousePosition(view.mouseX, view.mouseY);
    ShowMouse();
    DosCloseFile(view.wadFile);
    InstallHelpKeyIdle();
    if (view.readFailed) {
        ReportError("Error!", "A picture could not be read|from " + MainWadName() + ".", " OK ");
    }
}

// The thing picker.

constexpr int ThingCategoryCount = 6;
constexpr int ThingRowsPerColumn = 16;
constexpr int ThingWindowWidth = 408;
constexpr int ThingWindowHeight = 260;

// x of the split between the thing list's two columns.
static int ThingListSplit(const PickerRun& run) {
    return (run.window.list.x1 + run.window.list.x2) / 2;
}

bool ThingEntryInCategory(int entry, int category) {
    return EntryInRange(ThingCategoryRanges, ThingCategoryCapacity, entry, category);
}

static int16_t ThingNumberOf(int entry) {
    return ThingTypeTable[size_t(entry)].number;
}

void FindThingEntry(int16_t number, int& entry, int& category) {
    FindNumberedEntry(number, ThingTypeCount, ThingNumberOf, ThingCategoryRanges,
                      ThingCategoryCount, entry, category);
}

// Where entry's name stands in the list; false when it is not shown there.
static bool ThingEntrySpot(const PickerRun& run, int entry, int& x, int& y) {
    if (!ThingEntryInCategory(entry, run.category)) {
        return false;
    }
    int place = entry - ThingCategoryRanges[run.category].first;
    // The list has two columns of 16 rows. Places from 32 on have no spot, so neither a name nor
    // the bar is drawn for them.
    if (place >= 2 * ThingRowsPerColumn) {
        return false;
    }
    x = place < ThingRowsPerColumn ? run.window.list.x1 + 10 : ThingListSplit(run) + 8;
    // Place 17 is row 1 of the right column, with its text at list.y1 + 16. The bar then covers
    // list.y1 + 15 ... 24, exactly the lines ThingListClick assigns to row 1.
    y = run.window.list.y1 + 10 * (place % ThingRowsPerColumn + 1) - 4;
    return true;
}

static void XorThingBar(const PickerRun& run) {
    int x = 0;
    int y = 0;
    if (ThingEntrySpot(run, run.entry, x, y)) {
        HideMouse();
        XorPickerBar(x - 2, y - 1, x + 178, y + 8);
        ShowMouse();
    }
}

// The bar and the panel's type fields for the current entry.
static void HighlightThingEntry(const PickerRun& run) {
    XorThingBar(run);
    CurrentThingTypeIndex = run.entry;
    PanelControls[run.control].Value = ThingTypeTable[size_t(run.entry)].number;
    RedrawPanelControl(run.control);
    RedrawPanelControl(20); // the type's name beside the number
}

static void WriteThingNames(const PickerRun& run) {
    const CategoryRange& range = ThingCategoryRanges[run.category];
    for (int entry = range.first; entry <= range.last; entry++) {
        int x = 0;
        int y = 0;
        if (!ThingEntrySpot(run, entry, x, y)) {
            continue;
        }
        std::string name = ThingTypeTable[size_t(entry)].name;
        // A leading '-' in a type's name marks an obstacle: the list shows it in grey without the
        // dash.
        bool obstacle = !name.empty() && name[0] == '-';
        SetGraphColour(obstacle ? DarkGreyColour : WhiteColour);
        GraphText(x, y, obstacle ? name.substr(1) : name);
    }
}

// The thing window's parts from its corners.
static void PlaceThingPicker(PickerWindow& w) {
    MakeRect(w.list, uint16_t(w.x1 + 15), uint16_t(w.y1 + 35), uint16_t(w.x1 + 393),
             uint16_t(w.y1 + 205));
    PlacePickerTabs(w, ThingCategoryCount, w.x1 + 30, w.y1 + 219, 26);
    w.hasView = true;
    MakeRect(w.view, uint16_t(w.x1 + 264), uint16_t(w.y1 + 219), uint16_t(w.x1 + 290),
             uint16_t(w.y1 + 245));
    PlacePickerCancel(w, w.x1 + 324, w.y1 + 223, w.x1 + 380, w.y1 + 243, 7, 5);
}

static void DrawThingPicker(PickerRun& run) {
    DrawPickerWindow(run, "Thing Selection", ThingWindowWidth, ThingWindowHeight, PlaceThingPicker,
                     WriteThingNames);
}

// The entry a thing picker key leads to; the current one for keys that do not move.
static int ThingKeyEntry(const PickerRun& run, const std::string& key) {
    const CategoryRange& range = ThingCategoryRanges[run.category];
    if (key == " ") {
        return ThingEntryInCategory(run.entry, run.category) ? run.entry : range.first;
    }
    if (!ThingEntryInCategory(run.entry, run.category)) {
        return run.entry;
    }
    int place = run.entry - range.first;
    if (key == "LEFT" && place >= ThingRowsPerColumn) {
        return run.entry - ThingRowsPerColumn;
    }
    // Moves one column over only if the right column holds something, and stops at the last entry
    // when the row opposite is empty. In a category of entries 1 ... 20, RIGHT on 10 aims at 26
    // and lands on 20.
    if (key == "RIGHT" && place < ThingRowsPerColumn &&
        range.first + ThingRowsPerColumn <= range.last) {
        return std::min<int>(run.entry + ThingRowsPerColumn, range.last);
    }
    return StepInList(run.entry, range.first, range.last, key);
}

// Unlike the list, the view wraps over all types: with 100 of them, DOWN on 100 gives 1. Category
// keys walk until the category differs, so where categories stand together in the table, PAGEUP
// reaches the first type of the next one and PAGEDOWN the last of the one before.
int StepThingView(int entry, const std::string& key) {
    int count = ThingTypeCount;
    if (count < 1) {
        return entry;
    }
    auto wrap = [count](int e) { return e < 1 ? count : (e > count ? 1 : e); };
    if (key == "UP") {
        return wrap(entry - 1);
    }
    if (key == " " || key == "DOWN") {
        return wrap(entry + 1);
    }
    int step = 0;
    if (key == "PAGEDOWN" || key == "LEFT") {
        step = -1;
    } else if (key == "PAGEUP" || key == "RIGHT") {
        step = 1;
    } else {
        return entry;
    }
    uint8_t category = ThingTypeTable[size_t(entry)].category;
    int e = entry;
    // At most count steps, so the search also ends when all types share one category; the entry
    // then stays.
    for (int n = 0; n < count; n++) {
        e = wrap(e + step);
        if (ThingTypeTable[size_t(e)].category != category) {
            return e;
        }
    }
    return entry;
}

// One thing type on the picture screen: its sprite and its name.
static void DrawThingView(PictureView& view, int entry) {
    // XOR restores only the pixels it was drawn over, so the crosshair is taken off before the
    // picture changes and put back once the name is written.
    XorViewCrosshair(view.crossX, view.crossY);
    ScreenOff();
    FillScreen256(PictureViewRows);
    DrawViewPicture(view, SpritePicture, entry);
    ScreenOn();
    std::string name = ThingTypeTable[size_t(entry)].name;
    if (!name.empty() && name[0] == '-') {
        name.erase(0, 1);
        // Names of entries up to 50 lose the dash without gaining the word: "-X" is shown as "X"
        // at entry 40 and as "X (obstacle)" at 60.
        if (entry > 50) {
            name += " (obstacle)";
        }
    }
    WriteCells(2, 19, name, PictureTextColour);
    XorViewCrosshair(view.crossX, view.crossY);
}

// The events of a picture view with categories or without, until ENTER or
// ESC: the crosshair follows the mouse and a click on a button stands for its
// key. The key that moves on is returned; "" ends the view.
std::string NextViewKey(PictureView& view, bool categories) {
    for (;;) {
        InputEvent event = NextEvent();
        std::string key = event;
        if (event == "MMove") {
            XorViewCrosshair(view.crossX, view.crossY);
            FollowViewMouse(view);
            XorViewCrosshair(view.crossX, view.crossY);
            key = "";
        } else if (event == "MLeft") {
            // A click off the buttons gives "" and the loop waits on.
            key = ViewButtonKey(view.crossX, view.crossY, categories);
        }
        // Drops keys that piled up while a picture was loading, so a held key doesn't run on
        // through the types after its release.
        FlushKeyboard();
        if (key == "ENTER" || key == "ESC") {
            return "";
        }
        if (!key.empty()) {
            return key;
        }
    }
}

static int RunThingView(PictureView& view, int entry) {
    // Drawn once for the whole view, so the fill in DrawThingView must leave the rows of the
    // buttons alone.
    DrawViewButtons(true);
    DrawThingView(view, entry);
    for (std::string key = NextViewKey(view, true); !key.empty(); key = NextViewKey(view, true)) {
        int next = StepThingView(entry, key);
        // Events without a meaning here, such as a right click, return the same entry and cost no
        // redraw.
        if (next != entry) {
            entry = next;
            DrawThingView(view, entry);
        }
    }
    return entry;
}

static void ViewThingPicture(PickerRun& run) {
    if (!MainWadPresent()) {
        ReportMissingMainWad();
        return;
    }
    if (run.entry < 1 || run.entry > ThingTypeCount) {
        return;
    }
    PictureView view;
    if (!EnterPictureView(view)) {
        return;
    }
    // The picker goes on from the last type seen, and its category follows so that the list shows
    // that type; a category without a tab leaves the old one open.
    run.entry = RunThingView(view, run.entry);
    uint8_t category = ThingTypeTable[size_t(run.entry)].category;
    if (category >= 1 && category <= ThingCategoryCount) {
        run.category = category;
    }
    RebuildEditorScreen();
    DrawThingPicker(run);
    HighlightThingEntry(run);
    // Left to the end so that a message about a failed read appears over the finished screen.
    LeavePictureView(view);
}

// A click in the window: the row under it becomes current when its entry lies
// in the category; true when it was a double click.
static bool ThingListClick(PickerRun& run, int x, int y) {
    const Rect& list = run.window.list;
    if (!PointInRect(ScreenPoint{uint16_t(x), uint16_t(y)}, list) || y < list.y1 + 5) {
        return false;
    }
    // Undoes the row spacing of ThingEntrySpot: 16 pixels below the list's top gives (16 - 5) / 10
    // = row 1. The few pixels under row 15 would give row 16 and are refused.
    int row = (y - list.y1 - 5) / 10;
    if (row >= ThingRowsPerColumn) {
        return false;
    }
    int entry = ThingCategoryRanges[run.category].first + row +
                (x > ThingListSplit(run) ? ThingRowsPerColumn : 0);
    return ClickPickerRow(run, entry, ThingEntryInCategory(entry, run.category), XorThingBar,
                          HighlightThingEntry);
}

// Opens on the type with the given number, or on entry 1 if no type has it. number and index are
// written only on accept; on cancel the panel shows its old type again. Without any types the
// window doesn't open and accepted is false.
void PickThingType(int16_t& number, int16_t& index, bool& accepted) {
    accepted = false;
    if (ThingTypeCount < 1) {
        return;
    }
    PickerRun run{};
    run.control = 5;
    FindThingEntry(number, run.entry, run.category);
    // Saved before the first HighlightThingEntry, which already overwrites both.
    int16_t openValue = PanelControls[run.control].Value;
    int openIndex = CurrentThingTypeIndex;
    DrawThingPicker(run);
    HighlightThingEntry(run);
    // The time of opening counts as a first click, so a list click right after it, with no mouse
    // move between, already accepts.
    run.window.clickStamp = TimeOfDay();
    PickerEvent end{};
    // The picture view is a detour: the loop returns to the list with the same run, and only
    // accept or cancel leaves it.
    for (;;) {
        end = RunPickerEvents(run, XorThingBar, HighlightThingEntry, WriteThingNames, ThingKeyEntry,
                              ThingListClick);
        if (end.action != PickerView) {
            break;
        }
        ViewThingPicture(run);
    }
    PickerEnds(end, accepted);
    if (accepted) {
        number = ThingTypeTable[size_t(run.entry)].number;
        index = int16_t(run.entry);
    } else {
        PanelControls[run.control].Value = openValue;
        CurrentThingTypeIndex = openIndex;
        RedrawPanelControl(run.control);
        RedrawPanelControl(20);
    }
    // An accepting click on the panel's "Set" button goes on to apply the type.
    bool onApply = end.action == PickerAcceptPushed &&
                   PointInRect(ScreenPoint{end.x, end.y}, PanelApplyButton);
    // For a click on that button the map is not redrawn here, and the click, back in the queue, is
    // handled next. In all other cases the redraw clears the picker window off the map.
    if (!onApply) {
        RedrawMapAfterPicker();
    }
}
