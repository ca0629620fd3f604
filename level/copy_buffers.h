// The storage of the clipboard: heap copies of records, owned by the buffers.
// Copied lines refer to copied vertices and sides, copied sides to copied
// sectors or to none. The editor's clipboard fills and reads them.
#ifndef KALDO_LEVEL_COPY_BUFFERS_H
#define KALDO_LEVEL_COPY_BUFFERS_H

#include "level/ptr_list.h"

extern PtrList CopyBufferVertices; // copy_buffers: owned Vertex copies
extern PtrList CopyBufferLines;    // copy_buffers: owned LineDef copies
extern PtrList CopyBufferSectors;  // copy_buffers: owned Sector copies
extern PtrList CopyBufferThings;   // copy_buffers: owned Thing copies
extern PtrList CopyBufferSides;    // copy_buffers: owned SideDef copies
extern char CopyBufferMode;        // copy_buffers: 'V', 'L', 'S' or 'T' of the last fill

// Empties the five buffers without freeing (start-up, after a game switch);
// CopyBufferMode is kept.
void InitCopyBuffers();
// Frees every copy and every node of the five buffers (game switch, shutdown).
void FreeCopyBuffers();

#endif
