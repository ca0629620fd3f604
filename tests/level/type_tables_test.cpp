/*
 * Tests two layers: parsers that split one line of an index file into fields, and loaders that
 * read whole .dat files into global tables. The parser cases pass strings straight in. The loader
 * cases write a file through the fixture, call a Load function and then inspect the global table
 * and its count. Loaded entries start at index 1, so a count of 5 means entries 1 to 5. A later
 * load replaces what an earlier one left, so the order of writing, loading and checking matters
 * within a case.
 */
#include "level/index_files.h"
#include "level/map_queries.h"
#include "level/type_tables.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/level/type_tables_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text of row `row` of the text screen.
std::string TextRow(int row) {
    // The low byte of a text cell is its character and the high byte its colour, so the mask
    // leaves the character alone. The result is a full row wide, blanks included, which is why
    // callers search in it instead of comparing it whole.
    std::string text;
    for (int column = 0; column < TextColumns; column++) {
        text.push_back(static_cast<char>(TextCells[row * TextColumns + column] & 0xFF));
    }
    return text;
}

TEST(IndexFileLines, FieldsOfEachKind) {
    // Number, radius, sprite position and sprite size come first, padded with blanks on the left.
    // The rest is the description, and its leading "-" is plain text that must survive.
    ThingIndexEntry thing = ParseThingIndexLine("3004  20 12345678  1292 -Former Human");
    EXPECT_EQ(thing.number, 3004);
    EXPECT_EQ(thing.radius, 20);
    EXPECT_EQ(thing.spritePosition, 12345678);
    EXPECT_EQ(thing.spriteSize, 1292);
    EXPECT_EQ(thing.description, "-Former Human");

    // A position of more than 8 digits widens the line; the fields still read.
    ThingIndexEntry wide = ParseThingIndexLine("  10  16 123456789 123456  Two blanks");
    EXPECT_EQ(wide.spritePosition, 123456789);
    EXPECT_EQ(wide.spriteSize, 123456);
    // One blank separates the size from the description and is dropped. Of the two blanks in the
    // line the second therefore stays in the text.
    EXPECT_EQ(wide.description, " Two blanks");

    ThingIndexEntry none = ParseThingIndexLine("  14  20        0     0 Teleport exit");
    EXPECT_EQ(none.number, 14);
    // Zeros in the position and size columns are ordinary values and do not make the line blank or
    // invalid.
    EXPECT_EQ(none.spritePosition, 0);
    EXPECT_EQ(none.spriteSize, 0);
    EXPECT_EQ(none.description, "Teleport exit");

    // The name is expected back in the same Nul8 form it was written in, which is also the form
    // the lookups by name are given further down.
    TextureIndexEntry texture = ParseTextureIndexLine(Nul8("DOOR1") + " 64 72 3 4012345");
    EXPECT_EQ(texture.name, Nul8("DOOR1"));
    EXPECT_FALSE(texture.blank);
    EXPECT_EQ(texture.width, 64);
    EXPECT_EQ(texture.height, 72);
    EXPECT_EQ(texture.patchCount, 3);
    EXPECT_EQ(texture.patchListPosition, 4012345);
    // A name with no numbers after it counts as blank, with or without trailing blanks, and so
    // does a line holding a single blank.
    EXPECT_TRUE(ParseTextureIndexLine("NAMEONLY").blank);
    EXPECT_TRUE(ParseTextureIndexLine(" ").blank);
    EXPECT_TRUE(ParseTextureIndexLine("NAMEONLY  ").blank);

    FlatIndexEntry flat = ParseFlatIndexLine(Nul8("NUKAGE1") + " 98765432");
    EXPECT_EQ(flat.name, Nul8("NUKAGE1"));
    EXPECT_EQ(flat.position, 98765432);
    // An empty line parses to an empty name instead of failing. The flat list depends on this,
    // since it keeps such lines as entries.
    EXPECT_EQ(ParseFlatIndexLine("").name, "");

    PatchIndexEntry patch = ParsePatchIndexLine("11223344 70000");
    EXPECT_EQ(patch.position, 11223344);
    EXPECT_EQ(patch.size, 70000);

    // Blanks on both sides are ignored and a minus sign is accepted.
    EXPECT_EQ(IndexNumber("  -12  "), -12);
    EXPECT_EQ(IndexNumber("2147483647"), 2147483647);
    // Text that is not a number as a whole gives 0, not the digits read so far, so "12x" is 0 and
    // not 12. From the result alone a caller cannot tell this from a real 0.
    EXPECT_EQ(IndexNumber("12x"), 0);
    EXPECT_EQ(IndexNumber(""), 0);
}

