// The launcher around the editor: runs the editor, and when it ends with
// exit code 0 and a line in kdquit.bat, carries that line out with real
// programs (the node builder and the game, started with argument arrays,
// never through a shell) and starts the editor again with the arguments
// that tell it what happened. Files are reached through the DOS layer with
// the paths of KALDO.INI, exactly as the editor reaches them.
#ifndef KALDO_SCRIPTS_LAUNCHER_LAUNCHER_H
#define KALDO_SCRIPTS_LAUNCHER_LAUNCHER_H

#include "scripts/launcher/launch_line.h"

#include <string>
#include <vector>

// The host program a name stands for: a name with "/" as it is when it is an
// executable file, else the first executable of that name on PATH or in
// /usr/games. False
// when there is none.
bool FindHostProgram(const std::string& name, std::string& path);

// Runs the host program with the arguments (argv[0] is the program's path)
// and waits for it; its exit code, 128 + the signal when one ended it, or -1
// when it could not be started. With output >= 0 (an open file) the
// program's standard output and error go there instead of the terminal.
int RunHostProgram(const std::string& path, const std::vector<std::string>& arguments,
                   int output = -1);

// Where the launch log lies: $XDG_DATA_HOME/kaldo/launch.log, else
// $HOME/.local/share/kaldo/launch.log; "" when neither is an absolute path.
std::string LaunchLogPath();

// Starts the launch log of this run: a new, empty file put in the place of
// the last run's (its folders made when missing). The node builder's and
// the game's output go there from now on, each after a "== " heading line
// naming the command. False after a message when there is no home or the
// file cannot be made: their output then stays on the terminal.
bool StartLaunchLog();

// Why a KALDO Path read from KALDO.INI cannot be used: it holds a NUL, has a
// ".." part, or names no folder of the drives; "" when it can.
std::string KaldoPathFault(const std::string& path);

// The node builder (KALDO_NODEBUILDER, else zdbsp), run with zdbsp's
// options "-R -o OUT IN", builds the nodes of the WAD inputPath into a
// temporary file beside outputPath, which replaces
// outputPath only when the builder succeeded. Both are DOS paths. One line
// on standard error either way: the nodes built, or (false) no builder, a
// failed build with the log's path, a path the DOS layer refuses. Nothing
// is left behind on failure.
bool BuildNodes(const std::string& inputPath, const std::string& outputPath);

// The game (KALDO_ENGINE, else chocolate-doom) on the game's main WAD with
// kdrun.wad and the request's extra files, skill, level and monsters
// choice. A line on standard error at its start and one at its end with
// its exit code (and the log's path when that is not 0). True when it
// ended with exit code 0.
bool PlayLevel(const LaunchRequest& request);

// Carries out one checked request (a build or a play) and gives the
// editor's next arguments. A refused request runs nothing and counts as a
// failed build (node-build line) or run (play line).
std::vector<std::string> CarryOut(const LaunchRequest& request);

// Holds the lock file kdlaunch.lck in the folder (a host path) while the
// launcher runs; false when another launcher holds it. The lock goes with
// the process.
bool LockWorkingFiles(const std::string& hostFolder);

// The whole launcher: the launch log started, the editor (the program
// "kaldo" in editorFolder) started with the arguments, then kdquit.bat
// emptied (a new file renamed over it), its request carried out and the
// editor started again, until the editor ends with an exit code other than
// 0 (returned) or leaves kdquit.bat empty (0). A kdquit.bat that is not a
// line of DOS words or names an unknown verb, or a KALDO.INI whose KALDO Path
// KaldoPathFault refuses, ends it with 2 after a one-line reason; a
// kdquit.bat that cannot be emptied ends it with 1.
int RunLauncher(const std::string& editorFolder, const std::vector<std::string>& arguments);

#endif
