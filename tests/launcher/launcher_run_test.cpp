// Runs of the real kaldo-launch program. The editor beside it is a small
// shell script of the test's own that notes its arguments and leaves the
// kdquit.bat line (and params) the test gave it; the node builder and the
// game are scripts that note how they were started.
#include "launcher_test_support.h"
#include "tests/platform/exec_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The line has no line end of its own: some callers append "\r\n", others leave it as it stands,
// and both forms are carried out. The 0 before doom2 comes back to the editor as "RAN 0"; a 1
// there gives "RAN 1".
const char* const Play = "runwad C:\\GAMES\\DOOM2 C:\\KALDO params 0 doom2";
// One switch per line, with a blank before the first line end. The game is expected to get them
// joined by single blanks, with the C: path turned into the host's: "-file <host path of
// kdrun.wad> -skill 4 -warp 07".
const char* const Params = "-file C:\\KALDO\\kdrun.wad \r\n-skill 4\r\n-warp 07\r\n";

// Drive C: with the default set-up's KALDO.INI, the level file, the main
// WAD and a working level; beside it the launcher with the fake editor, and
// the fake node builder and game.
class LauncherRunTest : public ::testing::Test {
  protected:
    // Each test gets a folder under its own name, emptied here and not after the test, so the
    // files of the last run stay for a look after a failure.
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = fs::path(KALDO_BUILD_DIR) / "tests" / "launcher" / name;
        fs::remove_all(root);
        kaldo = root / "C" / "KALDO";
        for (const char* dir : {"C/KALDO", "C/WADS", "C/GAMES/DOOM2", "bin"}) {
            fs::create_directories(root / dir);
        }
        // The paths are those the launcher's input is held against: Last File is the WAD the
        // buildwad.bat lines name, and DOOM ][ Path the folder in Play.
        WriteText(
            kaldo / "KALDO.INI",
            "Game=2;\r\nVersion=1.666+;\r\nDOOM Path=C:\\GAMES\\DOOM;\r\n"
            "DOOM ][ Path=C:\\GAMES\\DOOM2;\r\nKALDO Path=C:\\KALDO;\r\nWAD Path=C:\\WADS;\r\n"
            "WAD2 Path=C:\\WADS;\r\nLast File=C:\\WADS\\MAP01.WAD;\r\nThing Views=1,1,1,4;\r\n");
        // The user's WAD and the working level hold different texts, so a result such as "PWAD the
        // working level with nodes" shows which file the builder was given.
        WriteText(root / "C" / "WADS" / "MAP01.WAD", "PWAD the user's level");
        WriteText(root / "C" / "GAMES" / "DOOM2" / "DOOM2.WAD", "IWAD");
        WriteText(kaldo / "kdtmp.wad", "PWAD the working level");
        // A link puts the real launcher into a folder where the program named kaldo beside it is
        // the script below, not the real editor.
        fs::create_symlink(fs::path(KALDO_OUTPUT_DIR) / "kaldo-launch",
                           root / "bin" / "kaldo-launch");
        // Start n of the editor: its arguments noted, line<n> and params<n>
        // (when given) left as kdquit.bat and params, exit code exit<n> (0).
        WriteScript(root / "bin" / "kaldo",
                    "n=$(cat starts 2>/dev/null || echo 0); n=$((n + 1)); echo $n > starts\n"
                    "echo \"$*\" >> args.log\n"
                    "[ -f keep$n ] || : > kdquit.bat\n"
                    "[ -f line$n ] && cp line$n kdquit.bat\n"
                    "[ -f params$n ] && cp params$n params\n"
                    "[ -f exit$n ] && exit $(cat exit$n)\n"
                    "exit 0\n");
        // The node builder: "-R -o OUT IN"; copies IN to OUT with the nodes
        // added, chattering on both outputs as zdbsp does.
        WriteScript(root / "bin" / "nodes",
                    "echo \"$*\" >> " + (kaldo / "nodes.log").string() +
                        "\n"
                        "echo builder progress; echo builder warning >&2\n"
                        "[ -f " +
                        (kaldo / "nodes.fail").string() +
                        " ] && { echo junk > \"$3\"; exit 1; }\n"
                        "cat \"$4\" > \"$3\" && echo ' with nodes' >> \"$3\"\n");
        // Notes its arguments before anything else, writes one line to each output, and ends with
        // the code in game.exit, or 0 while that file does not exist.
        WriteScript(root / "bin" / "game", "echo \"$*\" >> " + (kaldo / "game.log").string() +
                                               "\n"
                                               "echo game banner; echo game audio error >&2\n"
                                               "exit $(cat " +
                                               (kaldo / "game.exit").string() +
                                               " 2>/dev/null || echo 0)\n");
        // The order matters: tests replace the node builder as environment[1] and the game as
        // environment[2].
        environment = {"KALDO_DRIVES=C=" + (root / "C").string(),
                       "KALDO_NODEBUILDER=" + (root / "bin" / "nodes").string(),
                       "KALDO_ENGINE=" + (root / "bin" / "game").string(),
                       "XDG_DATA_HOME=" + (root / "data").string()};
        log = root / "data" / "kaldo" / "launch.log";
    }
    // The line and params the editor leaves at its n-th start.
    void EditorLeaves(int n, const std::string& line, const std::string& params = "") {
        // The script copies line1 and params1 at its first start, line2 at its second. A start
        // without a line<n> empties kdquit.bat, which is how a launch comes to its end. The files
        // stay for later launches, and an empty params leaves an earlier params<n> in place.
        WriteText(kaldo / ("line" + std::to_string(n)), line);
        if (!params.empty()) {
            WriteText(kaldo / ("params" + std::to_string(n)), params);
        }
    }
    // Runs the launcher in the KALDO folder; its exit code, standard error in
    // err, standard output in out.
    int Launch(const std::vector<std::string>& arguments = {"GO"}) {
        fs::path errors = root / "launcher.err";
        fs::path output = root / "launcher.out";
        // The settings, the folder and the redirected outputs are changed in the child alone, so
        // the test program keeps its own.
        pid_t child = fork();
        if (child == 0) {
            for (const std::string& setting : environment) {
                // Split at the first '=' only, since a value may hold another: "KALDO_DRIVES=C=/x"
                // sets KALDO_DRIVES to "C=/x".
                size_t equals = setting.find('=');
                setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
            }
            // The editor script uses bare names such as starts and args.log, so the launcher has
            // to start in the KALDO folder for the tests to find them there.
            if (chdir(kaldo.c_str()) != 0 || freopen(errors.c_str(), "w", stderr) == nullptr ||
                freopen(output.c_str(), "w", stdout) == nullptr) {
                // _exit skips the exit handlers and buffered output the child copied from the test
                // program. 126 is a code no test expects.
                _exit(126);
            }
            std::string program = (root / "bin" / "kaldo-launch").string();
            ExecProgram(program, arguments);
        }
        int status = 0;
        // The outputs are read only once the launcher has ended. Both files are opened with "w",
        // so err and out hold the last launch alone. A launcher killed by a signal gives -1.
        waitpid(child, &status, 0);
        err = ReadText(errors);
        out = ReadText(output);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // One entry per start of the editor, in order; "" is a start without arguments. The first
    // holds the launcher's own arguments, the later ones the result of the action before.
    std::vector<std::string> Starts() { return Lines(kaldo / "args.log"); }
    // Each tool script creates its log as its first step, so the file's existence tells that the
    // tool was started. The parameter hides the member log: it names a file in the KALDO folder.
    bool Ran(const char* log) { return fs::exists(kaldo / log); }

    // Forgets what the last launch's editor and tools noted.
    void Forget() {
        // The counter in starts has to go, or line1 would not be used again: after a launch with
        // two starts the next one would be number 3. What the editor leaves, and nodes.fail and
        // game.exit, are kept.
        for (const char* file : {"starts", "args.log", "nodes.log", "game.log", "params"}) {
            fs::remove(kaldo / file);
        }
    }

    // The test's own folder; drive C: is its subfolder C.
    fs::path root;
    // C:\KALDO as the host sees it, and the launcher's current folder.
    fs::path kaldo;
    fs::path log;
    // "NAME=value" entries that Launch sets in the child; a test may change them between launches.
    std::vector<std::string> environment;
    std::string err;
    std::string out;
};

