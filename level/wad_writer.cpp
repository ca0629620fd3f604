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
#include "platform/sound_unit.h"

bool QuitRequested = false;

void InitWadWriter() {
    QuitRequested = false;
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

// The lumps in the file's order; the empty ones only note their place.
static const char* const LumpOrder[11] = {"",         "THINGS", "LINEDEFS", "SIDEDEFS",
                                          "VERTEXES", "SEGS",   "SSECTORS", "NODES",
                                          "SECTORS",  "REJECT", "BLOCKMAP"};

// Bytes per record of each lump in LumpOrder; 0 for the empty ones.
static const uint32_t RecordBytes[11] = {0, 10, 14, 30, 4, 0, 0, 0, 26, 0, 0};

// The whole file in one buffer, laid out before anything is written: the
// header already holds the directory's offset, so the file goes out front to
// back without a seek, one block write per lump.
struct WadImage {
    LumpBuffer bytes;        // the file from byte 0
    uint32_t offsets[11];    // where each lump begins
    uint32_t directoryStart; // where the directory begins
};

static uint32_t RecordCount(int lump) {
    switch (lump) {
    case 1:
        return LevelData.ThingCount;
    case 2:
        return LevelData.LineDefCount;
    case 3:
        return LevelData.SideDefCount;
    case 4:
        return LevelData.VertexCount;
    case 8:
        return LevelData.SectorCount;
    default:
        return 0;
    }
}

static void PutThings(LumpBuffer& out) {
    for (const Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        BufferPutWord(out, thing->x);
        BufferPutWord(out, thing->y);
        BufferPutWord(out, thing->angle);
        BufferPutWord(out, ThingNumberOf(thing->typeIndex));
        BufferPutWord(out, int16_t(thing->flags));
    }
}

static void PutLineDefs(LumpBuffer& out) {
    for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        BufferPutWord(out, int16_t(line->startVertex->number - 1));
        BufferPutWord(out, int16_t(line->endVertex->number - 1));
        BufferPutWord(out, int16_t(line->flags));
        BufferPutWord(out, LineSpecialOf(line->typeIndex));
        BufferPutWord(out, line->tag);
        BufferPutWord(out, SideIndexOf(line->rightSide));
        BufferPutWord(out, SideIndexOf(line->leftSide));
    }
}

static void PutSideDefs(LumpBuffer& out) {
    for (const SideDef* side = LevelData.SideDefHead; side != nullptr; side = side->next) {
        BufferPutWord(out, side->xOffset);
        BufferPutWord(out, side->yOffset);
        BufferPutName8(out, side->upperTexture);
        BufferPutName8(out, side->lowerTexture);
        BufferPutName8(out, side->middleTexture);
        BufferPutWord(out,
                      side->sector != nullptr ? int16_t(side->sector->number - 1) : int16_t(-1));
    }
}

static void PutVertexes(LumpBuffer& out) {
    for (const Vertex* vertex = LevelData.VertexHead; vertex != nullptr; vertex = vertex->next) {
        BufferPutWord(out, vertex->x);
        BufferPutWord(out, vertex->y);
    }
}

static void PutSectors(LumpBuffer& out) {
    for (const Sector* sector = LevelData.SectorHead; sector != nullptr; sector = sector->next) {
        BufferPutWord(out, sector->floorHeight);
        BufferPutWord(out, sector->ceilingHeight);
        BufferPutName8(out, sector->floorFlat);
        BufferPutName8(out, sector->ceilingFlat);
        BufferPutWord(out, sector->light);
        BufferPutWord(out, sector->special);
        BufferPutWord(out, sector->tag);
    }
}

static void BuildWadImage(WadImage& image) {
    uint32_t at = 12;
    for (int lump = 0; lump < 11; lump++) {
        image.offsets[lump] = at;
        at += RecordBytes[lump] * RecordCount(lump);
    }
    image.directoryStart = at;
    LumpBuffer& out = image.bytes;
    BufferAlloc(out, at + 11 * 16);
    BufferPutName8(out, "PWAD");
    BufferSeek(out, 4);
    BufferPutLong(out, 11);
    BufferPutLong(out, int32_t(image.directoryStart));
    PutThings(out);
    PutLineDefs(out);
    PutSideDefs(out);
    PutVertexes(out);
    PutSectors(out);
    for (int lump = 0; lump < 11; lump++) {
        uint32_t end = lump < 10 ? image.offsets[lump + 1] : image.directoryStart;
        BufferPutLong(out, int32_t(image.offsets[lump]));
        BufferPutLong(out, int32_t(end - image.offsets[lump]));
        BufferPutName8(out, lump == 0 ? PadName8(CurrentLevelName) : LumpOrder[lump]);
    }
}

// Writes bytes [from, to) of the image; nothing for an empty range.
static bool WriteSpan(int16_t file, const WadImage& image, uint32_t from, uint32_t to) {
    if (to == from) {
        return true;
    }
    return DosWriteFile(file, image.bytes.data.data() + from, to - from) == DosOk;
}

// The header, each lump that holds records and the directory, in file order.
static bool WriteWadImage(int16_t file, const WadImage& image) {
    if (!WriteSpan(file, image, 0, 12)) {
        return false;
    }
    for (int lump = 0; lump < 11; lump++) {
        uint32_t end = lump < 10 ? image.offsets[lump + 1] : image.directoryStart;
        if (!WriteSpan(file, image, image.offsets[lump], end)) {
            return false;
        }
    }
    return WriteSpan(file, image, image.directoryStart, image.bytes.size);
}

// Writes the level to a new temporary file beside fileName and puts it in place.
static bool WriteLevelFile(const std::string& fileName) {
    WadImage image{};
    BuildWadImage(image);
    std::string target;
    std::string temp;
    int16_t file = DosNoHandle;
    if (CreateReplacementTemp(fileName, target, temp, file) != DosOk) {
        return false;
    }
    bool written = WriteWadImage(file, image);
    bool closed = DosCloseFile(file) == DosOk;
    if (written && closed && DosReplaceFile(temp, target) == DosOk) {
        return true;
    }
    DosDeleteFile(temp);
    return false;
}

bool WriteLevelWad(const std::string& fileName, bool buildNodes, bool& handedOver) {
    handedOver = false;
    bool saved = WriteLevelFile(fileName);
    std::string line;
    if (saved && buildNodes && NodeBuildLine(CurrentFileName, KaldoPath, line)) {
        WriteFileReplacing(KaldoPathFile("kdquit.bat"),
                           std::vector<uint8_t>(line.begin(), line.end()));
        QuitRequested = true;
        handedOver = true;
    }
    return saved;
}
