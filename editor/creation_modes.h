// The creation modes: while CTRL is held over the map, vertex mode adds
// vertices, line mode draws lines from vertex to vertex, thing mode adds
// things and sector mode outlines a sector (sector_definition). Each runs an
// event loop of its own until a "KeyFlags" event shows CTRL released; ESC and
// every other key are ignored meanwhile, the right button pans. Also what the
// line and sector modes share: the GRAB and FREE pick methods, the XOR
// candidate box and rubber band, and the drawing of the lines made.
#ifndef KALDO_EDITOR_CREATION_MODES_H
#define KALDO_EDITOR_CREATION_MODES_H

#include "level/level_store.h"
#include "level/ptr_list.h"

#include <cstdint>
#include <string>

// The candidate of the line and sector modes and what of it is on screen.
struct CreationPick {
    bool grab;         // creation_modes: GRAB (the nearest vertex) or FREE (the snapped point)
    bool outline;      // creation_modes: sector mode's colours, else line mode's
    Vertex* previous;  // creation_modes: where the rubber band starts; nullptr before a click
    Vertex* candidate; // creation_modes: GRAB's nearest vertex; nullptr in FREE or without one
    int16_t x;         // creation_modes: map point of the candidate, within +-30000
    int16_t y;         // creation_modes: map point of the candidate
    bool boxShown;     // creation_modes: the XOR box is drawn at (boxX, boxY)
    int16_t boxX;      // creation_modes: map point the box was drawn at
    int16_t boxY;      // creation_modes: map point the box was drawn at
    bool bandShown; // creation_modes: the XOR band (bandFromX, bandFromY)-(bandX, bandY) is drawn
    int16_t bandFromX;         // creation_modes: map point the band was drawn from
    int16_t bandFromY;         // creation_modes: map point the band was drawn from
    int16_t bandX;             // creation_modes: map point the band was drawn to
    int16_t bandY;             // creation_modes: map point the band was drawn to
    bool storeFull;            // creation_modes: a builder refused (LevelStoreError says why)
    const PtrList* madeLines;  // creation_modes: line mode's lines made so far; may be nullptr
    const PtrList* rightLines; // creation_modes: sector mode's edges with the sector on the right
    const PtrList* leftLines;  // creation_modes: sector mode's edges walked against the line
    const Sector* boundarySector; // creation_modes: "ADD TO"'s first selected sector, or nullptr
};

// The four modes, started by the main loop while CTRL is held in vertex,
// line and thing mode (sector mode: DefineSectorWhileCtrl); each returns
// when CTRL is released. They change the level, Selection, HoverObject and
// LevelModified; the caller sets the cursor and fills the panel after.
void AddVerticesWhileCtrl();
void AddLinesWhileCtrl();
void AddThingsWhileCtrl();

// Entering a creation mode: MapOverlayText saved and replaced by the
// instruction, MapHint set, the map redrawn in mode letter drawMode.
// Leaving: MapHint empty, MapOverlayText restored, the map redrawn with the
// selection. Every creation mode.
void BeginCreationMode(const std::string& instruction, const std::string& hint, char drawMode);
void EndCreationMode();

// The pick state at the start: GRAB when the level has a vertex, else FREE;
// nothing drawn.
void StartCreationPick(CreationPick& pick, bool outline);
// Follows the mouse: the candidate of the method at the mouse, its box and
// band drawn again when it changed (or always with force), the point's
// coordinates shown. "MMove" and after a pan.
void FollowCreationMouse(CreationPick& pick, bool force);
// Takes the box and the band off the screen.
void HideCreationMarks(CreationPick& pick);
// A "KeyFlags" event: true when the mode goes on. SHIFT held switches the
// method (FREE to GRAB only while the level has a vertex); without SHIFT and
// without CTRL the mode ends (false).
bool CreationKeyFlags(CreationPick& pick);
// True when the click would pick the previous vertex again (GRAB: it is the
// nearest; FREE: the snapped point is on it or on its pixel).
bool ClickOnPrevious(const CreationPick& pick);
// The vertex a click takes: GRAB the nearest vertex; FREE the vertex drawn on
// the snapped point's pixel, or a new vertex there (made true), drawn as a
// point in colour. nullptr, with storeFull set, when no vertex could be made.
Vertex* TakeClickedVertex(CreationPick& pick, uint8_t colour, bool& made);
// Waits for a click of the line or sector mode that is not on the previous
// vertex (moves follow, the right button pans, SHIFT switches): true with
// the marks taken off, false once CTRL is released.
bool NextVertexClick(CreationPick& pick);
// The first click of the line mode: true with the first vertex as previous
// (made when FREE made it), false when CTRL was released before any click.
bool PickFirstLineVertex(CreationPick& pick, bool& made);

// Drawing, inside the map viewport handled here; the caller hides the mouse.
// A made line from map point 1 to 2 in white with its tick in tickColour.
void DrawNewLineWithTick(int x1, int y1, int x2, int y2, uint8_t tickColour);
// The XOR rubber band in colour 11 with its tick.
void DrawRubberBandLine(int x1, int y1, int x2, int y2);
// The XOR 7 by 7 box around a map point in VertexOutlineColour.
void ToggleSnapMarker(int x, int y);
// A vertex as a filled 3 by 3 box.
void DrawCreatedPoint(const Vertex* vertex, uint8_t colour);
// A sector outline's edge from a to b in white with a white tick.
void DrawOutlineEdge(const Vertex* a, const Vertex* b);
// After a pan: the lines of the list (LineDef items) drawn again as made.
void RedrawNewLines(const PtrList& lines);
// After a pan: the right-side lines drawn as outline edges start to end, the
// left-side lines end to start.
void RedrawOutline(const PtrList& rightLines, const PtrList& leftLines);
// The lines of Selection on the sector drawn as outline edges into it ("ADD TO").
void DrawSectorBoundaryEdges(const Sector* sector);
// The right button in a line or sector mode: the marks off, the view panned,
// the map and the lines made drawn again, the marks back at the mouse; with
// pushKeyFlags a "KeyFlags" event pushed back so a SHIFT or CTRL change made
// during the pan counts.
void PanDuringCreation(CreationPick& pick, bool pushKeyFlags);
// True when the mouse is over the map window.
bool MouseOverMap();

// The "Level Limit" box with LevelStoreError, for a builder that refused.
void ReportLevelFull();

#endif
