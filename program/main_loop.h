// The editor's event loop between start-up and shutdown: one input event at
// a time, mouse events routed by the screen area under the mouse, keys
// matched against the command keys (those of every mode first, then the
// current mode's), the first match run through the command table; it ends
// once QuitRequested is set.
#ifndef KALDO_PROGRAM_MAIN_LOOP_H
#define KALDO_PROGRAM_MAIN_LOOP_H

#include "program/editor_commands.h"
#include "ui/input_events.h"

#include <cstdint>

// Start-up and tests: the last handled map point (1, 1).
void InitMainLoop();

// Runs until QuitRequested. The main block, once.
void RunMainLoop();

// The command a key event asks for in the current edit mode with the shift
// state and selection as they are; CommandNone when no row matches. The
// main loop and tests.
CommandRequest KeyCommandFor(const InputEvent& key);

// One pass's handling of an event: a mouse event routed by where the mouse
// is, any other through KeyCommandFor and RunEditorCommand. The main loop
// and tests.
void HandleMainLoopEvent(const InputEvent& event);

#endif
