// Second look at the settings files: odd spacing, case and missing ";" in
// settings lines, KALDO.CFG values at the edges of their ranges, view files
// with garbage, and byte-exact round trips.
#include "editor/settings_writes.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/run_state.h"
#include "level/settings_files.h"
#include "level/settings_lines.h"
#include "level/view_file.h"
#include "platform/file_util.h"

#include "tests/level/settings_fixture.h"

#include <vector>

namespace {

TEST(SettingsLinesReview, OddLines) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Key=value;", "Key", "value"},
        {"Key=value", "Key", "valu"}, // no ";": the last character goes all the same
        {"Key=;", "Key", ""},
        {"Key=", "Key", ""},
        {"=x;", "", "x"},
        {"A=B=C;", "A", "B=C"},     // only the first "=" parts key and value
        {" Key = v ;", "Key", "v"}, // blanks around key and value are no part of them
        {"\tKey\t=\tv\t;\t", "Key", "v"},
        {"no equals;", "", "no equals"},
        {";", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingKey(c.line), c.key) << c.line;
        EXPECT_EQ(SettingValue(c.line), c.value) << c.line;
    }
    struct Section {
        const char* line;
        const char* name;
    };
    const Section sections[] = {
        {"[VERTEX]", "VERTEX"}, {"[]", ""},
        {"[VERTEX", ""},        {"]", ""},
        {"[A]B]", "A"},         {"[ Line ]", " Line "},
        {"[THING];", "THING"},  {"[", ""},
    };
    for (const Section& s : sections) {
        EXPECT_EQ(SectionName(s.line), s.name) << s.line;
    }
}

TEST(SettingsLinesReview, ValuesAtTheEdges) {
    struct Case {
        const char* text;
        int16_t value;
        bool known;
    };
    // Numbers are plain decimal with at most a leading minus, and leading zeros are allowed.
    // Switch words must match as a whole, so "ONE" is not taken for "ON". Colours are searched for
    // in the table of 14-character slots: "BLUE" is found at 14 + 5 = 19 inside "DARK BLUE", and
    // 19 / 14 gives 1.
    const Case cases[] = {
        {"-32768", -32768, true},
        {"32767", 32767, true},
        {"32768", 0, false}, // out of range and no colour
        {"-32769", 0, false},
        {"007", 7, true},
        {"-0", 0, true},
        {"+5", 0, false},
        {"1e3", 0, false},
        {"0x10", 0, false},
        {"--1", 0, false},
        {"-", 0, false},
        {"", 0, false},
        {"tRuE", 1, true},
        {"FaLsE", 0, true},
        {"oN", 1, true},
        {"ONE", 0, false},
        {"black", 0, true},
        {"BLUE", 1, true},    // first found inside "DARK BLUE"
        {"green", 2, true},   // inside "DARK GREEN"
        {"Magenta", 5, true}, // inside "DARK MAGENTA"
        {"light gray", 7, true},
        {"DARK GRAY", 8, true},
        {"light magenta", 13, true},
        {"yellow", 14, true},
        {"White", 15, true},
        {"LIGHT  RED", 0, false}, // two blanks: in no slot
        {"PURPLE", 0, false},
    };
    for (const Case& c : cases) {
        // No case expects -99, so finding it afterwards proves that a refused text wrote nothing.
        int16_t value = -99;
        EXPECT_EQ(TryParseSettingValue(c.text, value), c.known) << c.text;
        if (c.known) {
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(value, -99) << c.text << ": left untouched";
        }
        EXPECT_EQ(ParseSettingValue(c.text), c.value) << c.text;
    }
}

using SettingsReviewTest = SettingsFilesTest;

