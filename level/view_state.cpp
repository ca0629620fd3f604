/*
 * Defines the shared globals for view, grid, snap and place marks, with the checks that keep grid
 * sizes and zoom steps valid. InitViewState puts them all back to start values and derives Zoom
 * from ZoomInFactor and ZoomSteps, in that order.
 */
#include "level/view_state.h"

#include <algorithm>
#include <cmath>

int16_t ViewCenterX = 0;
int16_t ViewCenterY = 0;
double Zoom = 1.0;
int16_t ZoomSteps = 0;
double ZoomInFactor = 1.25;
double ZoomOutFactor = 0.8;
bool UseGrid = true;
bool UseSnap = true;
uint8_t GridSize = 64;
uint8_t SnapSize = 8;
bool ShowPlaceMarks = true;
bool ShowSideMarks = true;
PlaceMark PlaceMarks[PlaceMarkCount] = {};

void InitViewState() {
    ViewCenterX = 0;
    ViewCenterY = 0;
    ZoomInFactor = 1.25;
    ZoomOutFactor = 1.0 / ZoomInFactor;
    ZoomSteps = -8;
    // 1.25 to the power of -8 is about 0.168, so the view starts zoomed out.
    Zoom = std::pow(ZoomInFactor, ZoomSteps);
    UseGrid = true;
    UseSnap = true;
    GridSize = 64;
    SnapSize = 8;
    ShowPlaceMarks = true;
    ShowSideMarks = true;
    for (PlaceMark& mark : PlaceMarks) {
        mark = PlaceMark{};
    }
}

bool IsGridSize(int32_t size) {
    return size == 8 || size == 16 || size == 32 || size == 64 || size == 128;
}

int16_t ClampZoomSteps(int32_t steps) {
    double factor = ZoomInFactor;
    if (!(factor > 1.0)) {
        return 0; // no usable step: scale 1.0 is the only safe one
    }
    // Small tolerance so a limit hit exactly (such as 2 ^ 3 = 8) stays allowed.
    int32_t most = int32_t(std::floor(std::log(ZoomMax) / std::log(factor) + 1e-9));
    int32_t least = int32_t(std::ceil(std::log(ZoomMin) / std::log(factor) - 1e-9));
    // A factor barely above 1 can give limits beyond 16 bits; cutting them here keeps the casts
    // below from changing the value.
    most = std::min<int32_t>(most, 32767);
    least = std::max<int32_t>(least, -32768);
    if (steps > most) {
        return int16_t(most);
    }
    if (steps < least) {
        return int16_t(least);
    }
    return int16_t(steps);
}
