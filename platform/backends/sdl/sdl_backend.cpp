#include "platform/backends/sdl/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

#include "platform/clock.h"
#include "platform/host_poll.h"
#include "platform/key_pace.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/shown_screen.h"
#include "platform/speaker.h"
#include "platform/video.h"

static SDL_Window* Window = nullptr;
static SDL_Renderer* Renderer = nullptr;
static SDL_Texture* Texture = nullptr;
static int TextureWidth = 0;
static int TextureHeight = 0;
static SDL_Rect ScreenPlace = {0, 0, 640, 480}; // where the screen's image lies in the window
static int ScreenWidth = 640;                   // size of the image last drawn
static int ScreenHeight = 480;
static SDL_AudioDeviceID Audio = 0;
static bool AudioTried = false; // the audio was opened, or found missing, at the first tone
static int AudioRate = 0;
static double TonePhase = 0; // audio thread only: 0 up to 1 through one period
static bool Drawn = false;   // the window shows the current state; false forces a redraw
static uint32_t DrawnVideoChanges = 0;
static uint32_t DrawnMouseChanges = 0;
static uint32_t WarpedPositionSets = 0;
static int64_t LastDrawn = -1000;
static uint16_t HostButtons = 0;
// The driver is to take the host pointer's place: at the start, after a
// reset, a change of video mode or the window's gaining focus, the pointer
// may rest anywhere without a move coming to say so.
static bool PointerToTake = true;
static uint32_t TakenResets = 0;
static int TakenMode = -1;

// Host events held back until the keyboard's pace lets them in.
struct PacedSdlEvent {
    SDL_Event event; // sdl: as the host gave it
    int64_t due;     // sdl: clock ms from which it is handled
};
static std::deque<PacedSdlEvent> PacedEvents; // in the order the host gave them
static KeyPace SdlPace;
static bool InWait = false; // the poll is the one of a wait for input

// Drawing more often than this shows nothing more and slows the program.
constexpr int64_t FrameMs = 10;
// The square wave's height: quiet, as a PC speaker heard from across the room.
constexpr int ToneAmplitude = 2500;

bool SdlScancodeToPcKey(int scancode, uint8_t& scan, bool& extended) {
    extended = false;
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        static const uint8_t Letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                            0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                            0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        scan = Letters[scancode - SDL_SCANCODE_A];
        return true;
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        scan = static_cast<uint8_t>(0x02 + scancode - SDL_SCANCODE_1);
        return true;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        scan = static_cast<uint8_t>(0x3B + scancode - SDL_SCANCODE_F1);
        return true;
    }
    struct {
        int scancode;
        uint8_t scan;
        bool extended;
    } keys[] = {
        {SDL_SCANCODE_RETURN, 0x1C, false},
        {SDL_SCANCODE_ESCAPE, 0x01, false},
        {SDL_SCANCODE_BACKSPACE, 0x0E, false},
        {SDL_SCANCODE_TAB, 0x0F, false},
        {SDL_SCANCODE_SPACE, 0x39, false},
        {SDL_SCANCODE_MINUS, 0x0C, false},
        {SDL_SCANCODE_EQUALS, 0x0D, false},
        {SDL_SCANCODE_LEFTBRACKET, 0x1A, false},
        {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false},
        {SDL_SCANCODE_BACKSLASH, 0x2B, false},
        {SDL_SCANCODE_NONUSHASH, 0x2B, false},
        {SDL_SCANCODE_SEMICOLON, 0x27, false},
        {SDL_SCANCODE_APOSTROPHE, 0x28, false},
        {SDL_SCANCODE_GRAVE, 0x29, false},
        {SDL_SCANCODE_COMMA, 0x33, false},
        {SDL_SCANCODE_PERIOD, 0x34, false},
        {SDL_SCANCODE_SLASH, 0x35, false},
        {SDL_SCANCODE_CAPSLOCK, 0x3A, false},
        {SDL_SCANCODE_F11, 0x57, false},
        {SDL_SCANCODE_F12, 0x58, false},
        {SDL_SCANCODE_SCROLLLOCK, 0x46, false},
        {SDL_SCANCODE_INSERT, 0x52, true},
        {SDL_SCANCODE_HOME, 0x47, true},
        {SDL_SCANCODE_PAGEUP, 0x49, true},
        {SDL_SCANCODE_DELETE, 0x53, true},
        {SDL_SCANCODE_END, 0x4F, true},
        {SDL_SCANCODE_PAGEDOWN, 0x51, true},
        {SDL_SCANCODE_RIGHT, 0x4D, true},
        {SDL_SCANCODE_LEFT, 0x4B, true},
        {SDL_SCANCODE_DOWN, 0x50, true},
        {SDL_SCANCODE_UP, 0x48, true},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, false},
        {SDL_SCANCODE_KP_DIVIDE, 0x35, true},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37, false},
        {SDL_SCANCODE_KP_MINUS, 0x4A, false},
        {SDL_SCANCODE_KP_PLUS, 0x4E, false},
        {SDL_SCANCODE_KP_ENTER, 0x1C, true},
        {SDL_SCANCODE_KP_1, 0x4F, false},
        {SDL_SCANCODE_KP_2, 0x50, false},
        {SDL_SCANCODE_KP_3, 0x51, false},
        {SDL_SCANCODE_KP_4, 0x4B, false},
        {SDL_SCANCODE_KP_5, 0x4C, false},
        {SDL_SCANCODE_KP_6, 0x4D, false},
        {SDL_SCANCODE_KP_7, 0x47, false},
        {SDL_SCANCODE_KP_8, 0x48, false},
        {SDL_SCANCODE_KP_9, 0x49, false},
        {SDL_SCANCODE_KP_0, 0x52, false},
        {SDL_SCANCODE_KP_PERIOD, 0x53, false},
        {SDL_SCANCODE_LCTRL, 0x1D, false},
        {SDL_SCANCODE_LSHIFT, 0x2A, false},
        {SDL_SCANCODE_LALT, 0x38, false},
        {SDL_SCANCODE_RCTRL, 0x1D, true},
        {SDL_SCANCODE_RSHIFT, 0x36, false},
        {SDL_SCANCODE_RALT, 0x38, true},
    };
    for (const auto& key : keys) {
        if (key.scancode == scancode) {
            scan = key.scan;
            extended = key.extended;
            return true;
        }
    }
    return false;
}

