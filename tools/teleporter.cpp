/*
 * Lets the user choose and place one or two square teleport pads and links them by tags.
 * TeleporterDialog collects the options and closes before BuildTeleporter starts, which calls
 * PlaceTeleportPad for a position and BuildPad for the records, source first and destination
 * second. The outline on the map is an XOR square held in shared screen coordinates, so each draw
 * must be matched by an erase before those coordinates or the picture beneath change. Escaping
 * from the second placement takes the first pad back, so a requested pair is built whole or not at
 * all.
 */
#include "tools/teleporter.h"

#include "editor/edit_modes.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/screen_layout.h"
#include "editor/small_dialogs.h"
#include "level/level_store.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/point_in_region.h"
#include "level/type_tables.h"
#include "level/view_state.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/dialog_controls.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <algorithm>
#include <string>

namespace {

constexpr int PadSize = 64;             // map units, the side of a pad
constexpr int16_t TeleportSpecial = 97; // the game's walk-over teleport line special
constexpr int16_t TeleportThing = 14;   // the game's teleport-destination thing

// What one pad added, so that it can be taken back.
struct TeleportPad {
    Vertex* corners[4]; // (px, py), (px, py + 64), (px + 64, py + 64), (px + 64, py)
    LineDef* lines[4];  // 4 -> 3, 3 -> 2, 2 -> 1, 1 -> 4
    Sector* sector;     // the pad's own sector
    Thing* thing;       // the destination thing; nullptr when none
};

// The placement's square in screen pixels (viewport coordinates).
int SquareX1 = 0;
int SquareY1 = 0;
int SquareX2 = 0;
int SquareY2 = 0;

int16_t ClampHeight(int value) {
    return int16_t(std::clamp(value, -32768, 32767));
}

// Lines store an index into LineTypeTable, not the special's own number, so the table is searched
// from its first entry, 1. When the special is not listed the result is 1, the type
// BuildTeleporter also gives a destination pad's lines when the teleporter is one-way.
int16_t TeleportLineType() {
    for (int k = 1; k <= LineTypeCount; k++) {
        if (LineTypeTable[k].number == TeleportSpecial) {
            return int16_t(k);
        }
    }
    return 1;
}

// XOR drawing makes a second call with the same coordinates remove the square. The corners are
// sorted because map and screen axes need not run the same way, and copy mode is put back for
// whatever draws next.
void DrawSquare() {
    HideMouse();
    EnterMapViewport();
    SetGraphWriteMode(XorWrite);
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    SetGraphColour(15);
    GraphRectangle(std::min(SquareX1, SquareX2), std::min(SquareY1, SquareY2),
                   std::max(SquareX1, SquareX2), std::max(SquareY1, SquareY2));
    SetGraphWriteMode(CopyWrite);
    LeaveMapViewport();
    ShowMouse();
}

// The pad's corner under the mouse and its square on the screen.
void TrackTeleportPad(bool alignFloor, int16_t& px, int16_t& py) {
    // This overwrites the square's coordinates, so a square still on the screen has to be erased
    // with DrawSquare first.
    MouseMapPoint(alignFloor, px, py);
    MapToScreen(px, py, SquareX1, SquareY1);
    MapToScreen(px + PadSize, py + PadSize, SquareX2, SquareY2);
}

void RedrawWithHint(const std::string& hint) {
    HideMouse();
    // The hint is set just for this redraw and emptied afterwards, so later redraws of the map do
    // not show it.
    MapHint = hint;
    RedrawMap(EditMode);
    MapHint = "";
    ShowMouse();
}

bool LevelHasRoomForPads(int pads) {
    // Each pad takes four corners, four lines with two sides each, one sector and at most one
    // thing. Two pads ask for 8 vertices, 8 lines, 16 sides, 2 sectors and 2 things.
    return LevelData.VertexCount + 4 * pads <= MaxRecordsPerKind &&
           LevelData.LineDefCount + 4 * pads <= MaxRecordsPerKind &&
           LevelData.SideDefCount + 8 * pads <= MaxRecordsPerKind &&
           LevelData.SectorCount + pads <= MaxRecordsPerKind &&
           LevelData.ThingCount + pads <= MaxRecordsPerKind;
}

// Builds one pad at (px, py) inside sector `around`; the thing only with
// withThing (and when the type table knows the destination thing).
TeleportPad BuildPad(Sector* around, int16_t px, int16_t py, int16_t sectorTag, int16_t lineType,
                     int16_t lineTag, bool indentPad, bool bright, bool withThing) {
    TeleportPad pad{};
    // Indenting moves floor and ceiling 8 units toward each other: in a sector from 0 to 128 the
    // pad runs from 8 to 120. Without it the pad keeps the heights of `around`.
    pad.sector =
        CreateSector(ClampHeight(around->floorHeight + (indentPad ? 8 : 0)),
                     ClampHeight(around->ceilingHeight - (indentPad ? 8 : 0)), PadName8("GATE1"),
                     PadName8("GATE1"), bright ? int16_t(255) : around->light, 0, sectorTag);
    const int offsets[4][2] = {{0, 0}, {0, PadSize}, {PadSize, PadSize}, {PadSize, 0}};
    for (int k = 0; k < 4; k++) {
        pad.corners[k] = CreateVertex(int16_t(px + offsets[k][0]), int16_t(py + offsets[k][1]));
    }
    // These pairs index corners and go round the pad so that each line has the surrounding sector
    // on its right and the pad on its left. The game's teleport lines work from the right side, so
    // stepping onto the pad triggers them and stepping off does not. Swapping the ends would turn
    // that round.
    const int ends[4][2] = {{3, 2}, {2, 1}, {1, 0}, {0, 3}};
    for (int k = 0; k < 4; k++) {
        // Just the outward side needs upper and lower textures, because the raised floor and
        // lowered ceiling show their edges to someone outside the pad.
        SideDef* right =
            CreateSideDef(0, 0, PadName8("METAL"), PadName8("METAL"), PadName8("-"), around);
        SideDef* left =
            CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("-"), pad.sector);
        pad.lines[k] = CreateLineDef(pad.corners[ends[k][0]], pad.corners[ends[k][1]], 4, lineType,
                                     lineTag, right, left);
    }
    // An index of 0 or less means the type table has no such thing; the pad is then built without
    // one and pad.thing stays nullptr.
    int thingType = FindThingTypeIndex(TeleportThing);
    if (withThing && thingType > 0) {
        pad.thing = CreateThing(int16_t(px + PadSize / 2), int16_t(py + PadSize / 2), 0,
                                int16_t(thingType), 7);
    }
    return pad;
}

