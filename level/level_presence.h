// Which levels of the current game the current file holds, and the level
// being edited. The WAD reader fills the table, runtemp.dat carries it across
// the hand-over to the game, and a save marks the saved level present.
#ifndef KALDO_LEVEL_LEVEL_PRESENCE_H
#define KALDO_LEVEL_LEVEL_PRESENCE_H

#include <cstdint>
#include <string>

// Indexed [episode][map] with episodes 1..4 and maps 1..9; row and column 0 unused.
extern bool MapsPresentDoom[5][10];
// Indexed by map number 1..32; entry 0 unused.
extern bool MapsPresentDoom2[33];
// Number of level markers of the current game found in the current file.
extern uint8_t MapsInFile;
// The level being edited: ExMy or MAPnn; "E0M0"/"MAP00" ask the WAD reader
// for the file's only level (or the user's choice).
extern std::string CurrentLevelName;

// Empties both tables, MapsInFile 0 and CurrentLevelName "E0M0". Start-up, tests.
void InitLevelPresence();

// Clears the current game's table (Game "1": MapsPresentDoom, else
// MapsPresentDoom2) and sets MapsInFile to 0; the other game's table stays.
void ClearMapPresence();

// The canonical upper-case name of a level of the current game (E1M1..E4M9
// for Doom, MAP01..MAP32 for Doom II) when text names one in any letter case;
// false otherwise. Used where level names come from files.
bool CanonicalLevelName(const std::string& text, std::string& name);

#endif
