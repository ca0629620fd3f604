/*
 * Carries out the editor's commands: a request comes in with the name of its key, and the matching
 * action of the editor or its tools is run. RunEditorCommand ignores CommandNone, beeps for a
 * command that CommandTable does not mark live, and passes the others to RunLiveCommand, whose
 * switch picks the action. The small functions before the switch surround some actions with
 * redraws, menu check marks and cursor changes. Table and switch have to be changed together,
 * because a live entry without a case would do nothing and give no signal.
 */
#include "program/editor_commands.h"

#include "editor/clipboard.h"
#include "editor/creation_modes.h"
#include "editor/dragging.h"
#include "editor/edit_modes.h"
#include "editor/exit_and_run.h"
#include "editor/file_commands.h"
#include "editor/game_switch.h"
#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/menu_ids.h"
#include "editor/panel_editing.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/scrolling_selection.h"
#include "editor/sector_definition.h"
#include "editor/selection_ops.h"
#include "editor/small_dialogs.h"
#include "editor/thing_filter.h"
#include "editor/thing_filter_commands.h"
#include "editor/wide_screen.h"
#include "level/kaldo_ini.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/view_state.h"
#include "platform/sound_unit.h"
#include "tools/corridor_door.h"
#include "tools/lengthen.h"
#include "tools/level_checker.h"
#include "tools/polygon_tool.h"
#include "tools/resize_rotate.h"
#include "tools/sector_view.h"
#include "tools/stairs.h"
#include "tools/teleporter.h"
#include "tools/texture_aligner.h"
#include "ui/dialog_controls.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/menus.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"

// In the order of EditorCommand. A command becomes live here once the
// program can carry it out (its case in RunEditorCommand below).
const CommandEntry CommandTable[CommandCount] = {
    {CommandNone, "none", false},
    {CommandExitAsking, "exit, asking", true},
    {CommandExitIfModified, "exit, asking when modified", true},
    {CommandQuickSave, "quick save", true},
    {CommandOpenFile, "open a file", true},
    {CommandReloadFile, "reload the file", true},
    {CommandOpenMap, "open a map of the file", true},
    {CommandNewLevel, "new level", true},
    {CommandSave, "save", true},
    {CommandSaveAs, "save as", true},
    {CommandRunInDoom, "run in the game", true},
    {CommandSwitchGame, "switch game", true},
    {CommandAbout, "about box", true},
    {CommandPreferences, "preferences", true},
    {CommandHelp, "help", true},
    {CommandInformation, "information", true},
    {CommandSetEditMode, "edit mode", true},
    {CommandDelete, "delete the selection", true},
    {CommandClearSelection, "clear the selection", true},
    {CommandStepSelection, "step the selection", true},
    {CommandGotoObject, "goto", true},
    {CommandSelectThingsInSectors, "things of the selected sectors", true},
    {CommandZoomIn, "zoom in", true},
    {CommandZoomOut, "zoom out", true},
    {CommandZoomToMap, "zoom to the map", true},
    {CommandCenterOnMap, "centre on the map", true},
    {CommandCenterOnPlayer, "centre on the player start", true},
    {CommandToggleGrid, "use grid", true},
    {CommandHalveGrid, "halve the grid", true},
    {CommandDoubleGrid, "double the grid", true},
    {CommandToggleSnap, "use snap", true},
    {CommandHalveSnap, "halve the snap", true},
    {CommandDoubleSnap, "double the snap", true},
    {CommandSetGridSize, "grid size", true},
    {CommandSetSnapSize, "snap size", true},
    {CommandRecallPlaceMark, "recall a place mark", true},
    {CommandStorePlaceMark, "store a place mark", true},
    {CommandTogglePanel, "wide screen", true},
    {CommandToggleSideMarks, "side marks", true},
    {CommandTogglePlaceMarks, "place marks", true},
    {CommandToggleDragGuides, "drag guides", true},
    {CommandSetThingView, "thing view", true},
    {CommandToggleFilter, "use the thing filter", true},
    {CommandEditFilter, "set the thing filter", true},
    {CommandWhy, "why", true},
    {CommandCut, "cut", true},
    {CommandCopy, "copy", true},
    {CommandPaste, "paste", true},
    {CommandScroll, "scroll", true},
    {CommandToggleSelection, "shift-toggle", true},
    {CommandRubberBand, "rubber band", true},
    {CommandDrag, "drag", true},
    {CommandCreate, "create", true},
    {CommandEditPanelField, "edit a panel field", true},
    {CommandJoinVertices, "join vertices", true},
    {CommandSplitLines, "split lines", true},
    {CommandOrderLines, "order line numbers", true},
    {CommandJoinLines, "join lines", true},
    {CommandFlipLines, "flip lines", true},
    {CommandUnattachLines, "unattach lines", true},
    {CommandTripwire, "tripwire", true},
    {CommandSelectNextOfType, "next thing of the type", true},
    {CommandRotateOrRetypeThings, "turn or retype things", true},
    {CommandJoinSectors, "join sectors", true},
    {CommandNudgeSectorHeights, "nudge sector heights", true},
    {CommandScaleBrightness, "scale brightness", true},
    {CommandScaleFloors, "scale floors", true},
    {CommandScaleCeilings, "scale ceilings", true},
    {CommandPolygon, "polygon", true},
    {CommandAutoDoor, "door", true},
    {CommandAutoCorridor, "corridor", true},
    {CommandLengthen, "lengthen", true},
    {CommandAutoStairs, "stairs", true},
    {CommandTeleporter, "teleporter", true},
    {CommandQuickAlign, "quick align", true},
    {CommandRotateSize, "rotate and size", true},
    {CommandCheckLevel, "check level", true},
    {CommandSectorView, "3D sector view", true},
};

