/*
 * Copies screen pixels that a window is about to cover and puts them back later. A rectangle
 * becomes ordered screen pixels, is read into one to three heap strips, and is written back from
 * the same edges with the whole screen as viewport. Dialog regions go on a stack, the whole screen
 * has a record of its own, and a pop-up keeps its region in a local variable. Dialog saves and
 * restores must therefore nest: the last one saved is the first put back.
 */
#include "ui/saved_regions.h"

#include "platform/graphics.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"
#include "ui/mouse_unit.h"

#include <utility>

std::vector<SavedRegion*> SavedRegionStack;
bool SaveBackgroundFlag = false;
SavedRegion WholeScreenStrips = {};
std::string MapOverlayText;

// Half the pixels of a strip: a strip's image stays below 65535 bytes
// (four planes of a bit per pixel).
constexpr int32_t StripPixelPairs = 65500;

// Clears the pointers as well as freeing them, so a second call does nothing, and StripCount 0
// then marks the region as not kept. All MaxRegionStrips entries are visited, so unused ones must
// be null.
static void FreeRegionStrips(SavedRegion& region) {
    for (int i = 0; i < MaxRegionStrips; i++) {
        delete[] region.Strips[i];
        region.Strips[i] = nullptr;
        region.StripSizes[i] = 0;
    }
    region.StripCount = 0;
}

static void DeleteRegion(SavedRegion* region) {
    FreeRegionStrips(*region);
    delete region;
}

void InitScreenUnit() {
    while (!SavedRegionStack.empty()) {
        DeleteRegion(SavedRegionStack.back());
        SavedRegionStack.pop_back();
    }
    SaveBackgroundFlag = false;
    FreeRegionStrips(WholeScreenStrips);
}

// Reads the strips of a region whose edges are set, in screen pixels, with
// the whole screen as the viewport meanwhile.
static void ReadRegionStrips(SavedRegion& region, int strip_count) {
    // The region's edges count from the screen's corner, so a viewport with another origin would
    // shift what is read.
    GraphViewport viewport = GetGraphViewport();
    SetGraphViewport(0, 0, GraphMaxX(), GraphMaxY(), true);
    int height = region.Y2 - region.Y1 + 1;
    region.StripCount = uint8_t(strip_count);
    // The division may leave rows over, which the last strip takes: 200 rows in 3 strips give 66,
    // 66 and 68.
    region.StripHeight = int16_t(height / strip_count);
    for (int i = 0; i < strip_count; i++) {
        int top = region.Y1 + i * region.StripHeight;
        int bottom = i == strip_count - 1 ? region.Y2 : top + region.StripHeight - 1;
        region.StripSizes[i] = GraphImageSize(region.X1, top, region.X2, bottom);
        region.Strips[i] = new uint8_t[region.StripSizes[i]];
        GraphGetImage(region.X1, top, region.X2, bottom, region.Strips[i]);
    }
    SetGraphViewport(viewport.x1, viewport.y1, viewport.x2, viewport.y2, viewport.clip);
}

// Puts a region's strips back where they were read, in copy mode.
static void PutRegionStrips(const SavedRegion& region) {
    GraphViewport viewport = GetGraphViewport();
    SetGraphViewport(0, 0, GraphMaxX(), GraphMaxY(), true);
    for (int i = 0; i < region.StripCount; i++) {
        GraphPutImage(region.X1, region.Y1 + i * region.StripHeight, region.Strips[i], CopyPut);
    }
    SetGraphViewport(viewport.x1, viewport.y1, viewport.x2, viewport.y2, viewport.clip);
}

// A region of the rectangle given in viewport coordinates, its edges turned
// into ordered screen pixels.
static void SetRegionEdges(SavedRegion& region, int x1, int y1, int x2, int y2) {
    GraphViewport viewport = GetGraphViewport();
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    // Clears the strip pointers without freeing them, so the region must not own strips at this
    // point.
    region = {};
    region.X1 = int16_t(x1 + viewport.x1);
    region.Y1 = int16_t(y1 + viewport.y1);
    region.X2 = int16_t(x2 + viewport.x1);
    region.Y2 = int16_t(y2 + viewport.y1);
}

void SaveScreenRegion(int x1, int y1, int x2, int y2) {
    SavedRegion* region = new SavedRegion;
    SetRegionEdges(*region, x1, y1, x2, y2);
    int32_t width = region->X2 - region->X1 + 1;
    int32_t height = region->Y2 - region->Y1 + 1;
    // Adding 1 after the division keeps the average strip below 65500 pixel pairs. The full
    // 640x480 screen has 153600 pairs; 153600 / 65500 is 2, so it gets 3 strips, while a 200x100
    // box with 10000 pairs gets 1.
    int strips = int((width * height / 2) / StripPixelPairs + 1);
    // Only a region larger than the screen needs more; its last strip then
    // takes the rows left over.
    if (strips > MaxRegionStrips) {
        strips = MaxRegionStrips;
    }
    HideMouse();
    ReadRegionStrips(*region, strips);
    ShowMouse();
    SavedRegionStack.push_back(region);
}

void RequestBackgroundSave() {
    SaveBackgroundFlag = true;
}

