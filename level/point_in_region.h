#ifndef KALDO_LEVEL_POINT_IN_REGION_H
#define KALDO_LEVEL_POINT_IN_REGION_H

// Which things lie inside sectors, which sector encloses a point or a set of
// vertices, and which sectors a drawn outline swallows: all decided by one
// parity test of a horizontal ray against a set of lines. A sector's line set
// is every line that has the sector on exactly one side, so islands and holes
// fall out of the parity. Every search builds its line sets afresh and frees
// them before it returns.

#include "level/level_store.h"
#include "level/object_list.h"
#include "level/ptr_list.h"

#include <cstdint>

// The lines of one sector's boundary while a search runs: the lines that have
// the sector on exactly one side, and the box of their vertices.
struct SectorBoundary {
    PtrList lines;    // point_in_region: LineDef items; each has the sector on exactly one side
    int16_t minX;     // map units; box of the lines' vertices, valid once boxEmpty is 0
    int16_t minY;     // map units
    int16_t maxX;     // map units
    int16_t maxY;     // map units
    uint8_t boxEmpty; // 1 until the first vertex has set the box, then 0
};

// True when (x, y) lies inside the region bounded by `lines` (LineDef items),
// whose vertex box is min x/y, max x/y. A point on an edge the ray starts from
// counts as outside. Used by every search below and by the sector tools.
bool PointInLineLoop(int16_t x, int16_t y, const PtrList& lines, int16_t minX, int16_t minY,
                     int16_t maxX, int16_t maxY);

// Fills `things` (cleared first) with, per sector of SectorSelection in its
// order, the things (in thing order) inside that sector's lines taken from
// Selection. A thing inside two selected sectors is listed under each. Called
// by the sector-mode thing commands and the resize tool.
void ThingsInSelectedSectors(PtrList& things);

// The first sector, in list order, whose line set encloses (x, y); nullptr
// when none does. Called by the creation modes and the tools.
Sector* SectorEnclosingPoint(int16_t x, int16_t y);

// The first sector, in list order, whose line set encloses every vertex of
// `vertices` (Vertex items); with an empty list the first sector that has a
// line set at all; nullptr when none qualifies. Called by sector definition
// and the polygon tool.
Sector* SectorEnclosingVertices(const PtrList& vertices);

// Fills `sectors` (cleared first), in sector order, with every sector whose
// vertices all lie inside the region of `outline` (LineDef items). Called by
// sector definition and the polygon tool.
void SectorsInsideOutline(const PtrList& outline, PtrList& sectors);

#endif
