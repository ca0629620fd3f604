#include "editor/selection_ops.h"

// The truncated half of the sum of two map coordinates; the sum needs 17 bits.
static int16_t HalfSum(int16_t a, int16_t b) {
    return static_cast<int16_t>((static_cast<int32_t>(a) + static_cast<int32_t>(b)) / 2);
}

bool SplitLineAtMidpoint(LineDef* line, LineDef*& newLine) {
    newLine = nullptr;
    Vertex* start = line->startVertex;
    Vertex* end = line->endVertex;
    int16_t mx = HalfSum(start->x, end->x);
    int16_t my = HalfSum(start->y, end->y);
    if ((mx == start->x && my == start->y) || (mx == end->x && my == end->y)) {
        return false;
    }
    Vertex* middle = CreateVertex(mx, my);
    if (middle == nullptr) {
        return false;
    }
    LineDef* half = CopyLineDef(line, middle, end);
    if (half == nullptr) {
        DeleteVertex(middle); // the tail vertex: nothing refers to it yet
        return false;
    }
    line->endVertex = middle;
    newLine = half;
    return true;
}
