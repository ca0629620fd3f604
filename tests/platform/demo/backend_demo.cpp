// A small program on the machine units alone, for the tests that drive a real
// backend from outside (a window under Xvfb, the terminal inside tmux).
//   backend_demo graphics: a test pattern on the 640x480 screen with the mouse
//     cursor at (100, 100); prints "ready", then waits for a key and a left or
//     right button press and prints "key XXXX" (the BIOS word, hex) and
//     "click X Y B"; exit code 0, or 3 when nothing came within 20 seconds.
//   backend_demo text: a double frame on the text screen; every key's BIOS
//     word is shown inside it; q ends the program, e ends it with "demo error"
//     on stderr and exit code 7.
//   backend_demo busy: "busy working" on the text screen, shown with
//     PresentBackend alone, then three seconds of work that reads no input;
//     a key typed meanwhile is still waiting afterwards (exit code 0) or not
//     (exit code 4).
//   backend_demo typed: reads keys as the programs do, emptying the key
//     buffer after each one, and shows what came on the text screen; Enter
//     ends it with "typed TEXT" on standard output (exit code 0). "MOUSE"
//     stands in yellow on blue at columns 39-43 of row 13, under the text
//     mouse cursor, which is set to a solid red cell as setup sets it.
//   backend_demo tone: a short tone; prints "audio before N" and "audio after
//     N" (1 while the window backend's audio is open) around it.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/host_poll.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/video.h"
#ifdef KALDO_HAVE_SDL
#include "platform/backends/sdl/sdl_backend.h"
#endif

namespace {

constexpr int64_t GiveUpMs = 20000;

void DrawGraphicsPattern() {
    BiosSetVideoMode(VideoModeGraphics);
    for (int y = 0; y < GraphHeight; ++y) {
        for (int x = 0; x < GraphWidth; ++x) {
            int colour = (x / 40) % 16;
            if (y >= 240) {
                colour = ((x / 8) ^ (y / 8)) & 1 ? 15 : 1;
            }
            if (x == y || x == 0 || y == 0 || x == GraphWidth - 1 || y == GraphHeight - 1) {
                colour = 14;
            }
            SetGraphPixel(x, y, colour);
        }
    }
    const char* title = "kaldo backend test";
    for (int i = 0; title[i] != '\0'; ++i) {
        BiosSetCursorPosition(2 + i, 2);
        BiosWriteCharacter(static_cast<uint8_t>(title[i]), 15, 1);
    }
    MarkVideoChanged();
}

int RunGraphics() {
    DrawGraphicsPattern();
    ResetMouseDriver();
    SetMouseDriverPosition(100, 100);
    ShowMouseDriverCursor();
    ClockDelay(300); // lets the backend show the first frame
    std::printf("ready\n");
    std::fflush(stdout);

    int64_t start = ClockMilliseconds();
    bool haveKey = false;
    bool haveClick = false;
    uint16_t key = 0;
    int clickX = 0;
    int clickY = 0;
    uint16_t clickButtons = 0;
    while (!(haveKey && haveClick)) {
        uint16_t word = 0;
        if (!haveKey && BiosKeyWaiting(word)) {
            key = BiosReadKey();
            haveKey = true;
        }
        int x = 0;
        int y = 0;
        uint16_t buttons = ReadMouseDriver(x, y);
        if (!haveClick && buttons != 0) {
            clickX = x;
            clickY = y;
            clickButtons = buttons;
            haveClick = true;
        }
        if (ClockMilliseconds() - start > GiveUpMs) {
            std::printf("nothing came\n");
            return 3;
        }
    }
    std::printf("key %04X\nclick %d %d %d\n", key, clickX, clickY, clickButtons);
    return 0;
}

void PutText(int column, int row, const std::string& text, uint8_t attribute) {
    for (size_t i = 0; i < text.size(); ++i) {
        TextCells[row * TextColumns + column + static_cast<int>(i)] =
            static_cast<uint16_t>(attribute << 8 | static_cast<uint8_t>(text[i]));
    }
    MarkVideoChanged();
}

// Double-line frame of code page 437 box characters, 30 wide and 6 high.
void DrawTextFrame() {
    const uint8_t attribute = 0x1F;
    std::string top(30, '\xCD');
    top.front() = '\xC9';
    top.back() = '\xBB';
    std::string middle(30, ' ');
    middle.front() = '\xBA';
    middle.back() = '\xBA';
    std::string bottom(30, '\xCD');
    bottom.front() = '\xC8';
    bottom.back() = '\xBC';
    PutText(0, 0, top, attribute);
    for (int row = 1; row < 5; ++row) {
        PutText(0, row, middle, attribute);
    }
    PutText(0, 5, bottom, attribute);
    PutText(2, 1, "kaldo terminal test", attribute);
}

// Waits for the next key and reads it; false when none came within GiveUpMs.
bool ReadDemoKey(uint16_t& word) {
    int64_t start = ClockMilliseconds();
    while (ClockMilliseconds() - start < GiveUpMs) {
        if (BiosKeyWaiting(word)) {
            word = BiosReadKey();
            return true;
        }
    }
    return false;
}

int RunText() {
    BiosSetVideoMode(VideoModeText);
    BiosSetCursorShape(0x20, 0); // no cursor
    DrawTextFrame();
    uint16_t word = 0;
    while (ReadDemoKey(word)) {
        char text[16];
        std::snprintf(text, sizeof text, "key %04X", word);
        PutText(2, 3, text, 0x1E);
        if (word == 0x1071) {
            return 0;
        }
        if (word == 0x1265) {
            std::fprintf(stderr, "demo error\n"); // as a run-time error would
            return 7;
        }
    }
    return 3;
}

} // namespace

