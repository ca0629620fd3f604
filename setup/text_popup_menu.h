// The setup utility's vertical pop-up menu on the text screen: up to ten
// items in a framed text dialog, chosen with the arrow keys, a first
// character or a click; and the two cell-rectangle operations its other
// controls use. It runs in the caller's TextDialogArea, which the caller saves
// before and restores after.
#ifndef KALDO_SETUP_TEXT_POPUP_MENU_H
#define KALDO_SETUP_TEXT_POPUP_MENU_H

#include <cstdint>
#include <string>

#include "ui/mouse_unit.h"
#include "ui/text_dialogs.h"

// At most this many items of at most MenuItemLength characters; more are cut.
constexpr int MaxMenuItems = 10;
constexpr int MenuItemLength = 40;

// The open menu; valid while TextPopupMenu runs (and for its drawing routines).
struct TextMenuState {
    TextDialogColours Colours;           // text_popup_menu: the menu's colour set
    std::string Items[MaxMenuItems + 1]; // text_popup_menu: items 1..Count; a separator is
                                         // TextDialogSingleRule or TextDialogDoubleRule alone
    int Count;    // text_popup_menu: items, separators counted, 1..MaxMenuItems
    int FirstRow; // text_popup_menu: screen row of item 1, Y2 - FrameInsetY - Count
    int Selected; // text_popup_menu: the highlighted item, 1..Count
    int Previous; // text_popup_menu: the item highlighted before, 1..Count
};

extern TextMenuState TextMenu; // text_popup_menu: the menu TextPopupMenu runs

// Runs the menu in TextDialogArea: the dialog with title and text, the items
// ("|"-separated; "-" or "=" alone a separator) on the rows above the frame's
// bottom edge, item TextDialogDefaultButton selected first. UP and DOWN move
// (wrapping, separators skipped), ENTER takes the selection, a character
// takes the first item beginning with it (letters in either case), a left
// click on an item row takes that item, ESC or both buttons cancel. Returns
// the item's number counted with the separators, or 0 for ESC. The setup
// program's menus call it.
uint8_t TextPopupMenu(TextDialogColours colours, const std::string& title, const std::string& text,
                      const std::string& items);
// Draws item i of the open menu on its row in the colours: a separator as a
// rule across the area (TextDialogRuleInset free at each end), an item as a
// blank, the item and a blank from column X1 + TextDialogFrameInsetX + 2.
void DrawTextMenuItem(int i, uint8_t foreground, uint8_t background);
// The previous item plain (ButtonFg on ButtonBg), the selected one
// highlighted (SelectedFg on SelectedBg), the mouse hidden meanwhile.
void DrawTextMenuSelection();

// Every cell of the rectangle (text cells, 1-based, cut at the screen's
// edges) becomes a blank in the colours; the mouse hidden meanwhile.
void PaintTextRect(const Rect& rect, uint8_t foreground, uint8_t background);
// A pressed button: the rectangle's first row shows the colours swapped until
// the mouse buttons are released, then the colours are put back. The
// directory browser's buttons call it on a click.
void FlashTextRect(const Rect& rect, uint8_t foreground, uint8_t background);

#endif
