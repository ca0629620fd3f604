/*
 * Converts between one-byte-per-pixel colour indexes and the four-plane image layout. Both
 * directions walk the rows from the top and planes 3 to 0 within each row, moving on by
 * PlanarRowBytes per plane, so their loops must stay in step. The decoder trusts no length until
 * PlanarImageDimensions has checked the header against the buffer size.
 */
#include "platform/planar_image.h"

int PlanarRowBytes(int width) {
    return (width + 7) / 8;
}

uint32_t PlanarImageSize(int width, int height) {
    // For example, 10 x 2 pixels need 2 bytes a plane row, so 2 * 4 * 2 + 6 = 22 bytes.
    return static_cast<uint32_t>(PlanarRowBytes(width)) * 4u * static_cast<uint32_t>(height) + 6u;
}

static void PutWord(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

bool PlanarImageDimensions(const uint8_t* data, size_t size, int& width, int& height) {
    width = 0;
    height = 0;
    if (data == nullptr || size < 4) {
        return false;
    }
    int w = (data[0] | (data[1] << 8)) + 1;
    int h = (data[2] | (data[3] << 8)) + 1;
    // The 2 spare bytes at the end are not required: only the rows are read.
    uint64_t needed = 4 + static_cast<uint64_t>(PlanarRowBytes(w)) * 4 * h;
    // The largest header asks for 8192 * 4 * 65536 = 2^31 bytes of rows, more than a 32-bit int
    // holds, hence the 64-bit sum.
    if (size < needed) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

std::vector<uint8_t> EncodePlanarImage(const uint8_t* pixels, int width, int height) {
    std::vector<uint8_t> image(PlanarImageSize(width, height), 0);
    PutWord(&image[0], static_cast<uint32_t>(width - 1));
    PutWord(&image[2], static_cast<uint32_t>(height - 1));
    int rowBytes = PlanarRowBytes(width);
    size_t at = 4;
    for (int y = 0; y < height; y++) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * width;
        for (int plane = 3; plane >= 0; plane--) {
            uint8_t* out = &image[at];
            for (int x = 0; x < width; x++) {
                if ((row[x] >> plane) & 1) {
                    // Only set bits are written, which relies on the buffer starting as zeros.
                    // Pixel x = 10 lands in byte 1 as 0x20.
                    out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
                }
            }
            at += rowBytes;
        }
    }
    return image;
}

bool DecodePlanarImage(const uint8_t* data, size_t size, std::vector<uint8_t>& pixels, int& width,
                       int& height) {
    pixels.clear();
    int w = 0;
    int h = 0;
    if (!PlanarImageDimensions(data, size, w, h)) {
        width = 0;
        height = 0;
        return false;
    }
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * h, 0);
    int rowBytes = PlanarRowBytes(w);
    const uint8_t* in = data + 4;
    for (int y = 0; y < h; y++) {
        uint8_t* row = &pixels[static_cast<size_t>(y) * w];
        for (int plane = 3; plane >= 0; plane--) {
            for (int x = 0; x < w; x++) {
                if ((in[x >> 3] >> (7 - (x & 7))) & 1) {
                    // Each plane adds its own bit: a pixel set in planes 2 and 0 ends as 4 + 1 =
                    // 5.
                    row[x] |= static_cast<uint8_t>(1 << plane);
                }
            }
            in += rowBytes;
        }
    }
    return true;
}
