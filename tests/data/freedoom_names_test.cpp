// Checks the shipped name lists against the game data: every texture, flat
// and sprite frame the Doom lists name is in freedoom1.wad, every one of the
// Doom II lists in freedoom2.wad, and the palette is the games' own.
// Skipped when the freedoom package is not installed.

#include "data_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>

// Loads a WAD into memory and indexes its directory, so that the checks become lookups by name.
// ReadWad parses a file on first request and keeps the result, which both tests share. Each test
// walks the Games table and takes the WAD from ReadWad. It must look at the present flag before
// using the rest, because a failed load gives an empty WadNames.
static const char* const FreedoomDir = "/usr/share/games/doom/";

// What the tests need of one WAD: its directory and texture heights.
struct WadNames {
    bool present = false;
    std::vector<uint8_t> bytes;
    std::vector<std::string> lumps; // directory names in order
    std::vector<uint32_t> offsets;  // and their positions
    std::vector<uint32_t> sizes;    // and sizes
    std::map<std::string, int> textureHeights;
    std::set<std::string> flats;        // lumps between F_START and F_END
    std::set<std::string> spriteFrames; // first six characters of the sprite lumps
};

static uint32_t Little32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened before its shift, since a value of 128 or more shifted by 24 would
    // not fit in a signed int.
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) |
           static_cast<uint32_t>(b[at + 3]) << 24;
}

static std::string Name8(const std::vector<uint8_t>& b, size_t at) {
    std::string name;
    // A name that fills all eight bytes has no terminating zero, so the length limit ends it.
    for (size_t i = 0; i < 8 && b[at + i] != 0; i++) {
        name.push_back(static_cast<char>(std::toupper(b[at + i])));
    }
    return name;
}

static WadNames ReadWadFile(const std::string& file) {
    WadNames wad;
    // Opening at the end makes tellg give the file size; the read then needs the seek back to the
    // start.
    std::ifstream in(std::string(FreedoomDir) + file, std::ios::binary | std::ios::ate);
    if (!in) {
        return wad;
    }
    wad.bytes.resize(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(wad.bytes.data()),
            static_cast<std::streamsize>(wad.bytes.size()));
    // The header takes 12 bytes, with the lump count at 4 and the directory position at 8. A short
    // read also returns a fresh object, so no partial bytes are kept.
    if (!in || wad.bytes.size() < 12) {
        return WadNames{};
    }
    const std::vector<uint8_t>& b = wad.bytes;
    uint32_t count = Little32(b, 4);
    uint32_t directory = Little32(b, 8);
    for (uint32_t i = 0; i < count; i++) {
        // Entries are 16 bytes: position, size, then name at 8. With the directory at 1000, entry
        // 2 starts at 1032 and its name at 1040.
        size_t at = directory + 16 * static_cast<size_t>(i);
        wad.offsets.push_back(Little32(b, at));
        wad.sizes.push_back(Little32(b, at + 4));
        wad.lumps.push_back(Name8(b, at + 8));
    }
    // Holds the last marker passed. An end marker matches neither branch below, which closes the
    // range.
    std::string range;
    for (size_t i = 0; i < wad.lumps.size(); i++) {
        const std::string& name = wad.lumps[i];
        if (name == "F_START" || name == "S_START" || name == "F_END" || name == "S_END") {
            range = name;
        } else if (range == "F_START" && wad.sizes[i] == 4096) {
            wad.flats.insert(name);
        } else if (range == "S_START") {
            // A sprite lump can serve two rotations, as TROOA2A8 does; it is stored as TROOA2.
            wad.spriteFrames.insert(name.substr(0, 6));
        }
        if (name == "TEXTURE1" || name == "TEXTURE2") {
            size_t lump = wad.offsets[i];
            uint32_t textures = Little32(b, lump);
            for (uint32_t k = 0; k < textures; k++) {
                // The offset table follows the 4-byte count, and its offsets are relative to the
                // lump. For k = 2 the offset is read at lump + 12.
                size_t definition = lump + Little32(b, lump + 4 + 4 * static_cast<size_t>(k));
                wad.textureHeights[Name8(b, definition)] = b[definition + 14] | b[definition + 15]
                                                                                    << 8;
            }
        }
    }
    wad.present = true;
    return wad;
}

