/*
 * Fills the copy buffers with linked heap records, frees them, then checks that each list is
 * empty, that the mode survives another init and, under AddressSanitizer, that no memory leaked.
 */
#include "level/copy_buffers.h"
#include "level/level_store.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

TEST(CopyBuffersTest, FreeCopyBuffersFreesTheCopiesAndInitKeepsTheMode) {
    InitCopyBuffers();
    CopyBufferMode = 'L';
    // The buffers take ownership of these records: FreeCopyBuffers deletes them, so the test must
    // not.
    Sector* sector = new Sector{1, 160, 0, 128, "FLOOR4_8", "CEIL3_5", 0, 0, nullptr, nullptr};
    SideDef* side = new SideDef{1, sector, 0, 0, "STARTAN3", "-", "-", nullptr, nullptr};
    Vertex* a = new Vertex{1, 0, 0, nullptr, nullptr};
    Vertex* b = new Vertex{2, 64, 0, nullptr, nullptr};
    LineDef* line = new LineDef{1, a, b, side, nullptr, 1, 0, 1, nullptr, nullptr};
    AppendPtr(CopyBufferSectors, sector);
    AppendPtr(CopyBufferSides, side);
    AppendPtr(CopyBufferVertices, a);
    AppendPtr(CopyBufferVertices, b);
    AppendPtr(CopyBufferLines, line);
    AppendPtr(CopyBufferThings, new Thing{1, 32, 32, 1, 90, 7, nullptr, nullptr});

    FreeCopyBuffers();
    for (const PtrList* buffer : {&CopyBufferVertices, &CopyBufferLines, &CopyBufferSectors,
                                  &CopyBufferThings, &CopyBufferSides}) {
        EXPECT_EQ(buffer->count, 0);
        EXPECT_EQ(buffer->head, nullptr);
        EXPECT_EQ(buffer->tail, nullptr);
    }
    // The mode was set after the first init, so finding 'L' here shows that init leaves it alone.
    InitCopyBuffers();
    EXPECT_EQ(CopyBufferMode, 'L');
#if defined(__SANITIZE_ADDRESS__)
    // The recoverable check returns nonzero on a leak instead of ending the process.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

} // namespace
