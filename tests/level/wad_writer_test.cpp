// The WAD level writer: the file's layout, and saves that fail.
#include "editor/level_files.h"
#include "tests/level/wad_fixture.h"

#include <sys/stat.h>

#include "level/map_queries.h"
#include "level/settings_files.h"
#include "tests/level/test_level.h"
#include "ui/graph_screen.h"

// The 11 directory entries of a saved file: offset, size, name.
struct SavedEntry {
    int32_t offset;
    int32_t size;
    std::string name;
};

static std::vector<SavedEntry> Directory(const std::string& file) {
    std::vector<SavedEntry> entries;
    int32_t start = WadLongAt(file, 8);
    for (int i = 0; i < WadLongAt(file, 4); i++) {
        size_t at = size_t(start) + 16 * size_t(i);
        entries.push_back({WadLongAt(file, at), WadLongAt(file, at + 4), file.substr(at + 8, 8)});
    }
    return entries;
}

static const char* const SavedNames[11] = {"E2M1",     "THINGS", "LINEDEFS", "SIDEDEFS",
                                           "VERTEXES", "SEGS",   "SSECTORS", "NODES",
                                           "SECTORS",  "REJECT", "BLOCKMAP"};

TEST_F(WadTest, EmptyLevelIs188Bytes) {
    CurrentLevelName = "E2M1";
    ASSERT_TRUE(SaveLevelWad("C:\\EMPTY.WAD", false, 'N'));
    std::string file = HostRead("EMPTY.WAD");
    ASSERT_EQ(file.size(), 188u);
    EXPECT_EQ(file.substr(0, 4), "PWAD");
    EXPECT_EQ(WadLongAt(file, 4), 11);
    EXPECT_EQ(WadLongAt(file, 8), 12);
    std::vector<SavedEntry> entries = Directory(file);
    for (int i = 0; i < 11; i++) {
        EXPECT_EQ(entries[size_t(i)].offset, 12);
        EXPECT_EQ(entries[size_t(i)].size, 0);
        EXPECT_EQ(entries[size_t(i)].name, PadName8(SavedNames[i]));
    }
    EXPECT_EQ(entries[0].name, std::string("E2M1\0\0\0\0", 8));
    EXPECT_FALSE(QuitRequested);
}

TEST_F(WadTest, TwoThingLevelOffsetsAndRecords) {
    CurrentLevelName = "E2M1";
    ThingTypeTable.resize(4);
    ThingTypeTable[3].number = 3001;
    ThingTypeCount = 3;
    LineTypeTable[4].number = 46;
    CreateThing(10, 20, 90, 3, 7);
    CreateThing(-5, 6, 180, 3, 1);
    Vertex* a = CreateVertex(0, 0);
    Vertex* b = CreateVertex(64, -64);
    Sector* sector = CreateSector(8, 128, PadName8("FLOOR4_8"), PadName8("CEIL3_5"), 144, 9, 3);
    SideDef* side = CreateSideDef(1, 2, PadName8("-"), PadName8("LOW"), PadName8("MID"), sector);
    CreateLineDef(a, b, 1, 4, 5, side, nullptr);
    ASSERT_TRUE(SaveLevelWad("C:\\TWO.WAD", false, 'N'));
    std::string file = HostRead("TWO.WAD");
    std::vector<SavedEntry> entries = Directory(file);
    int32_t offsets[11] = {12, 12, 32, 46, 76, 84, 84, 84, 84, 110, 110};
    int32_t sizes[11] = {0, 20, 14, 30, 8, 0, 0, 0, 26, 0, 0};
    for (int i = 0; i < 11; i++) {
        EXPECT_EQ(entries[size_t(i)].offset, offsets[i]) << SavedNames[i];
        EXPECT_EQ(entries[size_t(i)].size, sizes[i]) << SavedNames[i];
    }
    EXPECT_EQ(WadLongAt(file, 8), 110);
    EXPECT_EQ(file.size(), 110u + 176u);
    // THINGS: x, y, angle, the game's number (not the index 3), flags.
    EXPECT_EQ(WadWordAt(file, 12 + 6), 3001);
    EXPECT_EQ(WadWordAt(file, 22), -5);
    // LINEDEFS: vertices, flags, the special of entry 4, tag, sides.
    int16_t line[7] = {0, 1, 1, 46, 5, 0, -1};
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(WadWordAt(file, 32 + 2 * size_t(i)), line[i]) << i;
    }
    EXPECT_EQ(file.substr(46, 30),
              std::string("\1\0\2\0-\0\0\0\0\0\0\0LOW\0\0\0\0\0MID\0\0\0\0\0\0\0", 30));
    EXPECT_EQ(WadWordAt(file, 80), 64);
    EXPECT_EQ(WadWordAt(file, 82), -64);
    int16_t sectorWords[3] = {144, 9, 3};
    EXPECT_EQ(WadWordAt(file, 84), 8);
    EXPECT_EQ(file.substr(88, 16), PadName8("FLOOR4_8") + PadName8("CEIL3_5"));
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(WadWordAt(file, 104 + 2 * size_t(i)), sectorWords[i]);
    }
}

