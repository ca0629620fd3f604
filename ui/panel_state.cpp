/*
 * Holds the info panel's control table, including unused place 0, and resets it with the current
 * type selections.
 */
#include "ui/panel_state.h"

PanelControl PanelControls[PanelControlCapacity + 1] = {};
int CurrentLineTypeIndex = 1;
int CurrentThingTypeIndex = 1;
std::string CurrentSectorTypeText;

void InitPanelState() {
    for (PanelControl& control : PanelControls) {
        control = PanelControl{};
    }
    CurrentLineTypeIndex = 1;
    CurrentThingTypeIndex = 1;
    CurrentSectorTypeText.clear();
}
