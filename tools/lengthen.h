// The Lengthen tool: one selected line grows or shrinks along its own
// direction, one chosen end at a time (arrow keys) or both ends at once (plus
// and minus), with the lines attached to its ends following in an XOR
// preview. The level changes only when the user accepts with ENTER or a left
// click; ESC leaves every coordinate as it was.
#ifndef KALDO_TOOLS_LENGTHEN_H
#define KALDO_TOOLS_LENGTHEN_H

#include "level/level_store.h"
#include "level/ptr_list.h"

// A point of the preview in map units, floating point.
struct WorkPoint {
    double x; // map units
    double y; // map units
};

// The line-mode command on Selection: refuses with a box unless exactly one
// line is selected; else collects the lines attached to its ends (the line
// itself included, in list order) and runs LengthenLoop. Key "L", Object menu.
void LengthenLine();
// The interactive tool on the line from start to end with its attached lines
// (LineDef records); runs until ENTER, a left click (accept, level marked
// modified) or ESC (cancel). The map is redrawn afterwards.
void LengthenLoop(Vertex* start, Vertex* end, PtrList& attached);
// The point at distance length + step from fixed toward moving, where length
// is the tool's current length; false (out unchanged) when length +
// multiplier * step would be 0 or less or 1024 or more. The tool's moves.
bool MoveEndPoint(const WorkPoint& fixed, const WorkPoint& moving, double length, double step,
                  double multiplier, WorkPoint& out);

#endif