// A side without a sector is dropped by the clean-up; the line keeps its
// other side and is written with -1 where the dropped one was.
TEST_F(WadTest, SectorlessSideDroppedBeforeWriting) {
    TestRoom room = BuildTestRoom(0, 0, 64, 64);
    room.walls[0]->leftSide =
        CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("-"), nullptr);
    ASSERT_TRUE(SaveLevelWad("C:\\ROOM.WAD", false, 'N'));
    EXPECT_EQ(LevelData.SideDefCount, 4);
    EXPECT_EQ(room.walls[0]->leftSide, nullptr);
    std::string file = HostRead("ROOM.WAD");
    std::vector<SavedEntry> entries = Directory(file);
    EXPECT_EQ(entries[3].size, 4 * 30);
    EXPECT_EQ(WadWordAt(file, size_t(entries[2].offset) + 12), -1);
}

// Vertex lists past one 64 KB block are written whole, in order.
TEST_F(WadTest, MoreThan16383Vertices) {
    for (int i = 0; i < 20000; i++) {
        CreateVertex(int16_t(i), int16_t(-i));
    }
    CurrentLevelName = "E1M1";
    ASSERT_TRUE(SaveLevelWad("C:\\MANY.WAD", false, 'N'));
    std::string file = HostRead("MANY.WAD");
    std::vector<SavedEntry> entries = Directory(file);
    ASSERT_EQ(entries[4].size, 80000);
    for (int i : {0, 16382, 16383, 16384, 19999}) {
        EXPECT_EQ(WadWordAt(file, size_t(entries[4].offset) + 4 * size_t(i)), i);
        EXPECT_EQ(WadWordAt(file, size_t(entries[4].offset) + 4 * size_t(i) + 2), -i);
    }
}

TEST_F(WadTest, SavedLevelReadsBackTheSame) {
    TestRoom room = BuildTestRoom(-32, 0, 96, 256);
    room.walls[1]->tag = 7;
    room.walls[2]->typeIndex = 3;
    CreateThing(1, 2, 45, ThingTypeIndex(3004), 12);
    CurrentLevelName = "E3M4";
    ASSERT_TRUE(SaveLevelWad("C:\\BACK.WAD", false, 'N'));
    FreeLevel();
    ResetLevel();
    ASSERT_TRUE(LoadLevel("C:\\BACK.WAD", "E0M0"));
    EXPECT_EQ(CurrentLevelName, "E3M4");
    ASSERT_EQ(LevelData.LineDefCount, 4);
    LineDef* line = LevelData.LineDefHead->next;
    EXPECT_EQ(line->tag, 7);
    EXPECT_EQ(line->next->typeIndex, 3);
    EXPECT_EQ(line->startVertex->x, -32);
    EXPECT_EQ(line->startVertex->y, 256);
    EXPECT_EQ(ThingTypeTable[size_t(LevelData.ThingHead->typeIndex)].number, 3004);
    EXPECT_EQ(LevelData.ThingHead->flags, 12);
}

