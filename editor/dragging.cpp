#include "editor/dragging.h"

#include "editor/edit_modes.h"
#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/object_list.h"
#include "level/point_in_region.h"
#include "level/preferences.h"
#include "level/ptr_list.h"
#include "level/type_tables.h"
#include "level/view_state.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/dialog_controls.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/mouse_unit.h"
#include "ui/panel_state.h"

#include <cmath>
#include <vector>

bool CoordinateAllowed(int32_t value) {
    return value > -MapCoordLimit && value < MapCoordLimit;
}

void DrawPreviewSquare(int32_t x, int32_t y) {
    int sx = 0;
    int sy = 0;
    if (MapToScreen(x, y, sx, sy)) {
        for (int dy = -1; dy <= 1; dy++) {
            GraphLine(sx - 1, sy + dy, sx + 1, sy + dy);
        }
    }
}

void DrawPreviewSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int ax = 0;
    int ay = 0;
    int bx = 0;
    int by = 0;
    if (MapToScreen(x1, y1, ax, ay) && MapToScreen(x2, y2, bx, by)) {
        GraphLine(ax, ay, bx, by);
    }
}

void DrawThingPreviewSquare(int32_t x, int32_t y, int16_t typeIndex) {
    int radius = 0;
    if (typeIndex >= 1 && size_t(typeIndex) < ThingTypeTable.size()) {
        radius = ThingTypeTable[size_t(typeIndex)].radius;
    }
    if (radius == 0) {
        radius = 10;
    }
    int half = int(std::nearbyint(radius * Zoom));
    int sx = 0;
    int sy = 0;
    if (MapToScreen(x, y, sx, sy)) {
        GraphRectangle(sx - half, sy - half, sx + half, sy + half);
    }
}

namespace {

// Everything one drag keeps while the button is held.
struct Drag {
    char mode;                      // 'V', 'L', 'S' or 'T'
    void* clicked;                  // the record under the mouse at the click
    const void* firstAtStart;       // the first selected record before the click; nullptr for none
    bool wasSelected;               // the clicked record was selected already
    bool moved;                     // something has moved
    bool first;                     // on until the old positions are drawn (the first movement)
    bool gathered;                  // the moved sets are built
    int32_t curX, curY;             // snapped map point under the mouse
    int32_t lastX, lastY;           // the point the moved set was last brought to
    std::vector<Vertex*> vertices;  // moved vertices, each once
    std::vector<LineDef*> attached; // lines with an end among them, each once
    std::vector<Thing*> things;     // moved things, each once
    std::vector<LineDef*> related;  // lines and sectors: shown until the first movement
    std::vector<int16_t> startPoints; // x, y of each moved vertex, then of each moved thing
    bool wasModified;                 // LevelModified at the click
    int32_t snapDx, snapDy;           // the last SPACE offset
    bool snapUsed;                    // SPACE has moved the set in this drag
};

const ObjectList& ModeList(char mode) {
    return mode == 'S' ? SectorSelection : Selection;
}

const void* FirstSelected(char mode) {
    const ObjectList& list = ModeList(mode);
    return list.head != nullptr ? list.head->item : nullptr;
}

// The clicked record alone in the selection, highlighted again; the change
// marks cleared for the modes that have them.
void SelectOnly(char mode, void* object) {
    UnhighlightSelection(mode);
    ObjectListClear(Selection);
    if (mode == 'S') {
        ObjectListClear(SectorSelection);
        ObjectListAppend(SectorSelection, object);
        SelectLinesOfSector(static_cast<Sector*>(object));
    } else {
        ObjectListAppend(Selection, object);
    }
    HighlightSelection(mode);
    if (mode != 'V') {
        ShowChangeMarks(true);
    }
}

// True when the type's description starts "D?D": a door worked from its line.
bool IsDoorLine(const LineDef* line) {
    if (line->typeIndex < 1 || line->typeIndex > LineTypeCapacity) {
        return false;
    }
    const std::string& text = LineTypeTable[line->typeIndex].description;
    return text.size() >= 3 && text[0] == 'D' && text[2] == 'D';
}

Sector* SideSectorOf(const SideDef* side) {
    return side != nullptr ? side->sector : nullptr;
}

// True when a side of the line faces a sector marked (by number) in `marks`.
bool LineHasSideIn(const LineDef* line, const std::vector<uint8_t>& marks) {
    Sector* right = SideSectorOf(line->rightSide);
    Sector* left = SideSectorOf(line->leftSide);
    return (right != nullptr && marks[size_t(right->number)] != 0) ||
           (left != nullptr && marks[size_t(left->number)] != 0);
}

// The lines a line or sector drag shows before it moves: the back sector of
// a door line and the sectors its tag works (line drag), or the lines that
// work the clicked sector by tag or as its door (sector drag). Each line is
// met once in the walk. A line drag with no such sector looks at no line.
void GatherRelatedLines(Drag& d) {
    if (d.mode == 'L') {
        const LineDef* clicked = static_cast<const LineDef*>(d.clicked);
        std::vector<uint8_t> around(size_t(LevelData.SectorCount) + 1, 0);
        bool any = false;
        bool right = false;
        bool left = false;
        GetSideSectorFlags(clicked, right, left);
        if (right && left && IsDoorLine(clicked)) {
            around[size_t(clicked->leftSide->sector->number)] = 1;
            any = true;
        }
        if (clicked->tag != 0) {
            for (const Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
                if (s->tag == clicked->tag) {
                    around[size_t(s->number)] = 1;
                    any = true;
                }
            }
        }
        if (!any) {
            return;
        }
        for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
            if (LineHasSideIn(line, around)) {
                d.related.push_back(line);
            }
        }
        return;
    }
    const Sector* sector = static_cast<const Sector*>(d.clicked);
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if ((sector->tag != 0 && line->tag == sector->tag) ||
            (IsDoorLine(line) && SideSectorOf(line->leftSide) == sector)) {
            d.related.push_back(line);
        }
    }
}

