#include "ui/menus.h"

#include "graphics_dialog_test_support.h"
#include "platform/png_writer.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Three titles on the bar with a menu each, and a submenu opened from item 5
// of the second title's menu:
//   1 Open... F3 / 2 Save F2 (greyed) / 3 - / 4 Grid (checked) / 5 Recent > / 6 Exit Alt-X
//   submenu: 1 One / 2 Two / 3 Three / 4 Four (greyed, checked)
class MenuTest : public GraphicsDialogTest {
  protected:
    void SetUp() override {
        GraphicsDialogTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        InitMenuUnit();
        for (int i = 1; i <= 3; i++) {
            uint8_t index = 0;
            AddMenuTitle(index, MenuTitleRects[i]);
            uint8_t id = 0;
            NewMenu(id);
            AttachMenu(index, id);
            DrawRaisedFrameRect(MenuTitleRects[i]);
        }
        DrawMenuTitle(2, "File");
        DrawMenuTitle(3, "Edit");
        uint8_t sub = 0;
        NewMenu(sub);
        uint8_t item = 0;
        AddMenuItem(2, item, "Open...", "F3", true, 0);
        AddMenuItem(2, item, "Save", "F2", false, 0);
        AddMenuItem(2, item, "-", "", true, 0);
        AddMenuItem(2, item, "Grid", "", true, 0);
        SetMenuItemChecked(2, 4, true);
        AddMenuItem(2, item, "Recent", "", true, sub);
        AddMenuItem(2, item, "Exit", "Alt-X", true, 0);
        for (const char* caption : {"One", "Two", "Three", "Four"}) {
            AddMenuItem(sub, item, caption, "", true, 0);
        }
        SetMenuItemEnabled(sub, 4, false);
        SetMenuItemChecked(sub, 4, true);
        AddMenuItem(1, item, "About", "", true, 0);
        AddMenuItem(3, item, "Cut", "Ctrl-X", true, 0);
        MeasureMenu(*MenuAt(2));
        box_ = MenuBoxUnder(*MenuAt(2), MenuTitleRects[2]);
        MeasureMenu(*MenuAt(sub));
        sub_x1_ = box_.x2 - 10;
        sub_x2_ = box_.x2 + MenuAt(sub)->Width + 18;
    }
    void TearDown() override {
        FreeMenus();
        GraphicsDialogTest::TearDown();
    }

    // Runs the script: its first "down left" on title 2 starts the menu, as
    // the main loop would see it; then RunMenu follows the rest.
    std::string RunScripted(const std::string& script, uint8_t title = 2) {
        StartDialogScript(script);
        while (NextEvent() != "MLeft") {
        }
        std::string result;
        RunMenu(title, result);
        FinishDialogScript();
        return result;
    }

    Rect box_ = {};
    int sub_x1_ = 0;
    int sub_x2_ = 0;
};

// The mouse pressed on title 2 ("File") and moved to the given points in turn.
std::string PressAndMove(const std::vector<std::pair<int, int>>& points) {
    std::string script = "wait 30\nmove 50 13\ndown left\nwait 50\n";
    for (const auto& point : points) {
        script += "move " + std::to_string(point.first) + " " + std::to_string(point.second) +
                  "\nwait 50\n";
    }
    return script;
}

