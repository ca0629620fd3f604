// Three more pickers of the info panel: the line type of the selected lines
// (eight categories behind tabs), the sector special of the selected sectors
// (one list) and the ceiling or floor flat of the selected sectors (columns of
// twenty-five names, with a picture view of the flat on the 320x200 screen).
// Each writes the highlighted entry into its panel field while the user
// browses; ENTER, a double click or a click outside the window (pushed back)
// accepts, ESC or "Cancel" puts the field back.
#ifndef KALDO_EDITOR_TYPE_PICKERS_H
#define KALDO_EDITOR_TYPE_PICKERS_H

#include "ui/mouse_unit.h"

#include <cstdint>
#include <string>

// The text a line type shows without its code letters: the shipped lists
// write two code letters and a blank before it ("DR Door: ..."). "" for an
// index outside the table.
std::string LineTypeText(int index);

// The line type picker of line panel control 11: starts at the entry with
// special `number` (entry 1 when none) and writes the highlighted one into
// control 11 and CurrentLineTypeIndex; accepting sets number and index.
// Help topic "ltypes" while it runs. Map and selection redrawn at the end.
void PickLineType(int16_t& number, int16_t& index, bool& accepted);
// The sector type picker of sector panel control 6: starts at the entry
// with special `number` (entry 1 when none; a negative number matches none)
// and writes the highlighted one into control 6 and CurrentSectorTypeText;
// accepting sets number and description. Help topic "stypes".
void PickSectorType(int16_t& number, std::string& description, bool& accepted);
// The flat picker of sector panel control 2 (ceiling) or 4 (floor) with the
// caller's title: starts at the flat named `name` (flat 1 when none) and
// writes the highlighted name into the field; accepting sets name.
void PickFlat(int control, const std::string& title, std::string& name, bool& accepted);

// Steps, for their tests.
// The first line type entry with the special and its category; 1 and 1 when none.
void FindLineTypeEntry(int16_t number, int& entry, int& category);
// True when the line type entry lies in the category's range.
bool LineTypeEntryInCategory(int entry, int category);
// The first flat named `name` (padded to 8 with NUL characters); 1 when none.
int FindFlatEntry(const std::string& name);
// The flat a flat picker key leads to: "UP", "DOWN" by one within 1 ...
// FlatCount, "RIGHT" 25 on (cut to FlatCount) while the flat is 100 or
// less, "LEFT" 25 back from flat 26 on, "HOME", "END"; flat itself else.
int FlatKeyEntry(int flat, const std::string& key);
// The flat of a click at (x, y) in the list frame `list`: 0 outside the
// clickable area (x from list.x1 + 6, y from list.y1 + 5 to list.y2 - 7) or
// past FlatCount.
int FlatAtListPoint(const Rect& list, int x, int y);

#endif