// Drawn twice, the related lines are gone again.
void DrawRelatedLines(const Drag& d) {
    EnterMapViewport();
    SetGraphWriteMode(XorWrite);
    SetGraphLineStyle(SolidLine, 0, ThickWidth);
    SetGraphColour(9);
    for (const LineDef* line : d.related) {
        DrawPreviewSegment(line->startVertex->x, line->startVertex->y, line->endVertex->x,
                           line->endVertex->y);
    }
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    SetGraphWriteMode(CopyWrite);
    LeaveMapViewport();
}

// Where the moved set stands before it moves, for ESC.
void RecordStartPoints(Drag& d) {
    for (const Vertex* v : d.vertices) {
        d.startPoints.push_back(v->x);
        d.startPoints.push_back(v->y);
    }
    for (const Thing* t : d.things) {
        d.startPoints.push_back(t->x);
        d.startPoints.push_back(t->y);
    }
}

// ESC: every moved record back where it stood, the star as it was.
void PutBack(Drag& d) {
    size_t k = 0;
    for (Vertex* v : d.vertices) {
        v->x = d.startPoints[k++];
        v->y = d.startPoints[k++];
    }
    for (Thing* t : d.things) {
        t->x = d.startPoints[k++];
        t->y = d.startPoints[k++];
    }
    if (!d.wasModified) {
        ClearLevelModified();
    }
}

// The moved vertices (or things) of the mode and the lines attached to them.
void GatherMovedSets(Drag& d) {
    if (d.gathered) {
        return;
    }
    d.gathered = true;
    std::vector<uint8_t> seenThings(size_t(LevelData.ThingCount) + 1, 0);
    if (d.mode == 'T') {
        for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
            AppendRecordOnce(d.things, seenThings, static_cast<Thing*>(node->item));
        }
        RecordStartPoints(d);
        return;
    }
    std::vector<uint8_t> seen(size_t(LevelData.VertexCount) + 1, 0);
    if (d.mode == 'V') {
        for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
            AppendRecordOnce(d.vertices, seen, static_cast<Vertex*>(node->item));
        }
    } else {
        std::vector<uint8_t> sectors =
            ObjectListNumberMarks<Sector>(SectorSelection, LevelData.SectorCount);
        for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
            LineDef* line = static_cast<LineDef*>(node->item);
            if (d.mode == 'L' || LineHasSideIn(line, sectors)) {
                AppendRecordOnce(d.vertices, seen, line->startVertex);
                AppendRecordOnce(d.vertices, seen, line->endVertex);
            }
        }
    }
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (seen[size_t(line->startVertex->number)] != 0 ||
            seen[size_t(line->endVertex->number)] != 0) {
            d.attached.push_back(line);
        }
    }
    if (d.mode == 'S') {
        PtrList inside;
        InitPtrList(inside);
        ThingsInSelectedSectors(inside);
        for (PtrListNode* node = inside.head; node != nullptr; node = node->next) {
            AppendRecordOnce(d.things, seenThings, static_cast<Thing*>(node->item));
        }
        ClearPtrList(inside);
    }
    RecordStartPoints(d);
}