// Each "[...]" line opens the next category, numbered from 1 in file order, and the entries below
// it take that number.
TEST_F(TypeTablesTest, ThingTypesFillCategoriesInOrder) {
    WriteKaldoFile("things.dat", CrLfLines({
                                     "[Players]",
                                     "   1  16     1000    60 Player 1 start",
                                     "   2  16     1100    62 Player 2 start",
                                     "",
                                     "[Monsters]",
                                     "3004  20 12345678  1292 -Former Human",
                                     "  10  16 123456789 70000 Bloody mess",
                                     "[Empty]",
                                     "[Last]",
                                     "  14  20        0     0 Teleport exit",
                                 }));
    ASSERT_TRUE(LoadThingTypes());
    // The ten lines are four headings, one empty line and five entries. Headings and empty lines
    // take no index here.
    ASSERT_EQ(ThingTypeCount, 5);
    EXPECT_EQ(ThingTypeTable[1].name, "Player 1 start");
    EXPECT_EQ(ThingTypeTable[1].number, 1);
    EXPECT_EQ(ThingTypeTable[1].radius, 16);
    EXPECT_EQ(ThingTypeTable[1].spriteOffset, 1000);
    EXPECT_EQ(ThingTypeTable[1].spriteSize, 60);
    EXPECT_EQ(ThingTypeTable[1].category, 1);
    EXPECT_EQ(ThingTypeTable[3].name, "-Former Human");
    EXPECT_EQ(ThingTypeTable[3].number, 3004);
    EXPECT_EQ(ThingTypeTable[3].category, 2);
    EXPECT_EQ(ThingTypeTable[4].spriteOffset, 123456789);
    // The position 123456789 is kept while the size 70000 becomes 0. The limit belongs to the
    // loader, as the line parser passes a size of 123456 through unchanged.
    EXPECT_EQ(ThingTypeTable[4].spriteSize, 0) << "a sprite too big for a lump buffer";
    // The category without entries still uses up number 3, so the one after it is 4.
    EXPECT_EQ(ThingTypeTable[5].category, 4);

    // An empty category has a last that is one below its first. "[Empty]" opens when four entries
    // are loaded, so it gets 5 and 4, and a loop from first to last runs zero times. "[Last]" then
    // starts at the same 5. This array counts from 0 and the categories from 1, hence the c - 1
    // below.
    struct Range {
        int first, last;
    } expected[] = {{1, 2}, {3, 4}, {5, 4}, {5, 5}};
    for (int c = 1; c <= 4; c++) {
        EXPECT_EQ(ThingCategoryRanges[c].first, expected[c - 1].first) << "category " << c;
        EXPECT_EQ(ThingCategoryRanges[c].last, expected[c - 1].last) << "category " << c;
    }
    EXPECT_LT(ThingCategoryRanges[5].last, ThingCategoryRanges[5].first) << "never opened";
}

