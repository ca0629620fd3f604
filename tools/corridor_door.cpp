/*
 * Cuts an opening into one or two selected one-sided walls and fills the gap behind them with
 * either a corridor or a door. Both commands run through RunStripCommand, which checks the
 * selection, has BuildSectorStrip cut the walls, and either undoes a centred cut or hands the
 * openings to BuildCorridor or BuildDoor. The sides found by the cut carry through: an opening
 * must have its free left side towards the other one, while the far wall made for a single
 * selection faces back with its right side. Lines, sides and sectors are created directly in the
 * level, so the order of copying, shortening and retexturing matters throughout.
 */
#include "tools/corridor_door.h"

#include "editor/map_drawing.h"
#include "editor/screen_layout.h"
#include "level/level_store.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/real_geometry.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

double RealLength(const LineDef* line) {
    return PointDistance(line->startVertex->x, line->startVertex->y, line->endVertex->x,
                         line->endVertex->y);
}

// The two points of an opening of `width` centred on the segment (x1, y1) -> (x2, y2).
void CentredPoints(int x1, int y1, int x2, int y2, double length, int16_t width, int16_t& ax,
                   int16_t& ay, int16_t& bx, int16_t& by) {
    // The length is passed in, not measured again. A wall of 200 with a width of 128 leaves a
    // margin of 36, so the points lie 36 and 164 units from the start.
    double margin = (length - width) / 2;
    PointAlongDirection(x1, y1, x2, y2, margin, ax, ay);
    PointAlongDirection(x1, y1, x2, y2, margin + width, bx, by);
}

// A side's texture slot set to a name, padded as the store keeps names.
void SetTexture(std::string& slot, const char* name) {
    slot = PadName8(name);
}

// The side slot `field` replaced by `side` (a side already there is deleted first).
void ReplaceSide(SideDef*& field, SideDef* side) {
    // The new side has to be a record of its own, not the one held in the field, because that one
    // is deleted before the assignment.
    DeleteSideDef(field);
    field = side;
}

// A copy of `side` pointed at `sector`.
SideDef* CopySideInto(const SideDef* side, Sector* sector) {
    SideDef* copy = CopySideDef(side);
    copy->sector = sector;
    return copy;
}

// The wall above an opening: the side's middle texture moves up, the middle is cleared.
void RaiseMiddleTexture(SideDef* side) {
    // The name must be copied upwards before the middle is overwritten, otherwise the wall above
    // the opening would lose its texture.
    side->upperTexture = side->middleTexture;
    SetTexture(side->middleTexture, "-");
}

// A door-side opening: two-sided (upper unpegged), the wall texture above it,
// a left side facing the recess.
void OpenIntoRecess(LineDef* line, Sector* recess) {
    // The right side is changed before it is copied, so the recess side also gets the raised upper
    // texture and the empty middle. The offsets are zeroed on the left copy only.
    RaiseMiddleTexture(line->rightSide);
    SideDef* left = CopySideInto(line->rightSide, recess);
    left->xOffset = 0;
    left->yOffset = 0;
    ReplaceSide(line->leftSide, left);
    line->flags = 12;
}

struct ToolTexts {
    const char* title;     // the message boxes' title
    const char* topic;     // help topic of the command
    const char* errTopic;  // help topic around the error boxes
    const char* cannotMsg; // the refusal of an unusable strip
};

const ToolTexts CorridorTexts = {"Auto Corridor", "corr", "FILE:errors.dat,corr",
                                 "A corridor cannot be created|between these two lines."};
const ToolTexts DoorTexts = {"Auto Door", "door", "FILE:errors.dat,door",
                             "A door cannot be created|between these two lines."};

// A one-sided wall: a right side with a sector, no left side with one.
bool OneSidedWall(const LineDef* line) {
    return RightSideHasSector(line) && !LeftSideHasSector(line);
}

