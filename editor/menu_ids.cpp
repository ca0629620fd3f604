/*
 * Defines the shared menu id table and resets its ids to zero.
 */
#include "editor/menu_ids.h"

MenuIdTable MenuIds = {};

void InitMenuIds() {
    MenuIds = MenuIdTable{};
}
