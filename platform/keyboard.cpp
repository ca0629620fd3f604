#include "platform/keyboard.h"

#include "platform/host_poll.h"

uint16_t KeyBuffer[KeyBufferSlots];
int KeyBufferHead = 0;
int KeyBufferTail = 0;
uint8_t KeyShiftFlags = 0;
bool CtrlBreakFlag = false;

static RawKeyHook InstalledRawKeyHook = nullptr;
// Held keys by make code; index + 128 for the grey keys.
static bool PcKeysDown[256];

// What the interrupt stores for one key: plain, with Shift, with Ctrl, with Alt.
struct KeyTableRow {
    uint16_t normal;  // keyboard: stored word without modifiers, or NoKeyWord
    uint16_t shifted; // keyboard: with Shift (or the keypad's digits under Num Lock)
    uint16_t control; // keyboard: with Ctrl
    uint16_t alt;     // keyboard: with Alt; low byte F0h marks a word service 00h drops
};

constexpr uint16_t N = NoKeyWord;

// Make codes 00h to 58h.
static const KeyTableRow MainKeys[0x59] = {
    {N, N, N, N},                     // 00
    {0x011B, 0x011B, 0x011B, 0x01F0}, // 01 Esc
    {0x0231, 0x0221, N, 0x7800},      // 02 1 !
    {0x0332, 0x0340, 0x0300, 0x7900}, // 03 2 @
    {0x0433, 0x0423, N, 0x7A00},      // 04 3 #
    {0x0534, 0x0524, N, 0x7B00},      // 05 4 $
    {0x0635, 0x0625, N, 0x7C00},      // 06 5 %
    {0x0736, 0x075E, 0x071E, 0x7D00}, // 07 6 ^
    {0x0837, 0x0826, N, 0x7E00},      // 08 7 &
    {0x0938, 0x092A, N, 0x7F00},      // 09 8 *
    {0x0A39, 0x0A28, N, 0x8000},      // 0A 9 (
    {0x0B30, 0x0B29, N, 0x8100},      // 0B 0 )
    {0x0C2D, 0x0C5F, 0x0C1F, 0x8200}, // 0C - _
    {0x0D3D, 0x0D2B, N, 0x8300},      // 0D = +
    {0x0E08, 0x0E08, 0x0E7F, 0x0EF0}, // 0E Backspace
    {0x0F09, 0x0F00, 0x9400, 0xA500}, // 0F Tab
    {0x1071, 0x1051, 0x1011, 0x1000}, // 10 q
    {0x1177, 0x1157, 0x1117, 0x1100}, // 11 w
    {0x1265, 0x1245, 0x1205, 0x1200}, // 12 e
    {0x1372, 0x1352, 0x1312, 0x1300}, // 13 r
    {0x1474, 0x1454, 0x1414, 0x1400}, // 14 t
    {0x1579, 0x1559, 0x1519, 0x1500}, // 15 y
    {0x1675, 0x1655, 0x1615, 0x1600}, // 16 u
    {0x1769, 0x1749, 0x1709, 0x1700}, // 17 i
    {0x186F, 0x184F, 0x180F, 0x1800}, // 18 o
    {0x1970, 0x1950, 0x1910, 0x1900}, // 19 p
    {0x1A5B, 0x1A7B, 0x1A1B, 0x1AF0}, // 1A [ {
    {0x1B5D, 0x1B7D, 0x1B1D, 0x1BF0}, // 1B ] }
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1CF0}, // 1C Enter
    {N, N, N, N},                     // 1D Ctrl
    {0x1E61, 0x1E41, 0x1E01, 0x1E00}, // 1E a
    {0x1F73, 0x1F53, 0x1F13, 0x1F00}, // 1F s
    {0x2064, 0x2044, 0x2004, 0x2000}, // 20 d
    {0x2166, 0x2146, 0x2106, 0x2100}, // 21 f
    {0x2267, 0x2247, 0x2207, 0x2200}, // 22 g
    {0x2368, 0x2348, 0x2308, 0x2300}, // 23 h
    {0x246A, 0x244A, 0x240A, 0x2400}, // 24 j
    {0x256B, 0x254B, 0x250B, 0x2500}, // 25 k
    {0x266C, 0x264C, 0x260C, 0x2600}, // 26 l
    {0x273B, 0x273A, N, 0x27F0},      // 27 ; :
    {0x2827, 0x2822, N, 0x28F0},      // 28 ' "
    {0x2960, 0x297E, N, 0x29F0},      // 29 ` ~
    {N, N, N, N},                     // 2A left Shift
    {0x2B5C, 0x2B7C, 0x2B1C, 0x2BF0}, // 2B backslash |
    {0x2C7A, 0x2C5A, 0x2C1A, 0x2C00}, // 2C z
    {0x2D78, 0x2D58, 0x2D18, 0x2D00}, // 2D x
    {0x2E63, 0x2E43, 0x2E03, 0x2E00}, // 2E c
    {0x2F76, 0x2F56, 0x2F16, 0x2F00}, // 2F v
    {0x3062, 0x3042, 0x3002, 0x3000}, // 30 b
    {0x316E, 0x314E, 0x310E, 0x3100}, // 31 n
    {0x326D, 0x324D, 0x320D, 0x3200}, // 32 m
    {0x332C, 0x333C, N, 0x33F0},      // 33 , <
    {0x342E, 0x343E, N, 0x34F0},      // 34 . >
    {0x352F, 0x353F, N, 0x35F0},      // 35 / ?
    {N, N, N, N},                     // 36 right Shift
    {0x372A, 0x372A, 0x9600, 0x37F0}, // 37 keypad *
    {N, N, N, N},                     // 38 Alt
    {0x3920, 0x3920, 0x3920, 0x3920}, // 39 space
    {N, N, N, N},                     // 3A Caps Lock
    {0x3B00, 0x5400, 0x5E00, 0x6800}, // 3B F1
    {0x3C00, 0x5500, 0x5F00, 0x6900}, // 3C F2
    {0x3D00, 0x5600, 0x6000, 0x6A00}, // 3D F3
    {0x3E00, 0x5700, 0x6100, 0x6B00}, // 3E F4
    {0x3F00, 0x5800, 0x6200, 0x6C00}, // 3F F5
    {0x4000, 0x5900, 0x6300, 0x6D00}, // 40 F6
    {0x4100, 0x5A00, 0x6400, 0x6E00}, // 41 F7
    {0x4200, 0x5B00, 0x6500, 0x6F00}, // 42 F8
    {0x4300, 0x5C00, 0x6600, 0x7000}, // 43 F9
    {0x4400, 0x5D00, 0x6700, 0x7100}, // 44 F10
    {N, N, N, N},                     // 45 Num Lock
    {N, N, N, N},                     // 46 Scroll Lock
    {0x4700, 0x4737, 0x7700, N},      // 47 keypad 7 Home
    {0x4800, 0x4838, 0x8D00, N},      // 48 keypad 8 Up
    {0x4900, 0x4939, 0x8400, N},      // 49 keypad 9 PgUp
    {0x4A2D, 0x4A2D, 0x8E00, 0x4AF0}, // 4A keypad -
    {0x4B00, 0x4B34, 0x7300, N},      // 4B keypad 4 Left
    {0x4CF0, 0x4C35, 0x8F00, N},      // 4C keypad 5
    {0x4D00, 0x4D36, 0x7400, N},      // 4D keypad 6 Right
    {0x4E2B, 0x4E2B, 0x9000, 0x4EF0}, // 4E keypad +
    {0x4F00, 0x4F31, 0x7500, N},      // 4F keypad 1 End
    {0x5000, 0x5032, 0x9100, N},      // 50 keypad 2 Down
    {0x5100, 0x5133, 0x7600, N},      // 51 keypad 3 PgDn
    {0x5200, 0x5230, 0x9200, N},      // 52 keypad 0 Ins
    {0x5300, 0x532E, 0x9300, N},      // 53 keypad . Del
    {N, N, N, N},                     // 54 SysRq
    {N, N, N, N},                     // 55
    {N, N, N, N},                     // 56 the 102nd key, absent on US keyboards
    {0x8500, 0x8700, 0x8900, 0x8B00}, // 57 F11
    {0x8600, 0x8800, 0x8A00, 0x8C00}, // 58 F12
};

