#include "editor/map_drawing.h"

#include "editor/map_view.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/thing_filter.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/object_list.h"
#include "level/preferences.h"
#include "level/type_tables.h"
#include "level/view_state.h"
#include "platform/graphics.h"
#include "ui/graph_screen.h"
#include "ui/layout_state.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <vector>

// Indexed by category 1 to 6; DrawThing checks that range first, so entry 0 is just a filler.
const uint8_t ThingCategoryColours[7] = {0, 9, 12, 7, 13, 6, 10};
// One step for each eighth of a turn, counterclockwise from east. Screen y grows downward, so
// north is -1.
const int8_t ThingDirectionSteps[8][2] = {{1, 0},  {1, -1}, {0, -1}, {-1, -1},
                                          {-1, 0}, {-1, 1}, {0, 1},  {1, 1}};
std::string MapHint;
bool MapOverlayVisible = true;

// The thing views of ThingViewMode.
constexpr uint8_t ThingViewOff = 1;
// The views are compared with >=, so their order matters: the radius view also gets the category
// colours.
constexpr uint8_t ThingViewColor = 3;
constexpr uint8_t ThingViewRadius = 4;

// The screen point of each vertex, so that a redraw converts a vertex once
// rather than at every line end and box. Kept by the vertex's number (a
// fixed table, outside the heap the level's records come from) and checked
// against the vertex itself: a number out of step, or an entry left from an
// earlier pass, costs a conversion, never a wrong point. Made afresh by each
// list routine, or once for the whole of RedrawMap, which holds it while the
// view cannot change.
struct VertexPoint {
    const Vertex* vertex;
    int16_t x, y; // within +-MapCoordLimit
    bool shown;
};
static VertexPoint VertexPoints[32768];
static bool VertexPointsHeld = false;

// The points of the vertices shown, in list order, made with VertexPoints:
// the vertex boxes and pixels read them without walking the list.
struct ShownPoint {
    int16_t x, y;
};
static std::vector<ShownPoint> ShownPoints;

static void ConvertVertices() {
    if (VertexPointsHeld) {
        return;
    }
    ShownPoints.clear();
    const MapToScreenView view;
    for (const Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        int x = 0;
        int y = 0;
        bool shown = view.Convert(v->x, v->y, x, y);
        if (v->number >= 0) {
            VertexPoint& point = VertexPoints[v->number];
            point.vertex = v;
            point.shown = shown;
            point.x = int16_t(x);
            point.y = int16_t(y);
        }
        if (shown) {
            ShownPoints.push_back({int16_t(x), int16_t(y)});
        }
    }
}

static bool VertexOnScreen(const Vertex* v, int& sx, int& sy) {
    if (v->number >= 0) {
        const VertexPoint& point = VertexPoints[v->number];
        if (point.vertex == v) {
            sx = point.x;
            sy = point.y;
            return point.shown;
        }
    }
    return MapToScreen(v->x, v->y, sx, sy);
}

// Screen lines or bars gathered for one kernel call, drawn when the batch is
// full and at its end. In one colour the order changes no pixel: copy mode
// sets each pixel a line or bar covers, XOR mode changes it once a line.
class SegmentBatch {
  public:
    using Drawer = void (*)(const GraphSegment* segments, int count);

    explicit SegmentBatch(Drawer draw) : draw_(draw) {}
    SegmentBatch(const SegmentBatch&) = delete;
    SegmentBatch& operator=(const SegmentBatch&) = delete;
    ~SegmentBatch() { Flush(); }

    void Add(const GraphSegment& segment) {
        if (count_ == Capacity) {
            Flush();
        }
        segments_[count_++] = segment;
    }

    void Flush() {
        if (count_ > 0) {
            draw_(segments_, count_);
            count_ = 0;
        }
    }

  private:
    static constexpr int Capacity = 512;
    GraphSegment segments_[Capacity];
    Drawer draw_;
    int count_ = 0;
};

void InitMapDrawing() {
    MapHint.clear();
    MapOverlayVisible = true;
}

