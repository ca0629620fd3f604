// The CPU that the programs use while they wait with nothing typed: setup on
// the terminal backend in a tmux pane, and the editor on the sdl backend in
// a window of an Xvfb display of its own, each measured over 10 seconds
// after 3 seconds of start-up. "cpu_percent" is the share of one core, with
// its goal beside it; "wakeups_per_s" counts the program's context switches.
// The default set-up (scripts/prepare_default_setup.sh) gives both programs
// their drive; tmux and Xvfb must be installed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int StartUpSeconds = 3;
constexpr int MeasuredSeconds = 10;
constexpr double GoalPercent = 0.5;

// The drive of the default set-up, made once; empty when it cannot be.
fs::path PreparedDrive() {
    static fs::path drive;
    static bool tried = false;
    if (!tried) {
        tried = true;
        fs::path build = fs::path(KALDO_OUTPUT_DIR).parent_path();
        char pattern[] = "/tmp/kaldo_bench_idle_XXXXXX";
        fs::path made = mkdtemp(pattern);
        std::string prepare = "bash '" + std::string(KALDO_SOURCE_DIR) +
                              "/scripts/prepare_default_setup.sh' '" + build.string() + "' '" +
                              made.string() + "' > /dev/null 2>&1";
        if (std::system(prepare.c_str()) == 0) {
            drive = made;
        }
    }
    return drive;
}

std::string CommandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    pclose(pipe);
    return output;
}

// CPU ticks (user + system) and context switches of a process so far.
struct ProcessUse {
    long ticks = -1;   // -1 when the process is gone or has ended
    long switches = 0; // voluntary and involuntary
};

ProcessUse ReadProcessUse(pid_t pid) {
    ProcessUse use;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return use;
    }
    if (close + 2 >= text.size() || text[close + 2] == 'Z') {
        return use; // ended, not yet reaped
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int index = 3; fields >> field; index++) {
        if (index == 14) {
            utime = std::stol(field);
        } else if (index == 15) {
            stime = std::stol(field);
            break;
        }
    }
    use.ticks = utime + stime;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.find("ctxt_switches:") != std::string::npos) {
            use.switches += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return use;
}

// Waits out the start-up, then measures the process over MeasuredSeconds.
void MeasureIdle(benchmark::State& state, pid_t pid) {
    std::this_thread::sleep_for(std::chrono::seconds(StartUpSeconds));
    ProcessUse before = ReadProcessUse(pid);
    std::this_thread::sleep_for(std::chrono::seconds(MeasuredSeconds));
    ProcessUse after = ReadProcessUse(pid);
    if (before.ticks < 0 || after.ticks < 0) {
        state.SkipWithError("the program ended before it was measured");
        return;
    }
    double seconds = MeasuredSeconds;
    state.counters["cpu_percent"] =
        100.0 * double(after.ticks - before.ticks) / (seconds * double(sysconf(_SC_CLK_TCK)));
    state.counters["goal_percent"] = GoalPercent;
    state.counters["wakeups_per_s"] = double(after.switches - before.switches) / seconds;
}

void BM_IdleSetupInTerminal(benchmark::State& state) {
    fs::path drive = PreparedDrive();
    if (drive.empty()) {
        state.SkipWithError("the default set-up could not be made (freedoom installed?)");
        return;
    }
    if (std::system("command -v tmux > /dev/null") != 0) {
        state.SkipWithError("tmux is not installed");
        return;
    }
    std::string tmux =
        "tmux -S /tmp/kaldo_idle_tmux_" + std::to_string(getpid()) + " -f /dev/null ";
    std::string run = "cd '" + (drive / "KALDO").string() +
                      "' && exec env KALDO_VIDEO=terminal KALDO_DRIVES=C=" + drive.string() + " '" +
                      (fs::path(KALDO_OUTPUT_DIR) / "setup").string() + "'";
    for (auto _ : state) {
        std::system((tmux + "new-session -d -x 100 -y 30 \"" + run + "\"").c_str());
        pid_t pid = pid_t(std::atol(CommandOutput(tmux + "list-panes -F '#{pane_pid}'").c_str()));
        if (pid <= 0) {
            state.SkipWithError("setup did not start in tmux");
            break;
        }
        MeasureIdle(state, pid);
        std::system((tmux + "kill-server 2> /dev/null").c_str());
    }
}
BENCHMARK(BM_IdleSetupInTerminal)->Iterations(1)->Unit(benchmark::kSecond);

// Starts a program with the environment given, in a folder; its pid.
pid_t StartProgram(const fs::path& folder, const std::vector<std::string>& environment,
                   const std::vector<std::string>& arguments) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        for (const std::string& setting : environment) {
            putenv(const_cast<char*>(setting.c_str()));
        }
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void StopProgram(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

void BM_IdleEditorInWindow(benchmark::State& state) {
    fs::path drive = PreparedDrive();
    fs::path kaldo = fs::path(KALDO_OUTPUT_DIR) / "kaldo";
    if (drive.empty() || !fs::exists(kaldo)) {
        state.SkipWithError("the default set-up or the kaldo program is missing");
        return;
    }
    if (std::system("command -v Xvfb > /dev/null") != 0) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    int display = 70 + int(getpid() % 200);
    for (auto _ : state) {
        pid_t xvfb = StartProgram("/", {},
                                  {"/usr/bin/Xvfb", ":" + std::to_string(display), "-screen", "0",
                                   "1024x768x24", "-nolisten", "tcp"});
        for (int i = 0; i < 50 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(display)); i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        pid_t editor = StartProgram(drive / "KALDO",
                                    {"DISPLAY=:" + std::to_string(display), "KALDO_VIDEO=sdl",
                                     "KALDO_DRIVES=C=" + drive.string()},
                                    {kaldo.string(), "NOTITLE"});
        MeasureIdle(state, editor);
        StopProgram(editor);
        StopProgram(xvfb);
    }
}
BENCHMARK(BM_IdleEditorInWindow)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
