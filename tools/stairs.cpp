/*
 * Turns the first two selected lines into the ends of a staircase. AutoStairs checks the selection
 * and words the refusals, FitStairs obtains the strip between the lines and searches for a step
 * height and count, and BuildStairs cuts the strip into sectors from the first line to the second.
 * A side number names the side of an opening that faces the strip; the room is on its attached
 * side. StairDepthFits reads the strip from shared variables that are set only while FitStairs
 * runs. The checks that can refuse all come before BuildStairs, which has no way back.
 */
#include "tools/stairs.h"

#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/screen_layout.h"
#include "level/kaldo_config.h"
#include "level/level_store.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/real_geometry.h"
#include "platform/sound_unit.h"
#include "tools/corridor_door.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The strip of the FitStairs run in progress, for StairDepthFits.
LineDef* StripL = nullptr; // the first opening
LineDef* StripM = nullptr; // the second opening
int StripSide1 = 1;        // side of L facing M
int StripSide2 = 1;        // side of M facing L

// The side slot numbered n (1 right, 2 left).
SideDef*& SideSlot(LineDef* line, int n) {
    // Returns the slot by reference, so PrepareOpening can hang a new side on a line that has none
    // there.
    return n == 1 ? line->rightSide : line->leftSide;
}

const SideDef* SideAt(const LineDef* line, int n) {
    return n == 1 ? line->rightSide : line->leftSide;
}

Sector* SideSector(const LineDef* line, int n) {
    const SideDef* side = SideAt(line, n);
    return side != nullptr ? side->sector : nullptr;
}

int16_t ClampHeight(int value) {
    // Heights are computed as int and held to the int16_t range here: 32760 + 16 gives 32767
    // instead of wrapping to a negative height.
    return int16_t(std::clamp(value, -32768, 32767));
}

double VertexDistance(const Vertex* a, const Vertex* b) {
    return PointDistance(a->x, a->y, b->x, b->y);
}

void ShowStairsBox(const std::string& text) {
    RequestBackgroundSave();
    ShowMessageBox("Auto Stairs", text, " OK ");
    RestoreBackground();
}

// The opening prepared as the step's end: the room's side shows the wall and
// lower textures over the step, the strip's side (made when missing) too.
void PrepareOpening(LineDef* line, int side, bool inside) {
    // With no sector behind the opening the attached side is the strip's own side, and room and
    // strip below are then the same record.
    int attached = AttachedSide(line, side);
    SideDef* room = SideSlot(line, attached);
    if (room != nullptr) {
        if (!inside) {
            room->middleTexture = PadName8("-");
        }
        room->upperTexture = DefaultWall;
        room->lowerTexture = DefaultLower;
    }
    SideDef*& strip = SideSlot(line, side);
    if (strip == nullptr) {
        const SideDef* other = SideAt(line, OtherSide(side));
        if (other == nullptr) {
            return;
        }
        // The copy brings the room's sector along; BuildStairs later replaces it with the first or
        // last step's sector.
        strip = CopySideDef(other);
    }
    if (!inside) {
        strip->middleTexture = PadName8("-");
        line->flags = 4;
    }
    strip->upperTexture = DefaultWall;
    strip->lowerTexture = DefaultLower;
}

// What lay beyond an old line along a side edge of the strip.
struct OldEdge {
    Sector* outside; // the sector beyond the strip; nullptr when none
    bool open;       // the old line had no side with a sector beyond the strip
    Sector* old;     // the sector the old line gave the strip's side
};

// The line from `from` to `to` (either direction) is looked up and deleted;
// `from` is the corner the strip lies right of.
OldEdge TakeOldEdge(Vertex* from, Vertex* to) {
    OldEdge edge{nullptr, false, nullptr};
    LineDef* line = nullptr;
    if (!FindLineDef(from, to, line)) {
        return edge;
    }
    // Going from `from` to `to` keeps the strip on the right, so a line stored the other way round
    // has its two sides exchanged.
    bool forward = line->startVertex == from;
    const SideDef* beyond = forward ? line->leftSide : line->rightSide;
    const SideDef* strip = forward ? line->rightSide : line->leftSide;
    edge.outside = beyond != nullptr ? beyond->sector : nullptr;
    edge.open = beyond == nullptr || beyond->sector == nullptr;
    edge.old = strip != nullptr ? strip->sector : nullptr;
    // Its sectors stay until the steps have taken their sides over.
    ObjectListRemove(Selection, line);
    // Selection must have dropped the line by now, or it would keep a pointer to a deleted record.
    DeleteLineDef(line);
    return edge;
}

