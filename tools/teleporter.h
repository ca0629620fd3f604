// The teleporter tool: a dialog chooses a source pad, a destination pad or
// both, four options and the trigger tag; each pad is then placed with the
// mouse inside an existing sector. A pad is a 64 x 64 sector floored and
// ceiled with "GATE1" inside four two-sided lines: the source's lines carry
// the teleport special with the trigger as tag, the destination's sector the
// trigger and a teleport-destination thing. "Two-way" makes the pair work
// backwards through a second, fresh tag.
#ifndef KALDO_TOOLS_TELEPORTER_H
#define KALDO_TOOLS_TELEPORTER_H

#include <cstdint>
#include <string>

struct Sector;

// The dialog "Create Teleporter"; OK or ENTER with a pad chosen runs
// BuildTeleporter, ESC or Cancel builds nothing. The map is redrawn at the
// end. Tools menu "Prefab" > "Teleporter" and the main loop's teleporter key.
void TeleporterDialog();
// Places and builds the chosen pads with the given trigger (1 .. 32767).
// ESC while the source is placed builds nothing; ESC while the destination
// is placed takes the source pad of this run back too, so the level is as
// it was. The snap settings are kept; the level is marked modified when a
// pad was built; the map and the selection highlight are redrawn. Refused
// with the error tone (nothing built) when the level has no room for the
// pads' records.
void BuildTeleporter(bool source, bool destination, int16_t trigger, bool twoWay, bool alignFloor,
                     bool indentPad, bool bright);
// Interactive placement of one pad, the map redrawn with the hint as its
// prompt (again after panning and zooming): returns the
// sector holding the pad's centre, and its corner (the smallest x and y) in
// px, py; nullptr after ESC. A click outside every sector shows the
// "Placement Error" box, one that would put a corner past +-30000 gives the
// error tone; placement goes on after both. BuildTeleporter.
Sector* PlaceTeleportPad(const std::string& hint, bool alignFloor, int16_t& px, int16_t& py);

#endif
