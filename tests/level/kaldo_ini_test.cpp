/*
 * Feeds KALDO.INI texts to LoadIni and checks the global settings it fills, then has SaveIni turn
 * those globals back into a file. The host files under the fixture's root and the globals are the
 * state the two calls share, so a test sets one or both before calling. The last test covers a
 * load with no file to read.
 */
#include "level/kaldo_ini.h"

#include "tests/level/settings_fixture.h"

namespace {

using KaldoIniTest = SettingsFilesTest;

// Serves as both input and expected output, so key order, CRLF ends and closing semicolons must
// match what SaveIni writes.
const char* const SampleIni = "Game=2;\r\n"
                              "Version=<1.666;\r\n"
                              "DOOM Path=C:\\DOOM;\r\n"
                              "DOOM ][ Path=C:\\DOOM2;\r\n"
                              "KALDO Path=C:\\KALDO;\r\n"
                              "WAD Path=C:\\DOOM\\WADS;\r\n"
                              "WAD2 Path=C:\\DOOM2\\WADS;\r\n"
                              "Last File=C:\\DOOM2\\WADS\\MYMAP.WAD;\r\n"
                              "Thing Views=1,2,3,4;\r\n";

TEST_F(KaldoIniTest, ReadsEveryKeyAndWritesTheSameBytesBack) {
    HostWrite("KALDO.INI", SampleIni);
    HostWrite("KALDO/KDQUIT.BAT", "buildwad.bat X C:\\KALDO");
    LoadIni();
    EXPECT_EQ(Game, "2");
    EXPECT_EQ(DoomVersion, "<1.666");
    EXPECT_EQ(DoomPath, "C:\\DOOM");
    EXPECT_EQ(Doom2Path, "C:\\DOOM2");
    EXPECT_EQ(KaldoPath, "C:\\KALDO");
    EXPECT_EQ(WadPath, "C:\\DOOM\\WADS");
    EXPECT_EQ(Wad2Path, "C:\\DOOM2\\WADS");
    EXPECT_EQ(CurrentFileName, "C:\\DOOM2\\WADS\\MYMAP.WAD");
    EXPECT_EQ(ThingViews[0], 1);
    EXPECT_EQ(ThingViews[1], 2);
    EXPECT_EQ(ThingViews[2], 3);
    EXPECT_EQ(ThingViews[3], 4);
    // The mode follows the first of the four views: 1 here, 3 in the next test.
    EXPECT_EQ(ThingViewMode, 1);
    EXPECT_EQ(IwadPath, "C:\\DOOM2\\doom2.wad");
    // kdquit.bat in the KALDO path is emptied.
    EXPECT_TRUE(HostExists("KALDO/KDQUIT.BAT"));
    EXPECT_EQ(HostRead("KALDO/KDQUIT.BAT"), "");

    // With the loaded file gone, the text compared below can only come from SaveIni and the
    // globals.
    std::remove((root + "/KALDO.INI").c_str());
    SaveIni();
    EXPECT_EQ(HostRead("KALDO.INI"), SampleIni);
}

TEST_F(KaldoIniTest, LfLinesAndTheSmallRules) {
    HostWrite("KALDO.INI", "game=2;\n"      // keys are taken in any letter case
                           "Version=2.0;\n" // neither version: counts as 1.666+
                           "DOOM Path=D:\\GAMES;\n"
                           "KALDO Path=C:\\KALDO;\n"
                           "Last File=;\n"
                           "Thing Views=4,9,x,2;\n" // 9 and x are no styles
                           "no key here\n"
                           "Thing Views=3;\n"); // the later line wins, piece by piece
    LoadIni();
    EXPECT_EQ(Game, "2");
    // One line without a key sets the flag, yet the settings on the lines around it are still
    // taken.
    EXPECT_TRUE(IniUnreadable) << "no key here";
    EXPECT_EQ(DoomVersion, "1.666+");
    EXPECT_EQ(CurrentFileName, "UNTITLED.WAD");
    // "4,9,x,2" gives 4,1,1,2; the later "3" replaces the first piece alone, leaving 3,1,1,2.
    EXPECT_EQ(ThingViews[0], 3);
    EXPECT_EQ(ThingViews[1], 1);
    EXPECT_EQ(ThingViews[2], 1);
    EXPECT_EQ(ThingViews[3], 2);
    EXPECT_EQ(ThingViewMode, 3);
    EXPECT_EQ(IwadPath, "\\doom2.wad"); // Doom II, whose path the file does not give
    EXPECT_EQ(HostRead("KALDO/kdquit.bat"), "");
}

TEST_F(KaldoIniTest, SaveWritesUntitledWithoutItsDirectory) {
    CurrentFileName = "C:\\WADS\\untitled.wad";
    SaveIni();
    LoadIni();
    EXPECT_EQ(CurrentFileName, "UNTITLED.WAD");
    // The line ends and "=" in the searched text pin the whole line, so a directory before the
    // name would fail.
    EXPECT_NE(HostRead("KALDO.INI").find("\r\nLast File=UNTITLED.WAD;\r\n"), std::string::npos);
}

TEST_F(KaldoIniTest, AMissingIniEndsTheProgram) {
    // EXPECT_EXIT runs the load in a child process, so the exit doesn't stop the test run; the
    // message is matched against stderr.
    EXPECT_EXIT(LoadIni(), ::testing::ExitedWithCode(2), "Runtime error 2");
}

} // namespace
