#include "tools/level_checker.h"

#include <algorithm>
#include <atomic>
#include <span>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "editor/edit_modes.h"
#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/repair_reports.h"
#include "editor/screen_layout.h"
#include "level/kaldo_ini.h"
#include "level/line_grid.h"
#include "level/line_loops.h"
#include "level/map_queries.h"
#include "tools/checker_questions.h"
#include "tools/level_checks.h"
#include "tools/wall_texture_checks.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

std::string LastCheckerReport;
std::string LastCheckerReportButton;

void InitLevelChecker() {
    InitCheckerQuestions();
    LastCheckerReport.clear();
    LastCheckerReportButton.clear();
}

bool LineTouchesSector(const Sector* sector, const LineDef* line) {
    return (line->rightSide != nullptr && line->rightSide->sector == sector) ||
           (line->leftSide != nullptr && line->leftSide->sector == sector);
}

static bool SideInSector(const SideDef* side, const Sector* sector) {
    return side != nullptr && side->sector == sector;
}

void AddSectorLinesToObjectList(const Sector* sector, ObjectList& list, MapBox& box) {
    bool first = true;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        // One append serves both sides, so a line with the sector on either hand is added once.
        // The list is searched only for lines that touch the sector with their left side alone.
        bool add = SideInSector(line->rightSide, sector) ||
                   (SideInSector(line->leftSide, sector) && !ObjectListContains(list, line));
        if (add) {
            ObjectListAppend(list, line);
            IncludeVertexInBox(first, line->startVertex, box);
            IncludeVertexInBox(first, line->endVertex, box);
        }
    }
}

// Restarts the box with the first line found; for a sector without lines, both list and box are
// left alone.
void AddSectorLinesToPtrList(const Sector* sector, PtrList& list, MapBox& box) {
    bool first = true;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (LineTouchesSector(sector, line)) {
            AppendPtr(list, line);
            IncludeVertexInBox(first, line->startVertex, box);
            IncludeVertexInBox(first, line->endVertex, box);
        }
    }
}

// Has to run before the record is deleted, or a selection list would keep a pointer to freed
// memory.
void DropFromSelections(void* record) {
    // In a mode the parked list of that mode is kept empty, so every list
    // owns its nodes; without a mode Selection only mirrors a parked list.
    bool inMode = EditMode == 'V' || EditMode == 'L' || EditMode == 'S' || EditMode == 'T';
    if (inMode) {
        ObjectListRemove(Selection, record);
    }
    ObjectListRemove(SectorSelection, record);
    ObjectListRemove(SavedVertexSelection, record);
    ObjectListRemove(SavedLineSelection, record);
    ObjectListRemove(SavedThingSelection, record);
    if (!inMode) {
        // Initialised, not cleared: the nodes belong to a parked list, and one of them may just
        // have been removed there.
        ObjectListInit(Selection);
    }
}

// The level's sectors, for membership tests without a walk of the list. By
// address, not by number: a side may name a sector record that is gone,
// whose number must not be read.
static std::unordered_set<const Sector*> LevelSectors() {
    std::unordered_set<const Sector*> sectors;
    sectors.reserve(LevelData.SectorCount);
    for (const Sector* sector = LevelData.SectorHead; sector != nullptr; sector = sector->next) {
        sectors.insert(sector);
    }
    return sectors;
}

static bool IsLevelSector(const std::unordered_set<const Sector*>& sectors, const Sector* sector) {
    return sectors.count(sector) != 0;
}

