// "Check Level": thirty checks run in a fixed order over the level. Some
// repair silently or with a plain box; the others select the offending
// objects, switch the edit mode, zoom onto them and ask through the
// checker's question box whether to go on, stop or take the step's fix.
// Stopping leaves the offenders selected and in view. This unit holds the
// run, its end report and the structural checks of sides and sectors;
// wall_texture_checks and level_checks hold the other steps, and
// checker_questions the run state and presentation they all share.
//
// Every record a step deletes is first taken out of every selection; every
// step that changes the level marks it modified.
#ifndef KALDO_TOOLS_LEVEL_CHECKER_H
#define KALDO_TOOLS_LEVEL_CHECKER_H

#include <string>

#include "level/level_store.h"
#include "level/object_list.h"
#include "level/ptr_list.h"
#include "level/real_geometry.h"

// The text of the end report ("" when none since InitLevelChecker), and
// its button.
extern std::string LastCheckerReport;
extern std::string LastCheckerReportButton;
// Full reset of the records above and of checker_questions'. Start-up and
// tests.
void InitLevelChecker();

// The command: runs the steps in order until one is cancelled, then redraws
// and, when every step ran, shows the "Bug Report". The editor's Tools menu
// and tool button 5.
void CheckLevel();

// Routines of the structural steps.
// Either side of the line exists and belongs to the sector.
bool LineTouchesSector(const Sector* sector, const LineDef* line);
// Appends the sector's lines to list (a left-side line only when not in the
// list yet) and makes box the box of their end vertices (left alone when the
// sector has no line).
void AddSectorLinesToObjectList(const Sector* sector, ObjectList& list, MapBox& box);
// The same for a PtrList: every line either of whose sides is in the sector.
void AddSectorLinesToPtrList(const Sector* sector, PtrList& list, MapBox& box);

// Takes a record about to be deleted out of Selection, SectorSelection and
// the parked selections. Steps 1 and 4.
void DropFromSelections(void* record);

// Steps 1 to 6: true to go on, false when the user cancelled.
bool CheckUnusedSides(bool report);
bool CheckBogusSideSectors(bool report);
bool CheckHasSectors();
bool CheckOrphanSectors(bool report);
bool CheckFloorAboveCeiling();
bool CheckSectorClosed();

#endif
