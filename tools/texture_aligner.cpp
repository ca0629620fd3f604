/*
 * Walks a copy of the selected lines once and sets, for one side of each line, first the x and
 * then the y offset so that the texture carries on from the line before. QuickAlign resets the
 * chain's starting state, works out from shared vertices which side to follow and in which
 * direction, then calls AlignNextX and AlignNextY, which read and update that state. X offsets
 * build on the previous line's result, while y offsets are measured from the first line's ceiling
 * and offset. AlignNextY ends the first-line phase, so it has to run after AlignNextX.
 */
#include "tools/texture_aligner.h"

#include "editor/edit_modes.h"
#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/screen_layout.h"
#include "level/level_store.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/ptr_list.h"
#include "level/type_tables.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The running state of one chain.
int CurrentSide = 1;        // the side aligned: 1 right, 2 left
bool FirstLine = true;      // until the first line's y alignment
int ChainDirection = 1;     // 1: the line continues the previous one; 2: it lies before it
int32_t XBase = 0;          // map units: the x offset the previous line got
int32_t PreviousLength = 0; // map units: the previous line's length
int YMode = 1;              // 1: a middle section only; 2: an upper or lower section
int32_t YBase = 0;          // map units: the first line's y offset
int32_t CeilingBase = 0;    // map units: the first line's ceiling height
const LineDef* PreviousLine = nullptr;

// Values past the 16-bit range stop at its ends instead of wrapping: 40000 becomes 32767, not
// -25536.
int16_t ToOffset(int32_t value) {
    return int16_t(std::clamp(value, int32_t(-32768), int32_t(32767)));
}

SideDef* SideAt(LineDef* line, int n) {
    return n == 1 ? line->rightSide : line->leftSide;
}

bool UsableSide(const SideDef* side) {
    return side != nullptr && side->sector != nullptr;
}

// The current side, or the other one when the current has no sector; 0 when neither has.
int ChooseSide(LineDef* line) {
    // The fallback holds for this line only: CurrentSide is left alone, so the next line still
    // starts from the chain's side.
    int s = CurrentSide;
    if (!UsableSide(SideAt(line, s))) {
        s = OtherSide(s);
    }
    return UsableSide(SideAt(line, s)) ? s : 0;
}

int16_t TextureWidthOf(const std::string& name) {
    int index = WallTextureIndex(name);
    return index > 0 ? TextureTable[index].width : int16_t(0);
}

int16_t TextureHeightOf(const std::string& name) {
    int index = WallTextureIndex(name);
    return index > 0 ? TextureTable[index].height : int16_t(0);
}

// Relies on the YMode that AlignNextY has just set for the same line. In mode 2 the lower texture
// counts only when the upper one's height is 0.
int16_t SideTextureHeight(const SideDef* side) {
    if (YMode == 1) {
        return TextureHeightOf(side->middleTexture);
    }
    int16_t h = TextureHeightOf(side->upperTexture);
    return h != 0 ? h : TextureHeightOf(side->lowerTexture);
}

bool RightShows(const LineDef* line) {
    return RightUpperWallHeight(line) > 0 || RightLowerWallHeight(line) > 0 ||
           (RightMiddleHeight(line) > 0 && line->rightSide->middleTexture != PadName8("-"));
}

bool LeftShows(const LineDef* line) {
    return LeftUpperWallHeight(line) > 0 || LeftLowerWallHeight(line) > 0 ||
           (LeftMiddleHeight(line) > 0 && line->leftSide->middleTexture != PadName8("-"));
}

// A first line with walls showing on both sides: the user picks the side.
void AskFirstSide(LineDef* line) {
    // Selection is borrowed to highlight the line during the question and emptied afterwards;
    // QuickAlign has already copied the chain out of it.
    ObjectListAppend(Selection, line);
    CenterOnLine(line);
    RedrawMapAndSelection();
    PushHelpTopic("alignfirst");
    RequestBackgroundSave();
    bool right =
        AskQuestion("Quick Align", "The first line is two sided.|Align left or right side?",
                    "> Left ", " Right ", true, 15, 15);
    RestoreBackground();
    PopHelpTopic();
    CurrentSide = right ? 1 : 2;
    ObjectListClear(Selection);
}

} // namespace

int16_t SideTextureWidth(const SideDef* side) {
    int16_t w = TextureWidthOf(side->middleTexture);
    if (w == 0) {
        w = TextureWidthOf(side->upperTexture);
    }
    if (w == 0) {
        w = TextureWidthOf(side->lowerTexture);
    }
    return w;
}

