#include <gtest/gtest.h>

#ifdef KALDO_HAVE_SDL
#include "platform/backends/sdl/sdl_backend.h"
#endif

namespace {

// Host keys are taken by their position (SDL scan codes are USB usage
// numbers), so a host with another layout still types as a US keyboard.
TEST(SdlKeys, HostKeyPositionsGiveThePcMakeCodes) {
#ifndef KALDO_HAVE_SDL
    GTEST_SKIP() << "built without SDL2";
#else
    struct {
        int usage; // USB usage number
        uint8_t scan;
        bool extended;
    } cases[] = {
        {4, 0x1E, false},   // A
        {20, 0x10, false},  // Q
        {29, 0x2C, false},  // Z
        {30, 0x02, false},  // 1
        {39, 0x0B, false},  // 0
        {40, 0x1C, false},  // Enter
        {45, 0x0C, false},  // -
        {47, 0x1A, false},  // [
        {53, 0x29, false},  // `
        {58, 0x3B, false},  // F1
        {67, 0x44, false},  // F10
        {69, 0x58, false},  // F12
        {74, 0x47, true},   // Home
        {82, 0x48, true},   // Up
        {84, 0x35, true},   // keypad /
        {86, 0x4A, false},  // keypad -
        {88, 0x1C, true},   // keypad Enter
        {95, 0x47, false},  // keypad 7
        {224, 0x1D, false}, // left Ctrl
        {228, 0x1D, true},  // right Ctrl
        {229, 0x36, false}, // right Shift
        {230, 0x38, true},  // right Alt
    };
    for (const auto& key : cases) {
        uint8_t scan = 0;
        bool extended = false;
        ASSERT_TRUE(SdlScancodeToPcKey(key.usage, scan, extended)) << key.usage;
        EXPECT_EQ(scan, key.scan) << key.usage;
        EXPECT_EQ(extended, key.extended) << key.usage;
    }
    uint8_t scan = 0;
    bool extended = false;
    EXPECT_FALSE(SdlScancodeToPcKey(72, scan, extended)) << "Pause is handled apart";
    EXPECT_FALSE(SdlScancodeToPcKey(227, scan, extended)) << "no PC key for the logo key";
#endif
}

} // namespace