// A failed save, however it fails, leaves the old file byte for byte and
// no temporary file; a node build then writes no kdquit.bat line.
class FailedSaveTest : public WadTest {
  protected:
    void SetUp() override {
        WadTest::SetUp();
        std::filesystem::create_directories(root + "/MAPS");
        HostWrite("MAPS/OLD.WAD", "the mapper's old level");
        HostWrite("KALDO/kdquit.bat", "");
        BuildTestRoom(0, 0, 64, 64);
        CreateThing(10, 10, 0, ThingTypeIndex(1), 7);
        CurrentLevelName = "E1M1";
        CurrentFileName = "C:\\MAPS\\OLD.WAD";
    }
    void ExpectOldFileKept() {
        EXPECT_EQ(HostRead("MAPS/OLD.WAD"), "the mapper's old level");
        EXPECT_EQ(HostRead("KALDO/kdquit.bat"), "");
        EXPECT_FALSE(QuitRequested);
        for (const auto& entry : std::filesystem::directory_iterator(root + "/MAPS")) {
            EXPECT_EQ(entry.path().filename(), "OLD.WAD");
        }
    }
};

TEST_F(FailedSaveTest, EveryFailingWrite) {
    // Fail the first, second, ... write until a save gets through.
    int writes = 0;
    for (int n = 1;; n++) {
        DosFailWriteAfter(n);
        bool saved = SaveLevelWad("C:\\MAPS\\OLD.WAD", false, 'N');
        DosFailWriteAfter(0);
        if (saved) {
            writes = n - 1;
            break;
        }
        ExpectOldFileKept();
        ASSERT_LT(n, 100);
    }
    // One block write each: the header, THINGS, LINEDEFS, SIDEDEFS,
    // VERTEXES, SECTORS and the directory.
    EXPECT_EQ(writes, 7);
    HostWrite("MAPS/OLD.WAD", "the mapper's old level");
    for (int n = 1; n <= writes; n++) {
        DosFailWriteAfter(n);
        EXPECT_FALSE(SaveLevelWad("C:\\MAPS\\OLD.WAD", true, 'N'));
        DosFailWriteAfter(0);
        ExpectOldFileKept();
    }
    ASSERT_TRUE(SaveLevelWad("C:\\MAPS\\OLD.WAD", true, 'N'));
    EXPECT_NE(HostRead("MAPS/OLD.WAD"), "the mapper's old level");
    EXPECT_EQ(HostRead("KALDO/kdquit.bat"), "buildwad.bat C:\\MAPS\\OLD.WAD C:\\KALDO");
    EXPECT_TRUE(QuitRequested);
}

TEST_F(FailedSaveTest, ReadOnlyOrVanishedDirectory) {
    if (geteuid() == 0) {
        // root writes into read-only folders; the file's own flag still holds.
        chmod((root + "/MAPS/OLD.WAD").c_str(), 0444);
        EXPECT_FALSE(SaveLevelWad("C:\\MAPS\\OLD.WAD", true, 'N'));
        chmod((root + "/MAPS/OLD.WAD").c_str(), 0644);
    } else {
        chmod((root + "/MAPS").c_str(), 0555);
        EXPECT_FALSE(SaveLevelWad("C:\\MAPS\\OLD.WAD", true, 'N'));
        chmod((root + "/MAPS").c_str(), 0755);
    }
    ExpectOldFileKept();
    EXPECT_FALSE(SaveLevelWad("C:\\GONE\\NEW.WAD", true, 'N'));
    EXPECT_FALSE(HostExists("GONE"));
    ExpectOldFileKept();
}

