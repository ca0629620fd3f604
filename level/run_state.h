// runtemp.dat in the KALDO path: the levels present in the current file and
// the monsters choice, carried across the hand-over to the game and back.
#ifndef KALDO_LEVEL_RUN_STATE_H
#define KALDO_LEVEL_RUN_STATE_H

#include <cstdint>

// Monsters off for the play command (Run WAD Options); off at start-up.
extern bool NoMonsters;

// NoMonsters off. Start-up and tests.
void InitRunState();

// Writes runtemp.dat: a "Present=" line per level of the current game's
// presence table in increasing order, then "Monsters=ON;" or "Monsters=OFF;".
// 0 when written, else the write's DOS error with the old file left whole.
// The editor's SaveRunState, which says so in a box, before play.
uint16_t TrySaveRunState();

// Reads runtemp.dat after the return from the game: ClearMapPresence, then
// each "PRESENT" naming a level of the current game marks it and counts it in
// MapsInFile (other values are ignored), "MONSTERS" sets NoMonsters. Keys in
// any case. A missing file or read error ends the program with the run
// time's error. Start-up.
void LoadRunState();

#endif
