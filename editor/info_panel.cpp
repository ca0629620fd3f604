/*
 * Builds and fills a column of dialog controls for the selected object. A layout function places
 * one mode's controls in PanelControls, counted from 1, and draws their captions and icons;
 * FillPanel then copies the first selected object's fields into those places and draws them.
 * Layout and fill are tied by place number alone, so a place moved in one must also move in the
 * other, in the draw ranges and in ChangeMarkFields. The layout for EditMode must have run before
 * FillPanel, which draws the controls as the layout set them up.
 */
#include "editor/info_panel.h"

#include "editor/screen_layout.h"
#include "level/editor_pictures.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/type_tables.h"
#include "platform/graphics.h"
#include "ui/dialog_controls.h"
#include "ui/graph_screen.h"
#include "ui/layout_state.h"

#include <cstring>
#include <string>

Rect PanelApplyButton{};
Rect PanelTagButton{};
Rect PanelTypeHoverArea{};
Rect PanelTagHoverArea{};
bool PanelPositionEdited[2] = {false, false};

// ShowChangeMarks picks the entry by the position of EditMode in ModeLetters, so the order here
// must follow those letters. A place listed here needs a MarkAt call in its mode's layout, since
// its mark is drawn at the stored MarkX and MarkY.
const ChangeMarkSet ChangeMarkFields[4] = {
    {0, {}},
    {12, {1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14}},
    {7, {1, 2, 3, 4, 5, 6, 7}},
    {5, {1, 5, 6, 14, 19}},
};

void InitInfoPanel() {
    PanelApplyButton = Rect{};
    PanelTagButton = Rect{};
    PanelTypeHoverArea = Rect{};
    PanelTagHoverArea = Rect{};
    PanelPositionEdited[0] = false;
    PanelPositionEdited[1] = false;
}

// The tag fields hold five characters, so that -9999 shows whole; the field
// starts just right of its icon and the "N" button stands between it and
// the change mark.
constexpr int TagFieldX = 30;
constexpr uint8_t TagFieldWidth = 5;
// Counted from the panel's right edge: the button runs from x2 - 30 to x2 - 17, which leaves a gap
// before the mark column at x2 - 15.
constexpr int TagButtonInset = 30;

// Panel offsets to screen pixels; X2 is the panel's right edge itself.
static int16_t PanelX(int dx) {
    return int16_t(PanelRect.x1 + dx);
}
static int16_t PanelY(int dy) {
    return int16_t(PanelRect.y1 + dy);
}
static int16_t MarkColumn() {
    return int16_t(PanelRect.x2 - 15);
}

static void NumberField(int control, int dx, int dy, uint8_t width, char kind) {
    InitTextControl(PanelControls[control], PanelX(dx), PanelY(dy), width, kind);
}

static void MarkAt(int control, int dy) {
    SetChangeMarkPosition(PanelControls[control], MarkColumn(), PanelY(dy));
}

static void Caption(int dx, int dy, const char* text) {
    GraphText(PanelX(dx), PanelY(dy), text);
}

static void Icon(int index, int dx, int dy) {
    PutImageAt(ImageTable[index].image, PanelX(dx), PanelY(dy), CopyPut);
}

// A rectangle from screen columns x1..x2 and panel offsets dy1..dy2.
static void PanelRectAt(Rect& rect, int x1, int dy1, int x2, int dy2) {
    MakeRect(rect, uint16_t(x1), uint16_t(PanelY(dy1)), uint16_t(x2), uint16_t(PanelY(dy2)));
}

// The radio button at place control whose group is the places first..last.
static void GroupRadio(int control, int dx, int dy, int first, int last) {
    // A radio button stores its partners as characters whose codes are place numbers, leaving
    // itself out. Control 3 in the group 3 to 4 gets the single character with code 4; control 8
    // in 6 to 13 gets seven characters, 6, 7 and 9 to 13.
    std::string group;
    for (int k = first; k <= last; k++) {
        if (k != control) {
            group += char(k);
        }
    }
    InitRadioControl(PanelControls[control], PanelX(dx), PanelY(dy), group);
}

// The "Set" button raised with its outline and the centred caption.
static void DrawApplyButton(int captionDrop) {
    const Rect& b = PanelApplyButton;
    DrawRaisedFrameRect(b);
    DrawButtonOutline(b);
    int width = GlyphTextWidth("Set");
    DrawGlyphText(int16_t((b.x1 + b.x2 - width) / 2), int16_t(b.y1 + captionDrop), "Set");
}

