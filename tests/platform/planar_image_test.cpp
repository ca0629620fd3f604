/*
 * Checks the planar format of 16-colour images from both sides: the size formula, the exact bytes
 * of a small image, a round trip and the refusal of short buffers. An image is a four-byte header,
 * then for each row four planes of whole bytes, then two spare bytes.
 */
#include "platform/planar_image.h"

#include <gtest/gtest.h>

TEST(PlanarImage, SizeFollowsTheLayersFormula) {
    struct Case {
        int width, height;
        uint32_t size;
    };
    // The size is 6 + 4 * height * (width / 8 rounded up). Width 9 needs two bytes a plane, so 6 +
    // 4 * 2 = 14; 640x160 gives 6 + 4 * 160 * 80 = 51206.
    const Case cases[] = {{1, 1, 10}, {8, 1, 10}, {9, 1, 14}, {16, 16, 134}, {640, 160, 51206}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlanarImageSize(c.width, c.height), c.size) << c.width << "x" << c.height;
    }
}

TEST(PlanarImage, EncodesPlanesThreeToZeroLeftmostPixelInBit7) {
    const uint8_t pixels[] = {15, 1, 8};
    std::vector<uint8_t> image = EncodePlanarImage(pixels, 3, 1);
    // The header holds width - 1 and height - 1, low byte first. Plane 3 has bits from 15 and 8,
    // giving 0xA0; planes 2 and 1 only from 15, giving 0x80; plane 0 from 15 and 1, giving 0xC0.
    const std::vector<uint8_t> expected = {0x02, 0x00, 0x00, 0x00, 0xA0, 0x80, 0x80, 0xC0, 0, 0};
    EXPECT_EQ(image, expected);
}

TEST(PlanarImage, RoundTripsAnOddWidthImage) {
    // Eleven pixels take two bytes a plane, leaving five padding bits that must not come back as
    // pixels.
    const int width = 11;
    const int height = 5;
    std::vector<uint8_t> pixels(width * height);
    for (size_t i = 0; i < pixels.size(); i++) {
        pixels[i] = static_cast<uint8_t>((i * 7 + i / 3) % 16);
    }
    std::vector<uint8_t> image = EncodePlanarImage(pixels.data(), width, height);
    ASSERT_EQ(image.size(), PlanarImageSize(width, height));
    std::vector<uint8_t> decoded;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(DecodePlanarImage(image.data(), image.size(), decoded, w, h));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(decoded, pixels);
}

TEST(PlanarImage, RefusesBuffersShorterThanTheirRows) {
    const uint8_t pixels[16] = {};
    std::vector<uint8_t> image = EncodePlanarImage(pixels, 4, 4);
    std::vector<uint8_t> decoded;
    int w = 7;
    int h = 7;
    // The two spare bytes may be missing; one byte of the rows may not.
    EXPECT_TRUE(DecodePlanarImage(image.data(), image.size() - 2, decoded, w, h));
    // A 4x4 image has 4 + 16 + 2 = 22 bytes: 20 still hold every row, 19 do not. The failed call
    // must also clear what the successful one left in its outputs.
    EXPECT_FALSE(DecodePlanarImage(image.data(), image.size() - 3, decoded, w, h));
    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(w, 0);
    // Three bytes do not even hold the header.
    EXPECT_FALSE(DecodePlanarImage(image.data(), 3, decoded, w, h));
}
