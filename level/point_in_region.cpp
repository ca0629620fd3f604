/*
 * Counts how often a horizontal ray from a point crosses a set of lines; an odd count means
 * inside. RayParity counts for two kinds of line source, a PtrList and a plain array, and leaves
 * lines that end exactly on the ray to ResolveTouchingChains. The searches first gather boundary
 * lines and the box of their vertices, then test each vertex or thing against them. RayParity
 * keeps its two work vectors between calls, so calls must not overlap.
 */
#include "level/point_in_region.h"

#include "level/thing_buckets.h"

#include <unordered_map>
#include <vector>

// Which way the ray runs from the tested point, and what "beyond" means.
struct RegionRay {
    int x;         // map units; the tested point
    int y;         // map units; the ray's height
    bool leftward; // true: towards smaller x
};

// Strict, so a line end at the tested point's own x is not beyond. On a square from 0 to 100 the
// point (0, 50) casts left, finds no x below 0 and counts as outside.
static bool Beyond(const RegionRay& ray, int px) {
    if (ray.leftward) {
        return px < ray.x;
    }
    return px > ray.x;
}

static bool BeyondReal(const RegionRay& ray, double px) {
    if (ray.leftward) {
        return px < ray.x;
    }
    return px > ray.x;
}

// The end of a sloped line that lies on the ray's height (the caller knows
// that one does), and the other one.
static const Vertex* EndOnRay(const LineDef* line, int y) {
    if (line->startVertex->y == y) {
        return line->startVertex;
    }
    return line->endVertex;
}

static const Vertex* FarEnd(const LineDef* line, int y) {
    if (line->startVertex->y == y) {
        return line->endVertex;
    }
    return line->startVertex;
}

// Compares positions, not pointers, so lines also join where two separate vertices share a spot.
static bool HasEndAt(const LineDef* line, int x, int y) {
    return (line->startVertex->x == x && line->startVertex->y == y) ||
           (line->endVertex->x == x && line->endVertex->y == y);
}

// Moves x0 along the horizontal lines on the ray that chain from it, taking
// each line it follows out of `flat`. True when it moved at all.
static bool FollowFlatLines(std::vector<const LineDef*>& flat, int& x0) {
    bool moved = false;
    size_t k = 0;
    while (k < flat.size()) {
        const LineDef* line = flat[k];
        if (line->startVertex->x == x0 || line->endVertex->x == x0) {
            if (line->startVertex->x == x0) {
                x0 = line->endVertex->x;
            } else {
                x0 = line->startVertex->x;
            }
            flat.erase(flat.begin() + static_cast<std::ptrdiff_t>(k));
            moved = true;
            k = 0;
        } else {
            k++;
        }
    }
    return moved;
}

