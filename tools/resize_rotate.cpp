#include "tools/resize_rotate.h"

#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/screen_layout.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/point_in_region.h"
#include "level/preferences.h"
#include "level/real_geometry.h"
#include "level/type_tables.h"
#include "level/view_state.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "tools/lengthen.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A step of the box's far edge from the centre at or past this is refused.
constexpr double ScaleLimit = 5000.0;

// Which working point an end of an affected line follows.
struct AffectedLine {
    const LineDef* line; // a line with an end among the vertices
    int startPoint;      // index into VertexPoints, or -1 - index into FixedPoints
    int endPoint;        // the same for the line's end
};

// The tool's state, alive while ResizeRotateLoop runs.
std::vector<Vertex*> Vertices;       // the vertices to transform
std::vector<Thing*> Things;          // the things to transform
std::vector<WorkPoint> VertexPoints; // map units, one per vertex
std::vector<WorkPoint> ThingPoints;  // map units, one per thing
std::vector<WorkPoint> FixedPoints;  // map units: line ends that stay
std::vector<AffectedLine> Affected;  // in line order
double MinX = 0, MinY = 0;           // map units: the box
double MaxX = 0, MaxY = 0;           // map units
double CentreX = 0, CentreY = 0;     // map units: the box's middle at the start
double RotateStep = 11.25;           // degrees, 1.40625 .. 90
std::string SavedOverlayText;        // MapOverlayText when the tool started

const WorkPoint& PointOf(int index) {
    return index >= 0 ? VertexPoints[size_t(index)] : FixedPoints[size_t(-1 - index)];
}

int PointFor(const Vertex* vertex) {
    for (size_t k = 0; k < Vertices.size(); k++) {
        if (Vertices[k] == vertex) {
            return int(k);
        }
    }
    FixedPoints.push_back({double(vertex->x), double(vertex->y)});
    return -int(FixedPoints.size());
}

bool ScreenPoint(const WorkPoint& p, int& sx, int& sy) {
    return MapToScreen(RoundToMap(p.x), RoundToMap(p.y), sx, sy);
}

void GrowBox(const WorkPoint& p) {
    if (p.x < MinX) {
        MinX = p.x;
    } else if (p.x > MaxX) {
        MaxX = p.x;
    }
    if (p.y < MinY) {
        MinY = p.y;
    } else if (p.y > MaxY) {
        MaxY = p.y;
    }
}

// Forgets the moved records and their working points.
static void ClearTransform() {
    Vertices.clear();
    Things.clear();
    VertexPoints.clear();
    ThingPoints.clear();
    FixedPoints.clear();
    Affected.clear();
}

void PrepareTransform(PtrList& vertices, PtrList& lines, PtrList& things) {
    ClearTransform();
    bool first = true;
    auto add = [&first](std::vector<WorkPoint>& points, int16_t x, int16_t y) {
        WorkPoint p{double(x), double(y)};
        points.push_back(p);
        if (first) {
            MinX = MaxX = p.x;
            MinY = MaxY = p.y;
            first = false;
        } else {
            GrowBox(p);
        }
    };
    for (PtrListNode* node = things.head; node != nullptr; node = node->next) {
        Thing* thing = static_cast<Thing*>(node->item);
        Things.push_back(thing);
        add(ThingPoints, thing->x, thing->y);
    }
    for (PtrListNode* node = vertices.head; node != nullptr; node = node->next) {
        Vertex* vertex = static_cast<Vertex*>(node->item);
        Vertices.push_back(vertex);
        add(VertexPoints, vertex->x, vertex->y);
    }
    CentreX = (MinX + MaxX) / 2;
    CentreY = (MinY + MaxY) / 2;
    for (PtrListNode* node = lines.head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        int startPoint = PointFor(line->startVertex);
        int endPoint = PointFor(line->endVertex);
        Affected.push_back({line, startPoint, endPoint});
    }
}

