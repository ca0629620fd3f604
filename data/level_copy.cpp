// The level copy: one level of a WAD as a one-level PWAD, laid out as the
// editor saves a level (the marker, THINGS, LINEDEFS, SIDEDEFS, VERTEXES,
// empty SEGS, SSECTORS and NODES, SECTORS, empty REJECT and BLOCKMAP). Run
// when the default set-up is prepared, as
//   kaldo_level_copy WAD LEVEL OUT.WAD
// with host paths. As the editor loads a level, the vertices that no line
// uses (a node builder's split points) are left out and the lines' vertex
// numbers follow; the other map lumps are copied as they are, so the copy
// costs little more than reading and writing them. The nodes are left for a
// node builder. OUT.WAD is written under a new name beside it and renamed
// over it only once complete. Exits 0 once it is written; 1 after a message
// when the WAD is unreadable or damaged, lacks the level or the output
// cannot be written; 2 for bad arguments.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The map lumps in the order they are written, with their record sizes.
struct MapLump {
    const char* name;
    uint32_t recordBytes;
};
const MapLump MapLumps[5] = {
    {"THINGS", 10}, {"LINEDEFS", 14}, {"SIDEDEFS", 30}, {"VERTEXES", 4}, {"SECTORS", 26}};
// The output's lumps after the marker: an index into MapLumps, or -1 for an
// empty lump of that name.
struct OutputLump {
    const char* name;
    int map;
};
const OutputLump OutputLumps[10] = {
    {"THINGS", 0},    {"LINEDEFS", 1}, {"SIDEDEFS", 2}, {"VERTEXES", 3}, {"SEGS", -1},
    {"SSECTORS", -1}, {"NODES", -1},   {"SECTORS", 4},  {"REJECT", -1},  {"BLOCKMAP", -1}};

int Fail(const std::string& message) {
    std::fprintf(stderr, "kaldo_level_copy: %s\n", message.c_str());
    return 1;
}

uint32_t Get32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint16_t Get16(const uint8_t* at) {
    return uint16_t(at[0] | at[1] << 8);
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(uint8_t(value >> shift));
    }
}

// A directory name as text: up to its first NUL, at most 8 characters.
std::string EntryName(const uint8_t* at) {
    size_t length = 0;
    while (length < 8 && at[length] != 0) {
        length++;
    }
    return std::string(reinterpret_cast<const char*>(at), length);
}

void PutName(std::vector<uint8_t>& out, const std::string& name) {
    for (size_t i = 0; i < 8; i++) {
        out.push_back(i < name.size() ? uint8_t(name[i]) : 0);
    }
}

// Reads exactly n bytes at offset; false on a short read or an error.
bool ReadAt(int file, uint64_t offset, uint32_t n, std::vector<uint8_t>& bytes) {
    bytes.resize(n);
    uint32_t done = 0;
    while (done < n) {
        ssize_t got = pread(file, bytes.data() + done, n - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += uint32_t(got);
    }
    return true;
}

// Leaves out the vertices no line uses and renumbers the lines' ends;
// false when a line names a vertex the level lacks.
bool DropUnusedVertices(std::vector<uint8_t>& lines, std::vector<uint8_t>& vertices) {
    size_t vertexCount = vertices.size() / 4;
    std::vector<int32_t> newNumber(vertexCount, -1);
    for (size_t at = 0; at < lines.size(); at += 14) {
        for (size_t end = 0; end < 4; end += 2) {
            uint16_t number = Get16(&lines[at + end]);
            if (number >= vertexCount) {
                return false;
            }
            newNumber[number] = 0;
        }
    }
    std::vector<uint8_t> kept;
    int32_t next = 0;
    for (size_t v = 0; v < vertexCount; v++) {
        if (newNumber[v] == 0) {
            newNumber[v] = next++;
            kept.insert(kept.end(), vertices.begin() + long(v * 4),
                        vertices.begin() + long(v * 4 + 4));
        }
    }
    for (size_t at = 0; at < lines.size(); at += 14) {
        for (size_t end = 0; end < 4; end += 2) {
            int32_t number = newNumber[Get16(&lines[at + end])];
            lines[at + end] = uint8_t(number);
            lines[at + end + 1] = uint8_t(number >> 8);
        }
    }
    vertices.swap(kept);
    return true;
}

bool IsLevelMarker(const std::string& name) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return (name.size() == 4 && name[0] == 'E' && digit(name[1]) && name[2] == 'M' &&
            digit(name[3])) ||
           (name.size() == 5 && name.compare(0, 3, "MAP") == 0 && digit(name[3]) && digit(name[4]));
}

