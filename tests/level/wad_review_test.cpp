// Review of the WAD reader and writer: odd directories, indexes at the edges
// of their ranges, shared and same-sector sides, things of unknown numbers,
// big lumps, names with bytes after their NUL, and saves that reload the
// same bytes.
#include "editor/level_files.h"
#include "tests/level/wad_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>

#include "level/editor_pictures.h"
#include "level/map_queries.h"
#include "platform/mouse.h"
#include "tests/level/test_level.h"
#include "ui/layout_state.h"

// The room of RoomLevel with its THINGS lump holding n things.
static std::vector<TestLump> RoomWithThings(const std::string& marker, int n) {
    std::vector<TestLump> lumps = RoomLevel(marker);
    WadBytes things;
    for (int i = 0; i < n; i++) {
        things.Word(16 + i).Word(16).Word(0).Word(1).Word(7);
    }
    lumps[1].data = things.bytes;
    return lumps;
}

static const char* const LevelLumpNames[5] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES",
                                              "SECTORS"};

// The lumps of a level in BuildWad order (marker first) by name.
static std::map<std::string, std::string> LumpsByName(const std::vector<TestLump>& lumps) {
    std::map<std::string, std::string> byName;
    for (const TestLump& lump : lumps) {
        byName[TrimNameAtNul(lump.name)] = lump.data;
    }
    return byName;
}

