// The pickers the info panel opens to choose a table entry, and what they
// share: the window's tabs and buttons, the XOR bar over the current entry,
// the double-click test, the live writing of the highlighted entry into the
// panel field, and the picture views on the 320x200 screen with their
// crosshair, their text-cell buttons and the rebuilding of the editor screen
// when a view ends. The thing picker is here in full; the texture picker and
// the line type, sector type and flat pickers build on the shared steps.
//
// A picture view reads the game's main WAD. A WAD that is missing gives a
// message box and no view; a WAD that cannot be opened, or a picture whose
// bytes cannot all be read, gives an error box (the unreadable picture is left
// out of the view) and the picker goes on: a damaged main WAD never ends the
// program.
#ifndef KALDO_EDITOR_PICKER_FRAMEWORK_H
#define KALDO_EDITOR_PICKER_FRAMEWORK_H

#include "level/type_tables.h"
#include "ui/input_events.h"
#include "ui/mouse_unit.h"

#include <cstdint>
#include <string>

constexpr uint16_t DoubleClickHundredths = 20; // a second click within this accepts
constexpr uint8_t PictureViewRows = 160;       // rows a picture view clears between pictures
constexpr uint8_t PictureTextColour = 4;       // captions, buttons and crosshair of the views
constexpr int PictureViewIcon = 48;            // ImageTable entry of the picture-view button

// The parts of a picker window that the shared steps draw and hit-test.
struct PickerWindow {
    uint16_t x1, y1, x2, y2; // picker_framework: the window's corners from DrawDialogFrame
    Rect list;               // picker_framework: the sunken list frame
    int tabCount;            // picker_framework: 0 (no tabs) ... 8
    Rect tabs[9];            // picker_framework: 1 ... tabCount
    int tabIcons[9];         // picker_framework: ImageTable entry shown in each tab
    Rect cancel;             // picker_framework: the "Cancel" button
    int cancelTextX;         // picker_framework: the caption's offset from the button's corner
    int cancelTextY;
    bool hasView;       // picker_framework: the window has a picture-view button
    Rect view;          // picker_framework: the picture-view button when hasView
    int32_t clickStamp; // picker_framework: TimeOfDay of the last click in the list
};

// Where a click in a picker lands.
enum PickerClickPlace {
    ClickOutside, // outside the window: accept and push the click back
    ClickCancel,  // on "Cancel"
    ClickView,    // on the picture-view button
    ClickTab,     // on a tab (its number in tab)
    ClickInside   // anywhere else inside the window (the list is the picker's)
};

// What one event asks of a picker.
enum PickerAction {
    PickerNothing,      // nothing for the picker (a move forgets the last click)
    PickerAccept,       // ENTER; from RunPickerEvents also a double click in the list
    PickerAcceptPushed, // a click outside the window, pushed back for the caller
    PickerCancel,       // ESC, or "Cancel" pressed
    PickerView,         // "V", "v", the right button, or the view button pressed
    PickerTab,          // a click on a tab
    PickerListClick,    // a click elsewhere inside the window
    PickerKey           // another key
};
struct PickerEvent {
    PickerAction action; // picker_framework: what the event asks
    int tab;             // picker_framework: PickerTab's tab, 1 ... tabCount
    uint16_t x;          // picker_framework: the mouse at a click
    uint16_t y;
    std::string key; // picker_framework: PickerKey's key name
};

// The next event of a picker in the terms above. "Cancel" and the view
// button are drawn pressed here (PressButton); the view events come only for a window with a view
// button.
PickerEvent NextPickerEvent(PickerWindow& window);

