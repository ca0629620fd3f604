/*
 * Derives the rectangles of the screen from its two maximum coordinates and the icon size, then
 * draws the frame from them, so the layout must be computed before any drawing. Hiding or showing
 * the panel moves only the map window's left edge and the widths that follow from it; the tool box
 * and panel rectangles keep their places for the return. A separate half turns a map record into a
 * line of text, chosen by mode letter, and writes it to the status box.
 */
#include "editor/screen_layout.h"

#include "level/editor_pictures.h"
#include "level/level_store.h"
#include "level/type_tables.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"

#include <cmath>

const char* const ModeLetters = "VLST";

// These starting values equal what ComputeRectangles yields for maxima 639 and 479 with the panel
// shown.
uint16_t PanelWidth = 117;
uint16_t InfoBarBottom = 49;
uint16_t MapAreaHalfWidth = 255;
uint16_t MapAreaHalfHeight = 210;
Rect ToolBoxRect = {5, 54, 117, 110, 0};
Rect ToolButtonRects[ToolButtonCount + 1] = {};
bool PanelHidden = false;
char EditMode = 'N';

// Widths (x2 - x1) of menu titles 2 to 7: "File" ... "View".
static const uint16_t MenuTitleWidths[MenuTitleCount + 1] = {0, 22, 49, 49, 68, 52, 62, 58};
// Entries 0 and 1 stay blank: index 0 is unused and title 1 carries the logo instead of a caption.
static const char* const MenuTitleCaptions[MenuTitleCount + 1] = {
    "", "", "File", "Edit", "Object", "Grid", "Tools", "View"};

// Pictures of the released buttons; 1-4 become 5-8 while their mode is on.
static const int ToolButtonPictures[ToolButtonCount + 1] = {0, 1, 2, 3, 4, 9, 10, 11};

// Every rectangle from the screen's maximum coordinates, in dependency order.
static void ComputeRectangles() {
    // The order matters, as each step reads the one before: InfoBarTop 29 gives InfoBarBottom 49,
    // the map window then starts at row 54, the tool box ends at row 110 and the panel starts at
    // row 118.
    PanelWidth = uint16_t((IconSize + 2) * 4 + 9);
    InfoBarTop = 29;
    InfoBarBottom = uint16_t(InfoBarTop + 20);
    MakeRect(MapAreaRect, uint16_t(PanelHidden ? 5 : PanelWidth + 7), uint16_t(InfoBarBottom + 5),
             uint16_t(ScreenMaxX - 5), uint16_t(ScreenMaxY - 5));
    // Both edge columns belong to the window, hence the + 1: with the panel shown, 124 to 634 is
    // 511 wide and the half width is 255.
    MapAreaWidth = uint16_t(MapAreaRect.x2 - MapAreaRect.x1 + 1);
    MapAreaHeight = uint16_t(MapAreaRect.y2 - MapAreaRect.y1 + 1);
    MapAreaHalfWidth = uint16_t(MapAreaWidth / 2);
    MapAreaHalfHeight = uint16_t(MapAreaHeight / 2);
    MakeRect(ToolBoxRect, 5, MapAreaRect.y1, PanelWidth,
             uint16_t(MapAreaRect.y1 + 2 * IconSize + 6));
    MakeRect(PanelRect, ToolBoxRect.x1, uint16_t(ToolBoxRect.y2 + 8), ToolBoxRect.x2,
             MapAreaRect.y2);

    ToolButtonRects[0] = Rect{0, 0, 0, 0, 0};
    // A button is the picture plus a one-pixel frame on each side, 27 pixels. The first spans
    // columns 6 to 32, the next 34 to 60 and the fourth ends at 116, just inside the tool box edge
    // at 117.
    MakeRect(ToolButtonRects[1], uint16_t(ToolBoxRect.x1 + 1), uint16_t(ToolBoxRect.y1 + 1),
             uint16_t(ToolBoxRect.x1 + IconSize + 2), uint16_t(ToolBoxRect.y1 + IconSize + 2));
    for (int k = 2; k <= 4; k++) {
        const Rect& previous = ToolButtonRects[k - 1];
        uint16_t x1 = uint16_t(previous.x2 + 2);
        MakeRect(ToolButtonRects[k], x1, previous.y1, uint16_t(x1 + IconSize + 1), previous.y2);
    }
    // The second row takes its columns from the button four places back, so 5 to 7 lie under 1 to
    // 3 and the place under 4 stays empty. Its rows are 83 to 109.
    for (int k = 5; k <= ToolButtonCount; k++) {
        const Rect& above = ToolButtonRects[k - 4];
        MakeRect(ToolButtonRects[k], above.x1, uint16_t(above.y2 + 2), above.x2,
                 uint16_t(above.y2 + 3 + IconSize));
    }

    MenuTitleRects[0] = Rect{0, 0, 0, 0, 0};
    MakeRect(MenuTitleRects[1], 4, 3, 26, 23);
    // Each title starts 4 pixels after the previous one's right edge: title 1 ends at 26, so
    // "File" spans 30 to 79 and "Edit" starts at 83. Changing one width shifts all titles after
    // it.
    for (int k = 2; k <= MenuTitleCount; k++) {
        uint16_t x1 = uint16_t(MenuTitleRects[k - 1].x2 + 4);
        MakeRect(MenuTitleRects[k], x1, 3, uint16_t(x1 + MenuTitleWidths[k]), 23);
    }
}

