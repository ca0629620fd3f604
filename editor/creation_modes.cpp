/*
 * Runs the interactive loops that add vertices, lines and things while CTRL is held, and supplies
 * the drawing and picking steps they are built from. A mode swaps the overlay text in, loops on
 * input events until CTRL is released, then puts the text back and redraws the map. Line creation
 * keeps its state in a CreationPick: the vertex to draw from, whether clicks grab existing
 * vertices or take snapped points, and which XOR marks are on the screen. Those marks are erased
 * by drawing them a second time, so they have to be hidden before the map, the view or the lines
 * under them change.
 */
#include "editor/creation_modes.h"

#include "editor/edit_modes.h"
#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/thing_filter.h"
#include "level/kaldo_config.h"
#include "level/object_list.h"
#include "platform/graphics.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

static std::string SavedOverlayText; // the novice text in force before the mode began

// There is one saved text, so begin and end must come in pairs: a second begin before the end
// would overwrite the user's text with the first mode's instruction.
void BeginCreationMode(const std::string& instruction, const std::string& hint, char drawMode) {
    SavedOverlayText = MapOverlayText;
    MapOverlayText = instruction;
    MapHint = hint;
    RedrawMap(drawMode);
}

void EndCreationMode() {
    MapHint.clear();
    MapOverlayText = SavedOverlayText;
    RedrawMapAndSelection();
}

// The text is whatever LevelStoreError holds at the moment of the call, so callers report straight
// after the create that returned null.
void ReportLevelFull() {
    ReportError("Level Limit", LevelStoreError, " OK ");
}

bool MouseOverMap() {
    return MouseInRect(MapAreaRect);
}

// The mouse's map point, unsnapped and snapped; the snapped one is kept
// within the map limits, which snapping alone could pass.
static void MouseMapPoints(int16_t& x, int16_t& y, int16_t& snappedX, int16_t& snappedY) {
    uint16_t mx = 0;
    uint16_t my = 0;
    MousePosition(mx, my);
    ScreenToMap(mx, my, x, y);
    ScreenToMapSnapped(mx, my, snappedX, snappedY);
    auto limit = [](int16_t& value) {
        if (value > MapCoordLimit) {
            value = int16_t(MapCoordLimit);
        } else if (value < -MapCoordLimit) {
            value = int16_t(-MapCoordLimit);
        }
    };
    limit(snappedX);
    limit(snappedY);
}

// A segment with its tick in the write mode and colours; nothing for one
// point or a point beyond the screen range.
static void DrawTickedSegment(int x1, int y1, int x2, int y2, int writeMode, uint8_t lineColour,
                              uint8_t tickColour) {
    int sx1 = 0;
    int sy1 = 0;
    int sx2 = 0;
    int sy2 = 0;
    // Both ends are converted before anything is drawn, so a refused segment leaves the viewport,
    // colour and write mode untouched. XOR callers can rely on this: a segment that was skipped
    // when shown is skipped again when erased, as long as the view is the same.
    if ((x1 == x2 && y1 == y2) || !MapToScreen(x1, y1, sx1, sy1) ||
        !MapToScreen(x2, y2, sx2, sy2)) {
        return;
    }
    EnterMapViewport();
    SetGraphWriteMode(writeMode);
    SetGraphColour(lineColour);
    GraphLine(sx1, sy1, sx2, sy2);
    SetGraphColour(tickColour);
    DrawDirectionTick(x1, y1, x2, y2, sx1, sy1, sx2, sy2);
    // Copy mode is put back before leaving, otherwise drawing that does not set a mode itself
    // would be XORed onto the map.
    SetGraphWriteMode(CopyWrite);
    LeaveMapViewport();
}

void DrawNewLineWithTick(int x1, int y1, int x2, int y2, uint8_t tickColour) {
    DrawTickedSegment(x1, y1, x2, y2, CopyWrite, 15, tickColour);
}

