/*
 * Keeps the video memory of the text, 16-colour and 256-colour screens in plain globals and
 * carries out the BIOS services on it. BiosSetVideoMode selects the screen, and CellGrid and
 * BiosWriteCharacter follow that choice, starting from one cursor shared by the three modes.
 * Characters on the 16-colour screen go through SetGraphPixel, and rectangles are filled by masked
 * bytes in each plane. The services that change what is shown count it through MarkVideoChanged,
 * while the pixel and rectangle fills leave that to their caller.
 */
#include "platform/video.h"

#include "platform/fonts/font8x8.h"

#include <algorithm>
#include <cstring>

uint16_t TextCells[TextColumns * TextRows];
int TextCursorColumn = 0;
int TextCursorRow = 0;
uint8_t TextCursorStart = 6;
uint8_t TextCursorEnd = 7;
bool TextBrightBackgrounds = false;
uint8_t GraphPlanes[4][GraphPlaneBytes * GraphHeight];
uint8_t VgaFrameBuffer[PictureWidth * PictureHeight];
uint8_t VgaPalette[256][3];
int VideoMode = VideoModeText;
bool VideoRefreshOn = true;
uint32_t VideoChangeCount = 0;

// A blank cell in light grey on black, as the BIOS clears the text screen.
static const uint16_t BlankCell = 0x0720;

void MarkVideoChanged() {
    // The count wraps to 0 after 4294967295, so a reader should test for a different value, not a
    // larger one.
    VideoChangeCount++;
}

