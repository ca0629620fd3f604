// Three small interactions of the map window that the main loop starts:
// scrolling the view with the arrow keys, adding or removing the object
// under the mouse with SHIFT and a left click, and selecting everything
// inside a box dragged with ALT and the left button.
#ifndef KALDO_EDITOR_SCROLLING_SELECTION_H
#define KALDO_EDITOR_SCROLLING_SELECTION_H

#include <string>

// "LEFT", "RIGHT", "UP", "DOWN": moves the view centre by a fifth of the
// map window's half width (half height for UP and DOWN) in map units, held
// to +-30000 (a click when it had to be), then redraws the map, the
// selection and the coordinates; true. Any other name: false, nothing done.
// The main loop's arrow keys.
bool ScrollByKey(const std::string& name);

// SHIFT with the left button on the object under the mouse (HoverObject,
// never nullptr): removes it from the selection of EditMode when it is in
// it, else adds it (a sector with its lines); a thing that joins gives its
// type, flags and angle to the new-thing values. Refills the panel and the
// change marks as the first object or the count's 1/2 boundary changes,
// picks the hover object again, and waits until no button is held.
void ToggleSelection(void* object);

// ALT with the left button just pressed in the map window: draws a dotted
// XOR box from the press to the mouse until the button is let go, ALT is
// released, ESC or both buttons; then (not after ESC or both buttons)
// selects what lies inside the box in EditMode, adding to the selection when
// SHIFT is held and replacing it otherwise: vertices, things the filter
// shows, lines with both ends inside, sectors all of whose lines lie inside
// (a sector without lines is never taken). Redraws, refills the panel, picks
// the hover object and waits until no button is held.
void RubberBandSelect();

#endif
