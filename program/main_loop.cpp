/*
 * Reads input events one at a time and turns them into editor commands. RunMainLoop feeds
 * HandleMainLoopEvent, which routes mouse events by where the mouse is and gives other events to
 * KeyCommandFor, a lookup that runs nothing itself. Both paths lead to RunEditorCommand, apart
 * from a few mouse actions, such as hovering and panning, that are handled directly. They share
 * the highlighted object in HoverObject and the flag HoverHintPending, which is armed inside the
 * map window and used up by the first move outside it.
 */
#include "program/main_loop.h"

#include "editor/edit_modes.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/menu_ids.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "level/object_list.h"
#include "level/view_state.h"
#include "level/wad_writer.h"
#include "platform/sound_unit.h"
#include "program/menu_tree.h"
#include "ui/dialog_controls.h"
#include "ui/graph_screen.h"
#include "ui/layout_state.h"
#include "ui/menus.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <cstring>

// The map point of the last mouse move handled in the map window.
static int16_t LastMapX = 1;
// Both hold the point before snapping, so that it can be compared with a fresh ScreenToMap result.
static int16_t LastMapY = 1;

// RunMainLoop does not call this, so without a reset the remembered point carries over into a
// later run.
void InitMainLoop() {
    LastMapX = 1;
    LastMapY = 1;
}

// What the two numbers mean depends on the command: a mode letter for CommandSetEditMode, a mark
// number for CommandRecallPlaceMark, the floor and ceiling steps for CommandNudgeSectorHeights.
static CommandRequest Request(EditorCommand command, int argument = 0, int second = 0) {
    return CommandRequest{command, argument, second};
}

// True when the key is the letter in either case.
static bool IsLetter(const InputEvent& key, char upper) {
    // The length test keeps named keys out: "HOME" starts with H but is not the letter. For 'J'
    // the second comparison is against 74 - 65 + 97 = 106, which is 'j'.
    return key.size() == 1 && (key[0] == upper || key[0] == char(upper - 'A' + 'a'));
}

