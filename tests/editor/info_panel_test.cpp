// The info panel: each mode's layout filled from the first selected object,
// shots of the panel per mode, the change marks and "Wide Screen".
#include "editor/info_panel.h"
#include "editor/wide_screen.h"
#include "map_test_support.h"

#include <cstring>

// Fixture with the map screen, a small sector type table and two rooms. A test sets EditMode,
// selects objects and calls ShowPanel; later changes to the same objects need just FillPanel,
// which reuses the layout.
class InfoPanelTest : public MapScreenTest {
  protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        StartInfoPanel("DR Door");
        // StartInfoPanel can skip the test as well, so the check is repeated before its data is
        // used.
        if (IsSkipped()) {
            return;
        }
        // Entries are filled from index 1, each with a text and the sector special it stands for.
        // Special 9, for example, is found at index 3 as "Secret".
        SectorTypeTable[1] = {"Normal", 0};
        SectorTypeTable[2] = {"Blink random", 1};
        SectorTypeTable[3] = {"Secret", 9};
        SectorTypeCount = 3;
        rooms = BuildTwoRooms();
    }

    // Draws the map, lays out the mode's panel on a cleared panel, fills it, clears the marks.
    void ShowPanel(char mode) {
        // The order matters: the layout places the controls that FillPanel then gives values, and
        // the marks are drawn last over the finished panel.
        EditMode = mode;
        RedrawMap(mode);
        HighlightSelection(mode);
        ClearPanel();
        LayoutModePanel(mode);
        FillPanel();
        ShowChangeMarks(true);
    }

    void Select(void* item) {
        // The list depends on EditMode, so a test must set the mode before it selects. Sectors
        // have a list of their own; the other modes share Selection.
        ObjectListAppend(EditMode == 'S' ? SectorSelection : Selection, item);
    }

    TwoRooms rooms{};
};

// Pixels of the rectangle that are not the colour.
static int PixelsNot(int colour, int x1, int y1, int x2, int y2) {
    // Both edges are included, so equal corners count one pixel.
    int count = 0;
    for (int y = y1; y <= y2; y++) {
        for (int x = x1; x <= x2; x++) {
            count += GraphGetPixel(x, y) != colour ? 1 : 0;
        }
    }
    return count;
}

// Text pixels inside a field: what is not white there.
static int FieldInk(int control) {
    const Rect& b = PanelControls[control].Bounds;
    // The inset of 4 pixels across and 3 down keeps the field's frame out of the count.
    return PixelsNot(WhiteColour, b.x1 + 4, b.y1 + 3, b.x2 - 4, b.y2 - 3);
}

static int MarkInk(int control) {
    const PanelControl& c = PanelControls[control];
    // Looks at 11 x 12 pixels, slightly more than the mark itself, so 0 means that nothing sticks
    // out of the grey area either.
    return PixelsNot(LightGreyColour, c.MarkX, c.MarkY, c.MarkX + 10, c.MarkY + 11);
}

// The colours of a control's 10 x 10 change mark, row by row.
static std::vector<int> MarkPixels(int control) {
    const PanelControl& c = PanelControls[control];
    std::vector<int> pixels;
    for (int y = c.MarkY; y <= c.MarkY + 9; y++) {
        for (int x = c.MarkX; x <= c.MarkX + 9; x++) {
            pixels.push_back(GraphGetPixel(x, y));
        }
    }
    return pixels;
}