// Directories a mapper's tools leave behind: which level loads and with what.
TEST_F(WadTest, OddDirectories) {
    std::vector<TestLump> between = RoomLevel("E1M1");
    between.insert(between.begin() + 2, {"FOO", "xyz"});
    between.insert(between.begin() + 4, {"TEXTURE1", "t"});
    between.insert(between.begin() + 6, {"SEGS", ""});
    std::vector<TestLump> twiceThings = RoomWithThings("E1M1", 3);
    twiceThings.insert(twiceThings.begin() + 2,
                       {"THINGS", WadBytes().Word(5).Word(5).Word(0).Word(1).Word(7).bytes});
    std::vector<TestLump> foreignMarker = RoomLevel("E1M1");
    foreignMarker.insert(foreignMarker.begin() + 2, {"MAP01", ""});
    std::vector<TestLump> noLines = RoomLevel("E1M1");
    noLines.erase(noLines.begin() + 2);
    std::vector<TestLump> paddedNames = RoomLevel(std::string("E1M1\0ZZZ", 8));
    for (TestLump& lump : paddedNames) {
        if (lump.name == "THINGS") {
            lump.name = std::string("THINGS\0Q", 8);
        }
    }
    struct Case {
        const char* what;
        std::vector<TestLump> lumps;
        std::string wanted;
        int things; // -1: refused
        int lines;
        int sides;
        uint8_t mapsInFile;
    } cases[] = {
        {"levels out of order", Joined(RoomWithThings("E1M3", 3), RoomWithThings("E1M1", 1)),
         "E1M1", 1, 4, 4, 2},
        {"the first of levels out of order",
         Joined(RoomWithThings("E1M3", 3), RoomWithThings("E1M1", 1)), "E1M3", 3, 4, 4, 2},
        {"other lumps between the level's", between, "E1M1", 2, 4, 4, 1},
        {"a later lump of a kind replaces the earlier", twiceThings, "E1M1", 1, 4, 4, 1},
        {"a marker of the other game ends the search", foreignMarker, "E1M1", 2, 0, 0, 1},
        {"a level without LINEDEFS", noLines, "E1M1", 2, 0, 4, 1},
        {"the marker is the last entry", Joined(RoomLevel("E1M2"), {{"E1M1", ""}}), "E1M1", 0, 0, 0,
         2},
        {"the same level twice: the later",
         Joined(RoomWithThings("E1M1", 3), RoomWithThings("E1M1", 1)), "E1M1", 1, 4, 4, 2},
        {"the same level twice, picked",
         Joined(RoomWithThings("E1M1", 3), RoomWithThings("E1M1", 1)), "E0M0", 1, 4, 4, 2},
        {"names with bytes after their NUL", paddedNames, "E1M1", 2, 4, 4, 1},
        {"a marker in lower case is no level", RoomLevel("e1m1"), "E1M1", -1, 0, 0, 0},
        {"no directory at all", {}, "E1M1", -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FreeLevel();
        ResetLevel();
        bool loaded = LoadBuilt(c.lumps, c.wanted);
        EXPECT_EQ(loaded, c.things >= 0) << c.what;
        EXPECT_EQ(MapsInFile, c.mapsInFile) << c.what;
        if (!loaded) {
            EXPECT_EQ(WadReaderMessage, "That is not a valid Doom map file!") << c.what;
            EXPECT_TRUE(LevelEmpty()) << c.what;
            continue;
        }
        EXPECT_EQ(CurrentLevelName, c.wanted == "E0M0" ? "E1M1" : c.wanted) << c.what;
        EXPECT_EQ(LevelData.ThingCount, c.things) << c.what;
        EXPECT_EQ(LevelData.LineDefCount, c.lines) << c.what;
        EXPECT_EQ(LevelData.SideDefCount, c.sides) << c.what;
        EXPECT_EQ(WadReaderMessage, "") << c.what;
    }
}

// The identification is not looked at; the directory may come before the
// lumps, and a lump may end exactly at the end of the file.
TEST_F(WadTest, IwadAndDirectoryFirst) {
    for (const char* kind : {"IWAD", "PWAD", "ZZZZ"}) {
        FreeLevel();
        ResetLevel();
        HostWrite("KIND.WAD", BuildWad(RoomLevel("E1M1"), kind));
        ASSERT_TRUE(LoadLevel("C:\\KIND.WAD", "E1M1")) << kind;
        EXPECT_EQ(LevelData.LineDefCount, 4) << kind;
    }
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    int32_t data = int32_t(12 + 16 * lumps.size());
    WadBytes file;
    file.bytes = "PWAD";
    file.Long(int32_t(lumps.size())).Long(12);
    std::string payload;
    for (const TestLump& lump : lumps) {
        file.Long(data + int32_t(payload.size())).Long(int32_t(lump.data.size())).Name(lump.name);
        payload += lump.data;
    }
    FreeLevel();
    ResetLevel();
    HostWrite("FIRST.WAD", file.bytes + payload); // SECTORS is the file's last byte
    ASSERT_TRUE(LoadLevel("C:\\FIRST.WAD", "E1M1"));
    EXPECT_EQ(LevelData.SectorCount, 1);
    EXPECT_EQ(LevelData.SideDefHead->sector, LevelData.SectorHead);
}

// A lump that is not a whole number of records is refused, kind by kind.
TEST_F(WadTest, PartRecordsOfEveryKind) {
    struct Case {
        size_t lump; // place in RoomLevel
        const char* name;
    } cases[] = {{1, "THINGS"}, {2, "LINEDEFS"}, {3, "SIDEDEFS"}, {4, "VERTEXES"}, {5, "SECTORS"}};
    for (const Case& c : cases) {
        FreeLevel();
        ResetLevel();
        std::vector<TestLump> lumps = RoomLevel("E1M1");
        lumps[c.lump].data += '\0';
        EXPECT_FALSE(LoadBuilt(lumps, "E1M1")) << c.name;
        EXPECT_EQ(WadReaderMessage, std::string("The file:|C:\\TEST.WAD|has a ") + c.name +
                                        " lump|that does not hold whole records.");
        EXPECT_TRUE(LevelEmpty()) << c.name;
    }
}

// Vertex, side and sector indexes at the edges of their ranges. The room has
// 4 vertices, 4 sides and here 2 sectors.
TEST_F(WadTest, IndexesAtTheirEdges) {
    enum Field { StartVertex, EndVertex, RightSide, LeftSide, SideSector };
    struct Case {
        Field field;
        int value;
        bool loads;
        int expected; // the file index the reference names; -1 none
    } cases[] = {
        {StartVertex, 0, true, 0},      {StartVertex, 3, true, 3},
        {StartVertex, 4, false, 0},     {StartVertex, 0xFFFF, false, 0},
        {EndVertex, 32767, false, 0},   {EndVertex, -32768, false, 0},
        {RightSide, 0, true, 0},        {RightSide, 3, true, 3},
        {RightSide, 4, true, -1},       {RightSide, 0xFFFF, true, -1},
        {RightSide, 32767, true, -1},   {LeftSide, -2, true, -1},
        {LeftSide, 3, true, 3},         {SideSector, 0, true, 0},
        {SideSector, 1, true, 1},       {SideSector, 2, true, -1},
        {SideSector, 0xFFFF, true, -1}, {SideSector, 32767, true, -1},
    };
    for (const Case& c : cases) {
        FreeLevel();
        ResetLevel();
        std::vector<TestLump> lumps = RoomLevel("E1M1");
        lumps[5].data +=
            WadBytes().Word(8).Word(64).Name("F").Name("C").Word(99).Word(0).Word(0).bytes;
        // The first line's fields: start, end, flags, special, tag, right, left.
        size_t word = c.field == StartVertex ? 0
                      : c.field == EndVertex ? 1
                      : c.field == RightSide ? 5
                                             : 6;
        if (c.field == SideSector) {
            lumps[3].data[28] = char(c.value & 0xFF);
            lumps[3].data[29] = char((c.value >> 8) & 0xFF);
        } else {
            lumps[2].data[2 * word] = char(c.value & 0xFF);
            lumps[2].data[2 * word + 1] = char((c.value >> 8) & 0xFF);
        }
        std::string label = std::to_string(int(c.field)) + " = " + std::to_string(c.value);
        bool loaded = LoadBuilt(lumps, "E1M1");
        ASSERT_EQ(loaded, c.loads) << label;
        if (!loaded) {
            EXPECT_EQ(WadReaderMessage, "The file:|C:\\TEST.WAD|has a line (1) whose vertex|" +
                                            std::to_string(int16_t(c.value)) +
                                            " is not in the file.")
                << label;
            EXPECT_TRUE(LevelEmpty()) << label;
            continue;
        }
        LineDef* line = LevelData.LineDefHead;
        if (c.field == StartVertex) {
            int corners[4][2] = {{0, 0}, {0, 128}, {128, 128}, {128, 0}};
            EXPECT_EQ(line->startVertex->x, corners[c.expected][0]) << label;
            EXPECT_EQ(line->startVertex->y, corners[c.expected][1]) << label;
        } else if (c.field == SideSector) {
            Sector* sector = LevelData.SideDefHead->sector;
            EXPECT_EQ(sector == nullptr ? -1 : sector->number - 1, c.expected) << label;
        } else {
            SideDef* side = c.field == RightSide ? line->rightSide : line->leftSide;
            // Side 3 is then named twice: the first line keeps it, the
            // fourth gets a copy at the list's end.
            int number = side == nullptr ? -1 : side->number - 1;
            EXPECT_EQ(number, c.expected) << label;
            EXPECT_EQ(LevelData.SideDefCount, c.expected == 3 ? 5 : 4) << label;
        }
    }
}

// Record counts at the 16-bit edge: 32767 vertices load, with the last one
// used; 32767 sides and one side named twice would need 32768.
TEST_F(WadTest, CountsAtTheEdge) {
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    WadBytes vertices;
    for (int i = 0; i < 32767; i++) {
        vertices.Word(i % 181).Word(i / 181);
    }
    lumps[4].data = vertices.bytes;
    lumps[2].data[0] = char(0xFE); // line 1 starts at vertex 32766
    lumps[2].data[1] = char(0x7F);
    ASSERT_TRUE(LoadBuilt(lumps, "E1M1"));
    EXPECT_EQ(LevelData.VertexCount, 5); // the room's four and the last
    EXPECT_EQ(LevelData.LineDefHead->startVertex->x, 32766 % 181);
    EXPECT_EQ(LevelData.LineDefHead->startVertex->y, 32766 / 181);

    FreeLevel();
    ResetLevel();
    lumps = RoomLevel("E1M1");
    std::string side = lumps[3].data.substr(0, 30);
    lumps[3].data.clear();
    for (int i = 0; i < 32767; i++) {
        lumps[3].data += side;
    }
    lumps[2].data[12] = 0; // line 1's left side is side 0, its right side too
    lumps[2].data[13] = 0;
    EXPECT_FALSE(LoadBuilt(lumps, "E1M1"));
    EXPECT_EQ(WadReaderMessage,
              "The file:|C:\\TEST.WAD|has more than 32767 sides|once its shared sides are split.");
    EXPECT_TRUE(LevelEmpty());
}

// A two-sided line whose sides face one sector, and a line whose two slots
// name one side: each slot gets its own side, facing the same sector, and the
// save writes them as two sides.
TEST_F(WadTest, SidesFacingOneSector) {
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    WadBytes lines;
    lines.Word(0).Word(1).Word(4).Word(0).Word(0).Word(0).Word(1); // sides 0, 1: one sector
    lines.Word(1).Word(2).Word(4).Word(0).Word(0).Word(2).Word(2); // side 2 in both slots
    lines.Word(2).Word(3).Word(1).Word(0).Word(0).Word(3).Word(-1);
    lines.Word(3).Word(0).Word(1).Word(0).Word(0).Word(3).Word(-1); // side 3 again
    lumps[2].data = lines.bytes;
    ASSERT_TRUE(LoadBuilt(lumps, "E1M1"));
    ASSERT_EQ(LevelData.SideDefCount, 6);
    LineDef* first = LevelData.LineDefHead;
    LineDef* second = first->next;
    EXPECT_NE(first->rightSide, first->leftSide);
    EXPECT_EQ(first->rightSide->sector, first->leftSide->sector);
    EXPECT_NE(second->rightSide, second->leftSide);
    EXPECT_EQ(second->rightSide->sector, LevelData.SectorHead);
    EXPECT_EQ(second->leftSide->sector, LevelData.SectorHead);
    EXPECT_NE(LevelData.LineDefTail->rightSide, second->next->rightSide);
    ASSERT_TRUE(SaveLevelWad("C:\\OUT.WAD", false, 'N'));
    std::map<std::string, std::string> saved = LumpsOf(HostRead("OUT.WAD"));
    ASSERT_EQ(saved["SIDEDEFS"].size(), 6u * 30);
    int16_t expected[4][2] = {{0, 1}, {2, 4}, {3, -1}, {5, -1}};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(WadWordAt(saved["LINEDEFS"], 14 * i + 10), expected[i][0]) << i;
        EXPECT_EQ(WadWordAt(saved["LINEDEFS"], 14 * i + 12), expected[i][1]) << i;
    }
    for (size_t i = 0; i < 6; i++) {
        EXPECT_EQ(WadWordAt(saved["SIDEDEFS"], 30 * i + 28), 0) << i;
    }
}

