// Edge cases of the toolkit's input and text units taken from the keyboard,
// the mouse driver and the screen as a user meets them: every key of the PC
// keyboard by name, the keypad under Num Lock, Shift and Ctrl, the virtual
// clock while events are awaited, mouse positions at the limits, and cells
// and frames at the edges of the text screen.
#include "input_test_machine.h"
#include "platform/backend.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/headless/script.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/shown_screen.h"
#include "platform/sound_unit.h"
#include "platform/video.h"
#include "ui/input_events.h"
#include "ui/mouse_unit.h"
#include "ui/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ToolkitReviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartInputTestMachine();
        BiosSetVideoMode(VideoModeGraphics);
        ResetMouse();
    }
    void TearDown() override { CloseBackend(); }
};

// The name NextEvent gives for a key struck on the keyboard; "(none)" when
// the key leaves nothing in the buffer that service 00h reads.
std::string NameOfStroke(uint8_t scan, bool extended, bool shift, bool ctrl, bool alt) {
    StrikeKey(scan, extended, shift, ctrl, alt);
    if (!KeyWaiting()) {
        return "(none)";
    }
    return WaitKeyName();
}

TEST_F(ToolkitReviewTest, EveryLetterAndDigitKeyByNameWithEachModifier) {
    // The US layout's letter rows and digit row by make code.
    struct Row {
        uint8_t firstScan;
        std::string keys;
    } rows[] = {{0x10, "qwertyuiop"}, {0x1E, "asdfghjkl"}, {0x2C, "zxcvbnm"}, {0x02, "1234567890"}};
    for (const Row& row : rows) {
        for (size_t i = 0; i < row.keys.size(); i++) {
            uint8_t scan = uint8_t(row.firstScan + i);
            char key = row.keys[i];
            bool letter = key >= 'a' && key <= 'z';
            char upper = letter ? char(key - 32) : key;
            EXPECT_EQ(NameOfStroke(scan, false, false, false, false), std::string(1, key));
            if (letter) {
                EXPECT_EQ(NameOfStroke(scan, false, true, false, false), std::string(1, upper));
                EXPECT_EQ(NameOfStroke(scan, false, false, true, false),
                          std::string("CTRL-") + upper);
            }
            EXPECT_EQ(NameOfStroke(scan, false, false, false, true), std::string("ALT-") + upper)
                << "scan " << int(scan);
        }
    }
    // Alt with the keys between the letters and after the digits.
    struct Case {
        uint8_t scan;
        std::string name;
    } others[] = {{0x0C, "ALT--"},  {0x0D, "ALT-="},  {0x1A, "(none)"}, {0x1B, "(none)"},
                  {0x27, "(none)"}, {0x28, "(none)"}, {0x29, "(none)"}, {0x2B, "(none)"},
                  {0x33, "(none)"}, {0x35, "(none)"}};
    for (const Case& c : others) {
        // Alt+[ and its like are kept only for the enhanced services: no name reaches a loop.
        EXPECT_EQ(NameOfStroke(c.scan, false, false, false, true), c.name) << int(c.scan);
    }
}

