/*
 * Runs an event loop in which the mouse moves a polygon outline and keys reshape it, then turns
 * the outline into level records. PolygonTool copies the kept template into the Work variables and
 * the shape keys change only those copies; BuildPolygon writes them back, so ESC simply drops
 * them. Centre and working corners together say which pixels the XOR outline occupies, so they
 * change between an erasing DrawOutline and a fresh one, unless the map itself is redrawn.
 * Accepting goes through PolygonFits and then BuildPolygon, which creates vertices, looks for a
 * surrounding sector, creates the lines and finally reattaches what already lies inside.
 */
#include "tools/polygon_tool.h"

#include "editor/edit_modes.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/screen_layout.h"
#include "level/kaldo_config.h"
#include "level/level_store.h"
#include "level/line_loops.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/point_in_region.h"
#include "level/preferences.h"
#include "level/ptr_list.h"
#include "level/real_geometry.h"
#include "level/save_cleanup.h"
#include "level/view_state.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

PolygonCorner PolygonTemplate[MaxPolygonCorners];
uint16_t PolygonRadius = 362;
uint8_t PolygonType = PolygonNormal;

namespace {

// Template steps stop short of this distance from the centre, so a corner
// stays a map coordinate however far the outline is stretched.
constexpr double CornerLimit = 30000.0;

// One run of the tool; what building keeps is written back to the globals.
PolygonCorner WorkCorners[MaxPolygonCorners]; // map units from the centre
int WorkCount = 8;                            // corners in use, 3 .. 64
uint16_t WorkRadius = 362;                    // map units, corner n's distance, rounded
uint8_t WorkType = PolygonNormal;             // PolygonKind
// Halving and doubling 11.25 is exact in binary, so A and S pressed equally often come back to the
// same step.
double TurnStep = 11.25;                      // degrees, 1.40625 .. 90
// Must match the outline on screen until that outline is erased, because DrawOutline has no other
// record of where it drew.
int16_t CentreX = 0;                          // map units: the outline drawn last
int16_t CentreY = 0;                          // map units
std::string SavedOverlayText;                 // MapOverlayText when the tool started

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// A corner's map point: its offset rounded (held first within the 16-bit
// range) plus the centre, in 32 bits so nothing wraps.
int32_t CornerX(int k) {
    return int32_t(RoundToMap(WorkCorners[k].x)) + CentreX;
}
int32_t CornerY(int k) {
    return int32_t(RoundToMap(WorkCorners[k].y)) + CentreY;
}

// The cap makes the cast fit 16 bits. After ScaleCorners both offsets are below 30000, so the
// distance is below about 42427 and the cap is not reached there.
uint16_t RadiusOf(const PolygonCorner& corner) {
    double r = std::hypot(corner.x, corner.y);
    return uint16_t(std::nearbyint(std::fmin(r, 65535.0)));
}

// Measures only the side from corner 0 to corner 1. In a regular outline it stands for every side;
// after a one-way stretch the sides differ and this is just one of them.
double SideLength() {
    return std::hypot(WorkCorners[0].x - WorkCorners[1].x, WorkCorners[0].y - WorkCorners[1].y);
}

// Overwrites the centre, so an outline still on screen has to be erased first; otherwise the next
// DrawOutline would XOR at the new place and leave the old lines behind.
void ReadCentre() {
    uint16_t mx = 0;
    uint16_t my = 0;
    MousePosition(mx, my);
    ScreenToMapSnapped(mx, my, CentreX, CentreY);
}

// XOR at the current centre: drawing twice takes it off again.
void DrawOutline() {
    // Erasing works only if the view, centre, count and corners are the same as when the outline
    // was drawn, since the pixels are computed afresh each time.
    HideMouse();
    EnterMapViewport();
    SetGraphWriteMode(XorWrite);
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    SetGraphColour(15);
    for (int k = 0; k < WorkCount; k++) {
        // The remainder closes the outline: with 8 corners, k = 7 joins corner 7 to corner 0.
        int next = (k + 1) % WorkCount;
        int ax = 0, ay = 0, bx = 0, by = 0;
        if (MapToScreen(CornerX(k), CornerY(k), ax, ay) &&
            MapToScreen(CornerX(next), CornerY(next), bx, by)) {
            GraphLine(ax, ay, bx, by);
        }
    }
    // Back to plain writing, so that later drawing is not XORed with the map.
    SetGraphWriteMode(CopyWrite);
    LeaveMapViewport();
    ShowMouse();
}

void DrawPolygonPreview() {
    ReadCentre();
    DrawOutline();
}

const char* TypeName(uint8_t type) {
    if (type == PolygonPillar) {
        return "PILLAR";
    }
    if (type == PolygonVertices) {
        return "VERTICES";
    }
    return "NORMAL";
}

// Text is removed by writing the same text again in colour 0. The caller must therefore erase
// before it changes type, step, count, radius or corners, and write in colour 15 afterwards.
void ShowPolygonStatus(uint8_t colour) {
    HideMouse();
    SetGraphWriteMode(CopyWrite);
    SetGraphColour(colour);
    SetGraphTextStyle(SmallFont, 5);
    int x = MapAreaRect.x1;
    int y = MapAreaRect.y2 - 15;
    char text[32];
    GraphText(x + 5, y, TypeName(WorkType));
    // Two decimals are shown although the step has more: the smallest, 1.40625, reads 1.41.
    std::snprintf(text, sizeof text, "ANG: %4.2f", TurnStep);
    GraphText(x + 160, y, text);
    GraphText(x + 265, y, "NUM: " + IntToText(WorkCount));
    GraphText(x + 340, y, "RAD: " + IntToText(WorkRadius));
    GraphText(x + 425, y, "SIDE: " + IntToText(int32_t(std::nearbyint(SideLength()))));
    ShowMouse();
}

void ShowPolygonHelp() {
    if (Preferences.switches[NoviceMode] == 0) {
        return;
    }
    HideMouse();
    SetGraphWriteMode(CopyWrite);
    SetGraphColour(15);
    SetGraphTextStyle(SmallFont, 5);
    GraphText(MapAreaRect.x1 + 5, MapAreaRect.y1,
              "T:TYPE (Normal/Pillar/Vertices)   Z,X:ROT   A,S:ANG");
    GraphText(MapAreaRect.x1 + 5, MapAreaRect.y1 + 12,
              "KP+,-:RAD   +,-:SIDELEN    SPACE:INIT   INS:+#SIDES   DEL:-#SIDES");
    ShowMouse();
}

// For use when no outline is on the screen, since it draws without erasing. PolygonTool calls it
// after a map redraw and after a pan.
void RedrawPolygonPreview() {
    DrawPolygonPreview();
    ShowPolygonStatus(15);
    ShowPolygonHelp();
}

// Multiplies every corner's x by fx and y by fy; refused with the error tone
// when a corner would reach CornerLimit. The radius is taken again from the
// last corner.
void ScaleCorners(double fx, double fy) {
    // All corners are tested before the first one changes, so a refused step leaves shape, radius
    // and outline untouched instead of half scaled.
    for (int k = 0; k < WorkCount; k++) {
        if (std::fabs(WorkCorners[k].x * fx) >= CornerLimit ||
            std::fabs(WorkCorners[k].y * fy) >= CornerLimit) {
            ErrorBeep();
            return;
        }
    }
    DrawOutline();
    for (int k = 0; k < WorkCount; k++) {
        WorkCorners[k].x *= fx;
        WorkCorners[k].y *= fy;
    }
    // With unequal factors the corners end up at different distances, and the radius describes
    // only the last one. Key limits and rebuilding both work from this value.
    WorkRadius = RadiusOf(WorkCorners[WorkCount - 1]);
    DrawOutline();
}

// A positive angle turns anticlockwise. Turning about the centre keeps every corner's distance, so
// WorkRadius needs no update.
void TurnCorners(double degrees) {
    DrawOutline();
    for (int k = 0; k < WorkCount; k++) {
        RotatePointAbout(WorkCorners[k].x, WorkCorners[k].y, 0.0, 0.0, Radians(degrees),
                         WorkCorners[k].x, WorkCorners[k].y);
    }
    DrawOutline();
}

void RebuildCorners(int count) {
    // The old outline has to go before WorkCount changes, because DrawOutline would otherwise
    // trace a different number of sides. The new corners are regular again, so earlier stretching
    // and turning are lost while the radius is kept.
    DrawOutline();
    WorkCount = count;
    MakePolygonCorners(WorkCorners, WorkCount, WorkRadius);
    DrawOutline();
}

// The circumradius of a regular polygon whose sides are one unit longer.
double LongerSideRadius() {
    // Half a side equals the radius times sin(180 / n), solved here for the radius. With 8 corners
    // and radius 362 the side is about 277.06, so the result is (138.53 + 0.5) / 0.38268, about
    // 363.31.
    return (SideLength() / 2.0 + 0.5) / std::sin(Radians(180.0 / WorkCount));
}

// The grid keys redraw the map under the outline, then show it once.
void AfterGridChange() {
    RedrawMap(EditMode);
    RedrawPolygonPreview();
}

// Applies one key of the table; true when the tool ends (ESC).
bool ApplyPolygonKey(const InputEvent& event) {
    // Both limits are read before the step, so a step may pass them once: radius 9 shrinks to 8
    // and then stops. They follow the last corner only; if it stands straight above the centre,
    // RIGHT leaves the radius alone and CornerLimit in ScaleCorners ends the stretching.
    bool big = WorkRadius < 4096;
    bool small = WorkRadius > 8;
    if (event == "ESC") {
        return true;
    }
    if (event == "UP") {
        if (small) {
            // 10/11 is the inverse of 1.1, so UP after DOWN restores the height apart from
            // floating-point rounding. The other shrinking keys pair with their growing keys in
            // the same way.
            ScaleCorners(1.0, 10.0 / 11.0);
        }
    } else if (event == "DOWN") {
        if (big) {
            ScaleCorners(1.0, 1.1);
        }
    } else if (event == "LEFT") {
        if (small) {
            ScaleCorners(10.0 / 11.0, 1.0);
        }
    } else if (event == "RIGHT") {
        if (big) {
            ScaleCorners(1.1, 1.0);
        }
    } else if (event == "NUM+") {
        if (big) {
            ScaleCorners(1.1, 1.1);
        }
    } else if (event == "+" || event == "=") {
        if (big) {
            // For a regular outline the ratio adds about one unit to each side: 363.31 / 362 is
            // about 1.0036, which takes 277.06 to about 278.06.
            double f = LongerSideRadius() / WorkRadius;
            ScaleCorners(f, f);
        }
    } else if (event == "NUM-") {
        if (small) {
            ScaleCorners(10.0 / 11.0, 10.0 / 11.0);
        }
    } else if (event == "-" || event == "_") {
        if (small) {
            // The same ratio turned over: 362 / 363.31 takes a side of 277.06 to about 276.07, one
            // unit less.
            double f = WorkRadius / LongerSideRadius();
            ScaleCorners(f, f);
        }
    } else if (event == "Z" || event == "z") {
        TurnCorners(TurnStep);
    } else if (event == "X" || event == "x") {
        TurnCorners(-TurnStep);
    } else if (event == "INSERT") {
        // WorkCorners has room for MaxPolygonCorners entries, so this test also keeps
        // RebuildCorners inside the array.
        if (WorkCount < MaxPolygonCorners) {
            RebuildCorners(WorkCount + 1);
        }
    } else if (event == "DELETE") {
        if (WorkCount > MinPolygonCorners) {
            RebuildCorners(WorkCount - 1);
        }
    } else if (event == "A" || event == "a") {
        // From 11.25 the steps run 5.625, 2.8125 and 1.40625, where the test fails. Upwards they
        // run 22.5, 45 and 90.
        if (TurnStep > 2) {
            TurnStep /= 2;
        }
    } else if (event == "S" || event == "s") {
        if (TurnStep < 90) {
            TurnStep *= 2;
        }
    } else if (event == "T" || event == "t") {
        // Cycles Normal, Pillar, Vertices and back to Normal. Nested is never reached from here,
        // as BuildPolygon alone chooses it.
        WorkType = WorkType >= PolygonVertices ? uint8_t(PolygonNormal) : uint8_t(WorkType + 1);
    } else if (event == "P" || event == "p") {
        WorkType = PolygonPillar;
    } else if (event == "N" || event == "n") {
        WorkType = PolygonNormal;
    } else if (event == "V" || event == "v") {
        WorkType = PolygonVertices;
    } else if (event == " ") {
        // The same count still rebuilds, which gives back a regular, unturned outline at the
        // present radius.
        RebuildCorners(WorkCount);
    } else if (event == "G" || event == "g") {
        ToggleGrid();
        AfterGridChange();
    } else if (event == ",") {
        HalveGridSize();
        AfterGridChange();
    } else if (event == ".") {
        DoubleGridSize();
        AfterGridChange();
    } else if (event == "H" || event == "h" || event == "[" || event == "]") {
        // The snap keys: the outline moves to the newly snapped mouse point.
        DrawOutline();
        if (event == "[") {
            HalveSnapSize();
        } else if (event == "]") {
            DoubleSnapSize();
        } else {
            ToggleSnap();
        }
        DrawPolygonPreview();
    }
    return false;
}

// True when the polygon at the current centre keeps every corner within
// +-30000 and the level has room for its records.
bool PolygonFits() {
    for (int k = 0; k < WorkCount; k++) {
        // Tests the rounded, centred values that BuildPolygon will store, which is why its casts
        // to 16 bits lose nothing.
        if (std::abs(CornerX(k)) > MapCoordLimit || std::abs(CornerY(k)) > MapCoordLimit) {
            return false;
        }
    }
    // The same room is asked for whatever the type. A nested polygon needs two sides per line, so
    // 64 corners ask for 64 vertices, 64 lines, 128 sides and one sector.
    uint32_t n = uint32_t(WorkCount);
    return LevelData.VertexCount + n <= MaxRecordsPerKind &&
           LevelData.LineDefCount + n <= MaxRecordsPerKind &&
           LevelData.SideDefCount + 2 * n <= MaxRecordsPerKind &&
           LevelData.SectorCount + 1u <= MaxRecordsPerKind;
}

// Sides of the sectors wholly inside, and of the enclosing sector's lines
// inside the outline, that faced the enclosing sector now face the new one
// (nothing for a pillar, whose lines are then normalised).
void AttachInsideEnclosed(Sector* enclosing, Sector* made, const PtrList& outline,
                          const PtrList& enclosingLines, const MapBox& box) {
    // Two passes are made: first the border lines of whole sectors inside, then the enclosing
    // sector's own lines, which may belong to no such sector. A side moved by the first pass no
    // longer names the enclosing sector, so the second does not move it again.
    PtrList inside;
    InitPtrList(inside);
    SectorsInsideOutline(outline, inside);
    PtrList lines;
    InitPtrList(lines);
    for (PtrListNode* s = inside.head; s != nullptr; s = s->next) {
        LinesBorderingSector(static_cast<Sector*>(s->item), lines);
        for (PtrListNode* l = lines.head; l != nullptr; l = l->next) {
            LineDef* line = static_cast<LineDef*>(l->item);
            // The left side is read after the right one's change, which a
            // pillar's normalising may have turned round.
            for (int slot = 1; slot <= 2; slot++) {
                SideDef* side = slot == 1 ? line->rightSide : line->leftSide;
                if (side != nullptr && side->sector == enclosing) {
                    // For a pillar the new sector is null, so the side is left without a sector
                    // before FixLineSides sees the line.
                    side->sector = made;
                    if (made == nullptr) {
                        FixLineSides(line);
                    }
                }
            }
        }
    }
    ClearPtrList(lines);
    ClearPtrList(inside);
    for (PtrListNode* l = enclosingLines.head; l != nullptr; l = l->next) {
        LineDef* line = static_cast<LineDef*>(l->item);
        // Both ends must lie inside. A line with an end outside the outline keeps facing the
        // enclosing sector.
        if (!PointInLineLoop(line->startVertex->x, line->startVertex->y, outline, box.minX,
                             box.minY, box.maxX, box.maxY) ||
            !PointInLineLoop(line->endVertex->x, line->endVertex->y, outline, box.minX, box.minY,
                             box.maxX, box.maxY)) {
            continue;
        }
        // Both side pointers are taken before the loop body runs, and FixLineSides waits until
        // after it, so neither side is missed if the line is turned round.
        for (SideDef* side : {line->rightSide, line->leftSide}) {
            if (side != nullptr && side->sector == enclosing) {
                side->sector = made;
            }
        }
        if (made == nullptr) {
            FixLineSides(line);
        }
    }
}

// Frees the list and its nodes only; the lines it refers to belong to the level and stay. The
// caller must have stepped past the loop's node beforehand.
void DropLoop(PtrList& loops, PtrList* loop) {
    RemovePtr(loops, loop);
    ClearPtrList(*loop);
    delete loop;
}

// The outer loops of free-standing sectors inside a new polygon get the new
// sector on their left; loops inside other loops are left alone.
void AttachFreeStanding(Sector* made, const PtrList& outline) {
    PtrList inside;
    InitPtrList(inside);
    SectorsInsideOutline(outline, inside);
    if (inside.count == 0) {
        return;
    }
    PtrList outer;
    InitPtrList(outer);
    PtrList lines;
    InitPtrList(lines);
    for (PtrListNode* s = inside.head; s != nullptr; s = s->next) {
        OuterOneSidedLines(static_cast<Sector*>(s->item), lines);
        for (PtrListNode* l = lines.head; l != nullptr; l = l->next) {
            // Neighbouring sectors may report the same line, and each line must reach
            // SplitIntoLoops once.
            if (!PtrListContains(outer, l->item)) {
                AppendPtr(outer, l->item);
            }
        }
    }
    ClearPtrList(lines);
    ClearPtrList(inside);
    PtrList loops;
    InitPtrList(loops);
    SplitIntoLoops(outer, loops);
    ClearPtrList(outer);
    for (PtrListNode* node = loops.head; node != nullptr;) {
        PtrList* loop = static_cast<PtrList*>(node->item);
        // Steps on before a possible DropLoop, which takes the current node out of the list.
        node = node->next;
        if (!LoopOrientation(loop)) {
            DropLoop(loops, loop);
        }
    }
    // Each loop in turn drops the loops that lie inside it.
    for (PtrListNode* node = loops.head; node != nullptr;) {
        PtrList* outerLoop = static_cast<PtrList*>(node->item);
        PtrListNode* next = node->next;
        MapBox box{};
        LoopBounds(outerLoop, box);
        PtrListNode* scan = loops.head;
        while (scan != nullptr) {
            PtrList* candidate = static_cast<PtrList*>(scan->item);
            if (candidate == outerLoop) {
                scan = scan->next;
                continue;
            }
            PtrList starts;
            InitPtrList(starts);
            LoopVertices(candidate, starts);
            bool within = LoopInsideLoop(starts, *outerLoop, box);
            ClearPtrList(starts);
            if (!within) {
                scan = scan->next;
                continue;
            }
            // The saved successor may be the very loop about to be dropped, so it moves on first;
            // otherwise the outer walk would continue from a removed node.
            if (next != nullptr && next->item == candidate) {
                next = next->next;
            }
            DropLoop(loops, candidate);
            scan = next;
        }
        node = next;
    }
    for (PtrListNode* node = loops.head; node != nullptr; node = node->next) {
        PtrList* loop = static_cast<PtrList*>(node->item);
        for (PtrListNode* l = loop->head; l != nullptr; l = l->next) {
            LineDef* line = static_cast<LineDef*>(l->item);
            // A line with no left side gets a new one with blank textures facing the new sector.
            // One that already has a left side is only pointed at it, which avoids a second
            // record.
            if (line->leftSide == nullptr) {
                line->leftSide =
                    CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("-"), made);
            } else {
                line->leftSide->sector = made;
            }
            FixLineSides(line);
        }
    }
    DisposeLoops(loops);
}

