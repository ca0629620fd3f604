#include "level/line_loops.h"

#include <algorithm>
#include <cstdint>
#include <span>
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

// The lines of a split not yet walked, in the order they are taken: the
// given lines in turn, then each chain's lead-in put back behind them. An
// entry taken leaves a gap; the lines from one vertex are linked in that
// order, so that a fork's lines are weighed in it.
struct PoolEntry {
    WalkedLine walked;
    uint32_t nextFromStart; // the next entry from the same start vertex, or NoEntry
    bool taken;
};

static const uint32_t NoEntry = 0xFFFFFFFF;

// By vertex, for one split: the first and last pool entries starting there,
// and the first place of the chain starting there (NoEntry while none).
// Open addressing on the vertex's address; a slot whose stamp is not the
// split's is empty, so no split clears the table.
struct VertexSlot {
    const Vertex* vertex;
    uint32_t stamp;
    uint32_t firstEntry;
    uint32_t lastEntry;
    uint32_t chainPlace;
    uint32_t chainStamp;
};

// Kept from one split to the next so that a run of splits (the checker's,
// one a sector) allocates only while they grow; one set a thread, for the
// checker's threads that split sectors side by side.
static thread_local std::vector<PoolEntry> SplitPool;
static thread_local std::vector<WalkedLine> SplitChain;
static thread_local std::vector<VertexSlot> SplitSlots;
static thread_local uint32_t SplitStamp = 0;
static thread_local uint32_t ChainStamp = 0;

static VertexSlot& SlotOf(const Vertex* vertex) {
    std::size_t mask = SplitSlots.size() - 1;
    std::size_t k = (reinterpret_cast<std::uintptr_t>(vertex) >> 4) * 0x9E3779B97F4A7C15ULL >> 20;
    for (k &= mask;; k = (k + 1) & mask) {
        VertexSlot& slot = SplitSlots[k];
        if (slot.stamp != SplitStamp) {
            slot = VertexSlot{vertex, SplitStamp, NoEntry, NoEntry, NoEntry, 0};
            return slot;
        }
        if (slot.vertex == vertex) {
            return slot;
        }
    }
}

// A fresh table for a split of this many lines: room for both ends of each
// at most half full, and every slot of an earlier split empty.
static void StartSplitTable(std::size_t lines) {
    std::size_t wanted = 16;
    while (wanted < 4 * lines) {
        wanted *= 2;
    }
    SplitStamp++;
    if (SplitSlots.size() < wanted || SplitStamp == 0) {
        SplitSlots.assign(std::max(wanted, SplitSlots.size()), VertexSlot{});
        SplitStamp = 1;
    }
}

static void AddToPool(const WalkedLine& walked) {
    auto entry = uint32_t(SplitPool.size());
    SplitPool.push_back(PoolEntry{walked, NoEntry, false});
    VertexSlot& slot = SlotOf(walked.start);
    if (slot.firstEntry == NoEntry) {
        slot.firstEntry = entry;
    } else {
        SplitPool[slot.lastEntry].nextFromStart = entry;
    }
    slot.lastEntry = entry;
}

// Adds a line to the chain.
static void AddToChain(const WalkedLine& walked) {
    VertexSlot& start = SlotOf(walked.start);
    if (start.chainStamp != ChainStamp) {
        start.chainStamp = ChainStamp;
        start.chainPlace = uint32_t(SplitChain.size());
    }
    SplitChain.push_back(walked);
}

// Adds a line that continues the chain; true when its end closes the chain,
// at the first chain place starting where it ends (closesOn).
static bool ExtendChain(const WalkedLine& walked, std::size_t& closesOn) {
    AddToChain(walked);
    VertexSlot& end = SlotOf(walked.end);
    if (end.chainStamp != ChainStamp) {
        return false;
    }
    closesOn = end.chainPlace;
    return true;
}

static void ClearChain() {
    SplitChain.clear();
    ChainStamp = ChainStamp == 0xFFFFFFFF ? 1 : ChainStamp + 1; // 0 marks a fresh slot
}

// Walks chains from the first line left, following stored directions and
// at a fork the sharpest counter-clockwise turn, the first such line in pool
// order among equals; a chain whose end meets one of its starts closes a
// loop from there, its lead-in going back to the pool.
static bool SplitLines(bool bySector, const Sector* sector, std::span<LineDef* const> lines,
                       LoopSet& loops) {
    loops.lines.clear();
    loops.ends.clear();
    std::vector<PoolEntry>& pool = SplitPool;
    std::vector<WalkedLine>& chain = SplitChain;
    pool.clear();
    StartSplitTable(lines.size());
    ClearChain();
    for (LineDef* line : lines) {
        AddToPool(Walked(bySector, sector, line));
    }
    std::size_t left = lines.size();
    std::size_t front = 0; // no entry before it is left
    bool deadEnd = false;
    while (left > 0) {
        if (chain.empty()) {
            while (pool[front].taken) {
                front++;
            }
            pool[front].taken = true;
            left--;
            AddToChain(pool[front].walked);
            continue;
        }
        VertexSlot& reached = SlotOf(chain.back().end);
        while (reached.firstEntry != NoEntry && pool[reached.firstEntry].taken) {
            reached.firstEntry = pool[reached.firstEntry].nextFromStart;
        }
        uint32_t candidate = NoEntry;
        for (uint32_t k = reached.firstEntry; k != NoEntry; k = pool[k].nextFromStart) {
            if (pool[k].taken) {
                continue;
            }
            if (candidate == NoEntry ||
                TurnSign(pool[candidate].walked.line, pool[k].walked.line)) {
                candidate = k;
            }
        }
        if (candidate == NoEntry) {
            deadEnd = true;
            AppendLoop(loops, chain, 0);
            ClearChain();
            continue;
        }
        pool[candidate].taken = true;
        left--;
        std::size_t closesOn = 0;
        if (!ExtendChain(pool[candidate].walked, closesOn)) {
            continue;
        }
        // The lead-in before the closing line goes back to the pool.
        for (std::size_t i = 0; i < closesOn; i++) {
            AddToPool(chain[i]);
            left++;
        }
        AppendLoop(loops, chain, closesOn);
        ClearChain();
    }
    if (!chain.empty()) {
        AppendLoop(loops, chain, 0);
    }
    return !deadEnd;
}

// The lines of a list (of LineDef), in order.
static std::vector<LineDef*> LinesOfList(const PtrList& list) {
    std::vector<LineDef*> lines;
    for (PtrListNode* node = list.head; node != nullptr; node = node->next) {
        lines.push_back(static_cast<LineDef*>(node->item));
    }
    return lines;
}

// A loop set as heap PtrLists, for the callers of the list form.
static bool SplitIntoPtrLoops(bool bySector, const Sector* sector, const PtrList& lines,
                              PtrList& loops) {
    LoopSet set;
    bool noDeadEnd = SplitLines(bySector, sector, LinesOfList(lines), set);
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
        // The loop's nodes go before the record that holds their head. The outer walk stays valid
        // because the set's own nodes are freed after it.
        ClearPtrList(*loop);
        delete loop;
    }
    ClearPtrList(loops);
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
    // For a loop of one line, tail and head are the same, so it is closed only when the line
    // starts and ends at the same vertex.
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
    return Orientation(false, nullptr, LinesOfList(*loop));
}

bool LoopOrientationOfSector(const Sector* sector, const PtrList* loop) {
    return Orientation(true, sector, LinesOfList(*loop));
}

bool LoopOrientationOfSector(const Sector* sector, std::span<LineDef* const> loop) {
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
