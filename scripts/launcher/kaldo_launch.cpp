// kaldo-launch: starts the editor beside it with the given arguments and
// carries out what the editor leaves in kdquit.bat. Started in the KALDO
// folder, where KALDO.INI lies, as the editor is.
#include "platform/dos.h"
#include "scripts/launcher/launcher.h"

#include <climits>
#include <string>
#include <unistd.h>
#include <vector>

// The folder of this program: where argv[0] points, else where the system
// says the running file lies.
static std::string ProgramFolder(const char* argv0) {
    std::string path = argv0 != nullptr ? argv0 : "";
    if (path.find('/') == std::string::npos) {
        char buffer[PATH_MAX];
        ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        path = length > 0 ? std::string(buffer, size_t(length)) : "./kaldo-launch";
    }
    size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

int main(int argc, char** argv) {
    InitDos();
    SetDosProgram("KALDO.EXE", argc, argv);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunLauncher(ProgramFolder(argv[0]), arguments);
}
