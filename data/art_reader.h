#ifndef KALDO_DATA_ART_READER_H
#define KALDO_DATA_ART_READER_H

// Text art: pictures drawn one character per colour of the 16-colour
// palette, read by the data tool. A picture begins with a header line
// ("picture NAME", "glyph CODE NAME", "cursor NAME HOTX HOTY", "pressed NAME
// FROM"), its rows follow, all of one width and without blanks; a line that
// begins with "#" and holds a blank is a comment, and empty lines are skipped.
//
// Colours: . 0 black, b 1 dark blue, g 2 dark green, c 3 dark cyan, r 4 dark
// red, m 5 dark magenta, y 6 brown, - 7 light grey, = 8 dark grey, B 9 light
// blue, G 10 light green, C 11 light cyan, R 12 light red, M 13 light
// magenta, Y 14 yellow, # 15 white. Cursors use : for transparent, . black,
// # white and x for the inverted screen.

#include <cstdint>
#include <string>
#include <vector>

struct ArtPicture {
    std::string kind;            // "picture", "glyph", "cursor" or "pressed"
    std::string name;            // the header's name, for messages and the cursor file
    int code;                    // glyph: character code 32-142; others 0
    int hotX, hotY;              // cursor: hot spot 0-15; others 0
    int width, height;           // pixels, both >= 1 once read
    std::vector<uint8_t> pixels; // width * height colour indexes 0-15 row by row (cursors: 0-3)
};

// Colour 0-15 of an art character; -1 when it is none of the sixteen.
int ArtColour(char c);

// Cursor pixel of an art character: 0 transparent, 1 black, 2 white,
// 3 inverted; -1 when it is none of the four.
int CursorPixel(char c);

// Reads every picture of the text art file `path` in file order into
// `pictures`. "pressed NAME FROM" copies the earlier picture FROM shifted one
// pixel right and down, the freed row and column taking its top-left colour.
// False with `error` set (file, line and reason) on a missing file, an
// unknown character, rows of unequal width, a bad header or a picture
// without rows.
bool ReadArtFile(const std::string& path, std::vector<ArtPicture>& pictures, std::string& error);

#endif
