/*
 * Holds the editor's current mode, one of the vertex, line, sector and thing modes, and runs the
 * commands whose meaning depends on it: switching, deleting, clearing, going to a number, stepping
 * and panning. The live selection sits in Selection; a mode switch parks it in a saved list for
 * its kind and takes up the one parked for the new mode. Sector mode is special: the sectors are
 * in SectorSelection while Selection holds their lines, so code that empties or counts a selection
 * must treat 'S' apart. Deletion works on sets marked by record number and drops references to
 * records before the records go.
 */
#include "editor/edit_modes.h"

#include "editor/info_panel.h"
#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/menu_ids.h"
#include "editor/picking.h"
#include "editor/screen_layout.h"
#include "editor/small_dialogs.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/point_in_region.h"
#include "level/ptr_list.h"
#include "level/real_geometry.h"
#include "level/view_state.h"
#include "platform/sound_unit.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/menus.h"
#include "ui/message_boxes.h"
#include "ui/saved_regions.h"

#include <cmath>
#include <cstring>
#include <vector>

bool HoverHintPending = true;
bool DragGuides = true;

void InitEditModes() {
    HoverHintPending = true;
    DragGuides = true;
}

// The position (0-3) of a mode letter in "VLST"; -1 for another letter.
static int ModeIndex(char mode) {
    // strchr also finds the terminating zero of the string, so without the test on mode a zero
    // letter would get the position just past the last mode instead of -1.
    const char* found = std::strchr(ModeLetters, mode);
    return (mode != '\0' && found != nullptr) ? int(found - ModeLetters) : -1;
}

// This table and the two below are indexed by ModeIndex, so their entries must stay in the order
// of ModeLetters.
static const char* const HelpTopicOfMode[4] = {"modev", "model", "modes", "modet"};
static const char* const OverlayTextOfMode[4] = {
    "Hold [CTRL] to create vertices", "Hold [CTRL] to create lines",
    "Hold [CTRL] to create sectors", "Hold [CTRL] to create things"};
static const char* const GotoPromptOfMode[4] = {"[GOTO Vertex #]", "[GOTO Line #]",
                                                "[GOTO Sector #]", "[GOTO Thing #]"};

// The Prefab items that only line mode (Door, Corridor, Stairs) or sector
// mode (Teleporter) can use, and Quick Align.
static void EnablePrefabItems(bool lineTools, bool teleporter) {
    SetMenuItemEnabled(MenuIds.toolsMenu, MenuIds.quickAlign, lineTools);
    SetMenuItemEnabled(MenuIds.prefabMenu, MenuIds.stairs, lineTools);
    SetMenuItemEnabled(MenuIds.prefabMenu, MenuIds.door, lineTools);
    SetMenuItemEnabled(MenuIds.prefabMenu, MenuIds.corridor, lineTools);
    SetMenuItemEnabled(MenuIds.prefabMenu, MenuIds.teleporter, teleporter);
}

// Line and sector mode give "Delete" a submenu instead of its shortcut.
static void SetDeleteSubmenu(bool on) {
    if (on) {
        ChangeMenuItem(MenuIds.objectMenu, MenuIds.objectDelete, "Delete", "", true,
                       MenuIds.deleteMenu);
    } else {
        ChangeMenuItem(MenuIds.objectMenu, MenuIds.objectDelete, "Delete", "Del", true, 0);
    }
}

// Appends one item to the Object menu and returns its id.
static uint8_t AddObjectItem(const std::string& caption, const std::string& shortcut,
                             uint8_t submenu) {
    // AddMenuItem writes the new item's id into its second argument; callers keep it in MenuIds
    // or, for the separator "-", drop it.
    uint8_t item = 0;
    AddMenuItem(MenuIds.objectMenu, item, caption, shortcut, true, submenu);
    return item;
}

// Items come off the end of the menu, so count must equal what EnterMode appended for that mode,
// separator included: 2 for 'V', 8 for 'L', 3 for 'S'. An item added there without raising the
// number here would be left behind in the next mode. The ids are then zeroed, whichever of them
// were in use.
static void RemoveObjectItems(int count) {
    for (int i = 0; i < count; i++) {
        RemoveLastMenuItem(MenuIds.objectMenu);
    }
    MenuIds.objectSplit = 0;
    MenuIds.objectJoin = 0;
    MenuIds.objectFlip = 0;
    MenuIds.objectUnattach = 0;
    MenuIds.objectTripwire = 0;
    MenuIds.objectOrder = 0;
    MenuIds.objectLengthen = 0;
    MenuIds.objectScale = 0;
}

