/*
 * Runs the editor in a loop and carries out the request it leaves behind in between. RunLauncher
 * takes the lock, starts the log, and after each editor run reads KALDO.INI again, empties
 * kdquit.bat and passes the parsed request to CarryOut, whose result becomes the editor's next
 * arguments. CarryOut builds nodes with BuildNodes and plays with PlayLevel, and both start their
 * tools through RunHostProgram with the shared LogFile as output. DOS paths are turned into host
 * paths before they are given to a tool.
 */
#include "scripts/launcher/launcher.h"

#include "level/kaldo_ini.h"
#include "level/settings_files.h"
#include "platform/dos.h"
#include "platform/file_util.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

static void Say(const std::string& text) {
    std::fprintf(stderr, "kaldo-launch: %s\n", text.c_str());
}

// The open launch log (-1 while there is none) and where it lies.
static int LogFile = -1;
// Empty whenever there is no log, which is how SeeLog knows not to point to one.
static std::string LogPath;

std::string LaunchLogPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over, not joined to the current folder. With XDG_DATA_HOME as
    // "/srv/data" the log is /srv/data/kaldo/launch.log.
    if (dataHome != nullptr && dataHome[0] == '/') {
        return std::string(dataHome) + "/kaldo/launch.log";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/share/kaldo/launch.log";
    }
    return "";
}

// mkdir -p of the folders above path.
static void MakeParentFolders(const std::string& path) {
    // The search starts at 1 to skip the root slash: "/a/b/launch.log" makes "/a" and then "/a/b".
    // Results are ignored, since a folder usually exists already and a real failure shows when the
    // log is opened.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
}

bool StartLaunchLog() {
    if (LogFile >= 0) {
        close(LogFile);
        LogFile = -1;
    }
    LogPath = LaunchLogPath();
    if (LogPath.empty()) {
        Say("no HOME to keep launch.log in; the tools' output stays on the terminal");
        return false;
    }
    MakeParentFolders(LogPath);
    // A new file renamed over the last run's, never that one emptied in place.
    std::string fresh = LogPath + ".new";
    // O_EXCL below fails on a file that exists, so one left by an interrupted start has to go
    // first.
    unlink(fresh.c_str());
    int file = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    // The descriptor stays valid across the rename, so writing simply goes on under the final
    // name.
    if (file < 0 || rename(fresh.c_str(), LogPath.c_str()) != 0) {
        if (file >= 0) {
            close(file);
            unlink(fresh.c_str());
        }
        Say("cannot write " + LogPath + "; the tools' output stays on the terminal");
        LogPath.clear();
        return false;
    }
    LogFile = file;
    return true;
}

// A heading in the log before each tool's output.
static void LogLine(const std::string& text) {
    if (LogFile >= 0) {
        // Written straight to the descriptor without a stdio buffer, so the heading is in the file
        // before the tool that shares it writes anything.
        std::string line = "== " + text + "\n";
        ssize_t written = write(LogFile, line.data(), line.size());
        (void)written;
    }
}

// The end of a failure's message: where the tool's output went.
static std::string SeeLog() {
    return LogPath.empty() ? "" : "; its output is in " + LogPath;
}

// For reading in the log only: words are joined without quotes, so a path with a blank cannot be
// told from two words.
static std::string CommandText(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += (text.empty() ? "" : " ") + argument;
    }
    return text;
}

// The regular-file test is needed because a folder with search permission also passes access with
// X_OK.
static bool IsExecutableFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

bool FindHostProgram(const std::string& name, std::string& path) {
    path.clear();
    if (name.empty()) {
        return false;
    }
    if (name.find('/') != std::string::npos) {
        if (!IsExecutableFile(name)) {
            return false;
        }
        path = name;
        return true;
    }
    // Debian puts its games in /usr/games, which PATH often leaves out.
    const char* search = std::getenv("PATH");
    // /usr/games goes last, so a program found on PATH wins over one of the same name there.
    std::string folders =
        std::string(search != nullptr ? search : "/usr/local/bin:/usr/bin:/bin") + ":/usr/games";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        std::string folder = folders.substr(start, end - start);
        // An empty PATH entry means the current folder, as in a shell: "/bin::/usr/games" is
        // searched as "/bin", "." and "/usr/games".
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (IsExecutableFile(candidate)) {
            path = candidate;
            return true;
        }
        start = end + 1;
    }
    return false;
}

