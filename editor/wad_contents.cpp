/*
 * Judges what a save would destroy. ReadWadContents opens the file and has ReadDirectory check the
 * header and sort the directory names into levels and other lumps; LostContentText then turns that
 * result into the question, or into "" when there is nothing to ask. Only the names in the
 * directory are looked at, not the lumps' own bytes.
 */
#include "editor/wad_contents.h"

#include "level/wad_reader.h"
#include "platform/dos.h"
#include "platform/sound_unit.h"

#include <cstdint>

// The lumps that follow a level marker in a file the writer makes.
static const char* const LevelLumpNames[10] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES",
                                               "SEGS",   "SSECTORS", "NODES",    "SECTORS",
                                               "REJECT", "BLOCKMAP"};

// A directory larger than this is taken as damage rather than read.
static const int32_t MaxDirectoryEntries = 65536;

// The bytes are widened to unsigned before shifting, since a top byte of 128 or more would not fit
// a signed shift. The bytes 16, 1, 0, 0 give 16 + 256 = 272. A set top bit yields a negative
// number, which ReadDirectory refuses for count and offset alike.
static int32_t LittleLong(const uint8_t* bytes) {
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24);
}

// A directory name up to its first NUL, upper case.
static std::string EntryName(const uint8_t* bytes) {
    std::string name;
    // A name of the full eight characters has no NUL, so the count must end the loop as well.
    for (int i = 0; i < 8 && bytes[i] != 0; i++) {
        name += char(bytes[i]);
    }
    UpperCaseText(name);
    return name;
}

static bool IsLevelLumpName(const std::string& name) {
    for (const char* lump : LevelLumpNames) {
        if (name == lump) {
            return true;
        }
    }
    return false;
}

static bool ReadDirectory(int16_t file, WadContents& contents) {
    int32_t size = 0;
    uint8_t header[12];
    if (DosFileSize(file, &size) != 0 || DosReadExact(file, header, 12) != 0) {
        return false;
    }
    std::string kind(reinterpret_cast<const char*>(header), 4);
    int32_t count = LittleLong(header + 4);
    int32_t offset = LittleLong(header + 8);
    // These checks come before the directory is allocated, so a damaged count cannot ask for a
    // huge block. The sum is taken in 64 bits because an offset near the 32-bit limit plus count *
    // 16 would overflow. With 11 entries at offset 1000 the file needs at least 1176 bytes; an
    // exact fit passes.
    if ((kind != "PWAD" && kind != "IWAD") || count < 0 || count > MaxDirectoryEntries ||
        offset < 12 || int64_t(offset) + int64_t(count) * 16 > int64_t(size)) {
        return false;
    }
    std::vector<uint8_t> directory(size_t(count) * 16);
    // An empty directory is valid and skips the read.
    if (DosSeekFile(file, offset) != 0 ||
        (count > 0 && DosReadExact(file, directory.data(), uint32_t(directory.size())) != 0)) {
        return false;
    }
    // The lists are touched only from here on, after the last check that can fail. Each entry
    // takes 16 bytes, with its name in the last 8.
    for (int32_t i = 0; i < count; i++) {
        std::string name = EntryName(&directory[size_t(i) * 16 + 8]);
        if (IsLevelMarkerName(name)) {
            contents.levels.push_back(name);
        } else if (!IsLevelLumpName(name)) {
            contents.otherLumps.push_back(name);
        }
    }
    return true;
}

WadContents ReadWadContents(const std::string& fileName) {
    WadContents contents{false, {}, {}};
    int16_t file = DosNoHandle;
    if (DosOpenFile(fileName, DosOpenRead, &file) != 0) {
        return contents;
    }
    contents.readable = ReadDirectory(file, contents);
    DosCloseFile(file);
    if (!contents.readable) {
        contents.levels.clear();
        contents.otherLumps.clear();
    }
    return contents;
}

// Up to `shown` names joined by blanks, then how many more there are.
static std::string NameList(const std::vector<std::string>& names, size_t shown) {
    std::string text;
    for (size_t i = 0; i < names.size() && i < shown; i++) {
        text += (i == 0 ? "" : " ") + (names[i].empty() ? std::string("(no name)") : names[i]);
    }
    if (names.size() > shown) {
        text += " and " + IntToText(int32_t(names.size() - shown)) + " more";
    }
    return text;
}

std::string LostContentText(const WadContents& contents) {
    if (!contents.readable) {
        return "That file is not a WAD file|that this editor can read.|Replace it with this level?";
    }
    bool severalLevels = contents.levels.size() > 1;
    // A single level is what the save replaces, so it counts as a loss only when others stand
    // beside it. Seven levels E1M1 to E1M7 give "7 levels: E1M1 E1M2 E1M3 E1M4 E1M5 and 2 more|".
    if (!severalLevels && contents.otherLumps.empty()) {
        return "";
    }
    std::string text = "Saving writes this level alone over|";
    if (severalLevels) {
        text += IntToText(int32_t(contents.levels.size())) +
                " levels: " + NameList(contents.levels, 5) + "|";
    }
    if (!contents.otherLumps.empty()) {
        std::string lumps = contents.otherLumps.size() == 1 ? " other lump: " : " other lumps: ";
        text += IntToText(int32_t(contents.otherLumps.size())) + lumps +
                NameList(contents.otherLumps, 4) + "|";
    }
    return text + "Replace the file?";
}