// Takes a pad of this run back: newest records first.
void RemovePad(TeleportPad& pad) {
    // Lines go before the corners they join, and the sector goes last because the lines' left
    // sides refer to it.
    DeleteThing(pad.thing);
    for (int k = 3; k >= 0; k--) {
        DeleteLineDef(pad.lines[k]);
    }
    for (int k = 3; k >= 0; k--) {
        DeleteVertex(pad.corners[k]);
    }
    DeleteSector(pad.sector);
}

// The dialog's layout; (sx, sy) is the "Source" box.
struct TeleporterLayout {
    Rect ok;
    Rect cancel;
    Rect newButton;
    Rect field;
    Rect sourceBox;
    Rect destinationBox;
    Rect optionBoxes[4];
    int modeX; // the create-mode text's bar
    int modeY;
};

// A group frame with its title on a light grey bar over the top edge.
void DrawGroupFrame(int x1, int y1, int x2, int y2, int titleX, int titleY, int barWidth,
                    const std::string& title) {
    // The frame comes first because the bar then wipes the stretch of its top edge where the title
    // goes.
    DrawDoubleFrame(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
    SetGraphFillColour(LightGreyColour);
    GraphBar(titleX - 2, titleY, titleX - 2 + barWidth - 1, titleY + 7);
    SetGraphColour(WhiteColour);
    SetGraphTextStyle(DefaultFont, 1);
    GraphText(titleX, titleY, title);
}

void ShowTeleportCreateMode(const TeleporterLayout& d, bool source, bool destination) {
    HideMouse();
    SetGraphFillColour(LightGreyColour);
    // The 80-pixel bar clears the old wording, so a shorter text leaves no letters of a longer one
    // behind.
    GraphBar(d.modeX, d.modeY, d.modeX + 79, d.modeY + 7);
    SetGraphColour(WhiteColour);
    SetGraphTextStyle(DefaultFont, 1);
    // The text reads on into the fixed label below it, "with trigger:". A source alone leads to a
    // sector that carries the trigger as its tag; a destination alone is reached from lines that
    // carry it.
    const char* text = source && destination ? "  Create" : source ? "To sector" : "From lines";
    GraphText(d.modeX, d.modeY, text);
    ShowMouse();
}

void ShowTrigger(const TeleporterLayout& d, int16_t trigger) {
    HideMouse();
    SetGraphTextStyle(DefaultFont, 1);
    SetGraphColour(BlackColour);
    SetGraphFillColour(WhiteColour);
    DrawTextBox(d.field, IntToText(trigger));
    ShowMouse();
}

void RedrawBox(const Rect& box, bool on) {
    HideMouse();
    DrawCheckBox(int16_t(box.x1), int16_t(box.y1), on);
    ShowMouse();
}

void DrawTeleporterDialog(TeleporterLayout& d, const bool options[4]) {
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    DrawDialogFrame("Create Teleporter", 295, 167, false, x1, y1, x2, y2);
    DrawButtonPair(" OK ", "Cancel", x2, y2, 10, 10, 10, d.ok, d.cancel);
    // The remaining positions are offsets from the frame's corner, so moving sx or sy shifts the
    // groups, boxes and field together.
    int sx = x1 + 25;
    int sy = y1 + 46;
    int dy = sy + 12;
    int ox = sx + 140;
    DrawGroupFrame(sx - 10, sy - 10, sx + 115, dy + 10 + 9, sx + 3, sy - 13, 53, "Create");
    DrawGroupFrame(ox - 10, sy - 10, ox + 115, sy + 36 + 10 + 9, ox + 3, sy - 13, 59, "Options");
    DrawDoubleFrame(int16_t(sx - 10), int16_t(dy + 10 + 24), int16_t(sx + 115),
                    int16_t(dy + 10 + 85));
    SetGraphTextStyle(DefaultFont, 1);
    SetGraphColour(WhiteColour);
    DrawLabelledCheckBox(d.sourceBox, int16_t(sx), int16_t(sy), true, "Source");
    DrawLabelledCheckBox(d.destinationBox, int16_t(sx), int16_t(dy), true, "Destination");
    const char* const labels[4] = {"Two-way", "Align floor", "Indent pad", "Bright"};
    for (int i = 0; i < 4; i++) {
        DrawLabelledCheckBox(d.optionBoxes[i], int16_t(ox), int16_t(sy + 12 * i), options[i],
                             labels[i]);
    }
    GraphText(sx + 1, dy + 10 + 44, "with trigger:");
    SetGraphColour(BlackColour);
    SetGraphFillColour(WhiteColour);
    MakeFieldRect(d.field, int16_t(sx + 15), int16_t(dy + 10 + 58), 5);
    MakeRect(d.newButton, uint16_t(d.field.x2 + 4), uint16_t(d.field.y1 + 2),
             uint16_t(d.field.x2 + 34), uint16_t(d.field.y2 - 2));
    SetGraphFillColour(LightGreyColour);
    GraphBar(d.newButton.x1, d.newButton.y1, d.newButton.x2, d.newButton.y2);
    DrawRaisedFrameRect(d.newButton);
    SetGraphColour(BlackColour);
    GraphText(d.newButton.x1 + 4, d.newButton.y1 + 3, "New");
    d.modeX = sx + 1;
    d.modeY = dy + 10 + 34;
}

} // namespace

