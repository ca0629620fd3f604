/*
 * Drives the save-under stack, dialog frames, message and question boxes, popups and map overlay
 * text on a 640x480 screen and checks the resulting pixels. The boxes wait for input, so a script
 * is loaded with StartDialogScript before the box is called. RequestBackgroundSave raises
 * SaveBackgroundFlag, the next box drawn pushes what it covers onto SavedRegionStack, and
 * RestoreBackground pops it again, so requests, boxes and restores have to pair up. Many tests
 * copy the whole screen first and expect exactly that copy at the end.
 */
#include "ui/message_boxes.h"

#include "dialog_test_support.h"
#include "level/editor_pictures.h"
#include "level/kaldo_ini.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound_unit.h"
#include "platform/speaker.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class GraphicsBoxTest : public GraphicsBoxMachine {};

TEST_F(GraphicsBoxTest, RegionStrips) {
    struct Case {
        int x1, y1, x2, y2;
        int strips, strip_height;
        // Needs 32 bits: the last case comes to 80 * 4 * 205 + 6 = 65606. The products are bytes
        // per plane row, times 4 planes, times rows; 300 pixels take 38 bytes a row because 300 /
        // 8 is rounded up.
        uint32_t last_size;
    } cases[] = {
        {0, 0, 639, 479, 3, 160, 80 * 4 * 160 + 6},
        {10, 10, 309, 209, 1, 200, 38 * 4 * 200 + 6},
        // 65600 pixel pairs: two strips, the second takes the row left over.
        {0, 0, 639, 204, 2, 102, 80 * 4 * 103 + 6},
        // One strip of more than 65535 bytes.
        {0, 0, 638, 204, 1, 205, 80 * 4 * 205 + 6},
    };
    for (const Case& c : cases) {
        SaveScreenRegion(c.x1, c.y1, c.x2, c.y2);
        const SavedRegion* region = SavedRegionStack.back();
        EXPECT_EQ(region->StripCount, c.strips) << c.y2;
        // The height shared by the strips before the last: 205 rows over two strips give 102, and
        // the last strip holds 103, which shows only in its size.
        EXPECT_EQ(region->StripHeight, c.strip_height) << c.y2;
        EXPECT_EQ(region->StripSizes[c.strips - 1], c.last_size) << c.y2;
        DropScreenRegion();
    }
    EXPECT_EQ(SavedRegionStack.size(), 0u);
}

TEST_F(GraphicsBoxTest, RegionComesBackWhereItWasTaken) {
    // Saved under a viewport, put back under another.
    SetGraphViewport(100, 50, 400, 300, true);
    // Relative to the viewport origin (100, 50), so the screen area is x 80-219 and y 50-149. The
    // left edge lies outside the viewport and must be saved all the same.
    SaveScreenRegion(-20, 0, 119, 99);
    SetGraphViewport(0, 0, 639, 479, true);
    SetGraphFillColour(4);
    GraphBar(0, 0, 639, 479);
    // A third origin, so a restore that used the current viewport instead of the saved place would
    // land elsewhere.
    SetGraphViewport(300, 300, 639, 479, true);
    RestoreBackground();
    SetGraphViewport(0, 0, 639, 479, true);
    int wrong = 0;
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            bool inside = x >= 80 && x <= 219 && y >= 50 && y <= 149;
            // Mismatches are counted so that a broken restore gives one failure, not up to 307200.
            wrong += GraphPixel(x, y) != (inside ? BusyColour(x, y) : 4);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(SaveBackgroundFlag);
}

TEST_F(GraphicsBoxTest, EmptyStackRestoresNothing) {
    std::vector<uint8_t> start = GraphScreenCopy();
    RequestBackgroundSave();
    // Nothing was drawn after the request, so there is no region to pop. The pending request must
    // still be dropped, or the next dialog would save a background nobody asked for.
    RestoreBackground();
    EXPECT_FALSE(SaveBackgroundFlag);
    RequestBackgroundSave();
    DropScreenRegion();
    EXPECT_FALSE(SaveBackgroundFlag);
    EXPECT_EQ(GraphScreenCopy(), start);
}

