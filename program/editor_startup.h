// The editor program's frame: the unit initialisations in their fixed order,
// the start-up that checks the settings and the compiled game data, loads
// every data file and puts the user back where they were (the last file, or
// the working level after a hand-over to the game), and the shutdown that
// writes KALDO.INI and the view file.
#ifndef KALDO_PROGRAM_EDITOR_STARTUP_H
#define KALDO_PROGRAM_EDITOR_STARTUP_H

// The whole program after the platform is up: InitEditorUnits, StartUp, the
// main loop, ShutDown; the exit code (0; StartUp ends the program with 1 by
// itself when the settings or the data are missing). The kaldo program.
int RunProgram();

// Every unit's defaults, in the program's fixed order. RunProgram and tests.
void InitEditorUnits();

// Ends the program with exit code 1 when KALDO.INI or the game's compiled
// data are missing (messages on the text screen and standard output, an
// empty kdquit.bat); otherwise returns with the screen drawn, a level in
// memory, vertex mode selected and the mouse shown.
void StartUp();

// Loads every data file, sets the editor's defaults, shows the title picture
// (without arguments), starts the graphics screen, draws the frame and builds
// the menus. StartUp, once.
void LoadEditorData();

// Leaves the edit mode, closes the graphics screen, frees the level, the
// pictures and the menus, writes KALDO.INI and the current file's view file
// and changes to the KALDO path. RunProgram, once after the main loop.
void ShutDown();

#endif
