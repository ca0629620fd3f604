// The selection operations on small levels built here: every record they
// change or make is checked, and the refusals leave the level as it was.
#include "editor/selection_ops.h"

#include "level/level_store.h"
#include "level/map_queries.h"
#include "level/object_list.h"

#include <gtest/gtest.h>

namespace {

// Fixture that starts each test with fresh object lists and an empty level, and frees the records
// afterwards, since the level is global.
class SplitLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitObjectLists();
        ResetLevel();
    }
    void TearDown() override {
        FreeLevel();
        ResetLevel();
    }
};

TEST_F(SplitLineTest, MidpointIsTruncatedTowardZero) {
    struct Case {
        int16_t x1, y1, x2, y2;
        bool split;
        int16_t mx, my;
    };
    // The midpoint is half the sum of the ends, cut toward zero: -5 and 2 give -3 / 2 = -1, where
    // rounding down would give -2. The sum must be wider than 16 bits, as 32767 + 32765 = 65532
    // has to give 32766. A midpoint that falls on an end, as for (0, 0) to (1, 1), refuses the
    // split.
    const Case cases[] = {
        {0, 0, 3, 0, true, 1, 0},
        {-3, 0, 0, 0, true, -1, 0},
        {0, 0, 1, 1, false, 0, 0},
        {5, 5, 5, 5, false, 0, 0},
        {32767, 0, 32765, 0, true, 32766, 0},
        {-32768, -32768, 32767, 32767, true, 0, 0},
        {0, -5, 0, 2, true, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        FreeLevel();
        ResetLevel();
        Vertex* s = CreateVertex(c.x1, c.y1);
        Vertex* e = CreateVertex(c.x2, c.y2);
        Sector* room = CreateSector(0, 128, "F", "C", 160, 0, 0);
        SideDef* right = CreateSideDef(3, 4, "U", "L", "M", room);
        LineDef* line = CreateLineDef(s, e, 5, 7, 9, right, nullptr);
        // A value that is not null, so that a refusal has to write null itself.
        LineDef* half = reinterpret_cast<LineDef*>(1);
        EXPECT_EQ(SplitLineAtMidpoint(line, half), c.split);
        if (!c.split) {
            EXPECT_EQ(half, nullptr);
            EXPECT_EQ(LevelData.VertexCount, 2);
            EXPECT_EQ(LevelData.LineDefCount, 1);
            EXPECT_EQ(LevelData.SideDefCount, 1);
            EXPECT_EQ(line->endVertex, e);
            continue;
        }
        ASSERT_NE(half, nullptr);
        Vertex* m = LevelData.VertexTail;
        EXPECT_EQ(LevelData.VertexCount, 3);
        EXPECT_EQ(m->x, c.mx);
        EXPECT_EQ(m->y, c.my);
        EXPECT_EQ(line->startVertex, s);
        EXPECT_EQ(line->endVertex, m);
        EXPECT_EQ(half, LevelData.LineDefTail);
        EXPECT_EQ(half->startVertex, m);
        EXPECT_EQ(half->endVertex, e);
        EXPECT_EQ(half->flags, 5);
        EXPECT_EQ(half->typeIndex, 7);
        EXPECT_EQ(half->tag, 9);
        ASSERT_NE(half->rightSide, nullptr);
        // The half needs its own side record; a shared one would make later edits show on both
        // lines.
        EXPECT_NE(half->rightSide, right);
        EXPECT_EQ(half->rightSide->sector, room);
        EXPECT_EQ(half->rightSide->xOffset, 3);
        EXPECT_EQ(half->rightSide->middleTexture, "M");
        EXPECT_EQ(half->leftSide, nullptr);
    }
}

TEST_F(SplitLineTest, FullStoreChangesNothing) {
    Vertex* s = CreateVertex(0, 0);
    Vertex* e = CreateVertex(64, 0);
    LineDef* line = CreateLineDef(s, e, 1, 1, 0, nullptr, nullptr);
    while (LevelData.LineDefCount < MaxRecordsPerKind) {
        // All the lines share the same two vertices, so only the line list fills up.
        CreateLineDef(s, e, 1, 1, 0, nullptr, nullptr);
    }
    LineDef* half = nullptr;
    EXPECT_FALSE(SplitLineAtMidpoint(line, half));
    EXPECT_EQ(half, nullptr);
    // Still 2: a refused split must not leave its middle vertex behind.
    EXPECT_EQ(LevelData.VertexCount, 2);
    EXPECT_EQ(line->endVertex, e);
    EXPECT_FALSE(LevelStoreError.empty());
}

} // namespace