void InitScreenLayout() {
    InitLayoutState();
    // Must be cleared before ComputeRectangles, which picks the map window's left edge by it.
    PanelHidden = false;
    EditMode = 'N';
    ScreenMaxX = 639;
    ScreenMaxY = 479;
    ComputeRectangles();
}

void ComputeScreenLayout() {
    StartGraphics();
    ScreenMaxX = uint16_t(GraphMaxX());
    ScreenMaxY = uint16_t(GraphMaxY());
    ComputeRectangles();
    DrawScreenFrame();
}

static void FillGrey(int x1, int y1, int x2, int y2) {
    SetGraphFillColour(LightGreyColour);
    GraphBar(x1, y1, x2, y2);
}

// A sunken frame one pixel outside the rectangle.
static void SunkenFrameAround(const Rect& rect) {
    DrawSunkenFrame(int16_t(rect.x1 - 1), int16_t(rect.y1 - 1), int16_t(rect.x2 + 1),
                    int16_t(rect.y2 + 1));
}

void DrawToolButton(int k, bool pressed) {
    const Rect& rect = ToolButtonRects[k];
    int picture = ToolButtonPictures[k];
    if (pressed) {
        DrawSunkenFrameRect(rect);
        // Only the mode buttons have a picture of their own for the pressed state.
        if (k <= 4) {
            picture += 4;
        }
    } else {
        DrawRaisedFrameRect(rect);
    }
    // One pixel in from the frame, so the 25-pixel picture exactly fills the inside of the
    // 27-pixel button.
    PutImageAt(ImageTable[picture].image, int16_t(rect.x1 + 1), int16_t(rect.y1 + 1), CopyPut);
}

// The frame of the map window: sunken outside it, black on its edge.
static void DrawMapWindowEdge() {
    SunkenFrameAround(MapAreaRect);
    SetGraphColour(BlackColour);
    GraphRectangle(MapAreaRect.x1, MapAreaRect.y1, MapAreaRect.x2, MapAreaRect.y2);
}

