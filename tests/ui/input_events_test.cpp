/*
 * Tests how raw keyboard, mouse and shift state become the event names that NextEvent returns, and
 * how the idle hook runs while it waits. Input is scripted: keys, buttons and moves are fed to a
 * simulated machine, either before a call or from IdleSteps, where PlayIdleSteps runs the step
 * whose index is the current IdleCalls. A step thus acts in the middle of a wait, and IdleCalls
 * tells how many rounds the wait took. This state is global, so the fixture restarts the machine
 * before each test, and a test that waits must script an input that ends the wait.
 */
#include "ui/input_events.h"

#include "input_test_machine.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "ui/mouse_unit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class InputEventsTest : public ::testing::Test {
  protected:
    // Tests count IdleCalls from zero and expect PlayIdleSteps to be the installed hook, so the
    // machine has to be restarted first. Graphics mode is the default here; the test of text cells
    // switches the mode and resets the mouse again.
    void SetUp() override {
        StartInputTestMachine();
        BiosSetVideoMode(VideoModeGraphics);
        ResetMouse();
    }
};

// KeyName works on the pair of ASCII and scan code. With ASCII 0 the scan code alone picks the
// name: F1 to F10 are 59 to 68, so 68 gives "F10". Codes 26, 29, 39 and 43, at the ends of the
// gaps between the letter rows, give "ALT- ", while codes without an entry give an empty name.
// With a nonzero ASCII code the scan code separates keys sharing a character: 8 with 14 is
// "BACKSPACE", 8 with 35 is "CTRL-H". Other characters name themselves, so a keypad 8 is plain
// "8".
TEST_F(InputEventsTest, KeyNamesFollowTheTable) {
    struct Case {
        uint8_t ascii, scan;
        std::string name;
    } cases[] = {
        {0, 59, "F1"},
        {0, 68, "F10"},
        {0, 84, "SHIFT-F1"},
        {0, 93, "SHIFT-F10"},
        {0, 94, "CTRL-F1"},
        {0, 103, "CTRL-F10"},
        {0, 104, "ALT-F1"},
        {0, 113, "ALT-F10"},
        {0, 16, "ALT-Q"},
        {0, 25, "ALT-P"},
        {0, 26, "ALT- "},
        {0, 29, "ALT- "},
        {0, 30, "ALT-A"},
        {0, 38, "ALT-L"},
        {0, 39, "ALT- "},
        {0, 43, "ALT- "},
        {0, 44, "ALT-Z"},
        {0, 50, "ALT-M"},
        {0, 51, ""},
        {0, 120, "ALT-1"},
        {0, 129, "ALT-0"},
        {0, 130, "ALT--"},
        {0, 131, "ALT-="},
        {0, 15, "SHIFT-TAB"},
        {0, 71, "HOME"},
        {0, 72, "UP"},
        {0, 73, "PAGEUP"},
        {0, 75, "LEFT"},
        {0, 77, "RIGHT"},
        {0, 79, "END"},
        {0, 80, "DOWN"},
        {0, 81, "PAGEDOWN"},
        {0, 82, "INSERT"},
        {0, 83, "DELETE"},
        {0, 115, "CTRL-LEFT"},
        {0, 116, "CTRL-RIGHT"},
        {0, 117, "CTRL-END"},
        {0, 118, "CTRL-PAGEDOWN"},
        {0, 119, "CTRL-HOME"},
        {0, 132, "CTRL-PAGEUP"},
        {0, 133, ""},
        {0, 134, ""},
        {0, 0, ""},
        {0, 76, ""},
        {0, 114, ""},
        {8, 14, "BACKSPACE"},
        {8, 35, "CTRL-H"},
        {9, 15, "TAB"},
        {9, 23, "CTRL-I"},
        {10, 28, "CTRL-ENTER"},
        {10, 36, "CTRL-J"},
        {13, 28, "ENTER"},
        {13, 50, "CTRL-M"},
        {27, 1, "ESC"},
        {27, 26, "ESC"},
        {127, 14, "CTRL-BACKSPACE"},
        {1, 30, "CTRL-A"},
        {26, 44, "CTRL-Z"},
        {42, 55, "NUM*"},
        {45, 74, "NUM-"},
        {43, 78, "NUM+"},
        {45, 12, "-"},
        {43, 13, "+"},
        {'a', 30, "a"},
        {'Q', 16, "Q"},
        {' ', 57, " "},
        {'8', 72, "8"},
        {0xE0, 0, "\xE0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyName(c.ascii, c.scan), c.name) << int(c.ascii) << "," << int(c.scan);
    }
}

// Goes the whole way from a struck key to its name, so the codes here are the keyboard's own and
// not those KeyName receives. 0x3B is 59, yet with Shift it must arrive as 84 to be named
// "SHIFT-F1"; 0x0B with Alt must arrive as 129 to be "ALT-0".
TEST_F(InputEventsTest, KeysArriveByName) {
    struct Case {
        uint8_t scan;
        bool extended, shift, ctrl, alt;
        std::string name;
    } cases[] = {
        {0x0E, false, false, false, false, "BACKSPACE"},
        {0x23, false, false, true, false, "CTRL-H"},
        {0x0F, false, false, false, false, "TAB"},
        {0x17, false, false, true, false, "CTRL-I"},
        {0x1C, false, false, false, false, "ENTER"},
        {0x32, false, false, true, false, "CTRL-M"},
        {0x1C, false, false, true, false, "CTRL-ENTER"},
        {0x1C, true, false, false, false, "ENTER"}, // the keypad's Enter
        {0x0E, false, false, true, false, "CTRL-BACKSPACE"},
        {0x37, false, false, false, false, "NUM*"},
        {0x4A, false, false, false, false, "NUM-"},
        {0x4E, false, false, false, false, "NUM+"},
        {0x0C, false, false, false, false, "-"},
        {0x10, false, false, false, true, "ALT-Q"},
        {0x0B, false, false, false, true, "ALT-0"},
        {0x0D, false, false, false, true, "ALT-="},
        {0x3B, false, false, false, false, "F1"},
        {0x3B, false, true, false, false, "SHIFT-F1"},
        {0x4B, true, false, true, false, "CTRL-LEFT"},
        {0x49, true, false, true, false, "CTRL-PAGEUP"},
        {0x0F, false, true, false, false, "SHIFT-TAB"},
        {0x01, false, false, false, false, "ESC"},
        {0x1E, false, true, false, false, "A"},
    };
    for (const Case& c : cases) {
        StrikeKey(c.scan, c.extended, c.shift, c.ctrl, c.alt);
        EXPECT_EQ(NextEvent(), c.name) << int(c.scan);
        EXPECT_FALSE(KeyWaiting()) << c.name << " is taken";
    }
}

// The digit appears only when exactly one of Num Lock and Shift is on and the key is not the
// extended (grey) one. Num Lock with Shift cancels out to "UP", and the grey arrow stays "UP"
// whatever the locks say.
TEST_F(InputEventsTest, KeypadKeysFollowNumLockAndShift) {
    struct Case {
        bool numLock, shift, extended;
        std::string name;
    } cases[] = {
        {false, false, false, "UP"}, {true, false, false, "8"}, {true, true, false, "UP"},
        {false, true, false, "8"},   {true, false, true, "UP"}, {true, true, true, "UP"},
    };
    for (const Case& c : cases) {
        SetKeyboardLocks(false, c.numLock, false);
        StrikeKey(0x48, c.extended, c.shift);
        EXPECT_EQ(WaitKeyName(), c.name)
            << "num lock " << c.numLock << " shift " << c.shift << " grey " << c.extended;
    }
}

TEST_F(InputEventsTest, TheEnhancedOnlyKeysGiveNoNameButAreSeenByTheEnhancedTest) {
    StrikeKey(0x57); // F11
    // Starts at 1 so that the expected 0 shows the call really wrote it.
    uint8_t ascii = 1;
    uint8_t scan = 0;
    // This look leaves the key in place, so it has to come before KeyWaiting, which discards it.
    // The scan code 0x85 is 133, one of the codes KeyName has no name for.
    EXPECT_TRUE(EnhancedKeyAvailable(ascii, scan));
    EXPECT_EQ(ascii, 0);
    EXPECT_EQ(scan, 0x85);
    EXPECT_EQ(KeyName(ascii, scan), "");
    EXPECT_FALSE(KeyWaiting()) << "the BIOS read drops it";
    EXPECT_FALSE(EnhancedKeyAvailable(ascii, scan));
}

// When several inputs arrive in one idle call, the order is pushed event, key, mouse button, shift
// change, mouse move. The second call shows what survives: a waiting key and an unreported shift
// change are kept, but mouse state is compared with that at the start of each call, so a button or
// move that lost is never reported.
TEST_F(InputEventsTest, OrderOfPreference) {
    struct Case {
        bool push, key, button, ctrl, move;
        std::string first;
        std::string second; // what an immediate second call gives; "" when it must wait
    } cases[] = {
        {true, true, true, true, true, "PUSHED", "a"},
        {false, true, true, true, true, "a", "KeyFlags"}, // the button was held at the call
        {false, false, true, true, true, "MLeft", "KeyFlags"},
        {false, false, false, true, true, "KeyFlags", ""},
        {false, false, false, false, true, "MMove", ""},
        {false, false, true, false, false, "MLeft", ""},
    };
    for (const Case& c : cases) {
        // Each case needs a full restart, since IdleCalls must be back at zero for its step to be
        // the first one played.
        StartInputTestMachine();
        BiosSetVideoMode(VideoModeGraphics);
        ResetMouse();
        IdleSteps = {[&c] {
            if (c.push) {
                PushBackEvent("PUSHED");
            }
            if (c.key) {
                StrikeKey(0x1E);
            }
            if (c.button) {
                SetMouseDriverButtons(1);
            }
            if (c.ctrl) {
                PressPcKey(ScanCtrl, false);
            }
            if (c.move) {
                MoveMouseDriverTo(100, 100);
            }
        }};
        EXPECT_EQ(NextEvent(), c.first) << c.first;
        EXPECT_EQ(IdleCalls, 1) << c.first;
        if (c.second.empty()) {
            // This becomes step 1, played by the second idle call. Ctrl is released before the key
            // is struck, so the key arrives as "b" and not as a Ctrl combination.
            IdleSteps.push_back([] {
                ReleasePcKey(ScanCtrl, false);
                StrikeKey(0x30); // b: a key wins over the shift change
            });
            EXPECT_EQ(NextEvent(), "b") << "after " << c.first << " nothing was left to report";
        } else {
            EXPECT_EQ(NextEvent(), c.second) << "after " << c.first;
        }
    }
}

TEST_F(InputEventsTest, WhatHappenedBeforeTheCallIsNotReported) {
    // Both changes precede the call, so they become the state it compares against and raise
    // neither "MMove" nor "MRight".
    MoveMouseDriverTo(10, 10);
    SetMouseDriverButtons(2);
    // Only the key struck at the fifth idle call ends the wait.
    IdleSteps = {nullptr, nullptr, nullptr, nullptr, [] { StrikeKey(0x3C); }};
    EXPECT_EQ(NextEvent(), "F2");
    EXPECT_EQ(IdleCalls, 5);

    // The button going up is a change from the call's start.
    IdleSteps.push_back([] { SetMouseDriverButtons(0); });
    EXPECT_EQ(NextEvent(), "MNone");

    // A shift change is measured against the last "KeyFlags": it is reported
    // even when it came before the call.
    PressPcKey(ScanCtrl, false);
    int calls = IdleCalls;
    EXPECT_EQ(NextEvent(), "KeyFlags");
    EXPECT_EQ(IdleCalls, calls) << "no wait";
    EXPECT_EQ(LastShiftFlags, ShiftCtrl);
    ReleasePcKey(ScanCtrl, false);
    EXPECT_EQ(NextEvent(), "KeyFlags");
    EXPECT_EQ(LastShiftFlags, 0);

    // Caps Lock toggled changes the byte too.
    StrikeKey(ScanCapsLock);
    EXPECT_EQ(NextEvent(), "KeyFlags");
    EXPECT_EQ(LastShiftFlags, ShiftCapsLock);
}

// Cells are 8 units wide and counted from 1: 16 / 8 + 1 and 23 / 8 + 1 both give 3, so the first
// move stays in its cell. 24 / 8 + 1 gives 4, which ends the wait.
TEST_F(InputEventsTest, TextModeMovesCountInCells) {
    BiosSetVideoMode(VideoModeText);
    ResetMouse();
    MoveMouseDriverTo(16, 16); // cell (3, 3)
    IdleSteps = {[] { MoveMouseDriverTo(23, 23); }, nullptr, [] { MoveMouseDriverTo(24, 16); }};
    EXPECT_EQ(NextEvent(), "MMove");
    EXPECT_EQ(IdleCalls, 3) << "a move within the cell is no event";
}

// There is one slot for a pushed event, and an empty string marks it as free. IsMouseEvent matches
// whole names with their case, so "M" and "mleft" fail.
TEST_F(InputEventsTest, PushedEvents) {
    PushBackEvent("F5");
    PushBackEvent("ESC");
    EXPECT_EQ(NextEvent(), "ESC") << "the second push replaces the first";
    EXPECT_TRUE(PushedEvent.empty());
    EXPECT_EQ(IdleCalls, 0);

    struct Case {
        std::string event;
        bool mouse;
    } cases[] = {{"MLeft", true}, {"MRight", true},    {"MBoth", true},  {"MNone", true},
                 {"MMove", true}, {"KeyFlags", false}, {"mleft", false}, {"M", false},
                 {"ESC", false},  {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsMouseEvent(c.event), c.mouse) << c.event;
    }
}

// Bit 1 is the left button and bit 2 the right, so 3 reads as "MBoth". Had bit 4 counted, the wait
// would have ended before the third idle call.
TEST_F(InputEventsTest, MiddleButtonIsNoEvent) {
    // The driver drops other bits; even were one to come through, it is ignored.
    IdleSteps = {[] { SetMouseDriverButtons(4); }, nullptr, [] { SetMouseDriverButtons(3); }};
    EXPECT_EQ(NextEvent(), "MBoth");
    EXPECT_EQ(IdleCalls, 3);
}

TEST_F(InputEventsTest, IdleRoutinesTakeInputThemselves) {
    // An idle routine in the manner of the help key: it takes F1 itself and
    // gives every other event back to the waiting loop.
    static int helpShown;
    helpShown = 0;
    IdleSteps = {[] { StrikeKey(0x3B); }, nullptr, [] { StrikeKey(0x1F); }}; // F1, then s
    SetIdleHook([] {
        PlayIdleSteps();
        // Without a waiting key the nested NextEvent would itself start to wait, so the hook
        // leaves at once.
        if (!KeyWaiting()) {
            return;
        }
        // Keeps the nested NextEvent from calling this hook again from inside itself. It must be
        // set back before returning, or the outer loop would stop calling the hook and the later
        // steps would not be played.
        IdleCallsEnabled = false;
        InputEvent event = NextEvent();
        if (event == "F1") {
            helpShown++;
        } else {
            // The outer NextEvent finds the event in the slot once the hook returns. Here the
            // third idle call strikes s, the hook takes it and pushes it back, and the outer call
            // returns it.
            PushBackEvent(event);
        }
        IdleCallsEnabled = true;
    });
    EXPECT_EQ(NextEvent(), "s");
    EXPECT_EQ(helpShown, 1);
    EXPECT_EQ(IdleCalls, 3);
}

TEST_F(InputEventsTest, IdleHookInstallAndEnable) {
    // Only PlayIdleSteps raises IdleCalls, so an unchanged count shows that the hook was switched
    // off or replaced by IdleNoOp.
    CallIdleHook();
    EXPECT_EQ(IdleCalls, 1);
    IdleHookEnabled = false;
    CallIdleHook();
    EXPECT_EQ(IdleCalls, 1);
    IdleHookEnabled = true;
    ResetIdleHook();
    EXPECT_EQ(IdleHook, IdleNoOp);
    CallIdleHook();
    EXPECT_EQ(IdleCalls, 1);
    SetIdleHook(PlayIdleSteps);
    InitIdleUnit();
    EXPECT_EQ(IdleHook, IdleNoOp);
    EXPECT_TRUE(IdleHookEnabled);

    // NextEvent calls it only while IdleCallsEnabled; WaitKeyName always.
    SetIdleHook(PlayIdleSteps);
    IdleCallsEnabled = false;
    // Pressed before the call, because with idle calls off no step could supply an event later.
    PressPcKey(ScanAlt, false);
    EXPECT_EQ(NextEvent(), "KeyFlags");
    EXPECT_EQ(IdleCalls, 1);
    ReleasePcKey(ScanAlt, false);
    IdleCallsEnabled = true;
    // One idle call is already counted, so the next one plays index 1; the leading nullptr only
    // fills index 0. The release of Alt is still unreported, but WaitKeyName ignores shift changes
    // and waits for the key.
    IdleSteps = {nullptr, [] { StrikeKey(0x2D); }};
    EXPECT_EQ(WaitKeyName(), "x");
    EXPECT_EQ(IdleCalls, 2);
}

TEST_F(InputEventsTest, RunTimeKeyReading) {
    StrikeKey(0x3B); // F1: NUL, then its scan code 59
    EXPECT_EQ(WaitKeyChar(), std::string(1, char(59)));
    EXPECT_FALSE(KeyWaiting());

    StrikeKey(0x1E);
    EXPECT_EQ(WaitKeyChar(), "a");

    // A half-read extended key still counts as waiting, and is the key WaitKeyName gives.
    StrikeKey(0x48, true);
    // An extended key is read as two characters, 0 and then its scan code; this takes the first
    // and leaves 72 pending.
    EXPECT_EQ(ReadKeyChar(), 0);
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(WaitKeyName(), "UP");
    EXPECT_FALSE(KeyWaiting());

    // FlushKeyboard drops both halves of extended keys and plain keys alike.
    StrikeKey(0x3B);
    StrikeKey(0x1E);
    StrikeKey(0x50, true);
    // Leaves the second half of F1 pending ahead of two whole keys, so the flush has to clear both
    // the half-read key and the queue. Anything left over would come out of NextEvent before "e".
    EXPECT_EQ(ReadKeyChar(), 0);
    FlushKeyboard();
    EXPECT_FALSE(KeyWaiting());
    IdleSteps = {[] { StrikeKey(0x12); }};
    EXPECT_EQ(NextEvent(), "e");

    uint8_t ascii = 0;
    uint8_t scan = 0;
    StrikeKey(0x10, false, false, false, true);
    ReadBiosKey(ascii, scan);
    EXPECT_EQ(ascii, 0);
    EXPECT_EQ(scan, 16);
}

// The three functions return their masked bits of the flag byte rather than 0 or 1: right Shift is
// 1, left Shift 2, Ctrl 4 and Alt 8. The lock bits lie outside these masks.
TEST_F(InputEventsTest, ShiftTests) {
    struct Case {
        uint8_t key;
        uint8_t shift, ctrl, alt;
    } cases[] = {
        {ScanLeftShift, 2, 0, 0},
        {ScanRightShift, 1, 0, 0},
        {ScanCtrl, 0, 4, 0},
        {ScanAlt, 0, 0, 8},
    };
    for (const Case& c : cases) {
        PressPcKey(c.key, false);
        EXPECT_EQ(ShiftPressed(), c.shift) << int(c.key);
        EXPECT_EQ(CtrlPressed(), c.ctrl) << int(c.key);
        EXPECT_EQ(AltPressed(), c.alt) << int(c.key);
        ReleasePcKey(c.key, false);
    }
    SetKeyboardLocks(true, true, true);
    EXPECT_EQ(ShiftFlags(), ShiftCapsLock | ShiftNumLock | ShiftScrollLock);
    EXPECT_EQ(ShiftPressed() | CtrlPressed() | AltPressed(), 0);

    // The event unit takes the byte as it is at start.
    InitEventUnit();
    EXPECT_EQ(LastShiftFlags, ShiftCapsLock | ShiftNumLock | ShiftScrollLock);
}

} // namespace