// Returns the sector the pad is to lie in, with px and py as the pad's low corner, or nullptr
// after ESC. The square is on the screen whenever the loop waits for an event, so each branch that
// changes the view erases it first and draws it again before going on.
Sector* PlaceTeleportPad(const std::string& hint, bool alignFloor, int16_t& px, int16_t& py) {
    RedrawWithHint(hint);
    TrackTeleportPad(alignFloor, px, py);
    DrawSquare();
    Sector* found = nullptr;
    for (;;) {
        InputEvent event = NextEvent();
        if (event == "MMove") {
            DrawSquare();
            TrackTeleportPad(alignFloor, px, py);
            DrawSquare();
        } else if (event == "MRight") {
            DrawSquare();
            DragPan();
            HideMouse();
            // The hint is drawn again after panning, and MapHint is emptied at once, as in
            // RedrawWithHint.
            MapHint = hint;
            DrawMapHint();
            MapHint = "";
            ShowMouse();
            TrackTeleportPad(alignFloor, px, py);
            DrawSquare();
        } else if (event == "+" || event == "NUM+" || event == "-" || event == "NUM-") {
            DrawSquare();
            if (event == "+" || event == "NUM+") {
                ZoomIn();
            } else {
                ZoomOut();
            }
            RedrawWithHint(hint);
            DrawSquare();
        } else if (event == "MLeft") {
            DrawSquare();
            // The position is taken afresh at the click, so the pad lands where the mouse is now,
            // even if no movement event came first.
            TrackTeleportPad(alignFloor, px, py);
            DrawSquare();
            // px and py are the low corner, so the far edges 64 units on are what could pass the
            // limit. A refused click beeps and leaves the square up for another try.
            if (px + PadSize > MapCoordLimit || py + PadSize > MapCoordLimit) {
                ErrorBeep();
                continue;
            }
            // The pad's centre, 32 units in from the corner, decides which sector surrounds it.
            found = SectorEnclosingPoint(int16_t(px + PadSize / 2), int16_t(py + PadSize / 2));
            if (found != nullptr) {
                break;
            }
            SetGraphWriteMode(CopyWrite);
            ReportError("Placement Error", "You must place the teleport|pad inside a sector!",
                        " Oops! ");
        } else if (event == "ESC") {
            break;
        }
    }
    // Both ways out of the loop leave the square drawn, so this one call removes it.
    DrawSquare();
    SetGraphWriteMode(CopyWrite);
    return found;
}

