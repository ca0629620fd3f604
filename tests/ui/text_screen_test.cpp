/*
 * Checks the text screen unit against the cell array it draws into, so that a test sees exactly
 * which characters and attributes changed. A fixture starts video, console and text screen afresh
 * for each test. Most tests then set a window, colour, frame set or cursor, make a call, and
 * compare single cells or a snapshot of the whole screen. The limits get the most attention: cells
 * off the screen, text and frames cut at an edge, and a cursor stack that is empty or full.
 */
#include "ui/text_screen.h"

#include "platform/console.h"
#include "platform/video.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TextScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        InitConsole();
        InitTextScreenUnit();
    }
};

// The cell word (attribute high, character low) at 1-based (column, row).
uint16_t Cell(int column, int row) {
    // Rows lie one after another: cell (10, 5) is index 4 * 80 + 9 = 329. Nothing checks the range
    // here, so callers must pass a position on the screen.
    return TextCells[(row - 1) * TextColumns + (column - 1)];
}

// Returns a copy, so a snapshot keeps the old contents while later calls change the cells.
std::vector<uint16_t> Screen() {
    return std::vector<uint16_t>(TextCells, TextCells + TextColumns * TextRows);
}

TEST_F(TextScreenTest, StartSetsTheColourTextScreenAndPushesTheDefaultCursor) {
    // Dirties one cell first; without it the check for a cleared screen would pass even if the
    // restart cleared nothing.
    TextCells[5] = 0x1F41;
    InitTextScreenUnit();
    EXPECT_EQ(VideoMode, VideoModeText);
    EXPECT_EQ(TextCells[5], 0x0720) << "the screen is cleared";
    EXPECT_EQ(VideoSegment, ColourVideoSegment);
    EXPECT_EQ(ScreenColumns, 80);
    EXPECT_EQ(ScreenRows, 25);
    EXPECT_EQ(CharHeight, 16);
    EXPECT_EQ(ColumnPixels, 8);
    EXPECT_EQ(FrameChars, DoubleFrameChars);
    // The unit has now started twice, in SetUp and above, so a count of 1 shows that a start
    // resets the stack instead of adding to it. Entries count from 1.
    ASSERT_EQ(CursorShapeStack.count, 1);
    EXPECT_EQ(CursorShapeStack.start[1], 6);
    EXPECT_EQ(CursorShapeStack.end[1], 7);

    SetTextScreenMode(7);
    EXPECT_EQ(VideoSegment, MonoVideoSegment);
    SetTextScreenMode(0x12); // above 3: counts as the colour text mode
    EXPECT_EQ(VideoSegment, ColourVideoSegment);
    EXPECT_EQ(VideoMode, VideoModeText);
}

TEST_F(TextScreenTest, CellColoursKeepTheOtherHalfOfTheAttribute) {
    // Worked case: attribute 0x17 with foreground 20 keeps background 1, takes 20 - 16 = 4 and
    // sets bit 7, giving 0x94. Setting background 3 on that replaces the whole upper half, bit 7
    // included, giving 0x34.
    struct Case {
        uint8_t before;  // attribute of the cell
        bool foreground; // SetCellForeground, else SetCellBackground
        uint8_t colour;
        uint8_t after; // attribute left
    } cases[] = {
        {0x17, true, 20, 0x94},                        // colour 16-31: colour - 16 with blink
        {0x10, true, 4, 0x14},  {0x9E, true, 2, 0x92}, // the blink bit belongs to the background
        {0x1F, true, 31, 0x9F}, {0x07, false, 1, 0x17},
        {0x94, false, 3, 0x34}, {0x0C, false, 15, 0xFC},
    };
    for (const Case& c : cases) {
        PutScreenAttr(10, 5, c.before);
        PutScreenChar(10, 5, 'x');
        if (c.foreground) {
            SetCellForeground(10, 5, c.colour);
        } else {
            SetCellBackground(10, 5, c.colour);
        }
        EXPECT_EQ(Cell(10, 5), (c.after << 8) | 'x')
            << std::hex << int(c.before) << (c.foreground ? " fg " : " bg ") << std::dec
            << int(c.colour);
        EXPECT_EQ(ScreenForegroundAt(10, 5), c.after & 0x0F);
        EXPECT_EQ(ScreenBackgroundAt(10, 5), c.after >> 4);
        EXPECT_EQ(ScreenCharAt(10, 5), 'x');
    }
}