TEST_F(InfoPanelTest, EachModeShowsTheFirstSelectedObject) {
    // Vertex: position and the absolute button.
    EditMode = 'V';
    // Vertex 3 is selected first, so its 256, 256 must show whatever vertex 0 holds.
    Select(rooms.vertices[3]);
    Select(rooms.vertices[0]);
    ShowPanel('V');
    EXPECT_EQ(PanelControls[1].Value, 256);
    EXPECT_EQ(PanelControls[2].Value, 256);
    EXPECT_EQ(PanelControls[3].Value, 1);
    EXPECT_EQ(PanelControls[4].Value, 0);
    EXPECT_EQ(PanelControls[3].Kind, RadioControlKind);
    EXPECT_EQ(PanelControls[3].Text, std::string(1, char(4)));
    EXPECT_GT(FieldInk(1), 0);
    EXPECT_EQ(PanelApplyButton.x1, PanelRect.x1 + 25);
    EXPECT_EQ(PanelApplyButton.y2, PanelRect.y1 + 110);
    SaveMapShot("info_panel_vertex.png");
    // Vertices, lines and things share this list, so it is emptied before the mode changes;
    // otherwise a vertex would be read as a line.
    ObjectListClear(Selection);

    // Line: both sides, type number, tag and flags.
    rooms.lines[2]->typeIndex = 2;
    rooms.lines[2]->tag = 7;
    rooms.lines[2]->flags = 4 | 8 | 256;
    rooms.lines[2]->rightSide->xOffset = 16;
    rooms.lines[2]->leftSide->yOffset = -8;
    rooms.lines[2]->leftSide->upperTexture = std::string("BIGDOOR1");
    EditMode = 'L';
    Select(rooms.lines[2]);
    Select(rooms.lines[0]);
    ShowPanel('L');
    EXPECT_EQ(PanelControls[1].Value, 16);
    EXPECT_EQ(PanelControls[4].Text, "STARTAN3");
    EXPECT_EQ(PanelControls[5].Text, "-");
    EXPECT_EQ(PanelControls[7].Value, -8);
    EXPECT_EQ(PanelControls[8].Text, "BIGDOOR1");
    EXPECT_EQ(PanelControls[11].Value, 1);
    // The line stores an index into the line types, here 2, while the type field above shows that
    // type's number, 1.
    EXPECT_EQ(CurrentLineTypeIndex, 2);
    // A special no line type has: the type field shows its number.
    rooms.lines[2]->typeIndex = int16_t(ReserveUnknownLineType(-7));
    ShowPanel('L');
    EXPECT_EQ(PanelControls[11].Value, -7);
    rooms.lines[2]->typeIndex = 2;
    ShowPanel('L');
    EXPECT_EQ(PanelControls[12].Value, 7);
    // Control 13 + k shows bit k: 4 is bit 2 and sets control 15, 8 sets 16 and 256 sets 21.
    // Control 17, the inverted toggle, still holds 0 for its clear bit.
    const int lineFlags[9] = {0, 0, 1, 1, 0, 0, 0, 0, 1};
    for (int k = 0; k < 9; k++) {
        EXPECT_EQ(PanelControls[13 + k].Value, lineFlags[k]) << "flag control " << 13 + k;
    }
    EXPECT_EQ(PanelControls[16].Kind, ToggleControlKind);
    EXPECT_EQ(PanelControls[17].Kind, InvertedToggleKind);
    EXPECT_GT(FieldInk(8), 0);
    EXPECT_GT(FieldInk(11), 0);
    EXPECT_EQ(PanelTagButton.x1, PanelRect.x2 - 30);
    EXPECT_EQ(PanelApplyButton.x2, PanelRect.x2 - 7);
    EXPECT_EQ(PanelApplyButton.y1, PanelRect.y2 - 53);
    SaveMapShot("info_panel_line.png");
    ObjectListClear(Selection);

    // Sector: heights, flats, light, type text and tag.
    rooms.right->special = 9;
    rooms.right->tag = 3;
    EditMode = 'S';
    Select(rooms.right);
    ShowPanel('S');
    EXPECT_EQ(PanelControls[1].Value, 128);
    EXPECT_EQ(PanelControls[2].Text, "CEIL3_5");
    EXPECT_EQ(PanelControls[3].Value, 0);
    EXPECT_EQ(PanelControls[4].Text, "FLOOR4_8");
    EXPECT_EQ(PanelControls[5].Value, 160);
    EXPECT_EQ(PanelControls[6].Value, 9);
    EXPECT_EQ(CurrentSectorTypeText, "Secret");
    EXPECT_EQ(PanelControls[7].Value, 3);
    EXPECT_GT(FieldInk(6), 0);
    EXPECT_EQ(PanelTagHoverArea.y1, PanelRect.y1 + 215);
    SaveMapShot("info_panel_sector.png");
    ObjectListClear(SectorSelection);

    // Thing: position, type, angle and options.
    rooms.things[1]->flags = 2 | 8 | 16;
    EditMode = 'T';
    Select(rooms.things[1]);
    Select(rooms.things[0]);
    ShowPanel('T');
    EXPECT_EQ(PanelControls[1].Value, 192);
    EXPECT_EQ(PanelControls[2].Value, 192);
    EXPECT_EQ(PanelControls[5].Value, 2);
    EXPECT_EQ(CurrentThingTypeIndex, 2);
    // Control 7 is the radio for 45 degrees.
    EXPECT_EQ(PanelControls[7].Value, 1);
    EXPECT_EQ(PanelControls[6].Text.size(), 7u);
    const int thingFlags[6] = {0, 1, 0, 1, 0, 1}; // controls 14-19; 18 is not used
    for (int k : {0, 1, 2, 3, 5}) {
        EXPECT_EQ(PanelControls[14 + k].Value, thingFlags[k]) << "flag control " << 14 + k;
    }
    EXPECT_GT(FieldInk(20), 0);
    SaveMapShot("info_panel_thing.png");
}

TEST_F(InfoPanelTest, LineWithoutLeftSideShowsEmptyLeftFields) {
    EditMode = 'L';
    Select(rooms.lines[2]);
    // The two-sided line goes first to put text into the left fields, so the later FillPanel has
    // something to wipe.
    ShowPanel('L');
    EXPECT_GT(FieldInk(8), 0);
    ObjectListClear(Selection);
    Select(rooms.lines[0]);
    FillPanel();
    for (int k = 6; k <= 10; k++) {
        EXPECT_EQ(FieldInk(k), 0) << "left field " << k;
    }
    EXPECT_GT(FieldInk(5), 0);
    // A right side without a sector is left empty too.
    rooms.lines[0]->rightSide->sector = nullptr;
    FillPanel();
    EXPECT_EQ(FieldInk(5), 0);
    // Put back so that the rooms are whole again when the test ends.
    rooms.lines[0]->rightSide->sector = rooms.left;
}

