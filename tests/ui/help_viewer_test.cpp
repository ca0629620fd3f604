#include "ui/help_viewer.h"

#include "dialog_test_support.h"
#include "platform/dos.h"
#include "platform/printer.h"
#include "platform/shown_screen.h"
#include "ui/help_file.h"
#include "ui/text_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The rows of the main section, as the comments number them on the page.
const char* const ViewerHelp =
    "{main|Main Topics}\n"
    "Welcome to the help.\n"                       // row 3
    "<second|Second Section> and <far|Far Away>\n" // row 4
    "\tTabbed\n"                                   // row 5
    "_Highlighted_ and @CRed@ and \\<escaped\\>\n" // row 6
    "<FILE:other.dat,osec|Other file>\n"           // row 7
    "#\n"
    "{second|Second Section}\n"
    "S1\n"
    "S2\n"
    "S3 has a needle here\n"
    "S4\n"
    "S5\n"
    "{anchor|An Anchor}\n"
    "S6\n"
    "#\n"
    "{long|Long Section}\n"
    "Line 1 <far|Far link>\n"
    "Line 2\nLine 3\nLine 4\nLine 5\nLine 6\nLine 7\nLine 8\nLine 9\nLine 10\n"
    "Line 11\nLine 12\nLine 13\nLine 14\nLine 15\nLine 16\nLine 17\nLine 18\nLine 19\n"
    "Line 20\nLine 21\nLine 22\nLine 23\nLine 24\nLine 25\nLine 26\nLine 27\nLine 28\n"
    "Line 29\nLine 30\n"
    "#\n"
    "{far|Far Away}\n"
    "Far text with needle and needle\n"
    "Box: a\xB3"
    "b\n"
    "#\n";

const char* const OtherHelp = "{ofirst|Other First}\n"
                              "O1\n"
                              "#\n"
                              "{osec|Other Second}\n"
                              "O2\n"
                              "#\n";

// The screens the user saw: a copy each time an idle call finds the screen changed.
std::vector<std::vector<uint16_t>> ScreensSeen;
uint32_t LastChangeSeen = 0;
// Page tops and section titles seen by the idle calls, in order, repeats dropped.
std::vector<int32_t> TopLinesSeen;
std::vector<std::string> TitlesSeen;

void RecordScreens() {
    if (VideoChangeCount != LastChangeSeen) {
        LastChangeSeen = VideoChangeCount;
        ScreensSeen.push_back(TextScreenCopy());
    }
    if (TopLinesSeen.empty() || TopLinesSeen.back() != HelpTopLine) {
        TopLinesSeen.push_back(HelpTopLine);
    }
    if (HelpLinesHead != nullptr && (TitlesSeen.empty() || TitlesSeen.back() != HelpSectionTitle)) {
        TitlesSeen.push_back(HelpSectionTitle);
    }
}

// The characters of a row of a recorded screen, columns x1 to x2 (1-based).
std::string RowOf(const std::vector<uint16_t>& screen, int row, int x1 = 1, int x2 = 80) {
    std::string text;
    for (int x = x1; x <= x2; x++) {
        text += char(screen[size_t((row - 1) * 80 + x - 1)] & 0xFF);
    }
    return text;
}

uint8_t AttrOf(const std::vector<uint16_t>& screen, int column, int row) {
    return uint8_t(screen[size_t((row - 1) * 80 + column - 1)] >> 8);
}

// The first recorded screen on which some row holds the text; nullptr when none.
const std::vector<uint16_t>* ScreenShowing(const std::string& text) {
    for (const std::vector<uint16_t>& screen : ScreensSeen) {
        for (int row = 1; row <= 25; row++) {
            if (RowOf(screen, row).find(text) != std::string::npos) {
                return &screen;
            }
        }
    }
    return nullptr;
}

// Script lines that move to text cell (column, row) and the mouse there.
std::string MoveToCell(int column, int row) {
    return "move " + std::to_string((column - 1) * 8 + 3) + " " +
           std::to_string((row - 1) * 16 + 6) + "\n";
}
// Script lines that click text cell (column, row). The move comes first on
// its own: a button that goes down in the same step as a move can be missed
// by the event reader, which reads the buttons and the position one after
// the other.
std::string ClickCell(int column, int row) {
    return MoveToCell(column, row) + "wait 30\nclick " + std::to_string((column - 1) * 8 + 3) +
           " " + std::to_string((row - 1) * 16 + 6) + "\n";
}