int RunHostProgram(const std::string& path, const std::vector<std::string>& arguments, int output) {
    // The pointers lead into the strings of arguments, which outlive the call to execv. execv does
    // not change them, hence the const_cast, and it needs the closing null.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // The child reports a failed exec through the pipe, which closes by
    // itself when the exec succeeds.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return -1;
    }
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return -1;
    }
    if (child == 0) {
        close(report[0]);
        // The copies made by dup2 do not carry the close-on-exec flag, so they stay open in the
        // tool although the log's own descriptor closes.
        if (output >= 0 && (dup2(output, 1) < 0 || dup2(output, 2) < 0)) {
            _exit(127);
        }
        execv(path.c_str(), argv.data());
        int error = errno;
        ssize_t written = write(report[1], &error, sizeof error);
        (void)written;
        // _exit, not exit: the child holds copies of the parent's stdio buffers and must not flush
        // them a second time.
        _exit(127);
    }
    // The parent has to close its own write end before reading, or read would wait forever for an
    // end of file that this descriptor holds back.
    close(report[1]);
    int error = 0;
    // Waits until the child's exec succeeds, which gives 0 bytes, or fails, which gives the errno.
    ssize_t got = read(report[0], &error, sizeof error);
    close(report[0]);
    int status = 0;
    // Waited for even after a failed exec, so that no zombie is left; a signal that interrupts the
    // wait only repeats it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (got == ssize_t(sizeof error)) {
        return -1;
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // A tool killed by signal 11 gives 139, which keeps it apart from a start that failed, -1.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// The program named by the variable, else the default; false after a message.
static bool ToolProgram(const char* variable, const char* fallback, const char* role,
                        std::string& path) {
    const char* named = std::getenv(variable);
    // A variable that is set but empty counts as not set.
    std::string name = named != nullptr && named[0] != 0 ? named : fallback;
    if (FindHostProgram(name, path)) {
        return true;
    }
    Say("the " + std::string(role) + " \"" + name +
        "\" was not found; install it or name another in " + variable);
    return false;
}

// The host path of an existing DOS file; false after a message.
static bool ExistingHostFile(const std::string& dosPath, std::string& host) {
    uint8_t attributes = 0;
    // The DOS calls give 0 for success. A folder is refused as well, since the callers need a file
    // to hand to a tool.
    if (DosHostPath(dosPath, &host) != 0 || DosGetAttributes(dosPath, &attributes) != 0 ||
        (attributes & DosDirectory) != 0) {
        Say(dosPath + " is not there");
        return false;
    }
    return true;
}

// The node builder's output beside the target: its name with the extension "~NB".
static std::string NodeTempPath(const std::string& outputPath) {
    std::string name = FileNamePart(outputPath);
    size_t dot = name.rfind('.');
    // Cut to 8 characters to keep an 8.3 name: "kdrun.wad" gives "kdrun.~NB". A name without a dot
    // is cut the same way.
    std::string stem = name.substr(0, dot == std::string::npos ? 8 : std::min<size_t>(dot, 8));
    return JoinDosPath(DirectoryPart(outputPath), stem + ".~NB");
}

// inputPath and outputPath may be the same file, as in a node build of the current file. The
// builder therefore writes to the temporary file, and the WAD it reads stays whole until the
// replacement.
bool BuildNodes(const std::string& inputPath, const std::string& outputPath) {
    std::string builder;
    std::string input;
    std::string temp;
    std::string tempDos = NodeTempPath(outputPath);
    if (!ToolProgram("KALDO_NODEBUILDER", "zdbsp", "node builder", builder) ||
        !ExistingHostFile(inputPath, input) || DosHostPath(tempDos, &temp) != 0) {
        return false;
    }
    // An old temporary file must be gone before the run, or its presence afterwards would pass for
    // this run's output.
    DosDeleteFile(tempDos);
    // zdbsp's options: a reject table of zeroes of the full size, which every
    // engine accepts, and the output file.
    std::vector<std::string> command = {builder, "-R", "-o", temp, input};
    LogLine("node builder: " + CommandText(command));
    int status = RunHostProgram(builder, command, LogFile);
    uint8_t attributes = 0;
    // Both are asked for: exit code 0 and a file really written.
    bool built = status == 0 && DosGetAttributes(tempDos, &attributes) == 0;
    if (built && DosReplaceFile(tempDos, outputPath) == 0) {
        Say("nodes built for " + inputPath);
        return true;
    }
    // Also reached when the builder succeeded but the replacement failed; the message then shows
    // exit code 0.
    DosDeleteFile(tempDos);
    Say("the node builder failed on " + inputPath + " (exit code " + std::to_string(status) +
        "); " + outputPath + " is left as it was" + SeeLog());
    return false;
}