void DrawOutlineEdge(const Vertex* a, const Vertex* b) {
    DrawNewLineWithTick(a->x, a->y, b->x, b->y, 15);
}

// A second call with the same ends and the same view restores the pixels, which is how
// HideCreationMarks removes the band.
void DrawRubberBandLine(int x1, int y1, int x2, int y2) {
    DrawTickedSegment(x1, y1, x2, y2, XorWrite, 11, 11);
}

// XORs a square reaching 3 pixels to each side of the point: a point at screen x 100 gives edges
// at 97 and 103. The size is in pixels, so it does not change with the zoom. Calling it again for
// the same point in the same view erases it.
void ToggleSnapMarker(int x, int y) {
    int sx = 0;
    int sy = 0;
    if (!MapToScreen(x, y, sx, sy)) {
        return;
    }
    EnterMapViewport();
    SetGraphWriteMode(XorWrite);
    SetGraphColour(VertexOutlineColour);
    GraphRectangle(sx - 3, sy - 3, sx + 3, sy + 3);
    SetGraphWriteMode(CopyWrite);
    LeaveMapViewport();
}

void DrawCreatedPoint(const Vertex* vertex, uint8_t colour) {
    EnterMapViewport();
    SetGraphWriteMode(CopyWrite);
    DrawVertexBox(vertex->x, vertex->y, colour);
    LeaveMapViewport();
}

void RedrawNewLines(const PtrList& lines) {
    for (PtrListNode* node = lines.head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        DrawNewLineWithTick(line->startVertex->x, line->startVertex->y, line->endVertex->x,
                            line->endVertex->y, LineColour);
    }
}

void RedrawOutline(const PtrList& rightLines, const PtrList& leftLines) {
    for (PtrListNode* node = rightLines.head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        DrawOutlineEdge(line->startVertex, line->endVertex);
    }
    // Left lines are passed end first, so that the edge runs with the sector on the same hand as
    // for the right lines and the tick falls on the matching side. A left line from (0, 0) to (64,
    // 0) is drawn from (64, 0) to (0, 0).
    for (PtrListNode* node = leftLines.head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        DrawOutlineEdge(line->endVertex, line->startVertex);
    }
}

// Looks only at the lines in Selection and casts its items unchecked, so with a sector given the
// selection must consist of lines. A line with both sides in the sector is drawn once, in its
// right-hand direction.
void DrawSectorBoundaryEdges(const Sector* sector) {
    if (sector == nullptr) {
        return;
    }
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        if (line->rightSide != nullptr && line->rightSide->sector == sector) {
            DrawOutlineEdge(line->startVertex, line->endVertex);
        } else if (line->leftSide != nullptr && line->leftSide->sector == sector) {
            DrawOutlineEdge(line->endVertex, line->startVertex);
        }
    }
}

// Resets the whole pick, so callers set previous, madeLines and the other fields after this call.
// Grabbing is the starting mode unless the level has no vertex yet, when there would be nothing to
// grab.
void StartCreationPick(CreationPick& pick, bool outline) {
    pick = CreationPick{};
    pick.grab = LevelData.VertexCount > 0;
    pick.outline = outline;
}

// Erases with the coordinates stored when the marks were drawn, not with the current previous
// vertex or mouse point, which may have moved on since. The shown flags make repeated calls
// harmless: a second XOR would bring the marks back.
void HideCreationMarks(CreationPick& pick) {
    HideMouse();
    if (pick.boxShown) {
        ToggleSnapMarker(pick.boxX, pick.boxY);
        pick.boxShown = false;
    }
    if (pick.bandShown) {
        DrawRubberBandLine(pick.bandFromX, pick.bandFromY, pick.bandX, pick.bandY);
        pick.bandShown = false;
    }
    ShowMouse();
}