// Undoes what EnterMode did to the menus for the same letter, so the two switches must be changed
// together. It does nothing to the menus for a letter outside the four modes.
static void LeaveMode(char mode) {
    switch (mode) {
    case 'V':
        SavedVertexSelection = Selection;
        RemoveObjectItems(2);
        EnablePrefabItems(true, true);
        break;
    case 'L':
        SavedLineSelection = Selection;
        SetDeleteSubmenu(false);
        RemoveObjectItems(8);
        SetMenuItemEnabled(MenuIds.prefabMenu, MenuIds.teleporter, true);
        break;
    case 'S':
        // In sector mode Selection holds the lines of the selected sectors, so line mode entered
        // next starts with those lines selected. SectorSelection itself is left alone and is still
        // there when sector mode returns.
        SavedLineSelection = Selection;
        SetDeleteSubmenu(false);
        RemoveObjectItems(3);
        EnablePrefabItems(true, true);
        break;
    case 'T':
        SavedThingSelection = Selection;
        EnablePrefabItems(true, true);
        SetMenuItemEnabled(MenuIds.thingViewMenu, MenuIds.thingViews[1], true);
        ChangeMenuItem(MenuIds.viewMenu, MenuIds.thingFilter, "Thing Filter", "", true, 0);
        break;
    default:
        break;
    }
    // The list has just been handed to a parked selection, so it is reset with ObjectListInit and
    // not with the ObjectListClear used after a deletion.
    ObjectListInit(Selection);
}

static void EnterMode(char mode) {
    switch (mode) {
    case 'V':
        Selection = SavedVertexSelection;
        EnablePrefabItems(false, false);
        AddObjectItem("-", "", 0);
        MenuIds.objectJoin = AddObjectItem("Join", "J", 0);
        break;
    case 'L':
        Selection = SavedLineSelection;
        SetDeleteSubmenu(true);
        AddObjectItem("-", "", 0);
        MenuIds.objectSplit = AddObjectItem("Split", "/", 0);
        MenuIds.objectJoin = AddObjectItem("Join", "J", 0);
        MenuIds.objectFlip = AddObjectItem("Flip", "F", 0);
        MenuIds.objectUnattach = AddObjectItem("Unattach", "U", 0);
        MenuIds.objectTripwire = AddObjectItem("Tripwire", "T", 0);
        MenuIds.objectOrder = AddObjectItem("Order", "O", 0);
        MenuIds.objectLengthen = AddObjectItem("Lengthen", "L", 0);
        EnablePrefabItems(true, false);
        break;
    case 'S':
        // The line selection is not taken over here: the parked one is dropped and Selection is
        // built again from SectorSelection by SelectLinesOfSelectedSectors below. Lines picked in
        // line mode are therefore gone after a visit to sector mode.
        ObjectListClear(SavedLineSelection);
        ObjectListInit(Selection);
        SetDeleteSubmenu(true);
        AddObjectItem("-", "", 0);
        MenuIds.objectJoin = AddObjectItem("Join", "J", 0);
        MenuIds.objectScale = AddObjectItem("Scale", "", MenuIds.scaleMenu);
        SelectLinesOfSelectedSectors();
        EnablePrefabItems(false, true);
        break;
    case 'T':
        Selection = SavedThingSelection;
        SetMenuItemEnabled(MenuIds.thingViewMenu, MenuIds.thingViews[1], false);
        EnablePrefabItems(false, false);
        // The F shortcut belongs to Thing Filter in thing mode only; line mode gives the same key
        // to Flip, and LeaveMode takes it off again here.
        ChangeMenuItem(MenuIds.viewMenu, MenuIds.thingFilter, "Thing Filter", "F", true, 0);
        break;
    default:
        // Leaves before the table lookups below, for which ModeIndex would give -1.
        return;
    }
    int index = ModeIndex(mode);
    // Each topic pushed here is popped by ChangeEditMode when the mode is left, which keeps the
    // help stack level.
    PushHelpTopic(HelpTopicOfMode[index]);
    MapOverlayText = OverlayTextOfMode[index];
}

void WriteGotoPrompt() {
    int index = ModeIndex(EditMode);
    ClearStatusLine();
    if (index >= 0) {
        ShowStatusText(GotoPromptOfMode[index]);
    }
}