void FinishTransform(bool accept) {
    if (accept) {
        for (size_t k = 0; k < Things.size(); k++) {
            Things[k]->x = RoundToMap(ThingPoints[k].x);
            Things[k]->y = RoundToMap(ThingPoints[k].y);
        }
        for (size_t k = 0; k < Vertices.size(); k++) {
            Vertices[k]->x = RoundToMap(VertexPoints[k].x);
            Vertices[k]->y = RoundToMap(VertexPoints[k].y);
        }
    }
    ClearTransform();
}

// A filled 3 x 3 square (one pixel in sector mode) in the current colour and mode.
void VertexMark(const WorkPoint& p) {
    int sx = 0;
    int sy = 0;
    if (!ScreenPoint(p, sx, sy)) {
        return;
    }
    if (EditMode == 'S') {
        GraphLine(sx, sy, sx, sy);
        return;
    }
    for (int dy = -1; dy <= 1; dy++) {
        GraphLine(sx - 1, sy + dy, sx + 1, sy + dy);
    }
}

int ThingRadius(const Thing* thing) {
    int radius = 0;
    if (thing->typeIndex >= 1 && size_t(thing->typeIndex) < ThingTypeTable.size()) {
        radius = ThingTypeTable[size_t(thing->typeIndex)].radius;
    }
    return radius == 0 ? 10 : radius;
}

// XOR: drawing twice takes the outline off again.
void DrawTransformPreview() {
    EnterMapViewport();
    SetGraphWriteMode(XorWrite);
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    SetGraphColour(7);
    for (size_t k = 0; k < Things.size(); k++) {
        int sx = 0;
        int sy = 0;
        if (ScreenPoint(ThingPoints[k], sx, sy)) {
            int half = int(std::nearbyint(ThingRadius(Things[k]) * Zoom));
            GraphRectangle(sx - half, sy - half, sx + half, sy + half);
        }
    }
    SetGraphColour(15);
    for (const WorkPoint& p : VertexPoints) {
        VertexMark(p);
    }
    SetGraphColour(12);
    for (const AffectedLine& a : Affected) {
        int ax = 0, ay = 0, bx = 0, by = 0;
        if (ScreenPoint(PointOf(a.startPoint), ax, ay) &&
            ScreenPoint(PointOf(a.endPoint), bx, by)) {
            GraphLine(ax, ay, bx, by);
        }
    }
    SetGraphWriteMode(CopyWrite);
    LeaveMapViewport();
}

void EraseTransformed() {
    EnterMapViewport();
    SetGraphWriteMode(CopyWrite);
    SetGraphColour(0);
    for (const Thing* thing : Things) {
        DrawThing(thing, false);
    }
    for (const Vertex* vertex : Vertices) {
        VertexMark({double(vertex->x), double(vertex->y)});
    }
    for (const AffectedLine& a : Affected) {
        DrawLineDef(a.line);
    }
    LeaveMapViewport();
}

void ShowResizeHelp() {
    if (Preferences.switches[NoviceMode] == 0) {
        return;
    }
    SetGraphWriteMode(CopyWrite);
    SetGraphColour(15);
    SetGraphTextStyle(SmallFont, 5);
    GraphText(MapAreaRect.x1 + 5, MapAreaRect.y1,
              "RESIZE: LEFT,RIGHT:Horizontal   UP,DOWN:Vertical   KP+,-:Radial");
    GraphText(MapAreaRect.x1 + 5, MapAreaRect.y1 + 12,
              "ROTATE: Z,X:Anti-/Clockwise   A,S:Set Angle");
}

void ShowRotateAngle(int colour) {
    char text[32];
    std::snprintf(text, sizeof text, "ANGLE: %4.2f", RotateStep);
    SetGraphWriteMode(CopyWrite);
    SetGraphColour(colour);
    SetGraphTextStyle(SmallFont, 5);
    GraphText(MapAreaRect.x2 - 100, MapAreaRect.y2 - 15, text);
}

// True when every working point stays within +-30000 once rounded.
bool InMapRange(const WorkPoint& p) {
    return std::fabs(std::nearbyint(p.x)) <= MapCoordLimit &&
           std::fabs(std::nearbyint(p.y)) <= MapCoordLimit;
}