// Pairs up the lines that end on the ray, following horizontal edges between
// them; a pair is one crossing when its far ends lie on opposite sides of the
// ray, and none when the boundary only touches the ray there.
static bool ResolveTouchingChains(std::vector<const LineDef*>& touching,
                                  std::vector<const LineDef*>& flat, int y) {
    bool flips = false;
    size_t i = 0;
    while (i < touching.size()) {
        const LineDef* line = touching[i];
        int x0 = EndOnRay(line, y)->x;
        size_t partner = 0;
        bool found = false;
        // A partner at x0 comes first; only without one does the search slide along flat lines.
        // Each slide uses some up, so the loop ends.
        for (;;) {
            for (size_t j = i + 1; j < touching.size(); j++) {
                if (HasEndAt(touching[j], x0, y)) {
                    partner = j;
                    found = true;
                    break;
                }
            }
            if (found || !FollowFlatLines(flat, x0)) {
                break;
            }
        }
        // The boundary is open here, or the joining flat line reaches back to the tested point and
        // so was never collected. The line counts as no crossing.
        if (!found) {
            i++;
            continue;
        }
        int farA = FarEnd(line, y)->y;
        int farB = FarEnd(touching[partner], y)->y;
        // With y = 0, far ends at -8 and 8 make a crossing, while 8 and 8 only touch the ray.
        // Neither can equal y, because horizontal lines never enter `touching`.
        if ((farA < y && farB > y) || (farA > y && farB < y)) {
            flips = !flips;
        }
        // partner is greater than i, so erasing it first leaves i valid. i then stays put, because
        // the next line has moved into its place.
        touching.erase(touching.begin() + static_cast<std::ptrdiff_t>(partner));
        touching.erase(touching.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return flips;
}

// The first vertex sets both ends of each range. From then on min <= max holds, so a value below
// min cannot also exceed max and the else-if misses nothing.
static void GrowBox(SectorBoundary& boundary, const Vertex* vertex) {
    if (boundary.boxEmpty != 0) {
        boundary.minX = vertex->x;
        boundary.maxX = vertex->x;
        boundary.minY = vertex->y;
        boundary.maxY = vertex->y;
        boundary.boxEmpty = 0;
        return;
    }
    if (vertex->x < boundary.minX) {
        boundary.minX = vertex->x;
    } else if (vertex->x > boundary.maxX) {
        boundary.maxX = vertex->x;
    }
    if (vertex->y < boundary.minY) {
        boundary.minY = vertex->y;
    } else if (vertex->y > boundary.maxY) {
        boundary.maxY = vertex->y;
    }
}

// For new records only: InitPtrList forgets nodes without freeing them. boxEmpty has to become 1
// here, since a zeroed record would pass for one with a valid box at (0, 0).
static void StartBoundary(SectorBoundary& boundary) {
    InitPtrList(boundary.lines);
    boundary.minX = 0;
    boundary.minY = 0;
    boundary.maxX = 0;
    boundary.maxY = 0;
    boundary.boxEmpty = 1;
}

static void AddBoundaryLine(SectorBoundary& boundary, LineDef* line) {
    AppendPtr(boundary.lines, line);
    GrowBox(boundary, line->startVertex);
    GrowBox(boundary, line->endVertex);
}

static bool BoundaryEncloses(const SectorBoundary& boundary, int16_t x, int16_t y) {
    return PointInLineLoop(x, y, boundary.lines, boundary.minX, boundary.minY, boundary.maxX,
                           boundary.maxY);
}

// A missing side gives nullptr like a side without a sector, so callers can compare the two sides
// of a one-sided line directly.
static Sector* SideSector(const SideDef* side) {
    if (side == nullptr) {
        return nullptr;
    }
    return side->sector;
}

// The place of a sector in a table indexed by sector number, or -1 for a
// reference that is not a record of the sector list as numbered now.
static int SectorSlot(const Sector* sector) {
    // Numbers run from 1: sector 1 gets slot 0 and sector SectorCount the last slot, so a result
    // other than -1 always fits a table of SectorCount entries.
    if (sector == nullptr || sector->number < 1 || sector->number > LevelData.SectorCount) {
        return -1;
    }
    return sector->number - 1;
}

// One boundary per sector, by sector number: every line that has a sector on
// exactly one side joins that sector's boundary.
static void BuildSectorBoundaries(std::vector<SectorBoundary>& boundaries) {
    boundaries.resize(LevelData.SectorCount);
    for (SectorBoundary& boundary : boundaries) {
        StartBoundary(boundary);
    }
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        Sector* right = SideSector(line->rightSide);
        Sector* left = SideSector(line->leftSide);
        // With the same sector on both sides, or none on either, the line is no border; counting
        // it would flip the parity in the middle of a sector.
        if (right == left) {
            continue;
        }
        int rightSlot = SectorSlot(right);
        // A line between two sectors joins both lists. A room from 0 to 100 around an inner sector
        // from 40 to 60 thus holds the inner edges too: from (50, 50) the ray crosses x = 60 and x
        // = 100, an even count, so the point is outside the room's sector.
        if (rightSlot >= 0) {
            AddBoundaryLine(boundaries[rightSlot], line);
        }
        int leftSlot = SectorSlot(left);
        if (leftSlot >= 0) {
            AddBoundaryLine(boundaries[leftSlot], line);
        }
    }
}

static void FreeSectorBoundaries(std::vector<SectorBoundary>& boundaries) {
    // Clearing the vector alone would leak the list nodes, as a PtrList has no destructor to free
    // them. The lines themselves stay.
    for (SectorBoundary& boundary : boundaries) {
        ClearPtrList(boundary.lines);
    }
    boundaries.clear();
}

static void AddVertexOnce(std::vector<const Vertex*>& vertices, const Vertex* vertex) {
    for (const Vertex* known : vertices) {
        if (known == vertex) {
            return;
        }
    }
    vertices.push_back(vertex);
}

// The lines of a PtrList of LineDef items, one at a time.
struct PtrListLines {
    const PtrListNode* node;
    const LineDef* Next() {
        if (node == nullptr) {
            return nullptr;
        }
        const LineDef* line = static_cast<const LineDef*>(node->item);
        node = node->next;
        return line;
    }
};

// The lines of an array, one at a time.
struct ArrayLines {
    const LineDef* const* at;
    const LineDef* const* end;
    const LineDef* Next() { return at == end ? nullptr : *at++; }
};

// `lines` is a copy, so walking it leaves the caller's source where it was. The box must cover
// every line, since a point outside it is answered without reading any. With a gap in the boundary
// the result can depend on the ray's direction.
template <typename Lines>
static bool RayParity(int16_t x, int16_t y, Lines lines, int16_t minX, int16_t minY, int16_t maxX,
                      int16_t maxY) {
    if (x < minX || x > maxX || y < minY || y > maxY) {
        return false;
    }
    // Runs towards the nearer side of the box, and right on a tie: between 0 and 100, x = 30 casts
    // left (30 < 70) and x = 50 casts right.
    RegionRay ray{x, y, (x - minX) < (maxX - x)};
    bool parity = false;
    // Kept between calls: a whole-selection command asks for every thing.
    static std::vector<const LineDef*> touching;
    static std::vector<const LineDef*> flat;
    // Lines left unpaired by the last call are still in here and would make false partners.
    // clear() keeps the capacity for reuse.
    touching.clear();
    flat.clear();
    for (const LineDef* line = lines.Next(); line != nullptr; line = lines.Next()) {
        const Vertex* a = line->startVertex;
        const Vertex* b = line->endVertex;
        bool aBeyond = Beyond(ray, a->x);
        bool bBeyond = Beyond(ray, b->x);
        if (a->y == b->y) {
            // A horizontal line is never a crossing itself; it only links the lines at its ends.
            // One that reaches the tested point or passes behind it is left out.
            if (a->y == y && aBeyond && bBeyond) {
                flat.push_back(line);
            }
            continue;
        }
        if (!aBeyond && !bBeyond) {
            continue;
        }
        int lowY = a->y < b->y ? a->y : b->y;
        int highY = a->y < b->y ? b->y : a->y;
        if (y < lowY || y > highY) {
            continue;
        }
        if (y > lowY && y < highY) {
            if (aBeyond && bBeyond) {
                parity = !parity;
            } else {
                // 64-bit product: coordinate differences reach 17 bits each.
                int64_t rise = static_cast<int64_t>(y - a->y) * (b->x - a->x);
                // From (0, 0) to (10, 20) with y = 5, rise is 5 * 10 = 50, and 50 / 20 puts the
                // crossing at x = 2.5.
                double crossX = a->x + static_cast<double>(rise) / (b->y - a->y);
                if (BeyondReal(ray, crossX)) {
                    parity = !parity;
                }
            }
        } else if (Beyond(ray, EndOnRay(line, y)->x)) {
            // The ray passes exactly through one end. Counting the line now would count that
            // vertex once for each line meeting there, so it waits to be paired.
            touching.push_back(line);
        }
    }
    if (ResolveTouchingChains(touching, flat, y)) {
        parity = !parity;
    }
    return parity;
}

bool PointInLineLoop(int16_t x, int16_t y, const PtrList& lines, int16_t minX, int16_t minY,
                     int16_t maxX, int16_t maxY) {
    return RayParity(x, y, PtrListLines{lines.head}, minX, minY, maxX, maxY);
}

// The boundaries of the selected sectors laid out in one array: boundary k
// holds lines[start[k]] ... lines[start[k + 1] - 1], in Selection order.
struct SelectedBoundaries {
    std::vector<uint32_t> start;
    std::vector<const LineDef*> lines;
    std::vector<SectorBoundary> boxes; // only the box fields are used
};

void ThingsInSelectedSectors(PtrList& things) {
    ClearPtrList(things);
    // One boundary per selected sector, filled in two walks of Selection
    // (count, then place): no list node for each line.
    std::unordered_map<const Sector*, size_t> slots;
    for (ObjectListNode* picked = SectorSelection.head; picked != nullptr; picked = picked->next) {
        // A sector picked twice keeps its first slot, so the slots run from 0 without gaps.
        slots.emplace(static_cast<const Sector*>(picked->item), slots.size());
    }
    SelectedBoundaries selected;
    selected.start.assign(slots.size() + 1, 0);
    selected.boxes.resize(slots.size());
    for (SectorBoundary& box : selected.boxes) {
        StartBoundary(box);
    }
    std::vector<int32_t> sidesOf; // per line of Selection: the right and left boundary, or -1
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        Sector* right = SideSector(line->rightSide);
        Sector* left = SideSector(line->leftSide);
        int32_t found[2] = {-1, -1};
        if (right != left) {
            int k = 0;
            for (const Sector* sector : {right, left}) {
                auto slot = slots.find(sector);
                if (slot != slots.end()) {
                    found[k] = int32_t(slot->second);
                    // Counted one place further on, so that the running sum below turns counts
                    // into starts: counts 3 and 2 stand as 0, 3, 2 and become 0, 3, 5.
                    selected.start[slot->second + 1]++;
                    GrowBox(selected.boxes[slot->second], line->startVertex);
                    GrowBox(selected.boxes[slot->second], line->endVertex);
                }
                k++;
            }
        }
        // Two entries for every node, even for a skipped line, because the second walk finds them
        // by position. Selection must stay unchanged between the walks.
        sidesOf.push_back(found[0]);
        sidesOf.push_back(found[1]);
    }
    for (size_t k = 0; k < slots.size(); k++) {
        selected.start[k + 1] += selected.start[k];
    }
    selected.lines.resize(selected.start.back());
    // The next free place in each boundary. It is a copy because `start` is needed intact for
    // reading the ranges below; the closing total is left out.
    std::vector<uint32_t> fill(selected.start.begin(), selected.start.end() - 1);
    size_t n = 0;
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next, n += 2) {
        for (size_t side = 0; side < 2; side++) {
            if (sidesOf[n + side] >= 0) {
                selected.lines[fill[size_t(sidesOf[n + side])]++] =
                    static_cast<const LineDef*>(node->item);
            }
        }
    }
    ThingBuckets buckets;
    BuildThingBuckets(buckets);
    std::vector<Thing*> near;
    for (ObjectListNode* picked = SectorSelection.head; picked != nullptr; picked = picked->next) {
        size_t slot = slots[static_cast<Sector*>(picked->item)];
        const SectorBoundary& box = selected.boxes[slot];
        // No selected line borders this sector, and its box is still the zeros from StartBoundary,
        // not a real place to search.
        if (box.boxEmpty != 0) {
            continue;
        }
        const LineDef* const* first = selected.lines.data() + selected.start[slot];
        const LineDef* const* last = selected.lines.data() + selected.start[slot + 1];
        ThingsNearBox(buckets, box.minX, box.minY, box.maxX, box.maxY, near);
        for (Thing* thing : near) {
            if (RayParity(thing->x, thing->y, ArrayLines{first, last}, box.minX, box.minY, box.maxX,
                          box.maxY)) {
                AppendPtr(things, thing);
            }
        }
    }
}

