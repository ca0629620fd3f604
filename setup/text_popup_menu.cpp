/*
 * Runs a modal menu in a text dialog and paints or flashes cell rectangles for other controls.
 * TextPopupMenu draws the dialog, has the item string cut into TextMenu, places the items above
 * the bottom edge, then loops on keys and mouse until one is taken or the menu is cancelled. The
 * helpers that draw, step and look up items read TextMenu and TextDialogArea, so both must be set
 * before any of them is called. Only one menu can be open at a time, since a new one overwrites
 * TextMenu.
 */
#include "setup/text_popup_menu.h"

#include "platform/console.h"
#include "platform/sound_unit.h"
#include "ui/input_events.h"
#include "ui/text_screen.h"

TextMenuState TextMenu = {};

// The whole item must be the one rule character; "--" is drawn as ordinary text.
static bool IsMenuSeparator(const std::string& item) {
    return item == std::string(1, TextDialogSingleRule) ||
           item == std::string(1, TextDialogDoubleRule);
}

// Cuts the items at the separator character into TextMenu.
static void SplitMenuItems(const std::string& items) {
    // Items are stored from index 1, leaving slot 0 unused. The loop runs at least once, so an
    // empty string still gives one empty item and Count is never 0.
    TextMenu.Count = 0;
    size_t start = 0;
    while (TextMenu.Count < MaxMenuItems) {
        size_t end = items.find(TextDialogLineSeparator, start);
        std::string item = items.substr(start, end == std::string::npos ? end : end - start);
        if (item.size() > size_t(MenuItemLength)) {
            item.resize(size_t(MenuItemLength));
        }
        TextMenu.Count++;
        TextMenu.Items[TextMenu.Count] = item;
        if (end == std::string::npos) {
            break;
        }
        // After a trailing separator start equals the string's length, which substr accepts,
        // giving an empty last item.
        start = end + 1;
    }
}

// Writes the text at (column, row) when the row is on the screen; the text
// screen cuts it at column 80.
static void WriteMenuText(const std::string& text, int column, int row, uint8_t fg, uint8_t bg) {
    // The range is checked on the ints before they are narrowed: column 257 would otherwise wrap
    // to 1 and be written at the left edge.
    if (row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns) {
        WriteColouredText(text, uint8_t(column), uint8_t(row), fg, bg);
    }
}

void DrawTextMenuItem(int i, uint8_t foreground, uint8_t background) {
    if (i < 1 || i > TextMenu.Count) {
        return;
    }
    const TextCellArea& a = TextDialogArea;
    const std::string& item = TextMenu.Items[i];
    int row = TextMenu.FirstRow + i - 1;
    if (IsMenuSeparator(item)) {
        // Both ends count: X1 10, X2 40 and an inset of 2 give 27 cells, columns 12 to 38.
        int length = a.X2 - a.X1 - 2 * TextDialogRuleInset + 1;
        if (length > 0) {
            char rule = item[0] == TextDialogSingleRule ? char(196) : char(205);
            WriteMenuText(std::string(size_t(length), rule), a.X1 + TextDialogRuleInset, row,
                          foreground, background);
        }
        return;
    }
    WriteMenuText(" " + item + " ", a.X1 + TextDialogFrameInsetX + 2, row, foreground, background);
}

void DrawTextMenuSelection() {
    HideMouse();
    // The previous item goes first, so that when both are the same item the highlight is what
    // stays.
    DrawTextMenuItem(TextMenu.Previous, TextMenu.Colours.ButtonFg, TextMenu.Colours.ButtonBg);
    DrawTextMenuItem(TextMenu.Selected, TextMenu.Colours.SelectedFg, TextMenu.Colours.SelectedBg);
    ShowMouse();
}

// The next item from `from` in the direction (+1 or -1), wrapping round and
// passing over separators; `from` itself when every other item is one.
static int StepMenuItem(int from, int direction) {
    int item = from;
    // Count steps at most, so a menu of nothing but separators ends the loop too. With items 1, 2,
    // a rule and 4, DOWN from 2 lands on 4 and from 4 on 1.
    for (int tries = 0; tries < TextMenu.Count; tries++) {
        item += direction;
        if (item < 1) {
            item = TextMenu.Count;
        } else if (item > TextMenu.Count) {
            item = 1;
        }
        if (!IsMenuSeparator(TextMenu.Items[item])) {
            return item;
        }
    }
    return from;
}

// The first item whose first character is the key (letters in either case), or 0.
static int MenuItemForKey(char key) {
    for (int i = 1; i <= TextMenu.Count; i++) {
        const std::string& item = TextMenu.Items[i];
        if (!item.empty() && UpperCaseChar(item[0]) == UpperCaseChar(key)) {
            return i;
        }
    }
    return 0;
}

// The item a left click at the cell takes, or 0: with one item any click,
// otherwise a click strictly inside the frame's sides on an item row whose
// item is not a single rule.
static int MenuItemAtClick(uint16_t x, uint16_t y) {
    if (TextMenu.Count == 1) {
        return 1;
    }
    const TextCellArea& a = TextDialogArea;
    // Both limits are themselves refused below: X1 10, X2 40 and a frame inset of 1 give 12 and
    // 38, so columns 13 to 37 count.
    int left = a.X1 + TextDialogFrameInsetX + 1;
    int right = a.X2 - TextDialogFrameInsetX - 1;
    int item = int(y) - TextMenu.FirstRow + 1;
    if (int(x) <= left || int(x) >= right || item < 1 || item > TextMenu.Count) {
        return 0;
    }
    if (!TextMenu.Items[item].empty() && TextMenu.Items[item][0] == '-') {
        return 0;
    }
    return item;
}