void DrawScreenFrame() {
    // Four bands, above, left, right and below, meet without overlapping and leave the map
    // window's own pixels untouched. With the panel hidden the left band is only columns 0 to 4.
    FillGrey(0, 0, ScreenMaxX, MapAreaRect.y1 - 1);
    FillGrey(0, MapAreaRect.y1, MapAreaRect.x1 - 1, MapAreaRect.y2);
    FillGrey(MapAreaRect.x2 + 1, MapAreaRect.y1, ScreenMaxX, MapAreaRect.y2);
    FillGrey(0, MapAreaRect.y2 + 1, ScreenMaxX, ScreenMaxY);

    SunkenFrameAround(MapAreaRect);
    // With "Wide Screen" on, the button column lies under the map window.
    if (!PanelHidden) {
        SunkenFrameAround(ToolBoxRect);
        for (int k = 1; k <= ToolButtonCount; k++) {
            DrawToolButton(k, false);
        }
        SunkenFrameAround(PanelRect);
    }

    DrawEngravedLine(0, int16_t(ScreenMaxX), 26);

    for (int k = 1; k <= MenuTitleCount; k++) {
        DrawRaisedFrameRect(MenuTitleRects[k]);
    }
    PutImageAt(LogoImage, int16_t(MenuTitleRects[1].x1 + 4), int16_t(MenuTitleRects[1].y1 + 3),
               CopyPut);
    for (int k = 2; k <= MenuTitleCount; k++) {
        DrawMenuTitle(k, MenuTitleCaptions[k]);
    }

    int top = InfoBarTop;
    int bottom = InfoBarTop + 16;
    // With a maximum of 639 the three boxes span columns 2 to 420, 423 to 511 and 514 to 637. They
    // are placed from the right edge, so a wider screen lengthens only the first.
    DrawSunkenFrame(2, int16_t(top), int16_t(ScreenMaxX - 219), int16_t(bottom));
    DrawSunkenFrame(int16_t(ScreenMaxX - 216), int16_t(top), int16_t(ScreenMaxX - 128),
                    int16_t(bottom));
    DrawSunkenFrame(int16_t(ScreenMaxX - 125), int16_t(top), int16_t(ScreenMaxX - 2),
                    int16_t(bottom));
    DrawEngravedLine(0, int16_t(ScreenMaxX), int16_t(InfoBarTop + 18));
}

// The left edge and the two derived widths of the map window.
static void SetMapAreaLeft(uint16_t x1) {
    // The right edge and the height stay, so only the width values need renewing: a left edge of 5
    // gives 630 and 315, one of 124 gives 511 and 255.
    MapAreaRect.x1 = x1;
    MapAreaWidth = uint16_t(MapAreaRect.x2 - MapAreaRect.x1 + 1);
    MapAreaHalfWidth = uint16_t(MapAreaWidth / 2);
}

void SetPanelHidden(bool hidden) {
    PanelHidden = hidden;
    if (hidden) {
        // The buttons and panel are not erased here; the map the caller draws next covers them.
        SetMapAreaLeft(ToolBoxRect.x1);
        DrawMapWindowEdge();
        return;
    }
    SetMapAreaLeft(uint16_t(PanelWidth + 7));
    DrawMapWindowEdge();
    // Clears the map left over in the column before the buttons return. It stops at x1 - 2 because
    // column x1 - 1 holds the map window's sunken frame, drawn just above.
    FillGrey(ToolBoxRect.x1 - 1, ToolBoxRect.y1 - 1, MapAreaRect.x1 - 2, PanelRect.y2 + 1);
    SunkenFrameAround(ToolBoxRect);
    for (int k = 1; k <= 4; k++) {
        // 'S' is at index 2, so button 3 is pressed; 'N', 'W' and 'Q' match no letter and leave
        // all four raised.
        DrawToolButton(k, ModeLetters[k - 1] == EditMode);
    }
    for (int k = 5; k <= ToolButtonCount; k++) {
        DrawToolButton(k, false);
    }
    SunkenFrameAround(PanelRect);
}

static std::string SectorNumberOf(const SideDef* side) {
    if (side == nullptr || side->sector == nullptr) {
        return "-";
    }
    return IntToText(side->sector->number);
}

