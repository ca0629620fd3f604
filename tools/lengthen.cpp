#include "tools/lengthen.h"

#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/screen_layout.h"
#include "level/object_list.h"
#include "level/preferences.h"
#include "level/real_geometry.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Which working point an end of an attached line follows.
constexpr int StartPoint = -1; // the moving start S
constexpr int EndPoint = -2;   // the moving end E

struct AttachedLine {
    const LineDef* line; // an attached line of the level
    int startPoint;      // StartPoint, EndPoint or an index into LengthenFixed
    int endPoint;        // the same for the line's end
};

// The tool's state, alive while LengthenLoop runs. The attached lines keep
// their vertices: the preview draws them through the working points instead.
Vertex* LengthenStart = nullptr;      // the selected line's start vertex
Vertex* LengthenEnd = nullptr;        // the selected line's end vertex
WorkPoint PointS{};                   // map units: where the start is moving to
WorkPoint PointE{};                   // map units: where the end is moving to
std::vector<WorkPoint> LengthenFixed; // map units: the attached lines' other ends
std::vector<AttachedLine> Attached;   // the attached lines in list order
bool ChosenIsEnd = true;              // the arrow keys move E (else S)
double LineLengthNow = 0;             // map units: distance from S to E
std::string SavedOverlayText;         // MapOverlayText when the tool started

double MeasureLength() {
    return std::hypot(PointS.x - PointE.x, PointS.y - PointE.y);
}

const WorkPoint& PointOf(int index) {
    if (index == StartPoint) {
        return PointS;
    }
    if (index == EndPoint) {
        return PointE;
    }
    return LengthenFixed[size_t(index)];
}

// The screen point of a working point, viewport coordinates; false off range.
bool ScreenPoint(const WorkPoint& p, int& sx, int& sy) {
    return MapToScreen(RoundToMap(p.x), RoundToMap(p.y), sx, sy);
}

// The working point an end at `vertex` follows: S, E, or a new fixed one.
int PointFor(const Vertex* vertex) {
    if (vertex == LengthenStart) {
        return StartPoint;
    }
    if (vertex == LengthenEnd) {
        return EndPoint;
    }
    LengthenFixed.push_back({double(vertex->x), double(vertex->y)});
    return int(LengthenFixed.size()) - 1;
}

void PrepareLengthen(PtrList& attached) {
    PointS = {double(LengthenStart->x), double(LengthenStart->y)};
    PointE = {double(LengthenEnd->x), double(LengthenEnd->y)};
    LengthenFixed.clear();
    Attached.clear();
    PtrListNode* node = attached.head;
    for (uint16_t i = 0; i < attached.count && node != nullptr; i++, node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        int startPoint = PointFor(line->startVertex);
        int endPoint = PointFor(line->endVertex);
        Attached.push_back({line, startPoint, endPoint});
    }
}

void FinishLengthen(bool accept) {
    if (accept) {
        LengthenStart->x = RoundToMap(PointS.x);
        LengthenStart->y = RoundToMap(PointS.y);
        LengthenEnd->x = RoundToMap(PointE.x);
        LengthenEnd->y = RoundToMap(PointE.y);
    }
    LengthenFixed.clear();
    Attached.clear();
    LengthenStart = nullptr;
    LengthenEnd = nullptr;
}

void ShowLengthenHelp() {
    SetGraphColour(15);
    SetGraphTextStyle(SmallFont, 5);
    GraphText(MapAreaRect.x1 + 5, MapAreaRect.y1,
              "Move Chosen Point: UP,DOWN,LEFT,RIGHT     Move Both Points: KP+,-");
    GraphText(MapAreaRect.x1 + 5, MapAreaRect.y1 + 12, "Choose Point: [SPACE]");
}

// Colour 0 erases the text drawn before in 15.
void ShowLineLength(int colour) {
    char text[32];
    std::snprintf(text, sizeof text, "LENGTH: %4ld", std::lround(LineLengthNow));
    SetGraphWriteMode(CopyWrite);
    SetGraphColour(colour);
    SetGraphTextStyle(SmallFont, 5);
    GraphText(MapAreaRect.x2 - 100, MapAreaRect.y2 - 15, text);
}

// A filled 3x3 square as three short lines, in the current colour and mode.
void SquareAt(const WorkPoint& p) {
    int sx = 0;
    int sy = 0;
    if (ScreenPoint(p, sx, sy)) {
        for (int dy = -1; dy <= 1; dy++) {
            GraphLine(sx - 1, sy + dy, sx + 1, sy + dy);
        }
    }
}

void WorkLine(const WorkPoint& a, const WorkPoint& b) {
    int ax = 0, ay = 0, bx = 0, by = 0;
    if (ScreenPoint(a, ax, ay) && ScreenPoint(b, bx, by)) {
        GraphLine(ax, ay, bx, by);
    }
}

// XOR: drawing twice takes the preview off again.
void DrawAttachedLines() {
    EnterMapViewport();
    SetGraphWriteMode(XorWrite);
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    SetGraphColour(15);
    SquareAt(PointS);
    SquareAt(PointE);
    SetGraphColour(12);
    for (const AttachedLine& a : Attached) {
        WorkLine(PointOf(a.startPoint), PointOf(a.endPoint));
    }
    SetGraphColour(5);
    WorkLine(PointS, PointE);
    SetGraphWriteMode(CopyWrite);
    LeaveMapViewport();
}