bool PlayLevel(const LaunchRequest& request) {
    std::string engine;
    std::string iwad;
    std::string level;
    if (!ToolProgram("KALDO_ENGINE", "chocolate-doom", "game", engine) ||
        !ExistingHostFile(GameMainWadPath(request.game), iwad) ||
        !ExistingHostFile(KaldoPathFile("kdrun.wad"), level)) {
        return false;
    }
    // The extra files are appended directly after the level, so they belong to "-file"; "-skill"
    // ends that list and has to come after them. The result looks like -file LEVEL EXTRA -skill 3
    // -warp 1 5.
    std::vector<std::string> arguments = {engine, "-iwad", iwad, "-file", level};
    for (const std::string& word : request.extraFiles) {
        std::string extra;
        if (!ExistingHostFile(GameFilePath(word), extra)) {
            return false;
        }
        arguments.push_back(extra);
    }
    arguments.push_back("-skill");
    arguments.push_back(std::to_string(request.skill));
    arguments.push_back("-warp");
    // The words go over as text, so the "07" of a Doom II level keeps its zero.
    arguments.insert(arguments.end(), request.warp.begin(), request.warp.end());
    if (request.noMonsters) {
        arguments.push_back("-nomonsters");
    }
    LogLine("game: " + CommandText(arguments));
    Say("the game started");
    int status = RunHostProgram(engine, arguments, LogFile);
    if (status != 0) {
        Say("the game ended with exit code " + std::to_string(status) + SeeLog());
        return false;
    }
    Say("the game ended with exit code 0");
    return true;
}

std::vector<std::string> CarryOut(const LaunchRequest& request) {
    // Tested first, because a refused request may lack its skill, level or files. The two flags
    // turn a build into "BADBUILD" and a play into "BADRUN".
    if (request.refused) {
        Say("kdquit.bat was refused, nothing was run: " + request.reason);
        return RestartArguments(request, request.verb == LaunchBuild, true);
    }
    if (request.verb == LaunchBuild) {
        return RestartArguments(request, !BuildNodes(CurrentFileName, CurrentFileName), false);
    }
    // Checked before the node build, so that a missing extra file leaves kdrun.wad untouched and
    // costs no build.
    for (const std::string& word : request.extraFiles) {
        uint8_t attributes = 0;
        if (DosGetAttributes(GameFilePath(word), &attributes) != 0) {
            Say("kdquit.bat was refused, nothing was run: the extra file " + GameFilePath(word) +
                " is not there");
            return RestartArguments(request, false, true);
        }
    }
    if (!BuildNodes(KaldoPathFile("kdtmp.wad"), KaldoPathFile("kdrun.wad"))) {
        return RestartArguments(request, true, false);
    }
    // PlayLevel is also false when the game or a WAD was not found, so that too reaches the editor
    // as "BADRUN".
    return RestartArguments(request, false, !PlayLevel(request));
}

bool LockWorkingFiles(const std::string& hostFolder) {
    // Static so that the descriptor stays open after the return; closing it gives up the lock. A
    // second call therefore drops the lock of the first before it tries the new folder.
    static int lockFile = -1;
    if (lockFile >= 0) {
        close(lockFile);
    }
    std::string path = hostFolder + "/kdlaunch.lck";
    // O_CLOEXEC keeps the descriptor out of the editor and the tools, so none of them can go on
    // holding the lock after the launcher has ended. The file itself stays behind; only the flock
    // on it counts.
    lockFile = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFile < 0) {
        Say("cannot open the lock file " + path);
        return false;
    }
    // LOCK_NB makes a second launcher fail at once instead of waiting for the first to end.
    if (flock(lockFile, LOCK_EX | LOCK_NB) != 0) {
        Say("another kaldo-launch is working in " + hostFolder + "; this one stops");
        close(lockFile);
        lockFile = -1;
        return false;
    }
    return true;
}

