/*
 * Moves the view by key and changes the selection by a click or a dragged box. Selection holds the
 * chosen vertices, lines or things, but in mode 'S' the sectors are in SectorSelection and
 * Selection holds their lines, so both lists must change together there. Highlights are drawn from
 * these lists, which fixes the order: take the old marks off, change the lists, draw the new
 * marks. The two mouse actions hide the mouse while they draw and end by waiting until the buttons
 * are released.
 */
#include "editor/scrolling_selection.h"

#include "editor/dragging.h"
#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/thing_filter.h"
#include "level/kaldo_config.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/view_state.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/mouse_unit.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

// A view coordinate held to +-30000; clamped tells whether it had to be.
static int16_t HeldViewCoordinate(int32_t value, bool& clamped) {
    // The sum arrives in 32 bits because it can leave the 16-bit range: 29900 + 4000 = 33900 is
    // held to 30000 here, where an int16_t would have wrapped to a negative number. The flag is
    // only ever raised, so one flag serves both axes.
    int32_t held = std::clamp<int32_t>(value, -MapCoordLimit, MapCoordLimit);
    clamped = clamped || held != value;
    return int16_t(held);
}

bool ScrollByKey(const std::string& name) {
    if (name != "LEFT" && name != "RIGHT" && name != "UP" && name != "DOWN") {
        return false;
    }
    // The window's top right corner as ScreenToMap finds it, but unclamped:
    // the step is a fifth of the true half extent at every zoom.
    double halfX = std::nearbyint(
        double(int(MapAreaRect.x2) - int(MapAreaRect.x1) - int(MapAreaHalfWidth)) / Zoom);
    double halfY = std::nearbyint(double(MapAreaHalfHeight) / Zoom);
    // Whole-number division drops the rest: a half width of 163 map units gives a step of 32.
    // Below 5 units the step is 0 and the view stays where it is.
    int32_t dx = int32_t(halfX) / 5;
    int32_t dy = int32_t(halfY) / 5;
    int32_t x = ViewCenterX;
    int32_t y = ViewCenterY;
    if (name == "LEFT") {
        x -= dx;
    } else if (name == "RIGHT") {
        x += dx;
    } else if (name == "UP") {
        // Map y grows upwards, against the screen's y, so UP adds.
        y += dy;
    } else {
        y -= dy;
    }
    bool clamped = false;
    ViewCenterX = HeldViewCoordinate(x, clamped);
    ViewCenterY = HeldViewCoordinate(y, clamped);
    RedrawViewAtMouse();
    if (clamped) {
        Click();
    }
    return true;
}

// The object of the edit mode at the mouse's map point becomes the hover
// object, highlighted.
static void PickHoverAtMouse() {
    int16_t x = 0;
    int16_t y = 0;
    MouseMapPoint(false, x, y);
    HoverObject = NearestObject(EditMode, x, y);
    HighlightHoverObject(EditMode, HoverObject, nullptr);
}

// A toggled vertex changes one box on the screen. In the other modes the whole selection loses its
// highlight, the list changes, and what is left is highlighted again.
void ToggleSelection(void* object) {
    char mode = EditMode;
    if (object == nullptr || (mode != 'V' && mode != 'L' && mode != 'S' && mode != 'T')) {
        WaitButtonsReleased();
        return;
    }
    // In sector mode membership, count and first item must come from the sectors; Selection holds
    // their lines then and would give wrong answers.
    ObjectList& list = mode == 'S' ? SectorSelection : Selection;
    uint16_t countBefore = list.count;
    // Read before the change, because removing the first object puts another at the head and the
    // panel test below needs the old one.
    const void* firstBefore = list.head != nullptr ? list.head->item : nullptr;
    bool wasIn = ObjectListContains(list, object);
    HideMouse();
    if (mode == 'V') {
        const Vertex* vertex = static_cast<const Vertex*>(object);
        EnterMapViewport();
        // The list changes just after this, so the colour is the one for the state to come: a
        // vertex now selected is drawn as unselected.
        DrawVertexBox(vertex->x, vertex->y, wasIn ? VertexColour : SelectedVertexColour);
        LeaveMapViewport();
        if (wasIn) {
            ObjectListRemove(Selection, object);
        } else {
            ObjectListAppend(Selection, object);
        }
    } else {
        // The marks come off while the lists still name the object; after a removal it would be
        // missed and stay highlighted.
        UnhighlightHoverObject(mode, object);
        UnhighlightSelection(mode);
        if (mode == 'S') {
            if (wasIn) {
                DeselectSector(static_cast<Sector*>(object));
            } else {
                ObjectListAppend(SectorSelection, object);
                SelectLinesOfSector(static_cast<Sector*>(object));
            }
        } else if (wasIn) {
            ObjectListRemove(Selection, object);
        } else {
            ObjectListAppend(Selection, object);
            if (mode == 'T') {
                const Thing* thing = static_cast<const Thing*>(object);
                NewThingType = thing->typeIndex;
                NewThingFlags = thing->flags;
                NewThingAngle = thing->angle;
            }
        }
        HighlightSelection(mode);
    }
    // The panel follows the first selected object. With A and B selected, removing B or adding C
    // leaves it alone, while removing A refills it for B.
    if ((wasIn && firstBefore == object) || (!wasIn && countBefore == 0)) {
        FillPanel();
    }
    uint16_t countAfter = list.count;
    if ((countBefore == 2 && countAfter == 1) || (countBefore == 1 && countAfter == 2)) {
        ShowChangeMarks(true);
    }
    // In vertex mode the hover highlight was not taken off above, so there is none to put back.
    if (mode != 'V') {
        PickHoverAtMouse();
    }
    ShowMouse();
    WaitButtonsReleased();
}