void DrawAttachedSegments(const Drag& d) {
    for (const LineDef* line : d.attached) {
        DrawPreviewSegment(line->startVertex->x, line->startVertex->y, line->endVertex->x,
                           line->endVertex->y);
    }
}

// A thing as the 5x5 cross of the Cross view, in the current colour.
void DrawThingCross(const Thing* thing) {
    uint8_t view = ThingViewMode;
    ThingViewMode = 2;
    DrawThing(thing, false);
    ThingViewMode = view;
}

// The moved set where it is now, in XOR: a second call removes it.
void DrawPreview(const Drag& d) {
    EnterMapViewport();
    SetGraphWriteMode(XorWrite);
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    switch (d.mode) {
    case 'V':
        SetGraphColour(7);
        DrawAttachedSegments(d);
        SetGraphColour(15);
        for (const Vertex* v : d.vertices) {
            DrawPreviewSquare(v->x, v->y);
        }
        break;
    case 'T':
        SetGraphColour(7);
        for (const Thing* t : d.things) {
            DrawThingPreviewSquare(t->x, t->y, t->typeIndex);
        }
        break;
    case 'L':
        SetGraphColour(LineModePointColour);
        for (const Vertex* v : d.vertices) {
            DrawPreviewSquare(v->x, v->y);
        }
        SetGraphColour(LineColour);
        DrawAttachedSegments(d);
        break;
    default:
        SetGraphColour(LineColour);
        DrawAttachedSegments(d);
        for (const Vertex* v : d.vertices) {
            PlotMapPoint(v->x, v->y, SectorModePointColour);
        }
        SetGraphColour(LineModePointColour);
        for (const Thing* t : d.things) {
            DrawThingCross(t);
        }
        break;
    }
    SetGraphWriteMode(CopyWrite);
    LeaveMapViewport();
}

// Where the moved set stood, drawn once in copy mode: grey guides while
// DragGuides is on, erased (colour 0) otherwise.
void DrawOldPositions(const Drag& d) {
    EnterMapViewport();
    SetGraphWriteMode(CopyWrite);
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    uint8_t guide = DragGuides ? 8 : 0;
    switch (d.mode) {
    case 'V':
        if (!DragGuides) {
            SetGraphColour(0);
            DrawAttachedSegments(d);
        }
        for (const Vertex* v : d.vertices) {
            DrawVertexBox(v->x, v->y, DragGuides ? 7 : 0);
        }
        break;
    case 'T':
        if (!DragGuides) {
            for (const Thing* t : d.things) {
                SetGraphColour(0);
                DrawThing(t, false);
            }
        }
        break;
    case 'L':
        for (const Vertex* v : d.vertices) {
            DrawVertexBox(v->x, v->y, guide);
        }
        SetGraphColour(guide);
        DrawAttachedSegments(d);
        break;
    default:
        for (const Vertex* v : d.vertices) {
            PlotMapPoint(v->x, v->y, DragGuides ? 7 : 0);
        }
        SetGraphColour(guide);
        DrawAttachedSegments(d);
        if (ThingViewMode > 1) {
            for (const Thing* t : d.things) {
                SetGraphColour(guide);
                DrawThing(t, false);
            }
        }
        break;
    }
    LeaveMapViewport();
}

