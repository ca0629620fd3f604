// Copy, cut and paste of the selection, per edit mode. A copy fills the
// copy buffers (level/copy_buffers) with copies of the selected records and
// of what they need, coordinates relative to the centre of their box; a
// paste lets the user place the copy with the mouse over an XOR preview and
// then builds new records, giving pasted lines and sectors fresh tags where
// their tags are taken. The buffers never refer to records of the level.
#ifndef KALDO_EDITOR_CLIPBOARD_H
#define KALDO_EDITOR_CLIPBOARD_H

#include <cstdint>

// Fills the buffers from the selection of EditMode (emptied first) and
// enables Edit > "Paste"; nothing at all when nothing is selected. The main
// loop's ALT-C, Edit > "Copy", and CutSelection.
void CopySelection();

// With something selected: CopySelection, then deletes the selection with
// its structure, redraws, marks the level modified and refills the panel.
// ALT-Z, Edit > "Cut".
void CutSelection();

// Switches to the buffers' mode when it is not the edit mode and runs the
// paste loop: the preview follows the snapped mouse point, the right button
// pans, ESC cancels, the left button places. A placing that would put a
// point at +-30000 or beyond is refused with a box and the loop goes on;
// one that would pass 32767 records of a kind is refused with a box and
// the paste ends. Nothing is built by a refused or cancelled paste; the
// level is marked modified either way. Nothing when the buffers are empty.
// ALT-V, Edit > "Paste".
void PasteCopyBuffer();

// Why PlaceCopyBuffer refused.
enum PasteRefusal {
    PasteDone,          // placed
    PasteOutsideMap,    // some point would lie at +-30000 or beyond
    PasteTooManyRecords // some kind would pass MaxRecordsPerKind
};

// Builds the buffers' records with the reference point at map point (x, y)
// in the mode of CopyBufferMode, making them the selection (things pasted
// with sectors are not selected) and settling the tags; the tags settled are
// written back into the buffers. Shows no box and draws nothing; a refusal
// changes nothing. The paste loop, and tests and benchmarks.
PasteRefusal PlaceCopyBuffer(int16_t x, int16_t y);

// Frees every copy of the five buffers, empties them and greys Edit >
// "Paste". Start-up, every copy, and the game switch (the buffers of one
// game mean nothing in the other).
void ClearCopyBuffers();

// Enables or greys the Edit menu's "Paste" item.
void EnablePaste();
void DisablePaste();

#endif
