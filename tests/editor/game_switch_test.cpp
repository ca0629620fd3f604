/*
 * Tests switching the editor between Doom and Doom II, with the map, its file name and the copy
 * buffers carried through or reset. The fixture compiles index files for both games into a folder
 * per test and starts each test on a new Doom level. A test then queues dialog keys, calls the
 * switch and reads the results from the global level, type table and file state. Thing types are
 * compared by game number or category, because a type index has meaning only in the table now
 * loaded.
 */
#include "editor/game_switch.h"

#include "editor/edit_modes.h"
#include "editor/file_commands.h"
#include "level/copy_buffers.h"
#include "level/kaldo_config.h"
#include "level/map_queries.h"
#include "map_test_support.h"
#include "platform/dos.h"
#include "setup/game_data_compiler.h"
#include "ui/help_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Indexed by game number, 1 or 2, so slot 0 is only a filler.
const char* const Freedoom[3] = {"", "/usr/share/games/doom/freedoom1.wad",
                                 "/usr/share/games/doom/freedoom2.wad"};

// Both games' index files compiled from the freedoom WADs into a folder of
// the test's own, which is the KALDO path; the level starts in Doom.
class GameSwitchTest : public MapScreenTest {
  protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        // A skip in the base leaves folder empty, which TearDown relies on, as it runs after a
        // skipped SetUp too.
        if (IsSkipped()) {
            return;
        }
        fs::path shipped(KALDO_OUTPUT_DIR);
        for (int game = 1; game <= 2; game++) {
            std::string suffix = game == 1 ? "" : "2";
            if (!fs::exists(Freedoom[game]) ||
                !fs::exists(shipped / ("things" + suffix + ".raw"))) {
                GTEST_SKIP() << "needs " << Freedoom[game] << " and the shipped name lists";
            }
        }
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The remainder is at most 999999, so the name has at most eight characters and fits a DOS
        // folder name.
        std::string dos = "GS" + std::to_string(std::hash<std::string>{}(name) % 1000000);
        // The folder sits beside the shipped data, in the directory the base class mounts as C:,
        // so the host path and the KALDO path name the same place.
        folder = shipped.parent_path() / dos;
        // Remains of an interrupted run must go first, since create_symlink throws when the link
        // already exists.
        fs::remove_all(folder);
        fs::create_directories(folder);
        KaldoPath = "C:\\" + dos;
        for (const char* list : {"texts", "flats", "things", "texts2", "flats2", "things2"}) {
            fs::create_symlink(shipped / (std::string(list) + ".raw"),
                               folder / (std::string(list) + ".raw"));
        }
        fs::create_symlink(shipped / "ltypes.dat", folder / "ltypes.dat");
        // The compile loop below builds these two names from the game number.
        fs::create_symlink(Freedoom[1], folder / "MAIN1.WAD");
        fs::create_symlink(Freedoom[2], folder / "MAIN2.WAD");
        // Flushed before descriptor 1 is redirected, or text already buffered would end up in
        // /dev/null.
        std::fflush(stdout);
        int saved = dup(1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        for (int game = 1; game <= 2; game++) {
            Game = game == 1 ? "1" : "2";
            InitGameDataCompiler();
            CompileWindowsShown = false;
            CompileGameWad(game, KaldoPath + "\\MAIN" + std::to_string(game) + ".WAD");
        }
        // Flushed again while descriptor 1 is still /dev/null, so the buffered compile output does
        // not appear once stdout is restored.
        std::fflush(stdout);
        dup2(saved, 1);
        close(null);
        close(saved);
        InitHelpUnit();
        InitTypeTables();
        LoadLineTypes();
        // The compile loop leaves Game at "2", so it is set back before the data is reloaded.
        Game = "1";
        ReloadGameData();
        FileCommandBox.clear();
        SetUpNewLevel();
    }
    void TearDown() override {
        if (!folder.empty()) {
            fs::remove_all(folder);
        }
        SetEditMode('N');
        ClearAllSelections('N');
        // The mode switch leaves its novice text and help topic behind.
        MapOverlayText.clear();
        MapHint.clear();
        InitHelpUnit();
        // Tests put things in the copy buffers, which are global and would otherwise reach the
        // next test.
        FreeCopyBuffers();
        InitCopyBuffers();
        MapScreenTest::TearDown();
    }
    void Run(const std::string& script, int target) {
        // The keys are queued first because SwitchGame runs its dialogs before it returns.
        StartDialogScript("wait 50\n" + script);
        SwitchGame(target);
        FinishDialogScript();
    }
    // A thing of the current table's type with that game number.
    Thing* AddThing(int16_t number) {
        // Index 0 means the number is not in the current table.
        int index = FindThingTypeIndex(number);
        EXPECT_NE(index, 0) << number;
        return CreateThing(0, 0, 0, int16_t(index), 7);
    }
    static int16_t NumberOf(const Thing* thing) {
        return ThingTypeTable[size_t(thing->typeIndex)].number;
    }
    static uint8_t CategoryOf(const Thing* thing) {
        return ThingTypeTable[size_t(thing->typeIndex)].category;
    }
    fs::path folder;
};

