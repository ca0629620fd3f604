/*
 * Carries lumps between open files and a memory block, and integers and names between that block
 * and the host. For reading, LoadLump fills the block and the Get functions walk through it. For
 * writing, BufferAlloc fixes the size first, the Put functions fill the block and BufferFlush
 * writes it out and frees it. Reading and writing share one position, and the block never grows to
 * fit a Put.
 */
#include "level/lump_buffer.h"

#include "platform/dos.h"

void BufferAlloc(LumpBuffer& buffer, uint32_t n) {
    buffer.data.assign(n, 0);
    buffer.size = n;
    buffer.position = 0;
}

void BufferFree(LumpBuffer& buffer) {
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(buffer.data);
    buffer.size = 0;
    buffer.position = 0;
}

uint16_t LoadLump(int16_t file, int32_t offset, uint32_t n, LumpBuffer& buffer) {
    BufferFree(buffer);
    int32_t fileSize = 0;
    uint16_t error = DosFileSize(file, &fileSize);
    if (error != DosOk) {
        return error;
    }
    // A damaged directory may name any offset and size: refuse before allocating.
    if (offset < 0 || static_cast<int64_t>(offset) + n > fileSize) {
        // The sum is made in 64 bits because in 32 bits offset 100 with n 4294967295 would wrap to
        // 99 and pass.
        return DosReadFault;
    }
    error = DosSeekFile(file, offset);
    if (error != DosOk) {
        return error;
    }
    BufferAlloc(buffer, n);
    // An empty lump needs no read and succeeds with an empty block.
    if (n > 0) {
        error = DosReadExact(file, buffer.data.data(), n);
    }
    if (error != DosOk) {
        // A failed read may have filled part of the block, so none of it is kept.
        BufferFree(buffer);
    }
    return error;
}

uint16_t BufferFlush(int16_t file, LumpBuffer& buffer) {
    uint16_t error = DosWriteFile(file, buffer.data.data(), buffer.size);
    BufferFree(buffer);
    return error;
}

static bool Fits(const LumpBuffer& buffer, uint32_t n) {
    // Testing position first keeps the unsigned subtraction from wrapping, and position + n, which
    // could overflow, is never formed. With size 10 and position 8, 2 bytes fit and 3 do not.
    return buffer.position <= buffer.size && buffer.size - buffer.position >= n;
}

// Values go through unsigned 32 bits so the byte order is the file's,
// whatever the host's. Both refuse, touching nothing, when n bytes do not fit.
static bool PutBytes(LumpBuffer& buffer, uint32_t value, uint32_t n) {
    if (!Fits(buffer, n)) {
        return false;
    }
    for (uint32_t i = 0; i < n; i++) {
        // Low byte first: the word 0x1234 is stored as 0x34, 0x12.
        buffer.data[buffer.position++] = static_cast<uint8_t>(value >> (8 * i));
    }
    return true;
}

static bool GetBytes(LumpBuffer& buffer, uint32_t n, uint32_t& value) {
    value = 0;
    if (!Fits(buffer, n)) {
        return false;
    }
    for (uint32_t i = 0; i < n; i++) {
        value |= static_cast<uint32_t>(buffer.data[buffer.position++]) << (8 * i);
    }
    return true;
}

bool BufferPutWord(LumpBuffer& buffer, int16_t value) {
    return PutBytes(buffer, static_cast<uint16_t>(value), 2);
}

bool BufferPutLong(LumpBuffer& buffer, int32_t value) {
    return PutBytes(buffer, static_cast<uint32_t>(value), 4);
}

bool BufferPutName8(LumpBuffer& buffer, const std::string& name) {
    if (!Fits(buffer, 8)) {
        return false;
    }
    for (size_t i = 0; i < 8; i++) {
        buffer.data[buffer.position++] = i < name.size() ? static_cast<uint8_t>(name[i]) : 0;
    }
    return true;
}

bool BufferGetLong(LumpBuffer& buffer, int32_t& value) {
    uint32_t raw = 0;
    bool ok = GetBytes(buffer, 4, raw);
    value = static_cast<int32_t>(raw);
    return ok;
}

bool BufferGetWord(LumpBuffer& buffer, int16_t& value) {
    uint32_t raw = 0;
    bool ok = GetBytes(buffer, 2, raw);
    // The cast restores the sign: bytes FE FF give 0xFFFE, which becomes -2.
    value = static_cast<int16_t>(raw);
    return ok;
}

bool BufferGetByte(LumpBuffer& buffer, uint8_t& value) {
    uint32_t raw = 0;
    bool ok = GetBytes(buffer, 1, raw);
    value = static_cast<uint8_t>(raw);
    return ok;
}

bool BufferGetName8(LumpBuffer& buffer, std::string& name) {
    name.clear();
    if (!Fits(buffer, 8)) {
        return false;
    }
    // The explicit length keeps NULs; without it the copy would stop at the first one.
    name.assign(reinterpret_cast<const char*>(buffer.data.data() + buffer.position), 8);
    buffer.position += 8;
    return true;
}

bool BufferSeek(LumpBuffer& buffer, int32_t newPosition) {
    // A position equal to size is allowed: it is the end, where no further byte fits.
    if (newPosition < 0 || static_cast<uint32_t>(newPosition) > buffer.size) {
        return false;
    }
    buffer.position = static_cast<uint32_t>(newPosition);
    return true;
}
