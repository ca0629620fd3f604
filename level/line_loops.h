// Sets of lines seen as chains and closed loops: the walking direction with a
// sector on the right, turns, the split of a line set into loops, a loop's
// winding sense, vertices, box and whether it lies inside another. Integer
// arithmetic on map coordinates, y up. Vertices are compared by identity.
#ifndef KALDO_LEVEL_LINE_LOOPS_H
#define KALDO_LEVEL_LINE_LOOPS_H

#include "level/level_store.h"
#include "level/ptr_list.h"
#include "level/real_geometry.h"

#include <cstddef>
#include <span>
#include <vector>

// A line's start and end as walked with the sector on the right: the stored
// order when the right side exists and belongs to the sector, else swapped.
void OrientLineToSector(const Sector* sector, const LineDef* line, Vertex*& start, Vertex*& end);

// True when line2's end vertex lies strictly left of line1 (start to end),
// both in stored direction: for two lines from one vertex, line2 turns
// counter-clockwise from line1. Exact 64-bit products.
bool TurnSign(const LineDef* line1, const LineDef* line2);

// TurnSign with both lines oriented to the sector.
bool TurnSignOriented(const Sector* sector, const LineDef* line1, const LineDef* line2);

// True when line1, oriented to the sector, ends where line2, oriented, starts.
bool LinesFollow(const Sector* sector, const LineDef* line1, const LineDef* line2);

// Splits a line set (PtrList of LineDef) into a new loop set: a PtrList whose
// items are heap PtrLists of lines in walking order, following stored
// directions and, at a fork, the line that turns most counter-clockwise. The
// input is not changed. False when a chain met a dead end while lines were
// left (the open chain is still in the set). The caller frees the set with
// DisposeLoops. Sector definition, polygon tool.
bool SplitIntoLoops(const PtrList& lines, PtrList& loops);

// As SplitIntoLoops, with each line walked as oriented to the sector.
bool SplitIntoLoopsOfSector(const Sector* sector, const PtrList& lines, PtrList& loops);

// A loop set in one piece, for a caller that splits many line sets in a row:
// the lines of every loop, loop after loop, and where each loop ends. Reused
// from one split to the next, it allocates only while it grows.
struct LoopSet {
    std::vector<LineDef*> lines; // line_loops: every loop's lines in walking order, loop after loop
    std::vector<std::size_t> ends; // line_loops: one past each loop's last line in lines, ascending
};

// As SplitIntoLoopsOfSector, into a loop set (emptied first): the same loops
// in the same order. Level checker.
bool SplitIntoLoopSetOfSector(const Sector* sector, std::span<LineDef* const> lines,
                              LoopSet& loops);

// The lines of loop k (0-based, below loops.ends.size()) of a loop set.
std::span<LineDef* const> LoopOfSet(const LoopSet& loops, std::size_t k);

// Frees every loop of a loop set (its nodes and the loop record) and the set's
// own nodes; the set is left empty. Lines and vertices are not touched.
void DisposeLoops(PtrList& loops);

// True when the loop's last line, oriented to the sector, leads into its first.
bool LoopIsClosed(const Sector* sector, const PtrList* loop);
bool LoopIsClosed(const Sector* sector, std::span<LineDef* const> loop);

// True when the loop runs clockwise (y up), decided at the first box corner
// or from the first two box sides its line ends touch. An empty loop gives false.
bool LoopOrientation(const PtrList* loop);

// LoopOrientation with every line oriented to the sector. Level checker.
bool LoopOrientationOfSector(const Sector* sector, const PtrList* loop);
bool LoopOrientationOfSector(const Sector* sector, std::span<LineDef* const> loop);

// Makes vertices a new list (old nodes not freed) of the stored start vertex of every line of
// the loop, in loop order; the caller owns the nodes.
void LoopVertices(const PtrList* loop, PtrList& vertices);

// The box of both end vertices of every line of the loop; an empty loop
// leaves the box unwritten.
void LoopBounds(const PtrList* loop, MapBox& box);

// True when every vertex (Vertex items) of the list lies inside the region of
// the outer line set, whose box is given (the outer loop's LoopBounds); stops
// at the first vertex outside. An empty vertex list is inside. Sector
// definition and polygon tool, to drop loops inside loops.
bool LoopInsideLoop(const PtrList& vertices, const PtrList& outerLines, const MapBox& box);

#endif