void FollowCreationMouse(CreationPick& pick, bool force) {
    int16_t ux = 0;
    int16_t uy = 0;
    int16_t sx = 0;
    int16_t sy = 0;
    MouseMapPoints(ux, uy, sx, sy);
    Vertex* candidate = nullptr;
    int16_t x = sx;
    int16_t y = sy;
    if (pick.grab) {
        // The search starts from the unsnapped point, since existing vertices need not lie on the
        // grid.
        candidate = NearestVertex(ux, uy);
        if (candidate != nullptr) {
            x = candidate->x;
            y = candidate->y;
        }
    }
    HideMouse();
    ShowCursorCoords(x, y);
    ShowMouse();
    // In grab mode only another nearest vertex counts as a change, so the marks do not flicker
    // while the mouse moves around one vertex. Callers pass force when the previous vertex, the
    // mode or the view changed, which this test cannot see.
    bool changed = pick.grab ? candidate != pick.candidate : (x != pick.x || y != pick.y);
    if (!changed && !force) {
        return;
    }
    HideCreationMarks(pick);
    pick.candidate = candidate;
    pick.x = x;
    pick.y = y;
    if (pick.grab && candidate == nullptr) {
        return; // nothing to grab
    }
    HideMouse();
    ToggleSnapMarker(x, y);
    pick.boxShown = true;
    pick.boxX = x;
    pick.boxY = y;
    if (pick.previous != nullptr) {
        DrawRubberBandLine(pick.previous->x, pick.previous->y, x, y);
        // The band's own start is remembered because previous is replaced after a click, while the
        // erase must repeat exactly this segment.
        pick.bandShown = true;
        pick.bandFromX = pick.previous->x;
        pick.bandFromY = pick.previous->y;
        pick.bandX = x;
        pick.bandY = y;
    }
    ShowMouse();
}

// Returns false when the mode should end. Flag bits 1 and 2 are the SHIFT keys and 4 is CTRL. With
// a SHIFT down the result is true without a look at CTRL; the event of its release then tests CTRL
// alone.
bool CreationKeyFlags(CreationPick& pick) {
    uint8_t flags = ShiftFlags();
    if ((flags & 3) != 0) {
        if (pick.grab) {
            pick.grab = false;
        } else if (LevelData.VertexCount > 0) {
            // Switching back to grabbing needs at least one vertex; otherwise free mode stays on.
            pick.grab = true;
        }
        FollowCreationMouse(pick, true);
        return true;
    }
    return (flags & 4) != 0;
}

bool ClickOnPrevious(const CreationPick& pick) {
    if (pick.previous == nullptr) {
        return false;
    }
    int16_t ux = 0;
    int16_t uy = 0;
    int16_t sx = 0;
    int16_t sy = 0;
    MouseMapPoints(ux, uy, sx, sy);
    if (pick.grab) {
        return NearestVertex(ux, uy) == pick.previous;
    }
    // In free mode the click also counts as the previous vertex when that vertex is found at the
    // snapped point's place on the screen, since TakeClickedVertex would return it instead of
    // making a new one.
    Vertex* onPixel = nullptr;
    return (sx == pick.previous->x && sy == pick.previous->y) ||
           (VertexAtScreenPoint(sx, sy, onPixel) && onPixel == pick.previous);
}

// Call it with the marks hidden, because a new point is painted in copy mode and a later XOR erase
// over it would leave traces. Null means either no vertex to grab or a full store; storeFull is
// set only for the second. An existing vertex comes back with made false, so callers mark the
// level modified only for real additions.
Vertex* TakeClickedVertex(CreationPick& pick, uint8_t colour, bool& made) {
    made = false;
    int16_t ux = 0;
    int16_t uy = 0;
    int16_t sx = 0;
    int16_t sy = 0;
    MouseMapPoints(ux, uy, sx, sy);
    if (pick.grab) {
        return NearestVertex(ux, uy);
    }
    Vertex* vertex = nullptr;
    if (VertexAtScreenPoint(sx, sy, vertex)) {
        return vertex;
    }
    vertex = CreateVertex(sx, sy);
    if (vertex == nullptr) {
        pick.storeFull = true;
        return nullptr;
    }
    made = true;
    HideMouse();
    DrawCreatedPoint(vertex, colour);
    ShowMouse();
    return vertex;
}

