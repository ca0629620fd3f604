// Checks the shipped data files as the build wrote them: every file is
// there, every picture's size word is its image's size, and the tables and
// name lists keep the counts, capacities and entry rules the editor, the
// setup utility and their pickers rely on.

#include "data_files.h"

#include "platform/planar_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

// Upper-case digits only: "7" gives 7 and "C" gives 12. Digits come before letters in ASCII, so
// one comparison tells them apart.
static int HexValue(char c) {
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// An empty text is refused, so a text that passes always gives std::stoi something to convert.
static bool AllDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A lump name as the lists write it: 1 to 8 of A-Z, 0-9, "_" and "-".
static bool IsLumpName(const std::string& name) {
    if (name.empty() || name.size() > 8) {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) {
            return false;
        }
    }
    return true;
}

// Reads a picture file and checks each stored size word against the size worked out from the
// image's own dimensions, which also reveals padding counted into a picture. Failures are recorded
// without stopping, as a function that returns a value cannot use ASSERT. The vector may then be
// short, so callers must assert its length before indexing.
static std::vector<DataPicture> LoadPictures(const std::string& name, size_t skip, int count) {
    std::vector<DataPicture> pictures;
    std::string error;
    EXPECT_TRUE(ReadDataPictureFile(name, skip, count, pictures, error)) << error;
    for (size_t i = 0; i < pictures.size(); i++) {
        EXPECT_EQ(pictures[i].sizeWord, PlanarImageSize(pictures[i].width, pictures[i].height))
            << name << " picture " << i + 1;
    }
    return pictures;
}

// The distinct colour indexes used; callers erase the background and compare what is left.
static std::set<int> ColoursOf(const DataPicture& picture) {
    return std::set<int>(picture.pixels.begin(), picture.pixels.end());
}

// A missing file and an empty one look the same here, and both fail.
TEST(DataLint, EveryShippedFileIsBuilt) {
    const char* names[] = {"bigfont.dat", "tools.dat",   "icons.dat",  "kdpic.dat",
                           "cursors.dat", "palette.dat", "cover.dat",  "ltypes.dat",
                           "stypes.dat",  "KALDO.CFG",   "texts.raw",  "flats.raw",
                           "things.raw",  "texts2.raw",  "flats2.raw", "things2.raw"};
    for (const char* name : names) {
        EXPECT_FALSE(ReadDataFile(name).empty()) << name;
    }
}

TEST(DataLint, BigFontHasEveryGlyphAtItsAdvance) {
    std::vector<uint8_t> bytes = ReadDataFile("bigfont.dat");
    ASSERT_FALSE(bytes.empty());
    // The file opens with its number of glyphs, which is why one byte is skipped when the pictures
    // are loaded.
    EXPECT_EQ(bytes[0], 111);
    std::vector<DataPicture> glyphs = LoadPictures("bigfont.dat", 1, 111);
    // Stops here when glyphs are missing, since the indexes below reach up to 110.
    ASSERT_EQ(glyphs.size(), 111u);
    // The printable ASCII characters. Glyphs are stored from code 32 on, so "A", code 65, is
    // picture 33 counted from zero.
    for (int code = 32; code <= 126; code++) {
        const DataPicture& glyph = glyphs[code - 32];
        // Text is laid out by the width table, so a glyph must be exactly as wide as its entry
        // there, not just fit in it.
        EXPECT_EQ(glyph.width, HexValue(BigFontWidths[code - 32])) << "code " << code;
        EXPECT_EQ(glyph.height, 13) << "code " << code;
        std::set<int> colours = ColoursOf(glyph);
        // Erasing a colour that is not there does nothing, so the blank glyph passes too.
        colours.erase(0);
        colours.erase(15);
        EXPECT_TRUE(colours.empty()) << "code " << code << " is not white on black";
    }
    // The small images, at the sizes their callers draw them.
    struct Rule {
        int code;
        int maxWidth, maxHeight;
        // With an ink given, the image must use exactly that colour on black.
        int ink; // the one colour besides black, or -1 for a full-colour image
    } rules[] = {{127, 8, 13, 15},  {128, 8, 13, 8},   {129, 10, 13, 15}, {130, 10, 13, 8},
                 {131, 10, 10, -1}, {132, 10, 10, -1}, {133, 10, 10, -1}, {134, 10, 10, -1},
                 {135, 10, 10, -1}, {136, 10, 10, -1}, {137, 14, 10, -1}, {138, 14, 10, -1},
                 {140, 14, 10, -1}, {141, 13, 13, 15}, {142, 13, 13, 15}};
    for (const Rule& rule : rules) {
        const DataPicture& glyph = glyphs[rule.code - 32];
        EXPECT_LE(glyph.width, rule.maxWidth) << "code " << rule.code;
        EXPECT_LE(glyph.height, rule.maxHeight) << "code " << rule.code;
        // An empty image fails as well: the set left after erasing black would be empty and not
        // equal to {ink}.
        if (rule.ink >= 0) {
            std::set<int> colours = ColoursOf(glyph);
            colours.erase(0);
            EXPECT_EQ(colours, std::set<int>{rule.ink}) << "code " << rule.code;
        }
    }
    // Radio buttons, change marks and check boxes fill their 10 x 10 areas.
    for (int code = 131; code <= 136; code++) {
        EXPECT_EQ(glyphs[code - 32].width, 10) << "code " << code;
        EXPECT_EQ(glyphs[code - 32].height, 10) << "code " << code;
    }
    // The on and off states differ.
    for (int code = 131; code <= 135; code += 2) {
        EXPECT_NE(glyphs[code - 32].pixels, glyphs[code - 31].pixels) << "code " << code;
    }
}

