/*
 * Shows the walls of the selected sectors as a 3D scene that mouse and keys turn and move until
 * ESC. ShowSectorView checks the level and selection, has BuildScene turn line sides into wall
 * quads of one scene object, runs the frame loop and releases the scene. A pass of the loop draws,
 * waits for input and applies it as small transforms. Held keys come by another path: a raw
 * keyboard hook sets flags that the loop polls, so StartSectorView must be matched by
 * EndSectorView, which puts the earlier hook back and refills Selection, used as scratch space
 * while building.
 */
#include "tools/sector_view.h"

#include "editor/map_drawing.h"
#include "editor/map_view.h"
#include "editor/picking.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/view_state.h"
#include "platform/graphics.h"
#include "tools/polygon_engine.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/layout_state.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"

#include <algorithm>

// The one object that holds all the walls; 0 while no scene is built.
uint8_t SceneObjectId = 0;
SectorViewKeys HeldKeys{};
RawKeyHook SavedKeyboardVector = nullptr;
// Kept from frame to frame, since SectorViewStep reads it to decide whether the run ends.
std::string SectorViewLastKey;

static constexpr uint8_t UpperWallColour = 9;
static constexpr uint8_t LowerWallColour = 10;
static constexpr uint8_t MiddleWallColour = 7;
static constexpr uint8_t WallOutlineColour = 15;

static uint16_t LastMouseX = 0; // mouse position at the end of the last frame
static uint16_t LastMouseY = 0;

static SideDef* LineSide(const LineDef* line, int side) {
    return side == 1 ? line->rightSide : line->leftSide;
}

static bool HasTexture(const SideDef* side) {
    // A lone "-" is how the WAD format writes "no texture".
    return TrimNameAtNul(side->middleTexture) != "-";
}

// Both sides have sectors and the flat of each (ceiling or floor) is the sky.
static bool BothSky(const LineDef* line, bool ceilings) {
    // A line without a sector on both sides cannot lie between two skies, so its steps are drawn.
    if (line->rightSide == nullptr || line->leftSide == nullptr ||
        line->rightSide->sector == nullptr || line->leftSide->sector == nullptr) {
        return false;
    }
    // Compared up to the padding: names read from a WAD carry NULs, new ones may not.
    const Sector* a = line->rightSide->sector;
    const Sector* b = line->leftSide->sector;
    auto sky = [ceilings](const Sector* s) {
        return TrimNameAtNul(ceilings ? s->ceilingFlat : s->floorFlat) == "F_SKY1";
    };
    return sky(a) && sky(b);
}

// One wall quad between heights low and high along the line; reversed faces
// take their corners the other way round so that they face the other side.
static void AddWallQuad(const LineDef* line, int low, int high, uint8_t colour, bool reversed) {
    double x1 = line->startVertex->x - ViewCenterX;
    double y1 = line->startVertex->y - ViewCenterY;
    double x2 = line->endVertex->x - ViewCenterX;
    double y2 = line->endVertex->y - ViewCenterY;
    // Heights are negated, so a higher point gets a smaller z. A height of 128 is stored as -128.
    int a = FindOrAddSceneVertex(SceneObjectId, x1, y1, -low);
    int b = FindOrAddSceneVertex(SceneObjectId, x2, y2, -low);
    int c = FindOrAddSceneVertex(SceneObjectId, x1, y1, -high);
    int d = FindOrAddSceneVertex(SceneObjectId, x2, y2, -high);
    int face = AddSceneFace(SceneObjectId, colour, WallOutlineColour);
    // The corners must follow the quad's edge: low start, low end, high end, high start. Taking a,
    // b, c, d in turn would cross over itself.
    const int forward[4] = {a, b, d, c};
    const int backward[4] = {c, d, b, a};
    for (int corner : reversed ? backward : forward) {
        AddFaceVertex(SceneObjectId, face, corner);
    }
}