void BuildTeleporter(bool source, bool destination, int16_t trigger, bool twoWay, bool alignFloor,
                     bool indentPad, bool bright) {
    // Room for the requested pads is checked before the user places anything, so the second pad
    // cannot run out of records after the first is built.
    if (!LevelHasRoomForPads((source ? 1 : 0) + (destination ? 1 : 0))) {
        ErrorBeep();
        return;
    }
    // Aligning borrows the editor's own snap settings for the placement. The game lays floor flats
    // on a 64-unit grid, so a pad snapped to 64 shows its flat whole. The old values are put back
    // below; a return added in between would leave the user's grid changed.
    uint8_t keptSnapSize = SnapSize;
    bool keptUseSnap = UseSnap;
    if (alignFloor) {
        SnapSize = 64;
        UseSnap = true;
    }
    ObjectListClear(SectorSelection);
    ObjectListClear(Selection);
    PushHelpTopic("tele");
    int16_t lineType = TeleportLineType();
    int16_t returnTag = 0;
    bool built = false;
    bool cancelled = false;
    TeleportPad sourcePad{};
    if (source) {
        int16_t px = 0;
        int16_t py = 0;
        Sector* around = PlaceTeleportPad("CLICK TO PLACE SOURCE", alignFloor, px, py);
        if (around == nullptr) {
            cancelled = true;
        } else {
            // The source sector first carries the trigger as its own tag as well, which keeps
            // FirstUnusedTag from handing out the same number. The destination thing is added here
            // just for a two-way teleporter, where the way back ends on this pad.
            sourcePad =
                BuildPad(around, px, py, trigger, lineType, trigger, indentPad, bright, twoWay);
            // Taken while the pad still holds the trigger, so the two tags differ.
            returnTag = twoWay && destination ? FirstUnusedTag() : int16_t(0);
            sourcePad.sector->tag = returnTag;
            built = true;
        }
    }
    if (destination && !cancelled) {
        int16_t px = 0;
        int16_t py = 0;
        Sector* around = PlaceTeleportPad("CLICK TO PLACE DESTINATION", alignFloor, px, py);
        if (around == nullptr) {
            // ESC at the second placement undoes the source pad, and clearing `built` keeps the
            // level from being marked modified.
            if (built) {
                RemovePad(sourcePad);
                built = false;
            }
        } else {
            // The destination pad gets its thing in any case. In a one-way teleporter its lines
            // get type 1 and tag 0, so they lead nowhere.
            BuildPad(around, px, py, trigger, twoWay ? lineType : int16_t(1), returnTag, indentPad,
                     bright, true);
            built = true;
        }
    }
    SnapSize = keptSnapSize;
    UseSnap = keptUseSnap;
    HideMouse();
    if (built) {
        MarkLevelModified();
    }
    RedrawMap(EditMode);
    HighlightSelection(EditMode);
    ShowMouse();
    PopHelpTopic();
}

