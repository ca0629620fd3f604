// The PC's clock: the DOS time of day in hundredths of a second, and a
// monotonic millisecond count for delays and the speaker log. The headless
// backend and tests run on a virtual clock that moves only when told to (and
// by the delays the program itself asks for).
#ifndef KALDO_PLATFORM_CLOCK_H
#define KALDO_PLATFORM_CLOCK_H

#include <cstdint>

// Hundredths of a second in a day; the time of day runs from 0 below this.
constexpr int32_t ClockHundredthsPerDay = 8640000;

// Full reset, called by main and tests: the host clock, and a virtual clock
// at 12:00:00.00 with 0 milliseconds passed.
void InitClock();
// Time of day in hundredths of a second since midnight, 0 .. 8639999.
int32_t ClockTimeOfDay();
// How often the program has read the time of day since start: a wait for
// input that sees it move knows the program is timing something.
extern uint32_t ClockTimeOfDayReads;
// Milliseconds until the time of day next changes (1 ... 10).
uint32_t ClockMsToNextHundredth();
// Milliseconds since InitClock (virtual or host); never goes backwards.
int64_t ClockMilliseconds();
// Switches between the virtual clock (on) and the host's; the headless backend turns it on.
void UseVirtualClock(bool on);
// True while the virtual clock is in use.
bool VirtualClockInUse();
// Sets the virtual time of day (taken modulo a day); the millisecond count stays.
void SetVirtualTimeOfDay(int32_t hundredths);
// Moves the virtual clock on: the time of day (wrapping at midnight) and the millisecond count.
void AdvanceVirtualClock(uint32_t milliseconds);

#endif
