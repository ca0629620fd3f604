// The 320x200 picture screen in 256 colours, which the title picture and the
// pickers' picture views draw on as a plain frame buffer: the mode switches,
// the palette, the display switch, pixels, lines (also in XOR, so that a
// frame drawn twice is gone), a rectangle outline, clearing of the upper rows
// and BIOS text cells for captions. Also the first printer port as the help
// viewer prints on it. No state is kept here.
#ifndef KALDO_UI_PICTURE_SCREEN_H
#define KALDO_UI_PICTURE_SCREEN_H

#include <cstdint>
#include <string>
#include <vector>

// Printer status bits that mean the character was not printed: time-out,
// input/output error and out of paper.
constexpr uint8_t PrinterFailureBits = 0x29;

// Video BIOS mode 13h: the 320x200 screen, cleared, with the default palette.
// Called by the picture views and the title picture after the graphics screen is closed.
void EnterPictureMode();
// Video BIOS mode 3: the 80x25 colour text screen, cleared. Called when a picture view ends.
void EnterTextMode();
// Loads the 256 colour registers from a block of red, green, blue bytes (0-63
// each) from entry 0 on, as GamePalette holds them. A shorter block loads the
// entries it holds; bytes past 768 are not read.
void SetPalette256(const std::vector<uint8_t>& palette);
// The display off while a picture is drawn, so that it shows at once when
// ScreenOn turns it on again. Video memory is written as usual meanwhile.
void ScreenOff();
void ScreenOn();

// Pixels at x 0-319, y 0-199. A pixel outside the screen is not written and
// reads as 0, so a caller's slip never reaches past the frame buffer.
void PutPixel256(int x, int y, uint8_t colour);
uint8_t GetPixel256(int x, int y);
// pixel := pixel XOR colour; twice with one colour leaves the pixel as it was.
void XorPixel256(int x, int y, uint8_t colour);
// The pixels (x, y) for x from x1 to x2; nothing when x2 < x1.
void HLine256(int x1, int y, int x2, uint8_t colour);
// The pixels (x, y) for y from y1 to y2; nothing when y2 < y1.
void VLine256(int x, int y1, int y2, uint8_t colour);
// HLine256 and VLine256 with XorPixel256: the pickers' moving frames and cursors.
void XorHLine256(int x1, int y, int x2, uint8_t colour);
void XorVLine256(int x, int y1, int y2, uint8_t colour);
// Rectangle outline: for each y from y1 to y2 the pixels (x1, y) and (x2, y),
// then for each x from x1 to x2 the pixels (x, y1) and (x, y2).
void DrawRect256(int x1, int y1, int x2, int y2, uint8_t colour);
// Sets rows 0 to rows - 1 to colour 0 and leaves the rest (the pickers pass
// 160, keeping their caption rows); rows past 199 count as 200.
void FillScreen256(uint8_t rows);

// Text cells of 8x8 pixels, 40 columns by 25 rows, 0-based: the video BIOS
// writes the character in its font, foreground pixels in the colour and
// background pixels 0, at the cell (BIOS 02h then 09h once). A cell off the
// screen is not written.
void WriteCell(int column, int row, uint8_t character, uint8_t colour);
// WriteCell for each character of the text, from the column rightwards.
void WriteCells(int column, int row, const std::string& text, uint8_t colour);

// BIOS printer service 01h on the first port (the host file KALDO_PRINTER
// names); always true, as a port without a printer reports its trouble only
// when a character is printed. Called by the help viewer before it prints.
bool InitPrinter();
// BIOS printer service 00h: prints one character; false when the status has
// a bit of PrinterFailureBits (no printer, time-out, error, no paper).
bool PrintChar(uint8_t character);

#endif