// Things of numbers no type entry has survive a load and a save unchanged,
// beside a known one, whatever their number.
TEST_F(WadTest, UnknownThingNumbersSurvive) {
    ThingTypeTable[1].number = 1;
    ThingTypeTable[1].name = "Player 1 start";
    ThingTypeCount = 1;
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    WadBytes things;
    int numbers[7] = {1, 2001, 0, -1, 32767, -32768, 2001};
    for (int i = 0; i < 7; i++) {
        things.Word(8 * i).Word(-8 * i).Word(45 * i).Word(numbers[i]).Word(0xFFFF - i);
    }
    lumps[1].data = things.bytes;
    ASSERT_TRUE(LoadBuilt(lumps, "E1M1"));
    ASSERT_EQ(LevelData.ThingCount, 7);
    EXPECT_EQ(LevelData.ThingHead->typeIndex, 1);
    EXPECT_EQ(LevelData.ThingHead->next->typeIndex, LevelData.ThingTail->typeIndex);
    ASSERT_TRUE(SaveLevelWad("C:\\OUT.WAD", false, 'N'));
    EXPECT_EQ(LumpsOf(HostRead("OUT.WAD"))["THINGS"], things.bytes);
    // And again after a second load: the unknown entries are found again.
    FreeLevel();
    ResetLevel();
    ASSERT_TRUE(LoadLevel("C:\\OUT.WAD", "E1M1"));
    ASSERT_TRUE(SaveLevelWad("C:\\OUT2.WAD", false, 'N'));
    EXPECT_EQ(LumpsOf(HostRead("OUT2.WAD"))["THINGS"], things.bytes);
}

