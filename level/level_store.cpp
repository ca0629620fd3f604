#include "level/level_store.h"

#include "level/object_list.h"
#include "level/ptr_list.h"

LevelStore LevelData;
std::string LevelStoreError;

// The five kinds share their list handling: a record type with number, next
// and prev, and the head, tail and count of its list in LevelData.

static bool HasRoom(uint16_t count, int wanted, const char* kindName) {
    // The sum is an int and cannot wrap at 16 bits. The limit of 32767 is also the largest record
    // number an int16_t can hold.
    if (count + wanted <= MaxRecordsPerKind) {
        return true;
    }
    // A later success does not clear this text; callers should go by the null result, not by the
    // text.
    LevelStoreError = std::string("The level cannot hold more than 32767 ") + kindName + ".";
    return false;
}

template <typename T> static T* AppendRecord(T* record, T*& head, T*& tail, uint16_t& count) {
    record->next = nullptr;
    record->prev = tail;
    if (tail != nullptr) {
        tail->next = record;
    } else {
        head = record;
    }
    tail = record;
    // Counting first gives the first record number 1. The caller must have passed HasRoom, or the
    // number could overflow.
    count++;
    record->number = static_cast<int16_t>(count);
    return record;
}

// Removes one record that must be in this list, since its links are used to repair its neighbours
// or the head and tail.
template <typename T> static void DeleteRecord(T* record, T*& head, T*& tail, uint16_t& count) {
    // Closes the gap in the numbers: deleting 2 of 1..4 turns 3 and 4 into 2 and 3. The walk runs
    // to the tail, which is why large sets go through DeleteRecordSet.
    for (T* later = record->next; later != nullptr; later = later->next) {
        later->number--;
    }
    if (record->prev != nullptr) {
        record->prev->next = record->next;
    } else {
        head = record->next;
    }
    if (record->next != nullptr) {
        record->next->prev = record->prev;
    } else {
        tail = record->prev;
    }
    delete record;
    count--;
}

// Deletes the records of `doomed` (records of the list, nullptr and repeats
// allowed) from their list: each record that stays takes its new number as
// the walk passes it, and the walk ends at the last record that stays (no
// walk at all when every record goes). The doomed records are then freed in
// list order from the table by number: their addresses are known at once, so
// the memory is not read one link at a time, and the pool gets them back in
// the order a walk would give.
// `leaving` sees each doomed record just before it is freed.
template <typename T, typename Leaving>
static void DeleteRecordSet(const std::vector<T*>& doomed, T*& head, T*& tail, uint16_t& count,
                            Leaving leaving) {
    std::vector<T*> byNumber(size_t(count) + 1, nullptr);
    size_t marked = 0;
    for (T* record : doomed) {
        if (record != nullptr && record->number >= 1 && record->number <= count &&
            byNumber[size_t(record->number)] == nullptr) {
            byNumber[size_t(record->number)] = record;
            marked++;
        }
    }
    if (marked == 0) {
        return;
    }
    size_t lastKept = count;
    while (lastKept > 0 && byNumber[lastKept] != nullptr) {
        lastKept--;
    }
    T* kept = nullptr; // the last record that stays, already linked
    T* record = head;
    head = nullptr;
    uint16_t number = 0;
    for (size_t place = 1; place <= lastKept; place++) {
        T* next = record->next;
        if (byNumber[place] != record) {
            byNumber[place] = nullptr; // it stays; a stray pointer of that number frees nothing
            record->number = int16_t(++number);
            record->prev = kept;
            if (kept != nullptr) {
                kept->next = record;
            } else {
                head = record;
            }
            kept = record;
        }
        record = next;
    }
    if (kept != nullptr) {
        kept->next = nullptr;
    }
    tail = kept;
    count = number;
    for (T* gone : byNumber) {
        if (gone != nullptr) {
            leaving(gone);
            delete gone;
        }
    }
}

template <typename T>
static void DeleteRecordSet(const std::vector<T*>& doomed, T*& head, T*& tail, uint16_t& count) {
    DeleteRecordSet(doomed, head, tail, count, [](const T*) {});
}

Vertex* CreateVertex(int16_t x, int16_t y) {
    if (!HasRoom(LevelData.VertexCount, 1, "vertices")) {
        return nullptr;
    }
    Vertex* vertex = new Vertex{0, x, y, nullptr, nullptr};
    return AppendRecord(vertex, LevelData.VertexHead, LevelData.VertexTail, LevelData.VertexCount);
}

