// Sector mode's creation mode: while CTRL is held, a clicked outline becomes
// a new sector ("CREATE") or more of the first selected sector ("ADD TO").
// A closed free-standing outline is told apart by the sector around it and
// the direction of the clicks: a sector of its own, a sector inside another,
// or a hole. A FREE click whose edge crosses an existing line cuts that line
// at the crossing. An outline that is not accepted, or that the level has no
// room for, is taken back whole: cuts, sides, lines and vertices.
#ifndef KALDO_EDITOR_SECTOR_DEFINITION_H
#define KALDO_EDITOR_SECTOR_DEFINITION_H

#include "level/level_store.h"
#include "level/ptr_list.h"

#include <vector>

// One line the outline cut, and its new second half.
struct OutlineCut {
    LineDef* cut;  // sector_definition: the line, now ending at the crossing vertex
    LineDef* half; // sector_definition: from the crossing vertex to the line's old end
};

// A side the outline put on a line it walked that lacked it.
struct OutlineAddedSide {
    LineDef* line; // sector_definition: a line of the level the outline walked
    bool right;    // sector_definition: the side slot: true right, false left
};

// The working state of one sector definition; the lists do not own their items.
struct SectorOutline {
    Vertex* start;       // sector_definition: the outline's first vertex; nullptr before a click
    PtrList rightLines;  // sector_definition: edges walked in the line's direction (sector right)
    PtrList leftLines;   // sector_definition: lines walked against their direction (sector left)
    PtrList newLines;    // sector_definition: lines this definition made
    PtrList newVertices; // sector_definition: vertices this definition made
    std::vector<OutlineCut> cuts;             // sector_definition: newest first
    std::vector<OutlineAddedSide> addedSides; // sector_definition: in the order added
    bool closed;    // sector_definition: the outline came back to its start vertex
    bool storeFull; // sector_definition: a builder refused; the definition is taken back
};

// The sector mode, started by the main loop in sector mode while CTRL is
// held; returns when CTRL is released or the outline closes. Changes the
// level, Selection, SectorSelection, HoverObject and LevelModified. A level
// without room for the result gets the "Level Limit" box and is left as it was.
void DefineSectorWhileCtrl();

// The crossing test of a FREE click's edge from p to q: of the lines that
// cross it away from their ends (neither having p or q as an end), the one
// crossed nearest p is split at its midpoint (SplitLineAtMidpoint) and the
// new vertex moved onto the crossing, which is returned in crossing; the
// cut goes into the outline's record and side lists. False, nothing cut,
// when no line crosses or the crossed line is too short to split (or the
// store is full: storeFull set). Sector definition.
bool CutEdgeAtNearestCrossing(SectorOutline& outline, Vertex* p, Vertex* q, Vertex*& crossing);

#endif
