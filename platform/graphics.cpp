#include "platform/graphics.h"

#include "platform/fonts/font8x8.h"
#include "platform/fonts/stroked_font.h"
#include "platform/planar_image.h"
#include "platform/video.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

static bool GraphOpen = false;
static GraphViewport Viewport = {0, 0, GraphWidth - 1, GraphHeight - 1, true};
static int DrawColour = 15;
static int BackgroundColour = 0;
static int FillColour = 15;
static int WriteMode = CopyWrite;
static uint16_t LinePattern = 0xFFFF;
static int LineWidth = NormalWidth;
static int TextFont = DefaultFont;
static int TextSize = 1;

// The pixels a drawing may touch, in screen coordinates, set per call.
static int ClipX1 = 0;
static int ClipY1 = 0;
static int ClipX2 = GraphWidth - 1;
static int ClipY2 = GraphHeight - 1;

// In XOR mode each pixel of one drawing is changed once, even where its
// lines meet or overlap, so that the same drawing again removes it exactly.
// A pixel is taken when its stamp differs from the drawing's number.
static std::vector<uint32_t> PixelStamps;
static uint32_t DrawingNumber = 0;

// A fresh drawing number: every pixel may be changed once more.
static void NextDrawing() {
    DrawingNumber++;
    if (DrawingNumber == 0 || PixelStamps.empty()) {
        PixelStamps.assign(static_cast<size_t>(GraphWidth) * GraphHeight, 0);
        DrawingNumber = 1;
    }
}

static void BeginDrawing() {
    if (Viewport.clip) {
        ClipX1 = Viewport.x1;
        ClipY1 = Viewport.y1;
        ClipX2 = Viewport.x2;
        ClipY2 = Viewport.y2;
    } else {
        ClipX1 = 0;
        ClipY1 = 0;
        ClipX2 = GraphWidth - 1;
        ClipY2 = GraphHeight - 1;
    }
    NextDrawing();
}

static void EndDrawing() {
    MarkVideoChanged();
}

// Screen coordinates are kept within +-2^29 so that the line arithmetic
// below stays inside 64 bits for any int a caller passes; so far out, a
// point is off the screen either way.
constexpr int64_t FarCoordinate = int64_t(1) << 29;

static int KeepNear(int64_t value) {
    return static_cast<int>(std::clamp(value, -FarCoordinate, FarCoordinate));
}

// A viewport coordinate on the screen.
static int ScreenX(int x) {
    return KeepNear(int64_t(Viewport.x1) + x);
}

static int ScreenY(int y) {
    return KeepNear(int64_t(Viewport.y1) + y);
}

// Writes screen pixels of one colour straight into the planes, the plane
// bytes of the colour worked out once; in XOR mode a pixel already changed by
// this drawing is left alone. `PlaneChoice` sets or clears each plane's bit
// by a test of the colour's bit for that plane, which the compiler takes out
// of the short lines' walk (and is slower in the clipped one).
template <bool XorMode, bool PlaneChoice = false> class PlaneWriter {
  public:
    explicit PlaneWriter(int colour) : colour_(colour & 15) {
        std::memcpy(fill_, PlaneFills[colour_], 4);
    }

    // Writes the pixel at once.
    void Put(int x, int y) const {
        if (Take(x, y)) {
            Write(y * GraphPlaneBytes + (x >> 3), static_cast<uint8_t>(0x80 >> (x & 7)));
        }
    }

  private:
    // False for a pixel this XOR drawing has changed already.
    static bool Take(int x, int y) {
        if constexpr (XorMode) {
            uint32_t& stamp = PixelStamps[static_cast<size_t>(y) * GraphWidth + x];
            if (stamp == DrawingNumber) {
                return false;
            }
            stamp = DrawingNumber;
        }
        return true;
    }

    void Write(int at, uint8_t mask) const {
        for (int plane = 0; plane < 4; plane++) {
            uint8_t& screen = GraphPlanes[plane][at];
            if constexpr (XorMode) {
                screen = static_cast<uint8_t>(screen ^ (fill_[plane] & mask));
            } else if constexpr (PlaneChoice) {
                screen = ((colour_ >> plane) & 1) != 0 ? static_cast<uint8_t>(screen | mask)
                                                       : static_cast<uint8_t>(screen & ~mask);
            } else {
                screen = static_cast<uint8_t>((screen & ~mask) | (fill_[plane] & mask));
            }
        }
    }

    int colour_;
    uint8_t fill_[4];
};

// Plots the screen pixel (x, y) in `colour`, XORed when `xorMode`.
static void Plot(int x, int y, int colour, bool xorMode) {
    if (x < ClipX1 || x > ClipX2 || y < ClipY1 || y > ClipY2) {
        return;
    }
    if (xorMode) {
        PlaneWriter<true>(colour).Put(x, y);
    } else {
        PlaneWriter<false>(colour).Put(x, y);
    }
}

void InitGraphics() {
    GraphOpen = false;
    Viewport = {0, 0, GraphWidth - 1, GraphHeight - 1, true};
    DrawColour = 15;
    BackgroundColour = 0;
    FillColour = 15;
    WriteMode = CopyWrite;
    LinePattern = 0xFFFF;
    LineWidth = NormalWidth;
    TextFont = DefaultFont;
    TextSize = 1;
}

void OpenGraph() {
    InitGraphics();
    BiosSetVideoMode(VideoModeGraphics);
    GraphOpen = true;
}

void CloseGraph() {
    GraphOpen = false;
    BiosSetVideoMode(VideoModeText);
}

int GraphMode() {
    return GraphOpen ? VgaHiMode : -1;
}

