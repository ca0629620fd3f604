/*
 * Records which levels the current file holds, in one table per game, and checks level names. The
 * global Game picks both the table that is cleared and the form of name accepted, so it must be
 * set first; any value but "1" counts as Doom II.
 */
#include "level/level_presence.h"

#include "level/kaldo_ini.h"
#include "platform/sound_unit.h"

bool MapsPresentDoom[5][10] = {};
bool MapsPresentDoom2[33] = {};
uint8_t MapsInFile = 0;
std::string CurrentLevelName = "E0M0";

void InitLevelPresence() {
    for (auto& episode : MapsPresentDoom) {
        for (bool& present : episode) {
            present = false;
        }
    }
    for (bool& present : MapsPresentDoom2) {
        present = false;
    }
    MapsInFile = 0;
    CurrentLevelName = "E0M0";
}

void ClearMapPresence() {
    if (Game == "1") {
        for (auto& episode : MapsPresentDoom) {
            for (bool& present : episode) {
                present = false;
            }
        }
    } else {
        for (bool& present : MapsPresentDoom2) {
            present = false;
        }
    }
    // CurrentLevelName stays as it was, unlike in InitLevelPresence.
    MapsInFile = 0;
}

bool CanonicalLevelName(const std::string& text, std::string& name) {
    if (Game == "1") {
        // The length is tested first, so the indexing that follows stays inside the text.
        if (text.size() != 4 || UpperCaseChar(text[0]) != 'E' || UpperCaseChar(text[2]) != 'M') {
            return false;
        }
        if (text[1] < '1' || text[1] > '4' || text[3] < '1' || text[3] > '9') {
            return false;
        }
        name = std::string("E") + text[1] + "M" + text[3];
        return true;
    }
    if (text.size() != 5 || UpperCaseChar(text[0]) != 'M' || UpperCaseChar(text[1]) != 'A' ||
        UpperCaseChar(text[2]) != 'P') {
        return false;
    }
    if (text[3] < '0' || text[3] > '9' || text[4] < '0' || text[4] > '9') {
        return false;
    }
    int map = (text[3] - '0') * 10 + (text[4] - '0');
    // "map07" gives 0 * 10 + 7 = 7 and passes; "MAP00" and "MAP33" fail, and name is left
    // untouched.
    if (map < 1 || map > 32) {
        return false;
    }
    name = "MAP" + text.substr(3, 2);
    return true;
}