TEST_F(TextScreenTest, CellsOffTheScreenAreNeverWritten) {
    // Comparing the whole screen also catches writes that land in a neighbouring row: unchecked,
    // column 81 of row 1 would be column 1 of row 2, and column 0 of row 2 would be column 80 of
    // row 1.
    std::vector<uint16_t> before = Screen();
    SetCellForeground(0, 1, 4);
    SetCellForeground(81, 1, 4);
    SetCellBackground(0, 2, 4);
    SetCellBackground(81, 2, 4);
    PutScreenChar(1, 26, 'x');
    PutScreenAttr(81, 25, 0x4F);
    PutScreenChar(0, 0, 'x');
    EXPECT_EQ(Screen(), before);
    // Reads off the screen give 0, which differs from the blank cell's space and foreground 7.
    EXPECT_EQ(ScreenCharAt(81, 1), 0);
    EXPECT_EQ(ScreenForegroundAt(1, 26), 0);
}

TEST_F(TextScreenTest, ColouredTextIsCutAtTheRightEdge) {
    struct Case {
        std::string text;
        uint8_t column, row;
        int written; // cells changed from column on
    } cases[] = {
        {"HELLO", 78, 3, 3}, {"HELLO", 1, 3, 5}, {"", 10, 3, 0},
        {"AB", 80, 25, 1},   {"AB", 1, 26, 0},
    };
    for (const Case& c : cases) {
        // Three cases share row 3, so each needs a cleared screen.
        InitTextScreenUnit();
        int cursorColumn = TextCursorColumn;
        int cursorRow = TextCursorRow;
        std::vector<uint16_t> expected = Screen();
        for (int i = 0; i < c.written; i++) {
            // Foreground 30 is 14 with blink, on background 1: attribute 0x9E. For row 26 the
            // count is 0, so this index, which would lie past the end, is never used.
            expected[(c.row - 1) * TextColumns + c.column - 1 + i] =
                uint16_t(0x9E00 | uint8_t(c.text[size_t(i)]));
        }
        WriteColouredText(c.text, c.column, c.row, 30, 1);
        EXPECT_EQ(Screen(), expected) << c.text << " at " << int(c.column) << "," << int(c.row);
        EXPECT_EQ(TextCursorColumn, cursorColumn);
        EXPECT_EQ(TextCursorRow, cursorRow);
    }
}

TEST_F(TextScreenTest, FramesFollowTheConsoleWindowAndAttribute) {
    // Frame corners are window positions: column 2 becomes 11 + 2 - 1 = 12, and row 3 becomes 6 +
    // 3 - 1 = 8.
    SetConsoleWindow(11, 6, 30, 15);
    ConsoleAttribute = 0x1E;
    DrawTextFrame(2, 3, 6, 5); // screen cells 12..16, rows 8..10
    const std::string rows[] = {"\xC9\xCD\xCD\xCD\xBB", "\xBA   \xBA", "\xC8\xCD\xCD\xCD\xBC"};
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 5; c++) {
            uint16_t cell = Cell(12 + c, 8 + r);
            if (rows[r][size_t(c)] == ' ') {
                EXPECT_EQ(cell, 0x0720) << "inside untouched at " << c << "," << r;
            } else {
                // The cast matters where char is signed: 0xC9 would otherwise extend to a negative
                // int and spoil the attribute half.
                EXPECT_EQ(cell, 0x1E00 | uint8_t(rows[r][size_t(c)])) << c << "," << r;
            }
        }
    }
    EXPECT_EQ(Cell(17, 8), 0x0720);

    // With x2 = x1 + 1 the edges are empty: only the corners.
    DrawTextFrame(10, 1, 11, 2);
    EXPECT_EQ(Cell(20, 6) & 0xFF, 0xC9);
    EXPECT_EQ(Cell(21, 6) & 0xFF, 0xBB);
    EXPECT_EQ(Cell(20, 7) & 0xFF, 0xC8);
    EXPECT_EQ(Cell(21, 7) & 0xFF, 0xBC);

    // Another frame set is taken position by position.
    FrameChars = "++++|||---+++++";
    DrawTextFrame(1, 6, 3, 8);
    EXPECT_EQ(Cell(11, 11) & 0xFF, '+');
    EXPECT_EQ(Cell(12, 11) & 0xFF, '-');
    EXPECT_EQ(Cell(11, 12) & 0xFF, '|');
    EXPECT_EQ(Cell(13, 12) & 0xFF, '|');
    EXPECT_EQ(Cell(12, 13) & 0xFF, '-');
    EXPECT_EQ(Cell(13, 13) & 0xFF, '+');
}

