// libFuzzer target over the game-data compiler: the input is a damaged main
// WAD, compiled against small name lists (two textures, two flats, two
// things). A compile that ends on its own message (exit code 1) or a read
// error is handled; one that succeeds must give index files the editor loads
// and previews without ending.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "editor/picture_previews.h"
#include "level/kaldo_ini.h"
#include "level/type_tables.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/run_time.h"
#include "platform/video.h"
#include "setup/game_data_compiler.h"
#include "tests/fuzz/fuzz_support.h"
#include "ui/picture_screen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzFolder();
    // The compile's progress lines go to standard output: kept off it.
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
    WriteFuzzFile("KALDO/texts.raw", "[WALLS   ]\r\nWALL1\r\n-\r\nWALL2\r\n=\r\n");
    WriteFuzzFile("KALDO/flats.raw", "FLOOR1\r\nFLOOR2\r\n");
    WriteFuzzFile("KALDO/things.raw",
                  "[Main]\r\n0001 016 PLAYA1 Player 1 start\r\n0002 020 TROOA1 -Imp\r\n"
                  "0003 016 ------ Nothing shown\r\n");
    WriteFuzzFile("KALDO/ltypes.dat", "[Doors]\r\n0 -- No action\r\n1 DR Door\r\n");
    WriteFuzzFile("KALDO/stypes.dat", " 0 Normal\r\n");
    InitVideo();
    return 0;
}

// Loads the new index files and draws every preview they lead to.
static void LoadAndPreview() {
    InitTypeTables();
    InitKeyboard();
    StoreKeyWord(0x1C0D); // a "more than" report's key
    LoadThingTypes();
    LoadFlatList();
    LoadTextureList();
    LoadPatchList();
    int16_t file = DosNoHandle;
    CheckDosResult(DosOpenFile("C:\\MAIN.WAD", DosOpenRead, &file));
    EnterPictureMode();
    for (int i = 1; i <= FlatCount; i++) {
        DrawFlat(file, i);
    }
    for (int i = 1; i <= TextureCount; i++) {
        if (TextureTable[i].name != " ") {
            DrawTexture(file, i);
        }
    }
    for (int i = 1; i <= ThingTypeCount; i++) {
        if (ThingTypeTable[i].spriteSize != 0) {
            DrawThingSprite(file, i);
        }
    }
    DosCloseFile(file);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile("MAIN.WAD", data, size);
    InitKaldoIni();
    KaldoPath = "C:\\KALDO";
    Game = "1";
    InitGameDataCompiler();
    CompileWindowsShown = false;
    if (!RunUntilProgramEnds([] { CompileGameWad(1, "C:\\MAIN.WAD"); })) {
        return 0; // refused, with its message
    }
    if (!RunUntilProgramEnds(LoadAndPreview)) {
        FuzzFinding("the compiled index files ended the editor (exit code " +
                    std::to_string(FuzzExitCode) + ")");
    }
    InitTypeTables();
    return 0;
}
