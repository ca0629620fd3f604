// Saved screen regions of the 640x480 screen: the pixels under every dialog
// window kept on a stack and put back when it closes, the whole screen kept
// while context help runs on the text screen, two small pop-up text boxes
// that wait for the user, and the novice-mode instruction lines.
//
// A region is saved and put back in screen pixels: it comes back exactly
// where and as it was taken, whatever viewport is set by then.
#ifndef KALDO_UI_SAVED_REGIONS_H
#define KALDO_UI_SAVED_REGIONS_H

#include <cstdint>
#include <string>
#include <vector>

constexpr int MaxRegionStrips = 3;

// One saved screen rectangle, cut into horizontal strips of PlanarImages.
struct SavedRegion {
    int16_t X1, Y1, X2, Y2;               // saved_regions: screen pixels, edges inclusive, ordered
    uint8_t StripCount;                   // saved_regions: 1-3 strips in use
    int16_t StripHeight;                  // saved_regions: rows of each strip but the last
    uint8_t* Strips[MaxRegionStrips];     // saved_regions: heap PlanarImages, first StripCount used
    uint32_t StripSizes[MaxRegionStrips]; // saved_regions: byte size of each strip's buffer
};

// saved_regions: SavedRegion records (heap), the top the last; empty at start.
extern std::vector<SavedRegion*> SavedRegionStack;
// saved_regions: when on, the next DrawDialogFrame saves the screen under its window.
extern bool SaveBackgroundFlag;
// saved_regions: the whole screen while context help runs; StripCount 0 when not kept.
extern SavedRegion WholeScreenStrips;
// saved_regions: the novice-mode instruction text, lines separated by "|"; set by the
// creation modes and the construction tools.
extern std::string MapOverlayText;

// Start: the stack emptied (its regions freed), SaveBackgroundFlag off, no whole screen kept.
void InitScreenUnit();
// Pushes a region holding the pixels of (x1, y1)-(x2, y2), viewport
// coordinates, with the mouse hidden while they are read. DrawDialogFrame
// and the pop-ups call it.
void SaveScreenRegion(int x1, int y1, int x2, int y2);
// A dialog's caller, before the dialog draws: SaveBackgroundFlag on.
void RequestBackgroundSave();
// A dialog's caller, when it ends: the top region back on the screen in copy
// mode (mouse hidden meanwhile), then DropScreenRegion. On an empty stack
// only SaveBackgroundFlag goes off.
void RestoreBackground();
// Frees the top region without drawing it; SaveBackgroundFlag off.
void DropScreenRegion();
// Context help: the whole screen into WholeScreenStrips, three strips of
// (GraphMaxY + 1) / 3 rows. The caller hides the mouse.
void SaveWholeScreen();
// Puts the three strips back in copy mode and frees them; nothing when none are kept.
void RestoreWholeScreen();
// A one-line box centred on the map window until a key, a mouse move or a
// button; a key that ended it is pushed back for the caller's next NextEvent.
void ShowCentredPopup(const std::string& text);
// A one-line box with its top left corner at (x, y) until the mouse moves
// or the left button goes down; keys are dropped. True when it was the button
// (its release is awaited).
bool ShowPopupAt(const std::string& text, int x, int y);
// The lines of MapOverlayText in white in the small stroked font, size 5, 12
// rows apart from the map window's top left corner + (5, 0), in the caller's viewport.
void DrawMapOverlayText();
// DrawGridSnapStatus with the mouse hidden.
void RefreshGridSnapStatus();

#endif