// The mode switch; drawMap draws the map and the selection in the new mode.
static void ChangeEditMode(char mode, bool drawMap) {
    // Selecting the current mode again must do nothing, or the selection would be parked and the
    // menus rebuilt for no change.
    if (mode == EditMode) {
        return;
    }
    HideMouse();
    ClearStatusLine();
    int oldIndex = ModeIndex(EditMode);
    if (oldIndex >= 0) {
        PopHelpTopic();
        if (!PanelHidden) {
            // Tool buttons count from 1 and mode positions from 0, so 'S' at position 2 has button
            // 3.
            DrawToolButton(oldIndex + 1, false);
        }
    }
    // Must run while EditMode is still the old letter, and before EnterMode, because both work on
    // the one Selection and on the end of the same Object menu.
    LeaveMode(EditMode);

    int newIndex = ModeIndex(mode);
    if (newIndex >= 0) {
        // The menu's check mark moves from the old mode's thing view to the one stored for the new
        // mode. The range test guards the id array, whose choices are numbered from 1; a view
        // outside them simply has no item to check.
        if (ThingViewMode >= 1 && ThingViewMode <= ThingViewChoices) {
            SetMenuItemChecked(MenuIds.thingViewMenu, MenuIds.thingViews[ThingViewMode], false);
        }
        ThingViewMode = ThingViews[newIndex];
        if (ThingViewMode >= 1 && ThingViewMode <= ThingViewChoices) {
            SetMenuItemChecked(MenuIds.thingViewMenu, MenuIds.thingViews[ThingViewMode], true);
        }
        if (!PanelHidden) {
            ClearPanel();
            LayoutModePanel(mode);
            DrawToolButton(newIndex + 1, true);
        }
    }
    EnterMode(mode);
    // Set before the drawing and counting below, since SelectedObjectCount chooses its list by
    // EditMode.
    EditMode = mode;

    if (newIndex >= 0) {
        if (drawMap) {
            RedrawMap(EditMode);
            HighlightSelection(EditMode);
        }
        uint16_t count = SelectedObjectCount();
        if (count > 0) {
            FillPanel();
            // One selected object just fills the panel; the change marks are shown from the second
            // object on.
            if (count >= 2) {
                ShowChangeMarks(true);
            }
        }
        HoverHintPending = false;
        WriteGotoPrompt();
    }
    ShowMouse();
}

void SetEditMode(char mode) {
    ChangeEditMode(mode, true);
}

void SwitchEditModeForRedraw(char mode) {
    // Does everything SetEditMode does except draw the map and the highlighted selection, which is
    // left to the caller.
    ChangeEditMode(mode, false);
}

uint16_t SelectedObjectCount() {
    // In sector mode Selection counts lines: one square sector would give 4 there but 1 in
    // SectorSelection.
    return EditMode == 'S' ? SectorSelection.count : Selection.count;
}

// Of the vertices collected, those that no line outside `kept` uses: each is
// taken out of the parked vertex selection and deleted.
static void DeleteVerticesOnlyUsedBy(const std::vector<Vertex*>& collected,
                                     const std::vector<LineDef*>& kept) {
    // The lines in kept are those whose use of a vertex does not count; both callers pass the
    // lines about to be deleted. Example: with lines A-B and B-C and only A-B in kept, the line
    // B-C marks B and C as used outside, so of the collected A and B only A is deleted.
    std::vector<uint8_t> keptLine = RecordNumberMarks(kept, LevelData.LineDefCount);
    // Record numbers serve as indexes up to and including the count, hence the extra byte.
    std::vector<uint8_t> usedOutside(size_t(LevelData.VertexCount) + 1, 0);
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (keptLine[size_t(line->number)] == 0) {
            usedOutside[size_t(line->startVertex->number)] = 1;
            usedOutside[size_t(line->endVertex->number)] = 1;
        }
    }
    std::vector<Vertex*> doomed;
    for (Vertex* vertex : collected) {
        if (usedOutside[size_t(vertex->number)] == 0) {
            doomed.push_back(vertex);
        }
    }
    // The parked selection must let go of these vertices before they are deleted, or entering
    // vertex mode later would bring back pointers to records that no longer exist.
    if (SavedVertexSelection.head != nullptr) {
        std::vector<uint8_t> marks = RecordNumberMarks(doomed, LevelData.VertexCount);
        ObjectListRemoveFirstMarked<Vertex>(SavedVertexSelection, marks);
    }
    DeleteVertices(doomed);
}

