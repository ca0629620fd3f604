// The host poll: what the machine's own services do while a program waits on
// them (the BIOS key services, the mouse driver's read, ClockDelay). A started
// backend installs its poll here, so that those services reach it without
// knowing which backend runs; with none installed a poll only lets time pass.
#ifndef KALDO_PLATFORM_HOST_POLL_H
#define KALDO_PLATFORM_HOST_POLL_H

#include <cstdint>

// A backend's poll: feeds waiting host input into the machine state and shows
// the screen when it changed, letting about a millisecond pass when nothing did.
typedef void (*HostPollRoutine)();

// Makes the routine the host poll; nullptr takes it away. Each backend's start
// installs its own poll, CloseBackend takes it away.
void InstallHostPoll(HostPollRoutine poll);
// One poll: the installed backend's, or PassIdleMillisecond without one.
void PollHost();
// Lets about a millisecond pass for a poll with no backend behind it: on the
// virtual clock while it is in use, else sleeping on the host.
void PassIdleMillisecond();
// Waits, polling the host meanwhile: each poll lets about a millisecond pass
// (on the virtual clock, or sleeping on the host's) when nothing happens.
void ClockDelay(uint32_t milliseconds);

#endif
