#include "setup/setup_program.h"

#include "level/kaldo_ini.h"
#include "platform/sound_unit.h"
#include "setup_test_support.h"
#include "ui/text_screen.h"

#include <gtest/gtest.h>

namespace {

class SetupProgramTest : public SetupTestBase {
  protected:
    // Starts in C:\<start>, as the program started there.
    void StartIn(const std::string& start) {
        StartSetupMachine();
        MakeFolder(start);
        // StartSetup takes its start directory, and the KALDO.INI it reads, from the current DOS
        // directory, so this has to come first.
        CheckDosResult(DosChangeDirectory("C:\\" + start));
    }

    // RunMainMenu returns when the user leaves, so a script has to end with a way out: the save
    // entry or an answered ESC question.
    void RunMenus(const std::string& script) {
        StartDialogScript(script);
        RunMainMenu();
        FinishDialogScript();
    }

    // The value column of the settings panel, row 18 + i.
    std::string PanelValue(int i) {
        std::string row = TextRowChars(18 + i, 24, 75);
        // Cuts the trailing blanks. On a blank row find_last_not_of gives npos, and npos + 1 wraps
        // to 0, so the result is an empty string.
        return row.substr(0, row.find_last_not_of(' ') + 1);
    }
};

TEST_F(SetupProgramTest, WithoutKaldoIniThePanelShowsTheDefaults) {
    StartIn("KALDO");
    StartDialogScript("");
    StartSetup();
    EXPECT_EQ(StartDir, "C:\\KALDO");
    // In panel order: KALDO path, Doom version, the Doom and Doom ][ paths, then the two WAD
    // paths, which are empty by default.
    const char* values[] = {"C:\\KALDO", "1.666+", "C:\\GAMES\\DOOM", "C:\\GAMES\\DOOM2", "", ""};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(PanelValue(i), values[i]) << i;
    }
    EXPECT_EQ(TextRowChars(18, 6, 22), "KALDO path:      ");
    EXPECT_EQ(TextRowChars(23, 6, 22), "Doom ][ WAD path:");
    EXPECT_EQ(TextCellAttr(6, 18), 0x3E) << "labels yellow on cyan";
    EXPECT_EQ(TextCellAttr(24, 18), 0x3F) << "values white on cyan";
    // The main window's title on its top edge and the divider on row 16.
    EXPECT_EQ(TextRowChars(1, 28, 53), " KALDO v1.0 Setup Utility ");
    EXPECT_EQ(TextRowChars(16, 2, 12), "\xC3\xC4 Setup \xC4\xC4");
    EXPECT_EQ(ScreenCharAt(79, 16), 0xB4);
    EXPECT_TRUE(TextBrightBackgrounds);
}

TEST_F(SetupProgramTest, KaldoIniIsReadInAnyCaseAndSomePathsUpperCased) {
    StartIn("SETUP");
    WriteHostFile("SETUP/KALDO.INI", "Game=2;\r\n"
                                     "Version=<1.666;\r\n"
                                     "DOOM Path=c:\\games\\doom;\r\n"
                                     "DOOM ][ Path=c:\\games\\doom2;\r\n"
                                     "KALDO Path=c:\\tools\\kaldo;\r\n"
                                     "WAD Path=c:\\wads;\r\n"
                                     "WAD2 Path=c:\\wads2;\r\n"
                                     "game = 1;\r\n"
                                     "Last File=C:\\WADS\\MY.WAD;\r\n"
                                     "Thing Views=1,2,3,4;\r\n"
                                     "WAD Path=c:\\later;\r\n");
    StartDialogScript("");
    StartSetup();
    EXPECT_EQ(Game, "1") << "a key in other letter case is that key";
    EXPECT_FALSE(IniUnreadable);
    EXPECT_EQ(DoomVersion, "<1.666");
    EXPECT_EQ(DoomPath, "C:\\GAMES\\DOOM");
    EXPECT_EQ(Doom2Path, "c:\\games\\doom2");
    EXPECT_EQ(KaldoPath, "C:\\TOOLS\\KALDO");
    EXPECT_EQ(WadPath, "C:\\LATER") << "the later line wins";
    EXPECT_EQ(Wad2Path, "c:\\wads2");
    EXPECT_EQ(LastFileSetting, "C:\\WADS\\MY.WAD");
    EXPECT_EQ(ThingViewsSetting, "1,2,3,4");
    EXPECT_EQ(PanelValue(3), "c:\\games\\doom2");
}

