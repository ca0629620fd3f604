// keyflush: empties the keyboard buffer and ends. Arguments are ignored.
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "setup/key_flush.h"

int main() {
    InitClock();
    InitVideo();
    InitKeyboard();
    InitBackend();
    return FlushWaitingKeys();
}
