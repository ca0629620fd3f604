/*
 * Turns a chain of clicked points into the outline of a new sector or an extension of a selected
 * one. While the user clicks, SectorOutline records the lines walked, by the side that faces the
 * walk's right hand, and everything made or cut on the way. New sides have no sector until the
 * end, so TakeBackOutline can undo a refused outline. RoomForAcceptance must pass before
 * AcceptOutline, which hands the sides to the target sector and may delete sectors that lose their
 * last side. A closed new outline then goes to TreatIsland, which decides between a free-standing
 * sector, one inside another, and a hole.
 */
#include "editor/sector_definition.h"

#include "editor/creation_modes.h"
#include "editor/map_drawing.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/selection_ops.h"
#include "level/kaldo_config.h"
#include "level/line_loops.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/point_in_region.h"
#include "level/preferences.h"
#include "level/real_geometry.h"
#include "level/save_cleanup.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/mouse_unit.h"

#include <algorithm>

// The lines of a PtrList in order.
static std::vector<LineDef*> LinesOf(const PtrList& list) {
    // The copy stays usable while the caller changes or deletes what the list names.
    std::vector<LineDef*> lines;
    for (PtrListNode* node = list.head; node != nullptr; node = node->next) {
        lines.push_back(static_cast<LineDef*>(node->item));
    }
    return lines;
}

static bool Contains(const std::vector<LineDef*>& lines, const LineDef* line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Compares places, not records, so a different vertex at the same coordinates counts too.
static bool AtPoint(const Vertex* vertex, int16_t x, int16_t y) {
    return vertex->x == x && vertex->y == y;
}

// Shortens the edge p-q to the first level line it meets, seen from p. That line is split and the
// new vertex is moved to the meeting point and given back in crossing. False means either no
// crossing or a failed split; outline.storeFull tells a full store apart.
bool CutEdgeAtNearestCrossing(SectorOutline& outline, Vertex* p, Vertex* q, Vertex*& crossing) {
    crossing = nullptr;
    MapBox edgeBox;
    TwoPointBox(p->x, p->y, q->x, q->y, edgeBox);
    LineDef* best = nullptr;
    double bestDistance = 0.0;
    int16_t bestX = 0;
    int16_t bestY = 0;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        Vertex* s = line->startVertex;
        Vertex* e = line->endVertex;
        // Lines that share an end with the edge meet it there anyway and are no crossing.
        if (s == p || s == q || e == p || e == q) {
            continue;
        }
        MapBox box;
        LineBox(line, box);
        if (!BoxesOverlap(edgeBox, box) ||
            !SegmentsCross(p->x, p->y, q->x, q->y, s->x, s->y, e->x, e->y)) {
            continue;
        }
        int16_t x = 0;
        int16_t y = 0;
        // The point is in whole map units, so it can fall on an end of either segment. A cut there
        // would leave a line of no length.
        if (!SegmentIntersectionPoint(p->x, p->y, q->x, q->y, s->x, s->y, e->x, e->y, x, y) ||
            AtPoint(s, x, y) || AtPoint(e, x, y) || AtPoint(p, x, y) || AtPoint(q, x, y)) {
            continue;
        }
        // Squares are enough for comparing. They are taken as doubles because a difference of
        // 60000 squares to 3600000000, more than a signed 32-bit number holds.
        double dx = double(x) - double(p->x);
        double dy = double(y) - double(p->y);
        double distance = dx * dx + dy * dy;
        if (best == nullptr || distance < bestDistance) {
            best = line;
            bestDistance = distance;
            bestX = x;
            bestY = y;
        }
    }
    if (best == nullptr) {
        return false;
    }
    // Emptied first, so that text found after a failed split comes from that split.
    LevelStoreError.clear();
    LineDef* half = nullptr;
    if (!SplitLineAtMidpoint(best, half)) {
        outline.storeFull = !LevelStoreError.empty();
        return false;
    }
    // When the outline already runs along the line that was cut, the second half must join the
    // same list, or part of the wall would miss its sector.
    if (PtrListContains(outline.rightLines, best)) {
        AppendPtr(outline.rightLines, half);
    }
    if (PtrListContains(outline.leftLines, best)) {
        AppendPtr(outline.leftLines, half);
    }
    // Newest first, for TakeBackOutline. If a line is cut twice, the later cut must be undone
    // first: it gives the line back the end it had after the earlier cut, and the earlier one then
    // restores the full length.
    outline.cuts.insert(outline.cuts.begin(), OutlineCut{best, half});
    crossing = best->endVertex;
    // The split put its vertex at the middle; moving it shifts both halves, which share it.
    crossing->x = bestX;
    crossing->y = bestY;
    return true;
}

