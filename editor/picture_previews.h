// The game's pictures on the 320x200 picture screen: a flat, a wall texture
// composed from its patches and a thing's sprite, read from the open main WAD
// at the positions of the type tables (its directory is never read), and the
// editor's title picture cover.dat. Pictures are in the game's column format:
// a header of width, height, left and top offset (16-bit words), a 32-bit
// column offset per column, and each column a run of posts (top row, length,
// a skipped byte, the pixels, a skipped byte) ended by a top row of 255. The
// routines keep nothing; every pixel goes through PutPixel256, so pixels off
// the screen are dropped. A picture whose offsets or posts point past its
// lump is drawn as far as its bytes go and never read past them; so is a lump
// that the main WAD's end cuts short. A position outside the main WAD or a
// read error of it draws nothing: a preview never ends the editor. A read
// error of cover.dat ends the program with the run time's error.
#ifndef KALDO_EDITOR_PICTURE_PREVIEWS_H
#define KALDO_EDITOR_PICTURE_PREVIEWS_H

#include "level/lump_buffer.h"

#include <cstdint>

// Where a sprite's anchor point lands; the title picture uses it too.
constexpr int SpriteAnchorX = 160;
constexpr int SpriteAnchorY = 140;
// The bytes of cover.dat that are read; the picture must lie within them.
constexpr uint32_t CoverPictureBytes = 22018;

// Draws FlatTable entry `flatIndex` (1 ... FlatCount) of the open main WAD as
// four copies, a 128x128 square from (0, 0). Called by the flat picker's view.
void DrawFlat(int16_t wadFile, int flatIndex);
// Composes TextureTable entry `textureIndex` (1 ... TextureCount) from its
// patches (later patches over earlier ones, gaps left as they were) with its
// top-left pixel at (1, 1), shown twice across when it is at most 128 wide
// and twice down when at most 64 high, so that its tiling shows. A patch
// number outside PatchTable is skipped. Called by the texture picker's view.
void DrawTexture(int16_t wadFile, int textureIndex);
// Draws the sprite of ThingTypeTable entry `thingTypeIndex` with its anchor
// point at (160, 140). Called by the thing picker's view for an entry whose
// sprite size is not 0.
void DrawThingSprite(int16_t wadFile, int thingTypeIndex);
// Enters the picture screen with GamePalette and draws cover.dat of the KALDO
// path, its top-left pixel at (70, 40), while the display is off. Called by
// start-up once the palette is loaded.
void ShowCoverPicture();

// Draws the picture held in `picture` with its anchor point at (anchorX,
// anchorY), the anchor lying leftOffset columns right of the picture's first
// column and topOffset rows below its top row (the caller takes them from the
// header or overrides them). Moves the buffer's cursor. Used by the routines
// above and tests.
void DrawPicture(LumpBuffer& picture, int anchorX, int anchorY, int leftOffset, int topOffset);
// The picture's own left and top offsets; false, both 0, when its header is cut short.
bool PictureOffsets(LumpBuffer& picture, int16_t& leftOffset, int16_t& topOffset);

#endif
