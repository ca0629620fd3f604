/*
 * Lets the user pick a wall texture from a grouped list and, on a second screen, lay the selected
 * wall's outline over the texture to set its offsets and pegging. PickTexture measures the wall,
 * then alternates between the list's event loop and the preview until the list ends with another
 * action than a view. Both screens share one TexturePickerRun, so entry, group, offsets and
 * pegging carry over between them. Panel controls show the choices while the picker is open; at
 * the end they are marked as changes or put back.
 */
#include "editor/texture_picker.h"

#include "editor/info_panel.h"
#include "editor/picker_framework.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/type_tables.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"
#include "ui/message_boxes.h"
#include "ui/panel_state.h"
#include "ui/picture_screen.h"
#include "ui/saved_regions.h"

#include <algorithm>
#include <vector>

constexpr int TextureGroupCount = 7;
// Twenty rows in each of five columns give room for 100 entries; EntryShown keeps later ones of a
// group off the window.
constexpr int TextureRowsPerColumn = 20;
constexpr int TextureColumns = 5;
constexpr int TextureWindowWidth = 470;
constexpr int TextureWindowHeight = 288;
// Shared by the drawing and the toggle, since a label is erased by writing it again in the same
// cells.
constexpr int PegButtonColumn = 4;
constexpr int PegButtonRow = 23;

// Pixels of the preview saved under one line of the wall box.
struct BoxStrip {
    bool row;                    // a row (x from..to at fixed) or a column (y from..to at fixed)
    int fixed;                   // the row's y or the column's x
    int from;                    // first x or y
    int to;                      // last x or y
    std::vector<uint8_t> pixels; // the pixels under it, from..to
};

// One run of the texture picker, with its preview's state.
struct TexturePickerRun {
    PickerRun pick;  // the edited control (3-5 right side, 8-10 left side), the shown
                     // group's tab 1-7 and the current TextureTable entry
    WallPart part;   // the wall part of the field
    int side;        // 0 the right side, 1 the left side
    int wallWidth;   // w: the first selected line's length
    int wallHeight;  // h: the height of the edited wall part
    int span;        // u: ceiling - floor of the side's own sector + 1 (lower part)
    bool boxAllowed; // the side has a sector, so the wall has a place on the texture
    int16_t xOffset; // the side's offsets as the preview leaves them
    int16_t yOffset;
    int16_t startX; // the offsets when the picker opened
    int16_t startY;
    int16_t peg;      // the pegging flag (control 16 or 17), 0 or 1
    int16_t startPeg; // its value when the picker opened
};

// Groups and entries count from 1. The range test comes first, so group 0 or one past the table
// gives false without reading it.
bool TextureEntryInGroup(int entry, int group) {
    if (group < 1 || group > TextureGroupCapacity) {
        return false;
    }
    return entry >= TextureGroups[group].first && entry <= TextureGroups[group].last;
}

static std::string ShownTextureName(int entry) {
    return TrimNameAtNul(TextureTable[entry].name);
}

// An index outside the table counts as blank, which lets callers pass a computed entry without
// testing it first.
bool BlankTextureEntry(int entry) {
    if (entry < 1 || entry > TextureCapacity) {
        return true;
    }
    std::string name = ShownTextureName(entry);
    return name.empty() || name[0] == ' ';
}

bool PreviewableTexture(int entry) {
    // The blank test must come first, as it also keeps a bad index away from the table. A name
    // starting with '-' is not blank, so it can be picked in the list, but it has no picture to
    // show. The sizes above 0 matter to the preview, which divides by them.
    return !BlankTextureEntry(entry) && TextureTable[entry].name[0] != '-' &&
           TextureTable[entry].width > 0 && TextureTable[entry].height > 0;
}

// Walks the table once, with the group moving along as entries pass its end, so the groups must
// lie in rising order. With group 1 ending at 40 and group 2 at 90, entry 41 moves group to 2. A
// name that is not found gives entry 1 of group 1.
void FindTextureEntry(const std::string& name, int& entry, int& group) {
    std::string wanted = TrimNameAtNul(name);
    group = 1;
    for (int e = 1; e <= TextureCount; e++) {
        // A loop and not a single test, so that a group without entries is passed over.
        while (group < TextureGroupCount && e > TextureGroups[group].last) {
            group++;
        }
        if (!BlankTextureEntry(e) && ShownTextureName(e) == wanted) {
            entry = e;
            return;
        }
    }
    entry = 1;
    group = 1;
}