// A side with the outline's textures for a wall: offsets 0, "-" above and
// below, the default wall in the middle.
static SideDef* NewOutlineSide() {
    // The sector stays empty until the outline is accepted. The result is nullptr when the side
    // cannot be made, which the callers turn into storeFull.
    return CreateSideDef(0, 0, PadName8("-"), PadName8("-"), DefaultWall, nullptr);
}

// The edge from previous to current: an existing line joins a side list (a
// missing side on that slot is added), else a new line is made.
static void RecordOutlineEdge(SectorOutline& outline, Vertex* previous, Vertex* current) {
    LineDef* line = nullptr;
    if (FindLineDef(previous, current, line)) {
        // The slot is the one at the right hand of the walk. A line from A to B walked from A uses
        // its right side, walked from B its left.
        bool right = line->startVertex == previous;
        PtrList& list = right ? outline.rightLines : outline.leftLines;
        // A second walk in the same direction adds nothing. A walk back enters the line in the
        // other list, and a line in both lists later counts as an inner line.
        if (!PtrListContains(list, line)) {
            AppendPtr(list, line);
        }
        // A reference into the line, so the new side is stored there directly.
        SideDef*& slot = right ? line->rightSide : line->leftSide;
        if (slot == nullptr) {
            slot = NewOutlineSide();
            if (slot == nullptr) {
                outline.storeFull = true;
                return;
            }
            outline.addedSides.push_back(OutlineAddedSide{line, right});
        }
        return;
    }
    SideDef* side = NewOutlineSide();
    if (side == nullptr) {
        outline.storeFull = true;
        return;
    }
    // Made in the direction of the walk, so its right side is the one that belongs to the outline.
    line = CreateLineDef(previous, current, 1, 1, 0, side, nullptr);
    if (line == nullptr) {
        // No line has taken the side yet, so nothing else would delete it.
        DeleteSideDef(side);
        outline.storeFull = true;
        return;
    }
    AppendPtr(outline.newLines, line);
    AppendPtr(outline.rightLines, line);
}

// Everything the definition made, newest first: the sides it added, the
// cuts, the new lines and the new vertices.
static void TakeBackOutline(SectorOutline& outline) {
    // The sides go first, as they are reached through their lines, and such a line can be a cut
    // half or a new line that the steps below delete.
    for (auto added = outline.addedSides.rbegin(); added != outline.addedSides.rend(); ++added) {
        DeleteSideDef(added->right ? added->line->rightSide : added->line->leftSide);
    }
    for (const OutlineCut& cut : outline.cuts) {
        Vertex* middle = cut.half->startVertex;
        // The far end is read from the half, so this must come before the half is deleted.
        cut.cut->endVertex = cut.half->endVertex;
        DeleteLineDef(cut.half);
        DeleteVertex(middle);
    }
    for (LineDef* line : LinesOf(outline.newLines)) {
        DeleteLineDef(line);
    }
    for (PtrListNode* node = outline.newVertices.head; node != nullptr; node = node->next) {
        DeleteVertex(static_cast<Vertex*>(node->item));
    }
}

// Points the side at the sector; the sector it had goes when nothing uses it.
static void PointSideAt(SideDef* side, Sector* sector) {
    Sector* old = side->sector;
    side->sector = sector;
    // The side has already moved, so it no longer counts as a user of the old sector. Pointing it
    // at the sector it already has deletes nothing, and the editor forgets the record before it
    // goes.
    if (old != nullptr && old != sector && SectorUnused(old)) {
        ForgetRecord(old, EditMode);
        DeleteSector(old);
    }
}

static void MakeTwoSided(LineDef* line) {
    // Other flags of the line are kept.
    line->flags = uint16_t((line->flags | LineFlagTwoSided) & ~LineFlagImpassable);
}

// The callers use the result without a test, so RoomForAcceptance must have run before.
static Sector* CreateDefaultSector() {
    return CreateSector(NewFloorHeight, NewCeilingHeight, NewFloorFlat, NewCeilingFlat,
                        NewBrightness, 0, 0);
}

