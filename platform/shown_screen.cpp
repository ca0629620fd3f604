#include "platform/shown_screen.h"

#include "platform/mouse.h"
#include "platform/png_writer.h"
#include "platform/screen_image.h"
#include "platform/video.h"

static bool MaskBit(uint16_t word, int column) {
    return (word & (0x8000 >> column)) != 0;
}

// Lays the cursor over a screen image of width x height pixels: its masks
// work on the colour number of each pixel under it (pixel(x, y)), as on the
// planes of a VGA, the cursor mask flipping the bits of invert; left is the
// screen column of the cursor's hot spot and rgbOf turns a colour into the
// image's pixel.
template <typename Pixel, typename Rgb>
static void CompositeCursor(std::vector<uint32_t>& rgb, int width, int height, int left, int invert,
                            Pixel pixel, Rgb rgbOf) {
    for (int row = 0; row < MouseCursorRows; ++row) {
        int y = MouseDriverY - MouseHotSpotY + row;
        if (y < 0 || y >= height) {
            continue;
        }
        for (int column = 0; column < 16; ++column) {
            int x = left - MouseHotSpotX + column;
            if (x < 0 || x >= width) {
                continue;
            }
            int colour = pixel(x, y);
            if (!MaskBit(MouseScreenMask[row], column)) {
                colour = 0;
            }
            if (MaskBit(MouseCursorMask[row], column)) {
                colour ^= invert;
            }
            rgb[static_cast<size_t>(y) * width + x] = rgbOf(colour);
        }
    }
}

// The graphics cursor on the 16-colour screen.
static void CompositeGraphicsCursor(std::vector<uint32_t>& rgb) {
    CompositeCursor(
        rgb, GraphWidth, GraphHeight, MouseDriverX, 0x0F,
        [](int x, int y) { return GraphPixel(x, y); },
        [](int colour) { return StandardColours[colour]; });
}

// On the 256-colour screen the cursor covers 16 of its pixels across, its hot
// spot counted in them, at the pixel under the virtual position.
static void CompositePictureCursor(std::vector<uint32_t>& rgb) {
    CompositeCursor(
        rgb, PictureWidth, PictureHeight, MouseDriverX / 2, 0xFF,
        [](int x, int y) { return int(VgaFrameBuffer[y * PictureWidth + x]); },
        [](int colour) { return PaletteRgb(colour); });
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