// Texture and flat names keep every byte after their NUL, so a level saved
// over the file it was read from holds the same five lumps byte for byte;
// the marker is written with NUL padding whatever the file had after it.
TEST_F(WadTest, SaveOverTheFileItCameFrom) {
    std::vector<TestLump> lumps = RoomLevel(std::string("E1M1\0XY\x7f", 8));
    WadBytes sides, sectors;
    for (int i = 0; i < 4; i++) {
        sides.Word(-i)
            .Word(i * 3)
            .Name(std::string("-\0GARBAG", 8))
            .Name("-")
            .Name(std::string("STAR\0tan", 8))
            .Word(0);
    }
    sectors.Word(-8)
        .Word(200)
        .Name(std::string("flat\0x\1\2", 8))
        .Name("CEIL3_5")
        .Word(255)
        .Word(9)
        .Word(666);
    lumps[3].data = sides.bytes;
    lumps[5].data = sectors.bytes;
    HostWrite("SAME.WAD", BuildWad(lumps));
    ASSERT_TRUE(LoadLevel("C:\\SAME.WAD", "E0M0"));
    EXPECT_EQ(CurrentLevelName, "E1M1");
    ASSERT_TRUE(SaveLevelWad("C:\\SAME.WAD", false, 'N'));
    std::string file = HostRead("SAME.WAD");
    EXPECT_EQ(file.substr(size_t(WadLongAt(file, 8)) + 8, 8), std::string("E1M1\0\0\0\0", 8));
    std::map<std::string, std::string> saved = LumpsOf(file);
    std::map<std::string, std::string> original = LumpsByName(lumps);
    for (const char* name : LevelLumpNames) {
        EXPECT_EQ(saved[name], original[name]) << name;
    }
    // The saved file loads again to the same records.
    FreeLevel();
    ResetLevel();
    ASSERT_TRUE(LoadLevel("C:\\SAME.WAD", "E1M1"));
    EXPECT_EQ(LevelData.LineDefCount, 4);
    EXPECT_EQ(LevelData.SectorHead->tag, 666);
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "SAME.WAD" || name == "KALDO") << name;
    }
}