void RedrawMap(char mode) {
    HideMouse();
    HoverObject = nullptr;
    ConvertVertices();
    VertexPointsHeld = true;
    EnterMapViewport();
    ClearGraphViewport();
    if (UseGrid) {
        DrawGrid();
    }
    if (ShowPlaceMarks) {
        DrawPlaceMarks();
    }
    LeaveMapViewport();
    switch (mode) {
    case 'V':
        DrawThings();
        DrawLineDefs(VertexModeLineColour);
        DrawVertexBoxes(VertexColour);
        break;
    case 'L':
    case 'R':
        DrawThings();
        DrawVertexBoxes(LineModePointColour);
        DrawLineDefs(LineColour);
        break;
    case 'S':
        DrawThings();
        DrawLineDefs(SectorModeLineColour);
        DrawVertexPixels(SectorModePointColour);
        break;
    case 'T':
        DrawLineDefs(VertexModeLineColour);
        DrawThings();
        break;
    case 'Q':
        DrawLineDefs(LineColour);
        break;
    case 'W':
        DrawLineDefs(VertexModeLineColour);
        break;
    default:
        break;
    }
    if (!MapHint.empty()) {
        DrawMapHint();
    }
    VertexPointsHeld = false;
    if (MapOverlayVisible && Preferences.switches[NoviceMode] != 0) {
        DrawMapOverlayText();
    }
    ShowMouse();
}

void ClearMapArea() {
    EnterMapViewport();
    ClearGraphViewport();
    LeaveMapViewport();
}

void DrawGrid() {
    int step = int(std::nearbyint(GridSize * Zoom));
    // Points closer than 8 pixels are not drawn, and the test also keeps a zero step out of the
    // divisions. A grid of 64 at zoom 0.25 gives a step of 16; in an area 480 high ny is 480 / 16
    // / 2 = 15, so 31 rows are plotted around the centre.
    if (step >= 8) {
        int ny = (MapAreaHeight / step) / 2;
        int nx = (MapAreaWidth / step) / 2;
        // C++'s remainder takes the dividend's sign: the centre truncated toward zero.
        int bx = ViewCenterX - ViewCenterX % GridSize;
        int by = ViewCenterY - ViewCenterY % GridSize;
        for (int i = -nx; i <= nx; i++) {
            for (int j = -ny; j <= ny; j++) {
                int x = bx - GridSize * i;
                int y = by - GridSize * j;
                PlotMapPoint(x, y, x == 0 || y == 0 ? OriginLinePointColour : GridPointColour);
            }
        }
    }
    // Plotted last so that it covers the grid point there, and outside the test so that it shows
    // even when the grid is too fine.
    PlotMapPoint(0, 0, OriginColour);
}

void DrawPlaceMarks() {
    SetGraphTextStyle(DefaultFont, 1);
    SetGraphColour(8);
    for (int k = 0; k < PlaceMarkCount; k++) {
        int sx = 0;
        int sy = 0;
        if (PlaceMarks[k].set && MapToScreen(PlaceMarks[k].x, PlaceMarks[k].y, sx, sy)) {
            GraphText(sx - 4, sy - 4, std::string(1, char('0' + k)));
        }
    }
}

void DrawMapHint() {
    SetGraphTextStyle(SmallFont, 5);
    SetGraphColour(15);
    GraphText(MapAreaRect.x1 + 3, MapAreaRect.y2 - 15, MapHint);
}

void PlotMapPoint(int x, int y, uint8_t colour) {
    int sx = 0;
    int sy = 0;
    if (MapToScreen(x, y, sx, sy)) {
        GraphPutPixel(sx, sy, colour);
    }
}

void DrawVertexBox(int x, int y, uint8_t colour) {
    int sx = 0;
    int sy = 0;
    if (MapToScreen(x, y, sx, sy)) {
        SetGraphFillColour(colour);
        GraphBar(sx - 1, sy - 1, sx + 1, sy + 1);
    }
}

void DrawVertexBoxes(uint8_t colour) {
    EnterMapViewport();
    ConvertVertices();
    SetGraphFillColour(colour);
    {
        SegmentBatch boxes(GraphBars);
        for (const ShownPoint& point : ShownPoints) {
            boxes.Add({point.x - 1, point.y - 1, point.x + 1, point.y + 1});
        }
    }
    LeaveMapViewport();
}

void DrawVertexPixels(uint8_t colour) {
    EnterMapViewport();
    ConvertVertices();
    for (const ShownPoint& point : ShownPoints) {
        GraphPutPixel(point.x, point.y, colour);
    }
    LeaveMapViewport();
}

// A slanted line's tick offset from its middle for the screen steps
// across = y1 - y2 and along = x2 - x1: four pixels toward its right side,
// each rounded as the mode in force rounds.
static void SlantedTickOffset(int across, int along, int& ox, int& oy) {
    double len = std::sqrt(double(across) * double(across) + double(along) * double(along));
    ox = int(NearestEven(4.0 * double(across) / len));
    oy = int(NearestEven(4.0 * double(along) / len));
}

