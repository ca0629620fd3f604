/*
 * Paints a cover in RGB and turns it into the bytes of a game picture. BuildCoverPicture checks
 * its inputs, then draws back to front on one canvas: background and frame, the letters enlarged
 * from a mask, and two subtitle lines from the glyph font. Later drawing overwrites earlier, so
 * that order matters. Each canvas pixel is then matched to a palette entry, and the indexes are
 * encoded column by column and padded with zeroes to CoverReadSize.
 */
#include "data/cover_picture.h"

#include <algorithm>

// The picture is drawn in RGB and each pixel then takes the nearest colour
// of the game palette.
struct CoverCanvas {
    std::vector<uint32_t> rgb; // CoverWidth * CoverHeight pixels, 0xRRGGBB
};

static const int LetterScale = 3; // screen pixels per mask pixel
static const int LettersTop = 12; // first row of the letters
static const char* const SubtitleLines[] = {"Level Editor", "for Doom and Doom II"};
// First row of each subtitle line, paired by index with SubtitleLines. The first entry also limits
// how tall the letters may be.
static const int SubtitleTops[] = {62, 80};

static uint32_t Rgb(int red, int green, int blue) {
    return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
           static_cast<uint32_t>(blue);
}

// A colour between `from` and `to`, `step` of `steps` on the way.
static uint32_t Blend(uint32_t from, uint32_t to, int step, int steps) {
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int a = static_cast<int>((from >> shift) & 0xFF);
        int b = static_cast<int>((to >> shift) & 0xFF);
        // Works on signed ints because a channel may fall: from 60 to 8 at step 50 of 100 gives 60
        // + (-52 * 50) / 100 = 34. The max avoids a division by zero when there are no steps.
        int c = a + (b - a) * step / std::max(steps, 1);
        result |= static_cast<uint32_t>(c) << shift;
    }
    return result;
}

static void Plot(CoverCanvas& canvas, int x, int y, uint32_t colour) {
    // Drawing outside the canvas is dropped silently, so callers need not clip shadows or overlong
    // text.
    if (x >= 0 && x < CoverWidth && y >= 0 && y < CoverHeight) {
        canvas.rgb[y * CoverWidth + x] = colour;
    }
}

static void DrawBackground(CoverCanvas& canvas) {
    for (int y = 0; y < CoverHeight; y++) {
        // Dividing by CoverHeight - 1 lets the bottom row reach the end colour exactly.
        uint32_t colour = Blend(Rgb(60, 12, 8), Rgb(8, 4, 4), y, CoverHeight - 1);
        for (int x = 0; x < CoverWidth; x++) {
            canvas.rgb[y * CoverWidth + x] = colour;
        }
    }
    // A frame: black, gold, dark gold, from the edge inwards.
    const uint32_t frame[4] = {Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(200, 150, 60), Rgb(100, 60, 20)};
    // Each pass draws a ring one pixel further in: inset 2 puts gold on row 2 and on row
    // CoverHeight - 3.
    for (int inset = 0; inset < 4; inset++) {
        for (int x = inset; x < CoverWidth - inset; x++) {
            Plot(canvas, x, inset, frame[inset]);
            Plot(canvas, x, CoverHeight - 1 - inset, frame[inset]);
        }
        for (int y = inset; y < CoverHeight - inset; y++) {
            Plot(canvas, inset, y, frame[inset]);
            Plot(canvas, CoverWidth - 1 - inset, y, frame[inset]);
        }
    }
}

static bool MaskAt(const ArtPicture& mask, int x, int y) {
    // Coordinates are screen pixels from the letters' top left corner. Negatives must be refused
    // before the division, since -1 / 3 is 0 and would read the first mask pixel. Answering false
    // outside lets DrawLetters probe neighbours beyond the border.
    if (x < 0 || y < 0 || x >= mask.width * LetterScale || y >= mask.height * LetterScale) {
        return false;
    }
    return mask.pixels[(y / LetterScale) * mask.width + x / LetterScale] == 15;
}

