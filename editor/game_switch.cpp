/*
 * Switches the editor between the two games while a level may be loaded. Things refer to their
 * types by index into the loaded type table, so a conversion first notes each thing's game number
 * and category, then loads the other game's tables, then looks up new indexes from those notes.
 * Without a conversion the level is replaced first and the tables are loaded afterwards, so a user
 * who keeps the level still has matching tables. Game is set ahead of both paths, because the
 * loading reads it.
 */
#include "editor/game_switch.h"

#include "editor/clipboard.h"
#include "editor/file_commands.h"
#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/menu_ids.h"
#include "editor/screen_layout.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/level_store.h"
#include "level/map_queries.h"
#include "level/type_tables.h"
#include "ui/graph_screen.h"
#include "ui/menus.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

bool MapHasObjects() {
    return LevelData.VertexCount > 0 || LevelData.SectorCount > 0 || LevelData.LineDefCount > 0 ||
           LevelData.ThingCount > 0;
}

void ReloadGameData() {
    // Game must already name the new game here; any value but "1" selects the second one's main
    // WAD.
    IwadPath = GameMainWadPath(Game == "1" ? 1 : 2);
    LoadThingTypes();
    LoadFlatList();
    LoadTextureList();
    LoadPatchList();
    // The buffers of one game mean nothing in the other; Paste greys with them.
    ClearCopyBuffers();
}

// A wall texture name the new game lacks becomes the default; "-" is no
// texture and stays.
static void ConvertTexture(std::string& name, const std::string& fallback) {
    // Index 0 means the loaded table has no such name. The name is trimmed first so that a padded
    // "-" still compares equal.
    if (TrimNameAtNul(name) == "-" || WallTextureIndex(name) != 0) {
        return;
    }
    name = PadName8(fallback);
}

static void ConvertFlat(std::string& name, const std::string& fallback) {
    if (FlatIndex(name) == 0) {
        name = PadName8(fallback);
    }
}

// The new table's type for a thing of the old game: the same game number,
// else the first type of the old category, else type index 1. A type the old
// game did not know (category 0) keeps its number as an unknown type.
static int16_t ConvertedType(int16_t number, uint8_t category) {
    // For example, a number the new table lacks, with old category 3, gives 7 when entry 7 is the
    // first of category 3, and 1 when no entry has that category.
    int index = FindThingTypeIndex(number);
    if (index != 0) {
        return int16_t(index);
    }
    if (category == 0) {
        index = ThingTypeIndex(number);
        return int16_t(index != 0 ? index : 1);
    }
    for (int k = 1; k <= ThingTypeCount; k++) {
        if (ThingTypeTable[size_t(k)].category == category) {
            return int16_t(k);
        }
    }
    return 1;
}

// The presence table holds the one level in memory, in both games' tables.
static void PresenceOfOneLevel() {
    // The name is held across InitLevelPresence, so the level marked below is the one in memory
    // whatever the initialisation leaves in CurrentLevelName.
    std::string name = CurrentLevelName;
    InitLevelPresence();
    CurrentLevelName = name;
    MapsInFile = 1;
    MarkCurrentLevelPresent();
}

void ConvertMapToGame(int target, const std::vector<int16_t>& gameNumbers,
                      const std::vector<uint8_t>& categories) {
    for (SideDef* side = LevelData.SideDefHead; side != nullptr; side = side->next) {
        ConvertTexture(side->middleTexture, DefaultWall);
        ConvertTexture(side->upperTexture, DefaultUpper);
        ConvertTexture(side->lowerTexture, DefaultLower);
    }
    for (Sector* sector = LevelData.SectorHead; sector != nullptr; sector = sector->next) {
        ConvertFlat(sector->floorFlat, NewFloorFlat);
        ConvertFlat(sector->ceilingFlat, NewCeilingFlat);
    }
    size_t k = 0;
    for (Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next, k++) {
        // k follows the list in step with RememberThingTypes, so no thing may be added, removed or
        // reordered between the two. A thing beyond the end of the vectors counts as number 0,
        // category 0.
        int16_t number = k < gameNumbers.size() ? gameNumbers[k] : 0;
        uint8_t category = k < categories.size() ? categories[k] : 0;
        thing->typeIndex = ConvertedType(number, category);
    }
    CurrentFileName = "UNTITLED.WAD";
    // Set before PresenceOfOneLevel, which marks whichever level CurrentLevelName names.
    CurrentLevelName = target == 2 ? "MAP01" : "E2M1";
    PresenceOfOneLevel();
    MarkLevelModified();
    ShowFileName(CurrentFileName);
}

// The old table's game number and category of every thing, in list order.
static void RememberThingTypes(std::vector<int16_t>& gameNumbers,
                               std::vector<uint8_t>& categories) {
    for (Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        int16_t index = thing->typeIndex;
        // Index 0 and indexes outside the table are noted as number 0, category 0, which keeps
        // both vectors as long as the thing list.
        bool known = index >= 1 && size_t(index) < ThingTypeTable.size();
        gameNumbers.push_back(known ? ThingTypeTable[size_t(index)].number : int16_t(0));
        categories.push_back(known ? ThingTypeTable[size_t(index)].category : uint8_t(0));
    }
}

static void CheckGameItem(const std::string& game) {
    // A menu or item id of 0 is skipped.
    if (MenuIds.iconMenu == 0) {
        return;
    }
    if (MenuIds.doom != 0) {
        SetMenuItemChecked(MenuIds.iconMenu, MenuIds.doom, game == "1");
    }
    if (MenuIds.doom2 != 0) {
        SetMenuItemChecked(MenuIds.iconMenu, MenuIds.doom2, game != "1");
    }
}

void SwitchGame(int target) {
    std::string oldGame = Game;
    Game = target == 1 ? "1" : "2";
    if (MapHasObjects()) {
        bool convert = AskFileQuestion("Mode Change",
                                       target == 2 ? "Convert current Doom map|to Doom ][ format?"
                                                   : "Convert current Doom ][|map to Doom format?",
                                       "> No ", " Convert ");
        if (convert) {
            std::vector<int16_t> gameNumbers;
            std::vector<uint8_t> categories;
            // Must run before ReloadGameData: afterwards the old indexes would be looked up in the
            // new game's table.
            RememberThingTypes(gameNumbers, categories);
            ReloadGameData();
            ConvertMapToGame(target, gameNumbers, categories);
            RedrawMap(EditMode);
            HideMouse();
            HighlightSelection(EditMode);
            // The type indexes and names may have changed, so the panel is filled again; FillPanel
            // leaves hiding the mouse to its caller.
            FillPanel();
            ShowMouse();
            return;
        }
    }
    // Also reached with an empty map, where a modified level still brings up the question. On
    // refusal only Game and the check marks need undoing, as no table has been loaded yet.
    if (!StartNewLevel()) {
        Game = oldGame;
        CheckGameItem(oldGame);
        return;
    }
    RequestBackgroundSave();
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    DrawMessageWindow("Mode Change", "Loading data...", 0, false, x1, y1, x2, y2);
    ReloadGameData();
    RestoreBackground();
    PresenceOfOneLevel();
}