int GraphMaxX() {
    return GraphWidth - 1;
}

int GraphMaxY() {
    return GraphHeight - 1;
}

void ClearGraphScreen() {
    FillGraphRect(0, 0, GraphWidth - 1, GraphHeight - 1, BackgroundColour);
    MarkVideoChanged();
}

void ClearGraphViewport() {
    FillGraphRect(Viewport.x1, Viewport.y1, Viewport.x2, Viewport.y2, BackgroundColour);
    MarkVideoChanged();
}

void SetGraphViewport(int x1, int y1, int x2, int y2, bool clip) {
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    Viewport.x1 = std::clamp(x1, 0, GraphWidth - 1);
    Viewport.y1 = std::clamp(y1, 0, GraphHeight - 1);
    Viewport.x2 = std::clamp(x2, 0, GraphWidth - 1);
    Viewport.y2 = std::clamp(y2, 0, GraphHeight - 1);
    Viewport.clip = clip;
}

GraphViewport GetGraphViewport() {
    return Viewport;
}

void SetGraphBackground(int colour) {
    BackgroundColour = colour & 15;
}

int GraphBackground() {
    return BackgroundColour;
}

void SetGraphColour(int colour) {
    DrawColour = colour & 15;
}

int GraphColour() {
    return DrawColour;
}

void SetGraphFillColour(int colour) {
    FillColour = colour & 15;
}

int GraphFillColour() {
    return FillColour;
}

void SetGraphWriteMode(int mode) {
    WriteMode = mode == XorWrite ? XorWrite : CopyWrite;
}

int GraphWriteMode() {
    return WriteMode;
}

void SetGraphLineStyle(int style, uint16_t pattern, int width) {
    switch (style) {
    case DottedLine:
        LinePattern = 0xCCCC;
        break;
    case CenterLine:
        LinePattern = 0xFC78;
        break;
    case DashedLine:
        LinePattern = 0xF8F8;
        break;
    case UserBitLine:
        LinePattern = pattern;
        break;
    default:
        LinePattern = 0xFFFF;
        break;
    }
    LineWidth = width == ThickWidth ? ThickWidth : NormalWidth;
}

// Floor division for a positive divisor.
static int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b) != 0 && a < 0) {
        q--;
    }
    return q;
}

static bool GeneralPathsOnly = false;

void SetGraphGeneralPathsOnly(bool on) {
    GeneralPathsOnly = on;
}

// True when the screen point lies in the clip rectangle shrunk by `margin`.
static bool InsideClip(int x, int y, int margin) {
    return x >= ClipX1 + margin && x <= ClipX2 - margin && y >= ClipY1 + margin &&
           y <= ClipY2 - margin;
}

// One line's steps kFirst ... kLast along the major axis from the screen
// point (x, y): each step moves by (majorX, majorY), and also by (minorX,
// minorY) when the remainder reaches twoMajor; a thick line's side pixels lie
// (sideX, sideY) either side.
struct LineWalk {
    int x, y;
    int majorX, majorY, minorX, minorY, sideX, sideY;
    int64_t kFirst, kLast;
    int64_t remainder, twoMinor, twoMajor;
};

// Walks the steps, plotting those whose pattern bit is set; `Clipped` tests
// each pixel against the clip rectangle, which a line with both ends inside
// it does not need.
template <bool XorMode, bool Thick, bool Clipped>
[[gnu::always_inline]] inline static void WalkLine(const LineWalk& walk, uint16_t pattern,
                                                   int colour) {
    const PlaneWriter<XorMode, !Clipped> writer(colour);
    auto put = [&writer](int x, int y) {
        if constexpr (Clipped) {
            if (x < ClipX1 || x > ClipX2 || y < ClipY1 || y > ClipY2) {
                return;
            }
        }
        writer.Put(x, y);
    };
    // A copy the plane writes cannot alias, so that it stays in registers.
    const LineWalk w = walk;
    int x = w.x;
    int y = w.y;
    int64_t remainder = w.remainder;
    for (int64_t k = w.kFirst;; k++) {
        if (((pattern >> (15 - (k & 15))) & 1) != 0) {
            put(x, y);
            if constexpr (Thick) {
                put(x - w.sideX, y - w.sideY);
                put(x + w.sideX, y + w.sideY);
            }
        }
        if (k == w.kLast) {
            break;
        }
        x += w.majorX;
        y += w.majorY;
        remainder += w.twoMinor;
        if (remainder >= w.twoMajor) {
            remainder -= w.twoMajor;
            x += w.minorX;
            y += w.minorY;
        }
    }
}

// Runs the walker of the write mode, width and clipping.
static void RunWalk(const LineWalk& walk, uint16_t pattern, int colour, bool xorMode, bool thick,
                    bool clipped) {
    using Walker = void (*)(const LineWalk&, uint16_t, int);
    static const Walker Walkers[2][2][2] = {
        {{WalkLine<false, false, false>, WalkLine<false, false, true>},
         {WalkLine<false, true, false>, WalkLine<false, true, true>}},
        {{WalkLine<true, false, false>, WalkLine<true, false, true>},
         {WalkLine<true, true, false>, WalkLine<true, true, true>}}};
    Walkers[xorMode][thick][clipped](walk, pattern, colour);
}

// The walk's steps along and across the line for a major axis and the two
// step signs.
static void SetWalkSteps(LineWalk& walk, bool xMajor, int majorStep, int minorStep) {
    walk.majorX = xMajor ? majorStep : 0;
    walk.majorY = xMajor ? 0 : majorStep;
    walk.minorX = xMajor ? 0 : minorStep;
    walk.minorY = xMajor ? minorStep : 0;
    walk.sideX = xMajor ? 0 : 1;
    walk.sideY = xMajor ? 1 : 0;
}