static void DrawTagButton() {
    DrawRaisedFrameRect(PanelTagButton);
    DrawGlyphText(int16_t(PanelTagButton.x1 + 3), int16_t(PanelTagButton.y1 + 4), "N");
}

// The X and Y fields and the absolute/relative pair shared by vertex and thing panels.
static void LayoutPositionFields(int radioY, const char* absolute, const char* relative) {
    SetGraphColour(BlackColour);
    SetGraphTextStyle(SmallFont, 4);
    NumberField(1, 13, 6, 6, NumberControlKind);
    NumberField(2, 13, 30, 6, NumberControlKind);
    Caption(4, 9, "X");
    Caption(4, 33, "Y");
    GroupRadio(3, 5, radioY, 3, 4);
    GroupRadio(4, 5, radioY + 11, 3, 4);
    Caption(19, radioY - 1, absolute);
    Caption(19, radioY + 10, relative);
}

void LayoutVertexPanel() {
    LayoutPositionFields(56, "Move absolute", "Move relative");
    PanelRectAt(PanelApplyButton, PanelX(25), 90, PanelRect.x2 - 25, 110);
    DrawApplyButton(5);
}

// Check boxes at x 5 from place first, 11 pixels apart, captions one pixel higher.
static void CheckColumn(int first, int dy, const char* const* captions, int count) {
    for (int k = 0; k < count; k++) {
        InitCheckControl(PanelControls[first + k], PanelX(5), PanelY(dy + 11 * k));
        Caption(19, dy + 11 * k - 1, captions[k]);
    }
}

// One side's offsets and texture fields from place first, its bar and icons.
static void LayoutSideFields(int first, int top, int upperIcon) {
    // A side takes five places: two offsets, then the upper, middle and lower texture, in the
    // order FillLineValues writes them. With top at -2 the offsets lie at row 9 and the textures
    // at 29, 49 and 69.
    NumberField(first, 4, top + 11, 4, NumberControlKind);
    NumberField(first + 1, 49, top + 11, 4, NumberControlKind);
    Caption(4, top, "X-offset");
    Caption(49, top, "Y-offset");
    for (int k = 0; k < 3; k++) {
        NumberField(first + 2 + k, 17, top + 31 + 20 * k, 8, NameControlKind);
    }
    SetGraphColour(BlackColour);
    GraphRectangle(PanelX(4), PanelY(top + 31), PanelX(14), PanelY(top + 88));
    SetGraphFillColour(DarkGreyColour);
    // Filled one pixel inside the outline, and before the icons, which it would otherwise cover.
    GraphBar(PanelX(5), PanelY(top + 32), PanelX(13), PanelY(top + 87));
    Icon(upperIcon, 5, top + 36);
    Icon(upperIcon + 1, 5, top + 61);
    // The mark at the X-offset place answers for both offsets, so first + 1 gets none.
    MarkAt(first, top + 14);
    for (int k = 0; k < 3; k++) {
        MarkAt(first + 2 + k, top + 34 + 20 * k);
    }
}

void LayoutLinePanel() {
    SetGraphColour(BlackColour);
    SetGraphTextStyle(SmallFont, 4);
    LayoutSideFields(1, -2, 23);
    LayoutSideFields(6, 86, 25);

    SetGraphTextStyle(DefaultFont, 1);
    NumberField(11, 33, 183, 6, LineTypeControlKind);
    Icon(17, 5, 179);
    NumberField(12, TagFieldX, 211, TagFieldWidth, NumberControlKind);
    Icon(16, 5, 207);
    MarkAt(11, 186);
    MarkAt(12, 214);
    PanelRectAt(PanelTypeHoverArea, PanelX(5), 179, PanelX(28), 202);
    PanelRectAt(PanelTagButton, PanelRect.x2 - TagButtonInset, 213,
                PanelRect.x2 - TagButtonInset + 13, 227);
    DrawTagButton();

    SetGraphColour(BlackColour);
    SetGraphTextStyle(SmallFont, 4);
    // Places 13 to 21 must stay in flag bit order, because FillLineValues puts bit k in place 13 +
    // k. The two toggles are therefore bits 3 and 4, between the check boxes for bits 0 to 2 and
    // those for bits 5 to 8.
    const char* const group1[] = {"Impassable", "Block monsters", "Two-sided"};
    CheckColumn(13, 237, group1, 3);
    InitToggleControl(PanelControls[16], PanelX(80), PanelY(271), ToggleControlKind);
    Caption(5, 269, "Draw upper");
    InitToggleControl(PanelControls[17], PanelX(80), PanelY(282), InvertedToggleKind);
    Caption(5, 280, "Draw lwr/mid");
    SetGraphColour(BlackColour);
    SetGraphTextStyle(SmallFont, 4);
    const char* const group2[] = {"Secret", "Quiet", "Hidden", "Always shown"};
    CheckColumn(18, 303, group2, 4);
    MarkAt(13, 237);
    // Place 14 carries the mark of the second block of boxes: it is put at 332, beside places 18
    // to 21, and not beside its own box at 248.
    MarkAt(14, 332);

    int width = GlyphTextWidth(" Set ");
    MakeRect(PanelApplyButton, uint16_t(PanelRect.x2 - width - 19), uint16_t(PanelRect.y2 - 53),
             uint16_t(PanelRect.x2 - 7), uint16_t(PanelRect.y2 - 31));
    DrawApplyButton(6);
}