// The group entry lies in; 0 for none.
static int GroupOfTexture(int entry) {
    for (int g = 1; g <= TextureGroupCount; g++) {
        if (TextureEntryInGroup(entry, g)) {
            return g;
        }
    }
    return 0;
}

// Takes at most as many steps as the group has entries, going round at the ends: in a group of 10
// to 14, one step on from 14 gives 10, or 11 when 10 is blank. A group with nothing but blanks
// gives entry back.
int StepTexture(int entry, int group, int direction) {
    const TextureGroup& g = TextureGroups[group];
    int size = g.last - g.first + 1;
    int e = entry;
    for (int n = 0; n < size; n++) {
        e += direction;
        if (e < g.first) {
            e = g.last;
        } else if (e > g.last) {
            e = g.first;
        }
        if (!BlankTextureEntry(e)) {
            return e;
        }
    }
    return entry;
}

// entry, or the next non-blank one in direction when it is blank.
static int SkipBlankTexture(int entry, int group, int direction) {
    return BlankTextureEntry(entry) ? StepTexture(entry, group, direction) : entry;
}

int TextureKeyEntry(int entry, int group, const std::string& key) {
    const TextureGroup& g = TextureGroups[group];
    bool inGroup = TextureEntryInGroup(entry, group);
    if (key == " ") {
        return g.first;
    }
    bool arrow = key == "UP" || key == "DOWN" || key == "LEFT" || key == "RIGHT";
    // After a change of tab the current entry may lie in another group. An arrow key then enters
    // the shown group at its first entry; other keys leave the entry alone.
    if (!inGroup) {
        return arrow ? g.first : entry;
    }
    if (key == "HOME") {
        return g.first;
    }
    if (key == "END") {
        return g.last;
    }
    if (key == "RIGHT") {
        // The jump of one column is cut at the group's end: in a group of 1 to 50, RIGHT from 35
        // gives 50 and not 55. LEFT is cut at the first entry in the same way.
        return SkipBlankTexture(std::min<int>(entry + TextureRowsPerColumn, g.last), group, 1);
    }
    if (key == "LEFT") {
        return SkipBlankTexture(std::max<int>(entry - TextureRowsPerColumn, g.first), group, -1);
    }
    // No step leaves the group from its first entry. Landing on a blank one hands over to
    // StepTexture, which can go round to the group's end.
    if (key == "UP" && entry > g.first) {
        return SkipBlankTexture(entry - 1, group, -1);
    }
    if (key == "DOWN" && entry < g.last) {
        return SkipBlankTexture(entry + 1, group, 1);
    }
    return entry;
}

// The first texture of the group after its heading; 0 when it has none.
static int FirstPreviewTexture(int group) {
    const TextureGroup& g = TextureGroups[group];
    // Starts one past g.first, because that place holds the heading.
    for (int e = g.first + 1; e <= g.last; e++) {
        if (PreviewableTexture(e)) {
            return e;
        }
    }
    return 0;
}

int StepPreviewTexture(int entry, int& group, const std::string& key) {
    if (key == "UP" || key == "DOWN") {
        const TextureGroup& g = TextureGroups[group];
        int direction = key == "UP" ? -1 : 1;
        int e = entry;
        // The same round as in StepTexture, but with the stricter test, so entries that have a
        // name and no picture are passed too.
        for (int n = 0; n < g.last - g.first + 1; n++) {
            e += direction;
            if (e < g.first) {
                e = g.last;
            } else if (e > g.last) {
                e = g.first;
            }
            if (PreviewableTexture(e)) {
                return e;
            }
        }
        return entry;
    }
    int step = 0;
    // PAGEUP goes forward through the groups and PAGEDOWN back, like RIGHT and LEFT.
    if (key == "PAGEUP" || key == "RIGHT") {
        step = 1;
    } else if (key == "PAGEDOWN" || key == "LEFT") {
        step = -1;
    } else {
        return entry;
    }
    int g = group;
    // As many tries as there are groups, so the search ends even when no group has a picture.
    for (int n = 0; n < TextureGroupCount; n++) {
        g = WrapCategory(g, TextureGroupCount, step);
        int first = FirstPreviewTexture(g);
        if (first != 0) {
            // Group and entry change together; when nothing is found both keep their old values.
            group = g;
            return first;
        }
    }
    return entry;
}

// a mod b made non-negative (b > 0).
static int PositiveMod(int a, int b) {
    // The remainder takes the sign of a in C++: -3 % 128 is -3, and adding 128 gives 125.
    int r = a % b;
    return r < 0 ? r + b : r;
}

