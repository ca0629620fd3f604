#ifndef KALDO_PLATFORM_BACKENDS_HEADLESS_HEADLESS_BACKEND_H
#define KALDO_PLATFORM_BACKENDS_HEADLESS_HEADLESS_BACKEND_H

// The headless backend: the screen stays in memory, time is the virtual
// clock, and input comes from a script (see script.h), one step on each poll
// that finds the script's next command due.

#include <cstdint>
#include <vector>

#include "platform/backends/headless/script.h"

// Virtual milliseconds between two input steps of a script, so that the
// program sees each one before the next arrives.
constexpr uint32_t ScriptInputGapMs = 20;
// Virtual milliseconds that a program may go on polling after its script is
// done before the run ends with exit code 124.
constexpr uint32_t ScriptEndGraceMs = 1000;

// The line a headless run without a script ends with when it waits for input.
constexpr const char* NoScreenMessage =
    "No display and no terminal to show the screen in: KALDO_VIDEO chooses the backend "
    "(sdl, terminal, or headless with a KALDO_SCRIPT)\n";

// Switches to the virtual clock and loads the script from the host file
// `scriptPath` (nullptr: an empty script). A script that cannot be read or has
// a wrong line ends the program with the message and exit code 125. Called by
// InitBackend.
void StartHeadlessBackend(const char* scriptPath);
// Starts the runner on commands already parsed (tests). Switches to the
// virtual clock and installs PollHeadlessBackend as the host poll.
void StartHeadlessScript(const std::vector<ScriptCommand>& commands);
// One millisecond of virtual time, then the next script step when it is due;
// ends the program with "script ended" (NoScreenMessage when the backend was
// started without a script) and exit code 124 once the script has been done
// for ScriptEndGraceMs. Called by PollBackend and as the host poll.
void PollHeadlessBackend();
// True once every command has run (or `end` was reached).
bool HeadlessScriptDone();

#endif