TEST_F(ToolkitReviewTest, FunctionAndGreyKeysWithEachModifier) {
    for (int n = 1; n <= 10; n++) {
        uint8_t scan = uint8_t(0x3A + n);
        std::string f = "F" + std::to_string(n);
        EXPECT_EQ(NameOfStroke(scan, false, false, false, false), f);
        EXPECT_EQ(NameOfStroke(scan, false, true, false, false), "SHIFT-" + f);
        EXPECT_EQ(NameOfStroke(scan, false, false, true, false), "CTRL-" + f);
        EXPECT_EQ(NameOfStroke(scan, false, false, false, true), "ALT-" + f);
    }
    // F11 and F12 exist only for the enhanced services.
    EXPECT_EQ(NameOfStroke(0x57, false, false, false, false), "(none)");
    EXPECT_EQ(NameOfStroke(0x58, false, false, true, false), "(none)");

    struct Case {
        uint8_t scan;
        std::string plain, ctrl;
    } grey[] = {
        {0x47, "HOME", "CTRL-HOME"},     {0x48, "UP", "(none)"},
        {0x49, "PAGEUP", "CTRL-PAGEUP"}, {0x4B, "LEFT", "CTRL-LEFT"},
        {0x4D, "RIGHT", "CTRL-RIGHT"},   {0x4F, "END", "CTRL-END"},
        {0x50, "DOWN", "(none)"},        {0x51, "PAGEDOWN", "CTRL-PAGEDOWN"},
        {0x52, "INSERT", "(none)"},      {0x53, "DELETE", "(none)"},
    };
    for (const Case& c : grey) {
        for (bool numLock : {false, true}) {
            SetKeyboardLocks(false, numLock, false);
            EXPECT_EQ(NameOfStroke(c.scan, true, false, false, false), c.plain) << c.plain;
            EXPECT_EQ(NameOfStroke(c.scan, true, true, false, false), c.plain)
                << "Shift leaves the grey " << c.plain << " alone";
            EXPECT_EQ(NameOfStroke(c.scan, true, false, true, false), c.ctrl) << c.plain;
        }
    }
}

TEST_F(ToolkitReviewTest, KeypadFollowsNumLockShiftAndCtrl) {
    struct Case {
        uint8_t scan;
        std::string key, digit, ctrl;
    } keys[] = {
        {0x47, "HOME", "7", "CTRL-HOME"},         {0x48, "UP", "8", "(none)"},
        {0x49, "PAGEUP", "9", "CTRL-PAGEUP"},     {0x4B, "LEFT", "4", "CTRL-LEFT"},
        {0x4C, "(none)", "5", "(none)"},          {0x4D, "RIGHT", "6", "CTRL-RIGHT"},
        {0x4F, "END", "1", "CTRL-END"},           {0x50, "DOWN", "2", "(none)"},
        {0x51, "PAGEDOWN", "3", "CTRL-PAGEDOWN"}, {0x52, "INSERT", "0", "(none)"},
        {0x53, "DELETE", ".", "(none)"},
    };
    for (const Case& c : keys) {
        for (bool numLock : {false, true}) {
            SetKeyboardLocks(false, numLock, false);
            for (bool shift : {false, true}) {
                // Shift turns a digit into its key and a key into its digit.
                std::string expected = numLock != shift ? c.digit : c.key;
                EXPECT_EQ(NameOfStroke(c.scan, false, shift, false, false), expected)
                    << "key " << c.key << " num lock " << numLock << " shift " << shift;
            }
            EXPECT_EQ(NameOfStroke(c.scan, false, false, true, false), c.ctrl)
                << "key " << c.key << " num lock " << numLock;
        }
    }
    // The signs are the same whatever the locks.
    for (bool numLock : {false, true}) {
        SetKeyboardLocks(false, numLock, false);
        EXPECT_EQ(NameOfStroke(0x37, false, false, false, false), "NUM*");
        EXPECT_EQ(NameOfStroke(0x4A, false, true, false, false), "NUM-");
        EXPECT_EQ(NameOfStroke(0x4E, false, false, false, false), "NUM+");
        EXPECT_EQ(NameOfStroke(0x1C, true, false, false, false), "ENTER");
        EXPECT_EQ(NameOfStroke(0x35, true, false, false, false), "/");
    }
}

