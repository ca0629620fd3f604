// KALDO.CFG in the KALDO path: map colours per edit mode, grid and snap,
// defaults for new walls, sectors and things, the zoom ratio, the polygon
// tool's corner count and the skill used to play. Read once at start-up.
// The view's switches it sets (UseGrid, UseSnap, ShowSideMarks,
// ShowPlaceMarks, ZoomInFactor, ZoomOutFactor) live in view_state.
#ifndef KALDO_LEVEL_KALDO_CONFIG_H
#define KALDO_LEVEL_KALDO_CONFIG_H

#include <cstdint>
#include <string>

extern uint8_t
    DefaultGridSize; // grid of a new level or a file without view file; 8..128, power of 2
extern uint8_t DefaultSnapSize;       // as DefaultGridSize, for snapping
extern uint8_t GridPointColour;       // grid dots, palette colour
extern uint8_t OriginLinePointColour; // grid dots on x = 0 or y = 0
extern uint8_t OriginColour;          // the pixel at map point 0, 0
extern uint8_t BorderColour;          // map window border
extern std::string DefaultUpper;      // upper texture of new two-sided walls; 8 chars, NUL padded
extern std::string DefaultLower;      // lower texture of new two-sided walls; 8 chars, NUL padded
extern std::string DefaultWall;       // middle texture of new one-sided walls; 8 chars, NUL padded
extern int16_t NewFloorHeight;        // floor of new sectors, map units
extern int16_t NewCeilingHeight;      // ceiling of new sectors, map units
extern std::string NewFloorFlat;      // floor flat of new sectors; 8 chars, NUL padded
extern std::string NewCeilingFlat;    // ceiling flat of new sectors; 8 chars, NUL padded
extern int16_t NewBrightness;         // light of new sectors
extern uint8_t RunSkill;              // skill passed to the game, 1..5
extern int16_t PolygonCorners;        // corners of the polygon template, 3..64
extern int16_t NewThingType;          // 1-based ThingTypeTable index of new things
extern uint16_t NewThingFlags;        // flags of new things; 7 = all three skills
extern int16_t NewThingAngle;         // angle of new things, degrees; 0 at start

// Colours by edit mode (palette numbers, normally 0..15).
extern uint8_t VertexColour;
extern uint8_t SelectedVertexColour;
extern uint8_t VertexOutlineColour;
extern uint8_t VertexModeLineColour;
extern uint8_t LineColour;
extern uint8_t SelectedLineColour;
extern uint8_t LineOutlineColour;
extern uint8_t LineModePointColour;
extern uint8_t SelectedSectorColour;
extern uint8_t SectorOutlineColour;
extern uint8_t SectorModeLineColour;
extern uint8_t SectorModePointColour;
extern uint8_t ThingColour;
extern uint8_t SelectedThingColour;
extern uint8_t ThingOutlineColour;
extern uint8_t ThingModeLineColour;

// Sets every setting above (zero until then), and the view switches KALDO.CFG
// sets, to the values of the shipped KALDO.CFG. Start-up before LoadConfig,
// and tests.
void InitKaldoConfig();

// Reads KALDO.CFG from the KALDO path. A missing file, a missing key or a
// value out of its range leaves the built-in value (zoom ratio 5/4, grid 64,
// snap 8, ...); ZoomOutFactor becomes 1 / ZoomInFactor, NewThingType 1 and
// NewThingFlags 7 either way. True when the file was read. An input or output
// error ends the program with the run time's error. Start-up.
bool LoadConfig();

#endif
