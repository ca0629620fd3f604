#include "editor/map_view.h"

#include "editor/menu_ids.h"
#include "editor/screen_layout.h"
#include "level/level_store.h"
#include "level/view_state.h"
#include "ui/menus.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <algorithm>
#include <cmath>

GraphViewport MapViewportSave = {0, 0, 639, 479, true};

void InitMapView() {
    MapViewportSave = GraphViewport{0, 0, 639, 479, true};
}

[[gnu::noinline]] double NearestEvenFar(double value) {
    return std::nearbyint(value);
}

// Rounds to the nearest integer, a half to the even neighbour, and holds the
// result to the view's coordinate range.
static int32_t RoundHeld(double value) {
    bool inside = true;
    return MapToScreenView::Held(std::nearbyint(value), inside);
}

void ScreenToMap(int sx, int sy, int16_t& x, int16_t& y) {
    double dx = double(sx - int(MapAreaRect.x1) - int(MapAreaHalfWidth)) / Zoom;
    double dy = double(sy - int(MapAreaRect.y1) - int(MapAreaHalfHeight)) / Zoom;
    // The centre is added before the clamp, so the clamp sees the true value.
    x = int16_t(RoundHeld(double(ViewCenterX) + std::nearbyint(dx)));
    y = int16_t(RoundHeld(double(ViewCenterY) - std::nearbyint(dy)));
}

void ScreenToMapSnapped(int sx, int sy, int16_t& x, int16_t& y) {
    ScreenToMap(sx, sy, x, y);
    SnapPoint(x, y);
}

// The nearest multiple of size, an exact half going toward zero.
static int16_t SnapCoordinate(int16_t value, int size) {
    int half = size / 2 - 1;
    if (value < 0) {
        half = -half;
    }
    return int16_t(size * ((int(value) + half) / size));
}

void SnapPoint(int16_t& x, int16_t& y) {
    if (!UseSnap || SnapSize == 0) {
        return;
    }
    x = SnapCoordinate(x, SnapSize);
    y = SnapCoordinate(y, SnapSize);
}

MapToScreenView::MapToScreenView()
    : zoom_(Zoom), centerX_(ViewCenterX), centerY_(ViewCenterY), halfWidth_(MapAreaHalfWidth),
      halfHeight_(MapAreaHalfHeight) {}

bool MapToScreen(int x, int y, int& sx, int& sy) {
    return MapToScreenView().Convert(x, y, sx, sy);
}

void MapNearView(int margin, double& minX, double& minY, double& maxX, double& maxY) {
    // Pixels of the viewport run from 0 to its width - 1; a map point's pixel
    // is its offset from the centre times Zoom, rounded, plus the half size.
    double width = double(MapAreaRect.x2) - double(MapAreaRect.x1);
    double height = double(MapAreaRect.y2) - double(MapAreaRect.y1);
    double reach = margin + 1.0;
    minX = ViewCenterX + (-reach - MapAreaHalfWidth) / Zoom;
    maxX = ViewCenterX + (width + reach - MapAreaHalfWidth) / Zoom;
    minY = ViewCenterY - (height + reach - MapAreaHalfHeight) / Zoom;
    maxY = ViewCenterY + (reach + MapAreaHalfHeight) / Zoom;
}

void EnterMapViewport() {
    MapViewportSave = GetGraphViewport();
    SetGraphViewport(MapAreaRect.x1 + 1, MapAreaRect.y1 + 1, MapAreaRect.x2 - 1, MapAreaRect.y2 - 1,
                     true);
}

void LeaveMapViewport() {
    SetGraphViewport(MapViewportSave.x1, MapViewportSave.y1, MapViewportSave.x2, MapViewportSave.y2,
                     MapViewportSave.clip);
}

// The box of all vertices; false (box untouched) for a level without any.
static bool VertexBounds(int& minX, int& minY, int& maxX, int& maxY) {
    const Vertex* vertex = LevelData.VertexHead;
    if (vertex == nullptr) {
        return false;
    }
    minX = maxX = vertex->x;
    minY = maxY = vertex->y;
    for (; vertex != nullptr; vertex = vertex->next) {
        minX = std::min<int>(minX, vertex->x);
        maxX = std::max<int>(maxX, vertex->x);
        minY = std::min<int>(minY, vertex->y);
        maxY = std::max<int>(maxY, vertex->y);
    }
    return true;
}

void CenterOnMap() {
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;
    VertexBounds(minX, minY, maxX, maxY);
    ViewCenterX = int16_t((minX + maxX) / 2);
    ViewCenterY = int16_t((minY + maxY) / 2);
}

void ZoomToMap() {
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;
    VertexBounds(minX, minY, maxX, maxY);
    ZoomToBox(int16_t(minX), int16_t(minY), int16_t(maxX), int16_t(maxY));
}

