/*
 * Compares a rendered image with a stored PNG pixel by pixel, or rewrites the PNG when the
 * environment asks for it, and cuts rectangles out of images. The fatal checks return from the
 * helper alone, so the calling test carries on after them.
 */
#include "golden.h"

#include "platform/png_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>

void ExpectMatchesGolden(const std::string& name, const std::vector<uint32_t>& rgb, int width,
                         int height) {
    std::string goldenPath =
        std::string(KALDO_SOURCE_DIR) + "/tests/fixtures/golden/" + name + ".png";
    const char* update = std::getenv("KALDO_UPDATE_GOLDEN");
    // Only the exact value "1" switches to writing; FAIL then returns before any comparison.
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(WritePng(goldenPath, rgb, width, height)) << goldenPath;
        FAIL() << "golden image written: " << goldenPath;
    }
    std::vector<uint32_t> golden;
    int goldenWidth = 0;
    int goldenHeight = 0;
    ASSERT_TRUE(ReadPng(goldenPath, golden, goldenWidth, goldenHeight))
        << "missing golden image " << goldenPath;
    // Stays 0 when the sizes differ, and the message then tells the two sizes apart.
    int differences = 0;
    if (goldenWidth == width && goldenHeight == height) {
        // Needs rgb to hold exactly width * height pixels, since its size also bounds the index
        // into golden.
        for (size_t i = 0; i < rgb.size(); i++) {
            differences += golden[i] != rgb[i] ? 1 : 0;
        }
    }
    if (goldenWidth != width || goldenHeight != height || differences != 0) {
        std::string actualPath = std::string(KALDO_BUILD_DIR) + "/tests/" + name + ".actual.png";
        WritePng(actualPath, rgb, width, height);
        ADD_FAILURE() << name << ": " << width << "x" << height << " against golden " << goldenWidth
                      << "x" << goldenHeight << ", " << differences
                      << " pixels differ; actual image in " << actualPath;
    }
}

std::vector<uint32_t> CropImage(const std::vector<uint32_t>& rgb, int imageWidth, int x, int y,
                                int width, int height) {
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(width) * height);
    for (int row = y; row < y + height; row++) {
        for (int column = x; column < x + width; column++) {
            // The rectangle must lie inside the image. With imageWidth 10, x 2 and y 3, the first
            // index is 32.
            out.push_back(rgb[static_cast<size_t>(row) * imageWidth + column]);
        }
    }
    return out;
}
