/*
 * Turns the level presence tables and the monsters flag into settings lines and back. Saving and
 * loading share one number per level, so the sum built in TrySaveRunState and the split in
 * MarkPresent must change together. Both pick the table by Game, so it has to hold the same game
 * on load as on save.
 */
#include "level/run_state.h"

#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/settings_files.h"
#include "level/settings_lines.h"
#include "platform/sound_unit.h"

bool NoMonsters = false;

void InitRunState() {
    NoMonsters = false;
}

uint16_t TrySaveRunState() {
    std::vector<std::string> lines;
    if (Game == "1") {
        for (int episode = 1; episode <= 4; episode++) {
            for (int map = 1; map <= 9; map++) {
                if (MapsPresentDoom[episode][map]) {
                    lines.push_back("Present=" + IntToText(episode * 10 + map) + ";");
                }
            }
        }
    } else {
        for (int map = 1; map <= 32; map++) {
            if (MapsPresentDoom2[map]) {
                lines.push_back("Present=" + IntToText(map) + ";");
            }
        }
    }
    lines.push_back(NoMonsters ? "Monsters=OFF;" : "Monsters=ON;");
    return TryWriteSettingsFile(KaldoPathFile("runtemp.dat"), lines);
}

// Marks the level a "Present=" value names, when it is one of the current game's.
static void MarkPresent(int16_t value) {
    if (Game == "1") {
        int episode = value / 10;
        int map = value % 10;
        // Keeps both indexes inside the ranges the save loops use: 27 gives episode 2, map 7,
        // while 20 gives map 0 and is dropped.
        if (value < 0 || episode < 1 || episode > 4 || map < 1 || map > 9) {
            return;
        }
        if (MapsPresentDoom[episode][map]) {
            return; // a repeated line names no further level
        }
        MapsPresentDoom[episode][map] = true;
    } else {
        if (value < 1 || value > 32 || MapsPresentDoom2[value]) {
            return;
        }
        MapsPresentDoom2[value] = true;
    }
    MapsInFile++;
}

void LoadRunState() {
    std::vector<std::string> lines = ReadSettingsFile(KaldoPathFile("runtemp.dat"));
    ClearMapPresence();
    for (const std::string& line : lines) {
        std::string key = SettingKey(line);
        UpperCaseText(key);
        int16_t value = ParseSettingValue(SettingValue(line));
        if (key == "PRESENT") {
            MarkPresent(value);
        } else if (key == "MONSTERS") {
            // OFF parses to 0 and ON to 1. Text that does not parse also gives 0 and so sets
            // NoMonsters; without a MONSTERS line it keeps its earlier value.
            NoMonsters = (value == 0);
        }
    }
}
