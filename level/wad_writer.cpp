#include "level/wad_writer.h"

#include <vector>

#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/level_store.h"
#include "level/lump_buffer.h"
#include "level/map_queries.h"
#include "level/settings_files.h"
#include "level/type_tables.h"
#include "platform/dos.h"
#include "tools/save_cleanup.h"
#include "ui/graph_screen.h"
#include "ui/sound_unit.h"

bool QuitRequested = false;

void InitWadWriter() {
    QuitRequested = false;
}

// Vertices that go out in one block write: 4 bytes each, below 64 KB.
static const uint16_t VerticesPerBlock = 16383;

// The busy mouse cursor while the file is written.
static void ShowWriterCursor(bool busy) {
    if (busy) {
        SetBusyCursor();
    } else {
        SetNormalCursor();
    }
}

static bool IsBatchWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '~' || c == '.' || c == ':' || c == '\\';
}

static bool IsBatchWord(const std::string& word) {
    if (word.empty()) {
        return false;
    }
    for (char c : word) {
        if (!IsBatchWordChar(c)) {
            return false;
        }
    }
    return true;
}

bool NodeBuildLine(const std::string& wadPath, const std::string& kaldoPath, std::string& line) {
    line.clear();
    if (!IsBatchWord(wadPath) || !IsBatchWord(kaldoPath)) {
        return false;
    }
    line = "buildwad.bat " + wadPath + " " + kaldoPath;
    return true;
}

// The game's number of a thing type index; 0 for an index no entry has.
static int16_t ThingNumberOf(int16_t typeIndex) {
    bool loaded = typeIndex >= 1 && typeIndex <= ThingTypeCount;
    bool unknown = typeIndex >= UnknownThingTypeFirst && size_t(typeIndex) < ThingTypeTable.size();
    return loaded || unknown ? ThingTypeTable[size_t(typeIndex)].number : 0;
}

// The game's special of a line type index; 0 for an index no entry has.
static int16_t LineSpecialOf(int16_t typeIndex) {
    return LineSpecialOfType(typeIndex);
}

// A side's file index on a line: its number - 1 when the line has it and it
// has a sector, else -1.
static int16_t SideIndexOf(const SideDef* side) {
    return side != nullptr && side->sector != nullptr ? int16_t(side->number - 1) : int16_t(-1);
}

// The writing of one file: its handle and where each lump began.
struct WadOutput {
    int16_t file;           // the open temporary file
    int32_t offsets[11];    // file position where each lump's writing began
    int32_t directoryStart; // file position of the directory
};

static bool WritePosition(WadOutput& out, int32_t& position) {
    return DosFilePosition(out.file, &position) == 0;
}

// Writes the buffer and frees it; false on a write error.
static bool FlushRecord(WadOutput& out, LumpBuffer& buffer) {
    return BufferFlush(out.file, buffer) == 0;
}

static bool WriteThings(WadOutput& out) {
    for (Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        LumpBuffer record{};
        BufferAlloc(record, 10);
        BufferPutWord(record, thing->x);
        BufferPutWord(record, thing->y);
        BufferPutWord(record, thing->angle);
        BufferPutWord(record, ThingNumberOf(thing->typeIndex));
        BufferPutWord(record, int16_t(thing->flags));
        if (!FlushRecord(out, record)) {
            return false;
        }
    }
    return true;
}

static bool WriteLineDefs(WadOutput& out) {
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        LumpBuffer record{};
        BufferAlloc(record, 14);
        BufferPutWord(record, int16_t(line->startVertex->number - 1));
        BufferPutWord(record, int16_t(line->endVertex->number - 1));
        BufferPutWord(record, int16_t(line->flags));
        BufferPutWord(record, LineSpecialOf(line->typeIndex));
        BufferPutWord(record, line->tag);
        BufferPutWord(record, SideIndexOf(line->rightSide));
        BufferPutWord(record, SideIndexOf(line->leftSide));
        if (!FlushRecord(out, record)) {
            return false;
        }
    }
    return true;
}

static bool WriteSideDefs(WadOutput& out) {
    for (SideDef* side = LevelData.SideDefHead; side != nullptr; side = side->next) {
        LumpBuffer record{};
        BufferAlloc(record, 30);
        BufferPutWord(record, side->xOffset);
        BufferPutWord(record, side->yOffset);
        BufferPutName8(record, side->upperTexture);
        BufferPutName8(record, side->lowerTexture);
        BufferPutName8(record, side->middleTexture);
        BufferPutWord(record,
                      side->sector != nullptr ? int16_t(side->sector->number - 1) : int16_t(-1));
        if (!FlushRecord(out, record)) {
            return false;
        }
    }
    return true;
}