int ClicksSounded() {
    int count = 0;
    for (const SpeakerTone& tone : SpeakerTones) {
        count += tone.hertz == 2000 ? 1 : 0;
    }
    return count;
}

std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HelpViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kaldo_help_viewer_XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root + "/c/kaldo");
        Write("help.dat", ViewerHelp);
        Write("other.dat", OtherHelp);
        setenv("KALDO_DRIVES", ("C=" + root + "/c").c_str(), 1);
        unsetenv("KALDO_PRINTER");
        InitDos();
        InitPrinterPort();
        StartDialogMachine(false);
        InitTextDialogUnit();
        InitHelpUnit();
        SetHelpFile("C:\\KALDO\\help.dat");
        SetHelpTitle("Kaldo Help");
        ScreensSeen.clear();
        TopLinesSeen.clear();
        TitlesSeen.clear();
        LastChangeSeen = VideoChangeCount;
        SetIdleHook(RecordScreens);
        // The callers put the mouse on the text screen and show it.
        SetMousePosition(40, 12);
        ShowMouse();
    }
    void TearDown() override {
        CloseHelpFile();
        FreeHelpLines();
        FreeHelpHistory();
        ResetIdleHook();
        CloseBackend();
        unsetenv("KALDO_DRIVES");
        unsetenv("KALDO_PRINTER");
        InitDos();
        InitPrinterPort();
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root + "/c/kaldo/" + name, std::ios::binary) << text;
    }
    // Runs the script to its end; every key it typed was taken.
    void ExpectScriptUsed() {
        FinishDialogScript();
        EXPECT_TRUE(HeadlessScriptDone());
        uint16_t word = 0;
        EXPECT_FALSE(BiosKeyWaiting(word)) << "a key of the script was left untaken";
    }
    std::string Shot(const std::string& name) {
        return "shot " + std::string(KALDO_BUILD_DIR) + "/help_viewer_" + name + ".png\n";
    }
    std::string root;
};

TEST_F(HelpViewerTest, ScreenLayoutMarkupAndLinks) {
    InitHelpScreen("");
    EXPECT_EQ(TextRowChars(1, 1, 12), " Kaldo Help ");
    EXPECT_EQ(TextCellAttr(1, 1), 0x1F);
    EXPECT_EQ(TextCellAttr(80, 1), 0x1F);
    // The section title is centred on its bar: (80 - 11) div 2 = column 34.
    EXPECT_EQ(TextRowChars(2, 33, 46), " Main Topics  ");
    EXPECT_EQ(TextCellAttr(34, 2), 0x3B);
    EXPECT_EQ(TextCellAttr(1, 2), 0x3B);

    EXPECT_EQ(TextRowChars(3, 1, 22), " Welcome to the help. ");
    EXPECT_EQ(TextCellAttr(2, 3), 0x0F);
    // Links in light green, the text between them white.
    EXPECT_EQ(TextRowChars(4, 2, 28), "Second Section and Far Away");
    EXPECT_EQ(TextCellAttr(2, 4), 0x0A);
    EXPECT_EQ(TextCellAttr(15, 4), 0x0A);
    EXPECT_EQ(TextCellAttr(16, 4), 0x0F);
    EXPECT_EQ(TextCellAttr(21, 4), 0x0A);
    // A tab at column 2 runs to the stop at column 7.
    EXPECT_EQ(TextRowChars(5, 1, 13), "      Tabbed ");
    // Highlight in yellow, a colour run in its colour, escapes as the characters.
    EXPECT_EQ(TextRowChars(6, 2, 35), "Highlighted and Red and <escaped> ");
    EXPECT_EQ(TextCellAttr(2, 6), 0x0E);
    EXPECT_EQ(TextCellAttr(12, 6), 0x0E);
    EXPECT_EQ(TextCellAttr(13, 6), 0x0F);
    EXPECT_EQ(TextCellAttr(18, 6), 0x0C);
    EXPECT_EQ(TextCellAttr(20, 6), 0x0C);
    EXPECT_EQ(TextCellAttr(21, 6), 0x0F);

    ASSERT_EQ(LinkAreaCount, 3);
    struct Expected {
        const char* target;
        uint16_t x1, x2, y;
    } links[] = {{"second", 2, 15, 4}, {"far", 21, 28, 4}, {"FILE:other.dat,osec", 2, 11, 7}};
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(LinkAreas[i].Used);
        EXPECT_EQ(LinkAreas[i].Target, links[i].target);
        EXPECT_EQ(LinkAreas[i].Bounds.x1, links[i].x1) << links[i].target;
        EXPECT_EQ(LinkAreas[i].Bounds.x2, links[i].x2) << links[i].target;
        EXPECT_EQ(LinkAreas[i].Bounds.y1, links[i].y) << links[i].target;
    }

    // The button bar: disabled history buttons in brown, the others in yellow.
    EXPECT_EQ(TextRowChars(25, 2, 6), "[\x11\xCD\xCD]");
    EXPECT_EQ(TextRowChars(25, 16, 22), "[Index]");
    EXPECT_EQ(TextRowChars(25, 24, 31), "[Search]");
    EXPECT_EQ(TextRowChars(25, 36, 42), "[Print]");
    EXPECT_EQ(TextRowChars(25, 45, 50), "[Help]");
    EXPECT_EQ(TextRowChars(25, 74, 79), "[Done]");
    EXPECT_EQ(TextCellAttr(2, 25), 0x1F);
    EXPECT_EQ(TextCellAttr(3, 25), 0x16);
    EXPECT_EQ(TextCellAttr(9, 25), 0x16);
    EXPECT_EQ(TextCellAttr(17, 25), 0x1E);
    EXPECT_FALSE(HelpBackButton.Enabled);
    EXPECT_TRUE(HelpDoneButton.Enabled);
    // Five lines on a page of 22: the whole section shows.
    EXPECT_EQ(TextRowChars(25, 65, 70), "100%  ");

    // A line longer than the page stops at column 79.
    DrawHelpLine(std::string(90, 'x'), 22);
    EXPECT_EQ(TextRowChars(24, 79, 80), "x ");
    std::string shot = std::string(KALDO_BUILD_DIR) + "/help_viewer_layout.png";
    EXPECT_TRUE(SaveScreenShot(shot));

    CloseHelp();
    EXPECT_EQ(TextRowChars(1), std::string(80, ' '));
    EXPECT_EQ(HelpHistoryHead, nullptr);
    EXPECT_EQ(HelpLinesHead, nullptr);
}

