/*
 * Tests the clock, the speaker log and the printer port, mostly on the virtual clock so that times
 * can be compared exactly. These modules keep global state, so each test starts with the Init
 * calls it depends on. The speaker tests read tone starts and lengths off the clock, which is why
 * the virtual clock is switched on before InitSpeaker. The printer tests choose the output through
 * KALDO_PRINTER and call InitPrinterPort after each change to it.
 */
#include "platform/clock.h"
#include "platform/host_poll.h"
#include "platform/printer.h"
#include "platform/speaker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

TEST(ClockTest, VirtualClockMovesOnlyWhenTold) {
    InitClock();
    UseVirtualClock(true);
    // The time of day counts hundredths of a second, 360000 to the hour, so the virtual clock
    // starts at noon.
    EXPECT_EQ(ClockTimeOfDay(), 12 * 360000);
    EXPECT_EQ(ClockMilliseconds(), 0);
    EXPECT_EQ(ClockTimeOfDay(), 12 * 360000) << "no time passes by itself";
    AdvanceVirtualClock(1234);
    EXPECT_EQ(ClockMilliseconds(), 1234);
    // 1234 ms are 123 whole hundredths. The 4 ms left over are not lost: the delay of 66 below
    // brings the count to 1300 ms and the time to 130 hundredths.
    EXPECT_EQ(ClockTimeOfDay(), 12 * 360000 + 123);
    ClockDelay(66);
    EXPECT_EQ(ClockMilliseconds(), 1300);
    EXPECT_EQ(ClockTimeOfDay(), 12 * 360000 + 130);
}

TEST(ClockTest, VirtualTimeOfDayWrapsAtMidnight) {
    InitClock();
    UseVirtualClock(true);
    // A day has 8640000 hundredths. From 8639995, 100 ms add 10 hundredths, giving 8640005, which
    // wraps to 5. Values set outside the day wrap too, so -1 becomes 8639999, and 9 ms are too
    // short to move the time at all.
    struct Case {
        int32_t set;
        uint32_t advance_ms;
        int32_t expected;
    } cases[] = {
        {8639995, 0, 8639995}, {8639995, 100, 5}, {8639999, 10, 0},      {0, 86400000, 0},
        {8640000, 0, 0},       {-1, 0, 8639999},  {4320000, 9, 4320000}, {4320000, 10, 4320001},
    };
    for (const Case& c : cases) {
        SetVirtualTimeOfDay(c.set);
        int64_t before = ClockMilliseconds();
        AdvanceVirtualClock(c.advance_ms);
        EXPECT_EQ(ClockTimeOfDay(), c.expected) << c.set << " + " << c.advance_ms << " ms";
        EXPECT_EQ(ClockMilliseconds() - before, c.advance_ms) << "the count never wraps";
    }
}

TEST(ClockTest, HostClock) {
    InitClock();
    EXPECT_FALSE(VirtualClockInUse());
    int32_t now = ClockTimeOfDay();
    EXPECT_GE(now, 0);
    EXPECT_LT(now, ClockHundredthsPerDay);
    int64_t before = ClockMilliseconds();
    ClockDelay(20);
    EXPECT_GE(ClockMilliseconds() - before, 20) << "a host delay waits at least that long";
}

