/*
 * Tests handing the edited level to the game: the launcher line and response file that a play
 * writes, the quit it requests, and the checks that can stop it first. The fixture prepares a
 * folder with both main WADs, a file name, a level name and a skill, and Play runs RunInDoom under
 * scripted keys. Results are then read from shared globals such as QuitRequested and LevelModified
 * and from files in that folder. Since a play changes both, the tests with several plays on fresh
 * data call TearDown and SetUp themselves between them.
 */
#include "editor/exit_and_run.h"

#include "editor/level_files.h"
#include "file_command_support.h"
#include "level/kaldo_config.h"
#include "level/map_queries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The play command's files in the test's KALDO path, with the game's
// directories holding their main WADs.
class HandOverTest : public FileCommandTest {
  protected:
    // A skip raised in the base SetUp just returns from that function, so it has to be tested
    // here, or the rest would run without a prepared folder.
    void SetUp() override {
        FileCommandTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const char* game : {"D1", "D2"}) {
            std::filesystem::create_directories(folder / game);
        }
        std::ofstream(folder / "D1" / "doom.wad") << "IWAD";
        std::ofstream(folder / "D2" / "doom2.wad") << "IWAD";
        // The same two directories as above, now named by their DOS paths, the form in which they
        // appear on the launcher line.
        DoomPath = KaldoPath + "\\D1";
        Doom2Path = KaldoPath + "\\D2";
        CurrentFileName = Dos("PLAYME.WAD");
        CurrentLevelName = "MAP07";
        RunSkill = 4;
        QuitRequested = false;
    }
    void Play(const std::string& script) {
        Run(script, [] { RunInDoom(); });
    }
    // kdtmp.wad is the working level that a play saves, so its presence shows that the play got
    // past its checks and the options.
    bool HandedOver() const { return std::filesystem::exists(folder / "kdtmp.wad"); }
};

// Compares the texts alone; no play is run. The digit after "params" is 1 for a modified level.
// With "runwad" the skill, level and monsters option go into the response lines, while "run12"
// carries them on the launcher line and has no response file.
TEST_F(HandOverTest, LinesOfEachGameAndVersion) {
    struct Case {
        const char* game;
        const char* version;
        const char* level;
        const char* extra;
        int skill;
        bool noMonsters;
        bool modified;
        std::string line;
        std::vector<std::string> params; // empty: no params file
    };
    std::string k = KaldoPath;
    std::string d1 = k + "\\D1";
    std::string d2 = k + "\\D2";
    // For example E2M3 at skill 3 without monsters or extra files ends in "NONE 3 2 3
    // -nomonsters": NONE for the files, then skill, episode and map. For "runwad" the same kind of
    // data becomes separate lines, with "-warp 4 9" for E4M9 but "-warp 07" for MAP07. The blank
    // after kdrun.wad stays when no extra file follows.
    const Case cases[] = {
        {"2",
         "1.666+",
         "MAP07",
         "",
         4,
         false,
         false,
         "runwad " + d2 + " " + k + " params 0 doom2",
         {"-file " + k + "\\kdrun.wad ", "-skill 4", "-warp 07"}},
        // Doom II takes params whatever the version says.
        {"2",
         "<1.666",
         "MAP12",
         "A.WAD",
         1,
         true,
         true,
         "runwad " + d2 + " " + k + " params 1 doom2",
         {"-file " + k + "\\kdrun.wad A.WAD", "-skill 1", "-warp 12", " -nomonsters"}},
        {"1",
         "<1.666",
         "E2M3",
         "",
         3,
         true,
         true,
         "run12 " + d1 + " " + k + " params 1 NONE 3 2 3 -nomonsters",
         {}},
        {"1",
         "<1.666",
         "E1M1",
         "A.WAD B.WAD",
         5,
         false,
         false,
         "run12 " + d1 + " " + k + " params 0 A.WAD B.WAD 5 1 1",
         {}},
        {"1",
         "1.666+",
         "E4M9",
         "",
         2,
         false,
         true,
         "runwad " + d1 + " " + k + " params 1 doom",
         {"-file " + k + "\\kdrun.wad ", "-skill 2", "-warp 4 9"}},
    };
    for (const Case& c : cases) {
        Game = c.game;
        DoomVersion = c.version;
        CurrentLevelName = c.level;
        ExtraFiles = c.extra;
        RunSkill = uint8_t(c.skill);
        NoMonsters = c.noMonsters;
        EXPECT_EQ(PlayLauncherLine(c.modified), c.line) << c.level;
        EXPECT_EQ(PlayNeedsResponseFile(), !c.params.empty()) << c.level;
        if (!c.params.empty()) {
            EXPECT_EQ(PlayResponseLines(), c.params) << c.level;
        }
    }
}