TEST_F(TextScreenTest, NoFrameLeavesScreenAndCursorAlone) {
    SetConsoleWindow(1, 1, 80, 25);
    ConsoleGotoXY(7, 9);
    FrameChars = NoFrame;
    std::vector<uint16_t> before = Screen();
    DrawTextFrame(2, 2, 20, 10);
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(ConsoleWhereX(), 7);
    EXPECT_EQ(ConsoleWhereY(), 9);
}

TEST_F(TextScreenTest, BiosTextIsCutAtTheWindowEdge) {
    // The window is ten columns wide, so from column 8 only three characters fit, and the cursor
    // ends on the last column, 10.
    SetConsoleWindow(71, 3, 80, 4);
    ConsoleAttribute = 0x4F;
    ConsoleGotoXY(8, 1);
    WriteTextBios("ABCDEF");
    EXPECT_EQ(Cell(78, 3), 0x4F41);
    EXPECT_EQ(Cell(79, 3), 0x4F42);
    EXPECT_EQ(Cell(80, 3), 0x4F43);
    EXPECT_EQ(Cell(71, 4), 0x0720) << "no wrap into the next row";
    EXPECT_EQ(ConsoleWhereX(), 10);

    // A frame wider than the window keeps within it.
    std::vector<uint16_t> before = Screen();
    // Columns 5 to 14 of the window would be screen columns 75 to 84, so the frame may change row
    // 3 only from column 75 on.
    DrawTextFrame(5, 1, 14, 2);
    for (int column = 1; column <= 80; column++) {
        if (column < 75) {
            EXPECT_EQ(Cell(column, 3), before[2 * TextColumns + column - 1]) << column;
        }
        EXPECT_EQ(Cell(column, 5), 0x0720) << column;
    }
}

TEST_F(TextScreenTest, CursorShapesHideShowAndStack) {
    SetCursorShape(2, 9);
    HideTextCursor();
    uint8_t start = 0;
    uint8_t end = 0;
    GetCursorShape(start, end);
    EXPECT_EQ(start, 0x32);
    EXPECT_EQ(end, 0);
    // Showing brings back 2 and 9, so hiding must not lose the shape set before it.
    ShowTextCursor();
    GetCursorShape(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 9);

    // Popping the start's shape, then popping an empty stack.
    PopCursorShape();
    GetCursorShape(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 7);
    // A shape unlike the default makes it visible that popping the empty stack changes nothing.
    SetCursorShape(4, 5);
    PopCursorShape();
    EXPECT_EQ(CursorShapeStack.count, 0);
    GetCursorShape(start, end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 5);

    // Twenty pushes fit; more are ignored, and the pops give the shapes back in order.
    for (int i = 1; i <= 25; i++) {
        // Each shape is different, so the pops can tell that pushes 21 to 25 were dropped and did
        // not overwrite older entries.
        SetCursorShape(uint8_t(i), uint8_t(i + 1));
        PushCursorShape();
    }
    EXPECT_EQ(CursorShapeStack.count, CursorShapeStackSize);
    for (int i = CursorShapeStackSize; i >= 1; i--) {
        // No pushed shape is 0, 0, so a pop that restored nothing would be noticed.
        SetCursorShape(0, 0);
        PopCursorShape();
        GetCursorShape(start, end);
        EXPECT_EQ(start, i);
        EXPECT_EQ(end, i + 1);
    }
    EXPECT_EQ(CursorShapeStack.count, 0);
}

TEST_F(TextScreenTest, BrightBackgrounds) {
    // The flag must be off when a test starts, though this test leaves it on.
    EXPECT_FALSE(TextBrightBackgrounds);
    EnableBrightBackgrounds();
    EXPECT_TRUE(TextBrightBackgrounds);
}

} // namespace
