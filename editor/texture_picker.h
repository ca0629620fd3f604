// The texture picker of the line panel: the wall textures in seven groups
// behind tabs, columns of twenty names with the sub-groups' labels written
// down beside them, blank rows stepped over, and a preview on the 320x200
// screen in which a box shows where the first selected line's wall falls on
// the texture. In the preview the box is moved with the mouse or, with SHIFT,
// the arrow keys, and the pegging is switched; the offsets and the pegging go
// into the panel's fields and are kept by accepting or put back by
// cancelling the picker.
#ifndef KALDO_EDITOR_TEXTURE_PICKER_H
#define KALDO_EDITOR_TEXTURE_PICKER_H

#include <cstdint>
#include <string>

// The part of a wall a texture field stands for.
enum WallPart { UpperWall, MiddleWall, LowerWall };

// The picker for line panel control 3, 4, 5 (right side upper, middle,
// lower) or 8, 9, 10 (left side) of Selection's first line, which must have
// that side. Starts at the entry named `name` (entry 1 when none) and writes
// the highlighted name into the field while the user browses. Accepting sets
// name and accepted and keeps the preview's offsets and pegging in the panel
// (with their change marks); cancelling puts the field, the offsets and the
// pegging back and sets accepted false. The screen under the window is put
// back at the end. Called by the panel editor.
void PickTexture(int control, const std::string& title, std::string& name, bool& accepted);

// Steps of the picker and the preview, for their tests.
// The first entry named `name` (NUL padding ignored) and its group; entry 1 of group 1 when none.
void FindTextureEntry(const std::string& name, int& entry, int& group);
// True when entry lies in group's range.
bool TextureEntryInGroup(int entry, int group);
// True for a blank row: a name that is empty or begins with a blank.
bool BlankTextureEntry(int entry);
// True when the entry is a texture the preview can show: not blank, not a
// "-" heading, and with a width and a height.
bool PreviewableTexture(int entry);
// From entry, one step in direction (+1, -1) and on while the entry is
// blank, wrapping within the group; entry itself when the group holds
// nothing else.
int StepTexture(int entry, int group, int direction);
// The entry a picker key leads to in the shown group (see the picker's keys);
// entry itself for keys that do not move.
int TextureKeyEntry(int entry, int group, const std::string& key);
// The preview's next or previous texture of the group ("UP", "DOWN") or the
// first texture of the next or previous group that has one ("PAGEUP" or
// "RIGHT", "PAGEDOWN" or "LEFT"), stepping over blank rows and headings and
// never looping: entry itself when there is nowhere to go. group is updated.
int StepPreviewTexture(int entry, int& group, const std::string& key);
// The box's top row on the texture (0 ... H - 1): from the part, the pegging
// flag, the texture height H, the wall height h, for the lower part the
// span u (ceiling - floor of the side's sector + 1), and the y offset.
int WallBoxTop(WallPart part, bool pegged, int textureHeight, int wallHeight, int span,
               int yOffset);
// The box's left column on the texture: the x offset mod W, made non-negative.
int WallBoxLeft(int textureWidth, int xOffset);

#endif