TEST_F(GraphicsBoxTest, WholeScreenRoundTrip) {
    std::vector<uint8_t> start = GraphScreenCopy();
    SaveWholeScreen();
    EXPECT_EQ(WholeScreenStrips.StripCount, 3);
    EXPECT_EQ(WholeScreenStrips.StripHeight, 160);
    // The graphics mode is closed and opened again, so the picture can only come back from the
    // saved strips. Restoring also uses them up, which leaves StripCount at 0.
    CloseGraph();
    OpenGraph();
    RestoreWholeScreen();
    EXPECT_EQ(GraphScreenCopy(), start);
    EXPECT_EQ(WholeScreenStrips.StripCount, 0);
}

TEST_F(GraphicsBoxTest, NestedDialogsRestoreInReverseOrder) {
    std::vector<uint8_t> start = GraphScreenCopy();
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    RequestBackgroundSave();
    DrawDialogFrame("Outer", 300, 200, false, x1, y1, x2, y2);
    std::vector<uint8_t> outer = GraphScreenCopy();
    EXPECT_NE(outer, start);
    x1 = 20;
    y1 = 30;
    RequestBackgroundSave();
    // With the flag true, x1 and y1 go in as offsets from the map window's corner (124, 54) and
    // come back as screen coordinates: 124 + 20 = 144 and 54 + 30 = 84. With false the frame is
    // centred.
    DrawDialogFrame("Inner", 200, 100, true, x1, y1, x2, y2);
    EXPECT_EQ(x1, 144);
    EXPECT_EQ(y1, 84);
    EXPECT_EQ(SavedRegionStack.size(), 2u);
    RestoreBackground();
    EXPECT_EQ(GraphScreenCopy(), outer);
    RestoreBackground();
    EXPECT_EQ(GraphScreenCopy(), start);

    // The same with the boxes themselves: an error reported over a question.
    StartDialogScript("key ENTER\nkey ESC");
    RequestBackgroundSave();
    // Takes the ENTER of the script and leaves its box on the screen; the ESC is left for
    // ReportError.
    EXPECT_TRUE(AskQuestion("Warning!", "Overwrite the file?", "No", "Yes", true, 10, 10));
    std::vector<uint8_t> question = GraphScreenCopy();
    // Saves and restores its own background without a request here, so the question's region is
    // still on top of the stack for the RestoreBackground below.
    ReportError("Error", "The disk is full.", " OK ");
    EXPECT_EQ(GraphScreenCopy(), question);
    RestoreBackground();
    EXPECT_EQ(GraphScreenCopy(), start);
}

TEST_F(GraphicsBoxTest, DialogFrameLooks) {
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The centre is (379, 264), so a 200x100 frame runs from 379 - 100 = 279 and 264 - 50 = 214.
    // Both far corners are inclusive, and the black edge lies one pixel outside them.
    DrawDialogFrame("Title", 200, 100, false, x1, y1, x2, y2);
    // Centred on the map window (124, 54)-(634, 474).
    EXPECT_EQ(x1, 279);
    EXPECT_EQ(y1, 214);
    EXPECT_EQ(x2, 479);
    EXPECT_EQ(y2, 314);
    EXPECT_EQ(GraphPixel(x1 - 1, y1 - 1), 0); // the black edge
    EXPECT_EQ(GraphPixel(x2 + 1, y2 + 1), 0);
    EXPECT_EQ(GraphPixel(x1, y1), 15);        // raised: white top left
    EXPECT_EQ(GraphPixel(x2, y2), 8);         // dark grey bottom right
    // Sunken means the raised colours swapped: dark at the top left, white at the bottom right.
    // The bar runs from (x1 + 3, y1 + 3) to (x2 - 3, y1 + 21).
    EXPECT_EQ(GraphPixel(x1 + 3, y1 + 3), 8); // the sunken title bar
    EXPECT_EQ(GraphPixel(x2 - 3, y1 + 21), 15);
    EXPECT_EQ(GraphPixel(x1 + 10, y2 - 10), 7); // light grey inside
}

