#include "setup/text_popup_menu.h"

#include "setup_test_support.h"
#include "ui/text_screen.h"

#include <gtest/gtest.h>

namespace {

uint8_t FlashSeen = 0;
void RecordFlash() {
    FlashSeen = TextCellAttr(12, 5);
}

class PopupMenuTest : public SetupTestBase {
  protected:
    void SetUp() override {
        StartSetupMachine();
        SetSetupDialogStyle();
    }

    // Runs the menu in the main menu's area (columns 25-55, rows 7-13) with the script.
    uint8_t Run(const std::string& items, const std::string& script) {
        FlushKeyBuffer(); // what an earlier script typed after its menu had ended
        StartDialogScript(script);
        SetTextDialogArea(0, 7, 31, 13);
        SaveTextScreenArea();
        uint8_t choice = TextPopupMenu(SearchBoxColours, " Main ", "", items);
        FinishDialogScript();
        return choice;
    }
};

TEST_F(PopupMenuTest, SeparatorsCountInTheNumbersAndAreSkipped) {
    struct Case {
        const char* script;
        uint8_t choice;
    } cases[] = {
        {"key ENTER", 1},
        {"key DOWN\nkey ENTER", 3},
        {"key DOWN\nkey DOWN\nkey ENTER", 1}, // wraps from the last to the first
        {"key UP\nkey ENTER", 3},             // and from the first to the last
        {"key ESC", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(" First |-| Third ", c.script), c.choice) << c.script;
        RestoreTextScreenArea();
    }
}

TEST_F(PopupMenuTest, FirstCharactersChoose) {
    // The setup utility's items begin with a blank: the space bar takes the first.
    EXPECT_EQ(Run(" KALDO path | Doom setup ", "key SPACE"), 1);
    RestoreTextScreenArea();
    // Letters compare without regard to case; a letter that starts nothing keeps the menu open.
    EXPECT_EQ(Run("Version 1.666 or later|An earlier version", "key Q\nkey a"), 2);
    RestoreTextScreenArea();
}

TEST_F(PopupMenuTest, ItemsRulesAndTheSelectionAreDrawn) {
    // Draw through a menu that ESC ends at once, then look at its rows.
    uint8_t choice = Run(" KALDO path | Doom setup |-| Exit ", "key ESC");
    EXPECT_EQ(choice, 0);
    // Four items above the frame's bottom edge on row 13: rows 9 to 12.
    EXPECT_EQ(TextMenu.FirstRow, 9);
    EXPECT_EQ(TextRowChars(9, 28, 39), "  KALDO path");
    EXPECT_EQ(TextRowChars(11, 27, 53), std::string(27, char(196)));
    EXPECT_EQ(ScreenCharAt(26, 11), 0xB3) << "the rule leaves the frame alone";
    EXPECT_EQ(TextRowChars(7, 37, 42), " Main ");
    // The selected item in SelectedFg on SelectedBg (11 on 3), the others 11 on 1.
    EXPECT_EQ(TextCellAttr(28, 9), 0x3B);
    EXPECT_EQ(TextCellAttr(28, 10), 0x1B);
}

TEST_F(PopupMenuTest, ClicksChooseItemRowsOnly) {
    // Items on rows 9-12, columns strictly between 27 and 53.
    struct Case {
        int column, row;
        uint8_t choice;
    } cases[] = {
        {30, 10, 2}, {28, 12, 4}, {52, 9, 1}, {27, 10, 0}, // on the frame's inner edge
        {30, 11, 0},                                       // the rule
        {30, 8, 0},                                        // above the items
    };
    for (const Case& c : cases) {
        uint8_t choice = Run(" One | Two |-| Four ", ClickTextCell(c.column, c.row) + "key ESC");
        EXPECT_EQ(choice, c.choice) << c.column << "," << c.row;
        RestoreTextScreenArea();
    }
    // One item: any left click takes it.
    EXPECT_EQ(Run(" Only ", ClickTextCell(2, 2)), 1);
    RestoreTextScreenArea();
    // Both buttons together are ESC (both are down when the menu first looks).
    SetMouseDriverButtons(3);
    EXPECT_EQ(Run(" One | Two ", "wait 30\nup left\nup right"), 0);
}

TEST_F(PopupMenuTest, RectanglesPaintAndFlash) {
    Rect rect;
    MakeRect(rect, 10, 5, 14, 6);
    WriteColouredText("abcdefg", 9, 5, 7, 0);
    PaintTextRect(rect, 14, 3);
    EXPECT_EQ(TextRowChars(5, 9, 15), "a     g");
    EXPECT_EQ(TextCellAttr(10, 6), 0x3E);
    EXPECT_EQ(TextCellAttr(9, 5), 0x07);
    // While the button is held the first row shows the colours swapped.
    StartDialogScript("wait 20\nmove 100 80\ndown left\nwait 100\nup left");
    while (MouseButtons() == 0) {
        PollBackend();
    }
    FlashSeen = 0;
    SetIdleHook(RecordFlash);
    FlashTextRect(rect, 14, 3);
    ResetIdleHook();
    EXPECT_EQ(FlashSeen, 0xE3) << "3 on 14 while held";
    EXPECT_EQ(TextCellAttr(12, 5), 0x3E) << "put back on release";
    EXPECT_EQ(TextCellAttr(12, 6), 0x3E) << "the second row never changes";
}

} // namespace
