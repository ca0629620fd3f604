/*
 * Builds the menu bar and translates what the user picks from it into editor commands. BuildMenus
 * stores the id of each title, menu and choosable item in MenuIds, and MenuCommandFor later
 * compares a menu result with those ids, so it gives useful answers only after the build. It first
 * picks a function by title, which then checks the item and, where needed, the edit mode and
 * selection. A choice that does not apply becomes CommandNone, and DispatchMenuCommand passes even
 * that to RunEditorCommand.
 */
#include "program/menu_tree.h"

#include "editor/menu_ids.h"
#include "editor/screen_layout.h"
#include "editor/thing_filter.h"
#include "level/kaldo_ini.h"
#include "level/object_list.h"
#include "level/view_state.h"
#include "program/installed_games.h"
#include "ui/layout_state.h"
#include "ui/menus.h"

// Returns the id that AddMenuItem fills in. The last two parameters are swapped against
// AddMenuItem, which takes enabled before submenu, so a disabled item without a submenu is written
// with 0, false. The shortcut is the text shown; the keys are matched in KeyCommandFor, and a
// change to one needs the same change in the other.
static uint8_t Item(uint8_t menu, const std::string& caption, const std::string& shortcut = "",
                    uint8_t submenu = 0, bool enabled = true) {
    uint8_t item = 0;
    AddMenuItem(menu, item, caption, shortcut, enabled, submenu);
    return item;
}

// The id is dropped, since a separator is never looked up as a choice.
static void Separator(uint8_t menu) {
    Item(menu, "-");
}

// Entry 0 is a filler so that the index equals the item's place in the menu, counted from 1.
// Captions and values must stay in step: entry 3 shows "32" and stands for 32.
static const char* const SizeCaptions[GridSizeChoices + 1] = {"", "8", "16", "32", "64", "128"};
static const int SizeValues[GridSizeChoices + 1] = {0, 8, 16, 32, 64, 128};
// Here the index itself is the command's argument, so "Color" sends 3. Reordering the captions
// changes what each one asks for.
static const char* const ThingViewCaptions[ThingViewChoices + 1] = {"", "Off", "Cross", "Color",
                                                                    "Radius"};

