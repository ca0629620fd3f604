// The WAD level reader on WADs built in code.
#include "editor/level_files.h"
#include "tests/level/wad_fixture.h"

#include "level/editor_pictures.h"
#include "level/map_queries.h"
#include "platform/screen_image.h"
#include "tests/platform/golden.h"

TEST_F(WadTest, LumpKindOnDirectoryNames) {
    // The length is given because a string built from the literal alone would stop at the first
    // NUL; directory entries hold 8 bytes, padded. The names without padding show that both forms
    // are recognised.
    EXPECT_EQ(LumpKind(std::string("THINGS\0\0", 8)), 1);
    EXPECT_EQ(LumpKind("SECTORS"), 2);
    EXPECT_EQ(LumpKind("SIDEDEFS"), 3);
    EXPECT_EQ(LumpKind("VERTEXES"), 4);
    EXPECT_EQ(LumpKind("LINEDEFS"), 5);
    EXPECT_EQ(LumpKind(std::string("SEGS\0\0\0\0", 8)), 0);
    // The whole name has to match, not just its beginning.
    EXPECT_EQ(LumpKind("THING"), 0);
    // A marker is judged by its form: letters and digits in the right places are enough, even for
    // a map numbered 0 or 40. MAPINFO starts like a marker but has letters where the digits
    // belong.
    EXPECT_TRUE(IsLevelMarkerName(std::string("E5M0\0\0\0\0", 8)));
    EXPECT_TRUE(IsLevelMarkerName("MAP40"));
    EXPECT_FALSE(IsLevelMarkerName("MAPINFO"));
}

TEST_F(WadTest, RoomLevelBecomesRecords) {
    ASSERT_TRUE(LoadBuilt(RoomLevel("E1M1"), "E1M1"));
    EXPECT_EQ(CurrentLevelName, "E1M1");
    EXPECT_EQ(LevelData.ThingCount, 2);
    EXPECT_EQ(LevelData.LineDefCount, 4);
    EXPECT_EQ(LevelData.SideDefCount, 4);
    EXPECT_EQ(LevelData.VertexCount, 4);
    EXPECT_EQ(LevelData.SectorCount, 1);
    // The second line runs from vertex 1 to vertex 2 of the file, (0, 128) to (128, 128). Indexes
    // in the file count from 0 and record numbers from 1, so its side, index 1, has number 2.
    LineDef* line = LevelData.LineDefHead->next;
    EXPECT_EQ(line->startVertex->x, 0);
    EXPECT_EQ(line->startVertex->y, 128);
    EXPECT_EQ(line->endVertex->x, 128);
    EXPECT_EQ(line->rightSide->number, 2);
    EXPECT_EQ(line->rightSide->sector, LevelData.SectorHead);
    EXPECT_EQ(line->leftSide, nullptr);
    // Special 0 is entry 1 of the line type table, since the fixture gives entry i the number i -
    // 1.
    EXPECT_EQ(line->typeIndex, 1);
    EXPECT_EQ(line->rightSide->middleTexture, std::string("STARTAN3"));
    Thing* thing = LevelData.ThingTail;
    EXPECT_EQ(thing->x, 64);
    EXPECT_EQ(thing->flags, 7);
    // No type table entry has 2001: it is kept under an unknown-type entry.
    EXPECT_GE(thing->typeIndex, UnknownThingTypeFirst);
    EXPECT_EQ(ThingTypeTable[size_t(thing->typeIndex)].number, 2001);
    EXPECT_EQ(MapsInFile, 1);
    // Indexed by episode, then map.
    EXPECT_TRUE(MapsPresentDoom[1][1]);
    EXPECT_EQ(WadReaderMessage, "");
}