bool CommandIsLive(EditorCommand command) {
    // The range tests must come first, since command is the index into the table. The id stored in
    // the row is not compared, so a row out of EditorCommand's order would lend its live flag to
    // another command.
    return command > CommandNone && command < CommandCount && CommandTable[command].live;
}

// The checker; from the Tools menu its tool button is shown pressed while it
// runs (a click on the button is drawn by the main loop).
static void CheckLevelFromCommand(bool fromMenu) {
    // With the panel hidden there is no button to press. The answer is kept in a variable so that
    // the release below is drawn exactly when the press was, even if PanelHidden changes during
    // the check.
    bool showButton = fromMenu && !PanelHidden;
    if (showButton) {
        // The cursor is hidden only for the drawing and shown again before CheckLevel starts.
        // Every HideMouse here has its own ShowMouse, and the two must stay paired.
        HideMouse();
        DrawToolButton(5, true);
        ShowMouse();
    }
    CheckLevel();
    if (showButton) {
        HideMouse();
        DrawToolButton(5, false);
        ShowMouse();
    }
}

static void CenterOnFirstPlayer() {
    // The first thing in list order with typeIndex 1 wins and later ones are not looked at. The
    // return inside the loop keeps the click below for a level without such a thing, where the
    // view stays as it was.
    for (Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        if (thing->typeIndex == 1) {
            ViewCenterX = thing->x;
            ViewCenterY = thing->y;
            RedrawViewAtMouse();
            return;
        }
    }
    Click();
}

static void DeleteAndRedraw(bool withStructure) {
    // The deletion has to come before the drawing, so that map and panel are made from what is
    // left of the level.
    DeleteSelection(EditMode, withStructure);
    HideMouse();
    RedrawMap(EditMode);
    FillPanel();
    ShowChangeMarks(true);
    ShowMouse();
    MarkLevelModified();
}

// The grid and snap commands redraw what they change; the sizes and the
// switches also move their menu check marks.
static void AfterGridChange(bool redrawMap) {
    UpdateGridMenuChecks();
    HideMouse();
    DrawGridSnapStatus();
    ShowMouse();
    // The commands that halve, double or set the snap size pass false. The grid commands, the snap
    // switch and a recalled place mark pass true.
    if (redrawMap) {
        RedrawMapAndSelection();
    }
}

