/*
 * Keeps titles, menus and their items in linked lists addressed by 1-based place, and runs a
 * pulled-down menu as a loop that follows the mouse. The lists own their nodes; the links between
 * titles, menus and submenus only point at them, so both ends must exist before they are joined.
 * RunMenu measures and draws the menu, then TrackMenu moves the highlight and enters submenus
 * through RunSubmenu, which calls TrackMenu again. The choice is put together from the innermost
 * level outwards. Covered pixels are saved before a box is drawn and put back in reverse order.
 */
#include "ui/menus.h"

#include "level/editor_pictures.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"

#include <algorithm>
#include <vector>

MenuTitle* MenuTitleList = nullptr;
uint8_t MenuTitleListCount = 0;
Menu* MenuList = nullptr;
uint8_t MenuCount = 0;

void InitMenuUnit() {
    FreeMenus();
}

void ClearMenuLists() {
    FreeMenus();
}

void AddMenuTitle(uint8_t& index, const Rect& bounds) {
    MenuTitle* title = new MenuTitle{bounds, uint8_t(MenuTitleListCount + 1), nullptr, nullptr};
    // Walking the address of each link instead of the nodes lets an empty list and a filled one
    // take the same path: the new node is stored wherever the nullptr was found. NewMenu and
    // AddMenuItem append in the same way.
    MenuTitle** link = &MenuTitleList;
    while (*link != nullptr) {
        link = &(*link)->Next;
    }
    *link = title;
    MenuTitleListCount++;
    index = title->Index;
}

void NewMenu(uint8_t& id) {
    Menu* menu = new Menu{uint8_t(MenuCount + 1), 0, 0, 0, nullptr, nullptr, nullptr};
    Menu** link = &MenuList;
    while (*link != nullptr) {
        link = &(*link)->Next;
    }
    *link = menu;
    MenuCount++;
    id = menu->Id;
}

Menu* MenuAt(uint8_t menu_id) {
    Menu* menu = MenuList;
    for (int place = 1; menu != nullptr && place < menu_id; place++) {
        menu = menu->Next;
    }
    // Place 0 leaves the loop on the first menu, so it has to be turned into nullptr here. A place
    // past the end gives nullptr by itself.
    return menu_id == 0 ? nullptr : menu;
}

MenuTitle* MenuTitleByIndex(uint8_t title_index) {
    MenuTitle* title = MenuTitleList;
    for (int place = 1; title != nullptr && place < title_index; place++) {
        title = title->Next;
    }
    return title_index == 0 ? nullptr : title;
}

void AttachMenu(uint8_t title_index, uint8_t menu_id) {
    MenuTitle* title = MenuTitleByIndex(title_index);
    Menu* menu = MenuAt(menu_id);
    if (title == nullptr || menu == nullptr) {
        return;
    }
    title->Menu = menu;
    menu->Owner = title;
}

// Accepts a nullptr menu, so callers can hand over the result of MenuAt unchecked.
static MenuItem* ItemWithId(Menu* menu, uint8_t item_id) {
    for (MenuItem* item = menu == nullptr ? nullptr : menu->Items; item != nullptr;
         item = item->Next) {
        if (item->Id == item_id) {
            return item;
        }
    }
    return nullptr;
}

uint8_t UnusedMenuItemId(uint8_t menu_id) {
    Menu* menu = MenuAt(menu_id);
    uint8_t id = 1;
    // Ids 1, 2 and 4 in use give 3. The limit stops the counter from wrapping round to 0;
    // AddMenuItem asks only while the menu has fewer than 255 items, so a free number is then
    // still to be found.
    while (id < 255 && ItemWithId(menu, id) != nullptr) {
        id++;
    }
    return id;
}

