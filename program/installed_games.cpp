#include "program/installed_games.h"

#include "level/kaldo_ini.h"
#include "platform/file_util.h"

bool DoomDataCompiled = false;
bool Doom2DataCompiled = false;
bool DoomIwadPresent = false;
bool Doom2IwadPresent = false;

void InitInstalledGames() {
    DoomDataCompiled = false;
    Doom2DataCompiled = false;
    DoomIwadPresent = false;
    Doom2IwadPresent = false;
}

// The three index files of a game in the KALDO path, each tested only when
// the one before exists.
static bool GameDataCompiled(const char* flats, const char* textures, const char* patches) {
    return FileExists(KaldoPathFile(flats)) && FileExists(KaldoPathFile(textures)) &&
           FileExists(KaldoPathFile(patches));
}

void FindInstalledGames() {
    DoomDataCompiled = GameDataCompiled("flats.dat", "texts.dat", "patches.dat");
    Doom2DataCompiled = GameDataCompiled("flats2.dat", "texts2.dat", "patches2.dat");
    DoomIwadPresent = FileExists(GameMainWadPath(1));
    Doom2IwadPresent = FileExists(GameMainWadPath(2));
}
