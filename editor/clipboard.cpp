/*
 * Copies the selected vertices, lines, things or sectors into the copy buffers and pastes them
 * back at a point picked with the mouse. A copy stores its points relative to the centre of its
 * box and links its records to one another instead of to the level, so a paste adds the chosen
 * point and then swaps links to buffer records for links to newly made ones. CopyBufferMode
 * records which kind the buffers hold and steers checking, preview and placing. A paste is checked
 * as a whole before the first record is made, so a refusal leaves level and selection as they
 * were. Tags that would clash with the level are renumbered, with lines settled before sectors.
 */
#include "editor/clipboard.h"

#include "editor/dragging.h"
#include "editor/edit_modes.h"
#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/menu_ids.h"
#include "editor/screen_layout.h"
#include "level/copy_buffers.h"
#include "level/kaldo_config.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "level/ptr_list.h"
#include "level/thing_buckets.h"
#include "level/type_tables.h"
#include "platform/graphics.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/menus.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

void EnablePaste() {
    SetMenuItemEnabled(MenuIds.editMenu, MenuIds.editPaste, true);
}

void DisablePaste() {
    SetMenuItemEnabled(MenuIds.editMenu, MenuIds.editPaste, false);
}

// Freeing and disabling go together, so the Paste item is not left on offer for buffers that have
// just been emptied.
void ClearCopyBuffers() {
    FreeCopyBuffers();
    DisablePaste();
}

namespace {

// A box of map points, wide enough that the sum of two corners cannot overflow.
struct CopyBox {
    int32_t minX, minY, maxX, maxY;
    bool empty; // no point yet
};

void Grow(CopyBox& box, int32_t x, int32_t y) {
    // The first point replaces the whole box. Were it merged with the starting zeros, a copy lying
    // at 500 to 600 would get a box reaching back to 0 and a centre far off the objects.
    if (box.empty) {
        box = CopyBox{x, y, x, y, false};
        return;
    }
    box.minX = std::min(box.minX, x);
    box.minY = std::min(box.minY, y);
    box.maxX = std::max(box.maxX, x);
    box.maxY = std::max(box.maxY, y);
}

void GrowBox(CopyBox& box, const CopyBox& other) {
    // An empty box still holds zeros, which would otherwise count as two real points at the
    // origin.
    if (!other.empty) {
        Grow(box, other.minX, other.minY);
        Grow(box, other.maxX, other.maxY);
    }
}

// The reference point of a copy: the box's centre, each coordinate cut toward zero.
void BoxCentre(const CopyBox& box, int32_t& x, int32_t& y) {
    // Corners -5 and 2 give -3 / 2 = -1. A box that never met a point gives 0, 0 from its starting
    // zeros.
    x = (box.minX + box.maxX) / 2;
    y = (box.minY + box.maxY) / 2;
}

// A shallow copy: the list links are cleared so that it does not lead into the level's lists, but
// other pointers, such as a line's vertices and sides, still name the originals until the caller
// replaces them.
template <typename Record> Record* Unlinked(const Record& record) {
    Record* copy = new Record(record);
    copy->next = nullptr;
    copy->prev = nullptr;
    return copy;
}

// A copy of a vertex or thing relative to the reference point; the offset
// from a box's centre to its edge always fits 16 bits.
template <typename Record> Record* RelativeCopy(const Record& record, int32_t cx, int32_t cy) {
    Record* copy = Unlinked(record);
    // With the centre at 60, a point at 100 is stored as 40; pasted at 200 it lands on 240.
    copy->x = int16_t(record.x - cx);
    copy->y = int16_t(record.y - cy);
    return copy;
}

// Each vertex once, in the order first met.
void Gather(std::vector<const Vertex*>& vertices, std::unordered_set<const Vertex*>& seen,
            const Vertex* vertex) {
    // The set answers whether the vertex was met before, and the vector keeps the order, which a
    // hash set would lose.
    if (seen.insert(vertex).second) {
        vertices.push_back(vertex);
    }
}

// The line and copies of its sides into the buffers; the copy still names
// the level's vertices. Sides keep their sectors when keepSectors.
LineDef* CopyLineWithSides(const LineDef* line, bool keepSectors) {
    LineDef* copy = Unlinked(*line);
    // These point at the pointer fields of the copy, so storing through a slot redirects the
    // copy's side and leaves the level's line as it was. A missing side stays null.
    SideDef** slots[2] = {&copy->rightSide, &copy->leftSide};
    for (SideDef** slot : slots) {
        if (*slot != nullptr) {
            SideDef* side = Unlinked(**slot);
            // With keepSectors the side copy still names the level's sector; CopySectors must
            // later clear that link or turn it to the sector copy.
            if (!keepSectors) {
                side->sector = nullptr;
            }
            AppendPtr(CopyBufferSides, side);
            *slot = side;
        }
    }
    AppendPtr(CopyBufferLines, copy);
    return copy;
}

// The gathered vertices copied relative to (cx, cy), and the line copies
// pointed at them.
void CopyGatheredVertices(const std::vector<const Vertex*>& vertices, int32_t cx, int32_t cy) {
    // Maps a level vertex to its one copy, so lines that met in a vertex still meet in the copy.
    std::unordered_map<const Vertex*, Vertex*> copies;
    copies.reserve(vertices.size());
    for (const Vertex* vertex : vertices) {
        Vertex* copy = RelativeCopy(*vertex, cx, cy);
        copies.emplace(vertex, copy);
        AppendPtr(CopyBufferVertices, copy);
    }
    for (PtrListNode* node = CopyBufferLines.head; node != nullptr; node = node->next) {
        LineDef* line = static_cast<LineDef*>(node->item);
        // The at() lookup throws for a vertex that was not gathered, so both ends of every line in
        // the buffer must have been gathered beforehand. It also means this can run just once per
        // copy: afterwards the lines name copies, which are not keys of the map.
        line->startVertex = copies.at(line->startVertex);
        line->endVertex = copies.at(line->endVertex);
    }
}

// The selected vertices or things relative to the centre of their box.
template <typename Record> void CopyPoints(PtrList& buffer) {
    // Two passes are needed: the centre is known only after all points have grown the box, and the
    // relative copies depend on it.
    CopyBox box{0, 0, 0, 0, true};
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        const Record* record = static_cast<const Record*>(node->item);
        Grow(box, record->x, record->y);
    }
    int32_t cx = 0;
    int32_t cy = 0;
    BoxCentre(box, cx, cy);
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        AppendPtr(buffer, RelativeCopy(*static_cast<const Record*>(node->item), cx, cy));
    }
}