TEST_F(HelpViewerTest, PageMovementOfALongSection) {
    InitHelpScreen("long");
    EXPECT_EQ(TextRowChars(25, 65, 68), "73% ");
    EXPECT_EQ(TextRowChars(24, 2, 8), "Line 22");

    HelpPageDown();
    EXPECT_EQ(HelpTopLine, 23);
    EXPECT_EQ(TextRowChars(3, 2, 8), "Line 23");
    EXPECT_EQ(TextRowChars(10, 2, 8), "Line 30");
    EXPECT_EQ(TextRowChars(11), std::string(80, ' '));
    EXPECT_EQ(TextRowChars(25, 65, 70), "100%  ");

    HelpHome();
    EXPECT_EQ(TextRowChars(3, 2, 7), "Line 1");
    int clicks = ClicksSounded();
    // At the top, up, page up and home are refused with a click each.
    HelpLineUp();
    HelpPageUp();
    HelpHome();
    EXPECT_EQ(ClicksSounded(), clicks + 3);
    EXPECT_EQ(HelpTopLine, 1);

    HelpEnd();
    EXPECT_EQ(HelpTopLine, 9);
    EXPECT_EQ(TextRowChars(3, 2, 7), "Line 9");
    EXPECT_EQ(TextRowChars(24, 2, 8), "Line 30");
    clicks = ClicksSounded();
    HelpLineDown();
    HelpEnd();
    EXPECT_EQ(ClicksSounded(), clicks + 2);

    HelpPageUp();
    EXPECT_EQ(HelpTopLine, 1) << "page up stops at the first line";

    // One line down: the rows scroll, the new last line comes in, and the
    // link that stood on the first row is gone with it.
    ASSERT_EQ(LinkAreaCount, 1);
    HelpLineDown();
    EXPECT_EQ(HelpTopLine, 2);
    EXPECT_EQ(TextRowChars(3, 2, 7), "Line 2");
    EXPECT_EQ(TextRowChars(23, 2, 8), "Line 22");
    EXPECT_EQ(TextRowChars(24, 2, 8), "Line 23");
    EXPECT_EQ(LinkAreaCount, 0);
    HelpLineUp();
    EXPECT_EQ(TextRowChars(3, 2, 17), "Line 1 Far link ");
    EXPECT_EQ(TextCellAttr(9, 3), 0x0A);
    EXPECT_EQ(TextRowChars(24, 2, 8), "Line 22");
    // Scrolling back down brings no link back onto the first row.
    ASSERT_EQ(LinkAreaCount, 1);
    EXPECT_EQ(LinkAreas[0].Bounds.y1, 3) << "drawn again on the first row";
    CloseHelp();
}

