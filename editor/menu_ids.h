// The identifiers the menu toolkit handed out while the editor's menu tree
// was built: the menu-bar titles, every menu and submenu, and the items the
// program addresses afterwards (check marks, enabled states, the Object
// menu's per-mode items). The menu tree fills it once at start-up; the mode
// switch, the main loop and the command dispatch read it.
#ifndef KALDO_EDITOR_MENU_IDS_H
#define KALDO_EDITOR_MENU_IDS_H

#include <cstdint>

constexpr int GridSizeChoices = 5;  // "8", "16", "32", "64", "128"
constexpr int ThingViewChoices = 4; // "Off", "Cross", "Color", "Radius"

// Every field is a toolkit id: a menu's place in the menu list, or an item's
// place in its menu; 0 means "not built" (nothing addresses it).
struct MenuIdTable {
    uint8_t titles[8]; // menu_ids: menu-bar titles 1-7 from the left; [0] unused

    uint8_t iconMenu;      // menu_ids: menu of title 1 (the logo)
    uint8_t fileMenu;      // menu_ids: menu of title 2
    uint8_t editMenu;      // menu_ids: menu of title 3
    uint8_t objectMenu;    // menu_ids: menu of title 4
    uint8_t gridMenu;      // menu_ids: menu of title 5
    uint8_t toolsMenu;     // menu_ids: menu of title 6
    uint8_t viewMenu;      // menu_ids: menu of title 7
    uint8_t openMenu;      // menu_ids: File > Open... submenu
    uint8_t gridSizeMenu;  // menu_ids: Grid > Grid Size submenu
    uint8_t snapSizeMenu;  // menu_ids: Grid > Snap Size submenu
    uint8_t thingViewMenu; // menu_ids: View > Thing View submenu
    uint8_t deleteMenu;    // menu_ids: Object > Delete submenu (line and sector mode)
    uint8_t prefabMenu;    // menu_ids: Tools > Prefab submenu
    uint8_t scaleMenu;     // menu_ids: Object > Scale submenu (sector mode)

    // icon menu
    uint8_t help, doom, doom2, preferences, about;
    // File menu and its Open submenu
    uint8_t fileNew, fileOpen, fileSave, fileSaveAs, fileRun, fileInfo, fileExit;
    uint8_t openFile, openMap;
    // Edit menu
    uint8_t editCut, editCopy, editPaste;
    // Object menu's fixed items and its submenus
    uint8_t objectDelete, objectRotateSize;
    uint8_t deleteInformation, deleteStructure;
    uint8_t scaleBrightness, scaleFloors, scaleCeilings;
    // Object menu's items of the current mode (0 while absent); SetEditMode sets them
    uint8_t objectSplit, objectJoin, objectFlip, objectUnattach, objectTripwire, objectOrder,
        objectLengthen, objectScale;
    // Grid menu and its size submenus ([1..5] in the order 8 ... 128)
    uint8_t useGrid, gridSize, useSnap, snapSize;
    uint8_t gridSizes[GridSizeChoices + 1];
    uint8_t snapSizes[GridSizeChoices + 1];
    // Tools menu and its Prefab submenu
    uint8_t quickAlign, prefab, checkLevel;
    uint8_t polygon, door, corridor, teleporter, stairs;
    // View menu and its Thing View submenu ([1..4] Off, Cross, Color, Radius)
    uint8_t wideScreen, sideMarks, placeMarks, dragGuides, thingView, useFilter, thingFilter;
    uint8_t thingViews[ThingViewChoices + 1];
};

extern MenuIdTable MenuIds; // menu_ids: all 0 until the menu tree is built

// Start-up and tests: every id 0.
void InitMenuIds();

#endif
