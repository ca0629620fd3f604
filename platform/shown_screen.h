#ifndef KALDO_PLATFORM_SHOWN_SCREEN_H
#define KALDO_PLATFORM_SHOWN_SCREEN_H

// The screen as the user sees it, for every backend and for screenshots:
// video memory with the mouse driver's cursor over it (never written into
// video memory), and the mapping between its pixels and the driver's
// virtual coordinates.

#include <cstdint>
#include <string>
#include <vector>

// The screen as a backend shows it: RenderScreen of video memory with the
// mouse cursor composited over it while shown (the text cursor applied to its
// cell, the graphics cursor's masks on the pixels' colours). Used by the
// backends and for screenshots.
void RenderShownScreen(std::vector<uint32_t>& rgb, int& width, int& height);
// The text cells as shown: a copy of TextCells with the mouse's text cursor
// applied to its cell while the cursor is shown. Used by RenderShownScreen.
void ShownTextCells(std::vector<uint16_t>& cells);
// Writes RenderShownScreen as a PNG to the host file; false when it cannot.
bool SaveScreenShot(const std::string& hostPath);

// A pixel of the rendered screen (640x480, 640x400 text, 320x200) to the mouse
// driver's virtual coordinates, and back (the pixel at the top left of what
// the virtual point covers).
void ScreenPointToMouse(int pixelX, int pixelY, int& mouseX, int& mouseY);
void MouseToScreenPoint(int mouseX, int mouseY, int& pixelX, int& pixelY);

#endif