TEST_F(SetupProgramTest, SavingWritesIntoTheKaldoPathOnly) {
    StartIn("SETUP");
    MakeFolder("KALDO");
    WriteHostFile("SETUP/KALDO.INI",
                  "KALDO Path=c:\\kaldo;\r\nLast File=x;\r\nThing Views=4,3;\r\n");
    StartDialogScript("");
    StartSetup();
    // "Exit and save changes" is the fifth item: three DOWNs pass the rule.
    RunMenus("key DOWN\nkey DOWN\nkey DOWN\nkey ENTER");
    EXPECT_TRUE(QuitFlag);
    // The file is written anew with all nine settings: those the old file lacked appear with their
    // defaults, even the empty ones. It goes to the KALDO path and not to the start directory,
    // whose own file is checked next.
    EXPECT_EQ(ReadHostFile("KALDO/KALDO.INI"), "Game=1;\r\n"
                                               "Version=1.666+;\r\n"
                                               "DOOM Path=C:\\GAMES\\DOOM;\r\n"
                                               "DOOM ][ Path=C:\\GAMES\\DOOM2;\r\n"
                                               "KALDO Path=C:\\KALDO;\r\n"
                                               "WAD Path=;\r\n"
                                               "WAD2 Path=;\r\n"
                                               "Last File=x;\r\n"
                                               "Thing Views=4,3;\r\n");
    EXPECT_EQ(ReadHostFile("SETUP/KALDO.INI"),
              "KALDO Path=c:\\kaldo;\r\nLast File=x;\r\nThing Views=4,3;\r\n");
}

// A KALDO.INI with a line setup cannot read is never written over: a box
// says so at start and again when a save is asked for, and the file stays
// byte for byte.
TEST_F(SetupProgramTest, AnUnreadableKaldoIniIsLeftAsItWas) {
    StartIn("KALDO");
    const std::string ini = "KALDO Path=C:\\KALDO;\r\nDOOM Path=C:\\MY\\DOOM;\r\n"
                            "these lines are my notes\r\n";
    WriteHostFile("KALDO/KALDO.INI", ini);
    StartDialogScript("key ENTER");
    StartSetup();
    FinishDialogScript();
    EXPECT_TRUE(IniUnreadable);
    EXPECT_EQ(DoomPath, "C:\\MY\\DOOM") << "what could be read is shown";
    // "Exit and save changes": the box, and the menu stays; then ESC and " No ".
    RunMenus("key DOWN\nkey DOWN\nkey DOWN\nkey ENTER\nkey ENTER\nkey ESC\nkey RIGHT\nkey ENTER");
    EXPECT_TRUE(QuitFlag);
    EXPECT_EQ(ReadHostFile("KALDO/KALDO.INI"), ini);
    EXPECT_FALSE(std::filesystem::exists(Host("KALDO/KALDO.~~~")));
}

TEST_F(SetupProgramTest, EscapeAsksBeforeLeaving) {
    StartIn("KALDO");
    StartDialogScript("");
    StartSetup();
    // ESC, then " No ": nothing is written.
    RunMenus("key ESC\nkey RIGHT\nkey ENTER");
    EXPECT_TRUE(QuitFlag);
    EXPECT_FALSE(std::filesystem::exists(Host("KALDO/KALDO.INI")));
    // ESC in the question goes back to the menu; then ESC and " Yes " (the space bar).
    QuitFlag = false;
    // The first ESC opens the question, the second closes it and the third opens it again. " Yes "
    // is selected from the start, so the space bar takes it without a move.
    RunMenus("key ESC\nkey ESC\nkey ESC\nkey SPACE");
    EXPECT_TRUE(QuitFlag);
    EXPECT_TRUE(std::filesystem::exists(Host("KALDO/KALDO.INI")));
}

TEST_F(SetupProgramTest, BrowsersSetPathsAndGoBackToTheStartDirectory) {
    StartIn("KALDO");
    MakeFolder("GAMES/DOOM");
    // Gives the browser a second folder to choose. After [..] it lists C:\GAMES, where one DOWN
    // reaches DOOM and two reach DOOMII; ENTER goes in and INSERT takes that folder.
    MakeFolder("GAMES/DOOMII");
    StartDialogScript("");
    StartSetup();
    // Doom setup, "Set path to DOOM.EXE": the browser starts in C:\GAMES\DOOM;
    // [..] then DOOMII.
    RunMenus("key DOWN\nkey ENTER\nkey DOWN\nkey ENTER\n"
             "key ENTER\nkey DOWN\nkey DOWN\nkey ENTER\nkey INSERT\n"
             "key ESC\nkey ESC\nkey RIGHT\nkey ENTER");
    EXPECT_EQ(DoomPath, "C:\\GAMES\\DOOMII");
    EXPECT_EQ(DosCurrentDirectory(), "C:\\KALDO");
    EXPECT_EQ(PanelValue(2), "C:\\GAMES\\DOOMII");
    // A cancelled browser leaves the setting and the directory alone.
    QuitFlag = false;
    RunMenus("key ENTER\nkey DOWN\nkey ENTER\nkey ESC\nkey ESC\nkey RIGHT\nkey ENTER");
    EXPECT_EQ(KaldoPath, "C:\\KALDO");
    EXPECT_EQ(DosCurrentDirectory(), "C:\\KALDO");
}