// A target whose name is the temporary file's gets another temporary name,
// so a failing save cannot empty it.
TEST_F(WadTest, TargetNamedLikeTheTemporaryFile) {
    HostWrite("ODD.~~~", "old");
    BuildTestRoom(0, 0, 64, 64);
    DosFailWriteAfter(2);
    EXPECT_FALSE(SaveLevelWad("C:\\ODD.~~~", false, 'N'));
    DosFailWriteAfter(0);
    EXPECT_EQ(HostRead("ODD.~~~"), "old");
    ASSERT_TRUE(SaveLevelWad("C:\\ODD.~~~", false, 'N'));
    EXPECT_EQ(HostRead("ODD.~~~").substr(0, 4), "PWAD");
    EXPECT_FALSE(HostExists("ODD.~01"));
}

// Temporary files an earlier save left behind (the writer's own names, in
// any letter case) go at the next save of the file; other names, and
// read-only files under those names, are never opened: with every name
// taken by such files the save fails and leaves everything as it was.
TEST_F(WadTest, LeftoverTemporaryFilesGoAtTheNextSave) {
    std::filesystem::create_directories(root + "/MAPS");
    HostWrite("MAPS/LEVEL.WAD", "old level");
    HostWrite("MAPS/LEVEL.~~~", "left behind");
    HostWrite("MAPS/level.~01", "left behind too");
    HostWrite("MAPS/LEVEL.~AB", "mine");
    HostWrite("MAPS/LEVEL.~00", "mine too");
    HostWrite("MAPS/OTHER.~~~", "another file's");
    BuildTestRoom(0, 0, 64, 64);
    CurrentLevelName = "E1M1";
    DosFailWriteAfter(3);
    EXPECT_FALSE(SaveLevelWad("C:\\MAPS\\LEVEL.WAD", false, 'N'));
    DosFailWriteAfter(0);
    EXPECT_EQ(HostRead("MAPS/LEVEL.WAD"), "old level");
    EXPECT_FALSE(HostExists("MAPS/LEVEL.~~~"));
    EXPECT_FALSE(HostExists("MAPS/level.~01"));
    EXPECT_FALSE(HostExists("MAPS/LEVEL.~01"));
    ASSERT_TRUE(SaveLevelWad("C:\\MAPS\\LEVEL.WAD", false, 'N'));
    EXPECT_EQ(HostRead("MAPS/LEVEL.WAD").substr(0, 4), "PWAD");
    EXPECT_FALSE(HostExists("MAPS/LEVEL.~~~"));
    EXPECT_EQ(HostRead("MAPS/LEVEL.~AB"), "mine");
    EXPECT_EQ(HostRead("MAPS/LEVEL.~00"), "mine too");
    EXPECT_EQ(HostRead("MAPS/OTHER.~~~"), "another file's");
    for (int attempt = 0; attempt <= 99; attempt++) {
        std::string name = "MAPS/" + ReplacementTempPath("LEVEL.WAD", attempt);
        HostWrite(name, "taken");
        chmod((root + "/" + name).c_str(), 0444);
    }
    std::string before = HostRead("MAPS/LEVEL.WAD");
    EXPECT_FALSE(SaveLevelWad("C:\\MAPS\\LEVEL.WAD", false, 'N'));
    EXPECT_EQ(HostRead("MAPS/LEVEL.WAD"), before);
    EXPECT_EQ(HostRead("MAPS/LEVEL.~99"), "taken");
    EXPECT_EQ(HostRead("MAPS/LEVEL.~~~"), "taken");
}

