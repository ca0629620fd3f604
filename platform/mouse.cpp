/*
 * Applies the program's driver calls and the backend's motion and buttons to one shared set of
 * globals, which the screen code reads when it draws the cursor. Nothing is signalled directly: a
 * change shows up as a counter that has grown. Calls that read or move the position, or set its
 * limits, first check whether the video mode has changed and then work with limits that fit it.
 * InitMouse has to come first, because the two graphics masks are zero until its reset fills them.
 */
#include "platform/mouse.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/host_poll.h"
#include "platform/video.h"

bool MouseDriverInstalled = true;
int MouseDriverCounter = -1;
int MouseDriverX = 0;
int MouseDriverY = 0;
uint16_t MouseDriverButtons = 0;
int MouseDriverMinX = 0;
int MouseDriverMaxX = 639;
int MouseDriverMinY = 0;
int MouseDriverMaxY = 199;
int MouseHotSpotX = 0;
int MouseHotSpotY = 0;
uint16_t MouseScreenMask[MouseCursorRows];
uint16_t MouseCursorMask[MouseCursorRows];
// With these masks a cell 0x1F41 becomes 0x1741 after the AND and 0x6041 after the XOR: the
// attribute changes, the character 0x41 stays.
uint16_t MouseTextScreenMask = 0x77FF;
uint16_t MouseTextCursorMask = 0x7700;
uint32_t MouseDriverChanges = 0;
uint32_t MousePositionSets = 0;
uint32_t MouseDriverReads = 0;
uint32_t MouseDriverResets = 0;

// The driver's own arrow: '#' black, 'o' white, '.' the screen shows through.
static const char* const DefaultArrow[MouseCursorRows] = {
    "#...............", "##..............", "#o#.............", "#oo#............",
    "#ooo#...........", "#oooo#..........", "#ooooo#.........", "#oooooo#........",
    "#ooooooo#.......", "#oooo####.......", "#oo#oo#.........", "#o#.#oo#........",
    "##..#oo#........", "#....#oo#.......", ".....#oo#.......", "......##........",
};

static void SetDefaultArrow() {
    for (int row = 0; row < MouseCursorRows; ++row) {
        uint16_t screen = 0;
        uint16_t cursor = 0;
        for (int column = 0; column < 16; ++column) {
            uint16_t bit = static_cast<uint16_t>(0x8000 >> column);
            char pixel = DefaultArrow[row][column];
            if (pixel == '.') {
                // A black pixel sets neither bit, so the AND clears it and the XOR leaves it 0.
                // Row 2, "#o#" and 13 dots, gives screen mask 0x1FFF and cursor mask 0x4000.
                screen |= bit;
            } else if (pixel == 'o') {
                cursor |= bit;
            }
        }
        MouseScreenMask[row] = screen;
        MouseCursorMask[row] = cursor;
    }
    MouseHotSpotX = 0;
    MouseHotSpotY = 0;
}

// std::clamp needs min <= max, which the two range calls ensure by ordering their arguments.
static void KeepPositionInLimits() {
    MouseDriverX = std::clamp(MouseDriverX, MouseDriverMinX, MouseDriverMaxX);
    MouseDriverY = std::clamp(MouseDriverY, MouseDriverMinY, MouseDriverMaxY);
}

// The video mode the limits were set for.
static int LimitsMode = -1;

static void SetLimitsOfTheMode() {
    MouseDriverMinX = 0;
    MouseDriverMaxX = 639;
    MouseDriverMinY = 0;
    MouseDriverMaxY = VideoMode == VideoModeGraphics ? 479 : 199;
    // Recording the mode here keeps FollowVideoMode from replacing limits the program sets later
    // in the same mode.
    LimitsMode = VideoMode;
}

// The driver watches the BIOS mode sets, as the PC's drivers did: after a
// change of mode the limits are the new mode's whole virtual screen, so that
// the 640x480 screen started after a reset in text mode is reachable to its
// bottom. Limits a program sets hold until the mode changes again.
static void FollowVideoMode() {
    if (VideoMode == LimitsMode) {
        return;
    }
    SetLimitsOfTheMode();
    KeepPositionInLimits();
    ++MouseDriverChanges;
}

void InitMouse() {
    const char* setting = std::getenv("KALDO_MOUSE");
    MouseDriverInstalled = setting == nullptr || std::strcmp(setting, "none") != 0;
    // The reset leaves the buttons alone and returns early without a driver, so the state is
    // cleared here first.
    MouseDriverButtons = 0;
    MouseDriverX = 0;
    MouseDriverY = 0;
    MouseDriverCounter = -1;
    MousePositionSets = 0;
    ResetMouseDriver();
}

