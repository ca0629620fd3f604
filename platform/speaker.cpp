/*
 * Keeps the current frequency where the audio thread can read it and logs each new tone: SpeakerOn
 * closes a running tone through SpeakerOff before it appends the next.
 */
#include "platform/speaker.h"

#include "platform/clock.h"

#include <atomic>

std::vector<SpeakerTone> SpeakerTones;

// Read by the SDL backend's audio callback on its own thread.
static std::atomic<uint16_t> CurrentFrequency{0};

void InitSpeaker() {
    CurrentFrequency = 0;
    SpeakerTones.clear();
}

void SpeakerOn(uint16_t hertz) {
    if (hertz == CurrentFrequency) {
        return;
    }
    SpeakerOff();
    if (hertz == 0) {
        return;
    }
    if (SpeakerTones.size() >= SpeakerLogLimit) {
        // Dropping 2048 entries at once spares a shift of the whole log on each later tone;
        // SpeakerOff has already closed the last entry.
        SpeakerTones.erase(SpeakerTones.begin(), SpeakerTones.begin() + SpeakerLogLimit / 2);
    }
    SpeakerTones.push_back({hertz, ClockMilliseconds(), -1});
    CurrentFrequency = hertz;
}

void SpeakerOff() {
    if (CurrentFrequency == 0) {
        return;
    }
    CurrentFrequency = 0;
    if (!SpeakerTones.empty() && SpeakerTones.back().length_ms < 0) {
        SpeakerTones.back().length_ms = ClockMilliseconds() - SpeakerTones.back().start_ms;
    }
}

uint16_t SpeakerFrequency() {
    return CurrentFrequency;
}
