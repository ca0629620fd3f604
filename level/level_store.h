// The one level being edited: five doubly linked lists of heap records, their
// counts, and the builders and deleters through which every map object is
// made and removed. A record's number is its 1-based place in its list and
// stays dense: deleting a record renumbers the later ones of its kind.
// Records refer to one another by plain pointers; the store never checks
// them, so whoever deletes a vertex, side or sector first removes or
// redirects what refers to it.
//
// A test builds a level in a few lines:
//   Vertex* a = CreateVertex(0, 0);
//   Vertex* b = CreateVertex(64, 0);
//   Sector* room = CreateSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0);
//   SideDef* front = CreateSideDef(0, 0, "STARTAN3", "STARTAN3", "STARTAN3", room);
//   CreateLineDef(a, b, 1, 1, 0, front, nullptr);
#ifndef KALDO_LEVEL_LEVEL_STORE_H
#define KALDO_LEVEL_LEVEL_STORE_H

#include "level/record_pool.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The number of records one kind may hold: numbers are signed 16-bit.
constexpr uint16_t MaxRecordsPerKind = 32767;

struct Vertex {
    int16_t number; // level_store: 1-based place in the vertex list
    int16_t x;      // level_store: map units, x grows rightward
    int16_t y;      // level_store: map units, y grows upward
    Vertex* next;   // level_store: next vertex; nullptr at the tail
    Vertex* prev;   // level_store: previous vertex; nullptr at the head
    static void* operator new(size_t size) { return AllocateRecord(size, 0); }
    static void operator delete(void* record) { FreeRecord(record, 0); }
};

struct Sector {
    int16_t number;          // level_store: 1-based place in the sector list
    int16_t light;           // level_store: light level, 0 dark .. 255 bright
    int16_t floorHeight;     // level_store: map units
    int16_t ceilingHeight;   // level_store: map units
    std::string floorFlat;   // level_store: flat name, 8 characters padded with NUL
    std::string ceilingFlat; // level_store: flat name, 8 characters padded with NUL
    int16_t tag;             // level_store: the game's sector tag
    int16_t special;         // level_store: the game's own sector special number
    Sector* next;            // level_store: next sector; nullptr at the tail
    Sector* prev;            // level_store: previous sector; nullptr at the head
    static void* operator new(size_t size) { return AllocateRecord(size, 1); }
    static void operator delete(void* record) { FreeRecord(record, 1); }
};

struct SideDef {
    int16_t number;            // level_store: 1-based place in the side list
    Sector* sector;            // level_store: the sector it faces; may be nullptr in memory
    int16_t xOffset;           // level_store: texture offset, map units
    int16_t yOffset;           // level_store: texture offset, map units
    std::string middleTexture; // level_store: 8 characters padded with NUL; "-" = none
    std::string upperTexture;  // level_store: 8 characters padded with NUL; "-" = none
    std::string lowerTexture;  // level_store: 8 characters padded with NUL; "-" = none
    SideDef* next;             // level_store: next side; nullptr at the tail
    SideDef* prev;             // level_store: previous side; nullptr at the head
    static void* operator new(size_t size) { return AllocateRecord(size, 2); }
    static void operator delete(void* record) { FreeRecord(record, 2); }
};

struct LineDef {
    int16_t number;      // level_store: 1-based place in the line list
    Vertex* startVertex; // level_store: where the line starts; never nullptr in a level
    Vertex* endVertex;   // level_store: where the line ends; never nullptr in a level
    SideDef* rightSide;  // level_store: side 1, the front; nullptr when absent
    SideDef* leftSide;   // level_store: side 2, the back; nullptr when absent
    int16_t typeIndex;   // level_store: 1-based index into LineTypeTable; 1 = no action
    int16_t tag;         // level_store: the game's line tag
    uint16_t flags;      // level_store: the game's line flags; 4 = two-sided
    LineDef* next;       // level_store: next line; nullptr at the tail
    LineDef* prev;       // level_store: previous line; nullptr at the head
    static void* operator new(size_t size) { return AllocateRecord(size, 3); }
    static void operator delete(void* record) { FreeRecord(record, 3); }
};

struct Thing {
    int16_t number;    // level_store: 1-based place in the thing list
    int16_t x;         // level_store: map units
    int16_t y;         // level_store: map units
    int16_t typeIndex; // level_store: 1-based index into ThingTypeTable
    int16_t angle;     // level_store: degrees, counter-clockwise from east
    uint16_t flags;    // level_store: the game's thing options
    Thing* next;       // level_store: next thing; nullptr at the tail
    Thing* prev;       // level_store: previous thing; nullptr at the head
    static void* operator new(size_t size) { return AllocateRecord(size, 4); }
    static void operator delete(void* record) { FreeRecord(record, 4); }
};

