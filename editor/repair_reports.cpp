/*
 * Runs a repair and, only when it reports a change, records the message and shows it in a box;
 * when nothing was changed, the stored text, help topic and cursor stay as they were.
 */
#include "editor/repair_reports.h"

#include "level/save_cleanup.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/message_boxes.h"
#include "ui/saved_regions.h"

std::string LastCleanupReport;

void InitRepairReports() {
    LastCleanupReport.clear();
}

// The report box of a repair, over the busy cursor the checker shows.
static void ShowRepairReport(const std::string& helpTopic, const std::string& text,
                             const std::string& button) {
    // A later report overwrites this text, so after two reports only the second can be read.
    LastCleanupReport = text;
    PushHelpTopic(helpTopic);
    // The steps after the box undo these in reverse order.
    RequestBackgroundSave();
    SetNormalCursor();
    ShowMessageBox("Line Error", text, button);
    SetBusyCursor();
    RestoreBackground();
    PopHelpTopic();
}

bool FixZeroLengthLinesAndSay(char editMode) {
    bool fixed = FixZeroLengthLines(editMode);
    if (fixed) {
        ShowRepairReport(
            "bshort", "I deleted some lines that started|and ended at the same position.", "Good");
    }
    return fixed;
}

bool FixLeftOnlyLinesAndSay() {
    bool flipped = FixLeftOnlyLines();
    if (flipped) {
        ShowRepairReport("brside", "I flipped one-sided lines that|only used the LEFT side.",
                         "Hey, thanks!");
    }
    return flipped;
}