// The line from screen point (x1, y1) to (x2, y2) in `colour`, `pattern` and
// `width`. Pixel k along the major axis lies at minor offset
// floor((2k * minor + major) / (2 * major)), so only the steps that can reach
// the clip rectangle are walked and a far-off end costs nothing; the pattern
// bit of pixel k is bit 15 - k mod 16.
static void DrawClippedLine(int x1, int y1, int x2, int y2, int colour, uint16_t pattern,
                            bool thick, bool xorMode) {
    int64_t dx = static_cast<int64_t>(x2) - x1;
    int64_t dy = static_cast<int64_t>(y2) - y1;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // Work in (major, minor) coordinates.
    int64_t majorStart = xMajor ? x1 : y1;
    int64_t minorStart = xMajor ? y1 : x1;
    int64_t majorDelta = std::llabs(xMajor ? dx : dy);
    int64_t minorDelta = std::llabs(xMajor ? dy : dx);
    int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    int64_t majorLow = xMajor ? ClipX1 : ClipY1;
    int64_t majorHigh = xMajor ? ClipX2 : ClipY2;
    int64_t minorLow = (xMajor ? ClipY1 : ClipX1) - (thick ? 1 : 0);
    int64_t minorHigh = (xMajor ? ClipY2 : ClipX2) + (thick ? 1 : 0);

    // Steps whose major coordinate lies in the clip range.
    int64_t kFirst = 0;
    int64_t kLast = majorDelta;
    if (majorStep > 0) {
        kFirst = std::max(kFirst, majorLow - majorStart);
        kLast = std::min(kLast, majorHigh - majorStart);
    } else {
        kFirst = std::max(kFirst, majorStart - majorHigh);
        kLast = std::min(kLast, majorStart - majorLow);
    }
    // Steps whose minor offset t lies in the clip range, widened by one step
    // on each side; the walk checks each pixel anyway. A line whose whole
    // minor span lies in the range (one crossing only the major edges) needs
    // no division for it.
    int64_t minorEnd = minorStart + minorStep * minorDelta;
    bool minorSpanInside =
        std::min(minorStart, minorEnd) >= minorLow && std::max(minorStart, minorEnd) <= minorHigh;
    if (minorDelta > 0 && kFirst <= kLast && !minorSpanInside) {
        int64_t tLow = minorStep > 0 ? minorLow - minorStart : minorStart - minorHigh;
        int64_t tHigh = minorStep > 0 ? minorHigh - minorStart : minorStart - minorLow;
        int64_t kMin = FloorDiv(2 * majorDelta * tLow - majorDelta, 2 * minorDelta) - 1;
        int64_t kMax = FloorDiv(2 * majorDelta * (tHigh + 1) - majorDelta, 2 * minorDelta) + 1;
        kFirst = std::max(kFirst, kMin);
        kLast = std::min(kLast, kMax);
    } else if (minorStart < minorLow || minorStart > minorHigh) {
        return;
    }
    if (kFirst > kLast) {
        return;
    }
    // t for step k is floor(n / (2 * majorDelta)) with n = 2k * minorDelta +
    // majorDelta: divided once at the first step (at step 0 t is 0 and the
    // remainder majorDelta), then carried as t and the remainder (n never
    // negative here, and each step adds at most one to t).
    int64_t twoMajor = majorDelta == 0 ? 1 : 2 * majorDelta;
    int64_t t = 0;
    int64_t remainder = majorDelta;
    if (kFirst > 0) {
        int64_t first = 2 * kFirst * minorDelta + majorDelta;
        t = first / twoMajor;
        remainder = first % twoMajor;
    }
    int64_t major = majorStart + majorStep * kFirst;
    int64_t minor = minorStart + minorStep * t;
    LineWalk walk{};
    walk.x = static_cast<int>(xMajor ? major : minor);
    walk.y = static_cast<int>(xMajor ? minor : major);
    SetWalkSteps(walk, xMajor, majorStep, minorStep);
    walk.kFirst = kFirst;
    walk.kLast = kLast;
    walk.remainder = remainder;
    walk.twoMinor = 2 * minorDelta;
    walk.twoMajor = twoMajor;
    RunWalk(walk, pattern, colour, xorMode, thick, true);
}

// The walk of all of the line from (x1, y1) to (x2, y2), screen points
// whose line lies inside the clip rectangle: from step 0, with no division.
static LineWalk InsideWalk(int x1, int y1, int x2, int y2) {
    int dx = x2 - x1;
    int dy = y2 - y1;
    bool xMajor = std::abs(dx) >= std::abs(dy);
    int majorDelta = std::abs(xMajor ? dx : dy);
    int minorDelta = std::abs(xMajor ? dy : dx);
    LineWalk walk{};
    walk.x = x1;
    walk.y = y1;
    SetWalkSteps(walk, xMajor, (xMajor ? dx : dy) < 0 ? -1 : 1, (xMajor ? dy : dx) < 0 ? -1 : 1);
    walk.kFirst = 0;
    walk.kLast = majorDelta;
    walk.remainder = majorDelta;
    walk.twoMinor = 2 * minorDelta;
    walk.twoMajor = majorDelta == 0 ? 1 : 2 * majorDelta;
    return walk;
}