// The lines of a text file through the DOS layer; false when it cannot be read.
static bool ReadDosLines(const std::string& path, std::vector<std::string>& lines) {
    std::string text;
    lines.clear();
    if (DosReadWholeFile(path, &text) != 0) {
        return false;
    }
    size_t start = 0;
    // "a\r\n\r\nb\r\n" gives "a", "" and "b": empty lines inside are kept, and the last line end
    // adds none.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return true;
}

// The settings of KALDO.INI beside the program file; false when it cannot be read.
static bool ReadSettings() {
    std::vector<std::string> lines;
    // Read before the globals are touched, so a failed read leaves the settings as they were.
    if (!ReadDosLines(KaldoIniPath(), lines)) {
        return false;
    }
    InitKaldoIni();
    ApplyIniLines(lines);
    return true;
}

// The folder whose working files the lock guards: the KALDO path, or the
// start folder while KALDO.INI cannot be read.
static std::string LockFolder() {
    std::string host;
    if (ReadSettings() && DosHostPath(KaldoPath, &host) == 0) {
        return host;
    }
    DosHostPath(DosStartDirectory(), &host);
    return host;
}

std::string KaldoPathFault(const std::string& path) {
    // Tested first and reported without the path, because Say prints a C string and would stop at
    // the NUL.
    if (path.find('\0') != std::string::npos) {
        return "holds a NUL character";
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos) {
            end = path.size();
        }
        // Only a whole part equal to ".." counts: "C:\KALDO\..\X" is refused, while "C:\A..B"
        // passes this test. Both kinds of slash separate parts.
        if (path.compare(start, end - start, "..") == 0) {
            return "\"" + path + "\" climbs out of its folder with \"..\"";
        }
        start = end + 1;
    }
    std::string host;
    if (DosHostPath(path, &host) != 0) {
        return "\"" + path + "\" is not a folder of the drives";
    }
    return "";
}

int RunLauncher(const std::string& editorFolder, const std::vector<std::string>& arguments) {
    // The lock comes before the log, so that a second launcher stops without replacing the log of
    // the first.
    if (!LockWorkingFiles(LockFolder())) {
        return 1;
    }
    // The result is not needed: without a log, LogFile is -1 and the tools write to the terminal.
    StartLaunchLog();
    std::string editor = editorFolder + "/kaldo";
    std::vector<std::string> next = arguments;
    while (true) {
        std::vector<std::string> command = {editor};
        command.insert(command.end(), next.begin(), next.end());
        // No output file is given, so the editor keeps the terminal.
        int status = RunHostProgram(editor, command);
        if (status < 0) {
            Say("cannot start the editor " + editor);
            return 1;
        }
        // KALDO.INI is read again after each editor run, so a path changed there already holds for
        // this request. When it cannot be read, the launcher ends with the editor's 0.
        if (status != 0 || !ReadSettings()) {
            return status;
        }
        std::string why = KaldoPathFault(KaldoPath);
        if (!why.empty()) {
            Say("KALDO.INI was refused, nothing was run: its KALDO Path " + why);
            return 2;
        }
        std::string kdquit = KaldoPathFile("kdquit.bat");
        std::string text;
        // A kdquit.bat that cannot be read counts as no request, and the launcher ends normally.
        if (DosReadWholeFile(kdquit, &text) != 0) {
            return 0;
        }
        // Emptied at once, so that no line is ever carried out twice; by a new
        // file renamed over it, so that a kdquit.bat that is a link leaves
        // the file it names alone.
        uint16_t error = TryWriteFileReplacing(kdquit, {});
        if (error != 0) {
            Say("kdquit.bat cannot be emptied (DOS error " + std::to_string(error) +
                "), nothing was run");
            return 1;
        }
        std::vector<std::string> params;
        // A failed read leaves params empty. That matters only to a "runwad" line, which is then
        // refused for its missing lines.
        ReadDosLines(KaldoPathFile("params"), params);
        LaunchRequest request = ParseLaunchRequest(text, params);
        if (request.verb == LaunchStop) {
            return 0;
        }
        // Only an unknown verb ends the loop here. A refused build or play goes on to CarryOut, so
        // that the editor starts again and learns of the failure.
        if (request.verb == LaunchUnknown) {
            Say("kdquit.bat was refused, nothing was run: " + request.reason);
            return 2;
        }
        next = CarryOut(request);
    }
}