void LayoutSectorPanel() {
    SetGraphColour(WhiteColour);
    SetGraphTextStyle(DefaultFont, 1);
    const int numberY[] = {12, 77, 139};
    const int iconY[] = {5, 70, 135};
    for (int k = 0; k < 3; k++) {
        // Numbers take the odd places 1, 3 and 5, and the flat names go between them in 2 and 4.
        // For k = 1 this makes place 3 at row 77, with its mark at 80.
        NumberField(2 * k + 1, 33, numberY[k], 6, NumberControlKind);
        Icon(12 + k, 5, iconY[k]);
        MarkAt(2 * k + 1, numberY[k] + 3);
    }
    NumberField(2, 9, 33, 9, NameControlKind);
    NumberField(4, 9, 98, 9, NameControlKind);
    MarkAt(2, 36);
    MarkAt(4, 101);
    NumberField(6, 33, 179, 6, SectorTypeControlKind);
    Icon(15, 5, 175);
    MarkAt(6, 182);
    NumberField(7, TagFieldX, 219, TagFieldWidth, NumberControlKind);
    Icon(16, 5, 215);
    MarkAt(7, 222);
    PanelRectAt(PanelTypeHoverArea, PanelX(5), 175, PanelX(28), 198);
    PanelRectAt(PanelTagHoverArea, PanelX(5), 215, PanelX(28), 238);
    PanelRectAt(PanelTagButton, PanelRect.x2 - TagButtonInset, 221,
                PanelRect.x2 - TagButtonInset + 13, 235);
    DrawTagButton();
    MakeRect(PanelApplyButton, uint16_t(PanelX(25)), uint16_t(PanelRect.y2 - 65),
             uint16_t(PanelRect.x2 - 25), uint16_t(PanelRect.y2 - 45));
    DrawApplyButton(5);
}

void LayoutThingPanel() {
    LayoutPositionFields(55, "Absolute", "Relative");
    MarkAt(1, 60);
    SetGraphTextStyle(DefaultFont, 1);
    NumberField(5, 33, 90, 6, NumberControlKind);
    Icon(18, 5, 83);
    MarkAt(5, 92);
    // This layout builds nothing in place 18, which is why the draw ranges for things stop at 17
    // and resume at 19.
    NumberField(20, 3, 111, 12, ThingTypeControlKind);
    PanelRectAt(PanelTypeHoverArea, PanelX(5), 83, PanelX(28), 106);

    Icon(22, 36, 157);
    // Spot i stands for the angle 45 * i, starting at the right and going counterclockwise: i = 2
    // is the top spot at (44, 142), place 8. FillThingValues relies on this order.
    const int angleSpots[8][2] = {{66, 164}, {60, 148}, {44, 142}, {27, 148},
                                  {21, 164}, {27, 181}, {44, 187}, {60, 181}};
    for (int i = 0; i < 8; i++) {
        GroupRadio(6 + i, angleSpots[i][0], angleSpots[i][1], 6, 13);
    }
    MarkAt(6, 163);

    SetGraphColour(BlackColour);
    SetGraphTextStyle(SmallFont, 4);
    const char* const levels[] = {"Levels 1,2", "Level 3", "Levels 4,5", "Net ONLY"};
    CheckColumn(14, 208, levels, 4);
    MarkAt(14, 223);
    const char* const deaf[] = {"Deaf critter"};
    CheckColumn(19, 263, deaf, 1);
    MarkAt(19, 261);
    MakeRect(PanelApplyButton, uint16_t(PanelX(25)), uint16_t(PanelRect.y2 - 50),
             uint16_t(PanelRect.x2 - 25), uint16_t(PanelRect.y2 - 30));
    DrawApplyButton(5);
}