// Finds the texture row at which the wall begins, from 0 to H - 1. H must be above 0, which
// PreviewableTexture makes sure of before a preview opens.
int WallBoxTop(WallPart part, bool pegged, int textureHeight, int wallHeight, int span,
               int yOffset) {
    int H = textureHeight;
    int top = yOffset;
    switch (part) {
    case UpperWall:
        // Unpegged, the wall's bottom meets the texture's bottom: H 128, wall height 40 and offset
        // 0 give 88. Pegged, it starts at the offset alone.
        top = pegged ? yOffset : (H - wallHeight) + yOffset;
        break;
    case MiddleWall:
        top = pegged ? (H - wallHeight) + yOffset : yOffset;
        break;
    case LowerWall:
        // With H 128, span 73, wall height 24 and offset 0, the pegged top is 128 - (55 + 24) =
        // 49.
        top = pegged ? H - (((H - span) % H) + wallHeight) + yOffset : yOffset;
        break;
    }
    // Offsets may be negative or larger than the texture: a top of -8 with H 128 becomes 120.
    return PositiveMod(top, H);
}

int WallBoxLeft(int textureWidth, int xOffset) {
    return PositiveMod(xOffset, textureWidth);
}

// The picker window.

static void EntrySpot(const PickerRun& run, int entry, int& x, int& y) {
    // The list fills column by column. Place 26 is column 1, row 6, so it stands at x1 + 119, y1 +
    // 99. TextureListClick turns this sum round, so the two must change together.
    int j = entry - TextureGroups[run.category].first;
    x = run.window.x1 + 31 + 88 * (j / TextureRowsPerColumn);
    y = run.window.y1 + 39 + 10 * (j % TextureRowsPerColumn);
}

static bool EntryShown(const PickerRun& run, int entry) {
    return TextureEntryInGroup(entry, run.category) &&
           entry - TextureGroups[run.category].first < TextureRowsPerColumn * TextureColumns;
}

// XOR drawing shows the bar on one call and removes it on the next, so calls must come in pairs
// for the same entry. An entry under another tab has no bar and is skipped both times.
static void XorTextureBar(const PickerRun& run) {
    if (!EntryShown(run, run.entry)) {
        return;
    }
    int x = 0;
    int y = 0;
    EntrySpot(run, run.entry, x, y);
    HideMouse();
    XorPickerBar(x - 2, y - 1, x + 66, y + 7);
    ShowMouse();
}

static void HighlightTextureEntry(const PickerRun& run) {
    XorTextureBar(run);
    // The name goes into the panel at once, while the user is still choosing; PickTexture puts the
    // old one back if the choice is not accepted.
    PanelControls[run.control].Text = TextureTable[run.entry].name;
    RedrawPanelControl(run.control);
}

static void DrawSubGroupLabel(const std::string& name, int x, int y) {
    SetGraphColour(DarkGreyColour);
    // The name runs downwards, one letter each 8 pixels, in the strip to the left of its column.
    for (size_t k = 0; k < name.size(); k++) {
        GraphText(x - 11, y + 8 * int(k), std::string(1, name[k]));
    }
    GraphLine(x - 2, y - 2, x + 68, y - 2);
    GraphRectangle(x - 13, y - 2, x - 3, y + 8 * int(name.size()));
}

static void WriteTextureNames(const PickerRun& run) {
    const TextureGroup& g = TextureGroups[run.category];
    for (int entry = g.first; entry <= g.last; entry++) {
        if (!EntryShown(run, entry)) {
            continue;
        }
        int x = 0;
        int y = 0;
        EntrySpot(run, entry, x, y);
        // Sub-groups give their start as a place within the group, counted from 1, so g.first has
        // place 1.
        int place = entry - g.first + 1;
        for (int s = 1; s <= g.subGroupCount && s <= TextureSubGroupCapacity; s++) {
            if (g.subGroups[s].first == place) {
                DrawSubGroupLabel(g.subGroups[s].name, x, y);
            }
        }
        // A blank entry keeps its row empty, so the places of those after it do not shift.
        if (!BlankTextureEntry(entry)) {
            SetGraphColour(WhiteColour);
            GraphText(x, y, ShownTextureName(entry));
        }
    }
}