TEST(MenuBuilding, PlacesIdsAndRemoval) {
    InitMenuUnit();
    uint8_t index = 0;
    Rect bounds;
    MakeRect(bounds, 30, 3, 79, 23);
    AddMenuTitle(index, bounds);
    EXPECT_EQ(index, 1);
    AddMenuTitle(index, bounds);
    EXPECT_EQ(index, 2);
    uint8_t id = 0;
    NewMenu(id);
    EXPECT_EQ(id, 1);
    NewMenu(id);
    EXPECT_EQ(id, 2);
    AttachMenu(2, 1);
    EXPECT_EQ(MenuTitleByIndex(2)->Menu, MenuAt(1));
    EXPECT_EQ(MenuAt(1)->Owner, MenuTitleByIndex(2));
    AttachMenu(3, 2); // no title 3: nothing changes
    EXPECT_EQ(MenuAt(2)->Owner, nullptr);

    uint8_t item = 0;
    AddMenuItem(1, item, "Vertices", "V", true, 0);
    EXPECT_EQ(item, 1);
    AddMenuItem(1, item, "Lines", "L", true, 2);
    EXPECT_EQ(item, 2);
    EXPECT_EQ(MenuAt(1)->Items->Next->Submenu, MenuAt(2));
    AddMenuItem(9, item, "Nowhere", "", true, 0);
    EXPECT_EQ(item, 0);
    EXPECT_EQ(UnusedMenuItemId(1), 3);
    EXPECT_EQ(UnusedMenuItemId(2), 1);

    // The mode's object items go and come back with the same ids.
    RemoveLastMenuItem(1);
    EXPECT_EQ(MenuAt(1)->ItemCount, 1);
    EXPECT_EQ(UnusedMenuItemId(1), 2);
    AddMenuItem(1, item, "Sectors", "S", false, 0);
    EXPECT_EQ(item, 2);
    EXPECT_EQ(MenuItemIdAt(2, *MenuAt(1)), 2);
    EXPECT_EQ(MenuItemIdAt(3, *MenuAt(1)), 0);
    RemoveLastMenuItem(2); // empty menu: nothing
    EXPECT_EQ(MenuAt(2)->ItemCount, 0);

    ChangeMenuItem(1, 2, std::string(50, 'x'), "Shift-Ctrl-F10", true, 2);
    const MenuItem* changed = MenuAt(1)->Items->Next;
    EXPECT_EQ(changed->Caption.size(), 40u);
    EXPECT_EQ(changed->Shortcut, "Shift-Ctrl");
    EXPECT_TRUE(changed->Enabled);
    EXPECT_EQ(changed->Submenu, MenuAt(2));
    SetMenuItemChecked(1, 7, true); // no item 7: nothing
    FreeMenus();
    EXPECT_EQ(MenuList, nullptr);
    EXPECT_EQ(MenuTitleList, nullptr);
    EXPECT_EQ(MenuCount, 0);
    EXPECT_EQ(MenuTitleListCount, 0);
}

TEST(MenuBuilding, ResultTexts) {
    struct Case {
        const char* result;
        uint8_t id;
        bool is;
        uint8_t sub;
    } cases[] = {
        {"0", 0, true, 0},       {"5", 5, true, 0},   {"5|3", 5, true, 3}, {"5|3", 3, false, 3},
        {"12|4|2", 12, true, 4}, {"x|2", 0, true, 2}, {"", 0, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuResultIs(c.id, c.result), c.is) << c.result;
        EXPECT_EQ(MenuResultSubItem(c.result), c.sub) << c.result;
    }
}

TEST_F(MenuTest, WidthsAndLayout) {
    const Menu& file = *MenuAt(2);
    int widest =
        std::max({GlyphTextWidth("Open..."), GlyphTextWidth("Save"), GlyphTextWidth("-"),
                  GlyphTextWidth("Grid"), GlyphTextWidth("Recent"), GlyphTextWidth("Exit")});
    EXPECT_EQ(file.CaptionWidth, widest + 20);
    EXPECT_EQ(file.Width, file.CaptionWidth + GlyphTextWidth("Alt-X"));
    // Without any shortcut the menu is 20 pixels narrower.
    const Menu& sub = *MenuAt(4);
    EXPECT_EQ(sub.Width, sub.CaptionWidth - 20);

    // Four items under a title ending at row 25: rows 26 to 99, item 1's text
    // at row 34, its highlight rows 32 to 47, its row for the mouse 33 to 48.
    Rect title;
    MakeRect(title, 10, 5, 60, 25);
    Rect box = MenuBoxUnder(sub, title);
    EXPECT_EQ(box.y1, 26);
    EXPECT_EQ(box.y2, 99);
    EXPECT_EQ(box.x2, 10 + sub.Width + 28);
    EXPECT_EQ(MenuItemRow(box, 1), 34);
    EXPECT_EQ(MenuItemAt({20, 32}, sub, box), 0);
    EXPECT_EQ(MenuItemAt({20, 33}, sub, box), 1);
    EXPECT_EQ(MenuItemAt({20, 48}, sub, box), 1); // the shared row: the upper item wins
    EXPECT_EQ(MenuItemAt({20, 49}, sub, box), 2);
    EXPECT_EQ(MenuItemAt({box.x2, 49}, sub, box), 2);
    EXPECT_EQ(MenuItemAt({uint16_t(box.x2 + 1), 49}, sub, box), 0);
    // Item 4 is greyed; at the row it shares with item 3 item 3 still wins.
    EXPECT_EQ(MenuItemAt({20, 78}, sub, box), 3);
    EXPECT_EQ(MenuItemAt({20, 80}, sub, box), 0);

    // Separator and greyed item of the File menu are never chosen.
    EXPECT_EQ(MenuItemAt({40, uint16_t(MenuItemRow(box_, 3) + 5)}, file, box_), 0);
    EXPECT_EQ(MenuItemAt({40, uint16_t(MenuItemRow(box_, 2) + 5)}, file, box_), 0);
    EXPECT_EQ(MenuItemAt({40, uint16_t(MenuItemRow(box_, 4) + 5)}, file, box_), 4);
}