// A read-only target, whoever runs the test: the save fails and leaves it.
TEST_F(WadTest, SaveOverAReadOnlyFile) {
    BuildTestRoom(0, 0, 64, 64);
    CurrentLevelName = "E1M1";
    HostWrite("RO.WAD", "read-only level");
    chmod((root + "/RO.WAD").c_str(), 0444);
    EXPECT_FALSE(SaveLevelWad("C:\\RO.WAD", false, 'N'));
    EXPECT_EQ(HostRead("RO.WAD"), "read-only level");
    EXPECT_FALSE(HostExists("RO.~~~"));
    chmod((root + "/RO.WAD").c_str(), 0644);
    EXPECT_TRUE(SaveLevelWad("C:\\RO.WAD", false, 'N'));
    EXPECT_EQ(HostRead("RO.WAD").substr(0, 4), "PWAD");
}

// A level past every 64 KB lump: 20000 vertices, 10000 lines and sides, read
// whole and written back byte for byte.
TEST_F(WadTest, LumpsPast64KRoundTrip) {
    std::vector<TestLump> lumps = RoomLevel("E1M1");
    WadBytes vertices, lines, sides;
    for (int i = 0; i < 20000; i++) {
        vertices.Word((i % 200) * 16).Word((i / 200) * 16);
    }
    for (int i = 0; i < 10000; i++) {
        lines.Word(2 * i).Word(2 * i + 1).Word(1).Word(i % 10).Word(i).Word(i).Word(-1);
        sides.Word(i).Word(-i).Name("-").Name("-").Name("STARTAN3").Word(0);
    }
    lumps[2].data = lines.bytes;
    lumps[3].data = sides.bytes;
    lumps[4].data = vertices.bytes;
    ASSERT_TRUE(LoadBuilt(lumps, "E1M1"));
    EXPECT_EQ(LevelData.VertexCount, 20000);
    EXPECT_EQ(LevelData.LineDefCount, 10000);
    EXPECT_EQ(LevelData.LineDefTail->startVertex->number, 19999);
    ASSERT_TRUE(SaveLevelWad("C:\\BIG.WAD", false, 'N'));
    std::map<std::string, std::string> saved = LumpsOf(HostRead("BIG.WAD"));
    std::map<std::string, std::string> original = LumpsByName(lumps);
    for (const char* name : LevelLumpNames) {
        EXPECT_EQ(saved[name], original[name]) << name;
    }
}