TEST_F(HelpViewerTest, ShortSectionRefusesEveryDownwardMove) {
    InitHelpScreen("second");
    EXPECT_EQ(TextRowChars(25, 65, 70), "100%  ");
    int clicks = ClicksSounded();
    HelpLineDown();
    HelpPageDown();
    HelpEnd();
    EXPECT_EQ(ClicksSounded(), clicks + 3);
    EXPECT_EQ(HelpTopLine, 1);

    // An anchor opens its section with the anchor's line on the first row.
    CloseHelp();
    InitHelpScreen("anchor");
    EXPECT_EQ(TextRowChars(3, 2, 3), "S6");
    EXPECT_EQ(TextRowChars(2, 33, 46), "Second Section");
    CloseHelp();
}

TEST_F(HelpViewerTest, LinksHistoryButtonsAndDone) {
    StartDialogScript("wait 100\n" + ClickCell(24, 4) + "wait 100\n" + Shot("far") +
                      "key LEFT\nwait 100\nkey RIGHT\nwait 100\n" + ClickCell(3, 25) +
                      "wait 100\n" + Shot("back") + ClickCell(5, 7) + "wait 100\n" +
                      ClickCell(75, 25) + "wait 100\n");
    ShowHelp("");
    ExpectScriptUsed();
    EXPECT_EQ(TitlesSeen, (std::vector<std::string>{"Main Topics", "Far Away", "Main Topics",
                                                    "Far Away", "Main Topics", "Other Second"}));
    // The pressed link showed in light grey until the button came up.
    bool pressed = false;
    for (const std::vector<uint16_t>& screen : ScreensSeen) {
        pressed =
            pressed || (RowOf(screen, 4, 21, 28) == "Far Away" && AttrOf(screen, 21, 4) == 0x07);
    }
    EXPECT_TRUE(pressed);
    // The viewer cleared the screen when it closed.
    EXPECT_EQ(TextRowChars(25), std::string(80, ' '));
    EXPECT_EQ(HelpHistoryHead, nullptr);
}

TEST_F(HelpViewerTest, BackButtonEnablesAndArrowKeysWalkTheHistory) {
    InitHelpScreen("");
    ASSERT_TRUE(FollowHelpLink("second"));
    ShowHelpPage();
    EXPECT_TRUE(HelpBackButton.Enabled);
    EXPECT_EQ(TextCellAttr(3, 25), 0x1E);
    EXPECT_FALSE(HelpForwardButton.Enabled);
    StartDialogScript("key LEFT\nkey ALT-X\n");
    RunHelpLoop();
    EXPECT_EQ(HelpSectionTitle, "Main Topics");
    EXPECT_FALSE(HelpBackButton.Enabled);
    EXPECT_TRUE(HelpForwardButton.Enabled);
    EXPECT_EQ(TextCellAttr(9, 25), 0x1E);
    int clicks = ClicksSounded();
    StartDialogScript("key LEFT\nkey RIGHT\nkey RIGHT\nkey ALT-X\n");
    RunHelpLoop();
    EXPECT_EQ(ClicksSounded(), clicks + 2) << "nothing before the first place or after the last";
    EXPECT_EQ(HelpSectionTitle, "Second Section");
    CloseHelp();
}

TEST_F(HelpViewerTest, HoldingTheRightButtonScrollsToTheEnd) {
    InitHelpScreen("long");
    int clicks = ClicksSounded();
    // Held in the lower half for a second: a line every 40 ms down to line 9,
    // where the last line stands on the last row, and a click for each step after.
    StartDialogScript(MoveToCell(40, 20) + "wait 50\ndown right\nwait 1000\nup right\nwait 50\n" +
                      "key ALT-X\n");
    RunHelpLoop();
    ExpectScriptUsed();
    EXPECT_EQ(HelpTopLine, 9);
    EXPECT_EQ(TextRowChars(24, 2, 8), "Line 30");
    EXPECT_GE(ClicksSounded(), clicks + 10);
    EXPECT_LE(ClicksSounded(), clicks + 20);
    // Held in the upper half for 200 ms: about five lines back up.
    StartDialogScript(MoveToCell(40, 5) + "wait 50\ndown right\nwait 200\nup right\nwait 50\n" +
                      "key ALT-X\n");
    RunHelpLoop();
    ExpectScriptUsed();
    EXPECT_GE(HelpTopLine, 2);
    EXPECT_LE(HelpTopLine, 6);
    EXPECT_EQ(TextRowChars(3, 2, 8), "Line " + std::to_string(HelpTopLine) + " ");
    CloseHelp();
}