TEST_F(MenuTest, DrawnBox) {
    const Menu& file = *MenuAt(2);
    DrawMenuBox(file, box_);
    EXPECT_EQ(GraphPixel(box_.x1, box_.y1), BlackColour);
    EXPECT_EQ(GraphPixel(box_.x2, box_.y2), BlackColour);
    EXPECT_EQ(GraphPixel(box_.x1 + 1, box_.y1 + 1), WhiteColour);
    // The separator line across the box.
    int separator = MenuItemRow(box_, 3) + 6;
    EXPECT_EQ(GraphPixel(box_.x1 + 3, separator), BlackColour);
    EXPECT_EQ(GraphPixel(box_.x2 - 3, separator), BlackColour);
    // Colours in the rows of an item's caption: enabled black on white,
    // greyed light grey on white; a check mark in black.
    auto colours_in = [&](int x1, int x2, int y) {
        std::vector<int> found(16, 0);
        for (int yy = y; yy <= y + 12; yy++) {
            for (int x = x1; x <= x2; x++) {
                found[GraphPixel(x, yy)]++;
            }
        }
        return found;
    };
    std::vector<int> open =
        colours_in(box_.x1 + 15, box_.x1 + 14 + GlyphTextWidth("Open..."), MenuItemRow(box_, 1));
    EXPECT_GT(open[BlackColour], 20);
    EXPECT_EQ(open[BlackColour] + open[WhiteColour], 13 * GlyphTextWidth("Open..."));
    std::vector<int> save =
        colours_in(box_.x1 + 15, box_.x1 + 14 + GlyphTextWidth("Save"), MenuItemRow(box_, 2));
    EXPECT_GT(save[LightGreyColour], 20);
    EXPECT_EQ(save[LightGreyColour] + save[WhiteColour], 13 * GlyphTextWidth("Save"));
    int shortcut_x = box_.x1 + file.CaptionWidth + 14;
    std::vector<int> greyed_shortcut =
        colours_in(shortcut_x, shortcut_x + GlyphTextWidth("F2") - 1, MenuItemRow(box_, 2));
    EXPECT_GT(greyed_shortcut[LightGreyColour], 5);
    EXPECT_EQ(greyed_shortcut[BlackColour], 0);
    std::vector<int> check = colours_in(box_.x1 + 5, box_.x1 + 12, MenuItemRow(box_, 4));
    EXPECT_GT(check[BlackColour], 5);
    std::vector<int> arrow = colours_in(box_.x2 - 8, box_.x2 - 2, MenuItemRow(box_, 5));
    EXPECT_GT(arrow[BlackColour], 3);
    EXPECT_EQ(GraphWriteMode(), CopyWrite);
}

