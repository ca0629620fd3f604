// Drawing the level into the map window: the grid, the place-mark digits,
// the lines (dotted when two-sided, with a tick toward the front side in line
// mode), the vertices, the things, the hint and the novice instructions, each
// edit mode in its own KALDO.CFG colours; the selection highlight and its
// removal, and the XOR highlight of the object under the mouse. Nothing is
// queued or cached: every command that changes what is shown calls RedrawMap
// and HighlightSelection itself.
//
// The list routines enter and leave the map viewport themselves;
// PlotMapPoint, DrawVertexBox, DrawLineDef and DrawThing expect the caller to
// have entered it, and the last two draw in the caller's colour, line style
// and write mode.
#ifndef KALDO_EDITOR_MAP_DRAWING_H
#define KALDO_EDITOR_MAP_DRAWING_H

#include "level/level_store.h"

#include <cstdint>
#include <string>

// The map colour of thing categories 1..6: 9, 12, 7, 13, 6, 10; [0] unused.
extern const uint8_t ThingCategoryColours[7];
// The screen step (y down) of a thing's direction line by angle div 45.
extern const int8_t ThingDirectionSteps[8][2];
extern std::string MapHint;    // map_drawing: the tool's title over the map's lower left; "" none
extern bool MapOverlayVisible; // map_drawing: the novice instructions may be drawn; on at start

// Start-up and tests: MapHint empty, MapOverlayVisible on.
void InitMapDrawing();

// The whole map window by mode letter: 'V', 'L' (and 'R'), 'S', 'T' the edit
// modes, 'Q' and 'W' lines only while panning, any other the grid alone.
// Hides and shows the mouse; clears HoverObject.
void RedrawMap(char mode);
// RedrawMap of EditMode and HighlightSelection, the mouse hidden around
// them: what every command that changed the map or the view draws after it.
void RedrawMapAndSelection();
// RedrawMapAndSelection after the view moved, and the snapped map point
// under the mouse in the coordinates box: the zoom, centring and scroll keys.
void RedrawViewAtMouse();
// Clears the inside of the map window to the background.
void ClearMapArea();
// The grid dots (none when a grid step is under 8 pixels) and the origin.
void DrawGrid();
// The digits of the place marks in use, dark grey.
void DrawPlaceMarks();
// MapHint in white, small font, over the map window's lower left corner.
void DrawMapHint();
// Every vertex as a 3x3 box, or as one pixel, in colour.
void DrawVertexBoxes(uint8_t colour);
void DrawVertexPixels(uint8_t colour);
// Every line in colour, two-sided ones dotted; the style is solid afterwards.
void DrawLineDefs(uint8_t colour);
// Every thing the filter shows, in ThingColour or category colours by
// ThingViewMode; none in view Off.
void DrawThings();
// One pixel at a map point; nothing when it lies out of range.
void PlotMapPoint(int x, int y, uint8_t colour);
// A filled 3x3 box centred on a map point.
void DrawVertexBox(int x, int y, uint8_t colour);
// One line, and its side tick in line mode while ShowSideMarks is on;
// nothing when an end lies beyond the screen range.
void DrawLineDef(const LineDef* line);
// The 4-pixel tick from the middle of the screen segment (x1, y1)-(x2, y2)
// toward the right of travel from map point 1 to map point 2, in the
// caller's colour and mode: the side ticks and the creation modes' lines.
void DrawDirectionTick(int mapX1, int mapY1, int mapX2, int mapY2, int x1, int y1, int x2, int y2);
// One thing: a cross, or a circle with a direction line in view Radius; in
// its category colour when asked and the view is Color or Radius.
void DrawThing(const Thing* thing, bool useCategoryColour);
// The selection in the selection colours: lines (also sector mode's) thick
// in XOR, things and vertex boxes in copy mode. The caller hides the mouse.
void HighlightSelection(char mode);
// Removes it: the XOR lines again, things and vertices in their normal colours.
void UnhighlightSelection(char mode);
// The main loop's hover: the XOR highlight of object and, when it differs
// from previous (or previous is nullptr), its status text. nullptr draws
// nothing, except in sector mode where it clears the status box when previous
// was not nullptr. The caller hides the mouse.
void HighlightHoverObject(char mode, const void* object, const void* previous);
// The same highlight again, which removes it; no text; nothing for nullptr.
// The caller hides the mouse.
void UnhighlightHoverObject(char mode, const void* object);

#endif
