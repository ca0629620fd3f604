// A grid of square cells over the level's lines, for searches that would
// otherwise test every line of the level for every question: each line is
// listed in every cell its box touches. It is built for a run of searches
// over a level that does not change meanwhile (the level checker's closed-
// sector step) and freed after; while it is built, NearestLineAlongRay and
// SectorFacingSide look up their lines here. A grid whose line count no
// longer matches the level is never used.
#ifndef KALDO_LEVEL_LINE_GRID_H
#define KALDO_LEVEL_LINE_GRID_H

#include <algorithm>
#include <cstdint>

#include "level/level_store.h"

// Indexes every line of the level (a grid built before is replaced).
void BuildLineGrid();
// Frees the grid; the searches walk the whole line list again.
void FreeLineGrid();
// True when a grid is built and the level still has the line count it was built on.
bool LineGridReady();

// Where the grid lies: the map point its first cell starts at, the side of
// a cell in map units, and its columns and rows; only while LineGridReady.
struct LineGridShape {
    int originX;
    int originY;
    int cell;
    int columns;
    int rows;

    // The column (or row) of cells a coordinate lies in along one axis,
    // from that axis's origin, not cut to the grid: the one formula the
    // grid files its lines by, so a point on a line falls in a cell that
    // lists the line.
    int CellAlong(double value, int origin) const {
        double at = std::clamp((value - origin) * (1.0 / cell), -2.0, 65536.0);
        int cut = int(at);
        return cut - int(cut > at); // the floor, without the library call
    }
};
LineGridShape LineGridPlacing();
// The column and row of a map coordinate, clamped to the grid; only while LineGridReady.
int LineGridColumn(double x);
int LineGridRow(double y);
// A line as a cell lists it: its number and its two ends, so a search can
// sort a cell's lines out without reaching the records.
struct GridLine {
    int16_t x1; // map units: the start vertex
    int16_t y1;
    int16_t x2; // map units: the end vertex
    int16_t y2;
    int16_t number; // the line's number
};
// A listed line's extent along each axis (0 x, 1 y): from low to low + span,
// so that a coordinate v lies within it just when uint32(v - low) <= span.
struct GridSpan {
    int16_t low[2];
    uint16_t span[2];
};
// The cells (row * columns + column) for walks that visit many: cell k lists
// entries[start[k]] ... entries[start[k + 1] - 1], in list order (spans[i]
// the extent of entries[i]), and
// lowest[k] is the number of its first line (NoGridLine when it has none);
// byNumber[n] is line n's entry. The cells are also taken in square blocks
// of LineGridBlock cells a side (the last ones cut at the grid's edge):
// blockLowest[r * blockColumns + c] is the lowest of lowest over block column
// c, row r, so that a walk can pass over a block in one test. Only while
// LineGridReady.
constexpr uint16_t NoGridLine = 0xFFFF;
constexpr int LineGridBlockShift = 3;
constexpr int LineGridBlock = 1 << LineGridBlockShift;
struct LineGridCells {
    const uint32_t* start;
    const GridLine* entries;
    const GridSpan* spans;
    const uint16_t* lowest;
    const GridLine* byNumber;
    const uint16_t* blockLowest;
    int blockColumns;
};
LineGridCells LineGridCellTable();
// The line of a number; only while LineGridReady.
LineDef* GridLineOfNumber(int number);

#endif
