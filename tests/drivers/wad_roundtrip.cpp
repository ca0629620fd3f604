// Loads one level of a WAD and saves it again, for the round-trip tests, the
// benchmark and runs by hand:
//
//   wad_roundtrip GAME WAD LEVEL OUT.WAD
//
// GAME is 1 (Doom) or 2 (Doom II). WAD and OUT.WAD are host paths (with a
// "/"; the output's file name must be a DOS 8.3 name) or DOS paths on the
// drives of KALDO_DRIVES. The type tables are those of the game (see
// wad_tables.h). Prints "things N lines N sides N vertices N sectors N" for
// the level read and exits 0 once it is saved; prints the reader's box text
// and exits 1 when the file is refused, "save failed" and 1 when the save
// fails; 2 for bad arguments.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "editor/level_files.h"
#include "level/level_store.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/run_time.h"
#include "tests/drivers/wad_tables.h"

namespace fs = std::filesystem;

static bool IsHostPath(const std::string& path) {
    return path.find('/') != std::string::npos;
}

int main(int argc, char** argv) {
    if (argc != 5 || (std::string(argv[1]) != "1" && std::string(argv[1]) != "2")) {
        std::fputs("usage: wad_roundtrip 1|2 WAD LEVEL OUT.WAD\n", stderr);
        return 2;
    }
    int game = argv[1][0] - '0';
    std::string wad = argv[2];
    std::string out = argv[4];

    std::string pattern = (fs::temp_directory_path() / "kaldo_roundtrip_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    fs::path scratch = pattern;
    fs::create_directory(scratch / "KALDO");
    fs::create_directory(scratch / "IN");
    const char* drives = getenv("KALDO_DRIVES");
    // Without drives of the caller's, C: is the current folder as usual.
    std::string mapping = drives != nullptr ? drives : "C=" + fs::current_path().string();
    mapping += ";K=" + (scratch / "KALDO").string();
    if (IsHostPath(wad)) {
        fs::create_symlink(fs::absolute(wad), scratch / "IN" / "LEVEL.WAD");
        mapping += ";I=" + (scratch / "IN").string();
        wad = "I:\\LEVEL.WAD";
    }
    if (IsHostPath(out)) {
        fs::path host = fs::absolute(out);
        mapping += ";O=" + host.parent_path().string();
        out = "O:\\" + host.filename().string();
    }
    setenv("KALDO_DRIVES", mapping.c_str(), 1);

    InitRunTime();
    InitDos();
    SetDosProgram("KALDO.EXE", 1, argv);
    StartLevelFileUnits();
    if (!LoadRoundTripTables(game, scratch / "KALDO", "K:", KALDO_OUTPUT_DIR)) {
        std::fputs("note: shipped lists not built; stand-in line types, no thing types\n", stderr);
    }
    int code = 0;
    if (!LoadLevel(wad, argv[3])) {
        std::printf("%s\n", WadReaderMessage.c_str());
        code = 1;
    } else {
        std::printf("things %u lines %u sides %u vertices %u sectors %u\n", LevelData.ThingCount,
                    LevelData.LineDefCount, LevelData.SideDefCount, LevelData.VertexCount,
                    LevelData.SectorCount);
        CurrentFileName = out;
        if (!SaveLevelWad(out, false, 'N')) {
            std::printf("save failed\n");
            code = 1;
        }
    }
    FreeLevel();
    ResetLevel();
    fs::remove_all(scratch);
    return code;
}