TEST(DataLint, ToolPicturesIconsAndLogoFitTheirPlaces) {
    // One leading byte is skipped, then exactly eleven pictures must fill the file.
    std::vector<DataPicture> tools = LoadPictures("tools.dat", 1, 11);
    ASSERT_EQ(tools.size(), 11u);
    for (size_t i = 0; i < tools.size(); i++) {
        EXPECT_EQ(tools[i].width, 25) << "tool picture " << i + 1;
        EXPECT_EQ(tools[i].height, 25) << "tool picture " << i + 1;
    }
    // Pictures 0 to 3 are the modes at rest and 4 to 7 the same modes pressed; equal pixels would
    // make a press invisible.
    for (int mode = 0; mode < 4; mode++) {
        EXPECT_NE(tools[mode].pixels, tools[mode + 4].pixels) << "pressed mode " << mode + 1;
    }
    // The 37 icons carry the numbers 12 to 48, so icon n is at index n - 12.
    std::vector<DataPicture> icons = LoadPictures("icons.dat", 1, 37);
    ASSERT_EQ(icons.size(), 37u);
    // By icon number: the largest width and height each place allows.
    for (int number = 12; number <= 48; number++) {
        int maxWidth = 25;
        int maxHeight = 25;
        // Icons 12 to 21 have the tighter limit; 22 and those from 27 on keep the 25 x 25 default.
        if (number <= 21) {
            maxWidth = 24; // the panel's hover areas are 24 x 24
            maxHeight = 24;
        } else if (number >= 23 && number <= 26) {
            maxWidth = 9; // the side bar is 9 pixels wide
            // Icons 23 and 25 may be 25 pixels high, 24 and 26 may be 27.
            maxHeight = number % 2 == 1 ? 25 : 27;
        }
        const DataPicture& icon = icons[number - 12];
        EXPECT_LE(icon.width, maxWidth) << "icon " << number;
        EXPECT_LE(icon.height, maxHeight) << "icon " << number;
    }
    // Here the count is one, so anything after the first picture is an error.
    std::vector<DataPicture> logo = LoadPictures("kdpic.dat", 1, 1);
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_LE(logo[0].width, 18);
    EXPECT_LE(logo[0].height, 17);
}

TEST(DataLint, CursorsHaveFourShapesWithHotSpots) {
    std::vector<DataCursor> cursors;
    std::string error;
    // The reader demands exactly four cursors with nothing behind them; an empty or missing file
    // fails at the first.
    ASSERT_TRUE(ReadDataCursors(ReadDataFile("cursors.dat"), cursors, error)) << error;
    ASSERT_EQ(cursors.size(), 4u);
    EXPECT_EQ(cursors[0].hotX, 0); // the arrow points with its tip
    EXPECT_EQ(cursors[0].hotY, 0);
    for (const DataCursor& cursor : cursors) {
        EXPECT_FALSE(cursor.name.empty());
        // The masks are 16 x 16, so a hot spot of 16 or more would lie outside the shape.
        EXPECT_LT(cursor.hotX, 16);
        EXPECT_LT(cursor.hotY, 16);
        int shown = 0;
        for (int row = 0; row < 16; row++) {
            // A row changes nothing on screen when its AND mask is all ones and its XOR mask all
            // zeros. Each other row adds one, so a fully invisible cursor ends at 0.
            shown += cursor.cursorMask[row] != 0 || cursor.screenMask[row] != 0xFFFF;
        }
        EXPECT_GT(shown, 0) << cursor.name;
    }
}