// Sets the four fields a caller gives an item, texts cut to their limits.
static void FillMenuItem(MenuItem& item, const std::string& caption, const std::string& shortcut,
                         bool enabled, uint8_t submenu_id) {
    item.Caption = caption.substr(0, MaxMenuCaption);
    item.Shortcut = shortcut.substr(0, MaxMenuShortcut);
    item.Enabled = enabled;
    // Looked up now, not when the menu opens: the submenu must already have been made with
    // NewMenu, or the item ends up without one.
    item.Submenu = MenuAt(submenu_id);
}

void AddMenuItem(uint8_t menu_id, uint8_t& item, const std::string& caption,
                 const std::string& shortcut, bool enabled, uint8_t submenu_id) {
    item = 0;
    Menu* menu = MenuAt(menu_id);
    // ItemCount is a byte, and one more item would wrap it to 0.
    if (menu == nullptr || menu->ItemCount == 255) {
        return;
    }
    MenuItem* added =
        new MenuItem{UnusedMenuItemId(menu_id), "", "", false, true, nullptr, nullptr};
    FillMenuItem(*added, caption, shortcut, enabled, submenu_id);
    MenuItem** link = &menu->Items;
    while (*link != nullptr) {
        link = &(*link)->Next;
    }
    *link = added;
    menu->ItemCount++;
    // Items leave a menu only from its end, so the Ids run from 1 to ItemCount without gaps and
    // the count can serve as the new item's Id.
    item = menu->ItemCount;
}

void SetMenuItemChecked(uint8_t menu_id, uint8_t item_id, bool checked) {
    MenuItem* item = ItemWithId(MenuAt(menu_id), item_id);
    if (item != nullptr) {
        item->Checked = checked;
    }
}

void SetMenuItemEnabled(uint8_t menu_id, uint8_t item_id, bool enabled) {
    MenuItem* item = ItemWithId(MenuAt(menu_id), item_id);
    if (item != nullptr) {
        item->Enabled = enabled;
    }
}

void ChangeMenuItem(uint8_t menu_id, uint8_t item_id, const std::string& caption,
                    const std::string& shortcut, bool enabled, uint8_t submenu_id) {
    MenuItem* item = ItemWithId(MenuAt(menu_id), item_id);
    if (item != nullptr) {
        // The Id and the check mark stay as they were.
        FillMenuItem(*item, caption, shortcut, enabled, submenu_id);
    }
}

void RemoveLastMenuItem(uint8_t menu_id) {
    Menu* menu = MenuAt(menu_id);
    if (menu == nullptr || menu->Items == nullptr) {
        return;
    }
    MenuItem** link = &menu->Items;
    // Stops at the link that points to the last item, so that same link can be cleared after the
    // delete. The test above guarantees at least one item, without which the first look at Next
    // would go through nullptr.
    while ((*link)->Next != nullptr) {
        link = &(*link)->Next;
    }
    delete *link;
    *link = nullptr;
    menu->ItemCount--;
}

// With a widest caption of 100 pixels and a widest shortcut of 30, CaptionWidth becomes 120 and
// Width 150. The result goes stale when items change, so RunMenu and MoveHighlight measure each
// menu again just before they work out its box.
void MeasureMenu(Menu& menu) {
    int widest_caption = 0;
    for (MenuItem* item = menu.Items; item != nullptr; item = item->Next) {
        widest_caption = std::max(widest_caption, int(GlyphTextWidth(item->Caption)));
    }
    // Limited before the cast to a byte, where 260 would turn into 4.
    int caption_width = std::min(255, 20 + widest_caption);
    int width = caption_width;
    int shortcut_sum = 0;
    for (MenuItem* item = menu.Items; item != nullptr; item = item->Next) {
        int shortcut = GlyphTextWidth(item->Shortcut);
        shortcut_sum += shortcut;
        width = std::max(width, caption_width + shortcut);
    }
    // The 20 pixels separate captions from shortcuts and are dropped from Width when there are
    // none: a widest caption of 100 then gives Width 100, while CaptionWidth stays 120.
    if (shortcut_sum == 0) {
        width -= 20;
    }
    menu.CaptionWidth = uint8_t(caption_width);
    menu.Width = uint8_t(std::min(255, width));
}

