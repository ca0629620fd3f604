/*
 * Checks the two translations around a program start: ParseLaunchRequest turns a command line and
 * its params lines into a LaunchRequest, and RestartArguments turns that request plus two failure
 * flags into the words for the editor's next start. The fixture sets the path globals before each
 * test, and the accepted lines are those whose paths agree with them, so changing a path there
 * changes which cases pass. The first test covers verb and refusal, the second the values carried
 * by accepted lines, and the third the way back to the editor.
 */
#include "scripts/launcher/launch_line.h"

#include "level/kaldo_ini.h"
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// KALDO.INI's paths as the default set-up has them.
class LaunchLineTest : public ::testing::Test {
  protected:
    // GoogleTest runs this before each test, so no test sees paths changed by another. The
    // assignments come after InitKaldoIni so that these values hold whatever it has set.
    void SetUp() override {
        InitDos();
        InitKaldoIni();
        DoomPath = "C:\\GAMES\\DOOM";
        Doom2Path = "C:\\GAMES\\DOOM2";
        KaldoPath = "C:\\KALDO";
        // The node build cases are measured against this name: a line with C:\WADS\MAP01.WAD is
        // accepted in either letter case, while one with C:\WADS\OTHER.WAD is refused.
        CurrentFileName = "C:\\WADS\\MAP01.WAD";
    }
};

// The accepted params for a play, one string per line without line ends. Extra WAD names would
// follow the blank after kdrun.wad. Cases that break the command line use this list, so that their
// refusal can't come from the params.
const std::vector<std::string> GoodParams = {"-file C:\\KALDO\\kdrun.wad ", "-skill 4", "-warp 07"};

