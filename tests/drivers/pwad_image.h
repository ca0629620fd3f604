// The bytes of the PWAD the WAD writer makes of the level in memory, built
// here on their own in one buffer: the header, the five map lumps in list
// order, the empty node lumps and the directory. The writer's byte-for-byte
// tests compare its files with it, and the save benchmark writes it in one
// call as the save's floor. The level is taken as it is: run the save-time
// clean-up first to get what a save writes.
#ifndef KALDO_TESTS_DRIVERS_PWAD_IMAGE_H
#define KALDO_TESTS_DRIVERS_PWAD_IMAGE_H

#include <cstdint>
#include <string>

#include "level/level_store.h"
#include "level/type_tables.h"

struct PwadImage {
    std::string bytes;
    void Word(int value) {
        bytes += char(value & 0xFF);
        bytes += char((value >> 8) & 0xFF);
    }
    void Long(int32_t value) {
        for (int i = 0; i < 4; i++) {
            bytes += char((uint32_t(value) >> (8 * i)) & 0xFF);
        }
    }
    void Name(const std::string& name) {
        std::string padded = name.substr(0, 8);
        padded.resize(8, '\0');
        bytes += padded;
    }
};

inline int PwadThingNumber(int typeIndex) {
    bool known = typeIndex >= 1 && typeIndex <= ThingTypeCount;
    bool unknown = typeIndex >= UnknownThingTypeFirst && size_t(typeIndex) < ThingTypeTable.size();
    return known || unknown ? ThingTypeTable[size_t(typeIndex)].number : 0;
}

inline int PwadLineSpecial(int typeIndex) {
    bool known = typeIndex >= 1 && typeIndex <= LineTypeCount;
    bool unknown = typeIndex >= UnknownLineTypeFirst && size_t(typeIndex) < LineTypeTable.size();
    return known || unknown ? LineTypeTable[size_t(typeIndex)].number : 0;
}

inline int PwadSideIndex(const SideDef* side) {
    return side != nullptr && side->sector != nullptr ? side->number - 1 : -1;
}

// The whole file for the level named levelName.
inline std::string LevelPwadImage(const std::string& levelName) {
    PwadImage data;
    int32_t offsets[11];
    offsets[0] = 12;
    offsets[1] = 12;
    for (const Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
        data.Word(t->x);
        data.Word(t->y);
        data.Word(t->angle);
        data.Word(PwadThingNumber(t->typeIndex));
        data.Word(t->flags);
    }
    offsets[2] = int32_t(12 + data.bytes.size());
    for (const LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        data.Word(l->startVertex->number - 1);
        data.Word(l->endVertex->number - 1);
        data.Word(l->flags);
        data.Word(PwadLineSpecial(l->typeIndex));
        data.Word(l->tag);
        data.Word(PwadSideIndex(l->rightSide));
        data.Word(PwadSideIndex(l->leftSide));
    }
    offsets[3] = int32_t(12 + data.bytes.size());
    for (const SideDef* s = LevelData.SideDefHead; s != nullptr; s = s->next) {
        data.Word(s->xOffset);
        data.Word(s->yOffset);
        data.Name(s->upperTexture);
        data.Name(s->lowerTexture);
        data.Name(s->middleTexture);
        data.Word(s->sector != nullptr ? s->sector->number - 1 : -1);
    }
    offsets[4] = int32_t(12 + data.bytes.size());
    for (const Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        data.Word(v->x);
        data.Word(v->y);
    }
    for (int lump = 5; lump <= 8; lump++) {
        offsets[lump] = int32_t(12 + data.bytes.size());
    }
    for (const Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
        data.Word(s->floorHeight);
        data.Word(s->ceilingHeight);
        data.Name(s->floorFlat);
        data.Name(s->ceilingFlat);
        data.Word(s->light);
        data.Word(s->special);
        data.Word(s->tag);
    }
    int32_t directory = int32_t(12 + data.bytes.size());
    offsets[9] = directory;
    offsets[10] = directory;
    static const char* const names[11] = {"",         "THINGS", "LINEDEFS", "SIDEDEFS",
                                          "VERTEXES", "SEGS",   "SSECTORS", "NODES",
                                          "SECTORS",  "REJECT", "BLOCKMAP"};
    PwadImage file;
    file.bytes = "PWAD";
    file.Long(11);
    file.Long(directory);
    file.bytes += data.bytes;
    for (int lump = 0; lump < 11; lump++) {
        int32_t end = lump < 10 ? offsets[lump + 1] : directory;
        file.Long(offsets[lump]);
        file.Long(end - offsets[lump]);
        file.Name(lump == 0 ? levelName : names[lump]);
    }
    return file.bytes;
}

// FNV-1a, 64 bits: a short fingerprint of a file's bytes for tables of
// expected results.
inline uint64_t BytesDigest(const std::string& bytes) {
    uint64_t hash = 1469598103934665603ull;
    for (char c : bytes) {
        hash ^= uint8_t(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

#endif