void BuildMenus() {
    // The old lists and ids are cleared first, because everything below records new ids in the
    // same table.
    ClearMenuLists();
    InitMenuIds();
    MenuIdTable& ids = MenuIds;
    for (int k = 1; k <= MenuTitleCount; k++) {
        AddMenuTitle(ids.titles[k], MenuTitleRects[k]);
    }
    // The first seven entries must follow the order of the titles, because the attaching loop at
    // the end uses menus[k - 1]: title 4 gets menus[3], the Object menu. The submenus come after
    // them and are reached through items instead.
    uint8_t* menus[] = {&ids.iconMenu,     &ids.fileMenu,     &ids.editMenu,      &ids.objectMenu,
                        &ids.gridMenu,     &ids.toolsMenu,    &ids.viewMenu,      &ids.openMenu,
                        &ids.gridSizeMenu, &ids.snapSizeMenu, &ids.thingViewMenu, &ids.deleteMenu,
                        &ids.prefabMenu,   &ids.scaleMenu};
    // All menus are created before any item. An item takes its submenu's id by value, so Open...
    // needs the id of openMenu to exist already, though that menu is filled later.
    for (uint8_t* menu : menus) {
        NewMenu(*menu);
    }

    ids.help = Item(ids.iconMenu, "Help", "F1");
    Separator(ids.iconMenu);
    ids.doom = Item(ids.iconMenu, "Doom");
    ids.doom2 = Item(ids.iconMenu, "Doom ][");
    Separator(ids.iconMenu);
    ids.preferences = Item(ids.iconMenu, "Preferences...");
    Separator(ids.iconMenu);
    ids.about = Item(ids.iconMenu, "About");
    // Exactly one of the two games is checked: any value of Game other than "1" marks Doom ][.
    SetMenuItemChecked(ids.iconMenu, ids.doom, Game == "1");
    SetMenuItemChecked(ids.iconMenu, ids.doom2, Game != "1");
    // A game's item is enabled only when its flag for compiled data is set.
    SetMenuItemEnabled(ids.iconMenu, ids.doom, DoomDataCompiled);
    SetMenuItemEnabled(ids.iconMenu, ids.doom2, Doom2DataCompiled);

    ids.fileNew = Item(ids.fileMenu, "New");
    Separator(ids.fileMenu);
    ids.fileOpen = Item(ids.fileMenu, "Open...", "", ids.openMenu);
    ids.fileSave = Item(ids.fileMenu, "Save...", "F2");
    ids.fileSaveAs = Item(ids.fileMenu, "Save As...");
    Separator(ids.fileMenu);
    ids.fileRun = Item(ids.fileMenu, "Run...");
    ids.fileInfo = Item(ids.fileMenu, "Info", "I");
    Separator(ids.fileMenu);
    ids.fileExit = Item(ids.fileMenu, "Exit", "Esc");
    ids.openFile = Item(ids.openMenu, "File...", "F3");
    ids.openMap = Item(ids.openMenu, "Map...", "F4");

    // All three start disabled. RunMenuTitle sets Cut and Copy again each time a menu is pulled
    // down.
    ids.editCut = Item(ids.editMenu, "Cut", "Alt-Z", 0, false);
    ids.editCopy = Item(ids.editMenu, "Copy", "Alt-C", 0, false);
    ids.editPaste = Item(ids.editMenu, "Paste", "Alt-V", 0, false);

    ids.objectDelete = Item(ids.objectMenu, "Delete", "Del");
    ids.objectRotateSize = Item(ids.objectMenu, "Rotate/Size", "R");
    // The Delete and Scale submenus are filled here, but this function ties them to no item:
    // Delete above is added without a submenu.
    ids.deleteInformation = Item(ids.deleteMenu, "Information", "Del");
    ids.deleteStructure = Item(ids.deleteMenu, "Structure", "Shift-Del");
    ids.scaleBrightness = Item(ids.scaleMenu, "Brightness", "B");
    ids.scaleFloors = Item(ids.scaleMenu, "Floors", "F");
    ids.scaleCeilings = Item(ids.scaleMenu, "Ceilings", "C");

    ids.useGrid = Item(ids.gridMenu, "Use Grid", "G");
    ids.gridSize = Item(ids.gridMenu, "Grid Size", "<,>", ids.gridSizeMenu);
    Separator(ids.gridMenu);
    ids.useSnap = Item(ids.gridMenu, "Use Snap", "H");
    ids.snapSize = Item(ids.gridMenu, "Snap Size", "[,]", ids.snapSizeMenu);
    // The ids are stored under the same index as the captions, which lets ChosenSize turn a chosen
    // id back into a size.
    for (int k = 1; k <= GridSizeChoices; k++) {
        ids.gridSizes[k] = Item(ids.gridSizeMenu, SizeCaptions[k]);
    }
    for (int k = 1; k <= GridSizeChoices; k++) {
        ids.snapSizes[k] = Item(ids.snapSizeMenu, SizeCaptions[k]);
    }
    // The marks are set from the current settings, so those must have their starting values before
    // the menus are built.
    SetMenuItemChecked(ids.gridMenu, ids.useGrid, UseGrid);
    SetMenuItemChecked(ids.gridMenu, ids.useSnap, UseSnap);

    ids.quickAlign = Item(ids.toolsMenu, "Quick Align", "", 0, false);
    Separator(ids.toolsMenu);
    ids.prefab = Item(ids.toolsMenu, "Prefab", "", ids.prefabMenu);
    Separator(ids.toolsMenu);
    ids.checkLevel = Item(ids.toolsMenu, "Check Level");
    ids.polygon = Item(ids.prefabMenu, "Polygon", "P");
    ids.door = Item(ids.prefabMenu, "Door", "D");
    ids.corridor = Item(ids.prefabMenu, "Corridor", "C");
    ids.teleporter = Item(ids.prefabMenu, "Teleporter", "T", 0, false);
    ids.stairs = Item(ids.prefabMenu, "Stairs", "S", 0, false);

    ids.wideScreen = Item(ids.viewMenu, "Wide Screen", "W");
    Separator(ids.viewMenu);
    ids.sideMarks = Item(ids.viewMenu, "Side Marks", "M");
    ids.placeMarks = Item(ids.viewMenu, "Place Marks");
    ids.dragGuides = Item(ids.viewMenu, "Drag guides");
    Separator(ids.viewMenu);
    ids.thingView = Item(ids.viewMenu, "Thing View", "", ids.thingViewMenu);
    ids.useFilter = Item(ids.viewMenu, "Use Filter", "F9");
    ids.thingFilter = Item(ids.viewMenu, "Thing Filter");
    for (int k = 1; k <= ThingViewChoices; k++) {
        ids.thingViews[k] = Item(ids.thingViewMenu, ThingViewCaptions[k]);
    }
    SetMenuItemChecked(ids.viewMenu, ids.sideMarks, ShowSideMarks);
    SetMenuItemChecked(ids.viewMenu, ids.placeMarks, ShowPlaceMarks);
    // Despite their names, these two refer to the Use Filter item in the View menu, not to the
    // Thing Filter item. They can be set only once that item has its id.
    ThingFilterMenuId = ids.viewMenu;
    ThingFilterMenuItem = ids.useFilter;

    // Only now does each title get its menu, by position in the list above.
    for (int k = 1; k <= MenuTitleCount; k++) {
        AttachMenu(ids.titles[k], *menus[k - 1]);
    }
    SetMenuItemChecked(ids.viewMenu, ids.dragGuides, true);
}

