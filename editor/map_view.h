// The map view: the map point at the centre of the map window and the scale,
// the conversions between map points and screen pixels, snapping, the
// viewport that clips map drawing to the window, centring and zooming, the
// grid and snap sizes and the ten place marks. The state itself lives in
// level/view_state (the view file and KALDO.CFG fill it); the layout values
// come from editor/screen_layout.
//
// Conversions round to the nearest integer, a half to the even neighbour,
// and every map coordinate produced lies in -30000..30000.
#ifndef KALDO_EDITOR_MAP_VIEW_H
#define KALDO_EDITOR_MAP_VIEW_H

#include "platform/graphics.h"

#include <cmath>
#include <cstdint>

constexpr int32_t MapCoordLimit = 30000; // produced map and screen coordinates stay within +-this

// std::nearbyint of a value beyond 2^51 in size, an infinity or NaN.
double NearestEvenFar(double value);

// std::nearbyint without the library call, for the conversions of every
// point a redraw makes: below 2^51 in size, adding and taking away 1.5 * 2^52
// rounds in the rounding mode as nearbyint does (a double's step is one
// there); the rest goes to the library.
inline double NearestEven(double value) {
    constexpr double Shift = 0x1.8p52;
    if (std::fabs(value) < 0x1p51) [[likely]] {
        return (value + Shift) - Shift;
    }
    return NearestEvenFar(value);
}

extern GraphViewport MapViewportSave; // map_view: the viewport in force before
                                      // EnterMapViewport; the whole screen at start

// Program start and tests: MapViewportSave the whole 640x480 screen.
void InitMapView();

// The map point under screen pixel (sx, sy), measured from MapAreaRect's
// corner; no snapping; each coordinate clamped to -30000..30000.
void ScreenToMap(int sx, int sy, int16_t& x, int16_t& y);
// ScreenToMap, then SnapPoint.
void ScreenToMapSnapped(int sx, int sy, int16_t& x, int16_t& y);
// The map point under the mouse, snapped (ScreenToMapSnapped) or not
// (ScreenToMap): drags, toggling, paste, the wide screen and redraws at the mouse.
void MouseMapPoint(bool snapped, int16_t& x, int16_t& y);
// Each coordinate to the nearest multiple of SnapSize (a half toward zero)
// while UseSnap is on; unchanged otherwise.
void SnapPoint(int16_t& x, int16_t& y);
// The pixel of map point (x, y) relative to the map viewport's origin
// (MapAreaRect's corner + 1). False when it lies outside -30000..30000, with
// the outputs clamped to that range; callers that draw then skip the point.
bool MapToScreen(int x, int y, int& sx, int& sy);

// MapToScreen with the view read once, for the many points a redraw converts
// in a row (MapToScreen itself is one of these); valid while the view stays.
class MapToScreenView {
  public:
    MapToScreenView();

    bool Convert(int x, int y, int& sx, int& sy) const {
        // Whole numbers plus the half sizes stay whole: no second rounding.
        double px = NearestEven(double(x - centerX_) * zoom_) + halfWidth_;
        double py = NearestEven(double(centerY_ - y) * zoom_) + halfHeight_;
        bool inside = true;
        sx = Held(px, inside);
        sy = Held(py, inside);
        return inside;
    }

    // A whole number held to the view's coordinate range; `inside` false
    // when it had to be.
    static int Held(double value, bool& inside) {
        if (value < -MapCoordLimit) {
            inside = false;
            return -MapCoordLimit;
        }
        if (value > MapCoordLimit) {
            inside = false;
            return MapCoordLimit;
        }
        return int(value);
    }

  private:
    double zoom_;
    int centerX_, centerY_;
    double halfWidth_, halfHeight_;
};

// The map box outside which every point lies more than margin pixels off
// the map viewport (MapAreaRect's inside) in the current view, in map
// units: drawing that stays within margin pixels of its points can be
// skipped when all of them lie outside on one side.
void MapNearView(int margin, double& minX, double& minY, double& maxX, double& maxY);

// Map drawing happens between the two: the viewport becomes the inside of
// the map window (its edge left alone), clipped; Leave puts the old one back.
// They do not nest.
void EnterMapViewport();
void LeaveMapViewport();

// View commands; none redraws the map (the caller does).
// The centre of all vertices ((0, 0) without any); the zoom stays.
void CenterOnMap();
// ZoomToBox on the box of all vertices ((0, 0)-(0, 0) without any).
void ZoomToMap();
// Centres on the box (x1, y1 its minimum corner) and takes the largest zoom
// step below 8.0 at which that corner is inside the window.
void ZoomToBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Zoom := ZoomInFactor ^ n (ZoomOutFactor for n < 0), ZoomSteps := n; no limit.
void SetZoomLevel(int16_t n);
// One step in while Zoom < 8.0, out while Zoom > 0.04; otherwise nothing.
void ZoomIn();
void ZoomOut();

// Grid and snap (keys , . [ ] G H and the Grid menu; the polygon tool). Each
// ends by redrawing the info bar's grid box with the mouse hidden. The
// size routines change nothing at their limits (8 and 128).
void HalveGridSize();
void DoubleGridSize();
void HalveSnapSize();
void DoubleSnapSize();
void ToggleGrid();
void ToggleSnap();
// The Grid menu's "Use Grid" and "Use Snap" check marks from UseGrid and
// UseSnap. The two toggles, and UpdateGridMenuChecks wherever a view file,
// a new level or a restart may have changed them.
void CheckGridAndSnapItems();
// The View menu's two marks flags.
void ToggleShowPlaceMarks();
void ToggleShowSideMarks();

// Place marks, k 0..9 (others are ignored). Store sets mark k to the current
// view, or clears it when it already holds exactly this view; Recall takes
// the view, zoom steps and sizes of a mark in use and does nothing otherwise.
void StorePlaceMark(int k);
void RecallPlaceMark(int k);

#endif
