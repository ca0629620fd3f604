// The pickers on the headless machine with the freedoom data of both games:
// tabs, paging, keys, double clicks, a click outside that accepts and is
// pushed back, ESC putting the panel field back; the picture views with the
// buttons they keep and the editor screen rebuilt afterwards; the texture
// preview's wall box, its offsets and pegging. Shots of each picker window
// are compared with golden images.
#include "editor/picker_framework.h"
#include "editor/texture_picker.h"
#include "editor/type_pickers.h"
#include "picker_test_support.h"
#include "ui/dialog_controls.h"

#include <fstream>

namespace fs = std::filesystem;

// A window of the inner size centred on the map window, as DrawDialogFrame places it.
struct WindowSpot {
    int x1, y1, x2, y2;
};
static WindowSpot CentredWindow(int width, int height) {
    int x1 = std::max(0, MapCentreX() - width / 2);
    int y1 = std::max(0, MapCentreY() - height / 2);
    return {x1, y1, x1 + width, y1 + height};
}

// A click with no move before it, so that a second one at the same place counts as a double click.
static std::string ClickHere() {
    return "down left\nwait 20\nup left\nwait 20\n";
}

// Past the double-click time of a picker that just opened, whose stamp starts then.
static const char* const Settle = "wait 300\n";

static std::string MoveTo(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 20\n";
}

// The pixels of the shot's rectangle that are not black.
static int LitPixels(const std::vector<uint32_t>& rgb, int width, int x1, int y1, int x2, int y2) {
    int lit = 0;
    for (int y = y1; y <= y2; y++) {
        for (int x = x1; x <= x2; x++) {
            lit += rgb[size_t(y * width + x)] != 0 ? 1 : 0;
        }
    }
    return lit;
}

class GamePickerTest : public PickerScreenTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override { StartGame(GetParam()); }
    std::string Suffix() { return std::to_string(GetParam()); }

    // The first thing of the level with a type of category 1.
    Thing* FirstThing() { return LevelData.ThingHead; }

    // The first two-sided line whose both sides face sectors.
    LineDef* TwoSidedLine() {
        for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
            if (LineTwoSidedBySectors(line)) {
                return line;
            }
        }
        return nullptr;
    }
};

INSTANTIATE_TEST_SUITE_P(BothGames, GamePickerTest, ::testing::Values(1, 2));

