// The menu tree and the key table of the running editor: every item of every
// menu, in every edit mode, reaches its command, and a command that is not
// live yet gives the error tone and changes nothing; the key table's rows in
// their order and with their conditions.
#include "editor/edit_modes.h"
#include "editor/map_view.h"
#include "editor/menu_ids.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "level/kaldo_ini.h"
#include "level/point_in_region.h"
#include "level/view_state.h"
#include "program/editor_commands.h"
#include "program/main_loop.h"
#include "program/menu_tree.h"
#include "program_test_support.h"
#include "ui/menus.h"

#include <map>
#include <set>

namespace {

// What each item path ("Title>Item" or "Title>Item>Subitem") asks for with
// two objects of the mode selected. Items of other modes are not in the menus.
const std::map<std::string, EditorCommand> ExpectedMenuCommands = {
    {"1>Help", CommandHelp},
    {"1>Doom", CommandSwitchGame},
    {"1>Doom ][", CommandNone}, // the game already is Doom II
    {"1>Preferences...", CommandPreferences},
    {"1>About", CommandAbout},
    {"File>New", CommandNewLevel},
    {"File>Open...", CommandOpenFile},
    {"File>Open...>File...", CommandOpenFile},
    {"File>Open...>Map...", CommandOpenMap},
    {"File>Save...", CommandSave},
    {"File>Save As...", CommandSaveAs},
    {"File>Run...", CommandRunInDoom},
    {"File>Info", CommandInformation},
    {"File>Exit", CommandExitAsking},
    {"Edit>Cut", CommandCut},
    {"Edit>Copy", CommandCopy},
    {"Edit>Paste", CommandPaste},
    {"Object>Delete", CommandDelete},
    {"Object>Delete>Information", CommandDelete},
    {"Object>Delete>Structure", CommandDelete},
    {"Object>Rotate/Size", CommandRotateSize},
    {"V:Object>Join", CommandJoinVertices},
    {"L:Object>Split", CommandSplitLines},
    {"L:Object>Join", CommandJoinLines},
    {"L:Object>Flip", CommandFlipLines},
    {"L:Object>Unattach", CommandUnattachLines},
    {"L:Object>Tripwire", CommandTripwire},
    {"L:Object>Order", CommandOrderLines},
    {"L:Object>Lengthen", CommandLengthen},
    {"S:Object>Join", CommandJoinSectors},
    {"S:Object>Scale", CommandNone},
    {"S:Object>Scale>Brightness", CommandScaleBrightness},
    {"S:Object>Scale>Floors", CommandScaleFloors},
    {"S:Object>Scale>Ceilings", CommandScaleCeilings},
    {"Grid>Use Grid", CommandToggleGrid},
    {"Grid>Grid Size", CommandNone},
    {"Grid>Use Snap", CommandToggleSnap},
    {"Grid>Snap Size", CommandNone},
    {"Tools>Quick Align", CommandQuickAlign}, // in line mode; none elsewhere
    {"Tools>Prefab", CommandNone},
    {"Tools>Prefab>Polygon", CommandPolygon},
    {"Tools>Prefab>Door", CommandAutoDoor},
    {"Tools>Prefab>Corridor", CommandAutoCorridor},
    {"Tools>Prefab>Teleporter", CommandTeleporter},
    {"Tools>Prefab>Stairs", CommandAutoStairs},
    {"Tools>Check Level", CommandCheckLevel},
    {"View>Wide Screen", CommandTogglePanel},
    {"View>Side Marks", CommandToggleSideMarks},
    {"View>Place Marks", CommandTogglePlaceMarks},
    {"View>Drag guides", CommandToggleDragGuides},
    {"View>Thing View", CommandNone},
    {"View>Use Filter", CommandToggleFilter},
    {"View>Thing Filter", CommandEditFilter},
};

// Indexed by title number, which counts from 1, so slot 0 is only a filler. The names are the
// first part of the paths looked up in ExpectedMenuCommands and must match its keys exactly: title
// 4 with caption "Delete" makes "Object>Delete".
const char* const TitleNames[8] = {"", "1", "File", "Edit", "Object", "Grid", "Tools", "View"};

// The expected command of an item path in a mode: the mode's own entry
// first, then the common one; the size and view submenus by their captions.
EditorCommand Expected(char mode, const std::string& path, int& argument, bool& known) {
    // Set before the branches because each early return below counts as a known path; only a
    // failed table lookup clears it.
    known = true;
    argument = 0;
    // rfind with start position 0 can match only at the front, so this is a prefix test. The
    // prefix is 15 characters long and substr(15) leaves the caption: "Grid>Grid Size>64" gives
    // argument 64. The captions must begin with a number, since std::stoi throws otherwise.
    if (path.rfind("Grid>Grid Size>", 0) == 0) {
        argument = std::stoi(path.substr(15));
        return CommandSetGridSize;
    }
    if (path.rfind("Grid>Snap Size>", 0) == 0) {
        argument = std::stoi(path.substr(15));
        return CommandSetSnapSize;
    }
    // The styles count from 1, so "Off" is 1 and "Radius", at index 3, is 4. A caption outside the
    // list still returns as known but with argument 0, so it can only show up in the caller's
    // comparison of arguments.
    if (path.rfind("View>Thing View>", 0) == 0) {
        const char* views[] = {"Off", "Cross", "Color", "Radius"};
        for (int k = 0; k < 4; k++) {
            if (path.substr(16) == views[k]) {
                argument = k + 1;
            }
        }
        return CommandSetThingView;
    }
    // This has to come before the table lookup, whose unprefixed entry for the path would answer
    // CommandQuickAlign in every mode.
    if (path == "Tools>Quick Align" && mode != 'L') {
        return CommandNone;
    }
    // The mode letter is put in front of the path, so one caption can mean different commands:
    // "Object>Join" is found as "L:Object>Join" in line mode and as "S:Object>Join" in sector
    // mode. In thing mode neither key exists and the path would come out as unknown.
    auto own = ExpectedMenuCommands.find(std::string(1, mode) + ":" + path);
    if (own != ExpectedMenuCommands.end()) {
        return own->second;
    }
    auto common = ExpectedMenuCommands.find(path);
    if (common == ExpectedMenuCommands.end()) {
        // Separates a path that is missing from the table from one listed with CommandNone, such
        // as "Grid>Grid Size"; the returned command is the same for both.
        known = false;
        return CommandNone;
    }
    return common->second;
}

// Selects two objects of the current mode (two sectors in sector mode).
void SelectTwo() {
    // Sectors are kept in SectorSelection instead of Selection, and their lines are selected from
    // it once both are appended. The function only appends, so callers clear the selection first,
    // and the level must hold at least two objects of the mode's kind.
    if (EditMode == 'S') {
        SetEditMode('L');
        SetEditMode('S');
        ObjectListAppend(SectorSelection, LevelData.SectorHead);
        ObjectListAppend(SectorSelection, LevelData.SectorHead->next);
        SelectLinesOfSelectedSectors();
        return;
    }
    // The casts give all arms of the conditional the one type void*. Sector mode has returned by
    // now, so the last arm stands for thing mode.
    void* first = EditMode == 'V'   ? static_cast<void*>(LevelData.VertexHead)
                  : EditMode == 'L' ? static_cast<void*>(LevelData.LineDefHead)
                                    : static_cast<void*>(LevelData.ThingHead);
    void* second = EditMode == 'V'   ? static_cast<void*>(LevelData.VertexHead->next)
                   : EditMode == 'L' ? static_cast<void*>(LevelData.LineDefHead->next)
                                     : static_cast<void*>(LevelData.ThingHead->next);
    ObjectListAppend(Selection, first);
    ObjectListAppend(Selection, second);
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own. The started_
// flag that each of them checks first comes from the base.
class MenuWalkTest : public EditorProgramTest {};

TEST_F(MenuWalkTest, EveryItemReachesItsCommandInEveryMode) {
    if (!started_) {
        return;
    }
    // Collected over all modes and checked once after the loops, because an item such as "Flip" is
    // in the menus of one mode only and no single mode reaches every command.
    std::set<EditorCommand> reached;
    for (char mode : std::string("VLST")) {
        // The mode is set first because SelectTwo picks the kind of object by EditMode, and the
        // old selection goes before two new objects are appended.
        SetEditMode(mode);
        ClearSelection();
        SelectTwo();
        for (int title = 1; title <= 7; title++) {
            // Fetched anew in each mode, as the items differ between modes. ASSERT_NE leaves the
            // test on a null menu, which the loop below would dereference.
            const Menu* menu = MenuAt(MenuIds.titles[title]);
            ASSERT_NE(menu, nullptr);
            for (const MenuItem* item = menu->Items; item != nullptr; item = item->Next) {
                // Captions that start with "-" are passed over; they have no entry in the table
                // and would be reported as unknown.
                if (item->Caption.rfind("-", 0) == 0) {
                    continue;
                }
                std::string path = std::string(TitleNames[title]) + ">" + item->Caption;
                // Pairs the readable path with the string a menu choice is reported by: the item's
                // id alone, or item and subitem ids joined by "|", as in "4|2". An item with a
                // submenu is tried by itself as well, since "File>Open..." has a command of its
                // own while "Grid>Grid Size" has none.
                std::vector<std::pair<std::string, std::string>> choices = {
                    {path, std::to_string(item->Id)}};
                if (item->Submenu != nullptr) {
                    for (const MenuItem* sub = item->Submenu->Items; sub != nullptr;
                         sub = sub->Next) {
                        choices.push_back(
                            {path + ">" + sub->Caption,
                             std::to_string(item->Id) + "|" + std::to_string(sub->Id)});
                    }
                }
                for (const auto& [choicePath, result] : choices) {
                    int argument = 0;
                    bool known = false;
                    EditorCommand expected = Expected(mode, choicePath, argument, known);
                    // EXPECT instead of ASSERT, so one run lists every caption that is missing
                    // from the table or leads to the wrong command.
                    EXPECT_TRUE(known) << mode << " " << choicePath << " is not in the table";
                    CommandRequest request = MenuCommandFor(uint8_t(title), result);
                    EXPECT_EQ(request.command, expected) << mode << " " << choicePath;
                    // Arguments are compared for these four commands only. Expected leaves the
                    // argument at 0 for CommandSwitchGame, so its value is written here: 1, for
                    // the item "Doom". The argument of CommandDelete depends on the mode and is
                    // tested in ConditionsOfTheDispatch.
                    if (expected == CommandSetGridSize || expected == CommandSetSnapSize ||
                        expected == CommandSetThingView || expected == CommandSwitchGame) {
                        EXPECT_EQ(request.argument, expected == CommandSwitchGame ? 1 : argument)
                            << choicePath;
                    }
                    // Takes the command the menu really gave, not the expected one, so a wrong
                    // mapping cannot count as coverage. CommandNone may get in too, but the final
                    // loop starts after it.
                    reached.insert(request.command);
                    // Live commands are looked up but not dispatched, because running them here
                    // would act on the level and selection that the rest of the walk relies on.
                    if (request.command != CommandNone && !CommandIsLive(request.command)) {
                        // Not live yet: the tone, and the level and selection as they were.
                        uint16_t lines = LevelData.LineDefCount;
                        uint16_t selected = SelectedObjectCount();
                        // Emptied just before the dispatch, so that a tone left by an earlier item
                        // cannot satisfy the check below.
                        SpeakerTones.clear();
                        DispatchMenuCommand(uint8_t(title), result);
                        EXPECT_TRUE(ErrorToneSounded()) << choicePath;
                        EXPECT_EQ(LevelData.LineDefCount, lines) << choicePath;
                        EXPECT_EQ(SelectedObjectCount(), selected) << choicePath;
                    }
                }
            }
        }
    }
    // Every command of the table but the mouse's and the keys' own is on a menu.
    for (EditorCommand keyOnly : {CommandExitIfModified,
                                  CommandQuickSave,
                                  CommandReloadFile,
                                  CommandSetEditMode,
                                  CommandClearSelection,
                                  CommandStepSelection,
                                  CommandGotoObject,
                                  CommandSelectThingsInSectors,
                                  CommandZoomIn,
                                  CommandZoomOut,
                                  CommandZoomToMap,
                                  CommandCenterOnMap,
                                  CommandCenterOnPlayer,
                                  CommandHalveGrid,
                                  CommandDoubleGrid,
                                  CommandHalveSnap,
                                  CommandDoubleSnap,
                                  CommandRecallPlaceMark,
                                  CommandStorePlaceMark,
                                  CommandWhy,
                                  CommandScroll,
                                  CommandToggleSelection,
                                  CommandRubberBand,
                                  CommandDrag,
                                  CommandCreate,
                                  CommandEditPanelField,
                                  CommandSelectNextOfType,
                                  CommandRotateOrRetypeThings,
                                  CommandNudgeSectorHeights,
                                  CommandSectorView}) {
        // These are entered without any lookup, so for them the loop below proves nothing about a
        // key or mouse action.
        reached.insert(keyOnly);
    }
    // Goes through the enum by value, with CommandTable indexed by the same value. A newly added
    // command fails here until it is on a menu or in the list above.
    for (int k = CommandNone + 1; k < CommandCount; k++) {
        EXPECT_EQ(reached.count(EditorCommand(k)), 1u) << CommandTable[k].name;
    }
}

TEST_F(MenuWalkTest, ConditionsOfTheDispatch) {
    if (!started_) {
        return;
    }
    // Object > Delete without a selection, Doom ][ while in Doom II, Join with one object.
    SetEditMode('L');
    ClearSelection();
    // Titles are passed by number, as in TitleNames: 4 is "Object". The same item gives
    // CommandDelete in the walk, where two objects are selected.
    EXPECT_EQ(MenuCommandFor(4, std::to_string(MenuIds.objectDelete)).command, CommandNone);
    ObjectListAppend(Selection, LevelData.LineDefHead);
    // One line is selected at this point, and joining needs at least two.
    EXPECT_EQ(MenuCommandFor(4, std::to_string(MenuIds.objectJoin)).command, CommandNone);
    CommandRequest info = MenuCommandFor(4, std::to_string(MenuIds.objectDelete) + "|" +
                                                std::to_string(MenuIds.deleteInformation));
    EXPECT_EQ(info.command, CommandDelete);
    EXPECT_EQ(info.argument, 0); // line mode: only Structure takes the structure
    CommandRequest structure = MenuCommandFor(4, std::to_string(MenuIds.objectDelete) + "|" +
                                                     std::to_string(MenuIds.deleteStructure));
    EXPECT_EQ(structure.argument, 1);
    SetEditMode('S');
    ObjectListAppend(SectorSelection, LevelData.SectorHead);
    SelectLinesOfSelectedSectors();
    // In sector mode the plain Delete item already carries argument 1, which line mode gives only
    // through the Structure subitem.
    EXPECT_EQ(MenuCommandFor(4, std::to_string(MenuIds.objectDelete)).argument, 1);
    EXPECT_EQ(MenuCommandFor(1, std::to_string(MenuIds.doom2)).command, CommandNone);
    EXPECT_EQ(MenuCommandFor(6, std::to_string(MenuIds.quickAlign)).command, CommandNone);
    // An id of 0 chooses no item, so the File menu answers with no command.
    EXPECT_EQ(MenuCommandFor(2, "0").command, CommandNone);
}

TEST_F(MenuWalkTest, GridAndViewChoicesMoveTheirMarks) {
    if (!started_) {
        return;
    }
    // Reads the check mark of one item by its id. An id that is not in the menu also reads as
    // unchecked, so the EXPECT_TRUE lines are the ones that show an item is there.
    auto checked = [](uint8_t menu, uint8_t item) {
        for (const MenuItem* i = MenuAt(menu)->Items; i != nullptr; i = i->Next) {
            if (i->Id == item) {
                return i->Checked;
            }
        }
        return false;
    };
    // Entry 3 of the snap sizes stands for 32. The size and the mark are tested separately,
    // because the menu keeps its own Checked flag beside SnapSize.
    DispatchMenuCommand(5, std::to_string(MenuIds.snapSize) + "|" +
                               std::to_string(MenuIds.snapSizes[3]));
    EXPECT_EQ(SnapSize, 32);
    EXPECT_TRUE(checked(MenuIds.snapSizeMenu, MenuIds.snapSizes[3]));
    EXPECT_FALSE(checked(MenuIds.snapSizeMenu, MenuIds.snapSizes[1]));
    // The keys go through the same commands: "." doubles the grid to 128.
    RunEditorCommand(KeyCommandFor("."), ".");
    // The grid was 64 before the key, so the mark has to move from entry 4 to entry 5.
    EXPECT_EQ(GridSize, 128);
    EXPECT_TRUE(checked(MenuIds.gridSizeMenu, MenuIds.gridSizes[5]));
    EXPECT_FALSE(checked(MenuIds.gridSizeMenu, MenuIds.gridSizes[4]));
    // Remembered before the toggle, so the test holds whichever way the grid starts out.
    bool grid = UseGrid;
    RunEditorCommand(KeyCommandFor("g"), "g");
    EXPECT_EQ(UseGrid, !grid);
    EXPECT_EQ(checked(MenuIds.gridMenu, MenuIds.useGrid), !grid);
    // Thing View > Radius in line mode changes line mode's style only.
    SetEditMode('L');
    // A copy of the style of each mode, taken before the choice. Line mode is index 1, so the
    // other three slots must still equal the copy afterwards, while slot 1 becomes 4, the number
    // of "Radius".
    uint8_t others[4] = {ThingViews[0], ThingViews[1], ThingViews[2], ThingViews[3]};
    DispatchMenuCommand(7, std::to_string(MenuIds.thingView) + "|" +
                               std::to_string(MenuIds.thingViews[4]));
    EXPECT_EQ(ThingViewMode, 4);
    EXPECT_EQ(ThingViews[1], 4);
    EXPECT_EQ(ThingViews[0], others[0]);
    EXPECT_EQ(ThingViews[2], others[2]);
    EXPECT_EQ(ThingViews[3], others[3]);
    EXPECT_TRUE(checked(MenuIds.thingViewMenu, MenuIds.thingViews[4]));
    // One toggle must leave the guides off, so this relies on their being on at the start.
    DispatchMenuCommand(7, std::to_string(MenuIds.dragGuides));
    EXPECT_FALSE(DragGuides);
    EXPECT_FALSE(checked(MenuIds.viewMenu, MenuIds.dragGuides));
}

// One row sets up mode, modifiers and selection, then names the request the key must give. Rows
// with the same key show a condition at work: "4" in sector mode with a sector selected nudges
// heights with shift held, and recalls place mark 4 without it.
struct KeyCase {
    char mode;
    const char* key;
    uint8_t shiftFlags; // 2 shift, 4 ctrl, 8 alt
    int selected;       // objects of the mode selected first
    EditorCommand command;
    // The meaning depends on the command: a mode letter for CommandSetEditMode, a mark number for
    // the place marks, a direction of -1 for SHIFT-TAB.
    int argument;
};

// The rows of the key table in their order; a key also matching a later row
// takes the first.
const KeyCase KeyCases[] = {
    {'V', "ESC", 0, 0, CommandExitAsking, 0},
    {'V', "F10", 0, 0, CommandExitAsking, 0},
    {'V', "ALT-X", 0, 0, CommandExitIfModified, 0},
    {'L', "F2", 0, 0, CommandQuickSave, 0},
    {'L', "ALT-F3", 0, 0, CommandReloadFile, 0},
    {'T', "F7", 0, 0, CommandSetEditMode, 'S'},
    {'S', "i", 0, 0, CommandInformation, 0},
    {'S', "F9", 0, 0, CommandToggleFilter, 1},
    {'V', "+", 2, 0, CommandZoomIn, 3},
    {'V', "NUM+", 0, 0, CommandZoomIn, 1},
    {'V', "_", 0, 0, CommandZoomOut, 1},
    {'V', "HOME", 2, 0, CommandCenterOnMap, 0},
    {'V', "HOME", 0, 0, CommandCenterOnPlayer, 0},
    {'V', "DELETE", 0, 0, CommandNone, 0},
    {'L', "DELETE", 2, 1, CommandDelete, 1},
    {'T', "a", 0, 0, CommandPolygon, 0},
    {'L', "KeyFlags", 4, 0, CommandCreate, 0},
    {'L', "KeyFlags", 0, 0, CommandNone, 0},
    {'V', "r", 0, 0, CommandRotateSize, 0},
    {'V', "LEFT", 0, 0, CommandScroll, 0},
    {'V', "4", 0, 0, CommandRecallPlaceMark, 4},
    {'V', "!", 0, 0, CommandStorePlaceMark, 1},
    {'V', "(", 0, 0, CommandStorePlaceMark, 9},
    {'V', "SHIFT-TAB", 0, 0, CommandStepSelection, -1},
    {'V', "y", 0, 0, CommandWhy, 0},
    {'V', "Y", 0, 0, CommandNone, 0},
    {'V', "", 0, 0, CommandNone, 0},
    {'V', "j", 0, 1, CommandNone, 0},
    {'V', "?", 0, 2, CommandJoinVertices, 0},
    {'L', "/", 0, 0, CommandSplitLines, 0},
    {'L', "f", 0, 0, CommandNone, 0},
    {'L', "F", 0, 1, CommandFlipLines, 0},
    {'L', "s", 0, 0, CommandAutoStairs, 0},
    {'L', "m", 0, 0, CommandToggleSideMarks, 0},
    {'T', "n", 0, 0, CommandSelectNextOfType, 0},
    {'T', "f", 0, 0, CommandEditFilter, 0},
    {'T', "z", 0, 1, CommandRotateOrRetypeThings, 0},
    {'T', "z", 0, 0, CommandNone, 0},
    {'S', "t", 0, 0, CommandTeleporter, 0},
    {'S', "c", 0, 0, CommandNone, 0},
    {'S', "c", 0, 1, CommandSelectThingsInSectors, 0},
    {'S', "4", 2, 1, CommandNudgeSectorHeights, 1},
    {'S', "PAGEUP", 2, 1, CommandNudgeSectorHeights, 0},
    {'S', "4", 0, 1, CommandRecallPlaceMark, 4},
    {'S', "v", 0, 0, CommandSectorView, 0},
    {'S', "d", 0, 0, CommandNone, 0}, // the door is line mode's
};

TEST_F(MenuWalkTest, KeyTableRowsAndConditions) {
    if (!started_) {
        return;
    }
    for (const KeyCase& c : KeyCases) {
        // Every row starts from its own mode and an empty selection, so rows do not depend on what
        // the previous one selected. A count of 0 matches no branch below and leaves the selection
        // empty.
        SetEditMode(c.mode);
        ClearSelection();
        if (c.selected == 2) {
            SelectTwo();
        } else if (c.selected == 1 && c.mode == 'S') {
            ObjectListAppend(SectorSelection, LevelData.SectorHead);
            SelectLinesOfSelectedSectors();
        } else if (c.selected == 1) {
            void* first = c.mode == 'V'   ? static_cast<void*>(LevelData.VertexHead)
                          : c.mode == 'L' ? static_cast<void*>(LevelData.LineDefHead)
                                          : static_cast<void*>(LevelData.ThingHead);
            ObjectListAppend(Selection, first);
        }
        // The modifiers are global state beside the key string, so they must be set before the
        // lookup. They go back to 0 at once, which keeps them out of the next row and of the zoom
        // checks. The command is only looked up, never run, so even the exit keys can be in the
        // table.
        KeyShiftFlags = c.shiftFlags;
        CommandRequest request = KeyCommandFor(c.key);
        KeyShiftFlags = 0;
        EXPECT_EQ(request.command, c.command) << c.mode << " \"" << c.key << "\"";
        EXPECT_EQ(request.argument, c.argument) << c.mode << " \"" << c.key << "\"";
    }
    // The zoom keys stop at the limits.
    Zoom = ZoomMax * 0.99;
    // The limit is tested against the current zoom, not the zoom after the step: at 99% of the
    // maximum the key still works, and exactly at the maximum it gives no command.
    EXPECT_EQ(KeyCommandFor("=").command, CommandZoomIn);
    Zoom = ZoomMax;
    EXPECT_EQ(KeyCommandFor("=").command, CommandNone);
    Zoom = ZoomMin;
    EXPECT_EQ(KeyCommandFor("-").command, CommandNone);
    // Zoom was written directly above; this sets a regular level again, so the editor is not left
    // at its minimum.
    SetZoomLevel(-8);
}

} // namespace