// The name: a drop shadow, then the letters in a fire gradient with a light
// upper-left edge and a dark lower-right edge.
static void DrawLetters(CoverCanvas& canvas, const ArtPicture& mask) {
    int width = mask.width * LetterScale;
    int height = mask.height * LetterScale;
    int left = (CoverWidth - width) / 2;
    // Runs 3 pixels past the letters because the shadow lies 3 right and 3 down. It is drawn only
    // where no letter pixel will cover it.
    for (int y = 0; y < height + 3; y++) {
        for (int x = 0; x < width + 3; x++) {
            if (!MaskAt(mask, x, y) && MaskAt(mask, x - 3, y - 3)) {
                Plot(canvas, left + x, LettersTop + y, Rgb(0, 0, 0));
            }
        }
    }
    for (int y = 0; y < height; y++) {
        // Two gradients meet at the same orange halfway down. For a mask 10 rows high, height is
        // 30: rows 0-14 use the first, and row 15 starts the second at step 0.
        uint32_t body = y < height / 2 ? Blend(Rgb(255, 235, 90), Rgb(250, 140, 20), y, height / 2)
                                       : Blend(Rgb(250, 140, 20), Rgb(170, 20, 8), y - height / 2,
                                               height - height / 2);
        for (int x = 0; x < width; x++) {
            if (!MaskAt(mask, x, y)) {
                continue;
            }
            uint32_t colour = body;
            // Edges are one screen pixel wide, and light wins where both apply. A lone mask pixel,
            // 3 x 3 on screen, gets 5 light pixels, 3 dark ones and 1 of the body colour.
            if (!MaskAt(mask, x - 1, y) || !MaskAt(mask, x, y - 1)) {
                colour = Rgb(255, 255, 200);
            } else if (!MaskAt(mask, x + 1, y) || !MaskAt(mask, x, y + 1)) {
                colour = Rgb(90, 0, 0);
            }
            Plot(canvas, left + x, LettersTop + y, colour);
        }
    }
}

static const ArtPicture* FindGlyph(const std::vector<ArtPicture>& font, int code) {
    for (const ArtPicture& glyph : font) {
        // The kind is tested too, because a pressed copy of a glyph keeps its code.
        if (glyph.kind == "glyph" && glyph.code == code) {
            return &glyph;
        }
    }
    return nullptr;
}

static int TextWidth(const std::vector<ArtPicture>& font, const std::string& text) {
    int width = 0;
    for (char c : text) {
        // The cast keeps characters above 127 from turning negative where char is signed; they
        // would then match no code.
        const ArtPicture* glyph = FindGlyph(font, static_cast<unsigned char>(c));
        // A character without a glyph adds no width, just as DrawTextLine skips it, so the line
        // stays centred.
        width += glyph != nullptr ? glyph->width : 0;
    }
    return width;
}

// One subtitle line centred at row `top`, with a shadow one pixel off.
static void DrawTextLine(CoverCanvas& canvas, const std::vector<ArtPicture>& font,
                         const std::string& text, int top) {
    int x = (CoverWidth - TextWidth(font, text)) / 2;
    for (char c : text) {
        const ArtPicture* glyph = FindGlyph(font, static_cast<unsigned char>(c));
        if (glyph == nullptr) {
            continue;
        }
        // The shadow goes first, so the light pass covers it where they overlap.
        for (int pass = 0; pass < 2; pass++) {
            uint32_t colour = pass == 0 ? Rgb(0, 0, 0) : Rgb(220, 220, 220);
            int offset = pass == 0 ? 1 : 0;
            for (int gy = 0; gy < glyph->height; gy++) {
                for (int gx = 0; gx < glyph->width; gx++) {
                    // Any colour but 0 counts as ink; the glyph's own colours are not used.
                    if (glyph->pixels[gy * glyph->width + gx] != 0) {
                        Plot(canvas, x + gx + offset, top + gy + offset, colour);
                    }
                }
            }
        }
        x += glyph->width;
    }
}

