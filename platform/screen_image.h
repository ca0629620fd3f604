#ifndef KALDO_PLATFORM_SCREEN_IMAGE_H
#define KALDO_PLATFORM_SCREEN_IMAGE_H

// Turns video memory into RGB pixels for the backends, screenshots and
// golden tests. The mouse cursor is never part of it: a backend composites
// its cursor over a copy.

#include <cstdint>
#include <vector>

// The 16 standard colours of the text and 16-colour screens as 0xRRGGBB.
extern const uint32_t StandardColours[16];

// Colour register `index` (0-255) of VgaPalette as 0xRRGGBB, its 6-bit
// components widened so that 63 gives 255. Used by the rendering here and
// the backends' cursor over the 256-colour screen.
uint32_t PaletteRgb(int index);

// Renders the screen of the current mode into `rgb` (0xRRGGBB, row by row)
// and sets its size: text mode 640x400 (the 8x8 font at double height, the
// hardware cursor drawn steadily when shown, bit 7 as blink or bright
// background per TextBrightBackgrounds), the 16-colour screen 640x480, the
// 256-colour screen 320x200 through VgaPalette. All black while the display
// is off.
void RenderScreen(std::vector<uint32_t>& rgb, int& width, int& height);

// Renders 80x25 text cells laid out as TextCells (e.g. a copy with the mouse's
// text cursor applied) into a 640x400 image, with the hardware cursor and the
// blink setting as RenderScreen.
void RenderTextCells(const uint16_t* cells, std::vector<uint32_t>& rgb, int& width, int& height);

#endif
