/*
 * Draws the editor's look in two layers. Small helpers set a colour and draw one line or bar, and
 * the frames, boxes, toggles, title bar and info bar are built from them. Bitmap text and the
 * small images take another path, through GlyphTable and PutImageAt to the graphics kernel. Colour
 * and text style are state shared through the kernel, so a step that writes stroked text sets them
 * first or relies on an earlier call that did. LevelModified and LastShownCoords record what is on
 * the screen, so that repeated calls draw nothing.
 */
#include "ui/graph_screen.h"

#include "level/editor_pictures.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/view_state.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/sound_unit.h"
#include "ui/layout_state.h"

ShownCoords LastShownCoords = {0, 0};
bool LevelModified = false;
bool NoCursorShapes = false;

void InitGraphScreen() {
    // Assigns variables and draws nothing, so it doesn't need the graphics screen to be open.
    LastShownCoords = {0, 0};
    LevelModified = false;
    NoCursorShapes = false;
}

void RegisterLinkedGraphics() {
    // The kernel carries its display driver and both fonts itself.
}

void StartGraphics() {
    RegisterLinkedGraphics();
    OpenGraph();
}

// The mouse cursor of MouseCursorShapes[shape], unless the shapes are never changed.
static void SetCursorShapeNumber(int shape) {
    // Without a mouse the driver is not called at all. The shape number isn't checked against the
    // table; the callers here pass 1 to 4.
    if (NoCursorShapes || !MousePresent) {
        return;
    }
    const MouseCursorShape& cursor = MouseCursorShapes[shape];
    // The driver takes one block: first the screen mask rows, which it ANDs with the picture, then
    // the cursor mask rows, which it XORs on top. With 16 rows, cursorMask[3] lands in masks[19].
    uint16_t masks[2 * MouseCursorRows];
    for (int row = 0; row < MouseCursorRows; row++) {
        masks[row] = cursor.screenMask[row];
        masks[MouseCursorRows + row] = cursor.cursorMask[row];
    }
    SetMouseDriverGraphicsCursor(cursor.hotX, cursor.hotY, masks);
}

void SetNormalCursor() {
    SetCursorShapeNumber(1);
}

void SetBusyCursor() {
    SetCursorShapeNumber(2);
}

void SetCreationCursor(uint8_t flag) {
    // Only the value 1 selects shape 4; 0, 2 and all other values give shape 3.
    SetCursorShapeNumber(flag == 1 ? 4 : 3);
}

static void ColouredLine(int colour, int x1, int y1, int x2, int y2) {
    SetGraphColour(colour);
    GraphLine(x1, y1, x2, y2);
}

// Changes the fill colour but not the drawing colour. DrawGridSnapStatus depends on this: it sets
// black, clears its box here and then writes its text.
static void FilledBar(int colour, int x1, int y1, int x2, int y2) {
    SetGraphFillColour(colour);
    GraphBar(x1, y1, x2, y2);
}

void DrawEngravedLine(int16_t x1, int16_t x2, int16_t y) {
    ColouredLine(DarkGreyColour, x1, y, x2, y);
    ColouredLine(WhiteColour, x1, y + 1, x2, y + 1);
}

// The two edges of a frame: top and left in one colour, right and bottom in the other.
static void FrameEdges(int topLeft, int bottomRight, int x1, int y1, int x2, int y2) {
    // The edges stop one pixel short of each other where the two colours would meet, so the top
    // right and bottom left corner pixels stay as they were. For (0, 0)-(10, 10) these are (10, 0)
    // and (0, 10).
    ColouredLine(bottomRight, x2, y1 + 1, x2, y2);
    ColouredLine(bottomRight, x2, y2, x1 + 1, y2);
    ColouredLine(topLeft, x1, y1, x2 - 1, y1);
    ColouredLine(topLeft, x1, y1, x1, y2 - 1);
}

void DrawSunkenFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    FrameEdges(DarkGreyColour, WhiteColour, x1, y1, x2, y2);
}

void DrawRaisedFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    FrameEdges(WhiteColour, DarkGreyColour, x1, y1, x2, y2);
}

void DrawSunkenFrameRect(const Rect& rect) {
    DrawSunkenFrame(rect.x1, rect.y1, rect.x2, rect.y2);
}

void DrawRaisedFrameRect(const Rect& rect) {
    DrawRaisedFrame(rect.x1, rect.y1, rect.x2, rect.y2);
}

void DrawDoubleFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    DrawSunkenFrame(x1, y1, x2, y2);
    DrawRaisedFrame(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
}

