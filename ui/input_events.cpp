/*
 * Polls mouse, keyboard and shift keys and turns their changes into one named event per NextEvent
 * call, a pushed-back event coming first. A key arrives as one word that ReadBiosKey splits into
 * ASCII and scan code, from which KeyName makes a name. KeyWaiting, ReadKeyChar and WaitKeyName
 * share the half-read scan code, so an extended key begun by one reader is finished by another.
 * Waiting loops go through CallIdleHook or straight to SleepUntilInput. InitEventUnit must run
 * before the first NextEvent, because it takes the shift state that later changes are measured
 * against.
 */
#include "ui/input_events.h"

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "ui/mouse_unit.h"

InputEvent PushedEvent;
bool IdleCallsEnabled = true;
uint8_t LastShiftFlags = 0;
IdleRoutine IdleHook = IdleNoOp;
bool IdleHookEnabled = true;

const char* const ButtonEventNames[4] = {"MNone", "MLeft", "MRight", "MBoth"};
// The blanks keep the index in step with scan codes that carry no letter: A sits at 14 for scan
// code 30, Z at 28 for 44, and M at 34 for 50, the last one ExtendedKeyName looks up here.
const char* const AltLetterKeys = "QWERTYUIOP    ASDFGHJKL     ZXCVBNM";
const char* const AltDigitKeys = "1234567890-=";

// The scan code of an extended key whose NUL ReadKeyChar has given already; 0 when none.
static uint8_t HalfReadScanCode = 0;

void InitIdleUnit() {
    ResetIdleHook();
    IdleHookEnabled = true;
}

void InitEventUnit() {
    IdleCallsEnabled = true;
    PushedEvent.clear();
    HalfReadScanCode = 0;
    // A shift key already held at this moment becomes the baseline and is not reported as
    // "KeyFlags".
    LastShiftFlags = ShiftFlags();
}

bool KeyWaiting() {
    uint16_t word = 0;
    return HalfReadScanCode != 0 || BiosKeyWaiting(word);
}

uint8_t ReadKeyChar() {
    if (HalfReadScanCode != 0) {
        uint8_t scan = HalfReadScanCode;
        HalfReadScanCode = 0;
        return scan;
    }
    uint8_t ascii = 0;
    uint8_t scan = 0;
    ReadBiosKey(ascii, scan);
    if (ascii == 0) {
        // A scan code of 0 would read as "nothing half read"; no key gives it.
        HalfReadScanCode = scan;
    }
    return ascii;
}

// The machine's input state that NextEvent watches.
struct WatchedInput {
    int16_t buttons; // left and right button bits only: other bits are never events
    uint16_t x, y;   // mouse position, pixels or cells
    uint8_t flags;   // shift-flag byte
};

static WatchedInput ReadWatchedInput() {
    WatchedInput input = {};
    input.buttons = int16_t(MouseButtonsAt(input.x, input.y) & 3);
    input.flags = ShiftFlags();
    return input;
}

InputEvent NextEvent() {
    WatchedInput start = ReadWatchedInput();
    // Both snapshots start equal, so the first test can only be ended by a pushed event, a key or
    // the flags. The flags are compared with LastShiftFlags, not with start, so a shift change
    // between two calls is still reported.
    WatchedInput now = start;
    while (PushedEvent.empty() && now.x == start.x && now.y == start.y &&
           now.buttons == start.buttons && !KeyWaiting() && now.flags == LastShiftFlags) {
        if (IdleCallsEnabled) {
            CallIdleHook();
        } else {
            SleepUntilInput();
        }
        now = ReadWatchedInput();
    }
    if (!PushedEvent.empty()) {
        InputEvent event = PushedEvent;
        PushedEvent.clear();
        return event;
    }
    if (KeyWaiting()) {
        return WaitKeyName();
    }
    // The mask in ReadWatchedInput keeps this index within 0-3. The name tells the new state, not
    // the change: letting go of the right button while both are held goes from 3 to 1 and gives
    // "MLeft".
    if (now.buttons != start.buttons) {
        // A shift change at the same moment stays for the next call.
        return ButtonEventNames[now.buttons];
    }
    if (now.flags != LastShiftFlags) {
        // Moving the baseline on makes one change give one "KeyFlags".
        LastShiftFlags = now.flags;
        return "KeyFlags";
    }
    return "MMove";
}

void PushBackEvent(const InputEvent& event) {
    PushedEvent = event;
}

bool IsMouseEvent(const InputEvent& event) {
    return event == "MLeft" || event == "MRight" || event == "MBoth" || event == "MNone" ||
           event == "MMove";
}

InputEvent WaitKeyName() {
    while (!KeyWaiting()) {
        CallIdleHook();
    }
    if (HalfReadScanCode != 0) {
        // The run time holds the second half of an extended key: that key is the one waiting.
        return KeyName(0, ReadKeyChar());
    }
    uint8_t ascii = 0;
    uint8_t scan = 0;
    // Both halves are needed at once, which ReadKeyChar cannot give: code 8 is Backspace with scan
    // code 14 but Ctrl-H with another.
    ReadBiosKey(ascii, scan);
    return KeyName(ascii, scan);
}

void WaitButtonsReleased() {
    // Each MouseButtons polls the backend, which sleeps a little when nothing changed.
    while (MouseButtons() != 0) {
        CallIdleHook();
    }
}

