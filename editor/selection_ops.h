// The editing commands that work on the current selection of an edit mode:
// splitting, joining and flipping lines, joining vertices and sectors,
// taking sectors off lines, tripwires, line renumbering, turning and
// retyping things, stepping to the next thing of a type, and raising,
// lowering and evenly spreading sector heights and light. The main loop's
// keys and the Object menu start them; the mode and selection-size
// conditions are theirs. Two of them are building blocks of other units:
// SplitLineAtMidpoint (sector definition's crossing cut, the level checker's
// long-line fix) and the selection order of ChainSelectedLines.
#ifndef KALDO_EDITOR_SELECTION_OPS_H
#define KALDO_EDITOR_SELECTION_OPS_H

#include "level/level_store.h"

#include <string>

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

#endif