static void StepIn() {
    Zoom = Zoom * ZoomInFactor;
    ZoomSteps = int16_t(ZoomSteps + 1);
}

static void StepOut() {
    Zoom = Zoom * ZoomOutFactor;
    ZoomSteps = int16_t(ZoomSteps - 1);
}

void ZoomToBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    ViewCenterX = int16_t((int32_t(x1) + int32_t(x2)) / 2);
    ViewCenterY = int16_t((int32_t(y1) + int32_t(y2)) / 2);
    // With the view centred on the box its lower left corner is inside the
    // window exactly when the whole box is.
    int sx = 0;
    int sy = 0;
    int height = MapAreaHeight;
    MapToScreen(x1, y1, sx, sy);
    if (sx > 0 && sy < height) {
        while (Zoom < ZoomMax && sx > 0 && sy < height) {
            StepIn();
            MapToScreen(x1, y1, sx, sy);
        }
        // Back to the last step that fitted (or the one below the limit).
        StepOut();
    } else {
        while (Zoom > ZoomMin && (sx < 0 || sy > height)) {
            StepOut();
            MapToScreen(x1, y1, sx, sy);
        }
    }
}

void SetZoomLevel(int16_t n) {
    Zoom = 1.0;
    ZoomSteps = n;
    int count = n < 0 ? -int(n) : int(n);
    for (int i = 0; i < count; i++) {
        Zoom = Zoom * (n > 0 ? ZoomInFactor : ZoomOutFactor);
    }
}

void ZoomIn() {
    if (Zoom < ZoomMax) {
        StepIn();
    }
}

void ZoomOut() {
    if (Zoom > ZoomMin) {
        StepOut();
    }
}

// Halves or doubles a grid or snap size within 8..128, then shows the sizes.
static void StepSize(uint8_t& size, bool doubling) {
    if (doubling && size < 128) {
        size = uint8_t(size * 2);
    } else if (!doubling && size > 8) {
        size = uint8_t(size / 2);
    }
    RefreshGridSnapStatus();
}

void HalveGridSize() {
    StepSize(GridSize, false);
}

void DoubleGridSize() {
    StepSize(GridSize, true);
}

void HalveSnapSize() {
    StepSize(SnapSize, false);
}

void DoubleSnapSize() {
    StepSize(SnapSize, true);
}

void CheckGridAndSnapItems() {
    SetMenuItemChecked(MenuIds.gridMenu, MenuIds.useGrid, UseGrid);
    SetMenuItemChecked(MenuIds.gridMenu, MenuIds.useSnap, UseSnap);
}

void ToggleGrid() {
    UseGrid = !UseGrid;
    CheckGridAndSnapItems();
    RefreshGridSnapStatus();
}

void ToggleSnap() {
    UseSnap = !UseSnap;
    CheckGridAndSnapItems();
    RefreshGridSnapStatus();
}

void ToggleShowPlaceMarks() {
    ShowPlaceMarks = !ShowPlaceMarks;
}

void ToggleShowSideMarks() {
    ShowSideMarks = !ShowSideMarks;
}

void StorePlaceMark(int k) {
    if (k < 0 || k >= PlaceMarkCount) {
        return;
    }
    PlaceMark& mark = PlaceMarks[k];
    bool sameView = mark.set && mark.x == ViewCenterX && mark.y == ViewCenterY &&
                    mark.zoomSteps == ZoomSteps && mark.gridSize == GridSize &&
                    mark.snapSize == SnapSize;
    if (sameView) {
        mark.set = false;
        return;
    }
    mark.x = ViewCenterX;
    mark.y = ViewCenterY;
    mark.zoomSteps = ZoomSteps;
    mark.gridSize = GridSize;
    mark.snapSize = SnapSize;
    mark.set = true;
}

void RecallPlaceMark(int k) {
    if (k < 0 || k >= PlaceMarkCount || !PlaceMarks[k].set) {
        return;
    }
    const PlaceMark& mark = PlaceMarks[k];
    ViewCenterX = mark.x;
    ViewCenterY = mark.y;
    SetZoomLevel(mark.zoomSteps);
    // The view file checks the sizes it reads; a mark set here holds the view's own.
    GridSize = uint8_t(mark.gridSize);
    SnapSize = uint8_t(mark.snapSize);
}

void MouseMapPoint(bool snapped, int16_t& x, int16_t& y) {
    uint16_t mx = 0;
    uint16_t my = 0;
    MousePosition(mx, my);
    if (snapped) {
        ScreenToMapSnapped(mx, my, x, y);
    } else {
        ScreenToMap(mx, my, x, y);
    }
}
