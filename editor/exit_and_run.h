// Leaving the editor: the exit question. The main loop ends once
// QuitRequested (the level writer's) is set; shutdown then writes the
// settings and the view file.
#ifndef KALDO_EDITOR_EXIT_AND_RUN_H
#define KALDO_EDITOR_EXIT_AND_RUN_H

// ESC, F10 and File > Exit (ask true), ALT-X (ask false): drops waiting keys;
// on a modified level asks "The current level|hasn't been saved!", else
// asks "Are you sure you want|to quit?" when ask is set and quits at once
// otherwise. QuitRequested takes the answer; the screen under the box is put back.
void ExitToDos(bool ask);

#endif
