/*
 * Applies editing commands to the lines, vertices, sectors and things held in Selection and
 * SectorSelection. A command that will reorder, append to or delete from its list first copies the
 * items into a vector or list of its own, then works from the copy. The joins redirect surviving
 * records first and delete the absorbed ones last, passing each through ForgetRecord or ForgetLine
 * so that no selection still points at it. Commands that can refuse test before they change
 * anything or put the old order back. Changes are reported through MarkLevelModified, and the map,
 * panel or highlights are redrawn with the mouse hidden.
 */
#include "editor/selection_ops.h"

#include <unordered_set>

#include "editor/edit_modes.h"
#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/thing_filter.h"
#include "level/kaldo_config.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/ptr_list.h"
#include "level/real_geometry.h"
#include "level/save_cleanup.h"
#include "level/type_tables.h"
#include "level/view_state.h"
#include "platform/sound_unit.h"
#include "ui/dialog_controls.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/panel_state.h"
#include "ui/saved_regions.h"

#include <cstdint>
#include <vector>

// Title and text are stored before the box opens, by ReportOperation and by ScaleSectorField. The
// question asked in OrderSelectedLineNumbers is not recorded here.
std::string LastOperationBoxTitle;
std::string LastOperationBoxText;

void InitSelectionOps() {
    LastOperationBoxTitle.clear();
    LastOperationBoxText.clear();
}

// A command's box with one button, remembered for the tests; the screen under
// it is put back.
static void ReportOperation(const std::string& title, const std::string& text) {
    LastOperationBoxTitle = title;
    LastOperationBoxText = text;
    ReportError(title, text, " OK ");
}

static void FillPanelShown() {
    HideMouse();
    FillPanel();
    ShowMouse();
}

// The list made to hold exactly item.
static void SelectOnly(ObjectList& list, void* item) {
    ObjectListClear(list);
    ObjectListAppend(list, item);
}

// A missing side and a side without a sector both give nullptr, so LinesJoinable treats the two as
// equal.
static Sector* SideSector(const SideDef* side) {
    return side != nullptr ? side->sector : nullptr;
}

// The bit is a position, not a mask: callers pass 0 as well as 2. The flags go through a signed
// local because SetFlagBit changes a signed variable in place, while the field is unsigned.
static void SetLineFlagBit(LineDef* line, uint8_t bit, bool on) {
    int16_t flags = static_cast<int16_t>(line->flags);
    SetFlagBit(bit, flags, on);
    line->flags = static_cast<uint16_t>(flags);
}

// The truncated half of the sum of two map coordinates; the sum needs 17 bits.
static int16_t HalfSum(int16_t a, int16_t b) {
    // The result lies between a and b, so the cast back to 16 bits loses nothing. Truncation goes
    // toward zero: 0 and 3 give 1, 0 and -3 give -1.
    return static_cast<int16_t>((static_cast<int32_t>(a) + static_cast<int32_t>(b)) / 2);
}

bool SplitLineAtMidpoint(LineDef* line, LineDef*& newLine) {
    newLine = nullptr;
    Vertex* start = line->startVertex;
    Vertex* end = line->endVertex;
    int16_t mx = HalfSum(start->x, end->x);
    int16_t my = HalfSum(start->y, end->y);
    // Both ends need the test because truncation can land on either: x from 0 to 1 gives 0, the
    // start, while x from -1 to 0 also gives 0, the end. Splitting there would make a half of zero
    // length. This refusal sets no LevelStoreError, which is how SplitSelectedLines tells it from
    // a full store.
    if ((mx == start->x && my == start->y) || (mx == end->x && my == end->y)) {
        return false;
    }
    Vertex* middle = CreateVertex(mx, my);
    if (middle == nullptr) {
        return false;
    }
    LineDef* half = CopyLineDef(line, middle, end);
    if (half == nullptr) {
        DeleteVertex(middle); // the tail vertex: nothing refers to it yet
        return false;
    }
    // The old line is changed only once both new records exist, so a failure above leaves it as it
    // was.
    line->endVertex = middle;
    newLine = half;
    return true;
}