// Writes the bytes to a new file beside path and renames it over path.
bool WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why) {
    std::string temp = path + ".~LC";
    int file = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0 && errno == EEXIST) {
        unlink(temp.c_str()); // left by a copy that was cut short
        file = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
    if (file < 0) {
        why = temp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = write(file, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            why = temp + ": " + std::strerror(put < 0 ? errno : ENOSPC);
            close(file);
            unlink(temp.c_str());
            return false;
        }
        done += size_t(put);
    }
    if (close(file) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
        why = path + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || !IsLevelMarker(argv[2])) {
        std::fputs("usage: kaldo_level_copy WAD LEVEL OUT.WAD (LEVEL as E1M1 or MAP01)\n", stderr);
        return 2;
    }
    std::string wad = argv[1];
    std::string level = argv[2];
    int file = open(wad.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return Fail(wad + ": " + std::strerror(errno));
    }
    off_t fileSize = lseek(file, 0, SEEK_END);
    std::vector<uint8_t> header;
    if (fileSize < 12 || !ReadAt(file, 0, 12, header) ||
        (std::memcmp(header.data(), "IWAD", 4) != 0 &&
         std::memcmp(header.data(), "PWAD", 4) != 0)) {
        close(file);
        return Fail(wad + " is not a WAD file");
    }
    uint32_t count = Get32(&header[4]);
    uint32_t directoryStart = Get32(&header[8]);
    std::vector<uint8_t> directory;
    if (count > 0x7fffffff / 16 ||
        uint64_t(directoryStart) + uint64_t(count) * 16 > uint64_t(fileSize) ||
        !ReadAt(file, directoryStart, count * 16, directory)) {
        close(file);
        return Fail(wad + " is damaged: its directory runs past the end of the file");
    }
    uint32_t marker = 0;
    while (marker < count && EntryName(&directory[marker * 16 + 8]) != level) {
        marker++;
    }
    if (marker == count) {
        close(file);
        return Fail(wad + " holds no level " + level);
    }
    // The level's lumps are those after its marker, up to the next marker.
    std::vector<uint8_t> lumps[5];
    bool found[5] = {};
    for (uint32_t k = marker + 1; k < count; k++) {
        const uint8_t* entry = &directory[k * 16];
        std::string name = EntryName(entry + 8);
        if (IsLevelMarker(name)) {
            break;
        }
        for (int m = 0; m < 5; m++) {
            if (found[m] || name != MapLumps[m].name) {
                continue;
            }
            uint32_t offset = Get32(entry);
            uint32_t size = Get32(entry + 4);
            if (uint64_t(offset) + size > uint64_t(fileSize) ||
                size % MapLumps[m].recordBytes != 0 || !ReadAt(file, offset, size, lumps[m])) {
                close(file);
                return Fail(wad + " is damaged: the " + name + " lump of " + level +
                            " does not fit the file");
            }
            found[m] = true;
        }
    }
    close(file);
    for (int m = 0; m < 5; m++) {
        if (!found[m]) {
            return Fail(wad + " is damaged: " + level + " has no " + MapLumps[m].name + " lump");
        }
    }
    if (!DropUnusedVertices(lumps[1], lumps[3])) {
        return Fail(wad + " is damaged: a line of " + level + " names a vertex it does not have");
    }

    std::vector<uint8_t> out = {'P', 'W', 'A', 'D'};
    uint32_t at = 12;
    for (const std::vector<uint8_t>& lump : lumps) {
        at += uint32_t(lump.size());
    }
    Put32(out, 11);
    Put32(out, at);
    for (const OutputLump& lump : OutputLumps) {
        if (lump.map >= 0) {
            out.insert(out.end(), lumps[lump.map].begin(), lumps[lump.map].end());
        }
    }
    // The directory: the marker (empty, at the first lump), then each lump.
    at = 12;
    Put32(out, at);
    Put32(out, 0);
    PutName(out, level);
    for (const OutputLump& lump : OutputLumps) {
        uint32_t size = lump.map >= 0 ? uint32_t(lumps[lump.map].size()) : 0;
        Put32(out, at);
        Put32(out, size);
        PutName(out, lump.name);
        at += size;
    }
    std::string why;
    if (!WriteReplacing(argv[3], out, why)) {
        return Fail("cannot write " + why);
    }
    return 0;
}