// With only line1 given, the second start of the editor leaves an empty kdquit.bat, so one build
// is followed by one return to the editor and exit code 0.
TEST_F(LauncherRunTest, NodeBuildReplacesTheWadOnlyOnSuccess) {
    EditorLeaves(1, "buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO");
    EXPECT_EQ(Launch(), 0) << err;
    EXPECT_EQ(Starts(), (std::vector<std::string>{"GO", ""}));
    EXPECT_EQ(ReadText(root / "C" / "WADS" / "MAP01.WAD"), "PWAD the user's level with nodes\n");
    std::vector<std::string> built = Lines(kaldo / "nodes.log");
    ASSERT_EQ(built.size(), 1u);
    // The builder writes to MAP01.~NB beside the WAD, never to the WAD itself; the new file takes
    // the WAD's place after a build that succeeded.
    EXPECT_EQ(built[0], "-R -o " + (root / "C" / "WADS" / "MAP01.~NB").string() + " " +
                            (root / "C" / "WADS" / "MAP01.WAD").string());
    EXPECT_FALSE(fs::exists(root / "C" / "WADS" / "MAP01.~NB"));
    EXPECT_EQ(ReadText(kaldo / "kdquit.bat"), "");

    // A failing builder: BADBUILD, the WAD byte for byte, nothing left behind.
    fs::remove(kaldo / "starts");
    fs::remove(kaldo / "args.log");
    // With this file present the builder writes junk to its output and exits with 1, so junk in
    // the WAD or a leftover MAP01.~NB would show.
    WriteText(kaldo / "nodes.fail", "");
    std::string before = ReadText(root / "C" / "WADS" / "MAP01.WAD");
    EXPECT_EQ(Launch(), 0) << err;
    EXPECT_EQ(Starts(), (std::vector<std::string>{"GO", "BADBUILD"}));
    EXPECT_EQ(ReadText(root / "C" / "WADS" / "MAP01.WAD"), before);
    EXPECT_FALSE(fs::exists(root / "C" / "WADS" / "MAP01.~NB"));
    EXPECT_NE(err.find("node builder failed"), std::string::npos) << err;
}

