// Shared set-up of the dialog, message box and help tests: a fresh machine,
// a headless script as the user's input, and text-screen reading helpers.
#ifndef KALDO_TESTS_UI_DIALOG_TEST_SUPPORT_H
#define KALDO_TESTS_UI_DIALOG_TEST_SUPPORT_H

#include "level/editor_pictures.h"
#include "level/kaldo_ini.h"
#include "platform/backend.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/headless/script.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound_unit.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "tests/platform/script_test_support.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"
#include "ui/text_dialogs.h"
#include "ui/text_screen.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A fresh machine with a mouse on the text screen (graphics: on the 640x480
// screen) and the toolkit's input units started on it, as a program's start does.
inline void StartDialogMachine(bool graphics) {
    unsetenv("KALDO_MOUSE");
    InitClock();
    InitVideo();
    InitKeyboard();
    InitMouse();
    InitSpeaker();
    InitSoundUnit();
    if (graphics) {
        InitGraphics();
        OpenGraph();
    } else {
        InitConsole();
        InitTextScreenUnit();
    }
    InitIdleUnit();
    InitMouseUnit();
    InitEventUnit();
}

// Parses script text (one command a line) and starts the headless backend on
// it, so that the toolkit's waits take their input from it.
inline void StartDialogScript(const std::string& text) {
    std::vector<ScriptCommand> commands = ParseTestScript(text);
    StartHeadlessScript(commands);
    ActiveBackend = BackendKind::Headless;
}

// Lets the rest of the script run (a click's release, a last wait).
inline void FinishDialogScript() {
    for (int i = 0; i < 5000 && !HeadlessScriptDone(); i++) {
        PollBackend();
    }
}

// The characters of text-screen row `row` (1-based), columns x1 to x2.
inline std::string TextRowChars(int row, int x1 = 1, int x2 = TextColumns) {
    std::string text;
    for (int x = x1; x <= x2; x++) {
        text += char(TextCells[(row - 1) * TextColumns + x - 1] & 0xFF);
    }
    return text;
}

// The attribute byte of text cell (column, row), 1-based.
inline uint8_t TextCellAttr(int column, int row) {
    return uint8_t(TextCells[(row - 1) * TextColumns + column - 1] >> 8);
}

// A copy of the whole text screen.
inline std::vector<uint16_t> TextScreenCopy() {
    return std::vector<uint16_t>(TextCells, TextCells + TextColumns * TextRows);
}

// The 640x480 screen's planes, for byte-for-byte comparisons.
inline std::vector<uint8_t> GraphScreenCopy() {
    return std::vector<uint8_t>(&GraphPlanes[0][0], &GraphPlanes[0][0] + sizeof(GraphPlanes));
}

// A screen where every pixel matters: a pattern of all sixteen colours.
inline int BusyColour(int x, int y) {
    return (x * 7 + y * 3 + (x / 13) * (y / 11)) % 16;
}

inline void DrawBusyScreen() {
    for (int y = 0; y <= 479; y++) {
        for (int x = 0; x <= 639; x++) {
            SetGraphPixel(x, y, BusyColour(x, y));
        }
    }
    MarkVideoChanged();
}

// A left click at screen pixel (x, y), each step seen by its own event.
inline std::string ClickAt(int x, int y) {
    return "wait 50\nmove " + std::to_string(x) + " " + std::to_string(y) +
           "\ndown left\nwait 50\nup left\nwait 50";
}

// The graphics boxes' machine: the shipped big font on C:\KALDO, the 640x480
// screen full of the busy pattern, the 640x480 layout and an empty script.
// False (nothing started) when the font is not built.
inline bool StartGraphicsBoxMachine() {
    std::filesystem::path output(KALDO_OUTPUT_DIR);
    if (!std::filesystem::exists(output / "bigfont.dat")) {
        return false;
    }
    setenv("KALDO_DRIVES", ("C=" + output.parent_path().string()).c_str(), 1);
    InitDos();
    InitKaldoIni();
    KaldoPath = "C:\\KALDO";
    InitEditorPictures();
    LoadBigFont();
    StartDialogMachine(true);
    InitScreenUnit();
    // The map window of the 640x480 layout: (124, 54)-(634, 474).
    InitLayoutState();
    DrawBusyScreen();
    StartDialogScript("");
    return true;
}

inline void StopGraphicsBoxMachine() {
    CloseBackend();
    InitScreenUnit();
    InitEditorPictures();
    unsetenv("KALDO_DRIVES");
    InitDos();
}

// The graphics boxes' tests: the machine above, skipped without the font.
class GraphicsBoxMachine : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!StartGraphicsBoxMachine()) {
            GTEST_SKIP() << "the shipped bigfont.dat is not built in " << KALDO_OUTPUT_DIR;
        }
    }
    void TearDown() override { StopGraphicsBoxMachine(); }
};

// The text dialogs' tests: a start-up screen worth restoring (every cell
// different), saved as the base entry, and an empty script.
class TextDialogMachine : public ::testing::Test {
  protected:
    void SetUp() override {
        StartDialogMachine(false);
        for (int i = 0; i < TextColumns * TextRows; i++) {
            TextCells[i] = uint16_t(((i % 7 + 1) << 12) | ((i % 15 + 1) << 8) | ('a' + i % 26));
        }
        InitTextDialogUnit();
        StartDialogScript("");
    }
    void TearDown() override { CloseBackend(); }
};

#endif
