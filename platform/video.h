#ifndef KALDO_PLATFORM_VIDEO_H
#define KALDO_PLATFORM_VIDEO_H

// The machine's video memory and the video BIOS services the programs call.
// Video memory is plain globals that the toolkit reads and writes directly,
// as the programs did on the PC; whoever writes it calls MarkVideoChanged()
// afterwards so that a backend knows to show the screen again.

#include <cstdint>
#include <cstring>

// Sizes of the three screens.
constexpr int TextColumns = 80;     // cells per row of the text screen
constexpr int TextRows = 25;        // rows of the text screen
constexpr int GraphWidth = 640;     // pixels per row of the 16-colour screen
constexpr int GraphHeight = 480;    // rows of the 16-colour screen
constexpr int GraphPlaneBytes = 80; // bytes per row of one plane of the 16-colour screen
constexpr int PictureWidth = 320;   // pixels per row of the 256-colour screen
constexpr int PictureHeight = 200;  // rows of the 256-colour screen

// Video modes as the BIOS numbers them.
constexpr int VideoModeText = 0x03;     // 80x25 cells in 16 colours
constexpr int VideoModeGraphics = 0x12; // 640x480 pixels in 16 colours
constexpr int VideoModePicture = 0x13;  // 320x200 pixels in 256 colours

// Character height in scan lines of the text screen's font (BIOS 1130h).
constexpr int TextFontHeight = 16;

// Text screen: cell (column c, row r), both 0-based, is TextCells[r * 80 + c]:
// the character in the low byte, the attribute in the high byte (foreground
// in bits 0-3, background in bits 4-6, bit 7 blink or bright background).
extern uint16_t TextCells[TextColumns * TextRows];
extern int TextCursorColumn;       // 0-79, the BIOS cursor of page 0
extern int TextCursorRow;          // 0-24
extern uint8_t TextCursorStart;    // first scan line of the cursor; bit 5 set = hidden
extern uint8_t TextCursorEnd;      // last scan line of the cursor
extern bool TextBrightBackgrounds; // false: attribute bit 7 blinks; true: bright background

// 16-colour screen: pixel (x, y) has bit p of its colour in plane p, byte
// GraphPlanes[p][y * 80 + x / 8], bit 7 - x % 8.
extern uint8_t GraphPlanes[4][GraphPlaneBytes * GraphHeight];

// 256-colour screen: pixel (x, y) is the colour index at offset 320 * y + x.
extern uint8_t VgaFrameBuffer[PictureWidth * PictureHeight];
// The colour registers of the 256-colour screen: red, green, blue, 0-63 each.
extern uint8_t VgaPalette[256][3];

extern int VideoMode;             // VideoModeText, VideoModeGraphics or VideoModePicture
extern bool VideoRefreshOn;       // false while the program has turned the display off
extern uint32_t VideoChangeCount; // grows on every change of what the screen shows

// Full reset: text mode, cleared text screen, cursor at 0,0 with shape 6-7,
// blinking attributes, cleared graphics screens, default palette, display on.
// Called by each program's start and by tests.
void InitVideo();

// Counts a change of video memory; every writer of the globals above calls it.
void MarkVideoChanged();

// The byte each plane takes for colour 0-15: 0xFF where the colour has the
// plane's bit, 0 elsewhere; [colour][plane].
extern const uint8_t PlaneFills[16][4];

// The two plane bytes from offset `at` (on one row) written as one 16-bit
// word each: the pixels of `bits` (bit 15 the left pixel of byte at, bit 0
// the right one of byte at + 1) take the colour whose plane bytes are
// `fill` (a PlaneFills row), the others stay.
struct TwoPlaneBytes {
    uint16_t mask;    // bits as the two bytes lie in memory
    uint16_t fill[4]; // by plane: its byte twice, within mask