static CommandRequest Request(EditorCommand command, int argument = 0) {
    return CommandRequest{command, argument, 0};
}

// Choosing the game that is already active gives CommandNone, so no switch is started for it.
static CommandRequest IconMenuCommand(const std::string& result) {
    const MenuIdTable& ids = MenuIds;
    if (MenuResultIs(ids.help, result)) {
        return Request(CommandHelp);
    }
    if (MenuResultIs(ids.doom, result)) {
        return Game == "2" ? Request(CommandSwitchGame, 1) : Request(CommandNone);
    }
    if (MenuResultIs(ids.doom2, result)) {
        return Game == "1" ? Request(CommandSwitchGame, 2) : Request(CommandNone);
    }
    if (MenuResultIs(ids.about, result)) {
        return Request(CommandAbout);
    }
    if (MenuResultIs(ids.preferences, result)) {
        return Request(CommandPreferences);
    }
    return Request(CommandNone);
}

static CommandRequest FileMenuCommand(const std::string& result) {
    const MenuIdTable& ids = MenuIds;
    if (MenuResultIs(ids.fileExit, result)) {
        return Request(CommandExitAsking);
    }
    if (MenuResultIs(ids.fileNew, result)) {
        return Request(CommandNewLevel);
    }
    if (MenuResultIs(ids.fileSave, result)) {
        return Request(CommandSave);
    }
    if (MenuResultIs(ids.fileSaveAs, result)) {
        return Request(CommandSaveAs);
    }
    // The first test matches the Open item as a whole; the submenu part of the result then tells
    // File from Map.
    if (MenuResultIs(ids.fileOpen, result)) {
        // The item itself, clicked without a submenu choice, opens a file.
        return MenuResultSubItem(result) == ids.openMap ? Request(CommandOpenMap)
                                                        : Request(CommandOpenFile);
    }
    if (MenuResultIs(ids.fileInfo, result)) {
        return Request(CommandInformation);
    }
    if (MenuResultIs(ids.fileRun, result)) {
        return Request(CommandRunInDoom);
    }
    return Request(CommandNone);
}

static CommandRequest EditMenuCommand(const std::string& result) {
    if (MenuResultIs(MenuIds.editCut, result)) {
        return Request(CommandCut);
    }
    if (MenuResultIs(MenuIds.editCopy, result)) {
        return Request(CommandCopy);
    }
    if (MenuResultIs(MenuIds.editPaste, result)) {
        return Request(CommandPaste);
    }
    return Request(CommandNone);
}

// An Object menu item of the current mode (its id is 0 while absent).
static bool ModeItemIs(uint8_t id, const std::string& result) {
    // An absent item has id 0, and the first test keeps it from being compared with the result at
    // all.
    return id != 0 && MenuResultIs(id, result);
}