TEST(DataLint, PaletteAndCoverPicture) {
    std::vector<uint8_t> palette = ReadDataFile("palette.dat");
    // 256 colours of three bytes each.
    ASSERT_EQ(palette.size(), 768u);
    // The VGA's colour registers take six bits per component, so 63 is the brightest value.
    EXPECT_TRUE(std::all_of(palette.begin(), palette.end(), [](uint8_t v) { return v <= 63; }));

    std::vector<uint8_t> cover = ReadDataFile("cover.dat");
    // The limit for all offsets below. The file may be longer, but no column may lead past this
    // many bytes.
    const size_t readSize = 22018;
    ASSERT_GE(cover.size(), readSize);
    // Unlike the picture size words, the numbers in this file are stored low byte first: 0x2C 0x01
    // gives 300.
    int width = cover[0] | cover[1] << 8;
    int height = cover[2] | cover[3] << 8;
    // Drawn with its top-left pixel at (70, 40) of the 320 x 200 screen.
    EXPECT_GE(width, 1);
    EXPECT_GE(height, 1);
    // With these offsets the picture can be at most 250 wide and 160 high.
    EXPECT_LE(70 + width, 320);
    EXPECT_LE(40 + height, 200);
    // The header takes 8 bytes and is followed by a four-byte offset for each column; this table
    // must fit before it is read.
    ASSERT_LE(8 + 4 * static_cast<size_t>(width), readSize);
    int pixels = 0;
    for (int c = 0; c < width; c++) {
        size_t at = 8 + 4 * static_cast<size_t>(c);
        // Where the column's first post begins, counted from the start of the file. The last byte
        // is widened before its shift, so a high bit cannot reach the sign of an int.
        size_t post = cover[at] | cover[at + 1] << 8 | cover[at + 2] << 16 |
                      static_cast<size_t>(cover[at + 3]) << 24;
        // Walks the posts of one column until the end mark 255. The position is checked on each
        // turn, so a column without an end mark runs into the limit instead of looping on.
        while (true) {
            ASSERT_LT(post, readSize) << "column " << c;
            if (cover[post] == 255) {
                break;
            }
            int top = cover[post];
            int length = cover[post + 1];
            // Top and length are in pixels of the column, so their sum may reach the height but
            // not pass it.
            EXPECT_LE(top + length, height) << "column " << c;
            pixels += length;
            // A post is its top, its length, a padding byte, the pixels and another padding byte:
            // 10 pixels take 14 bytes.
            post += 4 + static_cast<size_t>(length);
            ASSERT_LE(post, readSize) << "column " << c;
        }
    }
    // Transparent gaps are allowed, but posts must cover more than half the area: a 100 x 80
    // picture needs over 4000 pixels.
    EXPECT_GT(pixels, width * height / 2);
}

// A line type entry of ltypes.dat, as the editor's loader reads it.
struct LineTypeEntry {
    int special;
    // Everything after the number and its blank, with the trigger, repeat and door codes still in
    // front.
    std::string description;
    // Counted from 1; an entry before the first heading gets 0, which the test refuses.
    int category;
};

// Reads the entries in file order, which matters as the test checks places in the list, and
// returns the number of headings through `categories`. Lines that break the format are reported
// and left out.
static std::vector<LineTypeEntry> LoadLineTypes(int& categories) {
    std::vector<LineTypeEntry> entries;
    categories = 0;
    for (const std::string& line : ReadDataLines("ltypes.dat")) {
        if (line.empty()) {
            continue;
        }
        if (line[0] == '[') {
            categories++;
            continue;
        }
        EXPECT_GE(line.size(), 7u) << line;
        EXPECT_TRUE(AllDigits(line.substr(0, 3))) << line;
        EXPECT_EQ(line[3], ' ') << line;
        // The expectations above do not stop the function, so the conditions are repeated to keep
        // std::stoi from throwing on a bad line.
        if (line.size() >= 7 && AllDigits(line.substr(0, 3))) {
            // For "001 DRD" this stores 1 and the text "DRD" with the category reached so far.
            entries.push_back({std::stoi(line.substr(0, 3)), line.substr(4), categories});
        }
    }
    return entries;
}