// Sets the window's "Cancel" button and its caption's offset from the button's corner.
void PlacePickerCancel(PickerWindow& window, int x1, int y1, int x2, int y2, int textX, int textY);
// Sets the window's tab row: count 26-pixel tabs from (x, y) every 34 pixels, tab i
// showing icon firstIcon + i. The picker's DrawXPicker before DrawPickerParts.
void PlacePickerTabs(PickerWindow& window, int count, int x, int y, int firstIcon);
// True when the event ends the picker: accepted true for ENTER and a click
// outside the window, false for a cancel.
bool PickerEnds(const PickerEvent& event, bool& accepted);
// The list frame sunken, the tabs (shownTab sunken), the picture-view button
// and "Cancel" of a window whose corners are set. The picker's DrawXPicker
// after DrawDialogFrame. The caller hides the mouse.
void DrawPickerParts(const PickerWindow& window, int shownTab);
// One tab raised or sunken with its icon one pixel inside. The caller hides the mouse.
void DrawPickerTab(const PickerWindow& window, int tab, bool pressed);
// Tab changes: the old tab raised, the new one sunken. Hides the mouse itself.
void SwitchPickerTab(const PickerWindow& window, int oldTab, int newTab);
// The place of point (x, y) in the window; tab is set for ClickTab.
PickerClickPlace PickerClickAt(const PickerWindow& window, int x, int y, int& tab);
// The double-click test of a click in the list: true when fewer than 20
// hundredths passed since the last one; else the stamp becomes now.
bool PickerDoubleClick(PickerWindow& window);
// "MMove": the next click counts as a first click.
void ForgetPickerClick(PickerWindow& window);
// XORs the dark grey bar over rows y1 ... y2 from x1 to x2. The caller hides the mouse.
void XorPickerBar(int x1, int y1, int x2, int y2);
// The previous or next of count categories, wrapping: "PAGEUP" gives the
// next, "PAGEDOWN" the previous.
int WrapCategory(int category, int count, int step);
// True when entry lies in ranges[category], category 1 ... capacity.
bool EntryInRange(const CategoryRange ranges[], int capacity, int entry, int category);
// The first entry 1 ... count whose numberOf is `number`, and its category:
// the first of the categoryCount ranges that ends at or after it (the last
// when none does). Entry 1 of category 1 when no entry has the number.
void FindNumberedEntry(int16_t number, int count, int16_t (*numberOf)(int entry),
                       const CategoryRange ranges[], int categoryCount, int& entry, int& category);
// The entry "UP", "DOWN", "HOME" or "END" leads to in a list of entries
// first ... last (entry among them): one up or down, held at the ends, or
// the first or the last. entry itself for any other key.
int StepInList(int entry, int first, int last, const std::string& key);

// Where the user is in an open picker, for the steps every picker shares.
// Each picker keeps what else it needs beside it.
struct PickerRun {
    PickerWindow window; // picker_framework: the window's parts
    int control;         // picker_framework: the panel control the current entry is written into
    int category;        // picker_framework: the shown tab, 1 ... window.tabCount; 0 without tabs
    int entry;           // picker_framework: the current entry of the picker's table
};
// A picker's own drawing of its run for the shared steps: the XOR bar over
// the current entry where the list shows it (drawn twice it is gone), or
// that bar with the entry written into the panel field, each hiding the
// mouse itself; or the names of the shown category written into the list
// (DrawPickerList hides the mouse around it).
using PickerDrawing = void (*)(const PickerRun& run);
// The entry a key leads to in a picker's list; run.entry for a key that does not move.
using PickerKeyStep = int (*)(const PickerRun& run, const std::string& key);
// A click at (x, y) inside a picker's window: the entry under it made
// current (MovePickerEntry); true when it was a double click.
using PickerClickStep = bool (*)(PickerRun& run, int x, int y);

// A picker's window drawn whole: the dialog frame of the title and size
// (the screen under it saved when the caller asked), the window's parts set
// by place from its corners (no tabs and no view button unless place sets
// them), DrawPickerParts with the shown tab sunken, and DrawPickerList.
// Hides and shows the mouse itself.
void DrawPickerWindow(PickerRun& run, const std::string& title, int width, int height,
                      void (*place)(PickerWindow& window), PickerDrawing writeNames);
// The list drawn again: its frame's inside cleared light grey, then
// writeNames writes the shown category's names in the 8x8 font; the colour
// is black afterwards. Hides and shows the mouse itself.
void DrawPickerList(const PickerRun& run, PickerDrawing writeNames);
// The shown category becomes `category`: the bar taken off, the tabs
// switched, the list drawn (DrawPickerList) and the bar put back. Nothing
// for the shown one.
void SelectPickerCategory(PickerRun& run, int category, PickerDrawing xorBar,
                          PickerDrawing writeNames);
// The current entry becomes `entry`: the old bar taken off, then showEntry.
// Nothing for the current one.
void MovePickerEntry(PickerRun& run, int entry, PickerDrawing xorBar, PickerDrawing showEntry);
// A click on a row of the list: its entry made current when the row holds
// one of the shown category (MovePickerEntry), then the double-click test.
// True for a double click. The pickers' list clicks.
bool ClickPickerRow(PickerRun& run, int entry, bool rowHoldsEntry, PickerDrawing xorBar,
                    PickerDrawing showEntry);