// The vertices at the ends of the outline's lines, each once.
static std::vector<Vertex*> OutlineVertices(const std::vector<LineDef*>& lines) {
    std::vector<Vertex*> vertices;
    for (const LineDef* line : lines) {
        for (Vertex* vertex : {line->startVertex, line->endVertex}) {
            if (std::find(vertices.begin(), vertices.end(), vertex) == vertices.end()) {
                vertices.push_back(vertex);
            }
        }
    }
    return vertices;
}

// The caller clears the list; the lines themselves stay with the level.
static PtrList ListOfLines(const std::vector<LineDef*>& lines) {
    PtrList list;
    InitPtrList(list);
    for (LineDef* line : lines) {
        AppendPtr(list, line);
    }
    return list;
}

// The island test: the outline touches nothing of the level but itself.
static bool OutlineIsIsland(const SectorOutline& outline, const Sector* sector,
                            const std::vector<LineDef*>& all) {
    // The side away from the outline must be missing or on the new sector itself. Any other sector
    // there means the outline shares a wall with the level.
    for (const LineDef* line : LinesOf(outline.leftLines)) {
        if (line->rightSide != nullptr && line->rightSide->sector != sector) {
            return false;
        }
    }
    for (const LineDef* line : LinesOf(outline.rightLines)) {
        if (line->leftSide != nullptr && line->leftSide->sector != sector) {
            return false;
        }
    }
    std::vector<Vertex*> vertices = OutlineVertices(all);
    for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        bool onSector = (line->rightSide != nullptr && line->rightSide->sector == sector) ||
                        (line->leftSide != nullptr && line->leftSide->sector == sector);
        // The sector is fresh, so lines that name it belong to the outline and may share its
        // vertices. Any other line ending at one of them ties the outline to the level, even
        // without a common wall.
        if (onSector) {
            continue;
        }
        for (const Vertex* vertex : vertices) {
            if (line->startVertex == vertex || line->endVertex == vertex) {
                return false;
            }
        }
    }
    return true;
}

// True, with clockwise set, when every boundary loop of the sector winds the
// same way (clockwise with y up puts the sector inside).
static bool BoundaryDirection(const Sector* sector, const std::vector<LineDef*>& boundary,
                              bool& clockwise) {
    PtrList lines = ListOfLines(boundary);
    PtrList loops;
    InitPtrList(loops);
    SplitIntoLoopsOfSector(sector, lines, loops);
    // Without a single loop the answer is false and clockwise is left as it was.
    bool agreed = loops.head != nullptr;
    if (agreed) {
        clockwise = LoopOrientationOfSector(sector, static_cast<PtrList*>(loops.head->item));
        for (PtrListNode* node = loops.head->next; node != nullptr; node = node->next) {
            if (LoopOrientationOfSector(sector, static_cast<PtrList*>(node->item)) != clockwise) {
                agreed = false;
            }
        }
    }
    // Reached on every path, so loops and list are released when the directions differ too.
    DisposeLoops(loops);
    ClearPtrList(lines);
    return agreed;
}

// The middle texture is left to the caller.
static void SetSideTextures(SideDef* side, const std::string& upper, const std::string& lower) {
    side->upperTexture = upper;
    side->lowerTexture = lower;
}

// Every side of the line on `from` is pointed at `to`; with to nullptr (a
// hole) they lose their sector and the line is normalised.
static void MoveLineSides(LineDef* line, const Sector* from, Sector* to) {
    bool changed = false;
    for (SideDef* side : {line->rightSide, line->leftSide}) {
        if (side != nullptr && side->sector == from) {
            side->sector = to;
            changed = true;
        }
    }
    // A line with no side on the old sector is left as it is.
    if (changed && to == nullptr) {
        FixLineSides(line);
    }
}

// Drops every loop whose start vertices all lie inside another loop left.
static void DropLoopsInsideLoops(std::vector<PtrList*>& loops) {
    // This sorts out pointers only; the loops still belong to the caller's list and are released
    // there.
    std::vector<bool> dropped(loops.size(), false);
    for (size_t l = 0; l < loops.size(); l++) {
        if (dropped[l]) {
            continue;
        }
        MapBox box;
        LoopBounds(loops[l], box);
        for (size_t m = 0; m < loops.size(); m++) {
            // Nesting works in either order. With C in B in A, A drops both if it comes first;
            // otherwise B drops C and A drops B later.
            if (m == l || dropped[m]) {
                continue;
            }
            PtrList vertices;
            InitPtrList(vertices);
            LoopVertices(loops[m], vertices);
            dropped[m] = LoopInsideLoop(vertices, *loops[l], box);
            ClearPtrList(vertices);
        }
    }
    std::vector<PtrList*> kept;
    for (size_t k = 0; k < loops.size(); k++) {
        if (!dropped[k]) {
            kept.push_back(loops[k]);
        }
    }
    loops = kept;
}

