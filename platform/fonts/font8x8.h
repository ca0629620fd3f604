#ifndef KALDO_PLATFORM_FONTS_FONT8X8_H
#define KALDO_PLATFORM_FONTS_FONT8X8_H

// The 8x8 bitmap font of all 256 code page 437 characters, drawn here as text
// art. It serves the graphics kernel's default font, the BIOS text of the
// graphics screens and, at double height, the text screen.

#include <cstdint>

// The 8 rows of character `code` (0-255), top row first, bit 7 the leftmost
// pixel. Never fails; the table is built from the text art on first use.
const uint8_t* Font8x8Glyph(uint8_t code);

#endif
