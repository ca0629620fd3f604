#include "level/save_cleanup.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "level/kaldo_config.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "platform/sound_unit.h"

// The parked list that shares its nodes with Selection in this edit mode;
// nullptr in sector mode (every list owns its nodes) and without a mode.
static ObjectList* ParkedListOfMode(char editMode) {
    // 'S' falls to the default just as 'N' does, so a nullptr result does not tell the two apart;
    // ForgetRecords tests the mode itself for that.
    switch (editMode) {
    case 'V':
        return &SavedVertexSelection;
    case 'L':
        return &SavedLineSelection;
    case 'T':
        return &SavedThingSelection;
    default:
        return nullptr;
    }
}

// Takes records that are about to be deleted out of every selection, each
// list walked once. The active mode's parked list is only a copy of
// Selection's head, tail and count, so it is never walked: it takes
// Selection's new values instead. Without a mode Selection is itself such a
// copy of one parked list.
static void ForgetRecords(const std::unordered_set<const void*>& records, char editMode) {
    bool inMode = editMode == 'V' || editMode == 'L' || editMode == 'S' || editMode == 'T';
    ObjectList* shared = ParkedListOfMode(editMode);
    ObjectList* mirrored = nullptr; // the parked list Selection copies without a mode
    // This has to come before any removal: the match is made on head nodes, and a removal can
    // change the parked list's head, after which its tie to Selection could no longer be seen.
    if (!inMode && Selection.head != nullptr) {
        for (ObjectList* parked :
             {&SavedVertexSelection, &SavedLineSelection, &SavedThingSelection}) {
            if (parked->head == Selection.head) {
                mirrored = parked;
            }
        }
    }
    // Outside a mode Selection is not walked, because its nodes may belong to a parked list that
    // is walked below.
    if (inMode) {
        ObjectListRemoveEach(Selection, records);
    }
    ObjectListRemoveEach(SectorSelection, records);
    // Selection must be finished by now. In 'V' mode SavedVertexSelection takes its new values
    // while the line and thing lists are walked; in 'S' mode all three are walked.
    for (ObjectList* parked : {&SavedVertexSelection, &SavedLineSelection, &SavedThingSelection}) {
        if (parked == shared) {
            *parked = Selection;
        } else {
            ObjectListRemoveEach(*parked, records);
        }
    }
    if (!inMode) {
        if (mirrored != nullptr) {
            Selection = *mirrored;
        } else {
            ObjectListInit(Selection); // left over from a mode; never owns nodes
        }
    }
}

void ForgetRecord(void* record, char editMode) {
    ForgetRecords({record}, editMode);
}

// Adds a line and its sides to a set of records to forget.
static void AddLineRecords(std::unordered_set<const void*>& records, const LineDef* line) {
    records.insert(line);
    if (line->rightSide != nullptr) {
        records.insert(line->rightSide);
    }
    if (line->leftSide != nullptr) {
        records.insert(line->leftSide);
    }
}

void ForgetLine(LineDef* line, char editMode) {
    std::unordered_set<const void*> records;
    AddLineRecords(records, line);
    ForgetRecords(records, editMode);
}

// True when no side other than the line's own refers to the sector.
static bool SectorOnlyOnLine(const Sector* sector, const LineDef* line) {
    for (SideDef* side = LevelData.SideDefHead; side != nullptr; side = side->next) {
        // Both sides of the line are left out, so a sector that lies on its two sides still counts
        // as being on this line only.
        if (side->sector == sector && side != line->rightSide && side != line->leftSide) {
            return false;
        }
    }
    return true;
}

void DeleteLineForgetting(LineDef* line, char editMode) {
    Sector* sectors[2] = {line->rightSide != nullptr ? line->rightSide->sector : nullptr,
                          line->leftSide != nullptr ? line->leftSide->sector : nullptr};
    // The sectors are judged while the line's sides are still in the level. A sector on both sides
    // is forgotten twice, the second time with nothing left to find.
    for (Sector* sector : sectors) {
        if (sector != nullptr && SectorOnlyOnLine(sector, line)) {
            ForgetRecord(sector, editMode);
        }
    }
    ForgetLine(line, editMode);
    DeleteLineAndOrphans(line, editMode);
}