// Both sets of files are on disk from the start, so the value of Game alone decides which set is
// read. The second set is shorter in three of the four tables, which would expose entries left
// over from the first load.
TEST_F(TypeTablesTest, DoomTwoFilesReplaceTheGameTables) {
    WriteKaldoFile("things.dat", CrLfLines({"[A]", "   1  16        0     0 Doom one",
                                            "   2  16        0     0 Doom two"}));
    WriteKaldoFile("flats.dat", CrLfLines({Nul8("FLAT1") + " 100", Nul8("FLAT2") + " 200"}));
    WriteKaldoFile("texts.dat", CrLfLines({"-", Nul8("DOOMTEX") + " 64 128 1 500"}));
    WriteKaldoFile("patches.dat", CrLfLines({"10 20", "30 40", "50 60"}));
    WriteKaldoFile("things2.dat", CrLfLines({"[A]", "  65  20        0     0 Doom II only"}));
    WriteKaldoFile("flats2.dat", CrLfLines({Nul8("RROCK01") + " 300"}));
    WriteKaldoFile("texts2.dat", CrLfLines({"-", Nul8("D2TEX") + " 128 128 2 700",
                                            Nul8("D2TEX2") + " 64 64 1 800"}));
    WriteKaldoFile("patches2.dat", CrLfLines({"70 80"}));

    ASSERT_TRUE(LoadThingTypes());
    ASSERT_TRUE(LoadFlatList());
    ASSERT_TRUE(LoadTextureList());
    LoadPatchList();
    EXPECT_EQ(ThingTypeCount, 2);
    EXPECT_EQ(FlatCount, 2);
    // The "-" line that opens the group is a row too, so with DOOMTEX the count is 2.
    EXPECT_EQ(TextureCount, 2);
    EXPECT_EQ(PatchCount, 3);

    // Changing the value loads nothing by itself. The tables keep the first set until each loader
    // is called again.
    Game = "2";
    ASSERT_TRUE(LoadThingTypes());
    ASSERT_TRUE(LoadFlatList());
    ASSERT_TRUE(LoadTextureList());
    LoadPatchList();
    EXPECT_EQ(ThingTypeCount, 1);
    EXPECT_EQ(ThingTypeTable[1].number, 65);
    // Number 2 was in the first list and must be gone. A result of 0 means not found and cannot be
    // confused with a hit, because loaded entries start at 1.
    EXPECT_EQ(FindThingTypeIndex(2), 0);
    EXPECT_EQ(ThingCategoryRanges[1].last, 1);
    EXPECT_EQ(FlatCount, 1);
    EXPECT_EQ(FlatTable[1].name, Nul8("RROCK01"));
    EXPECT_EQ(FlatIndex(Nul8("FLAT1")), 0);
    EXPECT_EQ(TextureCount, 3);
    EXPECT_EQ(TextureTable[2].name, Nul8("D2TEX"));
    EXPECT_EQ(WallTextureIndex(Nul8("DOOMTEX")), 0);
    EXPECT_EQ(TextureGroups[1].first, 1);
    EXPECT_EQ(PatchCount, 1);
    // One patch plus the element at index 0, which holds no patch from the file.
    EXPECT_EQ(PatchTable.size(), 2u);
    EXPECT_EQ(PatchTable[1].offset, 70);
    EXPECT_EQ(PatchTable[1].size, 80);
}

// Every line except the "[...]" and "=" ones becomes a row, so twelve lines less two headings and
// two "=" give 8 rows. Blank rows take an index as well, and dropping one would shift all the rows
// after it.
TEST_F(TypeTablesTest, TextureListGroupsSubGroupsAndBlankRows) {
    WriteKaldoFile("texts.dat",
                   CrLfLines({
                       "-",                                 // group 1, a blank row
                       "[DOORS   ]",                        // sub-group "DOORS"
                       Nul8("DOOR1") + " 64 72 1 1000",     // 2
                       Nul8("DOOR3") + " 64 72 2 1022",     // 3
                       "",                                  // 4: blank row
                       "[WINDOWS000]",                      // sub-group "WINDOWS"
                       Nul8("GLASS") + " 32 32 1 2000",     // 5: a window
                       "NAMEONLY",                          // 6: blank row
                       "=",                                 // group 1 ends at 6
                       "-MARBLE1 128 128 1 3000",           // group 2 and its first texture
                       Nul8("MARBLE2") + " 128 128 1 3100", // 8
                       "=",
                   }));
    ASSERT_TRUE(LoadTextureList());
    ASSERT_EQ(TextureCount, 8);
    // A blank row is stored under the name " ", a single blank. A bare "-", an empty line and a
    // name without numbers all end up this way.
    EXPECT_EQ(TextureTable[1].name, " ");
    EXPECT_EQ(TextureTable[2].name, Nul8("DOOR1"));
    EXPECT_EQ(TextureTable[2].width, 64);
    EXPECT_EQ(TextureTable[2].height, 72);
    EXPECT_EQ(TextureTable[3].patchCount, 2);
    EXPECT_EQ(TextureTable[3].patchListOffset, 1022);
    EXPECT_EQ(TextureTable[3].isWindow, 0);
    EXPECT_EQ(TextureTable[4].name, " ");
    // The flag comes from the sub-group the row stands in, not from anything on the texture's own
    // line.
    EXPECT_EQ(TextureTable[5].isWindow, 1);
    // The text NAMEONLY is not kept: without numbers after it the row is as blank as an empty
    // line.
    EXPECT_EQ(TextureTable[6].name, " ");
    // Here the dash does two jobs: it opens group 2 and stays as the first of the eight characters
    // of the name.
    EXPECT_EQ(TextureTable[7].name, "-MARBLE1");
    EXPECT_EQ(TextureTable[7].width, 128);
    EXPECT_EQ(TextureTable[7].isWindow, 0) << "the WINDOWS sub-group ended with its group";

    EXPECT_EQ(TextureGroups[1].first, 1);
    EXPECT_EQ(TextureGroups[1].last, 6);
    ASSERT_EQ(TextureGroups[1].subGroupCount, 2);
    // The blanks before the closing bracket are not part of the name, and neither are the zeros of
    // "[WINDOWS000]".
    EXPECT_EQ(TextureGroups[1].subGroups[1].name, "DOORS");
    // A heading takes no row of its own, so its first is the row that follows: one row is loaded
    // before "DOORS", giving 2, and four before "WINDOWS", giving 5.
    EXPECT_EQ(TextureGroups[1].subGroups[1].first, 2);
    EXPECT_EQ(TextureGroups[1].subGroups[2].name, "WINDOWS");
    EXPECT_EQ(TextureGroups[1].subGroups[2].first, 5);
    EXPECT_EQ(TextureGroups[2].first, 7);
    EXPECT_EQ(TextureGroups[2].last, 8);
    EXPECT_EQ(TextureGroups[2].subGroupCount, 0);
}