// Takes the preview off before a move: at the first one the selection's
// highlight (lines and sectors) and the related lines go, and the old
// positions are drawn; later the last preview is drawn again in XOR.
void RemovePreview(Drag& d) {
    if (!d.first) {
        DrawPreview(d);
        return;
    }
    if (d.mode == 'L' || d.mode == 'S') {
        DrawRelatedLines(d);
        UnhighlightSelection(d.mode);
    }
    DrawOldPositions(d);
    d.first = false;
}

// True when every moved point stays inside the map range after (dx, dy) on
// the x axis (xAxis) or the y axis.
bool AxisStepAllowed(const Drag& d, int32_t step, bool xAxis) {
    if (step == 0) {
        return true;
    }
    for (const Vertex* v : d.vertices) {
        if (!CoordinateAllowed((xAxis ? v->x : v->y) + step)) {
            return false;
        }
    }
    for (const Thing* t : d.things) {
        if (!CoordinateAllowed((xAxis ? t->x : t->y) + step)) {
            return false;
        }
    }
    return true;
}

void ShiftMovedSet(Drag& d, int32_t dx, int32_t dy) {
    for (Vertex* v : d.vertices) {
        v->x = int16_t(v->x + dx);
        v->y = int16_t(v->y + dy);
    }
    for (Thing* t : d.things) {
        t->x = int16_t(t->x + dx);
        t->y = int16_t(t->y + dy);
    }
}

// After every move: the preview at the new place, the status, the star and
// the coordinates.
void ShowMove(Drag& d) {
    DrawPreview(d);
    if (d.mode == 'V' || d.mode == 'T') {
        ShowObjectStatus(d.mode, d.clicked);
    }
    MarkLevelModified();
    ShowCursorCoords(int16_t(d.curX), int16_t(d.curY));
    d.moved = true;
}

// Moves the set by (current - last); an axis that would take a point out of
// the map range stays, with the error tone.
void MoveToCurrent(Drag& d) {
    GatherMovedSets(d);
    int32_t dx = d.curX - d.lastX;
    int32_t dy = d.curY - d.lastY;
    d.lastX = d.curX;
    d.lastY = d.curY;
    bool xAllowed = AxisStepAllowed(d, dx, true);
    bool yAllowed = AxisStepAllowed(d, dy, false);
    if (!xAllowed || !yAllowed) {
        ErrorBeep();
    }
    dx = xAllowed ? dx : 0;
    dy = yAllowed ? dy : 0;
    if (dx == 0 && dy == 0) {
        return;
    }
    RemovePreview(d);
    ShiftMovedSet(d, dx, dy);
    ShowMove(d);
}

void ClickedPosition(const Drag& d, int32_t& x, int32_t& y) {
    if (d.mode == 'V') {
        x = static_cast<const Vertex*>(d.clicked)->x;
        y = static_cast<const Vertex*>(d.clicked)->y;
    } else {
        x = static_cast<const Thing*>(d.clicked)->x;
        y = static_cast<const Thing*>(d.clicked)->y;
    }
}

// SPACE: the clicked object onto the mouse point, the rest keeping their
// distance; a second SPACE takes the set back. Refused whole, with the error
// tone, when a point would leave the map range.
void SpaceSnap(Drag& d) {
    GatherMovedSets(d);
    int32_t dx = -d.snapDx;
    int32_t dy = -d.snapDy;
    if (!d.snapUsed) {
        int32_t x = 0;
        int32_t y = 0;
        ClickedPosition(d, x, y);
        dx = d.curX - x;
        dy = d.curY - y;
    }
    if (!AxisStepAllowed(d, dx, true) || !AxisStepAllowed(d, dy, false)) {
        ErrorBeep();
        return;
    }
    RemovePreview(d);
    ShiftMovedSet(d, dx, dy);
    d.snapDx = dx;
    d.snapDy = dy;
    d.snapUsed = true;
    ShowMove(d);
}

void ReadSnappedMouse(Drag& d) {
    int16_t x = 0;
    int16_t y = 0;
    MouseMapPoint(true, x, y);
    d.curX = x;
    d.curY = y;
}

