// The memory of the level's records and of the selections' nodes: one pool
// per kind, blocks of slots with a chain of the free ones threaded through
// the slots themselves (new and delete of a record or node go there,
// whoever calls them). A level of tens of thousands of records is made and
// freed, and a whole level selected and cleared, without a heap call each;
// the pools keep their blocks for the next level. Builds with
// AddressSanitizer use the heap, so a record used after its delete is still
// caught.
#ifndef KALDO_LEVEL_RECORD_POOL_H
#define KALDO_LEVEL_RECORD_POOL_H

#include <cstddef>

// Kinds 0 to 4 are the vertices, sectors, sides, lines and things of
// level_store; 5 the nodes of object_list.
constexpr int RecordPoolKinds = 6;

void* AllocateRecord(size_t size, int kind);
void FreeRecord(void* record, int kind);

#endif
