// WAD files built in code for the reader and writer tests, and a fresh host
// folder as drive C: (KALDO path C:\KALDO) with the level units reset.
#ifndef KALDO_TESTS_LEVEL_WAD_FIXTURE_H
#define KALDO_TESTS_LEVEL_WAD_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "editor/level_files.h"
#include "editor/repair_reports.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/level_store.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/save_cleanup.h"
#include "level/type_tables.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "tests/drivers/box_answers.h"
#include "tests/level/settings_fixture.h"

// Little-endian values in a file's bytes.
inline int32_t WadLongAt(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; i--) {
        value = (value << 8) | uint8_t(bytes[at + size_t(i)]);
    }
    return int32_t(value);
}

inline int16_t WadWordAt(const std::string& bytes, size_t at) {
    return int16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8));
}

// The data of every named lump of a WAD file, the later entry winning.
inline std::map<std::string, std::string> LumpsOf(const std::string& file) {
    std::map<std::string, std::string> lumps;
    int32_t count = WadLongAt(file, 4);
    int32_t start = WadLongAt(file, 8);
    for (int32_t k = 0; k < count; k++) {
        size_t at = size_t(start) + 16 * size_t(k);
        std::string name = TrimNameAtNul(file.substr(at + 8, 8));
        lumps[name] = file.substr(size_t(WadLongAt(file, at)), size_t(WadLongAt(file, at + 4)));
    }
    return lumps;
}

// Little-endian bytes of map records.
struct WadBytes {
    std::string bytes;
    WadBytes& Word(int v) {
        bytes += char(v & 0xFF);
        bytes += char((v >> 8) & 0xFF);
        return *this;
    }
    WadBytes& Long(int32_t v) {
        for (int i = 0; i < 4; i++) {
            bytes += char((uint32_t(v) >> (8 * i)) & 0xFF);
        }
        return *this;
    }
    WadBytes& Name(const std::string& name) {
        std::string padded = name.substr(0, 8);
        padded.resize(8, '\0');
        bytes += padded;
        return *this;
    }
};

// One lump of a WAD being built; offset and size are taken from the data
// unless given.
struct TestLump {
    std::string name;
    std::string data;
    bool placed = false; // offset and size below override the data's place
    int32_t offset = 0;
    int32_t size = 0;
};

// The bytes of a WAD of the lumps, the directory after the data.
inline std::string BuildWad(const std::vector<TestLump>& lumps, const char* kind = "PWAD") {
    std::string data;
    WadBytes directory;
    for (const TestLump& lump : lumps) {
        int32_t offset = int32_t(12 + data.size());
        directory.Long(lump.placed ? lump.offset : offset)
            .Long(lump.placed ? lump.size : int32_t(lump.data.size()))
            .Name(lump.name);
        data += lump.data;
    }
    WadBytes header;
    header.bytes = std::string(kind, 4);
    header.Long(int32_t(lumps.size())).Long(int32_t(12 + data.size()));
    return header.bytes + data + directory.bytes;
}

// The five map lumps of a small level: a square room of 4 lines, sides and
// vertices, one sector and two things, behind the marker.
inline std::vector<TestLump> RoomLevel(const std::string& marker) {
    WadBytes things, lines, sides, vertices, sectors;
    things.Word(32).Word(32).Word(90).Word(1).Word(7);
    things.Word(64).Word(40).Word(0).Word(2001).Word(7);
    int corners[4][2] = {{0, 0}, {0, 128}, {128, 128}, {128, 0}};
    for (auto& c : corners) {
        vertices.Word(c[0]).Word(c[1]);
    }
    for (int i = 0; i < 4; i++) {
        lines.Word(i).Word((i + 1) % 4).Word(1).Word(0).Word(0).Word(i).Word(-1);
        sides.Word(0).Word(0).Name("-").Name("-").Name("STARTAN3").Word(0);
    }
    sectors.Word(0).Word(128).Name("FLOOR4_8").Name("CEIL3_5").Word(160).Word(0).Word(0);
    return {{marker, ""},
            {"THINGS", things.bytes},
            {"LINEDEFS", lines.bytes},
            {"SIDEDEFS", sides.bytes},
            {"VERTEXES", vertices.bytes},
            {"SECTORS", sectors.bytes}};
}

inline std::vector<TestLump> Joined(std::vector<TestLump> a, const std::vector<TestLump>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class WadTest : public SettingsFilesTest {
  protected:
    void SetUp() override {
        SettingsFilesTest::SetUp();
        InitKaldoConfig();
        StartBoxAnswers();
        InitTypeTables();
        InitObjectLists();
        InitLevelFiles();
        InitWadWriter();
        InitRepairReports();
        ResetLevel();
        Game = "1";
        // Line types numbered 0, 1, ... as the shipped list begins; 9 is the last.
        for (int i = 1; i <= 10; i++) {
            LineTypeTable[i].number = int16_t(i - 1);
        }
        LineTypeCount = 10;
    }
    void TearDown() override {
        ObjectListClear(Selection);
        InitObjectLists();
        FreeLevel();
        ResetLevel();
        InitTypeTables();
        StopBoxAnswers();
        SettingsFilesTest::TearDown();
    }
    // Writes the WAD as C:\relative and loads the wanted level.
    bool LoadBuilt(const std::vector<TestLump>& lumps, const std::string& wanted,
                   const std::string& relative = "TEST.WAD") {
        HostWrite(relative, BuildWad(lumps));
        return LoadLevel("C:\\" + relative, wanted);
    }
    static bool LevelEmpty() {
        return LevelData.VertexCount == 0 && LevelData.LineDefCount == 0 &&
               LevelData.SideDefCount == 0 && LevelData.SectorCount == 0 &&
               LevelData.ThingCount == 0;
    }
};

#endif