void SplitSelectedLines() {
    // The loop runs over a copy, so the halves appended to Selection are not split again in the
    // same pass; each selected line is cut once at most.
    std::vector<LineDef*> lines = ObjectListItems<LineDef>(Selection);
    bool full = false;
    for (LineDef* line : lines) {
        // Cleared for each line because a false result has two causes. With the text still empty
        // the line was too short and the loop goes on; with text set the store is full and the
        // loop stops.
        LevelStoreError.clear();
        LineDef* half = nullptr;
        if (SplitLineAtMidpoint(line, half)) {
            ObjectListAppend(Selection, half);
        } else if (!LevelStoreError.empty()) {
            full = true;
            break;
        }
    }
    // Halves made before the store filled up are kept, so the level is marked and redrawn before
    // the box reports the failure.
    MarkLevelModified();
    RedrawMapAndSelection();
    ShowChangeMarks(true);
    if (full) {
        ReportOperation("Split", LevelStoreError);
    }
}

void JoinSelectedVertices() {
    if (Selection.count < 2) {
        return;
    }
    // Read before the merge, since the selection is rebuilt from this vertex afterwards. The
    // command relies on MergeVertices keeping the first vertex of the list it is given.
    Vertex* first = static_cast<Vertex*>(Selection.head->item);
    PtrList vertices;
    InitPtrList(vertices);
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        AppendPtr(vertices, node->item);
    }
    MergeVertices(vertices, EditMode);
    ClearPtrList(vertices);
    SelectOnly(Selection, first);
    MarkLevelModified();
    RedrawMapAndSelection();
    ShowChangeMarks(true);
}

// Writes the items into Selection's nodes in order (the counts are equal).
static void RewriteSelection(const std::vector<LineDef*>& lines) {
    ObjectListNode* node = Selection.head;
    for (LineDef* line : lines) {
        node->item = line;
        node = node->next;
    }
}

// Orders the selection so that each line starts where the one before it ends, growing a chain at
// both ends from the first selected line. Passes repeat until one adds nothing, because a line may
// fit only after a later one has joined. With C-D, A-B, B-C selected, the first pass skips A-B and
// puts B-C in front; the second puts A-B in front of that. Lines are not turned round, so one
// facing the other way makes it return false, with Selection untouched.
bool ChainSelectedLines() {
    std::vector<LineDef*> selected = ObjectListItems<LineDef>(Selection);
    if (selected.empty()) {
        return false;
    }
    std::vector<LineDef*> chain{selected.front()};
    std::vector<bool> inChain(selected.size(), false);
    inChain[0] = true;
    bool added = true;
    while (added) {
        added = false;
        for (size_t k = 0; k < selected.size(); k++) {
            LineDef* line = selected[k];
            if (inChain[k]) {
                continue;
            }
            if (line->endVertex == chain.front()->startVertex) {
                chain.insert(chain.begin(), line);
            } else if (line->startVertex == chain.back()->endVertex) {
                chain.push_back(line);
            } else {
                continue;
            }
            inChain[k] = true;
            added = true;
        }
    }
    if (chain.size() != selected.size()) {
        return false;
    }
    RewriteSelection(chain);
    return true;
}

// The tests of the line join on the chained selection.
static bool LinesJoinable(const std::vector<LineDef*>& chain) {
    for (size_t k = 0; k + 1 < chain.size(); k++) {
        if (chain[k]->endVertex != chain[k + 1]->startVertex) {
            return false;
        }
    }
    for (const LineDef* line : chain) {
        if (SideSector(line->rightSide) != SideSector(chain[0]->rightSide) ||
            SideSector(line->leftSide) != SideSector(chain[0]->leftSide)) {
            return false;
        }
    }
    std::unordered_set<const void*> selected = ObjectListItemSet(Selection);
    std::unordered_set<const Vertex*> inner;
    for (size_t k = 0; k + 1 < chain.size(); k++) {
        inner.insert(chain[k]->endVertex);
    }
    // The inner vertices are deleted by the join, so a line outside the selection that uses one
    // would be left pointing at a deleted record. Joining A-B and B-C is therefore refused while
    // an unselected line also meets B.
    for (const LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (selected.count(line) == 0 &&
            (inner.count(line->startVertex) != 0 || inner.count(line->endVertex) != 0)) {
            return false;
        }
    }
    return true;
}

