// Made-up levels for the scaling benchmarks and the checker's digests, built
// into the emptied store: a grid of square sectors sharing their walls,
// separate square rooms, and square rooms with one square pillar each (a
// hole in the room's sector, so every room has two loops). Sizes are given
// as the lines wanted; the level comes out at about that many, held inside
// the record limits (a grid of n x n squares needs 4n^2 sides, so the grid
// stops at about 16,000 lines). Each room or square holds one thing; the
// first one is a player 1 start. SaveLevelWad writes them as PWADs.
#ifndef KALDO_TESTS_DRIVERS_MADE_UP_LEVELS_H
#define KALDO_TESTS_DRIVERS_MADE_UP_LEVELS_H

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_store.h"
#include "level/map_queries.h"

enum MadeUpKind { MadeUpGrid, MadeUpRooms, MadeUpPillars };

inline const char* MadeUpKindName(MadeUpKind kind) {
    return kind == MadeUpGrid ? "grid" : kind == MadeUpRooms ? "rooms" : "pillars";
}

// The thing type index of a game number, else 1.
inline int16_t MadeUpThingType(int16_t number) {
    int index = FindThingTypeIndex(number);
    return int16_t(index != 0 ? index : 1);
}

inline Sector* MadeUpSector(int k) {
    int16_t floor = int16_t((k % 3) * 8);
    return CreateSector(floor, 128, PadName8("FLOOR4_8"), PadName8("CEIL3_5"), 160, 0, 0);
}

inline SideDef* MadeUpWallSide(Sector* sector) {
    return CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("STARTAN3"), sector);
}

// A square of four one-sided lines with `sector` on their right: clockwise
// (y up) for a room's outline, counter-clockwise for a pillar inside it.
inline void MadeUpSquare(int x, int y, int size, Sector* sector, bool clockwise) {
    Vertex* corners[4] = {CreateVertex(int16_t(x), int16_t(y)),
                          CreateVertex(int16_t(x), int16_t(y + size)),
                          CreateVertex(int16_t(x + size), int16_t(y + size)),
                          CreateVertex(int16_t(x + size), int16_t(y))};
    for (int k = 0; k < 4; k++) {
        Vertex* a = corners[clockwise ? k : (4 - k) % 4];
        Vertex* b = corners[clockwise ? (k + 1) % 4 : (3 - k) % 4];
        CreateLineDef(a, b, 1, 1, 0, MadeUpWallSide(sector), nullptr);
    }
}

// The wall from a to b of the grid, with `right` the square on its right and
// `left` the one on its left (either may be missing, not both): a wall on
// the grid's edge is turned so its square is on the right, and a wall between
// two squares is two-sided.
inline void MadeUpGridWall(Vertex* a, Vertex* b, Sector* right, Sector* left) {
    if (right == nullptr) {
        std::swap(a, b);
        right = left;
        left = nullptr;
    }
    SideDef* rightSide = MadeUpWallSide(right);
    SideDef* leftSide = nullptr;
    uint16_t flags = 1;
    if (left != nullptr) {
        rightSide->middleTexture = PadName8("-");
        leftSide = CreateSideDef(0, 0, PadName8("-"), PadName8("-"), PadName8("-"), left);
        flags = 4;
    }
    CreateLineDef(a, b, flags, 1, 0, rightSide, leftSide);
}

// n x n squares of 128 units: the lines between two squares are two-sided.
inline void BuildMadeUpGrid(int n) {
    const int size = 128;
    int origin = -(n * size) / 2;
    std::vector<Vertex*> corner(size_t((n + 1) * (n + 1)));
    for (int row = 0; row <= n; row++) {
        for (int col = 0; col <= n; col++) {
            corner[size_t(row * (n + 1) + col)] =
                CreateVertex(int16_t(origin + col * size), int16_t(origin + row * size));
        }
    }
    std::vector<Sector*> squares(size_t(n * n));
    for (int k = 0; k < n * n; k++) {
        squares[size_t(k)] = MadeUpSector(k);
    }
    auto at = [&](int row, int col) { return corner[size_t(row * (n + 1) + col)]; };
    auto square = [&](int row, int col) -> Sector* {
        if (row < 0 || row >= n || col < 0 || col >= n) {
            return nullptr;
        }
        return squares[size_t(row * n + col)];
    };
    // Horizontal lines run east: the square below is on the right.
    for (int row = 0; row <= n; row++) {
        for (int col = 0; col < n; col++) {
            MadeUpGridWall(at(row, col), at(row, col + 1), square(row - 1, col), square(row, col));
        }
    }
    // Vertical lines run north: the square to the east is on the right.
    for (int col = 0; col <= n; col++) {
        for (int row = 0; row < n; row++) {
            MadeUpGridWall(at(row, col), at(row + 1, col), square(row, col), square(row, col - 1));
        }
    }
    int16_t start = MadeUpThingType(1);
    int16_t other = MadeUpThingType(2014);
    for (int k = 0; k < n * n; k++) {
        int row = k / n;
        int col = k % n;
        CreateThing(int16_t(origin + col * size + size / 2),
                    int16_t(origin + row * size + size / 2), 90, k == 0 ? start : other, 7);
    }
}

// `rooms` squares of 256 units, 128 apart; with pillars a 64-unit square in
// each room's middle.
inline void BuildMadeUpRooms(int rooms, bool pillars) {
    const int size = 256;
    const int pitch = 384;
    int columns = int(std::ceil(std::sqrt(double(rooms))));
    int origin = -(columns * pitch) / 2;
    int16_t start = MadeUpThingType(1);
    int16_t other = MadeUpThingType(2014);
    for (int k = 0; k < rooms; k++) {
        int x = origin + (k % columns) * pitch;
        int y = origin + (k / columns) * pitch;
        Sector* room = MadeUpSector(k);
        MadeUpSquare(x, y, size, room, true);
        if (pillars) {
            MadeUpSquare(x + 96, y + 96, 64, room, false);
        }
        CreateThing(int16_t(x + 48), int16_t(y + 48), 0, k == 0 ? start : other, 7);
    }
}

// Builds the level into the store (the caller empties it first).
inline void BuildMadeUpLevel(MadeUpKind kind, int lines) {
    if (kind == MadeUpGrid) {
        // 2n(n+1) lines and 4n^2 sides.
        int n = int(std::sqrt(lines / 2.0));
        while (4 * n * n > MaxRecordsPerKind) {
            n--;
        }
        BuildMadeUpGrid(n);
        return;
    }
    BuildMadeUpRooms(kind == MadeUpRooms ? lines / 4 : lines / 8, kind == MadeUpPillars);
}

// The sizes the benchmarks and the digests use.
inline std::vector<int> MadeUpSizes() {
    return {1000, 4000, 16000, 32000};
}

#endif