// The palette the BIOS loads with mode 13h: the 16 standard colours, a grey
// ramp, a 6x6x6 colour cube and black for the last entries.
static void LoadDefaultPalette() {
    static const uint8_t Standard[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                            {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                            {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                            {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    // The loops below fill 16 + 16 + 216 = 248 entries; this clearing is what makes entries 248 to
    // 255 black.
    std::memset(VgaPalette, 0, sizeof(VgaPalette));
    for (int i = 0; i < 16; i++) {
        for (int c = 0; c < 3; c++) {
            VgaPalette[i][c] = Standard[i][c];
        }
    }
    for (int i = 0; i < 16; i++) {
        // Multiplying before dividing keeps the steps even in whole numbers: i = 7 gives 441 / 15
        // = 29, and i = 15 gives the full 63.
        uint8_t grey = static_cast<uint8_t>(i * 63 / 15);
        VgaPalette[16 + i][0] = grey;
        VgaPalette[16 + i][1] = grey;
        VgaPalette[16 + i][2] = grey;
    }
    for (int i = 0; i < 216; i++) {
        // Red changes slowest and blue fastest, six levels each: i = 100 splits into 2, 4 and 4,
        // which become 25, 50 and 50.
        VgaPalette[32 + i][0] = static_cast<uint8_t>((i / 36) * 63 / 5);
        VgaPalette[32 + i][1] = static_cast<uint8_t>((i / 6 % 6) * 63 / 5);
        VgaPalette[32 + i][2] = static_cast<uint8_t>((i % 6) * 63 / 5);
    }
}

static void ClearTextScreen() {
    for (uint16_t& cell : TextCells) {
        cell = BlankCell;
    }
}

void InitVideo() {
    ClearTextScreen();
    TextCursorColumn = 0;
    TextCursorRow = 0;
    TextCursorStart = 6;
    TextCursorEnd = 7;
    TextBrightBackgrounds = false;
    std::memset(GraphPlanes, 0, sizeof(GraphPlanes));
    std::memset(VgaFrameBuffer, 0, sizeof(VgaFrameBuffer));
    LoadDefaultPalette();
    VideoMode = VideoModeText;
    VideoRefreshOn = true;
    MarkVideoChanged();
}

const uint8_t PlaneFills[16][4] = {
    {0x00, 0x00, 0x00, 0x00}, {0xFF, 0x00, 0x00, 0x00}, {0x00, 0xFF, 0x00, 0x00},
    {0xFF, 0xFF, 0x00, 0x00}, {0x00, 0x00, 0xFF, 0x00}, {0xFF, 0x00, 0xFF, 0x00},
    {0x00, 0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF, 0x00}, {0x00, 0x00, 0x00, 0xFF},
    {0xFF, 0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00, 0xFF}, {0xFF, 0xFF, 0x00, 0xFF},
    {0x00, 0x00, 0xFF, 0xFF}, {0xFF, 0x00, 0xFF, 0xFF}, {0x00, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF},
};

void SetGraphPixel(int x, int y, int colour) {
    int offset = y * GraphPlaneBytes + (x >> 3);
    // Bit 7 is the leftmost pixel of a byte, so x = 10 lies in byte 1 under mask 0x80 >> 2 = 0x20.
    uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    uint8_t fill[4];
    std::memcpy(fill, PlaneFills[colour & 15], 4);
    for (int plane = 0; plane < 4; plane++) {
        uint8_t& screen = GraphPlanes[plane][offset];
        screen = static_cast<uint8_t>((screen & ~bit) | (fill[plane] & bit));
    }
}

void FillGraphSpan(int x1, int x2, int y, int colour) {
    FillGraphRect(x1, y, x2, y, colour);
}

void FillNarrowRect(int x1, int y1, int x2, int y2, int colour) {
    int first = x1 >> 3;
    // The first mask drops the pixels left of x1, the second those right of x2, counted from the
    // first byte's left edge. For x1 = 10 and x2 = 17 that is 0x3FFF and 0xFFFF << 6, together
    // 0x3FC0: eight pixels. The bits shifted above bit 15 fall to the first mask.
    const TwoPlaneBytes run((0xFFFFu >> (x1 & 7)) & (0xFFFFu << (15 - (x2 - first * 8))),
                            PlaneFills[colour & 15]);
    for (int at = y1 * GraphPlaneBytes + first; at <= y2 * GraphPlaneBytes + first;
         at += GraphPlaneBytes) {
        run.Write(at);
    }
}

void FillGraphRect(int x1, int y1, int x2, int y2, int colour) {
    int first = x1 >> 3;
    int last = x2 >> 3;
    // Write touches two bytes even when the run needs one. From byte 79 the second would belong to
    // the next row, and on row 479 it would lie past the end of the plane, so such runs take the
    // general path.
    if (last - first <= 1 && first + 1 < GraphPlaneBytes) {
        FillNarrowRect(x1, y1, x2, y2, colour);
        return;
    }
    // For x1 = 4 and x2 = 35 the masks are 0x0F for byte 0 and 0xF0 for byte 4, with 3 whole bytes
    // between them.
    uint8_t firstMask = static_cast<uint8_t>(0xFF >> (x1 & 7));
    uint8_t lastMask = static_cast<uint8_t>(0xFF << (7 - (x2 & 7)));
    // A run within byte 79 comes here. Both ends are joined in firstMask and the zero lastMask
    // skips the second write: x1 = 634 and x2 = 637 give 0x3F & 0xFC = 0x3C.
    if (first == last) {
        firstMask &= lastMask;
        lastMask = 0;
    }
    uint8_t fill[4];
    std::memcpy(fill, PlaneFills[colour & 15], 4);
    // The end bytes of each row, and whole bytes between them when there are any.
    int middle = last - first - 1;
    for (int y = y1; y <= y2; y++) {
        int at = y * GraphPlaneBytes + first;
        for (int plane = 0; plane < 4; plane++) {
            uint8_t* row = GraphPlanes[plane] + at;
            row[0] = static_cast<uint8_t>((row[0] & ~firstMask) | (fill[plane] & firstMask));
            if (lastMask != 0) {
                uint8_t& end = row[last - first];
                end = static_cast<uint8_t>((end & ~lastMask) | (fill[plane] & lastMask));
            }
        }
        // For a run inside one byte middle is -1, which as a size_t would be an enormous length,
        // so this test must come before memset.
        if (middle > 0) {
            for (int plane = 0; plane < 4; plane++) {
                std::memset(GraphPlanes[plane] + at + 1, fill[plane], size_t(middle));
            }
        }
    }
}

int GraphPixel(int x, int y) {
    int offset = y * GraphPlaneBytes + (x >> 3);
    int shift = 7 - (x & 7);
    int colour = 0;
    for (int plane = 0; plane < 4; plane++) {
        // Each plane gives one bit, plane 0 the lowest: bits 1, 0, 1, 0 from planes 0 to 3 make
        // colour 5.
        colour |= ((GraphPlanes[plane][offset] >> shift) & 1) << plane;
    }
    return colour;
}

void BiosSetVideoMode(int mode) {
    bool textMode = (mode >= 0 && mode <= 3) || mode == 7;
    if (textMode) {
        VideoMode = VideoModeText;
        ClearTextScreen();
        TextCursorStart = 6;
        TextCursorEnd = 7;
        TextBrightBackgrounds = false;
    } else if (mode == VideoModeGraphics) {
        VideoMode = VideoModeGraphics;
        // Only the memory of the screen being entered is cleared; the text cells and
        // VgaFrameBuffer keep their contents through this mode set.
        std::memset(GraphPlanes, 0, sizeof(GraphPlanes));
    } else if (mode == VideoModePicture) {
        VideoMode = VideoModePicture;
        std::memset(VgaFrameBuffer, 0, sizeof(VgaFrameBuffer));
        LoadDefaultPalette();
    } else {
        return;
    }
    TextCursorColumn = 0;
    TextCursorRow = 0;
    // Setting a mode programs the display afresh, which turns it on.
    VideoRefreshOn = true;
    MarkVideoChanged();
}

int BiosVideoMode() {
    return VideoMode;
}

// Character cells of the current mode's screen, as BIOS text addresses them.
static void CellGrid(int& columns, int& rows) {
    columns = TextColumns;
    rows = TextRows;
    if (VideoMode == VideoModeGraphics) {
        // The column count can stay at 80 here, as 640 / 8 gives 80 as well.
        rows = GraphHeight / 16;
    } else if (VideoMode == VideoModePicture) {
        columns = PictureWidth / 8;
        rows = PictureHeight / 8;
    }
}

void BiosSetCursorPosition(int column, int row) {
    int columns = 0;
    int rows = 0;
    CellGrid(columns, rows);
    // The limits depend on the current mode: column 60 stays 60 on the text screen but becomes 39
    // on the 256-colour one.
    TextCursorColumn = std::clamp(column, 0, columns - 1);
    TextCursorRow = std::clamp(row, 0, rows - 1);
    MarkVideoChanged();
}

void BiosGetCursorPosition(int& column, int& row) {
    column = TextCursorColumn;
    row = TextCursorRow;
}

void BiosSetCursorShape(uint8_t start, uint8_t end) {
    TextCursorStart = start;
    TextCursorEnd = end;
    MarkVideoChanged();
}

void BiosGetCursorShape(uint8_t& start, uint8_t& end) {
    start = TextCursorStart;
    end = TextCursorEnd;
}

// One character cell of the 16-colour screen: 8x16, the 8x8 font doubled.
static void PutGraphCharacter(int column, int row, uint8_t character, uint8_t colour) {
    const uint8_t* glyph = Font8x8Glyph(character);
    bool xorMode = (colour & 0x80) != 0;
    int foreground = colour & 0x0F;
    for (int line = 0; line < 16; line++) {
        uint8_t bits = glyph[line / 2];
        int y = row * 16 + line;
        for (int i = 0; i < 8; i++) {
            int x = column * 8 + i;
            bool set = ((bits >> (7 - i)) & 1) != 0;
            if (xorMode) {
                if (set) {
                    // XOR makes a second drawing of the same character restore the screen: 12 ^ 5
                    // = 9, and 9 ^ 5 = 12.
                    SetGraphPixel(x, y, GraphPixel(x, y) ^ foreground);
                }
            } else {
                SetGraphPixel(x, y, set ? foreground : 0);
            }
        }
    }
}

// One character cell of the 256-colour screen: 8x8.
static void PutPictureCharacter(int column, int row, uint8_t character, uint8_t colour) {
    const uint8_t* glyph = Font8x8Glyph(character);
    for (int line = 0; line < 8; line++) {
        uint8_t* out = &VgaFrameBuffer[(row * 8 + line) * PictureWidth + column * 8];
        for (int i = 0; i < 8; i++) {
            out[i] = ((glyph[line] >> (7 - i)) & 1) ? colour : 0;
        }
    }
}

void BiosWriteCharacter(uint8_t character, uint8_t colour, int count) {
    int columns = 0;
    int rows = 0;
    CellGrid(columns, rows);
    // The cursor globals can also be written directly, without the clamping. Column 45 of a
    // 40-column grid would otherwise turn into cell 45, which is column 5 of the next row.
    if (TextCursorColumn >= columns || TextCursorRow >= rows) {
        return;
    }
    int cell = TextCursorRow * columns + TextCursorColumn;
    // Counting in cells rather than columns carries the run over row ends. A count of 0 or less
    // writes nothing, though the change is still counted below.
    for (int i = 0; i < count && cell < columns * rows; i++, cell++) {
        int column = cell % columns;
        int row = cell / columns;
        if (VideoMode == VideoModeText) {
            TextCells[cell] = static_cast<uint16_t>(character | (colour << 8));
        } else if (VideoMode == VideoModeGraphics) {
            PutGraphCharacter(column, row, character, colour);
        } else {
            PutPictureCharacter(column, row, character, colour);
        }
    }
    MarkVideoChanged();
}

int BiosFontHeight() {
    return TextFontHeight;
}

void BiosSetRefresh(bool on) {
    VideoRefreshOn = on;
    MarkVideoChanged();
}

void BiosSetBrightBackgrounds(bool bright) {
    TextBrightBackgrounds = bright;
    MarkVideoChanged();
}

void BiosLoadColourBlock(int first, int count, const uint8_t* rgb) {
    for (int i = 0; i < count; i++) {
        int entry = first + i;
        // An entry out of range is skipped, not the end of the loop, and the source stays in step:
        // with first = -2, register 0 takes the third triple of rgb.
        if (entry < 0 || entry > 255) {
            continue;
        }
        for (int c = 0; c < 3; c++) {
            VgaPalette[entry][c] = static_cast<uint8_t>(rgb[i * 3 + c] & 0x3F);
        }
    }
    MarkVideoChanged();
}
