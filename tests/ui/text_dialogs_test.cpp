#include "ui/text_dialogs.h"

#include "dialog_test_support.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound_unit.h"
#include "platform/speaker.h"
#include "ui/input_events.h"
#include "ui/mouse_unit.h"
#include "ui/text_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class TextDialogsTest : public TextDialogMachine {};

// A left click on the middle of cell (column, row), in the pixels of a shot
// (640x400 in text mode), as three steps so that each is seen.
std::string ClickCell(int column, int row) {
    return "wait 50\nmove " + std::to_string((column - 1) * 8 + 4) + " " +
           std::to_string((row - 1) * 16 + 8) + "\ndown left\nup left";
}

TEST_F(TextDialogsTest, AreaPlacement) {
    struct Case {
        uint8_t x1, y1, x2, y2;
        uint8_t left, top, right, bottom;
    } cases[] = {
        {0, 0, 30, 5, 26, 11, 55, 15},
        {0, 9, 41, 14, 20, 9, 60, 14},
        {0, 0, 80, 25, 1, 1, 80, 25},
        // Areas larger than the screen are cut at its edges.
        {0, 0, 100, 40, 1, 1, 80, 25},
        {70, 20, 95, 30, 70, 20, 80, 25},
    };
    for (const Case& c : cases) {
        SetTextDialogArea(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(TextDialogLeft(), c.left) << int(c.x2);
        EXPECT_EQ(TextDialogTop(), c.top) << int(c.y2);
        EXPECT_EQ(TextDialogRight(), c.right) << int(c.x2);
        EXPECT_EQ(TextDialogBottom(), c.bottom) << int(c.y2);
    }
}

TEST_F(TextDialogsTest, BodyLines) {
    SetTextDialogArea(0, 5, 40, 20); // columns 21-60
    DrawTextDialog(InfoBoxColours, " Title ",
                   " |Initialising...|=|\\12\\On row twelve|\\\\back|-|after||not drawn");
    EXPECT_EQ(TextRowChars(6, 37, 43), " Title ");
    EXPECT_EQ(TextRowChars(7, 21, 60),
              std::string(40, ' ').replace(3, 1, "\xBA").replace(36, 1, "\xBA"));
    EXPECT_EQ(TextRowChars(8, 33, 47), "Initialising...");
    EXPECT_EQ(TextRowChars(9, 21, 60), std::string(40, char(205)));
    // The row prefix puts its line on row y1 + 11, wherever it stands.
    EXPECT_EQ(TextRowChars(16, 34, 46), "On row twelve");
    // Two backslashes: one is dropped and the line keeps its own row.
    EXPECT_EQ(TextRowChars(11, 38, 42), "\\back");
    EXPECT_EQ(TextRowChars(12, 21, 60), std::string(40, char(196)));
    EXPECT_EQ(TextRowChars(13, 38, 42), "after");
    EXPECT_EQ(TextRowChars(15, 21, 60).find("not drawn"), std::string::npos);
    EXPECT_EQ(TextCellAttr(40, 8), 0x2F);  // white on green
    EXPECT_EQ(TextCellAttr(21, 15), 0x2F); // the cleared area

    // Left alignment and a rule inset.
    TextDialogAlignment = 0;
    TextDialogRuleInset = 2;
    DrawTextDialog(SearchBoxColours, "", "left|=");
    EXPECT_EQ(TextRowChars(7, 27, 30), "left");
    EXPECT_EQ(TextRowChars(8, 21, 60), "  " + std::string(36, char(205)) + "  ");
}

TEST_F(TextDialogsTest, ShadowPastTheLastRowIsCut) {
    std::vector<uint16_t> start = TextScreenCopy();
    TextDialogShadow = true;
    TextDialogShadowHeight = 2;
    SetTextDialogArea(0, 21, 20, 25); // rows 21-25: the shadow would reach row 27
    SaveTextScreenArea();
    DrawTextDialog(AlertBoxColours, " Shadow ", "text");
    // Right of the box, rows y1 + 2 on: background black, foreground dimmed.
    uint16_t before = start[(23 - 1) * TextColumns + 51 - 1];
    uint8_t fg = (before >> 8) & 0x0F;
    EXPECT_EQ(TextCellAttr(51, 23), fg > 8 ? fg - 8 : fg);
    EXPECT_EQ(TextCellAttr(51, 21), start[(21 - 1) * TextColumns + 51 - 1] >> 8);
    // Put back exactly what was saved, though the shadow is off by now.
    TextDialogShadow = false;
    RestoreTextScreenArea();
    EXPECT_EQ(TextScreenCopy(), start);
}

TEST_F(TextDialogsTest, StackedAreasRestoreInReverseOrder) {
    std::vector<uint16_t> start = TextScreenCopy();
    ASSERT_EQ(SavedTextAreaCount, 1);
    EXPECT_EQ(SavedTextAreaStack[0]->Left, 1);
    EXPECT_EQ(SavedTextAreaStack[0]->Bottom, 25);

    // Only the base entry: nothing changes.
    RestoreTextScreenArea();
    EXPECT_EQ(SavedTextAreaCount, 1);
    EXPECT_EQ(TextScreenCopy(), start);

    // Twelve windows over one another: the stack takes nine above its base,
    // the rest are refused, and every restore pairs with its save.
    std::vector<std::vector<uint16_t>> under;
    for (int i = 0; i < 12; i++) {
        under.push_back(TextScreenCopy());
        // The refused ones lie inside the last window that was kept.
        int k = i < 8 ? i : 8;
        SetTextDialogArea(uint8_t(2 + k * 3), uint8_t(2 + k), uint8_t(30 + k * 3), uint8_t(10 + k));
        SaveTextScreenArea();
        DrawTextDialog(i % 2 ? AlertBoxColours : InfoBoxColours, " " + std::to_string(i) + " ",
                       "window");
    }
    EXPECT_EQ(SavedTextAreaCount, SavedTextAreaStackSize);
    for (int i = 11; i >= 0; i--) {
        RestoreTextScreenArea();
        if (i < 9) {
            EXPECT_EQ(TextScreenCopy(), under[size_t(i)]) << i;
        }
    }
    EXPECT_EQ(SavedTextAreaCount, 1);
    EXPECT_EQ(TextScreenCopy(), start);
    EXPECT_EQ(TextDialogLeft(), 1);
    EXPECT_EQ(TextDialogRight(), 80);
}

TEST_F(TextDialogsTest, RestoreGivesBackCursor) {
    BiosSetCursorPosition(4, 6);
    SetCursorShape(1, 12);
    SetTextDialogArea(0, 0, 30, 5);
    SaveTextScreenArea();
    BiosSetCursorPosition(40, 20);
    SetCursorShape(6, 7);
    RestoreTextScreenArea();
    int column = 0;
    int row = 0;
    BiosGetCursorPosition(column, row);
    EXPECT_EQ(column, 4);
    EXPECT_EQ(row, 6);
    uint8_t start = 0;
    uint8_t end = 0;
    GetCursorShape(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 12);
}

// Opens a 40x7 box (columns 21-60, rows 8-14; buttons on row 12) and runs it
// on the script.
uint8_t RunMessageBox(const std::string& buttons, const std::string& script) {
    StartDialogScript(script);
    SetTextDialogArea(0, 8, 40, 14);
    SaveTextScreenArea();
    uint8_t choice = TextMessageBox(AlertBoxColours, " Question ", "Pick one", buttons);
    RestoreTextScreenArea();
    FinishDialogScript();
    return choice;
}

TEST_F(TextDialogsTest, MessageBoxButtons) {
    // "Yes   No   Cancel" starts at column 32: Yes 32-34, No 38-39, Cancel 43-48.
    struct Case {
        const char* buttons;
        std::string script;
        uint8_t choice;
    } cases[] = {
        {"Yes|No|Cancel", "key ENTER", 1},
        {"Yes|No|Cancel", "key RIGHT\nkey ENTER", 2},
        {"Yes|No|Cancel", "key LEFT\nkey ENTER", 3},
        {"Yes|No|Cancel", "key RIGHT\nkey RIGHT\nkey RIGHT\nkey ENTER", 1},
        {"Yes|No|Cancel", "key c", 3},
        {"Yes|No|Cancel", "key N", 2},
        {"Yes|No|Cancel", "key x\nkey ENTER", 1},
        {"Yes|No|Cancel", "key RIGHT\nkey ESC", 0},
        // A click within a button's span (one blank either side) chooses it.
        {"Yes|No|Cancel", ClickCell(42, 12) + "\nwait 50", 3},
        {"Yes|No|Cancel", ClickCell(40, 12) + "\nwait 50", 2},
        {"Yes|No|Cancel", ClickCell(36, 12) + "\nwait 50\nkey ENTER", 1},
        {"Yes|No|Cancel", ClickCell(44, 11) + "\nwait 50\nkey ESC", 0},
        // Both labels begin with a blank: the space bar takes the first, Y nothing.
        {" Yes | No ", "key Y\nkey RIGHT\nkey SPACE", 1},
        // One button: a click anywhere.
        {" OK ", ClickCell(5, 3) + "\nwait 50", 1},
        // Both buttons: as ESC.
        {"Yes|No|Cancel", "wait 50\ndown left\ndown right\nup left\nup right", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunMessageBox(c.buttons, c.script), c.choice) << c.buttons << " / " << c.script;
    }
}

// The text mouse colour while a box waits.
uint8_t MouseColourSeen = 0;

void RecordMouseColour() {
    MouseColourSeen = TextMouseColour;
}

TEST_F(TextDialogsTest, MessageBoxDrawsItsSelection) {
    std::vector<uint16_t> start = TextScreenCopy();
    // The caller's own frame set comes back after the box.
    const std::string single_frame = "\xDA\xBF\xD9\xC0\xB3\xB3\xB3\xC4\xC4\xC4\xC2\xC1\xC3\xB4\xC5";
    FrameChars = single_frame;
    TextDialogDefaultButton = 2;
    SetIdleHook(RecordMouseColour);
    StartDialogScript("wait 50\nkey RIGHT\nkey ESC");
    SetTextDialogArea(0, 8, 40, 14);
    SaveTextScreenArea();
    EXPECT_EQ(TextMessageBox(AlertBoxColours, " Question ", "Pick one", "Yes|No|Cancel"), 0);
    ResetIdleHook();
    EXPECT_EQ(TextRowChars(12, 31, 49), " Yes   No   Cancel ");
    // Cancel was selected last: its span in 8 on 7, the others 7 on 4.
    EXPECT_EQ(TextCellAttr(42, 12), 0x78);
    EXPECT_EQ(TextCellAttr(49, 12), 0x78);
    EXPECT_EQ(TextCellAttr(38, 12), 0x47);
    EXPECT_EQ(TextCellAttr(32, 12), 0x47);
    EXPECT_EQ(TextRowChars(9, 36, 45), " Question ");
    EXPECT_EQ(TextRowChars(10, 37, 44), "Pick one");
    // The dialog draws in its own (double) frame set.
    EXPECT_EQ(TextRowChars(9, 24, 24), "\xC9");
    RestoreTextScreenArea();
    EXPECT_EQ(TextScreenCopy(), start);
    EXPECT_EQ(FrameChars, single_frame);
    // The red mouse would vanish on the red box: it showed in light red, and is red again.
    EXPECT_EQ(MouseColourSeen, 12);
    EXPECT_EQ(TextMouseColour, 4);
    EXPECT_TRUE(TextMouseSwapArmed);
}

TEST_F(TextDialogsTest, AnimationAndProgressLinesStayInTheArea) {
    std::vector<uint16_t> start = TextScreenCopy();
    SetTextDialogArea(0, 0, 40, 9);
    SaveTextScreenArea();
    DrawTextDialog(SearchBoxColours, " Compiling ", "Reading the WAD|");
    std::vector<uint16_t> plain = TextScreenCopy();
    RestoreTextScreenArea();
    TextDialogAnimate = true;
    SetTextDialogArea(0, 0, 40, 9);
    SaveTextScreenArea();
    DrawTextDialog(SearchBoxColours, " Compiling ", "Reading the WAD|");
    EXPECT_EQ(TextScreenCopy(), plain);
    // Progress goes on body line 2, centred like the body.
    WriteTextDialogLine(SearchBoxColours, "Textures: 120", 2);
    EXPECT_EQ(TextRowChars(TextDialogTop() + 3, 34, 46), "Textures: 120");
    EXPECT_EQ(TextCellAttr(34, TextDialogTop() + 3), 0x1B);
    RestoreTextScreenArea();
    EXPECT_EQ(TextScreenCopy(), start);
}

// Runs an input box of width 40 on rows 8-14 (field columns 26-55 of row 12).
std::string RunInputBox(const std::string& initial, const std::string& script) {
    StartDialogScript(script);
    SetTextDialogArea(0, 8, 40, 14);
    SaveTextScreenArea();
    std::string result = TextInputBox(SearchBoxColours, " Search ", "Enter text:", initial);
    RestoreTextScreenArea();
    FinishDialogScript();
    return result;
}

TEST_F(TextDialogsTest, InputBox) {
    struct Case {
        uint8_t filter;
        const char* initial;
        const char* script;
        std::string result;
    } cases[] = {
        {0, "", "type doom map\nkey ENTER", "doom map"},
        // END goes to the field's last cell, where a character replaces the last one.
        {0, "old", "key END\ntype x\nkey ENTER", "old" + std::string(26, ' ') + "x"},
        {0, "old", "key BACKSPACE\nkey BACKSPACE\ntype ne\nkey ENTER", "one"},
        {0, "abc", "key HOME\nkey DELETE\nkey ENTER", "bc"},
        {0, "abc", "key HOME\ntype x\nkey ESC",
         "\x1B"
         "xabc"},
        {0, "abc", "key TAB\nkey INSERT\nkey ENTER", "abc"},
        {0, "   ", "key ENTER", ""},
        // Only "+", "-" and the digits pass filter 1.
        {1, "", "type -12a+b3\nkey ENTER", "-12+3"},
        // A left click ends the field as ENTER.
        {0, "abc", "wait 50\ndown left\nup left", "abc"},
    };
    for (const Case& c : cases) {
        TextFieldFilter = c.filter;
        EXPECT_EQ(RunInputBox(c.initial, c.script), c.result) << c.script;
    }
    TextFieldFilter = 0;

    // The other endings, when switched on.
    TextFieldTabEnds = true;
    TextFieldInsertEnds = true;
    EXPECT_EQ(RunInputBox("ab", "key TAB"), "\x09"
                                            "ab");
    EXPECT_EQ(RunInputBox("ab", "key INSERT"), "\x02"
                                               "ab");
    TextFieldEscEnds = false;
    EXPECT_EQ(RunInputBox("ab", "key ESC\ntype c\nkey ENTER"), "abc");
}

TEST_F(TextDialogsTest, PasswordFieldShowsBlocks) {
    TextFieldPassword = true;
    StartDialogScript("type pw\nkey ENTER");
    SetTextDialogArea(0, 8, 40, 14);
    SaveTextScreenArea();
    EXPECT_EQ(TextInputBox(SearchBoxColours, " Password ", "Enter it:", "x"), "xpw");
    EXPECT_EQ(TextRowChars(12, 26, 29), "\xFE\xFE\xFE ");
    EXPECT_EQ(TextCellAttr(26, 12), 0x0B); // light cyan on black
    RestoreTextScreenArea();
}

TEST_F(TextDialogsTest, FullFieldInsertsAtTheCursor) {
    // Five cells holding four letters, the cursor on the first.
    // The error tone takes 90 ms, and keys typed meanwhile are dropped.
    StartDialogScript("key HOME\ntype a\ntype x\nwait 200\nkey ENTER");
    SetConsoleTextColour(15);
    SetConsoleBackground(0);
    size_t tones = SpeakerTones.size();
    EXPECT_EQ(EditTextField(10, 14, 5, "bcde"), "abcde");
    EXPECT_EQ(TextRowChars(5, 10, 14), "abcde");
    // The sixth character was refused with the error tone.
    EXPECT_GT(SpeakerTones.size(), tones);

    // At the last cell a character replaces the last one.
    StartDialogScript("key END\ntype z\nkey ENTER");
    EXPECT_EQ(EditTextField(10, 14, 5, "abcde"), "abcdz");
}

} // namespace