TEST_F(HelpViewerTest, QuitQuestion) {
    int clicks = ClicksSounded();
    StartDialogScript("key ESC\nwait 50\n" + Shot("quit") +
                      "key RIGHT\nkey ENTER\nwait 50\nkey F10\nwait 50\nkey ENTER\n");
    ShowHelp("");
    ExpectScriptUsed();
    const std::vector<uint16_t>* box = ScreenShowing("Really quit help?");
    ASSERT_NE(box, nullptr);
    // The box is 30 wide, centred, on rows 10 to 13 with its title on the frame.
    EXPECT_NE(RowOf(*box, 10, 26, 55).find(" Exit "), std::string::npos);
    EXPECT_EQ(AttrOf(*box, 26, 11) >> 4, 4);
    EXPECT_EQ(ClicksSounded(), clicks);
}

TEST_F(HelpViewerTest, HelpOnHelpBoxes) {
    StartDialogScript("wait 50\nkey F1\nwait 50\n" + Shot("onhelp1") + "key A\nwait 50\n" +
                      Shot("onhelp2") + ClickCell(5, 5) + "wait 50\n" + Shot("onhelp3") +
                      "key SPACE\nwait 50\n" + ClickCell(46, 25) +
                      "wait 50\nkey ESC\nkey ESC\n"
                      "key ESC\nwait 50\nkey ALT-X\n");
    ShowHelp("");
    ExpectScriptUsed();
    const std::vector<uint16_t>* links = ScreenShowing("LINKS:");
    ASSERT_NE(links, nullptr);
    EXPECT_NE(RowOf(*links, 7).find(" Help "), std::string::npos);
    EXPECT_NE(RowOf(*links, 12).find("The linked areas are shown in green."), std::string::npos);
    EXPECT_EQ(AttrOf(*links, 40, 8) >> 4, 2);
    const std::vector<uint16_t>* movement = ScreenShowing("MOVEMENT:");
    ASSERT_NE(movement, nullptr);
    EXPECT_NE(RowOf(*movement, 12).find("\x18           Move up one line"), std::string::npos);
    const std::vector<uint16_t>* commands = ScreenShowing("COMMANDS:");
    ASSERT_NE(commands, nullptr);
    EXPECT_NE(RowOf(*commands, 15).find("Esc         Quit help"), std::string::npos);
    // The Help button showed them a second time; the three ESCs closed them.
    int shown = 0;
    bool before = false;
    for (const std::vector<uint16_t>& screen : ScreensSeen) {
        bool now = RowOf(screen, 8).find("LINKS:") != std::string::npos;
        shown += now && !before ? 1 : 0;
        before = now;
    }
    EXPECT_EQ(shown, 2);
}

TEST_F(HelpViewerTest, LinkIndexPicksByClickAndClosesOutside) {
    StartDialogScript("wait 50\nkey F5\nwait 50\n" + Shot("index") + "key UP\nkey DOWN\n" +
                      ClickCell(30, 8) + "wait 50\nkey F5\nwait 50\n" + ClickCell(30, 7) +
                      "wait 50\nkey F5\nwait 50\n" + ClickCell(30, 6) + ClickCell(30, 12) +
                      "wait 50\n" + ClickCell(5, 5) +
                      "wait 50\nkey F5\nwait 50\nkey ESC\nwait 50\n" + "key ALT-X\n");
    int clicks = ClicksSounded();
    ShowHelp("");
    ExpectScriptUsed();
    const std::vector<uint16_t>* index = ScreenShowing("Link Index");
    ASSERT_NE(index, nullptr);
    // Sorted by title; five entries, each padded to 40 in the box's list.
    EXPECT_EQ(RowOf(*index, 7, 21, 60), "An Anchor" + std::string(31, ' '));
    EXPECT_EQ(RowOf(*index, 8, 21, 28), "Far Away");
    EXPECT_EQ(RowOf(*index, 9, 21, 32), "Long Section");
    EXPECT_EQ(RowOf(*index, 10, 21, 31), "Main Topics");
    EXPECT_EQ(RowOf(*index, 11, 21, 34), "Second Section");
    EXPECT_EQ(AttrOf(*index, 30, 7), 0x1B);
    // Five entries: UP and DOWN, and the click on row 12 below them, click.
    EXPECT_EQ(ClicksSounded(), clicks + 3);
    EXPECT_EQ(TitlesSeen, (std::vector<std::string>{"Main Topics", "Far Away", "Second Section"}));
}

