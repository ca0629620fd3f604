/*
 * Gives each input a due time no earlier than the last one's, spacing keys apart.
 */
#include "platform/key_pace.h"

void InitKeyPace(KeyPace& pace) {
    pace.lastDue = INT64_MIN;
    pace.lastKeyDue = INT64_MIN / 2; // far enough back that the pace adds nothing
}

int64_t PaceInput(KeyPace& pace, int64_t now, bool isKey) {
    int64_t due = now > pace.lastDue ? now : pace.lastDue;
    if (isKey) {
        // Three keys arriving together at 1000 fall due at 1000, 1030 and 1060.
        int64_t paced = pace.lastKeyDue + KeyPaceMs;
        if (paced > due) {
            due = paced;
        }
        pace.lastKeyDue = due;
    }
    pace.lastDue = due;
    return due;
}