static bool IsOneOf(const InputEvent& key, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

static bool ShiftHeld() {
    return ShiftPressed() != 0;
}

// The keys of every edit mode, in the order they are tried.
static CommandRequest CommonKeyCommand(const InputEvent& key) {
    // A key matched here never reaches the current mode's own keys, so a letter taken below, such
    // as P or H, cannot also serve a single mode. A key whose extra condition fails is not used
    // up: it goes on to the later tests and then to the mode.
    if (key == "ESC" || key == "F10") {
        return Request(CommandExitAsking);
    }
    if (key == "ALT-X") {
        return Request(CommandExitIfModified);
    }
    if (key == "F2") {
        return Request(CommandQuickSave);
    }
    if (key == "F3") {
        return Request(CommandOpenFile);
    }
    if (key == "ALT-F3") {
        return Request(CommandReloadFile);
    }
    if (key == "F4") {
        return Request(CommandOpenMap);
    }
    // F5 to F8 pick ModeLetters[0] to [3], the same entries as tool buttons 1 to 4.
    static const char* const ModeKeys[4] = {"F5", "F6", "F7", "F8"};
    for (int k = 0; k < 4; k++) {
        if (key == ModeKeys[k]) {
            return Request(CommandSetEditMode, ModeLetters[k]);
        }
    }
    if (IsLetter(key, 'I')) {
        return Request(CommandInformation);
    }
    // The key passes 1 where the View menu's Use Filter item passes 0.
    if (key == "F9") {
        return Request(CommandToggleFilter, 1);
    }
    if (key == "ALT-Z") {
        return Request(CommandCut);
    }
    if (key == "ALT-C") {
        return Request(CommandCopy);
    }
    if (key == "ALT-V") {
        return Request(CommandPaste);
    }
    // The zoom limit is tested before the command is asked for; at ZoomMax these keys end as
    // CommandNone. On a US keyboard "+" is itself typed with SHIFT, so it asks for 3 while "="
    // asks for 1.
    if (IsOneOf(key, {"=", "+", "NUM+"}) && Zoom < ZoomMax) {
        return Request(CommandZoomIn, ShiftHeld() ? 3 : 1);
    }
    if (IsOneOf(key, {"-", "_", "NUM-"}) && Zoom > ZoomMin) {
        return Request(CommandZoomOut, ShiftHeld() ? 3 : 1);
    }
    if (key == "NUM*") {
        return Request(CommandZoomToMap);
    }
    if (key == "HOME") {
        return Request(ShiftHeld() ? CommandCenterOnMap : CommandCenterOnPlayer);
    }
    // SHIFT passes 1, the value the Object menu uses for deleting structure. With nothing selected
    // the key does nothing.
    if (key == "DELETE" && Selection.count > 0) {
        return Request(CommandDelete, ShiftHeld() ? 1 : 0);
    }
    if (IsLetter(key, 'P') || IsLetter(key, 'A')) {
        return Request(CommandPolygon);
    }
    if (IsLetter(key, 'G')) {
        return Request(CommandToggleGrid);
    }
    if (key == ",") {
        return Request(CommandHalveGrid);
    }
    if (key == ".") {
        return Request(CommandDoubleGrid);
    }
    if (IsLetter(key, 'H')) {
        return Request(CommandToggleSnap);
    }
    if (key == "[") {
        return Request(CommandHalveSnap);
    }
    if (key == "]") {
        return Request(CommandDoubleSnap);
    }
    // A "KeyFlags" event reports a change of the shift state, not a typed key, so pressing CTRL by
    // itself is enough here.
    if (key == "KeyFlags" && CtrlPressed() != 0) {
        return Request(CommandCreate);
    }
    if (key == "BACKSPACE") {
        return Request(CommandClearSelection);
    }
    if (IsLetter(key, 'W')) {
        return Request(CommandTogglePanel);
    }
    if (IsLetter(key, 'R')) {
        return Request(CommandRotateSize);
    }
    // The request does not carry the direction; HandleMainLoopEvent hands the key itself to
    // RunEditorCommand as well. Arrows with SHIFT are left over for the height nudges of sector
    // mode.
    if (IsOneOf(key, {"LEFT", "RIGHT", "UP", "DOWN"}) && !ShiftHeld()) {
        return Request(CommandScroll);
    }
    // Digits with SHIFT held are passed on, since SectorKeyCommand takes some of them as height
    // nudges.
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9' && !ShiftHeld()) {
        return Request(CommandRecallPlaceMark, key[0] - '0');
    }
    // The shifted digits of a US keyboard, placed so that the position is the mark number: ')' is
    // 0, '#' is 3, '(' is 9.
    static const char* const MarkKeys = ")!@#$%^&*(";
    // strchr also finds the terminating zero, so without the '\0' test a zero character would
    // count as mark 10.
    if (key.size() == 1 && key[0] != '\0' && std::strchr(MarkKeys, key[0]) != nullptr) {
        return Request(CommandStorePlaceMark, int(std::strchr(MarkKeys, key[0]) - MarkKeys));
    }
    if (key == "TAB") {
        return Request(CommandStepSelection, 1);
    }
    if (key == "SHIFT-TAB") {
        return Request(CommandStepSelection, -1);
    }
    // Only the lower-case letter counts; this is a plain comparison, not IsLetter.
    if (key == "y") {
        return Request(CommandWhy);
    }
    return Request(CommandNone);
}

// On a US keyboard '?' and '|' are '/' and '\' with SHIFT, so in line mode the same two keys split
// without SHIFT and join with it.
static bool IsJoinKey(const InputEvent& key) {
    return IsLetter(key, 'J') || key == "?" || key == "|";
}

static CommandRequest VertexKeyCommand(const InputEvent& key) {
    if (IsJoinKey(key) && Selection.count >= 2) {
        return Request(CommandJoinVertices);
    }
    return Request(CommandNone);
}

static CommandRequest LineKeyCommand(const InputEvent& key) {
    if (IsLetter(key, 'D')) {
        return Request(CommandAutoDoor);
    }
    if (IsLetter(key, 'C')) {
        return Request(CommandAutoCorridor);
    }
    if (key == "/" || key == "\\") {
        return Request(CommandSplitLines);
    }
    if (IsLetter(key, 'O')) {
        return Request(CommandOrderLines);
    }
    if (IsJoinKey(key) && Selection.count >= 2) {
        return Request(CommandJoinLines);
    }
    // With no line selected, F falls through to the end and gives CommandNone.
    if (IsLetter(key, 'F') && Selection.count > 0) {
        return Request(CommandFlipLines);
    }
    if (IsLetter(key, 'M')) {
        return Request(CommandToggleSideMarks);
    }
    if (IsLetter(key, 'U')) {
        return Request(CommandUnattachLines);
    }
    if (IsLetter(key, 'T')) {
        return Request(CommandTripwire);
    }
    if (IsLetter(key, 'L')) {
        return Request(CommandLengthen);
    }
    if (IsLetter(key, 'S')) {
        return Request(CommandAutoStairs);
    }
    return Request(CommandNone);
}