// Which level a file gives for a wanted name, without the picker.
TEST_F(WadTest, LevelChoice) {
    struct Case {
        std::vector<std::string> markers;
        std::string wanted;
        std::string loaded;
    } cases[] = {
        {{"E2M1"}, "E0M0", "E2M1"},         // the only level
        {{"E2M1"}, "E4M4", "E2M1"},         // a name the file lacks
        {{"E1M1", "E1M3"}, "E1M3", "E1M3"}, // the wanted one, no picker
        {{"E1M1", "E1M3"}, "e1m3", "E1M3"}, // taken in its canonical form
    };
    for (const Case& c : cases) {
        std::vector<TestLump> lumps;
        for (const std::string& marker : c.markers) {
            lumps = Joined(lumps, RoomLevel(marker));
        }
        // The level is held in globals, so the records of the case before must go before the next
        // load.
        FreeLevel();
        ResetLevel();
        ASSERT_TRUE(LoadBuilt(lumps, c.wanted)) << c.wanted;
        EXPECT_EQ(CurrentLevelName, c.loaded) << c.wanted;
        // The count covers the whole file, not just the level that was loaded.
        EXPECT_EQ(MapsInFile, c.markers.size());
    }
}

TEST_F(WadTest, ChosenLevelsLumpsNotTheNextOnes) {
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    // Keeps the marker, THINGS, LINEDEFS and SIDEDEFS.
    lumps.resize(4); // E1M1 lacks VERTEXES and SECTORS ...
    // The lines and sides are emptied too: lines naming vertices that are not there would make the
    // load fail, and the test could not tell whose vertices were used.
    lumps[2].data.clear();
    lumps[3].data.clear();
    lumps = Joined(lumps, RoomLevel("E1M2")); // ... which must not be taken from E1M2
    ASSERT_TRUE(LoadBuilt(lumps, "E1M1"));
    EXPECT_EQ(LevelData.ThingCount, 2);
    // Four here would mean that the search ran on past the E1M2 marker.
    EXPECT_EQ(LevelData.VertexCount, 0);
    EXPECT_EQ(LevelData.SectorCount, 0);
    EXPECT_EQ(LevelData.LineDefCount, 0);
}

TEST_F(WadTest, Texture1EndsTheLevelSearch) {
    // The lump stands before the marker, so the search stops without seeing E1M1 and counts no
    // map, although a complete level follows.
    std::vector<TestLump> lumps = Joined({{"TEXTURE1", "x"}}, RoomLevel("E1M1"));
    EXPECT_FALSE(LoadBuilt(lumps, "E1M1"));
    EXPECT_EQ(WadReaderMessage, "That is not a valid Doom map file!");
    EXPECT_EQ(MapsInFile, 0);
}

TEST_F(WadTest, DoomOnlyFileInDoomII) {
    // ExMy markers do not count as levels while Game is "2", so the file holds nothing to load.
    Game = "2";
    EXPECT_FALSE(LoadBuilt(RoomLevel("E1M1"), "MAP01"));
    EXPECT_EQ(WadReaderMessage, "That is not a valid Doom ][ map file!");
    EXPECT_TRUE(LevelEmpty());
}

TEST_F(WadTest, MissingFile) {
    EXPECT_FALSE(LoadLevel("C:\\NOSUCH.WAD", "E1M1"));
    EXPECT_EQ(WadReaderMessage, "The file:|C:\\NOSUCH.WAD|does not exist.");
}

TEST_F(WadTest, SideAndSectorIndexesOutOfRange) {
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    WadBytes sides, lines;
    // The level has one sector, so 0 is the only valid index. 1 equals the count and catches a
    // bound that is off by one; -2 is a negative other than the -1 for none.
    for (int sector : {-2, 1, 0, 0}) {
        sides.Word(0).Word(0).Name("-").Name("-").Name("STARTAN3").Word(sector);
    }
    // Line 3's side index is past the sides, line 4's negative but not -1.
    int rights[4] = {0, 1, 9, -5};
    for (int i = 0; i < 4; i++) {
        lines.Word(i).Word((i + 1) % 4).Word(1).Word(0).Word(0).Word(rights[i]).Word(-1);
    }
    lumps[2].data = lines.bytes;
    lumps[3].data = sides.bytes;
    ASSERT_TRUE(LoadBuilt(lumps, "E1M1"));
    EXPECT_EQ(LevelData.SideDefHead->sector, nullptr);       // -2
    EXPECT_EQ(LevelData.SideDefHead->next->sector, nullptr); // = the sector count
    LineDef* third = LevelData.LineDefHead->next->next;
    // Indexes that cannot be used leave the line without a side; the load itself goes on.
    EXPECT_EQ(third->rightSide, nullptr);
    EXPECT_EQ(third->next->rightSide, nullptr);
}