TEST_F(GraphicsBoxTest, ReportErrorGeometryAndScreen) {
    std::vector<uint8_t> start = GraphScreenCopy();
    const std::string title = "Error Saving File!";
    const std::string line1 = "An I/O error occurred when";
    const std::string line2 = "saving the file to disk.";
    const std::string label = " Dagnabbit! ";
    int text_width =
        std::max({GlyphTextWidth(title), GlyphTextWidth(line1), GlyphTextWidth(line2)});
    int width = text_width + 30;
    // 14 pixels for each of the two lines plus fixed space above and below: 30 + 28 + 45 = 103,
    // which puts the box on y 213-316.
    int height = 30 + 14 * 2 + 45;
    int x1 = (124 + 634) / 2 - width / 2;
    int y1 = (54 + 474) / 2 - height / 2;
    int x2 = x1 + width;
    int y2 = y1 + height;
    int centre = (x1 + x2) / 2;
    // The button is the label's width plus 8 pixels on either side, centred in the box.
    int button_x1 = centre - GlyphTextWidth(label) / 2 - 8;
    int button_x2 = centre + GlyphTextWidth(label) / 2 + 8;

    // The box stays on the screen after ENTER ends it.
    StartDialogScript("key ENTER");
    // ShowMessageBox leaves its box standing, so the caller asks for the save and restores
    // afterwards.
    RequestBackgroundSave();
    ShowMessageBox(title, line1 + "|" + line2, label);
    EXPECT_EQ(GraphPixel(x1 - 1, y1 - 1), 0);
    EXPECT_EQ(GraphPixel(x2 + 1, y2 + 1), 0);
    EXPECT_EQ(GraphPixel(x1, y1), 15);
    EXPECT_EQ(GraphPixel(x2, y2), 8);
    // The button: raised on (button_x1, y2 - 30)-(button_x2, y2 - 10) with its outline.
    EXPECT_EQ(GraphPixel(button_x1, y2 - 30), 15);
    EXPECT_EQ(GraphPixel(button_x2, y2 - 10), 8);
    EXPECT_EQ(GraphPixel(button_x1 - 1, y2 - 31), 8);
    EXPECT_EQ(GraphPixel(button_x2 + 1, y2 - 9), 0);
    EXPECT_EQ(GraphPixel(button_x1 - 2, y2 - 32), 7);
    RestoreBackground();
    EXPECT_EQ(GraphScreenCopy(), start);

    // ReportError puts the screen back by itself.
    StartDialogScript("key ESC");
    ReportError(title, line1 + "|" + line2, label);
    EXPECT_EQ(GraphScreenCopy(), start);

    // A click beside the button does nothing; one on it ends the box.
    StartDialogScript(ClickAt(button_x1 - 5, y2 - 20) + "\n" + ClickAt(button_x1 + 3, y2 - 20));
    ReportError(title, line1 + "|" + line2, label);
    FinishDialogScript();
    EXPECT_TRUE(HeadlessScriptDone());
    EXPECT_EQ(GraphScreenCopy(), start);
}

