/*
 * Answers questions about the level by walking the linked lists in LevelData and the type tables,
 * and deletes lines and sectors along with the selection entries that name them. RightSector and
 * LeftSector turn a missing side into nullptr, so the border and wall-height queries built on them
 * need no side check of their own. Both line deletions keep one order: take the lines out of the
 * parked selection, delete them, and only then test which of their sectors no side names any more.
 */
#include "level/map_queries.h"

#include "level/object_list.h"
#include "level/type_tables.h"

#include <cmath>

int16_t MaxWord(int16_t a, int16_t b) {
    return a > b ? a : b;
}

int16_t MinWord(int16_t a, int16_t b) {
    return a < b ? a : b;
}

double PointDistance(int x1, int y1, int x2, int y2) {
    // Converting to double before subtracting keeps far-apart coordinates from overflowing an int.
    // From (0, 0) to (3, 4) the result is sqrt(9 + 16) = 5.
    double dx = static_cast<double>(x2) - x1;
    double dy = static_cast<double>(y2) - y1;
    return std::sqrt(dx * dx + dy * dy);
}

int32_t LineLength(const LineDef* line) {
    double length = PointDistance(line->startVertex->x, line->startVertex->y, line->endVertex->x,
                                  line->endVertex->y);
    return static_cast<int32_t>(std::nearbyint(length));
}

bool PointInBox(int px, int py, int x1, int y1, int x2, int y2) {
    int minX = x1 < x2 ? x1 : x2;
    int maxX = x1 < x2 ? x2 : x1;
    int minY = y1 < y2 ? y1 : y2;
    int maxY = y1 < y2 ? y2 : y1;
    return px >= minX && px <= maxX && py >= minY && py <= maxY;
}

int OtherSide(int side) {
    if (side % 2 != 0) {
        return 2;
    }
    return 1;
}

// A nullptr result stands for two cases, no right side at all or a right side without a sector;
// callers cannot tell them apart.
static const Sector* RightSector(const LineDef* line) {
    if (line->rightSide == nullptr) {
        return nullptr;
    }
    return line->rightSide->sector;
}

static const Sector* LeftSector(const LineDef* line) {
    if (line->leftSide == nullptr) {
        return nullptr;
    }
    return line->leftSide->sector;
}

bool RightSideHasSector(const LineDef* line) {
    return RightSector(line) != nullptr;
}

bool LeftSideHasSector(const LineDef* line) {
    return LeftSector(line) != nullptr;
}

bool LineTwoSidedBySectors(const LineDef* line) {
    return RightSideHasSector(line) && LeftSideHasSector(line);
}

bool SectorUnused(const Sector* sector) {
    if (sector == nullptr) {
        return false;
    }
    // Every side counts, also one no line holds: deleting the sector would
    // leave such a side pointing at freed memory.
    for (const SideDef* side = LevelData.SideDefHead; side != nullptr; side = side->next) {
        if (side->sector == sector) {
            return false;
        }
    }
    return true;
}

void LinesBorderingSector(const Sector* sector, PtrList& lines) {
    ClearPtrList(lines);
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        // One test joined by "or" appends a line once even when both its sides have the sector.
        if (RightSector(line) == sector || LeftSector(line) == sector) {
            AppendPtr(lines, line);
        }
    }
}

void OuterOneSidedLines(const Sector* sector, PtrList& lines) {
    ClearPtrList(lines);
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (RightSector(line) == sector && LeftSector(line) == nullptr) {
            AppendPtr(lines, line);
        }
    }
}

bool LineTagInUse(int16_t tag) {
    for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (line->tag == tag) {
            return true;
        }
    }
    return false;
}

bool SectorTagInUse(int16_t tag) {
    for (const Sector* sector = LevelData.SectorHead; sector != nullptr; sector = sector->next) {
        if (sector->tag == tag) {
            return true;
        }
    }
    return false;
}

bool TagInUse(int16_t tag) {
    return LineTagInUse(tag) || SectorTagInUse(tag);
}