static std::string LineStatusText(const LineDef& line) {
    // The left side's sector comes before the right's; a line with only a right side in sector 12
    // reads "S:-/12".
    std::string text = "(#" + IntToText(line.number) + ") S:" + SectorNumberOf(line.leftSide) +
                       "/" + SectorNumberOf(line.rightSide);
    double dx = double(line.endVertex->x) - double(line.startVertex->x);
    double dy = double(line.endVertex->y) - double(line.startVertex->y);
    // Rounded to a whole number: differences of 10 and 10 give 14.14, shown as 14.
    text += " L:" + IntToText(int32_t(std::nearbyint(std::sqrt(dx * dx + dy * dy))));
    // Tested before the table range, so an unknown type shows its special's number and never
    // reaches the table lookup. Type 0 adds no K part, nor does a description starting with '-'.
    if (IsUnknownLineType(line.typeIndex)) {
        text += " K:#" + IntToText(LineSpecialOfType(line.typeIndex)); // a special of no list
    } else if (line.typeIndex >= 1 && line.typeIndex <= LineTypeCapacity) {
        const std::string& description = LineTypeTable[line.typeIndex].description;
        if (description.empty() || description[0] != '-') {
            text += " K:" + description.substr(0, 4);
        }
    }
    return text + " T:" + IntToText(line.tag);
}

static std::string SectorStatusText(const Sector& sector) {
    std::string text = "(#" + IntToText(sector.number) + ") B:" + IntToText(sector.light) +
                       " A:" + IntToText(sector.floorHeight) + ".." +
                       IntToText(sector.ceilingHeight) +
                       " H:" + IntToText(int32_t(sector.ceilingHeight) - sector.floorHeight);
    // Tag 0 is left out here, whereas a line's text always ends with its tag.
    if (sector.tag != 0) {
        text += " T:" + IntToText(sector.tag);
    }
    return text;
}

static std::string ThingStatusText(const Thing& thing) {
    std::string text = "(#" + IntToText(thing.number) + ":" + IntToText(thing.x) + "," +
                       IntToText(thing.y) + ") L:";
    // One character per bit, lowest first: flags 5 give "*-*", and flags 17 give "*--N".
    for (uint16_t bit : {uint16_t(1), uint16_t(2), uint16_t(4)}) {
        text += (thing.flags & bit) != 0 ? "*" : "-";
    }
    if ((thing.flags & 16) != 0) {
        text += "N";
    }
    text += " D:" + IntToText(thing.angle);
    // Index 0 or one past the table ends the text after the angle, before the table is touched.
    bool known = thing.typeIndex >= 1 && size_t(thing.typeIndex) < ThingTypeTable.size();
    if (!known) {
        return text;
    }
    const ThingTypeInfo& type = ThingTypeTable[size_t(thing.typeIndex)];
    if (type.category == 2 && (thing.flags & 8) != 0) {
        text += " Deaf";
    }
    std::string name = type.name;
    // The leading '-' is cut from a copy, so the table keeps its marker.
    if (!name.empty() && name[0] == '-') {
        name.erase(0, 1);
    }
    return text + " " + name;
}

std::string ObjectStatusText(char mode, const void* object) {
    if (object == nullptr) {
        return "";
    }
    // The letter alone decides the cast, so it must match the record's real type; nothing here can
    // check it.
    switch (mode) {
    case 'V': {
        const Vertex* vertex = static_cast<const Vertex*>(object);
        return "(#" + IntToText(vertex->number) + ":" + IntToText(vertex->x) + "," +
               IntToText(vertex->y) + ")";
    }
    case 'L':
        return LineStatusText(*static_cast<const LineDef*>(object));
    case 'S':
        return SectorStatusText(*static_cast<const Sector*>(object));
    case 'T':
        return ThingStatusText(*static_cast<const Thing*>(object));
    default:
        return "";
    }
}

void WriteObjectStatus(char mode, const void* object) {
    // Cleared first, so a null object leaves an empty box instead of the previous object's text.
    ClearStatusLine();
    std::string text = ObjectStatusText(mode, object);
    if (!text.empty()) {
        ShowStatusText(text);
    }
}

void ShowObjectStatus(char mode, const void* object) {
    HideMouse();
    WriteObjectStatus(mode, object);
    ShowMouse();
}