// A wall piece joined to the sector around the strip or the one beyond it.
void FinishWallPiece(LineDef* wall, bool inside, const OldEdge& edge, Sector* enclosing) {
    // An edge inside a sector becomes see-through unless an old line without a sector beyond stood
    // there; that one stays a wall. Finding no old line leaves edge.open false, so a fresh edge is
    // see-through too.
    if (inside && !edge.open) {
        wall->rightSide->middleTexture = PadName8("-");
        // The last piece of each edge is copied from a finished one and may already carry a left
        // side, which has to go before a new one is made.
        DeleteSideDef(wall->leftSide);
        SideDef* left = CopySideDef(wall->rightSide);
        left->sector = enclosing;
        left->lowerTexture = DefaultLower;
        left->upperTexture = DefaultUpper;
        wall->leftSide = left;
    }
    if (inside) {
        wall->rightSide->lowerTexture = DefaultLower;
        wall->rightSide->upperTexture = DefaultUpper;
    }
    if (inside && !edge.open) {
        wall->flags = 4;
    }
    // A sector beyond the old line takes precedence over `enclosing`. For a strip in the void,
    // this is where a wall shared with a neighbouring room gets its left side.
    if (edge.outside != nullptr) {
        if (wall->leftSide == nullptr) {
            wall->leftSide = CopySideDef(wall->rightSide);
        }
        wall->leftSide->sector = edge.outside;
    }
    FixTwoSidedFlag(wall);
}

// The steps that climb diff in steps of `step` (same sign): the quotient,
// one more when the division leaves a remainder.
int StepsFor(int diff, int step) {
    // Division truncates toward zero and equal signs make the quotient positive: -20 in steps of
    // -8 gives 2, and the remainder adds a third.
    return diff / step + (diff % step != 0 ? 1 : 0);
}

// Room for count steps and the strip's records in every kind.
bool LevelHasRoomForStairs(int count) {
    // Each step is allowed two edge points, two walls and a riser, two sides for each of those
    // lines, and one sector. Seven steps ask for 14 vertices, 21 lines, 44 sides and 7 sectors.
    return LevelData.VertexCount + 2 * count <= MaxRecordsPerKind &&
           LevelData.LineDefCount + 3 * count <= MaxRecordsPerKind &&
           LevelData.SideDefCount + 6 * count + 2 <= MaxRecordsPerKind &&
           LevelData.SectorCount + count <= MaxRecordsPerKind;
}

// The centred strip's cut needs four vertices and four lines with sides.
bool LevelHasRoomForStrip() {
    return LevelData.VertexCount + 4 <= MaxRecordsPerKind &&
           LevelData.LineDefCount + 4 <= MaxRecordsPerKind &&
           LevelData.SideDefCount + 8 <= MaxRecordsPerKind;
}

} // namespace

int AttachedSide(const LineDef* line, int side) {
    int other = OtherSide(side);
    if (SideSector(line, other) != nullptr) {
        return other;
    }
    return side;
}

int16_t AttachedFloorHeight(const LineDef* line, int side) {
    const Sector* sector = SideSector(line, AttachedSide(line, side));
    return sector != nullptr ? sector->floorHeight : int16_t(0);
}

bool StairDepthFits(int n) {
    if (n <= 1 || StripL == nullptr || StripM == nullptr) {
        return false;
    }
    double d1 = 0;
    double d2 = 0;
    // Equal side numbers mean the lines run in opposite directions round the strip, so the start
    // of one lies across from the end of the other.
    if (StripSide1 == StripSide2) {
        d1 = VertexDistance(StripL->startVertex, StripM->endVertex);
        d2 = VertexDistance(StripL->endVertex, StripM->startVertex);
    } else {
        d1 = VertexDistance(StripL->startVertex, StripM->startVertex);
        d2 = VertexDistance(StripL->endVertex, StripM->endVertex);
    }
    // FitStairs passes the number of rises, the one at the far line included, so the strip holds n
    // - 1 step sectors. Edges of 128 with n = 8 give about 18.3 and fit; n = 10 gives about 14.2
    // and does not.
    double depth = (d1 / (n - 1) + d2 / (n - 1)) / 2;
    return std::nearbyint(depth) >= 16;
}

LineDef* NewWallLine(Vertex* from, Vertex* to) {
    SideDef* right = CreateSideDef(0, 0, PadName8("-"), PadName8("-"), DefaultWall, nullptr);
    return CreateLineDef(from, to, 1, 1, 0, right, nullptr);
}

void FixTwoSidedFlag(LineDef* line) {
    // The bit is added here but never cleared. SetFlagBit works on an int16_t, hence the trip
    // through a local; bit 2 has the value 4.
    if (LineTwoSidedBySectors(line) && (line->flags & 4) == 0) {
        int16_t flags = int16_t(line->flags);
        SetFlagBit(2, flags, true);
        line->flags = uint16_t(flags);
    }
}

