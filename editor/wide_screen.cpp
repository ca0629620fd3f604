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
    uint16_t mouseX = 0;
    uint16_t mouseY = 0;
    MousePosition(mouseX, mouseY);
    int16_t mapX = 0;
    int16_t mapY = 0;
    ScreenToMap(mouseX, mouseY, mapX, mapY);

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