static uint8_t NearestPaletteIndex(const std::vector<uint8_t>& palette, uint32_t colour) {
    int red = static_cast<int>((colour >> 16) & 0xFF);
    int green = static_cast<int>((colour >> 8) & 0xFF);
    int blue = static_cast<int>(colour & 0xFF);
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; i++) {
        // Palette parts are taken as 6-bit values and scaled to the canvas range: 63 becomes 252.
        long dr = red - palette[3 * i] * 4;
        long dg = green - palette[3 * i + 1] * 4;
        long db = blue - palette[3 * i + 2] * 4;
        long distance = dr * dr + dg * dg + db * db;
        // A strict comparison keeps the lowest index when two entries are equally near; -1 marks
        // that none has been measured yet.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

static void PutLittleWord(std::vector<uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// The game's picture format: width, height, offsets, one 32-bit position per
// column, and each column as one post of every row.
static std::vector<uint8_t> EncodeGamePicture(const std::vector<uint8_t>& indexes) {
    std::vector<uint8_t> bytes;
    PutLittleWord(bytes, CoverWidth);
    PutLittleWord(bytes, CoverHeight);
    PutLittleWord(bytes, 0);
    PutLittleWord(bytes, 0);
    size_t table = bytes.size();
    // Reserves the position table, which starts at byte 8, before any column is written; each
    // entry is filled in once its column's start is known.
    bytes.resize(table + 4 * CoverWidth, 0);
    for (int x = 0; x < CoverWidth; x++) {
        // Positions count from the start of the picture, not from the end of the table.
        uint32_t at = static_cast<uint32_t>(bytes.size());
        for (int k = 0; k < 4; k++) {
            bytes[table + 4 * x + k] = static_cast<uint8_t>((at >> (8 * k)) & 0xFF);
        }
        // A post starts with its top row, its length and a filler byte. The length is a single
        // byte, so CoverHeight must fit in one.
        bytes.push_back(0);
        bytes.push_back(static_cast<uint8_t>(CoverHeight));
        bytes.push_back(0);
        for (int y = 0; y < CoverHeight; y++) {
            bytes.push_back(indexes[y * CoverWidth + x]);
        }
        // Another filler byte closes the post, and 255 ends the column.
        bytes.push_back(0);
        bytes.push_back(255);
    }
    return bytes;
}

bool BuildCoverPicture(const std::vector<ArtPicture>& coverArt, const std::vector<ArtPicture>& font,
                       const std::vector<uint8_t>& palette, std::vector<uint8_t>& bytes,
                       std::string& error) {
    const ArtPicture* mask = nullptr;
    for (const ArtPicture& picture : coverArt) {
        // There is no break, so the last picture with this name is used.
        if (picture.name == "letters") {
            mask = &picture;
        }
    }
    if (mask == nullptr) {
        error = "no picture 'letters'";
        return false;
    }
    // Leaves at least 8 pixels on each side and 4 rows above the subtitle. The letters must end by
    // row 58: a mask 15 high gives 12 + 45 = 57 and fits, 16 gives 60 and does not.
    if (mask->width * LetterScale > CoverWidth - 16 ||
        LettersTop + mask->height * LetterScale > SubtitleTops[0] - 4) {
        error = "the letters do not fit the picture";
        return false;
    }
    // NearestPaletteIndex reads all 256 triples without checking, so the size must be settled
    // before it runs.
    if (palette.size() != 768) {
        error = "the palette is not 256 colours";
        return false;
    }
    CoverCanvas canvas;
    canvas.rgb.assign(CoverWidth * CoverHeight, 0);
    DrawBackground(canvas);
    DrawLetters(canvas, *mask);
    for (int i = 0; i < 2; i++) {
        DrawTextLine(canvas, font, SubtitleLines[i], SubtitleTops[i]);
    }
    std::vector<uint8_t> indexes(canvas.rgb.size());
    for (size_t i = 0; i < canvas.rgb.size(); i++) {
        indexes[i] = NearestPaletteIndex(palette, canvas.rgb[i]);
    }
    bytes = EncodeGamePicture(indexes);
    // The size is 8 + CoverWidth * (CoverHeight + 9) whatever the art holds, so only the constants
    // decide this test. Unlike the earlier failures, this one has already replaced `bytes`.
    if (bytes.size() > static_cast<size_t>(CoverReadSize)) {
        error = "the picture is larger than the editor reads";
        return false;
    }
    bytes.resize(CoverReadSize, 0);
    return true;
}