static void PlaceTexturePicker(PickerWindow& w) {
    // One saved background for the whole run, also when the window is drawn
    // again after the preview.
    SaveBackgroundFlag = false;
    MakeRect(w.list, uint16_t(w.x1 + 15), uint16_t(w.y1 + 35), uint16_t(w.x2 - 15),
             uint16_t(w.y1 + 239));
    PlacePickerTabs(w, TextureGroupCount, w.x1 + 15, w.y2 - 36, 32);
    w.hasView = true;
    MakeRect(w.view, uint16_t(w.x1 + 303), uint16_t(w.y2 - 36), uint16_t(w.x1 + 329),
             uint16_t(w.y2 - 10));
    PlacePickerCancel(w, w.x2 - 75, w.y2 - 32, w.x2 - 15, w.y2 - 12, 9, 5);
}

// Used for the first drawing and again after a preview, with the window placed afresh each time.
static void DrawTexturePicker(PickerRun& run, const std::string& title) {
    DrawPickerWindow(run, title, TextureWindowWidth, TextureWindowHeight, PlaceTexturePicker,
                     WriteTextureNames);
}

// The preview.

// The preview of one run: the shown texture's sizes and what is on the screen.
struct TexturePreview {
    PictureView view;
    int W, H;                     // the texture's width and height
    // Up to twice the texture's size in each direction, as a small texture is shown repeated.
    int shownWidth, shownHeight;  // the area its tiling fills
    bool boxShown;                // the wall box is on the screen
    int top, left;                // the box's place on the texture
    // The order matters, because RemoveWallBox works through them backwards.
    std::vector<BoxStrip> strips; // the pixels under the box's lines, in drawing order
    std::string offsetsText;      // what row 18 shows
    std::string underText;        // what row 19 shows
};

static void SaveRowStrip(TexturePreview& p, int y, int x1, int x2) {
    BoxStrip strip{true, y, x1, x2, {}};
    for (int x = x1; x <= x2; x++) {
        strip.pixels.push_back(GetPixel256(x, y));
    }
    p.strips.push_back(strip);
}

static void SaveColumnStrip(TexturePreview& p, int x, int y1, int y2) {
    BoxStrip strip{false, x, y1, y2, {}};
    for (int y = y1; y <= y2; y++) {
        strip.pixels.push_back(GetPixel256(x, y));
    }
    p.strips.push_back(strip);
}

static void RestoreRowStrip(const BoxStrip& strip) {
    for (int x = strip.from; x <= strip.to; x++) {
        PutPixel256(x, strip.fixed, strip.pixels[size_t(x - strip.from)]);
    }
}

static void RestoreColumnStrip(const BoxStrip& strip) {
    for (int y = strip.from; y <= strip.to; y++) {
        PutPixel256(strip.fixed, y, strip.pixels[size_t(y - strip.from)]);
    }
}

static void RemoveWallBox(TexturePreview& p) {
    // Last saved, first restored. The lines cross at the corners, so later strips hold pixels of
    // lines already drawn; the first strip has the picture's own pixels there and must have the
    // last word. In the other order, dots of the box would stay behind.
    for (size_t k = p.strips.size(); k > 0; k--) {
        const BoxStrip& strip = p.strips[k - 1];
        if (strip.row) {
            RestoreRowStrip(strip);
        } else {
            RestoreColumnStrip(strip);
        }
    }
    p.strips.clear();
    p.boxShown = false;
}

// Expects the crosshair to be off the screen, since its pixels would otherwise be saved in the
// strips and come back with them.
static void PlaceWallBox(const TexturePickerRun& run, TexturePreview& p) {
    p.top = WallBoxTop(run.part, run.peg != 0, p.H, run.wallHeight, run.span, run.yOffset);
    p.left = WallBoxLeft(p.W, run.xOffset);
    // The lines enclose the wall: with top 10 and height 64 the lower line is at 75, leaving 64
    // rows between them.
    int bottom = p.top + run.wallHeight + 1;
    int right = p.left + run.wallWidth + 1;
    // Lines are cut one pixel past the shown picture. A right or lower line that would fall beyond
    // that is left out, and the box looks open on that side.
    int rowEnd = std::min(right, p.shownWidth + 1);
    int columnEnd = std::min(bottom, p.shownHeight + 1);
    // The save has to come before the line is drawn, here and for the three lines below.
    SaveRowStrip(p, p.top, p.left, rowEnd);
    HLine256(p.left, p.top, rowEnd, PictureTextColour);
    if (bottom <= p.shownHeight + 1) {
        SaveRowStrip(p, bottom, p.left, rowEnd);
        HLine256(p.left, bottom, rowEnd, PictureTextColour);
    }
    SaveColumnStrip(p, p.left, p.top, columnEnd);
    VLine256(p.left, p.top, columnEnd, PictureTextColour);
    if (right <= p.shownWidth + 1) {
        SaveColumnStrip(p, right, p.top, columnEnd);
        VLine256(right, p.top, columnEnd, PictureTextColour);
    }
    p.boxShown = true;
}

