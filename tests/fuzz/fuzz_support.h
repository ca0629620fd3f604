// What every fuzz target shares: a fresh host folder as drive C: (the KALDO
// path C:\KALDO), the input written there as a file, and the programs' own
// "end the program" paths (the run time's error, exit code 1 of the
// compiler) turned into a return from the input, so that libFuzzer counts
// them as handled. The targets link with -Wl,--wrap=exit for this.
#ifndef KALDO_TESTS_FUZZ_FUZZ_SUPPORT_H
#define KALDO_TESTS_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The host folder behind drive C:; made by StartFuzzFolder.
extern std::string FuzzFolder;

// Makes the host folder with its KALDO sub-folder, sets it as drive C: and
// starts the DOS layer with the program KALDO.EXE in C:\. LLVMFuzzerInitialize.
void StartFuzzFolder();

// Writes bytes as the host file FuzzFolder/relative, replacing it.
void WriteFuzzFile(const std::string& relative, const uint8_t* data, size_t size);
void WriteFuzzFile(const std::string& relative, const std::string& bytes);

// Runs work; true when it returned, false when it ended the program (the
// exit code is then in FuzzExitCode). Open DOS files were closed by the exit.
bool RunUntilProgramEnds(const std::function<void()>& work);
extern int FuzzExitCode;

// Stops the run as a finding: prints why on standard error and aborts.
[[noreturn]] void FuzzFinding(const std::string& why);

#endif
