/*
 * Reads the index files into 1-based tables and hands out type indexes for numbers no file lists.
 * Each loader reads its whole file before it touches a table, fills entries from 1 on and sets the
 * count last. Category and group lines become ranges of table indexes. The thing and line tables
 * have a fixed lower part, rewritten by a load, and an upper part of session entries that a load
 * leaves in place, so indexes held by things and lines stay valid. CurrentTextureSubGroup carries
 * state from one texture line to the next.
 */
#include "level/type_tables.h"

#include "level/copy_buffers.h"
#include "level/index_files.h"
#include "level/kaldo_ini.h"
#include "level/level_store.h"
#include "platform/keyboard.h"
#include "platform/run_time.h"
#include "platform/sound_unit.h"
#include "platform/video.h"

const char* const UnknownThingTypeName = "Unknown thing";

// Entries 0 to 130 exist from the start, so the first entry ReserveUnknownThingType appends lands
// on index 131, UnknownThingTypeFirst.
std::vector<ThingTypeInfo> ThingTypeTable(UnknownThingTypeFirst);
int ThingTypeCount = 0;
CategoryRange ThingCategoryRanges[ThingCategoryCapacity + 1];

const char* const UnknownLineTypeDescription = "-- Unknown line type";
std::vector<LineTypeInfo> LineTypeTable(UnknownLineTypeFirst);
int LineTypeCount = 0;
CategoryRange LineTypeCategoryRanges[LineTypeCategoryCapacity + 1];

SectorTypeInfo SectorTypeTable[SectorTypeCapacity + 1];
int SectorTypeCount = 0;

FlatInfo FlatTable[FlatCapacity + 1];
int FlatCount = 0;

TextureInfo TextureTable[TextureCapacity + 1];
int TextureCount = 0;
TextureGroup TextureGroups[TextureGroupCapacity + 1];

std::vector<PatchInfo> PatchTable(1);
int PatchCount = 0;

// The sub-group of the texture list being loaded, for ParseTextureLine.
static std::string CurrentTextureSubGroup;

// With first 1 and last 0 a loop from first to last runs zero times, so a category the file does
// not have reads as empty.
static void ClearRanges(CategoryRange* ranges, int capacity) {
    for (int i = 0; i <= capacity; i++) {
        ranges[i] = CategoryRange{1, 0};
    }
}

static void ClearTextureGroups() {
    for (TextureGroup& group : TextureGroups) {
        group.first = 0;
        group.last = 0;
        group.subGroupCount = 0;
        for (TextureSubGroup& subGroup : group.subGroups) {
            subGroup = TextureSubGroup{};
        }
    }
}

// Assigning the two vectors their starting size also drops the unknown-type entries, so type
// indexes from UnknownThingTypeFirst or UnknownLineTypeFirst on that are still held by things or
// lines lose their entries.
void InitTypeTables() {
    ThingTypeTable.assign(UnknownThingTypeFirst, ThingTypeInfo{});
    ThingTypeCount = 0;
    ClearRanges(ThingCategoryRanges, ThingCategoryCapacity);
    LineTypeTable.assign(UnknownLineTypeFirst, LineTypeInfo{});
    LineTypeCount = 0;
    ClearRanges(LineTypeCategoryRanges, LineTypeCategoryCapacity);
    for (SectorTypeInfo& entry : SectorTypeTable) {
        entry = SectorTypeInfo{};
    }
    SectorTypeCount = 0;
    for (FlatInfo& entry : FlatTable) {
        entry = FlatInfo{};
    }
    FlatCount = 0;
    for (TextureInfo& entry : TextureTable) {
        entry = TextureInfo{};
    }
    TextureCount = 0;
    ClearTextureGroups();
    PatchTable.assign(1, PatchInfo{});
    PatchCount = 0;
    CurrentTextureSubGroup.clear();
}

