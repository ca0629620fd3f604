#include "level/wad_reader.h"

#include <algorithm>
#include <vector>

#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/level_store.h"
#include "level/lump_buffer.h"
#include "level/map_queries.h"
#include "level/type_tables.h"
#include "platform/dos.h"
#include "platform/file_util.h"
#include "platform/sound_unit.h"

const char* const MapLumpNames[5] = {"THINGS", "SECTORS", "SIDEDEFS", "VERTEXES", "LINEDEFS"};

// Lump kinds, as LumpKind numbers them.
enum { KindThings = 1, KindSectors, KindSideDefs, KindVertexes, KindLineDefs };

static const uint32_t RecordSizes[6] = {0, 10, 26, 30, 4, 14};
static const char* const RecordWords[6] = {"", "things", "sectors", "sides", "vertices", "lines"};

int LumpKind(const std::string& name) {
    for (int kind = 1; kind <= 5; kind++) {
        if (name.rfind(MapLumpNames[kind - 1], 0) == 0) {
            return kind;
        }
    }
    return 0;
}

static bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLevelMarkerName(const std::string& name) {
    std::string cut = TrimNameAtNul(name);
    if (cut.size() == 4) {
        return cut[0] == 'E' && IsDigit(cut[1]) && cut[2] == 'M' && IsDigit(cut[3]);
    }
    return cut.size() == 5 && cut.compare(0, 3, "MAP") == 0 && IsDigit(cut[3]) && IsDigit(cut[4]);
}

// ---- The level picker's grid ----

int PickerRows() {
    return Game == "1" ? 9 : 8;
}

static int PickerMapNumber(int choice) {
    return 8 * (choice / 10 - 1) + choice % 10;
}

std::string PickerLevelName(int choice) {
    // Digits put into a pattern: GCC 12 warns falsely on "E" + text when
    // optimising.
    if (Game == "1") {
        std::string name("E?M?");
        name[1] = char('0' + choice / 10);
        name[3] = char('0' + choice % 10);
        return name;
    }
    int map = PickerMapNumber(choice);
    std::string name("MAP??");
    name[3] = char('0' + map / 10);
    name[4] = char('0' + map % 10);
    return name;
}

bool PickerLevelPresent(int choice) {
    int column = choice / 10;
    int row = choice % 10;
    if (column < 1 || column > 4 || row < 1 || row > PickerRows()) {
        return false;
    }
    if (Game == "1") {
        return MapsPresentDoom[column][row];
    }
    return MapsPresentDoom2[PickerMapNumber(choice)];
}

// Every cell of the grid in column order.
static std::vector<int> PickerCells() {
    std::vector<int> cells;
    for (int column = 1; column <= 4; column++) {
        for (int row = 1; row <= PickerRows(); row++) {
            cells.push_back(column * 10 + row);
        }
    }
    return cells;
}

int PickerFirstChoice() {
    for (int cell : PickerCells()) {
        if (PickerLevelPresent(cell)) {
            return cell;
        }
    }
    return 0;
}

int PickerNextChoice(int choice) {
    std::vector<int> cells = PickerCells();
    size_t at = 0;
    while (at < cells.size() && cells[at] != choice) {
        at++;
    }
    for (size_t step = 1; step <= cells.size(); step++) {
        int cell = cells[(at + step) % cells.size()];
        if (PickerLevelPresent(cell)) {
            return cell;
        }
    }
    return choice;
}

bool PickerChoiceAt(int x1, int y1, int x, int y, int& choice) {
    int left = x1 + (Game == "1" ? 20 : 12);
    int top = y1 + 55;
    if (x < left || x > left + 260 || y < top || y > y1 + 187) {
        return false;
    }
    int column = (x - left) / 65 + 1;
    int row = (y - top) / 12 + 1;
    if (column > 4 || row > PickerRows()) {
        return false;
    }
    int cell = column * 10 + row;
    if (!PickerLevelPresent(cell)) {
        return false;
    }
    choice = cell;
    return true;
}