namespace {

// The box as it is drawn: screen corners relative to the map viewport.
struct BandBox {
    // The corners are not sorted: the mouse may be left of or above the press.
    int x1, y1; // the press
    int x2, y2; // the mouse
};

// XOR drawing makes the same call both draw and erase, provided the box has not changed in
// between. Line style and write mode go back to solid and copy so that later drawing is not dotted
// or inverted.
void DrawBand(const BandBox& box) {
    EnterMapViewport();
    SetGraphWriteMode(XorWrite);
    SetGraphLineStyle(DottedLine, 0, NormalWidth);
    SetGraphColour(15);
    GraphRectangle(box.x1, box.y1, box.x2, box.y2);
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    SetGraphWriteMode(CopyWrite);
    LeaveMapViewport();
}

// Inside needs min <= max on both axes; RubberBandSelect sorts the corners before it fills this.
struct MapRange {
    int minX, minY, maxX, maxY; // map units, edges included
};

bool Inside(const MapRange& r, int x, int y) {
    return x >= r.minX && x <= r.maxX && y >= r.minY && y <= r.maxY;
}

// Two ends inside put the whole line inside, as the range is a rectangle. A line that crosses the
// box with an end outside does not count.
bool LineInside(const MapRange& r, const LineDef* line) {
    return Inside(r, line->startVertex->x, line->startVertex->y) &&
           Inside(r, line->endVertex->x, line->endVertex->y);
}

// A snapshot for quick lookups, so that a large box does not walk the list once per object.
// AddOnce keeps it in step with the list.
std::unordered_set<const void*> Members(const ObjectList& list) {
    std::unordered_set<const void*> items;
    items.reserve(list.count);
    for (const ObjectListNode* node = list.head; node != nullptr; node = node->next) {
        items.insert(node->item);
    }
    return items;
}

// Appends the record unless the list names it already.
void AddOnce(ObjectList& list, std::unordered_set<const void*>& members, void* item) {
    if (members.insert(item).second) {
        ObjectListAppend(list, item);
    }
}

// Sectors all of whose lines lie inside; one that no line faces is left out.
void SelectSectorsInside(const MapRange& r) {
    std::unordered_map<const Sector*, bool> whole; // sector -> every line so far inside
    for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        bool inside = LineInside(r, line);
        for (const SideDef* side : {line->rightSide, line->leftSide}) {
            if (side != nullptr && side->sector != nullptr) {
                auto found = whole.find(side->sector);
                if (found == whole.end()) {
                    whole.emplace(side->sector, inside);
                } else {
                    // One line outside settles it for good: inside, inside, outside, inside gives
                    // false.
                    found->second = found->second && inside;
                }
            }
        }
    }
    std::unordered_set<const void*> members = Members(SectorSelection);
    for (Sector* sector = LevelData.SectorHead; sector != nullptr; sector = sector->next) {
        auto found = whole.find(sector);
        if (found != whole.end() && found->second) {
            AddOnce(SectorSelection, members, sector);
        }
    }
    // Selection again from the sectors, lines in list order.
    std::unordered_set<const void*> sectors = Members(SectorSelection);
    // Rebuilt from every selected sector, earlier ones included when adding. Since each line is
    // tested once, a wall between two selected sectors is listed once.
    ObjectListClear(Selection);
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        const Sector* right = line->rightSide != nullptr ? line->rightSide->sector : nullptr;
        const Sector* left = line->leftSide != nullptr ? line->leftSide->sector : nullptr;
        if ((right != nullptr && sectors.count(right) != 0) ||
            (left != nullptr && sectors.count(left) != 0)) {
            ObjectListAppend(Selection, line);
        }
    }
}