TEST_F(HelpViewerTest, LinkIndexScrollsThroughManyEntries) {
    std::string many;
    for (int i = 1; i <= 12; i++) {
        std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        many += "{s" + n + "|Title " + n + "}\nText " + n + "\n#\n";
    }
    Write("many.dat", many);
    SetHelpFile("C:\\KALDO\\many.dat");
    InitHelpScreen("");
    int clicks = ClicksSounded();
    StartDialogScript("key DOWN\nkey DOWN\nkey DOWN\nwait 50\n" + ClickCell(30, 7) + "wait 50\n");
    ShowLinkIndex();
    EXPECT_EQ(ClicksSounded(), clicks + 1) << "the third DOWN finds no entry below";
    EXPECT_EQ(HelpSectionTitle, "Title 03");
    const std::vector<uint16_t>* scrolled = ScreenShowing("Title 12");
    ASSERT_NE(scrolled, nullptr);
    EXPECT_EQ(RowOf(*scrolled, 7, 21, 28), "Title 03");
    EXPECT_EQ(RowOf(*scrolled, 16, 21, 28), "Title 12");
    CloseHelp();
}

TEST_F(HelpViewerTest, MarkupStrippedForSearching) {
    struct Case {
        const char* line;
        const char* stripped;
    } cases[] = {
        {"<far|Far Away> end", "Far Away end"},
        {"@CRed@ \\_x\\_ _hi_", "Red _x_ hi"},
        {"\tTab", "     Tab"},
        {"ab\tc", "ab   c"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripHelpMarkup(c.line), c.stripped) << c.line;
    }
    struct Find {
        const char* text;
        const char* line;
        int column;
    } finds[] = {
        {"needle", "Far text with needle and needle", 15},
        {"NEEDLE", "a needle", 3},
        {"aab", "aaab", 2},
        {"a", "a", 1},
        {"red", "@CRed@", 1},
        {"cred", "@CRed@", 0},
        {"missing", "nothing here", 0},
        {"", "anything", 0},
    };
    for (const Find& f : finds) {
        EXPECT_EQ(FindInLine(f.text, f.line), f.column) << f.text << " in " << f.line;
    }
}

TEST_F(HelpViewerTest, SearchFindsEachLineInTurn) {
    InitHelpScreen("");
    StartDialogScript("wait 50\ntype needle\nkey ENTER\nwait 50\n" + Shot("search") +
                      "key ENTER\nwait 50\nkey ENTER\nwait 50\nkey ENTER\n");
    SearchHelpText();
    ExpectScriptUsed();
    // The first find: line S3 of the second section on the first page row,
    // "needle" highlighted from column 11.
    const std::vector<uint16_t>* first = ScreenShowing("S3 has a needle here");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RowOf(*first, 3, 2, 21), "S3 has a needle here");
    EXPECT_EQ(AttrOf(*first, 11, 3), 0x7F);
    EXPECT_EQ(AttrOf(*first, 16, 3), 0x7F);
    EXPECT_EQ(AttrOf(*first, 17, 3), 0x0F);
    // The second: the far section's line, its first "needle" only.
    const std::vector<uint16_t>* second = ScreenShowing("Far text with needle");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(AttrOf(*second, 16, 3), 0x7F);
    EXPECT_EQ(AttrOf(*second, 27, 3), 0x0F);
    // Then no more: its box, and the search ends on the last find.
    const std::vector<uint16_t>* none = ScreenShowing("Search text not found");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(RowOf(*none, 11).find("needle"), std::string::npos);
    EXPECT_EQ(HelpSectionTitle, "Far Away");
    EXPECT_EQ(HelpTopLine, 1);
    EXPECT_EQ(TextCellAttr(16, 3), 0x0F) << "the highlight is gone";
    ASSERT_NE(HelpCurrentPlace, nullptr);
    EXPECT_EQ(HelpCurrentPlace->SectionLine, 49);
    EXPECT_TRUE(HelpBackButton.Enabled);
    CloseHelp();
}