static void PlayTone(void*, Uint8* stream, int length) {
    Sint16* samples = reinterpret_cast<Sint16*>(stream);
    int count = length / 2;
    uint16_t hertz = SpeakerFrequency();
    for (int i = 0; i < count; ++i) {
        if (hertz == 0 || AudioRate == 0) {
            samples[i] = 0;
            continue;
        }
        samples[i] = static_cast<Sint16>(TonePhase < 0.5 ? ToneAmplitude : -ToneAmplitude);
        TonePhase += static_cast<double>(hertz) / AudioRate;
        if (TonePhase >= 1) {
            TonePhase -= static_cast<int>(TonePhase);
        }
    }
}

// Opens the audio with the audio library's complaints about missing devices
// kept off the terminal; false when there is no device.
static bool OpenAudioQuietly() {
    std::fflush(stderr);
    int savedStderr = dup(STDERR_FILENO);
    int nowhere = open("/dev/null", O_WRONLY);
    if (savedStderr >= 0 && nowhere >= 0) {
        dup2(nowhere, STDERR_FILENO);
    }
    if (nowhere >= 0) {
        close(nowhere);
    }
    bool opened = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec wanted;
        SDL_zero(wanted);
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        wanted.callback = PlayTone;
        SDL_AudioSpec got;
        Audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
        if (Audio != 0) {
            AudioRate = got.freq;
            opened = true;
        } else {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    std::fflush(stderr);
    if (savedStderr >= 0) {
        dup2(savedStderr, STDERR_FILENO);
        close(savedStderr);
    }
    return opened;
}

// The audio opens at the first tone: a program that never sounds never
// touches it, and a machine without a sound device is silent.
static void OpenAudioForTone() {
    if (AudioTried || SpeakerFrequency() == 0) {
        return;
    }
    AudioTried = true;
    if (OpenAudioQuietly()) {
        SDL_PauseAudioDevice(Audio, 0);
    }
}

bool SdlAudioOpen() {
    return Audio != 0;
}

static void TakeHostLocks() {
    SDL_Keymod mods = SDL_GetModState();
    SetKeyboardLocks((mods & KMOD_CAPS) != 0, (mods & KMOD_NUM) != 0,
                     (KeyShiftFlags & ShiftScrollLock) != 0);
}

bool StartSdlBackend(std::string& error) {
    // Ctrl+C in the starting shell ends the program as usual instead of
    // arriving as a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    Window = SDL_CreateWindow("kaldo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                              SDL_WINDOW_RESIZABLE);
    if (Window == nullptr) {
        error = SDL_GetError();
        SDL_Quit();
        return false;
    }
    Renderer = SDL_CreateRenderer(Window, -1, 0);
    if (Renderer == nullptr) {
        Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (Renderer == nullptr) {
        error = SDL_GetError();
        SDL_DestroyWindow(Window);
        Window = nullptr;
        SDL_Quit();
        return false;
    }
    SDL_ShowCursor(MouseDriverInstalled ? SDL_DISABLE : SDL_ENABLE);
    AudioTried = false;
    TakeHostLocks();
    PacedEvents.clear();
    InitKeyPace(SdlPace);
    Drawn = false;
    LastDrawn = -1000;
    HostButtons = 0;
    WarpedPositionSets = MousePositionSets;
    PointerToTake = true;
    TakenResets = MouseDriverResets;
    TakenMode = VideoMode;
    InstallHostPoll(PollSdlBackend);
    return true;
}

void CloseSdlBackend() {
    if (Audio != 0) {
        SDL_CloseAudioDevice(Audio);
        Audio = 0;
    }
    AudioTried = false;
    PacedEvents.clear();
    if (Texture != nullptr) {
        SDL_DestroyTexture(Texture);
        Texture = nullptr;
    }
    if (Renderer != nullptr) {
        SDL_DestroyRenderer(Renderer);
        Renderer = nullptr;
    }
    if (Window != nullptr) {
        SDL_DestroyWindow(Window);
        Window = nullptr;
    }
    SDL_Quit();
}

// The image at the largest whole scale that fits, centred; a window smaller
// than the image gets it shrunk to fit.
static void PlaceScreen(int width, int height) {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(Renderer, &outputWidth, &outputHeight);
    double scale = static_cast<double>(outputWidth) / width;
    double down = static_cast<double>(outputHeight) / height;
    if (down < scale) {
        scale = down;
    }
    if (scale >= 1) {
        scale = static_cast<int>(scale);
    }
    ScreenPlace.w = static_cast<int>(width * scale);
    ScreenPlace.h = static_cast<int>(height * scale);
    ScreenPlace.x = (outputWidth - ScreenPlace.w) / 2;
    ScreenPlace.y = (outputHeight - ScreenPlace.h) / 2;
    ScreenWidth = width;
    ScreenHeight = height;
}

static void DrawScreen() {
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    RenderShownScreen(rgb, width, height);
    if (Texture == nullptr || width != TextureWidth || height != TextureHeight) {
        if (Texture != nullptr) {
            SDL_DestroyTexture(Texture);
        }
        Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
        TextureWidth = width;
        TextureHeight = height;
    }
    PlaceScreen(width, height);
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
    if (Texture != nullptr) {
        SDL_UpdateTexture(Texture, nullptr, rgb.data(), width * 4);
        SDL_RenderCopy(Renderer, Texture, nullptr, &ScreenPlace);
    }
    SDL_RenderPresent(Renderer);
}

// A window point in drawable pixels; the window's own coordinates may differ
// on a high-density display.
static void WindowToScreenPixel(int windowX, int windowY, int& pixelX, int& pixelY) {
    int windowWidth = 1;
    int windowHeight = 1;
    int outputWidth = 1;
    int outputHeight = 1;
    SDL_GetWindowSize(Window, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(Renderer, &outputWidth, &outputHeight);
    int x = windowX * outputWidth / windowWidth - ScreenPlace.x;
    int y = windowY * outputHeight / windowHeight - ScreenPlace.y;
    pixelX = ScreenPlace.w > 0 ? x * ScreenWidth / ScreenPlace.w : 0;
    pixelY = ScreenPlace.h > 0 ? y * ScreenHeight / ScreenPlace.h : 0;
    if (x < 0) {
        pixelX = -1;
    }
    if (y < 0) {
        pixelY = -1;
    }
}

static void MoveMouseFromWindow(int windowX, int windowY) {
    int pixelX = 0;
    int pixelY = 0;
    WindowToScreenPixel(windowX, windowY, pixelX, pixelY);
    int mouseX = 0;
    int mouseY = 0;
    ScreenPointToMouse(pixelX, pixelY, mouseX, mouseY);
    MoveMouseDriverTo(mouseX, mouseY);
}

// The program set the position: motion that the host reported before is
// stale and thrown away, the host pointer follows (while it is over the
// window), and the motion the warp makes is thrown away too, so that the
// program does not see it.
static void WarpHostPointer() {
    WarpedPositionSets = MousePositionSets;
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
    for (auto held = PacedEvents.begin(); held != PacedEvents.end();) {
        held = held->event.type == SDL_MOUSEMOTION ? PacedEvents.erase(held) : held + 1;
    }
    if (SDL_GetMouseFocus() != Window || ScreenWidth == 0 || ScreenHeight == 0) {
        return;
    }
    int pixelX = 0;
    int pixelY = 0;
    MouseToScreenPoint(MouseDriverX, MouseDriverY, pixelX, pixelY);
    int windowWidth = 1;
    int windowHeight = 1;
    int outputWidth = 1;
    int outputHeight = 1;
    SDL_GetWindowSize(Window, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(Renderer, &outputWidth, &outputHeight);
    int x = ScreenPlace.x + pixelX * ScreenPlace.w / ScreenWidth + ScreenPlace.w / ScreenWidth / 2;
    int y =
        ScreenPlace.y + pixelY * ScreenPlace.h / ScreenHeight + ScreenPlace.h / ScreenHeight / 2;
    SDL_WarpMouseInWindow(Window, x * windowWidth / outputWidth, y * windowHeight / outputHeight);
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
}

static void HandleKey(const SDL_KeyboardEvent& key, bool down) {
    if (key.keysym.scancode == SDL_SCANCODE_PAUSE) {
        // Ctrl+Pause is Break; Pause alone would only halt the machine.
        if (down && (KeyShiftFlags & ShiftCtrl)) {
            PressPcKey(ScanScrollLock, true);
            ReleasePcKey(ScanScrollLock, true);
        }
        return;
    }
    uint8_t scan = 0;
    bool extended = false;
    if (!SdlScancodeToPcKey(key.keysym.scancode, scan, extended)) {
        return;
    }
    if (down) {
        PressPcKey(scan, extended);
    } else if (PcKeyHeld(scan, extended)) {
        ReleasePcKey(scan, extended);
    }
}

static void HandleButton(const SDL_MouseButtonEvent& button, bool down) {
    uint16_t bit = button.button == SDL_BUTTON_LEFT ? 1 : button.button == SDL_BUTTON_RIGHT ? 2 : 0;
    if (bit == 0) {
        return; // the middle button and the rest are not the PC mouse's
    }
    MoveMouseFromWindow(button.x, button.y);
    HostButtons = down ? (HostButtons | bit) : (HostButtons & ~bit);
    SetMouseDriverButtons(HostButtons);
}

static void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        PressPcKey(ScanEsc, false);
        ReleasePcKey(ScanEsc, false);
        break;
    case SDL_KEYDOWN:
        HandleKey(event.key, true);
        break;
    case SDL_KEYUP:
        HandleKey(event.key, false);
        break;
    case SDL_MOUSEMOTION:
        MoveMouseFromWindow(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        HandleButton(event.button, true);
        break;
    case SDL_MOUSEBUTTONUP:
        HandleButton(event.button, false);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            ReleaseAllPcKeys();
            HostButtons = 0;
            SetMouseDriverButtons(0);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   event.window.event == SDL_WINDOWEVENT_ENTER) {
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                TakeHostLocks();
            }
            PointerToTake = true;
        }
        Drawn = false;
        break;
    default:
        break;
    }
}

// Draws the screen when video memory or the mouse cursor changed, at most
// once a frame; true when it drew.
static bool DrawIfChanged() {
    int64_t now = ClockMilliseconds();
    bool changed =
        !Drawn || VideoChangeCount != DrawnVideoChanges || MouseDriverChanges != DrawnMouseChanges;
    if (!changed || now - LastDrawn < FrameMs) {
        return false;
    }
    Drawn = true;
    DrawnVideoChanges = VideoChangeCount;
    DrawnMouseChanges = MouseDriverChanges;
    LastDrawn = now;
    DrawScreen();
    return true;
}

void PresentSdlBackend() {
    if (Window == nullptr) {
        return;
    }
    OpenAudioForTone();
    // Keeps the window answering the desktop; the events wait for the next poll.
    SDL_PumpEvents();
    DrawIfChanged();
}

// A key press that stores a key word (not a modifier or a lock key), or
// the close button that stands for Esc: these keep the keyboard's pace.
static bool PacedKeyEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        return true;
    }
    if (event.type != SDL_KEYDOWN) {
        return false;
    }
    uint8_t scan = 0;
    bool extended = false;
    return SdlScancodeToPcKey(event.key.keysym.scancode, scan, extended) &&
           PcKeyWord(scan, extended, 0) != NoKeyWord;
}