TEST(DataLint, LineTypesKeepTheirCodesAndCapacities) {
    int categories = 0;
    std::vector<LineTypeEntry> types = LoadLineTypes(categories);
    EXPECT_EQ(categories, 8);
    EXPECT_LE(types.size(), 151u);
    // The first, second and last entries are looked at below.
    ASSERT_GE(types.size(), 3u);
    std::map<int, int> perCategory;
    std::map<int, int> specials;
    for (const LineTypeEntry& type : types) {
        perCategory[type.category]++;
        specials[type.special]++;
        const std::string& d = type.description;
        EXPECT_GE(type.category, 1) << d;
        EXPECT_LE(d.size(), 55u) << d;
        // The picker's width is the tighter of the two limits; a text of 53 characters passes the
        // line above and fails here.
        EXPECT_LE(d.size(), 50u) << d << ": wider than the picker's list";
        // The three code characters are indexed next.
        ASSERT_GE(d.size(), 3u);
        EXPECT_NE(std::string("-WSGDX").find(d[0]), std::string::npos) << d;
        EXPECT_NE(std::string("-1RH").find(d[1]), std::string::npos) << d;
        // Trigger and repeat are both given or both "-"; a text with just one of them fails.
        EXPECT_EQ(d[0] == '-', d[1] == '-') << d;
        // Only manual doors' texts begin with D: code 3 tells them apart.
        EXPECT_EQ(d[0] == 'D', d[2] == 'D') << d;
        bool exit =
            type.special == 11 || type.special == 51 || type.special == 52 || type.special == 124;
        // Works both ways: these four specials must begin with X, and no other may.
        EXPECT_EQ(exit, d[0] == 'X') << d;
    }
    for (auto [category, count] : perCategory) {
        // The limit holds for each category on its own, besides the one for the whole list.
        EXPECT_LE(count, 34) << "category " << category;
        EXPECT_GE(count, 1) << "category " << category;
    }
    // The list begins and ends with special 0, so both places are checked along with their "-"
    // code.
    EXPECT_EQ(types.front().special, 0);
    EXPECT_EQ(types.front().description[0], '-');
    // The tool counts types from 1, so its index 2 is element 1 here. Putting a new entry before
    // it would change what the tool sets.
    EXPECT_EQ(types[1].special, 1); // the door tool's type index 2
    EXPECT_EQ(types[1].description.substr(0, 3), "DRD");
    EXPECT_EQ(types.back().special, 0); // what an unknown special is zeroed to
    EXPECT_EQ(types.back().description[0], '-');
    EXPECT_EQ(specials[97], 1); // the teleporter tool's type
    // Every special of the games, once each (0 twice: none and unknown).
    for (int special = 1; special <= 141; special++) {
        // The games leave 78 and 85 unused. Asking with count keeps the lookup from adding the
        // number to the map.
        if (special == 78 || special == 85) {
            EXPECT_EQ(specials.count(special), 0u) << special;
        } else {
            EXPECT_EQ(specials[special], 1) << "special " << special;
        }
    }
    EXPECT_EQ(specials[0], 2);
}

// Takes each line as two digits, a blank and a description, so "00 Normal" gives 0 and "Normal".
// Entries must have distinct numbers and stay distinct when cut to six characters.
TEST(DataLint, SectorTypesFitThePicker) {
    std::vector<std::pair<int, std::string>> types;
    for (const std::string& line : ReadDataLines("stypes.dat")) {
        if (line.empty()) {
            continue;
        }
        // Stops at a short line, as the columns after it are read without further checks.
        ASSERT_GE(line.size(), 4u) << line;
        ASSERT_TRUE(AllDigits(line.substr(0, 2))) << line;
        EXPECT_EQ(line[2], ' ') << line;
        types.push_back({std::stoi(line.substr(0, 2)), line.substr(3)});
    }
    ASSERT_FALSE(types.empty());
    EXPECT_LE(types.size(), 16u);
    EXPECT_EQ(types[0].first, 0);
    EXPECT_EQ(types[0].second, "Normal");
    std::set<int> specials;
    std::set<std::string> shortNames;
    for (const auto& [special, description] : types) {
        // insert reports false in `second` when the number was there already.
        EXPECT_TRUE(specials.insert(special).second) << special;
        EXPECT_LE(description.size(), 32u) << description;
        // Two descriptions that share their first six characters fall together in this set, which
        // makes it smaller than the list.
        shortNames.insert(description.substr(0, 6));
    }
    // Sixteen numbers, exactly the capacity above; 6 and 15 are not among them.
    EXPECT_EQ(specials, (std::set<int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17}));
    EXPECT_EQ(shortNames.size(), types.size()) << "the panel's six characters repeat";
}

