// The editor's 640x480 screen: its start, the mouse cursor's shapes, and the
// drawing steps that give the editor its look: frames in white and dark grey
// on light grey, field and text boxes, text in the editor's bitmap font
// (GlyphTable), the small images (radio buttons, check boxes, change marks,
// up/down toggles), the title bar's file and level names with the modified
// star, and the info bar's grid, snap, status and coordinate texts. Every
// step draws in screen pixels with the viewport and write mode the caller
// has set; callers hide the mouse around drawing.
#ifndef KALDO_UI_GRAPH_SCREEN_H
#define KALDO_UI_GRAPH_SCREEN_H

#include "ui/mouse_unit.h"

#include <cstdint>
#include <string>
#include <vector>

// Colours of the look.
constexpr int BlackColour = 0;
constexpr int LightGreyColour = 7;
constexpr int DarkGreyColour = 8;
constexpr int WhiteColour = 15;

// Glyphs of the toolkit's small images in GlyphTable (character codes 127-142).
constexpr int SubmenuArrowGlyph = 96; // 97 disabled
constexpr int MenuCheckGlyph = 98;    // 99 disabled
constexpr int RadioButtonGlyph = 100; // off; 101 on
constexpr int ChangeMarkGlyph = 102;  // off; 103 on
constexpr int CheckBoxGlyph = 104;    // off; 105 on
constexpr int FolderGlyph = 106;      // 107 the current folder
constexpr int DriveGlyph = 109;
constexpr int UpArrowGlyph = 110;
constexpr int DownArrowGlyph = 111;

// The map coordinates ShowCursorCoords wrote last.
struct ShownCoords {
    int16_t x; // graph_screen: map x; 0 at start
    int16_t y; // graph_screen: map y; 0 at start
};

extern ShownCoords LastShownCoords; // graph_screen: (0, 0) at start
extern bool LevelModified;  // graph_screen: the level has unsaved changes (the star is shown);
                            // set by MarkLevelModified, cleared by ClearLevelModified
extern bool NoCursorShapes; // graph_screen: the cursor keeps the driver's arrow; set by the
                            // editor's start-up under DOS 7 only, off otherwise

// Program start and tests: LastShownCoords (0, 0), LevelModified and NoCursorShapes off.
void InitGraphScreen();

// Nothing to do: the display driver and the small stroked font are linked
// into the graphics kernel, so no driver or font file is read. Called by StartGraphics.
void RegisterLinkedGraphics();
// Starts the 640x480 screen (cleared) with the kernel's default state. Called
// by the editor's start-up, the screen layout and the pickers after a picture
// view; the kernel gives no result to examine.
void StartGraphics();
// The mouse cursor in MouseCursorShapes 1 (arrow), 2 (busy), 3 (creation) or,
// with flag 1, 4 (creation while sectors are selected); nothing while NoCursorShapes.
void SetNormalCursor();
void SetBusyCursor();
void SetCreationCursor(uint8_t flag);

// Lines, frames and boxes; corner points inclusive.
// Dark grey from (x1, y) to (x2, y), white one row below.
void DrawEngravedLine(int16_t x1, int16_t x2, int16_t y);
// Dark grey top and left edges, white right and bottom edges: a pressed look.
void DrawSunkenFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// White top and left edges, dark grey right and bottom edges: a raised look.
void DrawRaisedFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawSunkenFrameRect(const Rect& rect); // a pressed button
void DrawRaisedFrameRect(const Rect& rect); // a released button
// A sunken frame with a raised one just inside it.
void DrawDoubleFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// A one-pixel outline just outside the rectangle: dark grey top and left, black right and bottom.
void DrawButtonOutline(const Rect& rect);
// A black outline on the edges, the inside white.
void DrawFieldBox(const Rect& rect);
// The inside white, the text in black at (x1 + 5, y1 + 5) in the current text style.
void DrawTextBox(const Rect& rect, const std::string& text);
// rect := (x, y)-(x + 8 * (n + 1), y + 17) for a field of n characters,
// outlined in the current colour and filled inside with the current fill colour.
void MakeFieldRect(Rect& rect, int16_t x, int16_t y, uint8_t n);
// Fills PanelRect light grey.
void ClearPanel();

// Bitmap-font text: each character's glyph (GlyphTable entry code - 31) put
// at its place, advancing by the glyph's width. Characters outside codes
// 32-142 have no glyph and are left out.
// With the OR put mode, so that no background needs clearing first.
void DrawGlyphText(int16_t x, int16_t y, const std::string& text);
// With the given put mode (CopyPut ... NotPut of the graphics kernel).
void DrawGlyphTextOp(int16_t x, int16_t y, const std::string& text, int putMode);
// The sum of the characters' glyph widths; 0 for the empty text.
int16_t GlyphTextWidth(const std::string& text);
// The title's caption at (x1 + 12, y1 + 5) of MenuTitleRects[index] (1-7).
void DrawMenuTitle(int index, const std::string& text);
// Puts a PlanarImage with its top left corner at (x, y); nothing for an empty image.
void PutImageAt(const std::vector<uint8_t>& image, int16_t x, int16_t y, int putMode);
// The small images, copied at (x, y).
void DrawRadioButton(int16_t x, int16_t y, bool on);
void DrawCheckBox(int16_t x, int16_t y, bool on);
void DrawChangeMark(int16_t x, int16_t y, bool on);
// A white box (x, y)-(x + 27, y + 9) outlined black with "down" or " up " in
// the small stroked font at size 4; leaves that style and black set.
void DrawUpDownToggle(int16_t x, int16_t y, bool down);
// The same box without its text.
void DrawToggleFrame(int16_t x, int16_t y);

// The title bar.
// The star at (434, 8) unless LevelModified; then LevelModified on.
void MarkLevelModified();
// Clears the star when LevelModified; then LevelModified off.
void ClearLevelModified();
// Clears both fields and shows CurrentFileName without its directories at
// (519, 8) and CurrentLevelName at (454, 8). The argument is not used.
void ShowFileName(const std::string& unused);

// The info bar, in the small stroked font at size 5 in black (the three
// texts leave that style and colour set).
// "G:"/"g:" and GridSize, "S:"/"s:" and SnapSize (capitals while on) in the grid box.
void DrawGridSnapStatus();
// Clears the status box.
void ClearStatusLine();
// Writes the text into the status box, clipped to it; the viewport is put back.
void ShowStatusText(const std::string& text);
// Clears the coordinates box.
void ClearCursorCoords();
// Writes "x, " and y into the coordinates box unless they are the ones shown last.
void ShowCursorCoords(int16_t x, int16_t y);

#endif
