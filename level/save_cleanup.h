// Repairs on the level's lines and sides that keep a level writable and
// playable: sides without a sector, lines without any sector, zero-length
// lines and lines whose only sectored side is the left one, and the
// normalising of one line's sides and flags after a creation tool built it.
// The WAD writer runs them before every save; the level checker runs two of
// them with the editor's report boxes (editor/repair_reports).
//
// Every routine that deletes takes each record it deletes out of Selection,
// SectorSelection and the three parked selections first, so no selection
// ever names a freed record. `editMode` is the editor's current edit mode
// ('V', 'L', 'S', 'T', or 'N' for none): it tells which parked list shares
// its nodes with Selection.
#ifndef KALDO_LEVEL_SAVE_CLEANUP_H
#define KALDO_LEVEL_SAVE_CLEANUP_H

#include <string>

#include "level/level_store.h"
#include "level/ptr_list.h"

// Line flag bits the repairs set and clear.
constexpr uint16_t LineFlagImpassable = 1;
constexpr uint16_t LineFlagTwoSided = 4;

// Takes a record that is about to be deleted out of Selection,
// SectorSelection and the parked selections (the active mode's parked list
// follows Selection). Every deleting routine of the editor and the tools.
void ForgetRecord(void* record, char editMode);
// ForgetRecord of a line and of its two sides.
void ForgetLine(LineDef* line, char editMode);
// DeleteLineAndOrphans with the line, its sides and the sectors that go with
// it taken out of every selection first.
void DeleteLineForgetting(LineDef* line, char editMode);

// Merges the vertices (Vertex items) into the list's first one: a line with
// both ends in the list goes (DeleteLineForgetting), a line with one end in
// it takes the first vertex there, of two moved lines that now join the same
// two vertices the earlier goes, and the other vertices are deleted, each
// taken out of every selection first. An empty list changes nothing. The
// vertex join of the selection operations, the zero-length repair.
void MergeVertices(const PtrList& vertices, char editMode);

// True when exactly one side of the line has a sector; kind is then 1 for
// the right side, 2 for the left, and 0 when both or neither side has one.
bool LineSideKind(const LineDef* line, int& kind);

// Deletes every side that a line holds but that has no sector, and clears
// the line's reference to it. The writer, through CleanBeforeSave.
void DropSectorlessSides();

// Deletes every line neither of whose sides has a sector, with both its
// sides. True when a line went. The writer for a node build, the play command.
bool DeleteSectorlessLines(char editMode);

// Removes the lines of zero length: a line from a vertex to itself goes with
// the sectors only it bordered; two distinct vertices at one place are
// merged into the line's start. True when any went. The writer, the line
// join, and the checker through the editor's report of it.
bool FixZeroLengthLines(char editMode);

// Turns round every line whose only sectored side is the left one. True when
// any was. The play command, and the checker through the editor's report.
bool FixLeftOnlyLines();

// Turns the line round (ends and sides swapped) when its only sectored side
// is the left one: the game needs a one-sided line's side on the right.
// True when it did. FixLeftOnlyLines, and sector definition for its lines.
bool FlipLeftOnlyLine(LineDef* line);

// DropSectorlessSides, then FixZeroLengthLines. The editor's save, before
// every write.
void CleanBeforeSave(char editMode);

// The clean-up before a node build or a play: DeleteSectorlessLines,
// FixLeftOnlyLines, then CleanBeforeSave. True when it removed or changed
// anything. The editor's CleanBeforeGameAndMark, for a node build and a play.
bool CleanBeforeGame(char editMode);

// Normalises one line's side orientation, two-sided and impassable flags and
// middle textures to the sectors its sides have. The creation modes and the
// polygon tool.
void FixLineSides(LineDef* line);

#endif
