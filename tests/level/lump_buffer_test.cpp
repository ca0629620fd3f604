/*
 * Checks an in-memory block that is read and written through one moving position, and its transfer
 * to and from files. Numbers are stored low byte first and names take eight bytes padded with
 * NULs. Reads and writes share the position, so a test has to seek back before it reads what it
 * wrote. The file tests go through the DOS layer on a temporary folder, and look at both the
 * status returned and the state the block is left in.
 */
#include "level/lump_buffer.h"
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(LumpBufferTest, WordsLongsAndNamesRoundTripLittleEndian) {
    LumpBuffer buffer{};
    // The sum is exactly what the six writes below need, 28 bytes, so the position must meet the
    // size at the end.
    BufferAlloc(buffer, 2 + 2 + 4 + 4 + 8 + 8);
    ASSERT_TRUE(BufferPutWord(buffer, 0x1234));
    ASSERT_TRUE(BufferPutWord(buffer, -2));
    ASSERT_TRUE(BufferPutLong(buffer, 0x01020304));
    // -32769 is one below the 16-bit minimum. Its bytes are FF 7F FF FF, so a long cut down to a
    // word would show up.
    ASSERT_TRUE(BufferPutLong(buffer, -32769));
    // The explicit length keeps the two NULs; built from the plain literal, the string would end
    // after THINGS.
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
    // 20 is 2 + 2 + 4 + 4 + 8, the first byte of the second name.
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
    // SECTORS has seven letters but takes eight bytes once padded, and three are left. A refused
    // write leaves the position at 4, with nothing partly written.
    EXPECT_FALSE(BufferPutName8(buffer, "SECTORS"));
    EXPECT_EQ(buffer.position, 4u);
    ASSERT_TRUE(BufferPutWord(buffer, 3));
    EXPECT_FALSE(BufferPutWord(buffer, 4));
    ASSERT_TRUE(BufferSeek(buffer, 6));
    // The values start out non-zero and non-empty, so the checks below can tell that a refused
    // read clears its output.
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

    // Size itself is a valid position, though no byte can be read there. Refused seeks leave the
    // position where it was.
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
    // The last four bytes start at 509546. Cut to 16 bits that would be 50794, so a narrow
    // position would write in the wrong place.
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

namespace {

namespace fs = std::filesystem;

// A fresh host folder mapped as drive C: for the file tests.
class LumpFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
        // The drive mapping is set before InitDos runs.
        char pattern[] = "/tmp/kaldo_lump_XXXXXX";
        root = mkdtemp(pattern);
        setenv("KALDO_DRIVES", ("C=" + root).c_str(), 1);
        InitDos();
    }
    void TearDown() override {
        // Switches the simulated write failure off even when a test stopped halfway, so that it
        // cannot reach the next test.
        DosFailWriteAfter(0);
        InitDos(); // closes what a test left open
        unsetenv("KALDO_DRIVES");
        std::error_code error;
        fs::remove_all(root, error);
    }
    int16_t OpenWith(const std::string& contents) {
        // The stream is a temporary and closes at the end of this statement, so the contents are
        // on disk before DosOpenFile runs.
        std::ofstream(root + "/LUMPS.WAD", std::ios::binary) << contents;
        int16_t handle = DosNoHandle;
        EXPECT_EQ(DosOpenFile("C:\\LUMPS.WAD", DosOpenRead, &handle), DosOk);
        return handle;
    }
    std::string root;
};

TEST_F(LumpFileTest, LoadLumpReadsTheBytesAtTheOffset) {
    int16_t file = OpenWith(std::string("PWAD\x05\x00\x00\x00THINGS\0\0tail", 20));
    LumpBuffer buffer{};
    // The file is 20 bytes: PWAD, a long holding 5, the padded name, then tail. Offset 4 and size
    // 12 cover the long and the name.
    ASSERT_EQ(LoadLump(file, 4, 12, buffer), DosOk);
    EXPECT_EQ(buffer.size, 12u);
    EXPECT_EQ(buffer.position, 0u);
    int32_t count = 0;
    std::string name;
    EXPECT_TRUE(BufferGetLong(buffer, count));
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(BufferGetName8(buffer, name));
    EXPECT_EQ(name, std::string("THINGS\0\0", 8));

    // A lump of size 0, even at the very end of the file, is an empty block.
    ASSERT_EQ(LoadLump(file, 20, 0, buffer), DosOk);
    EXPECT_EQ(buffer.size, 0u);
    EXPECT_TRUE(buffer.data.empty());
    BufferFree(buffer);
    DosCloseFile(file);
}

TEST_F(LumpFileTest, LoadLumpOutsideTheFileIsAnErrorAndLeavesNoBlock) {
    int16_t file = OpenWith("0123456789");
    struct Case {
        int32_t offset;
        uint32_t n;
    };
    // The file has 10 bytes. 8 + 3 ends one past it, and offset 11 fails even for size 0, although
    // size 0 right at the end is accepted. The last case adds up to more than a signed 32-bit
    // number can hold.
    const Case cases[] = {{8, 3}, {11, 0}, {-1, 2}, {0, 0xFFFFFFFFu}, {0x7FFFFFFF, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        LumpBuffer buffer{};
        // The buffer already holds a block, to show that a failed load drops the old contents too.
        BufferAlloc(buffer, 4);
        EXPECT_EQ(LoadLump(file, c.offset, c.n, buffer), DosReadFault);
        EXPECT_EQ(buffer.size, 0u);
        EXPECT_TRUE(buffer.data.empty());
    }
    DosCloseFile(file);
    LumpBuffer buffer{};
    EXPECT_EQ(LoadLump(file, 0, 1, buffer), DosFileNotOpen);
}

TEST_F(LumpFileTest, BufferFlushWritesTheWholeBlockAndFreesIt) {
    int16_t file = DosNoHandle;
    ASSERT_EQ(DosCreateFile("C:\\OUT.WAD", &file), DosOk);
    LumpBuffer buffer{};
    BufferAlloc(buffer, 6);
    BufferPutWord(buffer, 0x4241); // position stays short of the end
    // All 6 bytes go out although the position is 2. The word gives 0x41 then 0x42, AB in the
    // file, and the four zeros come from BufferAlloc clearing the block.
    EXPECT_EQ(BufferFlush(file, buffer), DosOk);
    EXPECT_EQ(buffer.size, 0u);
    EXPECT_TRUE(buffer.data.empty());
    BufferAlloc(buffer, 0);
    EXPECT_EQ(BufferFlush(file, buffer), DosOk);

    DosFailWriteAfter(1);
    BufferAlloc(buffer, 3);
    EXPECT_EQ(BufferFlush(file, buffer), DosWriteFault);
    // A failed write frees the block as well, so the caller cannot try again with the same buffer.
    EXPECT_TRUE(buffer.data.empty());
    DosFailWriteAfter(0);
    DosCloseFile(file);

    std::ifstream in(root + "/OUT.WAD", std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, std::string("AB\0\0\0\0", 6));
}

} // namespace
