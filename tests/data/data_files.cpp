/*
 * Loads build output into memory and splits it into lines, pictures or cursors for the tests to
 * judge. Text and pictures both start from the raw bytes; the picture and cursor readers then walk
 * them with a running offset, checking each length against the end before reading. Malformed data
 * is reported through a false result and an error text, and whatever was read before the failure
 * stays in the caller's vector.
 */
#include "tests/data/data_files.h"

#include "platform/planar_image.h"

#include <fstream>
#include <iterator>

// Indexed by character code minus 32, for the codes 32 to 142. Code 35, for example, is at index
// 3, where "C" means 12 pixels.
const char* const BigFontWidths =
    "646CA9A4558946578888888888448989CA99999993998BAA9A989AACA9B5758A4"
    "788886883583B888868589C99854566666BBBBBBCCCCAA";

std::vector<uint8_t> ReadDataFile(const std::string& name) {
    // Binary mode keeps the bytes as they are on disk, carriage returns included. A file that
    // fails to open yields no bytes and so an empty vector.
    std::ifstream file(std::string(KALDO_OUTPUT_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>());
}

std::vector<std::string> ReadDataLines(const std::string& name) {
    std::vector<uint8_t> bytes = ReadDataFile(name);
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t byte : bytes) {
        // Blank lines inside the file are kept, because some lists give them a meaning.
        if (byte == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(byte));
        }
    }
    // Keeps a last line that has no line end; a file ending in one gets no extra empty line.
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

bool ReadDataPictures(const std::vector<uint8_t>& bytes, size_t& at, int count,
                      std::vector<DataPicture>& pictures, std::string& error) {
    for (int i = 0; i < count; i++) {
        if (at + 2 > bytes.size()) {
            error = "file ends before picture " + std::to_string(i + 1);
            return false;
        }
        DataPicture picture;
        // High byte first: 0x01 0x2C gives 300.
        picture.sizeWord = static_cast<uint32_t>(bytes[at] << 8 | bytes[at + 1]);
        at += 2;
        // Must come before decoding, which is handed this many bytes.
        if (at + picture.sizeWord > bytes.size()) {
            error = "picture " + std::to_string(i + 1) + " runs past the end";
            return false;
        }
        if (!DecodePlanarImage(&bytes[at], picture.sizeWord, picture.pixels, picture.width,
                               picture.height)) {
            error = "picture " + std::to_string(i + 1) + " is not a PlanarImage";
            return false;
        }
        // Advances by the stored size, so a wrong size word would misplace the next picture.
        at += picture.sizeWord;
        pictures.push_back(picture);
    }
    return true;
}

bool ReadDataPictureFile(const std::string& name, size_t skip, int count,
                         std::vector<DataPicture>& pictures, std::string& error) {
    std::vector<uint8_t> bytes = ReadDataFile(name);
    size_t at = skip;
    if (!ReadDataPictures(bytes, at, count, pictures, error)) {
        error = name + ": " + error;
        return false;
    }
    // Leftover bytes mean that the count or a size word does not match the file.
    if (at != bytes.size()) {
        error = name + ": bytes after the last picture";
        return false;
    }
    return true;
}

bool ReadDataCursors(const std::vector<uint8_t>& bytes, std::vector<DataCursor>& cursors,
                     std::string& error) {
    size_t at = 0;
    for (int i = 0; i < 4; i++) {
        if (at >= bytes.size()) {
            error = "file ends before cursor " + std::to_string(i + 1);
            return false;
        }
        DataCursor cursor;
        size_t length = bytes[at++];
        // After the name come 2 hot spot bytes and 64 bytes of masks, two times 16 words. A
        // five-letter name thus needs 71 bytes after its length byte.
        if (at + length + 2 + 64 > bytes.size()) {
            error = "cursor " + std::to_string(i + 1) + " runs past the end";
            return false;
        }
        cursor.name.assign(bytes.begin() + static_cast<long>(at),
                           bytes.begin() + static_cast<long>(at + length));
        at += length;
        cursor.hotX = bytes[at++];
        cursor.hotY = bytes[at++];
        for (int k = 0; k < 16; k++, at += 2) {
            cursor.screenMask[k] = static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
        }
        for (int k = 0; k < 16; k++, at += 2) {
            cursor.cursorMask[k] = static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
        }
        cursors.push_back(cursor);
    }
    if (at != bytes.size()) {
        error = "bytes after the fourth cursor";
        return false;
    }
    return true;
}