TEST_F(LauncherRunTest, PlayBuildsTheWorkingLevelAndRunsTheGame) {
    EditorLeaves(1, std::string(Play) + "\r\n", Params);
    EXPECT_EQ(Launch(), 0) << err;
    EXPECT_EQ(Starts(), (std::vector<std::string>{"GO", "RAN 0"}));
    // The builder reads kdtmp.wad and its result becomes kdrun.wad, the file the game is given;
    // the user's MAP01.WAD takes no part in a play.
    EXPECT_EQ(ReadText(kaldo / "kdrun.wad"), "PWAD the working level with nodes\n");
    EXPECT_EQ(ReadText(root / "C" / "WADS" / "MAP01.WAD"), "PWAD the user's level");
    std::vector<std::string> games = Lines(kaldo / "game.log");
    ASSERT_EQ(games.size(), 1u);
    // The line names just the folder C:\GAMES\DOOM2; the launcher makes DOOM2.WAD in it the -iwad
    // argument and puts it before the switches from params.
    EXPECT_EQ(games[0], "-iwad " + (root / "C" / "GAMES" / "DOOM2" / "DOOM2.WAD").string() +
                            " -file " + (kaldo / "kdrun.wad").string() + " -skill 4 -warp 07");
    // A game that fails: BADRUN, with the modified digit of the line.
    fs::remove(kaldo / "starts");
    fs::remove(kaldo / "args.log");
    EditorLeaves(1, "runwad C:\\GAMES\\DOOM2 C:\\KALDO params 1 doom2\r\n", Params);
    WriteText(kaldo / "game.exit", "3");
    EXPECT_EQ(Launch(), 0) << err;
    EXPECT_EQ(Starts(), (std::vector<std::string>{"GO", "RAN 1 BADRUN"}));
    // A node builder that fails on the working level: BADBUILD, no game.
    fs::remove(kaldo / "starts");
    fs::remove(kaldo / "args.log");
    // The earlier games left this log, and Ran would take it for a new start.
    fs::remove(kaldo / "game.log");
    WriteText(kaldo / "nodes.fail", "");
    EXPECT_EQ(Launch(), 0) << err;
    EXPECT_EQ(Starts(), (std::vector<std::string>{"GO", "RAN 1 BADBUILD"}));
    EXPECT_FALSE(Ran("game.log"));
}

