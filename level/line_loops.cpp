/*
 * Sorts an unordered set of lines into chains by joining one line's end vertex to another's start,
 * and measures the results. One split routine serves two ways of walking: along the stored
 * directions, or with a given sector on the right, where a line may be walked backwards. Chains
 * grow in a working vector and are copied into heap lists when they close or can go no further.
 * The winding, box and containment functions then take such a loop and rely on its lines being in
 * walking order. A split result belongs to the caller until DisposeLoops.
 */
#include "level/line_loops.h"

#include <vector>

#include "level/point_in_region.h"

// The right side is tested first, so a line with the sector on both sides keeps its stored order.
// The left side is not looked at: a line that does not face the sector at all also comes out
// swapped, and callers should pass lines that border it.
void OrientLineToSector(const Sector* sector, const LineDef* line, Vertex*& start, Vertex*& end) {
    if (line->rightSide != nullptr && line->rightSide->sector == sector) {
        start = line->startVertex;
        end = line->endVertex;
    } else {
        start = line->endVertex;
        end = line->startVertex;
    }
}

// The turn test on explicit ends: is e2 strictly left of s1 -> e1?
static bool EndLiesLeft(const Vertex* s1, const Vertex* e1, const Vertex* e2) {
    // Coordinates are 16-bit, so a difference can reach 65535 and a product about 4.29 billion,
    // too much for a signed 32-bit int. Example: (0,0) to (64,0) with e2 at (64,64) gives 64*64 -
    // 0*64 = 4096, which is left. A point on the line gives 0 and counts as not left.
    int64_t cross = int64_t(e1->x - s1->x) * int64_t(e2->y - s1->y) -
                    int64_t(e1->y - s1->y) * int64_t(e2->x - s1->x);
    return cross > 0;
}

bool TurnSign(const LineDef* line1, const LineDef* line2) {
    return EndLiesLeft(line1->startVertex, line1->endVertex, line2->endVertex);
}

// Both lines' ends as walked with the sector on the right.
struct OrientedLines {
    Vertex* start1;
    Vertex* end1;
    Vertex* start2;
    Vertex* end2;
};

static OrientedLines OrientBoth(const Sector* sector, const LineDef* line1, const LineDef* line2) {
    OrientedLines ends{};
    OrientLineToSector(sector, line1, ends.start1, ends.end1);
    OrientLineToSector(sector, line2, ends.start2, ends.end2);
    return ends;
}

bool TurnSignOriented(const Sector* sector, const LineDef* line1, const LineDef* line2) {
    OrientedLines ends = OrientBoth(sector, line1, line2);
    return EndLiesLeft(ends.start1, ends.end1, ends.end2);
}

bool LinesFollow(const Sector* sector, const LineDef* line1, const LineDef* line2) {
    OrientedLines ends = OrientBoth(sector, line1, line2);
    // Compares vertex pointers, so two vertices at the same coordinates do not join lines.
    return ends.end1 == ends.start2;
}

// line2 continues line1: in stored directions, or oriented to the sector.
static bool Continues(bool bySector, const Sector* sector, const LineDef* line1,
                      const LineDef* line2) {
    if (bySector) {
        return LinesFollow(sector, line1, line2);
    }
    return line1->endVertex == line2->startVertex;
}

// Moves a finished chain into the loop set as a heap loop of its own.
static void AppendLoop(PtrList& loops, const std::vector<LineDef*>& chain, std::size_t first) {
    PtrList* loop = new PtrList;
    InitPtrList(*loop);
    for (std::size_t i = first; i < chain.size(); i++) {
        AppendPtr(*loop, chain[i]);
    }
    AppendPtr(loops, loop);
}