// The clean-up's repairs as a save makes them: the file holds only valid
// indexes, sectors after a deleted one are renumbered in the sides, and the
// vertices a merge removed are gone from VERTEXES.
TEST_F(WadTest, SaveAfterTheCleanUpReloads) {
    TestRoom room = BuildTestRoom(0, 0, 128, 128);
    // A sector only a line from a vertex to itself borders, before the room's.
    Sector* lonely = CreateSector(0, 64, TestName8("F"), TestName8("C"), 100, 0, 0);
    Sector* last = CreateSector(0, 64, TestName8("F"), TestName8("C"), 77, 0, 0);
    Vertex* v = CreateVertex(500, 500);
    CreateLineDef(v, v, 1, 1, 0,
                  CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), lonely),
                  nullptr);
    // Two lines from x to a corner and to its twin: after the merge they
    // join the same vertices and the earlier goes.
    Vertex* twin = CreateVertex(128, 128);
    Vertex* x = CreateVertex(300, 300);
    CreateLineDef(x, room.corners[2], 1, 1, 1,
                  CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("A"), last),
                  nullptr);
    CreateLineDef(room.corners[2], twin, 1, 1, 2,
                  CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("B"), last),
                  nullptr);
    CreateLineDef(x, twin, 1, 1, 3,
                  CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("C"), last),
                  nullptr);
    CurrentLevelName = "E1M1";
    ASSERT_TRUE(SaveLevelWad("C:\\CLEAN.WAD", false, 'N'));
    EXPECT_EQ(LevelData.LineDefCount, 5);
    EXPECT_EQ(LevelData.SectorCount, 2);
    EXPECT_EQ(LevelData.VertexCount, 6); // the twin went, v stays unused
    FreeLevel();
    ResetLevel();
    ASSERT_TRUE(LoadLevel("C:\\CLEAN.WAD", "E1M1"));
    EXPECT_EQ(LevelData.VertexCount, 5); // v is used by no line
    ASSERT_EQ(LevelData.LineDefCount, 5);
    LineDef* kept = LevelData.LineDefTail;
    EXPECT_EQ(kept->tag, 3);
    EXPECT_EQ(kept->rightSide->sector->light, 77);
    EXPECT_EQ(kept->endVertex->x, 128);
    EXPECT_EQ(kept->endVertex->y, 128);
    EXPECT_EQ(kept->endVertex, LevelData.LineDefHead->next->endVertex);
    for (SideDef* side = LevelData.SideDefHead; side != nullptr; side = side->next) {
        ASSERT_NE(side->sector, nullptr);
        EXPECT_NE(side->sector->light, 100);
    }
}