// The walls of one side of a line of sector s, heights those of s.
static void BuildSideWalls(const LineDef* line, int side, const Sector* s) {
    // A side that faces another selected sector is left out here. It is built when
    // BuildSectorWalls reaches that sector, with that sector's own heights.
    if (!SideBelongsToSector(line, side, s) && !SideLeadsOutside(line, side)) {
        return;
    }
    const SideDef* near = LineSide(line, side);
    const SideDef* far = LineSide(line, 3 - side);
    int f = s->floorHeight;
    int c = s->ceilingHeight;
    int up = 0;
    int down = 0;
    // Steps are worked out only for a side facing a selected sector. With s from 0 to 128 and the
    // far sector from 24 to 96, up is 32 and down is 24: the upper wall spans 96 to 128, the lower
    // 0 to 24 and the middle 24 to 96. An outward side keeps both at 0, so its middle wall takes
    // the full height of s.
    if (!SideLeadsOutside(line, side) && far != nullptr && far->sector != nullptr) {
        up = std::max(0, c - far->sector->ceilingHeight);
        down = std::max(0, far->sector->floorHeight - f);
    }
    bool reversed = side == 2;
    // Doom draws no upper wall between two sky ceilings, so the step is left open here too.
    if (up > 0 && NotBothSkyCeilings(line)) {
        AddWallQuad(line, c - up, c, UpperWallColour, reversed);
    }
    if (down > 0 && NotBothSkyFloors(line)) {
        AddWallQuad(line, f, f + down, LowerWallColour, reversed);
    }
    bool middle = side == 1 ? near != nullptr && HasTexture(near)
                            : near != nullptr && near->sector != nullptr && HasTexture(near);
    if (middle) {
        AddWallQuad(line, f + down, c - up, MiddleWallColour, reversed);
    }
}

static void MoveScene(double x, double y, double z) {
    Matrix4 m;
    // The matrix starts from identity on every call, so it carries this one step and none of the
    // earlier ones.
    LoadIdentityMatrix(m);
    ComposeTransform(x, y, z, m);
    TransformScene(m);
}

static void TurnScene(double rx, double ry, double rz) {
    Matrix4 m;
    LoadIdentityMatrix(m);
    ComposeRotation(rx, ry, rz, m);
    TransformScene(m);
}

// Lets a key that stays down keep frames coming without any new key event.
static bool AnyKeyHeld() {
    for (bool held : HeldKeys.held) {
        if (held) {
            return true;
        }
    }
    return false;
}

void InitSectorView() {
    SceneObjectId = 0;
    HeldKeys = {};
    SavedKeyboardVector = nullptr;
    SectorViewLastKey.clear();
    LastMouseX = 0;
    LastMouseY = 0;
}

bool SideBelongsToSector(const LineDef* line, int side, const Sector* sector) {
    const SideDef* s = LineSide(line, side);
    return s != nullptr && s->sector == sector;
}

bool SideLeadsOutside(const LineDef* line, int side) {
    const SideDef* s = LineSide(line, side);
    // "Outside" means outside the selection: a sector that exists but is not selected counts the
    // same as no sector at all.
    return s == nullptr || s->sector == nullptr || !ObjectListContains(SectorSelection, s->sector);
}

int FindOrAddSceneVertex(int id, double x, double y, double z) {
    SceneObject* object = FindSceneObject(id);
    if (object == nullptr) {
        // Vertex numbers start at 1, so 0 can stand for "no such object".
        return 0;
    }
    for (size_t k = 0; k < object->vertices.size(); k++) {
        const SceneVertex& v = object->vertices[k];
        // Exact comparison is enough while building, because walls that meet compute the corner
        // from the same map vertex and height. The search is linear, so its cost grows with the
        // scene.
        if (v.x == x && v.y == y && v.z == z) {
            return int(k) + 1;
        }
    }
    return AddSceneVertex(id, x, y, z);
}

bool NotBothSkyCeilings(const LineDef* line) {
    return !BothSky(line, true);
}

bool NotBothSkyFloors(const LineDef* line) {
    return !BothSky(line, false);
}

void BuildSectorWalls() {
    for (ObjectListNode* n = SectorSelection.head; n != nullptr; n = n->next) {
        const Sector* s = static_cast<const Sector*>(n->item);
        // SelectLinesOfSector delivers its result in Selection, so the user's line selection is
        // overwritten here. SectorSelection must stay intact meanwhile, as it drives this loop and
        // SideLeadsOutside. A line between two selected sectors comes up once for each of them.
        ObjectListClear(Selection);
        SelectLinesOfSector(s);
        for (ObjectListNode* l = Selection.head; l != nullptr; l = l->next) {
            const LineDef* line = static_cast<const LineDef*>(l->item);
            BuildSideWalls(line, 1, s);
            BuildSideWalls(line, 2, s);
        }
    }
}

