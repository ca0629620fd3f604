#include "level/real_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "level/level_store.h"
#include "level/line_grid.h"

int16_t RoundToMap(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    double rounded = std::nearbyint(value);
    if (rounded < -32768.0) {
        return -32768;
    }
    if (rounded > 32767.0) {
        return 32767;
    }
    return static_cast<int16_t>(rounded);
}

// Sign of the cross product of (x, y) relative to the directed line a -> b.
static int CrossSign(int ax, int ay, int bx, int by, int x, int y) {
    int64_t cross = int64_t(bx - ax) * int64_t(y - ay) - int64_t(by - ay) * int64_t(x - ax);
    if (cross > 0) {
        return 1;
    }
    if (cross < 0) {
        return -1;
    }
    return 0;
}

// A crossing coordinate is usable when it is a number within the limit.
static bool WithinLimit(double value) {
    return std::fabs(value) < IntersectionLimit;
}

int SideOfLine(int x1, int y1, int x2, int y2, int px, int py) {
    if (int64_t(y2 - y1) * int64_t(px - x1) < int64_t(py - y1) * int64_t(x2 - x1)) {
        return 2;
    }
    return 1;
}

void RotatePointAbout(double px, double py, double cx, double cy, double angle, double& outX,
                      double& outY) {
    double dx = px - cx;
    double dy = py - cy;
    double r = std::sqrt(dx * dx + dy * dy);
    if (!(r > 0.0)) {
        outX = px;
        outY = py;
        return;
    }
    double a = std::atan2(dy, dx) + angle;
    outX = cx + r * std::cos(a);
    outY = cy + r * std::sin(a);
}

void PointTowardReal(double x1, double y1, double x2, double y2, double distance, double& outX,
                     double& outY) {
    double dx = x2 - x1;
    double dy = y2 - y1;
    double len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0.0)) {
        outX = x1;
        outY = y1;
        return;
    }
    double f = distance / len;
    outX = x1 + dx * f;
    outY = y1 + dy * f;
}

void PointAlongDirection(int x1, int y1, int x2, int y2, double distance, int16_t& outX,
                         int16_t& outY) {
    double x = 0.0;
    double y = 0.0;
    PointTowardReal(x1, y1, x2, y2, distance, x, y);
    outX = RoundToMap(x);
    outY = RoundToMap(y);
}

void PointTowardRounded(int x1, int y1, int x2, int y2, double fraction, int16_t& outX,
                        int16_t& outY) {
    outX = RoundToMap(x1 + double(x2 - x1) * fraction);
    outY = RoundToMap(y1 + double(y2 - y1) * fraction);
}

bool LineIntersection(int ax, int ay, int bx, int by, int ex, int ey, int fx, int fy, int16_t& outX,
                      int16_t& outY) {
    if (ex == fx) {
        // E-F vertical: the crossing lies on x = ex.
        if (ay == by) {
            return false;
        }
        double m1 = -double(bx - ax) / double(by - ay);
        double b1 = by - m1 * bx;
        double y = m1 * ex + b1;
        if (!WithinLimit(ex) || !WithinLimit(y)) {
            return false;
        }
        outX = RoundToMap(ex);
        outY = RoundToMap(y);
        return true;
    }
    double m2 = double(fy - ey) / double(fx - ex);
    double b2 = fy - m2 * fx;
    if (ay == by) {
        // The perpendicular through B is vertical.
        double y = m2 * bx + b2;
        if (!WithinLimit(bx) || !WithinLimit(y)) {
            return false;
        }
        outX = RoundToMap(bx);
        outY = RoundToMap(y);
        return true;
    }
    double m1 = -double(bx - ax) / double(by - ay);
    double b1 = by - m1 * bx;
    if (m1 == m2) {
        return false;
    }
    double x = (b1 - b2) / (m2 - m1);
    if (!WithinLimit(x)) {
        return false;
    }
    double y = m2 * x + b2;
    if (!WithinLimit(y)) {
        return false;
    }
    outX = RoundToMap(x);
    outY = RoundToMap(y);
    return true;
}