// Records the clean-up deletes leave the selections, also when they stand
// first or last in a list and when Selection mirrors a parked list.
TEST_F(WadTest, SelectionsAfterTheCleanUp) {
    for (char mode : {'V', 'L', 'S', 'T', 'N'}) {
        FreeLevel();
        ObjectListInit(Selection);
        ResetLevel();
        TestRoom room = BuildTestRoom(0, 0, 128, 128);
        Vertex* twin = CreateVertex(128, 128);
        LineDef* zero = CreateLineDef(
            room.corners[2], twin, 1, 1, 0,
            CreateSideDef(0, 0, TestName8("-"), TestName8("-"), TestName8("-"), room.sector),
            nullptr);
        ObjectList vertices{}, lines{};
        ObjectListAppend(vertices, twin); // first
        ObjectListAppend(vertices, room.corners[0]);
        ObjectListAppend(lines, room.walls[1]);
        ObjectListAppend(lines, zero); // last
        SavedVertexSelection = vertices;
        SavedLineSelection = lines;
        if (mode == 'V' || mode == 'N') {
            Selection = vertices;
        } else if (mode == 'L') {
            Selection = lines;
        } else if (mode == 'S') {
            ObjectListAppend(SectorSelection, room.sector);
            for (LineDef* wall : room.walls) {
                ObjectListAppend(Selection, wall);
            }
            ObjectListAppend(Selection, zero);
        }
        CurrentLevelName = "E1M1";
        ASSERT_TRUE(SaveLevelWad("C:\\SEL.WAD", false, mode)) << mode;
        for (const ObjectList* list : {&Selection, &SectorSelection, &SavedVertexSelection,
                                       &SavedLineSelection, &SavedThingSelection}) {
            EXPECT_FALSE(ObjectListContains(*list, twin)) << mode;
            EXPECT_FALSE(ObjectListContains(*list, zero)) << mode;
            int reachable = 0;
            for (ObjectListNode* node = list->head; node != nullptr; node = node->next) {
                reachable++;
                EXPECT_EQ(node->next == nullptr, node == list->tail) << mode;
            }
            EXPECT_EQ(reachable, list->count) << mode;
        }
        EXPECT_EQ(SavedVertexSelection.count, 1) << mode;
        EXPECT_EQ(SavedVertexSelection.head->item, room.corners[0]) << mode;
        EXPECT_EQ(SavedLineSelection.count, 1) << mode;
        if (mode == 'V' || mode == 'N') {
            EXPECT_EQ(Selection.head, SavedVertexSelection.head) << mode;
        }
        ClearAllSelections(mode);
    }
}

// The hot spot of the cursor each time a box or the picker waited for input.
static std::vector<int> CursorsWhileWaiting;

static void RecordCursorIdle() {
    CursorsWhileWaiting.push_back(MouseHotSpotX);
    FeedAnswerIdle();
}

