#include "setup/key_flush.h"

#include "platform/keyboard.h"
#include "platform/video.h"

// The BIOS text modes: 0 to 3 colour, 7 monochrome.
static bool IsTextVideoMode(int mode) {
    return (mode >= 0 && mode <= 3) || mode == 7;
}

uint8_t FlushWaitingKeys() {
    if (!IsTextVideoMode(BiosVideoMode())) {
        BiosSetVideoMode(VideoModeText);
    }
    // The break flag is tested before every key test and after every read,
    // as the console library's break check did on each of its calls.
    uint16_t word = 0;
    while (!CtrlBreakFlag && BiosKeyWaiting(word)) {
        BiosReadKey();
    }
    return CtrlBreakFlag ? KeyFlushBreakExit : 0;
}