TEST_F(InfoPanelTest, AngleRadiosOnlyForMultiplesOf45) {
    struct Case {
        int16_t angle;
        int on; // control 6-13, or 0 for none
    };
    // The control is 6 + angle / 45, so 315 gives 6 + 7 = 13. The angles -45 and 360 are multiples
    // of 45 too, but lie outside 0 to 315 and turn no radio on.
    const Case cases[] = {{0, 6}, {45, 7}, {315, 13}, {30, 0}, {-45, 0}, {360, 0}};
    EditMode = 'T';
    Select(rooms.things[0]);
    ShowPanel('T');
    for (const Case& c : cases) {
        rooms.things[0]->angle = c.angle;
        FillPanel();
        for (int k = 6; k <= 13; k++) {
            EXPECT_EQ(PanelControls[k].Value, k == c.on ? 1 : 0)
                << "angle " << c.angle << " control " << k;
        }
    }
}

TEST_F(InfoPanelTest, SectorTypeTextForUnknownSpecials) {
    EditMode = 'S';
    Select(rooms.left);
    ShowPanel('S');
    EXPECT_EQ(CurrentSectorTypeText, "Normal");
    // Neither number is in the table, so the text falls back to the number itself, "#99" and
    // "#-5", sign included.
    for (int16_t special : {int16_t(99), int16_t(-5)}) {
        rooms.left->special = special;
        FillPanel();
        EXPECT_EQ(CurrentSectorTypeText, "#" + std::to_string(special));
    }
}

TEST_F(InfoPanelTest, ChangeMarksNeedTwoObjects) {
    EditMode = 'L';
    Select(rooms.lines[0]);
    ShowPanel('L');
    // Entry 1 lists the controls that have marks in line mode.
    for (int k = 0; k < ChangeMarkFields[1].count; k++) {
        EXPECT_EQ(MarkInk(ChangeMarkFields[1].controls[k]), 0);
    }
    // Two lines: the marks are drawn off; a stored mark shows on.
    Select(rooms.lines[1]);
    ShowChangeMarks(true);
    int offInk = MarkInk(3);
    // A mark that is off still has visible pixels, so ink alone tells that marks are shown, not
    // that one is on.
    EXPECT_GT(offInk, 0);
    SetChangeMark(3, true, 2);
    EXPECT_EQ(PanelControls[3].Marked, 1);
    // Keeps the look of a mark drawn by SetChangeMark, to compare with the same mark redrawn from
    // its stored state.
    std::vector<int> onLook = MarkPixels(3);
    ShowChangeMarks(true);
    EXPECT_EQ(PanelControls[3].Marked, 0);
    SetChangeMark(3, true, 2);
    // With false the stored marks are kept and drawn; with true, as above, they are reset first.
    ShowChangeMarks(false);
    EXPECT_EQ(MarkPixels(3), onLook);
    SaveMapShot("info_panel_line_marks.png");
    // Back to one line: the areas are grey again, and FillPanel forgets the marks.
    ObjectListRemove(Selection, rooms.lines[1]);
    ShowChangeMarks(false);
    EXPECT_EQ(MarkInk(3), 0);
    FillPanel();
    EXPECT_EQ(PanelControls[3].Marked, 0);
}

TEST_F(InfoPanelTest, VertexPanelHasNoMarks) {
    EditMode = 'V';
    Select(rooms.vertices[0]);
    // Two objects are selected on purpose: in line mode that is enough to bring up marks, so their
    // absence here is due to the mode.
    Select(rooms.vertices[1]);
    ShowPanel('V');
    std::vector<uint32_t> before;
    int width = 0;
    int height = 0;
    RenderScreen(before, width, height);
    ShowChangeMarks(false);
    std::vector<uint32_t> after;
    RenderScreen(after, width, height);
    EXPECT_EQ(before, after);
}

TEST_F(InfoPanelTest, WideScreenDrawsNothingAndShowingFillsAgain) {
    EditMode = 'T';
    Select(rooms.things[2]);
    Select(rooms.things[3]);
    ShowPanel('T');
    TogglePanel();
    ASSERT_TRUE(PanelHidden);
    std::vector<uint32_t> before;
    int width = 0;
    int height = 0;
    RenderScreen(before, width, height);
    // Changed while the panel is hidden: FillPanel must then leave the screen and also the stored
    // value alone, so control 1 still holds the old 192 below.
    rooms.things[2]->x = 100;
    FillPanel();
    ShowChangeMarks(true);
    std::vector<uint32_t> after;
    RenderScreen(after, width, height);
    EXPECT_EQ(before, after);
    EXPECT_EQ(PanelControls[1].Value, 192);

    TogglePanel();
    ASSERT_FALSE(PanelHidden);
    // Showing the panel fills it again without a call from the test, which is how the 100 set
    // while it was hidden arrives.
    EXPECT_EQ(PanelControls[1].Value, 100);
    EXPECT_GT(FieldInk(1), 0);
    // Two things are still selected, so the marks come back together with the fields.
    EXPECT_GT(MarkInk(1), 0);
}