// The checks and strip shared by both commands; `door` picks what fills the strip.
void RunStripCommand(const ToolTexts& texts, bool door) {
    PushHelpTopic(texts.topic);
    // Holding Shift makes the whole walls the openings; without it a centred opening is cut into
    // each.
    bool centred = ShiftPressed() == 0;
    uint16_t n = Selection.count;
    if (n == 0) {
        ReportError(texts.title, "You must select one or two lines.", " OK ");
        PopHelpTopic();
        return;
    }
    LineDef* a = static_cast<LineDef*>(Selection.head->item);
    LineDef* b = n >= 2 ? static_cast<LineDef*>(Selection.head->next->item) : nullptr;
    // The cut relies on this: with the room on the right and nothing on the left, the new space
    // can be built on the left side.
    if (!OneSidedWall(a) || (b != nullptr && !OneSidedWall(b))) {
        ReportError(texts.title,
                    "The right side of the line(s) must be|attached to a sector. The left "
                    "side cannot be.",
                    " OK ");
        PopHelpTopic();
        return;
    }
    // The narrowest centred opening is the wall length less 16, so a first wall of 16 or less
    // would leave no width at all.
    if (LineLength(a) <= 16) {
        PushHelpTopic(texts.errTopic);
        ReportError(texts.title, "The line is not long enough.", " OK ");
        PopHelpTopic();
        // Two topics were pushed on this path, the command's and the one for the error box, so two
        // are popped.
        PopHelpTopic();
        return;
    }
    LineDef* opening1 = nullptr;
    LineDef* opening2 = nullptr;
    LineDef* tail1 = nullptr;
    LineDef* tail2 = nullptr;
    int side1 = 0;
    int side2 = 0;
    int16_t width = 0;
    BuildSectorStrip(a, b, centred, opening1, opening2, tail1, tail2, side1, side2, width);
    // 2 is the left side, the one without a sector. If the other wall lies to the right, the strip
    // would run back through the room.
    bool usable = side1 == 2;
    if (usable && b != nullptr) {
        // The two segments tested are the future side walls, from the start of one opening to the
        // end of the other. If they crossed, the strip would be twisted.
        usable = side2 == 2 && !SegmentsCross(opening1->startVertex->x, opening1->startVertex->y,
                                              opening2->endVertex->x, opening2->endVertex->y,
                                              opening2->startVertex->x, opening2->startVertex->y,
                                              opening1->endVertex->x, opening1->endVertex->y);
    }
    if (!usable) {
        // Only a centred cut has changed the level by now. With whole walls the openings are the
        // selected lines themselves and no tails exist, so there is nothing to release.
        if (centred) {
            ReleaseStripLines(a, opening1, tail1);
            if (b != nullptr) {
                ReleaseStripLines(b, opening2, tail2);
            }
        }
        PushHelpTopic(texts.errTopic);
        ReportError(texts.title, texts.cannotMsg, " OK ");
        PopHelpTopic();
        PopHelpTopic();
        return;
    }
    if (b == nullptr) {
        // A far wall 32 units behind the opening, on its left.
        const Vertex* s = opening1->startVertex;
        const Vertex* e = opening1->endVertex;
        double px = 0;
        double py = 0;
        double fx = 0;
        double fy = 0;
        // A point 32 units along the wall is turned a quarter about the wall's end, once each way.
        // For an opening from (0, 0) to (64, 0), the points (32, 0) and (32, 0) turn into (0, 32)
        // and (64, 32).
        PointTowardReal(s->x, s->y, e->x, e->y, 32, px, py);
        RotatePointAbout(px, py, s->x, s->y, std::numbers::pi / 2, fx, fy);
        Vertex* f1 = CreateVertex(RoundToMap(fx), RoundToMap(fy));
        PointTowardReal(e->x, e->y, s->x, s->y, 32, px, py);
        RotatePointAbout(px, py, e->x, e->y, -std::numbers::pi / 2, fx, fy);
        Vertex* f2 = CreateVertex(RoundToMap(fx), RoundToMap(fy));
        // The far wall runs in the same direction as the opening, so its right side faces back to
        // it and side2 is 1. It starts without sides; the build routine supplies the right one.
        opening2 = CreateLineDef(f1, f2, 1, opening1->typeIndex, 0, nullptr, nullptr);
        side2 = 1;
    }
    if (door) {
        BuildDoor(opening1, opening2, side1, side2, width);
    } else {
        BuildCorridor(opening1, opening2, side1, side2, width);
    }
    // Emptied before the redraw, so the highlight that follows finds no selected walls.
    ObjectListClear(Selection);
    HideMouse();
    MarkLevelModified();
    RedrawMap(EditMode);
    HighlightSelection(EditMode);
    ShowMouse();
    PopHelpTopic();
}

} // namespace

