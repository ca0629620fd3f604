#include "level/line_loops.h"

#include <span>
#include <vector>

#include "level/point_in_region.h"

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
    return ends.end1 == ends.start2;
}

// A line with the ends it is walked between: stored, or oriented to the sector.
struct WalkedLine {
    LineDef* line;
    const Vertex* start;
    const Vertex* end;
};

static WalkedLine Walked(bool bySector, const Sector* sector, LineDef* line) {
    Vertex* start = line->startVertex;
    Vertex* end = line->endVertex;
    if (bySector) {
        OrientLineToSector(sector, line, start, end);
    }
    return WalkedLine{line, start, end};
}

// Moves a finished chain into the loop set as a loop of its own.
static void AppendLoop(LoopSet& loops, const std::vector<WalkedLine>& chain, std::size_t first) {
    for (std::size_t i = first; i < chain.size(); i++) {
        loops.lines.push_back(chain[i].line);
    }
    loops.ends.push_back(loops.lines.size());
}

// The pool and chain of a split, kept from one split to the next so that a
// run of splits (the checker's, one a sector) allocates only while they grow.
static std::vector<WalkedLine> SplitPool;
static std::vector<WalkedLine> SplitChain;

static bool SplitLines(bool bySector, const Sector* sector, std::span<LineDef* const> lines,
                       LoopSet& loops) {
    loops.lines.clear();
    loops.ends.clear();
    std::vector<WalkedLine>& pool = SplitPool;
    std::vector<WalkedLine>& chain = SplitChain;
    pool.clear();
    chain.clear();
    for (LineDef* line : lines) {
        pool.push_back(Walked(bySector, sector, line));
    }
    bool deadEnd = false;
    while (!pool.empty()) {
        if (chain.empty()) {
            chain.push_back(pool.front());
            pool.erase(pool.begin());
            continue;
        }
        const Vertex* reached = chain.back().end;
        std::size_t candidate = pool.size();
        for (std::size_t i = 0; i < pool.size(); i++) {
            if (pool[i].start != reached) {
                continue;
            }
            // At a fork the sharpest counter-clockwise turn wins (stored directions).
            if (candidate == pool.size() || TurnSign(pool[candidate].line, pool[i].line)) {
                candidate = i;
            }
        }
        if (candidate == pool.size()) {
            deadEnd = true;
            AppendLoop(loops, chain, 0);
            chain.clear();
            continue;
        }
        WalkedLine next = pool[candidate];
        pool.erase(pool.begin() + std::ptrdiff_t(candidate));
        chain.push_back(next);
        std::size_t closesOn = chain.size();
        for (std::size_t i = 0; i < chain.size(); i++) {
            if (next.end == chain[i].start) {
                closesOn = i;
                break;
            }
        }
        if (closesOn == chain.size()) {
            continue;
        }
        // The lead-in before the closing line goes back to the pool.
        for (std::size_t i = 0; i < closesOn; i++) {
            pool.push_back(chain[i]);
        }
        AppendLoop(loops, chain, closesOn);
        chain.clear();
    }
    if (!chain.empty()) {
        AppendLoop(loops, chain, 0);
    }
    return !deadEnd;
}

// A loop set as heap PtrLists, for the callers of the list form.
static bool SplitIntoPtrLoops(bool bySector, const Sector* sector, const PtrList& lines,
                              PtrList& loops) {
    std::vector<LineDef*> given;
    for (PtrListNode* node = lines.head; node != nullptr; node = node->next) {
        given.push_back(static_cast<LineDef*>(node->item));
    }
    LoopSet set;
    bool noDeadEnd = SplitLines(bySector, sector, given, set);
    InitPtrList(loops);
    for (std::size_t k = 0; k < set.ends.size(); k++) {
        PtrList* loop = new PtrList;
        InitPtrList(*loop);
        for (LineDef* line : LoopOfSet(set, k)) {
            AppendPtr(*loop, line);
        }
        AppendPtr(loops, loop);
    }
    return noDeadEnd;
}

bool SplitIntoLoops(const PtrList& lines, PtrList& loops) {
    return SplitIntoPtrLoops(false, nullptr, lines, loops);
}

bool SplitIntoLoopsOfSector(const Sector* sector, const PtrList& lines, PtrList& loops) {
    return SplitIntoPtrLoops(true, sector, lines, loops);
}