void FreeMenus() {
    while (MenuTitleList != nullptr) {
        MenuTitle* next = MenuTitleList->Next;
        delete MenuTitleList;
        MenuTitleList = next;
    }
    while (MenuList != nullptr) {
        Menu* next = MenuList->Next;
        // Items are freed with the menu that holds them, but an item's Submenu is left alone: it
        // is itself a node of MenuList, and freeing it here as well would free it twice.
        while (MenuList->Items != nullptr) {
            MenuItem* item = MenuList->Items->Next;
            delete MenuList->Items;
            MenuList->Items = item;
        }
        delete MenuList;
        MenuList = next;
    }
    MenuTitleListCount = 0;
    MenuCount = 0;
}

// A title at 10,3-60,23 and a menu of Width 100 with 4 items give the box 10,24-138,97; its text
// rows then start at 32, 47, 62 and 77.
Rect MenuBoxUnder(const Menu& menu, const Rect& title_bounds) {
    Rect box;
    MakeRect(box, title_bounds.x1, uint16_t(title_bounds.y2 + 1),
             uint16_t(title_bounds.x1 + menu.Width + 28),
             uint16_t(title_bounds.y2 + 1 + 15 * menu.ItemCount + 13));
    return box;
}

int MenuItemRow(const Rect& box, int item) {
    return box.y1 + 8 + 15 * (item - 1);
}

// Only the first character counts, and DrawMenuBox draws a line in place of whatever follows it.
// An empty caption is an ordinary item.
static bool IsSeparator(const MenuItem& item) {
    return !item.Caption.empty() && item.Caption[0] == '-';
}

// A greyed text: a dark grey bar, the text ANDed onto it (black with dark
// grey ink), then white XORed over every row, which leaves light grey ink on white.
static void DrawGreyedText(int x, int y, const std::string& text) {
    int width = GlyphTextWidth(text);
    SetGraphFillColour(DarkGreyColour);
    GraphBar(x, y, x + width - 1, y + 12);
    DrawGlyphTextOp(int16_t(x), int16_t(y), text, AndPut);
    SetGraphWriteMode(XorWrite);
    SetGraphColour(WhiteColour);
    for (int row = y; row <= y + 12; row++) {
        GraphLine(x, row, x + width - 1, row);
    }
    // Lines drawn afterwards, such as the next separator, must overwrite again and not XOR.
    SetGraphWriteMode(CopyWrite);
}

// A one-character glyph (check mark, arrow) put with XOR.
static void DrawMark(int x, int y, int glyph) {
    PutImageAt(GlyphTable[glyph].image, int16_t(x), int16_t(y), XorPut);
}

void DrawMenuBox(const Menu& menu, const Rect& box) {
    SetGraphFillColour(WhiteColour);
    GraphBar(box.x1, box.y1, box.x2, box.y2);
    SetGraphColour(BlackColour);
    GraphRectangle(box.x1, box.y1, box.x2, box.y2);
    int i = 1;
    for (const MenuItem* item = menu.Items; item != nullptr; item = item->Next, i++) {
        int y = MenuItemRow(box, i);
        int shortcut_x = box.x1 + menu.CaptionWidth + 14;
        if (IsSeparator(*item)) {
            SetGraphColour(BlackColour);
            GraphLine(box.x1, y + 6, box.x2, y + 6);
        } else if (item->Enabled) {
            if (item->Checked) {
                DrawMark(box.x1 + 5, y, MenuCheckGlyph);
            }
            if (item->Submenu != nullptr) {
                DrawMark(box.x2 - 8, y, SubmenuArrowGlyph);
            }
            DrawGlyphTextOp(int16_t(box.x1 + 15), int16_t(y), item->Caption, XorPut);
            DrawGlyphTextOp(int16_t(shortcut_x), int16_t(y), item->Shortcut, XorPut);
        } else {
            DrawGreyedText(box.x1 + 15, y, item->Caption);
            if (item->Checked) {
                // Disabled items use the glyph that follows the normal one in GlyphTable, for the
                // check mark as for the arrow.
                DrawMark(box.x1 + 5, y, MenuCheckGlyph + 1);
            }
            if (item->Submenu != nullptr) {
                DrawMark(box.x2 - 8, y, SubmenuArrowGlyph + 1);
            }
            // A text of width 0 would give DrawGreyedText a bar whose right edge lies left of its
            // left edge.
            if (!item->Shortcut.empty()) {
                DrawGreyedText(shortcut_x, y, item->Shortcut);
            }
        }
    }
    SetGraphWriteMode(CopyWrite);
}