void DrawButtonOutline(const Rect& rect) {
    int x1 = rect.x1;
    int y1 = rect.y1;
    int x2 = rect.x2;
    int y2 = rect.y2;
    ColouredLine(DarkGreyColour, x1 - 1, y1 - 1, x2, y1 - 1);
    ColouredLine(DarkGreyColour, x1 - 1, y1 - 1, x1 - 1, y2);
    // The black lines take both corners shared with the dark grey ones, whose lines end at x2 and
    // y2. The outline lies outside the rectangle, so filling the rectangle doesn't erase it.
    ColouredLine(BlackColour, x2 + 1, y2 + 1, x2 + 1, y1 - 1);
    ColouredLine(BlackColour, x2 + 1, y2 + 1, x1 - 1, y2 + 1);
}

void DrawFieldBox(const Rect& rect) {
    SetGraphColour(BlackColour);
    GraphRectangle(rect.x1, rect.y1, rect.x2, rect.y2);
    FilledBar(WhiteColour, rect.x1 + 1, rect.y1 + 1, rect.x2 - 1, rect.y2 - 1);
}

void DrawTextBox(const Rect& rect, const std::string& text) {
    // Fills inside the edges only, so an outline from DrawFieldBox survives and the text can be
    // replaced by calling this again.
    FilledBar(WhiteColour, rect.x1 + 1, rect.y1 + 1, rect.x2 - 1, rect.y2 - 1);
    SetGraphColour(BlackColour);
    GraphText(rect.x1 + 5, rect.y1 + 5, text);
}

void MakeFieldRect(Rect& rect, int16_t x, int16_t y, uint8_t n) {
    // Eight pixels for each character and eight more: x = 100 and n = 12 give x2 = 204. The sum is
    // computed as int, so n = 255 doesn't wrap.
    MakeRect(rect, uint16_t(x), uint16_t(y), uint16_t(x + 8 * (n + 1)), uint16_t(y + 17));
    GraphRectangle(rect.x1, rect.y1, rect.x2, rect.y2);
    GraphBar(rect.x1 + 1, rect.y1 + 1, rect.x2 - 1, rect.y2 - 1);
}

void ClearPanel() {
    FilledBar(LightGreyColour, PanelRect.x1, PanelRect.y1, PanelRect.x2, PanelRect.y2);
}

// The glyph of a character, or nullptr for codes without one.
static const Glyph* GlyphOf(char character) {
    // Goes through uint8_t because char may be signed: code 142 would otherwise be -114 and be
    // rejected. A space (32) gives entry 1, "A" (65) entry 34; entry 0 is never returned.
    int index = int(uint8_t(character)) - 31;
    if (index < 1 || index > GlyphCount) {
        return nullptr;
    }
    return &GlyphTable[index];
}

void DrawGlyphText(int16_t x, int16_t y, const std::string& text) {
    DrawGlyphTextOp(x, y, text, OrPut);
}

void DrawGlyphTextOp(int16_t x, int16_t y, const std::string& text, int putMode) {
    int left = x;
    for (char character : text) {
        const Glyph* glyph = GlyphOf(character);
        if (glyph == nullptr) {
            // A character without a glyph takes no room. GlyphTextWidth skips the same characters,
            // so the measured width matches the distance advanced here.
            continue;
        }
        PutImageAt(glyph->image, int16_t(left), y, putMode);
        left += glyph->width;
    }
}

int16_t GlyphTextWidth(const std::string& text) {
    int width = 0;
    for (char character : text) {
        const Glyph* glyph = GlyphOf(character);
        if (glyph != nullptr) {
            width += glyph->width;
        }
    }
    return int16_t(width);
}

void DrawMenuTitle(int index, const std::string& text) {
    if (index < 1 || index > MenuTitleCount) {
        return;
    }
    const Rect& title = MenuTitleRects[index];
    DrawGlyphText(int16_t(title.x1 + 12), int16_t(title.y1 + 5), text);
}

void PutImageAt(const std::vector<uint8_t>& image, int16_t x, int16_t y, int putMode) {
    // data() of an empty vector may be null, so such an image never reaches the kernel.
    if (image.empty()) {
        return;
    }
    GraphPutImage(x, y, image.data(), putMode);
}

// One of the small images in GlyphTable (off at `glyph`, on at the next), copied.
static void DrawTwoStateGlyph(int glyph, int16_t x, int16_t y, bool on) {
    // Needs the "on" image directly after the "off" one in GlyphTable, as 102 and 103 for the
    // change mark. The copy mode replaces the old state, so no clearing is needed before a switch.
    PutImageAt(GlyphTable[on ? glyph + 1 : glyph].image, x, y, CopyPut);
}

void DrawRadioButton(int16_t x, int16_t y, bool on) {
    DrawTwoStateGlyph(RadioButtonGlyph, x, y, on);
}

void DrawCheckBox(int16_t x, int16_t y, bool on) {
    DrawTwoStateGlyph(CheckBoxGlyph, x, y, on);
}