// The names of the extended keys that are neither function keys nor Alt combinations.
static std::string NamedExtendedKey(uint8_t scan) {
    switch (scan) {
    case 15:
        return "SHIFT-TAB";
    case 71:
        return "HOME";
    case 72:
        return "UP";
    case 73:
        return "PAGEUP";
    case 75:
        return "LEFT";
    case 77:
        return "RIGHT";
    case 79:
        return "END";
    case 80:
        return "DOWN";
    case 81:
        return "PAGEDOWN";
    case 82:
        return "INSERT";
    case 83:
        return "DELETE";
    case 115:
        return "CTRL-LEFT";
    case 116:
        return "CTRL-RIGHT";
    case 117:
        return "CTRL-END";
    case 118:
        return "CTRL-PAGEDOWN";
    case 119:
        return "CTRL-HOME";
    case 132:
        return "CTRL-PAGEUP";
    default:
        return "";
    }
}

static std::string ExtendedKeyName(uint8_t scan) {
    // Each block of ten subtracts one less than its first scan code: 59 gives "F1", 68 "F10", 84
    // "SHIFT-F1".
    if (scan >= 59 && scan <= 68) {
        return "F" + std::to_string(scan - 58);
    }
    if (scan >= 84 && scan <= 93) {
        return "SHIFT-F" + std::to_string(scan - 83);
    }
    if (scan >= 94 && scan <= 103) {
        return "CTRL-F" + std::to_string(scan - 93);
    }
    if (scan >= 104 && scan <= 113) {
        return "ALT-F" + std::to_string(scan - 103);
    }
    if (scan >= 16 && scan <= 50) {
        return std::string("ALT-") + AltLetterKeys[scan - 16];
    }
    if (scan >= 120 && scan <= 131) {
        return std::string("ALT-") + AltDigitKeys[scan - 120];
    }
    return NamedExtendedKey(scan);
}

// Later steps overrule earlier ones. Code 8 first becomes "CTRL-H" (8 + 64 is 'H'), then
// "BACKSPACE" if the scan code is 14.
std::string KeyName(uint8_t ascii, uint8_t scan) {
    if (ascii == 0) {
        return ExtendedKeyName(scan);
    }
    std::string name(1, char(ascii));
    if (ascii >= 1 && ascii <= 26) {
        name = std::string("CTRL-") + char(ascii + 64);
    }
    if (ascii == 8 && scan == 14) {
        name = "BACKSPACE";
    } else if (ascii == 9 && scan == 15) {
        name = "TAB";
    } else if (ascii == 10 && scan == 28) {
        name = "CTRL-ENTER";
    } else if (ascii == 13 && scan == 28) {
        name = "ENTER";
    } else if (ascii == 27) {
        name = "ESC";
    } else if (ascii == 127) {
        name = "CTRL-BACKSPACE";
    }
    // Only the scan code tells the keypad's signs from the same characters elsewhere on the
    // keyboard, so this test comes last and replaces the plain character.
    if (scan == 55) {
        name = "NUM*";
    } else if (scan == 74) {
        name = "NUM-";
    } else if (scan == 78) {
        name = "NUM+";
    }
    return name;
}

void ReadBiosKey(uint8_t& ascii, uint8_t& scan) {
    uint16_t word = BiosReadKey();
    // The low byte is the ASCII code, the high byte the scan code: 0x1C0D gives 13 and 28, which
    // KeyName calls "ENTER".
    ascii = uint8_t(word & 0xFF);
    scan = uint8_t(word >> 8);
}

bool EnhancedKeyAvailable(uint8_t& ascii, uint8_t& scan) {
    uint16_t word = 0;
    bool waiting = BiosEnhancedKeyWaiting(word);
    ascii = uint8_t(word & 0xFF);
    scan = uint8_t(word >> 8);
    return waiting;
}

std::string WaitKeyChar() {
    // ReadKeyChar waits itself, polling the backend (which sleeps when nothing changed).
    uint8_t character = ReadKeyChar();
    // The second read returns the stored scan code without waiting. The caller cannot tell the two
    // kinds apart: Up gives character 72, the same as 'H'.
    if (character == 0) {
        character = ReadKeyChar();
    }
    return std::string(1, char(character));
}

void FlushKeyboard() {
    // An extended key takes two rounds, since the first read leaves its scan code behind and
    // KeyWaiting stays true.
    while (KeyWaiting()) {
        ReadKeyChar();
    }
}

uint8_t ShiftFlags() {
    return BiosShiftFlags();
}

uint8_t ShiftPressed() {
    return ShiftFlags() & 3;
}

uint8_t CtrlPressed() {
    return ShiftFlags() & 4;
}

uint8_t AltPressed() {
    return ShiftFlags() & 8;
}

void SetIdleHook(IdleRoutine routine) {
    IdleHook = routine == nullptr ? IdleNoOp : routine;
}

void ResetIdleHook() {
    IdleHook = IdleNoOp;
}

void CallIdleHook() {
    if (IdleHookEnabled && IdleHook != IdleNoOp) {
        IdleHook();
    } else {
        SleepUntilInput();
    }
}

// ClockTimeOfDayReads when the last sleep ended.
static uint32_t TimeOfDayReadsAtSleep = 0;

void SleepUntilInput() {
    uint32_t limit = IdleSleepLimitMs;
    if (ClockTimeOfDayReads != TimeOfDayReadsAtSleep) {
        limit = ClockMsToNextHundredth();
    }
    WaitForHostInput(limit);
    // Taken after the sleep, so only clock reads made between this sleep and the next can shorten
    // the next one.
    TimeOfDayReadsAtSleep = ClockTimeOfDayReads;
}

// Its address also marks "no hook": CallIdleHook compares against it and sleeps instead of calling
// it.
void IdleNoOp() {}
