// The level checker's remaining steps: overlong lines, tags that lines and
// sectors do not share, actions without tags and tags without actions, the
// player and deathmatch starts, and whether the level can be left. The
// optional ones run only with their Preferences switch on. Each follows the
// presentation and run-state rules of level_checker.
#ifndef KALDO_TOOLS_LEVEL_CHECKS_H
#define KALDO_TOOLS_LEVEL_CHECKS_H

#include <cstdint>

#include "level/level_store.h"

// The game's special of the line's action; 0 for no action and for a type
// index outside the loaded line types.
int16_t LineActionNumber(const LineDef* line);
// Code letter 1 (trigger) or 2 (repeat) of the line's action, taken from the
// start of its description: '-' when the description is too short to hold
// it or the type index lies outside the loaded line types.
char LineActionCode(const LineDef* line, int code);
// The game's number of the thing's type; -1 when its type index names no
// entry of the table (neither a loaded nor an unknown-type entry).
int32_t ThingGameType(const Thing* thing);

// Splits the line at its midpoint, and each half again, until every piece
// is shorter than 1024 (or cannot be split further). Step 22's fix.
void SplitLongLine(LineDef* line);
// True when no thing is a player 1 start (game type 1). The checker and the
// play command.
bool NoPlayerStart();

// Steps 22 to 26 and 28 to 30: true to go on, false when the user cancelled.
bool CheckLongLines();
bool CheckUnusedLineTags();
bool CheckUnusedSectorTags();
bool CheckActionWithoutTag();
bool CheckTagWithoutAction();
bool CheckPlayerStart();
bool CheckDeathmatchStarts();
bool CheckExit();

#endif