// Every box the reader shows, and its level picker, waits with the normal
// cursor, not with the busy one the reading shows.
TEST_F(WadTest, BoxesWaitWithTheNormalCursor) {
    ASSERT_TRUE(MousePresent);
    MouseCursorShapes[1].hotX = 1; // normal
    MouseCursorShapes[2].hotX = 2; // busy
    SetIdleHook(RecordCursorIdle);
    std::vector<TestLump> unknownSpecial = RoomLevel("E1M1");
    unknownSpecial[2].data[6] = char(200); // a special no line type has
    std::vector<TestLump> partRecord = RoomLevel("E1M1");
    partRecord[4].data += '\0';
    struct Case {
        const char* what;
        std::vector<TestLump> lumps;
        std::string wanted;
    } cases[] = {
        {"the picker", Joined(RoomLevel("E1M1"), RoomLevel("E1M2")), "E0M0"},
        {"no level of the game", RoomLevel("MAP01"), "E1M1"},
        {"a damaged level", partRecord, "E1M1"},
        {"a new line type", unknownSpecial, "E1M1"},
    };
    for (const Case& c : cases) {
        FreeLevel();
        ResetLevel();
        CursorsWhileWaiting.clear();
        LoadBuilt(c.lumps, c.wanted);
        ASSERT_FALSE(CursorsWhileWaiting.empty()) << c.what;
        for (int hot : CursorsWhileWaiting) {
            EXPECT_EQ(hot, 1) << c.what;
        }
        EXPECT_EQ(MouseHotSpotX, 1) << c.what; // and the load ends with it
    }
    HostWrite("SHORT.WAD", "PWAD");
    CursorsWhileWaiting.clear();
    LoadLevel("C:\\SHORT.WAD", "E1M1");
    ASSERT_FALSE(CursorsWhileWaiting.empty());
    EXPECT_EQ(CursorsWhileWaiting.back(), 1) << "a file too short";
    MouseCursorShapes[1] = MouseCursorShape{};
    MouseCursorShapes[2] = MouseCursorShape{};
}

// Mouse steps for the level picker, one per wait; ENTER once they run out.
static std::deque<std::function<void()>> PickerMouseSteps;

static void PickerMouseIdle() {
    if (PickerMouseSteps.empty()) {
        FeedAnswerIdle();
        return;
    }
    std::function<void()> step = PickerMouseSteps.front();
    PickerMouseSteps.pop_front();
    step();
}

// The picker by mouse: a click on a present level chooses it, one on an
// absent level or beside the grid does nothing, "Load Level" loads the choice.
TEST_F(WadTest, PickerByMouse) {
    // The "File Load" window as the message window places it.
    std::string text = "     This file contains 3 levels.     ";
    int width = std::max(GlyphTextWidth("File Load"), GlyphTextWidth(text)) + 30;
    int height = 140 + 14 + 45;
    int x1 = (MapAreaRect.x1 + MapAreaRect.x2) / 2 - width / 2;
    int y1 = (MapAreaRect.y1 + MapAreaRect.y2) / 2 - height / 2;
    int y2 = y1 + height;
    int buttonX = (2 * x1 + width) / 2;
    auto click = [](int x, int y) {
        PickerMouseSteps.push_back([x, y] {
            MoveMouseDriverTo(x, y);
            SetMouseDriverButtons(1);
        });
        PickerMouseSteps.push_back([] { SetMouseDriverButtons(0); });
    };
    struct Case {
        std::vector<std::pair<int, int>> clicks; // before the one on "Load Level"
        const char* level;
    } cases[] = {
        {{}, "E1M1"},
        {{{x1 + 20 + 130 + 4, y1 + 55 + 12 + 4}}, "E3M2"},                  // E3M2's cell
        {{{x1 + 20 + 65 + 4, y1 + 55 + 4}}, "E1M1"},                        // E2M1: absent
        {{{x1 + 20 + 4, y1 + 55 + 4 * 12 + 4}, {x1 + 5, y1 + 60}}, "E1M5"}, // then beside
    };
    SetIdleHook(PickerMouseIdle);
    for (const Case& c : cases) {
        FreeLevel();
        ResetLevel();
        PickerMouseSteps.clear();
        for (const auto& point : c.clicks) {
            click(point.first, point.second);
        }
        click(buttonX, y2 - 20);
        ASSERT_TRUE(LoadBuilt(
            Joined(Joined(RoomLevel("E3M2"), RoomLevel("E1M5")), RoomLevel("E1M1")), "E0M0"));
        EXPECT_EQ(CurrentLevelName, c.level);
        EXPECT_TRUE(PickerMouseSteps.empty()) << c.level << ": the picker ended early";
    }
}
