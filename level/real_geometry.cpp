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
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. NaN has to be gone by now,
    // since it would fail both limit tests below and reach the cast, which is undefined for values
    // outside the 16-bit range.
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
    // Differences of map coordinates reach 65535, so a product can pass 4 billion; the factors are
    // widened before multiplying, not after.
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
    // A NaN compares false here, so it is refused along with infinities.
    return std::fabs(value) < IntersectionLimit;
}

int SideOfLine(int x1, int y1, int x2, int y2, int px, int py) {
    // For (0, 0) -> (10, 0) and the point (5, 3) this compares 0 with 30 and gives 2; for (5, -3)
    // it compares 0 with -30 and gives 1. Equality means the point is on the line and falls
    // through to 1.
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
    // Turns the offset into angle and radius, adds the turn and converts back: (10, 0) about the
    // origin by a quarter turn gives (0, 10) within floating-point error.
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
    // From (0, 0) toward (30, 40) with distance 10, len is 50 and f is 0.2, giving (6, 8). A
    // distance above len runs past the second point, and a negative one goes backwards.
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
    // From (0, 0) to (100, 50) a fraction of 0.25 gives 25 and 12.5, stored as (25, 12).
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
        // The perpendicular's slope is the negative reciprocal of A->B's. With A (0, 0) and B (2,
        // 4), m1 is -0.5 and b1 is 5, so a vertical E-F at x = 10 is met at y = 0. The test above
        // keeps the divisor from being zero.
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
    // Equal slopes would divide by zero below. Slopes that differ only slightly pass, and the
    // limit then refuses a crossing that lands too far out.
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
    // The order of the cases guards the divisions: vertical segments are handled first, then
    // horizontal ones, so mB at the third case and mA at the fourth are real slopes and not zero.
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
    // The first point must replace all four bounds, because comparing it with whatever box held
    // before could leave a bound that belongs to no point.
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
    // Each segment's ends must have different signs against the other segment. Zero counts as a
    // sign of its own, so a touching end passes: (0, 0)-(10, 0) and (5, 0)-(5, 5) give 0 and 1,
    // then 1 and -1. Collinear segments give four zeros and fail.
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
    // An edge through the midpoint is skipped because the crossing there would be the midpoint
    // itself, leaving a ray without length.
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
        // For start (5, 5) and end (6, 5) the midpoint is (5, 5); the substitute point (4, 5)
        // restores the direction.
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
        // LineIntersection treats the edge as endless, so the rounded crossing must also lie
        // within the edge's span. The perpendicular leaves the box on both sides of the line, and
        // SideOfLine picks the requested one.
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
// false when it does not.
static bool RayCrossing(const RayWalk& ray, const GridLine& e, int16_t& x, int16_t& y) {
    MapBox lineBox{std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2),
                   std::max(e.y1, e.y2)};
    if (!BoxesOverlap(lineBox, ray.box) ||
        !SegmentsCross(ray.mx, ray.my, ray.x, ray.y, e.x1, e.y1, e.x2, e.y2) ||
        !SegmentIntersectionPoint(ray.mx, ray.my, ray.x, ray.y, e.x1, e.y1, e.x2, e.y2, x, y)) {
        return false;
    }
    return x >= ray.box.minX && x <= ray.box.maxX && y >= ray.box.minY && y <= ray.box.maxY;
}

static int64_t SquaredDistance(int x1, int y1, int x2, int y2) {
    return int64_t(x1 - x2) * (x1 - x2) + int64_t(y1 - y2) * (y1 - y2);
}

