/*
 * Turns the editor's current view into the text lines kept beside a WAD and back again. Writing
 * gathers the shared view variables, ExtraFiles and the place marks into lines for one settings
 * file; reading takes each line by its key and puts the checked value straight into the same
 * variables. A read that meets a line it can't parse records the path in UnreadableInfs, and later
 * writes to that path are skipped. ReadInf therefore has to run before TryWriteInf for that
 * protection to work. ReadInf does not reset the place marks, so a caller that wants only the
 * file's marks calls ClearPlaceMarks first.
 */
#include "level/view_file.h"

#include <vector>

#include "level/kaldo_config.h"
#include "level/level_presence.h"
#include "level/settings_files.h"
#include "level/view_state.h"
#include "platform/file_util.h"
#include "platform/sound_unit.h"

std::string ExtraFiles;

// Upper-case paths of the view files read this run that held lines no
// settings line: they are kept as the user wrote them.
static std::vector<std::string> UnreadableInfs;

// Forgetting the unread files also lifts their protection: after this call TryWriteInf would
// replace them.
void InitViewFile() {
    ExtraFiles.clear();
    UnreadableInfs.clear();
}

// Only the flags are dropped. The old coordinates and sizes stay in the slots, so a reader must
// test set before using a mark.
void ClearPlaceMarks() {
    for (PlaceMark& mark : PlaceMarks) {
        mark.set = false;
    }
}

// "DOOM.WAD" gives "DOOM.INF" and "A.B.WAD" gives "A.B.INF", since the last dot counts. A name
// without a dot is cut to 8 characters first: "LONGNAMES" gives "LONGNAME.INF".
std::string InfFileName(const std::string& wadPath) {
    std::string name = FileNamePart(wadPath);
    std::size_t dot = name.rfind('.');
    std::string infName;
    if (dot == std::string::npos) {
        infName = name.substr(0, 8) + ".INF";
    } else {
        infName = name.substr(0, dot + 1) + "INF";
    }
    return JoinDosPath(DirectoryPart(wadPath), infName);
}

static bool IsUntitled(const std::string& wadPath) {
    std::string name = FileNamePart(wadPath);
    UpperCaseText(name);
    return name == "UNTITLED.WAD";
}

// The AddFile lines: one per file, so that no line grows past what a read
// keeps (the reader joins them); one empty line when there are none.
static std::vector<std::string> AddFileLines() {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < ExtraFiles.size()) {
        std::size_t blank = ExtraFiles.find(' ', start);
        std::size_t end = blank == std::string::npos ? ExtraFiles.size() : blank;
        // Two blanks in a row, or one at either end, give an empty word with end equal to start,
        // which gets no line.
        if (end > start) {
            lines.push_back("AddFile=" + ExtraFiles.substr(start, end - start) + ";");
        }
        start = end + 1;
    }
    if (lines.empty()) {
        lines.push_back("AddFile=;");
    }
    return lines;
}

// The view file's lines for the current view.
static std::vector<std::string> InfLines() {
    std::vector<std::string> lines = AddFileLines();
    // Zoom is stored as the signed step count, not as the scale, so the file holds whole numbers
    // only. ReadInf looks for these same key names, so a key renamed here must be renamed there
    // too.
    std::vector<std::string> view = {
        "Map=" + CurrentLevelName + ";",
        "X=" + IntToText(ViewCenterX) + ";",
        "Y=" + IntToText(ViewCenterY) + ";",
        "Zoom=" + IntToText(ZoomSteps) + ";",
        std::string("Grid=") + (UseGrid ? "ON" : "OFF") + ";",
        std::string("Snap=") + (UseSnap ? "ON" : "OFF") + ";",
        "GridSize=" + IntToText(GridSize) + ";",
        "SnapSize=" + IntToText(SnapSize) + ";",
    };
    lines.insert(lines.end(), view.begin(), view.end());
    for (int slot = 0; slot < PlaceMarkCount; slot++) {
        const PlaceMark& mark = PlaceMarks[slot];
        if (!mark.set) {
            continue;
        }
        // Slot 3 at (100, -200) with grid 64, snap 8 and zoom -8 becomes
        // "Place=3,100,-200,64,8,-8;". ReadPlaceMark relies on this order of the six numbers.
        lines.push_back("Place=" + IntToText(slot) + "," + IntToText(mark.x) + "," +
                        IntToText(mark.y) + "," + IntToText(mark.gridSize) + "," +
                        IntToText(mark.snapSize) + "," + IntToText(mark.zoomSteps) + ";");
    }
    return lines;
}

