#include "editor/picture_previews.h"

#include "level/editor_pictures.h"
#include "level/kaldo_ini.h"
#include "level/type_tables.h"
#include "platform/dos.h"
#include "platform/run_time.h"
#include "ui/picture_screen.h"

#include <algorithm>

constexpr int FlatSide = 64;
constexpr uint32_t FlatBytes = FlatSide * FlatSide;
constexpr uint32_t PatchRecordBytes = 10;
constexpr uint8_t ColumnEnd = 255;
// Posts start at rows 0 to 254, so a column of a sound picture holds no more
// than this many; a damaged one is cut there rather than walked to the
// lump's end for every column.
constexpr int ColumnPostLimit = 255;
// Offsets of the title picture's top-left pixel from the anchor, in place of its own.
constexpr int CoverLeftOffset = 90;
constexpr int CoverTopOffset = 100;
// The texture preview repeats a texture up to these sizes so that its tiling shows.
constexpr int TextureRepeatWidth = 128;
constexpr int TextureRepeatHeight = 64;
// Columns of the picture screen: a column drawn past them shows nothing, so
// a damaged width costs no more than the screen.
constexpr int ScreenColumns = 320;
constexpr int PictureRows = 200; // rows of the picture screen

// Where the posts of one column go: post rows are counted from `top`; when
// `height` is not negative, rows outside 0 ... height - 1 are cut off. A row r
// lands on screen row r + screenTop, and again copyDx to the right and copyDy
// lower when those are not 0 (and at both when both are set).
struct ColumnTarget {
    int x;         // screen column
    int top;       // row of a post's top delta 0
    int height;    // rows kept, or -1 for no cut
    int screenTop; // screen row of row 0
    int copyDx;    // pixels to the repeat across, 0 for none
    int copyDy;    // pixels to the repeat down, 0 for none
};

static void PutRepeated(const ColumnTarget& target, int row, uint8_t colour) {
    int y = row + target.screenTop;
    PutPixel256(target.x, y, colour);
    if (target.copyDx != 0) {
        PutPixel256(target.x + target.copyDx, y, colour);
    }
    if (target.copyDy != 0) {
        PutPixel256(target.x, y + target.copyDy, colour);
        if (target.copyDx != 0) {
            PutPixel256(target.x + target.copyDx, y + target.copyDy, colour);
        }
    }
}

// Walks the posts of column `column` of the picture onto the target, at most
// ColumnPostLimit of them. A column offset or a post that lies past the lump
// ends the column there, after the post's pixels the lump still holds. Only
// the rows that can show are visited.
static void DrawColumn(LumpBuffer& picture, int column, const ColumnTarget& target) {
    int32_t columnOffset = 0;
    if (!BufferSeek(picture, 8 + 4 * column) || !BufferGetLong(picture, columnOffset) ||
        !BufferSeek(picture, columnOffset)) {
        return;
    }
    uint8_t topDelta = 0;
    uint8_t length = 0;
    uint8_t skipped = 0;
    // Rows kept: 0 ... height - 1 of the target, or those on the screen.
    int keptTop = target.height >= 0 ? 0 : -target.screenTop;
    int keptEnd = target.height >= 0 ? target.height : PictureRows - target.screenTop;
    for (int post = 0;
         post < ColumnPostLimit && BufferGetByte(picture, topDelta) && topDelta != ColumnEnd &&
         BufferGetByte(picture, length) && BufferGetByte(picture, skipped);
         post++) {
        int held = int(std::min<uint32_t>(length, picture.size - picture.position));
        int row = target.top + topDelta;
        int first = std::clamp(keptTop - row, 0, held);
        int last = std::clamp(keptEnd - row, first, held);
        for (int i = first; i < last; i++) {
            PutRepeated(target, row + i, picture.data[picture.position + i]);
        }
        if (held < length) {
            return;
        }
        picture.position += length;
        if (!BufferGetByte(picture, skipped)) {
            return;
        }
    }
}

// Reads `size` bytes at `offset` of the open file, or as many of them as the
// file holds: a lump cut short by the file's end is drawn as far as it goes.
// A position outside the file or a read error leaves the buffer empty, so
// the preview draws nothing and the editor goes on.
static void LoadAvailable(int16_t file, int32_t offset, uint32_t size, LumpBuffer& buffer) {
    BufferFree(buffer);
    int32_t fileSize = 0;
    if (offset < 0 || DosFileSize(file, &fileSize) != 0 || offset >= fileSize) {
        return;
    }
    uint32_t held = std::min<uint32_t>(size, uint32_t(fileSize - offset));
    if (LoadLump(file, offset, held, buffer) != 0) {
        BufferFree(buffer);
    }
}

// Reads `size` bytes at `offset` of the open file; a read error ends the program.
static void LoadOrEnd(int16_t file, int32_t offset, uint32_t size, LumpBuffer& buffer) {
    CheckDosResult(LoadLump(file, offset, size, buffer));
}

