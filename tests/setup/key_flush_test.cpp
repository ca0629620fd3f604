/*
 * Checks that FlushWaitingKeys empties the key buffer, leaves a text screen as it was, turns a
 * graphics mode into text mode, and reports through its return value whether Ctrl+Break was among
 * the keys. Keys are struck as PC scan codes, so they pass through the keyboard code before the
 * flush meets them.
 */
#include "setup/key_flush.h"

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/video.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class KeyFlushTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CloseBackend();
        InitClock();
        // The clock becomes virtual before video and keyboard start, so they begin on it.
        UseVirtualClock(true);
        InitVideo();
        InitKeyboard();
    }
    void TearDown() override { UseVirtualClock(false); }
};

void Strike(uint8_t scan, bool extended) {
    PressPcKey(scan, extended);
    ReleasePcKey(scan, extended);
}

// Asks the enhanced service, because the plain one would overlook a waiting F11.
bool BufferEmpty() {
    uint16_t word = 0;
    return !BiosEnhancedKeyWaiting(word);
}

TEST_F(KeyFlushTest, EmptyBufferLeavesTheTextScreenAlone) {
    for (int i = 0; i < TextColumns * TextRows; i++) {
        // The low byte is the character, and neighbouring cells differ, so a shifted screen would
        // show: cell 27 holds B.
        TextCells[i] = uint16_t(0x1E00 | ('A' + i % 26));
    }
    BiosSetCursorPosition(12, 7);
    std::vector<uint16_t> before(TextCells, TextCells + TextColumns * TextRows);
    EXPECT_EQ(FlushWaitingKeys(), 0);
    EXPECT_EQ(std::vector<uint16_t>(TextCells, TextCells + TextColumns * TextRows), before);
    int column = 0;
    int row = 0;
    BiosGetCursorPosition(column, row);
    EXPECT_EQ(column, 12);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(BiosVideoMode(), VideoModeText);
}

TEST_F(KeyFlushTest, GraphicsModesGiveWayToTheTextScreen) {
    for (int mode : {VideoModeGraphics, VideoModePicture}) {
        BiosSetVideoMode(mode);
        TextCells[0] = 0x1E41;
        EXPECT_EQ(FlushWaitingKeys(), 0) << mode;
        EXPECT_EQ(BiosVideoMode(), VideoModeText) << mode;
        EXPECT_EQ(TextCells[0] & 0xFF, ' ') << "the mode set clears the screen";
    }
}

TEST_F(KeyFlushTest, EveryWaitingKeyGoesExtendedOnesWhole) {
    Strike(0x1E, false); // a
    Strike(0x3B, false); // F1: ASCII 0 and its scan code
    Strike(0x48, true);  // grey Up: E0h and its scan code
    Strike(0x85, false); // F11, which only the enhanced services give
    Strike(0x1C, false); // Enter
    EXPECT_FALSE(BufferEmpty());
    EXPECT_EQ(FlushWaitingKeys(), 0);
    EXPECT_TRUE(BufferEmpty());
    EXPECT_FALSE(CtrlBreakFlag);
}

TEST_F(KeyFlushTest, CtrlBreakAmongTheKeysEndsWithTheBreakCode) {
    Strike(0x1E, false);
    // Ctrl has to stay down for the whole strike to make a Break; the letters around it show that
    // it is noticed among other keys.
    PressPcKey(ScanCtrl, false);
    Strike(ScanScrollLock, true); // Ctrl+Pause is Break
    ReleasePcKey(ScanCtrl, false);
    Strike(0x1F, false);
    EXPECT_EQ(FlushWaitingKeys(), KeyFlushBreakExit);
    EXPECT_TRUE(CtrlBreakFlag);
}

} // namespace