// Unlike the thing list, the flat list does not skip empty lines. The one in the middle takes
// index 2 and pushes NUKAGE1 to 3.
TEST_F(TypeTablesTest, FlatListKeepsEveryLine) {
    WriteKaldoFile("flats.dat",
                   CrLfLines({Nul8("FLOOR4_8") + " 1234567", "", Nul8("NUKAGE1") + " 7654321"}));
    ASSERT_TRUE(LoadFlatList());
    ASSERT_EQ(FlatCount, 3);
    EXPECT_EQ(FlatTable[1].name, Nul8("FLOOR4_8"));
    EXPECT_EQ(FlatTable[1].offset, 1234567);
    EXPECT_EQ(FlatTable[2].name, "") << "an empty line is an entry with an empty name";
    EXPECT_EQ(FlatTable[3].offset, 7654321);
}

TEST_F(TypeTablesTest, PatchTableIsSizedToTheFile) {
    std::vector<std::string> lines;
    // Entry n should hold offset 999 + n and size n - 1, so a table that is cut short or shifted
    // by one shows at its last entry: 995 gives 1994 and 994.
    for (int i = 0; i < 995; i++) {
        lines.push_back(std::to_string(1000 + i) + " " + std::to_string(i));
    }
    WriteKaldoFile("patches.dat", CrLfLines(lines));
    LoadPatchList();
    ASSERT_EQ(PatchCount, 995);
    EXPECT_EQ(PatchTable[1].offset, 1000);
    EXPECT_EQ(PatchTable[995].offset, 1994);
    EXPECT_EQ(PatchTable[995].size, 994);
}

// These two files have bare LF line ends, and the last sector line has no line end at all. Both
// forms must load like CR LF files.
TEST_F(TypeTablesTest, LineAndSectorTypesFromTheShippedLayout) {
    WriteKaldoFile("ltypes.dat", "[Normal]\n"
                                 "  0 -- Normal\n"
                                 "\n"
                                 "[Doors]\n"
                                 "  1 DR Door open wait close (also monsters)\n"
                                 " 26 DR Blue key door\n"
                                 "[Lifts]\n"
                                 " 62 SR Lift lower wait raise\n");
    WriteKaldoFile("stypes.dat", " 0 Normal\n\n 9 Secret\n16 Damage 20% and light blinks");
    ASSERT_TRUE(LoadLineTypes());
    ASSERT_EQ(LineTypeCount, 4);
    EXPECT_EQ(LineTypeTable[1].number, 0);
    // Only the number is split off. The two characters after it, "--" or "DR", belong to the
    // description.
    EXPECT_EQ(LineTypeTable[1].description, "-- Normal");
    EXPECT_EQ(LineTypeTable[3].number, 26);
    EXPECT_EQ(LineTypeTable[3].description, "DR Blue key door");
    // The empty line above "[Doors]" is not counted, so the category starts right after the single
    // entry of "[Normal]".
    EXPECT_EQ(LineTypeCategoryRanges[2].first, 2);
    EXPECT_EQ(LineTypeCategoryRanges[2].last, 3);
    EXPECT_EQ(LineTypeCategoryRanges[3].first, 4);
    EXPECT_EQ(LineTypeCategoryRanges[3].last, 4);

    ASSERT_TRUE(LoadSectorTypes());
    ASSERT_EQ(SectorTypeCount, 3);
    EXPECT_EQ(SectorTypeTable[2].number, 9);
    EXPECT_EQ(SectorTypeTable[2].description, "Secret");
    EXPECT_EQ(SectorTypeTable[3].number, 16);
    EXPECT_EQ(SectorTypeTable[3].description, "Damage 20% and light blinks");
}