bool SegmentIntersectionPoint(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                              int16_t& outX, int16_t& outY) {
    // Slopes only where the segment is not vertical; each branch below uses
    // only the slopes it has.
    double mA = (x1 != x2) ? double(y2 - y1) / double(x2 - x1) : 0.0;
    double mB = (x3 != x4) ? double(y4 - y3) / double(x4 - x3) : 0.0;
    double bA = y2 - mA * x2;
    double bB = y4 - mB * x4;
    double x = 0.0;
    double y = 0.0;
    if (x3 == x4) {
        if (x1 == x2) {
            return false;
        }
        x = x4;
        y = mA * x4 + bA;
    } else if (x1 == x2) {
        x = x2;
        y = mB * x2 + bB;
    } else if (y1 == y2) {
        if (y3 == y4) {
            return false;
        }
        y = y2;
        x = (y2 - bB) / mB;
    } else if (y3 == y4) {
        y = y4;
        x = (y4 - bA) / mA;
    } else {
        if (mA == mB) {
            return false;
        }
        x = (bA - bB) / (mB - mA);
        if (!WithinLimit(x)) {
            return false;
        }
        y = mB * x + bB;
        if (!WithinLimit(y)) {
            return false;
        }
    }
    outX = RoundToMap(x);
    outY = RoundToMap(y);
    return true;
}

void GrowMapBox(MapBox& box, bool& empty, int16_t x, int16_t y) {
    if (empty) {
        box = MapBox{x, y, x, y};
        empty = false;
        return;
    }
    if (x < box.minX) {
        box.minX = x;
    }
    if (x > box.maxX) {
        box.maxX = x;
    }
    if (y < box.minY) {
        box.minY = y;
    }
    if (y > box.maxY) {
        box.maxY = y;
    }
}

void TwoPointBox(int x1, int y1, int x2, int y2, MapBox& box) {
    box.minX = RoundToMap(x1 < x2 ? x1 : x2);
    box.maxX = RoundToMap(x1 < x2 ? x2 : x1);
    box.minY = RoundToMap(y1 < y2 ? y1 : y2);
    box.maxY = RoundToMap(y1 < y2 ? y2 : y1);
}

bool BoxesOverlap(const MapBox& box1, const MapBox& box2) {
    return box1.maxX >= box2.minX && box2.maxX >= box1.minX && box1.maxY >= box2.minY &&
           box2.maxY >= box1.minY;
}

bool SegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    int s3 = CrossSign(x1, y1, x2, y2, x3, y3);
    int s4 = CrossSign(x1, y1, x2, y2, x4, y4);
    int s1 = CrossSign(x3, y3, x4, y4, x1, y1);
    int s2 = CrossSign(x3, y3, x4, y4, x2, y2);
    return s3 != s4 && s1 != s2;
}

void LineBox(const LineDef* line, MapBox& box) {
    TwoPointBox(line->startVertex->x, line->startVertex->y, line->endVertex->x, line->endVertex->y,
                box);
}

// The midpoint the ray of a line starts from, truncated toward zero.
static void LineMidpoint(const LineDef* line, int& mx, int& my) {
    mx = (line->startVertex->x + line->endVertex->x) / 2;
    my = (line->startVertex->y + line->endVertex->y) / 2;
}