// Greedy walk: lines wait in pool, and chain holds the path being followed. A closed loop uses up
// at least one line for good and a dead end uses up its whole chain, so the walk ends even though
// lead-in lines return to the pool. The scans make it quadratic or worse in the number of lines.
static bool SplitLines(bool bySector, const Sector* sector, const PtrList& lines, PtrList& loops) {
    // This starts a fresh list without freeing old nodes, so a set that still holds loops must go
    // through DisposeLoops first.
    InitPtrList(loops);
    std::vector<LineDef*> pool;
    for (PtrListNode* node = lines.head; node != nullptr; node = node->next) {
        pool.push_back(static_cast<LineDef*>(node->item));
    }
    bool deadEnd = false;
    std::vector<LineDef*> chain;
    while (!pool.empty()) {
        if (chain.empty()) {
            // A new chain starts with the line that has waited longest. The loop test then runs
            // again, so a last single line leaves the pool empty and is stored after the loop.
            chain.push_back(pool.front());
            pool.erase(pool.begin());
            continue;
        }
        LineDef* current = chain.back();
        // pool.size() stands for "none found". From a fork at (0,0), with one line going to (64,0)
        // and a later one to (0,64), the cross product is 4096, so the later line replaces the
        // first. On a tie the line earlier in the pool stays.
        std::size_t candidate = pool.size();
        for (std::size_t i = 0; i < pool.size(); i++) {
            if (!Continues(bySector, sector, current, pool[i])) {
                continue;
            }
            // At a fork the sharpest counter-clockwise turn wins (stored directions).
            if (candidate == pool.size() || TurnSign(pool[candidate], pool[i])) {
                candidate = i;
            }
        }
        if (candidate == pool.size()) {
            // Nothing left in the pool continues the chain. It is kept as an open loop so that its
            // lines are not lost, and the split goes on with the rest.
            deadEnd = true;
            AppendLoop(loops, chain, 0);
            chain.clear();
            continue;
        }
        LineDef* next = pool[candidate];
        pool.erase(pool.begin() + std::ptrdiff_t(candidate));
        chain.push_back(next);
        // The new line is already in the chain, so a line that starts and ends at one vertex can
        // close on itself.
        std::size_t closesOn = chain.size();
        for (std::size_t i = 0; i < chain.size(); i++) {
            if (Continues(bySector, sector, next, chain[i])) {
                closesOn = i;
                break;
            }
        }
        if (closesOn == chain.size()) {
            continue;
        }
        // The lead-in before the closing line goes back to the pool.
        for (std::size_t i = 0; i < closesOn; i++) {
            // Example: in the chain A, B, C, D, if D leads into B then closesOn is 1, A goes to
            // the end of the pool and B, C, D become the loop. A may still belong to another loop.
            pool.push_back(chain[i]);
        }
        AppendLoop(loops, chain, closesOn);
        chain.clear();
    }
    if (!chain.empty()) {
        // The pool ran out before this chain closed. deadEnd is not set here, so a true result
        // does not prove that the last loop is closed; LoopIsClosed can tell for a sector walk.
        AppendLoop(loops, chain, 0);
    }
    return !deadEnd;
}

bool SplitIntoLoops(const PtrList& lines, PtrList& loops) {
    return SplitLines(false, nullptr, lines, loops);
}

bool SplitIntoLoopsOfSector(const Sector* sector, const PtrList& lines, PtrList& loops) {
    return SplitLines(true, sector, lines, loops);
}

void DisposeLoops(PtrList& loops) {
    for (PtrListNode* node = loops.head; node != nullptr; node = node->next) {
        PtrList* loop = static_cast<PtrList*>(node->item);
        // The loop's nodes go before the record that holds their head. The outer walk stays valid
        // because the set's own nodes are freed after it.
        ClearPtrList(*loop);
        delete loop;
    }
    ClearPtrList(loops);
}

bool LoopIsClosed(const Sector* sector, const PtrList* loop) {
    if (loop->head == nullptr) {
        return false;
    }
    // For a loop of one line, tail and head are the same, so it is closed only when the line
    // starts and ends at the same vertex.
    return LinesFollow(sector, static_cast<const LineDef*>(loop->tail->item),
                       static_cast<const LineDef*>(loop->head->item));
}