void MergeVertices(const PtrList& vertices, char editMode) {
    if (vertices.head == nullptr) {
        return;
    }
    Vertex* first = static_cast<Vertex*>(vertices.head->item);
    std::vector<LineDef*> moved;
    LineDef* line = LevelData.LineDefHead;
    while (line != nullptr) {
        // Read now, because the line may be gone by the end of this pass.
        LineDef* next = line->next;
        // With A, B and C in the list, line A-B is deleted, C-D becomes A-D and D-E is left alone.
        // A line already on A with its other end outside enters `moved` unchanged, so that doubles
        // of it are found too.
        bool startIn = PtrListContains(vertices, line->startVertex);
        bool endIn = PtrListContains(vertices, line->endVertex);
        if (startIn && endIn) {
            DeleteLineForgetting(line, editMode);
        } else if (startIn || endIn) {
            if (startIn) {
                line->startVertex = first;
            } else {
                line->endVertex = first;
            }
            moved.push_back(line);
        }
        line = next;
    }
    // Ends are compared in both directions, so A-D and D-A are doubles. A deleted moved[i] is not
    // looked at again, since j starts above i and both only grow; of three equal lines the last
    // one stays.
    for (size_t i = 0; i < moved.size(); i++) {
        for (size_t j = i + 1; j < moved.size(); j++) {
            const LineDef* a = moved[i];
            const LineDef* b = moved[j];
            if ((a->startVertex == b->startVertex && a->endVertex == b->endVertex) ||
                (a->startVertex == b->endVertex && a->endVertex == b->startVertex)) {
                DeleteLineForgetting(moved[i], editMode);
                break;
            }
        }
    }
    std::vector<Vertex*> others; // each once, so a vertex named twice is deleted once
    for (PtrListNode* node = vertices.head->next; node != nullptr; node = node->next) {
        Vertex* vertex = static_cast<Vertex*>(node->item);
        if (vertex != first && std::find(others.begin(), others.end(), vertex) == others.end()) {
            others.push_back(vertex);
        }
    }
    // No line of the level refers to these vertices any more: the loop over the lines has either
    // moved such an end to `first` or deleted the line.
    for (Vertex* vertex : others) {
        ForgetRecord(vertex, editMode);
        DeleteVertex(vertex);
    }
}

// The merge of a zero-length line's end into its start.
static void MergeLineEndIntoStart(Vertex* start, Vertex* end, char editMode) {
    PtrList pair;
    InitPtrList(pair);
    // The start goes in first because MergeVertices keeps the item at the head.
    AppendPtr(pair, start);
    AppendPtr(pair, end);
    MergeVertices(pair, editMode);
    ClearPtrList(pair);
}

// Both sides sectored and neither sectored give the same false and 0; FixLineSides needs
// LineTwoSidedBySectors to tell them apart.
bool LineSideKind(const LineDef* line, int& kind) {
    bool right = RightSideHasSector(line);
    bool left = LeftSideHasSector(line);
    kind = 0;
    if (right != left) {
        kind = right ? 1 : 2;
    }
    return right != left;
}

void DropSectorlessSides() {
    // One deletion for all of them, so the sides are renumbered once.
    std::vector<SideDef*> dropped;
    LineDef* line = LevelData.LineDefHead;
    // The walk ends at whichever runs out first, the count or the links.
    for (uint16_t i = LevelData.LineDefCount; i > 0 && line != nullptr; i--) {
        for (SideDef** slot : {&line->rightSide, &line->leftSide}) {
            if (*slot != nullptr && (*slot)->sector == nullptr) {
                dropped.push_back(*slot);
                *slot = nullptr;
            }
        }
        line = line->next;
    }
    DeleteSideDefs(dropped);
}

