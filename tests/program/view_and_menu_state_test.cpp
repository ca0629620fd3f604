// After every command that sets the view or may leave menu state behind, the
// running editor's state stands for itself: Zoom is the scale of ZoomSteps,
// every menu item's check mark and greying and every tool button's picture
// are those of the globals they show.
#include "checker_test_support.h"
#include "editor/clipboard.h"
#include "editor/edit_modes.h"
#include "editor/file_commands.h"
#include "editor/level_files.h"
#include "editor/map_view.h"
#include "editor/menu_ids.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/thing_filter.h"
#include "level/copy_buffers.h"
#include "level/kaldo_ini.h"
#include "level/view_file.h"
#include "level/view_state.h"
#include "level/wad_writer.h"
#include "program/editor_commands.h"
#include "program/installed_games.h"
#include "program_test_support.h"
#include "tools/level_checker.h"
#include "ui/graph_screen.h"
#include "ui/menus.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

namespace {

// The last file of the default set-up and its view file on the host.
const char* const LastFile = "C:\\WADS\\MAP01.WAD";

// Both tests walk one editor through a list of steps. Command runs one command with its own dialog
// script, OpenOther builds on it, and Restart repeats the start-up order of SetUp on the same
// drive, so settings written at shutdown meet the next start. started_ and oldCwd_ stay as SetUp
// left them, so TearDown ends whichever editor was started last and returns to the first folder.
class StateStandsTest : public EditorProgramTest {
  protected:
    // Ends the editor as it ends and starts it again with these arguments.
    // A view file text, when given, replaces the last file's after the
    // shutdown has written it.
    void Restart(const std::vector<const char*>& args, const std::string& viewFile = "") {
        KeyShiftFlags = 0;
        // An earlier step may have left UNTITLED.WAD or OTHER.WAD as the current file. Naming
        // MAP01.WAD again makes the shutdown write the view file that HostInf names.
        CurrentFileName = LastFile;
        ShutDown();
        CloseBackend();
        // This must follow ShutDown, which would otherwise write over the text. The stream is a
        // temporary, closed at the end of the statement, so the file is complete before StartUp
        // runs. With an empty text the view file from the shutdown stays, as in the restart with
        // RAN and 1.
        if (!viewFile.empty()) {
            std::ofstream(HostInf()) << viewFile;
        }
        // KALDO_DRIVES is still set from SetUp, so only the working folder and the DOS layer are
        // set up again.
        std::filesystem::current_path(drive_ / "KALDO");
        InitDos();
        // The program name counts as an argument: Restart({"RAN", "0"}) passes a count of 3. The
        // vector lives until StartUp has returned, so the pointers stay valid throughout the
        // start.
        std::vector<const char*> argv = {"kaldo"};
        argv.insert(argv.end(), args.begin(), args.end());
        SetDosProgram("KALDO.EXE", int(argv.size()), argv.data());
        StartDialogMachine(true);
        StartDialogScript("wait 3600000\nwait 1");
        InitEditorUnits();
        StartUp();
    }
    std::filesystem::path HostInf() const { return drive_ / "WADS" / "MAP01.INF"; }
    // Opens OTHER.WAD, a copy of the last file, with this view file beside it.
    void OpenOther(const std::string& viewFile) {
        // The copy is taken from the disk, so changes made only in the running editor are not in
        // OTHER.WAD. Overwriting lets a test call this more than once, where copy_file would
        // otherwise throw.
        std::filesystem::copy_file(drive_ / "WADS" / "MAP01.WAD", drive_ / "WADS" / "OTHER.WAD",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(drive_ / "WADS" / "OTHER.INF") << viewFile;
        // The click lands at 279, 200. The typed name "other" has to come out as a full upper-case
        // path with its extension, which the check below confirms.
        Command(CommandOpenFile, 0, ClickAt(219 + 60, 152 + 48) + "\ntype other\nkey ENTER\n");
        EXPECT_EQ(CurrentFileName, "C:\\WADS\\OTHER.WAD");
    }
    // Runs a command with a script for the dialogs it opens.
    void Command(EditorCommand command, int argument, const std::string& script) {
        // The closing waits are appended directly, so a script that is not empty must end with a
        // newline or its last line would run into them. The hour of waiting keeps the script from
        // ending while a command still pauses.
        StartDialogScript("wait 50\n" + script + "wait 3600000\nwait 1\n");
        RunEditorCommand(CommandRequest{command, argument, 0}, "");
        // The idle script is started again for steps that call the editor directly, such as those
        // with CheckLevel.
        StartDialogScript("wait 3600000\nwait 1");
    }
};

// The scale SetZoomLevel gives for the steps; the repeated steps of the zoom
// commands may differ from it in the last bits only.
void ExpectZoomOfSteps(const std::string& after) {
    // SetZoomLevel serves as the reference and overwrites Zoom, so the value in use is kept and
    // put back. Rounding gathered over several zoom commands is thus carried into the next step
    // instead of being wiped out by the check.
    double kept = Zoom;
    int16_t steps = ZoomSteps;
    SetZoomLevel(steps);
    double wanted = Zoom;
    Zoom = kept;
    // The quotient makes the tolerance relative, equally strict at small and large scales. A kept
    // 0.5 against a wanted 0.5000000001 is off by about 2e-10 and passes.
    EXPECT_NEAR(kept / wanted, 1.0, 1e-9) << after << ": ZoomSteps " << steps;
}

// The steps share one editor and each starts from what the last one left, so their order matters.
// A failed ASSERT inside a step returns from that lambda only; the zoom check and the remaining
// steps still run.
TEST_F(StateStandsTest, ZoomFollowsItsStepsAfterEveryViewCommand) {
    if (!started_) {
        return;
    }
    // A view file for the restarts and place marks that recall a view.
    PlaceMarks[3] = PlaceMark{100, -200, 32, 16, 5, true};
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The first step does nothing, so the check after it sees the state exactly as SetUp left it.
    std::vector<Step> steps = {
        {"start-up without a view file", [] {}},
        {"zoom in three steps", [this] { Command(CommandZoomIn, 3, ""); }},
        {"reload", [this] { Command(CommandReloadFile, 0, "key ENTER\n"); }},
        {"zoom out one step", [this] { Command(CommandZoomOut, 1, ""); }},
        {"zoom to fit", [this] { Command(CommandZoomToMap, 0, ""); }},
        {"zoom in three steps again", [this] { Command(CommandZoomIn, 3, ""); }},
        {"open",
         [this] {
             Command(CommandOpenFile, 0, ClickAt(219 + 60, 152 + 48) + "\ntype map01\nkey ENTER\n");
             EXPECT_EQ(CurrentFileName, LastFile);
         }},
        {"open of a file with a view file",
         [this] {
             OpenOther("Map=MAP01;\r\nX=-500;\r\nY=700;\r\nZoom=-3;\r\n");
             // The check after each step only compares Zoom with ZoomSteps and would also pass if
             // the view file had been ignored. Expecting -3 here shows that it was read.
             EXPECT_EQ(ZoomSteps, -3);
         }},
        {"new",
         [this] {
             Command(CommandNewLevel, 0, "key ENTER\n");
             EXPECT_EQ(CurrentFileName, "UNTITLED.WAD");
         }},
        {"recall of a place mark",
         [] {
             // The mark is set again right before the recall, so the step does not depend on what
             // the reload, the opens and the new level did to the marks.
             PlaceMarks[3] = PlaceMark{100, -200, 32, 16, 5, true};
             RunEditorCommand(CommandRequest{CommandRecallPlaceMark, 3, 0}, "");
         }},
        {"start-up with a view file",
         [this] {
             Restart({"NOTITLE"}, "Map=MAP01;\r\nX=1000;\r\nY=-3000;\r\nZoom=-5;\r\n");
             EXPECT_EQ(ViewCenterX, 1000);
             EXPECT_EQ(ZoomSteps, -5);
         }},
        {"the checker's zoom",
         [] {
             // A line without sides is a fault it zooms onto.
             Vertex* a = CreateVertex(5000, 5000);
             Vertex* b = CreateVertex(5064, 5000);
             CreateLineDef(a, b, 1, 1, 0, nullptr, nullptr);
             int16_t before = ZoomSteps;
             StartAnswers({Cancel});
             CheckLevel();
             StopAnswers();
             // Exactly one question is expected, since Cancel ends the check at the first. The
             // ASSERT also guards the use of Seen[0] below.
             ASSERT_EQ(Seen.size(), 1u);
             // Without a changed step count this step would prove nothing about the checker's
             // zoom.
             EXPECT_NE(ZoomSteps, before) << Seen[0].question.title;
         }},
        {"the teleporter's zoom",
         [this] {
             // The teleporter is a sector mode command; Wanted expects its menu item greyed in the
             // other modes.
             RunEditorCommand(CommandRequest{CommandSetEditMode, 'S', 0}, "");
             int16_t before = ZoomSteps;
             Command(CommandTeleporter, 0, "key ENTER\nkey +\nkey +\nkey -\nkey ESC\nkey ESC\n");
             // Two plus keys and one minus key leave one step more than before: 2 - 1 = 1.
             EXPECT_EQ(ZoomSteps, before + 1);
         }},
        {"RAN restart",
         [this] {
             // The level has to be written before the restart with RAN. If that fails, the ASSERT
             // leaves the step and no restart takes place.
             ASSERT_TRUE(SaveLevelWad(KaldoPathFile("kdtmp.wad"), false, EditMode));
             Restart({"RAN", "0"}, "Map=MAP01;\r\nX=0;\r\nY=0;\r\nZoom=-2;\r\n");
             EXPECT_EQ(ZoomSteps, -2);
         }},
    };
    for (const Step& step : steps) {
        step.run();
        ExpectZoomOfSteps(step.name);
    }
}

// ---- Menu state ----

struct ItemState {
    bool checked;
    bool enabled;
    std::string shortcut;
};

// Returns the first item with this id, or null when the menu or the item does not exist, so
// callers assert the result before using it. Only the menu's own items are searched, not those of
// submenus.
MenuItem* FindItem(uint8_t menuId, uint8_t itemId) {
    Menu* menu = MenuAt(menuId);
    for (MenuItem* item = menu != nullptr ? menu->Items : nullptr; item != nullptr;
         item = item->Next) {
        if (item->Id == itemId) {
            return item;
        }
    }
    return nullptr;
}

// A single record of any kind in the buffers is enough to enable Paste.
bool CopyBuffersEmpty() {
    return CopyBufferVertices.count == 0 && CopyBufferLines.count == 0 &&
           CopyBufferSectors.count == 0 && CopyBufferThings.count == 0;
}

// The captions the Object menu holds in each mode, in order.
std::vector<std::string> ObjectCaptions(char mode) {
    std::vector<std::string> captions = {"Delete", "Rotate/Size"};
    // Stays empty in thing mode, which leaves the two common captions. Vertex mode gives four:
    // Delete, Rotate/Size, the separator and Join.
    std::vector<std::string> extra;
    if (mode == 'V') {
        extra = {"-", "Join"};
    } else if (mode == 'L') {
        extra = {"-", "Split", "Join", "Flip", "Unattach", "Tripwire", "Order", "Lengthen"};
    } else if (mode == 'S') {
        extra = {"-", "Join", "Scale"};
    }
    captions.insert(captions.end(), extra.begin(), extra.end());
    return captions;
}

// Every item as the globals say it must stand; items left out of the map
// are enabled and unchecked. Cut and Copy are left out: the main loop sets
// them from the selection each time the Edit menu opens.
std::map<std::pair<uint8_t, uint8_t>, ItemState> Wanted() {
    std::map<std::pair<uint8_t, uint8_t>, ItemState> wanted;
    const MenuIdTable& ids = MenuIds;
    // Entries are keyed by menu and item together, so equal item ids in two menus do not collide.
    auto put = [&wanted](uint8_t menu, uint8_t item, bool checked, bool enabled) {
        wanted[{menu, item}] = ItemState{checked, enabled, ""};
    };
    put(ids.iconMenu, ids.doom, Game == "1", DoomDataCompiled);
    // Any Game other than "1" counts as the second game, so exactly one of the two items is
    // checked. Greying depends on the compiled data alone, not on which game is active.
    put(ids.iconMenu, ids.doom2, Game != "1", Doom2DataCompiled);
    put(ids.editMenu, ids.editPaste, false, !CopyBuffersEmpty());
    put(ids.gridMenu, ids.useGrid, UseGrid, true);
    put(ids.gridMenu, ids.useSnap, UseSnap, true);
    // The id tables are used from index 1, so slot 0 is a filler. With GridSize 16 only k = 2 is
    // checked; a size not listed leaves every item unchecked.
    const int sizes[GridSizeChoices + 1] = {0, 8, 16, 32, 64, 128};
    for (int k = 1; k <= GridSizeChoices; k++) {
        put(ids.gridSizeMenu, ids.gridSizes[k], sizes[k] == GridSize, true);
        put(ids.snapSizeMenu, ids.snapSizes[k], sizes[k] == SnapSize, true);
    }
    char mode = EditMode;
    put(ids.toolsMenu, ids.quickAlign, false, mode == 'L');
    put(ids.prefabMenu, ids.teleporter, false, mode == 'S');
    for (uint8_t item : {ids.stairs, ids.door, ids.corridor}) {
        put(ids.prefabMenu, item, false, mode == 'L');
    }
    put(ids.viewMenu, ids.sideMarks, ShowSideMarks, true);
    put(ids.viewMenu, ids.placeMarks, ShowPlaceMarks, true);
    put(ids.viewMenu, ids.dragGuides, DragGuides, true);
    put(ids.viewMenu, ids.useFilter, ThingFilter.on, true);
    for (int k = 1; k <= ThingViewChoices; k++) {
        // Only the first choice is ever greyed, and only in thing mode: k = 1 with mode 'T' gives
        // false, k = 2 gives true. Its check mark still follows ThingViewMode.
        put(ids.thingViewMenu, ids.thingViews[k], k == ThingViewMode, k != 1 || mode != 'T');
    }
    return wanted;
}

// Compares every item of every menu, the Object menu's items and the tool
// buttons' pictures with the state; `after` names the step in failures.
void ExpectMenusStandForState(const std::string& after) {
    std::map<std::pair<uint8_t, uint8_t>, ItemState> wanted = Wanted();
    for (Menu* menu = MenuList; menu != nullptr; menu = menu->Next) {
        for (MenuItem* item = menu->Items; item != nullptr; item = item->Next) {
            // Separators, whose captions begin with a dash, carry no state. In the Edit menu only
            // Paste is compared.
            if (item->Caption.rfind("-", 0) == 0 ||
                (menu->Id == MenuIds.editMenu && item->Id != MenuIds.editPaste)) {
                continue;
            }
            // An item that gains a check mark or greying needs an entry in Wanted, or it fails
            // here as soon as it leaves this default.
            ItemState want{false, true, ""};
            auto found = wanted.find({menu->Id, item->Id});
            if (found != wanted.end()) {
                want = found->second;
            }
            EXPECT_EQ(item->Checked, want.checked)
                << after << ": check mark of \"" << item->Caption << "\" in menu " << int(menu->Id);
            EXPECT_EQ(item->Enabled, want.enabled)
                << after << ": greying of \"" << item->Caption << "\" in menu " << int(menu->Id);
        }
    }
    std::vector<std::string> captions;
    for (MenuItem* item = MenuAt(MenuIds.objectMenu)->Items; item != nullptr; item = item->Next) {
        captions.push_back(item->Caption);
    }
    // The whole list is compared, so a missing, doubled or misplaced item or separator fails too.
    EXPECT_EQ(captions, ObjectCaptions(EditMode)) << after << ": the Object menu";
    MenuItem* remove = FindItem(MenuIds.objectMenu, MenuIds.objectDelete);
    ASSERT_NE(remove, nullptr);
    // Delete opens a submenu only in line and sector mode; in the other modes it must be a plain
    // item.
    bool deleteSubmenu = EditMode == 'L' || EditMode == 'S';
    EXPECT_EQ(remove->Submenu != nullptr, deleteSubmenu) << after << ": Object > Delete";
    MenuItem* filter = FindItem(MenuIds.viewMenu, MenuIds.thingFilter);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->Shortcut, EditMode == 'T' ? "F" : "") << after << ": Thing Filter";
    // With the panel hidden there are no buttons on the screen to compare.
    if (PanelHidden) {
        return;
    }
    // A button shows the right picture when drawing it so changes nothing.
    HideMouse();
    for (int k = 1; k <= ToolButtonCount; k++) {
        // The pixels must be read before DrawToolButton paints over them. The mouse is hidden so
        // that the pointer is in neither picture.
        std::vector<int> shown = RectPixels(ToolButtonRects[k]);
        // Buttons 1 to 4 stand for the edit modes, and ModeLetters counts from 0, hence k - 1. All
        // later buttons must be raised.
        bool pressed = k <= 4 && ModeLetters[k - 1] == EditMode;
        // The correct picture stays on the screen, so a wrong button is reported after the step
        // that caused it and not again after each later one.
        DrawToolButton(k, pressed);
        std::vector<int> right = RectPixels(ToolButtonRects[k]);
        EXPECT_EQ(shown, right) << after << ": tool button " << k
                                << (pressed ? " should be pressed" : " should be raised");
    }
    ShowMouse();
}

// The steps build on each other in one editor, and several change menu state before a command that
// loads or resets a level, which is where old marks could remain.
TEST_F(StateStandsTest, MenusAndButtonsStandForTheStateAfterEveryCommand) {
    if (!started_) {
        return;
    }
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    std::vector<Step> steps = {
        {"start-up without a view file", [] {}},
        {"a copy, then line mode with the side marks and drag guides off",
         [this] {
             ObjectListAppend(Selection, LevelData.VertexHead);
             Command(CommandCopy, 0, "");
             Command(CommandSetEditMode, 'L', "");
             Command(CommandToggleSideMarks, 0, "");
             Command(CommandToggleDragGuides, 0, "");
         }},
        {"the grid and snap off, sizes changed",
         [this] {
             Command(CommandToggleGrid, 0, "");
             Command(CommandToggleSnap, 0, "");
             // The argument is the size itself, not its place in the menu: 16 and 32 belong to the
             // second and third items.
             Command(CommandSetGridSize, 16, "");
             Command(CommandSetSnapSize, 32, "");
         }},
        {"reload", [this] { Command(CommandReloadFile, 0, "key ENTER\n"); }},
        {"thing mode, the filter on",
         [this] {
             Command(CommandSetEditMode, 'T', "");
             Command(CommandToggleFilter, 0, "");
         }},
        {"open",
         [this] {
             Command(CommandOpenFile, 0, ClickAt(219 + 60, 152 + 48) + "\ntype map01\nkey ENTER\n");
         }},
        {"sector mode, then new",
         [this] {
             Command(CommandSetEditMode, 'S', "");
             ToggleGrid();
             Command(CommandNewLevel, 0, "key ENTER\n");
         }},
        {"help", [this] { Command(CommandHelp, 0, "key ALT-X\n"); }},
        {"open of a file whose view file has the grid and snap off",
         [this] {
             // Grid and snap get different sizes, so a mark set in the wrong one of the two size
             // menus shows up.
             OpenOther("Map=MAP01;\r\nGridSize=32;\r\nSnapSize=16;\r\nGrid=OFF;\r\nSnap=OFF;\r\n");
             // Wanted takes its values from these same globals, so the menu check alone would not
             // notice a view file that was ignored.
             EXPECT_FALSE(UseGrid);
             EXPECT_FALSE(UseSnap);
         }},
        {"a copy, then the game switch",
         [this] {
             Vertex* v = CreateVertex(0, 0);
             ObjectListAppend(Selection, v);
             Command(CommandCopy, 0, "");
             // The switch below runs with an empty script, so a dialog would get no answer. The
             // modified flag is cleared and the level emptied first, and the selections are
             // cleared because they still name v.
             ClearLevelModified();
             FreeLevel();
             ResetLevel();
             ClearAllSelections(EditMode);
             Command(CommandSwitchGame, 1, "");
             EXPECT_EQ(Game, "1");
         }},
        {"the game switch back",
         [this] {
             Command(CommandSwitchGame, 2, "");
             EXPECT_EQ(Game, "2");
         }},
        {"start-up with a view file",
         [this] {
             Restart({"NOTITLE"},
                     "Map=MAP01;\r\nX=0;\r\nY=0;\r\nZoom=-4;\r\nGridSize=16;\r\nSnapSize=32;\r\n"
                     "Grid=OFF;\r\nSnap=OFF;\r\n");
             EXPECT_FALSE(UseGrid);
             EXPECT_FALSE(UseSnap);
         }},
        {"the level checker",
         [] {
             Vertex* a = CreateVertex(5000, 5000);
             Vertex* b = CreateVertex(5064, 5000);
             CreateLineDef(a, b, 1, 1, 0, nullptr, nullptr);
             StartAnswers({Cancel});
             CheckLevel();
             StopAnswers();
         }},
        {"the 3D view",
         [this] {
             Command(CommandSetEditMode, 'S', "");
             ObjectListAppend(SectorSelection, LevelData.SectorHead);
             // Works from SectorSelection, so the sector has to be appended first.
             SelectLinesOfSelectedSectors();
             Command(CommandSectorView, 0, "key ESC\n");
             EXPECT_EQ(EditMode, 'S');
         }},
        {"RAN restart",
         [this] {
             ASSERT_TRUE(SaveLevelWad(KaldoPathFile("kdtmp.wad"), false, EditMode));
             // No view text is given, so this start meets the view file just written by the
             // shutdown. With "1" the level is expected to come up marked as modified.
             Restart({"RAN", "1"});
             EXPECT_TRUE(LevelModified);
         }},
    };
    for (const Step& step : steps) {
        step.run();
        ExpectMenusStandForState(step.name);
    }
}

} // namespace
