// The level checker's steps on the walls of lines: the two-sided flag,
// missing textures, window textures on solid wall parts, textures too short
// to tile vertically over their wall, and the warning about solid middles
// on two-sided lines. Each is run by CheckLevel in its order and follows the
// line-step presentation of level_checker.
#ifndef KALDO_TOOLS_WALL_TEXTURE_CHECKS_H
#define KALDO_TOOLS_WALL_TEXTURE_CHECKS_H

#include <string>

#include "level/level_store.h"

// Predicates on names and lines.
bool NotBothSkyFlats(const std::string& flat1, const std::string& flat2); // not both "F_SKY1"
bool BothSkyFlats(const std::string& flat1, const std::string& flat2);    // both "F_SKY1"
// False only for a line between two sectors whose ceilings (floors) are both sky.
bool UpperTileCheckApplies(const LineDef* line);
bool LowerTileCheckApplies(const LineDef* line);
// The name's first TextureTable entry carries the window mark; a name not in
// the table is not a window.
bool IsWindowTexture(const std::string& name);
// Not "-", and either not in the TextureTable or there without the window mark.
bool IsSolidMiddle(const std::string& name);

// From start to stop (CheckLevel's steps, which never change TextureTable)
// the steps look texture names up in a map of the table built at the start
// instead of walking the table for every wall.
void StartTextureIndexMemo();
void StopTextureIndexMemo();

// Step 9: sets the two-sided flag exactly on lines whose two sides have
// sectors; with report, a "Line Error" box when a flag changed (the level
// is then marked modified). Always true.
bool FixTwoSidedFlags(bool report);
// Steps 10 to 21 and 27: true to go on, false when the user cancelled.
bool CheckMissingMiddle();
bool CheckRightUpperMissing();
bool CheckRightLowerMissing();
bool CheckLeftUpperMissing();
bool CheckLeftLowerMissing();
bool CheckWindowOnSolid();
bool CheckLeftMiddleTile();
bool CheckRightMiddleTile();
bool CheckRightUpperTile();
bool CheckRightLowerTile();
bool CheckLeftUpperTile();
bool CheckLeftLowerTile();
// Only with Preferences byte 3; a warning that leaves the run state alone.
bool CheckTwoSidedMiddle();

#endif