// A free-standing outline around sectors: the outer walls of those sectors
// get the new sector on their left side.
static void SurroundInnerSectors(const PtrList& boundary, Sector* made) {
    PtrList inside;
    InitPtrList(inside);
    SectorsInsideOutline(boundary, inside);
    PtrList walls;
    InitPtrList(walls);
    for (PtrListNode* node = inside.head; node != nullptr; node = node->next) {
        // The new sector can be among those found within its own outline; its walls must not get
        // it on the left as well.
        if (node->item == made) {
            continue;
        }
        PtrList outer;
        InitPtrList(outer);
        OuterOneSidedLines(static_cast<Sector*>(node->item), outer);
        for (PtrListNode* wall = outer.head; wall != nullptr; wall = wall->next) {
            // Two inner sectors may report the same wall, and a double would spoil the loops made
            // from this list.
            if (!PtrListContains(walls, wall->item)) {
                AppendPtr(walls, wall->item);
            }
        }
        ClearPtrList(outer);
    }
    ClearPtrList(inside);
    if (walls.head == nullptr) {
        return;
    }
    PtrList loops;
    InitPtrList(loops);
    SplitIntoLoops(walls, loops);
    std::vector<PtrList*> clockwise;
    for (PtrListNode* node = loops.head; node != nullptr; node = node->next) {
        PtrList* loop = static_cast<PtrList*>(node->item);
        // Clockwise loops have the inner sectors on their right, within, so their left sides look
        // out at the new sector.
        if (LoopOrientation(loop)) {
            clockwise.push_back(loop);
        }
    }
    // A loop within another borders the sectors there and not the new one.
    DropLoopsInsideLoops(clockwise);
    for (PtrList* loop : clockwise) {
        for (LineDef* line : LinesOf(*loop)) {
            if (line->leftSide != nullptr) {
                line->leftSide->sector = made;
            } else {
                line->leftSide =
                    CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("-"), made);
            }
            FixLineSides(line);
        }
    }
    // The vector above borrows these loops, so they are released after its last use.
    DisposeLoops(loops);
    ClearPtrList(walls);
}

