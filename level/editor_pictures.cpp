/*
 * Loads the shipped picture files into global tables and releases them again. Each loader reads
 * its file whole into a PictureFile and takes bytes, big-endian words or sized images from its
 * cursor, which only moves forward, so the order of the Take calls is the file format. Errors do
 * not return to the caller: DamagedDataFile ends the program, so a loader that returns has filled
 * its part of the tables. Tools and icons share ImageTable and are told apart only by their index
 * ranges.
 */
#include "level/editor_pictures.h"

#include "level/kaldo_ini.h"
#include "platform/dos.h"
#include "platform/planar_image.h"
#include "platform/run_time.h"

#include <cstdio>

const char* const BigFontWidths =
    "646CA9A4558946578888888888448989CA99999993998BAA9A989AACA9B5758A4"
    "788886883583B888868589C99854566666BBBBBBCCCCAA";
const char* const HexDigits = "0123456789ABCDEF";

Glyph GlyphTable[GlyphCount + 1];
ImageEntry ImageTable[ImageCount + 1];
std::vector<uint8_t> LogoImage;
uint16_t LogoImageSize = 0;
MouseCursorShape MouseCursorShapes[CursorShapeCount + 1];
std::vector<uint8_t> GamePalette;

void InitEditorPictures() {
    FreeBigFont();
    // This covers the unused slot 0 as well, which exists so that the tables can be indexed from
    // 1.
    for (ImageEntry& entry : ImageTable) {
        entry = ImageEntry{};
    }
    FreeLogoImage();
    for (MouseCursorShape& shape : MouseCursorShapes) {
        shape = MouseCursorShape{};
    }
    FreePalette();
}

// One shipped file read whole, with a cursor; any read past its end, or a
// picture whose size word disagrees with its header, is a damaged file.
struct PictureFile {
    std::string path;  // DOS path, for the message
    std::string bytes; // the whole file
    size_t at;         // offset of the next byte to take
};

[[noreturn]] static void DamagedDataFile(const PictureFile& file) {
    std::fprintf(stderr, "Damaged data file: %s\n", file.path.c_str());
    RunError(DosReadFault);
}

static PictureFile OpenPictureFile(const std::string& name) {
    PictureFile file{KaldoPathFile(name), "", 0};
    CheckDosResult(DosReadWholeFile(file.path, &file.bytes));
    return file;
}

static uint8_t TakeByte(PictureFile& file) {
    if (file.at >= file.bytes.size()) {
        DamagedDataFile(file);
    }
    return static_cast<uint8_t>(file.bytes[file.at++]);
}

// A 16-bit word stored high byte first.
static uint16_t TakeBigEndianWord(PictureFile& file) {
    // The two bytes are taken in separate statements because the operands of a single expression
    // have no fixed order. Bytes 1 and 44 give 256 + 44 = 300.
    uint16_t high = TakeByte(file);
    uint16_t low = TakeByte(file);
    return static_cast<uint16_t>((high << 8) | low);
}

// A size word and the PlanarImage it announces.
static std::vector<uint8_t> TakeImage(PictureFile& file, uint16_t& size) {
    size = TakeBigEndianWord(file);
    // The cursor never passes the end of the bytes, so this unsigned subtraction cannot wrap.
    if (file.bytes.size() - file.at < size) {
        DamagedDataFile(file);
    }
    const uint8_t* data = reinterpret_cast<const uint8_t*>(file.bytes.data()) + file.at;
    int width = 0;
    int height = 0;
    // The size word must match the size computed from the image's own width and height, so code
    // drawing by those dimensions stays within the stored bytes.
    if (!PlanarImageDimensions(data, size, width, height) ||
        PlanarImageSize(width, height) != size) {
        DamagedDataFile(file);
    }
    file.at += size;
    return std::vector<uint8_t>(data, data + size);
}

static void LoadImageRange(const std::string& name, int first, int count) {
    PictureFile file = OpenPictureFile(name);
    // The first byte is skipped, not compared; how many images are read depends on `count` alone.
    TakeByte(file);
    for (int i = first; i < first + count; i++) {
        ImageTable[i].image = TakeImage(file, ImageTable[i].size);
    }
}

void LoadPalette() {
    PictureFile file = OpenPictureFile("palette.dat");
    // A longer file is accepted and the bytes after the palette are ignored.
    if (file.bytes.size() < PaletteBytes) {
        DamagedDataFile(file);
    }
    GamePalette.assign(file.bytes.begin(), file.bytes.begin() + PaletteBytes);
}

uint8_t BigFontWidth(int index) {
    // Glyphs count from 1 and the string from 0. The index is not checked, so it must lie in 1 ...
    // GlyphCount.
    char digit = BigFontWidths[index - 1];
    if (digit == ' ') {
        return 12;
    }
    // The position of the digit in HexDigits is its value: 'A' stands at position 10 and gives 10.
    // Only upper case letters match, and any other character gives width 0.
    for (uint8_t value = 0; value < 16; value++) {
        if (HexDigits[value] == digit) {
            return value;
        }
    }
    return 0;
}

void LoadBigFont() {
    PictureFile file = OpenPictureFile("bigfont.dat");
    // The count must match exactly, because the widths come from a fixed string with one digit for
    // each glyph.
    if (TakeByte(file) != GlyphCount) {
        DamagedDataFile(file);
    }
    for (int i = 1; i <= GlyphCount; i++) {
        GlyphTable[i].image = TakeImage(file, GlyphTable[i].size);
        GlyphTable[i].width = BigFontWidth(i);
    }
}

void LoadToolImages() {
    LoadImageRange("tools.dat", 1, ToolImageCount);
}

void LoadIconImages() {
    // Icons start right behind the tools, at 11 + 1 = 12, and run to 48. Changing ToolImageCount
    // moves them.
    LoadImageRange("icons.dat", ToolImageCount + 1, IconImageCount);
}

void LoadLogoImage() {
    PictureFile file = OpenPictureFile("kdpic.dat");
    TakeByte(file);
    LogoImage = TakeImage(file, LogoImageSize);
}

void LoadCursors() {
    PictureFile file = OpenPictureFile("cursors.dat");
    for (int i = 1; i <= CursorShapeCount; i++) {
        MouseCursorShape& shape = MouseCursorShapes[i];
        uint8_t nameLength = TakeByte(file);
        // The name is not kept, but its bytes must be consumed so that the cursor reaches the hot
        // spot.
        for (int k = 0; k < nameLength; k++) {
            TakeByte(file);
        }
        shape.hotX = TakeByte(file);
        shape.hotY = TakeByte(file);
        for (uint16_t& word : shape.screenMask) {
            word = TakeBigEndianWord(file);
        }
        for (uint16_t& word : shape.cursorMask) {
            word = TakeBigEndianWord(file);
        }
    }
}

void FreeLogoImage() {
    // Assigning a new vector gives the memory back, whereas clear() would normally keep the
    // capacity.
    LogoImage = std::vector<uint8_t>();
    LogoImageSize = 0;
}

void FreePalette() {
    GamePalette = std::vector<uint8_t>();
}

void FreeBigFont() {
    for (Glyph& glyph : GlyphTable) {
        glyph = Glyph{};
    }
}

static void FreeImageRange(int first, int count) {
    for (int i = first; i < first + count; i++) {
        ImageTable[i] = ImageEntry{};
    }
}

void FreeToolImages() {
    FreeImageRange(1, ToolImageCount);
}

void FreeIconImages() {
    FreeImageRange(ToolImageCount + 1, IconImageCount);
}
