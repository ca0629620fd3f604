/*
 * Tests timing, beeps, text and number helpers, and bit and word operations. The timing and beep
 * tests share a fixture that sets up clock, speaker and sound unit anew, so waits can be checked
 * to the millisecond and tones read back from SpeakerTones. Times of day count hundredths of a
 * second up to 8639999 and start again from 0 at midnight. The text tests run without that setup.
 */
#include "platform/sound_unit.h"

#include "platform/clock.h"
#include "platform/speaker.h"

#include <gtest/gtest.h>

namespace {

// Every test here runs on the virtual clock, which moves only when told.
class SoundUnitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitClock();
        UseVirtualClock(true);
        InitSpeaker();
        InitSoundUnit();
    }
    void TearDown() override { InitClock(); }
};

// A wait is over as soon as the elapsed hundredths reach the duration, with a day of 8640000 added
// when now is behind the stamp: from 8639995 to 5 is 10, so 10 has elapsed and 11 has not.
TEST_F(SoundUnitTest, TimeElapsedAcrossMidnight) {
    struct Case {
        int32_t stamp;
        int32_t now;
        uint16_t duration;
        bool elapsed;
    } cases[] = {
        {8639995, 5, 10, true}, {8639995, 5, 11, false}, {100, 100, 0, true},
        {100, 109, 10, false},  {100, 110, 10, true},    {0, 8639999, 65535, true},
        {8639999, 0, 1, true},  {8639999, 0, 2, false},  {4000000, 4065535, 65535, true},
    };
    for (const Case& c : cases) {
        SetVirtualTimeOfDay(c.now);
        EXPECT_EQ(TimeElapsed(c.stamp, c.duration), c.elapsed)
            << c.stamp << " to " << c.now << " for " << c.duration;
    }
    EXPECT_TRUE(TimeElapsed(TimeOfDay(), 0));
}

TEST_F(SoundUnitTest, RewindTimeMakesTheWaitOverAtOnce) {
    int32_t ns[] = {0, 1, 10, 200, 65533};
    for (int32_t n : ns) {
        int32_t stamp = TimeOfDay();
        // The stamp goes n + 1 hundredths back, so a wait of n is over and one of n + 2 is not.
        // The largest n is 65533 because n + 2 must still fit in uint16_t.
        RewindTime(stamp, uint16_t(n));
        EXPECT_EQ(stamp, TimeOfDay() - n - 1);
        EXPECT_TRUE(TimeElapsed(stamp, uint16_t(n)));
        EXPECT_FALSE(TimeElapsed(stamp, uint16_t(n + 2)));
    }
    // Rewinding just after midnight leaves a negative stamp that still works.
    SetVirtualTimeOfDay(3);
    int32_t stamp = TimeOfDay();
    // The stamp becomes 3 - 10 - 1 = -8, and 3 - (-8) = 11 hundredths cover the wait of 10.
    RewindTime(stamp, 10);
    EXPECT_TRUE(TimeElapsed(stamp, 10));
}

TEST_F(SoundUnitTest, DelayMsCountsInHundredths) {
    struct Case {
        uint32_t phase_ms; // how far into a hundredth the wait starts
        int32_t start;     // time of day
        uint16_t ms;
        int64_t waited_ms;
    } cases[] = {
        {0, 4320000, 5, 0},       {0, 4320000, 9, 0},   {0, 4320000, 10, 10},
        {0, 4320000, 90, 90},     {5, 4320000, 90, 85}, {0, 8639990, 200, 200},
        {0, 4320000, 1000, 1000},
    };
    // The wait is cut to whole hundredths and ends on the edge of one: 9 ms is no wait, and 90 ms
    // begun 5 ms into a hundredth ends at the ninth edge, after 85 ms. The start 8639990 is 100 ms
    // before midnight, so its 200 ms run across it.
    for (const Case& c : cases) {
        SetVirtualTimeOfDay(c.start);
        AdvanceVirtualClock(c.phase_ms);
        int64_t before = ClockMilliseconds();
        DelayMs(c.ms);
        EXPECT_EQ(ClockMilliseconds() - before, c.waited_ms) << c.ms << " ms at " << c.start;
    }
}

TEST_F(SoundUnitTest, ErrorBeepAndClick) {
    ErrorBeep();
    Click();
    ASSERT_EQ(SpeakerTones.size(), 2u);
    EXPECT_EQ(SpeakerTones[0].hertz, 1000);
    EXPECT_EQ(SpeakerTones[0].length_ms, 90);
    EXPECT_EQ(SpeakerTones[1].hertz, 2000);
    EXPECT_EQ(SpeakerTones[1].length_ms, 0) << "5 ms is no wait at all: a click";
    EXPECT_EQ(SpeakerFrequency(), 0);
    SoundOn = false;
    ErrorBeep();
    Click();
    EXPECT_EQ(SpeakerTones.size(), 2u);
    InitSoundUnit();
    EXPECT_TRUE(SoundOn);
}

