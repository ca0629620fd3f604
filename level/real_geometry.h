// Plane geometry beyond integer comparisons: sides of lines, rotation, points
// along a direction, intersections in slope form, boxes, segment crossings and
// the ray cast that tells which sector a side of a line faces.
// Map y grows upward; angles are radians, counter-clockwise.
#ifndef KALDO_LEVEL_REAL_GEOMETRY_H
#define KALDO_LEVEL_REAL_GEOMETRY_H

#include <cstdint>

struct LineDef;
struct Sector;

// A box of map points; inclusive: a point on an edge is inside.
struct MapBox {
    int16_t minX; // map units; minX <= maxX once set
    int16_t minY; // map units; minY <= maxY once set
    int16_t maxX; // map units
    int16_t maxY; // map units
};

// Crossings this far from the origin or further are refused by the intersections.
constexpr double IntersectionLimit = 30000.0;

// A floating-point value as a map coordinate: nearest integer, a half to the
// even neighbour, held within the 16-bit range (NaN gives 0). Used wherever a
// computed point becomes a map point.
int16_t RoundToMap(double value);

// 2 when (px, py) lies left of the directed line (x1, y1) -> (x2, y2), else 1;
// a point on the line or its extension is right (1).
int SideOfLine(int x1, int y1, int x2, int y2, int px, int py);

// (px, py) turned about (cx, cy) by angle radians; the centre itself stays.
void RotatePointAbout(double px, double py, double cx, double cy, double angle, double& outX,
                      double& outY);

// The point distance map units from (x1, y1) toward (x2, y2), rounded to the
// map; two equal points give the first point.
void PointAlongDirection(int x1, int y1, int x2, int y2, double distance, int16_t& outX,
                         int16_t& outY);

// As PointAlongDirection in floating point throughout, without rounding.
void PointTowardReal(double x1, double y1, double x2, double y2, double distance, double& outX,
                     double& outY);

// The point at fraction of the way from (x1, y1) to (x2, y2), rounded to the
// map: 0 gives the first point, 1 the second (the stairs tool's steps).
void PointTowardRounded(int x1, int y1, int x2, int y2, double fraction, int16_t& outX,
                        int16_t& outY);

// The crossing of the perpendicular to A->B through B with the line E-F, in
// slope form. False when they are parallel (or degenerate) or a coordinate of
// the crossing reaches 30000 in magnitude; the outputs mean nothing then.
bool LineIntersection(int ax, int ay, int bx, int by, int ex, int ey, int fx, int fy, int16_t& outX,
                      int16_t& outY);

// The crossing of the lines through P1-P2 and P3-P4 in slope form; callers pass
// segments that SegmentsCross accepts. False when parallel or too far out.
bool SegmentIntersectionPoint(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                              int16_t& outX, int16_t& outY);

// Widens box by a point; while empty is true the point sets all four bounds
// (and empty becomes false). Boxes grown over vertex sets.
void GrowMapBox(MapBox& box, bool& empty, int16_t x, int16_t y);

// The box of two points given in any order.
void TwoPointBox(int x1, int y1, int x2, int y2, MapBox& box);

// True when the two boxes share a point (touching boxes overlap).
bool BoxesOverlap(const MapBox& box1, const MapBox& box2);

// True when P1-P2 and P3-P4 cross, touch or meet at an end; collinear
// segments are refused. Exact 64-bit cross products.
bool SegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

// The box of a line's two vertices.
void LineBox(const LineDef* line, MapBox& box);

// Casts a ray from the line's midpoint along its perpendicular toward side
// (1 right, 2 left) to where it leaves box, and returns the nearest other
// line of the level it crosses (the first in list order among equals), with
// hitX, hitY its crossing; nullptr when no line is met (hitX, hitY then hold
// the far end when the ray could be cast). Picking, sector definition, checker.
LineDef* NearestLineAlongRay(const LineDef* line, int side, const MapBox& box, int16_t& hitX,
                             int16_t& hitY);

// The sector that side (1 or 2) of the line faces: the sector of the side
// facing back along the ray of NearestLineAlongRay (within box) of the line it
// meets; when the ray meets a vertex, the given sector if some line with a
// vertex at that point has a side in it. nullptr when the ray meets nothing,
// the facing side is absent or has no sector. Level checker.
Sector* SectorFacingSide(Sector* sector, const LineDef* line, int side, const MapBox& box);

// The box of all vertices of the level; with no vertices box is not written.
// Zoom to fit.
void MapExtent(MapBox& box);

// The box of the vertices of every line with a side in the sector; with no
// such line box is not written. Stepping through the selection, the level checker.
void SectorBounds(const Sector* sector, MapBox& box);
// The box of the start vertices of those lines; false, box not written, when
// the sector has no line. Centring the view on a sector.
bool SectorStartVertexBounds(const Sector* sector, MapBox& box);

#endif
