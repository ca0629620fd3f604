/*
 * Picks one backend from the environment, then routes each poll, wait, present and close call to
 * it by switching on ActiveBackend. That variable is set only after the chosen backend's start
 * call has returned successfully, so a failed start leaves it at None. InitBackend must come
 * first, since until then polls only pass time and waits and presents return at once. A backend
 * named in KALDO_VIDEO must start or the program ends, while the automatic choice falls through to
 * the next candidate.
 */
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/terminal/terminal_backend.h"
#include "platform/host_poll.h"
#ifdef KALDO_HAVE_SDL
#include "platform/backends/sdl/sdl_backend.h"
#endif

BackendKind ActiveBackend = BackendKind::None;

// Keeps a repeated InitBackend from registering CloseBackend again, as atexit would run it once
// per registration.
static bool CloseRegistered = false;

// The exit still runs the registered CloseBackend, which finds None here and only removes the host
// poll.
[[noreturn]] static void FailBackendStart(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(125);
}

#ifdef KALDO_HAVE_SDL
static bool DisplayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as no display; either variable with text is enough.
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}
#endif

static void StartHeadless() {
    StartHeadlessBackend(std::getenv("KALDO_SCRIPT"));
    ActiveBackend = BackendKind::Headless;
}

void InitBackend() {
    // Ends a backend left from an earlier call, so a second InitBackend can switch kinds.
    CloseBackend();
    if (!CloseRegistered) {
        std::atexit(CloseBackend);
        CloseRegistered = true;
    }
    const char* setting = std::getenv("KALDO_VIDEO");
    // A null pointer must not reach std::string; unset and empty both become "" and lead to the
    // automatic choice.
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
        // The tests run left to right, so SDL is not started without a display. If its start
        // fails, the error text is dropped and the terminal is tried.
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
        // The match is exact and case-sensitive: "SDL" ends here, "sdl" does not.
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
        PassIdleMillisecond();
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
    // With None set, a later close, such as the one at exit, skips the backend's own close.
    ActiveBackend = BackendKind::None;
    InstallHostPoll(nullptr);
}