int16_t FirstUnusedTag() {
    // The counter is an int so that it can pass 32767 and end the loop, which an int16_t could
    // not. With tags 1, 2 and 4 in use, the result is 3. Each candidate tag may cost a walk of all
    // lines and all sectors.
    for (int tag = 1; tag <= 32767; tag++) {
        if (!TagInUse(static_cast<int16_t>(tag))) {
            return static_cast<int16_t>(tag);
        }
    }
    return 0;
}

static int32_t PositiveOrZero(int32_t difference) {
    return difference > 0 ? difference : 0;
}

// The upper section seen from one side (its ceiling above the other's) or
// the lower one (the other's floor above its own).
static int32_t SectionHeight(const LineDef* line, bool fromRight, bool upper) {
    const Sector* right = RightSector(line);
    const Sector* left = LeftSector(line);
    if (right == nullptr || left == nullptr) {
        return 0;
    }
    // Example: right sector floor 0 and ceiling 128, left sector floor 24 and ceiling 96. From the
    // right, the upper section is 128 - 96 = 32 and the lower one 24 - 0 = 24; from the left, both
    // differences are negative and become 0.
    const Sector* own = fromRight ? right : left;
    const Sector* other = fromRight ? left : right;
    if (upper) {
        return PositiveOrZero(own->ceilingHeight - other->ceilingHeight);
    }
    return PositiveOrZero(other->floorHeight - own->floorHeight);
}

int32_t RightUpperWallHeight(const LineDef* line) {
    return SectionHeight(line, true, true);
}

int32_t LeftUpperWallHeight(const LineDef* line) {
    return SectionHeight(line, false, true);
}

int32_t RightLowerWallHeight(const LineDef* line) {
    return SectionHeight(line, true, false);
}

int32_t LeftLowerWallHeight(const LineDef* line) {
    return SectionHeight(line, false, false);
}

// The middle height seen from the side whose sector is `own`, with `other`
// the sector of the opposite side (or nullptr).
static int32_t MiddleHeight(const Sector* own, const Sector* other) {
    if (own == nullptr) {
        return 0;
    }
    if (other == nullptr) {
        return own->ceilingHeight - own->floorHeight;
    }
    // The opening runs from the higher floor to the lower ceiling: sectors 0 to 128 and 24 to 96
    // give 96 - 24 = 72. The result is not clamped, so sectors 0 to 64 and 100 to 200 give 64 -
    // 100 = -36.
    return MinWord(own->ceilingHeight, other->ceilingHeight) -
           MaxWord(own->floorHeight, other->floorHeight);
}

int32_t RightMiddleHeight(const LineDef* line) {
    return MiddleHeight(RightSector(line), LeftSector(line));
}

int32_t LeftMiddleHeight(const LineDef* line) {
    return MiddleHeight(LeftSector(line), RightSector(line));
}

int WallTextureIndex(const std::string& name) {
    // Entries are numbered from 1, which leaves 0 free to mean "not found". The comparison counts
    // length and NUL characters, so a short name matches a padded entry only after PadName8.
    for (int i = 1; i <= TextureCount; i++) {
        if (TextureTable[i].name == name) {
            return i;
        }
    }
    return 0;
}

int FlatIndex(const std::string& name) {
    for (int i = 1; i <= FlatCount; i++) {
        if (FlatTable[i].name == name) {
            return i;
        }
    }
    return 0;
}

int FindThingTypeIndex(int16_t number) {
    for (int i = 1; i <= ThingTypeCount; i++) {
        if (ThingTypeTable[i].number == number) {
            return i;
        }
    }
    return 0;
}

int ThingTypeIndex(int16_t number) {
    // The plain search runs first, so an entry is reserved only for a number the table does not
    // hold yet.
    int index = FindThingTypeIndex(number);
    if (index != 0) {
        return index;
    }
    return ReserveUnknownThingType(number);
}

std::string PadName8(const std::string& name) {
    std::string padded = name;
    // "DOOR" gains four NULs here. A name of 8 or more characters comes back unchanged and is not
    // cut.
    if (padded.size() < 8) {
        padded.append(8 - padded.size(), '\0');
    }
    return padded;
}