// The grey keys (E0 prefix) that store a word.
struct GreyKeyRow {
    uint8_t scan;    // keyboard: make code after the E0 prefix
    KeyTableRow row; // keyboard: its words; Shift does not change them
};

static const GreyKeyRow GreyKeys[] = {
    {0x1C, {0xE00D, 0xE00D, 0xE00A, 0xA600}}, // keypad Enter
    {0x35, {0xE02F, 0xE02F, 0x9500, 0xA400}}, // keypad /
    {0x47, {0x47E0, 0x47E0, 0x77E0, 0x9700}}, // Home
    {0x48, {0x48E0, 0x48E0, 0x8DE0, 0x9800}}, // Up
    {0x49, {0x49E0, 0x49E0, 0x84E0, 0x9900}}, // PgUp
    {0x4B, {0x4BE0, 0x4BE0, 0x73E0, 0x9B00}}, // Left
    {0x4D, {0x4DE0, 0x4DE0, 0x74E0, 0x9D00}}, // Right
    {0x4F, {0x4FE0, 0x4FE0, 0x75E0, 0x9F00}}, // End
    {0x50, {0x50E0, 0x50E0, 0x91E0, 0xA000}}, // Down
    {0x51, {0x51E0, 0x51E0, 0x76E0, 0xA100}}, // PgDn
    {0x52, {0x52E0, 0x52E0, 0x92E0, 0xA200}}, // Insert
    {0x53, {0x53E0, 0x53E0, 0x93E0, 0xA300}}, // Delete
};