TEST_F(HelpViewerTest, SearchFindBeyondThePageEdge) {
    Write("wide.dat", "{wide|Wide}\n" + std::string(60, 'a') + "\t\t\t\t\t\tzzz\n#\n");
    SetHelpFile("C:\\KALDO\\wide.dat");
    InitHelpScreen("");
    StartDialogScript("wait 50\ntype zzz\nkey ENTER\nwait 50\nkey ESC\n");
    SearchHelpText();
    ExpectScriptUsed();
    // Found past column 79: shown at the top, nothing highlighted, nothing left over.
    EXPECT_EQ(FindInLine("zzz", HelpLinesHead->Text), 91);
    EXPECT_EQ(TextCellAttr(79, 3), 0x0F);
    EXPECT_EQ(SavedTextAreaCount, 1);
    ASSERT_NE(HelpCurrentPlace, nullptr);
    EXPECT_NE(HelpCurrentPlace->Prev, nullptr);
    CloseHelp();
}

TEST_F(HelpViewerTest, SearchCancelledLeavesThePage) {
    InitHelpScreen("long");
    HelpPageDown();
    std::vector<uint16_t> screen = TextScreenCopy();
    HelpPlace* place = HelpCurrentPlace;
    StartDialogScript("wait 50\ntype Line\nkey ESC\n");
    SearchHelpText();
    ExpectScriptUsed();
    EXPECT_EQ(TextScreenCopy(), screen);
    EXPECT_EQ(HelpCurrentPlace, place);
    EXPECT_EQ(HelpCurrentPlace->TopLine, 23) << "the place keeps where the page was";
    EXPECT_EQ(HelpCurrentPlace->Next, nullptr);
    CloseHelp();
}

TEST_F(HelpViewerTest, PrintLineText) {
    EXPECT_EQ(HelpLinePrintText("a\xB3"
                                "b"),
              "a|b");
    EXPECT_EQ(HelpLinePrintText("<far|Far> @CRed@ _u_ \\<"), "Far Red _u_ <");
    EXPECT_EQ(HelpLinePrintText("\tx"), "     x");
    EXPECT_EQ(HelpLinePrintText("\xDA\xC4\xBF\xFE\xF9\xBA\xCD\xC1\xC2\xC3\xB4\xC0\xD9"),
              "+-+o.H=',><++");
}

TEST_F(HelpViewerTest, PrintsTheSectionToThePrinter) {
    std::string printer = root + "/lpt1.txt";
    setenv("KALDO_PRINTER", printer.c_str(), 1);
    InitPrinterPort();
    InitHelpScreen("far");
    StartDialogScript("wait 50\n" + Shot("print") + "key ENTER\nwait 50\n");
    PrintHelp();
    ExpectScriptUsed();
    EXPECT_NE(ScreenShowing("Print this section only"), nullptr);
    InitPrinterPort();
    EXPECT_EQ(ReadHostFile(printer), "\n\r"
                                     "----------\n\r"
                                     " FAR AWAY\n\r"
                                     "----------\n\r"
                                     "\n\r"
                                     "Far text with needle and needle\n\r"
                                     "Box: a|b\n\r");
    EXPECT_FALSE(PrintAbort);
    CloseHelp();
}

TEST_F(HelpViewerTest, PrintsTheWholeFileWithBlankLinesKept) {
    Write("print.dat", "Before the first section\n"
                       "{one|One}\n"
                       "first\n"
                       "\n"
                       "{mark|An anchor}\n"
                       "after blank\n"
                       "#\n"
                       "{two|Two}\n"
                       "<one|link>\n"
                       "#\n");
    SetHelpFile("C:\\KALDO\\print.dat");
    std::string printer = root + "/lpt1.txt";
    setenv("KALDO_PRINTER", printer.c_str(), 1);
    InitPrinterPort();
    InitHelpScreen("");
    StartDialogScript("wait 50\nkey RIGHT\nkey ENTER\nwait 50\n");
    PrintHelp();
    ExpectScriptUsed();
    std::string section_one = "\n\r-----\n\r ONE\n\r-----\n\r\n\rfirst\n\r\n\rafter blank\n\r";
    InitPrinterPort();
    EXPECT_EQ(ReadHostFile(printer),
              section_one + "\n\r\n\r" + "\n\r-----\n\r TWO\n\r-----\n\r\n\rlink\n\r\n\r\n\r");

    // The section alone: the empty line inside it does not end the printout.
    std::filesystem::remove(printer);
    StartDialogScript("wait 50\nkey ENTER\nwait 50\n");
    PrintHelp();
    ExpectScriptUsed();
    InitPrinterPort();
    EXPECT_EQ(ReadHostFile(printer), section_one);
    CloseHelp();
}