void CopyLines() {
    std::vector<const Vertex*> vertices;
    std::unordered_set<const Vertex*> seen;
    CopyBox box{0, 0, 0, 0, true};
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        Gather(vertices, seen, line->startVertex);
        Gather(vertices, seen, line->endVertex);
        // Without sectors in the buffers, a side copy that kept its link would tie the clipboard
        // to a sector of the level, so the links are cleared.
        CopyLineWithSides(line, false);
    }
    for (const Vertex* vertex : vertices) {
        Grow(box, vertex->x, vertex->y);
    }
    int32_t cx = 0;
    int32_t cy = 0;
    BoxCentre(box, cx, cy);
    CopyGatheredVertices(vertices, cx, cy);
}

Sector* SideSectorOf(const SideDef* side) {
    return side != nullptr ? side->sector : nullptr;
}

void CopySectors() {
    // The selected sectors by place, and per sector the lines of Selection
    // with a side in it, in Selection's order.
    std::vector<const Sector*> sectors;
    std::unordered_map<const Sector*, size_t> place;
    for (ObjectListNode* node = SectorSelection.head; node != nullptr; node = node->next) {
        const Sector* sector = static_cast<const Sector*>(node->item);
        // A sector listed twice keeps its first place; emplace reports false for the repeat and no
        // second copy is made.
        if (place.emplace(sector, sectors.size()).second) {
            sectors.push_back(sector);
        }
    }
    std::vector<std::vector<const LineDef*>> linesOf(sectors.size());
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        const Sector* right = SideSectorOf(line->rightSide);
        const Sector* left = SideSectorOf(line->leftSide);
        auto r = right != nullptr ? place.find(right) : place.end();
        auto l = left != nullptr ? place.find(left) : place.end();
        if (r != place.end()) {
            linesOf[r->second].push_back(line);
        }
        // A line with the same sector on both sides is entered once for it, while a line between
        // two selected sectors is entered under each.
        if (l != place.end() && left != right) {
            linesOf[l->second].push_back(line);
        }
    }

    std::vector<const Vertex*> vertices;
    std::unordered_set<const Vertex*> seen;
    std::vector<const Thing*> things;
    std::unordered_set<const Thing*> thingsSeen;
    CopyBox whole{0, 0, 0, 0, true};
    ThingBuckets buckets;
    BuildThingBuckets(buckets);
    std::vector<Thing*> near;
    for (size_t k = 0; k < sectors.size(); k++) {
        CopyBox own{0, 0, 0, 0, true};
        for (const LineDef* line : linesOf[k]) {
            for (const Vertex* vertex : {line->startVertex, line->endVertex}) {
                Gather(vertices, seen, vertex);
                Grow(own, vertex->x, vertex->y);
            }
        }
        // A sector without selected lines has no box, so it adds no vertices or things. It is
        // still copied with the other sectors further down.
        if (own.empty) {
            continue;
        }
        ThingsNearBox(buckets, own.minX, own.minY, own.maxX, own.maxY, near);
        for (const Thing* thing : near) {
            // The buckets give candidates near the box, and this is the exact test, edges
            // included. It tests the sector's box and not its outline, so a thing in the notch of
            // an L-shaped sector is taken along.
            bool inside = thing->x >= own.minX && thing->x <= own.maxX && thing->y >= own.minY &&
                          thing->y <= own.maxY;
            // Boxes of neighbouring sectors can overlap; the set keeps a thing lying in both from
            // being copied twice.
            if (inside && thingsSeen.insert(thing).second) {
                things.push_back(thing);
            }
        }
        GrowBox(whole, own);
    }

    // A side toward a sector left behind loses it, and its line becomes a
    // wall: impassable, not two-sided.
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        // A missing side or sector yields null, which is not among the selected sectors and so
        // counts as not in the copy. One side in a selected sector is enough to take the line.
        bool inCopy = place.count(SideSectorOf(line->rightSide)) != 0 ||
                      place.count(SideSectorOf(line->leftSide)) != 0;
        if (!inCopy) {
            continue;
        }
        LineDef* copy = CopyLineWithSides(line, true);
        for (SideDef* side : {copy->rightSide, copy->leftSide}) {
            // Only an existing side is examined, so a line that was one-sided from the start and
            // faces a selected sector keeps its flags.
            if (side != nullptr && (side->sector == nullptr || place.count(side->sector) == 0)) {
                side->sector = nullptr;
                // Sets bit 0 and clears bit 2: flags of 4 become 1, and flags of 5 also become 1.
                // The other bits stay.
                copy->flags = uint16_t((copy->flags | 1u) & ~4u);
            }
        }
    }

    int32_t cx = 0;
    int32_t cy = 0;
    BoxCentre(whole, cx, cy);
    for (const Thing* thing : things) {
        AppendPtr(CopyBufferThings, RelativeCopy(*thing, cx, cy));
    }
    CopyGatheredVertices(vertices, cx, cy);

    std::unordered_map<const Sector*, Sector*> copies;
    for (const Sector* sector : sectors) {
        Sector* copy = Unlinked(*sector);
        copies.emplace(sector, copy);
        AppendPtr(CopyBufferSectors, copy);
    }
    for (PtrListNode* node = CopyBufferSides.head; node != nullptr; node = node->next) {
        SideDef* side = static_cast<SideDef*>(node->item);
        if (side->sector != nullptr) {
            // The loop over the lines has already cleared links to sectors outside the selection,
            // so each link left here has an entry and at() finds it.
            side->sector = copies.at(side->sector);
        }
    }
}

} // namespace

