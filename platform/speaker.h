// The PC speaker: one square-wave tone at a time. Every tone is logged with
// its start and length on ClockMilliseconds, so tests can see that a signal
// sounded; the SDL backend plays SpeakerFrequency as it changes.
#ifndef KALDO_PLATFORM_SPEAKER_H
#define KALDO_PLATFORM_SPEAKER_H

#include <cstddef>
#include <cstdint>
#include <vector>

// One tone the speaker gave.
struct SpeakerTone {
    uint16_t hertz;    // speaker: frequency, above 0
    int64_t start_ms;  // speaker: ClockMilliseconds when it started
    int64_t length_ms; // speaker: milliseconds it sounded; -1 while it still sounds
};

// speaker: the tones in the order they started (the oldest dropped past SpeakerLogLimit).
extern std::vector<SpeakerTone> SpeakerTones;
constexpr size_t SpeakerLogLimit = 4096;

// Full reset: silent, empty log.
void InitSpeaker();
// Starts a tone (0 Hz = off); a tone already sounding at another frequency ends first.
void SpeakerOn(uint16_t hertz);
// Ends the tone, filling in its length; nothing when silent.
void SpeakerOff();
// The frequency sounding now, 0 when silent; safe to read from an audio thread.
uint16_t SpeakerFrequency();

#endif