// Writes one line of the report from cell (2, row) on, in white, on
// whatever screen is showing (the text screen, the title picture or the
// editor's screen): the video BIOS writes characters in every mode.
static void WriteReportLine(int row, const std::string& text) {
    // In the picture mode a character is 8 pixels wide, so the row length follows from the
    // picture's width.
    int columns = BiosVideoMode() == VideoModePicture ? PictureWidth / 8 : TextColumns;
    int column = 2;
    for (char c : text) {
        // A long text wraps to the next row at the same left margin; a report that wraps in row 1
        // runs into row 2, where ReportTableFull writes its second line.
        if (column >= columns) {
            column = 2;
            row++;
        }
        BiosSetCursorPosition(column, row);
        BiosWriteCharacter(static_cast<uint8_t>(c), 15, 1);
        column++;
    }
}

// A data file with more entries than its table holds: the table keeps the
// first ones, the user is told which file overflowed, and the load goes on
// after a key.
static void ReportTableFull(const std::string& fileName, const std::string& what, int capacity) {
    WriteReportLine(1, fileName + ": more than " + IntToText(capacity) + " " + what + ".");
    WriteReportLine(2, "The rest is not loaded. Press a key.");
    BiosReadKey();
}

static std::string Cut(const std::string& text, size_t max) {
    if (text.size() > max) {
        return text.substr(0, max);
    }
    return text;
}

static std::string From(const std::string& line, size_t start) {
    // substr throws when the start lies beyond the end, which a short line in a data file would
    // cause.
    if (start >= line.size()) {
        return "";
    }
    return line.substr(start);
}

// A plain cast would wrap, turning 300 into 44; out of range becomes 0 instead.
static uint8_t ByteOrZero(int32_t value) {
    if (value < 0 || value > 255) {
        return 0;
    }
    return static_cast<uint8_t>(value);
}

// A size that does not fit a lump buffer is no picture at all.
static uint16_t SizeOrZero(int32_t value) {
    // Without this test 70000 would wrap to 4464 and pass for a real size.
    if (value < 0 || value > 65535) {
        return 0;
    }
    return static_cast<uint16_t>(value);
}

// A "[" line: closes the category in force at `count` and opens the next
// one after it. False, after saying so, when the table has no more
// categories.
static bool StartCategory(CategoryRange* ranges, int capacity, int& category, int count,
                          const std::string& fileName) {
    if (category > 0) {
        // Ranges are stored in bytes. The largest value written is count + 1, at most 152 with the
        // present capacities; a table of 255 entries or more would need a wider type.
        ranges[category].last = static_cast<uint8_t>(count);
    }
    // The category in force is already closed here, so its range is right even when the load stops
    // at this line.
    if (category == capacity) {
        ReportTableFull(fileName, "categories", capacity);
        return false;
    }
    category++;
    // With 12 entries read, the old category ends at 12 and the new one starts at 13. If another
    // "[" line follows at once, last becomes 12, below first, which marks the category as empty.
    ranges[category].first = static_cast<uint8_t>(count + 1);
    return true;
}

// Entries above the new count keep what an earlier load put there, so ThingTypeCount, not the
// contents of an entry, tells which ones are loaded.
bool LoadThingTypes() {
    std::vector<std::string> lines;
    if (!ReadDataFileLines(KaldoPathFile(ThingIndexFileName()), lines)) {
        return false;
    }
    if (static_cast<int>(ThingTypeTable.size()) < UnknownThingTypeFirst) {
        ThingTypeTable.resize(UnknownThingTypeFirst);
    }
    ClearRanges(ThingCategoryRanges, ThingCategoryCapacity);
    int category = 0;
    int count = 0;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '[') {
            if (!StartCategory(ThingCategoryRanges, ThingCategoryCapacity, category, count,
                               ThingIndexFileName())) {
                break;
            }
            continue;
        }
        if (line.empty()) {
            continue;
        }
        // Tested before counting, so a file with exactly ThingTypeCapacity entries loads without a
        // report.
        if (count == ThingTypeCapacity) {
            ReportTableFull(ThingIndexFileName(), "thing types", ThingTypeCapacity);
            break;
        }
        count++;
        ThingIndexEntry read = ParseThingIndexLine(line);
        ThingTypeInfo& entry = ThingTypeTable[count];
        entry.name = Cut(read.description, ThingTypeNameMax);
        entry.number = static_cast<int16_t>(read.number);
        entry.radius = ByteOrZero(read.radius);
        entry.spriteOffset = read.spritePosition;
        entry.spriteSize = SizeOrZero(read.spriteSize);
        // Entries ahead of the first "[" line get category 0 and lie in no range.
        entry.category = static_cast<uint8_t>(category);
    }
    ThingTypeCount = count;
    // No "[" line follows the last category, so it is closed here, also after a break out of the
    // loop.
    if (category > 0) {
        ThingCategoryRanges[category].last = static_cast<uint8_t>(count);
    }
    return true;
}

