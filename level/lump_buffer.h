// A lump buffer is one heap block with a cursor: the WAD reader and the
// picture previews take little-endian values out of a lump read whole, the
// WAD writer assembles each lump in one, and the setup utility reads WAD
// directories with it. Every read and write is checked against the block's
// size and refused (returning false, the cursor unmoved) instead of running
// past it. Files are platform/dos handles.
#ifndef KALDO_LEVEL_LUMP_BUFFER_H
#define KALDO_LEVEL_LUMP_BUFFER_H

#include <cstdint>
#include <string>
#include <vector>

struct LumpBuffer {
    std::vector<uint8_t> data; // lump_buffer: the block; data.size() == size
    uint32_t size = 0;         // lump_buffer: bytes allocated; any size a WAD lump can have
    uint32_t position = 0;     // lump_buffer: offset of the next byte read or written; <= size
};

// A new zeroed block of n bytes replaces the old one; size = n, position = 0.
void BufferAlloc(LumpBuffer& buffer, uint32_t n);
// Frees the block; size and position become 0.
void BufferFree(LumpBuffer& buffer);

// Reads n bytes at offset of the open file into a new block (size n, position
// 0). Returns 0, or a DOS error code with the buffer left empty: 100 when the
// lump runs past the end of the file or the offset is negative (checked before
// anything is allocated), else the seek's or the read's error.
uint16_t LoadLump(int16_t file, int32_t offset, uint32_t n, LumpBuffer& buffer);
// Writes all size bytes of the block at the file's position in one block
// write, whatever position says, then frees the block. Returns 0 or the
// write's DOS error code (the block is freed either way).
uint16_t BufferFlush(int16_t file, LumpBuffer& buffer);

// Writing (the WAD writer): each stores its bytes at position and moves it on;
// false, nothing stored, when fewer bytes than needed are left.
bool BufferPutWord(LumpBuffer& buffer, int16_t value);
bool BufferPutLong(LumpBuffer& buffer, int32_t value);
// Stores exactly 8 bytes: the name's first 8 characters, NUL-padded when shorter.
bool BufferPutName8(LumpBuffer& buffer, const std::string& name);

// Reading: each takes its bytes at position and moves it on; false, value 0
// (or an empty name) and position unmoved, when fewer bytes are left.
bool BufferGetLong(LumpBuffer& buffer, int32_t& value);
bool BufferGetWord(LumpBuffer& buffer, int16_t& value);
bool BufferGetByte(LumpBuffer& buffer, uint8_t& value);
// The 8 bytes as a string of length 8 with its NUL characters kept (callers
// cut it at the first NUL).
bool BufferGetName8(LumpBuffer& buffer, std::string& name);
// Moves the cursor; false, cursor unmoved, unless 0 <= newPosition <= size.
bool BufferSeek(LumpBuffer& buffer, int32_t newPosition);

#endif