// One texture list as the editor's loader takes it apart.
struct TextureList {
    std::vector<std::string> names; // every entry; " " for a blank row or a group's head
    // Runs parallel to `names`, so both must grow together.
    std::vector<bool> window;       // entry carries the window mark
    int groups = 0;
    // Filled when a group closes and counts its head, so a head with 19 names gives 20.
    std::vector<int> groupRows;        // rows of each group
    // Gets its zero when a group opens, so it has one element for each group even if the group
    // never closes.
    std::vector<int> subGroups;        // sub-groups of each group
    std::vector<std::string> problems; // rules broken, for the messages
};

// Goes through the list line by line as a small state machine: "-" opens a group, "[" starts a
// sub-group in it, other lines are names or blank rows, and "=" closes the group. Broken rules are
// collected as messages and reading goes on, so that the counts stay usable for the test.
static TextureList LoadTextureList(const std::string& file) {
    TextureList list;
    std::string subGroup;
    // True between a group's "-" line and its "=".
    bool open = false;
    // Names are accepted only once the open group has had a sub-group line.
    bool subGroupSeen = false;
    // Index of the entry after the group's head, from which rows are counted.
    int groupFirst = 0;
    // Per group: where each sub-group's label starts and its name's length.
    std::vector<std::pair<int, int>> labels;
    // Judges the labels of one finished group, drawn along columns of 20 rows of 10 pixels with 8
    // pixels per character.
    auto checkLabels = [&]() {
        for (size_t i = 0; i < labels.size(); i++) {
            int place = labels[i].first;
            int column = place / 20;
            int row = place % 20;
            // At row 17 a label starts at pixel 170, so three characters end at 194 and fit, while
            // four would reach 202.
            if (10 * row + 8 * labels[i].second > 199) {
                list.problems.push_back(file + ": a label runs past the column's end at row " +
                                        std::to_string(place));
            }
            // Labels in different columns cannot meet. In the same column a seven-letter name
            // takes 58 pixels with its gap, so the next label must be at least six rows further
            // on.
            if (i + 1 < labels.size() && labels[i + 1].first / 20 == column &&
                10 * (labels[i + 1].first - place) <= 8 * labels[i].second + 2) {
                list.problems.push_back(file + ": sub-group labels overlap at row " +
                                        std::to_string(place));
            }
        }
    };
    for (const std::string& line : ReadDataLines(file)) {
        // The index the next entry will get. Sub-group and "=" lines add no entry and so take no
        // row.
        int n = static_cast<int>(list.names.size());
        if (line.empty() || line == " ") {
            list.names.push_back(" ");
            list.window.push_back(subGroup == "WINDOWS");
        } else if (line[0] == '[') {
            size_t close = line.find(']');
            // The name ends three blanks before the bracket: in "[WINDOWS   ]" the bracket is at
            // 11, and 11 - 4 = 7 characters are taken. A bracket before column 5 leaves no room
            // for a name.
            std::string name =
                close != std::string::npos && close >= 5 ? line.substr(1, close - 4) : "";
            // The order matters: an empty name is caught first, so the later tests run only with a
            // bracket found. A name ending in a blank means there were more than three blanks.
            if (name.empty() || name.back() == ' ' || line.substr(close - 3, 3) != "   ") {
                list.problems.push_back(file + ": bad sub-group line '" + line + "'");
            }
            if (!open) {
                list.problems.push_back(file + ": sub-group outside a group");
            } else {
                list.subGroups.back()++;
                // The group's head is row 0, so a sub-group line directly after it starts its
                // label at row 1.
                labels.push_back({n - groupFirst + 1, static_cast<int>(name.size())});
            }
            subGroup = name;
            subGroupSeen = true;
        } else if (line == "=") {
            if (!open) {
                list.problems.push_back(file + ": '=' outside a group");
            } else {
                // Adding one counts the head, which lies just before `groupFirst`.
                list.groupRows.push_back(n - groupFirst + 1);
            }
            // Has to wait for the end of the group, since the overlap test needs each label's
            // successor. Clearing afterwards keeps labels from reaching into the next group.
            checkLabels();
            labels.clear();
            open = false;
        } else if (line[0] == '-') {
            // The new group is still opened after the message, so its own lines are judged
            // normally.
            if (open) {
                list.problems.push_back(file + ": group '" + line + "' opens inside another");
            }
            // Nothing may follow the ninth character, so the head is a blank row.
            if (line.size() > 9) {
                list.problems.push_back(file + ": group line too long '" + line + "'");
            }
            list.groups++;
            list.subGroups.push_back(0);
            // The head itself is about to be stored at n.
            groupFirst = n + 1;
            open = true;
            // A sub-group does not carry over into the next group.
            subGroupSeen = false;
            list.names.push_back(" ");
            list.window.push_back(false);
        } else {
            if (!open || !subGroupSeen) {
                list.problems.push_back(file + ": '" + line + "' outside a sub-group");
            }
            if (!IsLumpName(line)) {
                list.problems.push_back(file + ": bad texture name '" + line + "'");
            }
            list.names.push_back(line);
            // The mark depends solely on the sub-group the name stands in.
            list.window.push_back(subGroup == "WINDOWS");
        }
    }
    // Closing by "=" is required for the last group too, as its rows and labels are handled there.
    if (open) {
        list.problems.push_back(file + ": the last group is not closed");
    }
    return list;
}