void PickerCellCorner(int x1, int y1, int cell, int& x, int& y) {
    x = x1 + (Game == "1" ? 20 : 12) + 65 * (cell / 10 - 1);
    y = y1 + 55 + 12 * (cell % 10 - 1);
}

// ---- Reading ----

// One of the chosen level's lumps as the directory gives it.
struct MapLump {
    int32_t offset; // byte position in the file; checked to lie inside it
    int32_t size;   // bytes; a whole number of records, the lump inside the file
    bool found;     // an entry of this kind follows the marker
};

// A level of the chosen file as checked before anything is made: the lumps'
// records and the references between them, all indexes in range.
struct CheckedLevel {
    LumpBuffer lumps[6];              // by kind; empty for a missing lump
    uint32_t counts[6];               // records per kind
    std::vector<int32_t> rightSides;  // per line: file side index, -1 for none
    std::vector<int32_t> leftSides;   // per line: file side index, -1 for none
    std::vector<uint8_t> vertexUsed;  // per file vertex: 1 when a line uses it
    std::vector<int32_t> sideSectors; // per file side: file sector index, -1 for none
};

// The record loops read every field through these two, so they take the
// bytes straight from the block (as BufferGetWord and BufferGetName8 would,
// 0 and an empty name past its end) without a call per field.
static int16_t GetWord(LumpBuffer& buffer) {
    if (buffer.position > buffer.size || buffer.size - buffer.position < 2) {
        return 0;
    }
    const uint8_t* at = buffer.data.data() + buffer.position;
    buffer.position += 2;
    return int16_t(uint16_t(at[0] | (at[1] << 8)));
}

static std::string GetName(LumpBuffer& buffer) {
    if (buffer.position > buffer.size || buffer.size - buffer.position < 8) {
        return std::string();
    }
    const char* at = reinterpret_cast<const char*>(buffer.data.data() + buffer.position);
    buffer.position += 8;
    return std::string(at, 8);
}

// Takes a texture name into `name`, kept in upper case up to its first NUL;
// the bytes after it stay as the file has them.
static void TakeTextureName(LumpBuffer& buffer, std::string& name) {
    if (buffer.position > buffer.size || buffer.size - buffer.position < 8) {
        name.clear();
        return;
    }
    char upper[8];
    const uint8_t* at = buffer.data.data() + buffer.position;
    bool ended = false;
    for (int i = 0; i < 8; i++) {
        char c = char(at[i]);
        ended = ended || c == '\0';
        if (!ended && c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A'); // as UpperCaseChar, without a call per character
        }
        upper[i] = c;
    }
    buffer.position += 8;
    name.assign(upper, 8);
}

static void FreeCheckedLevel(CheckedLevel& level) {
    for (LumpBuffer& lump : level.lumps) {
        BufferFree(lump);
    }
}