void JoinSelectedLines() {
    if (Selection.count < 2) {
        return;
    }
    // ChainSelectedLines may succeed and reorder Selection before LinesJoinable refuses, so the
    // user's order is kept here to be put back.
    std::vector<LineDef*> original = ObjectListItems<LineDef>(Selection);
    if (!ChainSelectedLines() || !LinesJoinable(ObjectListItems<LineDef>(Selection))) {
        RewriteSelection(original);
        PushHelpTopic("join");
        ReportOperation("Join Lines", "The lines must be attached to the|same sectors on both "
                                      "sides and|face the same way.");
        PopHelpTopic();
        return;
    }
    std::vector<LineDef*> chain = ObjectListItems<LineDef>(Selection);
    LineDef* first = chain.front();
    std::vector<Vertex*> inner;
    // The inner vertices are gathered while the chain's lines still exist and before the first
    // line's end moves; afterwards they could not be read from the lines.
    for (size_t k = 0; k + 1 < chain.size(); k++) {
        inner.push_back(chain[k]->endVertex);
    }
    first->endVertex = chain.back()->endVertex;
    // Lines go before vertices, so no line of the chain still refers to an inner vertex when it is
    // deleted.
    for (size_t k = 1; k < chain.size(); k++) {
        ForgetLine(chain[k], EditMode);
        DeleteLineDef(chain[k]);
    }
    for (Vertex* vertex : inner) {
        ForgetRecord(vertex, EditMode);
        DeleteVertex(vertex);
    }
    // When the chain was a closed loop, the surviving line now starts and ends at the same vertex,
    // so zero-length lines are dealt with before the redraw.
    FixZeroLengthLines(EditMode);
    MarkLevelModified();
    ObjectListClear(Selection);
    HideMouse();
    RedrawMap(EditMode);
    ShowMouse();
    ShowChangeMarks(true);
}

// Removes the hover highlight and forgets the hovered object.
static void DropHoverHighlight() {
    if (HoverObject != nullptr) {
        HideMouse();
        UnhighlightHoverObject(EditMode, HoverObject);
        ShowMouse();
        HoverObject = nullptr;
    }
}

void JoinSelectedSectors() {
    if (SectorSelection.count < 2) {
        Click();
        return;
    }
    // Highlights are taken off while the records they belong to still exist; the hovered sector
    // may be one of those deleted below.
    DropHoverHighlight();
    HideMouse();
    UnhighlightSelection(EditMode);
    ShowMouse();
    std::vector<Sector*> sectors = ObjectListItems<Sector>(SectorSelection);
    Sector* target = sectors.front();
    for (size_t k = 1; k < sectors.size(); k++) {
        // Every side, not only those of the selected lines, so nothing is left
        // pointing at the deleted sector.
        for (SideDef* side = LevelData.SideDefHead; side != nullptr; side = side->next) {
            if (side->sector == sectors[k]) {
                side->sector = target;
            }
        }
        // By now no side refers to this sector, so it can be deleted. The first selected sector
        // survives and keeps its own heights and light.
        ForgetRecord(sectors[k], EditMode);
        DeleteSector(sectors[k]);
    }
    SelectOnly(SectorSelection, target);
    ObjectListClear(Selection);
    // Must follow the repointing: the lines of the absorbed sectors are found through their sides,
    // which now name the target.
    SelectLinesOfSector(target);
    HideMouse();
    HighlightSelection(EditMode);
    ShowMouse();
    ShowChangeMarks(true);
    MarkLevelModified();
}

// Turns the lines that have a sector on their left and leaves the others alone. Ends and sides are
// swapped together: reversing the direction exchanges left and right, so each side keeps facing
// the same ground. A line with a sector only on the left ends up with it on the right.
void FlipSelectedLines() {
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        LineDef* line = static_cast<LineDef*>(node->item);
        if (LeftSideHasSector(line)) {
            std::swap(line->startVertex, line->endVertex);
            std::swap(line->rightSide, line->leftSide);
        }
    }
    MarkLevelModified();
    RedrawMapAndSelection();
    FillPanelShown();
}