void BuildScene() {
    ResetScene();
    // The object must exist before BuildSectorWalls, which adds vertices and faces under this
    // number.
    SceneObjectId = uint8_t(AddSceneObject());
    BuildSectorWalls();
    SetProjectionScale(1, 1);
    SetScreenCentre(int16_t(MapAreaWidth / 2), int16_t(MapAreaHeight / 2));
    ViewerDistance = 450;
    HeldKeys = {};
}

void ReleaseScene() {
    ClearScene();
    SceneObjectId = 0;
}

void HeldKeyHandler(uint8_t code) {
    // Press and release differ only in the break bit: code 30 sets the turn-left flag, and 30 with
    // the bit clears it. Two codes share each flag, so the latest event of either one decides it.
    bool down = (code & ScanBreakBit) == 0;
    switch (code & uint8_t(~ScanBreakBit)) {
    case 30:
    case 71:
        HeldKeys.held[HeldTurnLeft] = down;
        break;
    case 32:
    case 73:
        HeldKeys.held[HeldTurnRight] = down;
        break;
    case 31:
    case 72:
        HeldKeys.held[HeldUp] = down;
        break;
    case 45:
    case 80:
        HeldKeys.held[HeldDown] = down;
        break;
    case 44:
    case 75:
        HeldKeys.held[HeldLeft] = down;
        break;
    case 46:
    case 77:
        HeldKeys.held[HeldRight] = down;
        break;
    default:
        break;
    }
    // The E0 prefix of the grey keys (224, with the break bit) changes no flag.
    // The keyboard unit itself stores the key words after the hook, so
    // chaining to the saved hook is all that is left to do.
    if (SavedKeyboardVector != nullptr) {
        SavedKeyboardVector(code);
    }
}

void DrawViewLegend() {
    SetGraphColour(15);
    // The legend names what the key will switch to, not the present state.
    GraphText(5, MapAreaHeight - 28, SolidFaces ? "[ENTER] Draw WireFrame" : "[ENTER] Draw Solid");
    GraphText(5, MapAreaHeight - 16,
              HideBackFaces ? "[SPACE] Show All Faces" : "[SPACE] Hide Back Faces");
}

void StartSectorView() {
    SavedKeyboardVector = SetRawKeyHook(HeldKeyHandler);
    SolidFaces = false;
    HideBackFaces = true;
    HideMouse();
    // Takes the present position as the baseline, so the first frame sees no false mouse movement.
    MousePosition(LastMouseX, LastMouseY);
    SetGraphTextStyle(SmallFont, 4);
    // An ESC left from the previous run would otherwise end this one after its first step.
    SectorViewLastKey.clear();
}

void DrawSectorViewFrame() {
    ClearMapArea();
    EnterMapViewport();
    DrawScene();
    DrawViewLegend();
    LeaveMapViewport();
    FlushKeyboard();
}

void ApplySectorViewInput(int buttons, int dx, int dy, const std::string& keyName, bool alt) {
    if (buttons == 2) {
        MoveScene(0, 0, -SectorViewMoveStep);
    } else if (buttons == 1) {
        MoveScene(0, 0, SectorViewMoveStep);
    }
    // Only the sign of the movement counts: a dx of 3 and one of 40 both turn the scene by a
    // single step.
    if (dx < 0) {
        TurnScene(0, SectorViewTurnStep, 0);
    } else if (dx > 0) {
        TurnScene(0, -SectorViewTurnStep, 0);
    }
    if (dy > 0) {
        TurnScene(SectorViewTurnStep, 0, 0);
    } else if (dy < 0) {
        TurnScene(-SectorViewTurnStep, 0, 0);
    }
    if (keyName == "NUM+") {
        MoveScene(0, 0, -SectorViewMoveStep);
    } else if (keyName == "NUM-") {
        MoveScene(0, 0, SectorViewMoveStep);
    } else if (keyName == "O" || keyName == "o") {
        PerspectiveOn = !PerspectiveOn;
    } else if (keyName == " ") {
        HideBackFaces = !HideBackFaces;
    } else if (keyName == "ENTER") {
        SolidFaces = !SolidFaces;
    }
    // The flags are tested one by one, not as alternatives, so several held keys act in the same
    // frame and opposite ones both apply.
    if (HeldKeys.held[HeldLeft]) {
        MoveScene(SectorViewMoveStep, 0, 0);
    }
    if (HeldKeys.held[HeldRight]) {
        MoveScene(-SectorViewMoveStep, 0, 0);
    }
    if (HeldKeys.held[HeldUp]) {
        MoveScene(0, -SectorViewMoveStep, 0);
    }
    if (HeldKeys.held[HeldDown]) {
        MoveScene(0, SectorViewMoveStep, 0);
    }
    if (HeldKeys.held[HeldTurnLeft]) {
        TurnScene(0, 0, -SectorViewTurnStep);
    }
    if (HeldKeys.held[HeldTurnRight]) {
        TurnScene(0, 0, SectorViewTurnStep);
    }
    if (alt) {
        MoveScene(0, 0, SectorViewMoveStep);
    }
}

