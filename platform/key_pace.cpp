#include "platform/key_pace.h"

void InitKeyPace(KeyPace& pace) {
    pace.lastDue = INT64_MIN;
    pace.lastKeyDue = INT64_MIN / 2; // far enough back that the pace adds nothing
    pace.buttonChanged = false;
    pace.readsAtButton = 0;
    pace.pollsSinceButton = 0;
    pace.buttonChangedAt = 0;
}

int64_t PaceInput(KeyPace& pace, int64_t now, bool isKey) {
    int64_t due = now > pace.lastDue ? now : pace.lastDue;
    if (isKey) {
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
    if (pace.pollsSinceButton < ButtonWaitPolls) {
        ++pace.pollsSinceButton;
    }
}

bool ButtonChangeMayGo(const KeyPace& pace, uint32_t driverReads, int64_t now) {
    if (!pace.buttonChanged) {
        return true;
    }
    int64_t stood = now - pace.buttonChangedAt;
    if (driverReads != pace.readsAtButton) {
        return stood >= ButtonHoldMs;
    }
    return pace.pollsSinceButton >= ButtonWaitPolls && stood >= ButtonWaitMs;
}

void ButtonChangeWent(KeyPace& pace, uint32_t driverReads, int64_t now) {
    pace.buttonChanged = true;
    pace.readsAtButton = driverReads;
    pace.pollsSinceButton = 0;
    pace.buttonChangedAt = now;
}