// SlantedTickOffset of the short lines a redraw at a far zoom is full of, by
// their steps (each within +-ShortTickSteps), so that a redraw's ticks take no
// root or division; made again when the rounding mode is not the one it was
// made in.
constexpr int ShortTickSteps = 32;
struct ShortTickTable {
    bool made = false;
    int roundingMode = 0;
    int8_t offsets[2 * ShortTickSteps + 1][2 * ShortTickSteps + 1][2];
};
static ShortTickTable ShortTicks;

static const ShortTickTable& ShortTicksMade() {
    int mode = std::fegetround();
    if (!ShortTicks.made || ShortTicks.roundingMode != mode) {
        for (int across = -ShortTickSteps; across <= ShortTickSteps; across++) {
            for (int along = -ShortTickSteps; along <= ShortTickSteps; along++) {
                int ox = 0;
                int oy = 0;
                if (across != 0 && along != 0) {
                    SlantedTickOffset(across, along, ox, oy);
                }
                int8_t* offset =
                    ShortTicks.offsets[across + ShortTickSteps][along + ShortTickSteps];
                offset[0] = int8_t(ox);
                offset[1] = int8_t(oy);
            }
        }
        ShortTicks.made = true;
        ShortTicks.roundingMode = mode;
    }
    return ShortTicks;
}

// The ends of the direction tick of the map line (mapX1, mapY1)-(mapX2,
// mapY2) drawn at screen ends (x1, y1)-(x2, y2): from its middle (mx, my)
// four pixels toward its right side (tx, ty). `shortTicks`, when given, holds
// the offsets of short slanted lines.
static void DirectionTickEnds(int mapX1, int mapY1, int mapX2, int mapY2, int x1, int y1, int x2,
                              int y2, const ShortTickTable* shortTicks, GraphSegment& tick) {
    int mx = (x1 + x2) / 2;
    int my = (y1 + y2) / 2;
    int tx = mx;
    int ty = my;
    if (x1 == x2) {
        tx = mapY2 < mapY1 ? mx - 4 : mx + 4;
    } else if (y1 == y2) {
        ty = mapX2 < mapX1 ? my - 4 : my + 4;
    } else {
        int across = y1 - y2;
        int along = x2 - x1;
        int ox = 0;
        int oy = 0;
        if (shortTicks != nullptr && std::abs(across) <= ShortTickSteps &&
            std::abs(along) <= ShortTickSteps) {
            const int8_t* offset =
                shortTicks->offsets[across + ShortTickSteps][along + ShortTickSteps];
            ox = offset[0];
            oy = offset[1];
        } else {
            SlantedTickOffset(across, along, ox, oy);
        }
        tx = mx + ox;
        ty = my + oy;
    }
    tick = {mx, my, tx, ty};
}

void DrawDirectionTick(int mapX1, int mapY1, int mapX2, int mapY2, int x1, int y1, int x2, int y2) {
    GraphSegment tick{};
    DirectionTickEnds(mapX1, mapY1, mapX2, mapY2, x1, y1, x2, y2, nullptr, tick);
    GraphLine(tick.x1, tick.y1, tick.x2, tick.y2);
}

// The side tick's ends of a line drawn at screen ends (x1, y1)-(x2, y2).
static GraphSegment SideTickEnds(const LineDef* line, int x1, int y1, int x2, int y2,
                                 const ShortTickTable* shortTicks) {
    GraphSegment tick{};
    DirectionTickEnds(line->startVertex->x, line->startVertex->y, line->endVertex->x,
                      line->endVertex->y, x1, y1, x2, y2, shortTicks, tick);
    return tick;
}

void DrawLineDef(const LineDef* line) {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    if (!MapToScreen(line->startVertex->x, line->startVertex->y, x1, y1) ||
        !MapToScreen(line->endVertex->x, line->endVertex->y, x2, y2)) {
        return;
    }
    GraphLine(x1, y1, x2, y2);
    if (ShowSideMarks && EditMode == 'L') {
        // The tick from the line's middle toward its right (front) side.
        GraphSegment tick = SideTickEnds(line, x1, y1, x2, y2, nullptr);
        GraphLine(tick.x1, tick.y1, tick.x2, tick.y2);
    }
}