// The picture's width from its header; 0 when the header is cut short or the width negative.
static int PictureWidth(LumpBuffer& picture) {
    int16_t width = 0;
    if (!BufferSeek(picture, 0) || !BufferGetWord(picture, width)) {
        return 0;
    }
    return std::max<int>(width, 0);
}

// Places the patch of the next record of the patch list onto the texture.
static void DrawTexturePatch(int16_t wadFile, LumpBuffer& patchList, int textureWidth,
                             int textureHeight) {
    int16_t originX = 0;
    int16_t originY = 0;
    int16_t patchNumber = 0;
    int16_t unused = 0;
    if (!BufferGetWord(patchList, originX) || !BufferGetWord(patchList, originY) ||
        !BufferGetWord(patchList, patchNumber) || !BufferGetWord(patchList, unused) ||
        !BufferGetWord(patchList, unused)) {
        return;
    }
    if (patchNumber < 0 || patchNumber + 1 > PatchCount ||
        patchNumber + 1 >= static_cast<int>(PatchTable.size())) {
        return;
    }
    const PatchInfo& patch = PatchTable[patchNumber + 1];
    LumpBuffer picture;
    LoadAvailable(wadFile, patch.offset, patch.size, picture);
    ColumnTarget target{0, originY, std::max(textureHeight, 0), 1, 0, 0};
    target.copyDx = textureWidth <= TextureRepeatWidth ? textureWidth : 0;
    target.copyDy = textureHeight <= TextureRepeatHeight ? textureHeight : 0;
    // Column cx lands on screen column cx + 1 and its copy further right.
    int end = std::min({originX + PictureWidth(picture), textureWidth, ScreenColumns - 1});
    for (int cx = std::max<int>(originX, 0); cx < end; cx++) {
        target.x = cx + 1;
        DrawColumn(picture, cx - originX, target);
    }
    BufferFree(picture);
}

bool PictureOffsets(LumpBuffer& picture, int16_t& leftOffset, int16_t& topOffset) {
    leftOffset = 0;
    topOffset = 0;
    if (!BufferSeek(picture, 4) || !BufferGetWord(picture, leftOffset) ||
        !BufferGetWord(picture, topOffset)) {
        leftOffset = 0;
        topOffset = 0;
        return false;
    }
    return true;
}

void DrawPicture(LumpBuffer& picture, int anchorX, int anchorY, int leftOffset, int topOffset) {
    int width = PictureWidth(picture);
    int left = anchorX - leftOffset;
    ColumnTarget target{0, anchorY - topOffset, -1, 0, 0, 0};
    int end = std::min(width, ScreenColumns - left);
    for (int column = std::max(0, -left); column < end; column++) {
        target.x = left + column;
        DrawColumn(picture, column, target);
    }
}

void DrawFlat(int16_t wadFile, int flatIndex) {
    LumpBuffer flat;
    LoadAvailable(wadFile, FlatTable[flatIndex].offset, FlatBytes, flat);
    for (uint32_t k = 0; k < flat.size; k++) {
        int x = static_cast<int>(k) % FlatSide;
        int y = static_cast<int>(k) / FlatSide;
        uint8_t colour = flat.data[k];
        PutPixel256(x, y, colour);
        PutPixel256(x + FlatSide, y, colour);
        PutPixel256(x, y + FlatSide, colour);
        PutPixel256(x + FlatSide, y + FlatSide, colour);
    }
    BufferFree(flat);
}

void DrawTexture(int16_t wadFile, int textureIndex) {
    const TextureInfo& texture = TextureTable[textureIndex];
    int patchCount = std::max<int>(texture.patchCount, 0);
    LumpBuffer patchList;
    LoadAvailable(wadFile, texture.patchListOffset, PatchRecordBytes * patchCount, patchList);
    for (int i = 0; i < patchCount; i++) {
        DrawTexturePatch(wadFile, patchList, texture.width, texture.height);
    }
    BufferFree(patchList);
}

void DrawThingSprite(int16_t wadFile, int thingTypeIndex) {
    const ThingTypeInfo& thing = ThingTypeTable[thingTypeIndex];
    LumpBuffer sprite;
    LoadAvailable(wadFile, thing.spriteOffset, thing.spriteSize, sprite);
    int16_t leftOffset = 0;
    int16_t topOffset = 0;
    PictureOffsets(sprite, leftOffset, topOffset);
    DrawPicture(sprite, SpriteAnchorX, SpriteAnchorY, leftOffset, topOffset);
    BufferFree(sprite);
}

void ShowCoverPicture() {
    EnterPictureMode();
    SetPalette256(GamePalette);
    ScreenOff();
    int16_t file = 0;
    CheckDosResult(DosOpenFile(KaldoPathFile("cover.dat"), DosOpenRead, &file));
    LumpBuffer cover;
    LoadOrEnd(file, 0, CoverPictureBytes, cover);
    CheckDosResult(DosCloseFile(file));
    DrawPicture(cover, SpriteAnchorX, SpriteAnchorY, CoverLeftOffset, CoverTopOffset);
    BufferFree(cover);
    ScreenOn();
}
