// The texture aligner on chains of lines built here: x offsets along chains
// running on, backwards and turning round, y offsets and pegging flags under
// different ceilings, the first two-sided line's question, and the failures
// that end the chain with their report.
#include "tools/texture_aligner.h"

#include "level/map_queries.h"
#include "level/type_tables.h"
#include "ui/graph_screen.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TextureAlignerTest : public ToolMapTest {
  protected:
    void SetUp() override {
        SetUpTool(100, 0);
        if (IsSkipped()) {
            return;
        }
        TextureTable[1] = {PadName8("STARTAN3"), 64, 128, 1, 0, 0};
        TextureTable[2] = {PadName8("BIGDOOR2"), 128, 96, 1, 0, 0};
        TextureCount = 2;
        room = CreateSector(0, 128, PadName8("FLOOR4_8"), PadName8("CEIL3_5"), 160, 0, 0);
    }
    Vertex* V(int16_t x, int16_t y) { return CreateVertex(x, y); }
    // A one-sided wall from a to b with its right side in `sector`.
    LineDef* Wall(Vertex* a, Vertex* b, Sector* sector, const char* texture = "STARTAN3",
                  int16_t xOffset = 0) {
        SideDef* side =
            CreateSideDef(xOffset, 0, PadName8("-"), PadName8("-"), PadName8(texture), sector);
        LineDef* line = CreateLineDef(a, b, 1, 1, 0, side, nullptr);
        ObjectListAppend(Selection, line);
        return line;
    }
    std::string Run(const std::string& script = "key ENTER") {
        StartDialogScript(script);
        std::string text = QuickAlign(true);
        FinishDialogScript();
        EXPECT_TRUE(HeadlessScriptDone());
        return text;
    }
    Sector* room = nullptr;
};

TEST_F(TextureAlignerTest, AChainOf100And50And30RunsOnModuloTheWidth) {
    Vertex* v[4] = {V(0, 0), V(100, 0), V(100, 50), V(70, 50)};
    LineDef* a = Wall(v[0], v[1], room);
    LineDef* b = Wall(v[1], v[2], room);
    LineDef* c = Wall(v[2], v[3], room);
    ClearLevelModified();
    EXPECT_EQ(Run("wait 50\n" + ShotLine("aligner_done.png") + "key ENTER"),
              "Offsets correctly aligned.");
    EXPECT_EQ(a->rightSide->xOffset, 0);
    EXPECT_EQ(b->rightSide->xOffset, 36);
    EXPECT_EQ(c->rightSide->xOffset, 22);
    EXPECT_EQ(Selection.count, 0);
    EXPECT_TRUE(LevelModified);
}

TEST_F(TextureAlignerTest, XOffsetsFollowTheChainsDirection) {
    struct Case {
        const char* name;
        int16_t firstOffset;
        bool secondBackwards; // the second line runs V3 -> V2
        bool secondHasLeft;   // and has a left side with a sector
        bool secondBefore;    // the second line ends at the first's start
        int16_t first, second;
        int secondSide; // the side whose offset was set
    };
    const Case cases[] = {
        {"on", 0, false, false, false, 0, 36, 1},
        {"first offset 10", 10, false, false, false, -54, -18, 1},
        // Turned round: the left side takes the offset when it has a sector.
        {"backwards with left", 0, true, true, false, 0, 36, 2},
        {"backwards without left", 0, true, false, false, 0, 36, 1},
        // Before the first line: (x base + w - length) rem w, with length 50.
        {"before", 0, false, false, true, 0, 14, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectListClear(Selection);
        FreeLevel();
        ResetLevel();
        room = CreateSector(0, 128, PadName8("FLOOR4_8"), PadName8("CEIL3_5"), 160, 0, 0);
        Vertex* v1 = V(0, 0);
        Vertex* v2 = V(100, 0);
        Vertex* v3 = V(100, 50);
        Vertex* v0 = V(0, -50);
        LineDef* a = Wall(v1, v2, room, "STARTAN3", c.firstOffset);
        LineDef* b = nullptr;
        if (c.secondBefore) {
            b = Wall(v0, v1, room);
        } else if (c.secondBackwards) {
            b = Wall(v3, v2, room);
        } else {
            b = Wall(v2, v3, room);
        }
        if (c.secondHasLeft) {
            b->leftSide =
                CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("STARTAN3"), room);
        }
        EXPECT_EQ(Run(), "Offsets correctly aligned.");
        EXPECT_EQ(a->rightSide->xOffset, c.first);
        const SideDef* aligned = c.secondSide == 1 ? b->rightSide : b->leftSide;
        EXPECT_EQ(aligned->xOffset, c.second);
        if (c.secondSide == 2) {
            EXPECT_EQ(b->rightSide->xOffset, 0);
        }
    }
}