bool SplitIntoLoopSetOfSector(const Sector* sector, std::span<LineDef* const> lines,
                              LoopSet& loops) {
    return SplitLines(true, sector, lines, loops);
}

std::span<LineDef* const> LoopOfSet(const LoopSet& loops, std::size_t k) {
    std::size_t first = k == 0 ? 0 : loops.ends[k - 1];
    return std::span<LineDef* const>(loops.lines).subspan(first, loops.ends[k] - first);
}

void DisposeLoops(PtrList& loops) {
    for (PtrListNode* node = loops.head; node != nullptr; node = node->next) {
        PtrList* loop = static_cast<PtrList*>(node->item);
        ClearPtrList(*loop);
        delete loop;
    }
    ClearPtrList(loops);
}

// The lines of a list loop, in order.
static std::vector<LineDef*> LinesOfLoop(const PtrList* loop) {
    std::vector<LineDef*> lines;
    for (PtrListNode* node = loop->head; node != nullptr; node = node->next) {
        lines.push_back(static_cast<LineDef*>(node->item));
    }
    return lines;
}

bool LoopIsClosed(const Sector* sector, std::span<LineDef* const> loop) {
    if (loop.empty()) {
        return false;
    }
    return LinesFollow(sector, loop.back(), loop.front());
}

bool LoopIsClosed(const Sector* sector, const PtrList* loop) {
    if (loop->head == nullptr) {
        return false;
    }
    return LinesFollow(sector, static_cast<const LineDef*>(loop->tail->item),
                       static_cast<const LineDef*>(loop->head->item));
}

// Box side codes: 1 top, 2 right, 3 bottom, 4 left; clockwise in that order.
static bool Orientation(bool bySector, const Sector* sector, std::span<LineDef* const> loop) {
    MapBox box{};
    bool empty = true;
    for (LineDef* line : loop) {
        const Vertex* end = Walked(bySector, sector, line).end;
        GrowMapBox(box, empty, end->x, end->y);
    }
    int codes[2] = {0, 0};
    int recorded = 0;
    for (std::size_t k = 0; k < loop.size() && recorded < 2; k++) {
        const LineDef* line = loop[k];
        const Vertex* end = Walked(bySector, sector, loop[k]).end;
        bool onTopOrBottom = (end->y == box.minY || end->y == box.maxY);
        int code = 0;
        if ((end->x == box.minX || end->x == box.maxX) && onTopOrBottom) {
            // A box corner: the turn there decides.
            const LineDef* successor = loop[k + 1 < loop.size() ? k + 1 : 0];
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
        if (code != 0 && (recorded == 0 || codes[recorded - 1] != code)) {
            codes[recorded] = code;
            recorded++;
        }
    }
    if (recorded < 2) {
        return false;
    }
    return codes[1] == codes[0] + 1 || (codes[0] == 4 && codes[1] == 1);
}

bool LoopOrientation(const PtrList* loop) {
    return Orientation(false, nullptr, LinesOfLoop(loop));
}

bool LoopOrientationOfSector(const Sector* sector, const PtrList* loop) {
    return Orientation(true, sector, LinesOfLoop(loop));
}

bool LoopOrientationOfSector(const Sector* sector, std::span<LineDef* const> loop) {
    return Orientation(true, sector, loop);
}

void LoopVertices(const PtrList* loop, PtrList& vertices) {
    InitPtrList(vertices);
    for (PtrListNode* node = loop->head; node != nullptr; node = node->next) {
        AppendPtr(vertices, static_cast<LineDef*>(node->item)->startVertex);
    }
}

void LoopBounds(const PtrList* loop, MapBox& box) {
    bool empty = true;
    for (PtrListNode* node = loop->head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        GrowMapBox(box, empty, line->startVertex->x, line->startVertex->y);
        GrowMapBox(box, empty, line->endVertex->x, line->endVertex->y);
    }
}

bool LoopInsideLoop(const PtrList& vertices, const PtrList& outerLines, const MapBox& box) {
    for (PtrListNode* node = vertices.head; node != nullptr; node = node->next) {
        const Vertex* v = static_cast<const Vertex*>(node->item);
        if (!PointInLineLoop(v->x, v->y, outerLines, box.minX, box.minY, box.maxX, box.maxY)) {
            return false;
        }
    }
    return true;
}
