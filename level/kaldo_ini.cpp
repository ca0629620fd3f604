/*
 * Keeps the settings of KALDO.INI in globals and moves them between memory and the file. LoadIni
 * reads the lines, judges whether they may be written over later, and passes them to
 * ApplyIniLines, which fills the globals and derives ThingViewMode and IwadPath from them. SaveIni
 * builds the lines again from the same globals, so it belongs after a load, whose IniUnreadable
 * result decides whether it writes.
 */
#include "level/kaldo_ini.h"

#include "level/settings_files.h"
#include "level/settings_lines.h"
#include "platform/dos.h"
#include "platform/file_util.h"
#include "platform/sound_unit.h"

std::string Game = "1";
std::string DoomVersion = "1.666+";
std::string DoomPath;
std::string Doom2Path;
std::string KaldoPath;
std::string WadPath;
std::string Wad2Path;
std::string CurrentFileName = "UNTITLED.WAD";
uint8_t ThingViews[4] = {1, 1, 1, 4};
uint8_t ThingViewMode = 1;
std::string IwadPath;
bool IniUnreadable = false;

static const char* const UntitledName = "UNTITLED.WAD";

void InitKaldoIni() {
    Game = "1";
    DoomVersion = "1.666+";
    DoomPath.clear();
    Doom2Path.clear();
    KaldoPath.clear();
    WadPath.clear();
    Wad2Path.clear();
    CurrentFileName = UntitledName;
    ThingViews[0] = 1;
    ThingViews[1] = 1;
    ThingViews[2] = 1;
    ThingViews[3] = 4;
    ThingViewMode = 1;
    IwadPath.clear();
    IniUnreadable = false;
}

std::string KaldoIniPath() {
    // Built from the program's own path and not from KaldoPath, which is itself read out of this
    // file.
    return JoinDosPath(DirectoryPart(DosProgramPath()), "KALDO.INI");
}

std::string KaldoPathFile(const std::string& name) {
    return JoinDosPath(KaldoPath, name);
}

std::string GameMainWadPath(int game) {
    const std::string& folder = (game == 1) ? DoomPath : Doom2Path;
    std::string name = (game == 1) ? "doom.wad" : "doom2.wad";
    // "C:\" gives "C:\doom.wad" and "C:\DOOM" gives "C:\DOOM\doom.wad"; an empty folder gives
    // "\doom.wad".
    if (!folder.empty() && folder.back() == '\\') {
        return folder + name;
    }
    return folder + "\\" + name;
}

// "Thing Views": four numbers joined by ","; pieces that are not styles 1..4
// keep the style they had.
static void ReadThingViews(const std::string& value) {
    std::size_t start = 0;
    for (int piece = 0; piece < 4; piece++) {
        // The fourth piece runs to the end of the text. A shorter list ends the loop early: "2,9"
        // sets the first style to 2, keeps the second because 9 is out of range, and leaves the
        // last two alone.
        std::size_t comma = (piece < 3) ? value.find(',', start) : std::string::npos;
        std::string text =
            value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int16_t style = 0;
        if (TryParseSettingValue(text, style) && style >= 1 && style <= 4) {
            ThingViews[piece] = uint8_t(style);
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
}

void ApplyIniLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.find('=') == std::string::npos) {
            continue;
        }
        std::string key = SettingKey(line);
        std::string value = SettingValue(line);
        if (SameSettingKey(key, "Game")) {
            // Any value but "1" selects Doom II, so Game is "1" or "2" after this.
            Game = (value == "1") ? "1" : "2";
        } else if (SameSettingKey(key, "Version")) {
            DoomVersion = (value == "<1.666") ? "<1.666" : "1.666+";
        } else if (SameSettingKey(key, "DOOM Path")) {
            DoomPath = value;
        } else if (SameSettingKey(key, "DOOM ][ Path")) {
            Doom2Path = value;
        } else if (SameSettingKey(key, "KALDO Path")) {
            KaldoPath = value;
        } else if (SameSettingKey(key, "WAD Path")) {
            WadPath = value;
        } else if (SameSettingKey(key, "WAD2 Path")) {
            Wad2Path = value;
        } else if (SameSettingKey(key, "Last File")) {
            CurrentFileName = value;
        } else if (SameSettingKey(key, "Thing Views")) {
            ReadThingViews(value);
        }
    }
    if (CurrentFileName.empty()) {
        CurrentFileName = UntitledName;
    }
    // Derived after the loop because the lines may come in any order, and IwadPath needs both Game
    // and that game's folder.
    ThingViewMode = ThingViews[0];
    IwadPath = GameMainWadPath(Game == "1" ? 1 : 2);
}

void LoadIni() {
    std::vector<std::string> lines = ReadSettingsFile(KaldoIniPath());
    // An unreadable file still has its settings applied below; the flag only stops SaveIni from
    // writing.
    IniUnreadable = !SettingsLinesReadable(lines);
    ApplyIniLines(lines);
    // Must follow ApplyIniLines, which sets the KaldoPath used here.
    CreateEmptyFile(KaldoPathFile("kdquit.bat"));
}

uint16_t SaveIni() {
    if (IniUnreadable) {
        return DosOk; // the user's own lines are kept as they are
    }
    std::string lastFile = CurrentFileName;
    std::string namePart = FileNamePart(CurrentFileName);
    UpperCaseText(namePart);
    if (namePart == UntitledName) {
        lastFile = UntitledName;
    }
    std::string views = IntToText(ThingViews[0]) + "," + IntToText(ThingViews[1]) + "," +
                        IntToText(ThingViews[2]) + "," + IntToText(ThingViews[3]);
    // The keys must match those ApplyIniLines looks for, or a saved setting is lost at the next
    // load.
    std::vector<std::string> lines = {
        "Game=" + Game + ";",
        "Version=" + DoomVersion + ";",
        "DOOM Path=" + DoomPath + ";",
        "DOOM ][ Path=" + Doom2Path + ";",
        "KALDO Path=" + KaldoPath + ";",
        "WAD Path=" + WadPath + ";",
        "WAD2 Path=" + Wad2Path + ";",
        "Last File=" + lastFile + ";",
        "Thing Views=" + views + ";",
    };
    return TryWriteSettingsFile(KaldoIniPath(), lines);
}