static int HeldIndex(uint8_t scan, bool extended) {
    return (scan & 0x7F) + (extended ? 128 : 0);
}

static bool IsLetterScan(uint8_t scan) {
    return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) ||
           (scan >= 0x2C && scan <= 0x32);
}

static bool IsKeypadScan(uint8_t scan) {
    return scan >= 0x47 && scan <= 0x53;
}

static const KeyTableRow* FindRow(uint8_t scan, bool extended) {
    if (!extended) {
        if (scan < sizeof(MainKeys) / sizeof(MainKeys[0])) {
            return &MainKeys[scan];
        }
        return nullptr;
    }
    for (const GreyKeyRow& grey : GreyKeys) {
        if (grey.scan == scan) {
            return &grey.row;
        }
    }
    return nullptr;
}

void InitKeyboard() {
    for (uint16_t& word : KeyBuffer) {
        word = 0;
    }
    KeyBufferHead = 0;
    KeyBufferTail = 0;
    KeyShiftFlags = 0;
    CtrlBreakFlag = false;
    InstalledRawKeyHook = nullptr;
    for (bool& down : PcKeysDown) {
        down = false;
    }
}

uint16_t PcKeyWord(uint8_t scan, bool extended, uint8_t shiftFlags) {
    const KeyTableRow* row = FindRow(scan, extended);
    if (row == nullptr) {
        return NoKeyWord;
    }
    // The interrupt looks at Alt first, then Ctrl, then Shift.
    if (shiftFlags & ShiftAlt) {
        return row->alt;
    }
    if (shiftFlags & ShiftCtrl) {
        return row->control;
    }
    bool shift = (shiftFlags & (ShiftLeftShift | ShiftRightShift)) != 0;
    if (!extended && IsLetterScan(scan) && (shiftFlags & ShiftCapsLock)) {
        shift = !shift;
    }
    if (!extended && IsKeypadScan(scan) && scan != 0x4A && scan != 0x4E &&
        (shiftFlags & ShiftNumLock)) {
        shift = !shift;
    }
    return shift ? row->shifted : row->normal;
}