// Deletes the sector, taken out of every selection first, when no side uses it.
static void DeleteSectorIfUnused(Sector* sector) {
    if (sector != nullptr && SectorUnused(sector)) {
        ForgetRecord(sector, EditMode);
        DeleteSector(sector);
    }
}

// Detaches sectors from the selected lines but keeps the side records, which stay with a null
// sector. The highlight is removed first because the map is not redrawn here and the selection is
// emptied at the end.
void UnattachSelectedLines() {
    HideMouse();
    UnhighlightSelection(EditMode);
    ShowMouse();
    bool any = Selection.count > 0;
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        LineDef* line = static_cast<LineDef*>(node->item);
        // Both sectors are read before the sides are cleared, and tested for use only after, as
        // these sides would otherwise still count as users.
        Sector* right = SideSector(line->rightSide);
        Sector* left = SideSector(line->leftSide);
        if (line->rightSide != nullptr) {
            line->rightSide->sector = nullptr;
        }
        if (line->leftSide != nullptr) {
            line->leftSide->sector = nullptr;
        }
        DeleteSectorIfUnused(right);
        // With the same sector on both sides, the first call may already have deleted it, and a
        // second would touch a deleted record.
        if (left != right) {
            DeleteSectorIfUnused(left);
        }
        // The opposite of the two flag calls in TripwireOfOneLine, which gives a line a sector on
        // both sides.
        SetLineFlagBit(line, 2, false);
        SetLineFlagBit(line, 0, true);
    }
    ObjectListClear(Selection);
    if (any) {
        MarkLevelModified();
    }
    FillPanelShown();
}

// Side 1 is the right; any other value means the left, for which callers pass 2.
static SideDef* SideOf(const LineDef* line, int side) {
    return side == 1 ? line->rightSide : line->leftSide;
}

// Two sides without a sector do not count as sharing one. A true result also guarantees that both
// sides exist, which CreateTripwire relies on when it reads the sector.
bool SidesShareSector(const LineDef* a, int sideA, const LineDef* b, int sideB) {
    const SideDef* first = SideOf(a, sideA);
    const SideDef* second = SideOf(b, sideB);
    return first != nullptr && second != nullptr && first->sector != nullptr &&
           first->sector == second->sector;
}

static void ClearSideTextures(SideDef* side) {
    side->upperTexture = PadName8("-");
    side->middleTexture = PadName8("-");
    side->lowerTexture = PadName8("-");
}

// One selected line: the sector of its one sectored side on both sides.
static void TripwireOfOneLine(LineDef* line) {
    bool right = RightSideHasSector(line);
    bool left = LeftSideHasSector(line);
    // Equal means two sectored sides or none; only a line with exactly one has a sector to carry
    // across.
    if (right == left) {
        return;
    }
    // References to the line's own pointers, so that assigning a new side through them attaches it
    // to the line.
    SideDef*& from = right ? line->rightSide : line->leftSide;
    SideDef*& to = right ? line->leftSide : line->rightSide;
    if (to == nullptr) {
        to = CopySideDef(from);
        if (to == nullptr) {
            ErrorBeep();
            return;
        }
    }
    // A side that already existed had no sector until now. From here both sides exist, so the
    // texture calls below get no null pointer.
    to->sector = from->sector;
    SetLineFlagBit(line, 2, true);
    SetLineFlagBit(line, 0, false);
    ClearSideTextures(line->rightSide);
    ClearSideTextures(line->leftSide);
    MarkLevelModified();
}

static int SideCount(const LineDef* line) {
    return (line->rightSide != nullptr ? 1 : 0) + (line->leftSide != nullptr ? 1 : 0);
}

// True when the store has room for count more records of a kind holding held.
static bool RoomFor(uint16_t held, int count) {
    // The sum is made in int, so a count near the top of 16 bits does not wrap round to a small
    // number.
    return held + count <= MaxRecordsPerKind;
}

