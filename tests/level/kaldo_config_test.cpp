/*
 * Exercises the loading of KALDO.CFG: a test puts a file under the fixture's root, calls
 * LoadConfig and reads the global settings it leaves behind. The settings are shared globals, so
 * InitKaldoConfig is called where a test needs the built-in values first. LoadConfig returns
 * whether there was a file, not whether its values were good; a refused value leaves its setting
 * at the default. The last test takes the built-in values as one record and compares them with
 * what the shipped file loads.
 */
#include "level/kaldo_config.h"

#include <vector>

#include "tests/level/settings_fixture.h"

namespace {

using KaldoConfigTest = SettingsFilesTest;

// Texture and flat settings are held as eight characters filled up with NULs, and std::string
// equality counts those NULs. "FLAT5" therefore has to become five letters and three NULs before
// it can match.
std::string Padded(const std::string& name) {
    std::string padded = name;
    padded.resize(8, '\0');
    return padded;
}

// One file mixes CRLF and LF line ends and upper and lower case in sections, keys and colour
// names, so all of these have to be accepted in a single load. The same key, such as SELECTED,
// sets a different variable depending on the section above it.
TEST_F(KaldoConfigTest, SectionsKeysAndValues) {
    HostWrite("KALDO/KALDO.CFG", "# colours and sizes\r\n"
                                 "selected=WHITE;\r\n" // colour key before any section
                                 "\r\n"
                                 "[thing]\r\n"
                                 "selected=light red;\r\n"
                                 "Normal=yellow;\r\n"
                                 "[LINE]\r\n"
                                 "SELECTED=LIGHT RED;\r\n"
                                 "POINTS=3;\r\n"
                                 "[SECTOR]\r\n"
                                 "NORMAL=WHITE;\r\n" // no sector setting: ignored
                                 "lines=blue;\r\n"
                                 "[OTHER]\r\n"
                                 "OUTLINE=1;\r\n"
                                 "Grid=ON;\n"
                                 "SNAP=0;\n"
                                 "gridsize=32;\n"
                                 "SNAPSIZE=16;\n"
                                 "FLOORHEIGHT=-16;\n"
                                 "CEILINGHEIGHT=96;\n"
                                 "BRIGHTNESS=200;\n"
                                 "WALLTEXTURE=brick1;\n"
                                 "FLOORTEXTURE=FLAT5;\n"
                                 "SHOWMARKS=off;\n"
                                 "SHOWPLACES=FALSE;\n"
                                 "RUNSKILL=5;\n"
                                 "POLYPOINTS=12;\n"
                                 "ORIGIN=RED;\n"
                                 "ZOOMRATIOTOP=3;\n"
                                 "ZOOMRATIOBOT=2;\n");
    EXPECT_TRUE(LoadConfig());
    // Colour names become numbers of the 16-colour text palette: light red is 12, yellow 14, blue
    // 1 and red 4. A plain number such as POINTS=3 is taken as it is.
    EXPECT_EQ(SelectedThingColour, 12);
    EXPECT_EQ(ThingColour, 14);
    EXPECT_EQ(SelectedLineColour, 12);
    EXPECT_EQ(LineModePointColour, 3);
    EXPECT_EQ(SectorModeLineColour, 1);
    EXPECT_EQ(SelectedVertexColour, 12); // untouched by the line before any section
    EXPECT_EQ(VertexOutlineColour, 14);  // nor by [OTHER]
    EXPECT_EQ(LineOutlineColour, 14);
    EXPECT_TRUE(UseGrid);
    EXPECT_FALSE(UseSnap);
    EXPECT_EQ(DefaultGridSize, 32);
    EXPECT_EQ(DefaultSnapSize, 16);
    EXPECT_EQ(NewFloorHeight, -16);
    EXPECT_EQ(NewCeilingHeight, 96);
    EXPECT_EQ(NewBrightness, 200);
    EXPECT_EQ(DefaultWall, Padded("brick1")); // as written, not upper-cased
    EXPECT_EQ(NewFloorFlat, Padded("FLAT5"));
    // The file has no key for the ceiling flat, so the default name stays while the floor flat
    // beside it changes.
    EXPECT_EQ(NewCeilingFlat, Padded("CEIL3_5"));
    EXPECT_FALSE(ShowSideMarks);
    EXPECT_FALSE(ShowPlaceMarks);
    EXPECT_EQ(RunSkill, 5);
    EXPECT_EQ(PolygonCorners, 12);
    EXPECT_EQ(OriginColour, 4);
    // The zoom-in factor is top over bottom, 3 / 2 = 1.5, and the zoom-out factor is its
    // reciprocal, so zooming in and then out returns to the same scale.
    EXPECT_DOUBLE_EQ(ZoomInFactor, 1.5);
    EXPECT_DOUBLE_EQ(ZoomOutFactor, 1.0 / 1.5);
    EXPECT_EQ(NewThingType, 1);
    EXPECT_EQ(NewThingFlags, 7);
}

// With 5 over 4 the factor for zooming in is 1.25, and the one for zooming out is 4 / 5 = 0.8.
TEST_F(KaldoConfigTest, ZoomRatioFiveToFour) {
    HostWrite("KALDO/KALDO.CFG", "ZOOMRATIOTOP=5;\nZOOMRATIOBOT=4;\n");
    EXPECT_TRUE(LoadConfig());
    EXPECT_DOUBLE_EQ(ZoomInFactor, 1.25);
    EXPECT_DOUBLE_EQ(ZoomOutFactor, 0.8);
}

// A bad value is dropped by itself and the load still reports success. Among the cases are a zero
// divisor in the zoom ratio, 300 for a colour kept in one byte, an eleven-letter name for an
// eight-character field, an empty name, and 40000, which is past the signed 16-bit limit of 32767.
TEST_F(KaldoConfigTest, BadValuesKeepTheShippedDefaults) {
    HostWrite("KALDO/KALDO.CFG", "GRIDSIZE=0;\n"
                                 "SNAPSIZE=12;\n"
                                 "POLYPOINTS=2;\n"
                                 "RUNSKILL=9;\n"
                                 "ZOOMRATIOBOT=0;\n"
                                 "GRIDPOINTS=300;\n"
                                 "BORDER=GREY;\n"
                                 "WALLABOVETEXTURE=TOOLONGNAME;\n"
                                 "WALLBELOWTEXTURE=;\n"
                                 "FLOORHEIGHT=40000;\n"
                                 "GRID=maybe;\n");
    EXPECT_TRUE(LoadConfig());
    EXPECT_EQ(DefaultGridSize, 64);
    EXPECT_EQ(DefaultSnapSize, 8);
    EXPECT_EQ(PolygonCorners, 8);
    EXPECT_EQ(RunSkill, 3);
    EXPECT_DOUBLE_EQ(ZoomInFactor, 1.25);
    EXPECT_EQ(GridPointColour, 8);
    EXPECT_EQ(BorderColour, 8);
    EXPECT_EQ(DefaultUpper, Padded("STARTAN2"));
    EXPECT_EQ(DefaultLower, Padded("STARTAN2"));
    EXPECT_EQ(NewFloorHeight, 0);
    EXPECT_TRUE(UseGrid);
}

// A factor of 1 / 1 would change nothing and 4 / 5 = 0.8 would shrink the view when zooming in, so
// both give way to 1.25 and 0.8. A top given without a bottom and an empty file end at the same
// pair; the empty file still counts as present, so LoadConfig returns true.
TEST_F(KaldoConfigTest, RatiosThatWouldNotZoomInFallBack) {
    const char* files[] = {"ZOOMRATIOTOP=1;\nZOOMRATIOBOT=1;\n",
                           "ZOOMRATIOTOP=4;\nZOOMRATIOBOT=5;\n", "ZOOMRATIOTOP=3;\n", ""};
    for (const char* contents : files) {
        // Puts the built-in values back, so that no ratio from the previous file can carry over
        // into this pass.
        InitKaldoConfig();
        HostWrite("KALDO/KALDO.CFG", contents);
        EXPECT_TRUE(LoadConfig());
        EXPECT_DOUBLE_EQ(ZoomInFactor, 1.25) << contents;
        EXPECT_DOUBLE_EQ(ZoomOutFactor, 0.8) << contents;
    }
}

TEST_F(KaldoConfigTest, WithoutAFileEverySettingIsTheShippedOne) {
    // Moved off its default of 1 beforehand, so the check below proves that LoadConfig restores
    // the defaults itself even when it finds no file and returns false.
    NewThingType = 5;
    EXPECT_FALSE(LoadConfig());
    EXPECT_DOUBLE_EQ(ZoomInFactor, 1.25);
    EXPECT_DOUBLE_EQ(ZoomOutFactor, 0.8);
    EXPECT_EQ(DefaultGridSize, 64);
    EXPECT_EQ(DefaultSnapSize, 8);
    EXPECT_EQ(PolygonCorners, 8);
    EXPECT_EQ(RunSkill, 3);
    EXPECT_EQ(NewThingType, 1);
    EXPECT_EQ(NewThingFlags, 7);
}

// Every setting KALDO.CFG sets, as one comparable record.
struct ConfigSnapshot {
    // Switches, colours, sizes and heights are all widened to int, so that one vector comparison
    // covers them.
    std::vector<int> numbers;
    std::vector<std::string> names;
    double zoomIn;

