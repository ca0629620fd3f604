#ifndef KALDO_TESTS_UI_INPUT_TEST_MACHINE_H
#define KALDO_TESTS_UI_INPUT_TEST_MACHINE_H

// A machine for the toolkit's input tests: virtual clock, no backend, the
// keyboard, video and mouse driver reset, and an idle hook that plays a list
// of steps, one per call, so that input can arrive while NextEvent waits.

#include <cstdint>
#include <functional>
#include <vector>

// Resets the clock, video, keyboard and mouse driver (with a driver unless
// `withMouse` is false) and the idle, mouse and event units, and installs
// the step-playing idle hook with no steps.
void StartInputTestMachine(bool withMouse = true);

// The steps the idle hook plays: step i on its i-th call (1-based). Once past
// the last step it does nothing, until its 1000th call pushes "TIMEOUT", so a
// wrong test fails instead of waiting for ever.
extern std::vector<std::function<void()>> IdleSteps;
// Calls of the step-playing idle hook since StartInputTestMachine.
extern int IdleCalls;
// The step-playing idle hook.
void PlayIdleSteps();

// Presses and releases a key with the modifiers held around it.
void StrikeKey(uint8_t scan, bool extended = false, bool shift = false, bool ctrl = false,
               bool alt = false);

#endif