static void SetThingView(int view) {
    // The old check mark is found through ThingViewMode, so it must be cleared before the new view
    // is stored there. A mode outside 1 to ThingViewChoices has no menu item, and the test keeps
    // it from being used as an index. The new view is an index as well and must lie in the same
    // range.
    if (ThingViewMode >= 1 && ThingViewMode <= ThingViewChoices) {
        SetMenuItemChecked(MenuIds.thingViewMenu, MenuIds.thingViews[ThingViewMode], false);
    }
    SetMenuItemChecked(MenuIds.thingViewMenu, MenuIds.thingViews[view], true);
    ThingViewMode = uint8_t(view);
    const char* letters = ModeLetters;
    // Entry k of ThingViews belongs to letter k of ModeLetters, so the view is remembered for the
    // current edit mode alone: if EditMode is the third letter, ThingViews[2] changes and the
    // other three keep their views.
    for (int k = 0; k < 4; k++) {
        if (letters[k] == EditMode) {
            ThingViews[k] = uint8_t(view);
        }
    }
    RedrawMapAndSelection();
}

// The help file from its top, as the icon menu's "Help" opens it.
static void ShowHelpContents() {
    // The push and the pop enclose the help call, so the topic set here does not outlast it. An
    // early exit between them would leave it in place.
    PushHelpTopic("");
    ShowContextHelp();
    PopHelpTopic();
}

// CTRL held: the creation mode of the edit mode until CTRL is let go, under
// the creation cursor (its "ADD TO" shape while sectors are selected).
static void RunCreationMode() {
    // The shape is settled once, before the mode function takes over: mode S with two sectors
    // selected gives shape 1, while mode V gives 0 whatever SectorSelection holds.
    SetCreationCursor(EditMode == 'S' && SectorSelection.count > 0 ? 1 : 0);
    switch (EditMode) {
    case 'V':
        AddVerticesWhileCtrl();
        break;
    case 'L':
        AddLinesWhileCtrl();
        break;
    case 'S':
        DefineSectorWhileCtrl();
        break;
    case 'T':
        AddThingsWhileCtrl();
        break;
    default:
        break;
    }
    // Each case breaks to this point, so the normal cursor comes back and the panel is refilled
    // whichever mode ran, and also for a letter without a case.
    SetNormalCursor();
    HideMouse();
    FillPanel();
    ShowMouse();
}

// The drag of the edit mode the click was made in.
static void DragInMode(char mode) {
    // The letter comes from the caller and EditMode is not consulted, so a request keeps the mode
    // it was made with. A letter without a case drags nothing.
    switch (mode) {
    case 'V':
        DragVertices();
        break;
    case 'L':
        DragLines();
        break;
    case 'S':
        DragSectors();
        break;
    case 'T':
        DragThings();
        break;
    default:
        break;
    }
}

