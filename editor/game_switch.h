// The switch between Doom and Doom II from the icon menu: the other game's
// thing, flat, texture and patch tables are loaded, and the level is either
// converted to them or replaced by a new empty one. The clipboard is emptied
// by any switch that goes ahead.
#ifndef KALDO_EDITOR_GAME_SWITCH_H
#define KALDO_EDITOR_GAME_SWITCH_H

#include <cstdint>
#include <vector>

// True when the level holds at least one vertex, sector, line or thing.
bool MapHasObjects();

// IwadPath by Game, then that game's thing types, flats, textures and
// patches loaded, and the copy buffers freed and started empty. A read error
// of the tables ends the program with the run time's error.
void ReloadGameData();

// Adapts the level to the tables just loaded for target (1 Doom, 2 Doom II):
// wall textures and flats the new tables lack become the configured
// defaults ("-" stays: it is no texture); things take the type of the same
// game number, else the first type of their old category, else type index 1
// (a type unknown to the old game keeps its number). gameNumbers and
// categories hold, per thing in list order, its old type's game number and
// category. The level becomes "UNTITLED.WAD", MAP01 or E2M1, modified.
void ConvertMapToGame(int target, const std::vector<int16_t>& gameNumbers,
                      const std::vector<uint8_t>& categories);

// The icon menu's "Doom" (target 1) and "Doom ][" (target 2), called after
// the menu moved its check mark, only when target differs from Game. With a
// level to keep, asks "Mode Change" whether to convert it; otherwise (or on
// "No") File > New's question decides. Kept level: Game and the menu's check
// mark go back and the tables stay.
void SwitchGame(int target);

#endif