// Loads the lumps and checks every index the lines and sides hold. An empty
// text when the level can be made, else the reason to refuse it.
static std::string CheckLevel(int16_t file, const MapLump lumps[6], CheckedLevel& level) {
    for (int kind = 1; kind <= 5; kind++) {
        level.counts[kind] = uint32_t(lumps[kind].size) / RecordSizes[kind];
        if (level.counts[kind] > MaxRecordsPerKind) {
            return "has more than 32767 " + std::string(RecordWords[kind]) + ".";
        }
        if (lumps[kind].size > 0) {
            uint16_t error =
                LoadLump(file, lumps[kind].offset, uint32_t(lumps[kind].size), level.lumps[kind]);
            if (error != 0) {
                return "could not be read (DOS error " + IntToText(error) + ").";
            }
        }
    }
    uint32_t vertexCount = level.counts[KindVertexes];
    uint32_t sideCount = level.counts[KindSideDefs];
    uint32_t sectorCount = level.counts[KindSectors];
    level.vertexUsed.assign(vertexCount, 0);
    level.rightSides.reserve(level.counts[KindLineDefs]);
    level.leftSides.reserve(level.counts[KindLineDefs]);
    level.sideSectors.reserve(sideCount);
    std::vector<uint32_t> sideUsers(sideCount, 0); // up to two per line
    uint32_t copies = 0;
    LumpBuffer& lines = level.lumps[KindLineDefs];
    for (uint32_t i = 0; i < level.counts[KindLineDefs]; i++) {
        BufferSeek(lines, int32_t(i * 14));
        int32_t ends[2] = {GetWord(lines), GetWord(lines)};
        for (int32_t end : ends) {
            if (end < 0 || uint32_t(end) >= vertexCount) {
                return "has a line (" + IntToText(int32_t(i + 1)) + ") whose vertex|" +
                       IntToText(end) + " is not in the file.";
            }
            level.vertexUsed[size_t(end)] = 1;
        }
        BufferSeek(lines, int32_t(i * 14 + 10));
        int32_t sides[2] = {GetWord(lines), GetWord(lines)};
        for (int32_t& side : sides) {
            if (side < 0 || uint32_t(side) >= sideCount) {
                side = -1; // none, or a side the file lacks: no side
            } else if (sideUsers[size_t(side)]++ > 0) {
                copies++;
            }
        }
        level.rightSides.push_back(sides[0]);
        level.leftSides.push_back(sides[1]);
    }
    if (sideCount + copies > MaxRecordsPerKind) {
        return "has more than 32767 sides|once its shared sides are split.";
    }
    LumpBuffer& sideLump = level.lumps[KindSideDefs];
    for (uint32_t i = 0; i < sideCount; i++) {
        BufferSeek(sideLump, int32_t(i * 30 + 28));
        int32_t sector = GetWord(sideLump);
        level.sideSectors.push_back(sector >= 0 && uint32_t(sector) < sectorCount ? sector : -1);
    }
    return "";
}

// The line type index of a special, noting one that no loaded entry has in
// newLineTypes: such a special keeps its number under an unknown-special
// entry, so a save writes it back unchanged.
static int16_t LineTypeOfSpecial(int16_t special, std::vector<NewLineType>& newLineTypes) {
    if (special == 0 || special == -1) {
        return 1;
    }
    for (int i = 1; i <= LineTypeCount; i++) {
        if (LineTypeTable[i].number == special) {
            return int16_t(i);
        }
    }
    newLineTypes.push_back(NewLineType{int32_t(LevelData.LineDefCount) + 1, special});
    int unknown = ReserveUnknownLineType(special);
    if (unknown != 0) {
        return int16_t(unknown);
    }
    return int16_t(LineTypeCount > 0 ? LineTypeCount : 1); // every unknown entry in use
}