static void RunLiveCommand(const CommandRequest& request, const std::string& keyName) {
    // What the number means depends on the command: a repeat count for zooming, a letter for the
    // edit mode and for dragging, a size for grid and snap, a yes or no for deleting.
    int argument = request.argument;
    switch (request.command) {
    case CommandExitAsking:
        ExitToDos(true);
        break;
    case CommandExitIfModified:
        ExitToDos(false);
        break;
    case CommandQuickSave:
        QuickSave();
        break;
    case CommandOpenFile:
        OpenOrReload(false);
        break;
    case CommandReloadFile:
        // An untitled level has no file to read again, so the command ends here without a message
        // or a beep.
        if (!IsUntitledFile(CurrentFileName)) {
            OpenOrReload(true);
        }
        break;
    case CommandOpenMap:
        OpenMap();
        break;
    case CommandNewLevel:
        StartNewLevel();
        break;
    case CommandSave:
        Save();
        break;
    case CommandSaveAs:
        SaveAs();
        break;
    case CommandRunInDoom:
        RunInDoom();
        break;
    case CommandSwitchGame:
        // The check mark moves to the chosen game first; a refused switch
        // puts it back.
        SetMenuItemChecked(MenuIds.iconMenu, MenuIds.doom, argument == 1);
        // Each mark is set from its own comparison, so the two cannot both be checked: argument 2
        // clears the doom item and checks doom2.
        SetMenuItemChecked(MenuIds.iconMenu, MenuIds.doom2, argument == 2);
        SwitchGame(argument);
        break;
    case CommandAbout:
        ShowAboutBox();
        break;
    case CommandPreferences:
        EditPreferences();
        break;
    case CommandHelp:
        ShowHelpContents();
        break;
    case CommandInformation:
        ShowMapInformation();
        break;
    case CommandSetEditMode:
        // The mode letter travels as its character code, so 83 arrives here as 'S'.
        SetEditMode(char(argument));
        break;
    case CommandDelete:
        DeleteAndRedraw(argument != 0);
        break;
    case CommandClearSelection:
        ClearSelection();
        break;
    case CommandStepSelection:
        StepSelection(argument);
        break;
    case CommandGotoObject:
        GotoObject(argument != 0);
        break;
    case CommandSelectThingsInSectors:
        SelectThingsInSelectedSectors();
        break;
    case CommandEditPanelField:
        EditPanelFieldAtMouse();
        break;
    case CommandZoomIn:
        // All steps are taken before the one redraw: argument 3 zooms three times and draws once.
        // With 0 the zoom stays as it is, but the view is still redrawn.
        for (int k = 0; k < argument; k++) {
            ZoomIn();
        }
        RedrawViewAtMouse();
        break;
    case CommandZoomOut:
        for (int k = 0; k < argument; k++) {
            ZoomOut();
        }
        RedrawViewAtMouse();
        break;
    case CommandZoomToMap:
        ZoomToMap();
        RedrawMapAndSelection();
        break;
    case CommandCenterOnMap:
        CenterOnMap();
        RedrawViewAtMouse();
        break;
    case CommandCenterOnPlayer:
        CenterOnFirstPlayer();
        break;
    case CommandToggleGrid:
        // The switch is thrown first, because AfterGridChange brings the menu marks and the status
        // display up to date and needs the new state for that.
        ToggleGrid();
        AfterGridChange(true);
        break;
    case CommandHalveGrid:
        HalveGridSize();
        AfterGridChange(true);
        break;
    case CommandDoubleGrid:
        DoubleGridSize();
        AfterGridChange(true);
        break;
    case CommandToggleSnap:
        ToggleSnap();
        AfterGridChange(true);
        break;
    case CommandHalveSnap:
        HalveSnapSize();
        AfterGridChange(false);
        break;
    case CommandDoubleSnap:
        DoubleSnapSize();
        AfterGridChange(false);
        break;
    case CommandSetGridSize:
        // The size is cut to 8 bits, so the request has to stay within 0 to 255; 256 would be
        // stored as 0.
        GridSize = uint8_t(argument);
        AfterGridChange(true);
        break;
    case CommandSetSnapSize:
        SnapSize = uint8_t(argument);
        AfterGridChange(false);
        break;
    case CommandRecallPlaceMark:
        RecallPlaceMark(argument);
        // Recalling a mark is followed by the full refresh of a grid change: menu checks, status
        // display and map.
        AfterGridChange(true);
        break;
    case CommandStorePlaceMark:
        StorePlaceMark(argument);
        // A stored mark alters the picture only while place marks are displayed, so otherwise the
        // redraw is saved.
        if (ShowPlaceMarks) {
            RedrawMapAndSelection();
        }
        break;
    case CommandTogglePanel:
        TogglePanel();
        break;
    case CommandToggleSideMarks:
        // The toggle must come before the next two calls, since the check mark is set from the new
        // value of ShowSideMarks and the map is drawn after it.
        ToggleShowSideMarks();
        SetMenuItemChecked(MenuIds.viewMenu, MenuIds.sideMarks, ShowSideMarks);
        RedrawMapAndSelection();
        break;
    case CommandTogglePlaceMarks:
        ToggleShowPlaceMarks();
        SetMenuItemChecked(MenuIds.viewMenu, MenuIds.placeMarks, ShowPlaceMarks);
        RedrawMapAndSelection();
        break;
    case CommandToggleDragGuides:
        // Only the menu mark follows this switch; unlike the side marks and place marks, it causes
        // no redraw of the map.
        DragGuides = !DragGuides;
        SetMenuItemChecked(MenuIds.viewMenu, MenuIds.dragGuides, DragGuides);
        break;
    case CommandSetThingView:
        SetThingView(argument);
        break;
    case CommandToggleFilter:
        ToggleThingFilter(argument != 0);
        break;
    case CommandEditFilter:
        EditThingFilter();
        break;
    case CommandWhy:
        ReportError("Why?", "How the hell should I know?", " Hmmm? ");
        break;
    case CommandCut:
        CutSelection();
        break;
    case CommandCopy:
        CopySelection();
        break;
    case CommandPaste:
        PasteCopyBuffer();
        break;
    case CommandScroll:
        // The key's name is all that ScrollByKey is given, so a scroll request must be passed on
        // together with the key that caused it. Turning or retyping things is the other command
        // that uses the name.
        ScrollByKey(keyName);
        break;
    case CommandToggleSelection:
        // With no object under HoverObject there is nothing to toggle, and the command ends
        // without a signal.
        if (HoverObject != nullptr) {
            ToggleSelection(HoverObject);
        }
        break;
    case CommandRubberBand:
        RubberBandSelect();
        break;
    case CommandDrag:
        // A drag needs an object to start from. The argument holds the letter of the edit mode,
        // which DragInMode uses to choose among its four drags.
        if (HoverObject != nullptr) {
            DragInMode(char(argument));
        }
        break;
    case CommandAutoDoor:
        AutoDoor();
        break;
    case CommandAutoCorridor:
        AutoCorridor();
        break;
    case CommandLengthen:
        LengthenLine();
        break;
    case CommandPolygon:
        PolygonTool();
        // The map is redrawn after the tool returns, whatever came of it. The door and corridor
        // cases above add no redraw of their own.
        RedrawMapAndSelection();
        break;
    case CommandAutoStairs:
        AutoStairs();
        break;
    case CommandTeleporter:
        TeleporterDialog();
        break;
    case CommandQuickAlign:
        QuickAlign(true);
        break;
    case CommandRotateSize:
        RotateSizeCommand();
        break;
    case CommandSectorView:
        ShowSectorView();
        break;
    case CommandCreate:
        RunCreationMode();
        break;
    case CommandJoinVertices:
        JoinSelectedVertices();
        break;
    case CommandSplitLines:
        // An empty selection is answered here with a click. The cases that join, flip and unattach
        // lines call their functions without such a test.
        if (Selection.count > 0) {
            SplitSelectedLines();
        } else {
            Click();
        }
        break;
    case CommandOrderLines:
        OrderSelectedLineNumbers();
        break;
    case CommandJoinLines:
        JoinSelectedLines();
        break;
    case CommandFlipLines:
        FlipSelectedLines();
        break;
    case CommandUnattachLines:
        UnattachSelectedLines();
        break;
    case CommandTripwire:
        CreateTripwire();
        break;
    case CommandSelectNextOfType:
        SelectNextThingOfSameType();
        break;
    case CommandRotateOrRetypeThings:
        RotateOrRetypeSelectedThings(keyName);
        break;
    case CommandJoinSectors:
        JoinSelectedSectors();
        break;
    case CommandNudgeSectorHeights:
        // This is the one command that reads secondArgument; both numbers are handed on unchanged
        // and in this order.
        NudgeSelectedSectorHeights(argument, request.secondArgument);
        break;
    case CommandScaleBrightness:
        ScaleSectorBrightness();
        break;
    case CommandScaleFloors:
        ScaleSectorFloorHeights();
        break;
    case CommandScaleCeilings:
        ScaleSectorCeilingHeights();
        break;
    case CommandCheckLevel:
        // Only argument 1 stands for a start from the menu; with another value the check runs
        // without drawing the tool button.
        CheckLevelFromCommand(argument == 1);
        break;
    default:
        break;
    }
}

void RunEditorCommand(const CommandRequest& request, const std::string& keyName) {
    // CommandIsLive is false for CommandNone too, so without this earlier test a request for
    // nothing would beep.
    if (request.command == CommandNone) {
        return;
    }
    // This also stops values from CommandCount upwards, so the switch is reached only by commands
    // that have a live row in the table.
    if (!CommandIsLive(request.command)) {
        ErrorBeep();
        return;
    }
    RunLiveCommand(request, keyName);
}