bool LoadLineTypes() {
    std::vector<std::string> lines;
    if (!ReadDataFileLines(KaldoPathFile("ltypes.dat"), lines)) {
        return false;
    }
    ClearRanges(LineTypeCategoryRanges, LineTypeCategoryCapacity);
    int category = 0;
    int count = 0;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '[') {
            if (!StartCategory(LineTypeCategoryRanges, LineTypeCategoryCapacity, category, count,
                               "ltypes.dat")) {
                break;
            }
            continue;
        }
        if (line.empty()) {
            continue;
        }
        if (count == LineTypeCapacity) {
            ReportTableFull("ltypes.dat", "line types", LineTypeCapacity);
            break;
        }
        count++;
        // Fixed columns: the number is in characters 0 to 2, character 3 is skipped and the
        // description starts at character 4. A shorter line gives an empty description.
        LineTypeTable[count].number = static_cast<int16_t>(IndexNumber(line.substr(0, 3)));
        LineTypeTable[count].description = Cut(From(line, 4), LineTypeDescriptionMax);
    }
    LineTypeCount = count;
    if (category > 0) {
        LineTypeCategoryRanges[category].last = static_cast<uint8_t>(count);
    }
    return true;
}

bool LoadSectorTypes() {
    std::vector<std::string> lines;
    if (!ReadDataFileLines(KaldoPathFile("stypes.dat"), lines)) {
        return false;
    }
    int count = 0;
    for (const std::string& line : lines) {
        if (line.empty()) {
            continue;
        }
        if (count == SectorTypeCapacity) {
            ReportTableFull("stypes.dat", "sector types", SectorTypeCapacity);
            break;
        }
        count++;
        // One column narrower than ltypes.dat: two characters for the number, one skipped, the
        // description from character 3.
        SectorTypeTable[count].number = static_cast<int16_t>(IndexNumber(line.substr(0, 2)));
        SectorTypeTable[count].description = Cut(From(line, 3), SectorTypeDescriptionMax);
    }
    SectorTypeCount = count;
    return true;
}

bool LoadFlatList() {
    std::vector<std::string> lines;
    if (!ReadDataFileLines(KaldoPathFile(FlatIndexFileName()), lines)) {
        return false;
    }
    int count = 0;
    // Blank lines are not skipped as in the type loaders: each line takes an entry, so a flat's
    // index is its line number in the file.
    for (const std::string& line : lines) {
        if (count == FlatCapacity) {
            ReportTableFull(FlatIndexFileName(), "flats", FlatCapacity);
            break;
        }
        count++;
        FlatIndexEntry read = ParseFlatIndexLine(line);
        FlatTable[count].name = read.name;
        FlatTable[count].offset = read.position;
    }
    FlatCount = count;
    return true;
}

static void SetBlankTexture(int index) {
    TextureInfo& entry = TextureTable[index];
    // The reset clears the sizes and patch data a texture of an earlier load may have left in this
    // entry.
    entry = TextureInfo{};
    entry.name = " ";
    entry.isWindow = CurrentTextureSubGroup == "WINDOWS" ? 1 : 0;
}

void ParseTextureLine(int index, const std::string& line) {
    // An index outside the table is ignored, and so is entry 0.
    if (index < 1 || index > TextureCapacity) {
        return;
    }
    TextureIndexEntry read = ParseTextureIndexLine(line);
    if (read.blank) {
        SetBlankTexture(index);
        return;
    }
    TextureInfo& entry = TextureTable[index];
    entry.name = read.name;
    entry.width = static_cast<int16_t>(read.width);
    entry.height = static_cast<int16_t>(read.height);
    entry.patchCount = static_cast<int16_t>(read.patchCount);
    entry.patchListOffset = read.patchListPosition;
    // The mark depends on the lines read before this one, and the comparison is exact: the
    // sub-group name must be "WINDOWS" in capitals.
    entry.isWindow = CurrentTextureSubGroup == "WINDOWS" ? 1 : 0;
}

