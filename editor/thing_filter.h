// The thing filter: hides things from the map by their category and by their
// option flags (skill levels, multiplayer only, deaf). Hidden things are not
// drawn, cannot be picked and leave the selection when the filter comes on;
// a new thing is made to pass it. The F9 key and the View menu's "Use Filter"
// toggle it, and the "Set Thing Filter" dialog edits it (both in
// editor/thing_filter_commands). Not saved anywhere.
#ifndef KALDO_EDITOR_THING_FILTER_H
#define KALDO_EDITOR_THING_FILTER_H

#include "level/level_store.h"

#include <cstdint>

constexpr int ThingFilterCriteria = 5;   // the flag criteria, 1..5
constexpr int ThingFilterCategories = 5; // the categories 1..5; category 6 counts as 5

struct ThingFilterSettings {
    bool match[ThingFilterCriteria + 1]; // thing_filter: criterion 1..5 applied; [0] unused
    bool value[ThingFilterCriteria + 1]; // thing_filter: state the criterion's flag bit must have
    bool categoryShown[ThingFilterCategories +
                       1]; // thing_filter: category 1..5 shown; at least one on
    bool on;               // thing_filter: the filter is in force
};

extern ThingFilterSettings ThingFilter; // thing_filter: the one filter of the editor
// The labels of the five criteria: "Levels 1,2", "Level 3", "Levels 4,5", "Net ONLY", "Deaf
// critter".
extern const char* const ThingFlagNames[ThingFilterCriteria + 1];
// The thing flag bit each criterion compares: 1, 2, 4, 16, 8.
extern const uint16_t ThingFilterBits[ThingFilterCriteria + 1];
// The names of categories 1..5: "Main", "Monsters", "Weapons", "Bonuses", "Scenery".
extern const char* const ThingCategoryNames[ThingFilterCategories + 1];
// The View menu's "Use Filter" item, whose check mark follows the filter; set
// by whoever builds the menus, checked by the filter's commands (0: no menu,
// nothing is checked).
extern uint8_t ThingFilterMenuId;
extern uint8_t ThingFilterMenuItem;

// Start-up and tests: filter off, no criterion applied, every value on, every
// category shown, no menu item.
void InitThingFilter();
// The filter category (1..5) of a thing's type: the table's category with 6
// counted as 5; a type outside the table, or of no category, counts as 5.
int ThingFilterCategory(int16_t typeIndex);
// True when the filter is on and the thing fails it. Drawing, picking, the
// rubber band.
bool ThingHidden(const Thing* thing);
// Under an active filter: a type of a hidden category becomes the first type
// index whose category is shown, and each applied criterion's bit is set to
// its value. Nothing while off or with an empty thing table. Thing creation.
void ConformNewThing(Thing& thing);
// Removes every hidden thing from the thing selection: Selection in thing
// mode, else SavedThingSelection.
void DropHiddenFromSelection();

#endif
