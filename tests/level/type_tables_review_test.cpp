// Second look at the type-table loaders: tables filled exactly to capacity,
// and short or malformed lines such as a hand-edited name list leaves in
// the index files.
#include "level/index_files.h"
#include "tests/level/type_tables_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each copy gets its own CR LF, so count is also the number of lines a loader sees.
std::string Repeated(int count, const std::string& line) {
    return CrLfLines(std::vector<std::string>(count, line));
}

using TypeTablesReviewTest = TypeTablesTest;

// In the full lines here the number ends at character 4, the radius at 8, the position at 17 and
// the size at 22, and the description starts at 24. A field the line does not reach is 0 or empty,
// and so is a numeric field holding text, as in the note line.
TEST(IndexFileLinesReview, ShortThingLinesReadAsFarAsTheyGo) {
    struct Case {
        const char* line;
        int32_t number;
        int32_t radius;
        int32_t position;
        int32_t size;
        const char* description;
    };
    // Lines a thing list's structure lines become (a blank first, a lone CR),
    // and lines cut short by hand.
    const Case cases[] = {
        {" ", 0, 0, 0, 0, ""},
        {"\r", 0, 0, 0, 0, ""},
        {" a note", 0, 0, 0, 0, ""},
        {"1", 1, 0, 0, 0, ""},
        {"0001 016", 1, 16, 0, 0, ""},
        {"0001 016 ", 1, 16, 0, 0, ""},
        {"0001 016      123", 1, 16, 123, 0, ""},
        {"0001 016      123   45", 1, 16, 123, 45, ""},
        {"0001 016      123   45 ", 1, 16, 123, 45, ""},
        {"0001 016      123   45 X", 1, 16, 123, 45, "X"},
        {"-001 -16     -123  -45 Odd", -1, -16, -123, -45, "Odd"},
    };
    for (const Case& c : cases) {
        ThingIndexEntry entry = ParseThingIndexLine(c.line);
        // The brackets in the message make blanks at the end of a line visible.
        EXPECT_EQ(entry.number, c.number) << "[" << c.line << "]";
        EXPECT_EQ(entry.radius, c.radius) << "[" << c.line << "]";
        EXPECT_EQ(entry.spritePosition, c.position) << "[" << c.line << "]";
        EXPECT_EQ(entry.spriteSize, c.size) << "[" << c.line << "]";
        EXPECT_EQ(entry.description, c.description) << "[" << c.line << "]";
    }
}

TEST(IndexFileLinesReview, ShortAndOddTextureFlatAndPatchLines) {
    EXPECT_TRUE(ParseTextureIndexLine("").blank);
    EXPECT_TRUE(ParseTextureIndexLine("-").blank);
    // A dash counts as blank yet keeps its name, unlike a line that would be dropped altogether.
    EXPECT_EQ(ParseTextureIndexLine("-").name, "-");
    // Nul8 fills the name field to its 8 characters, so the width is found behind it; the numbers
    // cut off read as 0.
    TextureIndexEntry partial = ParseTextureIndexLine(Nul8("WALL") + " 64");
    EXPECT_FALSE(partial.blank);
    EXPECT_EQ(partial.width, 64);
    EXPECT_EQ(partial.height, 0);
    EXPECT_EQ(partial.patchListPosition, 0);
    TextureIndexEntry spaced = ParseTextureIndexLine(Nul8("WALL") + "  64  72  2  99 ");
    EXPECT_EQ(spaced.width, 64);
    EXPECT_EQ(spaced.height, 72);
    EXPECT_EQ(spaced.patchCount, 2);
    EXPECT_EQ(spaced.patchListPosition, 99) << "blanks around the last number are trimmed";

    // A name shorter than its field is taken as it stands, and the position missing behind it is
    // 0.
    EXPECT_EQ(ParseFlatIndexLine("SHORT").name, "SHORT");
    EXPECT_EQ(ParseFlatIndexLine("SHORT").position, 0);
    EXPECT_EQ(ParseFlatIndexLine(Nul8("F") + " ").position, 0);

    EXPECT_EQ(ParsePatchIndexLine("").position, 0);
    EXPECT_EQ(ParsePatchIndexLine("123").position, 123);
    EXPECT_EQ(ParsePatchIndexLine("123").size, 0);
    EXPECT_EQ(ParsePatchIndexLine("abc def").position, 0);
    EXPECT_EQ(ParsePatchIndexLine(" 5 6").position, 0); // the first blank ends the position
    // Only the first blank separates, so the size text is "8 9", which is no number and gives 0.
    EXPECT_EQ(ParsePatchIndexLine("7 8 9").size, 0);
}

TEST_F(TypeTablesReviewTest, ThingListWithBlankStartedLinesLoads) {
    // A blank-started structure line of things.raw comes through the compiler
    // unchanged and is an entry here: it must load, not break the load.
    WriteKaldoFile("things.dat", CrLfLines({"[Players]", "   1  16     1000    60 Player 1 start",
                                            " ", "\r", " a note", "0002 016", "[Monsters]",
                                            "3004  20     2000    70 -Former Human"}));
    ASSERT_TRUE(LoadThingTypes());
    // Eight lines less two category headings make 6 entries. The lone blank, the lone CR and the
    // note each take a place, which is why the first category runs from 1 to 5.
    ASSERT_EQ(ThingTypeCount, 6);
    EXPECT_EQ(ThingTypeTable[1].name, "Player 1 start");
    EXPECT_EQ(ThingTypeTable[2].number, 0);
    EXPECT_EQ(ThingTypeTable[2].spriteSize, 0);
    EXPECT_EQ(ThingTypeTable[5].number, 2);
    EXPECT_EQ(ThingTypeTable[5].radius, 16);
    EXPECT_EQ(ThingTypeTable[5].name, "");
    // The leading dash belongs to the name and must survive the load.
    EXPECT_EQ(ThingTypeTable[6].name, "-Former Human");
    EXPECT_EQ(ThingCategoryRanges[1].first, 1);
    EXPECT_EQ(ThingCategoryRanges[1].last, 5);
    EXPECT_EQ(ThingCategoryRanges[2].first, 6);
    EXPECT_EQ(ThingCategoryRanges[2].last, 6);
}