// The drop follows even when nothing was drawn, because it also switches the flag off. The pixels
// must be put back before it, as it frees them.
void RestoreBackground() {
    if (!SavedRegionStack.empty()) {
        HideMouse();
        PutRegionStrips(*SavedRegionStack.back());
        ShowMouse();
    }
    DropScreenRegion();
}

void DropScreenRegion() {
    if (!SavedRegionStack.empty()) {
        DeleteRegion(SavedRegionStack.back());
        SavedRegionStack.pop_back();
    }
    SaveBackgroundFlag = false;
}

void SaveWholeScreen() {
    // Strips still held from an earlier save are freed first, since the assignment below would
    // lose their pointers.
    FreeRegionStrips(WholeScreenStrips);
    WholeScreenStrips = {};
    WholeScreenStrips.X1 = 0;
    WholeScreenStrips.Y1 = 0;
    WholeScreenStrips.X2 = int16_t(GraphMaxX());
    // Three strips of equal height; a row left over by the division is not kept.
    int strip = (GraphMaxY() + 1) / MaxRegionStrips;
    // On 480 rows a strip has 160 rows and Y2 is 479.
    WholeScreenStrips.Y2 = int16_t(strip * MaxRegionStrips - 1);
    ReadRegionStrips(WholeScreenStrips, MaxRegionStrips);
}

void RestoreWholeScreen() {
    if (WholeScreenStrips.StripCount == 0) {
        return;
    }
    PutRegionStrips(WholeScreenStrips);
    FreeRegionStrips(WholeScreenStrips);
}

// Saves the pixels under a pop-up box and draws it: black outline, white
// inside, light grey outline one pixel in, the text XORed on.
static void OpenPopup(SavedRegion& under, const std::string& text, int x1, int y1, int x2, int y2) {
    HideMouse();
    SetRegionEdges(under, x1, y1, x2, y2);
    // A box 20 rows high and 640 wide has 6400 pixel pairs, so one strip holds it. The read must
    // come before the box is drawn over the pixels.
    ReadRegionStrips(under, 1);
    int colour = GraphColour();
    int fill = GraphFillColour();
    int write_mode = GraphWriteMode();
    SetGraphWriteMode(CopyWrite);
    SetGraphColour(0);
    GraphRectangle(x1, y1, x2, y2);
    SetGraphFillColour(15);
    GraphBar(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    SetGraphColour(7);
    GraphRectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    DrawGlyphTextOp(x1 + 6, y1 + 4, text, XorPut);
    SetGraphColour(colour);
    SetGraphFillColour(fill);
    SetGraphWriteMode(write_mode);
    ShowMouse();
}

static void ClosePopup(SavedRegion& under) {
    HideMouse();
    PutRegionStrips(under);
    ShowMouse();
    FreeRegionStrips(under);
}

constexpr int PopupHeight = 19;
// Six pixels on either side of the text, which OpenPopup starts at x1 + 6.
constexpr int PopupMargins = 12;

void ShowCentredPopup(const std::string& text) {
    int width = GlyphTextWidth(text) + PopupMargins;
    int x1 = MapAreaRect.x1 + (MapAreaWidth - width) / 2;
    int y1 = MapAreaRect.y1 + (MapAreaHeight - PopupHeight) / 2;
    SavedRegion under = {};
    OpenPopup(under, text, x1, y1, x1 + width, y1 + PopupHeight);
    uint16_t start_x = 0;
    uint16_t start_y = 0;
    MousePosition(start_x, start_y);
    bool key = false;
    bool done = false;
    while (!done) {
        uint16_t x = 0;
        uint16_t y = 0;
        MousePosition(x, y);
        key = KeyWaiting();
        done = key || x != start_x || y != start_y || MouseButtons() != 0;
    }
    if (key) {
        PushBackEvent(WaitKeyName());
    }
    ClosePopup(under);
    // The wait for the release comes after the box is gone, so a held button does not keep it on
    // the screen.
    if (MouseButtons() != 0) {
        WaitButtonsReleased();
    }
}

bool ShowPopupAt(const std::string& text, int x, int y) {
    int width = GlyphTextWidth(text) + PopupMargins;
    SavedRegion under = {};
    OpenPopup(under, text, x, y, x + width, y + PopupHeight);
    InputEvent event;
    while (event != "MMove" && event != "MLeft") {
        event = NextEvent();
    }
    FlushKeyboard();
    bool clicked = event == "MLeft";
    if (clicked) {
        WaitButtonsReleased();
    }
    ClosePopup(under);
    return clicked;
}

void DrawMapOverlayText() {
    if (MapOverlayText.empty()) {
        return;
    }
    // The colour and text style set here stay in force after the call.
    SetGraphColour(15);
    SetGraphTextStyle(SmallFont, 5);
    int row = 0;
    size_t start = 0;
    // With <= a text ending in the separator still gets its last, empty line: for "a|" start
    // becomes 2, equal to the size, and the loop ends when start is 3.
    while (start <= MapOverlayText.size()) {
        size_t end = MapOverlayText.find('|', start);
        if (end == std::string::npos) {
            end = MapOverlayText.size();
        }
        GraphText(MapAreaRect.x1 + 5, MapAreaRect.y1 + 12 * row,
                  MapOverlayText.substr(start, end - start));
        row++;
        start = end + 1;
    }
}

void RefreshGridSnapStatus() {
    HideMouse();
    DrawGridSnapStatus();
    ShowMouse();
}
