/*
 * Checks the script language of the headless backend at two levels: the strokes made for single
 * characters and the parsing of whole lines. Strokes are played into the emulated keyboard and
 * read back from its key buffer, so the character test covers the path from script text to stored
 * key word. The line test looks only at the parser's result, command and error.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/headless/script.h"
#include "platform/keyboard.h"

namespace {

// The ASCII code of the word the stroke stores under the lock states.
int TypedAscii(const KeyStroke& stroke, bool capsLock, bool numLock) {
    // The keyboard is set up anew for each stroke, so the word read at the head is the one this
    // stroke stored.
    InitKeyboard();
    SetKeyboardLocks(capsLock, numLock, false);
    StrikeKeyStroke(stroke, false, false, false);
    // Equal head and tail mean an empty buffer; -1 cannot be mistaken for a character, as those
    // lie in 0 to 255.
    if (KeyBufferHead == KeyBufferTail) {
        return -1;
    }
    // The low byte of a BIOS key word is the ASCII code, the high byte the scan code.
    return KeyBuffer[KeyBufferHead] & 0xFF;
}

} // namespace

// Every printable character a script types comes out as itself, whatever
// the lock keys say, and leaves no modifier held.
TEST(ScriptReview, EveryPrintableCharacterTypesItself) {
    for (int c = 0x20; c <= 0x7E; c++) {
        SCOPED_TRACE(testing::Message() << "character " << char(c));
        KeyStroke stroke;
        ASSERT_TRUE(KeyStrokeForCharacter(char(c), stroke));
        // A stroke is made once without knowledge of the locks, so the same one must give the same
        // character in all four states.
        for (bool caps : {false, true}) {
            for (bool num : {false, true}) {
                EXPECT_EQ(TypedAscii(stroke, caps, num), c) << caps << num;
                EXPECT_EQ(KeyShiftFlags & (ShiftLeftShift | ShiftCtrl | ShiftAlt), 0);
            }
        }
    }
    // Tab lies below the printable range and 0x80 above it, so neither has a stroke.
    KeyStroke stroke;
    EXPECT_FALSE(KeyStrokeForCharacter('\t', stroke));
    EXPECT_FALSE(KeyStrokeForCharacter(char(0x80), stroke));
}

// Script lines with tabs, leading blanks, CR LF endings and bad numbers.
TEST(ScriptReview, LinesAsEditorsWriteThem) {
    struct Case {
        const char* line;
        int result;              // 1 command, 0 skipped, -1 wrong
        ScriptVerb verb;         // for commands
        std::string typedOrPath; // the text of type (as keys count) or shot
    } cases[] = {
        {"key\tF1", 1, ScriptVerb::Key, ""},
        {"  key ENTER\r", 1, ScriptVerb::Key, ""},
        {"   # a comment", 0, ScriptVerb::End, ""},
        {"\t", 0, ScriptVerb::End, ""},
        {"  type ab c\r\n", 1, ScriptVerb::Type, "ab c"},
        {"type\tab", 1, ScriptVerb::Type, "ab"},
        {"typed ab", -1, ScriptVerb::End, ""},
        {"type", -1, ScriptVerb::End, ""},
        {"wait -5", -1, ScriptVerb::End, ""},
        {"wait +5", -1, ScriptVerb::End, ""},
        {"wait 86400001", -1, ScriptVerb::End, ""},
        {"wait 4294967296", -1, ScriptVerb::End, ""},
        {"move 1", -1, ScriptVerb::End, ""},
        {"move 1 2 3", -1, ScriptVerb::End, ""},
        {"click 1 2 middle", -1, ScriptVerb::End, ""},
        {"key enter", -1, ScriptVerb::End, ""},
        {"key ALT-", -1, ScriptVerb::End, ""},
        {"key CTRL--", 1, ScriptVerb::Key, ""},
        {"key CTRL-ALT-DELETE", 1, ScriptVerb::Key, ""},
        {"shot out.png\r", 1, ScriptVerb::Shot, "out.png"},
        {"end now", -1, ScriptVerb::End, ""},
    };
    // In the table, "CTRL--" is the minus key with Ctrl, while "ALT-" names no key and is wrong.
    // 4294967296 is 2 to the 32nd, which would pass as 0 if it wrapped in 32 bits.
    for (const Case& c : cases) {
        ScriptCommand command;
        std::string error;
        int result = ParseScriptLine(c.line, 7, command, error);
        EXPECT_EQ(result, c.result) << c.line << ": " << error;
        if (result == 1) {
            EXPECT_EQ(command.verb, c.verb) << c.line;
            EXPECT_EQ(command.line, 7);
            if (c.verb == ScriptVerb::Type) {
                // One stroke a character: "ab c" gives four, so the inner blank counts and the CR
                // LF does not.
                EXPECT_EQ(command.strokes.size(), c.typedOrPath.size()) << c.line;
            }
            if (c.verb == ScriptVerb::Shot) {
                EXPECT_EQ(command.path, c.typedOrPath);
            }
        }
        if (result < 0) {
            EXPECT_FALSE(error.empty()) << c.line;
        }
    }
    ScriptCommand command;
    std::string error;
    ASSERT_EQ(ParseScriptLine("key CTRL-ALT-DELETE", 1, command, error), 1);
    // Both prefixes must be taken off before the key's name is looked up. Scan code 0x53 is shared
    // with the keypad's Del key, and the extended flag marks the separate Delete key.
    EXPECT_TRUE(command.strokes[0].ctrl && command.strokes[0].alt && command.strokes[0].extended);
    EXPECT_EQ(command.strokes[0].scan, 0x53);
}