void MarkChosenPoint() {
    int sx = 0;
    int sy = 0;
    EnterMapViewport();
    if (ScreenPoint(ChosenIsEnd ? PointE : PointS, sx, sy)) {
        SetGraphWriteMode(XorWrite);
        SetGraphLineStyle(SolidLine, 0, NormalWidth);
        SetGraphColour(10);
        GraphRectangle(sx - 3, sy - 3, sx + 3, sy + 3);
        SetGraphWriteMode(CopyWrite);
    }
    LeaveMapViewport();
}

void BeginLengthen(PtrList& attached) {
    MapHint = "LENGTH ADJUST";
    SavedOverlayText = MapOverlayText;
    MapOverlayText = "";
    RedrawMap(EditMode);
    MapHint = "";
    EnterMapViewport();
    DrawVertexBox(LengthenStart->x, LengthenStart->y, 0);
    DrawVertexBox(LengthenEnd->x, LengthenEnd->y, 0);
    SetGraphWriteMode(CopyWrite);
    SetGraphColour(0);
    PtrListNode* node = attached.head;
    for (uint16_t i = 0; i < attached.count && node != nullptr; i++, node = node->next) {
        DrawLineDef(static_cast<const LineDef*>(node->item));
    }
    LeaveMapViewport();
    PrepareLengthen(attached);
    LineLengthNow = MeasureLength();
    if (Preferences.switches[NoviceMode] != 0) {
        ShowLengthenHelp();
    }
    ShowLineLength(15);
    ChosenIsEnd = true;
    DrawAttachedLines();
    MarkChosenPoint();
}

// The preview taken off, the points moved, the preview drawn again.
void ApplyMove(const WorkPoint& newS, const WorkPoint& newE) {
    MarkChosenPoint();
    DrawAttachedLines();
    ShowLineLength(0);
    PointS = newS;
    PointE = newE;
    LineLengthNow = MeasureLength();
    ShowLineLength(15);
    DrawAttachedLines();
    MarkChosenPoint();
}

void MoveChosenEnd(const std::string& key) {
    double a = ShiftPressed() != 0 ? 8 : 1;
    const WorkPoint& m = ChosenIsEnd ? PointE : PointS;
    const WorkPoint& f = ChosenIsEnd ? PointS : PointE;
    bool grows = (key == "LEFT" && f.x > m.x) || (key == "RIGHT" && m.x > f.x) ||
                 (key == "UP" && m.y > f.y) || (key == "DOWN" && f.y > m.y);
    if (!grows) {
        bool horizontal = key == "LEFT" || key == "RIGHT";
        if ((horizontal && f.x == m.x) || (!horizontal && f.y == m.y)) {
            return;
        }
        a = -a;
    }
    WorkPoint moved{};
    if (!MoveEndPoint(f, m, LineLengthNow, a, 1, moved)) {
        Click();
        return;
    }
    if (ChosenIsEnd) {
        ApplyMove(PointS, moved);
    } else {
        ApplyMove(moved, PointE);
    }
}

void MoveBothEnds(const std::string& key) {
    double a = ShiftPressed() != 0 ? 8 : 1;
    if (key == "NUM-" || key == "-" || key == "_") {
        a = -a;
    }
    WorkPoint newE{};
    WorkPoint newS{};
    if (!MoveEndPoint(PointS, PointE, LineLengthNow, a, 2, newE) ||
        !MoveEndPoint(PointE, PointS, LineLengthNow, a, 2, newS)) {
        Click();
        return;
    }
    ApplyMove(newS, newE);
}

} // namespace

bool MoveEndPoint(const WorkPoint& fixed, const WorkPoint& moving, double length, double step,
                  double multiplier, WorkPoint& out) {
    double target = length + multiplier * step;
    if (target <= 0 || target >= 1024) {
        return false;
    }
    PointTowardReal(fixed.x, fixed.y, moving.x, moving.y, length + step, out.x, out.y);
    return true;
}

void LengthenLoop(Vertex* start, Vertex* end, PtrList& attached) {
    PushHelpTopic("length");
    HideMouse();
    LengthenStart = start;
    LengthenEnd = end;
    BeginLengthen(attached);
    for (;;) {
        InputEvent event = NextEvent();
        if (event == "ENTER" || event == "MLeft") {
            FinishLengthen(true);
            MarkLevelModified();
            break;
        }
        if (event == "ESC") {
            FinishLengthen(false);
            break;
        }
        if (event == " ") {
            MarkChosenPoint();
            ChosenIsEnd = !ChosenIsEnd;
            MarkChosenPoint();
        } else if (event == "UP" || event == "DOWN" || event == "LEFT" || event == "RIGHT") {
            MoveChosenEnd(event);
        } else if (event == "NUM+" || event == "+" || event == "=" || event == "NUM-" ||
                   event == "-" || event == "_") {
            MoveBothEnds(event);
        }
    }
    MapOverlayText = SavedOverlayText;
    RedrawMap(EditMode);
    HighlightSelection(EditMode);
    ShowMouse();
    PopHelpTopic();
}

void LengthenLine() {
    if (Selection.count != 1) {
        ReportError("Lengthen", "You must have exactly one|line selected.", " OK ");
        return;
    }
    const LineDef* selected = static_cast<const LineDef*>(Selection.head->item);
    PtrList attached;
    InitPtrList(attached);
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        for (const Vertex* v : {line->startVertex, line->endVertex}) {
            if (v == selected->startVertex || v == selected->endVertex) {
                AppendPtr(attached, line);
                break;
            }
        }
    }
    LengthenLoop(selected->startVertex, selected->endVertex, attached);
    ClearPtrList(attached);
}