// The name of a sub-group line: its characters from the second to the fourth
// before the first "]".
static std::string SubGroupName(const std::string& line) {
    size_t close = line.find(']');
    // Below 5 there is no character left for the name, and close - 4 would reach 0 or wrap. For
    // "[WINDOWS---]" the "]" is at 11, so 7 characters from the second on give "WINDOWS".
    if (close == std::string::npos || close < 5) {
        return "";
    }
    return Cut(line.substr(1, close - 4), TextureSubGroupNameMax);
}

// The first character of a line decides: "[" opens a sub-group, "=" ends the group, "-" opens a
// group and is a table entry as well, and anything else is an entry of the current group.
bool LoadTextureList() {
    std::vector<std::string> lines;
    if (!ReadDataFileLines(KaldoPathFile(TextureIndexFileName()), lines)) {
        return false;
    }
    ClearTextureGroups();
    CurrentTextureSubGroup.clear();
    int group = 0;
    int count = 0;
    for (const std::string& line : lines) {
        // An empty line gets a character that matches no marker, so it goes on to become a blank
        // row and keeps its place in the table.
        char first = line.empty() ? '\0' : line[0];
        if (first == '[') {
            std::string name = SubGroupName(line);
            // A "[" line ahead of the first group is not recorded in any group, but its name still
            // applies to the window mark.
            if (group > 0) {
                TextureGroup& current = TextureGroups[group];
                if (current.subGroupCount == TextureSubGroupCapacity) {
                    ReportTableFull(TextureIndexFileName(), "sub-groups in a group",
                                    TextureSubGroupCapacity);
                    break;
                }
                current.subGroupCount++;
                current.subGroups[current.subGroupCount].name = name;
                // The next texture gets index count + 1, turned here into a place within the
                // group. In a group that starts at 21, with 30 entries read, the result is 11:
                // entry 31 is the group's eleventh.
                current.subGroups[current.subGroupCount].first =
                    static_cast<int16_t>(count + 2 - current.first);
            }
            CurrentTextureSubGroup = name;
            continue;
        }
        if (first == '=') {
            if (group > 0) {
                TextureGroups[group].last = static_cast<int16_t>(count);
            }
            continue;
        }
        // Placed after the "[" and "=" cases, which add no entry, so the "=" line that closes the
        // last group is still taken when the table is exactly full.
        if (count == TextureCapacity) {
            ReportTableFull(TextureIndexFileName(), "textures", TextureCapacity);
            break;
        }
        if (first == '-') {
            if (group == TextureGroupCapacity) {
                ReportTableFull(TextureIndexFileName(), "groups", TextureGroupCapacity);
                break;
            }
            group++;
            // A sub-group belongs to its group: the window mark ends with it.
            CurrentTextureSubGroup.clear();
            TextureGroups[group].subGroupCount = 0;
            // The "-" line itself is stored at count + 1 just below, so it is the first entry of
            // its group.
            TextureGroups[group].first = static_cast<int16_t>(count + 1);
        }
        count++;
        if (line.empty()) {
            SetBlankTexture(count);
        } else {
            ParseTextureLine(count, line);
        }
    }
    TextureCount = count;
    // A later direct call of ParseTextureLine must not inherit the last sub-group of this file.
    CurrentTextureSubGroup.clear();
    return true;
}

void LoadPatchList() {
    std::vector<std::string> lines;
    if (!ReadDataFileLines(KaldoPathFile(PatchIndexFileName()), lines)) {
        RunError(2);
    }
    // The table is sized to the file, with one more for the unused entry 0, and replaced whole, so
    // nothing of a longer earlier list remains.
    PatchTable.assign(lines.size() + 1, PatchInfo{});
    int count = 0;
    for (const std::string& line : lines) {
        // Every line counts, blank ones too: skipping one would shift all later patches away from
        // their PNAMES places.
        count++;
        PatchIndexEntry read = ParsePatchIndexLine(line);
        PatchTable[count].offset = read.position;
        PatchTable[count].size = SizeOrZero(read.size);
    }
    PatchCount = count;
}

