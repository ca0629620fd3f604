#include "editor/thing_filter.h"

#include "editor/info_panel.h"
#include "editor/thing_filter_commands.h"
#include "map_test_support.h"
#include "ui/panel_state.h"

namespace {

using ThingFilterTest = MapScreenTest;

// A menu with the "Use Filter" item, linked to the filter; its menu id.
uint8_t AddFilterMenuItem() {
    uint8_t menu = 0;
    uint8_t item = 0;
    NewMenu(menu);
    AddMenuItem(menu, item, "Use Filter", "F9", true, 0);
    ThingFilterMenuId = menu;
    ThingFilterMenuItem = item;
    return menu;
}

TEST_F(ThingFilterTest, HiddenByCategoryAndFlagCriteria) {
    Thing* netOnly = CreateThing(0, 0, 0, 2, 16 | 7);
    Thing* always = CreateThing(10, 0, 0, 2, 7);
    Thing* scenery = CreateThing(20, 0, 0, 5, 7);
    Thing* category6 = CreateThing(30, 0, 0, 6, 7);
    Thing* unknown = CreateThing(40, 0, 0, int16_t(UnknownThingTypeFirst), 7);

    // Off, nothing is hidden whatever the settings say.
    ThingFilter.match[4] = true;
    ThingFilter.value[4] = false;
    ThingFilter.categoryShown[5] = false;
    EXPECT_FALSE(ThingHidden(netOnly));
    EXPECT_FALSE(ThingHidden(scenery));

    ThingFilter.on = true;
    EXPECT_TRUE(ThingHidden(netOnly));
    EXPECT_FALSE(ThingHidden(always));
    // Category 6 and unknown types go with category 5.
    EXPECT_TRUE(ThingHidden(scenery));
    EXPECT_TRUE(ThingHidden(category6));
    EXPECT_TRUE(ThingHidden(unknown));
    ThingFilter.categoryShown[5] = true;
    EXPECT_FALSE(ThingHidden(category6));
    EXPECT_FALSE(ThingHidden(unknown));

    // Every applied criterion must hold: skill 3 only (bit 2 on, bit 1 off).
    InitThingFilter();
    ThingFilter.on = true;
    ThingFilter.match[1] = true;
    ThingFilter.value[1] = false;
    ThingFilter.match[2] = true;
    Thing* level3 = CreateThing(0, 10, 0, 1, 2);
    Thing* allLevels = CreateThing(0, 20, 0, 1, 7);
    EXPECT_FALSE(ThingHidden(level3));
    EXPECT_TRUE(ThingHidden(allLevels));
    // Deaf is bit 8, net only bit 16.
    ThingFilter.match[5] = true;
    EXPECT_TRUE(ThingHidden(level3));
    level3->flags = 2 | 8;
    EXPECT_FALSE(ThingHidden(level3));
}

TEST_F(ThingFilterTest, NewThingGetsShownTypeAndRequiredFlags) {
    Thing thing{};
    thing.typeIndex = 4;
    thing.flags = 7 | 16;
    ConformNewThing(thing); // filter off: untouched
    EXPECT_EQ(thing.typeIndex, 4);
    EXPECT_EQ(thing.flags, 7 | 16);

    ThingFilter.on = true;
    for (int c = 1; c <= ThingFilterCategories; c++) {
        ThingFilter.categoryShown[c] = c == 2;
    }
    ThingFilter.match[4] = true;
    ThingFilter.value[4] = false;
    ThingFilter.match[5] = true;
    ConformNewThing(thing);
    EXPECT_EQ(thing.typeIndex, 2); // the first monster type
    EXPECT_EQ(thing.flags, 7 | 8);

    thing.typeIndex = 7; // already a monster: kept
    ConformNewThing(thing);
    EXPECT_EQ(thing.typeIndex, 7);
}

TEST_F(ThingFilterTest, FilterComingOnDropsHiddenThingsFromTheSelection) {
    Thing* monster = CreateThing(0, 0, 0, 2, 7);
    Thing* scenery = CreateThing(64, 0, 0, 5, 7);
    Thing* weapon = CreateThing(128, 0, 0, 3, 7);
    ThingFilter.categoryShown[5] = false;
    ThingFilter.categoryShown[3] = false;

    // Outside thing mode the parked thing selection is the one cleaned.
    EditMode = 'V';
    for (Thing* t : {monster, scenery, weapon}) {
        ObjectListAppend(SavedThingSelection, t);
    }
    ThingFilter.on = true;
    DropHiddenFromSelection();
    EXPECT_EQ(SavedThingSelection.count, 1);
    EXPECT_TRUE(ObjectListContains(SavedThingSelection, monster));

    // In thing mode through the F9 toggle, with its pop-up ended by a key.
    ThingFilter.on = false;
    EditMode = 'T';
    for (Thing* t : {scenery, monster, weapon}) {
        ObjectListAppend(Selection, t);
    }
    uint8_t menu = AddFilterMenuItem();
    StartDialogScript("wait 50\nkey ESC\nwait 50\n");
    ToggleThingFilter(true);
    EXPECT_TRUE(ThingFilter.on);
    EXPECT_EQ(Selection.count, 1);
    EXPECT_EQ(Selection.head->item, monster);
    EXPECT_TRUE(MenuAt(menu)->Items->Checked);

    ToggleThingFilter(false);
    EXPECT_FALSE(ThingFilter.on);
    EXPECT_FALSE(MenuAt(menu)->Items->Checked);
    EXPECT_EQ(Selection.count, 1);
}

// The thing panel laid out and filled as the thing mode shows it; false
// when the shipped icons it draws are not built.
bool ShowThingPanel() {
    if (!std::filesystem::exists(std::filesystem::path(KALDO_OUTPUT_DIR) / "icons.dat")) {
        return false;
    }
    LoadIconImages();
    InitPanelState();
    InitInfoPanel();
    EditMode = 'T';
    ClearPanel();
    LayoutThingPanel();
    FillPanel();
    ShowChangeMarks(true);
    return true;
}

TEST_F(ThingFilterTest, F9DropsHiddenThingsBeforeTheHighlightAndFillsThePanelAgain) {
    EditMode = 'T';
    Thing* weapon = CreateThing(50, 20, 0, 3, 7);
    Thing* monster = CreateThing(-40, -30, 0, 2, 7);
    Thing* other = CreateThing(90, 90, 0, 7, 7);
    for (Thing* t : {weapon, monster, other}) {
        ObjectListAppend(Selection, t);
    }
    bool panel = ShowThingPanel();
    RedrawMap('T');
    HighlightSelection('T');
    EXPECT_EQ(PixelNearMap(50, 20, 2, 2), SelectedThingColour);
    if (panel) {
        EXPECT_EQ(PanelControls[1].Value, 50);
    }
    ThingFilter.categoryShown[3] = false;
    StartDialogScript("wait 50\nkey ESC\nwait 50\n");
    ToggleThingFilter(true);
    ASSERT_EQ(Selection.count, 2);
    EXPECT_EQ(Selection.head->item, monster);
    // Nothing of the hidden weapon is left: the screen is the map and the
    // highlight of what stays selected, drawn afresh.
    EXPECT_NE(PixelNearMap(50, 20, 2, 2), SelectedThingColour);
    std::vector<uint8_t> after = GraphScreenCopy();
    RedrawMap('T');
    HighlightSelection('T');
    EXPECT_EQ(GraphScreenCopy(), after);
    if (panel) {
        // The panel shows the first thing still selected.
        EXPECT_EQ(PanelControls[1].Value, -40);
        EXPECT_EQ(PanelControls[2].Value, -30);
    }

    // Off and on again with nothing hidden selected: the selection stays.
    ToggleThingFilter(false);
    ToggleThingFilter(false);
    EXPECT_EQ(Selection.count, 2);
}

// Where the dialog stands and its two buttons, as the dialog draws them.
struct DialogPlaces {
    int x1;
    int y1;
    Rect ok;
    Rect cancel;
};

DialogPlaces FilterDialogPlaces() {
    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
    uint16_t d = 0;
    DrawDialogFrame("Set Thing Filter", 290, 150, false, a, b, c, d);
    DialogPlaces places{a, b, {}, {}};
    DrawButtonPair(" OK ", "Cancel", c, d, 10, 10, 10, places.ok, places.cancel);
    return places;
}

std::string ClickIn(const Rect& rect) {
    return ScriptClickAt((rect.x1 + rect.x2) / 2, (rect.y1 + rect.y2) / 2);
}

TEST_F(ThingFilterTest, DialogCancelLeavesFilterAndMenuMarkAlone) {
    uint8_t menu = AddFilterMenuItem();
    EditMode = 'T';
    DialogPlaces d = FilterDialogPlaces();
    // "Use Filter", a value box, then "Cancel".
    StartDialogScript(ScriptClickAt(d.x1 + 15, d.y1 + 127) +
                      ScriptClickAt(d.x1 + 27, d.y1 + 35 + 11 + 4) + ClickIn(d.cancel) +
                      "wait 50\n");
    EditThingFilter();
    EXPECT_FALSE(ThingFilter.on);
    EXPECT_TRUE(ThingFilter.value[1]);
    EXPECT_FALSE(MenuAt(menu)->Items->Checked);
}

TEST_F(ThingFilterTest, DialogEditsBoxesKeepsOneCategoryAndAppliesOnEnter) {
    uint8_t menu = AddFilterMenuItem();
    EditMode = 'T';
    Thing* deafMonster = CreateThing(0, 0, 0, 2, 4 | 8);
    Thing* weapon = CreateThing(50, 0, 0, 3, 7);
    ObjectListAppend(Selection, weapon);
    ObjectListAppend(Selection, deafMonster);
    for (int c = 1; c <= ThingFilterCategories; c++) {
        ThingFilter.categoryShown[c] = c <= 2;
    }
    DialogPlaces d = FilterDialogPlaces();
    int x1 = d.x1;
    int y1 = d.y1;
    auto row = [&](int i) { return y1 + 35 + 11 * i + 4; };
    std::string script = ScriptClickAt(x1 + 15, y1 + 127); // "Use Filter" on
    script += ScriptClickAt(x1 + 192, row(1));             // hide "Main"
    script += ScriptClickAt(x1 + 192, row(2));             // the last shown: refused
    script += ScriptClickAt(x1 + 142, row(4));             // match "Net ONLY"
    script += ScriptClickAt(x1 + 27, row(4));              // ... with value off
    script += "wait 50\nkey ENTER\nwait 50\n";
    StartDialogScript(script);
    EditThingFilter();
    EXPECT_TRUE(ThingFilter.on);
    EXPECT_FALSE(ThingFilter.categoryShown[1]);
    EXPECT_TRUE(ThingFilter.categoryShown[2]);
    EXPECT_TRUE(ThingFilter.match[4]);
    EXPECT_FALSE(ThingFilter.value[4]);
    EXPECT_FALSE(ThingFilter.match[1]);
    EXPECT_TRUE(MenuAt(menu)->Items->Checked);
    // The weapon's category is hidden now: it left the selection.
    EXPECT_EQ(Selection.count, 1);
    EXPECT_EQ(Selection.head->item, deafMonster);
    EXPECT_EQ(NearestThing(50, 0), deafMonster);
}

TEST_F(ThingFilterTest, DialogOkWithTheFilterOnFillsThePanelAgain) {
    EditMode = 'T';
    Thing* weapon = CreateThing(50, 10, 0, 3, 7);
    Thing* monster = CreateThing(-20, 30, 0, 2, 7);
    ObjectListAppend(Selection, weapon);
    ObjectListAppend(Selection, monster);
    if (!ShowThingPanel()) {
        GTEST_SKIP() << "the shipped icons.dat is not built in " << KALDO_OUTPUT_DIR;
    }
    EXPECT_EQ(PanelControls[1].Value, 50);
    DialogPlaces d = FilterDialogPlaces();
    std::string script = ScriptClickAt(d.x1 + 15, d.y1 + 127); // "Use Filter" on
    script += ScriptClickAt(d.x1 + 192, d.y1 + 35 + 33 + 4);   // hide "Weapons"
    script += ClickIn(d.ok) + "wait 50\n";
    StartDialogScript(script);
    EditThingFilter();
    ASSERT_EQ(Selection.count, 1);
    EXPECT_EQ(Selection.head->item, monster);
    EXPECT_EQ(PanelControls[1].Value, -20);
    EXPECT_EQ(PanelControls[2].Value, 30);
}

TEST_F(ThingFilterTest, DialogTakesCriteriaFromTheFirstSelectedThingAndAppliesOnOk) {
    EditMode = 'T';
    Thing* deafLevel45 = CreateThing(0, 0, 0, 2, 4 | 8);
    Thing* allLevels = CreateThing(64, 0, 0, 2, 7);
    ObjectListAppend(Selection, deafLevel45);
    ObjectListAppend(Selection, allLevels);
    DialogPlaces d = FilterDialogPlaces();
    Rect fromSelection = d.cancel;
    fromSelection.x1 = uint16_t(d.cancel.x1 - 38);
    fromSelection.x2 = uint16_t(fromSelection.x1 + 10);
    std::string script = ClickIn(fromSelection);
    script += ScriptClickAt(d.x1 + 15, d.y1 + 127);
    script += "wait 50\nshot " + std::string(KALDO_BUILD_DIR) + "/tests/thing_filter_dialog.png\n";
    script += ClickIn(d.ok) + "wait 50\n";
    StartDialogScript(script);
    EditThingFilter();
    const bool want[ThingFilterCriteria + 1] = {false, false, false, true, false, true};
    for (int i = 1; i <= ThingFilterCriteria; i++) {
        EXPECT_TRUE(ThingFilter.match[i]) << i;
        EXPECT_EQ(ThingFilter.value[i], want[i]) << i;
    }
    EXPECT_TRUE(ThingFilter.on);
    EXPECT_EQ(Selection.count, 1);
    EXPECT_EQ(Selection.head->item, deafLevel45);
}

} // namespace
