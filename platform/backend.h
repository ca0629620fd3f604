#ifndef KALDO_PLATFORM_BACKEND_H
#define KALDO_PLATFORM_BACKEND_H

// The backend shows the machine state (video memory, mouse cursor, speaker)
// to a user or a test and feeds host input into it (key buffer, shift state,
// mouse driver). KALDO_VIDEO chooses it: "sdl" (a window), "headless" (in
// memory, virtual clock, input from the KALDO_SCRIPT script) or "terminal"
// (the text screen in the terminal); without it, headless when KALDO_SCRIPT
// names a script, else sdl when a display is there and the program was built
// with SDL, else terminal when standard input and output are terminals, else
// headless.

#include <cstdint>

enum class BackendKind {
    None,     // no backend started: polls only let time pass (unit tests)
    Headless, // memory only, virtual clock, script input
    Sdl,      // a window
    Terminal, // the text screen in a terminal
};

extern BackendKind ActiveBackend; // backend: the one InitBackend started; None before

// Starts the backend KALDO_VIDEO names (see above). A backend that cannot
// start (no display for sdl, no terminal for terminal) ends the program with
// a message on standard error and exit code 125, as does an unreadable or
// wrong script; a headless run without KALDO_SCRIPT has an empty script.
// Called once by each program's start, after the machine units' Init calls.
void InitBackend();
// Feeds waiting host input into the machine state and shows the screen when
// it changed; when nothing changed it lets about a millisecond pass (sleeping
// for a window or a terminal, on the virtual clock for headless) so that
// waiting programs never spin. Headless: runs the script; once the script is
// done and the program has gone on waiting for input a second, it ends the
// program with "script ended" on standard error and exit code 124 (without
// a script, with a line saying there is no display or terminal and that
// KALDO_VIDEO chooses the backend). The
// started backend's own poll is also the host poll (host_poll) that every BIOS
// input service and ClockDelay run.
void PollBackend();
// Sleeps until host input arrives (a key or the mouse in the terminal, any
// event of the window) or milliseconds pass, then feeds it in as PollBackend
// does; the screen is shown first when it changed. Headless and None return
// at once: their polls let the time pass, on the virtual clock or a
// millisecond at a time. The toolkit's waits for input call it once nothing
// is pending, so an idle program sleeps instead of polling.
void WaitForHostInput(uint32_t milliseconds);
// Shows the screen when it changed, reading no input and running no script
// step, so a program busy with work (a compile) is seen as it goes without
// taking keys meant for later. Headless and None: nothing to show.
void PresentBackend();
// Closes the window or gives the terminal back; the backend becomes None and
// the host poll is taken away.
// Called at exit (InitBackend registers it) and by tests.
void CloseBackend();

#endif