TEST_F(SetupProgramTest, TheVersionMenu) {
    StartIn("KALDO");
    StartDialogScript("");
    StartSetup();
    // The arguments below are the game and the menu entry. The version list opens on "1.666+", so
    // one DOWN reaches "<1.666".
    StartDialogScript("key DOWN\nkey ENTER");
    RunGameMenuItem(1, 1);
    EXPECT_EQ(DoomVersion, "<1.666");
    EXPECT_EQ(PanelValue(1), "<1.666");
    StartDialogScript("key ESC");
    RunGameMenuItem(1, 1);
    EXPECT_EQ(DoomVersion, "<1.666") << "ESC keeps it";
    // ENTER without a move gives "1.666+" although "<1.666" is in force: the list opens on its
    // first entry and not on the current version.
    StartDialogScript("key ENTER");
    RunGameMenuItem(1, 1);
    EXPECT_EQ(DoomVersion, "1.666+");
    // The version list must leave the shadow switched on for the dialogs that follow.
    EXPECT_TRUE(TextDialogShadow);
}

// The " ERROR " box's two body rows while it waits.
std::string ErrorRows;
// Runs as an idle hook and overwrites its text at each call, so the last rows seen remain. The bar
// between the rows keeps a search from matching across them.
void RecordErrorRows() {
    ErrorRows = TextRowChars(9, 19, 62) + "|" + TextRowChars(10, 19, 62);
}

TEST_F(SetupProgramTest, CompileChecksReportWhatIsMissing) {
    StartIn("KALDO");
    StartDialogScript("");
    StartSetup();
    struct Case {
        int game;
        bool wad;
        const char* first;
        const char* second;
    } cases[] = {
        {1, false, "I can't find DOOM.WAD!", "Change the Doom path and try again."},
        {2, false, "I can't find DOOM2.WAD!", "Change the Doom ][ path and try again."},
        {1, true, "I can't find some data files!", "Change the KALDO path and try again."},
        {2, true, "I can't find some data files!", "Change the KALDO path and try again."},
    };
    // The order of the cases matters: the first two need a drive without WADs, and the files
    // written for the third are still there for the fourth.
    for (const Case& c : cases) {
        if (c.wad) {
            // Four bytes will do for a WAD, since the missing list stops the check before any
            // compile.
            WriteHostFile("GAMES/DOOM/DOOM.WAD", "IWAD");
            WriteHostFile("GAMES/DOOM2/DOOM2.WAD", "IWAD");
            // Two of the three lists are not enough.
            WriteHostFile("KALDO/TEXTS.RAW", "");
            // Doom is left without its THINGS list and Doom ][ without its FLATS list, so a gap is
            // tried at two different places.
            WriteHostFile("KALDO/FLATS.RAW", "");
            WriteHostFile("KALDO/TEXTS2.RAW", "");
            WriteHostFile("KALDO/THINGS2.RAW", "");
        }
        ErrorRows.clear();
        // The wait keeps the box open so that the hook can read it before ENTER closes it.
        StartDialogScript("wait 30\nkey ENTER");
        SetIdleHook(RecordErrorRows);
        std::vector<uint16_t> before = TextScreenCopy();
        // The compile is the fourth entry of the Doom menu but the third of the Doom ][ menu.
        RunGameMenuItem(c.game, c.game == 1 ? 4 : 3);
        ResetIdleHook();
        EXPECT_NE(ErrorRows.find(c.first), std::string::npos) << ErrorRows;
        EXPECT_NE(ErrorRows.find(c.second), std::string::npos) << ErrorRows;
        // The closed box must have put back every cell it covered, characters and colours alike.
        EXPECT_EQ(TextScreenCopy(), before);
    }
}

// Every text the error box's rows showed while the menus ran.
std::string ErrorRowsSeen;
// Gathers texts and does not just keep the last one, because the question box later in the same
// run would replace the error. Only rows that name KALDO.INI count, and a text already held is not
// added again.
void CollectErrorRows() {
    std::string rows = TextRowChars(9, 1, 80) + "|" + TextRowChars(10, 1, 80);
    if (rows.find("KALDO.INI") != std::string::npos &&
        ErrorRowsSeen.find(rows) == std::string::npos) {
        ErrorRowsSeen += rows;
    }
}

