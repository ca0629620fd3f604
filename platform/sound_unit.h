// The speaker's two signals, the time of day with an elapsed-time test that
// survives midnight, and the small text, number and bit utilities every
// other unit leans on. Texts are at most 255 characters.
#ifndef KALDO_PLATFORM_SOUND_UNIT_H
#define KALDO_PLATFORM_SOUND_UNIT_H

#include <cstddef>
#include <cstdint>
#include <string>

// sound_unit: both signals sound only while this is on; on from InitSoundUnit, never cleared.
extern bool SoundOn;

// Start of the program: SoundOn on.
void InitSoundUnit();

// Time of day in hundredths of a second since midnight (0 .. 8639999).
int32_t TimeOfDay();
// True when at least duration hundredths have passed since stamp, also when
// midnight came in between (a stamp is good for less than a day).
bool TimeElapsed(int32_t stamp, uint16_t duration);
// Moves stamp back by n + 1 hundredths, so that TimeElapsed(stamp, n) holds at
// once; n below 65535.
void RewindTime(int32_t& stamp, uint16_t n);
// Waits ms div 10 hundredths by the time of day, polling the clock (below 10 ms no wait).
void DelayMs(uint16_t ms);
// The error tone: 1000 Hz for 9 hundredths, when SoundOn.
void ErrorBeep();
// A click: a 2000 Hz tone switched off again at once, when SoundOn.
void Click();

// Letters A to Z to a to z; every other character unchanged.
char LowerCaseChar(char c);
// Letters a to z to A to Z; every other character unchanged.
char UpperCaseChar(char c);
// UpperCaseChar on every character of text, in place; also returns the result.
std::string UpperCaseText(std::string& text);
// Decimal text of n, "-" before a negative number, no blanks.
std::string IntToText(int32_t n);
// Decimal value of text (leading blanks, then an optional sign and digits);
// 0 when it is not such a number or lies outside 32 bits.
int32_t TextToInt(const std::string& text);
// As TextToInt for 0 .. 255; 0 for anything else.
uint8_t TextToByte(const std::string& text);
// text n times in a row, cut at 255 characters; n = 0 gives the empty text.
std::string RepeatText(const std::string& text, uint8_t n);
// a when condition holds, else b.
uint8_t ChooseByte(bool condition, uint8_t a, uint8_t b);
// e raised to (exponent x ln base); 0 when base is 0 (callers pass base >= 0).
double RealPower(double base, double exponent);
// Sets bit n (0 .. 15) of flags to on: a set bit is first taken away
// (flags - 2^n), then 2^n is added when on; bits above 15 change nothing.
void SetFlagBit(uint8_t n, int16_t& flags, bool on);
// Stores value in count consecutive 16-bit words from destination.
void FillWords(uint16_t* destination, size_t count, uint16_t value);

#endif