void TeleporterDialog() {
    HideMouse();
    PushHelpTopic("tele");
    bool source = true;
    bool destination = true;
    bool options[4] = {true, true, true, true};
    TeleporterLayout d{};
    // The screen under the dialog is saved before the first drawing; RestoreBackground after the
    // loop puts it back.
    RequestBackgroundSave();
    DrawTeleporterDialog(d, options);
    int16_t trigger = FirstUnusedTag();
    ShowMouse();
    ShowTrigger(d, trigger);
    ShowTeleportCreateMode(d, source, destination);
    bool build = false;
    for (;;) {
        InputEvent event = NextEvent();
        if (event == "MLeft") {
            if (MouseInRect(d.ok)) {
                PressButton(d.ok);
                // A click on OK becomes an ENTER event, so that mouse and keyboard are accepted by
                // the same test at the end of the loop.
                event = "ENTER";
            } else if (MouseInRect(d.cancel)) {
                PressButton(d.cancel);
                break;
            } else if (MouseInRect(d.newButton)) {
                PressButton(d.newButton);
                trigger = FirstUnusedTag();
                ShowTrigger(d, trigger);
            } else if (MouseInRect(d.sourceBox) || MouseInRect(d.destinationBox)) {
                bool isSource = MouseInRect(d.sourceBox);
                bool& mine = isSource ? source : destination;
                bool other = isSource ? destination : source;
                // One of the two always stays on.
                if (!mine || other) {
                    mine = !mine;
                    RedrawBox(isSource ? d.sourceBox : d.destinationBox, mine);
                    ShowTeleportCreateMode(d, source, destination);
                }
                // A way back needs both pads, so dropping one of them switches Two-way off as
                // well.
                if (source != destination && options[0]) {
                    options[0] = false;
                    RedrawBox(d.optionBoxes[0], false);
                }
                // Without this wait a button still held down could be taken as another click and
                // flip the box back.
                WaitButtonsReleased();
            } else if (MouseInRect(d.field)) {
                std::string text;
                bool changed = false;
                HideMouse();
                EditTextControl(d.field, int16_t(d.field.x1 + 5), int16_t(d.field.y1 + 5), 5,
                                IntToText(trigger), text, changed);
                ShowMouse();
                // Five characters can hold 99999, which does not fit an int16_t, so the range is
                // tested on the 32-bit value before narrowing. A refused entry clicks, and the
                // field shows the old trigger again.
                int32_t value = TextToInt(text);
                if (value >= 1 && value <= 32767) {
                    trigger = int16_t(value);
                } else {
                    Click();
                }
                ShowTrigger(d, trigger);
            } else {
                for (int i = 0; i < 4; i++) {
                    if (MouseInRect(d.optionBoxes[i])) {
                        options[i] = !options[i];
                        RedrawBox(d.optionBoxes[i], options[i]);
                        WaitButtonsReleased();
                    }
                }
            }
        }
        if (event == "ESC") {
            break;
        }
        if (event == "ENTER" && (source || destination)) {
            build = true;
            break;
        }
    }
    // The dialog must be gone before BuildTeleporter runs, since the pads are placed on the map
    // itself.
    RestoreBackground();
    if (build) {
        BuildTeleporter(source, destination, trigger, options[0], options[1], options[2],
                        options[3]);
    }
    HideMouse();
    RedrawMap(EditMode);
    ShowMouse();
    PopHelpTopic();
}
