#ifndef KALDO_PLATFORM_BACKENDS_SDL_SDL_BACKEND_H
#define KALDO_PLATFORM_BACKENDS_SDL_SDL_BACKEND_H

// The SDL backend: a resizable window showing the current screen, scaled to
// fit (by a whole factor where the window allows), with the mouse cursor
// composited; host keys by their position (US layout whatever the host's),
// host mouse and buttons into the machine state; the speaker as a quiet
// square wave. The window's close button is the Esc key. This header does not
// include SDL; only the files of this folder do.

#include <cstdint>
#include <string>

// Opens the window; the audio waits for the first tone. False with `error`
// when SDL or the window cannot start. Once open, PollSdlBackend is the host
// poll. Called by InitBackend.
bool StartSdlBackend(std::string& error);
// Takes the window's events into the keyboard and mouse driver, moves the
// host pointer where the program put the mouse (no motion is reported back),
// draws the screen when it changed, and waits about a millisecond for an
// event when nothing changed. A burst of keys goes in at the keyboard's pace
// (platform/key_pace). At the first tone the audio is opened (quietly: a
// machine without a sound device stays silent). Called by PollBackend and as
// the host poll.
void PollSdlBackend();
// Sleeps until the window has an event or milliseconds pass (less while a
// changed screen waits for its frame), then polls. WaitForHostInput calls it.
void WaitSdlInput(uint32_t milliseconds);
// Draws the screen when it changed; host events stay queued for the next
// poll. Called by PresentBackend.
void PresentSdlBackend();
// Closes the window and the audio. Called by CloseBackend.
void CloseSdlBackend();
// True while the audio device is open (a tone has been played on a machine
// with sound). Tests.
bool SdlAudioOpen();

// The PC key for an SDL scan code (a USB usage number): false for a key the
// PC keyboard has not (or that the BIOS handles apart, as Pause).
bool SdlScancodeToPcKey(int scancode, uint8_t& scan, bool& extended);

#endif