static CommandRequest ObjectMenuCommand(const std::string& result) {
    const MenuIdTable& ids = MenuIds;
    if (MenuResultIs(ids.objectDelete, result)) {
        if (Selection.count == 0) {
            return Request(CommandNone);
        }
        // The argument is 1 for deleting structure and 0 otherwise. Sector mode always sends 1;
        // line mode does so only for the Structure subitem, so a click on Delete itself sends 0.
        // Vertex and thing mode send 0.
        bool structure = EditMode == 'S' ||
                         (EditMode == 'L' && MenuResultSubItem(result) == ids.deleteStructure);
        return Request(CommandDelete, structure ? 1 : 0);
    }
    if (MenuResultIs(ids.objectRotateSize, result)) {
        return Request(CommandRotateSize);
    }
    // The mode is checked before the items because one id can serve several modes: objectJoin
    // means lines here and vertices further down.
    if (EditMode == 'L') {
        if (ModeItemIs(ids.objectSplit, result)) {
            return Request(CommandSplitLines);
        }
        if (ModeItemIs(ids.objectJoin, result)) {
            // Joining needs at least two lines, the same limit the join keys use.
            return Selection.count > 1 ? Request(CommandJoinLines) : Request(CommandNone);
        }
        if (ModeItemIs(ids.objectFlip, result)) {
            return Selection.count > 0 ? Request(CommandFlipLines) : Request(CommandNone);
        }
        if (ModeItemIs(ids.objectUnattach, result)) {
            return Request(CommandUnattachLines);
        }
        if (ModeItemIs(ids.objectTripwire, result)) {
            return Request(CommandTripwire);
        }
        if (ModeItemIs(ids.objectOrder, result)) {
            return Request(CommandOrderLines);
        }
        if (ModeItemIs(ids.objectLengthen, result)) {
            return Request(CommandLengthen);
        }
    }
    if (EditMode == 'S') {
        if (ModeItemIs(ids.objectJoin, result)) {
            return Selection.count > 1 ? Request(CommandJoinSectors) : Request(CommandNone);
        }
        if (ModeItemIs(ids.objectScale, result)) {
            // The Scale item needs a subitem; a result naming none of the three falls through to
            // CommandNone.
            uint8_t sub = MenuResultSubItem(result);
            if (sub == ids.scaleBrightness) {
                return Request(CommandScaleBrightness);
            }
            if (sub == ids.scaleFloors) {
                return Request(CommandScaleFloors);
            }
            if (sub == ids.scaleCeilings) {
                return Request(CommandScaleCeilings);
            }
        }
    }
    if (EditMode == 'V' && ModeItemIs(ids.objectJoin, result)) {
        return Selection.count > 1 ? Request(CommandJoinVertices) : Request(CommandNone);
    }
    return Request(CommandNone);
}

// The size a Grid Size or Snap Size submenu item stands for; 0 for none.
static int ChosenSize(const uint8_t* items, const std::string& result) {
    uint8_t sub = MenuResultSubItem(result);
    for (int k = 1; k <= GridSizeChoices; k++) {
        // A result without a submenu choice has 0 here, and the first test stops it from matching
        // an entry that is itself 0.
        if (sub != 0 && sub == items[k]) {
            return SizeValues[k];
        }
    }
    return 0;
}

static CommandRequest GridMenuCommand(const std::string& result) {
    const MenuIdTable& ids = MenuIds;
    if (MenuResultIs(ids.gridSize, result)) {
        int size = ChosenSize(ids.gridSizes, result);
        // A click on Grid Size itself, with no size picked, gives 0 and changes nothing. Snap Size
        // below works the same way.
        return size != 0 ? Request(CommandSetGridSize, size) : Request(CommandNone);
    }
    if (MenuResultIs(ids.snapSize, result)) {
        int size = ChosenSize(ids.snapSizes, result);
        return size != 0 ? Request(CommandSetSnapSize, size) : Request(CommandNone);
    }
    if (MenuResultIs(ids.useGrid, result)) {
        return Request(CommandToggleGrid);
    }
    if (MenuResultIs(ids.useSnap, result)) {
        return Request(CommandToggleSnap);
    }
    return Request(CommandNone);
}

