#include "level/line_grid.h"

#include <algorithm>
#include <cmath>

// The grid: cells by row then column; CellStart[k] ... CellStart[k + 1] - 1
// index CellEntries for cell k.
static bool GridBuilt = false;
static uint16_t GridLineCount = 0;
static int GridOriginX = 0;
static int GridOriginY = 0;
static int GridCell = 64;
static int GridColumns = 0;
static int GridRows = 0;
static std::vector<uint32_t> CellStart;
static std::vector<GridLine> CellEntries;     // the cells' lines: numbers and ends
static std::vector<GridSpan> CellSpans;       // by entry: its extent along each axis
static std::vector<uint16_t> CellLowest;      // by cell: its first line's number
static std::vector<GridLine> EntriesByNumber; // by line number
static std::vector<uint16_t> BlockLowest;     // by block: its cells' lowest number
static int BlockColumns = 0;
static std::vector<LineDef*> LinesByNumber; // by line number

void FreeLineGrid() {
    GridBuilt = false;
    GridLineCount = 0;
    GridColumns = 0;
    GridRows = 0;
    CellStart.clear();
    CellStart.shrink_to_fit();
    CellEntries.clear();
    CellEntries.shrink_to_fit();
    CellSpans.clear();
    CellSpans.shrink_to_fit();
    CellLowest.clear();
    CellLowest.shrink_to_fit();
    EntriesByNumber.clear();
    EntriesByNumber.shrink_to_fit();
    BlockLowest.clear();
    BlockLowest.shrink_to_fit();
    BlockColumns = 0;
    LinesByNumber.clear();
    LinesByNumber.shrink_to_fit();
}

bool LineGridReady() {
    return GridBuilt && GridLineCount == LevelData.LineDefCount;
}

LineGridShape LineGridPlacing() {
    return LineGridShape{GridOriginX, GridOriginY, GridCell, GridColumns, GridRows};
}

// The cell of a coordinate along one axis, cut to the grid.
static int GridCellAlong(double value, int origin, int cells) {
    return std::clamp(LineGridPlacing().CellAlong(value, origin), 0, cells - 1);
}

int LineGridColumn(double x) {
    return GridCellAlong(x, GridOriginX, GridColumns);
}

int LineGridRow(double y) {
    return GridCellAlong(y, GridOriginY, GridRows);
}

// The columns and rows of cells a line's box touches.
struct CellSpan {
    uint16_t column1;
    uint16_t column2;
    uint16_t row1;
    uint16_t row2;
};

static CellSpan CellsOfLine(const GridLine& e) {
    return CellSpan{uint16_t(LineGridColumn(std::min(e.x1, e.x2))),
                    uint16_t(LineGridColumn(std::max(e.x1, e.x2))),
                    uint16_t(LineGridRow(std::min(e.y1, e.y2))),
                    uint16_t(LineGridRow(std::max(e.y1, e.y2)))};
}

// Calls visit(cell) for every cell of the span.
template <typename Visit> static void ForCellsOfSpan(const CellSpan& span, Visit visit) {
    for (size_t r = span.row1; r <= span.row2; r++) {
        for (size_t c = span.column1; c <= span.column2; c++) {
            visit(r * size_t(GridColumns) + c);
        }
    }
}

