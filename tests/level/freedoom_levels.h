// The 68 levels of the freedoom WADs, loaded through LoadLevel from drive C:
// (C:\DOOM.WAD and C:\DOOM2.WAD link to the installed files), with the
// stand-in type tables: line types numbered 0 ... 150 and every thing kept
// under an unknown-type entry, so a level saves exactly what it loaded.
#ifndef KALDO_TESTS_LEVEL_FREEDOOM_LEVELS_H
#define KALDO_TESTS_LEVEL_FREEDOOM_LEVELS_H

#include <filesystem>
#include <string>
#include <vector>

#include "editor/level_files.h"
#include "tests/level/wad_fixture.h"

struct FreedoomLevel {
    int game;          // 1 freedoom1 (ExMy), 2 freedoom2 (MAPnn)
    std::string level; // the marker name
};

inline std::vector<FreedoomLevel> AllFreedoomLevels() {
    std::vector<FreedoomLevel> levels;
    for (int episode = 1; episode <= 4; episode++) {
        for (int map = 1; map <= 9; map++) {
            levels.push_back({1, "E" + std::to_string(episode) + "M" + std::to_string(map)});
        }
    }
    for (int map = 1; map <= 32; map++) {
        levels.push_back({2, std::string("MAP") + char('0' + map / 10) + char('0' + map % 10)});
    }
    return levels;
}

inline std::string FreedoomHostWad(int game) {
    std::string path =
        game == 1 ? "/usr/share/games/doom/freedoom1.wad" : "/usr/share/games/doom/freedoom2.wad";
    return std::filesystem::exists(path) ? path : "";
}

class FreedoomLevelTest : public WadTest {
  protected:
    // Loads the level into the emptied store; false (with the test skipped
    // or failed) when the WAD is missing or the level does not load.
    bool LoadFreedoomLevel(const FreedoomLevel& level) {
        std::string host = FreedoomHostWad(level.game);
        if (host.empty()) {
            return false;
        }
        std::string dos = level.game == 1 ? "DOOM.WAD" : "DOOM2.WAD";
        if (!HostExists(dos)) {
            std::filesystem::create_symlink(host, root + "/" + dos);
        }
        FreeLevel();
        ResetLevel();
        InitTypeTables();
        for (int i = 1; i <= LineTypeCapacity; i++) {
            LineTypeTable[i].number = int16_t(i - 1);
        }
        LineTypeCount = LineTypeCapacity;
        Game = level.game == 1 ? "1" : "2";
        return LoadLevel("C:\\" + dos, level.level);
    }
};

#endif
