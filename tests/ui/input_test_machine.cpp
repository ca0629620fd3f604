/*
 * Prepares the machine and plays scripted input from the idle hook. StartInputTestMachine brings
 * up clock, drivers and units, then empties the step list, so a test fills IdleSteps after calling
 * it.
 */
#include "input_test_machine.h"

#include "platform/backends/headless/script.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "ui/input_events.h"
#include "ui/mouse_unit.h"

#include <cstdlib>

std::vector<std::function<void()>> IdleSteps;
int IdleCalls = 0;

void PlayIdleSteps() {
    IdleCalls++;
    // The count is one-based, so call 1 runs element 0. An empty function uses up its call without
    // acting, which works as a pause.
    if (size_t(IdleCalls) <= IdleSteps.size() && IdleSteps[size_t(IdleCalls - 1)]) {
        IdleSteps[size_t(IdleCalls - 1)]();
    }
    if (IdleCalls == 1000) {
        PushBackEvent("TIMEOUT");
    }
}

void StartInputTestMachine(bool withMouse) {
    if (withMouse) {
        unsetenv("KALDO_MOUSE");
    } else {
        setenv("KALDO_MOUSE", "none", 1);
    }
    InitClock();
    UseVirtualClock(true);
    InitVideo();
    InitKeyboard();
    InitMouse();
    // Cleared once InitMouse has run, so "none" doesn't linger in the process environment.
    unsetenv("KALDO_MOUSE");
    InitIdleUnit();
    InitMouseUnit();
    InitEventUnit();
    IdleSteps.clear();
    IdleCalls = 0;
    SetIdleHook(PlayIdleSteps);
}

void StrikeKey(uint8_t scan, bool extended, bool shift, bool ctrl, bool alt) {
    KeyStroke stroke;
    stroke.scan = scan;
    stroke.extended = extended;
    stroke.shift = shift;
    stroke.ctrl = ctrl;
    stroke.alt = alt;
    StrikeKeyStroke(stroke, false, false, false);
}