void BuildLineGrid() {
    FreeLineGrid();
    GridBuilt = true;
    GridLineCount = LevelData.LineDefCount;
    size_t count = size_t(LevelData.LineDefCount);
    LinesByNumber.assign(count + 1, nullptr);
    // The records are read once: every later pass goes over the entries by
    // number, which is list order.
    EntriesByNumber.assign(count + 1, GridLine{});
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        size_t number = size_t(uint16_t(line->number));
        LinesByNumber[number] = line;
        GridLine entry{line->startVertex->x, line->startVertex->y, line->endVertex->x,
                       line->endVertex->y, line->number};
        EntriesByNumber[number] = entry;
        if (first) {
            minX = maxX = entry.x1;
            minY = maxY = entry.y1;
            first = false;
        }
        minX = std::min<int>({minX, entry.x1, entry.x2});
        maxX = std::max<int>({maxX, entry.x1, entry.x2});
        minY = std::min<int>({minY, entry.y1, entry.y2});
        maxY = std::max<int>({maxY, entry.y1, entry.y2});
    }
    // About three lines a cell (the rays' walks came out fastest so on the
    // largest levels), but cells no smaller than 64 units and no more than
    // 1024 to a side.
    double width = double(maxX - minX) + 1;
    double height = double(maxY - minY) + 1;
    double lines = std::max<double>(1, LevelData.LineDefCount);
    int side = int(std::ceil(std::sqrt(3 * width * height / lines)));
    side = std::max(side, 64);
    side = std::max(side, int(std::ceil(std::max(width, height) / 1024)));
    GridCell = side;
    GridOriginX = minX;
    GridOriginY = minY;
    GridColumns = int(width / side) + 1;
    GridRows = int(height / side) + 1;
    size_t cells = size_t(GridColumns) * size_t(GridRows);
    CellStart.assign(cells + 1, 0);
    // By line number, the cells each line is listed in, worked out once for
    // both passes.
    std::vector<CellSpan> spanOfLine(count + 1);
    for (size_t number = 1; number <= count; number++) {
        spanOfLine[number] = CellsOfLine(EntriesByNumber[number]);
        ForCellsOfSpan(spanOfLine[number], [](size_t cell) { CellStart[cell + 1]++; });
    }
    for (size_t k = 0; k < cells; k++) {
        CellStart[k + 1] += CellStart[k];
    }
    CellEntries.resize(CellStart[cells]);
    std::vector<uint32_t> fill(CellStart.begin(), CellStart.end() - 1);
    CellSpans.resize(CellEntries.size());
    for (size_t number = 1; number <= count; number++) {
        const GridLine& entry = EntriesByNumber[number];
        int16_t lowX = std::min(entry.x1, entry.x2);
        int16_t lowY = std::min(entry.y1, entry.y2);
        const GridSpan extent{{lowX, lowY},
                              {uint16_t(std::max(entry.x1, entry.x2) - lowX),
                               uint16_t(std::max(entry.y1, entry.y2) - lowY)}};
        ForCellsOfSpan(spanOfLine[number], [&](size_t cell) {
            CellSpans[fill[cell]] = extent;
            CellEntries[fill[cell]++] = entry;
        });
    }
    CellLowest.assign(cells, NoGridLine);
    for (size_t k = 0; k < cells; k++) {
        if (CellStart[k] < CellStart[k + 1]) {
            CellLowest[k] = uint16_t(CellEntries[CellStart[k]].number);
        }
    }
    BlockColumns = (GridColumns + LineGridBlock - 1) >> LineGridBlockShift;
    int blockRows = (GridRows + LineGridBlock - 1) >> LineGridBlockShift;
    BlockLowest.assign(size_t(BlockColumns) * size_t(blockRows), NoGridLine);
    for (int r = 0; r < GridRows; r++) {
        for (int c = 0; c < GridColumns; c++) {
            uint16_t& block = BlockLowest[size_t(r >> LineGridBlockShift) * size_t(BlockColumns) +
                                          size_t(c >> LineGridBlockShift)];
            block = std::min(block, CellLowest[size_t(r) * size_t(GridColumns) + size_t(c)]);
        }
    }
}

LineGridCells LineGridCellTable() {
    return LineGridCells{CellStart.data(),  CellEntries.data(),     CellSpans.data(),
                         CellLowest.data(), EntriesByNumber.data(), BlockLowest.data(),
                         BlockColumns};
}

LineDef* GridLineOfNumber(int number) {
    return LinesByNumber[size_t(uint16_t(number))];
}