TEST_F(GraphicsBoxTest, MessageWindowLines) {
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    DrawMessageWindow("T", "One line", 30, false, x1, y1, x2, y2);
    // One line gives 30 + 14 + 45 = 89, the same sum as for the two-line error box.
    EXPECT_EQ(y2 - y1, 89);
    // A bar at the end opens no further line, while an empty line between two bars is kept.
    EXPECT_EQ(MessageLines("a|b|"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(MessageLines("a||b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(MessageLines("single"), (std::vector<std::string>{"single"}));
    EXPECT_TRUE(MessageLines("").empty());
}

// The question box of the unsaved-level warning, centred.
struct QuestionGeometry {
    int x1, y1, x2, y2;
    Rect yes, no;
};

// Works out the box and button positions independently of the drawing code, for a two-line
// message. The label of the no button is passed without its '>' mark; beside stands for that mark.
QuestionGeometry WarningGeometry(const std::string& no, const std::string& yes, bool beside) {
    int lines_width =
        std::max(GlyphTextWidth("The current level"), GlyphTextWidth("hasn't been saved."));
    // The box must hold the wider of the text and the button row. The 52 is 16 pixels of padding
    // for each of the two buttons plus the gap of 20 between them.
    int width = std::max(lines_width, GlyphTextWidth(no) + GlyphTextWidth(yes) + 52) + 30;
    int height = 14 * 2 + 80;
    QuestionGeometry g;
    g.x1 = (124 + 634) / 2 - width / 2;
    g.y1 = (54 + 474) / 2 - height / 2;
    g.x2 = g.x1 + width;
    g.y2 = g.y1 + height;
    // The yes button is anchored to the right edge, 15 pixels in, and the no button is placed from
    // it or from the left edge. Both share the rows y2 - 30 to y2 - 10.
    MakeRect(g.yes, uint16_t(g.x2 - 15 - GlyphTextWidth(yes) - 16), uint16_t(g.y2 - 30),
             uint16_t(g.x2 - 15), uint16_t(g.y2 - 10));
    if (beside) {
        MakeRect(g.no, uint16_t(g.yes.x1 - 20 - GlyphTextWidth(no) - 16), uint16_t(g.y2 - 30),
                 uint16_t(g.yes.x1 - 20), uint16_t(g.y2 - 10));
    } else {
        MakeRect(g.no, uint16_t(g.x1 + 15), uint16_t(g.y2 - 30),
                 uint16_t(g.x1 + 15 + GlyphTextWidth(no) + 16), uint16_t(g.y2 - 10));
    }
    return g;
}

TEST_F(GraphicsBoxTest, AskQuestionAnswers) {
    std::vector<uint8_t> start = GraphScreenCopy();
    QuestionGeometry g = WarningGeometry("Cancel", "Lose the arm", false);
    // The first letter of a label answers for it in either case, ENTER means yes and ESC means no.
    // Keys that mean nothing, such as x and F1, are passed over until one does.
    struct Case {
        std::string script;
        bool answer;
    } cases[] = {
        {"key l", true},
        {"key L", true},
        {"key ENTER", true},
        {"key c", false},
        {"key C", false},
        {"key ESC", false},
        {"key x\nkey F1\nkey ENTER", true},
        {ClickAt(g.yes.x1 + 2, g.yes.y1 + 2), true},
        {ClickAt(g.no.x2 - 2, g.no.y2 - 2), false},
        {ClickAt(g.no.x2 + 5, g.no.y1 + 5) + "\nkey ESC", false},
    };
    for (const Case& c : cases) {
        StartDialogScript(c.script);
        RequestBackgroundSave();
        EXPECT_EQ(AskQuestion("Warning!", "The current level|hasn't been saved.", "Cancel",
                              "Lose the arm", false, 0, 0),
                  c.answer)
            << c.script;
        RestoreBackground();
        FinishDialogScript();
        EXPECT_EQ(GraphScreenCopy(), start) << c.script;
    }
    // The buttons stand where they should: Cancel bottom left, the yes bottom right.
    RequestBackgroundSave();
    StartDialogScript("key ESC");
    AskQuestion("Warning!", "The current level|hasn't been saved.", "Cancel", "Lose the arm", false,
                0, 0);
    EXPECT_EQ(GraphPixel(g.no.x1, g.no.y1), 15);
    EXPECT_EQ(GraphPixel(g.no.x2, g.no.y2), 8);
    EXPECT_EQ(GraphPixel(g.yes.x2, g.yes.y2), 8);
    // Without the '>' mark the no button starts 15 pixels from the box's left edge, so this is its
    // top left corner measured from the box.
    EXPECT_EQ(GraphPixel(g.x1 + 15, g.y2 - 30), 15);
    RestoreBackground();
}

TEST_F(GraphicsBoxTest, NoButtonBesideYes) {
    QuestionGeometry g = WarningGeometry("Cancel", "Save As", true);
    EXPECT_EQ(g.yes.x1 - g.no.x2, 20);
    StartDialogScript(ClickAt(g.no.x1 + 3, g.no.y1 + 3));
    RequestBackgroundSave();
    // The leading '>' moves the no button next to the yes button. It is not part of the label: the
    // width is that of "Cancel", and the letter c still answers.
    EXPECT_FALSE(AskQuestion("Warning!", "The current level|hasn't been saved.", ">Cancel",
                             "Save As", false, 0, 0));
    RestoreBackground();
    StartDialogScript("key c");
    RequestBackgroundSave();
    EXPECT_FALSE(AskQuestion("Warning!", "The current level|hasn't been saved.", ">Cancel",
                             "Save As", false, 0, 0));
    RestoreBackground();
}

TEST_F(GraphicsBoxTest, CentredPopupHandsOnItsKey) {
    std::vector<uint8_t> start = GraphScreenCopy();
    StartDialogScript("wait 50\nkey F5");
    ShowCentredPopup("Nothing selected");
    EXPECT_EQ(GraphScreenCopy(), start);
    StartDialogScript("");
    // The script is empty now, so F5 can only be the key that ended the popup, handed on as a
    // pushed event.
    EXPECT_EQ(NextEvent(), "F5");

    // A mouse move ends it too, handing nothing on.
    StartDialogScript("wait 50\nmove 10 10");
    ShowCentredPopup("Nothing selected");
    EXPECT_EQ(GraphScreenCopy(), start);
    EXPECT_EQ(PushedEvent, "");

    // So does a button, whose release is awaited.
    StartDialogScript("wait 50\ndown right\nwait 50\nup right\nwait 50");
    ShowCentredPopup("Nothing selected");
    EXPECT_EQ(MouseButtons(), 0);
    EXPECT_EQ(GraphScreenCopy(), start);
    EXPECT_EQ(PushedEvent, "");
}

TEST_F(GraphicsBoxTest, PopupAtIgnoresKeys) {
    std::vector<uint8_t> start = GraphScreenCopy();
    // The keys are swallowed and do not end the popup; the mouse move does, with the answer false.
    // A click, tried further down, answers true.
    StartDialogScript("wait 50\nkey a\nkey ENTER\nkey ESC\nwait 50\nmove 300 300\nwait 50");
    EXPECT_FALSE(ShowPopupAt("Sector 12", 200, 200));
    EXPECT_EQ(GraphScreenCopy(), start);
    FinishDialogScript();
    uint16_t word = 0;
    // The three keys must be gone from the BIOS buffer too, not left for whoever reads it next.
    EXPECT_FALSE(BiosKeyWaiting(word));

    StartDialogScript("wait 50\ndown left\nwait 50\nup left\nwait 50");
    EXPECT_TRUE(ShowPopupAt("Sector 12", 200, 200));
    EXPECT_EQ(MouseButtons(), 0);
    EXPECT_EQ(GraphScreenCopy(), start);
}

TEST_F(GraphicsBoxTest, OverlayText) {
    std::vector<uint8_t> start = GraphScreenCopy();
    MapOverlayText = "";
    DrawMapOverlayText();
    EXPECT_EQ(GraphScreenCopy(), start);
    // Blacks out the screen so that any white pixel found below belongs to the text.
    SetGraphFillColour(0);
    GraphBar(0, 0, 639, 479);
    MapOverlayText = "Click the first point|ESC ends";
    DrawMapOverlayText();
    auto row_has_white = [](int y1, int y2) {
        for (int y = y1; y <= y2; y++) {
            for (int x = 129; x < 400; x++) {
                if (GraphPixel(x, y) == 15) {
                    return true;
                }
            }
        }
        return false;
    };
    // Lines are 12 pixels apart from the top of the map window at y 54: the first on 54-65, the
    // second on 66-77, and nothing from 80 on.
    EXPECT_TRUE(row_has_white(54, 65));
    EXPECT_TRUE(row_has_white(66, 77));
    EXPECT_FALSE(row_has_white(80, 120));
    // The text is a global, so it is emptied to keep it out of later tests.
    MapOverlayText = "";
}

} // namespace
