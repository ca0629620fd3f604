// Edge cases of the saved regions, the graphics boxes and the text dialogs:
// long and many-line texts, boxes at the screen's edges, regions of odd
// sizes nested deep, buttons pressed in one place and released in another,
// fields at their limits, and screenshots of each kind of box.
#include "ui/message_boxes.h"
#include "ui/saved_regions.h"
#include "ui/text_dialogs.h"

#include "dialog_test_support.h"
#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "ui/graph_screen.h"
#include "ui/layout_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Where the screenshots of the boxes go, for looking at them.
std::string ShotPath(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(KALDO_BUILD_DIR) / "review_shots";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// A shot taken while a box waits is a PNG of the screen's size.
void ExpectShot(const std::string& path, int width, int height) {
    std::vector<uint32_t> rgb;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(ReadPng(path, rgb, w, h)) << path;
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
}

class GraphicsBoxReviewTest : public GraphicsBoxMachine {};

TEST_F(GraphicsBoxReviewTest, LongAndManyLineMessagesComeBackExactly) {
    std::vector<uint8_t> start = GraphScreenCopy();
    const std::string long_line =
        "Could not open C:\\DOOM\\LEVELS\\EPISODE1\\WORK\\BACKUP\\OLD\\E1M1.WAD for writing";
    const std::string very_long(120, 'W');
    // Far more lines than a box is meant to hold: taller than the screen.
    std::string forty_lines;
    for (int i = 1; i <= 40; i++) {
        forty_lines += "line " + std::to_string(i) + "|";
    }
    struct Case {
        std::string title;
        std::string text;
    } cases[] = {
        {"Seven", "one|two|three|four|five|six|seven"},
        {"Empty lines", "a||b|||c|"},
        {"Bars only", "|||"},
        {"No text", ""},
        {"A title much wider than the single line of its text", "x"},
        // Lines wider than the map window and than the whole screen.
        {"Long", long_line},
        {"Longer", very_long + "|" + long_line},
        {"Forty", forty_lines},
    };
    for (const Case& c : cases) {
        StartDialogScript("key ESC");
        ReportError(c.title, c.text, " OK ");
        EXPECT_EQ(GraphScreenCopy(), start) << c.title;
        EXPECT_EQ(SavedRegionStack.size(), 0u) << c.title;

        // The window stays on the screen: it starts at its left edge at the
        // latest, and its title bar shows.
        uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        RequestBackgroundSave();
        DrawMessageWindow(c.title, c.text, 30, false, x1, y1, x2, y2);
        EXPECT_LT(x1, x2) << c.title;
        EXPECT_LT(y1, y2) << c.title;
        EXPECT_LE(x1, 639) << c.title;
        EXPECT_EQ(GraphPixel(x1, y1), 15) << c.title;
        RestoreBackground();
        EXPECT_EQ(GraphScreenCopy(), start) << c.title;
    }
}

TEST_F(GraphicsBoxReviewTest, BoxesAtTheScreensEdges) {
    std::vector<uint8_t> start = GraphScreenCopy();
    struct Case {
        Rect map; // the map window the box is placed against
        int x, y; // the offsets from its corner
    } cases[] = {
        {{124, 54, 634, 474, 0}, 0, 0},
        // Running past the right and the bottom edge.
        {{124, 54, 634, 474, 0}, 470, 380},
        {{124, 54, 634, 474, 0}, 600, 460},
        // A map window over the whole screen: the black edge lies off it.
        {{0, 0, 639, 479, 0}, 0, 0},
    };
    int moves = 0;
    for (const Case& c : cases) {
        MapAreaRect = c.map;
        MapAreaWidth = uint16_t(c.map.x2 - c.map.x1 + 1);
        MapAreaHeight = uint16_t(c.map.y2 - c.map.y1 + 1);
        StartDialogScript("key y");
        RequestBackgroundSave();
        EXPECT_TRUE(AskQuestion("Edge", "A box|at the edge", "No", "Yes", true, c.x, c.y));
        int x1 = c.map.x1 + c.x;
        int y1 = c.map.y1 + c.y;
        if (x1 < 640 && y1 < 480) {
            EXPECT_EQ(GraphPixel(x1, y1), 15) << c.x; // the raised frame's corner
        }
        RestoreBackground();
        EXPECT_EQ(GraphScreenCopy(), start) << c.x << "," << c.y;

        // A centred box and the pop-ups too.
        StartDialogScript("key ENTER");
        ReportError("Centred", "on this map window", " OK ");
        EXPECT_EQ(GraphScreenCopy(), start);
        moves++;
        StartDialogScript("wait 50\nmove 5 " + std::to_string(moves));
        EXPECT_FALSE(ShowPopupAt("Sector 4096 of 4096", c.map.x1 + c.x, c.map.y1 + c.y));
        EXPECT_EQ(GraphScreenCopy(), start);
    }
    InitLayoutState();
}

TEST_F(GraphicsBoxReviewTest, NestedRegionsOfOddSizes) {
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {
        {3, 5, 13, 6},        // unaligned x, two rows
        {7, 7, 7, 7},         // one pixel
        {15, 9, 1, 2},        // corners the wrong way round
        {-10, -3, 4, 20},     // past the top left corner
        {630, 470, 650, 490}, // past the bottom right corner
        {700, 10, 720, 12},   // off the screen altogether
        {1, 0, 638, 204},     // one strip over 65535 bytes
        {0, 0, 639, 205},     // two strips, the second a row taller
        {0, 0, 639, 479},     // the whole screen: three strips
        {333, 111, 334, 400}, // two pixels wide, straddling a byte
    };
    std::vector<std::vector<uint8_t>> under;
    int colour = 1;
    for (const Case& c : cases) {
        under.push_back(GraphScreenCopy());
        SaveScreenRegion(c.x1, c.y1, c.x2, c.y2);
        // Paint over more than the region, so that a wrong put-back shows.
        SetGraphFillColour(colour);
        GraphBar(c.x1 - 3, c.y1 - 3, c.x2 + 3, c.y2 + 3);
        colour = colour % 15 + 1;
    }
    // A viewport set meanwhile does not move where a region comes back.
    SetGraphViewport(200, 100, 300, 200, true);
    for (size_t i = under.size(); i-- > 0;) {
        std::vector<uint8_t> before = GraphScreenCopy();
        RestoreBackground();
        // The painted frame around the region stays; the region itself comes
        // back. Compare only the region's pixels on the screen.
        const Case& c = cases[i];
        int left = std::max(0, std::min(c.x1, c.x2));
        int right = std::min(639, std::max(c.x1, c.x2));
        int top = std::max(0, std::min(c.y1, c.y2));
        int bottom = std::min(479, std::max(c.y1, c.y2));
        int wrong = 0;
        SetGraphViewport(0, 0, 639, 479, true);
        std::vector<uint8_t> now = GraphScreenCopy();
        for (int y = 0; y < 480; y++) {
            for (int x = 0; x < 640; x++) {
                bool inside = x >= left && x <= right && y >= top && y <= bottom;
                const std::vector<uint8_t>& expected = inside ? under[i] : before;
                size_t byte = size_t(y) * 80 + size_t(x / 8);
                uint8_t bit = uint8_t(0x80 >> (x % 8));
                for (int plane = 0; plane < 4; plane++) {
                    size_t at = size_t(plane) * sizeof(GraphPlanes[0]) + byte;
                    wrong += (now[at] & bit) != (expected[at] & bit);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << i;
        SetGraphViewport(200, 100, 300, 200, true);
    }
    SetGraphViewport(0, 0, 639, 479, true);
    EXPECT_EQ(SavedRegionStack.size(), 0u);
}

// The pixel at the yes button's top left corner while the button is held,
// as the last idle call with the button down saw it: the first may come
// before the box has seen the press.
int PixelWhileHeld = -1;
Rect HeldButton = {0, 0, 0, 0, 0};

void RecordPixelWhileHeld() {
    if (MouseButtons() != 0) {
        PixelWhileHeld = GraphPixel(HeldButton.x1, HeldButton.y1);
    }
}

TEST_F(GraphicsBoxReviewTest, ButtonsPressedHereReleasedThere) {
    std::vector<uint8_t> start = GraphScreenCopy();
    // "No" at the bottom left, "Yes" at the bottom right of a centred box.
    int width = std::max(int(GlyphTextWidth("Delete 12 things?")),
                         GlyphTextWidth("No") + GlyphTextWidth("Yes") + 52) +
                30;
    int height = 14 + 80;
    int x1 = (124 + 634) / 2 - width / 2;
    int y1 = (54 + 474) / 2 - height / 2;
    int x2 = x1 + width;
    int y2 = y1 + height;
    Rect yes;
    MakeRect(yes, uint16_t(x2 - 15 - GlyphTextWidth("Yes") - 16), uint16_t(y2 - 30),
             uint16_t(x2 - 15), uint16_t(y2 - 10));
    Rect no;
    MakeRect(no, uint16_t(x1 + 15), uint16_t(y2 - 30),
             uint16_t(x1 + 15 + GlyphTextWidth("No") + 16), uint16_t(y2 - 10));
    auto press = [](int x, int y) {
        return "wait 50\nmove " + std::to_string(x) + " " + std::to_string(y) + "\ndown left";
    };
    auto release = [](int x, int y) {
        return "wait 50\nmove " + std::to_string(x) + " " + std::to_string(y) +
               "\nwait 50\nup left\nwait 50";
    };
    struct Case {
        std::string script;
        bool answer;
    } cases[] = {
        // What counts is where the button went down.
        {press(yes.x1 + 4, yes.y1 + 4) + "\n" + release(10, 10), true},
        {press(no.x1 + 4, no.y1 + 4) + "\n" + release(yes.x1 + 4, yes.y1 + 4), false},
        {press(10, 10) + "\n" + release(yes.x1 + 4, yes.y1 + 4) + "\nkey ESC", false},
        // The button's edges count, one pixel beyond does not.
        {press(yes.x2, yes.y2) + "\n" + release(yes.x2, yes.y2), true},
        {press(yes.x2 + 1, yes.y1) + "\n" + release(yes.x2 + 1, yes.y1) + "\nkey n", false},
        // The right button is no answer.
        {"wait 50\nmove " + std::to_string(yes.x1 + 4) + " " + std::to_string(yes.y1 + 4) +
             "\ndown right\nwait 50\nup right\nwait 50\nkey ESC",
         false},
    };
    for (const Case& c : cases) {
        StartDialogScript(c.script);
        PixelWhileHeld = -1;
        HeldButton = yes;
        SetIdleHook(RecordPixelWhileHeld);
        RequestBackgroundSave();
        EXPECT_EQ(AskQuestion("Delete", "Delete 12 things?", "No", "Yes", false, 0, 0), c.answer)
            << c.script;
        ResetIdleHook();
        RestoreBackground();
        FinishDialogScript();
        EXPECT_EQ(GraphScreenCopy(), start) << c.script;
    }
    // Held down on yes, the button shows sunken: dark grey at its top left.
    StartDialogScript(press(yes.x1 + 4, yes.y1 + 4) + "\n" + release(yes.x1 + 4, yes.y1 + 4));
    PixelWhileHeld = -1;
    SetIdleHook(RecordPixelWhileHeld);
    RequestBackgroundSave();
    EXPECT_TRUE(AskQuestion("Delete", "Delete 12 things?", "No", "Yes", false, 0, 0));
    EXPECT_EQ(GraphPixel(yes.x1, yes.y1), 15); // raised again afterwards
    ResetIdleHook();
    RestoreBackground();
    EXPECT_EQ(PixelWhileHeld, 8);

    // The letters: the yes label is tested first when both begin alike.
    StartDialogScript("key s");
    RequestBackgroundSave();
    EXPECT_TRUE(AskQuestion("Save", "Save the level?", "Stop", "Save", false, 0, 0));
    RestoreBackground();
    // A label beginning with a blank answers to the space bar.
    StartDialogScript("key x\nkey SPACE");
    RequestBackgroundSave();
    EXPECT_FALSE(AskQuestion("Quit", "Quit now?", " No ", "Yes", false, 0, 0));
    RestoreBackground();
    EXPECT_EQ(GraphScreenCopy(), start);
}

TEST_F(GraphicsBoxReviewTest, MessageBoxButtonPressedAndDraggedOff) {
    std::vector<uint8_t> start = GraphScreenCopy();
    // One line, " OK ": the box is centred; the button sits 10 to 30 pixels
    // above its bottom, centred across it.
    int width = std::max(GlyphTextWidth("Title"), GlyphTextWidth("Saved.")) + 30;
    int height = 14 + 45 + 30;
    int x1 = (124 + 634) / 2 - width / 2;
    int y1 = (54 + 474) / 2 - height / 2;
    int centre = (x1 + x1 + width) / 2;
    int button_y = y1 + height - 20;
    std::string on_button = std::to_string(centre) + " " + std::to_string(button_y);
    StartDialogScript("wait 50\nmove " + on_button + "\ndown left\nwait 50\nmove 5 5\nup left");
    ReportError("Title", "Saved.", " OK ");
    FinishDialogScript();
    EXPECT_TRUE(HeadlessScriptDone());
    EXPECT_EQ(GraphScreenCopy(), start);
    // Pressed beside it and dragged on: nothing, until ESC.
    StartDialogScript("wait 50\nmove 5 5\ndown left\nwait 50\nmove " + on_button +
                      "\nwait 50\nup left\nwait 50\nkey a\nkey ESC");
    ReportError("Title", "Saved.", " OK ");
    FinishDialogScript();
    EXPECT_TRUE(HeadlessScriptDone());
    uint16_t word = 0;
    EXPECT_FALSE(BiosKeyWaiting(word));
    EXPECT_EQ(GraphScreenCopy(), start);
}

TEST_F(GraphicsBoxReviewTest, ButtonGeometry) {
    Rect rect;
    DrawButton("Apply", 100, 200, rect);
    EXPECT_EQ(rect.x1, 100);
    EXPECT_EQ(rect.y1, 200);
    EXPECT_EQ(rect.x2, 100 + GlyphTextWidth("Apply") + 15);
    EXPECT_EQ(rect.y2, 220);
    EXPECT_EQ(GraphPixel(100, 200), 15);
    EXPECT_EQ(GraphPixel(rect.x2, rect.y2), 8);

    // The pair against a dialog's bottom right corner (500, 400).
    Rect ok;
    Rect cancel;
    DrawButtonPair(" OK ", "Cancel", 500, 400, 15, 10, 10, ok, cancel);
    int ok_width = GlyphTextWidth(" OK ");
    int cancel_width = GlyphTextWidth("Cancel");
    EXPECT_EQ(ok.x1, 500 - 15 - ok_width - 16);
    EXPECT_EQ(ok.y1, 400 - 10 - 20);
    EXPECT_EQ(ok.x2, 485);
    EXPECT_EQ(ok.y2, 390);
    EXPECT_EQ(cancel.x1, ok.x1 - 10 - cancel_width - 16);
    EXPECT_EQ(cancel.x2, ok.x1 - 10);
    EXPECT_EQ(cancel.y1, ok.y1);
    EXPECT_EQ(cancel.y2, ok.y2);
    EXPECT_EQ(GraphPixel(ok.x1, ok.y1), 15);
    EXPECT_EQ(GraphPixel(cancel.x2, cancel.y2), 8);
}

TEST_F(GraphicsBoxReviewTest, ScreenshotsOfTheBoxes) {
    SetGraphFillColour(0);
    GraphBar(0, 0, 639, 479);
    std::string question = ShotPath("question_box.png");
    StartDialogScript("wait 50\nmove 600 20\nshot " + question + "\nkey ESC");
    RequestBackgroundSave();
    EXPECT_FALSE(AskQuestion("Warning!", "The current level|hasn't been saved.", "Cancel",
                             "Lose the arm", false, 0, 0));
    RestoreBackground();
    ExpectShot(question, 640, 480);

    std::string message = ShotPath("message_box.png");
    StartDialogScript("wait 50\nmove 600 20\nshot " + message + "\nkey ENTER");
    ReportError("Error Saving File!", "An I/O error occurred when|saving the file to disk.",
                " Dagnabbit! ");
    ExpectShot(message, 640, 480);

    std::string beside = ShotPath("question_beside.png");
    StartDialogScript("wait 50\nmove 600 20\nshot " + beside + "\nkey ESC");
    RequestBackgroundSave();
    EXPECT_FALSE(AskQuestion("Save", "Save the level first?", ">Cancel", "Save As", true, 10, 10));
    RestoreBackground();
    ExpectShot(beside, 640, 480);

    // Wider than the screen: it starts at the left edge, its title bar and
    // button centred on the window, cut at the right edge.
    std::string wide = ShotPath("wide_message_box.png");
    StartDialogScript("wait 50\nshot " + wide + "\nkey ENTER");
    ReportError("A long path", "Could not open " + std::string(60, 'X') + "\\E1M1.WAD|for writing.",
                " OK ");
    ExpectShot(wide, 640, 480);

    std::string popup = ShotPath("popup.png");
    StartDialogScript("wait 50\nshot " + popup + "\nmove 5 5");
    EXPECT_FALSE(ShowPopupAt("Sector 12", 200, 200));
    ExpectShot(popup, 640, 480);
}

class TextDialogReviewTest : public TextDialogMachine {};

// A left click pressed on cell (column, row) and released on another.
std::string DragCells(int column, int row, int to_column, int to_row) {
    auto at = [](int c, int r) {
        return std::to_string((c - 1) * 8 + 4) + " " + std::to_string((r - 1) * 16 + 8);
    };
    return "wait 50\nmove " + at(column, row) + "\ndown left\nwait 50\nmove " +
           at(to_column, to_row) + "\nwait 50\nup left\nwait 50";
}

// A 60x7 box (columns 11-70, rows 8-14; buttons on row 12) run on the script.
uint8_t RunWideBox(const std::string& buttons, const std::string& script) {
    StartDialogScript(script);
    SetTextDialogArea(0, 8, 60, 14);
    SaveTextScreenArea();
    uint8_t choice = TextMessageBox(SearchBoxColours, " Pick ", "Which one?", buttons);
    RestoreTextScreenArea();
    FinishDialogScript();
    return choice;
}

TEST_F(TextDialogReviewTest, MessageBoxEdgeCases) {
    // "Yes   No   Cancel" is 17 wide: Yes 32-34, No 38-39, Cancel 43-48.
    const std::string eleven = "A|B|C|D|E|F|G|H|I|J|K";
    struct Case {
        std::string buttons;
        std::string script;
        uint8_t choice;
    } cases[] = {
        // Pressed on a button and released elsewhere: that button.
        {"Yes|No|Cancel", DragCells(38, 12, 5, 3), 2},
        // Pressed elsewhere and released on a button: nothing.
        {"Yes|No|Cancel", DragCells(5, 3, 38, 12) + "\nkey ESC", 0},
        // The span's blanks count; the column beyond them does not.
        {"Yes|No|Cancel", DragCells(49, 12, 49, 12), 3},
        {"Yes|No|Cancel", DragCells(50, 12, 50, 12) + "\nkey ENTER", 1},
        {"Yes|No|Cancel", DragCells(31, 12, 31, 12), 1},
        // The right button and other keys do nothing.
        {"Yes|No|Cancel", "wait 50\ndown right\nup right\nkey F1\nkey UP\nkey ENTER", 1},
        // Only ten labels are taken: K is no button, and LEFT wraps to J.
        {eleven, "key k\nkey ENTER", 1},
        {eleven, "key j", 10},
        {eleven, "key LEFT\nkey ENTER", 10},
        // Letters in either case; the first of two alike wins; digits as they are.
        {"yes|no|never", "key N", 2},
        {"1 Start|2 Stop", "key 2", 2},
        // No buttons text: one empty button, which ENTER chooses.
        {"", "key ENTER", 1},
        {"", "key ESC", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunWideBox(c.buttons, c.script), c.choice) << c.buttons << " / " << c.script;
    }
    // A default button past the last one selects the last.
    TextDialogDefaultButton = 7;
    EXPECT_EQ(RunWideBox("Yes|No|Cancel", "key ENTER"), 3);
    TextDialogDefaultButton = 1;
}

TEST_F(TextDialogReviewTest, OverlongLabelsAndRows) {
    std::vector<uint16_t> start = TextScreenCopy();
    // A label of 30 characters is cut to 25.
    const std::string label30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
    StartDialogScript("key ENTER");
    SetTextDialogArea(0, 8, 60, 14);
    SaveTextScreenArea();
    EXPECT_EQ(TextMessageBox(SearchBoxColours, " Pick ", "x", label30 + "|Two"), 1);
    // "ABC...Y   Two" is 31 wide, from column 25; the first span starts at 24.
    EXPECT_EQ(TextRowChars(12, 24, 56), " " + label30.substr(0, 25) + "   Two ");
    RestoreTextScreenArea();
    EXPECT_EQ(TextScreenCopy(), start);

    // Ten labels of 25: a row far wider than the screen is cut at its edges,
    // and a box of the whole screen still comes and goes.
    std::string wide;
    for (int i = 0; i < 10; i++) {
        wide += (i ? "|" : "") + std::string(25, char('a' + i));
    }
    StartDialogScript(DragCells(1, 23, 1, 23));
    SetTextDialogArea(1, 1, 80, 25);
    SaveTextScreenArea();
    uint8_t choice = TextMessageBox(AlertBoxColours, std::string(100, 'T'), wide, wide);
    RestoreTextScreenArea();
    FinishDialogScript();
    // The row starts at 1 + (80 - 1 - 277 + 1) / 2 = -97, every label 28
    // further: column 1 lies in the fourth label's span (-14 to 12).
    EXPECT_EQ(choice, 4);
    EXPECT_EQ(TextScreenCopy(), start);

    // Sixteen body lines draw fifteen; a line of 90 is cut to 80; row
    // prefixes off the screen draw nothing; an inset wider than the box
    // draws no frame and no rule.
    std::string body;
    for (int i = 1; i <= 16; i++) {
        body += (i > 1 ? "|" : "") + std::string(1, char('a' + i - 1));
    }
    SetTextDialogArea(0, 1, 40, 25);
    SaveTextScreenArea();
    TextDialogTextRow = 3;
    DrawTextDialog(InfoBoxColours, "", body);
    EXPECT_EQ(TextRowChars(18, 40, 40), "o");
    EXPECT_EQ(TextRowChars(19, 25, 56), std::string(32, ' '));
    DrawTextDialog(InfoBoxColours, "", std::string(90, 'q') + "|\\99\\gone|\\0\\gone|\\5no close");
    EXPECT_EQ(TextRowChars(4), std::string(80, 'q'));
    EXPECT_EQ(TextRowChars(5, 21, 60).find("gone"), std::string::npos);
    EXPECT_EQ(TextRowChars(6, 21, 60).find("gone"), std::string::npos);
    EXPECT_NE(TextRowChars(7, 21, 60).find("\\5no close"), std::string::npos);
    TextDialogFrameInsetX = 30;
    TextDialogRuleInset = 30;
    DrawTextDialog(InfoBoxColours, "", "=|-");
    EXPECT_EQ(TextRowChars(2, 21, 60), std::string(40, ' '));
    EXPECT_EQ(TextRowChars(4, 21, 60), std::string(40, ' '));
    EXPECT_EQ(TextRowChars(5, 21, 60), std::string(40, ' '));
    ResetTextDialogStyle();
    RestoreTextScreenArea();
    // Body lines are not cut to the area: only the long one's row stays changed.
    std::vector<uint16_t> now = TextScreenCopy();
    for (int i = 0; i < TextColumns * TextRows; i++) {
        if (i / TextColumns != 3) {
            ASSERT_EQ(now[size_t(i)], start[size_t(i)]) << "cell " << i;
        }
    }
}

// Edits a field of five cells (columns 10-14 of row 5) on the script.
std::string EditFive(const std::string& initial, const std::string& script) {
    // Blank cells, as the input box gives its field.
    WriteColouredText("     ", 10, 5, 15, 0);
    StartDialogScript(script);
    std::string result = EditTextField(10, 14, 5, initial);
    FinishDialogScript();
    return result;
}

TEST_F(TextDialogReviewTest, FieldKeysAtTheEdges) {
    SetConsoleTextColour(15);
    SetConsoleBackground(0);
    struct Case {
        const char* initial;
        std::string script;
        std::string result;
        std::string shown; // the field's five cells afterwards
        bool beeps;
    } cases[] = {
        // A full field: the cursor stands past its last cell.
        {"abcde", "key BACKSPACE\nkey ENTER", "abcd", "abcd ", false},
        {"abcde", "key BACKSPACE\nkey BACKSPACE\ntype x\nkey ENTER", "abcx", "abcx ", false},
        {"abcde", "type x\nwait 200\nkey ENTER", "abcde", "abcde", true},
        {"abcde", "key DELETE\nkey ENTER", "abcde", "abcde", false},
        {"abcde", "key LEFT\nkey BACKSPACE\nkey ENTER", "abce", "abce ", false},
        // A longer initial text is cut to the field.
        {"abcdefgh", "key ENTER", "abcde", "abcde", false},
        // At the first cell BACKSPACE only beeps; LEFT stays there.
        {"ab", "key HOME\nkey BACKSPACE\nwait 200\nkey LEFT\ntype x\nkey ENTER", "xab", "xab  ",
         true},
        // RIGHT and END stop at the last cell, where a character replaces.
        {"ab", "key RIGHT\nkey RIGHT\nkey RIGHT\nkey RIGHT\ntype z\nkey ENTER", "ab  z", "ab  z",
         false},
        // Deleting everything from the start.
        {"abc", "key HOME\nkey DELETE\nkey DELETE\nkey DELETE\nkey DELETE\nkey ENTER", "", "     ",
         false},
        // Both mouse buttons (the right one first, which alone does
        // nothing) end it as ESC, once they are released.
        {"ab", "wait 50\ndown right\ndown left\nwait 50\nup left\nup right\nwait 50",
         "\x1B"
         "ab",
         "ab   ", false},
        // Inserting in the middle pushes the rest right.
        {"ace", "key HOME\nkey RIGHT\ntype b\nkey RIGHT\ntype d\nkey ENTER", "abcde", "abcde",
         false},
    };
    for (const Case& c : cases) {
        size_t tones = SpeakerTones.size();
        EXPECT_EQ(EditFive(c.initial, c.script), c.result) << c.initial << " / " << c.script;
        EXPECT_EQ(TextRowChars(5, 10, 14), c.shown) << c.initial << " / " << c.script;
        EXPECT_EQ(SpeakerTones.size() > tones, c.beeps) << c.initial << " / " << c.script;
    }

    // Without ESC as an ending, both buttons end nothing either.
    TextFieldEscEnds = false;
    EXPECT_EQ(EditFive("ab", "wait 50\ndown right\ndown left\nwait 50\nup left\nup right\nwait "
                             "50\ntype c\nkey ENTER"),
              "abc");
    TextFieldEscEnds = true;

    // A field of one cell: each character replaces the one before.
    StartDialogScript("type abc\nkey ENTER");
    EXPECT_EQ(EditTextField(20, 20, 7, ""), "c");
    // A filter other than 0 and 1 takes nothing.
    TextFieldFilter = 2;
    EXPECT_EQ(EditFive("", "type a1+\nkey ENTER"), "");
    TextFieldFilter = 0;
    // Password blocks move with the text they stand for.
    TextFieldPassword = true;
    EXPECT_EQ(EditFive("ac", "key HOME\nkey RIGHT\ntype b\nkey ENTER"), "abc");
    EXPECT_EQ(TextRowChars(5, 10, 14), "\xFE\xFE\xFE  ");
    TextFieldPassword = false;
}

TEST_F(TextDialogReviewTest, FieldInTheScreensLastCells) {
    // A field ending in the bottom right cell: typing into it never
    // scrolls the screen, nor writes outside the field.
    SetConsoleTextColour(15);
    SetConsoleBackground(0);
    std::vector<uint16_t> start = TextScreenCopy();
    StartDialogScript("type vwxyz\nkey ENTER");
    EXPECT_EQ(EditTextField(76, 80, 25, ""), "vwxyz");
    EXPECT_EQ(TextRowChars(25, 76, 80), "vwxyz");
    std::vector<uint16_t> now = TextScreenCopy();
    for (int i = 0; i < TextColumns * TextRows; i++) {
        bool field = i >= 24 * TextColumns + 75;
        if (!field) {
            ASSERT_EQ(now[size_t(i)], start[size_t(i)]) << "cell " << i;
        }
    }
    // A field that reaches past the screen is cut at its edge.
    StartDialogScript("key END\ntype k\nkey ENTER");
    EXPECT_EQ(EditTextField(78, 90, 3, "ij"), "ijk");
    EXPECT_EQ(TextRowChars(3, 78, 80), "ijk");
}

TEST_F(TextDialogReviewTest, InputBoxAtTheEdgesOfItsArea) {
    std::vector<uint16_t> start = TextScreenCopy();
    // An area too narrow for a field returns the initial text at once.
    StartDialogScript("");
    SetTextDialogArea(0, 10, 8, 15);
    SaveTextScreenArea();
    EXPECT_EQ(TextInputBox(SearchBoxColours, " T ", "p", "keep"), "keep");
    RestoreTextScreenArea();
    EXPECT_EQ(TextScreenCopy(), start);

    // A shadowed input box in the bottom right corner: the shadow is cut at
    // the screen's edges and everything comes back.
    TextDialogShadow = true;
    StartDialogScript("type 42\nkey ENTER");
    SetTextDialogArea(61, 19, 80, 25);
    SaveTextScreenArea();
    TextFieldFilter = 1;
    EXPECT_EQ(TextInputBox(AlertBoxColours, " Tag ", "Number:", ""), "42");
    EXPECT_EQ(TextRowChars(23, 66, 67), "42");
    // Sizes changed before the restore: the saved rectangle is what comes back.
    TextDialogShadowWidth = 9;
    TextDialogShadowHeight = 4;
    RestoreTextScreenArea();
    ResetTextDialogStyle();
    EXPECT_EQ(TextScreenCopy(), start);
}

TEST_F(TextDialogReviewTest, ScreenshotsOfTheTextBoxes) {
    for (int i = 0; i < TextColumns * TextRows; i++) {
        TextCells[i] = uint16_t(0x1700 | 0xB0);
    }
    std::string box = ShotPath("text_message_box.png");
    StartDialogScript("wait 50\nkey RIGHT\nshot " + box + "\nkey ENTER");
    TextDialogShadow = true;
    SetTextDialogArea(0, 8, 44, 16);
    SaveTextScreenArea();
    EXPECT_EQ(TextMessageBox(AlertBoxColours, " Exit ", " |Leave the setup program?|-| ",
                             "Yes|No|Cancel"),
              2);
    RestoreTextScreenArea();
    ExpectShot(box, 640, 400);

    std::string input = ShotPath("text_input_box.png");
    StartDialogScript("wait 50\ntype E1M1\nshot " + input + "\nkey ENTER");
    SetTextDialogArea(0, 8, 40, 14);
    SaveTextScreenArea();
    EXPECT_EQ(TextInputBox(SearchBoxColours, " Search ", "Find the text:", ""), "E1M1");
    RestoreTextScreenArea();
    ResetTextDialogStyle();
    ExpectShot(input, 640, 400);
}

} // namespace
