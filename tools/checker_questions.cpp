/*
 * Keeps the run state and question record of a level check and puts each finding before the user.
 * A line step selects and zooms onto the offending lines, asks its question, then lets the caller
 * read FixChosen, repair the lines and finish through EndLineStep. FixChosen holds only until the
 * next question overwrites it. AllBugsFixed starts true and can only fall to false during a run,
 * so one unfixed fault decides the closing report.
 */
#include "tools/checker_questions.h"

#include "editor/edit_modes.h"
#include "editor/map_view.h"
#include "editor/screen_layout.h"
#include "editor/small_dialogs.h"
#include "ui/graph_screen.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

bool BugsFound = false;
bool AllBugsFixed = true;
bool FixChosen = false;
CheckerQuestion LastCheckerQuestion;
int CheckerQuestionCount = 0;
std::string LastCheckerNotice;
int CheckerStepFindings[31] = {};

void InitCheckerQuestions() {
    BugsFound = false;
    AllBugsFixed = true;
    FixChosen = false;
    LastCheckerQuestion = CheckerQuestion{};
    CheckerQuestionCount = 0;
    LastCheckerNotice.clear();
    for (int& count : CheckerStepFindings) {
        count = 0;
    }
}

void IncludeVertexInBox(bool& first, const Vertex* vertex, MapBox& box) {
    if (first) {
        box = MapBox{vertex->x, vertex->y, vertex->x, vertex->y};
        first = false;
        return;
    }
    // The else is enough because minX never exceeds maxX once the first vertex has set both.
    if (vertex->x < box.minX) {
        box.minX = vertex->x;
    } else if (vertex->x > box.maxX) {
        box.maxX = vertex->x;
    }
    if (vertex->y < box.minY) {
        box.minY = vertex->y;
    } else if (vertex->y > box.maxY) {
        box.maxY = vertex->y;
    }
}

void EnlargeBox(MapBox& box) {
    // The added 1 moves an odd sum's centre up: 0 to 101 gives 51, and the box becomes -20 to 121.
    int cx = (box.minX + box.maxX + 1) / 2;
    int cy = (box.minY + box.maxY + 1) / 2;
    int16_t minX = RoundToMap(cx - (cx - box.minX) * 1.4);
    int16_t minY = RoundToMap(cy - (cy - box.minY) * 1.4);
    int16_t maxX = RoundToMap(cx + (box.maxX - cx) * 1.4);
    int16_t maxY = RoundToMap(cy + (box.maxY - cy) * 1.4);
    box = MapBox{minX, minY, maxX, maxY};
}

void SelectionBounds(const ObjectList& list, uint16_t count, MapBox& box) {
    bool first = true;
    ObjectListNode* node = list.head;
    for (uint16_t k = 0; k < count && node != nullptr; k++, node = node->next) {
        const LineDef* line = static_cast<const LineDef*>(node->item);
        IncludeVertexInBox(first, line->startVertex, box);
        IncludeVertexInBox(first, line->endVertex, box);
    }
    EnlargeBox(box);
}

void MarkCheckerFix() {
    HideMouse();
    MarkLevelModified();
    ShowMouse();
}

// Selection should be empty on entry, since entries already in it would widen the box too.
void PresentOffendingLines(const std::vector<LineDef*>& lines, bool countsAsBug) {
    // The map is drawn once, at the view of the lines.
    if (EditMode != 'L') {
        SwitchEditModeForRedraw('L');
    }
    for (LineDef* line : lines) {
        ObjectListAppend(Selection, line);
    }
    MapBox box{};
    SelectionBounds(Selection, Selection.count, box);
    ZoomToBox(box.minX, box.minY, box.maxX, box.maxY);
    RedrawMapSelectionAndPanel();
    if (countsAsBug) {
        BugsFound = true;
    }
}

bool AskChecker(int step, const std::string& title, const std::string& text,
                const std::string& topic, const std::string& fixLabel, int findings) {
    LastCheckerQuestion = CheckerQuestion{title, text, topic, fixLabel};
    CheckerQuestionCount++;
    // Index 0 stays unused, and a step outside 1 to 30 is asked but not counted.
    if (step >= 1 && step <= 30) {
        CheckerStepFindings[step] += findings;
    }
    bool fix = false;
    // The box gets at most 255 characters, while LastCheckerQuestion keeps the whole text.
    bool goOn =
        AskCheckerAction(title, text.substr(0, 255), topic, !fixLabel.empty(), fixLabel, fix);
    FixChosen = fix;
    return goOn;
}

bool AskAboutLines(int step, const std::vector<LineDef*>& lines, const std::string& title,
                   const std::string& text, const std::string& topic, const std::string& fixLabel,
                   bool countsAsBug) {
    PresentOffendingLines(lines, countsAsBug);
    // Without a fix button no answer can repair the fault, so the flag falls before the question.
    // Warnings leave it alone.
    if (fixLabel.empty() && countsAsBug) {
        AllBugsFixed = false;
    }
    bool goOn = AskChecker(step, title, text, topic, fixLabel, int(lines.size()));
    if (!fixLabel.empty() && !FixChosen && countsAsBug) {
        AllBugsFixed = false;
    }
    return goOn;
}

bool EndLineStep(bool goOn, bool fixApplied) {
    if (fixApplied) {
        MarkCheckerFix();
    }
    // When the user stops, the lines stay selected so that CheckLevel can highlight them after its
    // final redraw.
    if (goOn) {
        ObjectListClear(Selection);
    }
    return goOn;
}

void ShowCheckerNotice(int step, const std::string& title, const std::string& text,
                       const std::string& button, int findings) {
    LastCheckerNotice = text;
    CheckerStepFindings[step] += findings;
    RequestBackgroundSave();
    SetNormalCursor();
    ShowMessageBox(title, text, button);
    // The run continues after the box, so the busy cursor CheckLevel set comes back.
    SetBusyCursor();
    RestoreBackground();
}