// Where the perpendicular through the line's midpoint leaves the box on the
// requested side: the edges top, right, bottom, left in turn, skipping an
// edge through the midpoint. False when no edge takes it.
static bool RayFarEnd(const LineDef* line, int side, const MapBox& box, int mx, int my,
                      int16_t& farX, int16_t& farY) {
    struct Edge {
        int x1, y1, x2, y2;
        bool horizontal;
        bool skipped;
    };
    const Edge edges[4] = {
        {box.minX, box.maxY, box.maxX, box.maxY, true, my == box.maxY},
        {box.maxX, box.minY, box.maxX, box.maxY, false, mx == box.maxX},
        {box.minX, box.minY, box.maxX, box.minY, true, my == box.minY},
        {box.minX, box.minY, box.minX, box.maxY, false, mx == box.minX},
    };
    const Vertex* s = line->startVertex;
    const Vertex* e = line->endVertex;
    // The perpendicular is taken to start -> midpoint. On a line one unit long
    // the midpoint, cut toward zero, is the start itself and gives no
    // direction: a point as far behind the start as the end lies ahead of it
    // gives the line's own.
    int ax = s->x;
    int ay = s->y;
    if (ax == mx && ay == my) {
        ax = 2 * s->x - e->x;
        ay = 2 * s->y - e->y;
    }
    for (const Edge& edge : edges) {
        if (edge.skipped) {
            continue;
        }
        int16_t x = 0;
        int16_t y = 0;
        if (!LineIntersection(ax, ay, mx, my, edge.x1, edge.y1, edge.x2, edge.y2, x, y)) {
            continue;
        }
        bool onEdge = edge.horizontal ? (y == edge.y1 && x >= box.minX && x <= box.maxX)
                                      : (x == edge.x1 && y >= box.minY && y <= box.maxY);
        if (onEdge && SideOfLine(s->x, s->y, e->x, e->y, x, y) == side) {
            farX = x;
            farY = y;
            return true;
        }
    }
    return false;
}

// The ray's state as the lines are tested in list order: the nearest line
// met so far and where; the ray runs from its start to (x, y), shortened to
// each new nearest crossing.
struct RayWalk {
    int mx;           // map units; the ray's start
    int my;           // map units
    MapBox box;       // the box of the ray as first cast
    LineDef* best;    // nullptr until a line is met
    int64_t distance; // squared map units from the start to the best crossing
    int16_t x;        // map units; the current far end of the ray
    int16_t y;        // map units
};

// Where the ray as it stands crosses the line, within the first ray's box;
// false when it does not. lineBox is the line's LineBox.
static bool RayCrossing(const RayWalk& ray, const LineDef* other, const MapBox& lineBox, int16_t& x,
                        int16_t& y) {
    const Vertex* a = other->startVertex;
    const Vertex* b = other->endVertex;
    if (!BoxesOverlap(lineBox, ray.box) ||
        !SegmentsCross(ray.mx, ray.my, ray.x, ray.y, a->x, a->y, b->x, b->y) ||
        !SegmentIntersectionPoint(ray.mx, ray.my, ray.x, ray.y, a->x, a->y, b->x, b->y, x, y)) {
        return false;
    }
    return x >= ray.box.minX && x <= ray.box.maxX && y >= ray.box.minY && y <= ray.box.maxY;
}

static int64_t SquaredDistance(int x1, int y1, int x2, int y2) {
    return int64_t(x1 - x2) * (x1 - x2) + int64_t(y1 - y2) * (y1 - y2);
}

// Tests the next line in list order: a strictly nearer crossing becomes the
// best and shortens the ray, so the lines after it are tested against the
// shorter ray.
static void StepRay(RayWalk& ray, LineDef* other, const MapBox& lineBox) {
    int16_t x = 0;
    int16_t y = 0;
    if (!RayCrossing(ray, other, lineBox, x, y)) {
        return;
    }
    int64_t distance = SquaredDistance(ray.mx, ray.my, x, y);
    if (ray.best == nullptr || distance < ray.distance) {
        ray.best = other;
        ray.distance = distance;
        ray.x = x;
        ray.y = y;
    }
}

// How far beside the first ray the lines are gathered from the grid, in map
// units. Each shortening moves the ray's end by under a unit off the first
// ray, so a band this wide holds every line any shortened ray can cross for
// all but a freak run of crossings, which the walks below detect.
static const int RayBand = 8;

// The grid's columns and rows within RayBand of the ray between fractions
// t0 and t1 of its length (from (mx, my) to (fx, fy)).
struct CellSpan {
    int c1;
    int r1;
    int c2;
    int r2;
};

