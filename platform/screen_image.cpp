/*
 * Turns the emulated video state into a 0xRRGGBB image for whichever mode is active. RenderScreen
 * picks the renderer and sizes the output: text cells are drawn from the font with the cursor on
 * top, the 16-colour screen uses a fixed colour table, and the picture screen goes through the VGA
 * palette registers. The graphics and picture renderers write into a buffer that must already have
 * its full size.
 */
#include "platform/screen_image.h"

#include "platform/fonts/font8x8.h"
#include "platform/video.h"

#include <cstddef>

// Indexed by the text attribute's two halves and by graphics pixels. Entry 6 is brown, 0xAA5500,
// with its green halved as on colour monitors.
const uint32_t StandardColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The text screen is 8x16 pixels a cell: each font row shown twice.
static const int CellWidth = 8;
static const int CellHeight = 16;

// Scan lines 0-15 that the cursor covers; false when it is hidden. Shapes
// given in the 8-line terms of older adapters (end below 8) are doubled, as
// a VGA BIOS does.
static bool CursorLines(int& first, int& last) {
    // Bit 5 of the start register switches the cursor off; the low five bits hold the line.
    if ((TextCursorStart & 0x20) != 0) {
        return false;
    }
    int start = TextCursorStart & 0x1F;
    int end = TextCursorEnd & 0x1F;
    if (start > end) {
        return false;
    }
    if (end < 8) {
        first = start * 2;
        last = end * 2 + 1;
    } else {
        first = start;
        last = end;
    }
    // A start below the cell hides the cursor, while only the end is cut: 10 to 20 shows as 10 to
    // 15.
    if (first >= CellHeight) {
        return false;
    }
    if (last >= CellHeight) {
        last = CellHeight - 1;
    }
    return true;
}

void RenderTextCells(const uint16_t* cells, std::vector<uint32_t>& rgb, int& width, int& height) {
    width = TextColumns * CellWidth;
    height = TextRows * CellHeight;
    rgb.assign(static_cast<size_t>(width) * height, 0);
    int cursorFirst = 0;
    int cursorLast = -1;
    bool cursorShown = CursorLines(cursorFirst, cursorLast);
    for (int row = 0; row < TextRows; row++) {
        for (int column = 0; column < TextColumns; column++) {
            uint16_t cell = cells[row * TextColumns + column];
            uint8_t attribute = static_cast<uint8_t>(cell >> 8);
            uint32_t foreground = StandardColours[attribute & 0x0F];
            // Without bright backgrounds the top attribute bit is ignored: 0x9F has background 9
            // with them and 1 without. Blinking is not drawn.
            int backgroundIndex = TextBrightBackgrounds ? (attribute >> 4) : ((attribute >> 4) & 7);
            uint32_t background = StandardColours[backgroundIndex];
            const uint8_t* glyph = Font8x8Glyph(static_cast<uint8_t>(cell & 0xFF));
            bool cursorHere = cursorShown && row == TextCursorRow && column == TextCursorColumn;
            for (int line = 0; line < CellHeight; line++) {
                uint8_t bits = glyph[line / 2];
                if (cursorHere && line >= cursorFirst && line <= cursorLast) {
                    // The cursor is a solid bar in the cell's foreground colour, replacing the
                    // glyph on these lines.
                    bits = 0xFF;
                }
                uint32_t* out =
                    &rgb[static_cast<size_t>(row * CellHeight + line) * width + column * CellWidth];
                for (int i = 0; i < CellWidth; i++) {
                    out[i] = ((bits >> (7 - i)) & 1) ? foreground : background;
                }
            }
        }
    }
}

static void RenderGraphScreen(std::vector<uint32_t>& rgb) {
    for (int y = 0; y < GraphHeight; y++) {
        for (int x = 0; x < GraphWidth; x++) {
            // These colours do not come from VgaPalette, so palette changes do not show on this
            // screen.
            rgb[static_cast<size_t>(y) * GraphWidth + x] = StandardColours[GraphPixel(x, y)];
        }
    }
}

// A 6-bit colour register component widened to 8 bits (63 gives 255).
static uint32_t Widen(uint8_t component) {
    uint32_t value = component & 0x3F;
    // Copying the top two bits into the bottom spreads the range to full white: 63 gives 252 + 3 =
    // 255, and 32 gives 128 + 2 = 130.
    return (value << 2) | (value >> 4);
}

uint32_t PaletteRgb(int index) {
    return (Widen(VgaPalette[index][0]) << 16) | (Widen(VgaPalette[index][1]) << 8) |
           Widen(VgaPalette[index][2]);
}

static void RenderPictureScreen(std::vector<uint32_t>& rgb) {
    // The palette is converted once per frame, so each pixel costs only a table lookup.
    uint32_t colours[256];
    for (int i = 0; i < 256; i++) {
        colours[i] = PaletteRgb(i);
    }
    for (int i = 0; i < PictureWidth * PictureHeight; i++) {
        rgb[i] = colours[VgaFrameBuffer[i]];
    }
}

void RenderScreen(std::vector<uint32_t>& rgb, int& width, int& height) {
    if (VideoMode == VideoModeText) {
        RenderTextCells(TextCells, rgb, width, height);
    } else if (VideoMode == VideoModeGraphics) {
        width = GraphWidth;
        height = GraphHeight;
        rgb.assign(static_cast<size_t>(width) * height, 0);
        RenderGraphScreen(rgb);
    } else {
        width = PictureWidth;
        height = PictureHeight;
        rgb.assign(static_cast<size_t>(width) * height, 0);
        RenderPictureScreen(rgb);
    }
    // With refresh off the image keeps its mode's size but turns black; video memory is untouched,
    // so the picture returns when refresh does.
    if (!VideoRefreshOn) {
        rgb.assign(rgb.size(), 0);
    }
}
