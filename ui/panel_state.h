// The info panel's controls and the types its display-only fields show, as
// far as the toolkit's controls read them: a radio button's group names
// other places of PanelControls, and the 'J', 'K' and 'L' fields show the
// current sector type, thing type and line type. The editor's info panel
// lays them out and fills them; they live down here because the controls
// read them.
#ifndef KALDO_UI_PANEL_STATE_H
#define KALDO_UI_PANEL_STATE_H

#include "ui/panel_control.h"

#include <string>

constexpr int PanelControlCapacity = 25; // places 1-25 of PanelControls

// panel_state: 1-25 the current edit mode's layout; entries it does not use
// keep what they held; [0] unused.
extern PanelControl PanelControls[PanelControlCapacity + 1];
extern int CurrentLineTypeIndex;          // panel_state: LineTypeTable index the 'L' field shows;
                                          // 1 at start; out of range shows nothing
extern int CurrentThingTypeIndex;         // panel_state: ThingTypeTable index the 'K' field shows;
                                          // 1 at start; out of range shows nothing
extern std::string CurrentSectorTypeText; // panel_state: the description the 'J' field shows

// Program start and tests: every control cleared, both indexes 1, the text empty.
void InitPanelState();

#endif
