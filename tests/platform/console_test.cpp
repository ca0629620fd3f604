/*
 * Checks the console calls by reading back the text-screen cells that they change. A cell keeps
 * the character in its low byte and the attribute in its high byte, and both helpers find it by
 * 1-based screen position. The console's own positions are relative to its window, so a test with
 * a window has to add the window's offset before it looks at the screen. Window, cursor and
 * attribute outlive a test, which is why the fixture initialises video and console before each
 * one.
 */
#include "platform/console.h"
#include "platform/video.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        InitConsole();
    }
};

// The characters of screen row `row` (1-based) from column `from` to `to`.
std::string RowText(int row, int from, int to) {
    std::string text;
    for (int c = from; c <= to; c++) {
        text += static_cast<char>(TextCells[(row - 1) * TextColumns + c - 1] & 0xFF);
    }
    return text;
}

uint8_t AttributeAt(int column, int row) {
    return static_cast<uint8_t>(TextCells[(row - 1) * TextColumns + column - 1] >> 8);
}

} // namespace

TEST_F(ConsoleTest, WritesAtTheCursorInTheAttributeAndFollowsTheWindow) {
    SetConsoleWindow(11, 6, 20, 8);
    EXPECT_EQ(ConsoleWhereX(), 1);
    EXPECT_EQ(ConsoleWhereY(), 1);
    SetConsoleTextColour(14);
    SetConsoleBackground(1);
    ConsoleGotoXY(3, 2);
    ConsoleWrite("Hi");
    // Window position (3, 2) is screen column 11 + 3 - 1 = 13 and row 6 + 2 - 1 = 7.
    EXPECT_EQ(RowText(7, 13, 14), "Hi");
    EXPECT_EQ(AttributeAt(13, 7), 0x1E);
    EXPECT_EQ(ConsoleWhereX(), 5);
    EXPECT_EQ(ConsoleWhereY(), 2);
    EXPECT_EQ(TextCursorColumn, 14); // the BIOS cursor, 0-based on the screen
    EXPECT_EQ(TextCursorRow, 6);
    ConsoleGotoXY(11, 1); // outside the window: refused
    EXPECT_EQ(ConsoleWhereX(), 5);
}

TEST_F(ConsoleTest, WrapsAtTheRightEdgeAndScrollsTheWindowOnly) {
    SetConsoleWindow(1, 1, 5, 2);
    ConsoleWrite("abcdefgh");
    EXPECT_EQ(RowText(1, 1, 5), "abcde");
    EXPECT_EQ(RowText(2, 1, 5), "fgh  ");
    ConsoleWriteLine("");
    ConsoleWrite("XY");
    // The window scrolled: its first row is gone, the screen beside is kept.
    EXPECT_EQ(RowText(1, 1, 5), "fgh  ");
    EXPECT_EQ(RowText(2, 1, 5), "XY   ");
    EXPECT_EQ(RowText(1, 6, 7), "  ");
    // Backspace only moves the cursor: from column 3 it returns to 1, Z replaces X, and after the
    // carriage return Q replaces Z. The Y stays.
    ConsoleWrite("\b\bZ\rQ");
    EXPECT_EQ(RowText(2, 1, 5), "QY   ");
}

TEST_F(ConsoleTest, ClearingFillsTheWindowWithBlanksInTheAttribute) {
    ConsoleWrite(std::string(160, '#'));
    SetConsoleWindow(3, 1, 6, 2);
    SetConsoleBackground(4);
    ConsoleClearScreen();
    EXPECT_EQ(RowText(1, 1, 8), "##    ##");
    // Background 4 joins the default text colour 7; column 7 lies outside the window and keeps
    // 0x07.
    EXPECT_EQ(AttributeAt(3, 2), 0x47);
    EXPECT_EQ(AttributeAt(7, 2), 0x07);
    EXPECT_EQ(ConsoleWhereX(), 1);
    SetConsoleWindow(1, 1, 80, 25);
    ConsoleGotoXY(79, 2);
    ConsoleClearToEndOfLine();
    EXPECT_EQ(RowText(2, 77, 80), "##  ");
    EXPECT_EQ(ConsoleWhereX(), 79);
}

TEST_F(ConsoleTest, ColoursAndBadWindows) {
    SetConsoleTextColour(20); // 16-31: colour 4 blinking
    EXPECT_EQ(ConsoleAttribute, 0x84);
    SetConsoleBackground(1);
    // Setting the background rewrites the blink bit too: 1 clears it, while 9 sets it again
    // through its bit 3.
    EXPECT_EQ(ConsoleAttribute, 0x14);
    SetConsoleBackground(9);
    EXPECT_EQ(ConsoleAttribute, 0x94);
    // Left beyond right, column 0 and column 81 are each refused whole, so the full screen stays
    // the window.
    SetConsoleWindow(10, 5, 9, 6);
    SetConsoleWindow(0, 1, 10, 10);
    SetConsoleWindow(1, 1, 81, 10);
    EXPECT_EQ(ConsoleWindow.left, 1);
    EXPECT_EQ(ConsoleWindow.right, 80);
    EXPECT_EQ(ConsoleWindow.bottom, 25);
}