TEST_F(MenuTest, ChoicesByRelease) {
    int x = box_.x1 + 20;
    auto row = [&](int i) { return MenuItemRow(box_, i) + 5; };
    auto sub_row = [&](int i) { return MenuItemRow(box_, 5) - 4 + 8 + 15 * (i - 1) + 5; };
    int sub_x = sub_x2_ - 15;
    struct Case {
        std::vector<std::pair<int, int>> moves;
        std::string result;
    } cases[] = {
        {{{x, row(1)}}, "1"},
        {{{x, row(2)}}, "0"}, // greyed
        {{{x, row(3)}}, "0"}, // separator
        {{{x, row(4)}}, "4"},
        {{{x, row(5)}}, "5"}, // an item with a submenu, released on it
        {{{x, row(6)}}, "6"},
        {{{300, 300}}, "0"},             // outside the box
        {{{x, row(1)}, {100, 13}}, "0"}, // into another title with the button held
        {{{x, row(5)}, {sub_x, sub_row(3)}}, "5|3"},
        {{{x, row(5)}, {sub_x, sub_row(1)}, {sub_x, sub_row(2)}}, "5|2"},
        {{{x, row(5)}, {sub_x, sub_row(4)}}, "0"}, // greyed submenu item
        // Back from the submenu into the menu: its own items answer again.
        {{{x, row(5)}, {sub_x, sub_row(3)}, {x, row(6)}}, "6"},
        // From the submenu straight into another title.
        {{{x, row(5)}, {sub_x, sub_row(2)}, {100, 13}}, "0"},
    };
    std::vector<uint8_t> start = ScreenPlanesCopy();
    for (const Case& c : cases) {
        std::string result = RunScripted(PressAndMove(c.moves) + "up left\nwait 50\n");
        EXPECT_EQ(result, c.result) << c.moves.back().first << "," << c.moves.back().second;
        EXPECT_EQ(ScreenPlanesCopy(), start) << c.result;
        EXPECT_EQ(GraphWriteMode(), CopyWrite);
    }
    std::string chosen =
        RunScripted(PressAndMove({{x, row(5)}, {sub_x, sub_row(3)}}) + "up left\nwait 50\n");
    EXPECT_TRUE(MenuResultIs(5, chosen));
    EXPECT_EQ(MenuResultSubItem(chosen), 3);
}

TEST_F(MenuTest, KeysStayWaitingForTheCaller) {
    std::string result = RunScripted(PressAndMove({{box_.x1 + 20, MenuItemRow(box_, 1) + 5}}) +
                                     "key ESC\nwait 50\nup left\nwait 50\n");
    EXPECT_EQ(result, "1");
    EXPECT_EQ(NextEvent(), "ESC");
}

TEST_F(MenuTest, NoMenuAtTheTitle) {
    InitMenuUnit();
    uint8_t index = 0;
    AddMenuTitle(index, MenuTitleRects[2]);
    std::string result = "x";
    RunMenu(1, result);
    EXPECT_EQ(result, "0");
}

// The File menu pulled down with its submenu open and item Three highlighted,
// as a user sees it.
TEST_F(MenuTest, ScreenshotWithSubmenuOpen) {
    // A colour legend in the corner to read the shot's colours by.
    const int legend[4] = {BlackColour, LightGreyColour, DarkGreyColour, WhiteColour};
    for (int i = 0; i < 4; i++) {
        SetGraphPixel(630 + i, 475, legend[i]);
    }
    MarkVideoChanged();
    std::string shot = std::string(KALDO_BUILD_DIR) + "/tests/menus_submenu.png";
    std::remove(shot.c_str());
    int x = box_.x1 + 20;
    int sub_row3 = MenuItemRow(box_, 5) + 4 + 30 + 5;
    std::string result = RunScripted(PressAndMove({{x, MenuItemRow(box_, 1) + 5},
                                                   {x, MenuItemRow(box_, 5) + 5},
                                                   {sub_x2_ - 15, sub_row3}}) +
                                     ScriptShot("menus_submenu.png") + "wait 50\nup left\n");
    EXPECT_EQ(result, "5|3");
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ReadPng(shot, rgb, width, height)) << shot;
    ASSERT_EQ(width, 640);
    auto at = [&](int px, int py) { return rgb[py * width + px]; };
    uint32_t black = at(630, 475);
    uint32_t light_grey = at(631, 475);
    uint32_t white = at(633, 475);
    // The title pressed: dark grey on its top edge.
    EXPECT_EQ(at(40, 3), at(632, 475));
    // The File menu's box, item 5's highlight bar (light grey over white) and
    // the submenu's box beside it with item 3's bar.
    EXPECT_EQ(at(box_.x1, box_.y1 + 5), black);
    EXPECT_EQ(at(box_.x1 + 2, MenuItemRow(box_, 1) + 5), white);
    EXPECT_EQ(at(box_.x1 + 2, MenuItemRow(box_, 5) + 5), light_grey);
    EXPECT_EQ(at(sub_x1_ + 2, sub_row3), light_grey);
    EXPECT_EQ(at(sub_x1_ + 2, sub_row3 - 15), white);
    EXPECT_EQ(at(sub_x2_, sub_row3), black);
}

} // namespace