void DrawLineDefs(uint8_t colour) {
    EnterMapViewport();
    SetGraphColour(colour);
    // A line and its side tick (4 pixels from its middle) draw nothing when
    // both its ends lie well off the view on one side.
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    MapNearView(8, minX, minY, maxX, maxY);
    ConvertVertices();
    bool ticks = ShowSideMarks && EditMode == 'L';
    const ShortTickTable* shortTicks = ticks ? &ShortTicksMade() : nullptr;
    {
        SegmentBatch solid([](const GraphSegment* lines, int count) {
            SetGraphLineStyle(SolidLine, 0, NormalWidth);
            GraphLines(lines, count);
        });
        SegmentBatch dotted([](const GraphSegment* lines, int count) {
            SetGraphLineStyle(DottedLine, 0, NormalWidth);
            GraphLines(lines, count);
        });
        for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
            const Vertex* s = line->startVertex;
            const Vertex* e = line->endVertex;
            if ((s->x < minX && e->x < minX) || (s->x > maxX && e->x > maxX) ||
                (s->y < minY && e->y < minY) || (s->y > maxY && e->y > maxY)) {
                continue;
            }
            int x1 = 0;
            int y1 = 0;
            int x2 = 0;
            int y2 = 0;
            if (VertexOnScreen(s, x1, y1) && VertexOnScreen(e, x2, y2)) {
                SegmentBatch& batch = (line->flags & 4) != 0 ? dotted : solid;
                batch.Add({x1, y1, x2, y2});
                if (ticks) {
                    batch.Add(SideTickEnds(line, x1, y1, x2, y2, shortTicks));
                }
            }
        }
    }
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    LeaveMapViewport();
}

void DrawThings() {
    if (ThingViewMode <= ThingViewOff || ThingViewMode > ThingViewRadius) {
        return;
    }
    EnterMapViewport();
    SetGraphColour(ThingColour);
    for (const Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        if (!ThingHidden(thing)) {
            DrawThing(thing, true);
        }
    }
    LeaveMapViewport();
}

// The type's entry, or nullptr for an index outside the table.
static const ThingTypeInfo* ThingTypeOf(const Thing* thing) {
    if (thing->typeIndex >= 1 && size_t(thing->typeIndex) < ThingTypeTable.size()) {
        return &ThingTypeTable[size_t(thing->typeIndex)];
    }
    return nullptr;
}

void DrawThing(const Thing* thing, bool useCategoryColour) {
    int sx = 0;
    int sy = 0;
    // The result is ignored because a thing centred outside the area can still reach into it with
    // its circle; the radius branch makes its own test, widened by pr on each side.
    MapToScreen(thing->x, thing->y, sx, sy);
    const ThingTypeInfo* type = ThingTypeOf(thing);
    if (useCategoryColour && ThingViewMode >= ThingViewColor) {
        // A thing of no known category (an unknown type) draws light grey.
        bool known = type != nullptr && type->category >= 1 && type->category <= 6;
        SetGraphColour(known ? ThingCategoryColours[type->category] : LightGreyColour);
    }
    int radius = type != nullptr ? type->radius : 0;
    if (ThingViewMode >= ThingViewRadius && radius != 0) {
        int pr = int(std::nearbyint(radius * Zoom));
        if (sx < -pr || sx > MapAreaWidth + pr || sy < -pr || sy > MapAreaHeight + pr) {
            return;
        }
        // Angles outside 0..359 are taken modulo a full turn.
        int direction = ((thing->angle % 360 + 360) % 360) / 45;
        // An angle of 100 gives direction 2, straight up; -45 becomes 315 and gives direction 7,
        // down and to the right.
        GraphLine(sx, sy, sx + pr * ThingDirectionSteps[direction][0],
                  sy + pr * ThingDirectionSteps[direction][1]);
        GraphCircle(sx, sy, pr);
        return;
    }
    GraphLine(sx - 2, sy - 2, sx + 2, sy + 2);
    GraphLine(sx - 2, sy + 2, sx + 2, sy - 2);
}

// The selected lines thick in XOR without ticks; drawing them twice removes them.
static void XorSelectedLines() {
    // DrawLineDef reads the global ShowSideMarks, so it is switched off here and put back at the
    // end. The second XOR pass cancels the first only if the selection and the view are unchanged
    // between them.
    bool sideMarks = ShowSideMarks;
    ShowSideMarks = false;
    EnterMapViewport();
    SetGraphColour(SelectedLineColour);
    SetGraphLineStyle(SolidLine, 0, ThickWidth);
    SetGraphWriteMode(XorWrite);
    for (const ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        DrawLineDef(static_cast<const LineDef*>(node->item));
    }
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    SetGraphWriteMode(CopyWrite);
    LeaveMapViewport();
    ShowSideMarks = sideMarks;
}

