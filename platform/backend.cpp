#include "platform/backend.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <unistd.h>

#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/terminal/terminal_backend.h"
#include "platform/clock.h"
#include "platform/mouse.h"
#include "platform/png_writer.h"
#include "platform/screen_image.h"
#include "platform/video.h"
#ifdef KALDO_HAVE_SDL
#include "platform/backends/sdl/sdl_backend.h"
#endif

BackendKind ActiveBackend = BackendKind::None;

static bool CloseRegistered = false;

[[noreturn]] static void FailBackendStart(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(125);
}

#ifdef KALDO_HAVE_SDL
static bool DisplayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}
#endif

static void StartHeadless() {
    StartHeadlessBackend(std::getenv("KALDO_SCRIPT"));
    ActiveBackend = BackendKind::Headless;
}

void InitBackend() {
    CloseBackend();
    if (!CloseRegistered) {
        std::atexit(CloseBackend);
        CloseRegistered = true;
    }
    const char* setting = std::getenv("KALDO_VIDEO");
    std::string choice = setting == nullptr ? "" : setting;
    std::string error;
    if (choice == "headless") {
        StartHeadless();
    } else if (choice == "terminal") {
        if (!StartTerminalBackend(error)) {
            FailBackendStart("terminal backend: " + error);
        }
        ActiveBackend = BackendKind::Terminal;
    } else if (choice == "sdl") {
#ifdef KALDO_HAVE_SDL
        if (!StartSdlBackend(error)) {
            FailBackendStart("sdl backend: " + error);
        }
        ActiveBackend = BackendKind::Sdl;
#else
        FailBackendStart("sdl backend: this program was built without SDL2");
#endif
    } else if (choice.empty()) {
        // A script is only read headless: with one, no window opens.
        const char* script = std::getenv("KALDO_SCRIPT");
        bool scripted = script != nullptr && script[0] != '\0';
#ifdef KALDO_HAVE_SDL
        if (!scripted && DisplayPresent() && StartSdlBackend(error)) {
            ActiveBackend = BackendKind::Sdl;
            return;
        }
#endif
        // Started by hand in a terminal without a display: the text screen there.
        if (!scripted && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) &&
            StartTerminalBackend(error)) {
            ActiveBackend = BackendKind::Terminal;
            return;
        }
        StartHeadless();
    } else {
        FailBackendStart("KALDO_VIDEO must be sdl, headless or terminal, not \"" + choice + "\"");
    }
}

void PollBackend() {
    switch (ActiveBackend) {
    case BackendKind::Headless:
        PollHeadlessBackend();
        break;
    case BackendKind::Terminal:
        PollTerminalBackend();
        break;
    case BackendKind::Sdl:
#ifdef KALDO_HAVE_SDL
        PollSdlBackend();
#endif
        break;
    case BackendKind::None:
        // Nothing to feed or show; only time goes on.
        if (VirtualClockInUse()) {
            AdvanceVirtualClock(1);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        break;
    }
}

void WaitForHostInput(uint32_t milliseconds) {
    switch (ActiveBackend) {
    case BackendKind::Terminal:
        WaitTerminalInput(milliseconds);
        break;
    case BackendKind::Sdl:
#ifdef KALDO_HAVE_SDL
        WaitSdlInput(milliseconds);
#endif
        break;
    case BackendKind::Headless:
    case BackendKind::None:
        break;
    }
}

void PresentBackend() {
    switch (ActiveBackend) {
    case BackendKind::Terminal:
        PresentTerminalBackend();
        break;
    case BackendKind::Sdl:
#ifdef KALDO_HAVE_SDL
        PresentSdlBackend();
#endif
        break;
    case BackendKind::Headless:
    case BackendKind::None:
        break;
    }
}

void CloseBackend() {
    switch (ActiveBackend) {
    case BackendKind::Terminal:
        CloseTerminalBackend();
        break;
    case BackendKind::Sdl:
#ifdef KALDO_HAVE_SDL
        CloseSdlBackend();
#endif
        break;
    case BackendKind::Headless:
    case BackendKind::None:
        break;
    }
    ActiveBackend = BackendKind::None;
}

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
