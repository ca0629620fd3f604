/*
 * Round-trips the ten-byte preferences record and the run-state text file through globals: a test
 * sets them, saves, compares the file, overwrites the globals with other values and loads again.
 * Game picks which presence table is saved, loaded or cleared, so each test sets it before
 * touching run state. Loading also recounts MapsInFile and sets NoMonsters.
 */
#include "editor/settings_writes.h"
#include "level/preferences.h"
#include "level/run_state.h"

#include "tests/level/settings_fixture.h"

namespace {

using RunStateTest = SettingsFilesTest;

TEST_F(RunStateTest, PreferencesDefaultsShortFilesAndRoundTrip) {
    const uint8_t defaults[10] = {0, 0, 0, 0, 1, 1, 0, 1, 0, 0};
    // Differs from the default 0, so the load has to write the defaults rather than leave the
    // switches alone.
    Preferences.switches[0] = 1;
    LoadPreferences(); // no file: defaults, and no file made
    EXPECT_EQ(0, std::memcmp(Preferences.switches, defaults, 10));
    EXPECT_FALSE(HostExists("KALDO/KALDO.PRF"));

    HostWrite("KALDO/KALDO.PRF", std::string("\1\1\1", 3));
    Preferences.switches[0] = 1;
    LoadPreferences(); // shorter than a record: defaults
    EXPECT_EQ(0, std::memcmp(Preferences.switches, defaults, 10));

    // The explicit length matters: the second byte is zero, and a string built from the bare
    // literal would end after one byte.
    const std::string record("\1\0\1\0\0\1\1\0\7\x42", 10);
    HostWrite("KALDO/KALDO.PRF", record);
    LoadPreferences();
    EXPECT_EQ(Preferences.switches[NoviceMode], 0);
    EXPECT_EQ(Preferences.switches[AllowUnclosedSectors], 1);
    EXPECT_EQ(Preferences.switches[8], 7);
    EXPECT_EQ(Preferences.switches[9], 0x42);
    // With the file gone, the bytes compared below can only come from the save.
    std::remove((root + "/KALDO/KALDO.PRF").c_str());
    SavePreferences();
    EXPECT_EQ(HostRead("KALDO/KALDO.PRF"), record); // bytes 8 and 9 back as read
}

TEST_F(RunStateTest, DoomPresenceRoundTripWithTheExactLines) {
    Game = "1";
    MapsPresentDoom[1][1] = true;
    MapsPresentDoom[2][1] = true;
    MapsPresentDoom[4][9] = true;
    NoMonsters = true;
    SaveRunState();
    // A level is written as first index times ten plus second, so [4][9] becomes 49.
    EXPECT_EQ(HostRead("KALDO/runtemp.dat"),
              "Present=11;\r\nPresent=21;\r\nPresent=49;\r\nMonsters=OFF;\r\n");
    InitLevelPresence();
    NoMonsters = false;
    LoadRunState();
    EXPECT_TRUE(MapsPresentDoom[1][1]);
    EXPECT_TRUE(MapsPresentDoom[2][1]);
    EXPECT_TRUE(MapsPresentDoom[4][9]);
    EXPECT_FALSE(MapsPresentDoom[1][2]);
    EXPECT_EQ(MapsInFile, 3);
    EXPECT_TRUE(NoMonsters);
}

TEST_F(RunStateTest, DoomTwoPresenceRoundTrip) {
    Game = "2";
    MapsPresentDoom2[1] = true;
    MapsPresentDoom2[32] = true;
    SaveRunState();
    EXPECT_EQ(HostRead("KALDO/runtemp.dat"), "Present=1;\r\nPresent=32;\r\nMonsters=ON;\r\n");
    // Presence is reset and NoMonsters set opposite to the saved state, so the checks below see
    // only what the load restored.
    InitLevelPresence();
    NoMonsters = true;
    LoadRunState();
    EXPECT_TRUE(MapsPresentDoom2[1]);
    EXPECT_TRUE(MapsPresentDoom2[32]);
    EXPECT_EQ(MapsInFile, 2);
    EXPECT_FALSE(NoMonsters);
}

TEST_F(RunStateTest, ReadsLfLinesAndIgnoresLevelsOfNoGame) {
    Game = "1";
    MapsPresentDoom[3][3] = true; // cleared by the read
    MapsPresentDoom2[5] = true;   // the other game's table stays
    // Only 21 names a level here: 50 and 10 have a zero last digit, -11 is negative and E1M1 is no
    // number. It is listed twice but counted once, and the keys match in either case.
    HostWrite("KALDO/runtemp.dat", "present=21;\nPresent=50;\nPresent=10;\nPresent=-11;\n"
                                   "Present=21;\nPresent=E1M1;\nmonsters=off;\nOther=1;\n");
    LoadRunState();
    EXPECT_TRUE(MapsPresentDoom[2][1]);
    EXPECT_FALSE(MapsPresentDoom[3][3]);
    EXPECT_TRUE(MapsPresentDoom2[5]);
    EXPECT_EQ(MapsInFile, 1);
    EXPECT_TRUE(NoMonsters);

    Game = "2";
    // The range is 1 to 32, so 0 and 33 are dropped and only 7 counts.
    HostWrite("KALDO/runtemp.dat", "Present=0;\nPresent=33;\nPresent=7;\nMonsters=ON;\n");
    LoadRunState();
    EXPECT_FALSE(MapsPresentDoom2[5]);
    EXPECT_TRUE(MapsPresentDoom2[7]);
    EXPECT_EQ(MapsInFile, 1);
    EXPECT_FALSE(NoMonsters);
}

TEST_F(RunStateTest, ClearMapPresenceClearsOnlyTheCurrentGame) {
    Game = "1";
    MapsPresentDoom[1][1] = true;
    MapsPresentDoom[4][9] = true;
    MapsPresentDoom2[12] = true;
    MapsInFile = 3;
    ClearMapPresence();
    EXPECT_FALSE(MapsPresentDoom[1][1]);
    EXPECT_FALSE(MapsPresentDoom[4][9]);
    EXPECT_TRUE(MapsPresentDoom2[12]);
    EXPECT_EQ(MapsInFile, 0);
    Game = "2";
    MapsPresentDoom[2][2] = true;
    ClearMapPresence();
    EXPECT_FALSE(MapsPresentDoom2[12]);
    EXPECT_TRUE(MapsPresentDoom[2][2]);
}

TEST_F(RunStateTest, AMissingRunStateEndsTheProgram) {
    // The load runs in a child process, because it exits with code 2 instead of returning.
    EXPECT_EXIT(LoadRunState(), ::testing::ExitedWithCode(2), "Runtime error 2");
}

} // namespace