TEST_F(ToolkitReviewTest, KeyNamesOfCharactersWithAnyScanCode) {
    for (int ascii = 1; ascii <= 255; ascii++) {
        std::string expected(1, char(ascii));
        if (ascii <= 26) {
            expected = std::string("CTRL-") + char(ascii + 64);
        }
        if (ascii == 27) {
            expected = "ESC";
        }
        if (ascii == 127) {
            expected = "CTRL-BACKSPACE";
        }
        // A scan code without a rule of its own: the character decides.
        EXPECT_EQ(KeyName(uint8_t(ascii), 0x39), expected) << ascii;
        // The keypad signs win over every character, ESC included.
        EXPECT_EQ(KeyName(uint8_t(ascii), 55), "NUM*") << ascii;
        EXPECT_EQ(KeyName(uint8_t(ascii), 74), "NUM-") << ascii;
        EXPECT_EQ(KeyName(uint8_t(ascii), 78), "NUM+") << ascii;
    }
    // The named control keys need their own scan code as well.
    EXPECT_EQ(KeyName(8, 14), "BACKSPACE");
    EXPECT_EQ(KeyName(8, 15), "CTRL-H");
    EXPECT_EQ(KeyName(9, 14), "CTRL-I");
    EXPECT_EQ(KeyName(13, 0xE0), "CTRL-M");
    EXPECT_EQ(KeyName(10, 0x24), "CTRL-J");
    // Every extended scan code past the named ones has no name.
    for (int scan = 133; scan <= 255; scan++) {
        EXPECT_EQ(KeyName(0, uint8_t(scan)), "") << scan;
    }
    for (int scan : {1, 2, 14, 51, 58, 69, 70, 74, 76, 78, 114}) {
        EXPECT_EQ(KeyName(0, uint8_t(scan)), "") << scan;
    }
}

TEST_F(ToolkitReviewTest, WaitingLetsTheVirtualClockRunAndAnEventWaitingIsTakenAtOnce) {
    // Waiting through 300 idle calls takes virtual time: the wait polls the
    // machine, which lets time pass instead of spinning.
    int32_t start = TimeOfDay();
    IdleSteps.assign(300, nullptr);
    IdleSteps.back() = [] { StrikeKey(0x1E); };
    EXPECT_EQ(NextEvent(), "a");
    EXPECT_EQ(IdleCalls, 300);
    EXPECT_GE(TimeOfDay() - start, 30) << "about a millisecond per poll at least";

    // A key already waiting is taken with no wait at all.
    StrikeKey(0x30);
    start = TimeOfDay();
    int calls = IdleCalls;
    EXPECT_EQ(NextEvent(), "b");
    EXPECT_EQ(IdleCalls, calls);
    EXPECT_LE(TimeOfDay() - start, 1);
}

TEST_F(ToolkitReviewTest, ScriptedDoubleClickArrivesWithinTheDoubleClickTime) {
    // A picker takes two clicks within 20 hundredths as a double click; the
    // script's two clicks must arrive that close on the virtual clock.
    std::vector<ScriptCommand> commands;
    for (const char* line : {"move 200 150", "click 200 150", "click 200 150"}) {
        ScriptCommand command;
        std::string error;
        ASSERT_EQ(ParseScriptLine(line, 1, command, error), 1) << error;
        commands.push_back(command);
    }
    StartHeadlessScript(commands);
    ActiveBackend = BackendKind::Headless;
    ResetIdleHook();
    std::vector<int32_t> downs;
    std::vector<std::string> events;
    while (downs.size() < 2 && events.size() < 20) {
        InputEvent event = NextEvent();
        events.push_back(event);
        if (event == "MLeft") {
            downs.push_back(TimeOfDay());
            uint16_t x = 0;
            uint16_t y = 0;
            MousePosition(x, y);
            EXPECT_EQ(x, 200);
            EXPECT_EQ(y, 150);
        }
    }
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_LT(downs[1] - downs[0], 20);
}

