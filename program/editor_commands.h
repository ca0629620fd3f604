// The editor's commands as the main loop's keys, the menus and the tool
// buttons name them, and the one table that says which of them are live.
// The key table, the menu dispatch and the tool buttons only decide which
// command a key or choice means (with the conditions each row gives);
// RunEditorCommand carries it out, or, for a command whose work is not in
// the program yet, gives the error tone and does nothing.
#ifndef KALDO_PROGRAM_EDITOR_COMMANDS_H
#define KALDO_PROGRAM_EDITOR_COMMANDS_H

#include <string>

enum EditorCommand {
    CommandNone, // nothing: a key or choice that matches no row
    // Exit, files, game
    CommandExitAsking,     // ESC, F10, File > Exit: ExitToDos asking even on a saved level
    CommandExitIfModified, // ALT-X: ExitToDos asking only on a modified level
    CommandQuickSave,      // F2
    CommandOpenFile,       // F3, File > Open... > File...
    CommandReloadFile,     // ALT-F3 on a titled level
    CommandOpenMap,        // F4, File > Open... > Map...
    CommandNewLevel,       // File > New
    CommandSave,           // File > Save...
    CommandSaveAs,         // File > Save As...
    CommandRunInDoom,      // File > Run..., tool button 7
    CommandSwitchGame,     // icon > Doom / Doom ][ (argument: 1 or 2)
    CommandAbout,          // icon > About
    CommandPreferences,    // icon > Preferences...
    CommandHelp,           // icon > Help
    CommandInformation,    // I, File > Info
    // Modes and selection
    CommandSetEditMode,           // F5-F8, tool buttons 1-4 (argument: 'V', 'L', 'S', 'T')
    CommandDelete,                // DELETE, Object > Delete (argument: 1 with structure)
    CommandClearSelection,        // BACKSPACE, the Unselect corner
    CommandStepSelection,         // TAB, SHIFT-TAB (argument: +1, -1)
    CommandGotoObject,            // the goto box (argument: 1 keep selection)
    CommandSelectThingsInSectors, // sector mode C
    // View
    CommandZoomIn,           // = + NUM+ (argument: steps)
    CommandZoomOut,          // - _ NUM- (argument: steps)
    CommandZoomToMap,        // NUM*
    CommandCenterOnMap,      // SHIFT-HOME
    CommandCenterOnPlayer,   // HOME
    CommandToggleGrid,       // G, Grid > Use Grid
    CommandHalveGrid,        // ,
    CommandDoubleGrid,       // .
    CommandToggleSnap,       // H, Grid > Use Snap
    CommandHalveSnap,        // [
    CommandDoubleSnap,       // ]
    CommandSetGridSize,      // Grid > Grid Size (argument: size)
    CommandSetSnapSize,      // Grid > Snap Size (argument: size)
    CommandRecallPlaceMark,  // 0-9 (argument: mark)
    CommandStorePlaceMark,   // ) ! @ # $ % ^ & * ( (argument: mark)
    CommandTogglePanel,      // W, View > Wide Screen
    CommandToggleSideMarks,  // line mode M, View > Side Marks
    CommandTogglePlaceMarks, // View > Place Marks
    CommandToggleDragGuides, // View > Drag guides
    CommandSetThingView,     // View > Thing View (argument: 1-4)
    CommandToggleFilter,     // F9 (argument: 1 with its message), View > Use Filter
    CommandEditFilter,       // thing mode F, View > Thing Filter
    CommandWhy,              // y
    // Clipboard, scrolling, dragging
    CommandCut,             // ALT-Z, Edit > Cut
    CommandCopy,            // ALT-C, Edit > Copy
    CommandPaste,           // ALT-V, Edit > Paste
    CommandScroll,          // arrow keys (the key's name is passed on)
    CommandToggleSelection, // SHIFT with the left button
    CommandRubberBand,      // ALT with the left button
    CommandDrag,            // the left button on an object (by edit mode)
    CommandCreate,          // CTRL held: the creation mode of the edit mode
    CommandEditPanelField,  // the left button in the info panel
    // Selection operations
    CommandJoinVertices,
    CommandSplitLines,
    CommandOrderLines,
    CommandJoinLines,
    CommandFlipLines,
    CommandUnattachLines,
    CommandTripwire,
    CommandSelectNextOfType,
    CommandRotateOrRetypeThings,
    CommandJoinSectors,
    CommandNudgeSectorHeights,
    CommandScaleBrightness,
    CommandScaleFloors,
    CommandScaleCeilings,
    // Tools
    CommandPolygon,
    CommandAutoDoor,
    CommandAutoCorridor,
    CommandLengthen,
    CommandAutoStairs,
    CommandTeleporter,
    CommandQuickAlign,
    CommandRotateSize,
    CommandCheckLevel,
    CommandSectorView,
    CommandCount
};

// One row of the live-command table.
struct CommandEntry {
    EditorCommand command; // editor_commands: its place in CommandTable equals its value
    const char* name;      // editor_commands: the command's name, for tests and messages
    bool live;             // editor_commands: true once the program carries it out
};

extern const CommandEntry CommandTable[CommandCount];

// True when the command is carried out; false for CommandNone and the
// commands not in the program yet.
bool CommandIsLive(EditorCommand command);

// What a key or choice asks for: the command and its argument (a mode
// letter, a mark, a size, a step, a flag), and for CommandScroll and the
// thing-mode keys the key name.
struct CommandRequest {
    EditorCommand command; // editor_commands: CommandNone when nothing matched
    int argument;          // editor_commands: see the command's comment; 0 when unused
    int secondArgument;    // editor_commands: the ceiling step of the height nudge; 0 else
};

// Carries the request out: the command's own routine and the redraws the
// program owes after it, or the error tone for a command that is not live.
// CommandNone does nothing. The main loop, the menu dispatch, the tool buttons.
void RunEditorCommand(const CommandRequest& request, const std::string& keyName);

#endif