bool InfKeptUnread(const std::string& wadPath) {
    std::string path = InfFileName(wadPath);
    // The stored paths are upper case, so this one must be as well for the comparison to ignore
    // letter case.
    UpperCaseText(path);
    for (const std::string& kept : UnreadableInfs) {
        if (kept == path) {
            return true;
        }
    }
    return false;
}

// The result 0 covers both a finished write and a skipped one; InfLeftUnwritten tells a caller
// when the skip was due to unread lines.
uint16_t TryWriteInf(const std::string& wadPath) {
    if (IsUntitled(wadPath) || InfKeptUnread(wadPath)) {
        return 0;
    }
    return TryWriteSettingsFile(InfFileName(wadPath), InfLines());
}

bool InfLeftUnwritten(const std::string& wadPath) {
    return !IsUntitled(wadPath) && InfKeptUnread(wadPath);
}

static bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '~';
}

// One 8.3 name: 1..8 name characters, optionally "." and 0..3 more.
static bool IsShortName(const std::string& name) {
    std::size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string extension = (dot == std::string::npos) ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3) {
        return false;
    }
    // A second dot lands in the extension and is no name character, so "A.B.C" is refused here.
    for (char c : base + extension) {
        if (!IsNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

// Strips the drive and one leading "\", then checks the parts between backslashes.
// "C:\DOOM\..\A.WAD" passes: "DOOM" is a short name, ".." is allowed before the last part, and
// "A.WAD" is the file. "C:" alone fails because nothing is left.
bool IsHandOverFileName(const std::string& word) {
    std::string rest = word;
    if (rest.size() >= 2 && rest[1] == ':') {
        char drive = rest[0];
        if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) {
            return false;
        }
        rest = rest.substr(2);
    }
    if (!rest.empty() && rest[0] == '\\') {
        rest = rest.substr(1);
    }
    if (rest.empty()) {
        return false;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t slash = rest.find('\\', start);
        std::string part =
            rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash == std::string::npos) {
            // The last part must be a real file name, so a trailing "\" (an empty part) or a final
            // ".." is refused.
            return IsShortName(part);
        }
        if (part != "." && part != ".." && !IsShortName(part)) {
            return false;
        }
        start = slash + 1;
    }
}

// Appends the hand-over file names of an "AddFile" value to ExtraFiles.
static void AddExtraFiles(const std::string& value) {
    std::size_t start = 0;
    while (start < value.size()) {
        std::size_t blank = value.find(' ', start);
        std::size_t end = (blank == std::string::npos) ? value.size() : blank;
        std::string word = value.substr(start, end - start);
        if (!word.empty() && IsHandOverFileName(word)) {
            // Each word brings its own leading blank, so words from several AddFile lines join up;
            // ReadInf removes the first blank at the end.
            ExtraFiles += " " + word;
        }
        start = end + 1;
    }
}

static uint8_t GridSizeOrDefault(int32_t size, uint8_t fallback) {
    return IsGridSize(size) ? uint8_t(size) : fallback;
}

// "Place=slot,x,y,grid,snap,zoom": slot 0..9 and the coordinates must be
// numbers; sizes that are not grid sizes take the defaults, zoom is held.
static void ReadPlaceMark(const std::string& value) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = value.find(',', start);
        pieces.push_back(
            value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // Pieces after the sixth are ignored.
    if (pieces.size() < 6) {
        return;
    }
    int32_t slot = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t grid = 0;
    int32_t snap = 0;
    int32_t zoom = 0;
    // All four required numbers are checked before the slot is touched, so a bad line leaves an
    // earlier mark whole. The slot range also keeps the index below inside PlaceMarks.
    if (!ParseDecimalInRange(pieces[0], 0, PlaceMarkCount - 1, slot) ||
        !ParseDecimalInRange(pieces[1], -32768, 32767, x) ||
        !ParseDecimalInRange(pieces[2], -32768, 32767, y) ||
        !ParseDecimalInRange(pieces[5], -32768, 32767, zoom)) {
        return;
    }
    // These results go unchecked because a size that is no grid size, such as the starting 0,
    // becomes the default below. With "3,100,-200,64,7,-8" the grid stays 64 and the snap 7 turns
    // into DefaultSnapSize.
    ParseDecimalInRange(pieces[3], 0, 255, grid);
    ParseDecimalInRange(pieces[4], 0, 255, snap);
    PlaceMark& mark = PlaceMarks[slot];
    mark.set = true;
    mark.x = int16_t(x);
    mark.y = int16_t(y);
    mark.gridSize = GridSizeOrDefault(grid, DefaultGridSize);
    mark.snapSize = GridSizeOrDefault(snap, DefaultSnapSize);
    mark.zoomSteps = ClampZoomSteps(zoom);
}

