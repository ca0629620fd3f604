/*
 * Switches the layout before anything is drawn, so that the panel and the map are both drawn for
 * the new window, and lays the panel out before filling it.
 */
#include "editor/wide_screen.h"

#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/screen_layout.h"
#include "ui/graph_screen.h"
#include "ui/mouse_unit.h"

#include <cstdint>

void TogglePanel() {
    HideMouse();
    int16_t mapX = 0;
    int16_t mapY = 0;
    MouseMapPoint(false, mapX, mapY);

    bool showing = PanelHidden;
    SetPanelHidden(!showing);
    if (showing) {
        LayoutModePanel(EditMode);
        FillPanel();
        ShowChangeMarks(true);
    }

    RedrawMap(EditMode);
    HideMouse();
    HighlightSelection(EditMode);
    ShowCursorCoords(mapX, mapY);
    ShowMouse();
}