bool DeleteSectorlessLines(char editMode) {
    // Lines are only collected during the walk, so line->next stays valid. The one set then lets
    // ForgetRecords walk each selection list once, however many lines go.
    std::vector<LineDef*> doomed;
    std::unordered_set<const void*> records;
    LineDef* line = LevelData.LineDefHead;
    for (uint16_t i = LevelData.LineDefCount; i > 0 && line != nullptr; i--) {
        if (!RightSideHasSector(line) && !LeftSideHasSector(line)) {
            doomed.push_back(line);
            AddLineRecords(records, line);
        }
        line = line->next;
    }
    ForgetRecords(records, editMode);
    DeleteLineDefs(doomed);
    return !doomed.empty();
}

bool FixZeroLengthLines(char editMode) {
    int fixed = 0;
    LineDef* line = LevelData.LineDefHead;
    while (line != nullptr) {
        Vertex* start = line->startVertex;
        Vertex* end = line->endVertex;
        if (start == end) {
            DeleteLineForgetting(line, editMode);
        } else if (start->x == end->x && start->y == end->y) {
            MergeLineEndIntoStart(start, end, editMode);
        } else {
            line = line->next;
            continue;
        }
        fixed++;
        line = LevelData.LineDefHead;
    }
    return fixed > 0;
}

bool FlipLeftOnlyLine(LineDef* line) {
    int kind = 0;
    if (!LineSideKind(line, kind) || kind != 2) {
        return false;
    }
    std::swap(line->startVertex, line->endVertex);
    std::swap(line->rightSide, line->leftSide);
    return true;
}

// The lines turned round by FlipLeftOnlyLine.
static int FlipLeftOnlyLinesCounted() {
    int flipped = 0;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        flipped += FlipLeftOnlyLine(line) ? 1 : 0;
    }
    return flipped;
}

bool FixLeftOnlyLines() {
    return FlipLeftOnlyLinesCounted() > 0;
}

void CleanBeforeSave(char editMode) {
    DropSectorlessSides();
    FixZeroLengthLines(editMode);
}

bool CleanBeforeGame(char editMode) {
    bool changed = DeleteSectorlessLines(editMode);
    changed = FlipLeftOnlyLinesCounted() > 0 || changed;
    // Every repair of the save deletes a side, a line or a vertex.
    int records = LevelData.SideDefCount + LevelData.LineDefCount + LevelData.VertexCount;
    CleanBeforeSave(editMode);
    changed = changed ||
              records != LevelData.SideDefCount + LevelData.LineDefCount + LevelData.VertexCount;
    return changed;
}

// SetFlagBit on the line's unsigned flags.
static void SetLineFlag(LineDef* line, uint8_t bit, bool on) {
    // SetFlagBit works on an int16_t, so the flags pass through a signed copy. `bit` is a position
    // and not a mask: 0 is LineFlagImpassable (1), 2 is LineFlagTwoSided (4).
    int16_t flags = static_cast<int16_t>(line->flags);
    SetFlagBit(bit, flags, on);
    line->flags = static_cast<uint16_t>(flags);
}

static bool IsNoTexture(const std::string& name) {
    return TrimNameAtNul(name) == "-";
}

void FixLineSides(LineDef* line) {
    int kind = 0;
    bool twoSided = (line->flags & LineFlagTwoSided) != 0;
    if (LineSideKind(line, kind)) {
        // The flip comes first, so that rightSide is the side with the sector, and therefore not
        // null, when its middle texture is read below.
        if (kind == 2) {
            std::swap(line->startVertex, line->endVertex);
            std::swap(line->rightSide, line->leftSide);
        }
        if (twoSided) {
            SetLineFlag(line, 2, false);
            SetLineFlag(line, 0, true);
            if (IsNoTexture(line->rightSide->middleTexture)) {
                line->rightSide->middleTexture = DefaultWall;
            }
        }
    } else if (LineTwoSidedBySectors(line)) {
        // A line already flagged two-sided keeps its middle textures; they are cleared only when
        // the flag has to be turned on.
        if (!twoSided) {
            SetLineFlag(line, 2, true);
            SetLineFlag(line, 0, false);
            line->rightSide->middleTexture = PadName8("-");
            line->leftSide->middleTexture = PadName8("-");
        }
    } else if (twoSided) {
        SetLineFlag(line, 2, false);
        SetLineFlag(line, 0, true);
    }
}