bool CompatibleKeyWord(uint16_t stored, uint16_t& word) {
    uint8_t scan = stored >> 8;
    uint8_t ascii = stored & 0xFF;
    if (ascii == 0xF0 && scan != 0) {
        return false;
    }
    if (scan == 0xE0) {
        // The keypad's Enter and / pass as the main keys.
        scan = (ascii == 0x0D || ascii == 0x0A) ? 0x1C : 0x35;
        word = static_cast<uint16_t>(scan << 8 | ascii);
        return true;
    }
    if (scan > 0x84) {
        return false;
    }
    if (ascii == 0xE0 && scan != 0) {
        ascii = 0;
    }
    word = static_cast<uint16_t>(scan << 8 | ascii);
    return true;
}

uint16_t EnhancedKeyWord(uint16_t stored) {
    if ((stored & 0xFF) == 0xF0 && (stored >> 8) != 0) {
        return stored & 0xFF00;
    }
    return stored;
}

static bool KeyBufferEmpty() {
    return KeyBufferHead == KeyBufferTail;
}

static void DropFirstKeyWord() {
    KeyBufferHead = (KeyBufferHead + 1) % KeyBufferSlots;
}

bool StoreKeyWord(uint16_t word) {
    int next = (KeyBufferTail + 1) % KeyBufferSlots;
    if (next == KeyBufferHead) {
        return false;
    }
    KeyBuffer[KeyBufferTail] = word;
    KeyBufferTail = next;
    return true;
}

void FlushKeyBuffer() {
    KeyBufferHead = KeyBufferTail;
}

// The compatible services skip, and throw away, what only the enhanced ones give.
static bool NextCompatibleWord(uint16_t& word) {
    while (!KeyBufferEmpty()) {
        if (CompatibleKeyWord(KeyBuffer[KeyBufferHead], word)) {
            return true;
        }
        DropFirstKeyWord();
    }
    return false;
}

bool BiosKeyWaiting(uint16_t& word) {
    PollHost();
    return NextCompatibleWord(word);
}

uint16_t BiosReadKey() {
    uint16_t word = 0;
    while (!BiosKeyWaiting(word)) {
    }
    DropFirstKeyWord();
    return word;
}

bool BiosEnhancedKeyWaiting(uint16_t& word) {
    PollHost();
    if (KeyBufferEmpty()) {
        return false;
    }
    word = EnhancedKeyWord(KeyBuffer[KeyBufferHead]);
    return true;
}

uint16_t BiosReadEnhancedKey() {
    uint16_t word = 0;
    while (!BiosEnhancedKeyWaiting(word)) {
    }
    DropFirstKeyWord();
    return word;
}

uint8_t BiosShiftFlags() {
    PollHost();
    return KeyShiftFlags;
}

static void SendRawCode(uint8_t code) {
    if (InstalledRawKeyHook != nullptr) {
        InstalledRawKeyHook(code);
    }
}

// Either Ctrl, either Alt: the byte has one bit for the pair.
static void UpdateModifierBits() {
    uint8_t flags = KeyShiftFlags & ~(ShiftLeftShift | ShiftRightShift | ShiftCtrl | ShiftAlt);
    if (PcKeysDown[HeldIndex(ScanLeftShift, false)]) {
        flags |= ShiftLeftShift;
    }
    if (PcKeysDown[HeldIndex(ScanRightShift, false)]) {
        flags |= ShiftRightShift;
    }
    if (PcKeysDown[HeldIndex(ScanCtrl, false)] || PcKeysDown[HeldIndex(ScanCtrl, true)]) {
        flags |= ShiftCtrl;
    }
    if (PcKeysDown[HeldIndex(ScanAlt, false)] || PcKeysDown[HeldIndex(ScanAlt, true)]) {
        flags |= ShiftAlt;
    }
    KeyShiftFlags = flags;
}

