// What every step of "Check Level" shares: the run state, the record of the
// questions asked, and the ways a step shows its findings (the question box
// with its optional fix, the plain box of a repair, the offending lines
// selected and zoomed onto) and marks a fix. The step units and the
// checker's driver call it; it calls no step.
#ifndef KALDO_TOOLS_CHECKER_QUESTIONS_H
#define KALDO_TOOLS_CHECKER_QUESTIONS_H

#include <cstdint>
#include <string>
#include <vector>

#include "level/level_store.h"
#include "level/object_list.h"
#include "level/real_geometry.h"

// Run state, reset at the start of every run.
extern bool BugsFound; // checker_questions: a step reported a fault through the question box
extern bool
    AllBugsFixed;      // checker_questions: true at the start; false once a fault is left unfixed
extern bool FixChosen; // checker_questions: the last question was answered with the step's fix

// What the last question asked, for the tests and the scripted runs.
struct CheckerQuestion {
    std::string title;    // checker_questions: the box's title
    std::string text;     // checker_questions: the box's text, lines split by "|"
    std::string topic;    // checker_questions: the help section F1 opens in errors.dat
    std::string fixLabel; // checker_questions: the fix button's label; "" when no fix is offered
};
extern CheckerQuestion LastCheckerQuestion; // checker_questions: the last question asked
extern int CheckerQuestionCount; // checker_questions: questions asked since InitCheckerQuestions
// The text of the last plain box of a checker step ("" when none since
// InitLevelChecker).
extern std::string LastCheckerNotice;
// The objects each step (1 ... 30) of the last run reported (lines,
// sectors, sides; 1 for a level-wide question and for a repair box that
// gives no count); index 0 unused. The scripted runs print them.
extern int CheckerStepFindings[31];

// Full reset of the run state and the records above.
void InitCheckerQuestions();

// The first vertex sets the box (first is cleared); later ones widen it.
void IncludeVertexInBox(bool& first, const Vertex* vertex, MapBox& box);
// Widens the box by 1.4 about its centre (halves to the even neighbour).
void EnlargeBox(MapBox& box);
// The box of both end vertices of the first count lines of the list, enlarged.
void SelectionBounds(const ObjectList& list, uint16_t count, MapBox& box);

// Hides the mouse, marks the level modified and shows the mouse. Every fix.
void MarkCheckerFix();

// A plain box of a repair step (findings added to CheckerStepFindings[step]), with
// the normal cursor while it is up. Steps 1, 4 and 9.
void ShowCheckerNotice(int step, const std::string& title, const std::string& text,
                       const std::string& button, int findings);
// The line-step presentation: line mode, the lines as the Selection, zoom
// onto their enlarged box, redraw, highlight and the info panel; then, when
// countsAsBug, BugsFound := true. Steps of every checker unit.
void PresentOffendingLines(const std::vector<LineDef*>& lines, bool countsAsBug);
// Asks the question (findings added to CheckerStepFindings[step]) and sets
// FixChosen; true to go on. Every asking step.
bool AskChecker(int step, const std::string& title, const std::string& text,
                const std::string& topic, const std::string& fixLabel, int findings = 1);
// A whole line step up to the answer: nothing and true when lines is empty
// (found false); else the presentation and the question. A step without a
// fix clears AllBugsFixed before asking, one with a fix when the fix is not
// chosen (unless it is a warning). The caller applies the fix to every line
// of Selection when FixChosen and then calls EndLineStep.
bool AskAboutLines(int step, const std::vector<LineDef*>& lines, const std::string& title,
                   const std::string& text, const std::string& topic, const std::string& fixLabel,
                   bool countsAsBug);
// After a line step's question: a fix taken marks the level modified; going
// on empties the Selection (its nodes freed). Returns goOn.
bool EndLineStep(bool goOn, bool fixApplied);

#endif
