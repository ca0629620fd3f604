#ifndef KALDO_LEVEL_MAP_QUERIES_H
#define KALDO_LEVEL_MAP_QUERIES_H

// Small queries over the level store and the type tables that the editor,
// the tools and the level checker share: numbers and distances, the sides and
// sectors of a line, tags, wall-section heights, name and number lookups, and
// two deletions that clean up what they leave behind. No state of its own.

#include "level/level_store.h"
#include "level/ptr_list.h"

#include <cstdint>
#include <string>
#include <vector>

// Numbers and geometry.
int16_t MaxWord(int16_t a, int16_t b); // the larger of two map numbers
int16_t MinWord(int16_t a, int16_t b); // the smaller of two map numbers
// Euclidean distance between two map points.
double PointDistance(int x1, int y1, int x2, int y2);
// Distance between the line's start and end vertex, rounded to the nearest
// integer. Map coordinates keep it below 92682.
int32_t LineLength(const LineDef* line);
// True when (px, py) lies in the box of the two corners (given in any order),
// edges included.
bool PointInBox(int px, int py, int x1, int y1, int x2, int y2);
// 2 for an odd side number (1, the right side), 1 for an even one.
int OtherSide(int side);

// Sides and sectors of a line.
bool RightSideHasSector(const LineDef* line);    // the line has a right side with a sector
bool LeftSideHasSector(const LineDef* line);     // the line has a left side with a sector
bool LineTwoSidedBySectors(const LineDef* line); // both of the above
// True when no side refers to `sector` (also none that no line holds); false for nullptr.
bool SectorUnused(const Sector* sector);
// Clears `lines`, then appends, in line order, every line whose right or left
// side has `sector`.
void LinesBorderingSector(const Sector* sector, PtrList& lines);
// Clears `lines`, then appends, in line order, every line whose right side
// has `sector` and whose left side is missing or has no sector.
void OuterOneSidedLines(const Sector* sector, PtrList& lines);

// Tags.
bool LineTagInUse(int16_t tag);   // some line has the tag
bool SectorTagInUse(int16_t tag); // some sector has the tag
bool TagInUse(int16_t tag);       // LineTagInUse or SectorTagInUse
// The smallest tag from 1 up that no line and no sector has; 0 only when
// every tag 1 ... 32767 is taken.
int16_t FirstUnusedTag();

// Heights of the visible wall sections of a line, in map units: 0 when either
// side is missing or has no sector, and 0 for a negative difference.
int32_t RightUpperWallHeight(const LineDef* line); // right ceiling - left ceiling
int32_t LeftUpperWallHeight(const LineDef* line);  // left ceiling - right ceiling
int32_t RightLowerWallHeight(const LineDef* line); // left floor - right floor
int32_t LeftLowerWallHeight(const LineDef* line);  // right floor - left floor
// Height of the middle section seen from the right side: 0 without a right
// sector; lower ceiling - higher floor of both sectors when the left side has
// one too; else the right sector's ceiling - floor. May be negative.
int32_t RightMiddleHeight(const LineDef* line);
int32_t LeftMiddleHeight(const LineDef* line); // the same seen from the left side

// Type-table and name lookups (first match from index 1; 0 when none).
int WallTextureIndex(const std::string& name); // TextureTable, exact 8-character compare
int FlatIndex(const std::string& name);        // FlatTable, exact 8-character compare
// ThingTypeTable entry 1 ... ThingTypeCount with that game number, else 0.
// Called by the game switch, the pickers and the info panel.
int FindThingTypeIndex(int16_t number);
// The type index a thing read from a file gets: the loaded entry with that
// game number, else the unknown-type entry that keeps the number (see
// ReserveUnknownThingType); 0 only when every unknown-type entry is in use.
// Called by the WAD reader.
int ThingTypeIndex(int16_t number);
// The name followed by NUL characters up to 8 characters; callers pass at
// most 8.
std::string PadName8(const std::string& name);
// The name up to, not including, its first NUL character.
std::string TrimNameAtNul(const std::string& name);

// Deletions with clean-up. `editMode` is the editor's current edit mode
// ('V', 'L', 'S', 'T', or another letter for none), which tells which
// selection shares its nodes with Selection.
// Unless the edit mode is 'S', takes the sector out of SectorSelection; then
// deletes it. In sector mode the caller keeps SectorSelection right.
void DeleteSectorRecord(Sector* sector, char editMode);
// Deletes the line with its sides (out of SavedLineSelection first, unless in
// line mode), then each sector of its sides that no side refers to any more
// (DeleteSectorRecord).
void DeleteLineAndOrphans(LineDef* line, char editMode);
// The batch form for a selection, the clean-up's passes and the checker's
// fixes: deletes every line of `lines` (nullptr and repeats ignored) with its
// sides, then every sector of those sides that no side refers to any more,
// each taken out of SavedLineSelection (unless in line mode) and
// SectorSelection (unless in sector mode). The level, its numbering and those
// lists come out exactly as DeleteLineAndOrphans on each line in turn would
// leave them, but each kind is renumbered once and the unused sectors are
// found in one walk of the sides: linear in the size of the level.
void DeleteLinesAndOrphans(const std::vector<LineDef*>& lines, char editMode);

#endif