TEST_F(WadTest, SharedSideBecomesTwoSides) {
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    WadBytes lines;
    for (int i = 0; i < 4; i++) {
        // Side 0 is named five times: as the right side of all four lines and as the left side of
        // the last.
        lines.Word(i).Word((i + 1) % 4).Word(1).Word(0).Word(0).Word(0).Word(i == 3 ? 0 : -1);
    }
    lumps[2].data = lines.bytes;
    ASSERT_TRUE(LoadBuilt(lumps, "E1M1"));
    // The first use keeps the file's own record and the other four get copies. Sides 1 to 3, which
    // no line names, stay in the count, which makes 8.
    EXPECT_EQ(LevelData.SideDefCount, 4 + 4); // the file's four, then a copy per reuse
    std::vector<SideDef*> seen;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        for (SideDef* side : {line->rightSide, line->leftSide}) {
            if (side != nullptr) {
                // Compares the pointers, as equal contents are expected: a copy has the same
                // textures and sector but must be a record of its own.
                for (SideDef* other : seen) {
                    EXPECT_NE(other, side);
                }
                seen.push_back(side);
                EXPECT_EQ(side->middleTexture, std::string("STARTAN3"));
                EXPECT_EQ(side->sector, LevelData.SectorHead);
            }
        }
    }
    EXPECT_EQ(seen.size(), 5u);
    // Deleting one line leaves every other line's sides in place.
    DeleteLineDef(LevelData.LineDefHead);
    // Had the deleted line shared its side with the others, they would now point at a freed
    // record.
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        EXPECT_NE(line->rightSide, nullptr);
        EXPECT_EQ(line->rightSide->middleTexture, std::string("STARTAN3"));
    }
}

TEST_F(WadTest, LineSpecials) {
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    WadBytes lines;
    // The table holds the numbers 0 to 9: 0 and 5 are found there, -1 is treated like 0, and 333
    // is not listed.
    int specials[4] = {0, -1, 5, 333};
    for (int i = 0; i < 4; i++) {
        lines.Word(i).Word((i + 1) % 4).Word(1).Word(specials[i]).Word(0).Word(i).Word(-1);
    }
    lumps[2].data = lines.bytes;
    ASSERT_TRUE(LoadBuilt(lumps, "E1M1"));
    LineDef* line = LevelData.LineDefHead;
    EXPECT_EQ(line->typeIndex, 1);
    EXPECT_EQ(line->next->typeIndex, 1);
    EXPECT_EQ(line->next->next->typeIndex, 6);                        // the entry numbered 5
    EXPECT_TRUE(IsUnknownLineType(LevelData.LineDefTail->typeIndex)); // kept, not zeroed
    EXPECT_EQ(LineSpecialOfType(LevelData.LineDefTail->typeIndex), 333);
    EXPECT_EQ(
        WadReaderMessage,
        "Line 4 has a type number|(333) I've never seen before!|I'll keep its number as it is.");
}

