// Which games the editor can work on: the compiled index files of each game
// in the KALDO path and each game's main WAD. Start-up finds them; the menu
// tree greys the game items whose data are missing.
#ifndef KALDO_PROGRAM_INSTALLED_GAMES_H
#define KALDO_PROGRAM_INSTALLED_GAMES_H

extern bool
    DoomDataCompiled; // installed_games: flats.dat, texts.dat and patches.dat in the KALDO path
extern bool Doom2DataCompiled; // installed_games: the same for the "2" index files
extern bool DoomIwadPresent;   // installed_games: DoomPath holds doom.wad
extern bool Doom2IwadPresent;  // installed_games: Doom2Path holds doom2.wad

// Clears the four flags. InitEditorUnits and tests.
void InitInstalledGames();

// Sets the four flags from the files on the drives, after KALDO.INI is read
// (its paths name the KALDO path and the main WADs). StartUp.
void FindInstalledGames();

#endif
