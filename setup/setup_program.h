// The setup utility: the settings panel on the text screen, the main menu
// and the game menus, the directory browser for each path, the Doom version,
// the compile of either game's data, and KALDO.INI written into the KALDO
// path. Game, DoomVersion, DoomPath, Doom2Path, KaldoPath, WadPath and
// Wad2Path are the settings of level/kaldo_ini.h, which the compiler reads too.
#ifndef KALDO_SETUP_SETUP_PROGRAM_H
#define KALDO_SETUP_SETUP_PROGRAM_H

#include <cstdint>
#include <string>

extern std::string LastFileSetting; // setup_program: "Last File" as read, written back unchanged
extern std::string
    ThingViewsSetting;       // setup_program: "Thing Views" as read, written back unchanged
extern std::string StartDir; // setup_program: the current directory at start (C:\KALDO); the
                             // browsers change back to it
extern bool QuitFlag;        // setup_program: ends the main menu loop

// The units the setup program uses, started in their fixed order (console,
// path functions, idle hook, utilities, text screen, mouse, input events,
// and last the text dialogs, which keep the cleared screen as their base
// entry), then the compiler. Called by main after the platform's machine
// units and before InitBackend, and by tests.
void InitSetupProgram();
// StartSetup, RunMainMenu and FinishSetup; returns the exit code 0. A failed
// compile or a file error ends the program on the way. Called by main.
int RunSetupProgram();

// The defaults, then KALDO.INI of the current directory when there is one
// (the nine keys in any letter case, blanks around "=" allowed, the later
// line winning), DoomPath, WadPath and KaldoPath upper-cased; the text
// screen with the main window, the divider and the settings panel; the
// mouse shown. A KALDO.INI with a line that is no settings line sets
// IniUnreadable and says in an " ERROR " box that it is left as it is. A
// read error ends the program with the run time's error.
void StartSetup();
// The six labels of the settings panel.
void DrawSettingsLabels();
// The six values of the settings panel.
void DrawSettingsValues();
// Writes the nine lines of KALDO.INI into the KALDO path, through a
// temporary file so that a failed write leaves the old file whole. True when
// written; a failed write shows the " ERROR " box "I can't write KALDO.INI!"
// and gives false, and the menus stay so the user can change the KALDO path.
// The KALDO.INI read at start is never written over when IniUnreadable:
// the same box says it is left as it is, and the result is false.
bool WriteSettingsFile();
// The main menu until QuitFlag: the KALDO path, the Doom and Doom II menus,
// "Exit and save changes", and ESC's question whether to save.
void RunMainMenu();
// Runs item `item` of game `game`'s menu (1 Doom, 2 Doom II): the version
// menu, a path browser or the compile check; separators, "Back" and 0 do nothing.
void RunGameMenuItem(int game, int item);
// Hides the mouse and sets the 80x25 colour text mode again (screen cleared).
void FinishSetup();

#endif
