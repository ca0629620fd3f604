/*
 * Gives elapsed milliseconds and the time of day, either from the host or from virtual counters
 * that stand still until a caller moves them. The two virtual counters advance together, but
 * setting the time of day leaves elapsed time alone, so intervals being measured don't jump.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

constexpr int64_t MillisecondsPerDay = int64_t(ClockHundredthsPerDay) * 10;
constexpr int64_t VirtualStartOfDay = 12 * 3600 * 1000; // noon: far from the midnight wrap

static bool VirtualClock = false;
static int64_t VirtualMilliseconds = 0;                    // virtual: milliseconds since InitClock
static int64_t VirtualDayMilliseconds = VirtualStartOfDay; // virtual: 0 .. MillisecondsPerDay - 1
static std::chrono::steady_clock::time_point HostStart = std::chrono::steady_clock::now();

void InitClock() {
    VirtualClock = false;
    VirtualMilliseconds = 0;
    VirtualDayMilliseconds = VirtualStartOfDay;
    HostStart = std::chrono::steady_clock::now();
}

uint32_t ClockTimeOfDayReads = 0;

int32_t ClockTimeOfDay() {
    ClockTimeOfDayReads++;
    if (VirtualClock) {
        return int32_t(VirtualDayMilliseconds / 10);
    }
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local;
    localtime_r(&now.tv_sec, &local);
    // A leap second (60) counts as second 0 of its minute, which keeps 23:59:60 from reaching a
    // full day.
    int32_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + (local.tm_sec % 60);
    return seconds * 100 + int32_t(now.tv_nsec / 10000000);
}

uint32_t ClockMsToNextHundredth() {
    if (VirtualClock) {
        // Ranges from 1 to 10, never 0: at 43200003 ms it gives 7, and exactly on a boundary a
        // full 10.
        return uint32_t(10 - VirtualDayMilliseconds % 10);
    }
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return uint32_t(10 - (now.tv_nsec / 1000000) % 10);
}

int64_t ClockMilliseconds() {
    if (VirtualClock) {
        return VirtualMilliseconds;
    }
    // The steady clock doesn't jump when the host's date or time is changed.
    auto passed = std::chrono::steady_clock::now() - HostStart;
    return std::chrono::duration_cast<std::chrono::milliseconds>(passed).count();
}

void UseVirtualClock(bool on) {
    VirtualClock = on;
}

bool VirtualClockInUse() {
    return VirtualClock;
}

void SetVirtualTimeOfDay(int32_t hundredths) {
    int64_t day = int64_t(hundredths) % ClockHundredthsPerDay;
    // The remainder keeps the sign, so -1 becomes the day's last hundredth.
    if (day < 0) {
        day += ClockHundredthsPerDay;
    }
    VirtualDayMilliseconds = day * 10;
}

void AdvanceVirtualClock(uint32_t milliseconds) {
    VirtualMilliseconds += milliseconds;
    VirtualDayMilliseconds = (VirtualDayMilliseconds + milliseconds) % MillisecondsPerDay;
}
