/*
 * Finds the map object for a point and keeps the line selection in step with the sector selection.
 * NearestObject passes a mode letter on to one of four searches through the lists of LevelData,
 * and SectorAt builds on NearestLine. The selection functions walk the lines and compare the
 * sectors on their two sides with SectorSelection, changing the shared Selection list.
 */
#include "editor/picking.h"

#include "editor/thing_filter.h"
#include "level/object_list.h"
#include "level/real_geometry.h"

void* HoverObject = nullptr;

void InitPicking() {
    HoverObject = nullptr;
}

// The result carries no type, so the caller must cast it by the same mode letter. Null means an
// unknown mode or nothing found.
void* NearestObject(char mode, int16_t x, int16_t y) {
    switch (mode) {
    case 'V':
        return NearestVertex(x, y);
    case 'L':
        return NearestLine(x, y);
    case 'T':
        return NearestThing(x, y);
    case 'S':
        return SectorAt(x, y);
    default:
        return nullptr;
    }
}

// Works in double because the squares outgrow 32 bits: a difference of 60000 on one axis already
// gives 3,600,000,000.
static double SquaredDistance(int px, int py, int x, int y) {
    double dx = double(px) - double(x);
    double dy = double(py) - double(y);
    return dx * dx + dy * dy;
}

Vertex* NearestVertex(int16_t x, int16_t y) {
    Vertex* best = nullptr;
    double bestDistance = 0;
    for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        double d = SquaredDistance(x, y, v->x, v->y);
        // The strict comparison keeps the earlier vertex in the list on a tie.
        if (best == nullptr || d < bestDistance) {
            best = v;
            bestDistance = d;
        }
    }
    return best;
}

// Distance is measured to the line's midpoint, not to its closest point, so a long line passing
// right by (x, y) can lose to a short one farther off.
LineDef* NearestLine(int16_t x, int16_t y) {
    LineDef* best = nullptr;
    double bestDistance = 0;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        int32_t mx = (int32_t(line->startVertex->x) + line->endVertex->x) / 2;
        int32_t my = (int32_t(line->startVertex->y) + line->endVertex->y) / 2;
        double d = SquaredDistance(x, y, mx, my);
        if (best == nullptr || d < bestDistance) {
            best = line;
            bestDistance = d;
        }
    }
    return best;
}

Thing* NearestThing(int16_t x, int16_t y) {
    Thing* best = nullptr;
    int64_t bestDistance = 0;
    for (Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        // Hidden things can't be picked, so the result may be null although the level has things.
        if (ThingHidden(thing)) {
            continue;
        }
        int64_t dx = int64_t(x) - thing->x;
        int64_t dy = int64_t(y) - thing->y;
        int64_t d = dx * dx + dy * dy;
        if (best == nullptr || d < bestDistance) {
            best = thing;
            bestDistance = d;
        }
    }
    return best;
}

Sector* SectorAt(int16_t x, int16_t y) {
    if (LevelData.SectorCount == 0) {
        return nullptr;
    }
    LineDef* line = NearestLine(x, y);
    if (line == nullptr) {
        return nullptr;
    }
    SideDef* side = line->leftSide;
    if (line->rightSide != nullptr) {
        side = line->rightSide;
        // The side test matters only for a line with two sides; a one-sided line gives its one
        // sector wherever the point lies.
        if (line->leftSide != nullptr &&
            SideOfLine(line->startVertex->x, line->startVertex->y, line->endVertex->x,
                       line->endVertex->y, x, y) == 2) {
            side = line->leftSide;
        }
    }
    return side != nullptr ? side->sector : nullptr;
}

static Sector* SideSector(const SideDef* side) {
    return side != nullptr ? side->sector : nullptr;
}

void SelectLinesOfSector(const Sector* sector) {
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        bool touches =
            SideSector(line->rightSide) == sector || SideSector(line->leftSide) == sector;
        // Without the null test, a null sector would match every line that lacks a side. Lines
        // already selected stay and are not added twice.
        if (sector != nullptr && touches && !ObjectListContains(Selection, line)) {
            ObjectListAppend(Selection, line);
        }
    }
}

// An absent side or one without a sector counts as a sector not selected.
static bool SectorSelected(const Sector* sector, const std::unordered_set<const void*>& selected) {
    return sector != nullptr && selected.count(sector) != 0;
}

void SelectLinesOfSelectedSectors() {
    // Starts from an empty list and visits each line once, so no duplicate test is needed.
    ObjectListClear(Selection);
    std::unordered_set<const void*> selected = ObjectListItemSet(SectorSelection);
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (SectorSelected(SideSector(line->rightSide), selected) ||
            SectorSelected(SideSector(line->leftSide), selected)) {
            ObjectListAppend(Selection, line);
        }
    }
}

void DeselectSector(Sector* sector) {
    ObjectListRemove(SectorSelection, sector);
    // Taken after the removal, so a line with this sector on both sides finds neither selected and
    // is dropped too.
    std::unordered_set<const void*> selected = ObjectListItemSet(SectorSelection);
    ObjectListNode* node = Selection.head;
    while (node != nullptr) {
        // Read before the removal below, which may take this node out of the list.
        ObjectListNode* next = node->next;
        LineDef* line = static_cast<LineDef*>(node->item);
        Sector* right = SideSector(line->rightSide);
        Sector* left = SideSector(line->leftSide);
        if (sector != nullptr && right == sector) {
            if (!SectorSelected(left, selected)) {
                ObjectListRemove(Selection, line);
            }
        } else if (sector != nullptr && left == sector) {
            if (!SectorSelected(right, selected)) {
                ObjectListRemove(Selection, line);
            }
        }
        node = next;
    }
}

// Here a missing side or sector counts as gone, the opposite of SectorSelected. The vector is
// indexed by sector number and must reach past the highest one.
bool SideSectorGone(const SideDef* side, const std::vector<uint8_t>& selected) {
    return side == nullptr || side->sector == nullptr ||
           selected[size_t(side->sector->number)] != 0;
}
