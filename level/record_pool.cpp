#include "level/record_pool.h"

#include <algorithm>
#include <new>
#include <vector>

// One pool per record kind: blocks of slots, and a chain of the free slots
// threaded through the slots themselves.
struct RecordPool {
    std::vector<void*> blocks; // each RecordsPerBlock slots of slotSize bytes
    void* firstFree;           // a free slot, whose first bytes name the next; nullptr when none
    size_t slotSize;           // bytes per slot; 0 until the first record
};

static constexpr size_t RecordsPerBlock = 1024;
static RecordPool RecordPools[RecordPoolKinds];

#if defined(__SANITIZE_ADDRESS__)
void* AllocateRecord(size_t size, int) {
    return ::operator new(size);
}

void FreeRecord(void* record, int) {
    ::operator delete(record);
}
#else
void* AllocateRecord(size_t size, int kind) {
    RecordPool& pool = RecordPools[kind];
    if (pool.slotSize == 0) {
        // Slots keep the alignment a heap block has.
        size_t align = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
        pool.slotSize = (std::max(size, sizeof(void*)) + align - 1) / align * align;
    }
    if (pool.firstFree == nullptr) {
        char* block = static_cast<char*>(::operator new(pool.slotSize* RecordsPerBlock));
        pool.blocks.push_back(block);
        for (size_t i = RecordsPerBlock; i > 0; i--) {
            void* slot = block + (i - 1) * pool.slotSize;
            *static_cast<void**>(slot) = pool.firstFree;
            pool.firstFree = slot;
        }
    }
    void* slot = pool.firstFree;
    pool.firstFree = *static_cast<void**>(slot);
    return slot;
}

void FreeRecord(void* record, int kind) {
    if (record == nullptr) {
        return;
    }
    RecordPool& pool = RecordPools[kind];
    *static_cast<void**>(record) = pool.firstFree;
    pool.firstFree = record;
}
#endif