void CopySelection() {
    if (SelectedObjectCount() == 0) {
        return;
    }
    // Emptied only after the selection proved non-empty, so a copy command with nothing selected
    // keeps the earlier clipboard.
    ClearCopyBuffers();
    switch (EditMode) {
    case 'V':
        CopyPoints<Vertex>(CopyBufferVertices);
        break;
    case 'L':
        CopyLines();
        break;
    case 'T':
        CopyPoints<Thing>(CopyBufferThings);
        break;
    case 'S':
        CopySectors();
        break;
    default:
        return;
    }
    // Pasting goes by this recorded mode and not by the current one, so the editor may change mode
    // between copy and paste.
    CopyBufferMode = EditMode;
    EnablePaste();
}

void CutSelection() {
    if (SelectedObjectCount() == 0) {
        return;
    }
    // The copy must come first, since it reads the very records that the deletion then removes.
    CopySelection();
    DeleteSelection(EditMode, true);
    HideMouse();
    RedrawMap(EditMode);
    MarkLevelModified();
    FillPanel();
    ShowChangeMarks(true);
    ShowMouse();
}

namespace {

// The tags of the level while a paste builds: which are taken, and the
// smallest free one (FirstUnusedTag's answer), kept up to date as records
// are made so that no search runs over the whole level twice.
struct TagTracker {
    std::vector<uint8_t> used; // by tag as uint16_t: 1 when a line or sector has it
    int32_t next;              // no tag from 1 below it is free
};

TagTracker StartTags() {
    // One entry per 16-bit value: a negative tag is indexed through uint16_t, so -1 marks entry
    // 65535 and stays within the vector.
    TagTracker tags{std::vector<uint8_t>(65536, 0), 1};
    for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        tags.used[uint16_t(line->tag)] = 1;
    }
    for (const Sector* sector = LevelData.SectorHead; sector != nullptr; sector = sector->next) {
        tags.used[uint16_t(sector->tag)] = 1;
    }
    return tags;
}

