// The editing commands that work on the current selection of an edit mode:
// splitting, joining and flipping lines, joining vertices and sectors,
// taking sectors off lines, tripwires, line renumbering, turning and
// retyping things, stepping to the next thing of a type, and raising,
// lowering and evenly spreading sector heights and light. The main loop's
// keys and the Object menu start them; the mode and selection-size
// conditions are theirs. Every command that changes the level marks it
// modified; every record one deletes is first taken out of every selection.
// SplitLineAtMidpoint is also a building block of sector definition and the
// level checker.
#ifndef KALDO_EDITOR_SELECTION_OPS_H
#define KALDO_EDITOR_SELECTION_OPS_H

#include "level/level_store.h"

#include <string>

extern std::string LastOperationBoxTitle; // selection_ops: title of the last box a command
                                          // showed; "" since InitSelectionOps
extern std::string LastOperationBoxText;  // selection_ops: its text, lines split by "|"

// Start-up and tests: both box texts empty.
void InitSelectionOps();

// Splits the line from S to E at M, each coordinate the half of the sum of
// the ends' coordinates truncated toward zero: a new vertex at M (the
// vertex list's tail), a new line from M to E (CopyLineDef: flags, type,
// tag and copies of both sides, at the line list's tail) returned in
// newLine, and the line now ending at M. False, with nothing changed and
// newLine nullptr, when M is S or E (a line of length one or less) or the
// store is full (LevelStoreError says which kind). Marks nothing, draws
// nothing, touches no selection. Sector definition, the level checker, the
// selection split.
bool SplitLineAtMidpoint(LineDef* line, LineDef*& newLine);

// Line mode "/": splits each line Selection held at the start, appending
// every second half to Selection; lines too short are skipped. A full store
// stops the splitting with a box. Redraws, clears the change marks.
void SplitSelectedLines();

// Vertex mode "J": merges the selected vertices into the first selected one
// (MergeVertices); the selection becomes that vertex alone. Fewer than two
// selected change nothing. Redraws, clears the change marks.
void JoinSelectedVertices();

// Puts Selection's lines in chain order (each line's end the next one's
// start), starting from the first selected line and growing at both ends.
// True when every selected line joined the chain; false, with Selection as
// it was, otherwise (lines must run the same way). Line join.
bool ChainSelectedLines();

// Line mode "J": a chain of two or more selected lines with the same sectors
// on each side and no other line at its inner vertices becomes the first
// line, running to the last line's end; the rest and the inner vertices go,
// then the zero-length repair removes a chain that closed on itself. Else
// the "Join Lines" box (help topic "join") and nothing changes. Empties
// Selection, redraws, clears the change marks.
void JoinSelectedLines();

// Sector mode "J": the selected sectors after the first are merged into it
// (every side on them moves to it, they are deleted); it becomes the only
// selected sector. A click tone with fewer than two.
void JoinSelectedSectors();

// Line mode "F": turns round (ends and sides swapped) every selected line
// whose left side has a sector; redraws and refills the panel.
void FlipSelectedLines();

// Line mode "U": takes the sectors off both sides of every selected line
// (the sides stay), deletes the sectors no side uses any more, makes the
// lines one-sided and impassable; empties Selection, refills the panel.
void UnattachSelectedLines();

// True when side sideA (1 right, 2 left) of a and side sideB of b both
// exist and a's has a sector that b's also has.
bool SidesShareSector(const LineDef* a, int sideA, const LineDef* b, int sideB);

// Line mode "T": one selected line with a sector on one side only gets it on
// both and becomes two-sided with "-" textures; two lines with a sector in
// common are each split at the midpoint and joined by a new two-sided
// trigger line (type 1, the first unused tag) with both sides on it, which
// becomes the only selected line. A box without a selection or a common
// sector; the error tone, nothing changed, when a midpoint would make a
// zero-length half or line, or the store has no room.
void CreateTripwire();

// Line mode "O": asks ascending or descending, then gives the selected lines'
// numbers to their contents in selection order (the first selected gets the
// smallest, or the largest, of the numbers). A box with fewer than two.
void OrderSelectedLineNumbers();

// Thing mode keys with a selection, compared in upper case: "Z" turns every
// selected thing 45 degrees clockwise, "X" counter-clockwise (NewThingAngle
// := the last one's angle); "C" and "V" step the first selected thing's type
// down or up, wrapping within 1 ... ThingTypeCount, and give it to all of
// them and to NewThingType (nothing with an empty table). Other keys do nothing.
void RotateOrRetypeSelectedThings(const std::string& key);

// Thing mode "N": the next thing after the first selected one (wrapping round
// the list) with its type, and shown by the filter, becomes the only
// selected thing and the view centres on it. A click tone without a selection.
void SelectNextThingOfSameType();

// Sector mode SHIFT and the arrow keys: every selected sector's floor gets
// 8 * floorSteps and its ceiling 8 * ceilingSteps (each -1, 0 or 1); the
// panel's ceiling and floor fields follow the first. The error tone, nothing
// changed, when a height would leave the 16-bit range.
void NudgeSelectedSectorHeights(int floorSteps, int ceilingSteps);

// Sector mode "B", "F" and the Scale menu: the light, floor or ceiling height
// of the selected sectors between the first and the last is spread evenly
// (rounded, a half to the even neighbour) in selection order; a box reports
// it, or asks for at least three sectors.
void ScaleSectorBrightness();
void ScaleSectorFloorHeights();
void ScaleSectorCeilingHeights();

#endif