// Makes the records of a checked level, noting the lines of unknown types.
// False (the level store emptied again) only when a thing type cannot be
// given an index.
static bool MakeLevel(CheckedLevel& level, bool keepUnusedVertices,
                      std::vector<NewLineType>& newLineTypes) {
    for (LumpBuffer& lump : level.lumps) {
        BufferSeek(lump, 0); // the check left the cursors anywhere
    }
    LumpBuffer& things = level.lumps[KindThings];
    for (uint32_t i = 0; i < level.counts[KindThings]; i++) {
        int16_t x = GetWord(things);
        int16_t y = GetWord(things);
        int16_t angle = GetWord(things);
        int16_t type = GetWord(things);
        uint16_t flags = uint16_t(GetWord(things));
        int typeIndex = ThingTypeIndex(type);
        if (typeIndex == 0) {
            return false;
        }
        CreateThing(x, y, angle, int16_t(typeIndex), flags);
    }
    std::vector<Sector*> sectors;
    sectors.reserve(level.counts[KindSectors]);
    LumpBuffer& sectorLump = level.lumps[KindSectors];
    for (uint32_t i = 0; i < level.counts[KindSectors]; i++) {
        int16_t floor = GetWord(sectorLump);
        int16_t ceiling = GetWord(sectorLump);
        std::string floorFlat = GetName(sectorLump);
        std::string ceilingFlat = GetName(sectorLump);
        int16_t light = GetWord(sectorLump);
        int16_t special = GetWord(sectorLump);
        int16_t tag = GetWord(sectorLump);
        sectors.push_back(
            CreateSector(floor, ceiling, floorFlat, ceilingFlat, light, special, tag));
    }
    std::vector<SideDef*> sides;
    sides.reserve(level.counts[KindSideDefs]);
    LumpBuffer& sideLump = level.lumps[KindSideDefs];
    const std::string unnamed;
    for (uint32_t i = 0; i < level.counts[KindSideDefs]; i++) {
        int16_t xOffset = GetWord(sideLump);
        int16_t yOffset = GetWord(sideLump);
        int32_t sector = level.sideSectors[i];
        // The names go straight into the new side, with no strings between.
        SideDef* side = CreateSideDef(xOffset, yOffset, unnamed, unnamed, unnamed,
                                      sector >= 0 ? sectors[size_t(sector)] : nullptr);
        TakeTextureName(sideLump, side->upperTexture);
        TakeTextureName(sideLump, side->lowerTexture);
        TakeTextureName(sideLump, side->middleTexture);
        GetWord(sideLump);
        sides.push_back(side);
    }
    std::vector<Vertex*> vertices;
    vertices.reserve(level.counts[KindVertexes]);
    LumpBuffer& vertexLump = level.lumps[KindVertexes];
    for (uint32_t i = 0; i < level.counts[KindVertexes]; i++) {
        int16_t x = GetWord(vertexLump);
        int16_t y = GetWord(vertexLump);
        bool keep = keepUnusedVertices || level.vertexUsed[i] != 0;
        vertices.push_back(keep ? CreateVertex(x, y) : nullptr);
    }
    // A side that two slots name becomes a copy for each slot after the
    // first, so editing or deleting one never touches the other, however
    // many lines name it.
    std::vector<bool> sideTaken(sides.size(), false);
    auto sideOf = [&](int32_t index) -> SideDef* {
        if (index < 0) {
            return nullptr;
        }
        if (!sideTaken[size_t(index)]) {
            sideTaken[size_t(index)] = true;
            return sides[size_t(index)];
        }
        return CopySideDef(sides[size_t(index)]);
    };
    LumpBuffer& lines = level.lumps[KindLineDefs];
    for (uint32_t i = 0; i < level.counts[KindLineDefs]; i++) {
        Vertex* start = vertices[size_t(GetWord(lines))];
        Vertex* end = vertices[size_t(GetWord(lines))];
        uint16_t flags = uint16_t(GetWord(lines));
        int16_t special = GetWord(lines);
        int16_t tag = GetWord(lines);
        GetWord(lines);
        GetWord(lines);
        int16_t typeIndex = LineTypeOfSpecial(special, newLineTypes);
        SideDef* right = sideOf(level.rightSides[i]);
        SideDef* left = sideOf(level.leftSides[i]);
        CreateLineDef(start, end, flags, typeIndex, tag, right, left);
    }
    return true;
}

// The file's directory, read a block of entries at a time so that memory
// stays small whatever count the header claims.
constexpr int32_t DirectoryBlockEntries = 4096;

struct ReaderDirectory {
    int16_t file;     // the open WAD
    int32_t offset;   // byte position of entry 0
    int32_t count;    // entries the header claims; checked to lie inside the file
    int32_t first;    // index of the block's first entry; -1 before the first read
    LumpBuffer block; // entries first ... first + DirectoryBlockEntries - 1 (fewer at the end)
};

// One directory entry, as the file gives it.
struct ReaderDirectoryEntry {
    int32_t offset;   // lump's byte position
    int32_t size;     // lump's bytes
    std::string name; // 8 characters, NUL characters kept
};

