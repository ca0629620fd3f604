// The polygon tool: a regular polygon of 3 to 64 corners follows the mouse as
// an XOR outline, is turned, stretched and resized by keys, and is built into
// the level as a new sector, a sector nested in the one around it, a pillar
// (a hole in the sector around it) or bare vertices. The template, its corner
// count, radius and type are kept from one use to the next.
#ifndef KALDO_TOOLS_POLYGON_TOOL_H
#define KALDO_TOOLS_POLYGON_TOOL_H

#include <cstdint>

// The template's size; PolygonCorners (kaldo_config) is held to 3 .. this.
constexpr int MaxPolygonCorners = 64;
constexpr int MinPolygonCorners = 3;

// One corner relative to the template's centre.
struct PolygonCorner {
    double x; // map units
    double y; // map units, y up
};

// The kinds of result; Nested is chosen while building and never kept.
enum PolygonKind : uint8_t {
    PolygonNormal = 0,
    PolygonPillar = 1,
    PolygonVertices = 2,
    PolygonNested = 3
};

// polygon_tool: corner k + 1 at [k]; the first PolygonCorners entries are used
// and run anticlockwise, so the inside lies left of corner k -> k + 1.
extern PolygonCorner PolygonTemplate[MaxPolygonCorners];
extern uint16_t
    PolygonRadius; // polygon_tool: map units, a corner's distance from the centre, rounded
extern uint8_t
    PolygonType; // polygon_tool: the type the tool starts with: Normal, Pillar or Vertices

// Computes PolygonTemplate for PolygonCorners corners of radius 362 (a count
// outside 3 .. 64 is first held to that range) and sets PolygonRadius.
// Editor start-up, after KALDO.CFG is read; cannot fail.
void BuildPolygonTemplate();
// Fills corners[0 .. count - 1] with a regular polygon of the given radius:
// the first corner straight up for an odd count, the bottom edge horizontal
// for an even one. BuildPolygonTemplate and the tool's rebuilding keys.
void MakePolygonCorners(PolygonCorner* corners, int count, double radius);

// The tool, from the kept template, count, radius and type, until ESC or
// building (a left click or ENTER at the outline's place). Building writes
// the template, count, radius and type back and marks the level modified; ESC
// leaves level and kept state as they were. A polygon that would put a corner
// past +-30000 or a kind past 32767 records is refused with the error tone and
// the tool goes on. The outline is left for the caller's redraw. Tools menu
// "Prefab" > "Polygon" and the main loop's polygon keys.
void PolygonTool();

#endif