// Builds the polygon at the current centre; PolygonFits has passed.
void BuildPolygon() {
    // From here the shape becomes the one the next run starts with. The stretched and turned
    // corners are stored as they are, not a regular polygon made from the radius.
    for (int k = 0; k < WorkCount; k++) {
        PolygonTemplate[k] = WorkCorners[k];
    }
    PolygonCorners = int16_t(WorkCount);
    PolygonRadius = WorkRadius;

    PtrList vertices;
    InitPtrList(vertices);
    MapBox box{};
    bool empty = true;
    for (int k = 0; k < WorkCount; k++) {
        Vertex* v = CreateVertex(int16_t(CornerX(k)), int16_t(CornerY(k)));
        AppendPtr(vertices, v);
        GrowMapBox(box, empty, v->x, v->y);
    }
    uint8_t type = WorkType;
    PtrList outline;
    InitPtrList(outline);
    Sector* enclosing = nullptr;
    PtrList enclosingLines;
    InitPtrList(enclosingLines);
    Sector* made = nullptr;
    if (type != PolygonVertices) {
        // Decides what gets built: Normal inside a sector becomes Nested, Pillar inside one stays
        // a pillar, and either of them with no sector around becomes Normal.
        enclosing = SectorEnclosingVertices(vertices);
        if (enclosing != nullptr) {
            // Collected before the outline's lines exist. Those lines will face the enclosing
            // sector too, and in this list they could be taken for lines inside the polygon.
            LinesBorderingSector(enclosing, enclosingLines);
            if (type == PolygonNormal) {
                type = PolygonNested;
            }
        } else {
            type = PolygonNormal;
        }
        if (type == PolygonNormal) {
            made = CreateSector(NewFloorHeight, NewCeilingHeight, NewFloorFlat, NewCeilingFlat,
                                NewBrightness, 0, 0);
        } else if (type == PolygonNested) {
            // Heights, flats and light are copied from the surrounding sector, so a nested polygon
            // starts level with it and looks the same until edited.
            made =
                CreateSector(enclosing->floorHeight, enclosing->ceilingHeight, enclosing->floorFlat,
                             enclosing->ceilingFlat, enclosing->light, 0, 0);
        }
        PtrListNode* node = vertices.head;
        for (int k = 0; k < WorkCount; k++, node = node->next) {
            // The vertex list is in corner order, and the last corner has no next node, so its
            // line ends at the head.
            Vertex* v = static_cast<Vertex*>(node->item);
            Vertex* w = static_cast<Vertex*>(node->next != nullptr ? node->next->item
                                                                   : vertices.head->item);
            LineDef* line = nullptr;
            if (type == PolygonNormal) {
                SideDef* right =
                    CreateSideDef(0, 0, PadName8("-"), PadName8("-"), DefaultWall, made);
                // Runs from w back to v. Corners go anticlockwise with the inside on the left of v
                // to w, so turning the line round puts its only side inside, facing the new
                // sector. A triangle gives 1 to 0, 2 to 1 and 0 to 2.
                line = CreateLineDef(w, v, 1, 1, 0, right, nullptr);
            } else if (type == PolygonPillar) {
                SideDef* right =
                    CreateSideDef(0, 0, PadName8("-"), PadName8("-"), DefaultWall, enclosing);
                // Runs with the corners, so the right side looks outwards at the enclosing sector
                // and the inside gets no side at all.
                line = CreateLineDef(v, w, 1, 1, 0, right, nullptr);
            } else {
                SideDef* right =
                    CreateSideDef(0, 0, DefaultUpper, DefaultLower, PadName8("-"), enclosing);
                SideDef* left =
                    CreateSideDef(0, 0, DefaultUpper, DefaultLower, PadName8("-"), made);
                // Same direction as a pillar, but two-sided: outside on the right is the enclosing
                // sector, inside on the left is the new one.
                line = CreateLineDef(v, w, 4, 1, 0, right, left);
            }
            AppendPtr(outline, line);
        }
    }
    // Nested is folded back into Normal, so the next run looks at the surroundings afresh. A
    // pillar placed where no sector encloses it is remembered as Normal as well.
    PolygonType = type == PolygonNested ? uint8_t(PolygonNormal) : type;
    WorkType = PolygonType;

    // Runs after all lines exist, because the tests for what lies inside need the complete
    // outline. Bare vertices have no outline and skip it.
    if (type != PolygonVertices) {
        SetBusyCursor();
        if (enclosing != nullptr) {
            AttachInsideEnclosed(enclosing, made, outline, enclosingLines, box);
        } else {
            AttachFreeStanding(made, outline);
        }
        SetNormalCursor();
    }
    ClearPtrList(enclosingLines);
    ClearPtrList(outline);
    ClearPtrList(vertices);
    MarkLevelModified();
}

} // namespace