// Reads entry k (0 ... count - 1), loading its block when it is not the one
// held. Returns 0 or the read's DOS error.
static uint16_t ReadDirectoryEntry(ReaderDirectory& directory, int32_t k,
                                   ReaderDirectoryEntry& entry) {
    int32_t first = k - k % DirectoryBlockEntries;
    if (directory.first != first) {
        BufferFree(directory.block);
        directory.first = -1;
        int32_t entries = std::min(DirectoryBlockEntries, directory.count - first);
        uint16_t error = LoadLump(directory.file, directory.offset + first * 16,
                                  uint32_t(entries) * 16, directory.block);
        if (error != 0) {
            return error;
        }
        directory.first = first;
    }
    BufferSeek(directory.block, (k - first) * 16);
    BufferGetLong(directory.block, entry.offset);
    BufferGetLong(directory.block, entry.size);
    entry.name = GetName(directory.block);
    return 0;
}

// Places of the level markers found, by level; -1 for none.
static int32_t DoomMarkers[5][10];
static int32_t Doom2Markers[33];

// Step 3: the directory scan for level markers. Fills the presence flags,
// MapsInFile, the marker places and the last level found. Returns 0 or the
// read's DOS error.
static uint16_t ScanForLevels(ReaderDirectory& directory, std::string& lastFound) {
    for (auto& episode : DoomMarkers) {
        for (int32_t& place : episode) {
            place = -1;
        }
    }
    for (int32_t& place : Doom2Markers) {
        place = -1;
    }
    ReaderDirectoryEntry entry;
    for (int32_t k = 0; k < directory.count; k++) {
        uint16_t error = ReadDirectoryEntry(directory, k, entry);
        if (error != 0) {
            return error;
        }
        const std::string& raw = entry.name;
        std::string name = TrimNameAtNul(raw);
        bool level = false;
        if (Game == "1" && name.size() == 4 && name[0] == 'E' && name[2] == 'M' && name[1] >= '1' &&
            name[1] <= '4' && name[3] >= '1' && name[3] <= '9') {
            MapsPresentDoom[name[1] - '0'][name[3] - '0'] = true;
            DoomMarkers[name[1] - '0'][name[3] - '0'] = k;
            level = true;
        } else if (Game != "1" && name.size() == 5 && name.compare(0, 3, "MAP") == 0 &&
                   IsDigit(name[3]) && IsDigit(name[4])) {
            int map = (name[3] - '0') * 10 + (name[4] - '0');
            if (map >= 1 && map <= 32) {
                MapsPresentDoom2[map] = true;
                Doom2Markers[map] = k;
                level = true;
            }
        }
        if (level) {
            if (MapsInFile < 255) {
                MapsInFile++;
            }
            lastFound = name;
        }
        if (raw == "TEXTURE1") {
            break;
        }
    }
    return 0;
}

// The directory place of a level's marker; -1 when the file lacks it.
static int32_t MarkerOf(const std::string& levelName) {
    std::string name;
    if (!CanonicalLevelName(levelName, name)) {
        return -1;
    }
    if (Game == "1") {
        return DoomMarkers[name[1] - '0'][name[3] - '0'];
    }
    return Doom2Markers[(name[3] - '0') * 10 + (name[4] - '0')];
}

// The "could not be read" fault of a DOS error.
static std::string ReadFault(uint16_t error) {
    return "could not be read (DOS error " + IntToText(error) + ").";
}

// The directory of the open file, no block of it read yet.
static ReaderDirectory DirectoryOf(const LevelFile& file) {
    return ReaderDirectory{file.handle, file.directoryOffset, file.directoryCount, -1, {}};
}

std::string OpenLevelFile(const std::string& fileName, LevelFile& file) {
    file = LevelFile{DosNoHandle, 0, 0, 0, ""};
    if (!FileExists(fileName)) {
        return "does not exist.";
    }
    uint16_t error = DosOpenFile(fileName, DosOpenRead, &file.handle);
    if (error != 0) {
        file.handle = DosNoHandle;
        return "could not be opened (DOS error " + IntToText(error) + ").";
    }
    return "";
}