// The line as DrawClippedLine draws it; a line whose ends (and their side
// pixels) lie inside the clip rectangle lies inside it all along, so all of
// it is walked from step 0 with no division and no clip test.
static void DrawScreenLine(int x1, int y1, int x2, int y2, int colour, uint16_t pattern, int width,
                           bool xorMode) {
    bool thick = width == ThickWidth;
    int margin = thick ? 1 : 0;
    if (GeneralPathsOnly || !InsideClip(x1, y1, margin) || !InsideClip(x2, y2, margin)) {
        DrawClippedLine(x1, y1, x2, y2, colour, pattern, thick, xorMode);
        return;
    }
    RunWalk(InsideWalk(x1, y1, x2, y2), pattern, colour, xorMode, thick, false);
}

// Moves the ends of the screen line (ax, ay)-(bx, by) along it into the box
// of +-FarCoordinate; false when the line misses the box.
static bool BringLineNear(double& ax, double& ay, double& bx, double& by) {
    double far = double(FarCoordinate);
    double t0 = 0;
    double t1 = 1;
    double dx = bx - ax;
    double dy = by - ay;
    // Each edge as p * t <= q (Liang-Barsky).
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax + far, far - ax, ay + far, far - ay};
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) {
        return false;
    }
    double sx = ax;
    double sy = ay;
    ax = sx + t0 * dx;
    ay = sy + t0 * dy;
    bx = sx + t1 * dx;
    by = sy + t1 * dy;
    return true;
}

// A line in screen coordinates with an end beyond +-FarCoordinate, in the
// current colour, style and mode: its ends brought in along it first. Apart
// from the near lines so that their calls stay short.
[[gnu::noinline]] static void DrawFarLine(int64_t sx1, int64_t sy1, int64_t sx2, int64_t sy2) {
    double ax = double(sx1);
    double ay = double(sy1);
    double bx = double(sx2);
    double by = double(sy2);
    if (!BringLineNear(ax, ay, bx, by)) {
        return;
    }
    DrawScreenLine(KeepNear(std::llround(ax)), KeepNear(std::llround(ay)),
                   KeepNear(std::llround(bx)), KeepNear(std::llround(by)), DrawColour, LinePattern,
                   LineWidth, WriteMode == XorWrite);
}

// A line in viewport coordinates with the current colour, style and mode.
static void DrawStyledLine(int x1, int y1, int x2, int y2) {
    int64_t sx1 = int64_t(Viewport.x1) + x1;
    int64_t sy1 = int64_t(Viewport.y1) + y1;
    int64_t sx2 = int64_t(Viewport.x1) + x2;
    int64_t sy2 = int64_t(Viewport.y1) + y2;
    if (std::max({std::llabs(sx1), std::llabs(sy1), std::llabs(sx2), std::llabs(sy2)}) >
        FarCoordinate) {
        DrawFarLine(sx1, sy1, sx2, sy2);
        return;
    }
    DrawScreenLine(int(sx1), int(sy1), int(sx2), int(sy2), DrawColour, LinePattern, LineWidth,
                   WriteMode == XorWrite);
}

void GraphLine(int x1, int y1, int x2, int y2) {
    BeginDrawing();
    DrawStyledLine(x1, y1, x2, y2);
    EndDrawing();
}

// A 16-bit pattern turned left by `count` (0-15) bits.
static uint16_t TurnPattern(uint16_t pattern, int count) {
    return static_cast<uint16_t>((pattern << count) | (pattern >> ((16 - count) & 15)));
}

// The pattern with its bits in the opposite order.
static uint16_t MirrorPattern(uint16_t pattern) {
    uint16_t mirrored = 0;
    for (int bit = 0; bit < 16; bit++) {
        mirrored = static_cast<uint16_t>(mirrored | (((pattern >> bit) & 1) << (15 - bit)));
    }
    return mirrored;
}

// A thin line along row y of the screen from x1 to x2 (either way), inside
// the clip rectangle, in copy mode: as the walk draws it, but one write a
// plane for each byte it covers rather than one a pixel. Pixel k from x1 takes
// pattern bit 15 - k mod 16, so the pattern turned to a byte's first pixel
// gives the byte's mask in its high half (mirrored for a line drawn leftward).
static void DrawInsideRow(int x1, int x2, int y, uint16_t pattern, uint16_t mirrored,
                          const uint8_t fill[4]) {
    int left = std::min(x1, x2);
    int right = std::max(x1, x2);
    int first = left >> 3;
    int last = right >> 3;
    int at = y * GraphPlaneBytes;
    // The pattern turned to the screen pixel `start`, its bit in bit 15.
    auto patternAt = [&](int start) {
        return x2 >= x1 ? TurnPattern(pattern, (start - x1) & 15)
                        : TurnPattern(mirrored, (15 - ((x1 - start) & 15)) & 15);
    };
    if (last - first <= 1 && first + 1 < GraphPlaneBytes) {
        // Within two bytes (short of the row's last): the pattern turned to
        // the first byte's first pixel covers both, so one 16-bit write a plane.
        int start = first * 8;
        unsigned span = (0xFFFFu >> (left & 7)) & (0xFFFFu << (15 - (right - start)));
        TwoPlaneBytes(span & patternAt(start), fill).Write(at + first);
        return;
    }
    for (int column = first; column <= last; column++) {
        uint8_t mask = 0xFF;
        if (column == first) {
            mask = static_cast<uint8_t>(mask & (0xFF >> (left & 7)));
        }
        if (column == last) {
            mask = static_cast<uint8_t>(mask & (0xFF << (7 - (right & 7))));
        }
        mask = static_cast<uint8_t>(mask & (patternAt(column * 8) >> 8));
        for (int plane = 0; plane < 4; plane++) {
            uint8_t& screen = GraphPlanes[plane][at + column];
            screen = static_cast<uint8_t>((screen & ~mask) | (fill[plane] & mask));
        }
    }
}