TEST_F(GameSwitchTest, ConvertsDoomToDoom2AndBack) {
    BuildTwoRooms();
    for (Thing* thing = LevelData.ThingHead; thing != nullptr;) {
        // The link is read before the thing it belongs to is deleted.
        Thing* next = thing->next;
        DeleteThing(thing);
        thing = next;
    }
    // Player 1, an imp, a barrel and a blue keycard: both games have them.
    const int16_t shared[4] = {1, 3001, 2035, 5};
    for (int16_t number : shared) {
        AddThing(number);
    }
    SideDef* side = LevelData.SideDefHead;
    // One unknown wall, one "-" for no texture and one unknown flat: the switch replaces the
    // unknown names with defaults and leaves "-" alone.
    side->middleTexture = PadName8("NOSUCHTX");
    side->upperTexture = PadName8("-");
    LevelData.SectorHead->floorFlat = PadName8("NOSUCHFL");
    AppendPtr(CopyBufferThings, new Thing{});
    ClearLevelModified();
    CurrentFileName = KaldoPath + "\\DOOMMAP.WAD";
    CurrentLevelName = "E1M4";
    Run("key ENTER\n", 2);
    EXPECT_EQ(FileCommandBox, "Mode Change");
    EXPECT_EQ(Game, "2");
    EXPECT_NE(FindThingTypeIndex(65), 0) << "the Doom II table is loaded";
    int k = 0;
    for (Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next, k++) {
        // The game number must survive although the type index may differ between tables; things
        // are also numbered from 1 in list order.
        EXPECT_EQ(NumberOf(thing), shared[k]);
        EXPECT_EQ(thing->number, k + 1);
    }
    EXPECT_EQ(side->middleTexture, PadName8(DefaultWall));
    EXPECT_EQ(TrimNameAtNul(side->upperTexture), "-");
    EXPECT_EQ(LevelData.SectorHead->floorFlat, PadName8(NewFloorFlat));
    EXPECT_EQ(PtrListCount(CopyBufferThings), 0u);
    EXPECT_EQ(CurrentFileName, "UNTITLED.WAD");
    EXPECT_EQ(CurrentLevelName, "MAP01");
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(MapsInFile, 1);
    EXPECT_TRUE(MapsPresentDoom2[1]);
    EXPECT_FALSE(MapsPresentDoom[1][4]);
    // A heavy weapon dude (Doom II only) goes back as the first Doom monster.
    Thing* dude = AddThing(65);
    // Read before the switch, while the Doom II table that the index refers to is still loaded.
    uint8_t category = CategoryOf(dude);
    Run("key ENTER\n", 1);
    EXPECT_EQ(Game, "1");
    EXPECT_EQ(FindThingTypeIndex(65), 0) << "the Doom table is loaded";
    EXPECT_EQ(CategoryOf(dude), category);
    int first = 0;
    // Entries run from 1 to ThingTypeCount inclusive, and the loop stops at the first match
    // because first is then no longer 0.
    for (int t = 1; t <= ThingTypeCount && first == 0; t++) {
        first = ThingTypeTable[size_t(t)].category == category ? t : 0;
    }
    EXPECT_EQ(dude->typeIndex, first);
    EXPECT_EQ(NumberOf(LevelData.ThingHead), 1);
    EXPECT_EQ(CurrentLevelName, "E2M1");
}

TEST_F(GameSwitchTest, CategoryWithoutEntryGetsTypeOne) {
    CreateThing(0, 0, 0, 1, 7);
    CreateThing(0, 0, 0, 1, 7);
    // Game numbers neither game has, of a category the table does not hold.
    ConvertMapToGame(1, {-7, -8}, {ThingCategoryCapacity, 0});
    EXPECT_EQ(LevelData.ThingHead->typeIndex, 1);
    // A type unknown to the old game keeps its number as an unknown type.
    EXPECT_EQ(ThingTypeTable[size_t(LevelData.ThingHead->next->typeIndex)].number, -8);
}

TEST_F(GameSwitchTest, RefusedSwitchKeepsEverything) {
    BuildTwoRooms();
    MarkLevelModified();
    // An unchanged count, together with type 65 still missing, shows that the Doom table stayed
    // loaded.
    int things = ThingTypeCount;
    // "> No ", then "Cancel" in the "Warning!" box.
    Run("key ESC\nkey ESC\n", 2);
    EXPECT_EQ(FileCommandBox, "Warning!");
    EXPECT_EQ(Game, "1");
    EXPECT_EQ(ThingTypeCount, things);
    EXPECT_EQ(FindThingTypeIndex(65), 0);
    EXPECT_EQ(LevelData.LineDefCount, 7);
    EXPECT_TRUE(LevelModified);
}

TEST_F(GameSwitchTest, EmptyLevelSwitchesAtOnce) {
    ClearLevelModified();
    // With no map to convert, the copy buffer must still be emptied.
    AppendPtr(CopyBufferThings, new Thing{});
    Run("", 2);
    // SetUp cleared this text, so an empty value means no box was recorded during the switch.
    EXPECT_EQ(FileCommandBox, "");
    EXPECT_EQ(Game, "2");
    EXPECT_NE(FindThingTypeIndex(65), 0);
    EXPECT_EQ(CurrentLevelName, "MAP01");
    EXPECT_EQ(CurrentFileName, "UNTITLED.WAD");
    EXPECT_EQ(PtrListCount(CopyBufferThings), 0u);
    EXPECT_EQ(IwadPath, GameMainWadPath(2));
}

} // namespace