std::string FindFileLevels(LevelFile& file) {
    int32_t fileSize = 0;
    uint16_t error = DosFileSize(file.handle, &fileSize);
    LumpBuffer header{};
    if (error == 0) {
        error = fileSize < 12 ? uint16_t(DosReadFault) : LoadLump(file.handle, 0, 12, header);
    }
    if (error != 0) {
        if (fileSize < 12 && error == DosReadFault) {
            return "is too short to be a WAD file.";
        }
        return ReadFault(error);
    }
    file.size = fileSize;
    BufferSeek(header, 4);
    BufferGetLong(header, file.directoryCount);
    BufferGetLong(header, file.directoryOffset);
    BufferFree(header);
    ClearMapPresence();
    if (file.directoryCount < 0 || file.directoryOffset < 0 ||
        int64_t(file.directoryOffset) + int64_t(file.directoryCount) * 16 > int64_t(fileSize)) {
        file.directoryCount = 0; // nothing of it is read
        return "has a directory that lies outside the file.";
    }
    ReaderDirectory directory = DirectoryOf(file);
    error = ScanForLevels(directory, file.lastFound);
    BufferFree(directory.block);
    if (error != 0) {
        return ReadFault(error);
    }
    return "";
}

std::string LevelToRead(const LevelFile& file, const std::string& wantedName) {
    std::string name;
    if (CanonicalLevelName(wantedName, name) && MarkerOf(name) >= 0) {
        return name;
    }
    return MapsInFile == 1 ? file.lastFound : "";
}

bool FileHoldsLevel(const std::string& levelName) {
    return MarkerOf(levelName) >= 0;
}

std::string ReadFileLevel(LevelFile& file, const std::string& levelName, bool keepUnusedVertices,
                          std::vector<NewLineType>& newLineTypes) {
    ReaderDirectory directory = DirectoryOf(file);
    MapLump lumps[6] = {};
    int kindsFound = 0;
    ReaderDirectoryEntry entry;
    for (int32_t k = MarkerOf(levelName) + 1; k < directory.count && kindsFound < 5; k++) {
        uint16_t error = ReadDirectoryEntry(directory, k, entry);
        if (error != 0) {
            BufferFree(directory.block);
            return ReadFault(error);
        }
        if (IsLevelMarkerName(entry.name)) {
            break;
        }
        int kind = LumpKind(entry.name);
        if (kind == 0) {
            continue;
        }
        if (!lumps[kind].found) {
            kindsFound++;
        }
        lumps[kind] = MapLump{entry.offset, entry.size, true};
    }
    BufferFree(directory.block); // the lumps need the memory more
    for (int kind = 1; kind <= 5; kind++) {
        const MapLump& lump = lumps[kind];
        std::string what = "has a " + std::string(MapLumpNames[kind - 1]) + " lump";
        if (lump.offset < 0 || lump.size < 0 || int64_t(lump.offset) + lump.size > file.size) {
            return what + "|that lies outside the file.";
        }
        if (uint32_t(lump.size) % RecordSizes[kind] != 0) {
            return what + "|that does not hold whole records.";
        }
    }
    CheckedLevel level{};
    std::string reason = CheckLevel(file.handle, lumps, level);
    if (!reason.empty()) {
        FreeCheckedLevel(level);
        return reason;
    }
    bool made = MakeLevel(level, keepUnusedVertices, newLineTypes);
    FreeCheckedLevel(level);
    if (!made) {
        FreeLevel();
        ResetLevel();
        return "has more kinds of unknown things|than the editor can hold.";
    }
    return "";
}

void CloseLevelFile(LevelFile& file) {
    if (file.handle != DosNoHandle) {
        DosCloseFile(file.handle);
    }
    file.handle = DosNoHandle;
}
