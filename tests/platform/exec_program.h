// The last step of a forked child that runs a program: its argument vector
// built from strings, then execv, and exit status 127 when that fails.
#ifndef KALDO_TESTS_PLATFORM_EXEC_PROGRAM_H
#define KALDO_TESTS_PLATFORM_EXEC_PROGRAM_H

#include <unistd.h>

#include <string>
#include <vector>

// Replaces the child with program (argv[0] its path) and the arguments; never returns.
[[noreturn]] inline void ExecProgram(const std::string& program,
                                     const std::vector<std::string>& arguments) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

#endif