// A closed "CREATE" outline that touches nothing else: a free-standing
// sector, a sector inside the enclosing one, or a hole in it.
static void TreatIsland(SectorOutline& outline, Sector* sector) {
    std::vector<LineDef*> right = LinesOf(outline.rightLines);
    std::vector<LineDef*> left = LinesOf(outline.leftLines);
    std::vector<LineDef*> all = right;
    for (LineDef* line : left) {
        if (!Contains(all, line)) {
            all.push_back(line);
        }
    }
    // An outline tied to the level needs nothing more; it keeps the sector AcceptOutline gave it.
    if (!OutlineIsIsland(outline, sector, all)) {
        return;
    }
    std::vector<LineDef*> inner;
    std::vector<LineDef*> boundary;
    // A line walked both ways has the outline on both sides and so lies within it or sticks out as
    // a spur. It says nothing about the winding and is kept out of the boundary.
    for (LineDef* line : all) {
        (Contains(right, line) && Contains(left, line) ? inner : boundary).push_back(line);
    }
    bool clockwise = false;
    // Loops that wind different ways give no clear inside, so the sector stays as it is.
    if (!BoundaryDirection(sector, boundary, clockwise)) {
        return;
    }
    // A reused line walked against its direction turns to run as walked, so
    // that its side on the sector is the right one like a made line's.
    for (LineDef* line : boundary) {
        if (!Contains(right, line)) {
            // Ends and sides are swapped together, so each side still faces the same part of the
            // map.
            std::swap(line->startVertex, line->endVertex);
            std::swap(line->rightSide, line->leftSide);
        }
    }
    // The inner lines let go too, until they get their sector at the end:
    // nothing may name the deleted sector meanwhile.
    for (LineDef* line : all) {
        for (SideDef* side : {line->rightSide, line->leftSide}) {
            if (side != nullptr && side->sector == sector) {
                side->sector = nullptr;
            }
        }
    }
    ForgetRecord(sector, EditMode);
    DeleteSector(sector);
    PtrList vertexList;
    InitPtrList(vertexList);
    for (Vertex* vertex : OutlineVertices(all)) {
        AppendPtr(vertexList, vertex);
    }
    // Searched after the outline's own sector is gone, so the answer can only be a sector that was
    // there before.
    Sector* enclosing = SectorEnclosingVertices(vertexList);
    ClearPtrList(vertexList);
    PtrList bordering;
    InitPtrList(bordering);
    if (enclosing != nullptr) {
        // Collected before the boundary lines get the enclosing sector below, so they are not in
        // this list and are not moved with its old lines.
        LinesBorderingSector(enclosing, bordering);
    }

    // The direction of the walk chooses: within a sector, counter-clockwise makes a hole and
    // clockwise a new sector. Outside of all sectors either direction makes a free-standing one.
    // For a hole made stays nullptr.
    bool hole = enclosing != nullptr && !clockwise;
    bool innerSector = enclosing != nullptr && clockwise;
    Sector* made = nullptr; // room for it: the deleted sector's place
    if (enclosing == nullptr) {
        made = CreateDefaultSector();
    } else if (innerSector) {
        made = CreateSector(enclosing->floorHeight, enclosing->ceilingHeight, enclosing->floorFlat,
                            enclosing->ceilingFlat, enclosing->light, 0, 0);
    }
    MapBox box{};
    bool boxEmpty = true;
    for (LineDef* line : boundary) {
        // Only the ends are swapped here, which turns the sides to face the other way. An inner
        // sector drawn clockwise has its line (0,0) to (0,64) facing east, inwards; turned round,
        // its right side faces west to the enclosing sector. A free-standing outline drawn
        // counter-clockwise is turned so that its right sides face in.
        if (innerSector || (enclosing == nullptr && !clockwise)) {
            std::swap(line->startVertex, line->endVertex);
        }
        // Start vertices are enough: the loops are closed and run one way, so every corner starts
        // a line.
        GrowMapBox(box, boxEmpty, line->startVertex->x, line->startVertex->y);
        if (enclosing == nullptr) {
            line->rightSide->sector = made;
        } else if (hole) {
            // Drawn counter-clockwise, the right sides already face out to the enclosing sector.
            line->rightSide->sector = enclosing;
        } else {
            line->rightSide->sector = enclosing;
            SetSideTextures(line->rightSide, DefaultUpper, DefaultLower);
            // A reused line may have a left side already, which is kept and changed; otherwise one
            // is made.
            if (line->leftSide == nullptr) {
                line->leftSide =
                    CreateSideDef(0, 0, DefaultUpper, DefaultLower, PadName8("-"), made);
            } else {
                line->leftSide->sector = made;
                SetSideTextures(line->leftSide, DefaultUpper, DefaultLower);
                line->leftSide->middleTexture = PadName8("-");
            }
            MakeTwoSided(line);
        }
    }
    PtrList boundaryList = ListOfLines(boundary);
    SetBusyCursor();
    if (enclosing != nullptr) {
        PtrList inside;
        InitPtrList(inside);
        SectorsInsideOutline(boundaryList, inside);
        for (PtrListNode* node = inside.head; node != nullptr; node = node->next) {
            Sector* within = static_cast<Sector*>(node->item);
            // The new sector's own walls have the enclosing sector on their outer side, and moving
            // those would cut the two apart.
            if (within == made || within == enclosing) {
                continue;
            }
            PtrList lines;
            InitPtrList(lines);
            LinesBorderingSector(within, lines);
            for (LineDef* line : LinesOf(lines)) {
                MoveLineSides(line, enclosing, made);
            }
            ClearPtrList(lines);
        }
        ClearPtrList(inside);
        // This catches lines of the enclosing sector that no inner sector borders. Both ends must
        // be within the outline. Sides moved in the loop above no longer name the enclosing sector
        // and are passed over.
        for (LineDef* line : LinesOf(bordering)) {
            if (PointInLineLoop(line->startVertex->x, line->startVertex->y, boundaryList, box.minX,
                                box.minY, box.maxX, box.maxY) &&
                PointInLineLoop(line->endVertex->x, line->endVertex->y, boundaryList, box.minX,
                                box.minY, box.maxX, box.maxY)) {
                MoveLineSides(line, enclosing, made);
            }
        }
    } else {
        // With no sector around it there is nothing to move, but sectors inside still need the new
        // one on their outer walls.
        SurroundInnerSectors(boundaryList, made);
    }
    SetNormalCursor();
    for (LineDef* line : inner) {
        Sector* both = made;
        if (hole) {
            both = enclosing;
        } else if (innerSector) {
            // The middle decides because the ends may lie on the boundary itself. The sum is made
            // in 32 bits: 20000 + 20000 = 40000 does not fit into 16, its half does.
            int16_t mx = int16_t((int32_t(line->startVertex->x) + line->endVertex->x) / 2);
            int16_t my = int16_t((int32_t(line->startVertex->y) + line->endVertex->y) / 2);
            both = PointInLineLoop(mx, my, boundaryList, box.minX, box.minY, box.maxX, box.maxY)
                       ? made
                       : enclosing;
        }
        // Both sides exist, as RecordOutlineEdge filled one slot on each walk along the line.
        line->rightSide->sector = both;
        line->leftSide->sector = both;
    }
    ClearPtrList(boundaryList);
    ClearPtrList(bordering);
}

