// "Quick Align": the texture offsets of a chain of lines selected in line
// mode, in the order they were selected, are set so that the wall textures
// run on without a seam: x offsets follow the lengths along the chain modulo
// the texture's width, y offsets follow the ceiling heights modulo its height,
// with the pegging flags to match.
#ifndef KALDO_TOOLS_TEXTURE_ALIGNER_H
#define KALDO_TOOLS_TEXTURE_ALIGNER_H

#include <cstdint>
#include <string>

struct LineDef;
struct SideDef;

// The command on Selection (emptied). The alignment stops at the first line
// whose x alignment fails; the lines before it keep their offsets. With
// report, a "Texture Aligner" box tells the outcome. The map and panel are
// redrawn and the level marked modified. Returns the outcome's text
// ("Offsets correctly aligned." or the errors joined by "|"). Tools menu
// "Quick Align" and the tool button.
std::string QuickAlign(bool report);
// One line of the chain against the running state of QuickAlign; false when
// the line has no side with a sector or no texture of known width (x) or no
// usable side (y).
bool AlignNextX(LineDef* line);
bool AlignNextY(LineDef* line);
// The width of the side's middle texture, else of its upper, else of its
// lower; 0 when none is in the texture table.
int16_t SideTextureWidth(const SideDef* side);

#endif
