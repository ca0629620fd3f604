#ifndef KALDO_TESTS_DATA_DATA_FILES_H
#define KALDO_TESTS_DATA_DATA_FILES_H

// Readers of the shipped data files for the data tests: the files as the
// build wrote them into the KALDO directory, taken apart by the layouts the
// editor's loaders use.

#include <cstdint>
#include <string>
#include <vector>

// One picture of a picture file: its size word, its decoded pixels.
struct DataPicture {
    uint32_t sizeWord;           // the size written before the image
    int width, height;           // from the image header
    std::vector<uint8_t> pixels; // width * height colour indexes 0-15
};

// One cursor of cursors.dat.
struct DataCursor {
    std::string name;
    int hotX, hotY;
    uint16_t screenMask[16]; // ANDed with the screen, bit 15 the leftmost pixel
    uint16_t cursorMask[16]; // then XORed
};

// The bytes of the output file `name`; empty when it is missing.
std::vector<uint8_t> ReadDataFile(const std::string& name);

// The lines of the text output `name` (line ends removed).
std::vector<std::string> ReadDataLines(const std::string& name);

// Reads `count` pictures of size word (high byte first) and PlanarImage from
// `bytes` at `at`, moving `at` past them. False with `error` set when the
// file ends early or an image is malformed.
bool ReadDataPictures(const std::vector<uint8_t>& bytes, size_t& at, int count,
                      std::vector<DataPicture>& pictures, std::string& error);

// The pictures of the picture file `name`: `skip` leading bytes, then
// `count` sized pictures. False with `error` set when malformed or when bytes
// follow the last picture.
bool ReadDataPictureFile(const std::string& name, size_t skip, int count,
                         std::vector<DataPicture>& pictures, std::string& error);

// The four cursors of cursors.dat; false with `error` set when malformed.
bool ReadDataCursors(const std::vector<uint8_t>& bytes, std::vector<DataCursor>& cursors,
                     std::string& error);

// The editor's table of glyph advance widths, one hexadecimal digit each.
extern const char* const BigFontWidths;

#endif