TEST(DataLint, TextureListsKeepTheirGroups) {
    // The see-through textures of both games together. A list need not hold all of them, but those
    // it has must carry the window mark.
    const std::set<std::string> seeThrough = {"MIDGRATE", "MIDBRN1",  "MIDVINE1", "MIDVINE2",
                                              "MIDBARS1", "MIDBARS3", "MIDBRONZ", "MIDSPACE"};
    for (const char* file : {"texts.raw", "texts2.raw"}) {
        TextureList list = LoadTextureList(file);
        // The message is evaluated only on failure, when there is a first problem to show.
        EXPECT_TRUE(list.problems.empty()) << list.problems.front();
        EXPECT_EQ(list.groups, 7) << file;
        EXPECT_LE(list.names.size(), 460u) << file;
        // Makes the indexing below valid; each closed group was also opened, so `subGroups` is
        // then at least as long.
        ASSERT_EQ(list.groupRows.size(), 7u) << file;
        for (int g = 0; g < 7; g++) {
            // 100 rows are five of the 20-row columns.
            EXPECT_LE(list.groupRows[g], 100) << file << " group " << g + 1;
            EXPECT_GE(list.subGroups[g], 1) << file << " group " << g + 1;
            EXPECT_LE(list.subGroups[g], 6) << file << " group " << g + 1;
        }
        std::set<std::string> names;
        int windows = 0;
        for (size_t i = 0; i < list.names.size(); i++) {
            const std::string& name = list.names[i];
            if (name == " ") {
                continue;
            }
            // Unique across the whole list, not just within a group.
            EXPECT_TRUE(names.insert(name).second) << file << ": " << name << " twice";
            // Checked in both directions: a see-through texture outside WINDOWS fails, and so does
            // a solid one inside it.
            EXPECT_EQ(list.window[i], seeThrough.count(name) == 1) << file << ": " << name;
            windows += list.window[i];
        }
        EXPECT_GE(windows, 4) << file;
        // Used by the tools, the checker's fixes and the defaults of KALDO.CFG.
        for (const char* used :
             {"METAL", "BIGDOOR2", "DOOR3", "DOORTRAK", "STARTAN3", "STARTAN2"}) {
            // Each of these must be in both lists, since it is used whichever game is edited.
            EXPECT_EQ(names.count(used), 1u) << file << ": " << used;
        }
    }
}