// The sides the accepted outline makes at most beyond those it has: one per
// line for an inner sector's left sides, and one per line lacking a left
// side for the walls of sectors a free-standing outline surrounds.
static bool RoomForAcceptance(const SectorOutline& outline, bool create) {
    // Extending a sector uses the sides the outline already has and makes no sector.
    if (!create) {
        return true;
    }
    // Room for one is enough, since TreatIsland deletes the first sector before it makes another.
    if (LevelData.SectorCount >= MaxRecordsPerKind) {
        LevelStoreError = "The level cannot hold more than 32767 sectors.";
        return false;
    }
    if (!outline.closed) {
        return true;
    }
    // An upper bound, not a forecast. Four new lines in an otherwise empty level count 4 here and
    // 4 more below for their missing left sides, so room for 8 is asked.
    int sides = outline.rightLines.count + outline.leftLines.count;
    for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        sides += line->leftSide == nullptr ? 1 : 0;
    }
    if (LevelData.SideDefCount + sides > MaxRecordsPerKind) {
        LevelStoreError = "The level cannot hold more than 32767 sides.";
        return false;
    }
    return true;
}

// The accepted outline's sides on the target sector, the lines between two
// sectors made two-sided, and the island treatment of a closed new sector.
static void AcceptOutline(SectorOutline& outline, Sector* addTo) {
    bool create = addTo == nullptr;
    Sector* target = create ? CreateDefaultSector() : addTo;
    std::vector<LineDef*> left = LinesOf(outline.leftLines);
    std::vector<LineDef*> right = LinesOf(outline.rightLines);
    // Both lists are pointed at the target before any line is tested for two sectors, because that
    // test depends on both sides being settled.
    for (LineDef* line : left) {
        PointSideAt(line->leftSide, target);
    }
    for (LineDef* line : right) {
        PointSideAt(line->rightSide, target);
    }
    bool copied = false;
    for (int pass = 0; pass < 2; pass++) {
        for (LineDef* line : pass == 0 ? left : right) {
            if (!LineTwoSidedBySectors(line)) {
                continue;
            }
            Sector* other = pass == 0 ? line->rightSide->sector : line->leftSide->sector;
            // The first neighbour found, left lines before right ones, gives its floor and ceiling
            // height; flats and light keep the defaults. An inner line has the target on both
            // sides and gives nothing.
            if (create && !copied && other != target) {
                target->floorHeight = other->floorHeight;
                target->ceilingHeight = other->ceilingHeight;
                copied = true;
            }
            // Only lines that become two-sided now lose their middle textures; on a line that
            // already was, they stay.
            if ((line->flags & LineFlagTwoSided) == 0) {
                MakeTwoSided(line);
                line->rightSide->middleTexture = PadName8("-");
                line->leftSide->middleTexture = PadName8("-");
            }
        }
    }
    // TreatIsland may delete the target, so nothing after this call uses it on this path.
    if (create && outline.closed) {
        TreatIsland(outline, target);
    } else if (create) {
        ObjectListAppend(SectorSelection, target);
        SelectLinesOfSector(target);
    } else {
        // The sector came from the selection and is in it already, so just its lines are brought
        // up to date.
        SelectLinesOfSector(target);
    }
    // A line walked against its direction may now have its only sector on
    // the left, a line the game cannot take: it is turned round.
    for (const std::vector<LineDef*>& lines : {left, right}) {
        for (LineDef* line : lines) {
            FlipLeftOnlyLine(line);
        }
    }
    MarkLevelModified();
}

