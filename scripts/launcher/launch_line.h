// What the editor asked the launcher to do, read from the one line of
// kdquit.bat (and, for a play, the game's response file params) and checked
// against KALDO.INI. Nothing of the line is ever run: the verb picks one of
// three fixed actions, the paths come from KALDO.INI, and every other word
// must be a plain DOS file name, a digit or a fixed word in its place. A
// line that does not fit is refused as a whole.
#ifndef KALDO_SCRIPTS_LAUNCHER_LAUNCH_LINE_H
#define KALDO_SCRIPTS_LAUNCHER_LAUNCH_LINE_H

#include <string>
#include <vector>

enum LaunchVerb {
    LaunchStop,   // an empty kdquit.bat: the editor was left for good
    LaunchBuild,  // "buildwad.bat": build the nodes of the saved WAD
    LaunchPlay,   // "runwad" or "run12": build the working level and play it
    LaunchUnknown // any other first word: nothing is run
};

// One request of the editor, checked.
struct LaunchRequest {
    LaunchVerb verb;                     // launch_line: what the line asks for
    bool refused;                        // launch_line: the line or params did not fit; see reason
    std::string reason;                  // launch_line: why it was refused, for the message
    std::string modifiedWord;            // launch_line: "1" or "0" of a play line; "1" when refused
    int game;                            // launch_line: 1 Doom, 2 Doom II (a play)
    std::vector<std::string> extraFiles; // launch_line: DOS file names for the game, checked
    int skill;                           // launch_line: 1 ... 5 (a play)
    std::vector<std::string> warp;       // launch_line: "07", or the episode and map digits
    bool noMonsters;                     // launch_line: "-nomonsters" was asked for
};

// The line's words: the text up to its first line end, split at blanks.
// False when the text holds a character other than letters, digits, "_",
// "-", "~", ".", ":", "\", blanks and the line ends, or a second line with
// words on it; why (when given) then says which, to follow "holds": "a NUL
// character", "binary content (byte 0xNN)", "the character "&", which no
// DOS name holds" or "more than one line".
bool LauncherWords(const std::string& text, std::vector<std::string>& words,
                   std::string* why = nullptr);

// Reads kdquit.bat's text (and for "runwad" the lines of params) against the
// settings of KALDO.INI in the kaldo_ini globals (Game is not used; the line
// names the game). The launcher's loop.
LaunchRequest ParseLaunchRequest(const std::string& kdquitText,
                                 const std::vector<std::string>& paramsLines);

// The editor's arguments after the request was carried out: none or
// "BADBUILD" after a node build, "RAN" and the modified digit and
// "BADBUILD" or "BADRUN" when that step failed after a play.
std::vector<std::string> RestartArguments(const LaunchRequest& request, bool buildFailed,
                                          bool runFailed);

// A DOS file name that may be handed to the game: not beginning with "-",
// and a path of 8.3 names. Names without drive or root are taken from the
// directory of the current file (CurrentFileName), as the editor checked them.
bool IsGameFileWord(const std::string& word);
std::string GameFilePath(const std::string& word);

#endif
