#include "editor/file_commands.h"

#include "editor/edit_modes.h"
#include "editor/level_files.h"
#include "editor/wad_contents.h"
#include "file_command_support.h"
#include "level/kaldo_config.h"
#include "level/run_state.h"
#include "level/save_cleanup.h"
#include "level/view_file.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "platform/dos.h"
#include "ui/dialog_controls.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Where the file selector's name field stands (centred on the map window).
const std::string SelectorNameField = ScriptClickAt(219 + 60, 152 + 48);

// A PWAD of the given lump names, all empty.
void WriteWadOfLumps(const std::filesystem::path& path, const std::vector<std::string>& names) {
    std::string bytes = "PWAD";
    auto put32 = [&bytes](uint32_t v) {
        for (int k = 0; k < 4; k++) {
            bytes += char((v >> (8 * k)) & 0xFF);
        }
    };
    put32(uint32_t(names.size()));
    put32(12);
    for (const std::string& name : names) {
        put32(12);
        put32(0);
        std::string padded = name;
        padded.resize(8, '\0');
        bytes += padded;
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> LevelLumps(const std::string& marker) {
    return {marker,     "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
            "SSECTORS", "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP"};
}

TEST_F(FileCommandTest, NewLevelAsksOnlyWhenModified) {
    // "Cancel" keeps everything.
    ViewCenterX = 500;
    Run("key ESC\n", [] { EXPECT_FALSE(StartNewLevel()); });
    EXPECT_EQ(FileCommandBox, "Warning!");
    EXPECT_EQ(LevelData.LineDefCount, 7);
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(ViewCenterX, 500);
    // "Lose the arm": an untitled MAP01 at (0, 0), zoom steps -8, grid and snap
    // on, new things of type 1 facing east.
    UseGrid = false;
    NewThingType = 12;
    NewThingFlags = 3;
    NewThingAngle = 45;
    Run("key ENTER\n", [] { EXPECT_TRUE(StartNewLevel()); });
    EXPECT_EQ(LevelData.LineDefCount, 0);
    EXPECT_EQ(LevelData.ThingCount, 0);
    EXPECT_EQ(CurrentFileName, "UNTITLED.WAD");
    EXPECT_EQ(CurrentLevelName, "MAP01");
    EXPECT_EQ(ZoomSteps, -8);
    EXPECT_EQ(ViewCenterX, 0);
    EXPECT_TRUE(UseGrid);
    EXPECT_TRUE(UseSnap);
    EXPECT_EQ(NewThingType, 1);
    EXPECT_EQ(NewThingFlags, 7);
    EXPECT_EQ(NewThingAngle, 0);
    EXPECT_FALSE(LevelModified);
    EXPECT_TRUE(MapsPresentDoom2[1]);
    EXPECT_EQ(MapsInFile, 1);
    EXPECT_EQ(EditMode, 'V');
    // Unmodified: no question at all; Doom starts E2M1.
    FileCommandBox.clear();
    Game = "1";
    Run("", [] { EXPECT_TRUE(StartNewLevel()); });
    EXPECT_EQ(FileCommandBox, "");
    EXPECT_EQ(CurrentLevelName, "E2M1");
    EXPECT_TRUE(MapsPresentDoom[2][1]);
}

TEST_F(FileCommandTest, SaveAsNewNameThenQuickSaveAndReopen) {
    Run(SelectorNameField + "type newmap\nkey ENTER\nkey ENTER\n", [] { SaveAs(); });
    EXPECT_EQ(CurrentFileName, Dos("NEWMAP.WAD"));
    EXPECT_FALSE(LevelModified);
    EXPECT_EQ(MapsInFile, 1);
    EXPECT_TRUE(MapsPresentDoom2[1]);
    ASSERT_TRUE(std::filesystem::exists(folder / "NEWMAP.WAD"));
    // No replace question for a new file.
    EXPECT_NE(FileCommandBox, "Warning!");
    // F2 on the one-level file saves at once: no options, no "Whoa!".
    FileCommandBox.clear();
    LevelData.ThingHead->x = 100;
    MarkLevelModified();
    Run("", [] { QuickSave(); });
    EXPECT_EQ(FileCommandBox, "");
    EXPECT_FALSE(LevelModified);
    // Reading it back gives what was saved.
    SetEditMode('N');
    ClearAllSelections('N');
    FreeLevel();
    ResetLevel();
    ASSERT_TRUE(LoadLevel(Dos("NEWMAP.WAD"), "MAP00"));
    EXPECT_EQ(CurrentLevelName, "MAP01");
    EXPECT_EQ(LevelData.LineDefCount, 7);
    EXPECT_EQ(LevelData.SectorCount, 2);
    EXPECT_EQ(LevelData.ThingCount, 4);
    EXPECT_EQ(LevelData.ThingHead->x, 100);
}

TEST_F(FileCommandTest, SaveAsChecksTheName) {
    // A name ending in UNTITLED.WAD anywhere is refused.
    Run(SelectorNameField + "type untitled\nkey ENTER\nkey ENTER\n", [] { SaveAs(); });
    EXPECT_EQ(FileCommandBox, "Error!");
    EXPECT_FALSE(std::filesystem::exists(folder / "UNTITLED.WAD"));
    EXPECT_EQ(CurrentFileName, "UNTITLED.WAD");
    EXPECT_TRUE(LevelModified);
    // Cancelled in Save Options: nothing written, still modified.
    Run(SelectorNameField + "type other\nkey ENTER\nkey ESC\n", [] { SaveAs(); });
    EXPECT_FALSE(std::filesystem::exists(folder / "OTHER.WAD"));
    EXPECT_EQ(CurrentFileName, "UNTITLED.WAD");
    EXPECT_TRUE(LevelModified);
    // An existing file: "Cancel" to the replace question keeps it.
    std::ofstream(folder / "OLD.WAD") << "keep me";
    Run(SelectorNameField + "type old\nkey ENTER\nkey ESC\n", [] { SaveAs(); });
    EXPECT_EQ(FileCommandBox, "Warning!");
    EXPECT_EQ(ReadHostFile(folder / "OLD.WAD"), "keep me");
}

TEST_F(FileCommandTest, FailedSavesKeepFileNameAndModifiedMark) {
    Run(SelectorNameField + "type first\nkey ENTER\nkey ENTER\n", [] { SaveAs(); });
    ASSERT_EQ(CurrentFileName, Dos("FIRST.WAD"));
    std::string saved = ReadHostFile(folder / "FIRST.WAD");
    LevelData.ThingHead->x = 96;
    MarkLevelModified();
    // The disk fills: F2 reports it, the file stays byte for byte.
    DosFailWriteAfter(2);
    Run("key ENTER\n", [] { QuickSave(); });
    EXPECT_EQ(FileCommandBox, "Error Saving File!");
    EXPECT_EQ(ReadHostFile(folder / "FIRST.WAD"), saved);
    EXPECT_TRUE(LevelModified);
    // Save As onto a new name that fails keeps the old name, writes no file.
    DosFailWriteAfter(1);
    FileCommandBox.clear();
    Run(SelectorNameField + "type second\nkey ENTER\nkey ENTER\nkey ENTER\n", [] { SaveAs(); });
    EXPECT_EQ(FileCommandBox, "Error Saving File!");
    EXPECT_EQ(CurrentFileName, Dos("FIRST.WAD"));
    EXPECT_FALSE(std::filesystem::exists(folder / "SECOND.WAD"));
    EXPECT_TRUE(LevelModified);
    // A node-build save that fails hands nothing over.
    std::ofstream(folder / "kdquit.bat") << "";
    DosFailWriteAfter(1);
    EXPECT_FALSE(SaveLevelWad(CurrentFileName, true, EditMode));
    EXPECT_FALSE(QuitRequested);
    EXPECT_EQ(ReadHostFile(folder / "kdquit.bat"), "");
}

TEST_F(FileCommandTest, SaveOverAWadOfSeveralLumpsAsksFirst) {
    // The file holds MAP01 of this game, E1M1 of the other and a lump of its own.
    std::vector<std::string> lumps = LevelLumps("MAP01");
    std::vector<std::string> doom = LevelLumps("E1M1");
    lumps.insert(lumps.end(), doom.begin(), doom.end());
    lumps.push_back("DEHACKED");
    WriteWadOfLumps(folder / "MIXED.WAD", lumps);
    std::string before = ReadHostFile(folder / "MIXED.WAD");
    CurrentFileName = Dos("MIXED.WAD");
    MapsInFile = 1;
    WadContents contents = ReadWadContents(CurrentFileName);
    ASSERT_TRUE(contents.readable);
    EXPECT_EQ(contents.levels, (std::vector<std::string>{"MAP01", "E1M1"}));
    EXPECT_EQ(contents.otherLumps, (std::vector<std::string>{"DEHACKED"}));
    std::string text = LostContentText(contents);
    EXPECT_NE(text.find("E1M1"), std::string::npos) << text;
    EXPECT_NE(text.find("DEHACKED"), std::string::npos) << text;
    // F2: the question; "Cancel" leaves the file as it was.
    Run("key ESC\n", [] { QuickSave(); });
    EXPECT_EQ(FileCommandBox, "Warning!");
    EXPECT_EQ(ReadHostFile(folder / "MIXED.WAD"), before);
    EXPECT_TRUE(LevelModified);
    // Save: options, then the question; "Replace" writes the one level.
    Run("key ENTER\nkey ENTER\n", [] { Save(); });
    EXPECT_NE(ReadHostFile(folder / "MIXED.WAD"), before);
    EXPECT_FALSE(LevelModified);
    EXPECT_EQ(ReadWadContents(CurrentFileName).levels, (std::vector<std::string>{"MAP01"}));
    // A file of one level and its lumps is replaced without a question.
    FileCommandBox.clear();
    MarkLevelModified();
    Run("", [] { QuickSave(); });
    EXPECT_EQ(FileCommandBox, "");
    EXPECT_FALSE(LevelModified);
}

TEST_F(FileCommandTest, LostContentTexts) {
    EXPECT_EQ(LostContentText({true, {"MAP01"}, {}}), "");
    EXPECT_EQ(LostContentText({true, {}, {}}), "");
    EXPECT_NE(LostContentText({true, {"MAP01", "MAP02"}, {}}), "");
    EXPECT_NE(LostContentText({true, {"MAP01"}, {"GL_MAP01"}}), "");
    EXPECT_NE(LostContentText({false, {}, {}}), "");
    // Not a WAD at all, and a directory past the file's end, count as unreadable.
    std::ofstream(folder / "TEXT.WAD") << "hello there, not a wad";
    EXPECT_FALSE(ReadWadContents(Dos("TEXT.WAD")).readable);
    std::ofstream(folder / "CUT.WAD", std::ios::binary)
        << std::string("PWAD\x05\x00\x00\x00\x0C\x00\x00\x00", 12);
    EXPECT_FALSE(ReadWadContents(Dos("CUT.WAD")).readable);
}

TEST_F(FileCommandTest, SeveralLevelsWarnWhoaThenSaveAs) {
    CurrentFileName = Dos("EPISODE.WAD");
    std::vector<std::string> lumps = LevelLumps("MAP01");
    std::vector<std::string> second = LevelLumps("MAP02");
    lumps.insert(lumps.end(), second.begin(), second.end());
    WriteWadOfLumps(folder / "EPISODE.WAD", lumps);
    MapsInFile = 2;
    Run("key ESC\n", [] { Save(); });
    EXPECT_EQ(FileCommandBox, "Whoa!");
    EXPECT_TRUE(LevelModified);
    // "Save As" goes on to the selector; a new name saves there.
    Run("key ENTER\n" + SelectorNameField + "key BACKSPACE\ntype single\nkey ENTER\nkey ENTER\n",
        [] { QuickSave(); });
    EXPECT_EQ(CurrentFileName, Dos("SINGLE.WAD"));
    EXPECT_EQ(MapsInFile, 1);
    EXPECT_FALSE(LevelModified);
    EXPECT_EQ(ReadWadContents(Dos("EPISODE.WAD")).levels.size(), 2u);
}

TEST_F(FileCommandTest, SaveOptionsLevelField) {
    struct Case {
        const char* game;
        const char* start;
        const char* typed;
        const char* result;
    } cases[] = {
        {"2", "MAP01", "7", "MAP07"}, {"2", "MAP01", "32", "MAP32"}, {"2", "MAP05", "33", "MAP05"},
        {"2", "MAP05", "0", "MAP05"}, {"1", "E2M1", "4", "E2M4"},    {"1", "E2M3", "0", "E2M3"},
        {"1", "E3M3", "x", "E3M3"},
    };
    for (const Case& c : cases) {
        Game = c.game;
        CurrentLevelName = c.start;
        bool nodes = true;
        uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool doom = Game == "1";
        RequestBackgroundSave();
        DrawMessageWindow("Save Options",
                          doom ? "Episode/Level     Build Nodes" : "  Level           Build Nodes",
                          70, false, x1, y1, x2, y2);
        RestoreBackground();
        int fieldX = x1 + 25 + (doom ? 32 : 10) + 8;
        int fieldY = y1 + 55 - 4 + 8;
        std::string script = ScriptClickAt(fieldX, fieldY) + "type " + c.typed + "\nkey ENTER\n";
        // Build Nodes "No", then " OK " by ENTER.
        script += ScriptClickAt(x1 + 150 + 4, y1 + 55 + 4) + "key ENTER\n";
        Run(script, [&nodes] { EXPECT_TRUE(AskSaveOptions(nodes)); });
        EXPECT_EQ(CurrentLevelName, c.result) << c.game << " " << c.typed;
        EXPECT_FALSE(nodes);
    }
    // ESC changes nothing.
    Game = "1";
    CurrentLevelName = "E1M1";
    bool nodes = true;
    Run("key ESC\n", [&nodes] { EXPECT_FALSE(AskSaveOptions(nodes)); });
    EXPECT_EQ(CurrentLevelName, "E1M1");
    EXPECT_TRUE(nodes);
}

// The level field of Save Options as it stands while the dialog waits.
Rect SaveOptionsField;
std::vector<int> FieldPixelsSeen;

std::vector<int> FieldPixels() {
    std::vector<int> pixels;
    for (int y = SaveOptionsField.y1; y <= SaveOptionsField.y2; y++) {
        for (int x = SaveOptionsField.x1; x <= SaveOptionsField.x2; x++) {
            pixels.push_back(GraphGetPixel(x, y));
        }
    }
    return pixels;
}

void RecordFieldPixels() {
    if (FieldPixelsSeen.empty()) {
        FieldPixelsSeen = FieldPixels();
    }
}

TEST_F(FileCommandTest, SaveOptionsShowsTheLevelAsNamed) {
    struct Case {
        const char* game;
        const char* level;
        const char* shown;
        const char* notShown;
    } cases[] = {
        {"2", "MAP07", "07", "7"},
        {"2", "MAP12", "12", "1"},
        {"1", "E3M4", "4", "34"},
    };
    for (const Case& c : cases) {
        Game = c.game;
        CurrentLevelName = c.level;
        bool doom = Game == "1";
        uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        RequestBackgroundSave();
        DrawMessageWindow("Save Options",
                          doom ? "Episode/Level     Build Nodes" : "  Level           Build Nodes",
                          70, false, x1, y1, x2, y2);
        PanelControl field;
        InitTextControl(field, int16_t(x1 + 25 + (doom ? 32 : 10)), int16_t(y1 + 55 - 4),
                        uint8_t(doom ? 2 : 3), NumberControlKind);
        SaveOptionsField = field.Bounds;
        SetGraphTextStyle(DefaultFont, 1);
        DrawTextBox(field.Bounds, c.shown);
        std::vector<int> wanted = FieldPixels();
        DrawTextBox(field.Bounds, c.notShown);
        std::vector<int> other = FieldPixels();
        RestoreBackground();
        ASSERT_NE(wanted, other);
        FieldPixelsSeen.clear();
        SetIdleHook(RecordFieldPixels);
        bool nodes = false;
        Run("key ESC\n", [&nodes] { EXPECT_FALSE(AskSaveOptions(nodes)); });
        ResetIdleHook();
        EXPECT_EQ(FieldPixelsSeen, wanted) << c.level << " should show " << c.shown;
        EXPECT_EQ(CurrentLevelName, c.level);
    }
}

TEST_F(FileCommandTest, RunOptionsMonstersFlipStaysWhenCancelled) {
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    RequestBackgroundSave();
    DrawMessageWindow("Run WAD Options", "Run WAD on which skill level?", 117, false, x1, y1, x2,
                      y2);
    RestoreBackground();
    int left = x1 + 30;
    int top = y1 + 55;
    RunSkill = 3;
    NoMonsters = false;
    // The check box, then Cancel by ESC: the flip stays, the skill does not change.
    Run(ScriptClickAt(left + 4, top + 61 + 4) + ScriptClickAt(left + 4, top + 44 + 4) + "key ESC\n",
        [] { EXPECT_FALSE(AskRunOptions()); });
    EXPECT_TRUE(NoMonsters);
    EXPECT_EQ(RunSkill, 3);
    // Skill 4 and ENTER.
    Run(ScriptClickAt(left + 4, top + 33 + 4) + "key ENTER\n",
        [] { EXPECT_TRUE(AskRunOptions()); });
    EXPECT_EQ(RunSkill, 4);
    EXPECT_TRUE(NoMonsters);
}

TEST_F(FileCommandTest, OpenMapAndReload) {
    // One level: the box says so.
    CurrentFileName = Dos("ONE.WAD");
    MapsInFile = 1;
    Run("key ENTER\n", [] { OpenMap(); });
    EXPECT_EQ(FileCommandBox, " Open Map ");
    // A saved file of MAP03 and MAP05: F4 takes the next present level with SPACE.
    ClearLevelModified();
    CurrentLevelName = "MAP03";
    ASSERT_TRUE(SaveLevelWad(Dos("PAIR.WAD"), false, EditMode));
    CurrentLevelName = "MAP05";
    LevelData.ThingHead->x = 40;
    ASSERT_TRUE(SaveLevelWad(Dos("SECOND.WAD"), false, EditMode));
    // Join the two files' directories into one WAD of two levels.
    std::string a = ReadHostFile(folder / "PAIR.WAD");
    std::string b = ReadHostFile(folder / "SECOND.WAD");
    ASSERT_EQ(a.size(), b.size());
    CurrentFileName = Dos("PAIR.WAD");
    MapsInFile = 2;
    ClearMapPresence();
    MapsPresentDoom2[3] = true;
    MapsPresentDoom2[5] = true;
    // Build PAIR.WAD by hand: the data of both, two directories.
    {
        auto get32 = [](const std::string& s, size_t at) {
            return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
                   uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
        };
        uint32_t dirA = get32(a, 8);
        uint32_t dirB = get32(b, 8);
        std::string data = a.substr(12, dirA - 12) + b.substr(12, dirB - 12);
        std::string dir = a.substr(dirA);
        std::string dirOfB = b.substr(dirB);
        for (size_t e = 0; e < 11; e++) {
            uint32_t offset = get32(dirOfB, e * 16) + (dirA - 12);
            for (int k = 0; k < 4; k++) {
                dirOfB[e * 16 + size_t(k)] = char((offset >> (8 * k)) & 0xFF);
            }
        }
        std::string out = "PWAD";
        uint32_t count = 22;
        uint32_t dirAt = uint32_t(12 + data.size());
        for (uint32_t v : {count, dirAt}) {
            for (int k = 0; k < 4; k++) {
                out += char((v >> (8 * k)) & 0xFF);
            }
        }
        std::ofstream(folder / "PAIR.WAD", std::ios::binary) << out + data + dir + dirOfB;
    }
    Run("key SPACE\nkey ENTER\n", [] { OpenMap(); });
    EXPECT_EQ(CurrentLevelName, "MAP05");
    EXPECT_EQ(LevelData.ThingHead->x, 40);
    EXPECT_FALSE(LevelModified);
    EXPECT_EQ(CurrentFileName, Dos("PAIR.WAD"));
    // Reload asks even when nothing changed; Cancel keeps the level.
    LevelData.ThingHead->x = 44;
    FileCommandBox.clear();
    Run("key ESC\n", [] { OpenOrReload(true); });
    EXPECT_EQ(FileCommandBox, "Reload Map");
    EXPECT_EQ(LevelData.ThingHead->x, 44);
    Run("key ENTER\n", [] { OpenOrReload(true); });
    EXPECT_EQ(LevelData.ThingHead->x, 40);
    EXPECT_EQ(CurrentLevelName, "MAP05");
}

TEST_F(FileCommandTest, OpenOfAMissingFileChangesNothing) {
    ClearLevelModified();
    Run(SelectorNameField + "type nothere\nkey ENTER\nkey ENTER\n", [] { OpenOrReload(false); });
    EXPECT_EQ(FileCommandBox, "File Error");
    EXPECT_EQ(LevelData.LineDefCount, 7);
    EXPECT_EQ(CurrentFileName, "UNTITLED.WAD");
}

} // namespace

namespace {

TEST_F(FileCommandTest, SaveCancelledInOptionsWritesNothing) {
    CurrentFileName = Dos("ONE.WAD");
    MapsInFile = 1;
    Run("key ESC\n", [] { Save(); });
    EXPECT_FALSE(std::filesystem::exists(folder / "ONE.WAD"));
    EXPECT_TRUE(LevelModified);
    // OK saves it, under the level the options name.
    Run("key ENTER\n", [] { Save(); });
    EXPECT_TRUE(std::filesystem::exists(folder / "ONE.WAD"));
    EXPECT_FALSE(LevelModified);
}

TEST_F(FileCommandTest, OpenTakesTheViewFileOrZoomsToFit) {
    ASSERT_TRUE(SaveLevelWad(Dos("ROOMS.WAD"), false, EditMode));
    ASSERT_TRUE(SaveLevelWad(Dos("VIEWED.WAD"), false, EditMode));
    ClearLevelModified();
    // Without a view file: centred on the rooms' box.
    ViewCenterX = 5000;
    Run(SelectorNameField + "type rooms\nkey ENTER\n", [] { OpenOrReload(false); });
    EXPECT_EQ(CurrentFileName, Dos("ROOMS.WAD"));
    EXPECT_EQ(ViewCenterX, 128);
    EXPECT_EQ(ViewCenterY, 128);
    // With one: its view, and the grid it names (opening writes the view
    // file of the file left, so this is another file).
    std::ofstream(folder / "VIEWED.INF")
        << "Map=MAP01;\r\nX=-300;\r\nY=40;\r\nZoom=-3;\r\nGridSize=16;\r\n";
    Run(SelectorNameField + "type viewed\nkey ENTER\n", [] { OpenOrReload(false); });
    EXPECT_EQ(CurrentFileName, Dos("VIEWED.WAD"));
    EXPECT_EQ(ViewCenterX, -300);
    EXPECT_EQ(ViewCenterY, 40);
    EXPECT_EQ(ZoomSteps, -3);
    EXPECT_EQ(GridSize, 16);
    EXPECT_EQ(EditMode, 'V');
    EXPECT_FALSE(LevelModified);
}

} // namespace