bool BuildSectorStrip(LineDef* first, LineDef* second, bool centred, LineDef*& opening1,
                      LineDef*& opening2, LineDef*& tail1, LineDef*& tail2, int& side1, int& side2,
                      int16_t& width) {
    double len1 = RealLength(first);
    // A single wall counts as its own partner, so the width depends on that wall alone.
    double len2 = second != nullptr ? RealLength(second) : len1;
    if (centred) {
        // Each fixed width needs 16 units to spare on both walls, which leaves at least 8 on
        // either side of the opening. Walls of 200 and 100 give 64; walls of 200 and 60 give 44.
        if (len1 >= 144 && len2 >= 144) {
            width = 128;
        } else if (len1 >= 80 && len2 >= 80) {
            width = 64;
        } else {
            width = RoundToMap(std::min(len1, len2) - 16);
        }
    } else {
        // Whole walls are not cut, so this width only guides the later choice of ceiling height
        // and door face.
        width = RoundToMap(std::min(len1, len2));
    }
    Vertex* s1 = first->startVertex;
    Vertex* e1 = first->endVertex;
    Vertex* va = nullptr;
    Vertex* vb = nullptr;
    if (centred) {
        int16_t ax = 0, ay = 0, bx = 0, by = 0;
        CentredPoints(s1->x, s1->y, e1->x, e1->y, len1, width, ax, ay, bx, by);
        va = CreateVertex(ax, ay);
        vb = CreateVertex(bx, by);
        // Both copies are taken while the wall is still whole, and the wall is shortened last. The
        // result is a chain of wall, opening and tail through s1, va, vb and e1.
        opening1 = CopyLineDef(first, va, vb);
        tail1 = CopyLineDef(first, vb, e1);
        first->endVertex = va;
    } else {
        opening1 = first;
    }
    if (second == nullptr) {
        opening2 = nullptr;
        side1 = (first->leftSide == nullptr || first->leftSide->sector == nullptr) ? 2 : 1;
        return true;
    }
    Vertex* s2 = second->startVertex;
    Vertex* e2 = second->endVertex;
    if (centred) {
        int16_t px = 0, py = 0, qx = 0, qy = 0;
        MapBox box;
        LineBox(second, box);
        // The first opening is carried over to the second wall where possible. Both points must be
        // found and lie within that wall's box; otherwise the opening is centred there with the
        // same width.
        bool projected =
            LineIntersection(vb->x, vb->y, va->x, va->y, s2->x, s2->y, e2->x, e2->y, px, py) &&
            LineIntersection(va->x, va->y, vb->x, vb->y, s2->x, s2->y, e2->x, e2->y, qx, qy) &&
            PointInBox(px, py, box.minX, box.minY, box.maxX, box.maxY) &&
            PointInBox(qx, qy, box.minX, box.minY, box.maxX, box.maxY);
        if (!projected) {
            CentredPoints(s2->x, s2->y, e2->x, e2->y, len2, width, px, py, qx, qy);
        }
        Vertex* vp = CreateVertex(px, py);
        Vertex* vq = CreateVertex(qx, qy);
        int m2x = (vp->x + vq->x) / 2;
        int m2y = (vp->y + vq->y) / 2;
        int m1x = (va->x + vb->x) / 2;
        int m1y = (va->y + vb->y) / 2;
        // The two points may come in either order along the second wall. Starting from the one
        // nearer to s2 makes the side test follow the wall's own direction.
        bool pNearer =
            PointDistance(vp->x, vp->y, s2->x, s2->y) <= PointDistance(vq->x, vq->y, s2->x, s2->y);
        const Vertex* from = pNearer ? vp : vq;
        const Vertex* to = pNearer ? vq : vp;
        side2 = SideOfLine(from->x, from->y, to->x, to->y, m1x, m1y);
        side1 = SideOfLine(va->x, va->y, vb->x, vb->y, m2x, m2y);
        // Walls that face each other with the same side run opposite ways, such as one going east
        // along y = 0 and one going west along y = 100. The projected points are then exchanged so
        // that the opening follows its own wall; centred points already do.
        if (projected && side1 == side2) {
            std::swap(vp, vq);
        }
        opening2 = CopyLineDef(second, vp, vq);
        tail2 = CopyLineDef(second, vq, e2);
        second->endVertex = vp;
        return true;
    }
    int m1x = (s1->x + e1->x) / 2;
    int m1y = (s1->y + e1->y) / 2;
    int16_t m2x = int16_t((s2->x + e2->x) / 2);
    int16_t m2y = int16_t((s2->y + e2->y) / 2);
    int16_t ix = 0, iy = 0;
    // The midpoint of the second wall stands in for its position unless an intersection is found,
    // which then replaces it in the side test.
    if (LineIntersection(s1->x, s1->y, m1x, m1y, s2->x, s2->y, e2->x, e2->y, ix, iy)) {
        m2x = ix;
        m2y = iy;
    }
    side1 = SideOfLine(s1->x, s1->y, e1->x, e1->y, m2x, m2y);
    side2 = SideOfLine(s2->x, s2->y, e2->x, e2->y, m1x, m1y);
    opening2 = second;
    return true;
}