// A loader that finds no file returns false before it touches its table, so the entries and the
// count of the last good load stay usable.
TEST_F(TypeTablesTest, MissingListsKeepTheirTables) {
    WriteKaldoFile("flats.dat", CrLfLines({Nul8("FLAT1") + " 100"}));
    ASSERT_TRUE(LoadFlatList());
    std::filesystem::remove(root + "/KALDO/flats.dat");
    EXPECT_FALSE(LoadFlatList());
    EXPECT_EQ(FlatCount, 1);
    EXPECT_EQ(FlatTable[1].name, Nul8("FLAT1"));
    EXPECT_FALSE(LoadThingTypes());
    EXPECT_FALSE(LoadTextureList());
    EXPECT_FALSE(LoadLineTypes());
    EXPECT_FALSE(LoadSectorTypes());
    // A folder that does not exist is reported in the same way as a missing file.
    KaldoPath = "C:\\NOWHERE";
    EXPECT_FALSE(LoadFlatList());
    EXPECT_EQ(FlatCount, 1);
}

TEST_F(TypeTablesTest, MissingPatchListEndsTheProgram) {
    // The patch list is the exception among the loaders: its absence ends the program. EXPECT_EXIT
    // runs the call in a child process, so the test run itself goes on, and matches the text
    // against what the child wrote to standard error.
    EXPECT_EXIT(LoadPatchList(), ::testing::ExitedWithCode(2), "Runtime error 2");
}

struct OverflowCase {
    const char* file;
    std::string contents;
    const char* message;
};

// The lines are all alike, because the overflow case looks at how many there are and not at what
// they hold.
std::string ManyLines(int count, const std::string& prefix, const std::string& suffix) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; i++) {
        lines.push_back(prefix + suffix);
    }
    return CrLfLines(lines);
}

// Each file goes exactly one past its limit, for instance 151 flats where 150 fit, so a limit that
// is off by one fails.
TEST_F(TypeTablesTest, FullTablesKeepTheFirstEntriesAndSaySo) {
    WriteKaldoFile("flats.dat", ManyLines(151, Nul8("FLAT"), " 100"));
    // No heading comes before these things, and they are still loaded and counted.
    WriteKaldoFile("things.dat", ManyLines(131, "   1  16", "        0     0 Thing"));
    // The "-" row takes the first place, so 460 texture lines make 461 rows against a limit of
    // 460.
    WriteKaldoFile("texts.dat", "-\r\n" + ManyLines(460, Nul8("WALL"), " 64 64 1 9"));
    WriteKaldoFile("stypes.dat", ManyLines(21, " 0", " Normal"));
    // Nine headings without entries go past the limit on categories, not on line types. The
    // expected count for this list is therefore 0.
    WriteKaldoFile("ltypes.dat", ManyLines(9, "[Category]", ""));

    // The count is held by address because it has to be read after the load, not when this array
    // is built.
    struct Case {
        bool (*load)();
        const int* count;
        int capacity;
        const char* message;
    } cases[] = {
        {LoadFlatList, &FlatCount, 150, "flats.dat: more than 150 flats."},
        {LoadThingTypes, &ThingTypeCount, 130, "things.dat: more than 130 thing types."},
        {LoadTextureList, &TextureCount, 460, "texts.dat: more than 460 textures."},
        {LoadSectorTypes, &SectorTypeCount, 20, "stypes.dat: more than 20 sector types."},
        {LoadLineTypes, &LineTypeCount, 0, "ltypes.dat: more than 8 categories."},
    };
    for (const Case& c : cases) {
        // The screen is set up again for each list. The second line of the report is the same
        // every time, so text left from the round before could pass the check.
        InitVideo();
        // The key must be waiting before the load starts, since the load blocks on it in this same
        // thread and nothing could supply it later.
        ASSERT_TRUE(StoreKeyWord(0x1C0D)); // the key the report waits for
        // A full table is not a failure: the loader reports it, keeps what fits and still returns
        // true.
        ASSERT_TRUE(c.load()) << c.message;
        uint16_t word = 0;
        EXPECT_FALSE(BiosKeyWaiting(word)) << "the report took its key";
        EXPECT_EQ(*c.count, c.capacity) << c.message;
        EXPECT_NE(TextRow(1).find(c.message), std::string::npos) << TextRow(1);
        EXPECT_NE(TextRow(2).find("The rest is not loaded."), std::string::npos);
    }
    // The eighth category was opened without entries, so it reads as empty, and the ninth heading
    // left it unchanged.
    EXPECT_EQ(LineTypeCategoryRanges[8].first, 1);
    EXPECT_EQ(LineTypeCategoryRanges[8].last, 0);
}

} // namespace