// Tests the next line in list order (e its ends): a strictly nearer crossing
// becomes the best and shortens the ray, so the lines after it are tested
// against the shorter ray.
static void StepRay(RayWalk& ray, LineDef* other, const GridLine& e) {
    int16_t x = 0;
    int16_t y = 0;
    if (!RayCrossing(ray, e, x, y)) {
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

// The first ray across the grid, by its major axis (the one it runs further
// along) and its minor one, for walking its band a strip of cells at a time:
// each strip is one column (or row) of cells across the major axis, taken in
// the order the ray runs through them, so that strip j holds no point of the
// band nearer the start along the major axis than the strips before it.
struct RayStrips {
    bool xMajor;
    int majorStart; // map units along the major axis: the ray's start
    int majorEnd;   // and its far end
    int minorStart; // map units along the minor axis
    double slope;   // minor units per major unit
    int step;       // +1 or -1: the way the ray runs along the major axis
    int firstStrip; // the grid line of cells (may lie off the grid) of strip 0
    int strips;     // strips 0 ... strips - 1 reach the band
    LineGridShape grid;

    RayStrips(int mx, int my, int fx, int fy) : grid(LineGridPlacing()) {
        xMajor = std::abs(fx - mx) >= std::abs(fy - my);
        majorStart = xMajor ? mx : my;
        majorEnd = xMajor ? fx : fy;
        minorStart = xMajor ? my : mx;
        int minorEnd = xMajor ? fy : fx;
        step = majorEnd >= majorStart ? 1 : -1;
        slope = majorEnd == majorStart
                    ? 0.0
                    : double(minorEnd - minorStart) / double(majorEnd - majorStart);
        firstStrip = MajorCell(majorStart - step * RayBand);
        strips = (MajorCell(majorEnd + step * RayBand) - firstStrip) * step + 1;
    }

    // A cell's column or row along each axis, as the grid files its lines.
    int MajorCell(double value) const {
        return grid.CellAlong(value, xMajor ? grid.originX : grid.originY);
    }

    int MinorCell(double value) const {
        return grid.CellAlong(value, xMajor ? grid.originY : grid.originX);
    }

    // The strip holding every point of the band no further than distance
    // along the major axis from the start.
    int StripReaching(double distance) const {
        return (MajorCell(majorStart + step * distance) - firstStrip) * step;
    }

    // The cells of the grid in strip j that the band reaches, cell k of them
    // (first <= k <= last) being base + k * stride: the strip's extent along
    // the major axis, widened by the band and cut to the ray, gives the minor
    // extent of the ray there. False when the strip has none.
    struct StripCells {
        int first;
        int last;
        uint32_t base;
        uint32_t stride;
    };
    bool CellsOfStrip(int j, StripCells& cells) const {
        int line = firstStrip + step * j;
        if (!MinorCellsOver(line, line, cells.first, cells.last)) {
            return false;
        }
        cells.base = xMajor ? uint32_t(line) : uint32_t(line) * uint32_t(grid.columns);
        cells.stride = xMajor ? uint32_t(grid.columns) : 1;
        return true;
    }

    // The minor cells first ... last the band reaches over the grid's lines
    // of cells from line1 to line2 (line1 <= line2) across the major axis,
    // cut to the grid; false when there are none.
    bool MinorCellsOver(int line1, int line2, int& first, int& last) const {
        int lines = xMajor ? grid.columns : grid.rows;
        line1 = std::max(line1, 0);
        line2 = std::min(line2, lines - 1);
        if (line1 > line2) {
            return false;
        }
        int origin = xMajor ? grid.originX : grid.originY;
        double low = std::max<double>(origin + double(line1) * grid.cell - RayBand,
                                      std::min(majorStart, majorEnd));
        double high = std::min<double>(origin + double(line2 + 1) * grid.cell + RayBand,
                                       std::max(majorStart, majorEnd));
        if (low > high) {
            return false;
        }
        double a = minorStart + (low - majorStart) * slope;
        double b = minorStart + (high - majorStart) * slope;
        int across = xMajor ? grid.rows : grid.columns;
        first = std::max(MinorCell(std::min(a, b) - RayBand), 0);
        last = std::min(MinorCell(std::max(a, b) + RayBand), across - 1);
        return first <= last;
    }

    // The last strip (j or after) in the same block of the grid as strip j.
    int LastStripOfBlock(int j) const {
        int line = firstStrip + step * j;
        int edge = step > 0 ? (line | (LineGridBlock - 1)) : (line & ~(LineGridBlock - 1));
        return std::min(j + (edge - line) * step, strips - 1);
    }

    // The lowest line number listed in the blocks of the grid the band
    // reaches over strips j1 ... j2 (NoGridLine when none).
    uint32_t BlocksLowest(int j1, int j2, const LineGridCells& cells) const {
        int line1 = firstStrip + step * j1;
        int line2 = firstStrip + step * j2;
        int first = 0;
        int last = 0;
        if (!MinorCellsOver(std::min(line1, line2), std::max(line1, line2), first, last)) {
            return NoGridLine;
        }
        int block =
            std::clamp(line1, 0, (xMajor ? grid.columns : grid.rows) - 1) >> LineGridBlockShift;
        uint32_t lowest = NoGridLine;
        for (int k = first >> LineGridBlockShift; k <= last >> LineGridBlockShift; k++) {
            size_t at = xMajor ? size_t(k) * size_t(cells.blockColumns) + size_t(block)
                               : size_t(block) * size_t(cells.blockColumns) + size_t(k);
            lowest = std::min<uint32_t>(lowest, cells.blockLowest[at]);
        }
        return lowest;
    }

    // Calls visit(cell) for every cell of strip j that the band reaches.
    template <typename Visit> void ForCellsOfStrip(int j, Visit visit) const {
        StripCells cells{};
        if (!CellsOfStrip(j, cells)) {
            return;
        }
        for (int k = cells.first; k <= cells.last; k++) {
            visit(cells.base + uint32_t(k) * cells.stride);
        }
    }
};

// A ray along a grid axis: rounding a crossing keeps it on the ray, and a
// shortened ray tests every line as the whole one would except that it no
// longer reaches crossings beyond its end. The list-order walk then comes to
// the nearest crossing, the first line in list order among equals, so the
// band is walked outward a strip at a time until the next strip starts
// beyond the nearest crossing found. A line listed in several cells is
// tested again to the same effect.
static void CastAxisRay(RayWalk& ray, const LineDef* line) {
    RayStrips strips(ray.mx, ray.my, ray.x, ray.y);
    const LineGridCells cells = LineGridCellTable();
    // Always against the whole ray: the order of the cells is not the order
    // of the list.
    const RayWalk whole = ray;
    const bool horizontal = ray.my == ray.y;
    const int along = horizontal ? ray.my : ray.mx; // the coordinate the ray keeps
    const int across = horizontal ? 1 : 0;          // the axis it keeps
    int lastStrip = strips.strips - 1;
    for (int j = 0; j <= lastStrip; j++) {
        strips.ForCellsOfStrip(j, [&](uint32_t cell) {
            for (uint32_t k = cells.start[cell]; k < cells.start[cell + 1]; k++) {
                const GridSpan& span = cells.spans[k];
                if (uint32_t(along - span.low[across]) > span.span[across]) {
                    continue; // wholly on one side of the ray
                }
                const GridLine& e = cells.entries[k];
                if (e.number == line->number) {
                    continue;
                }
                int16_t x = 0;
                int16_t y = 0;
                if (!RayCrossing(whole, e, x, y)) {
                    continue;
                }
                LineDef* other = GridLineOfNumber(e.number);
                int64_t distance = SquaredDistance(ray.mx, ray.my, x, y);
                if (ray.best == nullptr || distance < ray.distance ||
                    (distance == ray.distance && other->number < ray.best->number)) {
                    ray.best = other;
                    ray.distance = distance;
                    ray.x = x;
                    ray.y = y;
                }
            }
        });
        if (ray.best != nullptr) {
            lastStrip =
                std::min(lastStrip, strips.StripReaching(std::sqrt(double(ray.distance)) + 1));
        }
    }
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

// Lines met along a slanted ray, by number: a bit for each, and the first
// strip each was met in (NotMet while it is not).
static const uint16_t NotMet = 0xFFFF;
// One set a thread, for rays cast side by side.
static thread_local std::vector<uint64_t> MetLines;
static thread_local std::vector<uint16_t> FirstStripOfLine;

// Any other ray: a rounded crossing bends the shortened ray a little, and a
// far crossing met early in the list can decide which near line the bent ray
// still meets, so the lines are walked in list order. A line crosses the ray
// as it stands only where that ray lies: within the band about the first ray
// and no further out than the nearest crossing so far. So the lines along
// the ray that reach the band are gathered with the first strip of the band
// they lie in, and in the walk a line is skipped once all of its strips lie
// beyond the nearest crossing.
//
// The far strips need not give every line. A line that crosses the band from
// more than its width on one side to more than its width on the other,
// between one unit past the start and distance s along the ray, crosses any
// ray of the band still reaching past it, nearer than that ray's end: once
// the walk passes that line's number, the best crossing lies within
// sqrt(s * s + 49) + 2 of the start (the band's half width of 7 and the
// rounding), and no line can cross the ray further out. So from the first
// strip wholly beyond that distance on, only lines numbered below such a
// wall can matter; a cell lists its lines in list order, so its walk stops
// at the first line from there on.
//
// False when a shortened ray strayed out of the band (the caller walks the
// whole list then).
static bool CastSlantedRay(RayWalk& ray, const LineDef* line) {
    const int fx = ray.x;
    const int fy = ray.y;
    size_t words = size_t(LevelData.LineDefCount) / 64 + 1;
    if (MetLines.size() != words) {
        MetLines.assign(words, 0);
        FirstStripOfLine.assign(words * 64, NotMet);
    }
    RayStrips strips(ray.mx, ray.my, fx, fy);
    const LineGridCells cells = LineGridCellTable();
    // Only a line with an end in the band or ends on both sides of it can
    // cross a ray that stays in the band (RayCrossing tests the rest).
    double dx = fx - ray.mx;
    double dy = fy - ray.my;
    double length = std::sqrt(dx * dx + dy * dy);
    double reach = RayBand * length;
    // The same in whole numbers for the test of every line gathered: for a
    // whole number a, a > reach just when a > floor(reach).
    const int64_t rayDx = fx - ray.mx;
    const int64_t rayDy = fy - ray.my;
    const auto reachFloor = int64_t(std::floor(reach));
    auto besideExactly = [&](int x, int y) { return rayDx * (y - ray.my) - rayDy * (x - ray.mx); };
    auto along = [&](int x, int y) { return dx * (x - ray.mx) + dy * (y - ray.my); };
    // By strip: the lowest number of the walls met so far that hold from
    // that strip on.
    static thread_local std::vector<uint32_t> wallsFrom;
    wallsFrom.assign(size_t(strips.strips) + 1, 0x10000);
    uint32_t below = 0x10000; // only lines numbered below this can matter
    auto noteWall = [&](const GridLine& e, double a, double b, int strip) {
        bool across = (a > reach && b < -reach) || (a < -reach && b > reach);
        if (!across) {
            return;
        }
        double along1 = along(e.x1, e.y1);
        double along2 = along(e.x2, e.y2);
        double near = std::min(along1, along2);
        // Only the part of the wall within the band can meet a ray: it runs
        // from where the wall enters the band to where it leaves it.
        double enter = (a > 0 ? a - reach : a + reach) / (a - b);
        double leave = (a > 0 ? a + reach : a - reach) / (a - b);
        double far =
            std::max(along1 + enter * (along2 - along1), along1 + leave * (along2 - along1)) /
            length;
        double bound = std::sqrt(far * far + double((RayBand - 1) * (RayBand - 1))) + 2;
        bool onMap = std::max({std::abs(e.x1), std::abs(e.y1), std::abs(e.x2), std::abs(e.y2)}) <
                     int(IntersectionLimit) - 10;
        if (near < length || bound > length - 1 || !onMap) {
            return;
        }
        int holds = std::max(strips.StripReaching(bound + 1) + 1, strip + 1);
        size_t from = size_t(std::min(holds, strips.strips));
        wallsFrom[from] = std::min(wallsFrom[from], uint32_t(uint16_t(e.number)));
    };
    size_t lowWord = words;
    size_t highWord = 0;
    // The strips left in the block of the grid last found to list a line
    // low enough; a block listing none is passed over whole.
    int blockEnd = -1;
    for (int j = 0; j < strips.strips; j++) {
        below = std::min(below, wallsFrom[size_t(j)]);
        if (j > blockEnd) {
            blockEnd = strips.LastStripOfBlock(j);
            if (strips.BlocksLowest(j, blockEnd, cells) >= below) {
                for (int k = j + 1; k <= blockEnd; k++) {
                    below = std::min(below, wallsFrom[size_t(k)]);
                }
                j = blockEnd;
                continue;
            }
        }
        RayStrips::StripCells strip{};
        if (!strips.CellsOfStrip(j, strip)) {
            continue;
        }
        // Far out most strips list no line low enough: one test for them.
        uint32_t lowest = NoGridLine;
        for (int k = strip.first; k <= strip.last; k++) {
            lowest =
                std::min<uint32_t>(lowest, cells.lowest[strip.base + uint32_t(k) * strip.stride]);
        }
        if (lowest >= below) {
            continue;
        }
        for (int c = strip.first; c <= strip.last; c++) {
            uint32_t cell = strip.base + uint32_t(c) * strip.stride;
            for (uint32_t k = cells.start[cell]; k < cells.start[cell + 1]; k++) {
                const GridLine& e = cells.entries[k];
                size_t number = size_t(uint16_t(e.number));
                if (number >= below) {
                    break; // and every later line of the cell
                }
                int64_t a = besideExactly(e.x1, e.y1);
                int64_t b = besideExactly(e.x2, e.y2);
                // Without branches: which way this goes is a toss-up.
                bool apart =
                    ((a > reachFloor) & (b > reachFloor)) | ((a < -reachFloor) & (b < -reachFloor));
                if (apart) {
                    continue;
                }
                if (FirstStripOfLine[number] != NotMet) {
                    continue; // met in an earlier cell
                }
                FirstStripOfLine[number] = uint16_t(j);
                MetLines[number / 64] |= uint64_t(1) << (number % 64);
                lowWord = std::min(lowWord, number / 64);
                highWord = std::max(highWord, number / 64);
                noteWall(e, double(a), double(b), j);
            }
        }
    }
    // The lines in list order; every mark is cleared on the way.
    int lastStrip = strips.strips;
    bool inBand = true;
    // The ray as it stands, for the test that a line lies wholly behind its
    // start or beyond its end: then it cannot meet the ray (exact in 64 bits).
    int64_t rayX = ray.x - ray.mx;
    int64_t rayY = ray.y - ray.my;
    int64_t rayLength = rayX * rayX + rayY * rayY; // squared
    auto alongRay = [&](int x, int y) { return (x - ray.mx) * rayX + (y - ray.my) * rayY; };
    for (size_t w = lowWord; w <= highWord && w < words; w++) {
        uint64_t bits = MetLines[w];
        MetLines[w] = 0;
        while (bits != 0) {
            size_t number = w * 64 + size_t(__builtin_ctzll(bits));
            bits &= bits - 1;
            int strip = FirstStripOfLine[number];
            FirstStripOfLine[number] = NotMet;
            if (!inBand || strip > lastStrip || int(number) == uint16_t(line->number)) {
                continue;
            }
            const GridLine& e = cells.byNumber[number];
            int64_t along1 = alongRay(e.x1, e.y1);
            int64_t along2 = alongRay(e.x2, e.y2);
            if ((along1 < 0 && along2 < 0) || (along1 > rayLength && along2 > rayLength)) {
                continue;
            }
            int sideA = CrossSign(ray.mx, ray.my, ray.x, ray.y, e.x1, e.y1);
            if (sideA != 0 && sideA == CrossSign(ray.mx, ray.my, ray.x, ray.y, e.x2, e.y2)) {
                continue; // wholly on one side of the ray as it stands
            }
            LineDef* met = ray.best;
            StepRay(ray, GridLineOfNumber(int(number)), e);
            if (ray.best != met) {
                inBand = WithinRayBand(ray.mx, ray.my, fx, fy, ray.x, ray.y);
                lastStrip = strips.StripReaching(std::sqrt(double(ray.distance)) + 1);
                rayX = ray.x - ray.mx;
                rayY = ray.y - ray.my;
                rayLength = rayX * rayX + rayY * rayY;
            }
        }
    }
    return inBand;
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
                StepRay(ray, other,
                        GridLine{other->startVertex->x, other->startVertex->y, other->endVertex->x,
                                 other->endVertex->y, other->number});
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
        const LineGridCells cells = LineGridCellTable();
        size_t cell = size_t(LineGridRow(hitY)) * size_t(LineGridPlacing().columns) +
                      size_t(LineGridColumn(hitX));
        for (uint32_t k = cells.start[cell]; k < cells.start[cell + 1]; k++) {
            if (meetsSectorThere(GridLineOfNumber(cells.entries[k].number))) {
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
        // One matching side is enough, so a line with the sector on both sides counts too.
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
    // The result is dropped: without a matching line the caller's box keeps its old contents.
    SectorLineBox(sector, true, box);
}

bool SectorStartVertexBounds(const Sector* sector, MapBox& box) {
    return SectorLineBox(sector, false, box);
}
