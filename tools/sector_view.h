// The 3D sector view: the walls of the selected sectors as one object of the
// polygon engine, shown flat-shaded inside the map window and turned and
// moved by the mouse and by held keys until ESC. A raw key hook reports which
// movement keys are down while the view runs; the hook in force before is
// put back when the view ends. Started from sector mode (key V).
#ifndef KALDO_TOOLS_SECTOR_VIEW_H
#define KALDO_TOOLS_SECTOR_VIEW_H

#include "level/level_store.h"
#include "platform/keyboard.h"

#include <cstdint>
#include <string>

// The six held-key pairs, in the order of HeldKeys.
enum HeldKeyPair { HeldTurnLeft, HeldTurnRight, HeldUp, HeldDown, HeldLeft, HeldRight };

struct SectorViewKeys {
    bool held[6]; // sector_view: per HeldKeyPair, set while a key of the pair is down:
                  // A/Home, D/PageUp, S/Up, X/Down, Z/Left, C/Right
};

extern uint8_t SceneObjectId;          // sector_view: the engine object of the walls; 0 when none
extern SectorViewKeys HeldKeys;        // sector_view: written only by HeldKeyHandler and BuildScene
extern RawKeyHook SavedKeyboardVector; // sector_view: the raw hook in force before the view
extern std::string SectorViewLastKey;  // sector_view: the name of the key read last in the view

constexpr double SectorViewTurnStep = 3.0 * 3.14159265358979323846 / 180.0; // radians per frame
constexpr double SectorViewMoveStep = 40.0;                                 // scene units per frame

// Start-up and tests: no object, no key held, no saved hook.
void InitSectorView();

// The command (key V in sector mode): refuses with a box when the level has
// unsaved changes or no sector is selected; otherwise builds, runs and clears the view.
void ShowSectorView();
// Empties the scene and builds the walls of SectorSelection as one object;
// sets the engine's scale, centre and viewer distance and clears HeldKeys.
void BuildScene();
// The walls of every sector of SectorSelection into object SceneObjectId.
// Leaves Selection holding the lines of the last sector.
void BuildSectorWalls();
// The view's loop, from installing the hook to the redrawn map; ends at ESC.
void RunSectorView();
// Clears the scene (the engine settings stay) and forgets the object.
void ReleaseScene();

// The stages of RunSectorView, for its loop and for tests.
// Installs HeldKeyHandler (the old hook into SavedKeyboardVector), sets the
// face modes, hides the mouse, takes the mouse position as the last one and
// selects the legend's font.
void StartSectorView();
// One frame: clears the map window, draws the scene and the legend in it and
// drops waiting keys.
void DrawSectorViewFrame();
// Waits for input and applies it; false once ESC has been read.
bool SectorViewStep();
// Applies one frame's input, in the view's order: buttons (1 left, 2 right),
// mouse movement (dx, dy in pixels, screen y down), the key read (its name,
// empty for none), the held keys, Alt.
void ApplySectorViewInput(int buttons, int dx, int dy, const std::string& keyName, bool alt);
// Puts the saved hook back, rebuilds Selection from SectorSelection, redraws
// the map with the selection highlighted and shows the mouse.
void EndSectorView();
// The two help lines at the bottom of the map window (caller's viewport is the map's).
void DrawViewLegend();

// The raw key hook of the view: make codes set, break codes clear their pair's flag.
void HeldKeyHandler(uint8_t code);

// Wall-building helpers.
// The line's side 1 (right) or 2 (left) exists and faces the sector.
bool SideBelongsToSector(const LineDef* line, int side, const Sector* sector);
// The side is missing, has no sector, or its sector is not selected.
bool SideLeadsOutside(const LineDef* line, int side);
// The object's first vertex at exactly (x, y, z), appended when none; its
// 1-based index (0 when there is no such object).
int FindOrAddSceneVertex(int id, double x, double y, double z);
// False only when both sides have sectors whose ceiling (floor) flats are "F_SKY1".
bool NotBothSkyCeilings(const LineDef* line);
bool NotBothSkyFloors(const LineDef* line);

#endif
