#include "platform/host_poll.h"

#include "platform/clock.h"

#include <chrono>
#include <thread>

static HostPollRoutine InstalledPoll = nullptr;

void InstallHostPoll(HostPollRoutine poll) {
    InstalledPoll = poll;
}

void PollHost() {
    if (InstalledPoll != nullptr) {
        InstalledPoll();
    } else {
        PassIdleMillisecond();
    }
}

void PassIdleMillisecond() {
    if (VirtualClockInUse()) {
        AdvanceVirtualClock(1);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ClockDelay(uint32_t milliseconds) {
    // The backend's polls let the time pass (a millisecond each when nothing
    // happens), so a window stays alive and a headless script goes on meanwhile.
    int64_t start = ClockMilliseconds();
    while (ClockMilliseconds() - start < int64_t(milliseconds)) {
        PollHost();
    }
}