// Text in colour 4 at a cell, the old text written in colour 0 first.
static void ReplaceCells(int column, int row, std::string& shown, const std::string& text) {
    // Only the old letters are painted out, so shown must be exactly what stands on the screen.
    WriteCells(column, row, shown, 0);
    WriteCells(column, row, text, PictureTextColour);
    shown = text;
}

static void ShowWallOffsets(const TexturePickerRun& run, TexturePreview& p) {
    // The offsets are reduced for display alone: 130 on a texture 128 wide shows as 2, while run
    // keeps 130.
    ReplaceCells(1, 18, p.offsetsText,
                 "X:" + IntToText(run.xOffset % p.W) + " Y:" + IntToText(run.yOffset % p.H));
}

static void EraseWallOffsets(TexturePreview& p) {
    WriteCells(1, 18, p.offsetsText, 0);
    p.offsetsText.clear();
}

// The y offset a click at the crosshair would give.
static int OffsetUnderCrosshair(const TexturePickerRun& run, const TexturePreview& p) {
    // Works back from the box's present place: with H 128, top 88 and offset 0, a crosshair at 100
    // gives 12, and that offset moves the top to 88 + 12 = 100. It needs p.top to belong to the
    // current yOffset, so it must follow PlaceWallBox.
    return (p.view.crossY + run.yOffset - p.top) % p.H;
}

static void ShowOffsetUnderCrosshair(const TexturePickerRun& run, TexturePreview& p) {
    ReplaceCells(1, 19, p.underText,
                 IntToText(p.view.crossX) + "," + IntToText(OffsetUnderCrosshair(run, p)));
}

static void EraseOffsetUnderCrosshair(TexturePreview& p) {
    WriteCells(1, 19, p.underText, 0);
    p.underText.clear();
}

static bool CrosshairOnTexture(const TexturePreview& p) {
    return p.view.crossX <= p.shownWidth && p.view.crossY <= p.shownHeight;
}

static std::string PegLabel(const TexturePickerRun& run) {
    // DOWN is the case in which WallBoxTop starts at the offset alone: pegged for an upper wall,
    // unpegged for the others.
    bool down = run.part == UpperWall ? run.peg != 0 : run.peg == 0;
    return down ? "DOWN" : " UP ";
}

static void DrawTextureViewButtons(const TexturePickerRun& run) {
    DrawViewButtons(true);
    WriteCells(1, 21, run.part == UpperWall ? "Draw upper" : "Draw mid+lwr", PictureTextColour);
    WriteCells(PegButtonColumn, PegButtonRow, PegLabel(run), PictureTextColour);
}

static void TogglePegging(TexturePickerRun& run) {
    // The old label is erased before the flag turns, since PegLabel reads the flag. The preview
    // calls this with no box on the screen, so the next PlaceWallBox takes up the new value by
    // itself.
    WriteCells(PegButtonColumn, PegButtonRow, PegLabel(run), 0);
    run.peg = run.peg != 0 ? 0 : 1;
    WriteCells(PegButtonColumn, PegButtonRow, PegLabel(run), PictureTextColour);
}

// The box and the text under the crosshair where the crosshair stands now.
static void PlaceBoxAtCrosshair(const TexturePickerRun& run, TexturePreview& p) {
    if (run.boxAllowed && CrosshairOnTexture(p)) {
        PlaceWallBox(run, p);
        ShowOffsetUnderCrosshair(run, p);
    }
}