static CommandRequest ThingKeyCommand(const InputEvent& key) {
    if (IsLetter(key, 'N')) {
        return Request(CommandSelectNextOfType);
    }
    if (IsLetter(key, 'F')) {
        return Request(CommandEditFilter);
    }
    // Every other key goes to the turn-and-retype command, which acts on
    // these four alone.
    bool acted =
        IsLetter(key, 'Z') || IsLetter(key, 'X') || IsLetter(key, 'C') || IsLetter(key, 'V');
    // The request does not say which of the four keys was pressed; that travels in the event
    // passed to RunEditorCommand beside it.
    if (acted && Selection.count > 0) {
        return Request(CommandRotateOrRetypeThings);
    }
    return Request(CommandNone);
}

// The height nudges of sector mode: the keys and the floor and ceiling steps.
struct NudgeKey {
    // A row matches on either the key's name or the digit printed on the same keypad key, as the
    // keypad can report either.
    const char* name;
    const char* digit;
    int floor;
    int ceiling;
};
// Floor and ceiling move by the signs given: PAGEUP or 9 raises the ceiling alone, while DOWN or 2
// lowers both by one.
static const NudgeKey NudgeKeys[6] = {{"LEFT", "4", 1, 0},   {"END", "1", -1, 0},
                                      {"PAGEUP", "9", 0, 1}, {"RIGHT", "6", 0, -1},
                                      {"UP", "8", 1, 1},     {"DOWN", "2", -1, -1}};

static CommandRequest SectorKeyCommand(const InputEvent& key) {
    if (IsLetter(key, 'T')) {
        return Request(CommandTeleporter);
    }
    if (IsLetter(key, 'C') && SectorSelection.count > 0) {
        return Request(CommandSelectThingsInSectors);
    }
    if (IsLetter(key, 'J') && SectorSelection.count >= 2) {
        return Request(CommandJoinSectors);
    }
    // These keys get this far only because CommonKeyCommand turns down arrows and digits while
    // SHIFT is held. Dropping that condition there would scroll the map or recall a place mark
    // instead.
    if (SectorSelection.count > 0 && ShiftHeld()) {
        for (const NudgeKey& nudge : NudgeKeys) {
            if (key == nudge.name || key == nudge.digit) {
                return Request(CommandNudgeSectorHeights, nudge.floor, nudge.ceiling);
            }
        }
    }
    if (IsLetter(key, 'B')) {
        return Request(CommandScaleBrightness);
    }
    if (IsLetter(key, 'F')) {
        return Request(CommandScaleFloors);
    }
    if (IsLetter(key, 'V')) {
        return Request(CommandSectorView);
    }
    return Request(CommandNone);
}

// The answer depends on EditMode, Zoom, the selections and the shift keys at the moment of the
// call, so it should be used at once and not kept.
CommandRequest KeyCommandFor(const InputEvent& key) {
    if (key.empty()) {
        return Request(CommandNone);
    }
    CommandRequest request = CommonKeyCommand(key);
    if (request.command != CommandNone) {
        return request;
    }
    switch (EditMode) {
    case 'V':
        return VertexKeyCommand(key);
    case 'L':
        return LineKeyCommand(key);
    case 'T':
        return ThingKeyCommand(key);
    case 'S':
        return SectorKeyCommand(key);
    default:
        return Request(CommandNone);
    }
}

// A command started by a button that is not live beeps once and waits for
// the release, so that a held button does not repeat the tone.
static void RunMouseCommand(const CommandRequest& request) {
    RunEditorCommand(request, "");
    if (!CommandIsLive(request.command)) {
        WaitButtonsReleased();
    }
}

// Brings the hover highlight back after a command redrew the map.
static void RestoreHover() {
    // Does nothing while HoverObject is set, so the highlight returns only after something has set
    // it back to null.
    if (HoverObject != nullptr || !MouseInRect(MapAreaRect)) {
        return;
    }
    ScreenPoint point = MousePoint();
    int16_t x = 0;
    int16_t y = 0;
    ScreenToMap(point.x, point.y, x, y);
    void* found = NearestObject(EditMode, x, y);
    if (found != nullptr) {
        HideMouse();
        // The call is given the previous HoverObject, so the assignment has to come after it.
        HighlightHoverObject(EditMode, found, HoverObject);
        HoverObject = found;
        ShowMouse();
    }
}