void LayoutModePanel(char mode) {
    switch (mode) {
    case 'V':
        LayoutVertexPanel();
        break;
    case 'L':
        LayoutLinePanel();
        break;
    case 'S':
        LayoutSectorPanel();
        break;
    case 'T':
        LayoutThingPanel();
        break;
    default:
        break;
    }
}

void DrawPanelControlRange(int first, int last) {
    for (int k = first; k <= last && k <= PanelControlCapacity; k++) {
        DrawControlFrame(PanelControls[k]);
    }
}

static void DrawPanelValueRange(int first, int last) {
    for (int k = first; k <= last && k <= PanelControlCapacity; k++) {
        DrawControlValue(PanelControls[k]);
    }
}

// Goes by EditMode, while LayoutModePanel takes its mode as an argument, so EditMode must already
// name the mode that was laid out.
void DrawPanelFrames() {
    switch (EditMode) {
    case 'V':
        DrawPanelControlRange(1, 4);
        break;
    case 'L':
        DrawPanelControlRange(1, 21);
        break;
    case 'S':
        DrawPanelControlRange(1, 7);
        break;
    case 'T':
        DrawPanelControlRange(1, 17);
        DrawPanelControlRange(19, 20);
        break;
    default:
        break;
    }
}

void DrawVertexPanelValues() {
    DrawPanelValueRange(1, 4);
}

void DrawSectorPanelValues() {
    DrawPanelValueRange(1, 7);
}

void DrawThingPanelValues() {
    DrawPanelValueRange(1, 17);
    DrawPanelValueRange(19, 20);
}

// Reads the head of Selection as a LineDef, so it must not run while Selection holds other
// objects. Side k has places 5 * k + 1 to 5 * k + 5, which gives 1 to 5 for the right side and 6
// to 10 for the left.
void DrawLinePanelValues() {
    if (Selection.head != nullptr) {
        bool shown[2] = {false, false};
        GetSideSectorFlags(static_cast<const LineDef*>(Selection.head->item), shown[0], shown[1]);
        for (int k = 0; k < 2; k++) {
            if (shown[k]) {
                DrawPanelValueRange(5 * k + 1, 5 * k + 5);
            }
        }
    }
    DrawPanelValueRange(11, 21);
}

static int16_t OnOff(unsigned bits) {
    return bits != 0 ? 1 : 0;
}

static void FillLineValues(const LineDef* line) {
    const SideDef* sides[2] = {line->rightSide, line->leftSide};
    for (int k = 0; k < 2; k++) {
        const SideDef* side = sides[k];
        // A skipped side leaves the former values in its five controls; DrawLinePanelValues makes
        // its own check of the sides before it draws them.
        if (side == nullptr || side->sector == nullptr) {
            continue;
        }
        PanelControls[5 * k + 1].Value = side->xOffset;
        PanelControls[5 * k + 2].Value = side->yOffset;
        PanelControls[5 * k + 3].Text = side->upperTexture;
        PanelControls[5 * k + 4].Text = side->middleTexture;
        PanelControls[5 * k + 5].Text = side->lowerTexture;
    }
    // The line holds an index into the type table, not the game's number. An index below 1 or
    // above the capacity shows as 0, while CurrentLineTypeIndex still takes it unchanged.
    bool known = line->typeIndex >= 1 && line->typeIndex <= LineTypeCapacity;
    PanelControls[11].Value = known ? LineTypeTable[line->typeIndex].number : 0;
    CurrentLineTypeIndex = line->typeIndex;
    PanelControls[12].Value = line->tag;
    for (int k = 0; k < 9; k++) {
        PanelControls[13 + k].Value = OnOff(line->flags & (1u << k));
    }
    DrawLinePanelValues();
}

// The description of the first sector type with the number; a number the
// table does not hold shows as "#" and the number.
static std::string SectorTypeText(int16_t special) {
    // A sector holds the type number itself, unlike lines and things, which hold a table index, so
    // its description has to be searched for.
    for (int k = 1; k <= SectorTypeCount && k <= SectorTypeCapacity; k++) {
        if (SectorTypeTable[k].number == special) {
            return SectorTypeTable[k].description;
        }
    }
    return "#" + std::to_string(special);
}

static void FillSectorValues(const Sector* sector) {
    PanelControls[1].Value = sector->ceilingHeight;
    PanelControls[2].Text = sector->ceilingFlat;
    PanelControls[3].Value = sector->floorHeight;
    PanelControls[4].Text = sector->floorFlat;
    PanelControls[5].Value = sector->light;
    PanelControls[6].Value = sector->special;
    CurrentSectorTypeText = SectorTypeText(sector->special);
    PanelControls[7].Value = sector->tag;
    DrawSectorPanelValues();
}