TEST(DataLint, FlatListsHaveNoEmptyLine) {
    struct Case {
        const char* file;
        // Five columns make 125 and six make 150.
        size_t capacity; // the flat picker's columns of 25
    } cases[] = {{"flats.raw", 125}, {"flats2.raw", 150}};
    for (const Case& c : cases) {
        std::vector<std::string> lines = ReadDataLines(c.file);
        EXPECT_LE(lines.size(), c.capacity) << c.file;
        std::set<std::string> names;
        for (const std::string& line : lines) {
            // Refuses an empty line, and also one with a trailing blank or a lower-case letter.
            EXPECT_TRUE(IsLumpName(line)) << c.file << ": '" << line << "'";
            EXPECT_TRUE(names.insert(line).second) << c.file << ": " << line << " twice";
        }
        for (const char* used : {"FLOOR4_8", "CEIL3_5", "GATE1", "FLAT23", "F_SKY1"}) {
            EXPECT_EQ(names.count(used), 1u) << c.file << ": " << used;
        }
    }
}

// Checks each line's columns while counting entries and categories, then the totals. The order of
// the lines is part of the rules: the first entry, the first five headings and the place of
// obstacles are all fixed.
TEST(DataLint, ThingListsKeepTheirColumnsAndCategories) {
    struct Case {
        const char* file;
        // Things that must be in the list; 88 is asked of Doom II's list alone.
        std::vector<int> required;
    } cases[] = {{"things.raw", {1, 11, 14, 7, 16}}, {"things2.raw", {1, 11, 14, 7, 16, 88}}};
    const char* categoryNames[] = {"[Main]", "[Monsters]", "[Weapons]", "[Bonuses]", "[Scenery]"};
    for (const Case& c : cases) {
        std::vector<std::string> lines = ReadDataLines(c.file);
        int category = 0;
        int entries = 0;
        std::map<int, int> perCategory;
        std::set<int> numbers;
        for (const std::string& line : lines) {
            ASSERT_FALSE(line.empty()) << c.file;
            EXPECT_NE(line[0], ' ') << c.file << ": a line beginning with a blank";
            if (line[0] == '[') {
                // Five headings have fixed names and places. The sixth, which the count after the
                // loop demands, may have any name.
                if (category < 5) {
                    EXPECT_EQ(line, categoryNames[category]) << c.file;
                }
                category++;
                continue;
            }
            // Counted before the checks below, so the first entry is number 1.
            entries++;
            perCategory[category]++;
            // Columns up to 16 are read next, and the name must not be empty when its first
            // character is looked at.
            ASSERT_GE(line.size(), 18u) << c.file << ": " << line;
            EXPECT_TRUE(AllDigits(line.substr(0, 4))) << line;
            EXPECT_EQ(line[4], ' ') << line;
            EXPECT_TRUE(AllDigits(line.substr(5, 3))) << line;
            EXPECT_EQ(line[8], ' ') << line;
            std::string sprite = line.substr(9, 6);
            // Without a picture the column is a "-" filled up with blanks; otherwise all six
            // characters must be valid in a lump name.
            EXPECT_TRUE(sprite == "-     " || IsLumpName(sprite)) << line;
            EXPECT_EQ(line[15], ' ') << line;
            std::string name = line.substr(16);
            EXPECT_LE(name.size(), 45u) << line;
            // The thing picker's two columns show about 22 characters.
            EXPECT_LE(name.size() - (name[0] == '-'), 22u) << line;
            if (name[0] == '-') {
                // Obstacles may start with the 51st entry, and by the next line not before the
                // fifth category.
                EXPECT_GT(entries, 50) << c.file << ": obstacle among the first 50: " << line;
                EXPECT_GE(category, 5) << line;
            }
            if (entries == 1) {
                EXPECT_EQ(line.substr(0, 4), "0001") << c.file;
            }
            EXPECT_TRUE(numbers.insert(std::stoi(line.substr(0, 4))).second) << line;
        }
        EXPECT_EQ(category, 6) << c.file;
        EXPECT_LE(entries, 130) << c.file;
        for (auto [index, count] : perCategory) {
            // Index 0 would mean entries before the first heading.
            EXPECT_GE(index, 1) << c.file;
            EXPECT_LE(count, 32) << c.file << " category " << index;
            EXPECT_GE(count, 1) << c.file << " category " << index;
        }
        for (int number : c.required) {
            EXPECT_EQ(numbers.count(number), 1u) << c.file << ": thing " << number;
        }
    }
}

