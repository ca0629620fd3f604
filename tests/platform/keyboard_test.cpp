/*
 * Feeds make and break codes into the emulated PC keyboard and checks what programs get back
 * through the BIOS calls. A press updates the shift state and may store a word in one shared
 * buffer, which the compatible and the enhanced services look at differently. A large table covers
 * single keys, and the later tests cover lock keys, paired modifiers, the buffer's limit, the raw
 * code hook and Ctrl+Break. Keyboard state is global, so it is initialised before each test, and
 * before each case where an unread word could spoil the next one.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"

namespace {

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitClock();
        // Time in these tests comes from the virtual clock and not from the machine's.
        UseVirtualClock(true);
        InitKeyboard();
    }
};

// Modifiers held around a key.
enum Held { Plain = 0, WithShift = 1, WithCtrl = 2, WithAlt = 4 };

// Strikes one key with the modifiers in the `held` bit mask, so WithAlt | WithCtrl holds both. The
// modifiers go down first because the word is made when the key is pressed, and they come up in
// reverse order, leaving none held for the next strike.
void Strike(uint8_t scan, bool extended, int held) {
    if (held & WithCtrl) {
        PressPcKey(ScanCtrl, false);
    }
    if (held & WithAlt) {
        PressPcKey(ScanAlt, false);
    }
    if (held & WithShift) {
        PressPcKey(ScanLeftShift, false);
    }
    PressPcKey(scan, extended);
    ReleasePcKey(scan, extended);
    if (held & WithShift) {
        ReleasePcKey(ScanLeftShift, false);
    }
    if (held & WithAlt) {
        ReleasePcKey(ScanAlt, false);
    }
    if (held & WithCtrl) {
        ReleasePcKey(ScanCtrl, false);
    }
}

struct KeyCase {
    // Used only in failure messages, so it need not be a name a script would accept.
    std::string name;    // the key as the programs name it
    uint8_t scan;        // make code
    bool extended;       // grey key
    int held;            // modifiers
    uint16_t compatible; // what BIOS 16h/00h gives, or NoKeyWord when it drops the key
    uint16_t enhanced;   // what BIOS 16h/10h gives
};

std::vector<KeyCase> NamedKeyCases() {
    // The high byte is usually the scan code and the low byte the character. For grey cursor keys
    // the enhanced word has 0xE0 there where the compatible one has 0, so HOME is 0x47E0 against
    // 0x4700. Ctrl gives cursor keys a new high byte: LEFT goes from 0x4B to 0x73.
    std::vector<KeyCase> cases = {
        {"ESC", 0x01, false, Plain, 0x011B, 0x011B},
        {"ENTER", 0x1C, false, Plain, 0x1C0D, 0x1C0D},
        {"CTRL-ENTER", 0x1C, false, WithCtrl, 0x1C0A, 0x1C0A},
        {"keypad ENTER", 0x1C, true, Plain, 0x1C0D, 0xE00D},
        {"TAB", 0x0F, false, Plain, 0x0F09, 0x0F09},
        {"SHIFT-TAB", 0x0F, false, WithShift, 0x0F00, 0x0F00},
        {"BACKSPACE", 0x0E, false, Plain, 0x0E08, 0x0E08},
        {"CTRL-BACKSPACE", 0x0E, false, WithCtrl, 0x0E7F, 0x0E7F},
        {"CTRL-H", 0x23, false, WithCtrl, 0x2308, 0x2308},
        {"CTRL-I", 0x17, false, WithCtrl, 0x1709, 0x1709},
        {"CTRL-M", 0x32, false, WithCtrl, 0x320D, 0x320D},
        {"HOME", 0x47, true, Plain, 0x4700, 0x47E0},
        {"UP", 0x48, true, Plain, 0x4800, 0x48E0},
        {"PAGEUP", 0x49, true, Plain, 0x4900, 0x49E0},
        {"LEFT", 0x4B, true, Plain, 0x4B00, 0x4BE0},
        {"RIGHT", 0x4D, true, Plain, 0x4D00, 0x4DE0},
        {"END", 0x4F, true, Plain, 0x4F00, 0x4FE0},
        {"DOWN", 0x50, true, Plain, 0x5000, 0x50E0},
        {"PAGEDOWN", 0x51, true, Plain, 0x5100, 0x51E0},
        {"INSERT", 0x52, true, Plain, 0x5200, 0x52E0},
        {"DELETE", 0x53, true, Plain, 0x5300, 0x53E0},
        {"shifted grey HOME", 0x47, true, WithShift, 0x4700, 0x47E0},
        {"keypad HOME", 0x47, false, Plain, 0x4700, 0x4700},
        {"keypad DELETE", 0x53, false, Plain, 0x5300, 0x5300},
        {"CTRL-LEFT", 0x4B, true, WithCtrl, 0x7300, 0x73E0},
        {"CTRL-RIGHT", 0x4D, true, WithCtrl, 0x7400, 0x74E0},
        {"CTRL-END", 0x4F, true, WithCtrl, 0x7500, 0x75E0},
        {"CTRL-PAGEDOWN", 0x51, true, WithCtrl, 0x7600, 0x76E0},
        {"CTRL-HOME", 0x47, true, WithCtrl, 0x7700, 0x77E0},
        {"CTRL-PAGEUP", 0x49, true, WithCtrl, 0x8400, 0x84E0},
        {"keypad CTRL-LEFT", 0x4B, false, WithCtrl, 0x7300, 0x7300},
        {"NUM*", 0x37, false, Plain, 0x372A, 0x372A},
        {"NUM-", 0x4A, false, Plain, 0x4A2D, 0x4A2D},
        {"NUM+", 0x4E, false, Plain, 0x4E2B, 0x4E2B},
        {"main -", 0x0C, false, Plain, 0x0C2D, 0x0C2D},
        {"a", 0x1E, false, Plain, 0x1E61, 0x1E61},
        {"A", 0x1E, false, WithShift, 0x1E41, 0x1E41},
        {"space", 0x39, false, Plain, 0x3920, 0x3920},
        {"!", 0x02, false, WithShift, 0x0221, 0x0221},
        {"@", 0x03, false, WithShift, 0x0340, 0x0340},
        {"~", 0x29, false, WithShift, 0x297E, 0x297E},
        {"|", 0x2B, false, WithShift, 0x2B7C, 0x2B7C},
        {"ALT-Q", 0x10, false, WithAlt, 0x1000, 0x1000},
        {"ALT-0", 0x0B, false, WithAlt, 0x8100, 0x8100},
        {"ALT--", 0x0C, false, WithAlt, 0x8200, 0x8200},
        {"ALT-=", 0x0D, false, WithAlt, 0x8300, 0x8300},
        {"ALT- (space bar)", 0x39, false, WithAlt, 0x3920, 0x3920},
        {"Alt wins over Ctrl", 0x2D, false, WithAlt | WithCtrl, 0x2D00, 0x2D00},
        {"Ctrl wins over Shift", 0x1E, false, WithCtrl | WithShift, 0x1E01, 0x1E01},
        // Only the enhanced services give these; service 00h drops them.
        {"F11", 0x57, false, Plain, NoKeyWord, 0x8500},
        {"F12", 0x58, false, Plain, NoKeyWord, 0x8600},
        {"ALT-[", 0x1A, false, WithAlt, NoKeyWord, 0x1A00},
        {"ALT-ENTER", 0x1C, false, WithAlt, NoKeyWord, 0x1C00},
        {"ALT-TAB", 0x0F, false, WithAlt, NoKeyWord, 0xA500},
        {"CTRL-UP", 0x48, true, WithCtrl, NoKeyWord, 0x8DE0},
        {"ALT-LEFT", 0x4B, true, WithAlt, NoKeyWord, 0x9B00},
        {"keypad 5", 0x4C, false, Plain, NoKeyWord, 0x4C00},
    };
    // F1 to F10 with each modifier.
    for (int n = 0; n < 10; ++n) {
        // F1 to F10 have consecutive scan codes, 0x3B to 0x44, so F3 (n = 2) gives the word
        // 0x3D00.
        uint8_t scan = static_cast<uint8_t>(0x3B + n);
        std::string number = std::to_string(n + 1);
        cases.push_back({"F" + number, scan, false, Plain, static_cast<uint16_t>(scan << 8),
                         static_cast<uint16_t>(scan << 8)});
        // With a modifier the high byte is no longer the scan code. Shift, Ctrl and Alt have three
        // adjoining blocks of ten: 0x54 to 0x5D, 0x5E to 0x67 and 0x68 to 0x71. CTRL-F1 is
        // therefore 0x5E00.
        uint16_t shifted = static_cast<uint16_t>((0x54 + n) << 8);
        uint16_t control = static_cast<uint16_t>((0x5E + n) << 8);
        uint16_t alt = static_cast<uint16_t>((0x68 + n) << 8);
        cases.push_back({"SHIFT-F" + number, scan, false, WithShift, shifted, shifted});
        cases.push_back({"CTRL-F" + number, scan, false, WithCtrl, control, control});
        cases.push_back({"ALT-F" + number, scan, false, WithAlt, alt, alt});
    }
    // Every letter with Ctrl and with Alt, by its place on a US keyboard.
    const std::string rows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    // Scan codes run on without gaps within a row, so the first code and the position give the
    // rest: D is third in its row, 0x1E + 2 = 0x20.
    const uint8_t firstScan[3] = {0x10, 0x1E, 0x2C};
    for (int row = 0; row < 3; ++row) {
        for (size_t i = 0; i < rows[row].size(); ++i) {
            char letter = rows[row][i];
            uint8_t scan = static_cast<uint8_t>(firstScan[row] + i);
            // Ctrl makes the character the letter's place in the alphabet. Q is the 17th letter
            // with scan code 0x10, so the word is 0x1011.
            uint16_t control = static_cast<uint16_t>(scan << 8 | (letter - 'A' + 1));
            // Alt keeps the scan code and leaves the character 0, so ALT-Q is 0x1000.
            uint16_t alt = static_cast<uint16_t>(scan << 8);
            cases.push_back(
                {std::string("CTRL-") + letter, scan, false, WithCtrl, control, control});
            cases.push_back({std::string("ALT-") + letter, scan, false, WithAlt, alt, alt});
        }
    }
    // Alt with the digits of the top row: scan codes 120 to 129.
    for (int digit = 1; digit <= 10; ++digit) {
        // The 0 key stands to the right of 9, so it is handled as digit 10: scan code 11, high
        // byte 119 + 10 = 129 (0x81). The % 10 below turns its name back into "0".
        uint8_t scan = static_cast<uint8_t>(digit + 1);
        uint16_t alt = static_cast<uint16_t>((119 + digit) << 8);
        cases.push_back({"ALT-" + std::to_string(digit % 10), scan, false, WithAlt, alt, alt});
    }
    return cases;
}

TEST_F(KeyboardTest, EveryNamedKeyGivesTheBiosWord) {
    for (const KeyCase& key : NamedKeyCases()) {
        // Starts each case with an empty buffer and no locks or modifiers left from the last one.
        InitKeyboard();
        Strike(key.scan, key.extended, key.held);
        uint16_t word = 0;
        // The enhanced check has to come first. It leaves the word in place, while the compatible
        // check throws away a word that it cannot deliver.
        ASSERT_TRUE(BiosEnhancedKeyWaiting(word)) << key.name;
        EXPECT_EQ(word, key.enhanced) << key.name;
        bool waiting = BiosKeyWaiting(word);
        if (key.compatible == NoKeyWord) {
            // Service 00h must report no key and also take the word out, so the enhanced check
            // then finds nothing either.
            EXPECT_FALSE(waiting) << key.name;
            EXPECT_FALSE(BiosEnhancedKeyWaiting(word)) << key.name << " stays in the buffer";
        } else {
            ASSERT_TRUE(waiting) << key.name;
            EXPECT_EQ(word, key.compatible) << key.name;
            EXPECT_EQ(BiosReadKey(), key.compatible) << key.name;
        }
        // The low four bits are the Shift, Ctrl and Alt states; the lock bits above them are left
        // out.
        EXPECT_EQ(KeyShiftFlags & 0x0F, 0) << key.name << " leaves modifiers set";
    }
}

TEST_F(KeyboardTest, LockKeysToggleOnTheirMakeCodeOnly) {
    PressPcKey(ScanCapsLock, false);
    EXPECT_EQ(BiosShiftFlags(), ShiftCapsLock);
    // A second press without a release between counts as a repeat and must not toggle the lock
    // back.
    PressPcKey(ScanCapsLock, false); // typematic repeat while held
    ReleasePcKey(ScanCapsLock, false);
    EXPECT_EQ(BiosShiftFlags(), ShiftCapsLock);
    Strike(ScanNumLock, false, Plain);
    Strike(ScanScrollLock, false, Plain);
    EXPECT_EQ(BiosShiftFlags(), ShiftCapsLock | ShiftNumLock | ShiftScrollLock);
    // A full strike after the release does toggle again, and only the Caps Lock bit changes.
    Strike(ScanCapsLock, false, Plain);
    EXPECT_EQ(BiosShiftFlags(), ShiftNumLock | ShiftScrollLock);
    Strike(ScanInsert, true, Plain);
    // Masked, because Num Lock and Scroll Lock are still on from the steps above.
    EXPECT_EQ(BiosShiftFlags() & ShiftInsert, ShiftInsert);
    // This is the first word in the buffer, so the lock keys struck before it stored none.
    EXPECT_EQ(BiosReadKey(), 0x5200) << "Ins also stores its word";
}

TEST_F(KeyboardTest, CapsAndNumLockChangeOnlyLettersAndTheKeypad) {
    // Caps Lock and Num Lock stay on for the whole table. The keyboard is not initialised between
    // cases; reading each word back empties the buffer instead.
    SetKeyboardLocks(true, true, false);
    struct {
        uint8_t scan;
        bool extended;
        int held;
        uint16_t word;
    } cases[] = {
        {0x1E, false, Plain, 0x1E41},     // a under Caps Lock
        {0x1E, false, WithShift, 0x1E61}, // Shift turns it back
        {0x02, false, Plain, 0x0231},     // digits stay
        {0x47, false, Plain, 0x4737},     // keypad 7 under Num Lock
        {0x47, false, WithShift, 0x4700}, // Shift turns it back to Home
        {0x47, true, Plain, 0x4700},      // the grey Home does not care
        {0x4A, false, Plain, 0x4A2D},     // keypad - is the same either way
    };
    for (const auto& key : cases) {
        Strike(key.scan, key.extended, key.held);
        // The cast prints the scan code as a number; a uint8_t would come out as a character.
        EXPECT_EQ(BiosReadKey(), key.word) << std::hex << int(key.scan);
    }
}

// Each Shift key has a bit of its own, while the two Ctrl keys share ShiftCtrl. The keyboard must
// therefore remember which keys are down, and clear a shared bit only when both are up.
TEST_F(KeyboardTest, ShiftBitsFollowBothKeysOfAPair) {
    PressPcKey(ScanRightShift, false);
    EXPECT_EQ(BiosShiftFlags(), ShiftRightShift);
    PressPcKey(ScanLeftShift, false);
    EXPECT_EQ(BiosShiftFlags(), ShiftRightShift | ShiftLeftShift);
    ReleasePcKey(ScanRightShift, false);
    ReleasePcKey(ScanLeftShift, false);
    PressPcKey(ScanCtrl, false);
    // The extended flag tells the right Ctrl from the left one, which has the same scan code.
    PressPcKey(ScanCtrl, true);
    ReleasePcKey(ScanCtrl, false);
    EXPECT_EQ(BiosShiftFlags(), ShiftCtrl) << "the right Ctrl still holds the bit";
    PressPcKey(ScanAlt, true);
    EXPECT_EQ(BiosShiftFlags(), ShiftCtrl | ShiftAlt);
    // Right Ctrl and right Alt are both still down here, so this has to clear two held keys and
    // their bits.
    ReleaseAllPcKeys();
    EXPECT_EQ(BiosShiftFlags(), 0);
    EXPECT_FALSE(PcKeyHeld(ScanAlt, true));
}

TEST_F(KeyboardTest, BufferHoldsFifteenKeysInOrder) {
    for (int i = 0; i < 20; ++i) {
        // Scan codes 0x10 to 0x19 are the row from q to p, struck twice. Fifteen words fit: the
        // ten letters, then q to t again.
        Strike(static_cast<uint8_t>(0x10 + i % 10), false, Plain);
    }
    const char* expected = "qwertyuiopqwert";
    for (int i = 0; i < 15; ++i) {
        uint16_t word = 0;
        ASSERT_TRUE(BiosKeyWaiting(word));
        EXPECT_EQ(BiosReadKey() & 0xFF, expected[i]);
    }
    uint16_t word = 0;
    EXPECT_FALSE(BiosKeyWaiting(word)) << "keys past the fifteenth are dropped";
    // With the buffer read empty there is room again, so storing succeeds and the flush has a word
    // to remove.
    EXPECT_TRUE(StoreKeyWord(0x1234));
    FlushKeyBuffer();
    EXPECT_FALSE(BiosEnhancedKeyWaiting(word));
}

TEST_F(KeyboardTest, CompatibleReadSkipsEnhancedOnlyKeys) {
    Strike(0x57, false, Plain);   // F11
    Strike(0x1E, false, Plain);   // a
    Strike(0x48, true, WithCtrl); // Ctrl+Up
    uint16_t word = 0;
    // F11 is in front, so this check must drop it before it can show the a behind it.
    ASSERT_TRUE(BiosKeyWaiting(word));
    EXPECT_EQ(word, 0x1E61);
    EXPECT_EQ(BiosReadKey(), 0x1E61);
    // Now Ctrl+Up is in front with nothing behind it; the check drops it and reports no key.
    EXPECT_FALSE(BiosKeyWaiting(word));
    EXPECT_FALSE(BiosEnhancedKeyWaiting(word)) << "the dropped keys are gone";
}

// A hook is a plain function that gets nothing but the code, so what it records has to live
// outside the test.
std::vector<uint8_t> RawCodes;
void RecordRawCode(uint8_t code) {
    RawCodes.push_back(code);
}
// Does nothing; it gives the test a second hook address to tell apart from RecordRawCode.
void OtherHook(uint8_t) {}

TEST_F(KeyboardTest, RawHookSeesMakeAndBreakCodesAndKeysStillArrive) {
    RawCodes.clear();
    EXPECT_EQ(SetRawKeyHook(OtherHook), nullptr);
    EXPECT_EQ(SetRawKeyHook(RecordRawCode), OtherHook) << "the hook it replaced";
    PressPcKey(0x1E, false); // A
    PressPcKey(0x48, true);  // grey Up
    ReleasePcKey(0x48, true);
    ReleasePcKey(0x1E, false);
    // A break code is the make code with the top bit set: 0x48 becomes 0xC8 and 0x1E becomes 0x9E.
    // For a grey key 0xE0 reaches the hook as a code of its own, before both the make and the
    // break.
    std::vector<uint8_t> expected = {0x1E, 0xE0, 0x48, 0xE0, 0xC8, 0x9E};
    EXPECT_EQ(RawCodes, expected);
    // The hook only listens: both keys still went into the buffer as words.
    EXPECT_EQ(BiosReadKey(), 0x1E61);
    EXPECT_EQ(BiosReadKey(), 0x4800);
    // Takes the hook out again, since the fixture has no teardown that would do it.
    EXPECT_EQ(SetRawKeyHook(nullptr), RecordRawCode);
    PressPcKey(0x1E, false);
    EXPECT_EQ(RawCodes.size(), expected.size()) << "no codes after the hook is removed";
}

TEST_F(KeyboardTest, CtrlBreakEmptiesTheBufferAndLeavesAZeroWord) {
    // Two waiting letters give Ctrl+Break something to throw away.
    Strike(0x1E, false, Plain);
    Strike(0x1F, false, Plain);
    Strike(ScanScrollLock, true, WithCtrl); // Ctrl+Pause sends E0 46
    EXPECT_TRUE(CtrlBreakFlag);
    EXPECT_EQ(BiosShiftFlags() & ShiftScrollLock, 0) << "Break is not Scroll Lock";
    // The zero word comes first, so both letters are gone, and the check below shows that nothing
    // follows it.
    EXPECT_EQ(BiosReadKey(), 0x0000);
    uint16_t word = 0;
    EXPECT_FALSE(BiosKeyWaiting(word));
    // The flag stays set until someone clears it. Without this the last check would pass on the
    // first Break alone.
    CtrlBreakFlag = false;
    Strike(ScanScrollLock, false, WithCtrl); // the older Ctrl+Scroll Lock
    EXPECT_TRUE(CtrlBreakFlag);
}

} // namespace
