// Leaving the editor: the exit question, the about box, and the hand-over
// of the level to the game. The main loop ends once QuitRequested (the level
// writer's) is set; shutdown then writes the settings and the view file.
//
// The hand-over writes, in the KALDO path, the working level kdtmp.wad, the
// one line of kdquit.bat that tells the launcher what to run, the game's
// response file params and runtemp.dat. Only words the DOS layer accepts as
// names reach those files, so the launcher never sees anything it could be
// steered by.
#ifndef KALDO_EDITOR_EXIT_AND_RUN_H
#define KALDO_EDITOR_EXIT_AND_RUN_H

#include <string>
#include <vector>

// ESC, F10 and File > Exit (ask true), ALT-X (ask false): drops waiting keys;
// on a modified level asks "The current level|hasn't been saved!", else
// asks "Are you sure you want|to quit?" when ask is set and quits at once
// otherwise. QuitRequested takes the answer; the screen under the box is put back.
void ExitToDos(bool ask);

// Icon menu > About: the program's name and version and three lines of
// credits until ENTER, ESC or " OK "; help topic "credits"; the screen comes back.
void ShowAboutBox();

// The words of ExtraFiles (blank-separated, empty words skipped).
std::vector<std::string> ExtraFileWords();

// Checks every ExtraFiles word before a play: "" when all are DOS file names
// that exist (a name without drive or root is looked for in the directory of
// CurrentFileName, as the launcher does), else the first word that is not,
// or that begins with "-". The play command.
std::string RefusedExtraFile();

// The one line of kdquit.bat for the play (without its line end): "runwad"
// or "run12", the game's directory, the KALDO path, "params", the modified
// digit, then "doom"/"doom2", or for old Doom versions the extra files (or
// "NONE"), the skill, the episode and map digits and "-nomonsters" when set.
std::string PlayLauncherLine(bool modified);

// The lines of params, the game's response file: "-file " with kdrun.wad and
// the extra files, "-skill ", "-warp " and " -nomonsters" when set.
std::vector<std::string> PlayResponseLines();

// True when params is written: Game "2", or a Doom version other than "<1.666".
bool PlayNeedsResponseFile();

// File > Run... and tool button 7: the level's checks (game's main WAD,
// player 1 start, sectors, a file name, extra files) each with its box, Run
// WAD Options, the clean-up, the working level saved as kdtmp.wad, then
// kdquit.bat, params and runtemp.dat, and QuitRequested. A failed save shows
// the failed-save box and hands nothing over.
void RunInDoom();

#endif