static CellSpan CellsAlongRay(int mx, int my, int fx, int fy, double t0, double t1) {
    double x0 = mx + t0 * (fx - mx);
    double y0 = my + t0 * (fy - my);
    double x1 = mx + t1 * (fx - mx);
    double y1 = my + t1 * (fy - my);
    return CellSpan{
        LineGridColumn(std::min(x0, x1) - RayBand), LineGridRow(std::min(y0, y1) - RayBand),
        LineGridColumn(std::max(x0, x1) + RayBand), LineGridRow(std::max(y0, y1) + RayBand)};
}

// Gathers from the grid every line whose box comes within RayBand of that
// part of the ray.
static void GatherAlongRay(int mx, int my, int fx, int fy, double t0, double t1,
                           std::vector<LineDef*>& lines) {
    CellSpan span = CellsAlongRay(mx, my, fx, fy, t0, t1);
    GatherGridLines(span.c1, span.r1, span.c2, span.r2, lines);
}

// The ray as first cast, from its start to (ray.x, ray.y), in pieces about
// a cell long: their count, and the ray's length in map units.
static int RayPieces(const RayWalk& ray, double& length) {
    length = std::sqrt(double(SquaredDistance(ray.mx, ray.my, ray.x, ray.y)));
    return std::max(1, int(std::ceil(length / LineGridCellSize())));
}

// A ray along a grid axis: rounding a crossing keeps it on the ray, and a
// shortened ray tests every line as the whole one would except that it no
// longer reaches crossings beyond its end. The list-order walk then comes to
// the nearest crossing, the first line in list order among equals, so the
// ray is walked outward a cell at a time until the next cell starts beyond
// the nearest crossing found.
static void CastAxisRay(RayWalk& ray, const LineDef* line) {
    static std::vector<LineDef*> gathered;
    gathered.clear();
    const int fx = ray.x;
    const int fy = ray.y;
    double length = 0;
    int pieces = RayPieces(ray, length);
    for (int k = 0; k < pieces; k++) {
        if (ray.best != nullptr &&
            double(k) / pieces * length - 2 > std::sqrt(double(ray.distance))) {
            break;
        }
        size_t from = gathered.size();
        GatherAlongRay(ray.mx, ray.my, fx, fy, double(k) / pieces, double(k + 1) / pieces,
                       gathered);
        for (size_t i = from; i < gathered.size(); i++) {
            LineDef* other = gathered[i];
            int16_t x = 0;
            int16_t y = 0;
            // Always against the whole ray: the order of the cells is not
            // the order of the list.
            RayWalk whole = ray;
            whole.x = int16_t(fx);
            whole.y = int16_t(fy);
            MapBox otherBox{};
            LineBox(other, otherBox);
            if (other == line || !RayCrossing(whole, other, otherBox, x, y)) {
                continue;
            }
            int64_t distance = SquaredDistance(ray.mx, ray.my, x, y);
            if (ray.best == nullptr || distance < ray.distance ||
                (distance == ray.distance && other->number < ray.best->number)) {
                ray.best = other;
                ray.distance = distance;
                ray.x = x;
                ray.y = y;
            }
        }
    }
    ClearLineGridMarks(gathered);
}