    bool operator==(const ConfigSnapshot&) const = default;
};

// Entries are compared by position, so a setting added here takes part in both snapshots, but it
// also needs a sentinel in SetConfigSentinels.
ConfigSnapshot TakeConfigSnapshot() {
    return ConfigSnapshot{{UseGrid,
                           UseSnap,
                           ShowSideMarks,
                           ShowPlaceMarks,
                           DefaultGridSize,
                           DefaultSnapSize,
                           GridPointColour,
                           OriginLinePointColour,
                           OriginColour,
                           BorderColour,
                           NewFloorHeight,
                           NewCeilingHeight,
                           NewBrightness,
                           RunSkill,
                           PolygonCorners,
                           VertexColour,
                           SelectedVertexColour,
                           VertexOutlineColour,
                           VertexModeLineColour,
                           LineColour,
                           SelectedLineColour,
                           LineOutlineColour,
                           LineModePointColour,
                           SelectedSectorColour,
                           SectorOutlineColour,
                           SectorModeLineColour,
                           SectorModePointColour,
                           ThingColour,
                           SelectedThingColour,
                           ThingOutlineColour,
                           ThingModeLineColour},
                          {DefaultUpper, DefaultLower, DefaultWall, NewFloorFlat, NewCeilingFlat},
                          ZoomInFactor};
}

// Values no shipped file would hold, so a key the file lacks shows up.
void SetConfigSentinels() {
    // Flipping makes a switch differ from its present value whatever that is, so the defaults have
    // to be recorded before this function runs.
    UseGrid = !UseGrid;
    UseSnap = !UseSnap;
    ShowSideMarks = !ShowSideMarks;
    ShowPlaceMarks = !ShowPlaceMarks;
    // The list holds pointers so that the loop changes the globals themselves and not copies of
    // them.
    for (uint8_t* byte : {&DefaultGridSize,
                          &DefaultSnapSize,
                          &GridPointColour,
                          &OriginLinePointColour,
                          &OriginColour,
                          &BorderColour,
                          &RunSkill,
                          &VertexColour,
                          &SelectedVertexColour,
                          &VertexOutlineColour,
                          &VertexModeLineColour,
                          &LineColour,
                          &SelectedLineColour,
                          &LineOutlineColour,
                          &LineModePointColour,
                          &SelectedSectorColour,
                          &SectorOutlineColour,
                          &SectorModeLineColour,
                          &SectorModePointColour,
                          &ThingColour,
                          &SelectedThingColour,
                          &ThingOutlineColour,
                          &ThingModeLineColour}) {
        *byte = 200;
    }
    NewFloorHeight = -999;
    NewCeilingHeight = -999;
    NewBrightness = -999;
    PolygonCorners = 60;
    for (std::string* name :
         {&DefaultUpper, &DefaultLower, &DefaultWall, &NewFloorFlat, &NewCeilingFlat}) {
        *name = std::string(8, 'Z');
    }
}

// The order matters: the built-in values are recorded first, then overwritten, and only then is
// the file loaded and a second record taken. A default changed in the code but not in the shipped
// file, or the other way round, fails here.
TEST_F(KaldoConfigTest, BuiltInDefaultsEqualTheShippedFile) {
    // Without options, copy_file throws if the target exists, so the fixture's directory must not
    // hold a KALDO.CFG yet.
    std::filesystem::copy_file(std::string(KALDO_OUTPUT_DIR) + "/KALDO.CFG",
                               root + "/KALDO/KALDO.CFG");
    InitKaldoConfig();
    ConfigSnapshot defaults = TakeConfigSnapshot();
    SetConfigSentinels();
    // Makes sure the sentinels really moved the settings; otherwise the equality below could hold
    // without the load doing anything.
    EXPECT_NE(TakeConfigSnapshot().numbers, defaults.numbers);
    EXPECT_TRUE(LoadConfig());
    ConfigSnapshot shipped = TakeConfigSnapshot();
    EXPECT_EQ(shipped.numbers, defaults.numbers);
    EXPECT_EQ(shipped.names, defaults.names);
    EXPECT_DOUBLE_EQ(shipped.zoomIn, defaults.zoomIn);
}

} // namespace