static void DrawTexturePreview(const TexturePickerRun& run, TexturePreview& p) {
    XorViewCrosshair(p.view.crossX, p.view.crossY);
    // The old strips must go before the new picture comes; kept, they would later paint the last
    // texture's pixels over this one.
    RemoveWallBox(p);
    ScreenOff();
    FillScreen256(PictureViewRows);
    DrawViewPicture(p.view, TexturePicture, run.pick.entry);
    ScreenOn();
    // The old texts are gone with the old screen; forgetting them keeps ReplaceCells from writing
    // them once more.
    p.offsetsText.clear();
    p.underText.clear();
    const TextureInfo& texture = TextureTable[run.pick.entry];
    p.W = texture.width;
    p.H = texture.height;
    // A texture of 64 x 128 is shown 128 x 128, twice across and once down; one of 256 x 64 is
    // shown 256 x 128.
    p.shownWidth = p.W <= 128 ? 2 * p.W : p.W;
    p.shownHeight = p.H <= 64 ? 2 * p.H : p.H;
    WriteCells(1, 17, ShownTextureName(run.pick.entry), PictureTextColour);
    WriteCells(11, 17,
               "(" + IntToText(p.W) + " x " + IntToText(p.H) + ") (" +
                   IntToText(p.shownWidth / p.W) + "x" + IntToText(p.shownHeight / p.H) + ")",
               PictureTextColour);
    // Needs p.W and p.H set above, as it divides by them.
    ShowWallOffsets(run, p);
    PlaceBoxAtCrosshair(run, p);
    XorViewCrosshair(p.view.crossX, p.view.crossY);
}

static void PreviewMouseMove(const TexturePickerRun& run, TexturePreview& p) {
    // Taken off at the old place before FollowViewMouse changes the position, then drawn at the
    // new one below.
    XorViewCrosshair(p.view.crossX, p.view.crossY);
    FollowViewMouse(p.view);
    // Leaving the picture removes the box and entering it draws the box. Moving within it changes
    // just the numbers, as the box waits for a click or a SHIFT arrow.
    if (p.boxShown && !CrosshairOnTexture(p)) {
        RemoveWallBox(p);
        EraseOffsetUnderCrosshair(p);
    } else if (!p.boxShown) {
        PlaceBoxAtCrosshair(run, p);
    } else {
        ShowOffsetUnderCrosshair(run, p);
    }
    XorViewCrosshair(p.view.crossX, p.view.crossY);
}

// The offsets and the box drawn again after the offsets changed.
static void RedrawWallBox(const TexturePickerRun& run, TexturePreview& p) {
    // The crosshair goes first and returns last, so that the strips are put back and saved without
    // it. The old box must be gone before the new one saves its pixels.
    XorViewCrosshair(p.view.crossX, p.view.crossY);
    EraseWallOffsets(p);
    ShowWallOffsets(run, p);
    RemoveWallBox(p);
    PlaceWallBox(run, p);
    ShowOffsetUnderCrosshair(run, p);
    XorViewCrosshair(p.view.crossX, p.view.crossY);
}

// A SHIFT arrow key while the box is shown: the offsets moved by one.
static void NudgeWallBox(TexturePickerRun& run, TexturePreview& p, const std::string& key) {
    int x = run.xOffset;
    int y = run.yOffset;
    if (key == "UP") {
        y--;
    } else if (key == "DOWN") {
        y++;
    } else if (key == "LEFT") {
        x--;
        // x goes round at the left edge: from 0 on a texture 64 wide it becomes 63. y may fall
        // below 0, and WallBoxTop brings the box back onto the texture.
        if (x < 0) {
            x += p.W;
        }
    } else {
        x++;
    }
    run.xOffset = int16_t(x % p.W);
    run.yOffset = int16_t(y % p.H);
    RedrawWallBox(run, p);
}

static void ShowTexturePreview(TexturePickerRun& run, TexturePreview& p) {
    DrawTextureViewButtons(run);
    p.boxShown = false;
    DrawTexturePreview(run, p);
    for (;;) {
        InputEvent event = NextEvent();
        std::string key = event;
        if (event == "MMove") {
            PreviewMouseMove(run, p);
            // An empty key marks the event as dealt with, so the tests below pass it by.
            key = "";
        } else if (event == "MLeft" && p.boxShown) {
            // The click moves the box's upper left corner to the crosshair. yOffset is worked out
            // while p.top still fits the old offset; RedrawWallBox then sets the new top.
            run.xOffset = int16_t(p.view.crossX);
            run.yOffset = int16_t(OffsetUnderCrosshair(run, p));
            RedrawWallBox(run, p);
            key = "";
        } else if (event == "MLeft") {
            // With no box shown the click can only be meant for the buttons, so it is turned into
            // the key that its button stands for.
            key = ViewButtonKey(p.view.crossX, p.view.crossY, true);
            if (PointInBounds(ScreenPoint{uint16_t(p.view.crossX), uint16_t(p.view.crossY)}, 27,
                              181, 66, 193)) {
                TogglePegging(run);
            }
        }
        bool arrow = key == "UP" || key == "DOWN" || key == "LEFT" || key == "RIGHT";
        // A click on an arrow button steps through the textures even with SHIFT held; just the
        // real arrow keys nudge the box.
        if (event != "MLeft" && arrow && ShiftPressed() != 0 && p.boxShown) {
            NudgeWallBox(run, p, key);
        } else if (key == "ENTER" || key == "ESC") {
            FlushKeyboard();
            break;
        } else if (!key.empty()) {
            int next = StepPreviewTexture(run.pick.entry, run.pick.category, key);
            // When there is no other texture to go to, the screen is left as it is and does not
            // flicker.
            if (next != run.pick.entry) {
                run.pick.entry = next;
                DrawTexturePreview(run, p);
            }
        }
        // Keys that piled up during a slow redraw are dropped, so a held key does not run on after
        // it is let go.
        FlushKeyboard();
    }
}