int RunBusy() {
    BiosSetVideoMode(VideoModeText);
    const char* text = "busy working";
    for (int i = 0; text[i] != '\0'; ++i) {
        BiosSetCursorPosition(2 + i, 2);
        BiosWriteCharacter(static_cast<uint8_t>(text[i]), 0x1E, 1);
    }
    PresentBackend();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    uint16_t word = 0;
    bool waiting = false;
    for (int polls = 0; polls < 200 && !waiting; ++polls) {
        waiting = BiosKeyWaiting(word);
    }
    return waiting ? 0 : 4;
}

int RunTyped() {
    BiosSetVideoMode(VideoModeText);
    BiosSetCursorShape(0x20, 0);
    std::string typed;
    PutText(2, 1, "type here:", 0x1F);
    PutText(38, 12, "MOUSE", 0x1E);
    ResetMouseDriver();
    SetMouseDriverTextCursor(0, 0, 0x4400);
    ShowMouseDriverCursor();
    uint16_t word = 0;
    while (ReadDemoKey(word)) {
        if ((word & 0xFF) == '\r') {
            std::printf("typed %s\n", typed.c_str());
            std::fflush(stdout);
            return 0;
        }
        typed += static_cast<char>(word & 0xFF);
        PutText(2, 2, "[" + typed + "]", 0x1E);
        // The programs drop what was typed while they worked on a key.
        while (BiosKeyWaiting(word)) {
            BiosReadKey();
        }
    }
    return 3;
}

int AudioOpenNow() {
#ifdef KALDO_HAVE_SDL
    return SdlAudioOpen() ? 1 : 0;
#else
    return 0;
#endif
}

int RunTone() {
    BiosSetVideoMode(VideoModeText);
    ClockDelay(200);
    std::printf("audio before %d\n", AudioOpenNow());
    SpeakerOn(440);
    ClockDelay(200);
    SpeakerOff();
    ClockDelay(50);
    std::printf("audio after %d\n", AudioOpenNow());
    std::fflush(stdout);
    return 0;
}

int main(int argc, char** argv) {
    InitClock();
    InitVideo();
    InitKeyboard();
    InitMouse();
    InitSpeaker();
    InitBackend();
    if (argc == 2 && std::strcmp(argv[1], "graphics") == 0) {
        return RunGraphics();
    }
    if (argc == 2 && std::strcmp(argv[1], "text") == 0) {
        return RunText();
    }
    if (argc == 2 && std::strcmp(argv[1], "busy") == 0) {
        return RunBusy();
    }
    if (argc == 2 && std::strcmp(argv[1], "typed") == 0) {
        return RunTyped();
    }
    if (argc == 2 && std::strcmp(argv[1], "tone") == 0) {
        return RunTone();
    }
    std::fprintf(stderr, "usage: backend_demo graphics|text|busy|typed|tone\n");
    return 2;
}