static void FillPosition(int16_t x, int16_t y) {
    PanelControls[1].Value = x;
    PanelControls[2].Value = y;
    PanelControls[3].Value = 1;
    PanelControls[4].Value = 0;
}

static void FillThingValues(const Thing* thing) {
    FillPosition(thing->x, thing->y);
    CurrentThingTypeIndex = thing->typeIndex;
    bool known = thing->typeIndex >= 1 && thing->typeIndex < int(ThingTypeTable.size());
    PanelControls[5].Value = known ? ThingTypeTable[size_t(thing->typeIndex)].number : 0;
    for (int i = 0; i < 8; i++) {
        // The match is exact: an angle of 90 turns on place 8, while 100 or 360 leaves all eight
        // buttons off.
        PanelControls[6 + i].Value = OnOff(thing->angle >= 0 && thing->angle == 45 * i);
    }
    // The places do not follow bit order: the flag 8 belongs to the separate "Deaf critter" box in
    // place 19, and the flag 16 to "Net ONLY" in place 17.
    PanelControls[14].Value = OnOff(thing->flags & 1u);
    PanelControls[15].Value = OnOff(thing->flags & 2u);
    PanelControls[16].Value = OnOff(thing->flags & 4u);
    PanelControls[17].Value = OnOff(thing->flags & 16u);
    PanelControls[19].Value = OnOff(thing->flags & 8u);
    DrawThingPanelValues();
}

void FillPanel() {
    // Returns before anything is cleared, so a hidden panel keeps its stored marks and edited
    // axes.
    if (PanelHidden) {
        return;
    }
    for (int k = 1; k <= PanelControlCapacity; k++) {
        PanelControls[k].Marked = 0;
    }
    PanelPositionEdited[0] = false;
    PanelPositionEdited[1] = false;
    SetGraphColour(BlackColour);
    SetGraphTextStyle(DefaultFont, 1);
    DrawPanelFrames();
    // In sector mode Selection holds lines, which the map highlights as such, so the sectors come
    // from a list of their own. The casts below rely on EditMode matching what the chosen list
    // holds.
    const ObjectList& list = EditMode == 'S' ? SectorSelection : Selection;
    if (list.head == nullptr) {
        return;
    }
    const void* first = list.head->item;
    switch (EditMode) {
    case 'L':
        FillLineValues(static_cast<const LineDef*>(first));
        break;
    case 'S':
        FillSectorValues(static_cast<const Sector*>(first));
        break;
    case 'V': {
        const Vertex* vertex = static_cast<const Vertex*>(first);
        FillPosition(vertex->x, vertex->y);
        DrawVertexPanelValues();
        break;
    }
    case 'T':
        FillThingValues(static_cast<const Thing*>(first));
        break;
    default:
        break;
    }
}

void SetChangeMark(int control, bool on, int count) {
    if (control < 1 || control > PanelControlCapacity) {
        return;
    }
    PanelControl& c = PanelControls[control];
    // The state is stored whatever the count is, so a mark set with one object selected is
    // remembered although it is not drawn.
    c.Marked = on ? 1 : 0;
    if (count >= 2) {
        HideMouse();
        DrawChangeMark(c.MarkX, c.MarkY, on);
        ShowMouse();
    }
}

void ShowChangeMarks(bool clear) {
    // For a mode of '\0' strchr would find the string's terminator and give a position after the
    // last letter, so that value is ruled out first.
    const char* place = EditMode != '\0' ? std::strchr(ModeLetters, EditMode) : nullptr;
    if (PanelHidden || place == nullptr) {
        return;
    }
    const ChangeMarkSet& marks = ChangeMarkFields[place - ModeLetters];
    int count = EditMode == 'S' ? SectorSelection.count : Selection.count;
    // This branch erases the marks on the screen but leaves Marked alone. With two or more
    // objects, clear also resets the stored state, through SetChangeMark.
    if (count < 2) {
        HideMouse();
        SetGraphFillColour(LightGreyColour);
        for (int k = 0; k < marks.count; k++) {
            const PanelControl& c = PanelControls[marks.controls[k]];
            GraphBar(c.MarkX, c.MarkY, c.MarkX + 10, c.MarkY + 11);
        }
        ShowMouse();
        return;
    }
    for (int k = 0; k < marks.count; k++) {
        int control = marks.controls[k];
        SetChangeMark(control, clear ? false : PanelControls[control].Marked != 0, count);
    }
}
