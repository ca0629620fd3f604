// Every freedoom level checked in the running editor with every optional
// check on and every fix taken: the findings of each step are printed, no
// selection may name a deleted record, and each fixed level is saved, given
// nodes by zdbsp and played by chocolate-doom (dummy video and audio), which
// must still be running after 5 seconds.
#include "checker_test_support.h"
#include "editor/level_files.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"

#include <sys/wait.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Takes every level of a freedoom IWAD through the checker and then hands the results to outside
// programs. The first loop in CheckAll loads, checks, saves and node-builds each level, and queues
// a shell command that would play it. A second loop runs the queued commands in batches, and a
// third reads the exit code and log that each left in the CHECKED directory. The two tests only
// choose the game and build the level names.
const char* const ChocolateDoom = "/usr/games/chocolate-doom";

class CheckerFreedoomTest : public CheckerProgramTest {
  protected:
    // Checks, fixes and saves every level; then plays them in batches.
    void CheckAll(int game, const std::vector<std::string>& levels) {
        UseGameTables(game);
        std::string wadDos =
            game == 1 ? "C:\\GAMES\\DOOM\\DOOM.WAD" : "C:\\GAMES\\DOOM2\\DOOM2.WAD";
        std::string iwad = game == 1 ? "/usr/share/games/doom/freedoom1.wad"
                                     : "/usr/share/games/doom/freedoom2.wad";
        fs::path out = drive_ / "CHECKED";
        fs::create_directories(out);
        std::vector<std::string> plays;
        for (const std::string& level : levels) {
            NewLevel();
            // The result is kept in a variable so that StopAnswers runs before ASSERT_TRUE can
            // return. A failed ASSERT leaves CheckAll altogether, so one level that does not load
            // ends the run and nothing is played.
            StartAnswers({}, Fix);
            bool loaded = LoadLevel(wadDos, level);
            StopAnswers();
            ASSERT_TRUE(loaded) << level << ": " << WadReaderMessage;
            ASSERT_EQ(CurrentLevelName, level);
            for (int k = 0; k <= 4; k++) {
                Preferences.switches[k] = 1;
            }
            RunCheck({}, Fix);
            std::ostringstream line;
            line << level << " findings by step:";
            for (int step = 1; step <= 30; step++) {
                line << " " << CheckerStepFindings[step];
            }
            line << " | " << LastCheckerReport;
            std::cout << line.str() << "\n";
            EXPECT_TRUE(SelectionsHoldOnlyLiveRecords()) << level;
            EXPECT_FALSE(LastCheckerReport.empty()) << level;
            std::string saved = "C:\\CHECKED\\" + level + ".WAD";
            ASSERT_TRUE(SaveLevelWad(saved, false, EditMode)) << level;
            // MAP01 is saved as MAP01.WAD and gets its nodes in MAP01N.WAD, so zdbsp never writes
            // over the file it reads.
            fs::path host = out / (level + ".WAD");
            fs::path nodes = out / (level + "N.WAD");
            std::string build = "zdbsp -o " + nodes.string() + " " + host.string() + " > " +
                                (out / (level + ".zdbsp")).string() + " 2>&1";
            ASSERT_EQ(std::system(build.c_str()), 0) << level;
            // E2M4 becomes "2 4" and MAP07 becomes "07", the two forms -warp takes.
            std::string warp =
                game == 1 ? std::string(1, level[1]) + " " + level[3] : level.substr(3);
            // Only queued here. The cd lets the log and .rc names be relative, and the echo after
            // the semicolon stores the exit status of timeout, whatever it was.
            plays.push_back("cd " + out.string() + " && HOME=" + out.string() +
                            " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 5 " +
                            ChocolateDoom + " -iwad " + iwad + " -file " + nodes.string() +
                            " -warp " + warp + " -nomusic > " + level + ".play 2>&1; echo $? > " +
                            level + ".rc");
        }
        // Tested only after the loop, so a machine without the game still checks, saves and
        // node-builds every level.
        if (!fs::exists(ChocolateDoom)) {
            GTEST_SKIP() << "chocolate-doom is missing (apt-get install -y chocolate-doom); "
                            "levels not played";
        }
        // Played eight at a time: each must be stopped by the timeout (124).
        for (size_t first = 0; first < plays.size(); first += 8) {
            // Each command runs in its own background subshell and "wait" holds until the whole
            // batch is done; 36 levels make four batches of eight and one of four. The single
            // quotes around the batch leave $? for the inner bash to expand.
            std::string batch;
            for (size_t k = first; k < plays.size() && k < first + 8; k++) {
                batch += "(" + plays[k] + ") & ";
            }
            batch += "wait";
            std::system(("bash -c '" + batch + "'").c_str());
        }
        for (const std::string& level : levels) {
            std::ifstream rc(out / (level + ".rc"));
            // Stays -1 when there is no .rc file to read, which then fails the comparison with
            // 124.
            int code = -1;
            rc >> code;
            std::ifstream log(out / (level + ".play"));
            std::string text((std::istreambuf_iterator<char>(log)), {});
            EXPECT_EQ(code, 124) << level << " ended before 5 seconds:\n" << text;
        }
    }
};

TEST_F(CheckerFreedoomTest, DoomLevelsCheckedFixedAndPlayed) {
    if (!started_) {
        return;
    }
    std::vector<std::string> levels;
    for (int episode = 1; episode <= 4; episode++) {
        for (int map = 1; map <= 9; map++) {
            levels.push_back("E" + std::to_string(episode) + "M" + std::to_string(map));
        }
    }
    CheckAll(1, levels);
    // Reached even if an ASSERT ended CheckAll early, since that returns from CheckAll alone; the
    // tables of game 1 do not stay in force.
    UseGameTables(2);
}

TEST_F(CheckerFreedoomTest, DoomTwoLevelsCheckedFixedAndPlayed) {
    if (!started_) {
        return;
    }
    std::vector<std::string> levels;
    for (int map = 1; map <= 32; map++) {
        // Two digits are needed, 7 giving MAP07, because CheckAll cuts the -warp number out of the
        // name.
        levels.push_back(std::string("MAP") + char('0' + map / 10) + char('0' + map % 10));
    }
    CheckAll(2, levels);
}

} // namespace
