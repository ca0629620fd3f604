/*
 * Feeds byte strings to DecodeTerminalInput and checks how many bytes it takes and whether they
 * make a key, a mouse report or nothing. A decoded key is also struck on the emulated keyboard and
 * read back as a BIOS word, so the first test covers the path from terminal bytes to program
 * input. The last two tests check the display side: the code page 437 table and the colours of the
 * cell under the text mouse cursor.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/terminal/terminal_backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace {

struct InputCase {
    // The scan code is in the word's high byte and the character in its low byte: 1E61h is key 1Eh
    // with 'a' (61h). Keys without a character, such as Up (4800h), have a low byte of 0.
    std::string bytes; // what the terminal sends
    size_t used;       // bytes the key takes
    uint16_t word;     // the word BIOS 16h/00h then gives
};

TEST(TerminalInput, TerminalKeysBecomePcKeyWords) {
    InitClock();
    UseVirtualClock(true);
    const InputCase cases[] = {
        {"a", 1, 0x1E61},          {"A", 1, 0x1E41},  {"~", 1, 0x297E},
        {"\r", 1, 0x1C0D},         {"\t", 1, 0x0F09}, {"\x7f", 1, 0x0E08}, // Backspace
        {"\x08", 1, 0x2308},                                               // Ctrl+H
        {"\x01", 1, 0x1E01},                                               // Ctrl+A
        {"\x1b", 1, 0x011B},       // a lone ESC once nothing follows
        {"\x1bx", 2, 0x2D00},      // Alt+X
        {"\x1bX", 2, 0x2D00},      // Alt+Shift+X is still Alt+X
        {"\x1b[A", 3, 0x4800},     // Up
        {"\x1bOB", 3, 0x5000},     // Down in application mode
        {"\x1b[1;5D", 6, 0x7300},  // Ctrl+Left
        {"\x1b[1;5H", 6, 0x7700},  // Ctrl+Home
        {"\x1b[5~", 4, 0x4900},    // PgUp
        {"\x1b[6;5~", 6, 0x7600},  // Ctrl+PgDn
        {"\x1b[3~", 4, 0x5300},    // Delete
        {"\x1b[2~", 4, 0x5200},    // Insert
        {"\x1bOP", 3, 0x3B00},     // F1
        {"\x1b[15~", 5, 0x3F00},   // F5
        {"\x1b[21~", 5, 0x4400},   // F10
        {"\x1b[1;2R", 6, 0x5600},  // Shift+F3
        {"\x1b[20;3~", 7, 0x7000}, // Alt+F9
        {"\x1b[Z", 3, 0x0F00},     // Shift+Tab
    };
    for (const InputCase& c : cases) {
        // The keyboard is set up anew because the word read below is taken to be this case's own.
        InitKeyboard();
        TerminalInput input;
        // The true says that no more bytes are coming, which is what lets a lone ESC count as a
        // key.
        ASSERT_EQ(DecodeTerminalInput(c.bytes, true, input), c.used) << c.bytes;
        ASSERT_TRUE(input.isKey) << c.bytes;
        StrikeKeyStroke(input.stroke, false, false, false);
        uint16_t word = 0;
        ASSERT_TRUE(BiosKeyWaiting(word)) << c.bytes;
        EXPECT_EQ(word, c.word) << c.bytes;
    }
}

TEST(TerminalInput, PartialSequencesWaitAndUnknownOnesAreDropped) {
    TerminalInput input;
    // With more input possible, ESC may be the start of a sequence; 0 means that nothing is taken
    // yet.
    EXPECT_EQ(DecodeTerminalInput("\x1b", false, input), 0u);
    EXPECT_EQ(DecodeTerminalInput("\x1b[1;5", false, input), 0u);
    // The unknown sequence is dropped whole, its five bytes up to the ~, and the x is left for the
    // next call.
    EXPECT_EQ(DecodeTerminalInput("\x1b[99~x", true, input), 5u);
    EXPECT_FALSE(input.isKey);
    EXPECT_EQ(DecodeTerminalInput("\xc3\xa9z", true, input), 2u) << "no PC key for é";
    EXPECT_FALSE(input.isKey);
}

TEST(TerminalInput, MouseReportsInTheSgrForm) {
    TerminalInput input;
    ASSERT_EQ(DecodeTerminalInput("\x1b[<0;12;5M", true, input), 10u);
    EXPECT_TRUE(input.isMouse);
    EXPECT_EQ(input.column, 12);
    EXPECT_EQ(input.row, 5);
    EXPECT_EQ(input.button, 0);
    EXPECT_TRUE(input.pressed);
    ASSERT_EQ(DecodeTerminalInput("\x1b[<2;3;4m", true, input), 9u);
    EXPECT_EQ(input.button, 2);
    EXPECT_FALSE(input.pressed);
    // In the SGR form 32 marks motion and 3 means no button, so 35 is a move with nothing held.
    ASSERT_EQ(DecodeTerminalInput("\x1b[<35;80;25M", true, input), 12u);
    EXPECT_EQ(input.button, -1) << "motion";
    // The wheel report is still taken whole, all 10 bytes, so its tail can't be read as typed
    // keys.
    ASSERT_EQ(DecodeTerminalInput("\x1b[<64;1;1M", true, input), 10u);
    EXPECT_FALSE(input.isMouse) << "the wheel is not a button";
}

TEST(TerminalInput, CodePage437ShowsAsUnicode) {
    EXPECT_STREQ(Cp437ToUtf8(0xC9), "╔");
    EXPECT_STREQ(Cp437ToUtf8(0xCD), "═");
    EXPECT_STREQ(Cp437ToUtf8(0xBB), "╗");
    EXPECT_STREQ(Cp437ToUtf8(0xB3), "│");
    EXPECT_STREQ(Cp437ToUtf8(0xDB), "█");
    EXPECT_STREQ(Cp437ToUtf8(0xB0), "░");
    EXPECT_STREQ(Cp437ToUtf8(0x10), "►");
    EXPECT_STREQ(Cp437ToUtf8(0xE1), "ß");
    EXPECT_STREQ(Cp437ToUtf8('A'), "A");
    EXPECT_STREQ(Cp437ToUtf8(0), " ");
}

TEST(TerminalInput, TheTextMouseCursorKeepsTheCharacterAndTurnsItsColoursRound) {
    struct {
        // The attribute is the high byte, background nibble first. Without bright backgrounds 1Eh
        // becomes 61h: E loses its top bit to fit the three background bits, and bit 7 stays as
        // the blink flag. With them the nibbles simply swap, 3Fh to F3h.
        uint16_t cell;
        bool bright;
        uint16_t shown;
    } cases[] = {
        {0x1E41, false, 0x6141}, // yellow on blue: blue on brown, the A kept
        {0x9E41, false, 0xE141}, // blinking: still blinking
        {0x3F20, true, 0xF320},  // setup's white on cyan: cyan on bright white
        {0xB0C4, true, 0x0BC4},  // a bright background becomes a bright foreground
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextMouseCell(c.cell, c.bright), c.shown) << std::hex << c.cell;
    }
}

} // namespace