// The offset fields of the edited side: controls 1 and 2, or 6 and 7.
static int OffsetControl(const TexturePickerRun& run) {
    return run.side == 0 ? 1 : 6;
}

static int PegControl(const TexturePickerRun& run) {
    return run.part == UpperWall ? 16 : 17;
}

static void ViewTexturePicture(TexturePickerRun& run, const std::string& title) {
    if (!MainWadPresent()) {
        ReportMissingMainWad();
        return;
    }
    int entry = run.pick.entry;
    // The tab may have been changed without picking anything. The preview then opens on the first
    // entry after the heading, or on the next one that has a picture; a group with none gives 0
    // and no preview.
    if (!TextureEntryInGroup(entry, run.pick.category)) {
        entry = TextureGroups[run.pick.category].first + 1;
        if (!PreviewableTexture(entry)) {
            entry = FirstPreviewTexture(run.pick.category);
        }
    }
    if (entry == 0 || !PreviewableTexture(entry)) {
        return;
    }
    TexturePreview preview{};
    if (!EnterPictureView(preview.view)) {
        return;
    }
    // Set after the picture screen has been entered, so a failure there leaves the list's choice
    // as it was.
    run.pick.entry = entry;
    ShowTexturePreview(run, preview);
    preview.strips.clear();
    // The preview can step into other groups, so the tab is set to the one that holds the entry
    // before the list is drawn.
    int group = GroupOfTexture(run.pick.entry);
    if (group != 0) {
        run.pick.category = group;
    }
    RebuildEditorScreen();
    DrawTexturePicker(run.pick, title);
    HighlightTextureEntry(run.pick);
    LeavePictureView(preview.view);
    int offsets = OffsetControl(run);
    // The new values are shown in the panel without a change mark; SettlePreviewResults decides
    // about that when the picker ends.
    if (run.xOffset != run.startX || run.yOffset != run.startY) {
        PanelControls[offsets].Value = run.xOffset;
        PanelControls[offsets + 1].Value = run.yOffset;
        RedrawPanelControl(offsets);
        RedrawPanelControl(offsets + 1);
    }
    if (run.peg != run.startPeg) {
        PanelControls[PegControl(run)].Value = run.peg;
        RedrawPanelControl(PegControl(run));
    }
}

// The wall of the first selected line that the field stands for.
static void MeasureWall(TexturePickerRun& run) {
    // Needs a selection that is not empty, which PickTexture tests before calling.
    const LineDef* line = static_cast<const LineDef*>(Selection.head->item);
    const SideDef* side = run.side == 0 ? line->rightSide : line->leftSide;
    run.wallWidth = LineLength(line);
    switch (run.part) {
    case UpperWall:
        run.wallHeight = run.side == 0 ? RightUpperWallHeight(line) : LeftUpperWallHeight(line);
        break;
    case MiddleWall:
        run.wallHeight = run.side == 0 ? RightMiddleHeight(line) : LeftMiddleHeight(line);
        break;
    case LowerWall:
        run.wallHeight = run.side == 0 ? RightLowerWallHeight(line) : LeftLowerWallHeight(line);
        break;
    }
    // A line may lack this side, or the side its sector. The offsets then stay at the 0 that run
    // began with, and no box is drawn.
    run.boxAllowed = side != nullptr && side->sector != nullptr;
    run.span = 0;
    if (run.boxAllowed) {
        // A floor at 0 and a ceiling at 128 give a span of 129.
        run.span = side->sector->ceilingHeight - side->sector->floorHeight + 1;
        run.xOffset = side->xOffset;
        run.yOffset = side->yOffset;
    }
    // Kept so that later code can tell whether the preview changed anything, and can put it back.
    run.startX = run.xOffset;
    run.startY = run.yOffset;
}