// The item at a place (from 1); nullptr past the last.
static const MenuItem* ItemAtPlace(const Menu& menu, int position) {
    const MenuItem* item = menu.Items;
    for (int place = 1; item != nullptr && place < position; place++) {
        item = item->Next;
    }
    return position < 1 ? nullptr : item;
}

uint8_t MenuItemAt(ScreenPoint point, const Menu& menu, const Rect& box) {
    int i = 1;
    for (const MenuItem* item = menu.Items; item != nullptr; item = item->Next, i++) {
        int y = MenuItemRow(box, i);
        // Rows are 15 apart but each test spans 16, so neighbours share one: with the box top at
        // 24, item 1 covers 31-46 and item 2 covers 46-61. At 46 item 1 wins if it is enabled; a
        // disabled item is passed over and the search goes on to item 2.
        if (item->Enabled && point.x >= box.x1 && point.x <= box.x2 && point.y + 1 >= y &&
            point.y <= y + 14) {
            return IsSeparator(*item) ? 0 : uint8_t(i);
        }
    }
    return 0;
}

uint8_t MenuItemIdAt(uint8_t position, const Menu& menu) {
    const MenuItem* item = ItemAtPlace(menu, position);
    return item == nullptr ? 0 : item->Id;
}

bool PointInOtherTitle(ScreenPoint point, uint8_t title_index) {
    for (const MenuTitle* title = MenuTitleList; title != nullptr; title = title->Next) {
        // The menu's own title is left out, so the mouse can rest on the title it was pulled from
        // without ending the menu.
        if (title->Index != title_index && PointInRect(point, title->Bounds)) {
            return true;
        }
    }
    return false;
}

// The pixels under a box, kept while a menu is pulled down over them.
struct SavedMenuPixels {
    int x = 0;                  // menus: screen column of the saved area's left edge
    int y = 0;                  // menus: screen row of its top edge
    std::vector<uint8_t> image; // menus: a PlanarImage of the area; empty when nothing is kept
};

static void SaveMenuPixels(SavedMenuPixels& saved, const Rect& box) {
    saved.x = box.x1;
    saved.y = box.y1;
    saved.image.assign(GraphImageSize(box.x1, box.y1, box.x2, box.y2), 0);
    GraphGetImage(box.x1, box.y1, box.x2, box.y2, saved.image.data());
}

static void PutBackMenuPixels(SavedMenuPixels& saved) {
    if (!saved.image.empty()) {
        GraphPutImage(saved.x, saved.y, saved.image.data(), CopyPut);
        // Emptying the image marks it as used, so a second call draws nothing.
        saved.image.clear();
    }
}

// One pulled-down menu: its box, its highlighted item and the submenu that
// item has open.
struct OpenMenu {
    const Menu* menu = nullptr;    // menus: the menu drawn in box
    Rect box = {};                 // menus: its box on the screen
    uint8_t current = 0;           // menus: place of the highlighted item; 0 = none
    const Menu* submenu = nullptr; // menus: the open submenu; nullptr when none is open
    Rect submenu_box = {};         // menus: the open submenu's box
    SavedMenuPixels under_submenu; // menus: the pixels under the open submenu
};