void SelectInside(const MapRange& r, bool adding) {
    char mode = EditMode;
    if (!adding) {
        ObjectListClear(Selection);
        if (mode == 'S') {
            ObjectListClear(SectorSelection);
        }
    }
    // Taken after the clearing above, or objects of the old selection would pass for present and
    // be left out.
    std::unordered_set<const void*> members = Members(Selection);
    switch (mode) {
    case 'V':
        for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
            if (Inside(r, v->x, v->y)) {
                AddOnce(Selection, members, v);
            }
        }
        break;
    case 'T':
        for (Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
            if (Inside(r, t->x, t->y) && !ThingHidden(t)) {
                AddOnce(Selection, members, t);
            }
        }
        break;
    case 'L':
        for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
            if (LineInside(r, line)) {
                AddOnce(Selection, members, line);
            }
        }
        break;
    case 'S':
        SelectSectorsInside(r);
        break;
    default:
        break;
    }
}

} // namespace

// ESC pressed while ALT is held reaches the buffer as ALT-ESC, a word the
// plain key services drop unseen; while the band runs its make code is taken
// for ESC instead.
static RawKeyHook BandSavedKeyHook = nullptr;

// The hook found at the start is called first, so its own work goes on while the band runs. ESC
// without ALT is not pushed back, as it arrives by itself.
static void BandKeyHook(uint8_t code) {
    if (BandSavedKeyHook != nullptr) {
        BandSavedKeyHook(code);
    }
    if (code == ScanEsc && (PcKeyHeld(ScanAlt, false) || PcKeyHeld(ScanAlt, true))) {
        PushBackEvent("ESC");
    }
}

void RubberBandSelect() {
    uint16_t mx = 0;
    uint16_t my = 0;
    MousePosition(mx, my);
    int16_t startX = 0;
    int16_t startY = 0;
    ScreenToMap(mx, my, startX, startY);
    // Without a move the box stays the single point of the press.
    int16_t curX = startX;
    int16_t curY = startY;
    int originX = MapAreaRect.x1 + 1;
    int originY = MapAreaRect.y1 + 1;
    // Mouse positions are screen pixels and the viewport starts one pixel inside the map
    // rectangle: with x1 = 0, a mouse at 101 gives 100.
    BandBox box{int(mx) - originX, int(my) - originY, int(mx) - originX, int(my) - originY};
    SetMouseLimits(uint16_t(MapAreaRect.x1 + 1), uint16_t(MapAreaRect.y1 + 1),
                   uint16_t(MapAreaRect.x2 - 1), uint16_t(MapAreaRect.y2 - 1));
    HideMouse();
    UnhighlightHoverObject(EditMode, HoverObject);
    ShowMouse();
    bool drawn = false;
    InputEvent event;
    BandSavedKeyHook = SetRawKeyHook(BandKeyHook);
    for (;;) {
        event = NextEvent();
        if (event == "MMove") {
            MousePosition(mx, my);
            ScreenToMap(mx, my, curX, curY);
            HideMouse();
            // The old box must be erased before its corner changes; a second XOR elsewhere would
            // leave it standing.
            if (drawn) {
                DrawBand(box);
            }
            box.x2 = int(mx) - originX;
            box.y2 = int(my) - originY;
            DrawBand(box);
            drawn = true;
            ShowCursorCoords(curX, curY);
            ShowMouse();
        }
        if (event == "MNone" || event == "ESC" || event == "MBoth" || AltPressed() == 0) {
            break;
        }
    }
    SetRawKeyHook(BandSavedKeyHook);
    bool select = event != "ESC" && event != "MBoth";
    // SHIFT counts as it is when the band ends, not when it began.
    bool adding = ShiftPressed() != 0;
    HideMouse();
    // If the mouse did not move there is no box, and XOR would paint one instead of erasing it.
    if (drawn) {
        DrawBand(box);
    }
    if (select) {
        // Dragging from (200, 50) to (100, 80) gives x 100 to 200 and y 50 to 80.
        MapRange range{std::min<int>(startX, curX), std::min<int>(startY, curY),
                       std::max<int>(startX, curX), std::max<int>(startY, curY)};
        SelectInside(range, adding);
        RedrawMap(EditMode);
        HighlightSelection(EditMode);
        FillPanel();
        ShowChangeMarks(true);
    }
    // The whole screen is open to the mouse again, after a cancelled band too.
    SetMouseLimits(0, 0, ScreenMaxX, ScreenMaxY);
    PickHoverAtMouse();
    ShowMouse();
    WaitButtonsReleased();
}