int16_t ResetMouseDriver() {
    if (!MouseDriverInstalled) {
        return 0;
    }
    MouseDriverCounter = -1;
    SetLimitsOfTheMode();
    // Gives 320, 100 with 200 virtual lines and 320, 240 with 480.
    MouseDriverX = (MouseDriverMaxX + 1) / 2;
    MouseDriverY = (MouseDriverMaxY + 1) / 2;
    SetDefaultArrow();
    MouseTextScreenMask = 0x77FF;
    MouseTextCursorMask = 0x7700;
    ++MouseDriverResets;
    ++MouseDriverChanges;
    return -1;
}

void ShowMouseDriverCursor() {
    // Hides nest, but surplus shows are not saved up: after a reset and one hide the counter is -2
    // and two shows are needed.
    if (!MouseDriverInstalled || MouseDriverCounter >= 0) {
        return;
    }
    ++MouseDriverCounter;
    ++MouseDriverChanges;
}

void HideMouseDriverCursor() {
    if (!MouseDriverInstalled) {
        return;
    }
    --MouseDriverCounter;
    ++MouseDriverChanges;
}

uint16_t ReadMouseDriver(int& x, int& y) {
    if (!MouseDriverInstalled) {
        x = 0;
        y = 0;
        return 0;
    }
    // Polling comes first so that motion and buttons the backend delivers now are in this answer.
    PollHost();
    FollowVideoMode();
    ++MouseDriverReads;
    x = MouseDriverX;
    y = MouseDriverY;
    return MouseDriverButtons;
}

void SetMouseDriverPosition(int x, int y) {
    if (!MouseDriverInstalled) {
        return;
    }
    // Must precede the new position, which would otherwise be clamped to the old mode's limits.
    FollowVideoMode();
    MouseDriverX = x;
    MouseDriverY = y;
    KeepPositionInLimits();
    ++MousePositionSets;
    ++MouseDriverChanges;
}

void SetMouseDriverXRange(int minX, int maxX) {
    if (!MouseDriverInstalled) {
        return;
    }
    // Done before the new limits are stored; afterwards, a pending mode change would overwrite
    // them.
    FollowVideoMode();
    MouseDriverMinX = minX < maxX ? minX : maxX;
    MouseDriverMaxX = minX < maxX ? maxX : minX;
    KeepPositionInLimits();
    ++MouseDriverChanges;
}

void SetMouseDriverYRange(int minY, int maxY) {
    if (!MouseDriverInstalled) {
        return;
    }
    FollowVideoMode();
    MouseDriverMinY = minY < maxY ? minY : maxY;
    MouseDriverMaxY = minY < maxY ? maxY : minY;
    KeepPositionInLimits();
    ++MouseDriverChanges;
}

void SetMouseDriverGraphicsCursor(int hotX, int hotY, const uint16_t* masks) {
    if (!MouseDriverInstalled) {
        return;
    }
    MouseHotSpotX = hotX;
    MouseHotSpotY = hotY;
    // The words are copied, so the caller's array need not outlive the call.
    for (int row = 0; row < MouseCursorRows; ++row) {
        MouseScreenMask[row] = masks[row];
        MouseCursorMask[row] = masks[MouseCursorRows + row];
    }
    ++MouseDriverChanges;
}

void SetMouseDriverTextCursor(int kind, uint16_t screenMask, uint16_t cursorMask) {
    if (!MouseDriverInstalled || kind != 0) {
        return;
    }
    MouseTextScreenMask = screenMask;
    MouseTextCursorMask = cursorMask;
    ++MouseDriverChanges;
}

bool MouseCursorShown() {
    return MouseDriverInstalled && MouseDriverCounter == 0;
}

void MoveMouseDriverTo(int x, int y) {
    if (!MouseDriverInstalled) {
        return;
    }
    FollowVideoMode();
    int oldX = MouseDriverX;
    int oldY = MouseDriverY;
    MouseDriverX = x;
    MouseDriverY = y;
    KeepPositionInLimits();
    // Compared after clamping: at x 639 with the full range, motion to 700 changes nothing and
    // asks for no redraw. MousePositionSets stays as it is, since this motion came from the host.
    if (MouseDriverX != oldX || MouseDriverY != oldY) {
        ++MouseDriverChanges;
    }
}

void SetMouseDriverButtons(uint16_t buttons) {
    if (!MouseDriverInstalled) {
        return;
    }
    MouseDriverButtons = buttons & 3;
}