static bool IsModifierKey(uint8_t scan, bool extended) {
    if (scan == ScanCtrl || scan == ScanAlt) {
        return true;
    }
    return !extended && (scan == ScanLeftShift || scan == ScanRightShift);
}

// The BIOS empties the buffer, stores the word 0000h and raises the flag.
static void CtrlBreak() {
    FlushKeyBuffer();
    StoreKeyWord(0x0000);
    CtrlBreakFlag = true;
}

// Ins toggles the insert state where it acts as Ins: the grey key, or the
// keypad's 0 while it is not a digit.
static bool ActsAsInsert(bool extended, uint8_t flags) {
    if (flags & ShiftAlt) {
        return false;
    }
    if (extended) {
        return true;
    }
    bool shift = (flags & (ShiftLeftShift | ShiftRightShift)) != 0;
    bool digit = ((flags & ShiftNumLock) != 0) != shift;
    return !digit || (flags & ShiftCtrl);
}

void PressPcKey(uint8_t scan, bool extended) {
    scan &= 0x7F;
    if (extended) {
        SendRawCode(ScanExtendedPrefix);
    }
    SendRawCode(scan);
    int held = HeldIndex(scan, extended);
    bool repeat = PcKeysDown[held];
    PcKeysDown[held] = true;

    if (IsModifierKey(scan, extended)) {
        UpdateModifierBits();
        return;
    }
    if (!extended && (scan == ScanCapsLock || scan == ScanNumLock)) {
        if (!repeat) {
            KeyShiftFlags ^= scan == ScanCapsLock ? ShiftCapsLock : ShiftNumLock;
        }
        return;
    }
    if (scan == ScanScrollLock) {
        if (KeyShiftFlags & ShiftCtrl) {
            CtrlBreak();
        } else if (!extended && !repeat) {
            KeyShiftFlags ^= ShiftScrollLock;
        }
        return;
    }
    if (scan == ScanInsert && !repeat && ActsAsInsert(extended, KeyShiftFlags)) {
        KeyShiftFlags ^= ShiftInsert;
    }
    uint16_t word = PcKeyWord(scan, extended, KeyShiftFlags);
    if (word != NoKeyWord) {
        StoreKeyWord(word);
    }
}

void ReleasePcKey(uint8_t scan, bool extended) {
    scan &= 0x7F;
    if (extended) {
        SendRawCode(ScanExtendedPrefix);
    }
    SendRawCode(scan | ScanBreakBit);
    PcKeysDown[HeldIndex(scan, extended)] = false;
    if (IsModifierKey(scan, extended)) {
        UpdateModifierBits();
    }
}

void ReleaseAllPcKeys() {
    for (int index = 0; index < 256; ++index) {
        if (PcKeysDown[index]) {
            ReleasePcKey(static_cast<uint8_t>(index & 0x7F), index >= 128);
        }
    }
}

bool PcKeyHeld(uint8_t scan, bool extended) {
    return PcKeysDown[HeldIndex(scan, extended)];
}

void SetKeyboardLocks(bool capsLock, bool numLock, bool scrollLock) {
    uint8_t flags = KeyShiftFlags & ~(ShiftCapsLock | ShiftNumLock | ShiftScrollLock);
    if (capsLock) {
        flags |= ShiftCapsLock;
    }
    if (numLock) {
        flags |= ShiftNumLock;
    }
    if (scrollLock) {
        flags |= ShiftScrollLock;
    }
    KeyShiftFlags = flags;
}

RawKeyHook SetRawKeyHook(RawKeyHook hook) {
    RawKeyHook previous = InstalledRawKeyHook;
    InstalledRawKeyHook = hook;
    return previous;
}