// The vertices of the lines, each once, in the order the lines reach them.
static std::vector<Vertex*> VerticesOfLines(const std::vector<LineDef*>& lines) {
    std::vector<Vertex*> collected;
    // One byte per vertex number lets a corner shared by two lines be added once: lines A-B and
    // B-C give A, B, C.
    std::vector<uint8_t> seen(size_t(LevelData.VertexCount) + 1, 0);
    for (const LineDef* line : lines) {
        for (Vertex* vertex : {line->startVertex, line->endVertex}) {
            AppendRecordOnce(collected, seen, vertex);
        }
    }
    return collected;
}

// Sets of records go in one pass each, and membership is a byte per record
// number, so a large selection is as quick per record as a small one.
static void DeleteSelectedVertices() {
    std::vector<uint8_t> selected = ObjectListNumberMarks<Vertex>(Selection, LevelData.VertexCount);
    std::vector<LineDef*> lines;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        // One selected end is enough for a line to go, because a line cannot keep an end that is
        // deleted.
        if (selected[size_t(line->startVertex->number)] != 0 ||
            selected[size_t(line->endVertex->number)] != 0) {
            lines.push_back(line);
        }
    }
    // Lines go before their vertices so that no remaining line points at a deleted vertex.
    DeleteLinesAndOrphans(lines, 'V');
    DeleteVertices(ObjectListItems<Vertex>(Selection));
    ObjectListClear(Selection);
}

static void DeleteSelectedLines(bool withStructure) {
    std::vector<LineDef*> lines = ObjectListItems<LineDef>(Selection);
    if (withStructure) {
        // Runs before the lines are deleted, because the vertices are found through the lines' own
        // end pointers. Without withStructure this step is skipped.
        DeleteVerticesOnlyUsedBy(VerticesOfLines(lines), lines);
    }
    DeleteLinesAndOrphans(lines, 'L');
    ObjectListClear(Selection);
}

static void DeleteSelectedThings() {
    DeleteThings(ObjectListItems<Thing>(Selection));
    ObjectListClear(Selection);
}

// A line of a deleted sector that still faces a kept sector becomes a one-
// sided wall facing it, on its right side.
static void MakeOneSidedWall(LineDef* line) {
    // Bit value 4 is cleared and bit value 1 set, with the other bits kept: flags 12 become 9, and
    // 5 becomes 1.
    line->flags = uint16_t(line->flags & ~4u);
    line->flags = uint16_t(line->flags | 1u);
    // The caller has already set the sector of a doomed side to nullptr, so a right side that
    // still has one faces the kept sector and the line needs no turning.
    if (line->rightSide != nullptr && line->rightSide->sector != nullptr) {
        line->rightSide->middleTexture = DefaultWall;
        return;
    }
    line->leftSide->middleTexture = DefaultWall;
    // Only the left side faces a kept sector here. Swapping the ends as well as the sides leaves
    // that side facing the same area: a line from A to B with the sector on its left becomes B to
    // A with it on its right.
    Vertex* start = line->startVertex;
    line->startVertex = line->endVertex;
    line->endVertex = start;
    SideDef* right = line->rightSide;
    line->rightSide = line->leftSide;
    line->leftSide = right;
}

