#ifndef KALDO_PLATFORM_PLANAR_IMAGE_H
#define KALDO_PLATFORM_PLANAR_IMAGE_H

// The graphics layer's image layout, shared by get/put image, saved screen
// regions and every shipped picture: width - 1 and height - 1 as 16-bit
// little-endian words, then per row the four colour planes in the order
// 3, 2, 1, 0, each plane row (width + 7) / 8 bytes with bit 7 the leftmost
// pixel. A buffer holds PlanarImageSize bytes: the 4 header bytes, the rows,
// and 2 spare bytes at the end that are written as zero and never read.

#include <cstddef>
#include <cstdint>
#include <vector>

// Largest width or height a PlanarImage can describe (its header words).
constexpr int PlanarImageMaxSide = 65536;

// Bytes of one plane row of an image `width` pixels wide: (width + 7) / 8.
int PlanarRowBytes(int width);

// Buffer size of a width x height image: ((width + 7) / 8) * 4 * height + 6.
// Called by the graphics kernel's image size and by the data tool. Width and
// height must be 1 to PlanarImageMaxSide; the result may exceed 65535.
uint32_t PlanarImageSize(int width, int height);

// Reads width and height from the header of `data` (size bytes). False when
// the buffer is shorter than the header or than the rows the header names.
bool PlanarImageDimensions(const uint8_t* data, size_t size, int& width, int& height);

// Encodes `pixels` (width * height colour indexes, row by row, only the low
// four bits used) into a buffer of PlanarImageSize bytes. Called by the data
// tool and the graphics kernel. Width and height must be 1 to
// PlanarImageMaxSide.
std::vector<uint8_t> EncodePlanarImage(const uint8_t* pixels, int width, int height);

// Decodes a PlanarImage into `pixels` (width * height colour indexes 0-15,
// row by row) and its size. False, leaving the outputs empty and 0, when the
// buffer is too short for its header or rows.
bool DecodePlanarImage(const uint8_t* data, size_t size, std::vector<uint8_t>& pixels, int& width,
                       int& height);

#endif