bool AlignNextX(LineDef* line) {
    int s = ChooseSide(line);
    if (s == 0) {
        return false;
    }
    double dx = double(line->endVertex->x) - line->startVertex->x;
    double dy = double(line->endVertex->y) - line->startVertex->y;
    // The fraction is dropped: a 64 by 64 diagonal, about 90.5 long, counts as 90.
    int32_t length = int32_t(std::sqrt(dx * dx + dy * dy));
    // Only the first line picks its side by what shows; if neither side shows a wall, the left is
    // taken.
    if (FirstLine && LineTwoSidedBySectors(line)) {
        bool right = RightShows(line);
        bool left = LeftShows(line);
        if (right && left) {
            AskFirstSide(line);
        } else {
            CurrentSide = right ? 1 : 2;
        }
        s = CurrentSide;
    }
    SideDef* side = SideAt(line, s);
    int32_t w = SideTextureWidth(side);
    // The width is the divisor below, so 0 must leave here.
    if (w == 0) {
        XBase = 0;
        PreviousLength = 0;
        return false;
    }
    if (FirstLine) {
        XBase = side->xOffset;
        PreviousLength = 0;
        ChainDirection = 1;
    }
    // Going forward, the previous length is added; going backward, this line's own length is
    // subtracted, so that its far end meets the previous line's start. With base 10, width 64 and
    // length 100, backward gives -26, and -26 + 100 = 74 matches 10 modulo 64. Results may be
    // negative but stay equivalent modulo the width.
    int32_t x = ChainDirection == 1 ? (XBase + PreviousLength - w) % w : (XBase + w - length) % w;
    side->xOffset = ToOffset(x);
    XBase = side->xOffset;
    PreviousLength = length;
    return true;
}

bool AlignNextY(LineDef* line) {
    int s = ChooseSide(line);
    if (s == 0) {
        return false;
    }
    SideDef* side = SideAt(line, s);
    int32_t upper = s == 1 ? RightUpperWallHeight(line) : LeftUpperWallHeight(line);
    int32_t lower = s == 1 ? RightLowerWallHeight(line) : LeftLowerWallHeight(line);
    YMode = upper == 0 && lower == 0 ? 1 : 2;
    int32_t h = SideTextureHeight(side);
    if (FirstLine) {
        YBase = side->yOffset;
        CeilingBase = side->sector->ceilingHeight;
        FirstLine = false;
    }
    int16_t flags = int16_t(line->flags);
    // With bit 4 clear a middle texture hangs from the ceiling; with both bits set, upper and
    // lower textures do too. The y formula below counts from that height.
    if (YMode == 1) {
        SetFlagBit(4, flags, false);
    } else {
        SetFlagBit(4, flags, true);
        SetFlagBit(3, flags, true);
    }
    line->flags = uint16_t(flags);
    // A first ceiling of 128 with offset 0 and a ceiling of 96 here give 32: the texture starts 32
    // units further down, level with the first line's.
    int32_t y = CeilingBase - side->sector->ceilingHeight + YBase;
    // An unknown height skips the remainder, which would divide by zero.
    if (h != 0) {
        y %= h;
    }
    side->yOffset = ToOffset(y);
    return true;
}

std::string QuickAlign(bool report) {
    PtrList lines;
    InitPtrList(lines);
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        AppendPtr(lines, node->item);
    }
    ObjectListClear(Selection);
    bool xResult = true;
    bool yResult = true;
    FirstLine = true;
    CurrentSide = 1;
    ChainDirection = 1;
    PreviousLine = nullptr;
    for (PtrListNode* node = lines.head; node != nullptr && xResult; node = node->next) {
        LineDef* line = static_cast<LineDef*>(node->item);
        if (PreviousLine != nullptr) {
            const Vertex* ps = PreviousLine->startVertex;
            const Vertex* pe = PreviousLine->endVertex;
            // Textures run from start to end on the right side and from end to start on the left,
            // so touching the previous line's leading vertex means lying before it. This must be
            // decided before CurrentSide flips below. Vertices are compared by pointer, not by
            // position; a line that touches neither counts as continuing.
            bool before = CurrentSide == 1 ? (line->startVertex == ps || line->endVertex == ps)
                                           : (line->endVertex == pe || line->startVertex == pe);
            ChainDirection = before ? 2 : 1;
            // The two run in opposite directions: the texture runs on the other side.
            if (line->startVertex == ps || line->endVertex == pe) {
                CurrentSide = OtherSide(CurrentSide);
            }
        }
        xResult = AlignNextX(line);
        // Once per line: the y alignment has no loop of its own to finish.
        if (yResult) {
            // A y failure means no usable side, which has already failed x for the same line; a
            // missing texture width fails x alone.
            yResult = AlignNextY(line);
        }
        PreviousLine = line;
    }
    ClearPtrList(lines);
    PreviousLine = nullptr;
    std::string text;
    if (!yResult) {
        text = "Error aligning Y-offsets.|";
    }
    if (!xResult) {
        text += "Error aligning X-offsets.|";
    }
    if (text.empty()) {
        text = "Offsets correctly aligned.";
    } else {
        // Drops the trailing "|" so that the box shows no empty last line.
        text.pop_back();
    }
    if (report) {
        PushHelpTopic("FILE:errors.dat,aligning");
        RequestBackgroundSave();
        ShowMessageBox("Texture Aligner", text, " OK ");
        RestoreBackground();
        PopHelpTopic();
    }
    HideMouse();
    RedrawMap(EditMode);
    FillPanel();
    ShowChangeMarks(true);
    MarkLevelModified();
    ShowMouse();
    return text;
}