// A working point scaled about the centre by fx, fy, then turned about it
// by angle radians (0 for none).
void TransformPoint(WorkPoint& p, double fx, double fy, double angle) {
    // An axis that is not scaled is left exactly as it was.
    if (fx != 1.0) {
        p.x = CentreX + (p.x - CentreX) * fx;
    }
    if (fy != 1.0) {
        p.y = CentreY + (p.y - CentreY) * fy;
    }
    if (angle != 0.0) {
        RotatePointAbout(p.x, p.y, CentreX, CentreY, angle, p.x, p.y);
    }
}

// TransformPoint on a copy of every working point of vertices and things,
// kept (the outline drawn anew) only when every point stays in the map's
// range; false, nothing changed, otherwise.
bool MovePoints(double fx, double fy, double angle) {
    std::vector<WorkPoint> vertices = VertexPoints;
    std::vector<WorkPoint> things = ThingPoints;
    for (std::vector<WorkPoint>* points : {&vertices, &things}) {
        for (WorkPoint& p : *points) {
            TransformPoint(p, fx, fy, angle);
            if (!InMapRange(p)) {
                return false;
            }
        }
    }
    DrawTransformPreview();
    VertexPoints = vertices;
    ThingPoints = things;
    DrawTransformPreview();
    return true;
}

void Scale(double fx, double fy) {
    bool horizontal = fx != 1.0;
    bool vertical = fy != 1.0;
    if ((horizontal && fx * std::fabs(MaxX - CentreX) >= ScaleLimit) ||
        (vertical && fy * std::fabs(MaxY - CentreY) >= ScaleLimit)) {
        Click();
        return;
    }
    if (!MovePoints(fx, fy, 0.0)) {
        ErrorBeep();
        return;
    }
    MaxX = CentreX + (MaxX - CentreX) * fx;
    MaxY = CentreY + (MaxY - CentreY) * fy;
}

void ScaleVertical(double f) {
    Scale(1.0, f);
}
void ScaleHorizontal(double f) {
    Scale(f, 1.0);
}
void ScaleRadial(double f) {
    Scale(f, f);
}

void RotateObjects(double angle) {
    if (!MovePoints(1.0, 1.0, angle)) {
        ErrorBeep();
        return;
    }
    for (const WorkPoint& p : VertexPoints) {
        GrowBox(p);
    }
    for (const WorkPoint& p : ThingPoints) {
        GrowBox(p);
    }
}

void ChangeRotateStep(double factor) {
    ShowRotateAngle(0);
    RotateStep *= factor;
    ShowRotateAngle(15);
}

// The arrow keys: DOWN and RIGHT grow by `grow`, UP and LEFT shrink by
// `shrink`. True when the event was one of them.
bool ArrowScale(const InputEvent& event, double grow, double shrink) {
    if (event == "UP") {
        ScaleVertical(shrink);
    } else if (event == "DOWN") {
        ScaleVertical(grow);
    } else if (event == "RIGHT") {
        ScaleHorizontal(grow);
    } else if (event == "LEFT") {
        ScaleHorizontal(shrink);
    } else {
        return false;
    }
    return true;
}

// True when the run ends. With Shift held only the coarse scaling acts.
bool HandleResizeEvent(const InputEvent& event) {
    if (ShiftPressed() != 0) {
        if (!ArrowScale(event, 1.1, 10.0 / 11.0)) {
            if (event == "NUM-") {
                ScaleRadial(10.0 / 11.0);
            } else if (event == "NUM+") {
                ScaleRadial(1.1);
            }
        }
        return false;
    }
    if (ArrowScale(event, 1.05, 20.0 / 21.0)) {
        return false;
    }
    if (event == "A" || event == "a") {
        if (RotateStep > 2) {
            ChangeRotateStep(0.5);
        }
    } else if (event == "S" || event == "s") {
        if (RotateStep < 90) {
            ChangeRotateStep(2.0);
        }
    } else if (event == "Z" || event == "z") {
        RotateObjects(RotateStep * std::numbers::pi / 180.0);
    } else if (event == "X" || event == "x") {
        RotateObjects(-RotateStep * std::numbers::pi / 180.0);
    } else if (event == "-" || event == "_" || event == "NUM-") {
        ScaleRadial(20.0 / 21.0);
    } else if (event == "+" || event == "=" || event == "NUM+") {
        ScaleRadial(1.05);
    } else if (event == "ESC") {
        FinishTransform(false);
        return true;
    } else if (event == "ENTER" || event == "MLeft") {
        FinishTransform(true);
        MarkLevelModified();
        return true;
    }
    return false;
}