// Takes the configuration apart into sections of keys and values, then compares the defaults,
// looks for the colour keys and checks that the default textures and flats are in both games'
// lists.
TEST(DataLint, ConfigSetsEveryKey) {
    // Keys before the first heading go under the empty section name.
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::string section;
    for (const std::string& line : ReadDataLines("KALDO.CFG")) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            // For "[LINE]" the bracket is at 5, and 4 characters from position 1 give "LINE".
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        size_t equals = line.find('=');
        // Both checks stop the test, as the cuts below rely on "=" and the closing ";".
        ASSERT_NE(equals, std::string::npos) << line;
        ASSERT_EQ(line.back(), ';') << line;
        std::string key = line.substr(0, equals);
        // The value lies between "=" and ";": in "GRIDSIZE=64;" the "=" is at 8 of 12 characters,
        // so two are taken from position 9. insert refuses a key its section already has, while
        // other sections may use the same key.
        EXPECT_TRUE(sections[section]
                        .insert({key, line.substr(equals + 1, line.size() - equals - 2)})
                        .second)
            << "twice: " << line;
    }
    std::map<std::string, std::string> global = sections[""];
    std::map<std::string, std::string> expected = {{"GRID", "ON"},
                                                   {"SNAP", "ON"},
                                                   {"GRIDSIZE", "64"},
                                                   {"SNAPSIZE", "8"},
                                                   {"WALLTEXTURE", "STARTAN3"},
                                                   {"WALLABOVETEXTURE", "STARTAN2"},
                                                   {"WALLBELOWTEXTURE", "STARTAN2"},
                                                   {"FLOORTEXTURE", "FLOOR4_8"},
                                                   {"CEILINGTEXTURE", "CEIL3_5"},
                                                   {"FLOORHEIGHT", "0"},
                                                   {"CEILINGHEIGHT", "128"},
                                                   {"BRIGHTNESS", "160"},
                                                   {"SHOWMARKS", "ON"},
                                                   {"SHOWPLACES", "ON"},
                                                   {"RUNSKILL", "3"},
                                                   {"ZOOMRATIOTOP", "5"},
                                                   {"ZOOMRATIOBOT", "4"},
                                                   {"POLYPOINTS", "8"}};
    for (const auto& [key, value] : expected) {
        // A missing key reads as an empty text here and so differs from the expected value.
        EXPECT_EQ(global[key], value) << key;
    }
    // These must be set, but their values are left open.
    for (const char* key : {"GRIDPOINTS", "ORIGINLINEPOINTS", "ORIGIN", "BORDER"}) {
        EXPECT_EQ(global.count(key), 1u) << key;
    }
    // The keys differ by section: SECTOR has no NORMAL but needs both LINES and POINTS.
    std::map<std::string, std::vector<std::string>> colourKeys = {
        {"VERTEX", {"NORMAL", "SELECTED", "OUTLINE", "LINES"}},
        {"LINE", {"NORMAL", "SELECTED", "OUTLINE", "POINTS"}},
        {"SECTOR", {"SELECTED", "OUTLINE", "LINES", "POINTS"}},
        {"THING", {"NORMAL", "SELECTED", "OUTLINE", "LINES"}}};
    for (const auto& [name, keys] : colourKeys) {
        for (const std::string& key : keys) {
            // A missing section is created empty by the lookup, so each of its keys is then
            // reported.
            EXPECT_EQ(sections[name].count(key), 1u) << name << " " << key;
        }
    }
    // The new walls' textures and sectors' flats are in both games' lists.
    for (const char* file : {"texts.raw", "texts2.raw"}) {
        std::vector<std::string> lines = ReadDataLines(file);
        for (const char* key : {"WALLTEXTURE", "WALLABOVETEXTURE", "WALLBELOWTEXTURE"}) {
            // Compares whole lines, so a default must be spelled exactly as in the list.
            EXPECT_NE(std::find(lines.begin(), lines.end(), global[key]), lines.end())
                << file << " " << key;
        }
    }
    // The same for flats; a default missing from one game's list fails under that file's name.
    for (const char* file : {"flats.raw", "flats2.raw"}) {
        std::vector<std::string> lines = ReadDataLines(file);
        for (const char* key : {"FLOORTEXTURE", "CEILINGTEXTURE"}) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), global[key]), lines.end())
                << file << " " << key;
        }
    }
}