// True when a thing of the level or of the copy buffers has the type index.
static bool ThingTypeInUse(int index) {
    for (const Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        if (thing->typeIndex == index) {
            return true;
        }
    }
    // Things in the copy buffers are looked at too, since giving their entry to another number
    // would change their type.
    for (const PtrListNode* node = CopyBufferThings.head; node != nullptr; node = node->next) {
        if (static_cast<const Thing*>(node->item)->typeIndex == index) {
            return true;
        }
    }
    return false;
}

// Searches the session entries alone, so the caller must have looked through the loaded ones
// first. The result is an index because appending can move the vector's storage, which makes
// references to its entries invalid.
int ReserveUnknownThingType(int16_t number) {
    for (size_t i = UnknownThingTypeFirst; i < ThingTypeTable.size(); i++) {
        if (ThingTypeTable[i].number == number) {
            return static_cast<int>(i);
        }
    }
    if (static_cast<int>(ThingTypeTable.size()) < UnknownThingTypeFirst) {
        ThingTypeTable.resize(UnknownThingTypeFirst);
    }
    ThingTypeInfo entry{};
    entry.name = UnknownThingTypeName;
    entry.number = number;
    entry.radius = 16;
    entry.category = 0;
    // The size is the index the new entry will get: at size 32767 one more fits, at 32768 the
    // table is full.
    if (static_cast<int>(ThingTypeTable.size()) <= UnknownThingTypeLast) {
        ThingTypeTable.push_back(entry);
        return static_cast<int>(ThingTypeTable.size()) - 1;
    }
    // Type indexes are 16-bit: once every one is taken, an entry that no
    // thing uses any more takes the new number.
    for (int i = UnknownThingTypeFirst; i <= UnknownThingTypeLast; i++) {
        // Each candidate costs a walk over the things until a user of it is found, a price paid
        // once the table is full.
        if (!ThingTypeInUse(i)) {
            ThingTypeTable[i] = entry;
            return i;
        }
    }
    // Entry 0 is unused, so 0 can stand for failure; callers must test for it before taking it as
    // a type.
    return 0;
}

// True when a line of the level or of the copy buffers has the type index.
static bool LineTypeInUse(int index) {
    for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (line->typeIndex == index) {
            return true;
        }
    }
    for (const PtrListNode* node = CopyBufferLines.head; node != nullptr; node = node->next) {
        if (static_cast<const LineDef*>(node->item)->typeIndex == index) {
            return true;
        }
    }
    return false;
}

// Works as ReserveUnknownThingType does, with the same duty on the caller to search the loaded
// entries first.
int ReserveUnknownLineType(int16_t special) {
    for (size_t i = UnknownLineTypeFirst; i < LineTypeTable.size(); i++) {
        if (LineTypeTable[i].number == special) {
            return static_cast<int>(i);
        }
    }
    if (static_cast<int>(LineTypeTable.size()) < UnknownLineTypeFirst) {
        LineTypeTable.resize(UnknownLineTypeFirst);
    }
    LineTypeInfo entry{UnknownLineTypeDescription, special};
    if (static_cast<int>(LineTypeTable.size()) <= UnknownLineTypeLast) {
        LineTypeTable.push_back(entry);
        return static_cast<int>(LineTypeTable.size()) - 1;
    }
    // No free index is left, so the first entry that LineTypeInUse finds without a user is
    // overwritten with the new special.
    for (int i = UnknownLineTypeFirst; i <= UnknownLineTypeLast; i++) {
        if (!LineTypeInUse(i)) {
            LineTypeTable[i] = entry;
            return i;
        }
    }
    return 0;
}

bool IsUnknownLineType(int typeIndex) {
    // The first test rules out negative indexes before the conversion to size_t, which would turn
    // them into huge values.
    return typeIndex >= UnknownLineTypeFirst && size_t(typeIndex) < LineTypeTable.size();
}

int16_t LineSpecialOfType(int typeIndex) {
    // Indexes between the loaded count and UnknownLineTypeFirst belong to neither part: with 140
    // types loaded, 141 to 151 give 0, although the vector has entries there.
    bool loaded = typeIndex >= 1 && typeIndex <= LineTypeCount;
    return loaded || IsUnknownLineType(typeIndex) ? LineTypeTable[size_t(typeIndex)].number : 0;
}