static void DeleteSelectedSectors(bool withStructure) {
    // The parked thing selection is emptied whole, since it may hold things that are about to be
    // deleted.
    ObjectListClear(SavedThingSelection);
    PtrList things;
    InitPtrList(things);
    ThingsInSelectedSectors(things);
    // A thing inside two selected sectors is listed twice.
    std::vector<uint8_t> listed(size_t(LevelData.ThingCount) + 1, 0);
    std::vector<Thing*> inside;
    for (PtrListNode* node = things.head; node != nullptr; node = node->next) {
        AppendRecordOnce(inside, listed, static_cast<Thing*>(node->item));
    }
    ClearPtrList(things);
    // Done while the sectors and their lines are still intact, as the things were found by the
    // sectors they lie in.
    DeleteThings(inside);

    // Lines with a kept sector on a side become walls and leave the
    // selection; the vertices of the others may go with them.
    std::vector<uint8_t> doomed =
        ObjectListNumberMarks<Sector>(SectorSelection, LevelData.SectorCount);
    std::vector<uint8_t> walls(size_t(LevelData.LineDefCount) + 1, 0);
    std::vector<LineDef*> gone;
    for (ObjectListNode* node = Selection.head; node != nullptr; node = node->next) {
        LineDef* line = static_cast<LineDef*>(node->item);
        bool rightGone = SideSectorGone(line->rightSide, doomed);
        bool leftGone = SideSectorGone(line->leftSide, doomed);
        // Each side is cut loose from its doomed sector before DeleteSectors runs, so no side is
        // left pointing at a deleted record. MakeOneSidedWall also relies on this null to tell
        // which side remains.
        if (rightGone && line->rightSide != nullptr) {
            line->rightSide->sector = nullptr;
        }
        if (leftGone && line->leftSide != nullptr) {
            line->leftSide->sector = nullptr;
        }
        if (rightGone && leftGone) {
            gone.push_back(line);
        } else {
            MakeOneSidedWall(line);
            walls[size_t(line->number)] = 1;
        }
    }
    // What stays in Selection after this are the lines with no remaining sector on either side,
    // the same ones as in gone.
    ObjectListRemoveFirstMarked<LineDef>(Selection, walls);

    if (withStructure) {
        // Despite its name, this list holds the lines that are deleted two steps below; the new
        // walls are no longer in it. A corner that such a wall still uses counts as used outside
        // and survives.
        std::vector<LineDef*> kept = ObjectListItems<LineDef>(Selection);
        DeleteVerticesOnlyUsedBy(VerticesOfLines(gone), kept);
        DeleteLineDefs(kept);
    }
    DeleteSectors(ObjectListItems<Sector>(SectorSelection));
    ObjectListClear(SectorSelection);
    ObjectListClear(Selection);
}

void DeleteSelection(char mode, bool withStructure) {
    switch (mode) {
    case 'V':
        DeleteSelectedVertices();
        break;
    case 'L':
        DeleteSelectedLines(withStructure);
        break;
    case 'S':
        DeleteSelectedSectors(withStructure);
        break;
    case 'T':
        DeleteSelectedThings();
        break;
    default:
        break;
    }
    // The hovered object may be among the deleted records, so the pointer is dropped in every
    // mode. Nothing is redrawn here.
    HoverObject = nullptr;
}

void ClearSelection() {
    HideMouse();
    // Takes only the mode, so it has to run while the selection still lists what is highlighted.
    UnhighlightSelection(EditMode);
    ObjectListClear(Selection);
    if (EditMode == 'S') {
        ObjectListClear(SectorSelection);
    }
    FillPanel();
    ShowChangeMarks(false);
    ShowMouse();
}

// The count of records of the edit mode's kind and its word.
static uint16_t KindCount(char mode) {
    switch (mode) {
    case 'V':
        return LevelData.VertexCount;
    case 'L':
        return LevelData.LineDefCount;
    case 'S':
        return LevelData.SectorCount;
    case 'T':
        return LevelData.ThingCount;
    default:
        return 0;
    }
}

static std::string KindWord(char mode) {
    switch (mode) {
    case 'V':
        return "vertex";
    case 'L':
        return "line";
    case 'S':
        return "sector";
    default:
        return "thing";
    }
}

// The n-th record (from 1) of the mode's list; nullptr past its end.
template <typename Record> static Record* NthRecord(Record* head, int n) {
    // The count starts at 1, so n = 1 gives the head; 0 or less would give it too, which is why
    // callers bring n into range first. The walk stops early at the list's end.
    Record* record = head;
    for (int i = 1; i < n && record != nullptr; i++) {
        record = record->next;
    }
    return record;
}

static void* NthObject(char mode, int n) {
    switch (mode) {
    case 'V':
        return NthRecord(LevelData.VertexHead, n);
    case 'L':
        return NthRecord(LevelData.LineDefHead, n);
    case 'S':
        return NthRecord(LevelData.SectorHead, n);
    case 'T':
        return NthRecord(LevelData.ThingHead, n);
    default:
        return nullptr;
    }
}

// The record number of a selected object of the mode.
static int ObjectNumber(char mode, const void* object) {
    switch (mode) {
    case 'V':
        return static_cast<const Vertex*>(object)->number;
    case 'L':
        return static_cast<const LineDef*>(object)->number;
    case 'S':
        return static_cast<const Sector*>(object)->number;
    default:
        return static_cast<const Thing*>(object)->number;
    }
}

// Selects the object (added once); a sector also selects its lines.
static void AddToSelection(char mode, void* object) {
    if (mode == 'S') {
        if (!ObjectListContains(SectorSelection, object)) {
            ObjectListAppend(SectorSelection, object);
        }
        // Called even when the sector was already selected, so its lines are in Selection either
        // way.
        SelectLinesOfSector(static_cast<Sector*>(object));
    } else if (!ObjectListContains(Selection, object)) {
        ObjectListAppend(Selection, object);
    }
}