// Does nothing when no submenu is open, so callers need not check first. It draws on the screen
// without hiding the mouse, which the callers do around it.
static void CloseOpenSubmenu(OpenMenu& open) {
    if (open.submenu != nullptr) {
        PutBackMenuPixels(open.under_submenu);
        open.submenu = nullptr;
    }
}

// XORs the highlight bar of the item at a place over rows y - 2 to y + 13.
static void XorHighlightRows(const OpenMenu& open, int position) {
    int y = MenuItemRow(open.box, position);
    for (int row = y - 2; row <= y + 13; row++) {
        GraphLine(open.box.x1 + 1, row, open.box.x2 - 1, row);
    }
}

// Moves the highlight from the old place to the new one (0 = none), closing
// the old item's submenu and opening the new item's.
static void MoveHighlight(OpenMenu& open, uint8_t new_position, uint8_t old_position) {
    HideMouse();
    SetGraphWriteMode(XorWrite);
    SetGraphColour(DarkGreyColour);
    if (old_position != 0) {
        // The submenu must go before the bar is removed. Its box overlaps the parent's right edge,
        // and the pixels saved under it already contain this bar; the other way round, the
        // put-back would leave a piece of highlight behind.
        CloseOpenSubmenu(open);
        SetGraphWriteMode(XorWrite);
        SetGraphColour(DarkGreyColour);
        XorHighlightRows(open, old_position);
    }
    if (new_position != 0) {
        XorHighlightRows(open, new_position);
        const MenuItem* item = ItemAtPlace(*open.menu, new_position);
        if (item != nullptr && item->Submenu != nullptr) {
            Menu& submenu = *item->Submenu;
            MeasureMenu(submenu);
            int y = MenuItemRow(open.box, new_position);
            // The box starts 10 pixels inside the parent's right edge, slightly above the item's
            // row. A parent ending at column 138, an item row at 47 and a submenu of Width 80 with
            // 3 items give 128,43-236,102.
            MakeRect(open.submenu_box, uint16_t(open.box.x2 - 10), uint16_t(y - 4),
                     uint16_t(open.box.x2 + submenu.Width + 18),
                     uint16_t(y + 15 * submenu.ItemCount + 10));
            SetGraphWriteMode(CopyWrite);
            SaveMenuPixels(open.under_submenu, open.submenu_box);
            DrawMenuBox(submenu, open.submenu_box);
            open.submenu = &submenu;
        }
    }
    open.current = new_position;
    SetGraphWriteMode(CopyWrite);
    ShowMouse();
}

// Polls until the mouse leaves the point or no button is held; true when a button is still held.
static bool WaitMouseMoveOrRelease(ScreenPoint from) {
    while (true) {
        // The button is tested before the position, so a move and a release seen together count as
        // a release, and the choice falls on the item highlighted so far. Any held button keeps
        // the menu open.
        if (MouseButtons() == 0) {
            return false;
        }
        ScreenPoint now = MousePoint();
        if (now.x != from.x || now.y != from.y) {
            return true;
        }
    }
}

// Follows the mouse in an open menu until a choice, a release or, when
// parent_box is given, the mouse's return to the parent menu. result: the
// chosen item's "Id" and what its submenus added, or "0".
static void TrackMenu(uint8_t title_index, OpenMenu& open, const Rect* parent_box,
                      std::string& result);

// A submenu's run: "|" and the choice, or "0" with its highlight removed.
static void RunSubmenu(uint8_t title_index, OpenMenu& parent, std::string& result) {
    OpenMenu open;
    open.menu = parent.submenu;
    open.box = parent.submenu_box;
    TrackMenu(title_index, open, &parent.box, result);
    if (result == "0") {
        // Without a choice the mouse may be back over the parent, where the submenu's box stays on
        // screen as long as its item is highlighted; only the bar inside it has to go. After a
        // choice the whole box is put back anyway, so its bar can stay.
        MoveHighlight(open, 0, open.current);
    } else {
        // Each level puts its own part in front: the submenu's "3" becomes "|3" here, and the
        // parent's TrackMenu adds its Id to make "5|3".
        result = "|" + result;
    }
    HideMouse();
    CloseOpenSubmenu(open);
    ShowMouse();
}

