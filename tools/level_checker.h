// "Check Level": thirty checks run in a fixed order over the level. Some
// repair silently or with a plain box; the others select the offending
// objects, switch the edit mode, zoom onto them and ask through the
// checker's question box whether to go on, stop or take the step's fix.
// Stopping leaves the offenders selected and in view. This unit holds the
// run, its state, the presentation of offenders shared by every step, and
// the structural checks of sides and sectors; wall_texture_checks and
// level_checks hold the rest.
//
// Every record a step deletes is first taken out of every selection; every
// step that changes the level marks it modified.
#ifndef KALDO_TOOLS_LEVEL_CHECKER_H
#define KALDO_TOOLS_LEVEL_CHECKER_H

#include <string>
#include <vector>

#include "level/level_store.h"
#include "level/object_list.h"
#include "level/ptr_list.h"
#include "level/real_geometry.h"

// Run state, reset at the start of every run.
extern bool BugsFound;    // level_checker: a step reported a fault through the question box
extern bool AllBugsFixed; // level_checker: true at the start; false once a fault is left unfixed
extern bool FixChosen;    // level_checker: the last question was answered with the step's fix

// What the last question asked, for the tests and the scripted runs.
struct CheckerQuestion {
    std::string title;    // level_checker: the box's title
    std::string text;     // level_checker: the box's text, lines split by "|"
    std::string topic;    // level_checker: the help section F1 opens in errors.dat
    std::string fixLabel; // level_checker: the fix button's label; "" when no fix is offered
};
extern CheckerQuestion LastCheckerQuestion; // level_checker: the last question asked
extern int CheckerQuestionCount;            // level_checker: questions asked since InitLevelChecker
// The text of the last plain box of a checker step or of the end report
// ("" when none since InitLevelChecker), and the report's button.
extern std::string LastCheckerNotice;
extern std::string LastCheckerReport;
extern std::string LastCheckerReportButton;
// The objects each step (1 ... 30) of the last run reported (lines,
// sectors, sides; 1 for a level-wide question and for a repair box that
// gives no count); index 0 unused. The scripted runs print them.
extern int CheckerStepFindings[31];

// Full reset of the run state and the records above. Start-up and tests.
void InitLevelChecker();

// The command: runs the steps in order until one is cancelled, then redraws
// and, when every step ran, shows the "Bug Report". The editor's Tools menu
// and tool button 5.
void CheckLevel();

// Shared routines of the three checker units.
// Either side of the line exists and belongs to the sector.
bool LineTouchesSector(const Sector* sector, const LineDef* line);
// The first vertex sets the box (first is cleared); later ones widen it.
void IncludeVertexInBox(bool& first, const Vertex* vertex, MapBox& box);
// Widens the box by 1.4 about its centre (halves to the even neighbour).
void EnlargeBox(MapBox& box);
// Appends the sector's lines to list (a left-side line only when not in the
// list yet) and makes box the box of their end vertices (left alone when the
// sector has no line).
void AddSectorLinesToObjectList(const Sector* sector, ObjectList& list, MapBox& box);
// The same for a PtrList: every line either of whose sides is in the sector.
void AddSectorLinesToPtrList(const Sector* sector, PtrList& list, MapBox& box);
// The box of both end vertices of the first count lines of the list, enlarged.
void SelectionBounds(const ObjectList& list, uint16_t count, MapBox& box);
// Appends every item of the pointer list to the object list.
void AddListToObjectList(const PtrList& pointers, ObjectList& objects);

// Takes a record about to be deleted out of Selection, SectorSelection and
// the parked selections. Steps 1 and 4.
void DropFromSelections(void* record);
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

// Steps 1 to 6: true to go on, false when the user cancelled.
bool CheckUnusedSides(bool report);
bool CheckBogusSideSectors(bool report);
bool CheckHasSectors();
bool CheckOrphanSectors(bool report);
bool CheckFloorAboveCeiling();
bool CheckSectorClosed();

#endif
