// The commands that replace, open and save the level: File > New, open and
// reload (F3, ALT-F3), another level of the file (F4), Save, Save As, the
// quick save of F2, the failed-save box, and the Save Options and Run WAD
// Options dialogs. They keep the editor's file state: CurrentFileName,
// CurrentLevelName, LevelModified, the presence table and ExtraFiles.
//
// Every save goes through the writer's atomic save: a failed save leaves the
// file on disk as it was and the level marked modified; a save over a WAD
// that holds more than one level's lumps asks first (wad_contents).
#ifndef KALDO_EDITOR_FILE_COMMANDS_H
#define KALDO_EDITOR_FILE_COMMANDS_H

#include <string>

// The title of the last box a file command or the play command showed; ""
// when none since it was last emptied. The tests read it.
extern std::string FileCommandBox;

// The five skill names of Run WAD Options, [1..5]; [0] unused.
extern const char* const SkillNames[6];

// True when the file-name part of the path is "UNTITLED.WAD" (any case).
bool IsUntitledFile(const std::string& path);

// Marks CurrentLevelName present in the current game's presence table:
// MAPnn by its 4th and 5th characters, ExMy by its 2nd and 4th. Names that
// are neither change nothing. The saves.
void MarkCurrentLevelPresent();

// After a save, and for a new level: the presence table describes the one
// level the file holds (ClearMapPresence, MapsInFile 1, the level marked).
void SetSingleLevelPresence();

// Replaces the level by an empty untitled one without asking: no mode,
// level freed, view (0, 0) at zoom steps -8, default grid and snap both on
// with their menu checks, not modified, new-thing defaults, no place marks,
// MAP01 or E2M1 present, no extra files, filter off; vertex mode. Start-up
// when the last file cannot be read, the file commands, the game switch.
void SetUpNewLevel();

// File > New: asks "Warning!" on a modified level; false when the user kept
// it. Otherwise SetUpNewLevel and the title, map, selection and grid box
// drawn; true. The game switch too.
bool StartNewLevel();

// F3 (reload false: a file chosen in the selector, in the game's WAD
// directory) and ALT-F3 (reload true: CurrentFileName again, always asking
// "Reload Map"). A missing file gives "File not found."; a level that cannot
// be read leaves a new untitled level. Cancelled: the map is redrawn and
// nothing changes. A missing WAD directory ends the program with the run
// time's error.
void OpenOrReload(bool reload);

// F4 and File > Open > Map...: the grid of the file's levels; the chosen one
// is read from CurrentFileName, zoomed to fit. One level only: a box says so.
void OpenMap();

// File > Save...: Save As for an untitled file, the "Whoa!" warning for a
// file of several levels, else Save Options and the save. The map and the
// selection are redrawn.
void Save();

// File > Save As...: the selector, the name checks and questions, Save
// Options, the save. CurrentFileName becomes the new name only when the save
// succeeded; the old file's view file is then copied to the new name's.
void SaveAs();

// F2: Save for an untitled file or one of several levels; otherwise the
// level saved to CurrentFileName at once (no options, no node building).
void QuickSave();

// The failed-save box: "Error Saving File!", help topic "saveerr".
void ShowSaveError();

// ReportError and AskQuestion over a saved background, noting the title in
// FileCommandBox. The file commands, the game switch and the play command.
void ReportFileBox(const std::string& title, const std::string& text, const std::string& label);
bool AskFileQuestion(const std::string& title, const std::string& text, const std::string& no,
                     const std::string& yes);

// The Save Options dialog: the level (episode and map for Doom, the map
// number for Doom II) and Build Nodes. True for OK or ENTER, with
// CurrentLevelName and buildNodes set; false (nothing changed) for Cancel or
// ESC. The save commands.
bool AskSaveOptions(bool& buildNodes);

// The Run WAD Options dialog: the skill and No monsters. True for "Run the
// WAD" or ENTER, with RunSkill set; false for Cancel or ESC. The No monsters
// box flips NoMonsters at once, and the flip stays when cancelled. The play
// command.
bool AskRunOptions();

#endif