bool CheckUnusedSides(bool report) {
    // Marks by side number, taken before any side is deleted: the walk below
    // visits the sides in that order, so its count gives each one's number.
    std::vector<uint8_t> used(size_t(LevelData.SideDefCount) + 1, 0);
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        for (const SideDef* side : {line->rightSide, line->leftSide}) {
            if (side != nullptr) {
                used[size_t(side->number)] = 1;
            }
        }
    }
    std::unordered_set<const Sector*> sectors;
    std::string list = "|";
    int deleted = 0;
    SideDef* side = LevelData.SideDefHead;
    size_t number = 1;
    for (uint16_t k = LevelData.SideDefCount; k > 0 && side != nullptr; k--, number++) {
        SideDef* next = side->next;
        if (used[number] == 0) {
            if (sectors.empty()) {
                sectors = LevelSectors();
            }
            if (side->sector == nullptr) {
                list += "NIL,";
            } else if (IsLevelSector(sectors, side->sector)) {
                list += std::to_string(side->sector->number) + ",";
            } else {
                list += "BOGUS,";
            }
            DropFromSelections(side);
            SideDef* doomed = side;
            DeleteSideDef(doomed);
            deleted++;
        }
        side = next;
    }
    if (deleted == 0) {
        return true;
    }
    list.pop_back();
    MarkCheckerFix();
    if (!report) {
        ShowCheckerNotice(1, "Side Error", "I killed some rogue sides.", " OK ", deleted);
        return true;
    }
    std::string text = "I have deleted " + std::to_string(deleted) + " side(s) that|" +
                       "weren't referenced. " + list;
    return AskChecker(1, "Side Error", text.substr(0, 255), "bsides1", "", deleted);
}

bool CheckBogusSideSectors(bool report) {
    std::unordered_set<const Sector*> sectors = LevelSectors();
    // The first line in list order that uses each side, mapped once the
    // first bogus side turns up.
    std::unordered_map<const SideDef*, LineDef*> firstUser;
    std::vector<LineDef*> lines;
    for (SideDef* side = LevelData.SideDefHead; side != nullptr; side = side->next) {
        if (side->sector == nullptr || IsLevelSector(sectors, side->sector)) {
            continue;
        }
        side->sector = nullptr;
        if (firstUser.empty()) {
            for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
                for (const SideDef* used : {line->rightSide, line->leftSide}) {
                    if (used != nullptr) {
                        firstUser.emplace(used, line);
                    }
                }
            }
        }
        auto user = firstUser.find(side);
        if (user != firstUser.end()) {
            lines.push_back(user->second);
        }
    }
    if (lines.empty()) {
        return true;
    }
    if (!report) {
        MarkCheckerFix();
        return true;
    }
    // Neither a bug found nor one left: the references are already cleared.
    PresentOffendingLines(lines, false);
    MarkCheckerFix();
    std::string text =
        "I have fixed " + std::to_string(lines.size()) + " side(s) that|referenced bogus sectors.";
    bool goOn = AskChecker(2, "Side Error", text, "bsides2", "", int(lines.size()));
    return EndLineStep(goOn, false);
}

bool CheckHasSectors() {
    if (LevelData.SectorCount != 0) {
        return true;
    }
    // Nothing can be repaired here, so the bug is entered as unfixed whatever the user answers.
    BugsFound = true;
    AllBugsFixed = false;
    return AskChecker(3, "Sector Error", "There are no sectors!", "bnum", "");
}

bool CheckOrphanSectors(bool report) {
    // Marks by sector number, taken before any sector is deleted (the walk
    // below counts the numbers as it goes). Every side's sector is one of
    // the level's by now: the step before cleared the others.
    std::vector<uint8_t> bordered(size_t(LevelData.SectorCount) + 1, 0);
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        for (const SideDef* side : {line->rightSide, line->leftSide}) {
            if (side != nullptr && side->sector != nullptr) {
                bordered[size_t(side->sector->number)] = 1;
            }
        }
    }
    int deleted = 0;
    Sector* sector = LevelData.SectorHead;
    size_t number = 1;
    for (uint16_t k = LevelData.SectorCount; k > 0 && sector != nullptr; k--, number++) {
        Sector* next = sector->next;
        if (bordered[number] == 0) {
            DropFromSelections(sector);
            DeleteSector(sector);
            deleted++;
        }
        sector = next;
    }
    if (deleted == 0) {
        return true;
    }
    MarkCheckerFix();
    if (report) {
        ShowCheckerNotice(4, " Sector Error ",
                          "I deleted " + std::to_string(deleted) + " sector(s) that|" +
                              "weren't attached to any lines.",
                          " OK ", deleted);
    }
    return true;
}

