// libFuzzer target over the picture previews: the input is the main WAD, and
// its first 32 bytes also say where the type tables place a flat, a sprite,
// a texture's patch list and two patches, as damaged index files could. A
// preview draws what it can and never ends the program.
#include <cstdint>
#include <string>

#include "editor/picture_previews.h"
#include "level/kaldo_ini.h"
#include "level/lump_buffer.h"
#include "level/type_tables.h"
#include "platform/dos.h"
#include "platform/video.h"
#include "tests/fuzz/fuzz_support.h"
#include "ui/picture_screen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzFolder();
    InitVideo();
    EnterPictureMode();
    return 0;
}

static int32_t LongAt(const uint8_t* data, size_t size, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; i--) {
        value = (value << 8) | (at + size_t(i) < size ? data[at + size_t(i)] : 0);
    }
    return int32_t(value);
}

static int16_t WordAt(const uint8_t* data, size_t size, size_t at) {
    return int16_t(LongAt(data, size, at) & 0xFFFF);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile("MAIN.WAD", data, size);
    InitTypeTables();
    KaldoPath = "C:\\KALDO";
    FlatTable[1].offset = LongAt(data, size, 0);
    FlatCount = 1;
    ThingTypeTable[1].spriteOffset = LongAt(data, size, 4);
    ThingTypeTable[1].spriteSize = uint16_t(WordAt(data, size, 8));
    ThingTypeCount = 1;
    TextureTable[1].width = WordAt(data, size, 10);
    TextureTable[1].height = WordAt(data, size, 12);
    TextureTable[1].patchCount = int16_t(WordAt(data, size, 14) % 64);
    TextureTable[1].patchListOffset = LongAt(data, size, 16);
    TextureCount = 1;
    PatchTable.assign(3, PatchInfo{});
    PatchTable[1] = {LongAt(data, size, 20), uint16_t(WordAt(data, size, 24))};
    PatchTable[2] = {LongAt(data, size, 26), uint16_t(WordAt(data, size, 30))};
    PatchCount = 2;
    int16_t file = DosNoHandle;
    if (DosOpenFile("C:\\MAIN.WAD", DosOpenRead, &file) != 0) {
        return 0;
    }
    bool drawn = RunUntilProgramEnds([file, size] {
        DrawFlat(file, 1);
        DrawTexture(file, 1);
        DrawThingSprite(file, 1);
        // The whole input as one picture, with its own offsets and with none.
        LumpBuffer picture;
        if (LoadLump(file, 0, uint32_t(size), picture) == 0) {
            int16_t left = 0;
            int16_t top = 0;
            PictureOffsets(picture, left, top);
            DrawPicture(picture, SpriteAnchorX, SpriteAnchorY, left, top);
            DrawPicture(picture, 0, 0, 0, 0);
        }
        BufferFree(picture);
    });
    if (!drawn) {
        FuzzFinding("a preview ended the program (exit code " + std::to_string(FuzzExitCode) + ")");
    }
    DosCloseFile(file);
    InitTypeTables();
    return 0;
}