// The events of an open picker whose window, bar and field are drawn: a tab,
// or PAGEUP and PAGEDOWN in a window with tabs, select another category; any
// other key moves to the entry keyEntry gives; a click inside the window
// goes to listClick. Returns the event that ends the picker (PickerAccept,
// also for a double click, PickerAcceptPushed or PickerCancel) or asks for
// the picture view (PickerView); the picker then calls it again.
PickerEvent RunPickerEvents(PickerRun& run, PickerDrawing xorBar, PickerDrawing showEntry,
                            PickerDrawing writeNames, PickerKeyStep keyEntry,
                            PickerClickStep listClick);

// An info panel control drawn again from its record: empty frame, then its
// value in black in the 8x8 font. Hides the mouse itself.
void RedrawPanelControl(int control);
// The end of a picker that drew over the map: the map and the selection redrawn.
void RedrawMapAfterPicker();

// True when the current game's main WAD (IwadPath) exists.
bool MainWadPresent();
// The box a view gives without its main WAD: "Error!" / "I can't find
// DOOM.WAD" (or DOOM2.WAD) / " OK ", the screen under it put back.
void ReportMissingMainWad();

// What a picture view holds while the editor screen is closed.
struct PictureView {
    int16_t wadFile; // picker_framework: the open main WAD
    uint16_t mouseX; // picker_framework: the mouse position on the editor screen
    uint16_t mouseY;
    int crossX;      // picker_framework: crosshair on the picture screen, 0-319
    int crossY;      // picker_framework: 0-199
    bool readFailed; // picker_framework: a picture of this view could not be read
};
// What a picture view draws.
enum PictureKind { FlatPicture, TexturePicture, SpritePicture };

// Opens the view: the F1 routine off, the main WAD opened, the mouse noted,
// the graphics screen closed, the picture screen with the game palette, the
// mouse kept to x 0-638 and y 0-199 at (319, 149), the crosshair at (159,
// 149). False, with an error box on the editor screen and nothing changed,
// when the main WAD cannot be opened.
bool EnterPictureView(PictureView& view);
// Draws the picture of the table entry unless one of the lumps it needs
// cannot be read; then a notice stands in its place and readFailed is set.
// Drawing steps of the views, while the display is off.
void DrawViewPicture(PictureView& view, PictureKind kind, int index);
// The crosshair: two XOR lines of +-3 pixels in colour 4, cut to the screen.
// Drawing it twice removes it.
void XorViewCrosshair(int x, int y);
// Moves the crosshair to the mouse (x halved).
void FollowViewMouse(PictureView& view);
// The text-cell buttons: up and down arrows and "OK", and with categories the
// two category buttons.
void DrawViewButtons(bool categories);
// The key a click at picture point (x, y) stands for: "UP", "DOWN",
// "PAGEDOWN" (left category button), "PAGEUP" (right category button),
// "ENTER" ("OK"), or "" for none; the category buttons only with categories.
std::string ViewButtonKey(int x, int y, bool categories);
// Waits for the next key of a picture view: the crosshair follows the mouse,
// a click on a button stands for the button's key, the keyboard is emptied
// after every event. The key that moves on is returned; "" for ENTER and ESC,
// which end the view.
std::string NextViewKey(PictureView& view, bool categories);
// Rebuilds the editor screen after the picture screen: graphics started, the
// mouse reset with its arrow, the frame, grid and snap status, modified mark,
// file name, map, selection, the panel of EditMode laid out with the values
// and change marks it held, the mode's tool button pressed. The picker then
// draws its window and calls LeavePictureView.
void RebuildEditorScreen();
// Ends the view: mouse range, position and cursor back, the WAD closed, the
// F1 routine installed; an error box when a picture could not be read.
void LeavePictureView(PictureView& view);

// The thing picker of the thing panel: starts at the entry with game number
// `number` (entry 1 when none), writes the highlighted entry into the panel's
// type fields (controls 5 and 20, CurrentThingTypeIndex) while the user
// browses, and on accepting sets number and index to the chosen entry and
// accepted true; a cancel puts the fields back and sets accepted false. The
// map and selection are redrawn at the end, except after an accepting click
// on the panel's "Set" button. Called by the panel editor.
void PickThingType(int16_t& number, int16_t& index, bool& accepted);

// Steps of the thing picker, for its tests.
// The entry with game number `number` and its category; entry 1 of category 1 when none.
void FindThingEntry(int16_t number, int& entry, int& category);
// True when the thing type entry lies in the category's range.
bool ThingEntryInCategory(int entry, int category);
// The thing type a picture-view key leads to from entry: "UP" the previous
// (1 to the last), " " and "DOWN" the next (the last to 1), "PAGEDOWN" and
// "LEFT" back to the last type of the previous category, "PAGEUP" and
// "RIGHT" on to the first type of the next; entry itself for other keys.
int StepThingView(int entry, const std::string& key);

#endif