void ReleaseStripLines(LineDef* line, LineDef* opening, LineDef* tail) {
    // The tail still holds the wall's former end, so it is read before the tail is deleted. The
    // opening's vertices are likewise reached through the opening and must go before it does.
    line->endVertex = tail->endVertex;
    DeleteVertex(opening->endVertex);
    DeleteVertex(opening->startVertex);
    DeleteLineDef(opening);
    DeleteLineDef(tail);
}

void BuildCorridor(LineDef* opening1, LineDef* opening2, int /*side1*/, int side2, int16_t width) {
    LineDef* l = opening1;
    LineDef* m = opening2;
    const Sector* r = l->rightSide->sector;
    int t = side2;
    int height = r->ceilingHeight - r->floorHeight;
    int16_t c = 0;
    // The corridor stays at least 8 units below the first room's ceiling. With a floor at 0 and a
    // width of 128, a ceiling of 200 gives 128, and a ceiling of 136 gives 128 as well through the
    // last branch.
    if (width == 128 && height > 136) {
        c = int16_t(r->floorHeight + 128);
    } else if (width == 64 && height > 80) {
        c = int16_t(r->floorHeight + 72);
    } else {
        c = int16_t(r->ceilingHeight - 8);
    }
    Sector* k = CreateSector(r->floorHeight, c, r->floorFlat, r->ceilingFlat, r->light, 0, 0);
    Vertex* j1a = l->startVertex;
    // The far ends are chosen by which side of the second line faces the corridor. This keeps the
    // side walls apart and turns the right side of both towards the corridor.
    Vertex* j1b = t == 2 ? m->endVertex : m->startVertex;
    Vertex* j2a = t == 2 ? m->startVertex : m->endVertex;
    Vertex* j2b = l->endVertex;
    // Copied while the room wall still has its middle texture; the opening is stripped of it
    // further down. The offset grows by the drop in ceiling, for instance by 72 from 200 to 128.
    SideDef* j1Side = CopySideInto(l->rightSide, k);
    j1Side->yOffset = int16_t(j1Side->yOffset + r->ceilingHeight - c);
    CreateLineDef(j1a, j1b, 1, 1, 0, j1Side, nullptr);
    CreateLineDef(j2a, j2b, 1, 1, 0, CopySideDef(j1Side), nullptr);

    l->flags = 28;
    const std::string none = PadName8("-");
    ReplaceSide(l->leftSide, CreateSideDef(0, 0, none, none, none, k));
    RaiseMiddleTexture(l->rightSide);

    // Facing with its left side, the second line is a real room wall and is opened like the first.
    // Otherwise it is the far wall, which stays closed and only receives a right side with the
    // corridor's texture.
    if (t == 2) {
        m->flags = 28;
        ReplaceSide(m->leftSide, CopySideDef(j1Side));
        RaiseMiddleTexture(m->rightSide);
        // The copied side brought the wall texture along, which would otherwise hang across the
        // opening.
        SetTexture(m->leftSide->middleTexture, "-");
    } else {
        ReplaceSide(m->rightSide, CopySideDef(j1Side));
    }
}