Thing* CreateThing(int16_t x, int16_t y, int16_t angle, int16_t typeIndex, uint16_t flags) {
    if (!HasRoom(LevelData.ThingCount, 1, "things")) {
        return nullptr;
    }
    // The initialiser takes the type before the angle, the reverse of the parameters. Both are
    // int16_t, so the compiler would not notice a swap.
    Thing* thing = new Thing{0, x, y, typeIndex, angle, flags, nullptr, nullptr};
    return AppendRecord(thing, LevelData.ThingHead, LevelData.ThingTail, LevelData.ThingCount);
}

// The line takes charge of the sides passed in: DeleteLineDef deletes them with it. A null side is
// allowed.
LineDef* CreateLineDef(Vertex* startVertex, Vertex* endVertex, uint16_t flags, int16_t typeIndex,
                       int16_t tag, SideDef* rightSide, SideDef* leftSide) {
    if (!HasRoom(LevelData.LineDefCount, 1, "lines")) {
        return nullptr;
    }
    LineDef* line = new LineDef{0,         startVertex, endVertex, rightSide, leftSide,
                                typeIndex, tag,         flags,     nullptr,   nullptr};
    return AppendRecord(line, LevelData.LineDefHead, LevelData.LineDefTail, LevelData.LineDefCount);
}

SideDef* CreateSideDef(int16_t xOffset, int16_t yOffset, const std::string& upperTexture,
                       const std::string& lowerTexture, const std::string& middleTexture,
                       Sector* sector) {
    if (!HasRoom(LevelData.SideDefCount, 1, "sides")) {
        return nullptr;
    }
    // The middle texture comes first here but last among the parameters; all three are strings, so
    // a swap would compile.
    SideDef* side = new SideDef{
        0, sector, xOffset, yOffset, middleTexture, upperTexture, lowerTexture, nullptr, nullptr};
    return AppendRecord(side, LevelData.SideDefHead, LevelData.SideDefTail, LevelData.SideDefCount);
}

Sector* CreateSector(int16_t floorHeight, int16_t ceilingHeight, const std::string& floorFlat,
                     const std::string& ceilingFlat, int16_t light, int16_t special, int16_t tag) {
    if (!HasRoom(LevelData.SectorCount, 1, "sectors")) {
        return nullptr;
    }
    Sector* sector = new Sector{0,           light, floorHeight, ceilingHeight, floorFlat,
                                ceilingFlat, tag,   special,     nullptr,       nullptr};
    return AppendRecord(sector, LevelData.SectorHead, LevelData.SectorTail, LevelData.SectorCount);
}

// The copy points at the same sector as the original; no sector is created. Returns null when the
// side list is full.
SideDef* CopySideDef(const SideDef* side) {
    return CreateSideDef(side->xOffset, side->yOffset, side->upperTexture, side->lowerTexture,
                         side->middleTexture, side->sector);
}

LineDef* CopyLineDef(const LineDef* line, Vertex* startVertex, Vertex* endVertex) {
    // Check every kind first, so a full list leaves no half-made line behind.
    int sides = (line->rightSide != nullptr ? 1 : 0) + (line->leftSide != nullptr ? 1 : 0);
    // A two-sided line is refused at 32766 sides, although one more would fit.
    if (!HasRoom(LevelData.LineDefCount, 1, "lines") ||
        !HasRoom(LevelData.SideDefCount, sides, "sides")) {
        return nullptr;
    }
    LineDef* copy = CreateLineDef(startVertex, endVertex, line->flags, line->typeIndex, line->tag,
                                  nullptr, nullptr);
    // Room was checked above, so copy and the new sides cannot be null for lack of it. If both
    // slots share one side, the copy gets two separate ones.
    if (line->rightSide != nullptr) {
        copy->rightSide = CopySideDef(line->rightSide);
    }
    if (line->leftSide != nullptr) {
        copy->leftSide = CopySideDef(line->leftSide);
    }
    return copy;
}

void DeleteVertex(Vertex* vertex) {
    if (vertex != nullptr) {
        DeleteRecord(vertex, LevelData.VertexHead, LevelData.VertexTail, LevelData.VertexCount);
    }
}

void DeleteThing(Thing* thing) {
    if (thing != nullptr) {
        DeleteRecord(thing, LevelData.ThingHead, LevelData.ThingTail, LevelData.ThingCount);
    }
}

void DeleteSector(Sector* sector) {
    if (sector != nullptr) {
        DeleteRecord(sector, LevelData.SectorHead, LevelData.SectorTail, LevelData.SectorCount);
    }
}

// Sets the caller's pointer to null as well; other pointers to the same side are not cleared.
void DeleteSideDef(SideDef*& side) {
    if (side != nullptr) {
        DeleteRecord(side, LevelData.SideDefHead, LevelData.SideDefTail, LevelData.SideDefCount);
        side = nullptr;
    }
}

