// The commands on the thing filter: the F9 key and the View menu's "Use
// Filter" switch it on and off, the "Set Thing Filter" dialog edits it. Each
// redraws the map and the selection and keeps the menu's check mark in step.
#ifndef KALDO_EDITOR_THING_FILTER_COMMANDS_H
#define KALDO_EDITOR_THING_FILTER_COMMANDS_H

// F9 and "Use Filter": flips the filter, redraws the map and the selection,
// drops hidden things when it came on, shows "Thing Filter is ON" or "Thing
// Filter is OFF" when asked (waits for a key, a move or a button), sets the
// menu check mark.
void ToggleThingFilter(bool showMessage);
// The "Set Thing Filter" dialog: ENTER or " OK " applies the edited copy,
// ESC or "Cancel" leaves the filter alone; the map is redrawn at the end.
void EditThingFilter();

#endif