int16_t FirstFreeTag(TagTracker& tags) {
    // The search resumes where it last stopped. That holds because a paste only adds tags to the
    // table, so a number once passed does not become free again.
    while (tags.next <= 32767 && tags.used[size_t(tags.next)] != 0) {
        tags.next++;
    }
    // When 1 to 32767 are all taken the answer is 0, which the placing code treats as no tag.
    return tags.next <= 32767 ? int16_t(tags.next) : int16_t(0);
}

template <typename Record> std::vector<Record*> Items(const PtrList& list) {
    std::vector<Record*> items;
    items.reserve(list.count);
    for (PtrListNode* node = list.head; node != nullptr; node = node->next) {
        items.push_back(static_cast<Record*>(node->item));
    }
    return items;
}

bool FitsBeside(uint16_t count, uint16_t more) {
    // The sum is made in 32 bits, so 65535 + 1 is compared as 65536 and does not wrap to 0.
    // Reaching the limit exactly is allowed.
    return uint32_t(count) + more <= MaxRecordsPerKind;
}

// Runs before anything is built, and tests the counts of every kind the mode will create before
// any position, so a copy that fails both ways is reported as too many records.
PasteRefusal CheckPaste(char mode, int32_t px, int32_t py) {
    bool vertices = mode == 'V' || mode == 'L' || mode == 'S';
    bool lines = mode == 'L' || mode == 'S';
    bool sectors = mode == 'S';
    bool things = mode == 'T' || mode == 'S';
    if ((vertices && !FitsBeside(LevelData.VertexCount, CopyBufferVertices.count)) ||
        (lines && !FitsBeside(LevelData.LineDefCount, CopyBufferLines.count)) ||
        (lines && !FitsBeside(LevelData.SideDefCount, CopyBufferSides.count)) ||
        (sectors && !FitsBeside(LevelData.SectorCount, CopyBufferSectors.count)) ||
        (things && !FitsBeside(LevelData.ThingCount, CopyBufferThings.count))) {
        return PasteTooManyRecords;
    }
    if (vertices) {
        for (PtrListNode* node = CopyBufferVertices.head; node != nullptr; node = node->next) {
            const Vertex* v = static_cast<const Vertex*>(node->item);
            // The sum is tested in 32 bits: 32000 + 1000 is judged as 33000, where a 16-bit value
            // would have wrapped to -32536.
            if (!CoordinateAllowed(px + v->x) || !CoordinateAllowed(py + v->y)) {
                return PasteOutsideMap;
            }
        }
    }
    if (things) {
        for (PtrListNode* node = CopyBufferThings.head; node != nullptr; node = node->next) {
            const Thing* t = static_cast<const Thing*>(node->item);
            if (!CoordinateAllowed(px + t->x) || !CoordinateAllowed(py + t->y)) {
                return PasteOutsideMap;
            }
        }
    }
    return PasteDone;
}

