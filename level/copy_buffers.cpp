/*
 * Holds the clipboard's five owning lists, which are either reset without freeing or freed item by
 * item with the record type each list holds.
 */
#include "level/copy_buffers.h"

#include "level/level_store.h"

PtrList CopyBufferVertices;
PtrList CopyBufferLines;
PtrList CopyBufferSectors;
PtrList CopyBufferThings;
PtrList CopyBufferSides;
char CopyBufferMode;

void InitCopyBuffers() {
    // This drops the lists without releasing anything, so filled buffers need FreeCopyBuffers
    // first.
    InitPtrList(CopyBufferVertices);
    InitPtrList(CopyBufferLines);
    InitPtrList(CopyBufferSectors);
    InitPtrList(CopyBufferThings);
    InitPtrList(CopyBufferSides);
}

void FreeCopyBuffers() {
    ClearPtrListAndItems<Vertex>(CopyBufferVertices);
    ClearPtrListAndItems<LineDef>(CopyBufferLines);
    ClearPtrListAndItems<Sector>(CopyBufferSectors);
    ClearPtrListAndItems<Thing>(CopyBufferThings);
    ClearPtrListAndItems<SideDef>(CopyBufferSides);
}