bool ReadInf(const std::string& wadPath) {
    // Cleared before the existence test, so a WAD without a view file does not inherit the
    // previous WAD's extra files.
    ExtraFiles.clear();
    std::string path = InfFileName(wadPath);
    if (!FileExists(path)) {
        return false;
    }
    std::vector<std::string> lines = ReadSettingsFile(path);
    // The second test keeps a path from being listed twice when the file is read again. The lines
    // that can be read are still applied below.
    if (!SettingsLinesReadable(lines) && !InfKeptUnread(wadPath)) {
        std::string upper = path;
        UnreadableInfs.push_back(UpperCaseText(upper));
    }
    for (const std::string& line : lines) {
        std::string key = InfKey(line);
        std::string value = InfValue(line);
        int32_t number = 0;
        if (SameSettingKey(key, "Map")) {
            std::string name;
            if (CanonicalLevelName(value, name)) {
                CurrentLevelName = name;
            }
        } else if (SameSettingKey(key, "X")) {
            if (ParseDecimalInRange(value, -32768, 32767, number)) {
                ViewCenterX = int16_t(number);
            }
        } else if (SameSettingKey(key, "Y")) {
            if (ParseDecimalInRange(value, -32768, 32767, number)) {
                ViewCenterY = int16_t(number);
            }
        } else if (SameSettingKey(key, "Zoom")) {
            if (ParseDecimalInRange(value, -32768, 32767, number)) {
                ZoomSteps = ClampZoomSteps(number);
            }
        } else if (SameSettingKey(key, "GridSize")) {
            number = 0;
            ParseDecimalInRange(value, 0, 255, number);
            GridSize = GridSizeOrDefault(number, DefaultGridSize);
        } else if (SameSettingKey(key, "SnapSize")) {
            number = 0;
            ParseDecimalInRange(value, 0, 255, number);
            SnapSize = GridSizeOrDefault(number, DefaultSnapSize);
        } else if (SameSettingKey(key, "Grid")) {
            // Any value other than "ON" turns the grid off; it does not keep the previous state.
            // Snap works the same way.
            UseGrid = (value == "ON");
        } else if (SameSettingKey(key, "Snap")) {
            UseSnap = (value == "ON");
        } else if (SameSettingKey(key, "AddFile")) {
            AddExtraFiles(value);
        } else if (SameSettingKey(key, "Place")) {
            ReadPlaceMark(value);
        }
    }
    if (!ExtraFiles.empty() && ExtraFiles[0] == ' ') {
        ExtraFiles.erase(0, 1);
    }
    return true;
}

uint16_t TryCopyInf(const std::string& oldWadPath, const std::string& newWadPath) {
    std::string oldUpper = oldWadPath;
    std::string newUpper = newWadPath;
    UpperCaseText(oldUpper);
    UpperCaseText(newUpper);
    std::string oldInf = InfFileName(oldWadPath);
    if (oldUpper == newUpper || !FileExists(oldInf)) {
        return 0;
    }
    // The bytes are copied without parsing, so lines that ReadInf cannot read reach the new file
    // unchanged.
    return TryWriteFileReplacing(InfFileName(newWadPath), ReadWholeFile(oldInf));
}

std::string ExtraFileLocation(const std::string& word, const std::string& wadPath) {
    // A word with a drive but no root, such as "C:A.WAD", also counts as anchored and is returned
    // as it stands. "MAPS\A.WAD" is not, and is joined to the WAD's directory.
    bool anchored = (word.size() >= 2 && word[1] == ':') || (!word.empty() && word[0] == '\\');
    return anchored ? word : JoinDosPath(DirectoryPart(wadPath), word);
}