// Sector mode on the sector's box (enlarged), its lines as the Selection.
static void PresentSector(ObjectList& lines, MapBox box) {
    // The box is the function's own copy; the caller's stays at its true size.
    EnlargeBox(box);
    ZoomToBox(box.minX, box.minY, box.maxX, box.maxY);
    if (EditMode == 'S') {
        HideMouse();
        RedrawMap(EditMode);
        ShowMouse();
    } else {
        SetEditMode('S');
    }
    ObjectListClear(Selection);
    // The nodes change owner: Selection takes over the list's pointers and the source is reset
    // without freeing. Clearing the source instead would destroy the nodes now in use.
    Selection = lines;
    ObjectListInit(lines);
    HideMouse();
    HighlightSelection(EditMode);
    ShowMouse();
}

bool CheckFloorAboveCeiling() {
    for (Sector* sector = LevelData.SectorHead; sector != nullptr; sector = sector->next) {
        // Equal heights are accepted, as a closed door has its ceiling on its floor.
        if (sector->floorHeight <= sector->ceilingHeight) {
            continue;
        }
        BugsFound = true;
        AllBugsFixed = false;
        ObjectList lines;
        ObjectListInit(lines);
        MapBox box{};
        AddSectorLinesToObjectList(sector, lines, box);
        PresentSector(lines, box);
        bool goOn = AskChecker(5, "Sector Error",
                               "The selected sector's floor|is above its ceiling", "bhigh", "");
        if (!goOn) {
            // On a stop the sector itself is added to the sector selection, beside its lines, so
            // both are selected when the run ends.
            ObjectListAppend(SectorSelection, sector);
            return false;
        }
        ObjectListClear(Selection);
    }
    return true;
}

// The lines of every sector in line order, gathered in one walk (as
// AddSectorLinesToPtrList gives them one sector at a time): those of sector
// number n are lines[first[n - 1]] up to lines[first[n]].
struct LinesBySector {
    std::vector<LineDef*> lines;    // every sector's lines, sector after sector
    std::vector<std::size_t> first; // SectorCount + 1 offsets into lines, ascending
};

// A line's sectors: the right side's, then the left side's when it is another.
template <typename Use> static void EachSectorOfLine(const LineDef* line, Use use) {
    const Sector* right = line->rightSide != nullptr ? line->rightSide->sector : nullptr;
    const Sector* left = line->leftSide != nullptr ? line->leftSide->sector : nullptr;
    if (right != nullptr) {
        use(right);
    }
    if (left != nullptr && left != right) {
        use(left);
    }
}

static void GatherLinesBySector(LinesBySector& bySector) {
    // Counts first, summed into where each sector ends; then one pass in
    // line order fills each sector's stretch from its start.
    std::vector<std::size_t>& first = bySector.first;
    first.assign(size_t(LevelData.SectorCount) + 1, 0);
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        EachSectorOfLine(line, [&](const Sector* sector) { first[size_t(sector->number)]++; });
    }
    for (std::size_t n = 1; n < first.size(); n++) {
        first[n] += first[n - 1];
    }
    std::vector<std::size_t> next(first.begin(), first.end() - 1);
    bySector.lines.assign(first.back(), nullptr);
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        EachSectorOfLine(line, [&](const Sector* sector) {
            bySector.lines[next[size_t(sector->number) - 1]++] = line;
        });
    }
}

// Reused from sector to sector: the split of each sector's lines.
struct BoundaryScratch {
    std::vector<LineDef*> rest;  // lines with one side in the sector, in line order
    std::vector<LineDef*> aside; // lines with both sides in it, in line order
    LoopSet loops;               // the loops of rest
};