TEST_F(LaunchLineTest, HostileAndBrokenLinesAreRefused) {
    // Both verb and refused are checked, because a refused line can still have a known verb, and
    // RestartArguments needs to tell a refused play from a refused build.
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::string> params;
        LaunchVerb verb;
        bool refused;
    };
    // The params cases reuse this accepted line, so only the params can be the cause of their
    // refusal.
    const std::string play = "runwad C:\\GAMES\\DOOM2 C:\\KALDO params 0 doom2";
    // The expected verb shows how far a line got. An empty line is LaunchStop and no refusal. A
    // line of a known form with wrong words keeps its verb: "C:\KALDO -x" is a refused
    // LaunchBuild. Shell characters, quotes, a second line or an unknown first word give
    // LaunchUnknown instead, so "C:\KALDO;reboot" isn't even a build. A new case needs the right
    // one of the two, not just refused set to true.
    const Case cases[] = {
        {"empty", "", {}, LaunchStop, false},
        {"a line end alone", "\r\n", {}, LaunchStop, false},
        {"node build", "buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO", {}, LaunchBuild, false},
        {"node build in other case",
         "BUILDWAD.BAT c:\\wads\\map01.wad c:\\kaldo",
         {},
         LaunchBuild,
         false},
        {"node build of another file",
         "buildwad.bat C:\\WADS\\OTHER.WAD C:\\KALDO",
         {},
         LaunchBuild,
         true},
        {"node build with another KALDO path",
         "buildwad.bat C:\\WADS\\MAP01.WAD C:\\TEMP",
         {},
         LaunchBuild,
         true},
        {"node build with an extra word",
         "buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO -x",
         {},
         LaunchBuild,
         true},
        {"node build cut short", "buildwad.bat C:\\WADS\\MAP01.WAD", {}, LaunchBuild, true},
        {"shell list",
         "buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO & del C:\\*.*",
         {},
         LaunchUnknown,
         true},
        {"shell pipe", "runwad C:\\GAMES\\DOOM2 C:\\KALDO params 0 doom2 | sh", GoodParams,
         LaunchUnknown, true},
        {"command substitution", "runwad $(reboot) C:\\KALDO params 0 doom2", GoodParams,
         LaunchUnknown, true},
        {"back quotes", "run12 `id` C:\\KALDO params 0 NONE 3 1 1", {}, LaunchUnknown, true},
        {"semicolon", "buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO;reboot", {}, LaunchUnknown, true},
        {"a name with a blank in quotes",
         "buildwad.bat \"C:\\MY WADS\\A.WAD\" C:\\KALDO",
         {},
         LaunchUnknown,
         true},
        {"redirection",
         "buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO > C:\\AUTOEXEC.BAT",
         {},
         LaunchUnknown,
         true},
        {"a second line",
         "buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO\r\nformat C:\r\n",
         {},
         LaunchUnknown,
         true},
        {"unknown verb", "format C:", {}, LaunchUnknown, true},
        {"a batch file of its own",
         "evil.bat C:\\WADS\\MAP01.WAD C:\\KALDO",
         {},
         LaunchUnknown,
         true},
        {"play", play, GoodParams, LaunchPlay, false},
        {"play with an extra word", play + " -extra", GoodParams, LaunchPlay, true},
        {"play of another game directory", "runwad C:\\EVIL C:\\KALDO params 0 doom2", GoodParams,
         LaunchPlay, true},
        {"play with the Doom directory for Doom II",
         "runwad C:\\GAMES\\DOOM C:\\KALDO params 0 doom2", GoodParams, LaunchPlay, true},
        {"play with a bad modified digit", "runwad C:\\GAMES\\DOOM2 C:\\KALDO params 2 doom2",
         GoodParams, LaunchPlay, true},
        {"play of an unknown game", "runwad C:\\GAMES\\DOOM2 C:\\KALDO params 0 doom3", GoodParams,
         LaunchPlay, true},
        {"play with another response file", "runwad C:\\GAMES\\DOOM2 C:\\KALDO other 0 doom2",
         GoodParams, LaunchPlay, true},
        {"params giving an option as a file",
         play,
         {"-file C:\\KALDO\\kdrun.wad -config", "-skill 4", "-warp 07"},
         LaunchPlay,
         true},
        {"params naming another level file",
         play,
         {"-file C:\\WADS\\MAP01.WAD", "-skill 4", "-warp 07"},
         LaunchPlay,
         true},
        {"params with shell characters",
         play,
         {"-file C:\\KALDO\\kdrun.wad $(id)", "-skill 4", "-warp 07"},
         LaunchPlay,
         true},
        {"params skill 9",
         play,
         {"-file C:\\KALDO\\kdrun.wad ", "-skill 9", "-warp 07"},
         LaunchPlay,
         true},
        {"params level 33",
         play,
         {"-file C:\\KALDO\\kdrun.wad ", "-skill 4", "-warp 33"},
         LaunchPlay,
         true},
        {"params with more after the level",
         play,
         {"-file C:\\KALDO\\kdrun.wad ", "-skill 4", "-warp 07 -exec x"},
         LaunchPlay,
         true},
        {"params with a fifth line",
         play,
         {"-file C:\\KALDO\\kdrun.wad ", "-skill 4", "-warp 07", " -nomonsters", "-record x"},
         LaunchPlay,
         true},
        {"params with another last line",
         play,
         {"-file C:\\KALDO\\kdrun.wad ", "-skill 4", "-warp 07", "-record demo"},
         LaunchPlay,
         true},
        {"no params", play, {}, LaunchPlay, true},
        {"old Doom",
         "run12 C:\\GAMES\\DOOM C:\\KALDO params 1 NONE 3 2 3 -nomonsters",
         {},
         LaunchPlay,
         false},
        {"old Doom with an option as extra file",
         "run12 C:\\GAMES\\DOOM C:\\KALDO params 1 -config 3 2 3",
         {},
         LaunchPlay,
         true},
        {"old Doom episode 5",
         "run12 C:\\GAMES\\DOOM C:\\KALDO params 1 NONE 3 5 3",
         {},
         LaunchPlay,
         true},
        {"old Doom cut short",
         "run12 C:\\GAMES\\DOOM C:\\KALDO params 1 3 2 3",
         {},
         LaunchPlay,
         true},
        {"old Doom of the Doom II directory",
         "run12 C:\\GAMES\\DOOM2 C:\\KALDO params 1 NONE 3 2 3",
         {},
         LaunchPlay,
         true},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every failing case, each by
    // its what text.
    for (const Case& c : cases) {
        LaunchRequest request = ParseLaunchRequest(c.line, c.params);
        EXPECT_EQ(request.verb, c.verb) << c.what;
        EXPECT_EQ(request.refused, c.refused) << c.what << ": " << request.reason;
        // A reason must be there exactly when the line is refused; this catches both a silent
        // refusal and a reason left on an accepted line.
        EXPECT_EQ(request.refused, !request.reason.empty()) << c.what;
    }
}