TEST_F(LauncherRunTest, MissingToolsAreNamedAndTheEditorComesBack) {
    // The builder is missing under a full path, the game further down under a bare name, so both
    // ways of naming a tool are covered.
    environment[1] = "KALDO_NODEBUILDER=" + (root / "bin" / "no-such-builder").string();
    EditorLeaves(1, "buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO");
    EXPECT_EQ(Launch(), 0) << err;
    EXPECT_EQ(Starts(), (std::vector<std::string>{"GO", "BADBUILD"}));
    EXPECT_NE(err.find("no-such-builder"), std::string::npos) << err;
    EXPECT_NE(err.find("KALDO_NODEBUILDER"), std::string::npos) << err;

    fs::remove(kaldo / "starts");
    fs::remove(kaldo / "args.log");
    // The working builder is put back so that the play gets past its node build and ends in
    // BADRUN, not BADBUILD.
    environment[1] = "KALDO_NODEBUILDER=" + (root / "bin" / "nodes").string();
    environment[2] = "KALDO_ENGINE=no-such-game-anywhere";
    EditorLeaves(1, std::string(Play), Params);
    EXPECT_EQ(Launch(), 0) << err;
    EXPECT_EQ(Starts(), (std::vector<std::string>{"GO", "RAN 0 BADRUN"}));
    EXPECT_NE(err.find("no-such-game-anywhere"), std::string::npos) << err;
}

TEST_F(LauncherRunTest, HostileLinesRunNothing) {
    // Exit code 2 goes with a line that is no valid action: the launcher ends and the editor is
    // not started again. Exit code 0 goes with a well-formed line whose names or params are
    // refused: the editor comes back with BADBUILD or BADRUN.
    struct Case {
        const char* line;
        const char* params;
        int exitCode;
        std::vector<std::string> starts;
    };
    const Case cases[] = {
        {"format C:", "", 2, {"GO"}},
        {"buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO & touch /tmp/kaldo-pwned", "", 2, {"GO"}},
        {"runwad C:\\GAMES\\DOOM2 C:\\KALDO params 0 doom2 `touch x`", Params, 2, {"GO"}},
        {"buildwad.bat C:\\WADS\\OTHER.WAD C:\\KALDO", "", 0, {"GO", "BADBUILD"}},
        {"runwad C:\\GAMES\\EVIL C:\\KALDO params 0 doom2", Params, 0, {"GO", "RAN 0 BADRUN"}},
        {Play,
         "-file C:\\KALDO\\kdrun.wad -config\r\n-skill 4\r\n-warp 07\r\n",
         0,
         {"GO", "RAN 0 BADRUN"}},
        {Play,
         "-file C:\\KALDO\\kdrun.wad NOFILE.WAD\r\n-skill 4\r\n-warp 07\r\n",
         0,
         {"GO", "RAN 0 BADRUN"}},
    };
    for (const Case& c : cases) {
        // params1 is removed as well, because EditorLeaves does not write it for a case with empty
        // params, and the one of the case before would be used.
        for (const char* file :
             {"starts", "args.log", "nodes.log", "game.log", "params", "params1"}) {
            fs::remove(kaldo / file);
        }
        EditorLeaves(1, c.line, c.params);
        EXPECT_EQ(Launch(), c.exitCode) << c.line << ": " << err;
        EXPECT_EQ(Starts(), c.starts) << c.line;
        EXPECT_FALSE(Ran("game.log")) << c.line;
        // This holds for the plays with refused params too, so params has to be checked before the
        // working level's nodes are built.
        EXPECT_FALSE(Ran("nodes.log")) << c.line;
        EXPECT_FALSE(fs::exists("/tmp/kaldo-pwned"));
        EXPECT_NE(err.find("refused"), std::string::npos) << c.line << ": " << err;
        EXPECT_EQ(ReadText(root / "C" / "WADS" / "MAP01.WAD"), "PWAD the user's level") << c.line;
    }
}

