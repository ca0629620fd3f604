#ifndef KALDO_LEVEL_EDITOR_PICTURES_H
#define KALDO_LEVEL_EDITOR_PICTURES_H

// The pictures the editor draws with, loaded at start-up from the shipped
// data files of the KALDO path: the bitmap font (bigfont.dat), the tool
// pictures (tools.dat), the icons (icons.dat), the logo (kdpic.dat), the
// mouse cursors (cursors.dat) and the 256-colour palette of the picture
// previews (palette.dat). Every picture is a PlanarImage kept on the heap
// with its byte size. A missing file, an input or output error or a damaged
// file (a size word that disagrees with its image, a font of other than 111
// glyphs, a file that ends early) ends the program with the run time's error.

#include <cstdint>
#include <string>
#include <vector>

constexpr int GlyphCount = 111;    // glyphs of bigfont.dat: character codes 32 ... 142
constexpr int ToolImageCount = 11; // ImageTable 1 ... 11
constexpr int IconImageCount = 37; // ImageTable 12 ... 48
constexpr int ImageCount = ToolImageCount + IconImageCount;
constexpr int CursorShapeCount = 4; // 1 normal, 2 busy, 3 creation, 4 creation over sectors
constexpr int PaletteBytes = 768;   // 256 entries of red, green, blue (0-63 each)

struct Glyph {
    std::vector<uint8_t> image; // editor_pictures: one PlanarImage; empty until loaded
    uint8_t width;              // advance in pixels, from BigFontWidths
    uint16_t size;              // bytes of image
};

struct ImageEntry {
    std::vector<uint8_t> image; // editor_pictures: one PlanarImage; empty until loaded
    uint16_t size;              // bytes of image
};

struct MouseCursorShape {
    uint16_t screenMask[16]; // ANDed with the screen, row by row, bit 15 the leftmost pixel
    uint16_t cursorMask[16]; // then XORed onto it
    int16_t hotX;            // pixels from the shape's left edge, 0-15
    int16_t hotY;            // pixels from the shape's top edge, 0-15
};

// Advance widths of the 111 glyphs, one hexadecimal digit each.
extern const char* const BigFontWidths;
extern const char* const HexDigits; // "0123456789ABCDEF"

extern Glyph GlyphTable[GlyphCount + 1];      // 1 ... 111; glyph i draws code 31 + i
extern ImageEntry ImageTable[ImageCount + 1]; // 1 ... 11 tool pictures, 12 ... 48 icons
extern std::vector<uint8_t> LogoImage;        // one PlanarImage; empty until loaded
extern uint16_t LogoImageSize;                // bytes of LogoImage
extern MouseCursorShape MouseCursorShapes[CursorShapeCount + 1]; // 1 ... 4
extern std::vector<uint8_t> GamePalette; // PaletteBytes bytes once loaded, else empty

// Full reset: every picture, cursor and the palette empty. Called by program
// start and tests.
void InitEditorPictures();

// Loaders of start-up (no arguments; they end the program on a missing or
// damaged file).
void LoadPalette();    // palette.dat into GamePalette
void LoadBigFont();    // bigfont.dat into GlyphTable 1 ... 111, widths from BigFontWidths
void LoadToolImages(); // tools.dat into ImageTable 1 ... 11
void LoadIconImages(); // icons.dat into ImageTable 12 ... 48
void LoadLogoImage();  // kdpic.dat into LogoImage
void LoadCursors();    // cursors.dat into MouseCursorShapes 1 ... 4

// Shutdown frees these blocks.
void FreeLogoImage();
void FreePalette();
void FreeBigFont();
void FreeToolImages();
void FreeIconImages();

// The advance width for glyph `index` (1 ... 111) from BigFontWidths: the
// value of its hexadecimal digit, 12 for a blank.
uint8_t BigFontWidth(int index);

#endif