Sector* SectorEnclosingVertices(const PtrList& vertices) {
    std::vector<SectorBoundary> boundaries;
    BuildSectorBoundaries(boundaries);
    Sector* found = nullptr;
    for (Sector* sector = LevelData.SectorHead; sector != nullptr && found == nullptr;
         sector = sector->next) {
        int slot = SectorSlot(sector);
        if (slot < 0 || boundaries[slot].boxEmpty != 0) {
            continue;
        }
        bool enclosesAll = true;
        for (const PtrListNode* node = vertices.head; node != nullptr && enclosesAll;
             node = node->next) {
            const Vertex* vertex = static_cast<const Vertex*>(node->item);
            enclosesAll = BoundaryEncloses(boundaries[slot], vertex->x, vertex->y);
        }
        if (enclosesAll) {
            found = sector;
        }
    }
    FreeSectorBoundaries(boundaries);
    return found;
}

Sector* SectorEnclosingPoint(int16_t x, int16_t y) {
    Vertex point{};
    point.x = x;
    point.y = y;
    PtrList points;
    InitPtrList(points);
    // The list refers to the local vertex and does not own it; ClearPtrList below frees just the
    // node.
    AppendPtr(points, &point);
    Sector* found = SectorEnclosingVertices(points);
    ClearPtrList(points);
    return found;
}