// Every line with an end among the vertices, in line order.
void FindAffectedLines(const PtrList& vertices, PtrList& lines) {
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (PtrListContains(vertices, line->startVertex) ||
            PtrListContains(vertices, line->endVertex)) {
            AppendPtr(lines, line);
        }
    }
}

// Where the tool's vertices and things come from.
enum ResizeSource { SelectedVertices, LineEnds, SectorLines, SelectedThings };

// The lists built from the selection, the tool run, the nodes freed.
void RunResize(ResizeSource source) {
    PtrList vertices;
    InitPtrList(vertices);
    PtrList things;
    InitPtrList(things);
    if (source == LineEnds || source == SectorLines) {
        CollectLineVertices(vertices);
    }
    if (source == SectorLines) {
        ThingsInSelectedSectors(things);
    }
    if (source == SelectedVertices || source == SelectedThings) {
        for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
            AppendPtr(source == SelectedVertices ? vertices : things, node->item);
        }
    }
    PtrList lines;
    InitPtrList(lines);
    FindAffectedLines(vertices, lines);
    ResizeRotateLoop(vertices, lines, things);
    ClearPtrList(lines);
    ClearPtrList(vertices);
    ClearPtrList(things);
}

// Too small a selection gets the box with its text; else the tool runs.
void RunResizeUnless(bool tooFew, const char* text, ResizeSource source) {
    if (tooFew) {
        PushHelpTopic("resize");
        ReportError("Resize", text, " OK ");
        PopHelpTopic();
        return;
    }
    RunResize(source);
}

} // namespace

void CollectLineVertices(PtrList& vertices) {
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        for (Vertex* v : {line->startVertex, line->endVertex}) {
            if (!PtrListContains(vertices, v)) {
                AppendPtr(vertices, v);
            }
        }
    }
}

void ResizeRotateLoop(PtrList& vertices, PtrList& lines, PtrList& things) {
    PushHelpTopic("resize");
    HideMouse();
    MapHint = "RESIZE/ROTATE";
    SavedOverlayText = MapOverlayText;
    MapOverlayText = "";
    RedrawMap(EditMode);
    MapHint = "";
    RotateStep = 11.25;
    PrepareTransform(vertices, lines, things);
    EraseTransformed();
    DrawTransformPreview();
    ShowResizeHelp();
    ShowRotateAngle(15);
    for (;;) {
        InputEvent event = NextEvent();
        bool done = HandleResizeEvent(event);
        FlushKeyboard();
        if (done) {
            break;
        }
    }
    MapOverlayText = SavedOverlayText;
    RedrawMap(EditMode);
    HighlightSelection(EditMode);
    ShowMouse();
    PopHelpTopic();
}

void ResizeVertices() {
    RunResizeUnless(Selection.count <= 1, "You must select at least two|vertices to resize!",
                    SelectedVertices);
}

void ResizeLineDefs() {
    RunResizeUnless(Selection.count == 0, "You must select at least|one line to resize!", LineEnds);
}

void ResizeSectors() {
    RunResizeUnless(SectorSelection.count == 0, "You must select at least|one sector to resize!",
                    SectorLines);
}

void ResizeThings() {
    RunResizeUnless(Selection.count <= 1, "You must select at least|two things to resize!",
                    SelectedThings);
}

void RotateSizeCommand() {
    switch (EditMode) {
    case 'V':
        ResizeVertices();
        break;
    case 'L':
        ResizeLineDefs();
        break;
    case 'S':
        ResizeSectors();
        break;
    case 'T':
        ResizeThings();
        break;
    default:
        break;
    }
}