void BuildDoor(LineDef* opening1, LineDef* opening2, int /*side1*/, int side2, int16_t width) {
    LineDef* l = opening1;
    LineDef* m = opening2;
    const Sector* r1 = l->rightSide->sector;
    int t = side2;
    Vertex* s1 = l->startVertex;
    Vertex* e1 = l->endVertex;
    // Named so that s1 to e2 and e1 to s2 are the side walls, whichever way the second line runs.
    Vertex* s2 = t == 2 ? m->startVertex : m->endVertex;
    Vertex* e2 = t == 2 ? m->endVertex : m->startVertex;
    if (t != 1) {
        DeleteSideDef(m->leftSide);
    }
    int16_t x = 0, y = 0;
    // Each side wall is divided at 8 and 24 units: a recess 8 deep, a door 16 thick, and a second
    // recess over the rest. With the far wall 32 units away, that rest is 8 again.
    PointAlongDirection(s1->x, s1->y, e2->x, e2->y, 8, x, y);
    Vertex* a8 = CreateVertex(x, y);
    PointAlongDirection(s1->x, s1->y, e2->x, e2->y, 24, x, y);
    Vertex* a24 = CreateVertex(x, y);
    PointAlongDirection(e1->x, e1->y, s2->x, s2->y, 8, x, y);
    Vertex* b8 = CreateVertex(x, y);
    PointAlongDirection(e1->x, e1->y, s2->x, s2->y, 24, x, y);
    Vertex* b24 = CreateVertex(x, y);

    // The pieces are directed so that their right sides face the recesses or, on the jambs, the
    // door. They are copied now because the openings lose their middle texture below.
    LineDef* p1 = CopyLineDef(l, s1, a8);
    LineDef* p2 = CopyLineDef(l, b8, e1);
    LineDef* p3 = CopyLineDef(l, a8, b8);
    LineDef* p4 = CopyLineDef(l, a8, a24);
    LineDef* p5 = CopyLineDef(l, b24, b8);
    // With two walls, the pieces beyond the door take their look from the second room.
    const LineDef* farSource = t == 2 ? m : l;
    LineDef* p6 = CopyLineDef(farSource, a24, e2);
    LineDef* p7 = CopyLineDef(farSource, s2, b24);
    LineDef* p8 = CopyLineDef(farSource, b24, a24);
    // These six are solid walls with a right side only. The two door faces are left out because
    // their left side is replaced further down.
    for (LineDef* p : {p1, p2, p4, p5, p6, p7}) {
        DeleteSideDef(p->leftSide);
    }

    const Sector* r2 = t == 2 ? m->rightSide->sector : r1;
    // With two rooms the lower ceiling sets the height, so the door frame fits under both. For
    // ceilings of 200 and 120 over a floor of 0, h is 120 and a frame 128 wide ends at 112.
    int h = (t == 2 ? MinWord(r1->ceilingHeight, r2->ceilingHeight) : r1->ceilingHeight) -
            r1->floorHeight;
    int16_t c = 0;
    if (width >= 128 && h > 136) {
        c = int16_t(r1->floorHeight + 128);
    } else if (width == 64 && h > 80) {
        c = int16_t(r1->floorHeight + 72);
    } else {
        c = int16_t(r1->floorHeight + h - 8);
    }
    // The distance from the first room's ceiling down to the frame, added to texture offsets
    // below.
    int d = r1->ceilingHeight - c;
    Sector* t1 =
        CreateSector(r1->floorHeight, c, r1->floorFlat, r1->ceilingFlat, r1->light, r1->special, 0);
    // Floor and ceiling at the same height make the door start closed.
    Sector* door = CreateSector(r1->floorHeight, r1->floorHeight, r1->floorFlat, PadName8("FLAT23"),
                                r1->light, 0, 0);
    Sector* t2 =
        CreateSector(r1->floorHeight, c, r2->floorFlat, r2->ceilingFlat, r2->light, r2->special, 0);

    // The openings become two-sided lines into the recesses.
    int16_t lRightY = l->rightSide->yOffset;
    OpenIntoRecess(l, t1);
    if (t == 2) {
        OpenIntoRecess(m, t2);
    } else {
        // The upper texture read here is the wall's former middle one, so the first opening must
        // already have been converted.
        ReplaceSide(m->rightSide, CreateSideDef(0, int16_t(lRightY + d), PadName8("-"),
                                                PadName8("-"), l->rightSide->upperTexture, t2));
        m->flags = 1;
    }

    // Recess walls, door faces and track jambs.
    p1->rightSide->sector = t1;
    p1->rightSide->yOffset = int16_t(lRightY + d);
    ReplaceSide(p2->rightSide, CopySideDef(p1->rightSide));
    const char* face = width >= 128 ? "BIGDOOR2" : "DOOR3";
    for (LineDef* p : {p3, p8}) {
        SideDef* right = p->rightSide;
        right->sector = p == p3 ? t1 : t2;
        SetTexture(right->middleTexture, "-");
        // The door's ceiling sits on its floor, so the face shows as the upper texture of the line
        // in front of it.
        SetTexture(right->upperTexture, face);
        right->xOffset = 0;
        right->yOffset = 0;
        ReplaceSide(p->leftSide, CopySideInto(right, door));
        p->typeIndex = 2;
        p->flags = 4;
    }
    for (LineDef* p : {p4, p5}) {
        p->flags = 17;
    }
    SetTexture(p4->rightSide->middleTexture, "DOORTRAK");
    p4->rightSide->sector = door;
    // Each jamb gets its own side record, copied only after the texture and sector are set.
    ReplaceSide(p5->rightSide, CopySideDef(p4->rightSide));
    p6->rightSide->sector = t2;
    // Pieces copied from the first wall reuse its offset and drop. Those from the second wall use
    // their own: with a ceiling of 160 and a frame at 128, 32 is added.
    p6->rightSide->yOffset =
        int16_t(t == 1 ? lRightY + d : p6->rightSide->yOffset + (r2->ceilingHeight - c));
    ReplaceSide(p7->rightSide, CopySideDef(p6->rightSide));
}

void AutoCorridor() {
    RunStripCommand(CorridorTexts, false);
}

void AutoDoor() {
    RunStripCommand(DoorTexts, true);
}