// Lines first-come: a copy's tag stays unless a line or sector of the level
// has it, else the smallest free tag; the later copies with the same old tag
// (and in sector mode the sector copies with it) take the same new one. Each
// line is built as soon as its tag is settled, so the next free tag sees it.
std::vector<LineDef*> PlaceLines(TagTracker& tags, std::vector<Sector*>& sectorCopies,
                                 std::vector<bool>& sectorSettled) {
    std::vector<LineDef*> copies = Items<LineDef>(CopyBufferLines);
    // Settled marks a copy whose tag is already new, so it is not renumbered again. With 2 used in
    // the level, 3 free, and copies tagged 2, 2 and 3, the first two become 3; the third, an
    // original 3, then finds 3 taken and moves on to the next free tag.
    std::vector<bool> settled(copies.size(), false);
    std::vector<LineDef*> built;
    built.reserve(copies.size());
    for (size_t i = 0; i < copies.size(); i++) {
        LineDef* copy = copies[i];
        if (!settled[i] && copy->tag != 0) {
            int16_t old = copy->tag;
            // An old tag that the level does not use is kept, and the loops below then merely mark
            // its other holders as settled.
            int16_t fresh = tags.used[uint16_t(old)] != 0 ? FirstFreeTag(tags) : old;
            for (size_t j = i + 1; j < copies.size(); j++) {
                if (!settled[j] && copies[j]->tag == old) {
                    copies[j]->tag = fresh;
                    settled[j] = true;
                }
            }
            // Sector copies follow the line's new tag, so a pasted line still refers to the
            // sectors pasted with it and not to those it was copied from.
            for (size_t k = 0; k < sectorCopies.size(); k++) {
                if (!sectorSettled[k] && sectorCopies[k]->tag == old) {
                    sectorCopies[k]->tag = fresh;
                    sectorSettled[k] = true;
                }
            }
            // The new tag is written into the clipboard's own record, so a further paste of the
            // same copy starts from this number, finds it used and moves on again.
            copy->tag = fresh;
        }
        settled[i] = true;
        // The new line still names the vertex copies of the buffer here; PlaceVerticesOfLines must
        // run afterwards to give it vertices of the level.
        LineDef* line = CopyLineDef(copy, copy->startVertex, copy->endVertex);
        tags.used[uint16_t(line->tag)] = 1;
        ObjectListAppend(Selection, line);
        built.push_back(line);
    }
    return built;
}

// The vertices of the copy at the paste point, and the built lines moved
// from the vertex copies onto them.
void PlaceVerticesOfLines(std::vector<LineDef*>& built, int32_t px, int32_t py) {
    std::unordered_map<const Vertex*, Vertex*> made;
    made.reserve(CopyBufferVertices.count);
    for (PtrListNode* node = CopyBufferVertices.head; node != nullptr; node = node->next) {
        const Vertex* copy = static_cast<const Vertex*>(node->item);
        // One new vertex per copy, however many lines use it, keeps the pasted lines joined at
        // their corners.
        made.emplace(copy, CreateVertex(int16_t(px + copy->x), int16_t(py + copy->y)));
    }
    for (LineDef* line : built) {
        line->startVertex = made.at(line->startVertex);
        line->endVertex = made.at(line->endVertex);
    }
}

void PlaceThings(int32_t px, int32_t py, bool select) {
    for (PtrListNode* node = CopyBufferThings.head; node != nullptr; node = node->next) {
        const Thing* copy = static_cast<const Thing*>(node->item);
        Thing* thing = CreateThing(int16_t(px + copy->x), int16_t(py + copy->y), copy->angle,
                                   copy->typeIndex, copy->flags);
        // In sector mode Selection holds the pasted lines, so things placed along with them are
        // not added to it.
        if (select) {
            ObjectListAppend(Selection, thing);
        }
    }
}

