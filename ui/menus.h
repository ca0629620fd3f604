// The drop-down menus of the graphics screen: a bar of titles, each opening a
// menu of items in the editor's bitmap font; items carry a shortcut text, may
// be checked, greyed or open a submenu to their right. The editor builds its
// tree once (titles and menus by their 1-based places in two lists), changes
// check marks and enabled states while it runs, and pulls a menu down while
// the left button is held on its title; the choice comes back as a short text.
#ifndef KALDO_UI_MENUS_H
#define KALDO_UI_MENUS_H

#include "ui/mouse_unit.h"

#include <cstdint>
#include <string>

constexpr int MaxMenuCaption = 40;  // characters of a caption; longer ones are cut
constexpr int MaxMenuShortcut = 10; // characters of a shortcut text; longer ones are cut

struct Menu;

struct MenuItem {
    uint8_t Id;           // menus: the smallest number from 1 not used by an earlier item
    std::string Caption;  // menus: at most 40 characters; beginning with "-" it is a separator
    std::string Shortcut; // menus: at most 10 characters shown at the right ("F3", "Alt-Z"); may be
                          // empty
    bool Checked;         // menus: the check mark is shown; off when added
    bool Enabled;         // menus: off greys the item, which can then not be chosen
    struct Menu* Submenu; // menus: the menu opened to the right; nullptr for none
    MenuItem* Next;       // menus: the next item of the menu; nullptr after the last
};

struct MenuTitle {
    Rect Bounds;       // menus: the title's area in the menu bar, screen pixels
    uint8_t Index;     // menus: 1-based place in MenuTitleList
    struct Menu* Menu; // menus: the menu AttachMenu gave it; nullptr until then
    MenuTitle* Next;   // menus: the next title; nullptr after the last
};

struct Menu {
    uint8_t Id;           // menus: 1-based place in MenuList
    uint8_t ItemCount;    // menus: items linked from Items
    uint8_t Width;        // menus: inner width in pixels, CaptionWidth plus the widest shortcut
                          // (20 less when no item has one); set by MeasureMenu
    uint8_t CaptionWidth; // menus: widest caption + 20, kept within 255; set by MeasureMenu
    MenuItem* Items;      // menus: the first item; nullptr while ItemCount is 0
    Menu* Next;           // menus: the next menu; nullptr after the last
    MenuTitle* Owner;     // menus: the title it drops from; nullptr for a submenu
};

extern MenuTitle* MenuTitleList;   // menus: titles in creation order; nullptr when none
extern uint8_t MenuTitleListCount; // menus: titles in MenuTitleList
extern Menu* MenuList;             // menus: menus in creation order; nullptr when none
extern uint8_t MenuCount;          // menus: menus in MenuList

// Program start and tests: both lists empty (what they held is freed), both counts 0.
void InitMenuUnit();
// The same as InitMenuUnit; the editor calls it before it builds its tree.
void ClearMenuLists();
// Appends a title with that rectangle; index := its place in the bar.
void AddMenuTitle(uint8_t& index, const Rect& bounds);
// Appends an empty menu (no items, widths 0, no owner); id := its place.
void NewMenu(uint8_t& id);
// Links the title to the menu and the menu to the title; nothing unless both exist.
void AttachMenu(uint8_t title_index, uint8_t menu_id);
// Appends an item to menu menu_id (Id := UnusedMenuItemId, unchecked, the
// submenu the menu at place submenu_id, none for 0 or a place without one);
// item := the menu's new item count, which equals the new item's Id. With no
// such menu nothing is added and item := 0.
void AddMenuItem(uint8_t menu_id, uint8_t& item, const std::string& caption,
                 const std::string& shortcut, bool enabled, uint8_t submenu_id);
// The smallest number from 1 up that no item of the menu at that place has as
// Id; 1 for an empty or missing menu.
uint8_t UnusedMenuItemId(uint8_t menu_id);
// Sets the check mark or the enabled state of one item; nothing when the menu or item is missing.
void SetMenuItemChecked(uint8_t menu_id, uint8_t item_id, bool checked);
void SetMenuItemEnabled(uint8_t menu_id, uint8_t item_id, bool enabled);
// Replaces caption, shortcut, enabled state and submenu of one item; nothing when it is missing.
void ChangeMenuItem(uint8_t menu_id, uint8_t item_id, const std::string& caption,
                    const std::string& shortcut, bool enabled, uint8_t submenu_id);
// Unlinks and frees the last item of the menu; nothing for an empty or missing menu.
void RemoveLastMenuItem(uint8_t menu_id);
// CaptionWidth and Width from the items' glyph widths (see the fields).
void MeasureMenu(Menu& menu);
// Frees every title, menu and item; both lists empty. Shutdown.
void FreeMenus();

// The menu at a place in MenuList, the title at a place in MenuTitleList; nullptr when there is
// none.
Menu* MenuAt(uint8_t menu_id);
MenuTitle* MenuTitleByIndex(uint8_t title_index);
// The box a menu drops into under a title: (x1, y2 + 1)-(x1 + Width + 28,
// y2 + 14 + 15 * ItemCount) of the title's bounds.
Rect MenuBoxUnder(const Menu& menu, const Rect& title_bounds);
// The top row of item i's text (from 1) in a menu box: y1 + 8 + 15 * (i - 1).
int MenuItemRow(const Rect& box, int item);

// Draws the items in the box: white with a black outline, captions and
// shortcuts in black, grey for disabled items, separator lines, check marks
// and submenu arrows. The caller hides the mouse.
void DrawMenuBox(const Menu& menu, const Rect& box);
// The place (from 1) of the first enabled item whose row, y(i) - 1 to
// y(i) + 14 across the box, holds the point; 0 for none or a separator.
uint8_t MenuItemAt(ScreenPoint point, const Menu& menu, const Rect& box);
// The Id of the item at that place (from 1); 0 when there is none.
uint8_t MenuItemIdAt(uint8_t position, const Menu& menu);
// True when the point lies in the bounds of a title other than title_index.
bool PointInOtherTitle(ScreenPoint point, uint8_t title_index);
// Called while the left button is held on title title_index: pulls its menu
// (the menu at the same place) down and follows the mouse, opening
// submenus, until the button is released or the mouse enters another title.
// result := "0" without a choice, else the chosen item's Id, each submenu
// level adding "|" and its item's Id ("5|3"). Reads no events or keys; the
// screen under the menu is put back. "0" also for a title without a menu.
void RunMenu(uint8_t title_index, std::string& result);
// True when the number before the first "|" of result (all of it without
// one) is id; a non-number reads as 0.
bool MenuResultIs(uint8_t id, const std::string& result);
// The number after the first "|" (up to the next one); 0 without a "|".
uint8_t MenuResultSubItem(const std::string& result);

#endif