static void EmptyModeSelection() {
    ObjectListClear(Selection);
    if (EditMode == 'S') {
        ObjectListClear(SectorSelection);
    }
}

void GotoObject(bool keepSelection) {
    char mode = EditMode;
    if (ModeIndex(mode) < 0) {
        return;
    }
    std::string kind = KindWord(mode);
    uint16_t count = KindCount(mode);
    int16_t n = AskObjectNumber(kind);
    // Zero or a negative number ends the command quietly; only a number above the count is
    // reported as an error.
    if (n <= 0) {
        return;
    }
    if (n > count) {
        std::string title = kind;
        // Only the box title is capitalised: " Goto Line " above "There is no such line!".
        title[0] = UpperCaseChar(title[0]);
        ReportError(" Goto " + title + " ", "There is no such " + kind + "!", " Bummer ");
        return;
    }
    // The old selection is dropped only once the number is known to exist, so a wrong number costs
    // the user nothing.
    if (!keepSelection) {
        EmptyModeSelection();
    }
    void* object = NthObject(mode, n);
    switch (mode) {
    case 'V': {
        Vertex* vertex = static_cast<Vertex*>(object);
        ViewCenterX = vertex->x;
        ViewCenterY = vertex->y;
        break;
    }
    case 'L':
        CenterOnLine(static_cast<LineDef*>(object));
        break;
    case 'S':
        CenterOnSector(static_cast<Sector*>(object));
        break;
    default: {
        Thing* thing = static_cast<Thing*>(object);
        ViewCenterX = thing->x;
        ViewCenterY = thing->y;
        break;
    }
    }
    AddToSelection(mode, object);
    RedrawMapSelectionAndPanel();
}

void RedrawMapSelectionAndPanel() {
    RedrawMapAndSelection();
    HideMouse();
    FillPanel();
    ShowChangeMarks(true);
    ShowMouse();
}

// True when map point (x, y) is drawn inside the map window.
static bool PointOnMapWindow(int x, int y) {
    int sx = 0;
    int sy = 0;
    bool inRange = MapToScreen(x, y, sx, sy);
    // The window's edges count as inside, on all four sides.
    return inRange && sx >= 0 && sx <= MapAreaWidth && sy >= 0 && sy <= MapAreaHeight;
}

// Moves the view onto the target of a step when it is off the window; true when it moved.
static bool BringIntoView(char mode, void* target) {
    switch (mode) {
    case 'V':
    case 'T': {
        int x = mode == 'V' ? static_cast<Vertex*>(target)->x : static_cast<Thing*>(target)->x;
        int y = mode == 'V' ? static_cast<Vertex*>(target)->y : static_cast<Thing*>(target)->y;
        if (PointOnMapWindow(x, y)) {
            return false;
        }
        ViewCenterX = int16_t(x);
        ViewCenterY = int16_t(y);
        return true;
    }
    case 'L': {
        LineDef* line = static_cast<LineDef*>(target);
        // Both ends must show. A line too long for the window therefore gets centred at every step
        // onto it, as does an oversized sector below.
        if (PointOnMapWindow(line->startVertex->x, line->startVertex->y) &&
            PointOnMapWindow(line->endVertex->x, line->endVertex->y)) {
            return false;
        }
        CenterOnLine(line);
        return true;
    }
    default: {
        MapBox box = {0, 0, 0, 0};
        SectorBounds(static_cast<Sector*>(target), box);
        // Two opposite corners are enough, because a box with upright sides lies inside the window
        // when both of them do.
        if (PointOnMapWindow(box.minX, box.minY) && PointOnMapWindow(box.maxX, box.maxY)) {
            return false;
        }
        ViewCenterX = int16_t((int32_t(box.minX) + box.maxX) / 2);
        ViewCenterY = int16_t((int32_t(box.minY) + box.maxY) / 2);
        return true;
    }
    }
}