// The sector copies not settled by a line take fresh tags (the later ones
// with the same old tag the same one); every sector is built and selected,
// and the built lines' sides moved from the copies onto them.
void PlaceSectors(TagTracker& tags, std::vector<Sector*>& copies, std::vector<bool>& settled,
                  const std::vector<LineDef*>& built) {
    std::unordered_map<const Sector*, Sector*> made;
    for (size_t k = 0; k < copies.size(); k++) {
        Sector* copy = copies[k];
        // An unsettled tag belongs to no pasted line. It is replaced even when the level does not
        // use it: two copies tagged 7 with 3 the smallest free tag both become 3.
        if (!settled[k] && copy->tag != 0) {
            int16_t old = copy->tag;
            int16_t fresh = FirstFreeTag(tags);
            for (size_t j = k + 1; j < copies.size(); j++) {
                if (!settled[j] && copies[j]->tag == old) {
                    copies[j]->tag = fresh;
                    settled[j] = true;
                }
            }
            copy->tag = fresh;
        }
        settled[k] = true;
        Sector* sector = CreateSector(copy->floorHeight, copy->ceilingHeight, copy->floorFlat,
                                      copy->ceilingFlat, copy->light, copy->special, copy->tag);
        // Marked at once, so the next sector with a different old tag is given a later number.
        tags.used[uint16_t(sector->tag)] = 1;
        ObjectListAppend(SectorSelection, sector);
        made.emplace(copy, sector);
    }
    for (LineDef* line : built) {
        for (SideDef* side : {line->rightSide, line->leftSide}) {
            // Sides cleared during the copy, because their sector was left behind, have no link to
            // move and stay without a sector.
            if (side != nullptr && side->sector != nullptr) {
                side->sector = made.at(side->sector);
            }
        }
    }
}

} // namespace

PasteRefusal PlaceCopyBuffer(int16_t x, int16_t y) {
    char mode = CopyBufferMode;
    // Must precede the clearing of the selection below, so that a refused paste changes nothing.
    PasteRefusal refusal = CheckPaste(mode, x, y);
    if (refusal != PasteDone) {
        return refusal;
    }
    switch (mode) {
    case 'V':
        ObjectListClear(Selection);
        for (PtrListNode* node = CopyBufferVertices.head; node != nullptr; node = node->next) {
            const Vertex* copy = static_cast<const Vertex*>(node->item);
            ObjectListAppend(Selection, CreateVertex(int16_t(x + copy->x), int16_t(y + copy->y)));
        }
        break;
    case 'T':
        ObjectListClear(Selection);
        PlaceThings(x, y, true);
        break;
    case 'L':
    case 'S': {
        ObjectListClear(Selection);
        if (mode == 'S') {
            ObjectListClear(SectorSelection);
        }
        // Taken before the first new record is made, so at this point it holds the level's own
        // tags; the placing functions add the new ones as they go.
        TagTracker tags = StartTags();
        std::vector<Sector*> sectorCopies;
        if (mode == 'S') {
            sectorCopies = Items<Sector>(CopyBufferSectors);
        }
        std::vector<bool> sectorSettled(sectorCopies.size(), false);
        // The order matters: lines settle the tags that sectors share with them, and both vertices
        // and sectors are then attached to the lines built here.
        std::vector<LineDef*> built = PlaceLines(tags, sectorCopies, sectorSettled);
        PlaceVerticesOfLines(built, x, y);
        if (mode == 'S') {
            PlaceSectors(tags, sectorCopies, sectorSettled, built);
            PlaceThings(x, y, false);
        }
        break;
    }
    default:
        break;
    }
    return PasteDone;
}