// The batch's thin lines in the XOR or copy mode: each its own drawing, as
// GraphLine draws it; one whose ends lie inside the clip rectangle is walked
// here at once, any other by the general path.
template <bool XorMode> static void DrawThinLines(const GraphSegment* lines, int count) {
    const int64_t left = Viewport.x1;
    const int64_t top = Viewport.y1;
    const uint16_t pattern = LinePattern;
    const uint16_t mirrored = MirrorPattern(pattern);
    const int colour = DrawColour;
    uint8_t fill[4];
    std::memcpy(fill, PlaneFills[colour], 4);
    // Held here: the plane writes could alias the globals.
    const int64_t clipX1 = ClipX1;
    const int64_t clipY1 = ClipY1;
    const int64_t clipX2 = ClipX2;
    const int64_t clipY2 = ClipY2;
    for (int i = 0; i < count; i++) {
        const GraphSegment* line = &lines[i];
        if constexpr (XorMode) {
            NextDrawing();
        }
        int64_t sx1 = left + line->x1;
        int64_t sy1 = top + line->y1;
        int64_t sx2 = left + line->x2;
        int64_t sy2 = top + line->y2;
        if (sx1 < clipX1 || sx1 > clipX2 || sy1 < clipY1 || sy1 > clipY2 || sx2 < clipX1 ||
            sx2 > clipX2 || sy2 < clipY1 || sy2 > clipY2) {
            DrawStyledLine(line->x1, line->y1, line->x2, line->y2);
            continue;
        }
        if (!XorMode && sy1 == sy2) {
            DrawInsideRow(int(sx1), int(sx2), int(sy1), pattern, mirrored, fill);
            continue;
        }
        WalkLine<XorMode, false, false>(InsideWalk(int(sx1), int(sy1), int(sx2), int(sy2)), pattern,
                                        colour);
    }
}