// Each WAD is read once for all the tests.
static const WadNames& ReadWad(const std::string& file) {
    // A failed load is kept too, so it is not retried. Map references stay valid when the other
    // WAD is added.
    static std::map<std::string, WadNames> read;
    if (read.count(file) == 0) {
        read[file] = ReadWadFile(file);
    }
    return read[file];
}

struct GameLists {
    const char* wad;
    const char* textures;
    const char* flats;
    const char* things;
};

static const GameLists Games[] = {{"freedoom1.wad", "texts.raw", "flats.raw", "things.raw"},
                                  {"freedoom2.wad", "texts2.raw", "flats2.raw", "things2.raw"}};

TEST(DataFreedoom, EveryListedNameIsInTheGamesWad) {
    for (const GameLists& game : Games) {
        const WadNames& wad = ReadWad(game.wad);
        if (!wad.present) {
            // The skip returns from the whole test at the first WAD that is not present.
            GTEST_SKIP() << "freedoom is not installed (no " << FreedoomDir << game.wad << ")";
        }
        int textures = 0;
        for (const std::string& line : ReadDataLines(game.textures)) {
            if (line.empty() || line == " " || line == "=" || line[0] == '-' || line[0] == '[') {
                continue;
            }
            textures++;
            EXPECT_EQ(wad.textureHeights.count(line), 1u) << game.wad << ": texture " << line;
        }
        // A minimum count keeps an empty or wrongly split list from passing without checks.
        EXPECT_GT(textures, 200) << game.textures;
        for (const std::string& line : ReadDataLines(game.flats)) {
            EXPECT_EQ(wad.flats.count(line), 1u) << game.wad << ": flat " << line;
        }
        int sprites = 0;
        for (const std::string& line : ReadDataLines(game.things)) {
            // The length test comes before the look at column 9, where the six-character frame
            // name starts.
            if (line.empty() || line[0] == '[' || line.size() < 16 || line[9] == '-') {
                continue;
            }
            sprites++;
            EXPECT_EQ(wad.spriteFrames.count(line.substr(9, 6)), 1u)
                << game.wad << ": sprite frame " << line.substr(9, 6) << " of " << line;
        }
        EXPECT_GT(sprites, 80) << game.things;
        // New walls need textures that tile any wall height.
        for (const char* name : {"STARTAN3", "STARTAN2"}) {
            // A missing texture counts as height 0, so it fails here instead of throwing from
            // at().
            EXPECT_GE(wad.textureHeights.count(name) ? wad.textureHeights.at(name) : 0, 128)
                << game.wad << ": " << name;
        }
    }
}

TEST(DataFreedoom, PaletteIsTheGamesFirstPalette) {
    std::vector<uint8_t> palette = ReadDataFile("palette.dat");
    ASSERT_EQ(palette.size(), 768u);
    for (const GameLists& game : Games) {
        const WadNames& wad = ReadWad(game.wad);
        if (!wad.present) {
            GTEST_SKIP() << "freedoom is not installed (no " << FreedoomDir << game.wad << ")";
        }
        // Zero can mean not found because the header occupies the start of the file.
        size_t lump = 0;
        for (size_t i = 0; i < wad.lumps.size(); i++) {
            if (wad.lumps[i] == "PLAYPAL") {
                lump = wad.offsets[i];
            }
        }
        ASSERT_NE(lump, 0u) << game.wad;
        for (size_t i = 0; i < 768; i++) {
            // The WAD has 8-bit components and palette.dat 6-bit ones, so 255 must appear as 63.
            ASSERT_EQ(palette[i], wad.bytes[lump + i] >> 2) << game.wad << " component " << i;
        }
    }
}
