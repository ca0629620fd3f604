/*
 * Parses line-based text art into ArtPicture records. ReadArtFile walks the file once with one
 * picture in progress: a header line goes through ParseHeader and starts it, each row adds one
 * index per character, and the next header or the end of the file closes it through FinishPicture.
 * A "pressed" header is built at once from a picture already in the output vector, so its source
 * must come first. The vector is appended to, not cleared, and an error keeps what was added
 * before it.
 */
#include "data/art_reader.h"

#include <fstream>
#include <sstream>

// A character's position is the pixel value stored for it, so the order must not change: 'b' gives
// 1, '#' gives 15.
static const char ArtColourChars[] = ".bgcrmy-=BGCRMY#";
// The same character can differ from the colour table: '.' is 1 here but 0 there, '#' is 2 here
// but 15 there.
static const char CursorChars[] = ":.#x";

int ArtColour(char c) {
    // Stopping at 16 leaves out the string's closing NUL, so a NUL character gives -1 and not 16.
    for (int i = 0; i < 16; i++) {
        if (ArtColourChars[i] == c) {
            return i;
        }
    }
    return -1;
}

int CursorPixel(char c) {
    for (int i = 0; i < 4; i++) {
        if (CursorChars[i] == c) {
            return i;
        }
    }
    return -1;
}

static std::string Where(const std::string& path, int line) {
    return path + ":" + std::to_string(line) + ": ";
}

// The earlier picture called `name`, or nullptr.
static const ArtPicture* FindPicture(const std::vector<ArtPicture>& pictures,
                                     const std::string& name) {
    // The first match wins when names repeat. The pointer leads into the vector and is lost once
    // an append reallocates it.
    for (const ArtPicture& picture : pictures) {
        if (picture.name == name) {
            return &picture;
        }
    }
    return nullptr;
}

// The pressed look of a button picture: everything one pixel right and down.
static ArtPicture ShiftedPicture(const ArtPicture& from, const std::string& name) {
    ArtPicture pressed = from;
    pressed.kind = "pressed";
    pressed.name = name;
    // Needs at least one pixel, which holds for pictures read here: FinishPicture refuses those
    // without rows, and empty lines never become rows.
    uint8_t fill = from.pixels[0];
    for (int y = 0; y < from.height; y++) {
        for (int x = 0; x < from.width; x++) {
            uint8_t colour = fill;
            if (x > 0 && y > 0) {
                // In a picture 3 wide, (2, 1) takes source pixel 0 * 3 + 1 = 1. The source's last
                // row and column drop out.
                colour = from.pixels[(y - 1) * from.width + (x - 1)];
            }
            pressed.pixels[y * from.width + x] = colour;
        }
    }
    return pressed;
}

// Parses a header line into `picture`; false with `reason` set when malformed.
static bool ParseHeader(const std::string& line, ArtPicture& picture, std::string& from,
                        std::string& reason) {
    std::istringstream words(line);
    // Starts from zeroes, so no size or pixels of the previous picture carry over.
    picture = ArtPicture{};
    words >> picture.kind;
    if (picture.kind == "picture") {
        words >> picture.name;
    } else if (picture.kind == "glyph") {
        words >> picture.code >> picture.name;
        if (!words || picture.code < 32 || picture.code > 142) {
            reason = "glyph needs a code 32-142 and a name";
            return false;
        }
    } else if (picture.kind == "cursor") {
        words >> picture.name >> picture.hotX >> picture.hotY;
        if (!words || picture.hotX < 0 || picture.hotX > 15 || picture.hotY < 0 ||
            picture.hotY > 15) {
            reason = "cursor needs a name and a hot spot 0-15";
            return false;
        }
    } else if (picture.kind == "pressed") {
        // A missing FROM is not caught here: `from` stays empty, and the lookup in ReadArtFile
        // fails because no header passes without a name.
        words >> picture.name >> from;
    } else {
        reason = "unknown header '" + picture.kind + "'";
        return false;
    }
    if (picture.name.empty()) {
        reason = "header without a name";
        return false;
    }
    return true;
}

static bool FinishPicture(ArtPicture& picture, std::vector<ArtPicture>& pictures,
                          const std::string& where, std::string& error) {
    // Already appended when its header was read; pushing it here would add it twice.
    if (picture.kind == "pressed") {
        return true;
    }
    if (picture.height == 0) {
        error = where + picture.name + " has no rows";
        return false;
    }
    pictures.push_back(picture);
    return true;
}

bool ReadArtFile(const std::string& path, std::vector<ArtPicture>& pictures, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    bool open = false;
    ArtPicture picture;
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        lineNumber++;
        // In a file with CRLF line ends the '\r' would otherwise count as one more pixel of the
        // row.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        std::string where = Where(path, lineNumber);
        bool hasBlank = line.find(' ') != std::string::npos;
        // '#' is also the white pixel, so the blank decides: "# note" is skipped, "##.." is a row.
        if (hasBlank && line[0] == '#') {
            continue; // a comment: art rows hold no blanks
        }
        if (hasBlank && line[0] >= 'a' && line[0] <= 'z') {
            // A new header closes the picture before it, so a "has no rows" error carries the line
            // of this header.
            if (open && !FinishPicture(picture, pictures, where, error)) {
                return false;
            }
            std::string from;
            std::string reason;
            if (!ParseHeader(line, picture, from, reason)) {
                error = where + reason;
                return false;
            }
            if (picture.kind == "pressed") {
                const ArtPicture* source = FindPicture(pictures, from);
                if (source == nullptr) {
                    error = where + "pressed picture of unknown '" + from + "'";
                    return false;
                }
                pictures.push_back(ShiftedPicture(*source, picture.name));
            }
            // Set for pressed pictures too, so that rows after one get their own message below.
            open = true;
            continue;
        }
        if (!open || hasBlank) {
            error = where + (open ? "a row with a blank" : "rows before any header");
            return false;
        }
        if (picture.kind == "pressed") {
            error = where + "a pressed picture takes no rows";
            return false;
        }
        int width = static_cast<int>(line.size());
        // The first row sets the width; later rows must match it.
        if (picture.height > 0 && width != picture.width) {
            error = where + picture.name + ": row of " + std::to_string(width) +
                    " pixels in a picture " + std::to_string(picture.width) + " wide";
            return false;
        }
        picture.width = width;
        for (char c : line) {
            int value = picture.kind == "cursor" ? CursorPixel(c) : ArtColour(c);
            if (value < 0) {
                error = where + picture.name + ": unknown character '" + std::string(1, c) + "'";
                return false;
            }
            picture.pixels.push_back(static_cast<uint8_t>(value));
        }
        picture.height++;
    }
    // No header follows the last picture, so it is closed here. A file without any header or row
    // succeeds and adds nothing.
    if (open && !FinishPicture(picture, pictures, Where(path, lineNumber), error)) {
        return false;
    }
    return true;
}