bool SectorViewStep() {
    DrawSectorViewFrame();
    int buttons = 0;
    uint16_t x = LastMouseX;
    uint16_t y = LastMouseY;
    bool key = false;
    bool alt = false;
    // Waits until something would change the view. Both buttons together (3) do not end the wait,
    // and they reach ApplySectorViewInput as 0 if something else does.
    for (;;) {
        key = KeyWaiting(); // polls the machine, which lets time pass when idle
        buttons = MouseButtons();
        MousePosition(x, y);
        alt = AltPressed() != 0;
        if (key || buttons == 1 || buttons == 2 || alt || x != LastMouseX || y != LastMouseY ||
            AnyKeyHeld()) {
            break;
        }
    }
    int dx = int(x) - int(LastMouseX);
    int dy = int(y) - int(LastMouseY);
    std::string name;
    if (key) {
        uint8_t ascii = 0;
        uint8_t scan = 0;
        ReadBiosKey(ascii, scan);
        name = KeyName(ascii, scan);
        SectorViewLastKey = name;
    }
    ApplySectorViewInput(buttons == 1 || buttons == 2 ? buttons : 0, dx, dy, name, alt);
    // Puts the pointer back in the middle so that it cannot run into the screen edge and stop
    // giving movement. The stored position moves with it, or the jump back would count as a turn
    // in the next frame.
    if (dx != 0 || dy != 0) {
        LastMouseX = uint16_t(MapAreaWidth / 2);
        LastMouseY = uint16_t(MapAreaHeight / 2);
        SetMousePosition(LastMouseX, LastMouseY);
    }
    // ESC has no effect in ApplySectorViewInput; it is recognised only here, after the step's
    // other input has been applied.
    return SectorViewLastKey != "ESC";
}

void EndSectorView() {
    // The earlier hook goes back before the saved pointer is cleared, since that pointer is the
    // only record of it.
    SetRawKeyHook(SavedKeyboardVector);
    SavedKeyboardVector = nullptr;
    // Building the walls left Selection with the lines of the last sector only, so it is refilled
    // before the highlight is drawn.
    SelectLinesOfSelectedSectors();
    RedrawMap('S'); // hides and shows the mouse itself; it stays hidden from the start
    HighlightSelection('S');
    ShowMouse();
}

void RunSectorView() {
    StartSectorView();
    while (SectorViewStep()) {
    }
    EndSectorView();
}

void ShowSectorView() {
    // Unsaved changes stop the view altogether: after the message nothing is built.
    if (LevelModified) {
        ReportError("Shitty Procedure Alert",
                    "You'd best save before using this|unstable feature...", " OK ");
        return;
    }
    if (SectorSelection.count == 0) {
        ReportError("3D Sector View", "You need to select a number|of sectors to view.", " OK ");
        return;
    }
    uint16_t x1 = 0;
    uint16_t y1 = 0;
    uint16_t x2 = 0;
    uint16_t y2 = 0;
    DrawMessageWindow("3D Sector View", "Rendering...", 0, false, x1, y1, x2, y2);
    // The scene must be complete before the loop draws its first frame, and is released only once
    // the loop has ended.
    BuildScene();
    RunSectorView();
    ReleaseScene();
}
