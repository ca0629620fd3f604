#ifndef KALDO_PLATFORM_PNG_WRITER_H
#define KALDO_PLATFORM_PNG_WRITER_H

// PNG files of RGB images (through libpng), for screenshots and golden images.

#include <cstdint>
#include <string>
#include <vector>

// Writes `rgb` (width * height pixels, 0xRRGGBB, row by row) to the host file
// `hostPath` as a PNG. False when the sizes do not match or the file cannot
// be written (a failed write removes the partial file).
bool WritePng(const std::string& hostPath, const std::vector<uint32_t>& rgb, int width, int height);

// Reads the PNG file `hostPath` into `rgb` (0xRRGGBB, row by row, alpha
// dropped) and its size. False, leaving `rgb` empty, when the file is missing
// or not a readable PNG. Used by tests that compare screens with golden images.
bool ReadPng(const std::string& hostPath, std::vector<uint32_t>& rgb, int& width, int& height);

#endif