// Whether the sector's boundary is closed: every loop of its one-sided-to-it
// lines closes, and when the boundary is more than one simple loop, every
// line's side in the sector faces the sector itself along its ray. The rays
// walk scratch.rest, then scratch.aside, which are left filled.
static bool SectorBoundaryClosed(Sector* sector, std::span<LineDef* const> lines,
                                 const MapBox& mapBox, BoundaryScratch& scratch) {
    scratch.rest.clear();
    scratch.aside.clear();
    for (LineDef* line : lines) {
        bool both = SideInSector(line->rightSide, sector) && SideInSector(line->leftSide, sector);
        (both ? scratch.aside : scratch.rest).push_back(line);
    }
    LoopSet& loops = scratch.loops;
    SplitIntoLoopSetOfSector(sector, scratch.rest, loops);
    bool closed = true;
    for (std::size_t k = 0; k < loops.ends.size() && closed; k++) {
        closed = LoopIsClosed(sector, LoopOfSet(loops, k));
    }
    bool simple = loops.ends.size() == 1 && LoopOrientationOfSector(sector, LoopOfSet(loops, 0));
    if (!closed || simple) {
        return closed;
    }
    for (const std::vector<LineDef*>* part : {&scratch.rest, &scratch.aside}) {
        for (std::size_t k = 0; k < part->size() && closed; k++) {
            const LineDef* line = (*part)[k];
            if (SideInSector(line->rightSide, sector) &&
                SectorFacingSide(sector, line, 1, mapBox) != sector) {
                closed = false;
            }
            if (closed && SideInSector(line->leftSide, sector) &&
                SectorFacingSide(sector, line, 2, mapBox) != sector) {
                closed = false;
            }
        }
    }
    return closed;
}

static bool CheckEachSectorClosed();

bool CheckSectorClosed() {
    // The rays of this step look their lines up in the grid; nothing
    // changes the level while it runs.
    BuildLineGrid();
    bool goOn = CheckEachSectorClosed();
    FreeLineGrid();
    return goOn;
}

// The lines of a sector, as gathered.
static std::span<LineDef* const> LinesOfSector(const LinesBySector& bySector,
                                               const Sector* sector) {
    std::size_t number = size_t(sector->number);
    return std::span<LineDef* const>(bySector.lines.data() + bySector.first[number - 1],
                                     bySector.first[number] - bySector.first[number - 1]);
}

// At most this many threads (this one among them) work out the sectors.
static const unsigned ClosureThreads = 4;

// Whether each sector's boundary is closed, by place in the list. The
// sectors do not depend on each other and nothing changes the level
// meanwhile, so the threads take them one at a time in turn; the answers
// are the same however they are shared out.
static std::vector<uint8_t> SectorsClosed(const std::vector<Sector*>& sectors,
                                          const LinesBySector& bySector, const MapBox& mapBox) {
    std::vector<uint8_t> closed(sectors.size(), 0);
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        BoundaryScratch scratch;
        for (std::size_t k = next++; k < sectors.size(); k = next++) {
            Sector* sector = sectors[k];
            closed[k] =
                SectorBoundaryClosed(sector, LinesOfSector(bySector, sector), mapBox, scratch) ? 1
                                                                                               : 0;
        }
    };
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, ClosureThreads);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; t++) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // fewer threads: this one takes what is left
        }
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    return closed;
}

static bool CheckEachSectorClosed() {
    MapBox mapBox{0, 0, 0, 0};
    MapExtent(mapBox);
    LinesBySector bySector;
    GatherLinesBySector(bySector);
    std::vector<Sector*> sectors;
    for (Sector* sector = LevelData.SectorHead; sector != nullptr; sector = sector->next) {
        sectors.push_back(sector);
    }
    std::vector<uint8_t> closed = SectorsClosed(sectors, bySector, mapBox);
    BoundaryScratch scratch;
    for (std::size_t k = 0; k < sectors.size(); k++) {
        if (closed[k] != 0) {
            continue;
        }
        // Once more here, for the lines the question shows.
        Sector* sector = sectors[k];
        std::span<LineDef* const> lines = LinesOfSector(bySector, sector);
        SectorBoundaryClosed(sector, lines, mapBox, scratch);
        MapBox box{};
        bool first = true;
        for (LineDef* line : lines) {
            IncludeVertexInBox(first, line->startVertex, box);
            IncludeVertexInBox(first, line->endVertex, box);
        }
        BugsFound = true;
        AllBugsFixed = false;
        ObjectList selected;
        ObjectListInit(selected);
        for (const std::vector<LineDef*>* part : {&scratch.rest, &scratch.aside}) {
            for (LineDef* line : *part) {
                ObjectListAppend(selected, line);
            }
        }
        PresentSector(selected, box);
        bool goOn = AskChecker(6, "Sector Error", "The selected sector appears|to be unclosed!",
                               "bclos", "");
        if (!goOn) {
            ObjectListAppend(SectorSelection, sector);
            return false;
        }
        ObjectListClear(Selection);
    }
    return true;
}

