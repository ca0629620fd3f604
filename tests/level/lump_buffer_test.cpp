#include "level/lump_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LumpBufferTest, WordsLongsAndNamesRoundTripLittleEndian) {
    LumpBuffer buffer{};
    BufferAlloc(buffer, 2 + 2 + 4 + 4 + 8 + 8);
    ASSERT_TRUE(BufferPutWord(buffer, 0x1234));
    ASSERT_TRUE(BufferPutWord(buffer, -2));
    ASSERT_TRUE(BufferPutLong(buffer, 0x01020304));
    ASSERT_TRUE(BufferPutLong(buffer, -32769));
    ASSERT_TRUE(BufferPutName8(buffer, std::string("THINGS\0\0", 8)));
    ASSERT_TRUE(BufferPutName8(buffer, "E1M1")); // a short name is padded
    EXPECT_EQ(buffer.position, buffer.size);

    const uint8_t expected[] = {0x34, 0x12, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xFF, 0x7F,
                                0xFF, 0xFF, 'T',  'H',  'I',  'N',  'G',  'S',  0,    0,
                                'E',  '1',  'M',  '1',  0,    0,    0,    0};
    ASSERT_EQ(buffer.data.size(), sizeof expected);
    for (size_t i = 0; i < sizeof expected; i++) {
        EXPECT_EQ(buffer.data[i], expected[i]) << "byte " << i;
    }

    ASSERT_TRUE(BufferSeek(buffer, 0));
    int16_t word = 0;
    int32_t value = 0;
    uint8_t byte = 0;
    std::string name;
    EXPECT_TRUE(BufferGetWord(buffer, word));
    EXPECT_EQ(word, 0x1234);
    EXPECT_TRUE(BufferGetWord(buffer, word));
    EXPECT_EQ(word, -2);
    EXPECT_TRUE(BufferGetLong(buffer, value));
    EXPECT_EQ(value, 0x01020304);
    EXPECT_TRUE(BufferGetLong(buffer, value));
    EXPECT_EQ(value, -32769);
    EXPECT_TRUE(BufferGetName8(buffer, name));
    ASSERT_EQ(name.size(), 8u);
    EXPECT_EQ(name, std::string("THINGS\0\0", 8));
    EXPECT_EQ(name[7], '\0');
    EXPECT_TRUE(BufferSeek(buffer, 20));
    EXPECT_TRUE(BufferGetByte(buffer, byte));
    EXPECT_EQ(byte, 'E');
    BufferFree(buffer);
    EXPECT_EQ(buffer.size, 0u);
    EXPECT_TRUE(buffer.data.empty());
}

TEST(LumpBufferTest, ReadsAndWritesPastTheEndAreRefused) {
    LumpBuffer buffer{};
    BufferAlloc(buffer, 7);
    ASSERT_TRUE(BufferPutLong(buffer, 1));
    EXPECT_FALSE(BufferPutLong(buffer, 2)); // 3 bytes left
    EXPECT_FALSE(BufferPutName8(buffer, "SECTORS"));
    EXPECT_EQ(buffer.position, 4u);
    ASSERT_TRUE(BufferPutWord(buffer, 3));
    EXPECT_FALSE(BufferPutWord(buffer, 4));
    ASSERT_TRUE(BufferSeek(buffer, 6));
    int16_t word = 99;
    int32_t value = 99;
    std::string name = "x";
    EXPECT_FALSE(BufferGetWord(buffer, word));
    EXPECT_EQ(word, 0);
    EXPECT_FALSE(BufferGetLong(buffer, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(BufferGetName8(buffer, name));
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(buffer.position, 6u);
    uint8_t byte = 0;
    EXPECT_TRUE(BufferGetByte(buffer, byte));
    EXPECT_FALSE(BufferGetByte(buffer, byte));

    EXPECT_TRUE(BufferSeek(buffer, 7)); // the end itself
    EXPECT_FALSE(BufferSeek(buffer, 8));
    EXPECT_FALSE(BufferSeek(buffer, -1));
    EXPECT_EQ(buffer.position, 7u);
    BufferFree(buffer);
}

TEST(LumpBufferTest, ZeroSizeAndLargeBlocks) {
    LumpBuffer buffer{};
    BufferAlloc(buffer, 0);
    uint8_t byte = 0;
    EXPECT_EQ(buffer.size, 0u);
    EXPECT_FALSE(BufferGetByte(buffer, byte));
    EXPECT_TRUE(BufferSeek(buffer, 0));

    // Real SIDEDEFS lumps run past 64 KB: positions beyond 65535 work.
    BufferAlloc(buffer, 509550);
    ASSERT_TRUE(BufferSeek(buffer, 509550 - 4));
    ASSERT_TRUE(BufferPutLong(buffer, 0x7FFFFFFF));
    ASSERT_TRUE(BufferSeek(buffer, 509550 - 4));
    int32_t value = 0;
    EXPECT_TRUE(BufferGetLong(buffer, value));
    EXPECT_EQ(value, 0x7FFFFFFF);
    EXPECT_EQ(buffer.position, 509550u);
    BufferFree(buffer);
}

} // namespace
