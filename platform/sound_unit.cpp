/*
 * Sounds the speaker's two signals, measures elapsed time by the time of day, and supplies small
 * conversions of text, numbers and bits. A signal runs SpeakerOn, DelayMs and SpeakerOff in that
 * order, so its caller is held until the tone ends; while SoundOn is false it returns at once. The
 * number readers share ParseDecimal, and SetFlagBit gets its mask from RealPower.
 */
#include "platform/sound_unit.h"

#include "platform/clock.h"
#include "platform/host_poll.h"
#include "platform/speaker.h"

#include <cmath>

bool SoundOn = true;

void InitSoundUnit() {
    SoundOn = true;
}

int32_t TimeOfDay() {
    return ClockTimeOfDay();
}

bool TimeElapsed(int32_t stamp, uint16_t duration) {
    int32_t now = TimeOfDay();
    // A time below the stamp means midnight has passed: stamp 8639990 and now 5 give 8640005 -
    // 8639990 = 15 hundredths.
    if (now < stamp) {
        now += ClockHundredthsPerDay;
    }
    return now - stamp >= int32_t(duration);
}

void RewindTime(int32_t& stamp, uint16_t n) {
    // Soon after midnight the stamp goes negative, which TimeElapsed takes as it is: from stamp 3,
    // n = 10 gives -8, and 3 - -8 = 11 hundredths.
    stamp -= int32_t(n) + 1;
}

void DelayMs(uint16_t ms) {
    int32_t stamp = TimeOfDay();
    // ClockDelay rather than a bare loop: on the virtual clock it is what moves time.
    while (!TimeElapsed(stamp, uint16_t(ms / 10))) {
        ClockDelay(1);
    }
}

// One signal: the tone for ms, when SoundOn.
static void SoundSignal(uint16_t hertz, uint16_t ms) {
    if (!SoundOn) {
        return;
    }
    SpeakerOn(hertz);
    DelayMs(ms);
    SpeakerOff();
}

void ErrorBeep() {
    SoundSignal(1000, 90);
}

void Click() {
    SoundSignal(2000, 5);
}

char LowerCaseChar(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

char UpperCaseChar(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string UpperCaseText(std::string& text) {
    for (char& c : text) {
        c = UpperCaseChar(c);
    }
    return text;
}

std::string IntToText(int32_t n) {
    return std::to_string(n);
}

// The value of text as a decimal number within [low, high], or false.
static bool ParseDecimal(const std::string& text, int64_t low, int64_t high, int64_t* value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        i++;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        i++;
    }
    if (i == text.size()) {
        return false;
    }
    int64_t result = 0;
    for (; i < text.size(); i++) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        result = result * 10 + (text[i] - '0');
        // Both ranges in use contain 0, so high - low is no smaller than either bound's magnitude,
        // and -2147483648 still reaches the range test below.
        if (result > high - low) {
            return false; // far outside either way; stops the growth
        }
    }
    result = negative ? -result : result;
    if (result < low || result > high) {
        return false;
    }
    *value = result;
    return true;
}

int32_t TextToInt(const std::string& text) {
    int64_t value = 0;
    return ParseDecimal(text, INT32_MIN, INT32_MAX, &value) ? int32_t(value) : 0;
}

uint8_t TextToByte(const std::string& text) {
    int64_t value = 0;
    return ParseDecimal(text, 0, 255, &value) ? uint8_t(value) : 0;
}

std::string RepeatText(const std::string& text, uint8_t n) {
    std::string result;
    for (int i = 0; i < n && result.size() < 255; i++) {
        result += text;
    }
    // The loop can overshoot by part of a text: 100 characters three times make 300, cut here to
    // 255.
    if (result.size() > 255) {
        result.resize(255);
    }
    return result;
}

uint8_t ChooseByte(bool condition, uint8_t a, uint8_t b) {
    return condition ? a : b;
}

double RealPower(double base, double exponent) {
    // The logarithm of 0 is not finite, so base 0 is answered first, with 0 even for exponent 0.
    if (base == 0) {
        return 0;
    }
    return std::exp(exponent * std::log(base));
}

void SetFlagBit(uint8_t n, int16_t& flags, bool on) {
    if (n > 15) {
        return;
    }
    // Rounded, not cut: exp(3 ln 2) comes out a hair below 8 in double precision.
    int32_t mask = int32_t(std::lround(RealPower(2, n)));
    int32_t value = flags;
    if ((value & mask) != 0) {
        value -= mask;
    }
    if (on) {
        value += mask;
    }
    // Keeping the low 16 bits makes bit 15 work too: 0 + 32768 is stored as -32768, and clearing
    // it gives -65536, stored as 0.
    flags = int16_t(uint16_t(uint32_t(value)));
}

void FillWords(uint16_t* destination, size_t count, uint16_t value) {
    for (size_t i = 0; i < count; i++) {
        destination[i] = value;
    }
}
