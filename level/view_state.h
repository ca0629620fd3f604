// The map view's shared state: centre, zoom, grid and snap, the View menu's
// marks and the ten place marks. The map view drives it; KALDO.CFG, the view
// file and the place-mark commands read and fill it, so it lives down here
// where the settings readers can reach it.
#ifndef KALDO_LEVEL_VIEW_STATE_H
#define KALDO_LEVEL_VIEW_STATE_H

#include <cstdint>

// A stored view, recalled by its slot.
struct PlaceMark {
    int16_t x;         // view centre, map units
    int16_t y;         // view centre, map units
    uint16_t gridSize; // 8, 16, 32, 64 or 128 when set
    uint16_t snapSize; // 8, 16, 32, 64 or 128 when set
    int16_t zoomSteps; // zoom steps from scale 1.0, within ZoomStepsMin..ZoomStepsMax
    bool set;          // true when the slot is in use
};

constexpr int PlaceMarkCount = 10; // slots 0..9

// Zoom limits of the view (pixels per map unit).
constexpr double ZoomMin = 0.04;
constexpr double ZoomMax = 8.0;

extern int16_t ViewCenterX;  // map x at the centre of the map window
extern int16_t ViewCenterY;  // map y at the centre of the map window
extern double Zoom;          // pixels per map unit; ZoomInFactor ^ ZoomSteps
extern int16_t ZoomSteps;    // signed zoom steps from scale 1.0
extern double ZoomInFactor;  // scale of one zoom step in; > 1 (KALDO.CFG)
extern double ZoomOutFactor; // 1 / ZoomInFactor
extern bool UseGrid;         // grid drawn
extern bool UseSnap;         // points snap to SnapSize
extern uint8_t GridSize;     // 8, 16, 32, 64 or 128
extern uint8_t SnapSize;     // 8, 16, 32, 64 or 128
extern bool ShowPlaceMarks;  // View menu: place marks drawn
extern bool ShowSideMarks;   // View menu: side marks drawn
extern PlaceMark PlaceMarks[PlaceMarkCount];

// Defaults for a 640x480 screen before any setting is read: centre (0, 0),
// zoom ratio 5/4 at -8 steps, grid 64 and snap 8 both on, marks shown, no
// place marks. Start-up and tests.
void InitViewState();

// True for the grid and snap sizes the view allows: 8, 16, 32, 64, 128.
bool IsGridSize(int32_t size);

// The zoom step count held to the range that keeps ZoomInFactor ^ steps within
// ZoomMin..ZoomMax. The view file and place marks pass stored counts through it.
int16_t ClampZoomSteps(int32_t steps);

#endif
