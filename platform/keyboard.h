#ifndef KALDO_PLATFORM_KEYBOARD_H
#define KALDO_PLATFORM_KEYBOARD_H

// The BIOS keyboard: the key buffer, the shift-state byte and the keyboard
// interrupt's translation of make and break codes into key words. A key word
// holds the set-1 scan code in its high byte and the ASCII code in its low
// byte, exactly as an AT BIOS with an enhanced keyboard stores it, US layout.
// Backends feed physical keys in with PressPcKey and ReleasePcKey; the
// programs read words through the BIOS services below.

#include <cstdint>

// Bits of the shift-state byte (BIOS 0040:0017).
constexpr uint8_t ShiftRightShift = 0x01;
constexpr uint8_t ShiftLeftShift = 0x02;
constexpr uint8_t ShiftCtrl = 0x04;
constexpr uint8_t ShiftAlt = 0x08;
constexpr uint8_t ShiftScrollLock = 0x10;
constexpr uint8_t ShiftNumLock = 0x20;
constexpr uint8_t ShiftCapsLock = 0x40;
constexpr uint8_t ShiftInsert = 0x80;

// Make codes of the keys the keyboard unit itself looks at.
constexpr uint8_t ScanEsc = 0x01;
constexpr uint8_t ScanCtrl = 0x1D; // left Ctrl; with the E0 prefix the right one
constexpr uint8_t ScanLeftShift = 0x2A;
constexpr uint8_t ScanRightShift = 0x36;
constexpr uint8_t ScanAlt = 0x38; // left Alt; with the E0 prefix the right one
constexpr uint8_t ScanCapsLock = 0x3A;
constexpr uint8_t ScanNumLock = 0x45;
constexpr uint8_t ScanScrollLock = 0x46; // with the E0 prefix: Ctrl+Pause, the Break key
constexpr uint8_t ScanInsert = 0x52;
constexpr uint8_t ScanExtendedPrefix = 0xE0; // sent before the make or break code of a grey key
constexpr uint8_t ScanBreakBit = 0x80;       // set in the break code of every key

// A key word that a key stores nowhere (PcKeyWord's "no word").
constexpr uint16_t NoKeyWord = 0xFFFF;

// The BIOS buffer: 16 slots of which 15 can hold a key, as on the PC.
constexpr int KeyBufferSlots = 16;
extern uint16_t KeyBuffer[KeyBufferSlots]; // keyboard: stored key words, from KeyBufferHead up to
                                           // (not including) KeyBufferTail, wrapping at 16
extern int KeyBufferHead;                  // keyboard: 0-15, slot of the oldest waiting word
extern int KeyBufferTail;                  // keyboard: 0-15, next free slot; equal to the head
                                           // when the buffer is empty
extern uint8_t KeyShiftFlags;              // keyboard: the BIOS shift-state byte (Shift* bits)
extern bool CtrlBreakFlag;                 // keyboard: set by Ctrl-Break (BIOS 0040:0071 bit 7);
                                           // only the program clears it

// A routine that receives every code the keyboard sends (make codes, break
// codes with ScanBreakBit, the E0 prefix of grey keys) before the BIOS
// translates it; the replacement of the keyboard interrupt handler.
typedef void (*RawKeyHook)(uint8_t code);

// Full reset: empty buffer, shift state 0 (every lock off), no key held, no
// break, no raw hook. Called by each program's start and by tests.
void InitKeyboard();

// BIOS 16h/01h. Polls the backend, drops waiting words that only the enhanced
// services give (F11, F12, Alt+[ and their like), and returns true with the
// next word as service 00h will give it, leaving it in the buffer; false when
// no key waits.
bool BiosKeyWaiting(uint16_t& word);
// BIOS 16h/00h. Waits, polling the backend, until a key waits and takes it
// out of the buffer; the word as BiosKeyWaiting gives it. Never fails; it
// waits as long as it takes (the headless script runner ends a run that
// waits for ever).
uint16_t BiosReadKey();
// BIOS 16h/11h. Polls the backend; true with the next word as the enhanced
// read gives it (grey keys keep ASCII E0h), leaving it in the buffer.
bool BiosEnhancedKeyWaiting(uint16_t& word);
// BIOS 16h/10h. Waits like BiosReadKey and returns the enhanced word.
uint16_t BiosReadEnhancedKey();
// BIOS 16h/02h. Polls the backend and returns KeyShiftFlags.
uint8_t BiosShiftFlags();
// BIOS 16h/05h. Stores a word at the end of the buffer; false when it is full.
// Also used by the keyboard interrupt for every key.
bool StoreKeyWord(uint16_t word);
// Empties the buffer at once, without polling.
void FlushKeyBuffer();

// The keyboard interrupt: a make code from the keyboard (extended for the grey
// keys that send E0 first). The raw hook gets the codes; then the shift state
// changes or the key's word is stored (a full buffer drops it). Called by the
// backends and the script runner; a held key pressed again is the typematic
// repeat and stores its word again. Codes the BIOS ignores change nothing.
void PressPcKey(uint8_t scan, bool extended);
// The keyboard interrupt: the break code of a key. Raw hook, then the shift
// state. Called by the backends and the script runner.
void ReleasePcKey(uint8_t scan, bool extended);
// Releases every key that is held (a backend that lost the host's focus).
void ReleaseAllPcKeys();
// True while the key is held down.
bool PcKeyHeld(uint8_t scan, bool extended);
// Sets the three lock states of KeyShiftFlags (a backend taking the host's
// Caps Lock and Num Lock at its start); the other bits stay.
void SetKeyboardLocks(bool capsLock, bool numLock, bool scrollLock);

// The word the BIOS stores for this make code under these shift flags, in the
// enhanced form kept in the buffer; NoKeyWord when the key stores nothing
// (a modifier, a lock key, Alt with a keypad digit, an unknown code).
uint16_t PcKeyWord(uint8_t scan, bool extended, uint8_t shiftFlags);
// Turns a stored word into what service 00h gives; false when service 00h
// drops it (only the enhanced services give it).
bool CompatibleKeyWord(uint16_t stored, uint16_t& word);
// Turns a stored word into what service 10h gives.
uint16_t EnhancedKeyWord(uint16_t stored);

// Installs a raw key hook (nullptr removes it) and returns the one it replaced,
// so that the caller can put it back. Called by the 3D view.
RawKeyHook SetRawKeyHook(RawKeyHook hook);

#endif
