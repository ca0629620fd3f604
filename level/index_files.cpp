/*
 * Turns lines of the index files into entries. The Parse functions cut a line with Columns where
 * the layout is fixed and with NextWord where numbers may widen, then pass each piece to
 * IndexNumber. Both helpers return "" past the line's end, so a short line yields zeros and empty
 * texts instead of failing.
 */
#include "level/index_files.h"

#include "level/kaldo_ini.h"
#include "level/settings_files.h"
#include "platform/file_util.h"
#include "platform/sound_unit.h"

static std::string GameFileName(const std::string& stem) {
    if (Game == "1") {
        return stem + ".dat";
    }
    return stem + "2.dat";
}

std::string TextureIndexFileName() {
    return GameFileName("texts");
}
std::string PatchIndexFileName() {
    return GameFileName("patches");
}
std::string FlatIndexFileName() {
    return GameFileName("flats");
}
std::string ThingIndexFileName() {
    return GameFileName("things");
}

bool ReadDataFileLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    // A missing file has to be caught here, because the read itself ends the program on an error.
    if (!FileExists(path)) {
        return false;
    }
    lines = ReadTextFileLines(path);
    return true;
}

static std::string TrimBlanks(const std::string& text) {
    // Only the blank character is trimmed; tabs stay. In "  12 " the first and last kept positions
    // are 2 and 3, so two characters remain.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

int32_t IndexNumber(const std::string& field) {
    return TextToInt(TrimBlanks(field));
}

// The characters of `line` from 0-based `start` on, `count` of them at most;
// empty past the end of the line.
static std::string Columns(const std::string& line, size_t start, size_t count) {
    // substr throws when the start lies beyond the end, which a short line would otherwise cause.
    if (start >= line.size()) {
        return "";
    }
    return line.substr(start, count);
}

// Skips blanks from `at`, then takes the characters up to the next blank (or
// the line's end) and leaves `at` on that blank; empty when `at` lies past the
// line's end (a short line).
static std::string NextWord(const std::string& line, size_t& at) {
    // Since `at` stops on the blank after the word, calls can follow one another and the caller
    // can still see where the word ended.
    if (at >= line.size()) {
        return "";
    }
    while (at < line.size() && line[at] == ' ') {
        at++;
    }
    size_t start = at;
    while (at < line.size() && line[at] != ' ') {
        at++;
    }
    return line.substr(start, at - start);
}

ThingIndexEntry ParseThingIndexLine(const std::string& line) {
    ThingIndexEntry entry{};
    entry.number = IndexNumber(Columns(line, 0, 4));
    entry.radius = IndexNumber(Columns(line, 5, 3));
    // From here on positions float. In "3004  20 123456 4000 Imp" the words end at 15 and 20, so
    // the description starts at 21. Blanks beyond the one separator would stay part of the
    // description.
    size_t at = 9;
    entry.spritePosition = IndexNumber(NextWord(line, at));
    entry.spriteSize = IndexNumber(NextWord(line, at));
    // Exactly one blank parts the size from the description.
    entry.description = Columns(line, at + 1, std::string::npos);
    return entry;
}

TextureIndexEntry ParseTextureIndexLine(const std::string& line) {
    TextureIndexEntry entry{};
    entry.name = Columns(line, 0, 8);
    std::string rest = Columns(line, 9, std::string::npos);
    // An absent rest counts as blank too; the numbers keep the zeros of the empty initialiser.
    if (rest.find_first_not_of(' ') == std::string::npos) {
        entry.blank = true;
        return entry;
    }
    // `at` counts within `rest`, not within the line. "STARTAN3 128 128 2 5000" gives width 128,
    // height 128, 2 patches and position 5000.
    size_t at = 0;
    entry.width = IndexNumber(NextWord(rest, at));
    entry.height = IndexNumber(NextWord(rest, at));
    entry.patchCount = IndexNumber(NextWord(rest, at));
    entry.patchListPosition = IndexNumber(Columns(rest, at, std::string::npos));
    return entry;
}

FlatIndexEntry ParseFlatIndexLine(const std::string& line) {
    FlatIndexEntry entry{};
    entry.name = Columns(line, 0, 8);
    entry.position = IndexNumber(Columns(line, 9, std::string::npos));
    return entry;
}

PatchIndexEntry ParsePatchIndexLine(const std::string& line) {
    PatchIndexEntry entry{};
    // The position must begin in the first column, as the first blank ends it. A line without a
    // blank is all position and leaves the size 0.
    size_t blank = line.find(' ');
    if (blank == std::string::npos) {
        entry.position = IndexNumber(line);
        return entry;
    }
    entry.position = IndexNumber(line.substr(0, blank));
    entry.size = IndexNumber(line.substr(blank + 1));
    return entry;
}