// A KALDO.INI that cannot be written (no such KALDO path, a full disk) is
// said in a box; setup stays in its menus with every setting kept, and the
// old file stays as it was.
TEST_F(SetupProgramTest, ASaveThatFailsSaysSoAndStays) {
    StartIn("KALDO");
    WriteHostFile("KALDO/KALDO.INI", "KALDO Path=C:\\KALDO;\r\nWAD Path=C:\\OLD;\r\n");
    StartDialogScript("");
    StartSetup();
    struct Case {
        const char* kaldoPath;
        // 0 lets the writes through, as in the reset after each run; 1 makes the save fail
        // although the folder exists.
        int failWrite;
        const char* menus;
    } cases[] = {
        // "Exit and save changes", the box, then ESC and " No ".
        {"C:\\NOWHERE", 0,
         "key DOWN\nkey DOWN\nkey DOWN\nkey ENTER\nwait 30\nkey ENTER\nkey ESC\nkey RIGHT\nkey "
         "ENTER"},
        // ESC and " Yes ", the box, then ESC and " No ".
        {"C:\\KALDO", 1, "key ESC\nkey ENTER\nwait 30\nkey ENTER\nkey ESC\nkey RIGHT\nkey ENTER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kaldoPath);
        // The settings are changed directly, without the menus. C:\NEW differs from the C:\OLD in
        // the file, so the checks can tell a kept setting from a file that was changed after all.
        KaldoPath = c.kaldoPath;
        WadPath = "C:\\NEW";
        QuitFlag = false;
        ErrorRowsSeen.clear();
        SetIdleHook(CollectErrorRows);
        DosFailWriteAfter(c.failWrite);
        RunMenus(c.menus);
        // The failure and the hook stay in force until they are taken back, so both are reset
        // before the checks and the next case.
        DosFailWriteAfter(0);
        ResetIdleHook();
        EXPECT_NE(ErrorRowsSeen.find("I can't write KALDO.INI!"), std::string::npos)
            << ErrorRowsSeen;
        EXPECT_NE(ErrorRowsSeen.find("Change the KALDO path and try again."), std::string::npos);
        EXPECT_TRUE(QuitFlag) << "left by the later \" No \"";
        EXPECT_EQ(WadPath, "C:\\NEW");
        EXPECT_EQ(ReadHostFile("KALDO/KALDO.INI"),
                  "KALDO Path=C:\\KALDO;\r\nWAD Path=C:\\OLD;\r\n");
        // A failed save must not leave its temporary file beside the old one.
        EXPECT_FALSE(std::filesystem::exists(Host("KALDO/KALDO.~~~")));
    }
}

TEST_F(SetupProgramTest, FinishLeavesAClearedTextScreen) {
    StartIn("KALDO");
    StartDialogScript("");
    StartSetup();
    FinishSetup();
    // Row 1 carried the title of the main window, so a blank row shows that the window is gone.
    EXPECT_EQ(TextRowChars(1), std::string(80, ' '));
    EXPECT_EQ(BiosVideoMode(), VideoModeText);
}

} // namespace

namespace {

class SetupCompileTest : public SetupTestBase {};

TEST_F(SetupCompileTest, TheCompileCheckRunsTheCompileWhenAllIsThere) {
    const std::filesystem::path freedoom = "/usr/share/games/doom/freedoom1.wad";
    if (!std::filesystem::exists(freedoom)) {
        // Ends the test here and reports it as skipped, so a machine without the WAD does not
        // count as a failure.
        GTEST_SKIP() << "freedoom1.wad is not installed (Debian package freedoom)";
    }
    StartSetupMachine();
    MakeFolder("KALDO");
    MakeFolder("GAMES/DOOM");
    // A link gives the WAD the name setup looks for without copying it. Anything written through
    // it would reach the installed file.
    std::filesystem::create_symlink(freedoom, Host("GAMES/DOOM/DOOM.WAD"));
    // All three lists are needed; without one the compile entry would stop at its error box.
    for (const char* list : {"texts.raw", "flats.raw", "things.raw"}) {
        std::filesystem::copy_file(std::filesystem::path(KALDO_OUTPUT_DIR) / list,
                                   Host(std::string("KALDO/") + list));
    }
    CheckDosResult(DosChangeDirectory("C:\\KALDO"));
    StartDialogScript("");
    StartSetup();
    // The closing box, where there is one, takes ENTER.
    StartDialogScript("wait 30\nkey ENTER");
    RunGameMenuItem(1, 4);
    // If no closing box came up, the scripted ENTER is still waiting and has to be removed.
    FlushKeyBuffer();
    // New host files take the case the program gave their names.
    for (const char* index : {"TEXTS.DAT", "PATCHES.DAT", "FLATS.DAT", "THINGS.DAT"}) {
        // Starting from 0 makes a missing index file fail the check below just as an empty one
        // does. Names are upper-cased before the comparison, so either case on the host will
        // match.
        uintmax_t size = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Host("KALDO"))) {
            std::string name = entry.path().filename().string();
            UpperCaseText(name);
            if (name == index) {
                size = entry.file_size();
            }
        }
        EXPECT_GT(size, 0u) << index;
    }
}

} // namespace