static void TrackMenu(uint8_t title_index, OpenMenu& open, const Rect* parent_box,
                      std::string& result) {
    result = "";
    std::string chosen_below;
    bool done = false;
    ScreenPoint point = MousePoint();
    // In the strip where a submenu overlaps its parent the point lies in both boxes, and this test
    // gives it to the parent: the submenu's loop ends at once with "0".
    while (!done && !PointInOtherTitle(point, title_index) &&
           (parent_box == nullptr || !PointInRect(point, *parent_box))) {
        uint8_t position = MenuItemAt(point, *open.menu, open.box);
        if (position != open.current) {
            // A position of 0, off every item or on a disabled one or a separator, removes the
            // highlight and closes the open submenu.
            MoveHighlight(open, position, open.current);
        }
        if (!WaitMouseMoveOrRelease(point)) {
            done = true;
        } else {
            point = MousePoint();
            // Tested straight after the move, before MenuItemAt sees the new point. Over the
            // submenu the point is mostly outside the parent's items, and the next round would
            // close the submenu before the mouse could use it.
            if (open.submenu != nullptr && PointInRect(point, open.submenu_box)) {
                RunSubmenu(title_index, open, chosen_below);
                if (chosen_below != "0") {
                    done = true;
                } else {
                    // Left at "0" it would be appended to a later choice, turning item 5 into
                    // "50".
                    chosen_below = "";
                    point = MousePoint();
                }
            }
        }
    }
    // Leaving through another title or the parent box keeps done false, so a highlighted item is
    // not taken as chosen. A release on an item that has a submenu, with nothing picked in it,
    // gives that item's own Id alone.
    if (done && open.current != 0) {
        result = IntToText(MenuItemIdAt(open.current, *open.menu)) + chosen_below;
    } else {
        result = "0";
    }
}

void RunMenu(uint8_t title_index, std::string& result) {
    result = "";
    MenuTitle* title = MenuTitleByIndex(title_index);
    // The menu is found by the title's place, not through title->Menu, so titles and their menus
    // must be created in the same order. AttachMenu's link only decides, through Owner, which
    // title the box hangs under.
    Menu* menu = MenuAt(title_index);
    if (title == nullptr || menu == nullptr) {
        result = "0";
        return;
    }
    MeasureMenu(*menu);
    const Rect& owner_bounds = menu->Owner != nullptr ? menu->Owner->Bounds : title->Bounds;
    OpenMenu open;
    open.menu = menu;
    open.box = MenuBoxUnder(*menu, owner_bounds);
    SavedMenuPixels under_menu;
    HideMouse();
    DrawSunkenFrameRect(title->Bounds);
    // Has to come before DrawMenuBox, or the menu itself would be what is put back at the end.
    SaveMenuPixels(under_menu, open.box);
    DrawMenuBox(*menu, open.box);
    ShowMouse();
    TrackMenu(title_index, open, nullptr, result);
    HideMouse();
    DrawRaisedFrameRect(title->Bounds);
    // The submenu's saved pixels show the menu beneath it, so they go back first. In the opposite
    // order a piece of the menu would be drawn over the screen just restored.
    CloseOpenSubmenu(open);
    PutBackMenuPixels(under_menu);
    ShowMouse();
}

bool MenuResultIs(uint8_t id, const std::string& result) {
    // For "5|3" the text compared is "5". Without a bar, find gives npos and substr takes the
    // whole text.
    return TextToByte(result.substr(0, result.find('|'))) == id;
}

uint8_t MenuResultSubItem(const std::string& result) {
    size_t bar = result.find('|');
    if (bar == std::string::npos) {
        return 0;
    }
    std::string rest = result.substr(bar + 1);
    // Only the second level is read: "5|3|2" gives 3.
    return TextToByte(rest.substr(0, rest.find('|')));
}