// Moves the highlight only when the nearest object changes, but updates the coordinates on every
// call. A null result is stored too, which is how HoverObject becomes empty over bare map.
static void HoverAt(int16_t x, int16_t y) {
    HideMouse();
    void* found = NearestObject(EditMode, x, y);
    if (found != HoverObject) {
        UnhighlightHoverObject(EditMode, HoverObject);
        HighlightHoverObject(EditMode, found, HoverObject);
        HoverObject = found;
    }
    // The snapped copy is for display alone. Were it stored as the last point, a mouse resting off
    // the snap grid would seem to have moved at each event.
    int16_t sx = x;
    int16_t sy = y;
    SnapPoint(sx, sy);
    ShowCursorCoords(sx, sy);
    LastMapX = x;
    LastMapY = y;
    ShowMouse();
}

// SHIFT with the right button: the view centres on the point under the mouse.
static void CentreOnMousePoint(int16_t x, int16_t y) {
    ViewCenterX = x;
    ViewCenterY = y;
    RedrawMap(EditMode);
    HideMouse();
    HighlightSelection(EditMode);
    ShowMouse();
    // The chosen map point now lies in the middle of the window, so the mouse is moved there to
    // stay on it. An area from x 0 to 400 puts it at 200.
    SetMousePosition(uint16_t((MapAreaRect.x1 + MapAreaRect.x2) / 2),
                     uint16_t((MapAreaRect.y1 + MapAreaRect.y2) / 2));
    // Once the button is up, the caller finds no button held and does not push "MRight" back,
    // which would centre the view again.
    WaitButtonsReleased();
}

// The order of the branches settles the shift keys: SHIFT with the right button is tested before
// the plain button, and ALT wins over SHIFT for the left one. Toggling and dragging need an object
// under the mouse; the rubber band does not.
static void HandleMapWindowEvent(const InputEvent& event) {
    ScreenPoint point = MousePoint();
    int16_t x = 0;
    int16_t y = 0;
    ScreenToMap(point.x, point.y, x, y);
    if (event == "MMove") {
        if (x != LastMapX || y != LastMapY) {
            HoverAt(x, y);
        }
    } else if (event == "MRight" && ShiftHeld()) {
        CentreOnMousePoint(x, y);
    } else if (event == "MRight") {
        DragPan();
    } else if (event == "MLeft" && AltPressed() == 0 && ShiftHeld()) {
        if (HoverObject != nullptr) {
            RunMouseCommand(Request(CommandToggleSelection));
        }
    } else if (event == "MLeft" && AltPressed() != 0) {
        RunMouseCommand(Request(CommandRubberBand));
    } else if (event == "MLeft") {
        if (HoverObject != nullptr) {
            RunMouseCommand(Request(CommandDrag, EditMode));
        }
    }
    // A button still down after the action is queued again as a new event, so holding it keeps the
    // action going. With both buttons down nothing is queued.
    int16_t buttons = MouseButtons();
    if (buttons == 1) {
        PushBackEvent("MLeft");
    } else if (buttons == 2) {
        PushBackEvent("MRight");
    }
    HoverHintPending = true;
}

// A title of the menu bar: its menu pulled down and the choice dispatched.
static void RunMenuTitle(int title) {
    // Cut and Copy are brought up to date just before the menu opens, since BuildMenus creates
    // them disabled. Sector mode counts its own selection.
    bool canCopy =
        (EditMode != 'S' && Selection.count > 0) || (EditMode == 'S' && SectorSelection.count > 0);
    SetMenuItemEnabled(MenuIds.editMenu, MenuIds.editCut, canCopy);
    SetMenuItemEnabled(MenuIds.editMenu, MenuIds.editCopy, canCopy);
    std::string result;
    RunMenu(uint8_t(title), result);
    // The buttons are read before the command runs, so the pushed-back click reflects how the menu
    // was left and not what happened during the command.
    int16_t buttons = MouseButtons();
    DispatchMenuCommand(uint8_t(title), result);
    if (!QuitRequested) {
        FlushKeyboard();
        if (buttons != 0) {
            PushBackEvent("MLeft");
        }
    }
}