void MakePolygonCorners(PolygonCorner* corners, int count, double radius) {
    // An even count starts half a step off the vertical, which levels the bottom edge. With 4
    // corners and radius 362 the start is 45 degrees and each offset is 362 x 0.7071, about
    // 255.97, giving a square 512 units wide once rounded.
    double startAngle = count % 2 == 0 ? 180.0 / count : 0.0;
    RotatePointAbout(0.0, radius, 0.0, 0.0, Radians(startAngle), corners[0].x, corners[0].y);
    // Each corner is the previous one turned by a full step, so corner 0 has to be set first. The
    // count must be at least 1 and must not exceed the array, and callers here keep it within 3 to
    // 64.
    for (int k = 1; k < count; k++) {
        RotatePointAbout(corners[k - 1].x, corners[k - 1].y, 0.0, 0.0, Radians(360.0 / count),
                         corners[k].x, corners[k].y);
    }
}

void BuildPolygonTemplate() {
    if (PolygonCorners < MinPolygonCorners) {
        PolygonCorners = MinPolygonCorners;
    } else if (PolygonCorners > MaxPolygonCorners) {
        PolygonCorners = MaxPolygonCorners;
    }
    MakePolygonCorners(PolygonTemplate, PolygonCorners, 362.0);
    PolygonRadius = RadiusOf(PolygonTemplate[0]);
}