TEST_F(HandOverTest, PlayWritesTheHandOverFiles) {
    // A line without any sector goes before the save, and stays gone: the
    // level comes back from the game modified.
    Vertex* a = CreateVertex(500, 500);
    Vertex* b = CreateVertex(600, 500);
    CreateLineDef(a, b, 1, 1, 0, nullptr, nullptr);
    // Cleared after the line is added, so a modified mark seen after the play comes from the play
    // itself.
    ClearLevelModified();
    Play("key ENTER\n");
    EXPECT_TRUE(QuitRequested);
    EXPECT_EQ(LevelData.LineDefCount, 7);
    EXPECT_TRUE(LevelModified);
    // The 1 after "params" agrees with LevelModified above: the game's return has to know that the
    // level differs from its saved file.
    EXPECT_EQ(ReadHostFile(folder / "kdquit.bat"),
              "runwad " + KaldoPath + "\\D2 " + KaldoPath + " params 1 doom2\r\n");
    EXPECT_EQ(ReadHostFile(folder / "params"),
              "-file " + KaldoPath + "\\kdrun.wad \r\n-skill 4\r\n-warp 07\r\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "runtemp.dat"));
    EXPECT_TRUE(HandedOver());
    // The working level is the level, under its name, in the KALDO path.
    SetEditMode('N');
    // Selections hold pointers to level objects, so they are emptied before the level is freed.
    ClearAllSelections('N');
    FreeLevel();
    ResetLevel();
    ASSERT_TRUE(LoadLevel(KaldoPathFile("kdtmp.wad"), "MAP07"));
    EXPECT_EQ(LevelData.LineDefCount, 7);
    EXPECT_EQ(CurrentLevelName, "MAP07");
}

TEST_F(HandOverTest, PlayCountsWhatTheCleanUpChangedAsUnsaved) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool changed;
    };
    const Case cases[] = {
        {"nothing to clean", [] {}, false},
        {"a line whose only side is a left one",
         [] {
             // Swapping the two pointers leaves the right side null and the former right side on
             // the left.
             LineDef* line = LevelData.LineDefHead;
             std::swap(line->rightSide, line->leftSide);
         },
         true},
        {"a side without a sector",
         [] {
             LineDef* line = LevelData.LineDefHead;
             line->leftSide =
                 CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("-"), nullptr);
         },
         true},
    };
    for (const Case& c : cases) {
        // Gives each case a fresh level and folder. The calls stay balanced with the framework's
        // own SetUp before the test and TearDown after it.
        TearDown();
        SetUp();
        c.prepare();
        ClearLevelModified();
        Play("key ENTER\n");
        ASSERT_TRUE(QuitRequested) << c.what;
        EXPECT_EQ(LevelModified, c.changed) << c.what;
        // The blanks around the digit make the search match the whole argument, as in " params 1
        // ".
        std::string digit = c.changed ? " 1 " : " 0 ";
        EXPECT_NE(ReadHostFile(folder / "kdquit.bat").find(" params" + digit), std::string::npos)
            << c.what;
        // Whatever the damage was, no line may be left without a right side after the play.
        for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
            EXPECT_NE(line->rightSide, nullptr) << c.what;
        }
    }
}

// Each case spoils one thing, or two where the order of the checks matters: without a player start
// and untitled, the box is "Run Error", so the player start is checked before the name.
TEST_F(HandOverTest, ChecksComeFirstAndWriteNothing) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* box;
    };
    const Case cases[] = {
        {"no main WAD", [this] { std::filesystem::remove(folder / "D2" / "doom2.wad"); },
         "Run Error"},
        {"no player start, untitled too",
         [] {
             CurrentFileName = "UNTITLED.WAD";
             DeleteThing(LevelData.ThingHead);
         },
         "Run Error"},
        {"no sectors",
         [] {
             // The sides let go of their sectors first, so that none points at a sector deleted
             // below.
             for (SideDef* side = LevelData.SideDefHead; side != nullptr; side = side->next) {
                 side->sector = nullptr;
             }
             while (LevelData.SectorHead != nullptr) {
                 DeleteSector(LevelData.SectorHead);
             }
         },
         "Run Error"},
        {"untitled", [] { CurrentFileName = "UNTITLED.WAD"; }, "Name That Wad"},
        {"an extra file that is an option", [] { ExtraFiles = "-warp"; }, "Run Error"},
        {"an extra file that is not there", [] { ExtraFiles = "NOFILE.WAD"; }, "Run Error"},
        {"a KALDO path with a blank", [] { KaldoPath = "C:\\MY DIR"; }, "Run Error"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        c.prepare();
        // ENTER answers the box that refuses the play. If a check let the play through, the same
        // key would accept the run options and the expectations below would fail.
        Play("key ENTER\n");
        EXPECT_EQ(FileCommandBox, c.box) << c.what;
        EXPECT_FALSE(QuitRequested) << c.what;
        EXPECT_FALSE(HandedOver()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(folder / "params")) << c.what;
    }
    // An extra file beside the level's WAD is good: it is handed over.
    TearDown();
    SetUp();
    std::ofstream(folder / "EXTRA.WAD") << "PWAD";
    ExtraFiles = "EXTRA.WAD";
    EXPECT_EQ(RefusedExtraFile(), "");
    Play("key ENTER\n");
    EXPECT_TRUE(QuitRequested);
    EXPECT_NE(ReadHostFile(folder / "params").find("kdrun.wad EXTRA.WAD"), std::string::npos);
}

TEST_F(HandOverTest, CancelledOrFailedPlayHandsNothingOver) {
    Play("key ESC\n");
    EXPECT_FALSE(QuitRequested);
    EXPECT_FALSE(HandedOver());
    // The working level cannot be written: the failed-save box, no kdquit.bat line.
    std::ofstream(folder / "kdquit.bat") << "";
    DosFailWriteAfter(1);
    // The first ENTER accepts the run options, the second closes the box about the failed save.
    Play("key ENTER\nkey ENTER\n");
    EXPECT_EQ(FileCommandBox, "Error Saving File!");
    EXPECT_FALSE(QuitRequested);
    EXPECT_EQ(ReadHostFile(folder / "kdquit.bat"), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "params"));
}

TEST_F(HandOverTest, AboutBoxPutsTheScreenBack) {
    // The whole screen is copied, so a pixel left behind anywhere by the box makes the comparison
    // fail.
    std::vector<uint8_t> before = GraphScreenCopy();
    HelpTopic = "map";
    Run("key ENTER\n", [] { ShowAboutBox(); });
    EXPECT_EQ(GraphScreenCopy(), before);
    EXPECT_EQ(HelpTopic, "map");
}

} // namespace
