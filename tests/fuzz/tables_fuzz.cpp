// libFuzzer target over the editor's index-file and table loaders: the first
// byte of an input chooses things.dat, texts.dat, flats.dat, patches.dat,
// ltypes.dat or stypes.dat (and Doom or Doom II), or one of the shipped
// picture files (palette, font, tool pictures, icons, logo, cursors), and the
// rest is the file. Each table must stay within its capacity and its
// category ranges within it; a damaged picture file ends the program, which
// counts as handled.
#include <cstdint>
#include <string>

#include "level/editor_pictures.h"
#include "level/index_files.h"
#include "level/kaldo_ini.h"
#include "level/type_tables.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzFolder();
    InitVideo();
    InitKeyboard();
    return 0;
}

static void CheckRanges(const CategoryRange* ranges, int capacity, int count, const char* what) {
    for (int i = 1; i <= capacity; i++) {
        const CategoryRange& range = ranges[i];
        if (range.last >= range.first && (range.first < 1 || range.last > count)) {
            FuzzFinding(std::string(what) + ": a category range outside the table");
        }
    }
}

static void CheckTables() {
    if (ThingTypeCount < 0 || ThingTypeCount > ThingTypeCapacity ||
        ThingTypeTable.size() < size_t(UnknownThingTypeFirst)) {
        FuzzFinding("thing types past their capacity");
    }
    CheckRanges(ThingCategoryRanges, ThingCategoryCapacity, ThingTypeCount, "things");
    if (LineTypeCount < 0 || LineTypeCount > LineTypeCapacity ||
        LineTypeTable.size() < size_t(UnknownLineTypeFirst)) {
        FuzzFinding("line types past their capacity");
    }
    CheckRanges(LineTypeCategoryRanges, LineTypeCategoryCapacity, LineTypeCount, "line types");
    if (SectorTypeCount < 0 || SectorTypeCount > SectorTypeCapacity || FlatCount < 0 ||
        FlatCount > FlatCapacity || TextureCount < 0 || TextureCount > TextureCapacity) {
        FuzzFinding("a table past its capacity");
    }
    for (int group = 1; group <= TextureGroupCapacity; group++) {
        const TextureGroup& g = TextureGroups[group];
        if (g.subGroupCount < 0 || g.subGroupCount > TextureSubGroupCapacity) {
            FuzzFinding("texture sub-groups past their capacity");
        }
        if (g.last >= g.first && g.first >= 1 && g.last > TextureCount) {
            FuzzFinding("a texture group past the table");
        }
    }
    if (PatchCount < 0 || PatchTable.size() < size_t(PatchCount) + 1) {
        FuzzFinding("patches past their table");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    InitTypeTables();
    KaldoPath = "C:\\KALDO";
    Game = (data[0] & 0x80) != 0 ? "2" : "1";
    const uint8_t* file = data + 1;
    size_t fileSize = size - 1;
    InitKeyboard();
    StoreKeyWord(0x1C0D); // the key a "more than" report waits for
    // The shipped picture files of start-up.
    struct PictureFile {
        const char* name;
        void (*load)();
    };
    static const PictureFile pictures[6] = {
        {"palette.dat", LoadPalette},  {"bigfont.dat", LoadBigFont}, {"tools.dat", LoadToolImages},
        {"icons.dat", LoadIconImages}, {"kdpic.dat", LoadLogoImage}, {"cursors.dat", LoadCursors},
    };
    int choice = (data[0] & 0x7F) % 12;
    if (choice >= 6) {
        const PictureFile& picture = pictures[choice - 6];
        WriteFuzzFile(std::string("KALDO/") + picture.name, file, fileSize);
        InitEditorPictures();
        RunUntilProgramEnds(picture.load);
        InitEditorPictures();
        InitTypeTables();
        return 0;
    }
    switch (choice) {
    case 0:
        WriteFuzzFile("KALDO/" + ThingIndexFileName(), file, fileSize);
        RunUntilProgramEnds([] { LoadThingTypes(); });
        break;
    case 1:
        WriteFuzzFile("KALDO/" + TextureIndexFileName(), file, fileSize);
        RunUntilProgramEnds([] { LoadTextureList(); });
        break;
    case 2:
        WriteFuzzFile("KALDO/" + FlatIndexFileName(), file, fileSize);
        RunUntilProgramEnds([] { LoadFlatList(); });
        break;
    case 3:
        WriteFuzzFile("KALDO/" + PatchIndexFileName(), file, fileSize);
        RunUntilProgramEnds([] { LoadPatchList(); });
        break;
    case 4:
        WriteFuzzFile("KALDO/ltypes.dat", file, fileSize);
        RunUntilProgramEnds([] { LoadLineTypes(); });
        break;
    default:
        WriteFuzzFile("KALDO/stypes.dat", file, fileSize);
        RunUntilProgramEnds([] { LoadSectorTypes(); });
        break;
    }
    CheckTables();
    InitTypeTables();
    return 0;
}