// Two selected lines a and b with sector s in common.
static void TripwireBetween(LineDef* a, LineDef* b, Sector* common) {
    int16_t ax = HalfSum(a->startVertex->x, a->endVertex->x);
    int16_t ay = HalfSum(a->startVertex->y, a->endVertex->y);
    int16_t bx = HalfSum(b->startVertex->x, b->endVertex->x);
    int16_t by = HalfSum(b->startVertex->y, b->endVertex->y);
    auto atEnd = [](const LineDef* line, int16_t x, int16_t y) {
        return (line->startVertex->x == x && line->startVertex->y == y) ||
               (line->endVertex->x == x && line->endVertex->y == y);
    };
    // A midpoint on an end would leave a zero-length half, equal midpoints a
    // zero-length trigger line; a full store would leave a half-made tripwire.
    if (atEnd(a, ax, ay) || atEnd(b, bx, by) || (ax == bx && ay == by) ||
        !RoomFor(LevelData.VertexCount, 2) || !RoomFor(LevelData.LineDefCount, 3) ||
        !RoomFor(LevelData.SideDefCount, SideCount(a) + SideCount(b) + 2)) {
        // All refusals come before the first change. The room asked for is one vertex and one line
        // per split, the wire itself, copies of the sides of both lines and two sides for the
        // wire: a one-sided and a two-sided line need 1 + 2 + 2 = 5 sides.
        ErrorBeep();
        return;
    }
    // The results are not tested because the checks above cover a short line and a full store.
    // Each midpoint vertex is read from the line's end, so only after its split.
    LineDef* half = nullptr;
    SplitLineAtMidpoint(a, half);
    Vertex* ma = a->endVertex;
    SplitLineAtMidpoint(b, half);
    Vertex* mb = b->endVertex;
    SideDef* front = CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("-"), common);
    SideDef* back = CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("-"), common);
    LineDef* wire = CreateLineDef(ma, mb, LineFlagTwoSided, 1, FirstUnusedTag(), front, back);
    MarkLevelModified();
    SelectOnly(Selection, wire);
    HideMouse();
    RedrawMap(EditMode);
    FillPanel();
    ShowMouse();
    ShowChangeMarks(true);
    HideMouse();
    HighlightSelection(EditMode);
    ShowMouse();
}

void CreateTripwire() {
    if (Selection.count == 0) {
        ReportOperation("Tripwire", "You must select one or two lines|to create a tripwire.");
        return;
    }
    LineDef* a = static_cast<LineDef*>(Selection.head->item);
    if (Selection.count == 1) {
        TripwireOfOneLine(a);
        RedrawMapAndSelection();
        FillPanelShown();
        return;
    }
    // Selected lines beyond the second are ignored.
    LineDef* b = static_cast<LineDef*>(Selection.head->next->item);
    Sector* common = nullptr;
    // The right side of the first line is tried before its left, so its sector wins when both are
    // shared.
    if (SidesShareSector(a, 1, b, 1) || SidesShareSector(a, 1, b, 2)) {
        common = a->rightSide->sector;
    } else if (SidesShareSector(a, 2, b, 1) || SidesShareSector(a, 2, b, 2)) {
        common = a->leftSide->sector;
    }
    if (common == nullptr) {
        ReportOperation("Create Tripwire",
                        "To create a tripwire, the selected|lines must have a sector in common.");
        return;
    }
    TripwireBetween(a, b, common);
}

// Everything but the numbers and list links.
static void ExchangeLineContents(LineDef* a, LineDef* b) {
    std::swap(a->startVertex, b->startVertex);
    std::swap(a->endVertex, b->endVertex);
    std::swap(a->rightSide, b->rightSide);
    std::swap(a->leftSide, b->leftSide);
    std::swap(a->typeIndex, b->typeIndex);
    std::swap(a->tag, b->tag);
    std::swap(a->flags, b->flags);
}

// Position by position, the selected record with the next number (up or
// down from the previous step's) takes the content that stood there.
static void SortSelectedLines(bool ascending) {
    int previous = ascending ? 0 : LevelData.LineDefCount + 1;
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        ObjectListNode* best = nullptr;
        for (ObjectListNode* other = Selection.head; other != nullptr; other = other->next) {
            int number = static_cast<LineDef*>(other->item)->number;
            bool beyond = ascending ? number > previous : number < previous;
            if (!beyond) {
                continue;
            }
            int bestNumber = best != nullptr ? static_cast<LineDef*>(best->item)->number : 0;
            if (best == nullptr || (ascending ? number < bestNumber : number > bestNumber)) {
                best = other;
            }
        }
        if (best == nullptr) {
            return; // a line selected twice: nothing left to place
        }
        if (best != node) {
            ExchangeLineContents(static_cast<LineDef*>(best->item),
                                 static_cast<LineDef*>(node->item));
            // Contents and items are swapped together, so each node still stands for the same
            // content, now under another number.
            std::swap(best->item, node->item);
        }
        previous = static_cast<LineDef*>(node->item)->number;
    }
}