void GraphLines(const GraphSegment* lines, int count) {
    BeginDrawing();
    if (GeneralPathsOnly || LineWidth == ThickWidth) {
        for (int i = 0; i < count; i++) {
            if (i > 0) {
                NextDrawing();
            }
            DrawStyledLine(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
        }
    } else if (WriteMode == XorWrite) {
        DrawThinLines<true>(lines, count);
    } else {
        DrawThinLines<false>(lines, count);
    }
    EndDrawing();
}

// The four sides of a rectangle, one pixel wide, in the current style.
static void DrawThinRectangle(int x1, int y1, int x2, int y2) {
    int savedWidth = LineWidth;
    LineWidth = NormalWidth;
    DrawStyledLine(x1, y1, x2, y1);
    DrawStyledLine(x2, y1, x2, y2);
    DrawStyledLine(x2, y2, x1, y2);
    DrawStyledLine(x1, y2, x1, y1);
    LineWidth = savedWidth;
}

void GraphRectangle(int x1, int y1, int x2, int y2) {
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    // Far sides stay far; the nested outlines below must not overflow.
    x1 = KeepNear(x1);
    y1 = KeepNear(y1);
    x2 = KeepNear(x2);
    y2 = KeepNear(y2);
    BeginDrawing();
    DrawThinRectangle(x1, y1, x2, y2);
    // A thick outline is three nested ones, so its corners stay square.
    if (LineWidth == ThickWidth) {
        DrawThinRectangle(x1 - 1, y1 - 1, x2 + 1, y2 + 1);
        if (x2 - x1 >= 2 && y2 - y1 >= 2) {
            DrawThinRectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
        }
    }
    EndDrawing();
}

// Fills the viewport rectangle (corners in any order) with `colour`, cut at
// the clip rectangle.
static void FillClippedRect(int x1, int y1, int x2, int y2, int colour) {
    // In 64 bits: the clip edges bound the result, so no far coordinate
    // needs bringing near first.
    int64_t left = std::max(int64_t(Viewport.x1) + std::min(x1, x2), int64_t(ClipX1));
    int64_t right = std::min(int64_t(Viewport.x1) + std::max(x1, x2), int64_t(ClipX2));
    int64_t top = std::max(int64_t(Viewport.y1) + std::min(y1, y2), int64_t(ClipY1));
    int64_t bottom = std::min(int64_t(Viewport.y1) + std::max(y1, y2), int64_t(ClipY2));
    if (left <= right && top <= bottom) {
        FillGraphRect(int(left), int(top), int(right), int(bottom), colour);
    }
}

void GraphBar(int x1, int y1, int x2, int y2) {
    BeginDrawing();
    FillClippedRect(x1, y1, x2, y2, FillColour);
    EndDrawing();
}

// The batch's bars in the fill colour as FillClippedRect fills them; one
// wholly inside the clip rectangle, as the map's vertex boxes are, goes
// straight to the screen fill, one within two bytes of a row to the one
// that writes a 16-bit word a plane and row.
static void FillBarsInClip(const GraphSegment* bars, int count) {
    const int colour = FillColour;
    const int64_t left = Viewport.x1;
    const int64_t top = Viewport.y1;
    // Held here: the plane writes could alias the globals.
    const int64_t clipX1 = ClipX1;
    const int64_t clipY1 = ClipY1;
    const int64_t clipX2 = ClipX2;
    const int64_t clipY2 = ClipY2;
    for (int i = 0; i < count; i++) {
        const GraphSegment& bar = bars[i];
        int64_t x1 = left + std::min(bar.x1, bar.x2);
        int64_t x2 = left + std::max(bar.x1, bar.x2);
        int64_t y1 = top + std::min(bar.y1, bar.y2);
        int64_t y2 = top + std::max(bar.y1, bar.y2);
        if (x1 < clipX1 || x2 > clipX2 || y1 < clipY1 || y2 > clipY2) {
            FillClippedRect(bar.x1, bar.y1, bar.x2, bar.y2, colour);
        } else if ((x2 >> 3) - (x1 >> 3) <= 1 && (x1 >> 3) + 1 < GraphPlaneBytes) {
            FillNarrowRect(int(x1), int(y1), int(x2), int(y2), colour);
        } else {
            FillGraphRect(int(x1), int(y1), int(x2), int(y2), colour);
        }
    }
}

void GraphBars(const GraphSegment* bars, int count) {
    BeginDrawing();
    if (GeneralPathsOnly) {
        for (int i = 0; i < count; i++) {
            FillClippedRect(bars[i].x1, bars[i].y1, bars[i].x2, bars[i].y2, FillColour);
        }
    } else {
        FillBarsInClip(bars, count);
    }
    EndDrawing();
}

void GraphPolygon(const GraphPoint* points, int count) {
    BeginDrawing();
    for (int i = 0; i + 1 < count; i++) {
        DrawStyledLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    }
    if (count == 1) {
        DrawStyledLine(points[0].x, points[0].y, points[0].x, points[0].y);
    }
    EndDrawing();
}

void GraphFillPolygon(const GraphPoint* points, int count) {
    if (count < 1) {
        return;
    }
    BeginDrawing();
    int top = points[0].y;
    int bottom = points[0].y;
    for (int i = 1; i < count; i++) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    top = std::max(top, ClipY1 - Viewport.y1);
    bottom = std::min(bottom, ClipY2 - Viewport.y1);
    // Each row is sampled at its centre; spans between pairs of crossings
    // (even-odd rule) are filled from the nearest pixel of each crossing.
    std::vector<double> crossings;
    for (int y = top; y <= bottom; y++) {
        crossings.clear();
        double sampleY = y + 0.5;
        for (int i = 0; i < count; i++) {
            const GraphPoint& a = points[i];
            const GraphPoint& b = points[(i + 1) % count];
            if ((a.y <= sampleY) == (b.y <= sampleY)) {
                continue;
            }
            double t = (sampleY - a.y) / (static_cast<double>(b.y) - a.y);
            double crossing = a.x + t * (static_cast<double>(b.x) - a.x);
            crossings.push_back(
                std::min(std::max(crossing, -double(FarCoordinate)), double(FarCoordinate)));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            int left = static_cast<int>(std::lround(crossings[i]));
            int right = static_cast<int>(std::lround(crossings[i + 1])) - 1;
            if (left <= right) {
                FillClippedRect(left, y, right, y, FillColour);
            }
        }
    }
    for (int i = 0; i < count; i++) {
        const GraphPoint& a = points[i];
        const GraphPoint& b = points[(i + 1) % count];
        DrawStyledLine(a.x, a.y, b.x, b.y);
    }
    EndDrawing();
}

// The eight symmetric points of one step of a circle about screen (cx, cy).
static void PlotCirclePoints(int cx, int cy, int x, int y, int colour) {
    Plot(cx + x, cy + y, colour, false);
    Plot(cx - x, cy + y, colour, false);
    Plot(cx + x, cy - y, colour, false);
    Plot(cx - x, cy - y, colour, false);
    Plot(cx + y, cy + x, colour, false);
    Plot(cx - y, cy + x, colour, false);
    Plot(cx + y, cy - x, colour, false);
    Plot(cx - y, cy - x, colour, false);
}

// True when no pixel of the circle can lie in the clip rectangle: its
// pixels are within one of the radius from the centre.
static bool CircleMissesClip(int cx, int cy, int radius) {
    int64_t nearX = std::min(std::max(cx, ClipX1), ClipX2) - int64_t(cx);
    int64_t nearY = std::min(std::max(cy, ClipY1), ClipY2) - int64_t(cy);
    int64_t farX = std::max(std::llabs(int64_t(ClipX1) - cx), std::llabs(int64_t(ClipX2) - cx));
    int64_t farY = std::max(std::llabs(int64_t(ClipY1) - cy), std::llabs(int64_t(ClipY2) - cy));
    int64_t outer = int64_t(radius) + 1;
    int64_t inner = int64_t(radius) - 1;
    return nearX * nearX + nearY * nearY > outer * outer ||
           (inner > 0 && farX * farX + farY * farY < inner * inner);
}

static void DrawScreenCircle(int cx, int cy, int radius, int colour) {
    if (CircleMissesClip(cx, cy, radius)) {
        return;
    }
    if (radius == 0) {
        Plot(cx, cy, colour, false);
        return;
    }
    int x = radius;
    int y = 0;
    int error = 1 - radius;
    while (y <= x) {
        PlotCirclePoints(cx, cy, x, y, colour);
        y++;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            x--;
            error += 2 * (y - x) + 1;
        }
    }
}

void GraphCircle(int x, int y, int radius) {
    radius = KeepNear(std::llabs(int64_t(radius)));
    BeginDrawing();
    int cx = ScreenX(x);
    int cy = ScreenY(y);
    DrawScreenCircle(cx, cy, radius, DrawColour);
    if (LineWidth == ThickWidth) {
        if (radius > 0) {
            DrawScreenCircle(cx, cy, radius - 1, DrawColour);
        }
        DrawScreenCircle(cx, cy, radius + 1, DrawColour);
    }
    EndDrawing();
}

void GraphPutPixel(int x, int y, int colour) {
    BeginDrawing();
    Plot(ScreenX(x), ScreenY(y), colour & 15, WriteMode == XorWrite);
    EndDrawing();
}

