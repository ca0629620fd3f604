/*
 * Gives each host input a due time, then decides whether a due one may go in. InputMayGo changes
 * nothing: it judges by what InputWent last recorded and the polls CountPacePoll has counted
 * since.
 */
#include "platform/key_pace.h"

void InitKeyPace(KeyPace& pace) {
    pace.lastDue = INT64_MIN;
    pace.lastKeyDue = INT64_MIN / 2; // far enough back that the pace adds nothing
    pace.anyWent = false;
    pace.lastWasButton = false;
    pace.readsAtLast = 0;
    pace.pollsSinceLast = 0;
    pace.lastWentAt = 0;
}

int64_t PaceInput(KeyPace& pace, int64_t now, bool isKey) {
    int64_t due = now > pace.lastDue ? now : pace.lastDue;
    if (isKey) {
        // Key, key and mouse move all arriving at 1000 fall due at 1000, 1030 and 1030.
        int64_t paced = pace.lastKeyDue + KeyPaceMs;
        if (paced > due) {
            due = paced;
        }
        pace.lastKeyDue = due;
    }
    pace.lastDue = due;
    return due;
}

void CountPacePoll(KeyPace& pace) {
    // Stops at the threshold InputMayGo tests, so long idling cannot overflow the count.
    if (pace.pollsSinceLast < ButtonWaitPolls) {
        ++pace.pollsSinceLast;
    }
}

bool InputMayGo(const KeyPace& pace, bool isButton, uint32_t driverReads, int64_t now,
                bool waiting) {
    if (!pace.anyWent || (!isButton && !pace.lastWasButton)) {
        return true;
    }
    int64_t stood = now - pace.lastWentAt;
    if (driverReads != pace.readsAtLast) {
        // Without a button change before it, a button needs no hold once the program waits.
        int64_t hold = pace.lastWasButton ? ButtonHoldMs : 0;
        return stood >= (waiting ? hold : ButtonStuckMs);
    }
    return pace.pollsSinceLast >= ButtonWaitPolls && stood >= ButtonWaitMs;
}

void InputWent(KeyPace& pace, bool isButton, uint32_t driverReads, int64_t now) {
    pace.anyWent = true;
    pace.lastWasButton = isButton;
    pace.readsAtLast = driverReads;
    pace.pollsSinceLast = 0;
    pace.lastWentAt = now;
}
