/*
 * Holds the editor's one filter record and decides from it whether a thing is hidden. PassesFilter
 * is the common test: the type's category must be shown, and each applied criterion's bit must
 * have the wanted state. ThingHidden applies it only while the filter is on, and
 * DropHiddenFromSelection relies on ThingHidden. ConformNewThing goes the other way and changes a
 * thing to suit the same settings, so the two must stay in step.
 */
#include "editor/thing_filter.h"

#include "editor/screen_layout.h"
#include "level/object_list.h"
#include "level/type_tables.h"
#include "platform/sound_unit.h"

ThingFilterSettings ThingFilter;
const char* const ThingFlagNames[ThingFilterCriteria + 1] = {
    "", "Levels 1,2", "Level 3", "Levels 4,5", "Net ONLY", "Deaf critter"};
// Runs parallel to ThingFlagNames: entry 4 is bit 16 and entry 5 is bit 8. Entries from 1 on must
// each be a single bit, because ConformNewThing looks for the bit's position.
const uint16_t ThingFilterBits[ThingFilterCriteria + 1] = {0, 1, 2, 4, 16, 8};
const char* const ThingCategoryNames[ThingFilterCategories + 1] = {"",        "Main",    "Monsters",
                                                                   "Weapons", "Bonuses", "Scenery"};
uint8_t ThingFilterMenuId = 0;
uint8_t ThingFilterMenuItem = 0;

void InitThingFilter() {
    for (int i = 0; i <= ThingFilterCriteria; i++) {
        ThingFilter.match[i] = false;
        ThingFilter.value[i] = true;
    }
    for (int c = 0; c <= ThingFilterCategories; c++) {
        ThingFilter.categoryShown[c] = true;
    }
    ThingFilter.on = false;
    ThingFilterMenuId = 0;
    ThingFilterMenuItem = 0;
}

int ThingFilterCategory(int16_t typeIndex) {
    int category = 0;
    if (typeIndex >= 1 && size_t(typeIndex) < ThingTypeTable.size()) {
        category = ThingTypeTable[size_t(typeIndex)].category;
    }
    // Unknown types have no category; they go with the scenery.
    if (category < 1 || category > ThingFilterCategories) {
        category = ThingFilterCategories;
    }
    return category;
}

// Whether a thing of this type and these flags passes the settings.
static bool PassesFilter(const ThingFilterSettings& filter, int16_t typeIndex, uint16_t flags) {
    bool shown = filter.categoryShown[ThingFilterCategory(typeIndex)];
    for (int i = 1; i <= ThingFilterCriteria && shown; i++) {
        if (filter.match[i]) {
            // With criterion 4 applied, value false and flags 17, 17 & 16 is not 0, so true is
            // compared with false and the thing fails.
            shown = ((flags & ThingFilterBits[i]) != 0) == filter.value[i];
        }
    }
    return shown;
}

bool ThingHidden(const Thing* thing) {
    if (!ThingFilter.on) {
        return false;
    }
    return !PassesFilter(ThingFilter, thing->typeIndex, thing->flags);
}

void ConformNewThing(Thing& thing) {
    // Without a thing table there is no type to pass the filter with.
    if (!ThingFilter.on || ThingTypeCount == 0) {
        return;
    }
    if (!ThingFilter.categoryShown[ThingFilterCategory(thing.typeIndex)]) {
        for (int k = 1; k <= ThingTypeCount; k++) {
            if (ThingFilter.categoryShown[ThingFilterCategory(int16_t(k))]) {
                thing.typeIndex = int16_t(k);
                break;
            }
        }
    }
    for (int i = 1; i <= ThingFilterCriteria; i++) {
        if (ThingFilter.match[i]) {
            int16_t flags = int16_t(thing.flags);
            uint8_t bit = 0;
            // Turns the mask into the bit number for SetFlagBit: 16 gives 4. A mask of 0 would
            // never end this loop.
            while ((1u << bit) != ThingFilterBits[i]) {
                bit++;
            }
            SetFlagBit(bit, flags, ThingFilter.value[i]);
            thing.flags = uint16_t(flags);
        }
    }
}

void DropHiddenFromSelection() {
    ObjectList& list = EditMode == 'T' ? Selection : SavedThingSelection;
    ObjectListNode* node = list.head;
    while (node != nullptr) {
        // Read before the removal, so that the walk does not need the node once its item has left
        // the list.
        ObjectListNode* next = node->next;
        if (ThingHidden(static_cast<const Thing*>(node->item))) {
            ObjectListRemove(list, node->item);
        }
        node = next;
    }
}