int GraphGetPixel(int x, int y) {
    int sx = ScreenX(x);
    int sy = ScreenY(y);
    if (sx < 0 || sx >= GraphWidth || sy < 0 || sy >= GraphHeight) {
        return 0;
    }
    return GraphPixel(sx, sy);
}

void SetGraphTextStyle(int font, int size) {
    TextFont = font == SmallFont ? SmallFont : DefaultFont;
    TextSize = std::clamp(size, 1, 10);
}

// A design length of the stroked font at the current size, rounded.
static int ScaleStroke(int units) {
    int scaled = units * TextSize * 2;
    int divisor = StrokedFontDesignSize * 2;
    return scaled >= 0 ? (scaled + StrokedFontDesignSize) / divisor
                       : -((-scaled + StrokedFontDesignSize) / divisor);
}

static void DrawBitmapText(int sx, int sy, const std::string& text) {
    for (size_t i = 0; i < text.size(); i++) {
        const uint8_t* glyph = Font8x8Glyph(static_cast<uint8_t>(text[i]));
        int left = sx + static_cast<int>(i) * 8 * TextSize;
        for (int row = 0; row < 8; row++) {
            for (int column = 0; column < 8; column++) {
                if (((glyph[row] >> (7 - column)) & 1) == 0) {
                    continue;
                }
                for (int dy = 0; dy < TextSize; dy++) {
                    for (int dx = 0; dx < TextSize; dx++) {
                        Plot(left + column * TextSize + dx, sy + row * TextSize + dy, DrawColour,
                             false);
                    }
                }
            }
        }
    }
}

static void DrawStrokedText(int sx, int sy, const std::string& text) {
    int advance = 0;
    for (char c : text) {
        const StrokedGlyph& glyph = FindStrokedGlyph(static_cast<uint8_t>(c));
        for (const std::vector<StrokePoint>& line : glyph.lines) {
            // A single point is a dot: a line from the point to itself.
            size_t last = line.size() > 1 ? line.size() - 1 : line.size();
            for (size_t i = 0; i < last; i++) {
                const StrokePoint& a = line[i];
                const StrokePoint& b = line.size() > 1 ? line[i + 1] : line[i];
                DrawScreenLine(sx + ScaleStroke(advance + a.x), sy + ScaleStroke(a.y),
                               sx + ScaleStroke(advance + b.x), sy + ScaleStroke(b.y), DrawColour,
                               0xFFFF, NormalWidth, false);
            }
        }
        advance += glyph.advance;
    }
}

void GraphText(int x, int y, const std::string& text) {
    BeginDrawing();
    if (TextFont == SmallFont) {
        DrawStrokedText(ScreenX(x), ScreenY(y), text);
    } else {
        DrawBitmapText(ScreenX(x), ScreenY(y), text);
    }
    EndDrawing();
}

int GraphTextWidth(const std::string& text) {
    if (TextFont == DefaultFont) {
        return static_cast<int>(text.size()) * 8 * TextSize;
    }
    int advance = 0;
    for (char c : text) {
        advance += FindStrokedGlyph(static_cast<uint8_t>(c)).advance;
    }
    return ScaleStroke(advance);
}

int GraphTextHeight(const std::string& text) {
    (void)text;
    if (TextFont == DefaultFont) {
        return 8 * TextSize;
    }
    return ScaleStroke(StrokedFontCellHeight);
}

