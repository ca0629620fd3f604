#ifndef KALDO_PLATFORM_FONTS_STROKED_FONT_H
#define KALDO_PLATFORM_FONTS_STROKED_FONT_H

// The small stroked font of printable ASCII (32-126), drawn here as stroke
// tables. Glyphs are polylines in design units: x to the right from the
// character's left edge, y down from the top of the cell. At the design size
// (size 4) one unit is one pixel; size s scales by s / 4.

#include <cstdint>
#include <vector>

constexpr int StrokedFontDesignSize = 4;
constexpr int StrokedFontCellHeight = 11; // design units from the cell top to below the descenders
constexpr int StrokedFontBaseline = 8;    // design row on which capitals and digits stand

struct StrokePoint {
    int x; // design units right of the character's left edge, 0-7
    int y; // design units below the cell's top, 0-10
};

struct StrokedGlyph {
    int advance;                                 // design units to the next character, >= 1
    std::vector<std::vector<StrokePoint>> lines; // polylines; a single point is a dot
};

// The glyph of character `code`; characters outside 32-126 give the glyph of
// "?" so that nothing is dropped silently. Never fails; built on first use.
const StrokedGlyph& FindStrokedGlyph(uint8_t code);

#endif