TEST_F(TypeTablesReviewTest, TablesFilledExactlyToCapacityLoadWithoutAReport) {
    WriteKaldoFile("flats.dat", Repeated(150, Nul8("FLAT") + " 100"));
    WriteKaldoFile("things.dat", Repeated(130, "   1  16        0     0 Thing"));
    // The dash line is an entry too, so 459 walls bring the table to 460.
    WriteKaldoFile("texts.dat", "-\r\n" + Repeated(459, Nul8("WALL") + " 64 64 1 9"));
    WriteKaldoFile("stypes.dat", Repeated(20, " 0 Normal"));
    std::string lineTypes;
    for (int category = 0; category < 8; category++) {
        lineTypes += "[Category]\r\n";
        // Seven categories of 19 and one of 18 make 133 + 18 = 151. The last category therefore
        // starts at 134, as checked after the loop.
        lineTypes += Repeated(category < 7 ? 19 : 18, " 11 S1 Exit level");
    }
    WriteKaldoFile("ltypes.dat", lineTypes); // 8 categories, 151 types
    struct Case {
        bool (*load)();
        // A pointer, because the table of cases is built before any loader has run and the count
        // must be read after the load.
        const int* count;
        int capacity;
    } cases[] = {
        {LoadFlatList, &FlatCount, 150},       {LoadThingTypes, &ThingTypeCount, 130},
        {LoadTextureList, &TextureCount, 460}, {LoadSectorTypes, &SectorTypeCount, 20},
        {LoadLineTypes, &LineTypeCount, 151},
    };
    // One key serves all five loads. It stays queued as long as no loader stops to wait for a key,
    // and BiosKeyWaiting only looks at it, so the check can be repeated for each case.
    ASSERT_TRUE(StoreKeyWord(0x1C0D)); // a report would take this key
    for (const Case& c : cases) {
        ASSERT_TRUE(c.load());
        EXPECT_EQ(*c.count, c.capacity);
        uint16_t word = 0;
        EXPECT_TRUE(BiosKeyWaiting(word)) << c.capacity << ": no report was due";
    }
    EXPECT_EQ(LineTypeCategoryRanges[8].first, 134);
    EXPECT_EQ(LineTypeCategoryRanges[8].last, 151);
    // The file has no group heading, yet the dash at entry 1 opens a group.
    EXPECT_EQ(TextureGroups[1].first, 1);
}

TEST_F(TypeTablesReviewTest, OddTextureListStructure) {
    WriteKaldoFile("texts.dat",
                   CrLfLines({
                       "[EARLY   ]", // a sub-group before any group: no group to hold it
                       "=",          // an end before any group
                       "-",
                       "[AB]", // too short for a name
                       Nul8("WALL1") + " 64",
                       "[WINDOWS   ]",
                       " ",
                       Nul8("GLASS") + " 32 32 1 5",
                   }));
    ASSERT_TRUE(LoadTextureList());
    // The entries are the dash, WALL1, the blank row and GLASS. Bracketed lines and the equals
    // sign add none.
    ASSERT_EQ(TextureCount, 4);
    // The sub-group and the end that come before the dash leave no trace. The two counted are
    // [AB], which keeps its place with an empty name and starts at WALL1, and WINDOWS, which
    // starts at the blank row.
    ASSERT_EQ(TextureGroups[1].subGroupCount, 2);
    EXPECT_EQ(TextureGroups[1].subGroups[1].name, "");
    EXPECT_EQ(TextureGroups[1].subGroups[1].first, 2);
    EXPECT_EQ(TextureGroups[1].subGroups[2].first, 3);
    EXPECT_EQ(TextureTable[2].width, 64);
    EXPECT_EQ(TextureTable[2].height, 0);
    EXPECT_EQ(TextureTable[3].name, " ");
    EXPECT_EQ(TextureTable[3].isWindow, 1) << "a blank row in WINDOWS is marked too";
    EXPECT_EQ(TextureTable[4].isWindow, 1);
}

TEST_F(TypeTablesReviewTest, ShortLineAndSectorTypeLines) {
    // These lines end in LF alone, without the CR that the other files here carry, and must still
    // be split. The heading is not counted, which leaves four types.
    WriteKaldoFile("ltypes.dat", "[A]\n1\n12\n123\n1234\n");
    WriteKaldoFile("stypes.dat", "1\n12\n123\n");
    ASSERT_TRUE(LoadLineTypes());
    ASSERT_EQ(LineTypeCount, 4);
    EXPECT_EQ(LineTypeTable[1].number, 1);
    EXPECT_EQ(LineTypeTable[3].number, 123);
    // Four characters leave nothing for a description, so it is empty and the line still counts as
    // a type.
    EXPECT_EQ(LineTypeTable[4].description, "");
    ASSERT_TRUE(LoadSectorTypes());
    ASSERT_EQ(SectorTypeCount, 3);
    EXPECT_EQ(SectorTypeTable[2].number, 12);
    EXPECT_EQ(SectorTypeTable[3].description, "");
}

} // namespace
