#ifndef KALDO_PLATFORM_GRAPHICS_H
#define KALDO_PLATFORM_GRAPHICS_H

// The graphics kernel of the 640x480 16-colour screen. Coordinates of every
// drawing call are relative to the viewport's top left corner; with clipping
// on nothing is drawn outside the viewport, and nothing is ever drawn outside
// the screen. Drawing writes GraphPlanes directly, whatever the video mode
// (it shows once the 16-colour mode is on); each call counts one video
// change. Coordinates are exact for ends within +-2^28 pixels; any int is
// safe (farther ones are brought in to +-2^29, well off the screen).

#include <cstdint>
#include <string>

// Write modes of lines, rectangles, polygon outlines and pixels.
constexpr int CopyWrite = 0; // the pixel takes the colour
constexpr int XorWrite = 1;  // the pixel is XORed with the colour: drawing twice removes it

// Put modes of GraphPutImage.
constexpr int CopyPut = 0; // the screen takes the image
constexpr int XorPut = 1;  // screen XOR image
constexpr int OrPut = 2;   // screen OR image
constexpr int AndPut = 3;  // screen AND image
constexpr int NotPut = 4;  // the screen takes the image inverted (colour XOR 15)

// Line styles: a 16-bit pattern taken per pixel from the start of each line,
// bit 15 for the first pixel; a set bit draws the pixel.
constexpr int SolidLine = 0;   // FFFF
constexpr int DottedLine = 1;  // CCCC
constexpr int CenterLine = 2;  // FC78
constexpr int DashedLine = 3;  // F8F8
constexpr int UserBitLine = 4; // the caller's pattern
constexpr int NormalWidth = 1; // lines one pixel wide
constexpr int ThickWidth = 3;  // lines three pixels wide

// Fonts of GraphText.
constexpr int DefaultFont = 0; // the 8x8 bitmap font; size n gives 8n x 8n cells
constexpr int SmallFont = 2;   // the small stroked font; sizes 1-10, 4 the design size

// The kernel's mode number of the 640x480 16-colour screen (GraphMode).
constexpr int VgaHiMode = 2;

struct GraphPoint {
    int x; // pixels from the viewport's left edge
    int y; // pixels from the viewport's top edge
};

// The ends of a line or the corners of a bar in a batch.
struct GraphSegment {
    int x1, y1;
    int x2, y2;
};

struct GraphViewport {
    int x1, y1; // top left corner on the screen, 0-639 and 0-479
    int x2, y2; // bottom right corner on the screen, x1 <= x2 <= 639, y1 <= y2 <= 479
    bool clip;  // true: drawing is cut at the viewport's edges
};

// Full reset of the kernel's state (closed, whole-screen viewport with
// clipping, colour 15, background 0, fill colour 15, copy mode, solid thin
// lines, the 8x8 font at size 1). Called by program start and tests.
void InitGraphics();

// Starts graphics: sets video mode 12h (which clears the screen) and the
// state of InitGraphics. Called by the toolkit's graphics start.
void OpenGraph();
// Ends graphics: back to the 80x25 text mode. Called at shutdown and before
// the text and picture screens.
void CloseGraph();
// VgaHiMode while graphics is open, -1 when closed.
int GraphMode();
// The screen's last column (639) and row (479).
int GraphMaxX();
int GraphMaxY();

// Fills the whole screen with the background colour; the viewport stays.
void ClearGraphScreen();
// Fills the viewport with the background colour.
void ClearGraphViewport();
// Sets the viewport (screen coordinates, edges inclusive); corners are put in
// order and kept on the screen.
void SetGraphViewport(int x1, int y1, int x2, int y2, bool clip);
// The viewport in force.
GraphViewport GetGraphViewport();

// Background colour 0-15: the colour the clear operations fill with.
void SetGraphBackground(int colour);
int GraphBackground();
// Drawing colour 0-15 of lines, outlines, pixels, circles and text.
void SetGraphColour(int colour);
int GraphColour();
// Colour 0-15 of bars and filled polygons (a solid fill).
void SetGraphFillColour(int colour);
int GraphFillColour();
// CopyWrite or XorWrite; other values count as CopyWrite.
void SetGraphWriteMode(int mode);
int GraphWriteMode();
// Style (SolidLine ... UserBitLine), the pattern used with UserBitLine, and
// width (NormalWidth or ThickWidth; other values count as NormalWidth).
void SetGraphLineStyle(int style, uint16_t pattern, int width);

// A line from (x1, y1) to (x2, y2), both ends included, in the line style and
// write mode. A thick line is three pixels across: the pixels above and below
// of a mostly horizontal line, left and right of a mostly vertical one.
void GraphLine(int x1, int y1, int x2, int y2);
// The lines as GraphLine draws each of them, one after the other, in one
// colour, style and write mode; the drawing's setup is paid once. Counts as
// one video change; a count below 1 draws nothing.
void GraphLines(const GraphSegment* lines, int count);
// The outline of the rectangle with corners (x1, y1), (x2, y2), each pixel
// drawn once, in the line style and write mode.
void GraphRectangle(int x1, int y1, int x2, int y2);
// Fills the rectangle (corners included) with the fill colour; no outline.
void GraphBar(int x1, int y1, int x2, int y2);
// The bars as GraphBar fills each of them, in one fill colour.
void GraphBars(const GraphSegment* bars, int count);
// Lines from each point to the next, in the line style and write mode; a
// closed outline repeats its first point at the end. Each joint is drawn once.
void GraphPolygon(const GraphPoint* points, int count);
// Fills the polygon (closed from the last point to the first, even-odd rule)
// in the fill colour, then draws its closed outline in the drawing colour.
void GraphFillPolygon(const GraphPoint* points, int count);
// A circle of the given radius about (x, y) in the drawing colour, copy mode,
// three pixels wide with ThickWidth. Radius 0 draws the centre pixel.
void GraphCircle(int x, int y, int radius);
// One pixel in `colour` under the write mode.
void GraphPutPixel(int x, int y, int colour);
// The colour of a pixel; 0 outside the screen.
int GraphGetPixel(int x, int y);
// Tests: true walks every line step by step against the clip rectangle, as
// lines crossing its edges are, even when both ends lie inside it (where the
// walk skips the tests), and cuts every bar of a batch at it; false, the
// default, takes the shortcuts.
void SetGraphGeneralPathsOnly(bool on);

// Font (DefaultFont or SmallFont) and size (1-10, kept within that range) of
// GraphText. Text is drawn left to right only.
void SetGraphTextStyle(int font, int size);
// Draws the text with its cell's top left corner at (x, y) in the drawing
// colour; only the character's own pixels are set.
void GraphText(int x, int y, const std::string& text);
// Width and height in pixels of the text in the current text style.
int GraphTextWidth(const std::string& text);
int GraphTextHeight(const std::string& text);

// Bytes a PlanarImage of the rectangle (corners in any order) needs:
// ((w + 7) / 8) * 4 * h + 6.
uint32_t GraphImageSize(int x1, int y1, int x2, int y2);
// Copies the pixels of the rectangle into `buffer` (GraphImageSize bytes) as a
// PlanarImage; pixels outside the screen read as 0. Clipping does not apply.
void GraphGetImage(int x1, int y1, int x2, int y2, uint8_t* buffer);
// Puts the PlanarImage `image` with its top left corner at (x, y) in the put
// mode (CopyPut ... NotPut; other values count as CopyPut), cut at the
// viewport when clipping is on and at the screen always.
void GraphPutImage(int x, int y, const uint8_t* image, int putMode);

#endif