// The panel after the drag: vertices and things show the new position of
// an unchanged first object in place, else the panel is filled again.
void UpdatePanel(const Drag& d) {
    const void* first = FirstSelected(d.mode);
    if (d.mode == 'L' || d.mode == 'S') {
        if (first != d.firstAtStart) {
            FillPanel();
        }
        return;
    }
    if (first != d.firstAtStart || first == nullptr) {
        FillPanel();
        return;
    }
    if (d.mode == 'V') {
        PanelControls[1].Value = static_cast<const Vertex*>(first)->x;
        PanelControls[2].Value = static_cast<const Vertex*>(first)->y;
    } else {
        PanelControls[1].Value = static_cast<const Thing*>(first)->x;
        PanelControls[2].Value = static_cast<const Thing*>(first)->y;
    }
    if (!PanelHidden) {
        SetGraphColour(BlackColour);
        SetGraphTextStyle(DefaultFont, 1);
        DrawPanelControlRange(1, 2);
        DrawControlValue(PanelControls[1]);
        DrawControlValue(PanelControls[2]);
    }
}

void RunDrag(char mode) {
    Drag d{};
    d.mode = mode;
    d.clicked = HoverObject;
    if (d.clicked == nullptr) {
        return;
    }
    d.first = true;
    HideMouse();
    UnhighlightHoverObject(mode, d.clicked);
    d.firstAtStart = FirstSelected(mode);
    d.wasSelected = ObjectListContains(ModeList(mode), d.clicked);
    if (!d.wasSelected) {
        SelectOnly(mode, d.clicked);
        if (mode == 'T') {
            const Thing* thing = static_cast<const Thing*>(d.clicked);
            NewThingType = thing->typeIndex;
            NewThingFlags = thing->flags;
            NewThingAngle = thing->angle;
        }
    }
    ReadSnappedMouse(d);
    d.lastX = d.curX;
    d.lastY = d.curY;
    bool linesOrSectors = mode == 'L' || mode == 'S';
    if (linesOrSectors) {
        GatherRelatedLines(d);
        DrawRelatedLines(d);
    }
    if (mode == 'S' && MouseButtons() == 0) {
        PushBackEvent("MNone");
    }

    d.wasModified = LevelModified;
    bool cancelled = false;
    for (;;) {
        InputEvent event = NextEvent();
        if (event == "ESC") {
            if (d.gathered) {
                PutBack(d);
            }
            cancelled = true;
            break;
        }
        ReadSnappedMouse(d);
        if (event == "LEFT" || event == "RIGHT") {
            d.lastX = d.curX + (event == "LEFT" ? 1 : -1);
            d.lastY = d.curY;
        } else if (event == "UP" || event == "DOWN") {
            d.lastX = d.curX;
            d.lastY = d.curY + (event == "UP" ? -1 : 1);
        }
        if (event == " " && !linesOrSectors) {
            SpaceSnap(d);
        } else if (d.curX != d.lastX || d.curY != d.lastY) {
            bool autoSnap = Preferences.switches[AutoSnapOnDrag] != 0;
            if (!linesOrSectors && autoSnap && d.first) {
                SpaceSnap(d);
                d.lastX = d.curX;
                d.lastY = d.curY;
            } else {
                MoveToCurrent(d);
            }
        }
        if (MouseButtons() == 0) {
            break;
        }
    }

    if (linesOrSectors && d.first) {
        DrawRelatedLines(d);
    }
    if (!d.moved && d.wasSelected && !cancelled) {
        SelectOnly(mode, d.clicked);
    }
    if (d.moved) {
        RedrawMap(mode);
        HighlightSelection(mode);
    }
    UpdatePanel(d);
    if (linesOrSectors) {
        int16_t x = 0;
        int16_t y = 0;
        MouseMapPoint(false, x, y);
        HoverObject = NearestObject(mode, x, y);
    } else {
        HoverObject = d.clicked;
    }
    HighlightHoverObject(mode, HoverObject, nullptr);
    ShowMouse();
    if (cancelled) {
        // The button still held must not start the next drag.
        WaitButtonsReleased();
    }
}

} // namespace

void DragVertices() {
    RunDrag('V');
}

void DragLines() {
    RunDrag('L');
}

void DragSectors() {
    RunDrag('S');
}

void DragThings() {
    RunDrag('T');
}