    TwoPlaneBytes(unsigned bits, const uint8_t planeFill[4]) {
        const uint8_t maskBytes[2] = {static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
        std::memcpy(&mask, maskBytes, 2);
        for (int plane = 0; plane < 4; plane++) {
            fill[plane] = static_cast<uint16_t>(planeFill[plane] * 0x0101 & mask);
        }
    }

    void Write(int at) const {
        for (int plane = 0; plane < 4; plane++) {
            uint8_t* screen = GraphPlanes[plane] + at;
            uint16_t word = 0;
            std::memcpy(&word, screen, 2);
            word = static_cast<uint16_t>((word & ~mask) | fill[plane]);
            std::memcpy(screen, &word, 2);
        }
    }
};

// Sets the 16-colour pixel (x, y) to colour 0-15; no range check (callers clip).
// Used by the graphics kernel; does not count a change.
void SetGraphPixel(int x, int y, int colour);
// Sets the pixels x1 ... x2 of row y to colour 0-15, a byte of each plane at
// a time where whole bytes are covered; as SetGraphPixel on each, x1 <= x2.
void FillGraphSpan(int x1, int x2, int y, int colour);
// FillGraphSpan of x1 ... x2 on each row y1 ... y2, the byte masks worked out
// once; x1 <= x2, y1 <= y2, all on the screen.
void FillGraphRect(int x1, int y1, int x2, int y2, int colour);
// FillGraphRect of a run within the two bytes from x1's, short of the row's
// last byte ((x2 >> 3) - (x1 >> 3) <= 1, (x1 >> 3) + 1 < GraphPlaneBytes):
// one 16-bit write a plane and row.
void FillNarrowRect(int x1, int y1, int x2, int y2, int colour);
// The colour 0-15 of the 16-colour pixel (x, y); no range check.
int GraphPixel(int x, int y);

// BIOS 00h: sets the video mode and clears its screen. Modes 0-3 and 7 give
// the 80x25 text screen (VideoModeText) with the cursor at 0,0 and shape 6-7
// and blinking attributes; 12h and 13h the graphics screens; 13h also loads
// the default palette. Every mode set turns the display on and puts the
// cursor at 0,0. Other modes are refused and change nothing.
void BiosSetVideoMode(int mode);
// BIOS 0Fh: the current video mode.
int BiosVideoMode();

// BIOS 02h: moves the cursor of page 0 to (column, row), 0-based; values
// outside the screen are kept within it.
void BiosSetCursorPosition(int column, int row);
// BIOS 03h: the cursor position of page 0, 0-based.
void BiosGetCursorPosition(int& column, int& row);
// BIOS 01h: sets the cursor's start and end scan lines (start bit 5 hides it).
void BiosSetCursorShape(uint8_t start, uint8_t end);
// BIOS 03h: the cursor's start and end scan lines.
void BiosGetCursorShape(uint8_t& start, uint8_t& end);

// BIOS 09h: writes `count` copies of the character from the cursor on without
// moving the cursor. Text mode: with `colour` as the attribute, running on
// into the next rows and stopping at the end of the screen. 16-colour screen:
// 80x30 cells of 8x16 pixels, the 8x8 font at double height, foreground
// pixels in colour bits 0-3 and background pixels 0, or the foreground XORed
// onto the screen when bit 7 is set. 256-colour screen: 40x25 cells of 8x8,
// foreground pixels in `colour`, background pixels 0. Cells past the last
// column of a row continue on the next row; nothing is written past the
// screen's last cell.
void BiosWriteCharacter(uint8_t character, uint8_t colour, int count);

// BIOS 1130h: the character height of the text font (TextFontHeight).
int BiosFontHeight();

// BIOS 12h, BL 36h: turns the display off (false) or on (true). Video memory
// is kept and written as usual; the screen shows black while off.
void BiosSetRefresh(bool on);

// BIOS 1003h: attribute bit 7 selects bright backgrounds (true) or blinking.
void BiosSetBrightBackgrounds(bool bright);

// BIOS 1012h: loads `count` colour registers from `first` on, from `rgb`
// (3 bytes each, only the low 6 bits used). Registers past 255 are skipped.
void BiosLoadColourBlock(int first, int count, const uint8_t* rgb);

#endif