// Covers the two play forms: runwad takes skill, level and extra files from the params lines,
// while run12 has them all on the command line and gets empty params.
TEST_F(LaunchLineTest, PlayRequestsCarryTheirValues) {
    // The line end after doom2 is accepted here, unlike a second line of text. Of the three names
    // after -file, the working level kdrun.wad is left out of extraFiles and the other two keep
    // their order.
    LaunchRequest doom2 =
        ParseLaunchRequest("runwad C:\\GAMES\\DOOM2 C:\\KALDO params 1 doom2\r\n",
                           {"-file C:\\KALDO\\kdrun.wad EXTRA.WAD C:\\WADS\\MORE.WAD", "-skill 5",
                            "-warp 32", " -nomonsters"});
    // ASSERT ends the test here, since the values of a refused request would only add misleading
    // failures.
    ASSERT_FALSE(doom2.refused) << doom2.reason;
    EXPECT_EQ(doom2.game, 2);
    EXPECT_EQ(doom2.modifiedWord, "1");
    EXPECT_EQ(doom2.skill, 5);
    // Doom II has a single level number, so warp holds one string, here 32; the refusal test shows
    // 33 turned down.
    EXPECT_EQ(doom2.warp, (std::vector<std::string>{"32"}));
    EXPECT_TRUE(doom2.noMonsters);
    EXPECT_EQ(doom2.extraFiles, (std::vector<std::string>{"EXTRA.WAD", "C:\\WADS\\MORE.WAD"}));
    // A bare name is placed in C:\WADS, while a name that already has a drive and folder comes
    // back unchanged.
    EXPECT_EQ(GameFilePath("EXTRA.WAD"), "C:\\WADS\\EXTRA.WAD");
    EXPECT_EQ(GameFilePath("C:\\WADS\\MORE.WAD"), "C:\\WADS\\MORE.WAD");

    // In the run12 form the last three words are skill, episode and map, and the names between the
    // modified digit and them are the extra files. Here "0 A.WAD B.WAD 2 4 9" gives two files,
    // skill 2 and warp 4, 9.
    LaunchRequest doom =
        ParseLaunchRequest("run12 C:\\GAMES\\DOOM C:\\KALDO params 0 A.WAD B.WAD 2 4 9", {});
    ASSERT_FALSE(doom.refused) << doom.reason;
    EXPECT_EQ(doom.game, 1);
    EXPECT_EQ(doom.skill, 2);
    EXPECT_EQ(doom.warp, (std::vector<std::string>{"4", "9"}));
    EXPECT_FALSE(doom.noMonsters);
    EXPECT_EQ(doom.extraFiles, (std::vector<std::string>{"A.WAD", "B.WAD"}));

    // Doom through runwad: the params carry two numbers after -warp, and the working level's name
    // is accepted in capitals as well.
    LaunchRequest doomParams =
        ParseLaunchRequest("runwad C:\\GAMES\\DOOM C:\\KALDO params 0 doom",
                           {"-file C:\\KALDO\\KDRUN.WAD ", "-skill 1", "-warp 2 3"});
    ASSERT_FALSE(doomParams.refused) << doomParams.reason;
    EXPECT_EQ(doomParams.warp, (std::vector<std::string>{"2", "3"}));
}

// The second argument of RestartArguments says that the node build failed and the third that the
// game failed; they add BADBUILD and BADRUN.
TEST_F(LaunchLineTest, RestartArgumentsTellWhatHappened) {
    LaunchRequest build = ParseLaunchRequest("buildwad.bat C:\\WADS\\MAP01.WAD C:\\KALDO", {});
    // A node build that went well gives no words at all, so the editor starts as if by hand.
    EXPECT_EQ(RestartArguments(build, false, false), std::vector<std::string>{});
    EXPECT_EQ(RestartArguments(build, true, false), std::vector<std::string>{"BADBUILD"});
    LaunchRequest play =
        ParseLaunchRequest("runwad C:\\GAMES\\DOOM2 C:\\KALDO params 0 doom2", GoodParams);
    // After a play, RAN and the modified digit come first, with any error word behind them;
    // "params 0" therefore gives RAN 0.
    EXPECT_EQ(RestartArguments(play, false, false), (std::vector<std::string>{"RAN", "0"}));
    EXPECT_EQ(RestartArguments(play, true, false),
              (std::vector<std::string>{"RAN", "0", "BADBUILD"}));
    EXPECT_EQ(RestartArguments(play, false, true),
              (std::vector<std::string>{"RAN", "0", "BADRUN"}));
    // A refused play line without a readable modified digit counts as modified.
    LaunchRequest refused = ParseLaunchRequest("runwad C:\\GAMES\\DOOM2 C:\\KALDO params", {});
    // Makes sure the line really is refused, as the digit 1 below is the fallback for a line that
    // ends before its digit.
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(RestartArguments(refused, false, true),
              (std::vector<std::string>{"RAN", "1", "BADRUN"}));
}

} // namespace