TEST_F(ToolkitReviewTest, MousePositionsAtTheLimitsOfEachScreen) {
    // Graphics: the driver keeps the pointer on the 640x480 screen.
    struct Case {
        int toX, toY;
        uint16_t x, y;
    } graphics[] = {{-5, -5, 0, 0}, {5000, 5000, 639, 479}, {639, 0, 639, 0}, {0, 479, 0, 479}};
    for (const Case& c : graphics) {
        MoveMouseDriverTo(c.toX, c.toY);
        uint16_t x = 1;
        uint16_t y = 1;
        MousePosition(x, y);
        EXPECT_EQ(x, c.x) << c.toX << "," << c.toY;
        EXPECT_EQ(y, c.y) << c.toX << "," << c.toY;
    }
    // A limit set by the program keeps host motion inside it.
    SetMouseLimits(100, 50, 200, 60);
    MoveMouseDriverTo(0, 479);
    uint16_t x = 0;
    uint16_t y = 0;
    MousePosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 60);

    // Text: cells 1-80 and 1-25 whatever the pointer does; the cell limits
    // are converted to the cells' top left pixels.
    BiosSetVideoMode(VideoModeText);
    ResetMouse();
    Case text[] = {{-5, -5, 1, 1}, {5000, 5000, 80, 25}, {639, 199, 80, 25}, {7, 8, 1, 2}};
    for (const Case& c : text) {
        MoveMouseDriverTo(c.toX, c.toY);
        MousePosition(x, y);
        EXPECT_EQ(x, c.x) << c.toX << "," << c.toY;
        EXPECT_EQ(y, c.y) << c.toX << "," << c.toY;
    }
    SetMouseLimits(2, 3, 79, 24);
    EXPECT_EQ(MouseDriverMinX, 8);
    EXPECT_EQ(MouseDriverMaxX, 624);
    EXPECT_EQ(MouseDriverMinY, 16);
    EXPECT_EQ(MouseDriverMaxY, 184);
    MoveMouseDriverTo(5000, 5000);
    MousePosition(x, y);
    EXPECT_EQ(x, 79);
    EXPECT_EQ(y, 24);
    SetMousePosition(1, 1); // outside the limits: the driver keeps it inside
    MousePosition(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);

    // The picture screen counts in the driver's units: x 0-639 over 320 columns.
    BiosSetVideoMode(VideoModePicture);
    ResetMouse();
    EXPECT_TRUE(IsGraphicsMode());
    MoveMouseDriverTo(5000, 5000);
    MousePosition(x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 199);
}

TEST_F(ToolkitReviewTest, HitTestsAtTheEdgesOfTheCoordinateRange) {
    Rect whole;
    MakeRect(whole, 0, 0, 65535, 65535);
    Rect corner;
    MakeRect(corner, 0, 0, 10, 10);
    struct Case {
        uint16_t x, y;
        bool inWhole, inCorner;
    } cases[] = {
        {0, 0, true, true},
        {10, 10, true, true},
        {uint16_t(-1), 5, true, false}, // a negative x is a large one
        {5, uint16_t(-1), true, false},
        {65535, 65535, true, false},
        {11, 0, true, false},
    };
    for (const Case& c : cases) {
        ScreenPoint point = {c.x, c.y};
        EXPECT_EQ(PointInRect(point, whole), c.inWhole) << c.x << "," << c.y;
        EXPECT_EQ(PointInRect(point, corner), c.inCorner) << c.x << "," << c.y;
        EXPECT_EQ(PointInBounds(point, 0, 0, 10, 10), c.inCorner) << c.x << "," << c.y;
    }
    // An empty rectangle (x2 < x1) holds nothing.
    Rect empty;
    MakeRect(empty, 10, 10, 9, 20);
    EXPECT_FALSE(PointInRect(ScreenPoint{10, 15}, empty));
    EXPECT_FALSE(PointInRect(ScreenPoint{9, 15}, empty));
}

class TextScreenEdgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        InitConsole();
        InitTextScreenUnit();
    }
};

