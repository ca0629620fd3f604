// Shared set-up of the dialog, message box and help tests: a fresh machine,
// a headless script as the user's input, and text-screen reading helpers.
#ifndef KALDO_TESTS_UI_DIALOG_TEST_SUPPORT_H
#define KALDO_TESTS_UI_DIALOG_TEST_SUPPORT_H

#include "platform/backend.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/headless/script.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "ui/input_events.h"
#include "ui/mouse_unit.h"
#include "ui/sound_unit.h"
#include "ui/text_screen.h"

#include <cstdlib>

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
    std::vector<ScriptCommand> commands;
    int line = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        ScriptCommand command;
        std::string error;
        int result = ParseScriptLine(text.substr(start, end - start), ++line, command, error);
        EXPECT_GE(result, 0) << error;
        if (result > 0) {
            commands.push_back(command);
        }
        start = end + 1;
    }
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

#endif
