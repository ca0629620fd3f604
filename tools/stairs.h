// The stairs tool: a staircase between two lines selected in line mode. The
// strip between them is cut as the corridor tool cuts it; a step height of 8
// to 16 units and a step count are chosen from the floor difference of the
// two rooms and the strip's depth, and the strip is cut into step sectors
// whose floors climb from the first room toward the second, joined to the
// rooms and to the sector the strip lies in (or walled off in the void).
#ifndef KALDO_TOOLS_STAIRS_H
#define KALDO_TOOLS_STAIRS_H

#include <cstdint>

struct LineDef;
struct Sector;
struct Vertex;

// The line-mode command "Auto Stairs" on the first two entries of Selection
// (whole lines as the strip's ends while Shift is held). Every refusal is a
// message box and leaves the level as it was; on success the selection is
// emptied, the level marked modified and the map redrawn. Key "S" in line
// mode and the Tools menu.
void AutoStairs();
// Cuts the strip, chooses step height and count and builds the stairs;
// false (the strip taken back) when they do not fit: crossing side edges,
// different sectors around the strip, a step that would have to exceed 16,
// fewer than two steps, or no room for the records. AutoStairs.
bool FitStairs(bool wholeLines);
// The floor height beside the line away from the strip: that of the sector of
// the line's other side when it has one, else of `side` (1 right, 2 left);
// 0 when neither has a sector.
int16_t AttachedFloorHeight(const LineDef* line, int side);
// The other side's number when that side exists and has a sector, else side.
int AttachedSide(const LineDef* line, int side);
// True when n steps (n - 1 risers) leave an average step depth of at least
// 16 units along the strip's side edges; false for n <= 1. Uses the strip
// of the last FitStairs.
bool StairDepthFits(int n);
// Builds on a strip that passed the checks: count >= 2 step sectors of
// height `step` (0 for level floors). inside: the strip lies in `enclosing`.
void BuildStairs(int16_t step, int count, LineDef* l, int side1, LineDef* m, int side2, bool inside,
                 Sector* enclosing);
// A one-sided wall line with a sectorless DefaultWall right side, flags 1.
LineDef* NewWallLine(Vertex* from, Vertex* to);
// Adds the two-sided flag when both sides of the line have sectors.
void FixTwoSidedFlag(LineDef* line);

#endif
