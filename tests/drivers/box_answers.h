// The graphics screen and the input units started as the editor starts them,
// with an idle routine that answers every box and the level picker: it feeds
// the queued key words one per wait, and ENTER once they run out. Used by the
// level tests, the round-trip driver and the fuzz target, so the reader's
// boxes run for real without a user.
#ifndef KALDO_TESTS_DRIVERS_BOX_ANSWERS_H
#define KALDO_TESTS_DRIVERS_BOX_ANSWERS_H

#include <cstdint>
#include <deque>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

constexpr uint16_t EnterKeyWord = 0x1C0D;
constexpr uint16_t SpaceKeyWord = 0x3920;

// The key words still to be fed, oldest first.
inline std::deque<uint16_t> QueuedAnswers;
// How many key words the idle routine has fed since StartBoxAnswers.
inline int AnswersFed = 0;

inline void FeedAnswerIdle() {
    uint16_t word = EnterKeyWord;
    if (!QueuedAnswers.empty()) {
        word = QueuedAnswers.front();
        QueuedAnswers.pop_front();
    }
    if (StoreKeyWord(word)) {
        AnswersFed++;
    }
}

// Starts the virtual clock, the 640x480 screen, the mouse and the input
// units, and installs the answering idle routine.
inline void StartBoxAnswers() {
    InitClock();
    UseVirtualClock(true); // the waits for input pass no host time
    InitVideo();
    InitKeyboard();
    InitMouse();
    InitGraphics();
    OpenGraph();
    InitGraphScreen();
    InitIdleUnit();
    InitMouseUnit();
    InitEventUnit();
    InitScreenUnit();
    InitLayoutState();
    InitHelpUnit();
    QueuedAnswers.clear();
    AnswersFed = 0;
    SetIdleHook(FeedAnswerIdle);
}

// Puts the units back (the saved regions freed) after StartBoxAnswers.
inline void StopBoxAnswers() {
    ResetIdleHook();
    InitClock();
    InitScreenUnit();
    InitHelpUnit();
    QueuedAnswers.clear();
    InitKeyboard();
}

#endif