// Each selected thing, in colour (or its category colour when asked).
static void DrawSelectedThings(uint8_t colour, bool useCategoryColour) {
    EnterMapViewport();
    SetGraphWriteMode(CopyWrite);
    for (const ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        // Set again for each thing because DrawThing may have changed the colour for the one
        // before.
        SetGraphColour(colour);
        DrawThing(static_cast<const Thing*>(node->item), useCategoryColour);
    }
    LeaveMapViewport();
}

static void DrawSelectedVertices(uint8_t colour) {
    EnterMapViewport();
    for (const ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        const Vertex* vertex = static_cast<const Vertex*>(node->item);
        DrawVertexBox(vertex->x, vertex->y, colour);
    }
    LeaveMapViewport();
}

void RedrawMapAndSelection() {
    HideMouse();
    RedrawMap(EditMode);
    HighlightSelection(EditMode);
    ShowMouse();
}

void RedrawViewAtMouse() {
    RedrawMapAndSelection();
    int16_t mapX = 0;
    int16_t mapY = 0;
    MouseMapPoint(true, mapX, mapY);
    HideMouse();
    ShowCursorCoords(mapX, mapY);
    ShowMouse();
}

void HighlightSelection(char mode) {
    if (mode == 'L' || mode == 'S') {
        XorSelectedLines();
    } else if (mode == 'T') {
        DrawSelectedThings(SelectedThingColour, false);
    } else if (mode == 'V') {
        DrawSelectedVertices(SelectedVertexColour);
    }
}

// Must follow one HighlightSelection with the same selection: for lines the XOR pass would
// otherwise draw a highlight instead of removing it. Things and vertices are simply painted over
// in their normal colours.
void UnhighlightSelection(char mode) {
    if (mode == 'L' || mode == 'S') {
        XorSelectedLines();
    } else if (mode == 'T') {
        DrawSelectedThings(ThingColour, true);
    } else if (mode == 'V') {
        DrawSelectedVertices(VertexColour);
    }
}

// A 7x7 outline centred on a map point; nothing when it converts out of range.
static void OutlineAroundPoint(int x, int y) {
    int sx = 0;
    int sy = 0;
    if (MapToScreen(x, y, sx, sy)) {
        GraphRectangle(sx - 3, sy - 3, sx + 3, sy + 3);
    }
}

static void ThickLine(const LineDef& line) {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool startShown = MapToScreen(line.startVertex->x, line.startVertex->y, x1, y1);
    bool endShown = MapToScreen(line.endVertex->x, line.endVertex->y, x2, y2);
    if (startShown && endShown) {
        GraphLine(x1, y1, x2, y2);
    }
}

static bool LineTouchesSector(const LineDef& line, const Sector* sector) {
    return (line.rightSide != nullptr && line.rightSide->sector == sector) ||
           (line.leftSide != nullptr && line.leftSide->sector == sector);
}

// The XOR highlight of one object; drawing it twice removes it.
static void DrawHoverHighlight(char mode, const void* object) {
    EnterMapViewport();
    SetGraphWriteMode(XorWrite);
    switch (mode) {
    case 'V': {
        const Vertex* vertex = static_cast<const Vertex*>(object);
        SetGraphColour(VertexOutlineColour);
        OutlineAroundPoint(vertex->x, vertex->y);
        break;
    }
    case 'L':
        SetGraphColour(LineOutlineColour);
        SetGraphLineStyle(SolidLine, 0, ThickWidth);
        ThickLine(*static_cast<const LineDef*>(object));
        break;
    case 'S': {
        const Sector* sector = static_cast<const Sector*>(object);
        SetGraphColour(SectorOutlineColour);
        SetGraphLineStyle(SolidLine, 0, ThickWidth);
        for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
            if (LineTouchesSector(*line, sector)) {
                ThickLine(*line);
            }
        }
        break;
    }
    case 'T': {
        const Thing* thing = static_cast<const Thing*>(object);
        SetGraphColour(ThingOutlineColour);
        OutlineAroundPoint(thing->x, thing->y);
        break;
    }
    default:
        break;
    }
    SetGraphWriteMode(CopyWrite);
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    LeaveMapViewport();
}

void HighlightHoverObject(char mode, const void* object, const void* previous) {
    if (object == nullptr) {
        if (mode == 'S' && previous != nullptr) {
            ClearStatusLine();
        }
        return;
    }
    DrawHoverHighlight(mode, object);
    if (object != previous) {
        WriteObjectStatus(mode, object);
    }
}

void UnhighlightHoverObject(char mode, const void* object) {
    if (object != nullptr) {
        DrawHoverHighlight(mode, object);
    }
}