TEST_F(SettingsReviewTest, ConfigRangeEdges) {
    struct Case {
        const char* line;
        int (*setting)();
        int expected; // the setting after the line, read over the shipped defaults
    };
    auto grid = [] { return int(DefaultGridSize); };
    auto skill = [] { return int(RunSkill); };
    auto corners = [] { return int(PolygonCorners); };
    auto dots = [] { return int(GridPointColour); };
    auto floor = [] { return int(NewFloorHeight); };
    const Case cases[] = {
        {"GRIDSIZE=128;", grid, 128},
        {"GRIDSIZE=8;", grid, 8},
        {"GRIDSIZE=256;", grid, 64},
        {"GRIDSIZE=4;", grid, 64},
        {"GRIDSIZE=-64;", grid, 64},
        {"GRIDSIZE=32", grid, 64},    // without ";" the value is "3"
        {"GRIDSIZE = 32;", grid, 32}, // blanks around "=" as a hand would write them
        {"gridSize=16;", grid, 16},
        {"RUNSKILL=1;", skill, 1},
        {"RUNSKILL=0;", skill, 3},
        {"RUNSKILL=5;", skill, 5},
        {"RUNSKILL=6;", skill, 3},
        {"RUNSKILL=ON;", skill, 1},
        {"POLYPOINTS=3;", corners, 3},
        {"POLYPOINTS=64;", corners, 64},
        {"POLYPOINTS=65;", corners, 8},
        {"POLYPOINTS=2;", corners, 8},
        {"GRIDPOINTS=255;", dots, 255},
        {"GRIDPOINTS=0;", dots, 0},
        {"GRIDPOINTS=256;", dots, 8},
        {"GRIDPOINTS=-1;", dots, 8},
        {"GRIDPOINTS=dark blue;", dots, 1},
        {"GRIDPOINTS=light cyan;", dots, 11},
        {"FLOORHEIGHT=-32768;", floor, -32768},
        {"FLOORHEIGHT=32767;", floor, 32767},
        {"FLOORHEIGHT=-32769;", floor, 0},
    };
    for (const Case& c : cases) {
        InitKaldoConfig();
        HostWrite("KALDO/KALDO.CFG", std::string(c.line) + "\r\n");
        EXPECT_TRUE(LoadConfig());
        EXPECT_EQ(c.setting(), c.expected) << c.line;
    }
}

TEST_F(SettingsReviewTest, ConfigSectionsEndAndRestart) {
    // Colour keys act on the section named last, so the same NORMAL key stands under several
    // headings. A heading that cannot be read must end the section before it and not let its keys
    // run on.
    HostWrite("KALDO/KALDO.CFG", "[Vertex]\r\n"
                                 "NORMAL=1;\r\n"
                                 "[LINE\r\n" // no "]": no section, colour keys ignored
                                 "NORMAL=2;\r\n"
                                 "SELECTED=3;\r\n"
                                 "[ THING ]\r\n" // blanks belong to the name
                                 "NORMAL=4;\r\n"
                                 "  # not a comment, not a setting\r\n"
                                 "#[THING]\r\n"
                                 "[THING]\r\n"
                                 "LINES=red;\r\n"
                                 "OUTLINE=9\r\n" // "9" without ";" loses its digit: nothing
                                 "[VERTEX]\r\n"
                                 "normal=light green;\r\n"
                                 "NORMAL=yellow;\r\n"); // the later line wins
    EXPECT_TRUE(LoadConfig());
    // VERTEX is opened a second time and its keys count again: light green is set first and
    // yellow, 14, replaces it.
    EXPECT_EQ(VertexColour, 14);
    // Still the default. NORMAL=2 and SELECTED=3 follow the heading without "]", so neither
    // reaches the line colours.
    EXPECT_EQ(LineColour, 15);
    EXPECT_EQ(SelectedLineColour, 12);
    // NORMAL=4 stood under "[ THING ]", whose blanks make it another name, so the thing colour
    // keeps its default.
    EXPECT_EQ(ThingColour, 15);
    // LINES=red follows the proper [THING] heading, and red is colour 4.
    EXPECT_EQ(ThingModeLineColour, 4);
    EXPECT_EQ(ThingOutlineColour, 11);
}