// Whether (x, y) lies within RayBand of the segment from (mx, my) to (fx, fy).
static bool WithinRayBand(int mx, int my, int fx, int fy, int x, int y) {
    double dx = fx - mx;
    double dy = fy - my;
    double t = std::clamp(((x - mx) * dx + (y - my) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    double ex = mx + t * dx - x;
    double ey = my + t * dy - y;
    return ex * ex + ey * ey < double(RayBand - 1) * (RayBand - 1);
}

// Any other ray: a rounded crossing bends the shortened ray a little, and a
// far crossing met early in the list can decide which near line the bent ray
// still meets, so the lines are walked in list order. A line crosses the ray
// as it stands only where that ray lies: within the band about the first ray
// and no further out than the nearest crossing so far. So the lines along
// the whole ray that reach the band are gathered with the first piece of the
// ray they lie along, and in the walk a line is skipped once all of its
// pieces lie beyond the nearest crossing. False when a shortened ray strayed
// out of the band (the caller walks the whole list then).
static bool CastSlantedRay(RayWalk& ray, const LineDef* line) {
    // A line met along the ray: its number above the first piece of the ray
    // whose cells list it, so that sorting puts the lines in list order and
    // each line's first piece first.
    static std::vector<uint32_t> candidates;
    size_t used = 0;
    const int fx = ray.x;
    const int fy = ray.y;
    double length = 0;
    int pieces = RayPieces(ray, length);
    // Only a line with an end in the band or ends on both sides of it can
    // cross a ray that stays in the band (RayCrossing tests the rest).
    double dx = fx - ray.mx;
    double dy = fy - ray.my;
    double reach = RayBand * length;
    auto beside = [&](int x, int y) { return dx * (y - ray.my) - dy * (x - ray.mx); };
    auto gatherCell = [&](int column, int row, uint32_t piece) {
        uint32_t count = 0;
        const GridLine* entries = GridCellLines(LineGridCell(column, row), count);
        if (candidates.size() < used + count) {
            candidates.resize(2 * (used + count));
        }
        size_t at = used;
        for (uint32_t j = 0; j < count; j++) {
            const GridLine& e = entries[j];
            double a = beside(e.x1, e.y1);
            double b = beside(e.x2, e.y2);
            bool apart = (a > reach) & (b > reach);
            apart |= (a < -reach) & (b < -reach);
            candidates[at] = uint32_t(uint16_t(e.number)) << 16 | piece;
            at += size_t(!apart & (e.number != line->number));
        }
        used = at;
    };
    // The pieces' cell spans move one way along each axis, so a cell of a
    // span met before is in the span just before.
    CellSpan before{1, 1, 0, 0};
    for (int k = 0; k < pieces; k++) {
        CellSpan span =
            CellsAlongRay(ray.mx, ray.my, fx, fy, double(k) / pieces, double(k + 1) / pieces);
        for (int r = span.r1; r <= span.r2; r++) {
            for (int c = span.c1; c <= span.c2; c++) {
                if (c < before.c1 || c > before.c2 || r < before.r1 || r > before.r2) {
                    gatherCell(c, r, uint32_t(k));
                }
            }
        }
        before = span;
    }
    std::sort(candidates.begin(), candidates.begin() + std::ptrdiff_t(used));
    // Pieces past this one lie wholly beyond the nearest crossing so far.
    double lastPiece = pieces;
    uint32_t lastNumber = 0;
    for (size_t i = 0; i < used; i++) {
        uint32_t candidate = candidates[i];
        uint32_t number = candidate >> 16;
        if (number == lastNumber || double(candidate & 0xFFFF) > lastPiece) {
            continue; // met again in a later cell, or beyond reach
        }
        lastNumber = number;
        LineDef* other = GridLineOfNumber(int(number));
        LineDef* met = ray.best;
        MapBox otherBox{};
        LineBox(other, otherBox);
        StepRay(ray, other, otherBox);
        if (ray.best != met) {
            if (!WithinRayBand(ray.mx, ray.my, fx, fy, ray.x, ray.y)) {
                return false;
            }
            lastPiece = (std::sqrt(double(ray.distance)) + 2) * pieces / length;
        }
    }
    return true;
}

LineDef* NearestLineAlongRay(const LineDef* line, int side, const MapBox& box, int16_t& hitX,
                             int16_t& hitY) {
    int mx = 0;
    int my = 0;
    LineMidpoint(line, mx, my);
    if (!RayFarEnd(line, side, box, mx, my, hitX, hitY)) {
        return nullptr;
    }
    RayWalk ray{mx, my, MapBox{}, nullptr, 0, hitX, hitY};
    TwoPointBox(mx, my, hitX, hitY, ray.box);
    bool done = false;
    if (LineGridReady()) {
        if (mx == hitX || my == hitY) {
            CastAxisRay(ray, line);
            done = true;
        } else {
            done = CastSlantedRay(ray, line);
        }
    }
    if (!done) {
        ray = RayWalk{mx, my, ray.box, nullptr, 0, hitX, hitY};
        for (LineDef* other = LevelData.LineDefHead; other != nullptr; other = other->next) {
            if (other != line) {
                MapBox otherBox{};
                LineBox(other, otherBox);
                StepRay(ray, other, otherBox);
            }
        }
    }
    if (ray.best != nullptr) {
        hitX = ray.x;
        hitY = ray.y;
    }
    return ray.best;
}

static bool SideInSector(const SideDef* side, const Sector* sector) {
    return side != nullptr && side->sector == sector;
}

Sector* SectorFacingSide(Sector* sector, const LineDef* line, int side, const MapBox& box) {
    int16_t hitX = 0;
    int16_t hitY = 0;
    LineDef* hit = NearestLineAlongRay(line, side, box, hitX, hitY);
    if (hit == nullptr) {
        return nullptr;
    }
    const Vertex* s = hit->startVertex;
    const Vertex* e = hit->endVertex;
    if ((hitX == s->x && hitY == s->y) || (hitX == e->x && hitY == e->y)) {
        // The ray met a vertex: any line there with a side in the sector will
        // do; with the grid, only the lines of the cell the vertex lies in.
        auto meetsSectorThere = [&](const LineDef* other) {
            bool atPoint = (other->startVertex->x == hitX && other->startVertex->y == hitY) ||
                           (other->endVertex->x == hitX && other->endVertex->y == hitY);
            return atPoint && (SideInSector(other->rightSide, sector) ||
                               SideInSector(other->leftSide, sector));
        };
        if (!LineGridReady()) {
            for (const LineDef* other = LevelData.LineDefHead; other != nullptr;
                 other = other->next) {
                if (meetsSectorThere(other)) {
                    return sector;
                }
            }
            return nullptr;
        }
        static std::vector<LineDef*> there;
        there.clear();
        int column = LineGridColumn(hitX);
        int row = LineGridRow(hitY);
        GatherGridLines(column, row, column, row, there);
        ClearLineGridMarks(there);
        for (const LineDef* other : there) {
            if (meetsSectorThere(other)) {
                return sector;
            }
        }
        return nullptr;
    }
    int mx = 0;
    int my = 0;
    LineMidpoint(line, mx, my);
    SideDef* facing =
        (SideOfLine(s->x, s->y, e->x, e->y, mx, my) == 1) ? hit->rightSide : hit->leftSide;
    return facing != nullptr ? facing->sector : nullptr;
}

void MapExtent(MapBox& box) {
    Vertex* v = LevelData.VertexHead;
    if (v == nullptr) {
        return;
    }
    bool empty = true;
    for (; v != nullptr; v = v->next) {
        GrowMapBox(box, empty, v->x, v->y);
    }
}

// The box of the lines with a side in the sector: their start vertices, and
// their end vertices too when withEnds; false (box untouched) without such a line.
static bool SectorLineBox(const Sector* sector, bool withEnds, MapBox& box) {
    bool empty = true;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        bool inSector = (line->rightSide != nullptr && line->rightSide->sector == sector) ||
                        (line->leftSide != nullptr && line->leftSide->sector == sector);
        if (inSector) {
            GrowMapBox(box, empty, line->startVertex->x, line->startVertex->y);
            if (withEnds) {
                GrowMapBox(box, empty, line->endVertex->x, line->endVertex->y);
            }
        }
    }
    return !empty;
}

void SectorBounds(const Sector* sector, MapBox& box) {
    SectorLineBox(sector, true, box);
}

bool SectorStartVertexBounds(const Sector* sector, MapBox& box) {
    return SectorLineBox(sector, false, box);
}