void OrderSelectedLineNumbers() {
    if (Selection.count < 2) {
        ReportOperation("Line Ordering", "You must select at least 2|lines to sort them.");
        return;
    }
    DropHoverHighlight();
    RequestBackgroundSave();
    bool ascending =
        AskQuestion("Line Ordering", "Sort selected line numbers in|ascending or descending order?",
                    "Descending", "Ascending", false, 0, 0);
    RestoreBackground();
    SortSelectedLines(ascending);
    ReportOperation("Line Ordering", ascending ? "Lines sorted in ascending order."
                                               : "Lines sorted in descending order.");
    MarkLevelModified();
}

// An angle in 0 ... 359 degrees.
static int16_t NormalAngle(int angle) {
    // The remainder keeps the sign of a negative angle, so 360 is added before the second one: -45
    // becomes 315.
    return static_cast<int16_t>(((angle % 360) + 360) % 360);
}

void RotateOrRetypeSelectedThings(const std::string& key) {
    std::string upper = key;
    UpperCaseText(upper);
    if (Selection.head == nullptr ||
        (upper != "Z" && upper != "X" && upper != "C" && upper != "V")) {
        return;
    }
    std::vector<Thing*> things = ObjectListItems<Thing>(Selection);
    if (upper == "Z" || upper == "X") {
        // These are turns of -45 and +45 degrees with a full circle added: from 0, Z gives 315 and
        // X gives 45. Each thing turns from its own angle.
        int turn = upper == "Z" ? 315 : 405;
        for (Thing* thing : things) {
            thing->angle = NormalAngle(thing->angle + turn);
        }
        NewThingAngle = things.back()->angle;
    } else {
        if (ThingTypeCount == 0) {
            return; // no types to step through
        }
        // The step starts from the first thing's type and the result goes to every selected thing.
        // It wraps: with 10 types, C from 1 gives 10 and V from 10 gives 1. A type outside the
        // table also lands back inside it.
        int type = things.front()->typeIndex + (upper == "C" ? -1 : 1);
        if (upper == "C" && (type < 1 || type > ThingTypeCount)) {
            type = ThingTypeCount;
        } else if (upper == "V" && (type < 1 || type > ThingTypeCount)) {
            type = 1;
        }
        for (Thing* thing : things) {
            thing->typeIndex = static_cast<int16_t>(type);
        }
        NewThingType = static_cast<int16_t>(type);
    }
    // Kept aside and put back at the end, so the hover survives whatever the redraw does to
    // HoverObject; its highlight is drawn again after the map and panel.
    void* hovered = HoverObject;
    RedrawMapAndSelection();
    if (hovered != nullptr) {
        ShowObjectStatus(EditMode, hovered);
    }
    MarkLevelModified();
    HideMouse();
    FillPanel();
    if (hovered != nullptr) {
        HighlightHoverObject(EditMode, hovered, hovered);
    }
    ShowMouse();
    HoverObject = hovered;
}

void SelectNextThingOfSameType() {
    if (Selection.head == nullptr) {
        Click();
        return;
    }
    Thing* first = static_cast<Thing*>(Selection.head->item);
    Thing* found = nullptr;
    // Searches in list order from the selected thing to the tail, then from the head up to it, so
    // repeated use cycles through the matching visible things. The selected thing itself is not a
    // candidate; without another match, selection and view stay put.
    for (Thing* thing = first->next; thing != nullptr && found == nullptr; thing = thing->next) {
        if (thing->typeIndex == first->typeIndex && !ThingHidden(thing)) {
            found = thing;
        }
    }
    for (Thing* thing = LevelData.ThingHead; thing != first && found == nullptr;
         thing = thing->next) {
        if (thing->typeIndex == first->typeIndex && !ThingHidden(thing)) {
            found = thing;
        }
    }
    if (found == nullptr) {
        return;
    }
    SelectOnly(Selection, found);
    ViewCenterX = found->x;
    ViewCenterY = found->y;
    RedrawMapSelectionAndPanel();
}