void SectorsInsideOutline(const PtrList& outline, PtrList& sectors) {
    ClearPtrList(sectors);
    if (outline.head == nullptr) {
        return;
    }
    std::vector<std::vector<const Vertex*>> corners(LevelData.SectorCount);
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        // Unlike in BuildSectorBoundaries, a line with the sector on both sides counts too: its
        // vertices must also lie inside the outline.
        int slots[2] = {SectorSlot(SideSector(line->rightSide)),
                        SectorSlot(SideSector(line->leftSide))};
        for (int slot : slots) {
            if (slot >= 0) {
                AddVertexOnce(corners[slot], line->startVertex);
                AddVertexOnce(corners[slot], line->endVertex);
            }
        }
    }
    SectorBoundary region{};
    // Shares the caller's nodes, so this copy must be neither cleared nor appended to.
    region.lines = outline;
    region.boxEmpty = 1;
    for (const PtrListNode* node = outline.head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        GrowBox(region, line->startVertex);
        GrowBox(region, line->endVertex);
    }
    for (Sector* sector = LevelData.SectorHead; sector != nullptr; sector = sector->next) {
        int slot = SectorSlot(sector);
        // A sector without lines has no corner that could fail the test and would otherwise be
        // listed as inside.
        if (slot < 0 || corners[slot].empty()) {
            continue;
        }
        bool allInside = true;
        for (const Vertex* vertex : corners[slot]) {
            if (!BoundaryEncloses(region, vertex->x, vertex->y)) {
                allInside = false;
                break;
            }
        }
        if (allInside) {
            AppendPtr(sectors, sector);
        }
    }
}