namespace {

uint8_t CategoryColour(int16_t typeIndex) {
    // The lower bound is tested first, so a negative index never reaches the cast to size_t. Index
    // 0, an index past the table and a category outside 1 to 6 all get the general thing colour.
    if (typeIndex >= 1 && size_t(typeIndex) < ThingTypeTable.size()) {
        uint8_t category = ThingTypeTable[size_t(typeIndex)].category;
        if (category >= 1 && category <= 6) {
            return ThingCategoryColours[category];
        }
    }
    return ThingColour;
}

// The copy at paste point (px, py) in XOR; a second call removes it.
void DrawPastePreview(int32_t px, int32_t py) {
    char mode = CopyBufferMode;
    EnterMapViewport();
    SetGraphWriteMode(XorWrite);
    SetGraphLineStyle(SolidLine, 0, NormalWidth);
    SetGraphColour(12);
    if (mode == 'V') {
        for (PtrListNode* node = CopyBufferVertices.head; node != nullptr; node = node->next) {
            const Vertex* v = static_cast<const Vertex*>(node->item);
            DrawPreviewSquare(px + v->x, py + v->y);
        }
    }
    if (mode == 'L' || mode == 'S') {
        for (PtrListNode* node = CopyBufferLines.head; node != nullptr; node = node->next) {
            const LineDef* line = static_cast<const LineDef*>(node->item);
            DrawPreviewSegment(px + line->startVertex->x, py + line->startVertex->y,
                               px + line->endVertex->x, py + line->endVertex->y);
        }
    }
    if (mode == 'S' || mode == 'T') {
        for (PtrListNode* node = CopyBufferThings.head; node != nullptr; node = node->next) {
            const Thing* t = static_cast<const Thing*>(node->item);
            // The colour is set anew per thing, after the lines have been drawn in the common
            // colour.
            SetGraphColour(CategoryColour(t->typeIndex));
            DrawThingPreviewSquare(px + t->x, py + t->y, t->typeIndex);
        }
    }
    // Back to plain writing, or whatever is drawn next would be XORed onto the screen.
    SetGraphWriteMode(CopyWrite);
    LeaveMapViewport();
}

void ShowPastePreview(int32_t px, int32_t py) {
    HideMouse();
    DrawPastePreview(px, py);
    ShowMouse();
}

// Asked only after CheckPaste refused for the counts. It tests the kinds in the same order, so
// when none of the earlier ones is too many, the things must be.
std::string KindOfFullList() {
    char mode = CopyBufferMode;
    bool lines = mode == 'L' || mode == 'S';
    if ((mode != 'T') && !FitsBeside(LevelData.VertexCount, CopyBufferVertices.count)) {
        return "vertices";
    }
    if (lines && !FitsBeside(LevelData.LineDefCount, CopyBufferLines.count)) {
        return "lines";
    }
    if (lines && !FitsBeside(LevelData.SideDefCount, CopyBufferSides.count)) {
        return "sides";
    }
    if (mode == 'S' && !FitsBeside(LevelData.SectorCount, CopyBufferSectors.count)) {
        return "sectors";
    }
    return "things";
}

} // namespace

void PasteCopyBuffer() {
    // Sides need no test of their own, as they enter the buffers only together with a line.
    if (CopyBufferVertices.count == 0 && CopyBufferLines.count == 0 &&
        CopyBufferSectors.count == 0 && CopyBufferThings.count == 0) {
        return;
    }
    if (EditMode != CopyBufferMode) {
        SetEditMode(CopyBufferMode);
    }
    int16_t px = 0;
    int16_t py = 0;
    MouseMapPoint(true, px, py);
    ShowPastePreview(px, py);
    bool placed = false;
    for (;;) {
        InputEvent event = NextEvent();
        if (event == "MMove") {
            int16_t x = 0;
            int16_t y = 0;
            MouseMapPoint(true, x, y);
            // Mouse movement that stays on the same map point draws nothing, which spares an erase
            // and redraw.
            if (x != px || y != py) {
                HideMouse();
                // Erases at the old point, so it has to come before px and py take the new one.
                DrawPastePreview(px, py);
                px = x;
                py = y;
                DrawPastePreview(px, py);
                ShowMouse();
            }
        } else if (event == "MRight") {
            // Off before the pan and on again after it, whether or not the
            // pan redrew the map.
            ShowPastePreview(px, py);
            DragPan();
            ShowPastePreview(px, py);
        } else if (event == "ESC") {
            break;
        } else if (event == "MLeft") {
            PasteRefusal refusal = PlaceCopyBuffer(px, py);
            if (refusal == PasteDone) {
                placed = true;
                break;
            }
            // After this message the loop goes on with the preview still shown, so another point
            // can be tried. Too many records would fail at any point, so that case ends the paste.
            if (refusal == PasteOutsideMap) {
                ReportError("Paste", "The pasted objects would lie|beyond the edge of the map.",
                            " OK ");
            } else {
                ReportError("Paste",
                            "The level cannot hold more|than 32767 " + KindOfFullList() + ".",
                            " OK ");
                break;
            }
        }
    }
    HideMouse();
    // After a successful paste the map redraw replaces the preview. Otherwise the preview is still
    // on the screen at px, py and one more XOR pass takes it off.
    if (placed) {
        RedrawMap(EditMode);
        HighlightSelection(EditMode);
        FillPanel();
        ShowChangeMarks(true);
    } else {
        DrawPastePreview(px, py);
    }
    MarkLevelModified();
    ShowMouse();
}
