// The editor's menu bar: the tree of titles, menus, submenus and items that
// is built once at start-up (its ids go into MenuIds), and the dispatch that
// turns a menu choice into a command.
#ifndef KALDO_PROGRAM_MENU_TREE_H
#define KALDO_PROGRAM_MENU_TREE_H

#include "program/editor_commands.h"

#include <cstdint>
#include <string>

// Builds the seven titles (rectangles from the screen layout), every menu
// and item with their check marks and enabled states, and records the ids.
// Start-up, once, after the screen layout.
void BuildMenus();

// The command a choice of title 1-7 asks for (result as RunMenu gives it),
// with the conditions of the choice's row; CommandNone when none applies.
// The dispatch and tests.
CommandRequest MenuCommandFor(uint8_t title, const std::string& result);

// Carries a menu choice out: MenuCommandFor, then RunEditorCommand. The main loop.
void DispatchMenuCommand(uint8_t title, const std::string& result);

#endif