TEST(SoundUnitTextTest, Case) {
    std::string text = "Map01 e1m1 \xe9\xc4 {z}";
    EXPECT_EQ(UpperCaseText(text), "MAP01 E1M1 \xe9\xc4 {Z}");
    EXPECT_EQ(text, "MAP01 E1M1 \xe9\xc4 {Z}") << "changed in place";
    // The characters just outside the two alphabets must stay as they are: the backquote and {
    // enclose the small letters, @ and [ the capitals.
    EXPECT_EQ(UpperCaseChar('q'), 'Q');
    EXPECT_EQ(UpperCaseChar('`'), '`');
    EXPECT_EQ(UpperCaseChar('{'), '{');
    EXPECT_EQ(LowerCaseChar('Q'), 'q');
    EXPECT_EQ(LowerCaseChar('@'), '@');
    EXPECT_EQ(LowerCaseChar('['), '[');
    EXPECT_EQ(LowerCaseChar('\xc4'), '\xc4');
}

TEST(SoundUnitTextTest, Numbers) {
    struct Case {
        const char* text;
        int32_t value;
        uint8_t byte;
    } cases[] = {
        {" 42", 42, 42},      {"42", 42, 42},
        {"4x", 0, 0},         {"", 0, 0},
        {"   ", 0, 0},        {"-7", -7, 0},
        {"+7", 7, 7},         {"255", 255, 255},
        {"256", 256, 0},      {"12345678", 12345678, 0},
        {"65535", 65535, 0},  {"2147483647", 2147483647, 0},
        {"2147483648", 0, 0}, {"99999999999999999999", 0, 0},
        {"42 ", 0, 0},        {"-", 0, 0},
        {"0", 0, 0},
    };
    // Leading blanks and a sign are taken, but a stray character, a trailing blank or a value past
    // 2147483647 turns the whole text into 0. A number outside 0 to 255 gives byte 0 and is not
    // wrapped: 65535 would wrap to 255.
    for (const Case& c : cases) {
        EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(TextToByte(c.text), c.byte) << '"' << c.text << '"';
    }
    EXPECT_EQ(TextToInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(-32768), "-32768");
    EXPECT_EQ(IntToText(12345678), "12345678");
}

TEST(SoundUnitTextTest, RepeatAndChoose) {
    EXPECT_EQ(RepeatText("-", 3), "---");
    EXPECT_EQ(RepeatText("ab", 0), "");
    // A hundred copies would be 300 characters; the result stops at 255, which is 85 whole copies.
    EXPECT_EQ(RepeatText("abc", 100).size(), 255u);
    EXPECT_EQ(RepeatText("abc", 100).substr(252), "abc");
    EXPECT_EQ(ChooseByte(true, 1, 2), 1);
    EXPECT_EQ(ChooseByte(false, 1, 2), 2);
}

TEST(SoundUnitTextTest, RealPowerAndSetFlagBit) {
    EXPECT_EQ(RealPower(0, 5), 0);
    EXPECT_NEAR(RealPower(2, 10), 1024, 1e-9);
    EXPECT_NEAR(RealPower(9, 0.5), 3, 1e-12);
    struct Case {
        uint8_t bit;
        int16_t flags;
        bool on;
        int16_t result;
    } cases[] = {
        {3, 5, true, 13},  {0, 13, false, 12},   {2, 12, true, 12},        {2, 12, false, 8},
        {8, 0, true, 256}, {14, 0, true, 16384}, {15, 0, true, INT16_MIN}, {15, -1, false, 32767},
        {4, 0, false, 0},  {16, 7, true, 7},
    };
    // Bit 15 is the sign of int16_t, so setting it in 0 gives -32768 and clearing it in -1 gives
    // 32767. Bit number 16 changes nothing.
    for (const Case& c : cases) {
        int16_t flags = c.flags;
        SetFlagBit(c.bit, flags, c.on);
        EXPECT_EQ(flags, c.result) << "bit " << int(c.bit) << " of " << c.flags;
    }
    // Every bit of 0 to 14 on and off again through all the powers of two.
    for (uint8_t bit = 0; bit <= 14; bit++) {
        int16_t flags = 0;
        SetFlagBit(bit, flags, true);
        EXPECT_EQ(flags, int16_t(1 << bit));
        SetFlagBit(bit, flags, false);
        EXPECT_EQ(flags, 0);
    }
}

TEST(SoundUnitTextTest, FillWords) {
    uint16_t words[6] = {1, 1, 1, 1, 1, 1};
    // The count is in words, not bytes; the 1 on either side would show a write outside the four.
    FillWords(words + 1, 4, 0xBEEF);
    uint16_t expected[6] = {1, 0xBEEF, 0xBEEF, 0xBEEF, 0xBEEF, 1};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(words[i], expected[i]) << i;
    }
    FillWords(words, 0, 7);
    EXPECT_EQ(words[0], 1);
}

} // namespace
