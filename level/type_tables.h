#ifndef KALDO_LEVEL_TYPE_TABLES_H
#define KALDO_LEVEL_TYPE_TABLES_H

// The tables the pickers, the info panel, the WAD reader and writer and the
// level checker look things up in: thing, line and sector types, flats,
// textures and patches. Every table is 1-based (entry 0 is unused) and holds
// at most its capacity; each has a count of the entries loaded. Thing types, flats, textures and
// patches belong to the game (the "2" index files for Doom II) and are loaded again by the game
// switch; line and sector types come from the shipped ltypes.dat and
// stypes.dat. A loader that meets more entries than its table holds keeps the
// first ones, says so on the screen and waits for a key.

#include <cstdint>
#include <string>
#include <vector>

constexpr int ThingTypeCapacity = 130;
constexpr int ThingCategoryCapacity = 7; // category ranges 1 ... 7; things.dat has 6
constexpr int LineTypeCapacity = 151;
constexpr int LineTypeCategoryCapacity = 8; // ltypes.dat has 8
constexpr int SectorTypeCapacity = 20;
constexpr int FlatCapacity = 150;
constexpr int TextureCapacity = 460;
constexpr int TextureGroupCapacity = 7;
constexpr int TextureSubGroupCapacity = 6; // per group

constexpr size_t ThingTypeNameMax = 45;
constexpr size_t LineTypeDescriptionMax = 55;
constexpr size_t SectorTypeDescriptionMax = 45;
constexpr size_t TextureSubGroupNameMax = 45;

// First index of the unknown-type entries of ThingTypeTable (see
// ReserveUnknownThingType); loaded entries never reach it.
constexpr int UnknownThingTypeFirst = ThingTypeCapacity + 1;
// Last index an unknown-type entry may take: type indexes are 16-bit.
constexpr int UnknownThingTypeLast = 32767;
// The name an unknown-type entry shows.
extern const char* const UnknownThingTypeName;

// First index of the unknown-special entries of LineTypeTable (see
// ReserveUnknownLineType); loaded entries never reach it.
constexpr int UnknownLineTypeFirst = LineTypeCapacity + 1;
// Last index an unknown-special entry may take: type indexes are 16-bit.
constexpr int UnknownLineTypeLast = 32767;
// The description an unknown-special entry shows.
extern const char* const UnknownLineTypeDescription;

struct ThingTypeInfo {
    std::string name;     // type_tables: at most 45 characters; a leading "-" marks an obstacle
    int16_t number;       // the game's thing number
    uint8_t radius;       // map units; 0 is drawn as 10
    int32_t spriteOffset; // byte position of the sprite lump in the game's main WAD
    uint16_t spriteSize;  // bytes of the sprite lump; 0 = no picture
    uint8_t category;     // 1 ... ThingCategoryCapacity; 0 = in no category (unknown types)
};

struct CategoryRange {
    uint8_t first; // first table index of the category
    uint8_t last;  // last table index; last < first for an empty category
};

struct LineTypeInfo {
    std::string description; // at most 55 characters; begins with the code letters
    int16_t number;          // the game's line special
};

struct SectorTypeInfo {
    std::string description; // at most 45 characters
    int16_t number;          // the game's sector special
};

struct FlatInfo {
    std::string name; // 8 characters, NUL-padded, as flats.dat holds it
    int32_t offset;   // byte position of the flat's 4096 bytes in the main WAD
};

struct TextureInfo {
    std::string name;        // 8 characters, NUL-padded; " " for a blank row
    int16_t width;           // pixels
    int16_t height;          // pixels
    int16_t patchCount;      // patch descriptors of the texture
    int32_t patchListOffset; // byte position of its first patch descriptor in the main WAD
    uint8_t isWindow;        // 1 when listed under the sub-group "WINDOWS"
};

struct TextureSubGroup {
    std::string name; // at most 45 characters, from the "[" line
    int16_t first;    // first entry of the sub-group, counted within its group from 1
};

struct TextureGroup {
    int16_t first;         // first TextureTable index of the group
    int16_t last;          // last TextureTable index (set by the group's "=" line)
    int16_t subGroupCount; // sub-groups in use, 0 ... TextureSubGroupCapacity
    TextureSubGroup subGroups[TextureSubGroupCapacity + 1]; // 1 ... subGroupCount
};