void BuildStairs(int16_t step, int count, LineDef* l, int side1, LineDef* m, int side2, bool inside,
                 Sector* enclosing) {
    int h = step;
    int n = count;
    Sector* r0 = SideSector(l, AttachedSide(l, side1));
    int f0 = r0->floorHeight;
    PrepareOpening(l, side1, inside);
    PrepareOpening(m, side2, inside);

    // The corners are picked so that the strip lies right of la to mb and right of ma to lb. The
    // right side of each wall piece therefore faces the steps, whichever way l and m were drawn.
    Vertex* la = side1 == 1 ? l->endVertex : l->startVertex;
    Vertex* lb = side1 == 1 ? l->startVertex : l->endVertex;
    Vertex* ma = side2 == 1 ? m->endVertex : m->startVertex;
    Vertex* mb = side2 == 1 ? m->startVertex : m->endVertex;
    OldEdge edge1 = TakeOldEdge(la, mb);
    OldEdge edge2 = TakeOldEdge(ma, lb);

    // p runs from la to mb and q from lb to ma, with index 0 at l and n at m. The end entries
    // reuse the openings' corners, so just n - 1 points per edge are new.
    std::vector<Vertex*> p(size_t(n) + 1);
    std::vector<Vertex*> q(size_t(n) + 1);
    p[0] = la;
    q[0] = lb;
    p[size_t(n)] = mb;
    q[size_t(n)] = ma;
    LineDef* prevW = nullptr;
    LineDef* prevV = nullptr;
    LineDef* prevT = nullptr;
    const std::string none = PadName8("-");
    for (int i = 1; i <= n; i++) {
        size_t k = size_t(i);
        if (i < n) {
            int16_t x = 0, y = 0;
            // Each point is measured from the corner, not from the point before it, so rounding
            // does not add up along the edge.
            PointTowardRounded(la->x, la->y, mb->x, mb->y, double(i) / n, x, y);
            p[k] = CreateVertex(x, y);
            PointTowardRounded(lb->x, lb->y, ma->x, ma->y, double(i) / n, x, y);
            q[k] = CreateVertex(x, y);
        }
        // Where the ceilings climb by h per step, this offset cancels the shift and the wall
        // texture runs on unbroken. With h = 8 the third step gets -16.
        int16_t yOffset = ClampHeight(-h * (i - 1));
        LineDef* w = nullptr;
        if (i == 1) {
            w = NewWallLine(la, p[1]);
        } else if (i < n) {
            SideDef* right = CreateSideDef(0, yOffset, none, none, DefaultWall, nullptr);
            w = CreateLineDef(p[k - 1], p[k], 1, 1, 0, right, nullptr);
        } else {
            w = CopyLineDef(prevW, p[k - 1], mb);
            w->rightSide->yOffset = yOffset;
        }
        LineDef* t = nullptr;
        if (i < n) {
            SideDef* right = CreateSideDef(0, 0, DefaultUpper, DefaultLower, none, nullptr);
            // Running from p to q puts step i on the riser's right and step i + 1 on its left. The
            // left side waits for the next pass, when that sector exists.
            t = CreateLineDef(p[k], q[k], 4, 1, 0, right, nullptr);
        }
        LineDef* v = nullptr;
        if (i == 1) {
            v = CopyLineDef(w, q[1], lb);
        } else if (i < n) {
            v = CopyLineDef(w, q[k], q[k - 1]);
        } else {
            v = CopyLineDef(prevV, ma, q[k - 1]);
            v->rightSide->yOffset = yOffset;
        }
        // The first step already stands one h above r0. In the void the ceiling climbs as well,
        // which keeps r0's headroom: a room from 0 to 128 with h = 8 gives step 3 a floor of 24
        // and a ceiling of 152.
        Sector* stepSector =
            CreateSector(ClampHeight(f0 + i * h),
                         inside ? r0->ceilingHeight : ClampHeight(r0->ceilingHeight + i * h),
                         r0->floorFlat, r0->ceilingFlat, r0->light, r0->special, r0->tag);
        w->rightSide->sector = stepSector;
        v->rightSide->sector = stepSector;
        if (t != nullptr) {
            t->rightSide->sector = stepSector;
        }
        if (prevT != nullptr) {
            prevT->leftSide = CopySideDef(prevT->rightSide);
            prevT->leftSide->sector = stepSector;
        }
        if (i == 1) {
            SideSlot(l, side1)->sector = stepSector;
        }
        if (i == n) {
            SideSlot(m, side2)->sector = stepSector;
        }
        // The right sides need their sectors before this, because FinishWallPiece ends in
        // FixTwoSidedFlag, which looks at the sectors of both sides.
        FinishWallPiece(w, inside, edge1, enclosing);
        FinishWallPiece(v, inside, edge2, enclosing);
        prevW = w;
        prevV = v;
        prevT = t;
    }
    // Deletion waits for the end of the loop because r0 is read in each pass and can itself be an
    // old sector, when l has no sector behind it.
    if (edge1.old != nullptr && SectorUnused(edge1.old)) {
        DeleteSectorRecord(edge1.old, EditMode);
    }
    if (edge2.old != nullptr && edge2.old != edge1.old && SectorExists(edge2.old) &&
        SectorUnused(edge2.old)) {
        DeleteSectorRecord(edge2.old, EditMode);
    }
    ObjectListClear(Selection);
}

