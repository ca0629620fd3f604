#ifndef KALDO_TESTS_PLATFORM_GOLDEN_H
#define KALDO_TESTS_PLATFORM_GOLDEN_H

// Comparison of rendered screens with the golden PNGs in tests/fixtures/golden.
// With KALDO_UPDATE_GOLDEN=1 in the environment the golden file is written
// instead (and the test fails, so that nobody forgets to look at it).

#include <cstdint>
#include <string>
#include <vector>

// Checks `rgb` (width x height, 0xRRGGBB) against golden image `name`.png; on
// a difference the actual image is saved beside the test program as
// name.actual.png and the test fails with the count of differing pixels.
void ExpectMatchesGolden(const std::string& name, const std::vector<uint32_t>& rgb, int width,
                         int height);

// The rectangle (x, y, width, height) cut out of a rendered image.
std::vector<uint32_t> CropImage(const std::vector<uint32_t>& rgb, int imageWidth, int x, int y,
                                int width, int height);

#endif