struct PatchInfo {
    int32_t offset; // byte position of the patch lump in the main WAD
    uint16_t size;  // bytes of the patch lump; 0 when patches.dat gave a size above 65535
};

// Thing types: 1 ... ThingTypeCount are loaded from things.dat; from
// UnknownThingTypeFirst on come the unknown-type entries of this session.
extern std::vector<ThingTypeInfo> ThingTypeTable;
extern int ThingTypeCount; // entries loaded, 0 ... ThingTypeCapacity
extern CategoryRange ThingCategoryRanges[ThingCategoryCapacity + 1]; // 1 ... 7

// Line types: 1 ... LineTypeCount are loaded from ltypes.dat; from
// UnknownLineTypeFirst on come the unknown-special entries of this session.
extern std::vector<LineTypeInfo> LineTypeTable;
extern int LineTypeCount;                                                  // 0 ... LineTypeCapacity
extern CategoryRange LineTypeCategoryRanges[LineTypeCategoryCapacity + 1]; // 1 ... 8

extern SectorTypeInfo SectorTypeTable[SectorTypeCapacity + 1];
extern int SectorTypeCount; // 0 ... SectorTypeCapacity

extern FlatInfo FlatTable[FlatCapacity + 1];
extern int FlatCount; // 0 ... FlatCapacity

extern TextureInfo TextureTable[TextureCapacity + 1];
extern int TextureCount;                                     // 0 ... TextureCapacity
extern TextureGroup TextureGroups[TextureGroupCapacity + 1]; // 1 ... 7

// Patches by their place in the main WAD's PNAMES list plus one (entry 0
// unused): as many as patches.dat has lines.
extern std::vector<PatchInfo> PatchTable;
extern int PatchCount; // entries 1 ... PatchCount

// Full reset: every table and count empty, no unknown thing types. Called by
// program start and tests.
void InitTypeTables();

// The loaders of start-up and the game switch, reading from the KALDO path.
// Those that return bool give false when their file is missing and leave the
// table as it was.
bool LoadThingTypes();  // things.dat / things2.dat into ThingTypeTable and its ranges
bool LoadSectorTypes(); // stypes.dat into SectorTypeTable
bool LoadFlatList();    // flats.dat / flats2.dat into FlatTable
bool LoadLineTypes();   // ltypes.dat into LineTypeTable and its ranges
bool LoadTextureList(); // texts.dat / texts2.dat into TextureTable and TextureGroups
// patches.dat / patches2.dat into PatchTable; a missing file ends the program
// with the run time's error.
void LoadPatchList();

// Fills TextureTable entry `index` (1 ... TextureCapacity) from a texture
// line of texts.dat; is-window when the current sub-group of the texture
// list being loaded is "WINDOWS". Called by LoadTextureList.
void ParseTextureLine(int index, const std::string& line);

// The unknown-type entry for a game thing number that no loaded entry has:
// the one this session made for that number already, or a new one from
// UnknownThingTypeFirst on, named UnknownThingTypeName, radius 16, no
// sprite, category 0. A thing of that type keeps its number through a save.
// Once UnknownThingTypeLast is reached, an entry that no thing of the level
// or the copy buffers uses is given the number; 0 only when all 32637 are in
// use (more distinct numbers than a level can hold things). Called by
// ThingTypeIndex (the WAD reader).
int ReserveUnknownThingType(int16_t number);

// The unknown-special entry for a line special that no loaded entry has, as
// ReserveUnknownThingType for things: the one this session made for that
// special already, or a new one from UnknownLineTypeFirst on, described as
// UnknownLineTypeDescription, so a line of that special keeps its number
// through a save. Once UnknownLineTypeLast is reached an entry that no line of
// the level or the copy buffers uses is given the special; 0 only when every
// one is in use. Called by the WAD reader.
int ReserveUnknownLineType(int16_t special);

// True when the line type index names an unknown-special entry. The info
// panel, the status line and the WAD writer.
bool IsUnknownLineType(int typeIndex);

// The game's special of a line type index: the loaded or unknown-special
// entry's number, 0 for an index no entry has. The WAD writer and the panel.
int16_t LineSpecialOfType(int typeIndex);

#endif
