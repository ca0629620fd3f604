/*
 * Each check walks the linked records of LevelData, gathers what breaks its rule and returns true
 * without a question when nothing does. The line checks share one path: AskAboutLines presents the
 * lines, a chosen fix is applied to what stands in Selection, and EndLineStep closes the step. The
 * check of sector tags does the same work by hand with SectorSelection, and the checks of starts
 * and exits only report. FixChosen is read after the question, while BugsFound and AllBugsFixed
 * carry the outcome on to the rest of the run.
 */
#include "tools/level_checks.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "editor/edit_modes.h"
#include "editor/map_view.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/selection_ops.h"
#include "level/level_presence.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/preferences.h"
#include "level/type_tables.h"
#include "tools/checker_questions.h"

// Valid type indexes are 1 to LineTypeCount, both ends included, so entry 0 of the table is never
// read. CheckTagWithoutAction relies on 0 for a bad index, which makes such a line count as having
// no action.
int16_t LineActionNumber(const LineDef* line) {
    if (line->typeIndex < 1 || line->typeIndex > LineTypeCount) {
        return 0;
    }
    return LineTypeTable[line->typeIndex].number;
}

char LineActionCode(const LineDef* line, int code) {
    if (line->typeIndex < 1 || line->typeIndex > LineTypeCount) {
        return '-';
    }
    const std::string& description = LineTypeTable[line->typeIndex].description;
    // code counts from 1, so code 2 needs at least two characters and reads position 1. Testing
    // code < 1 first keeps a negative value from turning into a huge size_t.
    if (code < 1 || description.size() < size_t(code)) {
        return '-';
    }
    return description[size_t(code - 1)];
}

int32_t ThingGameType(const Thing* thing) {
    int index = thing->typeIndex;
    // Two separate ranges are valid: the loaded types from 1, and the unknown types from
    // UnknownThingTypeFirst to the end of the table. An index in a gap between them gives -1,
    // which matches none of the game types tested below.
    bool loaded = index >= 1 && index <= ThingTypeCount;
    bool unknown = index >= UnknownThingTypeFirst && size_t(index) < ThingTypeTable.size();
    if (!loaded && !unknown) {
        return -1;
    }
    return ThingTypeTable[size_t(index)].number;
}

static bool SwitchOn(PreferenceSwitch which) {
    return Preferences.switches[which] != 0;
}

void SplitLongLine(LineDef* line) {
    if (LineLength(line) < 1024) {
        return;
    }
    LineDef* half = nullptr;
    if (!SplitLineAtMidpoint(line, half)) {
        return; // the store is full: the line stays as long as it is
    }
    SplitLongLine(line);
    SplitLongLine(half);
}

bool CheckLongLines() {
    if (!SwitchOn(LongLinesCheckOn)) {
        return true;
    }
    std::vector<LineDef*> lines;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        // The limit must stay equal to the one in SplitLongLine, or the fix would leave reported
        // lines unchanged.
        if (LineLength(line) >= 1024) {
            lines.push_back(line);
        }
    }
    if (lines.empty()) {
        return true;
    }
    bool goOn = AskAboutLines(22, lines, "Line Error",
                              "The selected line(s) are too long.|They should be less than 1024.",
                              "blong", "Split", true);
    if (FixChosen) {
        // Only the reported lines are visited here; the halves made on the way are dealt with by
        // the recursion.
        for (LineDef* line : ObjectListItems<LineDef>(Selection)) {
            SplitLongLine(line);
        }
    }
    return EndLineStep(goOn, FixChosen);
}

bool CheckUnusedLineTags() {
    if (!SwitchOn(TriggerChecksOn)) {
        return true;
    }
    // Collecting the tags first lets each line be tested with one lookup. Untagged sectors put 0
    // in the set, which does no harm because lines with tag 0 are skipped.
    std::unordered_set<int16_t> sectorTags;
    for (Sector* sector = LevelData.SectorHead; sector != nullptr; sector = sector->next) {
        sectorTags.insert(sector->tag);
    }
    std::vector<LineDef*> lines;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (line->tag != 0 && sectorTags.count(line->tag) == 0) {
            lines.push_back(line);
        }
    }
    if (lines.empty()) {
        return true;
    }
    bool goOn = AskAboutLines(23, lines, "Line Error",
                              "The selected line(s) trigger numbers|are not used by any sectors.",
                              "btrig", "Clear", true);
    if (FixChosen) {
        for (LineDef* line : ObjectListItems<LineDef>(Selection)) {
            // The line keeps its action, so CheckActionWithoutTag, a later step, may report it in
            // turn.
            line->tag = 0;
        }
    }
    return EndLineStep(goOn, FixChosen);
}

bool CheckUnusedSectorTags() {
    if (!SwitchOn(TriggerChecksOn)) {
        return true;
    }
    std::unordered_set<int16_t> lineTags;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        lineTags.insert(line->tag);
    }
    std::vector<Sector*> sectors;
    for (Sector* sector = LevelData.SectorHead; sector != nullptr; sector = sector->next) {
        int16_t tag = sector->tag;
        // Tags 666 and 667 are accepted even when no line carries them.
        if (tag != 0 && tag != 666 && tag != 667 && lineTags.count(tag) == 0) {
            sectors.push_back(sector);
        }
    }
    if (sectors.empty()) {
        return true;
    }
    ObjectListClear(Selection);
    if (EditMode != 'S') {
        SwitchEditModeForRedraw('S');
    }
    // Emptied after the mode switch, so that nothing left in the list gets its tag cleared by the
    // fix below, which walks SectorSelection and not the local vector.
    ObjectListClear(SectorSelection);
    for (Sector* sector : sectors) {
        ObjectListAppend(SectorSelection, sector);
        SelectLinesOfSector(sector);
    }
    MapBox box{};
    // The view is framed by the sectors' lines, so Selection has to be filled before this call.
    SelectionBounds(Selection, Selection.count, box);
    ZoomToBox(box.minX, box.minY, box.maxX, box.maxY);
    RedrawMapSelectionAndPanel();
    BugsFound = true;
    bool goOn = AskChecker(24, "Line Error",
                           "The selected sector(s) trigger numbers|are not used by any lines.",
                           "btrig2", "Clear", int(sectors.size()));
    if (FixChosen) {
        for (ObjectListNode* node = SectorSelection.head; node != nullptr; node = node->next) {
            static_cast<Sector*>(node->item)->tag = 0;
        }
        MarkCheckerFix();
    } else {
        AllBugsFixed = false;
    }
    // On cancel both lists are kept, the sectors as well as their lines.
    if (goOn) {
        ObjectListClear(Selection);
        ObjectListClear(SectorSelection);
    }
    return goOn;
}