uint8_t TextPopupMenu(TextDialogColours colours, const std::string& title, const std::string& text,
                      const std::string& items) {
    SavedFrameChars = FrameChars;
    FrameChars = TextDialogFrame;
    HideMouse();
    SwapTextMouseColour(colours.BoxBg);
    DrawTextDialog(colours, title, text);

    TextMenu.Colours = colours;
    SplitMenuItems(items);
    // Puts the last item directly above the frame's bottom edge: Y2 20, inset 0 and 5 items give
    // rows 15 to 19.
    TextMenu.FirstRow = TextDialogArea.Y2 - TextDialogFrameInsetY - TextMenu.Count;
    for (int i = 1; i <= TextMenu.Count; i++) {
        DrawTextMenuItem(i, colours.ButtonFg, colours.ButtonBg);
    }
    int first = TextDialogDefaultButton;
    // A default outside the menu, such as 0 or 7 of 5 items, falls back to item 1.
    TextMenu.Selected = first >= 1 && first <= TextMenu.Count ? first : 1;
    TextMenu.Previous = TextMenu.Selected;
    DrawTextMenuItem(TextMenu.Selected, colours.SelectedFg, colours.SelectedBg);
    ShowMouse();

    bool cancelled = false;
    bool done = false;
    while (!done) {
        while (!KeyWaiting() && MouseButtons() == 0) {
            CallIdleHook();
        }
        // A waiting key is handled before a pressed button; a button still held is seen on the
        // next pass.
        if (KeyWaiting()) {
            std::string key = WaitKeyName();
            if (key == "ENTER") {
                done = true;
            } else if (key == "ESC") {
                done = true;
                cancelled = true;
            } else if (key == "UP") {
                TextMenu.Selected = StepMenuItem(TextMenu.Selected, -1);
            } else if (key == "DOWN") {
                TextMenu.Selected = StepMenuItem(TextMenu.Selected, 1);
            } else if (key.size() == 1) {
                int chosen = MenuItemForKey(key[0]);
                if (chosen != 0) {
                    TextMenu.Selected = chosen;
                    done = true;
                }
            }
        } else {
            int16_t buttons = MouseButtons();
            // Tested before the left button alone, because with both down bit 0 is set as well.
            if ((buttons & 3) == 3) {
                done = true;
                cancelled = true;
            } else if (buttons & 1) {
                uint16_t x = 0;
                uint16_t y = 0;
                MousePosition(x, y);
                int chosen = MenuItemAtClick(x, y);
                if (chosen != 0) {
                    TextMenu.Selected = chosen;
                    done = true;
                }
            }
            // Without this wait a held button would be taken as a new click on the next pass.
            WaitButtonsReleased();
        }
        // Drawn on the last pass too, so an item taken by key or click is highlighted before the
        // menu returns.
        DrawTextMenuSelection();
        // Updated only after drawing, which needs the old value to remove the former highlight.
        TextMenu.Previous = TextMenu.Selected;
    }
    FrameChars = SavedFrameChars;
    SetConsoleBackground(0);
    RestoreTextMouseColour();
    // Items count from 1, so 0 can't be mistaken for a choice.
    return cancelled ? 0 : uint8_t(TextMenu.Selected);
}

void PaintTextRect(const Rect& rect, uint8_t foreground, uint8_t background) {
    HideMouse();
    for (int y = rect.y1; y <= rect.y2 && y <= ScreenRows; y++) {
        for (int x = rect.x1; x <= rect.x2 && x <= ScreenColumns; x++) {
            // Cells left of or above the screen are skipped here, before the casts could turn a
            // negative position into a large one.
            if (x >= 1 && y >= 1) {
                WriteColouredText(" ", uint8_t(x), uint8_t(y), foreground, background);
            }
        }
    }
    ShowMouse();
}

// The colours of the rectangle's first row.
static void ColourTextRow(const Rect& rect, uint8_t foreground, uint8_t background) {
    if (rect.y1 < 1 || rect.y1 > ScreenRows) {
        return;
    }
    HideMouse();
    for (int x = rect.x1 < 1 ? 1 : rect.x1; x <= rect.x2 && x <= ScreenColumns; x++) {
        // Changes only the cell's colours and writes no character, so a button's label stays
        // readable while it flashes.
        SetCellBackground(uint8_t(x), uint8_t(rect.y1), background);
        SetCellForeground(uint8_t(x), uint8_t(rect.y1), foreground);
    }
    ShowMouse();
}

void FlashTextRect(const Rect& rect, uint8_t foreground, uint8_t background) {
    // The two colours are passed in swapped order to show the button pressed; the call then blocks
    // until release and the second pass puts them back.
    ColourTextRow(rect, background, foreground);
    WaitButtonsReleased();
    ColourTextRow(rect, foreground, background);
}
