/*
 * Exercises the view file kept beside a WAD: how its name comes from the WAD's name, what WriteInf
 * puts in it, how ReadInf brings it back and how CopyInf duplicates it. The view state is a set of
 * globals such as ExtraFiles, CurrentLevelName and ZoomSteps, so a test sets them, makes a call
 * and then looks at the globals or at the file on the host. Files written on the host under the
 * fixture's root are what the tested code sees on drive C:. One more table fixes which words may
 * pass as file names, the rule that the AddFile lists read here also follow.
 */
#include "editor/settings_writes.h"
#include "level/view_file.h"

#include "tests/level/settings_fixture.h"

namespace {

using ViewFileTest = SettingsFilesTest;

TEST_F(ViewFileTest, InfFileNames) {
    struct Case {
        const char* wad;
        const char* inf;
    };
    // The drive and folder stay as given and the base name is cut to 8 characters, so LONGERNAME
    // becomes LONGERNA. A dot counts as the start of the extension only if it is the last one:
    // A.B.WAD loses .WAD and keeps A.B.
    const Case cases[] = {
        {"C:\\DOOM\\E1.WAD", "C:\\DOOM\\E1.INF"},
        {"C:\\DOOM\\MYLEVEL", "C:\\DOOM\\MYLEVEL.INF"},
        {"C:\\DOOM\\LONGERNAME", "C:\\DOOM\\LONGERNA.INF"},
        // The whole base name: a.b.wad and a.c.wad keep views of their own.
        {"C:\\DOOM\\A.B.WAD", "C:\\DOOM\\A.B.INF"},
        {"C:\\DOOM\\A.C.WAD", "C:\\DOOM\\A.C.INF"},
        {"MAP.WAD", "MAP.INF"},
        {"C:\\E1.WAD", "C:\\E1.INF"},
        {"\\E1.WAD", "\\E1.INF"},
        {"D:E1.WAD", "D:E1.INF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InfFileName(c.wad), c.inf) << c.wad;
    }
}

TEST_F(ViewFileTest, WritesTheLinesInOrderAndReadsThemBack) {
    std::filesystem::create_directories(root + "/WADS");
    // ExtraFiles is one string with a space between names; the file gets one AddFile line per
    // name, in the same order.
    ExtraFiles = "A.WAD C:\\X\\B.WAD";
    CurrentLevelName = "E2M3";
    ViewCenterX = -1200;
    ViewCenterY = 345;
    ZoomSteps = -3;
    UseGrid = false;
    UseSnap = true;
    GridSize = 32;
    SnapSize = 16;
    // Two slots with a gap between them: a Place line must carry its slot number, since unset
    // slots get no line. The fields after it follow the struct, x, y, grid, snap and zoom, without
    // the set flag.
    PlaceMarks[0] = PlaceMark{10, -20, 64, 8, 2, true};
    PlaceMarks[7] = PlaceMark{-300, 400, 128, 32, -5, true};
    WriteInf("C:\\WADS\\MINE.WAD");
    EXPECT_EQ(HostRead("WADS/MINE.INF"), "AddFile=A.WAD;\r\n"
                                         "AddFile=C:\\X\\B.WAD;\r\n"
                                         "Map=E2M3;\r\n"
                                         "X=-1200;\r\n"
                                         "Y=345;\r\n"
                                         "Zoom=-3;\r\n"
                                         "Grid=OFF;\r\n"
                                         "Snap=ON;\r\n"
                                         "GridSize=32;\r\n"
                                         "SnapSize=16;\r\n"
                                         "Place=0,10,-20,64,8,2;\r\n"
                                         "Place=7,-300,400,128,32,-5;\r\n");
    // Everything is put back to other values first, so what matches below can only come from the
    // file. "stale" must be replaced, not added to.
    InitViewState();
    InitLevelPresence();
    ExtraFiles = "stale";
    ClearPlaceMarks();
    // The lower-case path must still find MINE.INF, which was written under an upper-case name.
    EXPECT_TRUE(ReadInf("c:\\wads\\mine.wad"));
    EXPECT_EQ(ExtraFiles, "A.WAD C:\\X\\B.WAD");
    EXPECT_EQ(CurrentLevelName, "E2M3");
    EXPECT_EQ(ViewCenterX, -1200);
    EXPECT_EQ(ViewCenterY, 345);
    EXPECT_EQ(ZoomSteps, -3);
    EXPECT_FALSE(UseGrid);
    EXPECT_TRUE(UseSnap);
    EXPECT_EQ(GridSize, 32);
    EXPECT_EQ(SnapSize, 16);
    for (int slot = 0; slot < PlaceMarkCount; slot++) {
        EXPECT_EQ(PlaceMarks[slot].set, slot == 0 || slot == 7) << slot;
    }
    EXPECT_EQ(PlaceMarks[7].x, -300);
    EXPECT_EQ(PlaceMarks[7].y, 400);
    EXPECT_EQ(PlaceMarks[7].gridSize, 128);
    EXPECT_EQ(PlaceMarks[7].snapSize, 32);
    EXPECT_EQ(PlaceMarks[7].zoomSteps, -5);
}

TEST_F(ViewFileTest, LfLinesAddFilesAnyCaseKeysAndExactCaseValues) {
    HostWrite("LEVEL.INF", "AddFile=A.WAD;\nAddFile=B.WAD;\nGrid=on;\nSnap=ON;\nmap=E1M1;\n"
                           "Zoom=2;\n");
    // Both flags start as the opposite of what is expected, so a line that was skipped would show.
    UseGrid = true;
    UseSnap = false;
    CurrentLevelName = "E0M0";
    EXPECT_TRUE(ReadInf("C:\\LEVEL.WAD"));
    EXPECT_EQ(ExtraFiles, "A.WAD B.WAD");
    EXPECT_FALSE(UseGrid); // "on" is not "ON"
    EXPECT_TRUE(UseSnap);
    EXPECT_EQ(CurrentLevelName, "E1M1"); // the key "map" is "Map" written by hand
    EXPECT_EQ(ZoomSteps, 2);
}

TEST_F(ViewFileTest, AHostileViewFileIsReadFieldByField) {
    Game = "1";
    // The doubled space gives no empty name. WAY_TOO_LONG has more than 8 characters, and | and &
    // are not allowed. A.WAD;C.WAD counts as one word with a ; inside and is dropped whole, so
    // neither half reaches the list.
    HostWrite("BAD.INF", "AddFile=GOOD.WAD  BAD|NAME.WAD C:\\OK\\TWO.WAD;\n"
                         "AddFile=WAY_TOO_LONG.WAD ..\\UP.WAD &DEL.WAD A.WAD;C.WAD;\n"
                         "Map=e1m3;\n"
                         "X=99999;\n"
                         "Y=-45;\n"
                         "Zoom=30000;\n"
                         "GridSize=0;\n"
                         "SnapSize=12;\n"
                         "Place=12,1,2,64,8,0;\n"
                         "Place=3,5,6,0,7,-32768;\n"
                         "Place=4,x,6,64,8,0;\n"
                         "Place=5,1,2;\n"
                         "Place=;\n"
                         "no line form at all\n");
    // With no mark set beforehand, a set slot below proves that its line was accepted. 77 is a
    // marker value that the out-of-range X must leave alone.
    ClearPlaceMarks();
    ViewCenterX = 77;
    EXPECT_TRUE(ReadInf("C:\\BAD.WAD"));
    EXPECT_EQ(ExtraFiles, "GOOD.WAD C:\\OK\\TWO.WAD ..\\UP.WAD");
    EXPECT_EQ(CurrentLevelName, "E1M3");
    EXPECT_EQ(ViewCenterX, 77); // out of range: kept
    EXPECT_EQ(ViewCenterY, -45);
    // 1.25 ^ 9 is about 7.45 and 1.25 ^ 10 about 9.31, so 30000 is cut to 9. Zoom is clamped,
    // while a bad X is ignored.
    EXPECT_EQ(ZoomSteps, 9); // 1.25 ^ 9 is the last scale within 8
    EXPECT_EQ(GridSize, 64); // the defaults
    EXPECT_EQ(SnapSize, 8);
    // Slot 3 survives although its sizes are bad, because they are replaced one by one. The lines
    // with slot 12, a letter for x, too few fields or no fields set nothing.
    for (int slot = 0; slot < PlaceMarkCount; slot++) {
        EXPECT_EQ(PlaceMarks[slot].set, slot == 3) << slot;
    }
    EXPECT_EQ(PlaceMarks[3].gridSize, 64);
    EXPECT_EQ(PlaceMarks[3].snapSize, 8);
    EXPECT_EQ(PlaceMarks[3].zoomSteps, -14); // 1.25 ^ -14 is the last scale above 0.04

    HostWrite("BAD.INF", "Map=MAP07;\nMap=E5M1;\nZoom=-30000;\n");
    CurrentLevelName = "E1M1";
    EXPECT_TRUE(ReadInf("C:\\BAD.WAD"));
    EXPECT_EQ(CurrentLevelName, "E1M1"); // neither is a Doom level
    EXPECT_EQ(ZoomSteps, -14);
    // Which names count as levels depends on Game at the time of the read: MAP07 was refused under
    // "1" and is taken here, in upper case.
    Game = "2";
    HostWrite("BAD.INF", "Map=map07;\n");
    EXPECT_TRUE(ReadInf("C:\\BAD.WAD"));
    EXPECT_EQ(CurrentLevelName, "MAP07");
}

TEST_F(ViewFileTest, NoViewFileEmptiesOnlyTheExtraFiles) {
    ExtraFiles = "OLD.WAD";
    ViewCenterX = 5;
    // False reports the missing file, yet the list is emptied all the same, so files added for a
    // former WAD do not carry over to this one.
    EXPECT_FALSE(ReadInf("C:\\NONE.WAD"));
    EXPECT_EQ(ExtraFiles, "");
    EXPECT_EQ(ViewCenterX, 5);
}

TEST_F(ViewFileTest, UntitledIsNeverWritten) {
    WriteInf("UNTITLED.WAD");
    WriteInf("C:\\untitled.wad");
    // Host names may differ by letter case alone, so both spellings are looked for.
    EXPECT_FALSE(HostExists("UNTITLED.INF"));
    EXPECT_FALSE(HostExists("untitled.INF"));
}

TEST_F(ViewFileTest, CopyInf) {
    const std::string contents = "AddFile=;\r\nMap=MAP01;\r\nX=0;\r\n";
    HostWrite("OLD.INF", contents);
    // CopyInf is given WAD names and works on the view files beside them; one already at the
    // target is overwritten.
    HostWrite("NEW.INF", "replaced");
    CopyInf("C:\\OLD.WAD", "C:\\NEW.WAD");
    EXPECT_EQ(HostRead("NEW.INF"), contents);
    // The same file in other letter case is not copied onto itself.
    CopyInf("C:\\OLD.WAD", "c:\\old.wad");
    EXPECT_EQ(HostRead("OLD.INF"), contents);
    // Nothing to copy.
    CopyInf("C:\\NONE.WAD", "C:\\OTHER.WAD");
    EXPECT_FALSE(HostExists("OTHER.INF"));
}

TEST_F(ViewFileTest, HandOverFileNames) {
    struct Case {
        const char* word;
        bool valid;
    };
    // A word needs a file name at its end, of at most 8 characters and a 3-character extension, so
    // "C:\\" and "C:\\..\\.." fail. The drive must be a letter, and an empty folder name between
    // two backslashes is refused.
    const Case cases[] = {
        {"A.WAD", true},
        {"C:\\WADS\\A.WAD", true},
        {"\\A.WAD", true},
        {"..\\A.WAD", true},
        {"D:A", true},
        {"MY~1.WAD", true},
        {"", false},
        {"C:", false},
        {"C:\\", false},
        {"A.WADX", false},
        {"NINECHARS.WAD", false},
        {"A;B.WAD", false},
        {"A&B.WAD", false},
        {"A|B", false},
        {"$(X).WAD", false},
        {"C:\\..\\..", false},
        {"1:\\A.WAD", false},
        {"A\\\\B.WAD", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsHandOverFileName(c.word), c.valid) << c.word;
    }
}

} // namespace

// However long the AddFile list grows, the view file reads it back exactly:
// one AddFile line per file, each well within the 255 characters a read keeps.
TEST_F(ViewFileTest, ALongAddFileListReadsBackExactly) {
    std::string files;
    // The 40 names and the spaces between them come to 990 characters, far beyond what one line of
    // 255 could hold.
    for (int i = 1; i <= 40; i++) {
        files +=
            (i > 1 ? " " : "") + std::string("C:\\DOOM\\WADS\\EXTRA") + std::to_string(i) + ".WAD";
    }
    ASSERT_GT(files.size(), 600u);
    // The empty list comes second, over the long file of the first pass, so leftovers of that file
    // would show.
    for (const std::string& list : {files, std::string()}) {
        ExtraFiles = list;
        ASSERT_TRUE(WriteInf("C:\\LONG.WAD"));
        std::string written = HostRead("LONG.INF");
        size_t start = 0;
        int addFileLines = 0;
        // end stands on the CR, so end - start is the line's length without its line end; adding 2
        // steps over CR LF.
        while (start < written.size()) {
            size_t end = written.find("\r\n", start);
            EXPECT_LE(end - start, 255u);
            addFileLines += written.compare(start, 8, "AddFile=") == 0 ? 1 : 0;
            start = end + 2;
        }
        // An empty list still writes a single "AddFile=;" line.
        EXPECT_EQ(addFileLines, list.empty() ? 1 : 40);
        ExtraFiles = "stale";
        ASSERT_TRUE(ReadInf("C:\\LONG.WAD"));
        EXPECT_EQ(ExtraFiles, list);
    }
}