TEST_F(LauncherRunTest, StopsOnEditorExitCodeAndLock) {
    // An exit code other than 0 ends the launcher with it, whatever kdquit.bat holds.
    EditorLeaves(1, "buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO");
    // A valid build line is left as well, so the missing nodes.log shows that the exit code is
    // looked at before kdquit.bat is acted on.
    WriteText(kaldo / "exit1", "3");
    EXPECT_EQ(Launch(), 3) << err;
    EXPECT_EQ(Starts(), std::vector<std::string>{"GO"});
    EXPECT_FALSE(Ran("nodes.log"));
    // Another launcher on the same working files: this one starts nothing.
    fs::remove(kaldo / "starts");
    fs::remove(kaldo / "args.log");
    fs::remove(kaldo / "exit1");
    // The test itself plays the other launcher by holding a lock on the same file.
    int held = open((kaldo / "kdlaunch.lck").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    // LOCK_NB makes a lock that is already taken fail the test at once instead of blocking it.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Launch(), 1);
    EXPECT_FALSE(fs::exists(kaldo / "args.log"));
    EXPECT_NE(err.find("another kaldo-launch"), std::string::npos) << err;
    close(held);
    // The lock goes with its holder.
    EXPECT_EQ(Launch(), 0) << err;
    // line1 is still there from the first part, so this launch does a whole node build.
    EXPECT_EQ(Starts(), (std::vector<std::string>{"GO", ""}));
}

TEST_F(LauncherRunTest, ToolOutputGoesToTheLogAndStepsToTheTerminal) {
    EditorLeaves(1, std::string(Play) + "\r\n", Params);
    EXPECT_EQ(Launch(), 0) << err;
    std::string logged = ReadText(log);
    // The first four texts come from the two scripts, one from each output of each; the last two
    // are headings the launcher writes ahead of a tool's output.
    for (const char* text : {"builder progress", "builder warning", "game banner",
                             "game audio error", "== node builder: ", "== game: "}) {
        EXPECT_NE(logged.find(text), std::string::npos) << text << " in\n" << logged;
    }
    std::string terminal = out + err;
    // The launcher's own message says "nodes built", which does not contain "builder"; rewording
    // it to name the builder would break this check.
    for (const char* text : {"builder", "game banner", "game audio"}) {
        EXPECT_EQ(terminal.find(text), std::string::npos) << text << " in\n" << terminal;
    }
    EXPECT_EQ(err, "kaldo-launch: nodes built for C:\\KALDO\\kdtmp.wad\n"
                   "kaldo-launch: the game started\n"
                   "kaldo-launch: the game ended with exit code 0\n");

    // A failed build names the log, which holds this run alone.
    Forget();
    WriteText(kaldo / "nodes.fail", "");
    EditorLeaves(1, "buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO");
    EXPECT_EQ(Launch(), 0) << err;
    EXPECT_NE(err.find("node builder failed"), std::string::npos) << err;
    EXPECT_NE(err.find("its output is in " + log.string()), std::string::npos) << err;
    logged = ReadText(log);
    EXPECT_NE(logged.find("builder warning"), std::string::npos) << logged;
    // The game of the first launch wrote its banner to the same path, so finding it here would
    // mean the log was appended to.
    EXPECT_EQ(logged.find("game banner"), std::string::npos) << "the last run only:\n" << logged;

    // A failed game gives its exit code and the log.
    Forget();
    // Forget leaves nodes.fail in place, and with it the play would stop at its node build before
    // reaching the game.
    fs::remove(kaldo / "nodes.fail");
    WriteText(kaldo / "game.exit", "3");
    EditorLeaves(1, std::string(Play) + "\r\n", Params);
    EXPECT_EQ(Launch(), 0) << err;
    EXPECT_NE(err.find("the game ended with exit code 3; its output is in " + log.string()),
              std::string::npos)
        << err;
}

TEST_F(LauncherRunTest, KdquitLinkLeavesItsTargetAlone) {
    // kdquit.bat is a link to a file outside the drive; the editor leaves it as it is.
    const std::string line = "buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO\r\n";
    WriteText(root / "elsewhere.txt", line);
    fs::create_symlink(root / "elsewhere.txt", kaldo / "kdquit.bat");
    // keep1 stops the first start from emptying kdquit.bat, which would write through the link.
    // There is no line1 either, so the launcher reads the line from the link's target.
    WriteText(kaldo / "keep1", "");
    EXPECT_EQ(Launch(), 0) << err;
    EXPECT_EQ(Starts(), (std::vector<std::string>{"GO", ""}));
    EXPECT_TRUE(Ran("nodes.log")) << "the link's line was carried out";
    // There is no keep2, so the second start empties kdquit.bat. Had it still been a link then,
    // elsewhere.txt would now be empty; the launcher must have replaced the link before starting
    // the editor again.
    EXPECT_EQ(ReadText(root / "elsewhere.txt"), line);
    EXPECT_FALSE(fs::is_symlink(kaldo / "kdquit.bat"));
    EXPECT_EQ(ReadText(kaldo / "kdquit.bat"), "");
}

TEST_F(LauncherRunTest, RefusalsNameTheirReasonInOneLine) {
    // The '@' marks the place where each case puts its KALDO Path.
    const std::string ini =
        "Game=2;\r\nVersion=1.666+;\r\nDOOM Path=C:\\GAMES\\DOOM;\r\n"
        "DOOM ][ Path=C:\\GAMES\\DOOM2;\r\nKALDO Path=@;\r\nWAD Path=C:\\WADS;\r\n"
        "WAD2 Path=C:\\WADS;\r\nLast File=C:\\WADS\\MAP01.WAD;\r\nThing Views=1,1,1,4;\r\n";
    const std::string build = "buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO";
    // These are std::string because some cases hold a NUL, at which a C string would end;
    // "C:\\KAL\0DO" therefore comes with its length, 9.
    struct Case {
        std::string kdquit;
        std::string kaldoPath; // KALDO.INI's KALDO Path
        std::string reason;
    };
    // Where several things are wrong, the reason shows which is reported: "$(reboot)" gives "$",
    // the first bad character, and bytes 0xFF 0xFE on a second line count as binary content, not
    // as a second line. "\x7f" stands apart from "ELF" because E would be read as another hex
    // digit.
    const Case cases[] = {
        {build + " & touch /tmp/kaldo-pwned", "C:\\KALDO",
         "kdquit.bat holds the character \"&\", which no DOS name holds"},
        {build + "; rm -rf /", "C:\\KALDO", "kdquit.bat holds the character \";\""},
        {"runwad $(reboot)", "C:\\KALDO", "kdquit.bat holds the character \"$\""},
        {build + std::string("\0", 1) + " x", "C:\\KALDO", "kdquit.bat holds a NUL character"},
        {"\x7f"
         "ELF\x02\x01\x01",
         "C:\\KALDO", "kdquit.bat holds binary content (byte 0x7F)"},
        {build + "\r\n\xff\xfe", "C:\\KALDO", "kdquit.bat holds binary content (byte 0xFF)"},
        {build + "\r\ndel C:\\KALDO\\KALDO.INI\r\n", "C:\\KALDO",
         "kdquit.bat holds more than one line"},
        {"format C:", "C:\\KALDO", "kdquit.bat names no action this launcher knows"},
        {build, std::string("C:\\KAL\0DO", 9), "its KALDO Path holds a NUL character"},
        {build, "C:\\KALDO\\..\\..", "\"C:\\KALDO\\..\\..\" climbs out of its folder with \"..\""},
        {build, "..\\..\\etc", "climbs out of its folder with \"..\""},
    };
    for (const Case& c : cases) {
        Forget();
        std::string settings = ini;
        settings.replace(settings.find('@'), 1, c.kaldoPath);
        WriteText(kaldo / "KALDO.INI", settings);
        EditorLeaves(1, c.kdquit);
        // All these cases end with 2, those with a bad KALDO Path too, though their kdquit.bat
        // line is a valid build.
        EXPECT_EQ(Launch(), 2) << c.reason << ": " << err;
        EXPECT_EQ(Starts(), std::vector<std::string>{"GO"}) << c.reason;
        EXPECT_FALSE(Ran("nodes.log")) << c.reason;
        EXPECT_FALSE(Ran("game.log")) << c.reason;
        EXPECT_FALSE(fs::exists("/tmp/kaldo-pwned"));
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.reason << ": " << err;
        // The message stays on one line even when the refused text holds line ends or control
        // bytes of its own.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(ReadText(root / "C" / "WADS" / "MAP01.WAD"), "PWAD the user's level");
    }
}

} // namespace