TEST_F(TextureAlignerTest, YOffsetsFollowTheCeilingsAndSetThePegging) {
    Sector* low = CreateSector(0, 96, PadName8("FLOOR4_8"), PadName8("CEIL3_5"), 160, 0, 0);
    Vertex* v[3] = {V(0, 0), V(100, 0), V(200, 0)};
    LineDef* a = Wall(v[0], v[1], room);
    LineDef* b = Wall(v[1], v[2], low);
    b->flags = 1 | 16;
    EXPECT_EQ(Run(), "Offsets correctly aligned.");
    EXPECT_EQ(a->rightSide->yOffset, 0);
    EXPECT_EQ(b->rightSide->yOffset, 32);
    EXPECT_EQ(b->flags, 1); // lower unpegged cleared
    // A wall with a lower section: both pegging flags, the lower texture's height.
    ObjectListClear(Selection);
    Sector* step = CreateSector(24, 128, PadName8("FLOOR4_8"), PadName8("CEIL3_5"), 160, 0, 0);
    Vertex* w = V(300, 0);
    LineDef* c = Wall(v[2], w, room);
    c->rightSide->lowerTexture = PadName8("BIGDOOR2");
    c->rightSide->middleTexture = PadName8("-");
    c->rightSide->yOffset = 200;
    c->leftSide = CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("-"), step);
    c->flags = 4;
    EXPECT_EQ(Run(), "Offsets correctly aligned.");
    EXPECT_EQ(c->flags, 4 | 8 | 16);
    EXPECT_EQ(c->rightSide->yOffset, 200 % 96);
}

TEST_F(TextureAlignerTest, AnUnknownTextureEndsTheChainWithTheXError) {
    Vertex* v[4] = {V(0, 0), V(100, 0), V(100, 50), V(70, 50)};
    LineDef* a = Wall(v[0], v[1], room, "STARTAN3", 10);
    LineDef* b = Wall(v[1], v[2], room, "NOSUCH");
    LineDef* c = Wall(v[2], v[3], room, "STARTAN3", 5);
    EXPECT_EQ(Run("wait 50\n" + ShotLine("aligner_error.png") + "key ENTER"),
              "Error aligning X-offsets.");
    EXPECT_EQ(a->rightSide->xOffset, -54);
    EXPECT_EQ(b->rightSide->xOffset, 0);
    EXPECT_EQ(c->rightSide->xOffset, 5); // not reached
}

TEST_F(TextureAlignerTest, ALineWithoutSectorsEndsBothAlignments) {
    Vertex* v[3] = {V(0, 0), V(100, 0), V(100, 50)};
    LineDef* a = Wall(v[0], v[1], room);
    LineDef* b = Wall(v[1], v[2], nullptr);
    b->rightSide->xOffset = 7;
    EXPECT_EQ(Run(), "Error aligning Y-offsets.|Error aligning X-offsets.");
    EXPECT_EQ(a->rightSide->xOffset, 0);
    EXPECT_EQ(b->rightSide->xOffset, 7);
}

TEST_F(TextureAlignerTest, AFirstLineShowingWallsOnBothSidesAsksWhichSide) {
    Sector* high = CreateSector(-32, 96, PadName8("FLOOR4_8"), PadName8("CEIL3_5"), 160, 0, 0);
    Vertex* v[3] = {V(0, 0), V(100, 0), V(200, 0)};
    for (const char* answer : {"key ENTER", "key ESC"}) {
        SCOPED_TRACE(answer);
        ObjectListClear(Selection);
        // An upper wall seen from the right (128 above 96), a lower one from the left.
        LineDef* a = Wall(v[0], v[1], room);
        a->rightSide->upperTexture = PadName8("STARTAN3");
        a->rightSide->xOffset = 3;
        a->leftSide = CreateSideDef(9, 0, PadName8("-"), PadName8("BIGDOOR2"), PadName8("-"), high);
        a->flags = 4;
        // A second line that shares a's end.
        LineDef* b = Wall(v[1], v[2], room);
        EXPECT_EQ(Run(std::string(answer) + "\nkey ENTER"), "Offsets correctly aligned.");
        if (std::string(answer) == "key ENTER") {
            // Right: a keeps its offset base (3 - 64) rem 64 = -61, b follows on its right.
            EXPECT_EQ(a->rightSide->xOffset, -61);
            EXPECT_EQ(a->leftSide->xOffset, 9);
            EXPECT_EQ(b->rightSide->xOffset, (-61 + 100 - 64) % 64);
        } else {
            // Left: the BIGDOOR2 side, width 128: (9 - 128) rem 128 = -119.
            EXPECT_EQ(a->leftSide->xOffset, -119);
            EXPECT_EQ(a->rightSide->xOffset, 3);
            // Still the left side's chain: b, from a's end, counts as lying before it
            // and, having no left side, takes the offset on its right.
            EXPECT_EQ(b->rightSide->xOffset, (-119 + 64 - 100) % 64);
        }
        EXPECT_EQ(Selection.count, 0);
    }
}

} // namespace