uint32_t GraphImageSize(int x1, int y1, int x2, int y2) {
    return PlanarImageSize(std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

// Byte `column` (0-79) of row `y` of a plane; 0 off the screen.
static uint8_t ScreenByte(int plane, int y, int column) {
    if (y < 0 || y >= GraphHeight || column < 0 || column >= GraphPlaneBytes) {
        return 0;
    }
    return GraphPlanes[plane][y * GraphPlaneBytes + column];
}

static void PutWord(uint8_t* at, int value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void GraphGetImage(int x1, int y1, int x2, int y2, uint8_t* buffer) {
    int left = Viewport.x1 + std::min(x1, x2);
    int top = Viewport.y1 + std::min(y1, y2);
    int width = std::abs(x2 - x1) + 1;
    int height = std::abs(y2 - y1) + 1;
    int rowBytes = PlanarRowBytes(width);
    PutWord(buffer, width - 1);
    PutWord(buffer + 2, height - 1);
    int firstColumn = static_cast<int>(FloorDiv(left, 8));
    int shift = left - firstColumn * 8;
    int lastBits = width - (rowBytes - 1) * 8;
    uint8_t lastMask = static_cast<uint8_t>(0xFF << (8 - lastBits));
    uint8_t* out = buffer + 4;
    // Columns read for a row: the image's bytes, and one more when shifted.
    bool columnsOnScreen =
        firstColumn >= 0 && firstColumn + rowBytes + (shift != 0 ? 1 : 0) <= GraphPlaneBytes;
    for (int y = top; y < top + height; y++) {
        if (columnsOnScreen && y >= 0 && y < GraphHeight) {
            for (int plane = 3; plane >= 0; plane--) {
                const uint8_t* in = GraphPlanes[plane] + y * GraphPlaneBytes + firstColumn;
                if (shift == 0) {
                    std::memcpy(out, in, size_t(rowBytes));
                } else {
                    for (int j = 0; j < rowBytes; j++) {
                        out[j] =
                            static_cast<uint8_t>((in[j] << shift) | (in[j + 1] >> (8 - shift)));
                    }
                }
                out[rowBytes - 1] &= lastMask;
                out += rowBytes;
            }
            continue;
        }
        for (int plane = 3; plane >= 0; plane--) {
            for (int j = 0; j < rowBytes; j++) {
                int column = firstColumn + j;
                int bits = ScreenByte(plane, y, column) << shift;
                if (shift != 0) {
                    bits |= ScreenByte(plane, y, column + 1) >> (8 - shift);
                }
                uint8_t value = static_cast<uint8_t>(bits & 0xFF);
                if (j == rowBytes - 1) {
                    value &= lastMask;
                }
                *out++ = value;
            }
        }
    }
    // The two spare bytes at the end of the layout.
    out[0] = 0;
    out[1] = 0;
}

// Combines `value` into the screen byte under `mask` by the put mode.
template <int PutMode> static void PutScreenByte(uint8_t& screen, uint8_t value, uint8_t mask) {
    uint8_t result = value;
    if constexpr (PutMode == XorPut) {
        result = screen ^ value;
    } else if constexpr (PutMode == OrPut) {
        result = screen | value;
    } else if constexpr (PutMode == AndPut) {
        result = screen & value;
    } else if constexpr (PutMode == NotPut) {
        result = static_cast<uint8_t>(~value);
    }
    screen = static_cast<uint8_t>((screen & ~mask) | (result & mask));
}

// The rows of `image` (rowBytes a plane row) with its left edge at screen
// column byte firstColumn plus shift pixels, screen columns firstColumn +
// jFirst ... firstColumn + jLast; columnMasks[j] holds the bits of screen
// column firstColumn + j that lie inside the clip rectangle. A screen byte
// takes the low bits of image byte j - 1 and the high bits of byte j, and
// both parts go out in one write.
template <int PutMode>
static void PutImageRows(const uint8_t* image, int rowBytes, int height, int top, int firstColumn,
                         int shift, const std::vector<uint8_t>& columnMasks, int jFirst,
                         int jLast) {
    const uint8_t* rows = image + 4;
    const uint8_t* masks = columnMasks.data();
    for (int row = 0; row < height; row++) {
        int sy = top + row;
        if (sy < ClipY1 || sy > ClipY2) {
            continue;
        }
        const uint8_t* planeRow = rows + static_cast<size_t>(row) * rowBytes * 4;
        for (int plane = 3; plane >= 0; plane--, planeRow += rowBytes) {
            uint8_t* screenRow = GraphPlanes[plane] + sy * GraphPlaneBytes + firstColumn;
            auto value = [planeRow, rowBytes, shift](int j) {
                int high = j < rowBytes ? planeRow[j] >> shift : 0;
                int low = j > 0 ? planeRow[j - 1] << (8 - shift) : 0;
                return static_cast<uint8_t>(high | low);
            };
            // The middle columns read both image bytes; the two ends go
            // through the checks.
            int middleFirst = std::max(jFirst, 1);
            int middleLast = std::min(jLast, rowBytes - 1);
            for (int j = jFirst; j < middleFirst && j <= jLast; j++) {
                PutScreenByte<PutMode>(screenRow[j], value(j), masks[j]);
            }
            for (int j = middleFirst; j <= middleLast; j++) {
                uint8_t both =
                    static_cast<uint8_t>((planeRow[j] >> shift) | (planeRow[j - 1] << (8 - shift)));
                PutScreenByte<PutMode>(screenRow[j], both, masks[j]);
            }
            for (int j = std::max(middleLast + 1, middleFirst); j <= jLast; j++) {
                PutScreenByte<PutMode>(screenRow[j], value(j), masks[j]);
            }
        }
    }
}

void GraphPutImage(int x, int y, const uint8_t* image, int putMode) {
    int width = (image[0] | (image[1] << 8)) + 1;
    int height = (image[2] | (image[3] << 8)) + 1;
    int rowBytes = PlanarRowBytes(width);
    BeginDrawing();
    int left = ScreenX(x);
    int top = ScreenY(y);
    // Per image byte: the bits of its pixels that lie inside the clip columns.
    std::vector<uint8_t> masks(rowBytes, 0);
    for (int i = 0; i < width; i++) {
        int sx = left + i;
        if (sx >= ClipX1 && sx <= ClipX2) {
            masks[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
        }
    }
    int firstColumn = static_cast<int>(FloorDiv(left, 8));
    int shift = left - firstColumn * 8;
    // Per screen column from firstColumn on: the clip bits of the two image
    // bytes it takes. Columns off the screen get none, so the clipped
    // columns form one run, jFirst ... jLast.
    std::vector<uint8_t> columnMasks(size_t(rowBytes) + 1, 0);
    int jFirst = rowBytes + 1;
    int jLast = -1;
    for (int j = 0; j <= rowBytes; j++) {
        int high = j < rowBytes ? masks[j] >> shift : 0;
        int low = j > 0 ? masks[j - 1] << (8 - shift) : 0;
        columnMasks[j] = static_cast<uint8_t>(high | low);
        if (columnMasks[j] != 0) {
            jFirst = std::min(jFirst, j);
            jLast = j;
        }
    }
    using RowPutter =
        void (*)(const uint8_t*, int, int, int, int, int, const std::vector<uint8_t>&, int, int);
    // By put mode, CopyPut ... NotPut.
    static const RowPutter Putters[] = {PutImageRows<CopyPut>, PutImageRows<XorPut>,
                                        PutImageRows<OrPut>, PutImageRows<AndPut>,
                                        PutImageRows<NotPut>};
    int mode = putMode >= CopyPut && putMode <= NotPut ? putMode : CopyPut;
    if (jLast >= 0) {
        Putters[mode](image, rowBytes, height, top, firstColumn, shift, columnMasks, jFirst, jLast);
    }
    EndDrawing();
}