// The report at the end of a run in which every step ran.
static void ShowBugReport() {
    std::string text = "Everything looks ship-shape!";
    std::string button = " Swell ";
    // Counts only what was entered as a bug. If the run merely deleted stray sides or sectors,
    // BugsFound is still false and the first text stands.
    if (BugsFound && AllBugsFixed) {
        text = "Bugs were detected and fixed.|The level now looks fine.";
        button = " OK ";
    } else if (BugsFound) {
        text = "Bugs were detected that were not fixed.|The level still contains bugs.";
        button = " OK ";
    }
    LastCheckerReport = text;
    LastCheckerReportButton = button;
    RequestBackgroundSave();
    ShowMessageBox("Bug Report", text, button);
    RestoreBackground();
}

// After a save-time repair run with its report on: its box was shown when
// it changed the level, which then counts as a finding and is marked modified.
static void NoteRepair(int step) {
    // The text has to be emptied before each repair, as the calling code does; a leftover from the
    // previous one would be counted again under this step.
    if (!LastCleanupReport.empty()) {
        CheckerStepFindings[step]++;
        MarkCheckerFix();
    }
}

// The steps in their order; false as soon as one is cancelled.
static bool RunCheckerSteps() {
    if (!CheckUnusedSides(true) || !CheckBogusSideSectors(true) || !CheckHasSectors()) {
        return false;
    }
    CheckOrphanSectors(true);
    if (!CheckFloorAboveCeiling() || !CheckSectorClosed()) {
        return false;
    }
    LastCleanupReport.clear();
    FixZeroLengthLinesAndSay(EditMode);
    NoteRepair(7);
    LastCleanupReport.clear();
    FixLeftOnlyLinesAndSay();
    NoteRepair(8);
    FixTwoSidedFlags(true);
    return CheckMissingMiddle() && CheckRightUpperMissing() && CheckRightLowerMissing() &&
           CheckLeftUpperMissing() && CheckLeftLowerMissing() && CheckWindowOnSolid() &&
           CheckLeftMiddleTile() && CheckRightMiddleTile() && CheckRightUpperTile() &&
           CheckRightLowerTile() && CheckLeftUpperTile() && CheckLeftLowerTile() &&
           CheckLongLines() && CheckUnusedLineTags() && CheckUnusedSectorTags() &&
           CheckActionWithoutTag() && CheckTagWithoutAction() && CheckTwoSidedMiddle() &&
           CheckPlayerStart() && CheckDeathmatchStarts() && CheckExit();
}

void CheckLevel() {
    SetHelpFile(KaldoPathFile("errors.dat"));
    SetBusyCursor();
    ClearAllSelections(EditMode);
    BugsFound = false;
    AllBugsFixed = true;
    FixChosen = false;
    for (int& count : CheckerStepFindings) {
        count = 0;
    }
    LastCheckerReport.clear();
    LastCheckerReportButton.clear();
    StartTextureIndexMemo();
    bool finished = RunCheckerSteps();
    StopTextureIndexMemo();
    SetNormalCursor();
    SetHelpFile(KaldoPathFile("help.dat"));
    HideMouse();
    RedrawMap(EditMode);
    if (!finished) {
        HighlightSelection(EditMode);
        FillPanel();
        ShowChangeMarks(true);
        ShowMouse();
        return;
    }
    FillPanel();
    ShowChangeMarks(false);
    ShowMouse();
    ShowBugReport();
}