// Box side codes: 1 top, 2 right, 3 bottom, 4 left; clockwise in that order.
static bool Orientation(bool bySector, const Sector* sector, const PtrList* loop) {
    // In a closed loop each line's end is the next line's start, so the ends alone give the whole
    // box.
    MapBox box{};
    bool empty = true;
    for (PtrListNode* node = loop->head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        Vertex* start = line->startVertex;
        Vertex* end = line->endVertex;
        if (bySector) {
            OrientLineToSector(sector, line, start, end);
        }
        GrowMapBox(box, empty, end->x, end->y);
    }
    int codes[2] = {0, 0};
    int recorded = 0;
    for (PtrListNode* node = loop->head; node != nullptr && recorded < 2; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        Vertex* start = line->startVertex;
        Vertex* end = line->endVertex;
        if (bySector) {
            OrientLineToSector(sector, line, start, end);
        }
        bool onTopOrBottom = (end->y == box.minY || end->y == box.maxY);
        int code = 0;
        if ((end->x == box.minX || end->x == box.maxX) && onTopOrBottom) {
            // A box corner: the turn there decides.
            PtrListNode* successorNode = (node->next != nullptr) ? node->next : loop->head;
            // A loop cannot pass beyond its box, so the turn at a box corner shows the winding of
            // the whole loop. Example: (0,0) to (0,64) and on to (64,64) gives -4096, not left, so
            // clockwise and true. The last line's successor is the head.
            const LineDef* successor = static_cast<const LineDef*>(successorNode->item);
            if (bySector) {
                return !TurnSignOriented(sector, line, successor);
            }
            return !TurnSign(line, successor);
        }
        if (end->x == box.minX) {
            code = 4;
        } else if (end->x == box.maxX) {
            code = 2;
        } else if (end->y == box.minY) {
            code = 3;
        } else if (end->y == box.maxY) {
            code = 1;
        }
        // Touching the same side several times in a row counts once; the order of two different
        // sides is what shows the direction.
        if (code != 0 && (recorded == 0 || codes[recorded - 1] != code)) {
            codes[recorded] = code;
            recorded++;
        }
    }
    if (recorded < 2) {
        return false;
    }
    // Top then right (1, 2) is clockwise, right then top (2, 1) is not. Left then top (4, 1) is
    // the wrap-around of the clockwise order.
    return codes[1] == codes[0] + 1 || (codes[0] == 4 && codes[1] == 1);
}

bool LoopOrientation(const PtrList* loop) {
    return Orientation(false, nullptr, loop);
}

bool LoopOrientationOfSector(const Sector* sector, const PtrList* loop) {
    return Orientation(true, sector, loop);
}

void LoopVertices(const PtrList* loop, PtrList& vertices) {
    InitPtrList(vertices);
    for (PtrListNode* node = loop->head; node != nullptr; node = node->next) {
        // Takes the stored start even when the loop was walked by sector, giving one vertex per
        // line.
        AppendPtr(vertices, static_cast<LineDef*>(node->item)->startVertex);
    }
}

void LoopBounds(const PtrList* loop, MapBox& box) {
    // empty is passed to both calls for a line, so that the first point starts the box and later
    // ones widen it.
    bool empty = true;
    for (PtrListNode* node = loop->head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        GrowMapBox(box, empty, line->startVertex->x, line->startVertex->y);
        GrowMapBox(box, empty, line->endVertex->x, line->endVertex->y);
    }
}

// Tests the vertices alone, not whether edges cross, so it suits loops that do not intersect.
bool LoopInsideLoop(const PtrList& vertices, const PtrList& outerLines, const MapBox& box) {
    for (PtrListNode* node = vertices.head; node != nullptr; node = node->next) {
        const Vertex* v = static_cast<const Vertex*>(node->item);
        if (!PointInLineLoop(v->x, v->y, outerLines, box.minX, box.minY, box.maxX, box.maxY)) {
            return false;
        }
    }
    return true;
}
