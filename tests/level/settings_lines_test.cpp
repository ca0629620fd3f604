/*
 * Checks the parsing of single settings lines and values, with no file involved. A line is split
 * into key and value or read as a section heading, and the value text is then turned into a
 * number, a switch or a colour. The calls keep no state between them, so the cases can stand in
 * any order.
 */
#include "level/settings_lines.h"

#include <gtest/gtest.h>

TEST(SettingsLines, KeyValueAndSection) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    };
    // The first "=" ends the key, so "Place=1,2=3;" keeps its second one in the value. A line
    // without "=" has an empty key and is all value.
    const Case cases[] = {
        {"Game=1;", "Game", "1"},
        {"DOOM ][ Path=C:\\DOOM2;", "DOOM ][ Path", "C:\\DOOM2"},
        {"Last File=;", "Last File", ""},
        {"AddFile=;", "AddFile", ""},
        {"Place=1,2=3;", "Place", "1,2=3"},
        {"Key=value", "Key", "valu"}, // no ";": the last character goes anyway
        {"no equals here;", "", "no equals here"},
        {"=x;", "", "x"},
        {"Key=", "Key", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingKey(c.line), c.key) << c.line;
        EXPECT_EQ(SettingValue(c.line), c.value) << c.line;
    }
    EXPECT_EQ(SectionName("[VERTEX]"), "VERTEX");
    EXPECT_EQ(SectionName("[line] trailing"), "line");
    EXPECT_EQ(SectionName("[THING"), "");
    EXPECT_EQ(SectionName("[]"), "");
}

TEST(SettingsLines, ParseSettingValue) {
    struct Case {
        const char* text;
        int16_t value;
        bool recognised;
    };
    const Case cases[] = {
        {"blue", 1, true},
        {"Light Blue", 9, true},
        {"GREY", 0, false},
        {"-16", -16, true},
        {"True", 1, true},
        {"off", 0, true},
        {"ON", 1, true},
        {"false", 0, true},
        {"RED", 4, true},
        {"GRAY", 7, true},
        {"LIGHT RED", 12, true},
        {"light cyan", 11, true},
        {"LiGhT CyAn", 11, true},
        {"12", 12, true},
        {"0", 0, true},
        {"32767", 32767, true},
        {"-32768", -32768, true},
        {"32768", 0, false},
        {"99999999999", 0, false},
        {"white", 15, true},
        {"black", 0, true},
        {"", 0, false},
        {"-", 0, false},
        {"12a", 0, false},
        {" 12", 0, false},
        {"nowhere", 0, false},
        {"yellow", 14, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseSettingValue(c.text), c.value) << c.text;
        // ParseSettingValue returns 0 both for "black" and for text it does not know.
        // TryParseSettingValue tells the two apart and leaves value alone on failure, which the
        // 123 shows.
        int16_t value = 123;
        EXPECT_EQ(TryParseSettingValue(c.text, value), c.recognised) << c.text;
        EXPECT_EQ(value, c.recognised ? c.value : 123) << c.text;
    }
}

TEST(SettingsLines, ColourNamesHaveFourteenCharacterSlots) {
    // The names stand in one string at a fixed width, so a colour's number is its position divided
    // by 14. LIGHT RED starts at 168, which gives 12.
    ASSERT_EQ(ColourNames.size(), 16u * 14u);
    EXPECT_EQ(ColourNames.substr(12 * 14, 14), "LIGHT RED     ");
}

TEST(SettingsLines, DecimalInRange) {
    int32_t value = 7;
    EXPECT_TRUE(ParseDecimalInRange("255", 0, 255, value));
    EXPECT_EQ(value, 255);
    EXPECT_FALSE(ParseDecimalInRange("256", 0, 255, value));
    // A sign is refused as well as a number out of range: "+1" fails although 1 would fit.
    EXPECT_FALSE(ParseDecimalInRange("-1", 0, 255, value));
    EXPECT_FALSE(ParseDecimalInRange("+1", 0, 255, value));
    EXPECT_FALSE(ParseDecimalInRange("", 0, 255, value));
    // Still the 255 from the first call, so none of the four refusals wrote to value.
    EXPECT_EQ(value, 255);
}