TEST_F(SettingsReviewTest, IniRoundTripKeepsOddValuesByteForByte) {
    // Semicolons and "=" inside values, an empty path.
    const char* const ini = "Game=1;\r\n"
                            "Version=1.666+;\r\n"
                            "DOOM Path=C:\\GAMES\\DOOM;X;\r\n"
                            "DOOM ][ Path=C:\\D2;\r\n"
                            "KALDO Path=C:\\KALDO;\r\n"
                            "WAD Path=;\r\n"
                            "WAD2 Path=C:\\A=B;\r\n"
                            "Last File=C:\\WADS\\E1.WAD;\r\n"
                            "Thing Views=4,3,2,1;\r\n";
    HostWrite("KALDO.INI", ini);
    LoadIni();
    EXPECT_EQ(DoomPath, "C:\\GAMES\\DOOM;X");
    EXPECT_EQ(Doom2Path, "C:\\D2");
    EXPECT_EQ(WadPath, "");
    EXPECT_EQ(Wad2Path, "C:\\A=B");
    EXPECT_EQ(ThingViewMode, 4);
    SaveIni();
    EXPECT_EQ(HostRead("KALDO.INI"), ini);
    EXPECT_FALSE(HostExists("KALDO.~~~"));
}

TEST_F(SettingsReviewTest, MainWadOfAGameAtTheRootOfADrive) {
    // A drive mapped straight onto the game's folder: the path is "C:\".
    HostWrite("KALDO.INI", "Game=1;\r\nDOOM Path=C:\\;\r\nDOOM ][ Path=C:\\DOOM2\\;\r\n"
                           "KALDO Path=C:\\KALDO;\r\n");
    LoadIni();
    // The path already ends in a backslash, so no second one may go between it and the file name.
    EXPECT_EQ(IwadPath, "C:\\doom.wad");
    // The host folder is the root of drive C:, so this is the file that the joined path has to
    // reach.
    HostWrite("doom.wad", "IWAD");
    EXPECT_TRUE(FileExists(IwadPath));
    HostWrite("KALDO.INI", "Game=2;\r\nDOOM ][ Path=C:\\DOOM2\\;\r\nKALDO Path=C:\\KALDO;\r\n");
    LoadIni();
    EXPECT_EQ(IwadPath, "C:\\DOOM2\\doom2.wad");
    // The same folder without its last backslash has to give the same main WAD path as before.
    HostWrite("KALDO.INI", "Game=2;\r\nDOOM ][ Path=C:\\DOOM2;\r\nKALDO Path=C:\\KALDO;\r\n");
    LoadIni();
    EXPECT_EQ(IwadPath, "C:\\DOOM2\\doom2.wad");
}

TEST_F(SettingsReviewTest, ViewFileGarbageIsReadWithoutHarm) {
    Game = "2";
    std::string garbage = "AddFile=\t;\n"             // a tab is no file name
                          "AddFile=   ;\n"            // blanks only
                          "AddFile= X.WAD  Y.WAD ;\n" // blanks around and between
                          "Map=MAP33;\n"              // not a Doom II level
                          "Map=MAP00;\n"              // the wanted-name, not a level
                          "Map=MAP7;\n"
                          "Map=MAP 7;\n"
                          "X=12\r;\n" // a CR alone ends the line: "X=12" without ";" is 1
                          "Y=;\n"
                          "Zoom=abc;\n"
                          "Grid=ON\n" // no ";": "O" is not "ON"
                          "GridSize=64abc;\n"
                          "SnapSize=128;\n"
                          "Place=9,1,2,16,16,3;\n"
                          "Place=10,1,2,16,16,3;\n"
                          "Place=-1,1,2,16,16,3;\n"
                          "Place=2,1,2,16,16,3,99;\n"  // a seventh piece: ignored
                          "Place=1,40000,2,16,16,3;\n" // x out of range
                          "Place=0,,2,16,16,3;\n"      // an empty piece
                          "Place=6,1,2,255,300,3;\n"   // sizes that are no grid
                          "Place=,,,,,;\n"
                          "=;\n"
                          "\n";
    garbage += std::string(300, 'Z') + "\n"; // longer than a line may be
    garbage += std::string("\0\0\xff\xfe=\x01;\n", 8);
    HostWrite("JUNK.INF", garbage);
    CurrentLevelName = "MAP05";
    ViewCenterX = 11;
    ViewCenterY = 22;
    ZoomSteps = 4;
    UseGrid = true;
    GridSize = 32;
    ClearPlaceMarks();
    EXPECT_TRUE(ReadInf("C:\\JUNK.WAD"));
    EXPECT_EQ(ExtraFiles, "X.WAD Y.WAD");
    EXPECT_EQ(CurrentLevelName, "MAP05");
    EXPECT_EQ(ViewCenterX, 1);
    EXPECT_EQ(ViewCenterY, 22);
    EXPECT_EQ(ZoomSteps, 4);
    EXPECT_FALSE(UseGrid);
    EXPECT_EQ(GridSize, 64); // not a number: the default
    EXPECT_EQ(SnapSize, 128);
    for (int slot = 0; slot < PlaceMarkCount; slot++) {
        EXPECT_EQ(PlaceMarks[slot].set, slot == 2 || slot == 6 || slot == 9) << slot;
    }
    EXPECT_EQ(PlaceMarks[9].gridSize, 16);
    EXPECT_EQ(PlaceMarks[9].zoomSteps, 3);
    EXPECT_EQ(PlaceMarks[6].gridSize, 64);
    EXPECT_EQ(PlaceMarks[6].snapSize, 8);
}