void StepSelection(int delta) {
    char mode = EditMode;
    if (Selection.count == 0 || ModeIndex(mode) < 0) {
        Click();
        return;
    }
    HideMouse();
    // Stepping starts from the first selected object only; any others are simply dropped from the
    // selection below. In sector mode it is the first sector, as Selection lists lines.
    const void* first = mode == 'S' && SectorSelection.head != nullptr ? SectorSelection.head->item
                                                                       : Selection.head->item;
    int count = KindCount(mode);
    int n = ObjectNumber(mode, first) + delta;
    // Steps wrap at both ends: with 10 records, 1 - 1 = 0 goes to 10 and 10 + 1 = 11 goes to 1.
    // Larger steps also land on the end record, without carrying the excess over: 9 + 5 gives 1.
    if (n <= 0) {
        n = count;
    } else if (n > count) {
        n = 1;
    }
    void* target = NthObject(mode, n);
    if (target == nullptr) {
        ShowMouse();
        Click();
        return;
    }
    bool moved = BringIntoView(mode, target);
    UnhighlightSelection(mode);
    EmptyModeSelection();
    AddToSelection(mode, target);
    // The whole map is drawn again only if the view moved; otherwise removing the old highlight
    // and drawing the new one is enough.
    if (moved) {
        RedrawMap(mode);
    }
    HighlightSelection(mode);
    FillPanel();
    ShowChangeMarks(true);
    ShowMouse();
}

void SelectThingsInSelectedSectors() {
    PtrList things;
    InitPtrList(things);
    ThingsInSelectedSectors(things);
    ObjectListClear(SavedThingSelection);
    for (PtrListNode* node = things.head; node != nullptr; node = node->next) {
        // A thing in two selected sectors is selected once.
        if (!ObjectListContains(SavedThingSelection, node->item)) {
            ObjectListAppend(SavedThingSelection, node->item);
        }
    }
    ClearPtrList(things);
    // The switch comes last because EnterMode takes the parked thing selection as the live one;
    // filling it afterwards would not reach Selection.
    SetEditMode('T');
}

void CenterOnLine(const LineDef* line) {
    // The sum is made in 32 bits and only the half is narrowed: 29000 + 29001 = 58001 is beyond 16
    // bits, but its half, 29000, fits. Halves are cut toward zero.
    ViewCenterX = int16_t((int32_t(line->startVertex->x) + line->endVertex->x) / 2);
    ViewCenterY = int16_t((int32_t(line->startVertex->y) + line->endVertex->y) / 2);
}

void CenterOnSector(const Sector* sector) {
    MapBox box = {0, 0, 0, 0};
    // When no bounds are found the view stays where it was.
    if (SectorStartVertexBounds(sector, box)) {
        ViewCenterX = int16_t((int32_t(box.minX) + box.maxX) / 2);
        ViewCenterY = int16_t((int32_t(box.minY) + box.maxY) / 2);
    }
}

// The pan in map units of a hand movement in pixels, held to +-30000 and
// cut toward zero.
static int32_t PanOf(int32_t pixels) {
    // Dividing by Zoom turns pixels into map units: 15 pixels at Zoom 0.5 are 30 units, and -3
    // pixels at Zoom 2 are -1.5, cut to -1. The limit is tested on the double, before the
    // conversion to an integer.
    double pan = double(pixels) / Zoom;
    if (pan > MapCoordLimit) {
        return MapCoordLimit;
    }
    if (pan < -MapCoordLimit) {
        return -MapCoordLimit;
    }
    return int32_t(std::trunc(pan));
}

// A view coordinate held to +-30000; clamped tells whether it had to be.
static int16_t ClampViewCoordinate(int32_t value, bool& clamped) {
    // The flag is only ever set, never cleared, so one flag can collect the result of both axes;
    // the caller must start it at false.
    if (value > MapCoordLimit) {
        clamped = true;
        return int16_t(MapCoordLimit);
    }
    if (value < -MapCoordLimit) {
        clamped = true;
        return int16_t(-MapCoordLimit);
    }
    return int16_t(value);
}

// The mouse's end coordinate: where the hand moved it, unless that is off the driver's range.
static uint16_t PanEndCoordinate(uint16_t start, int32_t total) {
    // An end of 0 or below, or of 60000 and above, leaves the mouse at its start: start 300 with
    // total -350 would give -50, so 300 is returned.
    int32_t end = int32_t(start) + total;
    return (end > 0 && end < 60000) ? uint16_t(end) : start;
}

