/*
 * Runs child processes and shell commands for the platform tests and compares what they show with
 * what is expected. StartChild hands out a ChildProcess whose pipe is drained by ReadSome into its
 * text, and both WaitForOutput and WaitForExit go through that one reader. A pid or output of -1
 * marks a part that is finished or never started. The X window helpers build shell commands for
 * RunCommand and poll, since a window appears and redraws in its own time.
 */
#include "tests/platform/backend_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

std::string BackendDemoPath() {
    return std::string(KALDO_BUILD_DIR) + "/tests/backend_demo";
}

bool ToolInstalled(const std::string& program) {
    int status = 0;
    // The name goes into the shell command unquoted, so it must be a plain program name.
    RunCommand("command -v " + program, status);
    return status == 0;
}

ChildProcess StartChild(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment) {
    ChildProcess child;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return child;
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        for (const std::string& entry : environment) {
            // putenv keeps the pointer instead of copying the string; the entries stay alive until
            // execvp replaces the process.
            putenv(const_cast<char*>(entry.c_str()));
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp failed. _exit leaves the stdio buffers and exit handlers copied
        // from the test program alone, and 127 is the shell's code for a command not found.
        _exit(127);
    }
    // While the parent held a write end open, read would never report the end of the output.
    close(pipeEnds[1]);
    child.pid = pid;
    child.output = pipeEnds[0];
    return child;
}

// Reads what is there within `waitMs`; false at the end of the output.
static bool ReadSome(ChildProcess& child, int waitMs) {
    if (child.output < 0) {
        return false;
    }
    struct pollfd watch = {child.output, POLLIN, 0};
    // Nothing to read yet is not the end, so a timeout returns true. A closed pipe wakes poll as
    // well, and the read below then returns 0.
    if (poll(&watch, 1, waitMs) <= 0) {
        return true;
    }
    char buffer[512];
    ssize_t count = read(child.output, buffer, sizeof buffer);
    if (count <= 0) {
        close(child.output);
        child.output = -1;
        return false;
    }
    child.text.append(buffer, static_cast<size_t>(count));
    return true;
}

static int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool WaitForOutput(ChildProcess& child, const std::string& wanted, int timeoutMs) {
    int64_t end = NowMs() + timeoutMs;
    while (child.text.find(wanted) == std::string::npos) {
        if (NowMs() >= end || !ReadSome(child, 20)) {
            // The last read may have brought the text just as the time ran out or the pipe closed,
            // so it is searched once more. The text is never consumed, so output from before the
            // call counts too.
            return child.text.find(wanted) != std::string::npos;
        }
    }
    return true;
}

int WaitForExit(ChildProcess& child, int timeoutMs) {
    if (child.pid < 0) {
        return -1;
    }
    int64_t end = NowMs() + timeoutMs;
    while (NowMs() < end) {
        // Reading while waiting keeps the child from blocking on a full pipe and so never exiting.
        ReadSome(child, 20);
        int status = 0;
        if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
            // Output written just before the exit can still be in the pipe; this reads on until
            // the end is reported.
            while (ReadSome(child, 20) && child.output >= 0) {
            }
            child.pid = -1;
            // A child ended by a signal gives 128 plus its number, as in a shell: signal 9 gives
            // 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
    }
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    child.pid = -1;
    return -1;
}

std::string RunCommand(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[512];
    size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, count);
    }
    int result = pclose(pipe);
    status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool ReadPpm(const std::string& path, std::vector<uint32_t>& rgb, int& width, int& height) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(file >> magic >> width >> height >> maxval) || magic != "P6" || maxval != 255) {
        return false;
    }
    // Exactly one whitespace byte separates the header from the pixels. Skipping more could
    // swallow pixel bytes that happen to look like spaces.
    file.get();
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height * 3);
    if (!file.read(reinterpret_cast<char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()))) {
        return false;
    }
    rgb.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < rgb.size(); ++i) {
        // Bytes 255, 128, 0 become 0xFF8000.
        rgb[i] = uint32_t(bytes[i * 3]) << 16 | uint32_t(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
    }
    return true;
}

std::string WaitForWindowNamed(const std::string& display, const std::string& name, int timeoutMs) {
    // Only the sleeps are counted, not the time xdotool takes. A timeout of 250 looks three times,
    // at 0, 100 and 200, and a timeout of 0 still looks once.
    for (int waited = 0; waited <= timeoutMs; waited += 100) {
        int status = 0;
        std::string window = RunCommand(
            "DISPLAY=" + display + " xdotool search --name '^" + name + "$' | head -1", status);
        while (!window.empty() && window.back() == '\n') {
            window.pop_back();
        }
        // The pipeline's status is that of head, so empty output is what tells that no window
        // matched.
        if (!window.empty()) {
            return window;
        }
        SleepMs(100);
    }
    return "";
}

bool WindowShowsSoon(const std::string& display, const std::string& window, const std::string& shot,
                     const std::vector<uint32_t>& expected, int width, int height, int looks,
                     const std::function<void()>& nudge) {
    for (int look = 0; look < looks; ++look) {
        if (nudge) {
            // The nudge comes before the sleep, which gives the window 100 ms to redraw before the
            // screenshot.
            nudge();
        }
        SleepMs(100);
        int status = 0;
        RunCommand("DISPLAY=" + display + " import -window " + window + " -depth 8 ppm:" + shot,
                   status);
        std::vector<uint32_t> shown;
        int shownWidth = 0;
        int shownHeight = 0;
        if (ReadPpm(shot, shown, shownWidth, shownHeight) && shownWidth == width &&
            shownHeight == height && shown == expected) {
            return true;
        }
    }
    return false;
}
