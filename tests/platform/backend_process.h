#ifndef KALDO_TESTS_PLATFORM_BACKEND_PROCESS_H
#define KALDO_TESTS_PLATFORM_BACKEND_PROCESS_H

// Helpers for the tests that run backend_demo and the host's tools (Xvfb,
// xdotool, tmux) as child processes.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A child process with its standard output on a pipe.
struct ChildProcess {
    pid_t pid = -1;   // the child; -1 when it did not start
    int output = -1;  // read end of its standard output
    std::string text; // what it has written so far
};

// Path of the demo program beside the test programs.
std::string BackendDemoPath();
// True when `program` is found on PATH.
bool ToolInstalled(const std::string& program);
// Starts `argv` with `environment` entries ("NAME=value") added to ours.
ChildProcess StartChild(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment);
// Reads the child's output until it holds `wanted` or `timeoutMs` pass; true
// when it came.
bool WaitForOutput(ChildProcess& child, const std::string& wanted, int timeoutMs);
// Waits up to `timeoutMs` for the child to end and returns its exit code (its
// output read to the end), or -1 after killing it when it did not end.
int WaitForExit(ChildProcess& child, int timeoutMs);
// Runs a shell command and returns its standard output; `status` gets the exit code.
std::string RunCommand(const std::string& command, int& status);
// Reads a binary PPM (P6, maxval 255), as ImageMagick's import writes a
// window, into 0xRRGGBB pixels.
bool ReadPpm(const std::string& path, std::vector<uint32_t>& rgb, int& width, int& height);
// The id of the first window on the X display whose name is exactly `name`,
// waiting up to `timeoutMs` for it; "" when none came.
std::string WaitForWindowNamed(const std::string& display, const std::string& name, int timeoutMs);
// True once a screenshot of the window (ImageMagick's import, into the file
// `shot`) is `expected`, width x height pixels; it looks `looks` times, 100
// ms apart, running `nudge` before each look when there is one.
bool WindowShowsSoon(const std::string& display, const std::string& window, const std::string& shot,
                     const std::vector<uint32_t>& expected, int width, int height, int looks,
                     const std::function<void()>& nudge = {});
// Sleeps, for the tests that wait on the outside world.
void SleepMs(int ms);

#endif
