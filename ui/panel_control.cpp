/*
 * Stores where a control's change mark sits and tests points against the control or its mark,
 * using the mouse unit's inclusive edge checks.
 */
#include "ui/panel_control.h"

void SetChangeMarkPosition(PanelControl& control, int16_t x, int16_t y) {
    control.MarkX = x;
    control.MarkY = y;
}

bool ControlHit(ScreenPoint point, const PanelControl& control) {
    return PointInRect(point, control.Bounds);
}

bool ChangeMarkHit(ScreenPoint point, const PanelControl& control) {
    return PointInBounds(point, uint16_t(control.MarkX), uint16_t(control.MarkY),
                         uint16_t(control.MarkX + 9), uint16_t(control.MarkY + 9));
}