// While the printer error box shows, the printer is made ready (the user
// put paper in), so that Retry finds it working.
std::string PrinterComingBack;

void MakePrinterReadyAtItsBox() {
    RecordScreens();
    if (!PrinterComingBack.empty() &&
        TextRowChars(11).find("An error occurred") != std::string::npos) {
        setenv("KALDO_PRINTER", PrinterComingBack.c_str(), 1);
        InitPrinterPort();
        PrinterComingBack = "";
    }
}

TEST_F(HelpViewerTest, PrinterErrorRetryAndStop) {
    InitHelpScreen("far");
    // No printer: the error tone and the box; Stop ends the printout.
    StartDialogScript("wait 50\nkey ENTER\nwait 300\n" + Shot("printer_error") +
                      "key RIGHT\nkey ENTER\nwait 50\n");
    PrintHelp();
    ExpectScriptUsed();
    EXPECT_TRUE(PrintAbort);
    const std::vector<uint16_t>* box = ScreenShowing("An error occurred writing");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(RowOf(*box, 10).find(" Printer Error "), std::string::npos);
    EXPECT_NE(RowOf(*box, 13).find("Retry"), std::string::npos);
    bool beeped = std::any_of(SpeakerTones.begin(), SpeakerTones.end(),
                              [](const SpeakerTone& tone) { return tone.hertz == 1000; });
    EXPECT_TRUE(beeped);

    // Retry once the printer is back prints the character again: nothing is lost.
    PrinterComingBack = root + "/lpt1.txt";
    std::string printer = PrinterComingBack;
    SetIdleHook(MakePrinterReadyAtItsBox);
    StartDialogScript("wait 50\nkey ENTER\nwait 300\nkey ENTER\nwait 50\n");
    PrintHelp();
    ExpectScriptUsed();
    EXPECT_FALSE(PrintAbort);
    EXPECT_TRUE(PrinterComingBack.empty()) << "the error box showed";
    InitPrinterPort();
    EXPECT_EQ(ReadHostFile(printer), "\n\r----------\n\r FAR AWAY\n\r----------\n\r\n\r"
                                     "Far text with needle and needle\n\rBox: a|b\n\r");
    CloseHelp();
}

TEST_F(HelpViewerTest, EscPausesPrintingAndStopEndsIt) {
    std::string printer = root + "/lpt1.txt";
    setenv("KALDO_PRINTER", printer.c_str(), 1);
    InitPrinterPort();
    InitHelpScreen("long");
    // ESC is typed ahead; after the first printed line it asks, and Stop ends.
    StartDialogScript("wait 50\nkey ENTER\nkey ESC\nwait 50\n" + Shot("print_paused") +
                      "key RIGHT\nkey ENTER\nwait 50\n");
    PrintHelp();
    ExpectScriptUsed();
    EXPECT_NE(ScreenShowing("Printing paused..."), nullptr);
    InitPrinterPort();
    std::string printed = ReadHostFile(printer);
    EXPECT_NE(printed.find("LONG SECTION"), std::string::npos);
    EXPECT_EQ(printed.find("Line 30"), std::string::npos);
    CloseHelp();
}

TEST_F(HelpViewerTest, MissingTopicShowsTheFirstSectionAfterItsBox) {
    StartDialogScript("wait 50\n" + Shot("link_error") + "key ENTER\nwait 50\nkey ALT-X\n");
    ShowHelp("nosuch");
    ExpectScriptUsed();
    const std::vector<uint16_t>* box = ScreenShowing("Link entry not found!");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(RowOf(*box, 1).find("Kaldo Help"), std::string::npos) << "over the viewer's screen";
    EXPECT_EQ(TitlesSeen.back(), "Main Topics");
}

} // namespace