// Each count equals the records of its list (at most MaxRecordsPerKind), and
// the k-th record from the head has number k. Heads and tails are nullptr
// exactly when their count is 0.
struct LevelStore {
    uint16_t VertexCount;  // level_store: records in the vertex list
    uint16_t SectorCount;  // level_store: records in the sector list
    uint16_t LineDefCount; // level_store: records in the line list
    uint16_t ThingCount;   // level_store: records in the thing list
    uint16_t SideDefCount; // level_store: records in the side list
    Vertex* VertexHead;    // level_store: vertex number 1
    Vertex* VertexTail;    // level_store: vertex number VertexCount
    LineDef* LineDefHead;  // level_store: line number 1
    LineDef* LineDefTail;  // level_store: line number LineDefCount
    Sector* SectorHead;    // level_store: sector number 1
    Sector* SectorTail;    // level_store: sector number SectorCount
    Thing* ThingHead;      // level_store: thing number 1
    Thing* ThingTail;      // level_store: thing number ThingCount
    SideDef* SideDefHead;  // level_store: side number 1
    SideDef* SideDefTail;  // level_store: side number SideDefCount
};

extern LevelStore LevelData;

// Why the last builder returned nullptr ("The level cannot hold more than
// 32767 vertices."), for its caller to report; empty after ResetLevel.
extern std::string LevelStoreError;

// Builders: each appends a new record at the tail of its list with number =
// the new count, and returns it. When the kind already holds
// MaxRecordsPerKind records they change nothing, set LevelStoreError and
// return nullptr. Texture and flat names are stored as given (callers pad them
// to 8 characters).
Vertex* CreateVertex(int16_t x, int16_t y);
Thing* CreateThing(int16_t x, int16_t y, int16_t angle, int16_t typeIndex, uint16_t flags);
LineDef* CreateLineDef(Vertex* startVertex, Vertex* endVertex, uint16_t flags, int16_t typeIndex,
                       int16_t tag, SideDef* rightSide, SideDef* leftSide);
// The names come in the WAD's SIDEDEFS order: upper, lower, middle.
SideDef* CreateSideDef(int16_t xOffset, int16_t yOffset, const std::string& upperTexture,
                       const std::string& lowerTexture, const std::string& middleTexture,
                       Sector* sector);
// The fields come in the WAD's SECTORS order: heights, flats, light, special, tag.
Sector* CreateSector(int16_t floorHeight, int16_t ceilingHeight, const std::string& floorFlat,
                     const std::string& ceilingFlat, int16_t light, int16_t special, int16_t tag);

// A new side with the offsets, textures and sector of side; nullptr (and
// LevelStoreError) when the side list is full.
SideDef* CopySideDef(const SideDef* side);
// A new line from startVertex to endVertex with line's flags, type and tag
// and copies of its sides in the same slots (same sectors); nullptr (and
// LevelStoreError, nothing created) when the line or side list has no room.
LineDef* CopyLineDef(const LineDef* line, Vertex* startVertex, Vertex* endVertex);

// Deleters: each renumbers the later records of its kind, unlinks the record,
// frees it and lowers the count. Nothing that refers to it is touched.
// nullptr is ignored.
void DeleteVertex(Vertex* vertex);
void DeleteThing(Thing* thing);
void DeleteSector(Sector* sector);
// Takes the referring field itself (a line's rightSide or leftSide), deletes
// the side it names and sets the field to nullptr.
void DeleteSideDef(SideDef*& side);
// Deletes the line and then its right and left sides; its vertices and the
// sides' sectors stay.
void DeleteLineDef(LineDef* line);

// Batch deleters, for a selection or a repair that removes many records at
// once: each deletes every record of the set (nullptr and repeats ignored) in
// one walk of its list and renumbers the records that stay once, so the list
// comes out as deleting them one by one would leave it, in time linear in the
// list and the set. The records must belong to the store. Nothing that refers
// to them is touched. The editor's deletions, the clean-up and the checker.
void DeleteVertices(const std::vector<Vertex*>& vertices);
void DeleteThings(const std::vector<Thing*>& things);
void DeleteSectors(const std::vector<Sector*>& sectors);
// The callers first clear the lines' fields that name the sides.
void DeleteSideDefs(const std::vector<SideDef*>& sides);
// Every line of the set with its right and left sides, as DeleteLineDef on
// each would do.
void DeleteLineDefs(const std::vector<LineDef*>& lines);
// DeleteLineDefs, adding to `sectors` (when not nullptr) the sector of each
// side it deletes, once per side, in side order.
void DeleteLineDefsNotingSectors(const std::vector<LineDef*>& lines, std::vector<Sector*>* sectors);

// The first line from the head that joins a and b in either direction: true
// with line set, or false with line nullptr.
bool FindLineDef(const Vertex* a, const Vertex* b, LineDef*& line);
// For each side slot of line: true when the side is there and has a sector.
void GetSideSectorFlags(const LineDef* line, bool& rightHasSector, bool& leftHasSector);
// True when sector is one of the records of the sector list.
bool SectorExists(const Sector* sector);

// Empties LevelData and SectorSelection and the three parked selections
// without freeing anything; Selection is left alone. Start-up, new level,
// open and game switch call it (after FreeLevel when a level was there).
void ResetLevel();
// Frees every record of the five lists and the nodes of SavedVertexSelection,
// SavedLineSelection, SectorSelection and SavedThingSelection. LevelData is
// left empty so nothing points at freed records; Selection is left alone
// (the editor parks or clears it first).
void FreeLevel();

#endif