void DragPan() {
    MapOverlayVisible = false;
    uint16_t mx0 = 0;
    uint16_t my0 = 0;
    MousePosition(mx0, my0);
    HideMouse();
    bool keptGrid = UseGrid;
    bool keptSideMarks = ShowSideMarks;
    char keptMode = EditMode;
    uint8_t keptThingView = ThingViewMode;
    UseGrid = false;
    ShowSideMarks = false;
    // During the drag EditMode is one of two letters outside the four modes, chosen by the kind of
    // mode left. It is put straight into the variable, not through SetEditMode, so no selection is
    // parked and no menu changes; it must be put back before the final redraw.
    EditMode = (keptMode == 'V' || keptMode == 'T') ? 'W' : 'Q';
    int16_t cx0 = ViewCenterX;
    int16_t cy0 = ViewCenterY;
    int32_t tx = 0;
    int32_t ty = 0;
    int32_t px = 0;
    int32_t py = 0;
    int32_t drawnX = 0;
    int32_t drawnY = 0;

    while (MouseButtons() != 0) {
        InputEvent event = NextEvent();
        if (event == "MMove") {
            uint16_t mx = 0;
            uint16_t my = 0;
            MousePosition(mx, my);
            // The mouse is put back to its start after each movement, so the reading is a
            // difference that is added up. The hand can thus travel further than the screen is
            // wide.
            tx += int32_t(mx) - mx0;
            ty += int32_t(my) - my0;
            SetMousePosition(mx0, my0);
            px = PanOf(tx);
            py = PanOf(ty);
        }
        // Movement too small for a whole map unit draws nothing: at Zoom 2 one pixel is half a
        // unit and gives 0. The total keeps it, so the next pixel completes the unit.
        if (px == drawnX && py == drawnY) {
            continue;
        }
        bool clamped = false;
        // The centre moves against the hand so that the map follows it: 10 units to the right take
        // 10 from x. On y the sign is the other way, as screen rows grow downward and map y
        // upward. Working from the starting centre and the total keeps rounding from piling up.
        int16_t nx = ClampViewCoordinate(int32_t(cx0) - px, clamped);
        int16_t ny = ClampViewCoordinate(int32_t(cy0) + py, clamped);
        if (px != 0) {
            ViewCenterX = nx;
        }
        if (py != 0) {
            ViewCenterY = ny;
        }
        RedrawMap(EditMode);
        drawnX = px;
        drawnY = py;
        if (clamped) {
            Click();
        }
    }

    // Sets the mouse down where the hand would have carried it, as it was held at the start
    // throughout the drag.
    SetMousePosition(PanEndCoordinate(mx0, tx), PanEndCoordinate(my0, ty));
    EditMode = keptMode;
    UseGrid = keptGrid;
    ThingViewMode = keptThingView;
    ShowSideMarks = keptSideMarks;
    MapOverlayVisible = true;
    // The drag drew the map without grid, side marks or highlighted selection, so the finished
    // view is drawn again with the settings just restored.
    if (tx != 0 || ty != 0) {
        RedrawMap(EditMode);
        HighlightSelection(EditMode);
    }
    ShowMouse();
}

bool VertexAtScreenPoint(int16_t x, int16_t y, Vertex*& vertex) {
    int sx = 0;
    int sy = 0;
    // x and y are map coordinates, and the comparison is made in pixels. At a small Zoom several
    // nearby vertices can share the pixel, and the first in the list is then returned.
    MapToScreen(x, y, sx, sy);
    for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        int vx = 0;
        int vy = 0;
        MapToScreen(v->x, v->y, vx, vy);
        if (vx == sx && vy == sy) {
            vertex = v;
            return true;
        }
    }
    vertex = nullptr;
    return false;
}

int MenuTitleAt(ScreenPoint point) {
    // Titles are numbered from 1, which leaves 0 free to mean that the point is on none of them.
    for (int k = 1; k <= MenuTitleCount; k++) {
        if (PointInRect(point, MenuTitleRects[k])) {
            return k;
        }
    }
    return 0;
}

void UpdateGridMenuChecks() {
    // The leading 0 is a filler, because the menu ids count from 1. A GridSize of 32 checks item 3
    // and clears the rest; a size not in the table leaves every item unchecked.
    static const int Sizes[GridSizeChoices + 1] = {0, 8, 16, 32, 64, 128};
    for (int k = 1; k <= GridSizeChoices; k++) {
        SetMenuItemChecked(MenuIds.gridSizeMenu, MenuIds.gridSizes[k], Sizes[k] == GridSize);
        SetMenuItemChecked(MenuIds.snapSizeMenu, MenuIds.snapSizes[k], Sizes[k] == SnapSize);
    }
    // A view file read with the sizes may have switched the grid or snap off.
    CheckGridAndSnapItems();
}
