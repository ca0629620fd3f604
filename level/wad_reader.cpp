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
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"

const char* const MapLumpNames[5] = {"THINGS", "SECTORS", "SIDEDEFS", "VERTEXES", "LINEDEFS"};

std::string WadReaderMessage;

void InitWadReader() {
    WadReaderMessage.clear();
}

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

// The busy mouse cursor while the file is read, the normal one for a box.
static void ShowReaderCursor(bool busy) {
    if (busy) {
        SetBusyCursor();
    } else {
        SetNormalCursor();
    }
}

// A message box of the reader with its one button, left on the screen for
// the caller's redraw, over the normal cursor (the box may come while the
// busy one shows). WadReaderMessage keeps the text for the test driver.
static void ShowReaderBox(const std::string& title, const std::string& text,
                          const std::string& button) {
    WadReaderMessage = text;
    ShowReaderCursor(false);
    ShowMessageBox(title, text, button);
}

// The "File Error" box about the file.
static void ShowFileError(const std::string& fileName, const std::string& reason) {
    ShowReaderBox("File Error", "The file:|" + fileName + "|" + reason, " OK ");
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

void DrawPickerCell(int x1, int y1, int cell, bool chosen) {
    int column = cell / 10;
    int row = cell % 10;
    int left = Game == "1" ? 20 : 12;
    int x = x1 + left + 65 * (column - 1);
    int y = y1 + 55 + 12 * (row - 1);
    bool present = PickerLevelPresent(cell);
    if (present) {
        DrawRadioButton(int16_t(x), int16_t(y), chosen);
    }
    SetGraphTextStyle(DefaultFont, 1);
    SetGraphColour(present ? 15 : 8);
    GraphText(x + 14, y + 2, PickerLevelName(cell));
}

void MovePickerChoice(int x1, int y1, int& choice, int cell) {
    if (cell == choice) {
        return;
    }
    HideMouse();
    DrawPickerCell(x1, y1, choice, false);
    DrawPickerCell(x1, y1, cell, true);
    ShowMouse();
    choice = cell;
}

// The user's choice among the file's levels in the "File Load" window: the
// space bar steps through the present levels, a click picks one, ENTER or
// "Load Level" takes it. There is no cancel; the window stays for the
// caller's redraw.
static int RunLevelPicker() {
    HideMouse();
    SetGraphTextStyle(DefaultFont, 1);
    uint16_t x1 = 0;
    uint16_t y1 = 0;
    uint16_t x2 = 0;
    uint16_t y2 = 0;
    DrawMessageWindow("File Load",
                      "     This file contains " + IntToText(MapsInFile) + " levels.     ", 140,
                      false, x1, y1, x2, y2);
    HideMouse();
    int choice = PickerFirstChoice();
    for (int column = 1; column <= 4; column++) {
        for (int row = 1; row <= PickerRows(); row++) {
            int cell = column * 10 + row;
            DrawPickerCell(x1, y1, cell, cell == choice);
        }
    }
    int width = GlyphTextWidth("Load Level") + 16;
    int left = (x1 + x2) / 2 - width / 2;
    Rect button;
    MakeRect(button, uint16_t(left), uint16_t(y2 - 30), uint16_t(left + width), uint16_t(y2 - 10));
    DrawRaisedFrameRect(button);
    SetGraphColour(0);
    DrawGlyphText(int16_t(button.x1 + 8), int16_t(button.y1 + 5), "Load Level");
    ShowMouse();
    while (true) {
        InputEvent event = NextEvent();
        if (event == " ") {
            MovePickerChoice(x1, y1, choice, PickerNextChoice(choice));
        } else if (event == "ENTER") {
            return choice;
        } else if (event == "MLeft" && MouseInRect(button)) {
            HideMouse();
            DrawSunkenFrameRect(button);
            ShowMouse();
            WaitButtonsReleased();
            HideMouse();
            DrawRaisedFrameRect(button);
            ShowMouse();
            return choice;
        } else if (event == "MLeft") {
            uint16_t x = 0;
            uint16_t y = 0;
            MousePosition(x, y);
            int cell = 0;
            if (PickerChoiceAt(x1, y1, x, y, cell)) {
                MovePickerChoice(x1, y1, choice, cell);
            }
        }
    }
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

// The line type index of a special, with the "New Line Type!" box for one
// that no loaded entry has: such a special keeps its number under an
// unknown-special entry, so a save writes it back unchanged.
static int16_t LineTypeOfSpecial(int16_t special) {
    if (special == 0 || special == -1) {
        return 1;
    }
    for (int i = 1; i <= LineTypeCount; i++) {
        if (LineTypeTable[i].number == special) {
            return int16_t(i);
        }
    }
    ShowReaderCursor(false);
    WadReaderMessage = "Line " + IntToText(LevelData.LineDefCount + 1) + " has a type number|(" +
                       IntToText(special) +
                       ") I've never seen before!|I'll keep its number as it is.";
    ReportError("New Line Type!", WadReaderMessage, " How interesting. ");
    ShowReaderCursor(true);
    int unknown = ReserveUnknownLineType(special);
    if (unknown != 0) {
        return int16_t(unknown);
    }
    return int16_t(LineTypeCount > 0 ? LineTypeCount : 1); // every unknown entry in use
}

// Makes the records of a checked level. False (the level store emptied
// again) only when a thing type cannot be given an index.
static bool MakeLevel(CheckedLevel& level, bool keepUnusedVertices) {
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
        int16_t typeIndex = LineTypeOfSpecial(special);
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

// The "could not be read" box of a DOS error.
static void ShowReadError(const std::string& fileName, uint16_t error) {
    ShowFileError(fileName, "could not be read (DOS error " + IntToText(error) + ").");
}

// Reads the chosen level from an open file through its directory. False
// after its "File Error" box.
static bool ReadChosenLevel(const std::string& fileName, int32_t fileSize,
                            ReaderDirectory& directory, int32_t marker) {
    MapLump lumps[6] = {};
    int kindsFound = 0;
    ReaderDirectoryEntry entry;
    for (int32_t k = marker + 1; k < directory.count && kindsFound < 5; k++) {
        uint16_t error = ReadDirectoryEntry(directory, k, entry);
        if (error != 0) {
            ShowReadError(fileName, error);
            return false;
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
    directory.first = -1;
    for (int kind = 1; kind <= 5; kind++) {
        const MapLump& lump = lumps[kind];
        std::string what = "has a " + std::string(MapLumpNames[kind - 1]) + " lump";
        if (lump.offset < 0 || lump.size < 0 || int64_t(lump.offset) + lump.size > fileSize) {
            ShowFileError(fileName, what + "|that lies outside the file.");
            return false;
        }
        if (uint32_t(lump.size) % RecordSizes[kind] != 0) {
            ShowFileError(fileName, what + "|that does not hold whole records.");
            return false;
        }
    }
    CheckedLevel level{};
    std::string reason = CheckLevel(directory.file, lumps, level);
    if (!reason.empty()) {
        FreeCheckedLevel(level);
        ShowFileError(fileName, reason);
        return false;
    }
    bool shift = ShiftPressed() != 0;
    bool made = MakeLevel(level, shift);
    FreeCheckedLevel(level);
    if (!made) {
        FreeLevel();
        ResetLevel();
        ShowFileError(fileName, "has more kinds of unknown things|than the editor can hold.");
        return false;
    }
    return true;
}

// Steps 2 to 13 on the open file.
static bool ReadLevelFile(const std::string& fileName, int16_t file, const std::string& wanted) {
    int32_t fileSize = 0;
    uint16_t error = DosFileSize(file, &fileSize);
    LumpBuffer header{};
    if (error == 0) {
        error = fileSize < 12 ? uint16_t(DosReadFault) : LoadLump(file, 0, 12, header);
    }
    if (error != 0) {
        if (fileSize < 12 && error == DosReadFault) {
            ShowFileError(fileName, "is too short to be a WAD file.");
        } else {
            ShowReadError(fileName, error);
        }
        return false;
    }
    ReaderDirectory directory{file, 0, 0, -1, {}};
    BufferSeek(header, 4);
    BufferGetLong(header, directory.count);
    BufferGetLong(header, directory.offset);
    BufferFree(header);
    ClearMapPresence();
    if (directory.count < 0 || directory.offset < 0 ||
        int64_t(directory.offset) + int64_t(directory.count) * 16 > int64_t(fileSize)) {
        ShowFileError(fileName, "has a directory that lies outside the file.");
        return false;
    }
    std::string lastFound;
    error = ScanForLevels(directory, lastFound);
    BufferFree(directory.block);
    directory.first = -1;
    if (error != 0) {
        ShowReadError(fileName, error);
        return false;
    }
    ShowReaderCursor(false);

    std::string wantedName;
    int32_t marker = -1;
    if (CanonicalLevelName(wanted, wantedName)) {
        marker = MarkerOf(wantedName);
    }
    if (marker >= 0) {
        CurrentLevelName = wantedName;
    } else if (MapsInFile >= 2) {
        CurrentLevelName = PickerLevelName(RunLevelPicker());
        marker = MarkerOf(CurrentLevelName);
    } else if (MapsInFile == 1) {
        CurrentLevelName = lastFound;
        marker = MarkerOf(lastFound);
    }
    if (marker < 0) {
        ShowReaderBox("File Error",
                      Game == "1" ? "That is not a valid Doom map file!"
                                  : "That is not a valid Doom ][ map file!",
                      " OK ");
        return false;
    }
    ShowReaderCursor(true);
    bool read = ReadChosenLevel(fileName, fileSize, directory, marker);
    BufferFree(directory.block);
    return read;
}

bool LoadLevel(const std::string& fileName, const std::string& wantedName) {
    WadReaderMessage.clear();
    if (!FileExists(fileName)) {
        ShowReaderBox("File Error", "The file:|" + fileName + "|does not exist.", " OK ");
        return false;
    }
    int16_t file = DosNoHandle;
    uint16_t error = DosOpenFile(fileName, DosOpenRead, &file);
    if (error != 0) {
        ShowFileError(fileName, "could not be opened (DOS error " + IntToText(error) + ").");
        return false;
    }
    ShowReaderCursor(true);
    bool read = ReadLevelFile(fileName, file, wantedName);
    DosCloseFile(file);
    ShowReaderCursor(false);
    return read;
}