// A node build whose paths cannot go on the kdquit.bat line (the KALDO path
// comes from KALDO.INI as the user typed it) still saves and keeps the file;
// a box says the nodes cannot be built, and the editor goes on.
TEST_F(WadTest, NodeBuildWithAPathTheLineCannotCarry) {
    HostWrite("KALDO/kdquit.bat", "");
    HostWrite("ROOM.WAD", "old");
    BuildTestRoom(0, 0, 64, 64);
    CurrentLevelName = "E1M1";
    CurrentFileName = "C:\\ROOM.WAD";
    KaldoPath = "C:\\KALDO&DEL";
    ASSERT_TRUE(SaveLevelWad("C:\\ROOM.WAD", true, 'N'));
    EXPECT_EQ(HostRead("ROOM.WAD").substr(0, 4), "PWAD");
    EXPECT_EQ(HostRead("KALDO/kdquit.bat"), "");
    EXPECT_FALSE(QuitRequested);
    EXPECT_NE(WadWriterMessage.find("nodes|cannot be built"), std::string::npos);
    // Without node building there is nothing to say.
    InitWadWriter();
    InitLevelFiles();
    ASSERT_TRUE(SaveLevelWad("C:\\ROOM.WAD", false, 'N'));
    EXPECT_EQ(WadWriterMessage, "");
}

TEST_F(WadTest, NodeBuildLineOnlyOfDosPaths) {
    std::string line;
    EXPECT_TRUE(NodeBuildLine("C:\\MAPS\\MY_MAP~1.WAD", "D:\\KALDO", line));
    EXPECT_EQ(line, "buildwad.bat C:\\MAPS\\MY_MAP~1.WAD D:\\KALDO");
    for (const char* bad :
         {"C:\\A B.WAD", "C:\\A&B.WAD", "C:\\$X.WAD", "C:\\A|B", "", "C:\\A\"B"}) {
        EXPECT_FALSE(NodeBuildLine(bad, "C:\\KALDO", line)) << bad;
        EXPECT_FALSE(NodeBuildLine("C:\\OK.WAD", bad, line)) << bad;
        EXPECT_EQ(line, "");
    }
}

// A node build drops the lines without any sector, with their sides.
TEST_F(WadTest, NodeBuildDropsSectorlessLines) {
    BuildTestRoom(0, 0, 64, 64);
    Vertex* a = CreateVertex(200, 200);
    Vertex* b = CreateVertex(300, 200);
    SideDef* right = CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("-"), nullptr);
    SideDef* left = CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("-"), nullptr);
    CreateLineDef(a, b, 1, 1, 0, right, left);
    CurrentFileName = "C:\\ROOM.WAD";
    ASSERT_TRUE(SaveLevelWad("C:\\ROOM.WAD", true, 'N'));
    EXPECT_EQ(LevelData.LineDefCount, 4);
    EXPECT_EQ(LevelData.SideDefCount, 4);
    EXPECT_TRUE(QuitRequested);
    EXPECT_EQ(HostRead("KALDO/kdquit.bat"), "buildwad.bat C:\\ROOM.WAD C:\\KALDO");
}

// A node build turns round the lines whose only sectored side is the left
// one, as the game needs, and the level on screen then counts as changed.
TEST_F(WadTest, NodeBuildTurnsLeftOnlyLines) {
    TestRoom room = BuildTestRoom(0, 0, 64, 64);
    std::swap(room.walls[1]->rightSide, room.walls[1]->leftSide);
    room.walls[2]->leftSide = room.walls[2]->rightSide;
    room.walls[2]->rightSide =
        CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("-"), nullptr);
    ClearLevelModified();
    CurrentFileName = "C:\\ROOM.WAD";
    ASSERT_TRUE(SaveLevelWad("C:\\ROOM.WAD", true, 'N'));
    EXPECT_TRUE(LevelModified);
    std::string file = HostRead("ROOM.WAD");
    std::vector<SavedEntry> entries = Directory(file);
    ASSERT_EQ(entries[2].size, 4 * 14);
    for (int k = 0; k < 4; k++) {
        size_t record = size_t(entries[2].offset) + 14 * size_t(k);
        EXPECT_NE(WadWordAt(file, record + 10), -1) << "line " << k;
        EXPECT_EQ(WadWordAt(file, record + 12), -1) << "line " << k;
    }
}
