#include "platform/shown_screen.h"

#include "platform/mouse.h"
#include "platform/png_writer.h"
#include "platform/screen_image.h"
#include "platform/video.h"

static bool MaskBit(uint16_t word, int column) {
    return (word & (0x8000 >> column)) != 0;
}

// The graphics cursor on the 16-colour screen: the masks work on the colour
// number of each pixel, as on the planes of a VGA.
static void CompositeGraphicsCursor(std::vector<uint32_t>& rgb) {
    for (int row = 0; row < MouseCursorRows; ++row) {
        int y = MouseDriverY - MouseHotSpotY + row;
        if (y < 0 || y >= GraphHeight) {
            continue;
        }
        for (int column = 0; column < 16; ++column) {
            int x = MouseDriverX - MouseHotSpotX + column;
            if (x < 0 || x >= GraphWidth) {
                continue;
            }
            int colour = GraphPixel(x, y);
            if (!MaskBit(MouseScreenMask[row], column)) {
                colour = 0;
            }
            if (MaskBit(MouseCursorMask[row], column)) {
                colour ^= 0x0F;
            }
            rgb[static_cast<size_t>(y) * GraphWidth + x] = StandardColours[colour];
        }
    }
}

// On the 256-colour screen the cursor covers 16 of its pixels across, its hot
// spot counted in them, at the pixel under the virtual position.
static void CompositePictureCursor(std::vector<uint32_t>& rgb) {
    for (int row = 0; row < MouseCursorRows; ++row) {
        int y = MouseDriverY - MouseHotSpotY + row;
        if (y < 0 || y >= PictureHeight) {
            continue;
        }
        for (int column = 0; column < 16; ++column) {
            int x = MouseDriverX / 2 - MouseHotSpotX + column;
            if (x < 0 || x >= PictureWidth) {
                continue;
            }
            int colour = VgaFrameBuffer[y * PictureWidth + x];
            if (!MaskBit(MouseScreenMask[row], column)) {
                colour = 0;
            }
            if (MaskBit(MouseCursorMask[row], column)) {
                colour ^= 0xFF;
            }
            rgb[static_cast<size_t>(y) * PictureWidth + x] = PaletteRgb(colour);
        }
    }
}

void ShownTextCells(std::vector<uint16_t>& cells) {
    cells.assign(TextCells, TextCells + TextColumns * TextRows);
    if (!MouseCursorShown()) {
        return;
    }
    int column = MouseDriverX / 8;
    int row = MouseDriverY / 8;
    if (column >= 0 && column < TextColumns && row >= 0 && row < TextRows) {
        uint16_t& cell = cells[row * TextColumns + column];
        cell = static_cast<uint16_t>((cell & MouseTextScreenMask) ^ MouseTextCursorMask);
    }
}

void RenderShownScreen(std::vector<uint32_t>& rgb, int& width, int& height) {
    bool cursor = MouseCursorShown() && VideoRefreshOn;
    if (cursor && VideoMode == VideoModeText) {
        std::vector<uint16_t> cells;
        ShownTextCells(cells);
        RenderTextCells(cells.data(), rgb, width, height);
        return;
    }
    RenderScreen(rgb, width, height);
    if (!cursor) {
        return;
    }
    if (VideoMode == VideoModeGraphics && width == GraphWidth && height == GraphHeight) {
        CompositeGraphicsCursor(rgb);
    } else if (VideoMode == VideoModePicture && width == PictureWidth && height == PictureHeight) {
        CompositePictureCursor(rgb);
    }
}

bool SaveScreenShot(const std::string& hostPath) {
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    RenderShownScreen(rgb, width, height);
    return WritePng(hostPath, rgb, width, height);
}

void ScreenPointToMouse(int pixelX, int pixelY, int& mouseX, int& mouseY) {
    mouseX = pixelX;
    mouseY = pixelY;
    if (VideoMode == VideoModeText) {
        mouseY = pixelY / 2;
    } else if (VideoMode == VideoModePicture) {
        mouseX = pixelX * 2;
    }
}

void MouseToScreenPoint(int mouseX, int mouseY, int& pixelX, int& pixelY) {
    pixelX = mouseX;
    pixelY = mouseY;
    if (VideoMode == VideoModeText) {
        pixelY = mouseY * 2;
    } else if (VideoMode == VideoModePicture) {
        pixelX = mouseX / 2;
    }
}
