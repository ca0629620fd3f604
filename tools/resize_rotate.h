// "Rotate/Size": the selected objects are scaled and turned about the centre
// of their box while an XOR outline shows the result; the level changes only
// when the user accepts. Vertex mode moves the selected vertices, line mode
// the ends of the selected lines, sector mode the vertices of the selected
// sectors' lines with the things inside them, thing mode the selected things.
#ifndef KALDO_TOOLS_RESIZE_ROTATE_H
#define KALDO_TOOLS_RESIZE_ROTATE_H

#include "level/ptr_list.h"

// By EditMode: ResizeVertices, ResizeLineDefs, ResizeSectors or
// ResizeThings; nothing in other modes. Key "R" and the Object menu.
void RotateSizeCommand();
// Each checks the selection (a "Resize" box when it is too small), builds the
// vertex, line and thing lists and runs ResizeRotateLoop.
void ResizeVertices();
void ResizeLineDefs();
void ResizeSectors();
void ResizeThings();
// Appends the start and then the end vertex of each line of Selection, in
// order, unless the list holds it already. ResizeLineDefs, ResizeSectors.
void CollectLineVertices(PtrList& vertices);
// The interactive tool on the vertices (Vertex), the lines that have an end
// among them (LineDef) and the things (Thing): arrow keys and plus and minus
// scale (more finely with Shift), Z and X turn by the step that A and S
// halve and double. ENTER or a left click writes the result (level marked
// modified), ESC leaves every coordinate as it was. A step that would move
// the box's far edge 5000 or more from the centre clicks; one that would put
// a point past +-30000 gives the error tone; both change nothing. The map
// and selection highlight are redrawn at the end.
void ResizeRotateLoop(PtrList& vertices, PtrList& lines, PtrList& things);

#endif
