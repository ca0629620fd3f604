/*
 * Gives the fuzz targets a host folder as their DOS drive and turns a program's exit into an
 * exception. StartFuzzFolder must run before the file writers, which build their paths from the
 * folder name it sets. A flag raised while work runs decides whether exit throws or ends the
 * process.
 */
#include "tests/fuzz/fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/dos.h"

std::string FuzzFolder;
int FuzzExitCode = 0;

// Thrown by the wrapped exit while an input runs.
struct ProgramEnded {
    int code;
};

static bool InsideInput = false;

extern "C" [[noreturn]] void __real_exit(int code);

// Every call of exit in the target lands here (-Wl,--wrap=exit): inside an
// input it unwinds back to RunUntilProgramEnds, else the process ends.
extern "C" [[noreturn]] void __wrap_exit(int code) {
    if (InsideInput) {
        throw ProgramEnded{code};
    }
    __real_exit(code);
}

void StartFuzzFolder() {
    // A writable array, because mkdtemp puts the unique name over the X characters in place.
    char pattern[] = "/tmp/kaldo_fuzz_XXXXXX";
    FuzzFolder = mkdtemp(pattern);
    std::filesystem::create_directories(FuzzFolder + "/KALDO");
    setenv("KALDO_DRIVES", ("C=" + FuzzFolder).c_str(), 1);
    InitDos();
    SetDosProgram("KALDO.EXE", 0, nullptr);
}

void WriteFuzzFile(const std::string& relative, const uint8_t* data, size_t size) {
    std::ofstream file(FuzzFolder + "/" + relative, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void WriteFuzzFile(const std::string& relative, const std::string& bytes) {
    WriteFuzzFile(relative, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool RunUntilProgramEnds(const std::function<void()>& work) {
    InsideInput = true;
    try {
        work();
    } catch (const ProgramEnded& ended) {
        // Lowered here too: a later exit outside an input would otherwise throw with nothing to
        // catch it.
        InsideInput = false;
        FuzzExitCode = ended.code;
        return false;
    }
    InsideInput = false;
    return true;
}

void FuzzFinding(const std::string& why) {
    std::fprintf(stderr, "fuzz finding: %s\n", why.c_str());
    std::fflush(stderr);
    // abort does not pass through the wrapped exit, so a finding raised inside an input still
    // stops the process.
    std::abort();
}