TEST_F(SettingsReviewTest, ViewFileRoundTripIsByteExact) {
    // What the editor writes it reads back, and writes again with the same bytes.
    Game = "1";
    ExtraFiles = "";
    CurrentLevelName = "E4M9";
    // The centre lies at both ends of the 16-bit range, where a sign or width mistake in writing
    // or reading would change the number.
    ViewCenterX = -32768;
    ViewCenterY = 32767;
    ZoomSteps = -14;
    UseGrid = true;
    UseSnap = false;
    GridSize = 128;
    SnapSize = 8;
    ClearPlaceMarks();
    // Only this slot is set, so the file gets a single Place line, which starts with the slot
    // number 9.
    PlaceMarks[9] = PlaceMark{-32768, 32767, 8, 128, 9, true};
    WriteInf("C:\\R.WAD");
    std::string first = HostRead("R.INF");
    EXPECT_EQ(first, "AddFile=;\r\nMap=E4M9;\r\nX=-32768;\r\nY=32767;\r\nZoom=-14;\r\n"
                     "Grid=ON;\r\nSnap=OFF;\r\nGridSize=128;\r\nSnapSize=8;\r\n"
                     "Place=9,-32768,32767,8,128,9;\r\n");
    // Puts the view settings back, so that the second file can match only if ReadInf restored them
    // from the first.
    InitViewState();
    InitLevelPresence();
    ClearPlaceMarks();
    EXPECT_TRUE(ReadInf("C:\\R.WAD"));
    // Without this a second WriteInf that wrote nothing would still pass, as the first file would
    // be compared with itself.
    std::remove((root + "/R.INF").c_str());
    WriteInf("C:\\R.WAD");
    EXPECT_EQ(HostRead("R.INF"), first);
}

TEST_F(SettingsReviewTest, RunStateOddLines) {
    Game = "1";
    // Only 11 and 49 are levels of this game. "ON" reads as 1, which splits into episode 0 and map
    // 1 and is refused like the numbers out of range.
    HostWrite("KALDO/runtemp.dat", "present=11;\n"
                                   "PRESENT=11;\n" // the same level once only
                                   "Present=10;\n" // map 0
                                   "Present=50;\n" // episode 5
                                   "Present=-11;\n"
                                   "Present=49;\n"
                                   "Present=;\n"
                                   "Present=ON;\n" // 1: episode 0
                                   "monsters=off;\n");
    LoadRunState();
    EXPECT_TRUE(MapsPresentDoom[1][1]);
    EXPECT_TRUE(MapsPresentDoom[4][9]);
    // The two spellings of level 11 add one to the count and level 49 adds the other.
    EXPECT_EQ(MapsInFile, 2);
    EXPECT_TRUE(NoMonsters);
    SaveRunState();
    // The file is written from the table and not from the old lines, so the repeated and refused
    // entries are gone and the endings are CR LF.
    EXPECT_EQ(HostRead("KALDO/runtemp.dat"), "Present=11;\r\nPresent=49;\r\nMonsters=OFF;\r\n");
}

} // namespace
