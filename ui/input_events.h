// The mouse, the keyboard and the shift-key state as one stream of named
// input events ("MMove", "MLeft", "KeyFlags", "ESC", "CTRL-LEFT", "F5", ...),
// handed out one at a time by NextEvent, with one event that a caller may
// push back, and the idle hook that runs while the program waits for input.
// Also the keyboard queries the program uses directly: key names, BIOS key
// reads, dropping waiting keys, the Shift, Ctrl and Alt tests; and the wait
// until no mouse button is held.
#ifndef KALDO_UI_INPUT_EVENTS_H
#define KALDO_UI_INPUT_EVENTS_H

#include <cstdint>
#include <string>

// An event name, compared exactly (case included); at most 255 characters.
using InputEvent = std::string;

// The idle hook: a short piece of work done while the program waits for input.
typedef void (*IdleRoutine)();

extern InputEvent PushedEvent; // input_events: the event pushed back; empty when none is
extern bool IdleCallsEnabled;  // input_events: NextEvent calls the idle hook only while on
extern uint8_t LastShiftFlags; // input_events: shift-flag byte at the last "KeyFlags" (or start)
extern IdleRoutine IdleHook;   // input_events: the installed idle routine; IdleNoOp at start
extern bool IdleHookEnabled;   // input_events: on from InitIdleUnit; CallIdleHook needs it

// Event names of the mouse button states 0-3.
extern const char* const ButtonEventNames[4]; // "MNone", "MLeft", "MRight", "MBoth"
// The character of an Alt combination by scan code 16-50 (index scan - 16).
extern const char* const AltLetterKeys;
// The character of an Alt combination by scan code 120-131 (index scan - 120).
extern const char* const AltDigitKeys;

// Program start, first of the input units: the idle hook is IdleNoOp and enabled.
void InitIdleUnit();
// Program start, after the mouse unit: idle calls on, no pushed event, and
// LastShiftFlags the current shift-flag byte.
void InitEventUnit();

// The longest a wait for input sleeps when the program times nothing; any
// host input ends the sleep at once.
constexpr uint32_t IdleSleepLimitMs = 500;

// The sleep of a loop that waits for input and finds nothing pending: until
// host input arrives, or, when the program has read the time of day since the
// last such sleep (a caret's blink, a clock it shows), until the time of day
// next changes, so a loop that times itself loses nothing; at most
// IdleSleepLimitMs. Headless and in tests it returns at once (the polls move
// the virtual clock). NextEvent, CallIdleHook and the loops that test the
// mouse and the keys themselves call it.
void SleepUntilInput();

// Waits for the next event and returns it: a pushed event, else a key's
// name (the key is taken), else the new button state's name, else "KeyFlags"
// for a changed shift-flag byte, else "MMove". Only what changes after the
// call counts: a button held or a move made before it is not reported.
// While it waits it calls the idle hook (when IdleCallsEnabled; else it
// sleeps with SleepUntilInput) and polls the machine. The loops of the
// program call it.
InputEvent NextEvent();
// The next NextEvent returns the event at once; a second push replaces the
// first. An empty event pushes nothing. Used by idle routines and loops that
// hand an event on.
void PushBackEvent(const InputEvent& event);
// True for "MLeft", "MRight", "MBoth", "MNone" and "MMove".
bool IsMouseEvent(const InputEvent& event);

// Calls the idle hook until a key waits, takes it and returns its KeyName.
InputEvent WaitKeyName();
// Calls the idle hook until no mouse button is held; at once without a driver.
void WaitButtonsReleased();
// The name of a key word: "F1", "ALT-Q", "CTRL-PAGEUP", "ENTER", "NUM-", the
// character itself, ...; the empty text for keys without a name (F11, F12).
std::string KeyName(uint8_t ascii, uint8_t scan);
// BIOS key read (16h/00h): waits for a key and takes it.
void ReadBiosKey(uint8_t& ascii, uint8_t& scan);
// BIOS enhanced key status (16h/11h): true with the next key's codes when one
// waits, leaving it in the buffer.
bool EnhancedKeyAvailable(uint8_t& ascii, uint8_t& scan);
// Waits, without the idle hook, for a key and returns one character of it:
// its ASCII code, or for an extended key its scan code.
std::string WaitKeyChar();
// Drops every waiting key.
void FlushKeyboard();
// The key-pressed test of the run time: a key in the BIOS buffer, or the
// scan code of an extended key half read by ReadKeyChar.
bool KeyWaiting();
// The run time's key read: waits for a key and gives its ASCII code; an
// extended key gives 0 first and its scan code on the next read.
uint8_t ReadKeyChar();

// The BIOS shift-flag byte (16h/02h).
uint8_t ShiftFlags();
// Shift-flag byte AND 3: non-zero while either Shift key is held.
uint8_t ShiftPressed();
// Shift-flag byte AND 4: non-zero while Ctrl is held.
uint8_t CtrlPressed();
// Shift-flag byte AND 8: non-zero while Alt is held.
uint8_t AltPressed();

// Installs the routine as the idle hook (nullptr counts as IdleNoOp).
void SetIdleHook(IdleRoutine routine);
// Installs IdleNoOp.
void ResetIdleHook();
// Calls the idle hook while IdleHookEnabled. Every loop that waits for input
// calls it. With IdleNoOp installed (or the hook off) nothing can have
// changed but host input, so it sleeps with SleepUntilInput instead.
void CallIdleHook();
// The idle routine that does nothing.
void IdleNoOp();

#endif