TEST(SpeakerTest, EachToneIsLoggedWithItsLength) {
    InitClock();
    UseVirtualClock(true);
    InitSpeaker();
    AdvanceVirtualClock(500);
    SpeakerOn(1000);
    EXPECT_EQ(SpeakerFrequency(), 1000);
    ASSERT_EQ(SpeakerTones.size(), 1u);
    EXPECT_EQ(SpeakerTones[0].length_ms, -1) << "still sounding";
    ClockDelay(90);
    SpeakerOff();
    EXPECT_EQ(SpeakerFrequency(), 0);
    // Switching off a silent speaker must neither log another tone nor change the length of the
    // last one.
    SpeakerOff();
    ASSERT_EQ(SpeakerTones.size(), 1u);
    EXPECT_EQ(SpeakerTones[0].hertz, 1000);
    EXPECT_EQ(SpeakerTones[0].start_ms, 500);
    EXPECT_EQ(SpeakerTones[0].length_ms, 90);

    // A new frequency ends the old tone; the same one goes on; 0 is off.
    SpeakerOn(2000);
    ClockDelay(5);
    SpeakerOn(2000);
    ClockDelay(5);
    SpeakerOn(440);
    ClockDelay(20);
    SpeakerOn(0);
    ASSERT_EQ(SpeakerTones.size(), 3u);
    EXPECT_EQ(SpeakerTones[1].hertz, 2000);
    EXPECT_EQ(SpeakerTones[1].length_ms, 10);
    EXPECT_EQ(SpeakerTones[2].hertz, 440);
    // The first tone ran from 500 to 590, and the two delays of 5 ms at 2000 hertz lead to 600.
    EXPECT_EQ(SpeakerTones[2].start_ms, 600);
    EXPECT_EQ(SpeakerTones[2].length_ms, 20);
    EXPECT_EQ(SpeakerFrequency(), 0);
    InitSpeaker();
    EXPECT_TRUE(SpeakerTones.empty());
}

TEST(SpeakerTest, LogKeepsTheNewestTones) {
    InitClock();
    UseVirtualClock(true);
    InitSpeaker();
    for (size_t i = 0; i < SpeakerLogLimit + 10; i++) {
        SpeakerOn(100);
        AdvanceVirtualClock(1);
        SpeakerOff();
    }
    // The log may hold fewer tones than the limit, so only the upper bound and the newest entry
    // are checked.
    EXPECT_LE(SpeakerTones.size(), SpeakerLogLimit);
    // Tone i starts at i ms, because each one lasts 1 ms and the next follows at once; the last i
    // is SpeakerLogLimit + 9.
    EXPECT_EQ(SpeakerTones.back().start_ms, int64_t(SpeakerLogLimit + 9));
}

TEST(PrinterTest, NotReadyWithoutAPrinterFile) {
    unsetenv("KALDO_PRINTER");
    InitPrinterPort();
    // Only the bits in 0x29 are compared; the others may differ.
    EXPECT_EQ(PrinterPortInitialise() & 0x29, PrinterNotReadyStatus & 0x29);
    EXPECT_NE(PrinterPortPrint('A') & 0x29, 0);
    EXPECT_NE(PrinterPortStatus() & 0x29, 0);
}

TEST(PrinterTest, PrintsIntoTheHostFile) {
    char pattern[] = "/tmp/kaldo_printer_XXXXXX";
    std::string folder = mkdtemp(pattern);
    std::string file = folder + "/lpt1.txt";
    setenv("KALDO_PRINTER", file.c_str(), 1);
    InitPrinterPort();
    EXPECT_EQ(PrinterPortInitialise(), PrinterReadyStatus);
    for (char c : std::string("Help\r\n\f")) {
        EXPECT_EQ(PrinterPortPrint(uint8_t(c)), PrinterReadyStatus);
    }
    InitPrinterPort();
    EXPECT_EQ(PrinterPortPrint('!'), PrinterReadyStatus) << "printing opens the file itself";
    InitPrinterPort();
    std::ifstream in(file, std::ios::binary);
    // The '!' follows the earlier text, so opening the file again must append and not empty it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Help\r\n\f!");

    // A file that cannot be opened is a printer that is not ready.
    setenv("KALDO_PRINTER", folder.c_str(), 1);
    InitPrinterPort();
    EXPECT_NE(PrinterPortInitialise() & 0x29, 0);
    EXPECT_NE(PrinterPortPrint('x') & 0x29, 0);
    // The port is reset without the variable before the folder goes, so later tests do not inherit
    // this printer.
    unsetenv("KALDO_PRINTER");
    InitPrinterPort();
    std::filesystem::remove_all(folder);
}

} // namespace