std::string TrimNameAtNul(const std::string& name) {
    size_t nul = name.find('\0');
    if (nul == std::string::npos) {
        return name;
    }
    return name.substr(0, nul);
}

void DeleteSectorRecord(Sector* sector, char editMode) {
    if (editMode != 'S') {
        // The entry goes before the record does, otherwise the list would keep a pointer to a
        // deleted sector.
        ObjectListRemove(SectorSelection, sector);
    }
    DeleteSector(sector);
}

void DeleteLineAndOrphans(LineDef* line, char editMode) {
    // The sectors are read now because the sides that name them are deleted with the line.
    Sector* right = line->rightSide != nullptr ? line->rightSide->sector : nullptr;
    Sector* left = line->leftSide != nullptr ? line->leftSide->sector : nullptr;
    // In line mode this list names the same nodes as Selection, so removing one here would free a
    // node that Selection still reaches.
    if (editMode != 'L') {
        ObjectListRemove(SavedLineSelection, line);
    }
    DeleteLineDef(line);
    // This test has to follow the line's deletion; before it, the line's own side would still
    // count as a use.
    if (right != nullptr && SectorUnused(right)) {
        DeleteSectorRecord(right, editMode);
    }
    // When both sides had the same sector, the step above has already dealt with it; comparing the
    // pointers first prevents a second deletion.
    if (left != nullptr && left != right && SectorUnused(left)) {
        DeleteSectorRecord(left, editMode);
    }
}

void DeleteLinesAndOrphans(const std::vector<LineDef*>& lines, char editMode) {
    // The lines once each, by number; the sectors of their sides, noted as
    // the sides are freed, are the candidates.
    std::vector<uint8_t> lineMarks(size_t(LevelData.LineDefCount) + 1, 0);
    std::vector<LineDef*> doomed;
    for (LineDef* line : lines) {
        // The number is read through the pointer, so every entry other than nullptr must be a live
        // line. The range check also keeps the index inside lineMarks, whose slot 0 stays unused.
        if (line == nullptr || line->number < 1 || line->number > LevelData.LineDefCount ||
            lineMarks[size_t(line->number)] != 0) {
            continue;
        }
        lineMarks[size_t(line->number)] = 1;
        doomed.push_back(line);
    }
    if (doomed.empty()) {
        return;
    }
    if (editMode != 'L') {
        // This runs before the deletion because it reads each listed line's number, and it resets
        // the marks it uses up.
        ObjectListRemoveFirstMarked<LineDef>(SavedLineSelection, lineMarks);
    }
    std::vector<Sector*> candidates;
    DeleteLineDefsNotingSectors(doomed, &candidates);
    // A sector goes when no side that is left names it; sides are never made
    // during the deletion, so one walk after it decides what each single
    // deletion's test would have decided at its turn.
    std::vector<uint8_t> inUse(size_t(LevelData.SectorCount) + 1, 0);
    for (const SideDef* side = LevelData.SideDefHead; side != nullptr; side = side->next) {
        if (side->sector != nullptr) {
            inUse[size_t(side->sector->number)] = 1;
        }
    }
    std::vector<uint8_t> sectorMarks(size_t(LevelData.SectorCount) + 1, 0);
    std::vector<Sector*> orphans;
    // A sector can be noted by several sides, so the marks keep it to one entry. With candidates
    // 3, 5, 3 and sector 5 still in use, only sector 3 becomes an orphan, once.
    for (Sector* sector : candidates) {
        size_t number = size_t(sector->number);
        if (inUse[number] == 0 && sectorMarks[number] == 0) {
            sectorMarks[number] = 1;
            orphans.push_back(sector);
        }
    }
    if (editMode != 'S') {
        ObjectListRemoveFirstMarked<Sector>(SectorSelection, sectorMarks);
    }
    // Deleting comes last because inUse, sectorMarks and the selection step above all rely on the
    // sectors' current numbers.
    DeleteSectors(orphans);
}