void DeleteLineDef(LineDef* line) {
    if (line == nullptr) {
        return;
    }
    // Both pointers are saved because the line is gone by the time its sides are deleted.
    SideDef* rightSide = line->rightSide;
    SideDef* leftSide = line->leftSide;
    // A file may give both slots the same side; it is deleted once.
    if (leftSide == rightSide) {
        leftSide = nullptr;
    }
    DeleteRecord(line, LevelData.LineDefHead, LevelData.LineDefTail, LevelData.LineDefCount);
    DeleteSideDef(rightSide);
    DeleteSideDef(leftSide);
}

void DeleteVertices(const std::vector<Vertex*>& vertices) {
    DeleteRecordSet(vertices, LevelData.VertexHead, LevelData.VertexTail, LevelData.VertexCount);
}

void DeleteThings(const std::vector<Thing*>& things) {
    DeleteRecordSet(things, LevelData.ThingHead, LevelData.ThingTail, LevelData.ThingCount);
}

void DeleteSectors(const std::vector<Sector*>& sectors) {
    DeleteRecordSet(sectors, LevelData.SectorHead, LevelData.SectorTail, LevelData.SectorCount);
}

void DeleteSideDefs(const std::vector<SideDef*>& sides) {
    DeleteRecordSet(sides, LevelData.SideDefHead, LevelData.SideDefTail, LevelData.SideDefCount);
}

void DeleteLineDefs(const std::vector<LineDef*>& lines) {
    DeleteLineDefsNotingSectors(lines, nullptr);
}

void DeleteLineDefsNotingSectors(const std::vector<LineDef*>& lines,
                                 std::vector<Sector*>* sectors) {
    // The sides are taken before the lines go; a repeated line, found again
    // by its number, is left to the set walk, which deletes it once.
    std::vector<uint8_t> seen(size_t(LevelData.LineDefCount) + 1, 0);
    std::vector<SideDef*> sides;
    for (LineDef* line : lines) {
        if (line == nullptr || line->number < 1 || line->number > LevelData.LineDefCount ||
            seen[size_t(line->number)] != 0) {
            continue;
        }
        seen[size_t(line->number)] = 1;
        sides.push_back(line->rightSide);
        sides.push_back(line->leftSide);
    }
    DeleteRecordSet(lines, LevelData.LineDefHead, LevelData.LineDefTail, LevelData.LineDefCount);
    // A side's sector is read as the side is freed, not in a walk of its own.
    DeleteRecordSet(sides, LevelData.SideDefHead, LevelData.SideDefTail, LevelData.SideDefCount,
                    [sectors](const SideDef* side) {
                        if (sectors != nullptr && side->sector != nullptr) {
                            sectors->push_back(side->sector);
                        }
                    });
}

// Matches the two vertices in either direction and returns the first such line in list order. When
// there is none, line ends up null.
bool FindLineDef(const Vertex* a, const Vertex* b, LineDef*& line) {
    for (line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if ((line->startVertex == a && line->endVertex == b) ||
            (line->startVertex == b && line->endVertex == a)) {
            return true;
        }
    }
    return false;
}

void GetSideSectorFlags(const LineDef* line, bool& rightHasSector, bool& leftHasSector) {
    rightHasSector = line->rightSide != nullptr && line->rightSide->sector != nullptr;
    leftHasSector = line->leftSide != nullptr && line->leftSide->sector != nullptr;
}

// The pointer is compared but never followed, so it may name a sector already deleted. A new
// sector at the same address would count as a match.
bool SectorExists(const Sector* sector) {
    for (const Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
        if (s == sector) {
            return true;
        }
    }
    return false;
}

// Deletes no record itself, so a loaded level must go through FreeLevel first, or its lists are
// lost.
void ResetLevel() {
    ObjectListInit(SectorSelection);
    ObjectListInit(SavedVertexSelection);
    ObjectListInit(SavedLineSelection);
    ObjectListInit(SavedThingSelection);
    LevelData = LevelStore{};
    LevelStoreError.clear();
}

void FreeLevel() {
    FreeLinkChain(LevelData.VertexHead, LevelData.VertexCount);
    FreeLinkChain(LevelData.LineDefHead, LevelData.LineDefCount);
    FreeLinkChain(LevelData.SideDefHead, LevelData.SideDefCount);
    FreeLinkChain(LevelData.ThingHead, LevelData.ThingCount);
    FreeLinkChain(LevelData.SectorHead, LevelData.SectorCount);
    ObjectListClear(SavedVertexSelection);
    ObjectListClear(SavedLineSelection);
    ObjectListClear(SectorSelection);
    ObjectListClear(SavedThingSelection);
    // Empties heads, tails and counts, so the next record created is number 1 again.
    // LevelStoreError stays, unlike in ResetLevel.
    LevelData = LevelStore{};
}
