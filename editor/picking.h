// Picking: which object of the edit mode a map point means. There is no pick
// radius: the nearest vertex, the line whose midpoint is nearest, the nearest
// thing the filter shows, or the sector on the point's side of that line, at
// any distance. Also keeps sector mode's line selection (Selection) in step
// with the selected sectors (SectorSelection).
#ifndef KALDO_EDITOR_PICKING_H
#define KALDO_EDITOR_PICKING_H

#include "level/level_store.h"

#include <cstdint>
#include <vector>

// picking: the record under the mouse in the map window, highlighted;
// nullptr when none (cleared by every RedrawMap, restored by the main loop).
extern void* HoverObject;

// Start-up and tests: HoverObject nullptr.
void InitPicking();

// By mode letter: 'V' NearestVertex, 'L' NearestLine, 'T' NearestThing,
// 'S' SectorAt; nullptr for another letter or when there is nothing.
void* NearestObject(char mode, int16_t x, int16_t y);
// The nearest vertex; the first in list order on a tie; nullptr without vertices.
Vertex* NearestVertex(int16_t x, int16_t y);
// The line whose midpoint is nearest; nullptr without lines.
LineDef* NearestLine(int16_t x, int16_t y);
// The nearest thing the filter shows; nullptr when none is shown.
Thing* NearestThing(int16_t x, int16_t y);
// The sector of the side of NearestLine the point lies on (a point on the
// line counts as its right side); a one-sided line gives its one side.
// nullptr without sectors or lines, or when that side has no sector.
Sector* SectorAt(int16_t x, int16_t y);
// Appends to Selection every line with a side in the sector not in it yet.
void SelectLinesOfSector(const Sector* sector);
// Rebuilds Selection (nodes freed) from SectorSelection, lines in list order.
void SelectLinesOfSelectedSectors();
// Removes the sector from SectorSelection and from Selection the lines that
// no other selected sector holds.
void DeselectSector(Sector* sector);
// True when the side is absent, has no sector, or its sector is marked in
// `selected` (ObjectListNumberMarks of SectorSelection, built once per command).
bool SideSectorGone(const SideDef* side, const std::vector<uint8_t>& selected);

#endif