// The preview's offsets and pegging kept with their marks, or put back.
static void SettlePreviewResults(const TexturePickerRun& run, bool accepted) {
    int offsets = OffsetControl(run);
    int count = Selection.count;
    if (run.xOffset != run.startX || run.yOffset != run.startY) {
        // On acceptance the fields hold the new offsets since the preview closed, so just the
        // marks are missing; otherwise the old values are shown again.
        if (accepted) {
            PanelControls[offsets + 1].Marked = 1;
            SetChangeMark(offsets, true, count);
        } else {
            PanelControls[offsets].Value = run.startX;
            PanelControls[offsets + 1].Value = run.startY;
            RedrawPanelControl(offsets);
            RedrawPanelControl(offsets + 1);
        }
    }
    if (run.peg != run.startPeg) {
        PanelControls[PegControl(run)].Value = accepted ? run.peg : run.startPeg;
        RedrawPanelControl(PegControl(run));
        if (accepted) {
            // Either pegging flag, control 16 or 17, is marked through control 13.
            SetChangeMark(13, true, count);
        }
    }
}

static int TextureRunKeyEntry(const PickerRun& run, const std::string& key) {
    return TextureKeyEntry(run.entry, run.category, key);
}

// A click in the list: a place past the group's end or on a blank row is
// ignored altogether; else its entry becomes current. True for a double click.
static bool TextureListClick(PickerRun& run, int x, int y) {
    if (!PointInBounds(ScreenPoint{uint16_t(x), uint16_t(y)}, run.window.x1 + 16,
                       run.window.y1 + 37, run.window.x2 - 16, run.window.y1 + 236)) {
        return false;
    }
    // A click at x1 + 200, y1 + 95 gives column 184 / 88 = 2 and row 58 / 10 = 5, which is g.first
    // + 45.
    int column = (x - run.window.x1 - 16) / 88;
    int row = (y - run.window.y1 - 37) / 10;
    int entry = TextureGroups[run.category].first + row + TextureRowsPerColumn * column;
    // The last column is often part empty; without the test against last, a click there would pick
    // an entry of the next group.
    if (row >= TextureRowsPerColumn || entry > TextureGroups[run.category].last ||
        BlankTextureEntry(entry)) {
        return false;
    }
    return ClickPickerRow(run, entry, true, XorTextureBar, HighlightTextureEntry);
}

void PickTexture(int control, const std::string& title, std::string& name, bool& accepted) {
    accepted = false;
    // Takes the texture fields 3 to 5 and 8 to 10; 6 and 7 between them are the left side's
    // offsets. An empty selection ends here too, with accepted false and name untouched.
    if (Selection.head == nullptr || control < 3 || control > 10 || control == 6 || control == 7) {
        return;
    }
    TexturePickerRun run{};
    run.pick.control = control;
    run.side = control <= 5 ? 0 : 1;
    // Both sides map to the same three parts: controls 3 and 8 give 0, 4 and 9 give 1, 5 and 10
    // give 2.
    run.part = WallPart((control - 3) % 5);
    // Reads run.side and run.part, so both must be set before it.
    MeasureWall(run);
    // Any value but 0 becomes 1, so that it compares cleanly with what the toggle leaves.
    run.peg = PanelControls[run.part == UpperWall ? 16 : 17].Value != 0 ? 1 : 0;
    run.startPeg = run.peg;
    FindTextureEntry(name, run.pick.entry, run.pick.category);

    RequestBackgroundSave();
    DrawTexturePicker(run.pick, title);
    HighlightTextureEntry(run.pick);
    run.pick.window.clickStamp = TimeOfDay();
    PickerEvent end{};
    // A view brings the user back to the list with the previewed entry current; any other action
    // ends the run.
    for (;;) {
        end = RunPickerEvents(run.pick, XorTextureBar, HighlightTextureEntry, WriteTextureNames,
                              TextureRunKeyEntry, TextureListClick);
        if (end.action != PickerView) {
            break;
        }
        if (PreviewableTexture(run.pick.entry)) {
            ViewTexturePicture(run, title);
        }
    }
    PickerEnds(end, accepted);
    if (accepted) {
        name = TextureTable[run.pick.entry].name;
    } else {
        // Moving through the list has overwritten the field's text, so the name from before is
        // written back.
        PanelControls[control].Text = name;
        RedrawPanelControl(control);
    }
    // Must follow PickerEnds, which settles accepted.
    SettlePreviewResults(run, accepted);
    RestoreBackground();
}