bool FitStairs(bool wholeLines) {
    if (Selection.count < 2) {
        return false;
    }
    LineDef* a = static_cast<LineDef*>(Selection.head->item);
    LineDef* b = static_cast<LineDef*>(Selection.head->next->item);
    bool centred = !wholeLines;
    // Room is checked ahead of BuildSectorStrip, since the centred cut adds records before it is
    // known whether stairs fit.
    if (centred && !LevelHasRoomForStrip()) {
        ErrorBeep();
        return false;
    }
    LineDef* l = nullptr;
    LineDef* m = nullptr;
    LineDef* tail1 = nullptr;
    LineDef* tail2 = nullptr;
    int side1 = 0;
    int side2 = 0;
    int16_t width = 0;
    BuildSectorStrip(a, b, centred, l, m, tail1, tail2, side1, side2, width);
    StripL = l;
    StripM = m;
    StripSide1 = side1;
    StripSide2 = side2;

    bool fits = true;
    bool crossing =
        side1 == side2
            ? SegmentsCross(l->startVertex->x, l->startVertex->y, m->endVertex->x, m->endVertex->y,
                            m->startVertex->x, m->startVertex->y, l->endVertex->x, l->endVertex->y)
            : SegmentsCross(l->startVertex->x, l->startVertex->y, m->startVertex->x,
                            m->startVertex->y, m->endVertex->x, m->endVertex->y, l->endVertex->x,
                            l->endVertex->y);
    // Both openings must face the same sector or both face none; nullptr on both is the void case
    // and passes.
    Sector* enclosing = SideSector(l, side1);
    // Each opening needs a room beyond it to take the steps' heights from.
    if (crossing || enclosing != SideSector(m, side2) ||
        SideSector(l, AttachedSide(l, side1)) == nullptr ||
        SideSector(m, AttachedSide(m, side2)) == nullptr) {
        fits = false;
    }
    int16_t step = 0;
    int count = 8;
    if (fits) {
        int diff = AttachedFloorHeight(m, side2) - AttachedFloorHeight(l, side1);
        // Equal floors skip the search: step stays 0 and count 8, which gives eight level sectors.
        if (diff != 0) {
            step = int16_t(diff > 0 ? 8 : -8);
            int n = StepsFor(diff, step);
            // The lowest step is tried first; higher ones need fewer, deeper sectors. For a rise
            // of 64 over edges of 96, steps of 8 and 9 need 8 rises (13.7 deep), while 10 needs 7
            // (16 deep) and is taken: six sectors with floors 10 to 60 above the room, then a last
            // rise of 4. Reaching 17 means that no height worked.
            while (std::abs(step) < 17 && !StairDepthFits(n)) {
                step = int16_t(step > 0 ? step + 1 : step - 1);
                n = StepsFor(diff, step);
            }
            // Fewer than two steps would leave the one riser on the far line.
            count = n - 1;
            fits = diff / step > 0 && std::abs(step) < 17 && count >= 2;
        }
    }
    if (fits && !LevelHasRoomForStairs(count)) {
        ErrorBeep();
        fits = false;
    }
    // Cleared before the strip's lines are released, so that no pointer to them is left behind.
    StripL = nullptr;
    StripM = nullptr;
    if (!fits) {
        if (centred) {
            ReleaseStripLines(a, l, tail1);
            ReleaseStripLines(b, m, tail2);
        }
        return false;
    }
    BuildStairs(step, count, l, side1, m, side2, enclosing != nullptr, enclosing);
    HideMouse();
    RedrawMap(EditMode);
    MarkLevelModified();
    HighlightSelection(EditMode);
    ShowChangeMarks(true);
    ShowMouse();
    return true;
}

void AutoStairs() {
    PushHelpTopic("stair");
    bool wholeLines = ShiftPressed() != 0;
    int taken = 0;
    // Just the first two entries matter; further selected lines are neither checked nor used.
    for (ObjectListNode* node = Selection.head; node != nullptr && taken < 2; node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        if (!RightSideHasSector(line) && !LeftSideHasSector(line)) {
            ShowStairsBox("Each selected line must be|attached to at least one sector.");
            PopHelpTopic();
            return;
        }
        taken++;
    }
    if (taken < 2) {
        ShowStairsBox("You must select two lines|to create a staircase.");
    } else if (!FitStairs(wholeLines)) {
        ShowStairsBox("Stairs can not be fitted|between these two lines.");
    }
    PopHelpTopic();
}