// The map in the mode's drawing and the lines made so far.
static void RedrawCreationView(const CreationPick& pick) {
    HideMouse();
    RedrawMap(pick.outline ? 'R' : EditMode);
    if (pick.madeLines != nullptr) {
        RedrawNewLines(*pick.madeLines);
    }
    DrawSectorBoundaryEdges(pick.boundarySector);
    if (pick.rightLines != nullptr && pick.leftLines != nullptr) {
        RedrawOutline(*pick.rightLines, *pick.leftLines);
    }
    ShowMouse();
}

// The marks go first, since after the drag the same map points fall on other pixels and the XOR
// would no longer cancel. With pushKeyFlags a key event is queued, so that the waiting loop tests
// the keys again after the drag.
void PanDuringCreation(CreationPick& pick, bool pushKeyFlags) {
    HideCreationMarks(pick);
    DragPan();
    RedrawCreationView(pick);
    FollowCreationMouse(pick, true);
    if (pushKeyFlags) {
        PushBackEvent("KeyFlags");
    }
}

// True leaves the marks hidden and the click still to be resolved by TakeClickedVertex. False
// leaves the marks on the screen, and the caller has to hide them.
bool NextVertexClick(CreationPick& pick) {
    while (true) {
        InputEvent event = NextEvent();
        if (event == "MMove") {
            FollowCreationMouse(pick, false);
        } else if (event == "MLeft" && MouseOverMap()) {
            // The previous vertex again would make an edge of length zero.
            if (!ClickOnPrevious(pick)) {
                HideCreationMarks(pick);
                return true;
            }
        } else if (event == "MRight") {
            PanDuringCreation(pick, true);
        } else if (event == "KeyFlags" && !CreationKeyFlags(pick)) {
            return false;
        }
    }
}

bool PickFirstLineVertex(CreationPick& pick, bool& made) {
    made = false;
    FollowCreationMouse(pick, true);
    while (true) {
        InputEvent event = NextEvent();
        if (event == "MMove") {
            FollowCreationMouse(pick, false);
        } else if (event == "MLeft" && MouseOverMap()) {
            HideCreationMarks(pick);
            Vertex* first = TakeClickedVertex(pick, SectorModePointColour, made);
            if (first == nullptr) {
                return false;
            }
            pick.previous = first;
            // Forced, because the mouse has not moved but the band must now start from the new
            // previous vertex.
            FollowCreationMouse(pick, true);
            return true;
        } else if (event == "MRight") {
            PanDuringCreation(pick, false);
        } else if (event == "KeyFlags" && !CreationKeyFlags(pick)) {
            HideCreationMarks(pick);
            return false;
        }
    }
}

// The vertex and thing modes' wait for the next click on the map: moves show
// the snapped point, the right button pans. True with the snapped point of a
// click; false once CTRL is released.
static bool NextPointWhileCtrl(int16_t& x, int16_t& y) {
    while (true) {
        InputEvent event = NextEvent();
        int16_t ux = 0;
        int16_t uy = 0;
        // Computed for every event, so a click returns the point under the mouse even when no move
        // came before it.
        MouseMapPoints(ux, uy, x, y);
        if (event == "MMove") {
            HideMouse();
            ShowCursorCoords(x, y);
            ShowMouse();
        } else if (event == "MLeft" && MouseOverMap()) {
            return true;
        } else if (event == "MRight") {
            DragPan();
        } else if (event == "KeyFlags" && (ShiftFlags() & 4) == 0) {
            return false;
        }
    }
}