TEST_P(GamePickerTest, ThingPickerPagesBrowsesAndCancels) {
    if (!started) {
        return;
    }
    Thing* thing = FirstThing();
    ShowMode('T', {thing});
    int16_t startNumber = PanelControls[5].Value;
    int startIndex = CurrentThingTypeIndex;
    int entry = 0;
    int category = 0;
    FindThingEntry(startNumber, entry, category);
    EXPECT_EQ(entry, startIndex);
    WindowSpot w = CentredWindow(408, 260);
    std::string shot = ShotPath("picker_thing" + Suffix());
    // Down one, then the last tab by paging back from the first and the
    // first again by paging on: the entry stays, the keys do nothing while
    // it is outside the shown tab, SPACE takes the tab's first entry.
    Script(MoveTo(5, 470) + "key DOWN\nkey PAGEDOWN\nkey PAGEDOWN\nshot " +
           ShotPath("picker_thing_tabs" + Suffix()) + "\nkey PAGEUP\nkey PAGEUP\nkey DOWN\n" +
           "shot " + shot + "\nkey ESC\n");
    int16_t number = startNumber;
    int16_t index = int16_t(startIndex);
    bool accepted = true;
    PickThingType(number, index, accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(PanelControls[5].Value, startNumber);
    EXPECT_EQ(CurrentThingTypeIndex, startIndex);
    ExpectShotMatches("picker_thing" + Suffix(), w.x1 - 1, w.y1 - 1, w.x2 + 1, w.y2 + 1);
    // Two tabs back from the thing's category (the first wraps to the last):
    // that tab is drawn sunken.
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(KeepShot("picker_thing_tabs" + Suffix(), rgb, width, height));
    int shown = category - 2 < 1 ? category + 4 : category - 2;
    int other = shown == 1 ? 2 : 1;
    // A sunken tab has its dark top edge, a raised one its white.
    EXPECT_EQ(rgb[size_t((w.y1 + 219) * width + w.x1 + 30 + 34 * (shown - 1) + 5)], 0x555555u);
    EXPECT_EQ(rgb[size_t((w.y1 + 219) * width + w.x1 + 30 + 34 * (other - 1) + 5)], 0xFFFFFFu);
}

TEST_P(GamePickerTest, ThingPickerKeysWithinTheShownCategory) {
    if (!started) {
        return;
    }
    ShowMode('T', {FirstThing()});
    // A category of more than 16 entries: RIGHT from its third goes to the 19th.
    int wide = 0;
    int narrow = 0;
    for (int c = 1; c <= 6; c++) {
        int size = ThingCategoryRanges[c].last - ThingCategoryRanges[c].first + 1;
        if (size >= 19 && wide == 0) {
            wide = c;
        }
        if (size >= 3 && size <= 16 && narrow == 0) {
            narrow = c;
        }
    }
    ASSERT_NE(wide, 0);
    int16_t number = ThingTypeTable[ThingCategoryRanges[wide].first].number;
    int16_t index = 0;
    bool accepted = false;
    Script("key DOWN\nkey DOWN\nkey RIGHT\nkey ENTER\n");
    PickThingType(number, index, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(index, ThingCategoryRanges[wide].first + 18);
    EXPECT_EQ(CurrentThingTypeIndex, index);
    EXPECT_EQ(PanelControls[5].Value, ThingTypeTable[size_t(index)].number);
    // LEFT goes back 16 rows; in a category of 16 or fewer RIGHT does nothing.
    Script("key LEFT\nkey ENTER\n");
    PickThingType(number, index, accepted);
    EXPECT_EQ(index, ThingCategoryRanges[wide].first + 2);
    if (narrow != 0) {
        number = ThingTypeTable[ThingCategoryRanges[narrow].first].number;
        Script("key RIGHT\nkey END\nkey ENTER\n");
        PickThingType(number, index, accepted);
        EXPECT_EQ(index, ThingCategoryRanges[narrow].last);
    }
}

TEST_P(GamePickerTest, ThingPickerDoubleClickAndClickOutside) {
    if (!started) {
        return;
    }
    ShowMode('T', {FirstThing()});
    WindowSpot w = CentredWindow(408, 260);
    int listX = w.x1 + 15 + 30;
    int row3 = w.y1 + 35 + 5 + 2 * 10 + 4;
    int16_t number = ThingTypeTable[ThingCategoryRanges[1].first].number;
    int16_t index = 0;
    bool accepted = false;
    // Two clicks on the third row within 20 hundredths accept it.
    Script(Settle + MoveTo(listX, row3) + ClickHere() + ClickHere());
    PickThingType(number, index, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(index, ThingCategoryRanges[1].first + 2);
    // A move between the clicks makes the second a first click: ENTER accepts the row.
    Script(Settle + MoveTo(listX, row3 - 10) + ClickHere() + MoveTo(listX + 1, row3 - 10) +
           ClickHere() + "key HOME\nkey DOWN\nkey DOWN\nkey DOWN\nkey ENTER\n");
    PickThingType(number, index, accepted);
    EXPECT_EQ(index, ThingCategoryRanges[1].first + 3);
    // Slow clicks are two first clicks.
    Script(Settle + MoveTo(listX, row3) + ClickHere() + "wait 300\n" + ClickHere() + "key ENTER\n");
    PickThingType(number, index, accepted);
    EXPECT_EQ(index, ThingCategoryRanges[1].first + 2);
    // A click outside the window accepts the entry and is handed back.
    Script(Settle + MoveTo(listX, row3 + 10) + ClickHere() + MoveTo(w.x1 - 5, w.y1 + 20) +
           "down left\n");
    PickThingType(number, index, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(index, ThingCategoryRanges[1].first + 3);
    EXPECT_EQ(NextEvent(), "MLeft");
    Script("wait 20\nup left\nwait 20\n");
    FinishDialogScript();
}

TEST_P(GamePickerTest, ThingPictureViewKeepsItsButtonsAndRebuildsTheScreen) {
    if (!started) {
        return;
    }
    ShowMode('T', {FirstThing()});
    int16_t number = ThingTypeTable[1].number;
    int16_t index = 0;
    bool accepted = false;
    // UP on thing type 1 shows the last type; the view ends on it.
    Script("key V\nwait 20\nkey UP\nwait 20\nshot " + ShotPath("view_thing" + Suffix()) +
           "\nkey ENTER\nwait 20\nkey ENTER\n");
    PickThingType(number, index, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(index, ThingTypeCount);
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(KeepShot("view_thing" + Suffix(), rgb, width, height));
    ASSERT_EQ(width, 320);
    // The buttons drawn once stay under the cleared rows: the up arrow's cell, "OK".
    EXPECT_GT(LitPixels(rgb, width, 168, 168, 175, 175), 0);
    EXPECT_GT(LitPixels(rgb, width, 272, 176, 287, 183), 0);
    // The name row of the last thing type is written.
    EXPECT_GT(LitPixels(rgb, width, 16, 152, 200, 159), 0);
    EXPECT_EQ(GraphMode(), VgaHiMode);
    EXPECT_EQ(IdleHook, &HelpKeyIdle);
    // Cancelled after a view, the editor screen is back as it was once the
    // picker's window is gone: frame, names, map, selection, panel, buttons.
    std::vector<uint8_t> before = GraphScreenCopy();
    Script("key V\nwait 20\nkey DOWN\nkey ENTER\nwait 20\nkey ESC\n");
    PickThingType(number, index, accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(GraphScreenCopy(), before);
}

TEST_P(GamePickerTest, PictureViewWithoutOrWithADamagedMainWadGoesOn) {
    if (!started) {
        return;
    }
    ShowMode('T', {FirstThing()});
    int16_t number = ThingTypeTable[1].number;
    int16_t index = 0;
    bool accepted = false;
    IwadPath = "C:\\KALDO\\NONE.WAD";
    Script("key V\nwait 20\nshot " + ShotPath("missing_wad") +
           "\nkey ENTER\nkey DOWN\nkey ENTER\n");
    PickThingType(number, index, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(index, 2);
    // A main WAD cut short: the sprites past its end cannot be read.
    {
        std::ifstream in(FreedoomWad(GetParam()), std::ios::binary);
        std::vector<char> head(4096);
        in.read(head.data(), std::streamsize(head.size()));
        std::ofstream out(root / "KALDO" / "SHORT.WAD", std::ios::binary);
        out.write(head.data(), std::streamsize(head.size()));
    }
    IwadPath = "C:\\KALDO\\SHORT.WAD";
    int withSprite = 0;
    for (int k = 1; k <= ThingTypeCount && withSprite == 0; k++) {
        if (ThingTypeTable[size_t(k)].spriteSize != 0) {
            withSprite = k;
        }
    }
    ASSERT_NE(withSprite, 0);
    number = ThingTypeTable[size_t(withSprite)].number;
    Script("key V\nwait 20\nshot " + ShotPath("damaged_view" + Suffix()) +
           "\nkey ENTER\nwait 20\nshot " + ShotPath("damaged_box" + Suffix()) +
           "\nkey ENTER\nkey ENTER\n");
    PickThingType(number, index, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(index, withSprite);
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(KeepShot("damaged_view" + Suffix(), rgb, width, height));
    EXPECT_EQ(width, 320);
    EXPECT_GT(LitPixels(rgb, width, 80, 48, 250, 71), 0) << "the notice stands in the picture";
    ASSERT_TRUE(KeepShot("damaged_box" + Suffix(), rgb, width, height));
    EXPECT_EQ(width, 640) << "the error box is on the editor screen";
    EXPECT_EQ(GraphMode(), VgaHiMode);
}

TEST_P(GamePickerTest, TexturePickerGroupsKeysAndClicks) {
    if (!started) {
        return;
    }
    LineDef* line = TwoSidedLine();
    ASSERT_NE(line, nullptr);
    ShowMode('L', {line});
    std::string name = PanelControls[4].Text;
    int entry = 0;
    int group = 0;
    FindTextureEntry(name, entry, group);
    WindowSpot w = CentredWindow(470, 288);
    std::vector<uint8_t> before = GraphScreenCopy();
    // The last group by paging back, then the first two groups on: its list,
    // sub-group labels and the bar on the entry after the heading.
    Script(MoveTo(5, 470) + "key PAGEDOWN\nkey PAGEUP\nkey PAGEUP\nkey SPACE\nkey DOWN\nshot " +
           ShotPath("picker_texture" + Suffix()) + "\nkey ESC\n");
    bool accepted = true;
    std::string result = name;
    PickTexture(4, "Right Side: Normal Wall Texture", result, accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(result, name);
    EXPECT_EQ(PanelControls[4].Text, name);
    EXPECT_EQ(GraphScreenCopy(), before) << "the screen under the window is put back";
    ExpectShotMatches("picker_texture" + Suffix(), w.x1 - 1, w.y1 - 1, w.x2 + 1, w.y2 + 1);

    // The keys of the second group from its heading: DOWN, RIGHT and LEFT step
    // over blank rows, HOME and END do not.
    int first = TextureGroups[2].first;
    int expected = TextureKeyEntry(TextureKeyEntry(first, 2, "DOWN"), 2, "RIGHT");
    Script("key PAGEUP\nkey SPACE\nkey DOWN\nkey RIGHT\nkey ENTER\n");
    result = name;
    PickTexture(4, "Right Side: Normal Wall Texture", result, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(TrimNameAtNul(result), TrimNameAtNul(TextureTable[expected].name));
    EXPECT_FALSE(BlankTextureEntry(expected));
    EXPECT_EQ(PanelControls[4].Text, TextureTable[expected].name);

    // A double click on the second row of the first column takes it; a click
    // past the group's last entry is ignored altogether.
    int lastPlace = TextureGroups[1].last - TextureGroups[1].first;
    int pastColumn = (lastPlace + 1) / 20;
    int pastRow = (lastPlace + 1) % 20;
    std::string past =
        pastColumn < 5
            ? MoveTo(w.x1 + 16 + 88 * pastColumn + 20, w.y1 + 37 + 10 * pastRow + 4) + ClickHere()
            : "";
    Script(Settle + std::string("key HOME\n") + past + MoveTo(w.x1 + 40, w.y1 + 37 + 10 + 4) +
           ClickHere() + ClickHere());
    result = name;
    PickTexture(4, "Right Side: Normal Wall Texture", result, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(TrimNameAtNul(result), TrimNameAtNul(TextureTable[TextureGroups[1].first + 1].name));
}

TEST_P(GamePickerTest, TexturePreviewMovesTheWallBoxAndSettlesOffsets) {
    if (!started) {
        return;
    }
    LineDef* line = TwoSidedLine();
    ASSERT_NE(line, nullptr);
    LineDef* second = line->next;
    ShowMode('L', {line, second});
    int16_t startX = line->rightSide->xOffset;
    int16_t startY = line->rightSide->yOffset;
    int16_t startPeg = PanelControls[17].Value;
    // A texture of the first group to preview.
    int texture = TextureGroups[1].first + 1;
    while (!PreviewableTexture(texture)) {
        texture++;
    }
    std::string name = TextureTable[texture].name;
    int W = TextureTable[texture].width;
    int H = TextureTable[texture].height;
    int shownHeight = H <= 64 ? 2 * H : H;
    ASSERT_LT(shownHeight, 150) << "the test clicks below the texture";
    WindowSpot w = CentredWindow(470, 288);
    WindowSpot cancel{w.x2 - 75, w.y2 - 32, w.x2 - 15, w.y2 - 12};
    // In the preview: the crosshair onto the texture shows the box; a click
    // there moves the box's corner to it; SHIFT+LEFT at x offset 0 gives W - 1;
    // a click on the pegging button below the texture switches the pegging.
    Script("key V\nwait 20\n" + MoveTo(10, 20) + "shot " + ShotPath("preview" + Suffix()) + "\n" +
           ClickHere() + MoveTo(0, 20) + ClickHere() + "shift on\nkey LEFT\nshift off\n" +
           MoveTo(45, 186) + ClickHere() + "key ENTER\nwait 20\n" +
           MoveTo(cancel.x1 + 10, cancel.y1 + 10) + ClickHere());
    bool accepted = true;
    std::string result = name;
    PickTexture(4, "Right Side: Normal Wall Texture", result, accepted);
    EXPECT_FALSE(accepted);
    // "Cancel" puts the name, the offsets and the pegging back.
    EXPECT_EQ(result, name);
    EXPECT_EQ(PanelControls[4].Text, name);
    EXPECT_EQ(PanelControls[1].Value, startX);
    EXPECT_EQ(PanelControls[2].Value, startY);
    EXPECT_EQ(PanelControls[17].Value, startPeg);
    EXPECT_EQ(PanelControls[1].Marked, 0);

    // The same with ENTER: the offsets and the pegging stay with their marks.
    Script("key V\nwait 20\n" + MoveTo(10, 20) + ClickHere() + MoveTo(0, 20) + ClickHere() +
           "shift on\nkey LEFT\nshift off\n" + MoveTo(45, 186) + ClickHere() +
           "key ENTER\nwait 20\nkey ENTER\n");
    result = name;
    PickTexture(4, "Right Side: Normal Wall Texture", result, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(PanelControls[1].Value, W - 1);
    int h = RightMiddleHeight(line);
    // Each click puts the box's top row under the crosshair's row 20.
    auto clickY = [&](int y) {
        return (20 + y - WallBoxTop(MiddleWall, startPeg != 0, H, h, 0, y)) % H;
    };
    EXPECT_EQ(PanelControls[2].Value, clickY(clickY(startY)));
    EXPECT_EQ(PanelControls[17].Value, startPeg != 0 ? 0 : 1);
    EXPECT_EQ(PanelControls[1].Marked, 1);
    EXPECT_EQ(PanelControls[2].Marked, 1);
    EXPECT_EQ(PanelControls[13].Marked, 1);

    // The box of the shot: its top line on its row from its left column, in
    // the colour of the buttons' text.
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(KeepShot("preview" + Suffix(), rgb, width, height));
    ASSERT_EQ(width, 320);
    uint32_t boxColour = 0;
    for (int y = 176; y <= 183 && boxColour == 0; y++) {
        for (int x = 272; x <= 287 && boxColour == 0; x++) {
            boxColour = rgb[size_t(y * width + x)];
        }
    }
    ASSERT_NE(boxColour, 0u);
    int boxTop = WallBoxTop(MiddleWall, startPeg != 0, H, h, 0, startY);
    int boxLeft = WallBoxLeft(W, startX);
    EXPECT_EQ(rgb[size_t(boxTop * width + boxLeft + 1)], boxColour) << "top line at row " << boxTop;
    EXPECT_EQ(rgb[size_t((boxTop + 1) * width + boxLeft)], boxColour) << "left line";
}

TEST_P(GamePickerTest, LineTypePickerOpensOnTheTypesCategory) {
    if (!started) {
        return;
    }
    LineDef* line = TwoSidedLine();
    ShowMode('L', {line});
    // A special of category 5 opens on tab 5 with the entry highlighted.
    int entry = LineTypeCategoryRanges[5].first + 1;
    int16_t number = LineTypeTable[entry].number;
    int16_t index = 0;
    bool accepted = false;
    WindowSpot w = CentredWindow(448, 396);
    Script(MoveTo(5, 470) + "shot " + ShotPath("picker_linetype" + Suffix()) +
           "\nkey PAGEUP\nkey SPACE\nkey DOWN\nkey ENTER\n");
    PickLineType(number, index, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(index, LineTypeCategoryRanges[6].first + 1);
    EXPECT_EQ(number, LineTypeTable[index].number);
    EXPECT_EQ(CurrentLineTypeIndex, index);
    EXPECT_EQ(PanelControls[11].Value, number);
    ExpectShotMatches("picker_linetype" + Suffix(), w.x1 - 1, w.y1 - 1, w.x2 + 1, w.y2 + 1);
    // ESC after browsing puts the field back; a click on a row of the list
    // and a second one accept.
    int16_t kept = PanelControls[11].Value;
    Script("key PAGEDOWN\nkey SPACE\nkey ESC\n");
    PickLineType(number, index, accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(PanelControls[11].Value, kept);
    EXPECT_EQ(CurrentLineTypeIndex, index);
    Script(Settle + MoveTo(w.x1 + 60, w.y1 + 35 + 5 + 9 * 2 + 3) + ClickHere() + ClickHere());
    PickLineType(number, index, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(index, LineTypeCategoryRanges[6].first + 2);
}

TEST_P(GamePickerTest, SectorTypePickerEndsOfTheList) {
    if (!started) {
        return;
    }
    ShowMode('S', {LevelData.SectorHead});
    int16_t number = SectorTypeTable[1].number;
    std::string description;
    bool accepted = false;
    WindowSpot w = CentredWindow(308, 246);
    Script(MoveTo(5, 470) + "key UP\nkey DOWN\nshot " + ShotPath("picker_sectortype" + Suffix()) +
           "\nkey END\nkey DOWN\nkey ENTER\n");
    PickSectorType(number, description, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(number, SectorTypeTable[SectorTypeCount].number);
    EXPECT_EQ(description, SectorTypeTable[SectorTypeCount].description);
    EXPECT_EQ(CurrentSectorTypeText, description);
    ExpectShotMatches("picker_sectortype" + Suffix(), w.x1 - 1, w.y1 - 1, w.x2 + 1, w.y2 + 1);
    // A click below the last entry leaves the entry; a double click on row 3 takes it.
    number = -4;
    Script(Settle + MoveTo(w.x1 + 60, w.y1 + 200) + ClickHere() + "key HOME\nkey ESC\n");
    PickSectorType(number, description, accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(PanelControls[6].Value, SectorTypeTable[SectorTypeCount].number);
    Script(Settle + MoveTo(w.x1 + 60, w.y1 + 35 + 5 + 20 + 3) + ClickHere() + ClickHere());
    PickSectorType(number, description, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(number, SectorTypeTable[3].number);
}

TEST_P(GamePickerTest, FlatPickerColumnsAndView) {
    if (!started) {
        return;
    }
    ShowMode('S', {LevelData.SectorHead});
    std::string name = PanelControls[4].Text;
    int width = GetParam() == 2 ? 472 : 400;
    WindowSpot w = CentredWindow(width, 342);
    Script(MoveTo(5, 470) + "key HOME\nkey RIGHT\nkey DOWN\nshot " +
           ShotPath("picker_flat" + Suffix()) + "\nkey ENTER\n");
    std::string result = name;
    bool accepted = false;
    PickFlat(4, "Floor Texture", result, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(result, FlatTable[27].name);
    EXPECT_EQ(PanelControls[4].Text, FlatTable[27].name);
    ExpectShotMatches("picker_flat" + Suffix(), w.x1 - 1, w.y1 - 1, w.x2 + 1, w.y2 + 1);
    // In the view UP on flat 1 shows the last flat.
    Script("key HOME\nkey V\nwait 20\nkey UP\nshot " + ShotPath("view_flat" + Suffix()) +
           "\nkey ENTER\nwait 20\nkey ENTER\n");
    PickFlat(4, "Floor Texture", result, accepted);
    EXPECT_EQ(result, FlatTable[FlatCount].name);
    std::vector<uint32_t> rgb;
    int shotWidth = 0;
    int shotHeight = 0;
    ASSERT_TRUE(KeepShot("view_flat" + Suffix(), rgb, shotWidth, shotHeight));
    EXPECT_EQ(shotWidth, 320);
    EXPECT_GT(LitPixels(rgb, shotWidth, 0, 0, 127, 127), 128 * 100);
    // A click below the last flat of the last column is ignored and is no first click.
    int lastColumn = (FlatCount - 1) / 25;
    int belowRow = (FlatCount - 1) % 25 + 1;
    if (belowRow < 25) {
        int x = w.x1 + 15 + 6 + 72 * lastColumn + 20;
        int y = w.y1 + 35 + 5 + 10 * belowRow + 3;
        Script(Settle + std::string("key HOME\n") + MoveTo(x, y) + ClickHere() + ClickHere() +
               "key ESC\n");
        PickFlat(4, "Floor Texture", result, accepted);
        EXPECT_FALSE(accepted);
    }
}

// A key pressed at one entry and the entry it leads to.
struct KeyStepCase {
    int from;
    const char* key;
    int to;
};

// The keys and clicks of the flat list by FlatCount alone.
TEST(FlatPickerSteps, RightAndLeftByColumns) {
    InitTypeTables();
    FlatCount = 147;
    const KeyStepCase steps[] = {
        {110, "RIGHT", 110}, {90, "RIGHT", 115}, {100, "RIGHT", 125}, {130, "RIGHT", 130},
        {20, "LEFT", 20},    {26, "LEFT", 1},    {1, "UP", 1},        {147, "DOWN", 147},
    };
    for (const KeyStepCase& step : steps) {
        SCOPED_TRACE(std::to_string(step.from) + " " + step.key);
        EXPECT_EQ(FlatKeyEntry(step.from, step.key), step.to);
    }
    Rect list{100, 100, 560, 358, 0};
    // Column 5 holds flats 126-150: row 22 is flat 147, row 23 is past the end.
    EXPECT_EQ(FlatAtListPoint(list, 100 + 6 + 72 * 5 + 3, 100 + 5 + 10 * 21 + 2), 147);
    EXPECT_EQ(FlatAtListPoint(list, 100 + 6 + 72 * 5 + 3, 100 + 5 + 10 * 22 + 2), 0);
    EXPECT_EQ(FlatAtListPoint(list, 100 + 2, 110), 0);
    InitTypeTables();
}

// The wall box's place on the texture, from the pegging and the wall.
TEST(TexturePreviewSteps, WallBoxPlaces) {
    struct Case {
        WallPart part;
        bool pegged;
        int H, h, u, y, top;
    };
    const Case cases[] = {
        {MiddleWall, false, 128, 72, 0, 0, 0},   // unpegged middle: the top row
        {UpperWall, false, 128, 24, 0, 0, 104},  // an upper wall hangs from below
        {UpperWall, false, 128, 24, 0, 30, 6},   // 134 mod 128
        {UpperWall, true, 128, 24, 0, 5, 5},     // pegged upper starts at the top
        {MiddleWall, true, 64, 40, 0, 0, 24},    // pegged middle sits on the floor
        {LowerWall, true, 64, 16, 129, 0, 49},   // (64 - 129) mod 64 = -1
        {LowerWall, true, 64, 16, 129, 10, 59},  // 49 + y
        {LowerWall, false, 64, 16, 129, -3, 61}, // negative offsets wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WallBoxTop(c.part, c.pegged, c.H, c.h, c.u, c.y), c.top)
            << "part " << c.part << " pegged " << c.pegged << " y " << c.y;
    }
    EXPECT_EQ(WallBoxLeft(64, -10), 54);
    EXPECT_EQ(WallBoxLeft(64, 70), 6);
}

// Blank rows and headings are stepped over and a group without textures
// never loops.
TEST(TexturePreviewSteps, StepsOverBlanksAndNeverLoops) {
    InitTypeTables();
    const char* names[] = {"", "-FIRST", "ALPHA", " ", "-SECOND", " ", " "};
    for (int k = 1; k <= 6; k++) {
        TextureTable[k].name = names[k];
        TextureTable[k].width = 64;
        TextureTable[k].height = 64;
    }
    TextureCount = 6;
    TextureGroups[1].first = 1;
    TextureGroups[1].last = 3;
    TextureGroups[2].first = 4;
    TextureGroups[2].last = 6;
    for (int g = 3; g <= 7; g++) {
        TextureGroups[g].first = 7;
        TextureGroups[g].last = 6;
    }
    EXPECT_EQ(TextureKeyEntry(1, 1, "DOWN"), 2);
    EXPECT_EQ(TextureKeyEntry(2, 1, "DOWN"), 1) << "the blank last row wraps to the heading";
    EXPECT_EQ(TextureKeyEntry(1, 1, "UP"), 1);
    EXPECT_EQ(TextureKeyEntry(5, 1, "UP"), 1) << "outside the group an arrow gives its first";
    EXPECT_EQ(StepTexture(4, 2, 1), 4) << "a group of blanks steps nowhere";
    int group = 1;
    EXPECT_EQ(StepPreviewTexture(2, group, "UP"), 2);
    EXPECT_EQ(StepPreviewTexture(2, group, "DOWN"), 2);
    group = 1;
    EXPECT_EQ(StepPreviewTexture(2, group, "PAGEUP"), 2) << "no other group has a texture";
    EXPECT_EQ(group, 1);
    EXPECT_FALSE(PreviewableTexture(1));
    EXPECT_FALSE(PreviewableTexture(3));
    EXPECT_TRUE(PreviewableTexture(2));
    InitTypeTables();
}

// The thing view's steps through the table.
TEST(ThingPickerSteps, ViewKeysWrapAndJumpCategories) {
    InitTypeTables();
    const uint8_t categories[] = {0, 1, 1, 2, 2, 2, 3};
    for (int k = 1; k <= 6; k++) {
        ThingTypeTable[size_t(k)].category = categories[k];
    }
    ThingTypeCount = 6;
    const KeyStepCase steps[] = {
        {1, "UP", 6},       {6, "DOWN", 1}, {4, "PAGEUP", 6},
        {4, "PAGEDOWN", 2}, {1, "LEFT", 6}, {6, "RIGHT", 1},
    };
    for (const KeyStepCase& step : steps) {
        SCOPED_TRACE(std::to_string(step.from) + " " + step.key);
        EXPECT_EQ(StepThingView(step.from, step.key), step.to);
    }
    InitTypeTables();
}

TEST(LineTypeText, LeavesTheCodeLettersOut) {
    InitTypeTables();
    LineTypeTable[1].description = "DR Door: open, wait, close";
    LineTypeTable[2].description = "-- No action";
    LineTypeTable[3].description = "W1";
    EXPECT_EQ(LineTypeText(1), "Door: open, wait, close");
    EXPECT_EQ(LineTypeText(2), "No action");
    EXPECT_EQ(LineTypeText(3), "");
    EXPECT_EQ(LineTypeText(0), "");
    InitTypeTables();
}
