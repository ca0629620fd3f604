/*
 * Draws on the 256-colour picture screen by writing its frame buffer directly, while modes,
 * palette and characters go through the BIOS calls; two small printer helpers sit beside it. Lines
 * and rectangles are built from single pixels, so clipping happens in PutPixel256 and shapes may
 * run off the screen.
 */
#include "ui/picture_screen.h"

#include "platform/printer.h"
#include "platform/video.h"

#include <cstring>

void EnterPictureMode() {
    BiosSetVideoMode(VideoModePicture);
}

void EnterTextMode() {
    BiosSetVideoMode(VideoModeText);
}

void SetPalette256(const std::vector<uint8_t>& palette) {
    // An incomplete last triple is ignored: 770 bytes give 256 entries, with 2 bytes left over.
    size_t entries = palette.size() / 3;
    if (entries > 256) {
        entries = 256;
    }
    if (entries > 0) {
        BiosLoadColourBlock(0, int(entries), palette.data());
    }
}

void ScreenOff() {
    BiosSetRefresh(false);
}

void ScreenOn() {
    BiosSetRefresh(true);
}

static bool OnPictureScreen(int x, int y) {
    return x >= 0 && x < PictureWidth && y >= 0 && y < PictureHeight;
}

void PutPixel256(int x, int y, uint8_t colour) {
    if (OnPictureScreen(x, y)) {
        // Rows lie one after another, one byte per pixel; the bounds test above keeps the index
        // inside the picture.
        VgaFrameBuffer[y * PictureWidth + x] = colour;
        MarkVideoChanged();
    }
}

uint8_t GetPixel256(int x, int y) {
    if (!OnPictureScreen(x, y)) {
        return 0;
    }
    return VgaFrameBuffer[y * PictureWidth + x];
}

void XorPixel256(int x, int y, uint8_t colour) {
    // Applying the same colour twice restores the pixel, which lets a marker be removed without
    // saving what was under it.
    PutPixel256(x, y, uint8_t(GetPixel256(x, y) ^ colour));
}

void HLine256(int x1, int y, int x2, uint8_t colour) {
    // The ends must be in ascending order; with x1 greater than x2 nothing is drawn.
    for (int x = x1; x <= x2; x++) {
        PutPixel256(x, y, colour);
    }
}

void VLine256(int x, int y1, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; y++) {
        PutPixel256(x, y, colour);
    }
}

void XorHLine256(int x1, int y, int x2, uint8_t colour) {
    for (int x = x1; x <= x2; x++) {
        XorPixel256(x, y, colour);
    }
}

void XorVLine256(int x, int y1, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; y++) {
        XorPixel256(x, y, colour);
    }
}

void DrawRect256(int x1, int y1, int x2, int y2, uint8_t colour) {
    // The corners are written twice, harmless for plain writes but not for an XOR, which would
    // cancel itself there.
    for (int y = y1; y <= y2; y++) {
        PutPixel256(x1, y, colour);
        PutPixel256(x2, y, colour);
    }
    for (int x = x1; x <= x2; x++) {
        PutPixel256(x, y1, colour);
        PutPixel256(x, y2, colour);
    }
}

void FillScreen256(uint8_t rows) {
    int count = rows > PictureHeight ? PictureHeight : rows;
    // Clears whole rows from the top to colour 0. This bypasses PutPixel256, so the change has to
    // be marked separately.
    std::memset(VgaFrameBuffer, 0, size_t(count) * PictureWidth);
    MarkVideoChanged();
}

void WriteCell(int column, int row, uint8_t character, uint8_t colour) {
    // The BIOS would keep a cursor past the edge in the last cell; such a cell is left out.
    if (column < 0 || column >= PictureWidth / 8 || row < 0 || row >= PictureHeight / 8) {
        return;
    }
    // The cursor must be placed first, because the character is written where it stands.
    BiosSetCursorPosition(column, row);
    BiosWriteCharacter(character, colour, 1);
}

void WriteCells(int column, int row, const std::string& text, uint8_t colour) {
    for (size_t i = 0; i < text.size(); i++) {
        // Text past the right edge is cut off, not wrapped to the next row. The cast keeps
        // characters from 128 up from turning negative.
        WriteCell(column + int(i), row, uint8_t(text[i]), colour);
    }
}

bool InitPrinter() {
    PrinterPortInitialise();
    return true;
}

bool PrintChar(uint8_t character) {
    // A single failure bit in the returned status is enough to report false.
    return (PrinterPortPrint(character) & PrinterFailureBits) == 0;
}