void DefineSectorWhileCtrl() {
    // The first selected sector is the one extended; without a selection a new one is made.
    Sector* addTo = SectorSelection.head != nullptr
                        ? static_cast<Sector*>(SectorSelection.head->item)
                        : nullptr;
    BeginCreationMode("Click left to start defining sector. [SHIFT] toggles FREE/GRAB modes",
                      addTo != nullptr ? "ADD TO" : "CREATE", 'R');
    HideMouse();
    DrawSectorBoundaryEdges(addTo);
    ShowMouse();
    SectorOutline outline{};
    CreationPick pick;
    StartCreationPick(pick, true);
    // The pick works on the outline's own lists, so lines recorded below are seen by it at once.
    pick.rightLines = &outline.rightLines;
    pick.leftLines = &outline.leftLines;
    pick.boundarySector = addTo;
    bool made = false;
    bool started = PickFirstLineVertex(pick, made);
    outline.storeFull = pick.storeFull;
    if (started) {
        // An existing vertex must not be noted here, or a refused outline would delete it from the
        // level.
        if (made) {
            AppendPtr(outline.newVertices, pick.previous);
        }
        outline.start = pick.previous;
    }
    // The walk ends when it is back at its start, when the store is full, or when no further click
    // comes.
    while (started && !outline.closed && !outline.storeFull && NextVertexClick(pick)) {
        Vertex* current = TakeClickedVertex(pick, LineModePointColour, made);
        if (current == nullptr) {
            outline.storeFull = true;
            break;
        }
        // The search for crossings is made for a new vertex; an edge to an existing one is
        // recorded whole.
        if (made) {
            // Noted before the cut is tried, so that it is taken back if the store turns out full.
            AppendPtr(outline.newVertices, current);
            Vertex* crossing = nullptr;
            if (CutEdgeAtNearestCrossing(outline, pick.previous, current, crossing)) {
                Click();
                // The edge ends at the crossing instead, so the clicked vertex goes. The crossing
                // is not noted as new, because taking back the cut deletes it.
                RemovePtr(outline.newVertices, current);
                DeleteVertex(current);
                current = crossing;
            } else if (outline.storeFull) {
                break;
            }
        }
        HideMouse();
        DrawCreatedPoint(current, LineModePointColour);
        ShowMouse();
        RecordOutlineEdge(outline, pick.previous, current);
        if (outline.storeFull) {
            break;
        }
        HideMouse();
        DrawOutlineEdge(pick.previous, current);
        ShowMouse();
        pick.previous = current;
        // The same vertex record is needed, and the mouse has nothing left to follow then.
        if (current == outline.start) {
            outline.closed = true;
        } else {
            FollowCreationMouse(pick, true);
        }
    }
    HideCreationMarks(pick);
    bool edges = outline.rightLines.count + outline.leftLines.count > 0;
    // A closed outline passes at once. An open one needs at least one edge and either the
    // preference or a sector to extend.
    bool accepted =
        !outline.storeFull &&
        (outline.closed ||
         (edges && (Preferences.switches[AllowUnclosedSectors] != 0 || addTo != nullptr)));
    // The last point at which a refusal can still be undone, since accepting repoints sides and
    // may delete sectors.
    if (accepted && !RoomForAcceptance(outline, addTo == nullptr)) {
        outline.storeFull = true;
        accepted = false;
    }
    if (accepted) {
        AcceptOutline(outline, addTo);
    } else {
        TakeBackOutline(outline);
    }
    // Clears the lists in both cases; the lines and vertices of an accepted outline stay in the
    // level.
    ClearPtrList(outline.rightLines);
    ClearPtrList(outline.leftLines);
    ClearPtrList(outline.newLines);
    ClearPtrList(outline.newVertices);
    EndCreationMode();
    // Reported after the creation mode has ended and the outline was taken back.
    if (outline.storeFull) {
        ReportLevelFull();
    }
}
