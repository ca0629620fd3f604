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
// when it could not be started.
int RunHostProgram(const std::string& path, const std::vector<std::string>& arguments);

// The node builder (KALDO_NODEBUILDER, else zdbsp), run with zdbsp's
// options "-R -o OUT IN", builds the nodes of the WAD inputPath into a
// temporary file beside outputPath, which replaces
// outputPath only when the builder succeeded. Both are DOS paths. False
// after a message on standard error: no builder, a failed build, a path the
// DOS layer refuses. Nothing is left behind on failure.
bool BuildNodes(const std::string& inputPath, const std::string& outputPath);

// The game (KALDO_ENGINE, else chocolate-doom) on the game's main WAD with
// kdrun.wad and the request's extra files, skill, level and monsters
// choice. True when it ended with exit code 0; false after a message on
// standard error otherwise.
bool PlayLevel(const LaunchRequest& request);

// Carries out one checked request (a build or a play) and gives the
// editor's next arguments. A refused request runs nothing and counts as a
// failed build (node-build line) or run (play line).
std::vector<std::string> CarryOut(const LaunchRequest& request);

// Holds the lock file kdlaunch.lck in the folder (a host path) while the
// launcher runs; false when another launcher holds it. The lock goes with
// the process.
bool LockWorkingFiles(const std::string& hostFolder);

// The whole launcher: the editor (the program "kaldo" in editorFolder)
// started with the arguments, then each request of kdquit.bat carried out
// and the editor started again, until the editor ends with an exit code
// other than 0 (returned) or leaves kdquit.bat empty (0). An unknown verb
// in kdquit.bat ends it with 2 after a message.
int RunLauncher(const std::string& editorFolder, const std::vector<std::string>& arguments);

#endif