TEST_F(TextScreenEdgeTest, CellWritesAtTheLastCellAndBeyond) {
    std::vector<uint16_t> before(TextCells, TextCells + TextColumns * TextRows);
    WriteColouredText("XYZ", 80, 25, 14, 1);
    EXPECT_EQ(ScreenCharAt(80, 25), 'X');
    EXPECT_EQ(TextCells[TextColumns * TextRows - 1], uint16_t(0x1E00 | 'X'));
    WriteColouredText("row 26", 1, 26, 14, 1);
    WriteColouredText("row 0", 1, 0, 14, 1);
    for (int i = 0; i < TextColumns * TextRows - 1; i++) {
        EXPECT_EQ(TextCells[i], before[size_t(i)]) << "cell " << i;
    }

    // A text longer than the row: 80 cells, never the next row.
    WriteColouredText(std::string(200, '#'), 1, 24, 15, 4);
    for (int column = 1; column <= 80; column++) {
        EXPECT_EQ(ScreenCharAt(uint8_t(column), 24), '#') << column;
    }
    EXPECT_EQ(ScreenCharAt(80, 25), 'X');
    EXPECT_EQ(ScreenCharAt(1, 25), before[24 * 80] & 0xFF);

    // Colours: 16-31 blink, the background keeps its fourth bit.
    struct Case {
        uint8_t background, foreground, attribute;
    } colours[] = {{1, 20, 0x94}, {0, 31, 0x8F}, {15, 0, 0xF0}, {8, 16, 0x80}, {7, 15, 0x7F}};
    for (const Case& c : colours) {
        SetCellBackground(40, 12, c.background);
        SetCellForeground(40, 12, c.foreground);
        EXPECT_EQ(TextCells[11 * 80 + 39] >> 8, c.attribute)
            << int(c.background) << "/" << int(c.foreground);
    }
}

TEST_F(TextScreenEdgeTest, FramesAtTheScreenEdgesDoNotScroll) {
    // The whole screen: the bottom right corner is written by the BIOS
    // service that never scrolls.
    DrawTextFrame(1, 1, 80, 25);
    struct Case {
        uint8_t column, row, character;
    } cases[] = {{1, 1, 0xC9},   {80, 1, 0xBB}, {80, 25, 0xBC}, {1, 25, 0xC8}, {2, 1, 0xCD},
                 {79, 25, 0xCD}, {1, 2, 0xBA},  {80, 24, 0xBA}, {2, 2, 0x20}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenCharAt(c.column, c.row), c.character) << int(c.column) << "," << int(c.row);
    }
    EXPECT_EQ(ScreenForegroundAt(80, 25), 7);
    WriteColouredText(" blink ", 37, 12, 30, 4);
    WriteColouredText("edge", 77, 25, 14, 1);
    std::string shot = std::string(KALDO_BUILD_DIR) + "/tests/text_frames.png";
    ASSERT_TRUE(SaveScreenShot(shot)) << shot;
    EXPECT_EQ(ScreenCharAt(80, 25), 'e') << "the text is cut at the last cell";

    // In a window the frame's corners are window positions; a frame larger
    // than the window is cut at its edges and writes nothing outside it.
    InitTextScreenUnit();
    SetConsoleWindow(21, 6, 40, 15);
    ConsoleAttribute = 0x1F;
    DrawTextFrame(1, 1, 20, 10);
    EXPECT_EQ(ScreenCharAt(21, 6), 0xC9);
    EXPECT_EQ(ScreenCharAt(40, 6), 0xBB);
    EXPECT_EQ(ScreenCharAt(40, 15), 0xBC);
    EXPECT_EQ(ScreenCharAt(21, 15), 0xC8);
    EXPECT_EQ(ScreenBackgroundAt(40, 15), 1);
    EXPECT_EQ(ScreenCharAt(22, 7), ' ');

    InitTextScreenUnit();
    SetConsoleWindow(21, 6, 40, 15);
    DrawTextFrame(1, 1, 30, 12);
    EXPECT_EQ(ScreenCharAt(21, 6), 0xC9);
    EXPECT_EQ(ScreenCharAt(40, 6), 0xCD) << "the top row is cut at the window's edge";
    for (int column = 41; column <= 80; column++) {
        for (int row = 1; row <= 25; row++) {
            EXPECT_EQ(ScreenCharAt(uint8_t(column), uint8_t(row)), ' ') << column << "," << row;
        }
    }
    for (int column = 1; column <= 80; column++) {
        EXPECT_EQ(ScreenCharAt(uint8_t(column), 16), ' ') << column;
    }
    EXPECT_EQ(ScreenCharAt(21, 15), 0xBA) << "the left side down to the window's bottom";
}

} // namespace