bool CheckActionWithoutTag() {
    if (!SwitchOn(TriggerChecksOn)) {
        return true;
    }
    std::vector<LineDef*> lines;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (line->tag != 0) {
            continue;
        }
        // Manual doors ("D") act on their own line and exits ("X") on the
        // level: neither needs a tag, nor do the "WH" walk-over lines.
        char trigger = LineActionCode(line, 1);
        char repeat = LineActionCode(line, 2);
        // With tag 0, a description starting "S1" or "W1" is reported, while "D1", "X1" and "WH"
        // pass. A trigger of '-' also covers an empty description and a type index out of range.
        bool needsTag = trigger != '-' && trigger != 'D' && trigger != 'X' &&
                        !(trigger == 'W' && repeat == 'H');
        if (needsTag) {
            lines.push_back(line);
        }
    }
    if (lines.empty()) {
        return true;
    }
    bool goOn = AskAboutLines(25, lines, "Line Error",
                              "The selected line(s) have actions|but do not have trigger numbers.",
                              "btrig", "Clear", true);
    if (FixChosen) {
        for (LineDef* line : ObjectListItems<LineDef>(Selection)) {
            // Index 1 is the first loaded line type; 0 would fall outside the range that
            // LineActionCode accepts.
            line->typeIndex = 1;
        }
    }
    return EndLineStep(goOn, FixChosen);
}

bool CheckTagWithoutAction() {
    if (!SwitchOn(TriggerChecksOn)) {
        return true;
    }
    std::vector<LineDef*> lines;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (line->tag != 0 && LineActionNumber(line) == 0) {
            lines.push_back(line);
        }
    }
    if (lines.empty()) {
        return true;
    }
    bool goOn = AskAboutLines(26, lines, "Line Error",
                              "The selected line(s) have trigger|numbers but no actions.", "btrig",
                              "", true);
    // This step changes no line, so it passes false whatever FixChosen holds.
    return EndLineStep(goOn, false);
}

// A level without things also gives true.
bool NoPlayerStart() {
    for (Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        if (ThingGameType(thing) == 1) {
            return false;
        }
    }
    return true;
}

// Thing mode for the thing steps, which select nothing.
static void EnterThingMode() {
    if (EditMode != 'T') {
        SetEditMode('T');
    }
}

bool CheckPlayerStart() {
    if (!NoPlayerStart()) {
        return true;
    }
    EnterThingMode();
    // No fix is applied here, so both flags are set before the question and hold for either
    // answer. No preference switch guards this step.
    BugsFound = true;
    AllBugsFixed = false;
    return AskChecker(28, "Thing Error", "There is no Player 1 Start|thing on this level!", "bplay",
                      "");
}

bool CheckDeathmatchStarts() {
    if (!SwitchOn(DeathmatchCheckOn)) {
        return true;
    }
    int count = 0;
    for (Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        if (ThingGameType(thing) == 11) {
            count++;
        }
    }
    if (count >= 4) {
        return true;
    }
    EnterThingMode();
    BugsFound = true;
    AllBugsFixed = false;
    std::string text = "You do not have any Deathmatch Starts|on this level. You should have 4.";
    // Counts 1 to 3 are named in the message; 0 keeps the first wording.
    if (count > 0) {
        text = "You only have " + std::to_string(count) + " Deathmatch Starts|" +
               "on this level. You should have 4.";
    }
    return AskChecker(29, "Thing Error", text, "bdeth", "");
}

// A way out: an exit line, an exit sector, an exit switch thing, or the boss
// of E3M8 or E2M8 on its own level.
static bool LevelHasExit() {
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (LineActionCode(line, 1) == 'X') {
            return true;
        }
    }
    for (Sector* sector = LevelData.SectorHead; sector != nullptr; sector = sector->next) {
        if (sector->special == 11) {
            return true;
        }
    }
    for (Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        int32_t type = ThingGameType(thing);
        // The level name must match exactly: a thing of type 7 counts on E3M8 but not on E2M8,
        // where type 16 is wanted.
        if (type == 88 || (type == 7 && CurrentLevelName == "E3M8") ||
            (type == 16 && CurrentLevelName == "E2M8")) {
            return true;
        }
    }
    return false;
}

bool CheckExit() {
    // With the switch off, the level is not searched at all.
    if (!SwitchOn(ExitCheckOn) || LevelHasExit()) {
        return true;
    }
    BugsFound = true;
    AllBugsFixed = false;
    bool goOn =
        AskChecker(30, "Exit Error", "There is no way to exit|from this level!", "bexit", "");
    // Going on empties Selection, though this step selected nothing itself; on cancel it stays as
    // it was.
    if (goOn) {
        ObjectListClear(Selection);
    }
    return goOn;
}
