#ifndef KALDO_TESTS_UI_PLACEHOLDER_GLYPHS_H
#define KALDO_TESTS_UI_PLACEHOLDER_GLYPHS_H

// A stand-in for the shipped bitmap font and mouse cursors, built in code for
// the graphics screen's tests: glyphs 1-95 are the 8x8 font's characters
// (white on black, 14 rows, the advance widths of BigFontWidths), glyphs
// 96-111 small text-art images, and cursor shapes 1-4 four distinct arrows.

// Fills GlyphTable 1-111 and MouseCursorShapes 1-4.
void BuildPlaceholderPictures();

#endif
