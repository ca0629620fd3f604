// Corridors and doors between two rooms: the strip cut into one or two
// selected one-sided walls (openings, the pieces beyond them and which side
// faces the other opening), and the two line-mode commands that fill it with
// a corridor sector or with a door recess, a door sector and a second recess.
// The strip routines are shared with the stairs tool.
#ifndef KALDO_TOOLS_CORRIDOR_DOOR_H
#define KALDO_TOOLS_CORRIDOR_DOOR_H

#include <cstdint>

struct LineDef;

// Cuts the strip between `first` and `second` (nullptr for one wall). With
// `centred`, a centred opening of `width` is cut out of each wall as a new
// line (tail1, tail2 the pieces beyond it, the walls shortened to end where
// their openings start); else the whole walls are the openings. side1 is the
// side (1 right, 2 left) of opening1 on which opening2 lies, side2 the side
// of opening2 facing opening1 (not set for one wall); opening2 is nullptr for
// one wall. Corridor, door and stairs tools; always returns true.
bool BuildSectorStrip(LineDef* first, LineDef* second, bool centred, LineDef*& opening1,
                      LineDef*& opening2, LineDef*& tail1, LineDef*& tail2, int& side1, int& side2,
                      int16_t& width);
// Undoes a centred cut of `line`: its end vertex is the tail's end again, the
// opening's vertices, the opening and the tail are deleted. Corridor, door
// and stairs tools, for a strip they refuse.
void ReleaseStripLines(LineDef* line, LineDef* opening, LineDef* tail);

// Fill a checked strip: a corridor sector with walls of the first room, or
// the door recesses, door sector, door faces and track jambs. side1 is not
// used. The commands below call them.
void BuildCorridor(LineDef* opening1, LineDef* opening2, int side1, int side2, int16_t width);
void BuildDoor(LineDef* opening1, LineDef* opening2, int side1, int side2, int16_t width);

// The line-mode commands on the first one or two entries of Selection; every
// refusal is a message box and leaves the level as it was. On success the
// selection is emptied, the level marked modified and the map redrawn.
// Main loop keys and the Tools menu.
void AutoCorridor();
void AutoDoor();

#endif