static void RunToolButton(int k) {
    HideMouse();
    DrawSunkenFrameRect(ToolButtonRects[k]);
    ShowMouse();
    // Buttons 1 to 4 are the edit modes. They return early, so this function does not draw their
    // frame raised again.
    if (k <= 4) {
        RunEditorCommand(Request(CommandSetEditMode, ModeLetters[k - 1]), "");
        WaitButtonsReleased();
        return;
    }
    if (k == 5) {
        // The level check starts only after the release; the other buttons run their command first
        // and wait afterwards.
        WaitButtonsReleased();
        RunEditorCommand(Request(CommandCheckLevel), "");
    } else if (k == 6) {
        if (EditMode == 'L' && Selection.count > 0) {
            RunEditorCommand(Request(CommandQuickAlign), "");
        } else {
            Click();
        }
        WaitButtonsReleased();
    } else {
        RunEditorCommand(Request(CommandRunInDoom), "");
        WaitButtonsReleased();
    }
    HideMouse();
    DrawRaisedFrameRect(ToolButtonRects[k]);
    ShowMouse();
}

// The goto prompt once the mouse has left the map window.
static void ShowGotoPrompt() {
    HideMouse();
    // The highlight is removed while HoverObject still names the object; clearing it first would
    // leave nothing to unhighlight.
    UnhighlightHoverObject(EditMode, HoverObject);
    WriteGotoPrompt();
    ShowMouse();
    HoverObject = nullptr;
    HoverHintPending = false;
}

static void HandleMouseEvent(const InputEvent& event) {
    ScreenPoint point = MousePoint();
    if (PointInRect(point, MapAreaRect)) {
        HandleMapWindowEvent(event);
        return;
    }
    // The areas are tried in a fixed order and the first hit ends the search: panel, goto strip,
    // menu titles, tool buttons. The panel and the tool buttons count only while the panel is
    // shown, and a panel click with nothing selected goes on to the later areas.
    if (event == "MLeft") {
        if (!PanelHidden && PointInRect(point, PanelRect) && Selection.count > 0) {
            RunMouseCommand(Request(CommandEditPanelField));
            return;
        }
        if (point.x >= 3 && point.x <= 123 && point.y >= InfoBarTop + 1 &&
            point.y <= InfoBarTop + 15) {
            RunEditorCommand(Request(CommandGotoObject, ShiftHeld() ? 1 : 0), "");
            return;
        }
        int title = MenuTitleAt(point);
        if (title >= 1 && title <= MenuTitleCount) {
            RunMenuTitle(title);
            return;
        }
        if (!PanelHidden) {
            for (int k = 1; k <= ToolButtonCount; k++) {
                if (PointInRect(point, ToolButtonRects[k])) {
                    RunToolButton(k);
                    return;
                }
            }
        }
        return;
    }
    // Pushing the mouse into the bottom right corner of the screen offers to clear the selection.
    if (event == "MMove" && point.x == ScreenMaxX && point.y == ScreenMaxY) {
        if (ShowPopupAt("Unselect", ScreenMaxX - 71, ScreenMaxY - 20)) {
            RunEditorCommand(Request(CommandClearSelection), "");
        }
    }
    // ShowGotoPrompt clears the flag, so further moves outside the map do not draw the prompt
    // again until the mouse has been back inside.
    if (event == "MMove" && HoverHintPending) {
        ShowGotoPrompt();
    }
}

void HandleMainLoopEvent(const InputEvent& event) {
    if (event == "MMove" || event == "MNone" || event == "MLeft" || event == "MRight" ||
        event == "MBoth") {
        HandleMouseEvent(event);
        return;
    }
    CommandRequest request = KeyCommandFor(event);
    RunEditorCommand(request, event);
    // Keys typed while a command ran are dropped. A shift-state change that
    // ran nothing keeps them: ALT pressed just before its letter must not
    // lose the letter.
    bool ranNothing = event == "KeyFlags" && request.command == CommandNone;
    // An ordinary key that matched no command still empties the keyboard queue.
    if (!QuitRequested && !ranNothing) {
        FlushKeyboard();
    }
}

void RunMainLoop() {
    // Armed at the start so that a mouse that begins outside the map window gets the goto prompt
    // on its first move.
    HoverHintPending = true;
    InstallHelpKeyIdle();
    FlushKeyboard();
    while (!QuitRequested) {
        // Runs before each wait for input, so the highlight is back before the user acts again.
        RestoreHover();
        HandleMainLoopEvent(NextEvent());
    }
}