static void HoldEvent(const SDL_Event& event, int64_t now) {
    PacedEvents.push_back({event, PaceInput(SdlPace, now, PacedKeyEvent(event))});
}

static bool ButtonEvent(const SDL_Event& event) {
    return (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
           (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT);
}

// A key, a move or the close button: what the machine takes in besides the
// buttons (the window's own events and text input are not the program's).
static bool MachineInputEvent(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_MOUSEMOTION ||
           event.type == SDL_QUIT;
}

// Handles the held events that are due, in order, what follows a button
// change only once the program has seen the change; true when there were any.
static bool HandleDueEvents(int64_t now) {
    CountPacePoll(SdlPace);
    bool handled = false;
    while (!PacedEvents.empty() && PacedEvents.front().due <= now) {
        SDL_Event event = PacedEvents.front().event;
        bool button = ButtonEvent(event);
        bool input = button || MachineInputEvent(event);
        if (input && !InputMayGo(SdlPace, button, MouseDriverReads, now, InWait)) {
            break;
        }
        PacedEvents.pop_front();
        HandleEvent(event);
        if (input) {
            InputWent(SdlPace, button, MouseDriverReads, now);
        }
        handled = true;
    }
    return handled;
}

// The size of the image the current video mode shows.
static void ModeScreenSize(int& width, int& height) {
    width = VideoMode == VideoModePicture ? PictureWidth : GraphWidth;
    height = VideoMode == VideoModeText      ? TextRows * 16 // the 8x8 font at double height
             : VideoMode == VideoModePicture ? PictureHeight
                                             : GraphHeight;
}

// Gives the driver the place where the host pointer rests, when it rests
// over the screen's image; a program's own placing of the cursor since (a
// warp still to come) wins. True when the driver's position changed.
static bool TakeHostPointer() {
    PointerToTake = false;
    TakenResets = MouseDriverResets;
    TakenMode = VideoMode;
    if (MousePositionSets != WarpedPositionSets) {
        return false;
    }
    int x = 0;
    int y = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(Window, &windowWidth, &windowHeight);
    if (SDL_GetMouseFocus() == Window) {
        // Kept by the window's own pointer events; the desktop's place of the
        // pointer may be one the library read before and kept.
        SDL_GetMouseState(&x, &y);
    } else {
        // Before the window has heard of the pointer (just opened under it).
        int windowX = 0;
        int windowY = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(Window, &windowX, &windowY);
        x -= windowX;
        y -= windowY;
    }
    if (x < 0 || y < 0 || x >= windowWidth || y >= windowHeight) {
        return false;
    }
    int width = 0;
    int height = 0;
    ModeScreenSize(width, height);
    if (width != ScreenWidth || height != ScreenHeight) {
        PlaceScreen(width, height); // the new mode's image is not drawn yet
    }
    int pixelX = 0;
    int pixelY = 0;
    WindowToScreenPixel(x, y, pixelX, pixelY);
    if (pixelX < 0 || pixelY < 0 || pixelX >= width || pixelY >= height) {
        return false;
    }
    int oldX = MouseDriverX;
    int oldY = MouseDriverY;
    MoveMouseFromWindow(x, y);
    return MouseDriverX != oldX || MouseDriverY != oldY;
}

void PollSdlBackend() {
    if (Window == nullptr) {
        return;
    }
    OpenAudioForTone();
    if (MouseDriverResets != TakenResets || VideoMode != TakenMode) {
        PointerToTake = true;
    }
    if (MousePositionSets != WarpedPositionSets) {
        WarpHostPointer();
    }
    int64_t now = ClockMilliseconds();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HoldEvent(event, now);
    }
    bool anything = HandleDueEvents(now);
    if (DrawIfChanged()) {
        anything = true;
    }
    if (!anything && SDL_WaitEventTimeout(&event, 1)) {
        now = ClockMilliseconds();
        HoldEvent(event, now);
        HandleDueEvents(now);
    }
}

void WaitSdlInput(uint32_t milliseconds) {
    if (Window == nullptr) {
        return;
    }
    // Taken while the program waits, the pointer's place reads as a move:
    // the cursor and what lies under it follow without the mouse moving.
    if (PointerToTake && PacedEvents.empty() && TakeHostPointer()) {
        PollSdlBackend();
        return;
    }
    DrawIfChanged();
    int64_t wait = milliseconds;
    bool undrawn =
        !Drawn || VideoChangeCount != DrawnVideoChanges || MouseDriverChanges != DrawnMouseChanges;
    if (undrawn) {
        wait = std::min<int64_t>(wait,
                                 std::max<int64_t>(0, LastDrawn + FrameMs - ClockMilliseconds()));
    }
    if (!PacedEvents.empty()) {
        wait = std::min<int64_t>(
            wait, std::max<int64_t>(0, PacedEvents.front().due - ClockMilliseconds()));
    }
    if (wait > 0 && MousePositionSets == WarpedPositionSets) {
        SDL_WaitEventTimeout(nullptr, int(wait)); // the event stays queued for the poll
    }
    InWait = true;
    PollSdlBackend();
    InWait = false;
}
