// Dragging the selection with the left button held: the four drags of the
// edit modes (vertices, lines, sectors, things) share one loop that selects
// the clicked object when it was not selected, moves the moved set by the
// mouse's snapped offsets, the arrow keys (one unit) and, for vertices and
// things, the SPACE snap, drawing the moved set in XOR so that a second
// drawing removes it, and redraws the map once the button is let go. A
// click without movement leaves the clicked object the only one selected;
// ESC ends the drag with every moved record back where it stood and the
// selection as it was then.
// No step moves any coordinate to +-30000 or beyond: such a step is refused
// on its axis, for the whole set, with the error tone.
//
// Also the small XOR shapes the drag and paste previews share.
#ifndef KALDO_EDITOR_DRAGGING_H
#define KALDO_EDITOR_DRAGGING_H

#include "level/level_store.h"

#include <cstdint>

// The drags: HoverObject is the clicked object (never nullptr) and EditMode
// the drag's mode; each returns when no mouse button is held. The main loop
// on "MLeft" over an object in the map window.
void DragVertices();
void DragLines();
void DragSectors();
void DragThings();

// True when a map coordinate may be given to a moved or created object: its
// magnitude is below 30000. Drags and paste.
bool CoordinateAllowed(int32_t value);

// Preview shapes at map points, in the current colour, line style and write
// mode; the caller has entered the map viewport. Nothing for a point off the
// screen range.
// A filled 3x3 square of pixels, each pixel drawn once (so XOR removes it).
void DrawPreviewSquare(int32_t x, int32_t y);
// A segment between two map points.
void DrawPreviewSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The square outline of a thing of the type: half-size the type's radius
// (10 when it is 0 or the index is unknown) times Zoom, rounded.
void DrawThingPreviewSquare(int32_t x, int32_t y, int16_t typeIndex);

#endif