TEST_F(WadTest, NamesAsStored) {
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    WadBytes sides, sectors;
    for (int i = 0; i < 4; i++) {
        sides.Word(0).Word(0).Name("bigdoor2").Name("-").Name("startan3").Word(0);
    }
    sectors.Word(0).Word(128).Name("floor4_8").Name("CEIL3_5").Word(160).Word(0).Word(0);
    lumps[3].data = sides.bytes;
    lumps[5].data = sectors.bytes;
    ASSERT_TRUE(LoadBuilt(lumps, "E1M1"));
    // Texture names of sides are turned to upper case on loading, while a sector's flat names,
    // checked last, keep the case they have in the file.
    EXPECT_EQ(LevelData.SideDefHead->upperTexture, std::string("BIGDOOR2"));
    EXPECT_EQ(LevelData.SideDefHead->middleTexture, std::string("STARTAN3"));
    // Short names keep their NUL padding to 8 characters, so the expected value needs an explicit
    // length; a plain "-" would not compare equal.
    EXPECT_EQ(LevelData.SideDefHead->lowerTexture, std::string("-\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(LevelData.SectorHead->floorFlat, std::string("floor4_8"));
}

TEST_F(WadTest, UnusedVerticesDroppedUnlessShiftHeld) {
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    WadBytes vertices, lines;
    // Vertices 0 and 3 of six are used by no line.
    int corners[6][2] = {{999, 999}, {0, 0}, {0, 128}, {555, 555}, {128, 128}, {128, 0}};
    for (auto& c : corners) {
        vertices.Word(c[0]).Word(c[1]);
    }
    // The square's corners by their index in the file. The lines join 1-2, 2-4, 4-5 and 5-1,
    // stepping over the unused 0 and 3.
    int order[4] = {1, 2, 4, 5};
    for (int i = 0; i < 4; i++) {
        lines.Word(order[i]).Word(order[(i + 1) % 4]).Word(1).Word(0).Word(0).Word(i).Word(-1);
    }
    lumps[2].data = lines.bytes;
    lumps[4].data = vertices.bytes;
    ASSERT_TRUE(LoadBuilt(lumps, "E1M1"));
    ASSERT_EQ(LevelData.VertexCount, 4);
    // The vertices that remain are numbered again from 1 without gaps.
    int16_t number = 1;
    for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        EXPECT_EQ(v->number, number++);
        EXPECT_NE(v->x, 999);
        EXPECT_NE(v->x, 555);
    }
    // Index 1 in the file is the list's head once vertex 0 is gone, so the line's pointer must
    // have followed the vertex and not its old position.
    EXPECT_EQ(LevelData.LineDefHead->startVertex, LevelData.VertexHead);

    FreeLevel();
    ResetLevel();
    // The key has to be down while the level loads. TEST.WAD is still on the drive from the first
    // load, so the same bytes are read again.
    PressPcKey(ScanLeftShift, false);
    ASSERT_TRUE(LoadLevel("C:\\TEST.WAD", "E1M1"));
    ReleasePcKey(ScanLeftShift, false);
    EXPECT_EQ(LevelData.VertexCount, 6);
    EXPECT_EQ(LevelData.VertexHead->x, 999);
    // With nothing dropped, index 1 in the file is record number 2.
    EXPECT_EQ(LevelData.LineDefHead->startVertex->number, 2);
}

// The picker's grid: cells, column order and the pointer's cell.
TEST_F(WadTest, PickerGrid) {
    // A choice is column * 10 + row, both from 1. In Doom II a column has 8 maps, so 21 is (2 - 1)
    // * 8 + 1 = MAP09 and 48 is (4 - 1) * 8 + 8 = MAP32.
    Game = "2";
    MapsPresentDoom2[9] = true;
    MapsPresentDoom2[32] = true;
    MapsPresentDoom2[3] = true;
    EXPECT_EQ(PickerLevelName(21), "MAP09"); // column 2, row 1
    EXPECT_EQ(PickerFirstChoice(), 13);      // MAP03
    EXPECT_EQ(PickerNextChoice(13), 21);
    EXPECT_EQ(PickerNextChoice(21), 48); // MAP32
    EXPECT_EQ(PickerNextChoice(48), 13); // wraps to the first present map
    int choice = 0;
    // MAP09's cell: column 2 from x1 + 12 + 65, row 1 from y1 + 55.
    EXPECT_TRUE(PickerChoiceAt(100, 100, 100 + 12 + 65, 100 + 55 + 11, choice));
    EXPECT_EQ(choice, 21);
    // The point lies inside a cell, but a map the file lacks cannot be chosen.
    EXPECT_FALSE(PickerChoiceAt(100, 100, 100 + 12, 100 + 55, choice)); // MAP01 is absent
    EXPECT_FALSE(PickerChoiceAt(100, 100, 100 + 11, 100 + 60, choice)); // left of the grid

    Game = "1";
    // In Doom the column is the episode and the row the map, 9 rows to a column, so choice 32
    // reads directly as E3M2.
    MapsPresentDoom[3][2] = true;
    EXPECT_EQ(PickerRows(), 9);
    EXPECT_EQ(PickerLevelName(32), "E3M2");
    // The grid starts at x 20 here, not 12. Two columns of 65 lead to column 3, and one row of 12
    // to row 2.
    EXPECT_TRUE(PickerChoiceAt(0, 0, 20 + 130, 55 + 12, choice));
    EXPECT_EQ(choice, 32);
    EXPECT_FALSE(PickerChoiceAt(0, 0, 20 + 130, 55 + 9 * 12, choice)); // below row 9
}

// The picker on a file of three levels: the space bar steps through them in
// column order and wraps, ENTER loads the choice.
TEST_F(WadTest, PickerKeys) {
    // The levels stand in the file in the reverse of the picker's order, so the steps below must
    // follow the grid and not the directory.
    std::vector<TestLump> lumps =
        Joined(Joined(RoomLevel("E3M2"), RoomLevel("E1M5")), RoomLevel("E1M1"));
    struct Case {
        int spaces;
        const char* level;
    } cases[] = {{0, "E1M1"}, {1, "E1M5"}, {2, "E3M2"}, {3, "E1M1"}};
    for (const Case& c : cases) {
        FreeLevel();
        ResetLevel();
        // Only the spaces are queued. One more answer is fed after them, the one that accepts the
        // choice, which is why the count below is spaces + 1.
        QueuedAnswers.assign(size_t(c.spaces), SpaceKeyWord);
        AnswersFed = 0;
        // E0M0 is not in the file and there are several levels to choose from, so the picker
        // opens.
        ASSERT_TRUE(LoadBuilt(lumps, "E0M0"));
        EXPECT_EQ(CurrentLevelName, c.level) << c.spaces;
        EXPECT_EQ(AnswersFed, c.spaces + 1);
        EXPECT_EQ(MapsInFile, 3);
        EXPECT_EQ(LevelData.LineDefCount, 4);
    }
    Game = "2";
    lumps = Joined(RoomLevel("MAP32"), RoomLevel("MAP09"));
    FreeLevel();
    ResetLevel();
    QueuedAnswers.assign(2, SpaceKeyWord); // MAP09, MAP32, then back to MAP09
    ASSERT_TRUE(LoadBuilt(lumps, "MAP00"));
    EXPECT_EQ(CurrentLevelName, "MAP09");
}

// The picker's window on the screen, in the shipped font, after one step of
// the space bar: E1M5 chosen, the absent levels grey.
TEST_F(WadTest, PickerWindowGolden) {
    // The picture depends on the shipped font, so without that file there is nothing to compare.
    std::string shipped = KALDO_OUTPUT_DIR;
    if (!std::filesystem::exists(shipped + "/bigfont.dat")) {
        GTEST_SKIP() << "the shipped bigfont.dat is not built in " << shipped;
    }
    // The drive map must be in the environment before InitDos, and KaldoPath must be set before
    // LoadBigFont, for the font to be found on K:. C: stays on the test's own folder, where the
    // WAD is written.
    setenv("KALDO_DRIVES", ("C=" + root + ";K=" + shipped).c_str(), 1);
    InitDos();
    KaldoPath = "K:\\";
    InitEditorPictures();
    LoadBigFont();
    std::vector<TestLump> lumps =
        Joined(Joined(RoomLevel("E3M2"), RoomLevel("E1M5")), RoomLevel("E1M1"));
    QueuedAnswers.assign(1, SpaceKeyWord);
    ASSERT_TRUE(LoadBuilt(lumps, "E0M0"));
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    // Taken after the load has returned, with the picker's window still on the screen.
    RenderScreen(rgb, width, height);
    ExpectMatchesGolden("wad_level_picker", rgb, width, height);
    // Sets the pictures up anew, so that the font loaded here does not stay for later tests.
    InitEditorPictures();
}

// Record numbers are 16-bit: a level past 32767 of a kind is refused.
TEST_F(WadTest, TooManyRecords) {
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    // One record more than allowed: 32768 vertices of 4 bytes. All zeros will do, as the load is
    // refused for the count; a thing below takes 10 bytes.
    lumps[4].data = std::string(32768 * 4, '\0');
    EXPECT_FALSE(LoadBuilt(lumps, "E1M1"));
    EXPECT_EQ(WadReaderMessage, "The file:|C:\\TEST.WAD|has more than 32767 vertices.");
    // A refused load must not leave the record kinds that were read before the bad lump.
    EXPECT_TRUE(LevelEmpty());
    lumps = RoomLevel("E1M1");
    lumps[1].data = std::string(32768 * 10, '\0');
    EXPECT_FALSE(LoadBuilt(lumps, "E1M1"));
    EXPECT_EQ(WadReaderMessage, "The file:|C:\\TEST.WAD|has more than 32767 things.");
    EXPECT_TRUE(LevelEmpty());
}

// Every damaged WAD of the corpus gives its box and leaves the level empty.
TEST_F(WadTest, DamagedCorpus) {
    std::string folder = std::string(KALDO_SOURCE_DIR) + "/tests/fixtures/wad/";
    // reason is the end of the message, after "The file:" and the path. A | in it is part of the
    // expected text.
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"SHORT.WAD", "is too short to be a WAD file."},
        {"DIRPAST.WAD", "has a directory that lies outside the file."},
        {"DIRNEG.WAD", "has a directory that lies outside the file."},
        {"COUNTNEG.WAD", "has a directory that lies outside the file."},
        {"HUGECNT.WAD", "has a directory that lies outside the file."},
        {"LUMPPAST.WAD", "has a LINEDEFS lump|that lies outside the file."},
        {"SIZENEG.WAD", "has a SIDEDEFS lump|that lies outside the file."},
        {"OFFNEG.WAD", "has a THINGS lump|that lies outside the file."},
        {"PARTREC.WAD", "has a VERTEXES lump|that does not hold whole records."},
        {"BADVERT.WAD", "has a line (2) whose vertex|4 is not in the file."},
        {"NEGVERT.WAD", "has a line (1) whose vertex|-3 is not in the file."},
        {"EMPTY.WAD", "is too short to be a WAD file."},
    };
    for (const Case& c : cases) {
        // Emptied before each file, so that LevelEmpty speaks for this load alone.
        FreeLevel();
        ResetLevel();
        std::filesystem::copy_file(folder + c.file, root + "/" + c.file,
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_FALSE(LoadLevel(std::string("C:\\") + c.file, "E1M1")) << c.file;
        EXPECT_EQ(WadReaderMessage, std::string("The file:|C:\\") + c.file + "|" + c.reason)
            << c.file;
        EXPECT_TRUE(LevelEmpty()) << c.file;
    }
    // Shared sides and bad side indexes are no damage: the level loads.
    for (const char* file : {"SHARED.WAD", "BADSIDE.WAD"}) {
        FreeLevel();
        ResetLevel();
        std::filesystem::copy_file(folder + file, root + "/" + file,
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(LoadLevel(std::string("C:\\") + file, "E1M1")) << file;
        // The lines are kept even where a side index could not be used.
        EXPECT_EQ(LevelData.LineDefCount, 4) << file;
    }
}