// True when value + step stays a signed 16-bit height.
static bool HeightStepFits(int16_t value, int step) {
    int result = value + step;
    return result >= INT16_MIN && result <= INT16_MAX;
}

void NudgeSelectedSectorHeights(int floorSteps, int ceilingSteps) {
    int floorStep = 8 * floorSteps;
    int ceilingStep = 8 * ceilingSteps;
    std::vector<Sector*> sectors = ObjectListItems<Sector>(SectorSelection);
    // All sectors are tested before any is changed, so one that would overflow leaves the whole
    // group alone. A step is 8 units: a height of 32760 cannot go up by one, as 32768 exceeds the
    // limit.
    for (const Sector* sector : sectors) {
        if (!HeightStepFits(sector->floorHeight, floorStep) ||
            !HeightStepFits(sector->ceilingHeight, ceilingStep)) {
            ErrorBeep();
            return;
        }
    }
    for (Sector* sector : sectors) {
        sector->floorHeight = static_cast<int16_t>(sector->floorHeight + floorStep);
        sector->ceilingHeight = static_cast<int16_t>(sector->ceilingHeight + ceilingStep);
    }
    if (HoverObject != nullptr) {
        ShowObjectStatus(EditMode, HoverObject);
    }
    if (sectors.empty()) {
        return;
    }
    MarkLevelModified();
    // The panel's values follow the first selected sector even while the panel is hidden; only the
    // drawing is skipped.
    PanelControls[1].Value = sectors.front()->ceilingHeight;
    PanelControls[3].Value = sectors.front()->floorHeight;
    if (!PanelHidden) {
        HideMouse();
        for (int control : {1, 3}) {
            DrawControlFrame(PanelControls[control]);
            DrawControlValue(PanelControls[control]);
        }
        ShowMouse();
    }
}

// Which sector field a scaling spreads.
enum class SectorField { Light, Floor, Ceiling };

// Returns a reference so that one function serves reading and writing the chosen field.
static int16_t& FieldOf(Sector* sector, SectorField field) {
    switch (field) {
    case SectorField::Light:
        return sector->light;
    case SectorField::Floor:
        return sector->floorHeight;
    default:
        return sector->ceilingHeight;
    }
}

static void ScaleSectorField(SectorField field, const std::string& title) {
    RequestBackgroundSave();
    std::vector<Sector*> sectors = ObjectListItems<Sector>(SectorSelection);
    LastOperationBoxTitle = title;
    // With fewer than three there is no sector between the two ends to fill in.
    if (sectors.size() < 3) {
        LastOperationBoxText = "You need to select at least 3|sectors for this.";
        ShowMessageBox(title, LastOperationBoxText, " OK ");
        RestoreBackground();
        return;
    }
    int first = FieldOf(sectors.front(), field);
    int last = FieldOf(sectors.back(), field);
    // The first and last selected sectors keep their values and those between are spaced evenly in
    // selection order: five sectors from 100 to 200 give a step of 25, so 125, 150 and 175. Each
    // value is computed from the first, so rounding errors do not add up.
    double step = double(last - first) / double(sectors.size() - 1);
    for (size_t k = 1; k + 1 < sectors.size(); k++) {
        FieldOf(sectors[k], field) = RoundToMap(first + step * double(k));
    }
    LastOperationBoxText = "Scaled " + IntToText(int32_t(sectors.size())) + " sectors|from " +
                           IntToText(first) + " to " + IntToText(last) + ".";
    ShowMessageBox(title, LastOperationBoxText, " OK ");
    MarkLevelModified();
    RestoreBackground();
}

void ScaleSectorBrightness() {
    ScaleSectorField(SectorField::Light, "Brightness Scaling");
}

void ScaleSectorFloorHeights() {
    ScaleSectorField(SectorField::Floor, "Floor Height Scaling");
}

void ScaleSectorCeilingHeights() {
    ScaleSectorField(SectorField::Ceiling, "Ceiling Height Scaling");
}