// The new object becomes the only selected one.
static void SelectOnlyNew(void* object) {
    HideMouse();
    // The old highlight is removed while Selection still lists the old objects; once the list is
    // cleared there would be nothing to tell which ones to restore.
    UnhighlightSelection(EditMode);
    ObjectListClear(Selection);
    ObjectListAppend(Selection, object);
    HighlightSelection(EditMode);
    ShowMouse();
}

void AddVerticesWhileCtrl() {
    BeginCreationMode("Click left to add vertex", "CREATE", EditMode);
    int16_t x = 0;
    int16_t y = 0;
    while (NextPointWhileCtrl(x, y)) {
        Vertex* there = nullptr;
        if (VertexAtScreenPoint(x, y, there)) {
            // A click on an existing vertex is ignored, so no second one is stacked on it.
            continue;
        }
        Vertex* vertex = CreateVertex(x, y);
        if (vertex == nullptr) {
            ReportLevelFull();
            continue;
        }
        SelectOnlyNew(vertex);
        MarkLevelModified();
    }
    EndCreationMode();
}

void AddLinesWhileCtrl() {
    BeginCreationMode("Click left to start adding lines. [SHIFT] toggle FREE/GRAB modes", "CREATE",
                      EditMode);
    PtrList made;
    InitPtrList(made);
    CreationPick pick;
    StartCreationPick(pick, false);
    // The list is local and holds the lines made in this call, so that a pan can draw them again
    // over the fresh map.
    pick.madeLines = &made;
    bool madeVertex = false;
    if (PickFirstLineVertex(pick, madeVertex)) {
        if (madeVertex) {
            MarkLevelModified();
        }
        while (NextVertexClick(pick)) {
            Vertex* vertex = TakeClickedVertex(pick, SectorModePointColour, madeVertex);
            if (vertex == nullptr) {
                ReportLevelFull();
                break;
            }
            if (madeVertex) {
                // A new vertex is a change by itself: it stays in the level even if the line to it
                // already exists or cannot be created.
                MarkLevelModified();
            }
            LineDef* existing = nullptr;
            if (!FindLineDef(pick.previous, vertex, existing)) {
                LineDef* line = CreateLineDef(pick.previous, vertex, 1, 1, 0, nullptr, nullptr);
                if (line == nullptr) {
                    ReportLevelFull();
                    break;
                }
                HideMouse();
                DrawNewLineWithTick(pick.previous->x, pick.previous->y, vertex->x, vertex->y,
                                    LineColour);
                ShowMouse();
                AppendPtr(made, line);
                MarkLevelModified();
            }
            // The chain moves on whether or not a line was made. Clicking A, B, C where B to C
            // already exists creates A to B only, and the next line starts at C.
            pick.previous = vertex;
            FollowCreationMouse(pick, true);
        }
    }
    HideCreationMarks(pick);
    ClearPtrList(made);
    EndCreationMode();
}

void AddThingsWhileCtrl() {
    BeginCreationMode("Click left to add thing", "CREATE", EditMode);
    int16_t x = 0;
    int16_t y = 0;
    while (NextPointWhileCtrl(x, y)) {
        Thing* thing = CreateThing(x, y, NewThingAngle, NewThingType, NewThingFlags);
        if (thing == nullptr) {
            ReportLevelFull();
            continue;
        }
        ConformNewThing(*thing);
        SelectOnlyNew(thing);
        ShowChangeMarks(true);
        MarkLevelModified();
    }
    EndCreationMode();
    int16_t ux = 0;
    int16_t uy = 0;
    MouseMapPoints(ux, uy, x, y);
    // Hovering is set up again after the final redraw, from the unsnapped mouse point, so that the
    // highlight is drawn on top of the fresh map.
    HoverObject = NearestObject(EditMode, ux, uy);
    if (HoverObject != nullptr) {
        HideMouse();
        HighlightHoverObject(EditMode, HoverObject, nullptr);
        ShowMouse();
    }
}