static CommandRequest ToolsMenuCommand(const std::string& result) {
    const MenuIdTable& ids = MenuIds;
    if (MenuResultIs(ids.quickAlign, result)) {
        // The same condition as for tool button 6: line mode with something selected.
        return EditMode == 'L' && Selection.count > 0 ? Request(CommandQuickAlign)
                                                      : Request(CommandNone);
    }
    if (MenuResultIs(ids.prefab, result)) {
        uint8_t sub = MenuResultSubItem(result);
        // Prefab alone builds nothing. The zero is turned away before the comparisons so that it
        // cannot match an id.
        if (sub == 0) {
            return Request(CommandNone);
        }
        if (sub == ids.teleporter) {
            return Request(CommandTeleporter);
        }
        if (sub == ids.polygon) {
            return Request(CommandPolygon);
        }
        // No edit mode is tested for the prefabs here, whereas the D, C and S keys reach these
        // commands only in line mode and T reaches the teleporter only in sector mode.
        if (sub == ids.door) {
            return Request(CommandAutoDoor);
        }
        if (sub == ids.corridor) {
            return Request(CommandAutoCorridor);
        }
        if (sub == ids.stairs) {
            return Request(CommandAutoStairs);
        }
        return Request(CommandNone);
    }
    if (MenuResultIs(ids.checkLevel, result)) {
        // The menu passes 1, while the tool button for the same command passes 0.
        return Request(CommandCheckLevel, 1);
    }
    return Request(CommandNone);
}

static CommandRequest ViewMenuCommand(const std::string& result) {
    const MenuIdTable& ids = MenuIds;
    if (MenuResultIs(ids.sideMarks, result)) {
        return Request(CommandToggleSideMarks);
    }
    if (MenuResultIs(ids.placeMarks, result)) {
        return Request(CommandTogglePlaceMarks);
    }
    if (MenuResultIs(ids.thingView, result)) {
        // The place of the chosen item is sent as the argument, so "Radius" sends 4. Thing View
        // without a choice gives CommandNone.
        uint8_t sub = MenuResultSubItem(result);
        for (int k = 1; k <= ThingViewChoices; k++) {
            if (sub != 0 && sub == ids.thingViews[k]) {
                return Request(CommandSetThingView, k);
            }
        }
        return Request(CommandNone);
    }
    if (MenuResultIs(ids.thingFilter, result)) {
        return Request(CommandEditFilter);
    }
    if (MenuResultIs(ids.useFilter, result)) {
        // The argument is 0 here and 1 for the F9 key.
        return Request(CommandToggleFilter, 0);
    }
    if (MenuResultIs(ids.wideScreen, result)) {
        return Request(CommandTogglePanel);
    }
    if (MenuResultIs(ids.dragGuides, result)) {
        return Request(CommandToggleDragGuides);
    }
    return Request(CommandNone);
}

// An empty result or "0" means that nothing was chosen.
CommandRequest MenuCommandFor(uint8_t title, const std::string& result) {
    if (result.empty() || result == "0") {
        return Request(CommandNone);
    }
    const MenuIdTable& ids = MenuIds;
    // RunMenuTitle passes the title's number on the bar, but the comparison is with the stored
    // ids. The two must therefore agree, which depends on the titles being added in order from 1
    // before anything else can take their ids.
    if (title == ids.titles[1]) {
        return IconMenuCommand(result);
    }
    if (title == ids.titles[2]) {
        return FileMenuCommand(result);
    }
    if (title == ids.titles[3]) {
        return EditMenuCommand(result);
    }
    if (title == ids.titles[4]) {
        return ObjectMenuCommand(result);
    }
    if (title == ids.titles[5]) {
        return GridMenuCommand(result);
    }
    if (title == ids.titles[6]) {
        return ToolsMenuCommand(result);
    }
    if (title == ids.titles[7]) {
        return ViewMenuCommand(result);
    }
    return Request(CommandNone);
}

// The second argument is empty because no key event belongs to a menu choice; the key path passes
// the key there.
void DispatchMenuCommand(uint8_t title, const std::string& result) {
    RunEditorCommand(MenuCommandFor(title, result), "");
}