void PolygonTool() {
    ObjectListClear(Selection);
    if (EditMode == 'S') {
        ObjectListClear(SectorSelection);
    }
    WorkCount = PolygonCorners < MinPolygonCorners   ? MinPolygonCorners
                : PolygonCorners > MaxPolygonCorners ? MaxPolygonCorners
                                                     : PolygonCorners;
    for (int k = 0; k < WorkCount; k++) {
        WorkCorners[k] = PolygonTemplate[k];
    }
    WorkRadius = PolygonRadius;
    WorkType = PolygonType > PolygonVertices ? uint8_t(PolygonNormal) : PolygonType;
    // The step is not kept between runs, unlike the shape and type.
    TurnStep = 11.25;

    HideMouse();
    SavedOverlayText = MapOverlayText;
    // Blanked before the redraw and put back after the loop, which both ESC and building reach.
    MapOverlayText = "";
    RedrawMap(EditMode);
    RedrawPolygonPreview();
    ShowMouse();
    PushHelpTopic("poly");

    for (;;) {
        InputEvent event = NextEvent();
        if (event == "MMove") {
            // Erases at the old centre before DrawPolygonPreview reads the new mouse position.
            DrawOutline();
            DrawPolygonPreview();
            ShowCursorCoords(CentreX, CentreY);
        } else if (event == "MLeft" || event == "ENTER") {
            // Builds at the centre of the outline last drawn, without reading the mouse again, so
            // the result lands where the user sees it.
            if (PolygonFits()) {
                BuildPolygon();
                break;
            }
            ErrorBeep();
        } else if (event == "MRight") {
            // Erased before panning, because the same map points fall on other pixels once the
            // view has moved.
            DrawOutline();
            DragPan();
            RedrawPolygonPreview();
        } else {
            // Takes the old figures off before the key can change them. On ESC they stay off,
            // since the loop ends before they are written again.
            ShowPolygonStatus(0);
            if (ApplyPolygonKey(event)) {
                break;
            }
            ShowPolygonStatus(15);
        }
    }
    MapOverlayText = SavedOverlayText;
    PopHelpTopic();
}
