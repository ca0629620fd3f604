// The save-time repairs the level checker runs with their report: a "Line
// Error" box (with its help topic) says what a repair did, over the busy
// cursor the checker shows, when it changed the level.
#ifndef KALDO_EDITOR_REPAIR_REPORTS_H
#define KALDO_EDITOR_REPAIR_REPORTS_H

#include <string>

// The text of the last report box a repair showed (empty when none since
// InitRepairReports); the checker and its tests read it.
extern std::string LastCleanupReport;

// Full reset: LastCleanupReport empty. Start-up and tests.
void InitRepairReports();

// FixZeroLengthLines, and its "Line Error" box when any line went. True then.
bool FixZeroLengthLinesAndSay(char editMode);

// FixLeftOnlyLines, and its "Line Error" box when any line was turned round.
// True then.
bool FixLeftOnlyLinesAndSay();

#endif