void DrawChangeMark(int16_t x, int16_t y, bool on) {
    DrawTwoStateGlyph(ChangeMarkGlyph, x, y, on);
}

void DrawToggleFrame(int16_t x, int16_t y) {
    // No text is drawn here; the style and the black set below are left for DrawUpDownToggle,
    // which writes its word straight after this call.
    SetGraphTextStyle(SmallFont, 4);
    FilledBar(WhiteColour, x, y, x + 27, y + 9);
    SetGraphColour(BlackColour);
    GraphRectangle(x, y, x + 27, y + 9);
}

void DrawUpDownToggle(int16_t x, int16_t y, bool down) {
    DrawToggleFrame(x, y);
    GraphText(x + 2, y - 2, down ? "down" : " up ");
}

// Title bar places.
constexpr int TitleRowTop = 8;
// From left to right: star, level name, file name. ShowFileName clears from LevelNameX rightwards,
// so it leaves the star, whose cleared area ends at 446.
constexpr int StarX = 434;
constexpr int LevelNameX = 454;
constexpr int FileNameX = 519;

void MarkLevelModified() {
    if (LevelModified) {
        return;
    }
    // The early return above keeps the star from being drawn again at each further edit.
    DrawGlyphText(StarX, TitleRowTop, "*");
    LevelModified = true;
}

void ClearLevelModified() {
    if (!LevelModified) {
        return;
    }
    FilledBar(LightGreyColour, StarX, TitleRowTop, StarX + 12, TitleRowTop + 12);
    LevelModified = false;
}

void ShowFileName(const std::string& unused) {
    (void)unused;
    // Glyph text is ORed onto the screen, so the old names must be cleared first or they would
    // show through the new ones.
    FilledBar(LightGreyColour, FileNameX, TitleRowTop, ScreenMaxX - 2, TitleRowTop + 13);
    FilledBar(LightGreyColour, LevelNameX, TitleRowTop, LevelNameX + 45, TitleRowTop + 13);
    // Keeps what follows the last backslash: "C:\WADS\MAP.WAD" shows as "MAP.WAD". A name without
    // one is shown whole.
    size_t slash = CurrentFileName.rfind('\\');
    std::string name =
        slash == std::string::npos ? CurrentFileName : CurrentFileName.substr(slash + 1);
    DrawGlyphText(FileNameX, TitleRowTop, name);
    DrawGlyphText(LevelNameX, TitleRowTop, CurrentLevelName);
}

// The info bar's text style: the small stroked font at size 5 in black.
static void InfoBarTextStyle() {
    SetGraphTextStyle(SmallFont, 5);
    SetGraphColour(BlackColour);
}

void DrawGridSnapStatus() {
    InfoBarTextStyle();
    std::string grid = std::string(UseGrid ? "G:" : "g:") + IntToText(GridSize);
    std::string snap = std::string(UseSnap ? "S:" : "s:") + IntToText(SnapSize);
    FilledBar(LightGreyColour, ScreenMaxX - 211, InfoBarTop + 2, ScreenMaxX - 133, InfoBarTop + 15);
    GraphText(ScreenMaxX - 210, InfoBarTop, grid);
    // Right-aligned: a snap text 30 pixels wide starts at ScreenMaxX - 161. The width is measured
    // in the current style, so InfoBarTextStyle must run before this.
    GraphText(ScreenMaxX - 131 - GraphTextWidth(snap), InfoBarTop, snap);
}

void ClearStatusLine() {
    FilledBar(LightGreyColour, 3, InfoBarTop + 1, ScreenMaxX - 220, InfoBarTop + 15);
}

void ShowStatusText(const std::string& text) {
    InfoBarTextStyle();
    GraphViewport previous = GetGraphViewport();
    // Text coordinates now count from the box's corner, so (3, 0) below is screen x = 6 in the row
    // InfoBarTop. Old text isn't erased here; ClearStatusLine does that.
    SetGraphViewport(3, InfoBarTop, ScreenMaxX - 220, InfoBarTop + 15, true);
    GraphText(3, 0, text);
    SetGraphViewport(previous.x1, previous.y1, previous.x2, previous.y2, previous.clip);
}

void ClearCursorCoords() {
    FilledBar(LightGreyColour, ScreenMaxX - 124, InfoBarTop + 1, ScreenMaxX - 3, InfoBarTop + 15);
}

void ShowCursorCoords(int16_t x, int16_t y) {
    if (x == LastShownCoords.x && y == LastShownCoords.y) {
        return;
    }
    ClearCursorCoords();
    InfoBarTextStyle();
    GraphText(ScreenMaxX - 120, InfoBarTop, IntToText(x) + ", ");
    // The two numbers have fixed columns of their own, so y stays in place when x gains or loses
    // digits.
    GraphText(ScreenMaxX - 57, InfoBarTop, IntToText(y));
    LastShownCoords = {x, y};
}