// The vertices in blocks of at most VerticesPerBlock, so any number fits.
static bool WriteVertexes(WadOutput& out) {
    Vertex* vertex = LevelData.VertexHead;
    while (vertex != nullptr) {
        uint32_t inBlock = 0;
        for (Vertex* v = vertex; v != nullptr && inBlock < VerticesPerBlock; v = v->next) {
            inBlock++;
        }
        LumpBuffer block{};
        BufferAlloc(block, inBlock * 4);
        for (uint32_t i = 0; i < inBlock; i++) {
            BufferPutWord(block, vertex->x);
            BufferPutWord(block, vertex->y);
            vertex = vertex->next;
        }
        if (!FlushRecord(out, block)) {
            return false;
        }
    }
    return true;
}

static bool WriteSectors(WadOutput& out) {
    for (Sector* sector = LevelData.SectorHead; sector != nullptr; sector = sector->next) {
        LumpBuffer record{};
        BufferAlloc(record, 26);
        BufferPutWord(record, sector->floorHeight);
        BufferPutWord(record, sector->ceilingHeight);
        BufferPutName8(record, sector->floorFlat);
        BufferPutName8(record, sector->ceilingFlat);
        BufferPutWord(record, sector->light);
        BufferPutWord(record, sector->special);
        BufferPutWord(record, sector->tag);
        if (!FlushRecord(out, record)) {
            return false;
        }
    }
    return true;
}

// The lumps in the file's order; the empty ones only note their place.
static const char* const LumpOrder[11] = {"",         "THINGS", "LINEDEFS", "SIDEDEFS",
                                          "VERTEXES", "SEGS",   "SSECTORS", "NODES",
                                          "SECTORS",  "REJECT", "BLOCKMAP"};

static bool WriteLumps(WadOutput& out) {
    for (int lump = 0; lump < 11; lump++) {
        if (!WritePosition(out, out.offsets[lump])) {
            return false;
        }
        bool written = true;
        switch (lump) {
        case 1:
            written = WriteThings(out);
            break;
        case 2:
            written = WriteLineDefs(out);
            break;
        case 3:
            written = WriteSideDefs(out);
            break;
        case 4:
            written = WriteVertexes(out);
            break;
        case 8:
            written = WriteSectors(out);
            break;
        default:
            break;
        }
        if (!written) {
            return false;
        }
    }
    return WritePosition(out, out.directoryStart);
}

static bool WriteDirectory(WadOutput& out) {
    LumpBuffer directory{};
    BufferAlloc(directory, 11 * 16);
    for (int lump = 0; lump < 11; lump++) {
        int32_t end = lump < 10 ? out.offsets[lump + 1] : out.directoryStart;
        BufferPutLong(directory, out.offsets[lump]);
        BufferPutLong(directory, end - out.offsets[lump]);
        BufferPutName8(directory, lump == 0 ? PadName8(CurrentLevelName) : LumpOrder[lump]);
    }
    if (!FlushRecord(out, directory)) {
        return false;
    }
    LumpBuffer offset{};
    BufferAlloc(offset, 4);
    BufferPutLong(offset, out.directoryStart);
    return DosSeekFile(out.file, 8) == 0 && FlushRecord(out, offset);
}

// The whole PWAD into the open file.
static bool WriteWad(WadOutput& out) {
    LumpBuffer header{};
    BufferAlloc(header, 12);
    BufferPutName8(header, "PWAD");
    BufferSeek(header, 4);
    BufferPutLong(header, 11);
    BufferPutLong(header, 11);
    return FlushRecord(out, header) && WriteLumps(out) && WriteDirectory(out);
}

// Writes the level to a temporary file beside fileName and puts it in place.
static bool WriteLevelFile(const std::string& fileName) {
    std::string temp = ReplacementTempPath(fileName);
    std::string upperTemp = temp;
    std::string upperName = fileName;
    if (UpperCaseText(upperTemp) == UpperCaseText(upperName)) {
        temp.back() = '1'; // a target named *.~~~ must not be its own temporary file
    }
    WadOutput out{};
    if (DosCreateFile(temp, &out.file) != 0) {
        return false;
    }
    bool written = WriteWad(out);
    bool closed = DosCloseFile(out.file) == 0;
    if (written && closed && DosReplaceFile(temp, fileName) == 0) {
        return true;
    }
    DosDeleteFile(temp);
    return false;
}

bool SaveLevelWad(const std::string& fileName, bool buildNodes, char editMode) {
    if (buildNodes) {
        DeleteSectorlessLines(editMode);
    }
    CleanBeforeSave(editMode);
    ShowWriterCursor(true);
    bool saved = WriteLevelFile(fileName);
    std::string line;
    if (saved && buildNodes && NodeBuildLine(CurrentFileName, KaldoPath, line)) {
        WriteFileReplacing(KaldoPathFile("kdquit.bat"),
                           std::vector<uint8_t>(line.begin(), line.end()));
        QuitRequested = true;
    }
    ShowWriterCursor(false);
    return saved;
}
