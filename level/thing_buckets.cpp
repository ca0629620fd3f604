/*
 * Builds a grid over the level's things with a counting sort and answers box queries from it.
 * BuildThingBuckets walks the thing list three times: for the bounds, to count the things of each
 * cell, and to place the pointers. ThingsNearBox joins the runs of the cells a box touches. The
 * grid holds pointers into the level's list, so it must be rebuilt after a thing is added, moved
 * or deleted.
 */
#include "level/thing_buckets.h"

#include <algorithm>
#include <cmath>

// Values outside the grid go to the nearest edge cell, so a box that reaches past the things still
// gets a valid cell range.
static int BucketIndex(int value, int origin, int cell, int count) {
    int index = (value - origin) / cell;
    return index < 0 ? 0 : index >= count ? count - 1 : index;
}

void BuildThingBuckets(ThingBuckets& buckets) {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        minX = first || thing->x < minX ? thing->x : minX;
        minY = first || thing->y < minY ? thing->y : minY;
        maxX = first || thing->x > maxX ? thing->x : maxX;
        maxY = first || thing->y > maxY ? thing->y : maxY;
        first = false;
    }
    // About one thing a cell, and no more than 1024 cells to a side.
    double width = double(maxX - minX) + 1;
    double height = double(maxY - minY) + 1;
    double count = LevelData.ThingCount > 0 ? LevelData.ThingCount : 1;
    // 256 things over 4096 by 4096 units give the root of 65536, a cell of 256.
    int cell = int(std::ceil(std::sqrt(width * height / count)));
    cell = std::max({cell, 64, int(std::ceil(std::max(width, height) / 1024))});
    buckets.originX = minX;
    buckets.originY = minY;
    buckets.cell = cell;
    buckets.columns = int(width / cell) + 1;
    buckets.rows = int(height / cell) + 1;
    size_t cells = size_t(buckets.columns) * size_t(buckets.rows);
    std::vector<uint32_t> cellOf;
    // Counts go one slot up, at k + 1, so that the running sum turns them into starts: counts 2,
    // 0, 3 become 0, 2, 2, 5.
    buckets.start.assign(cells + 1, 0);
    for (const Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        size_t k = size_t(BucketIndex(thing->y, minY, cell, buckets.rows)) * buckets.columns +
                   size_t(BucketIndex(thing->x, minX, cell, buckets.columns));
        cellOf.push_back(uint32_t(k));
        buckets.start[k + 1]++;
    }
    for (size_t k = 0; k < cells; k++) {
        buckets.start[k + 1] += buckets.start[k];
    }
    buckets.things.resize(buckets.start[cells]);
    // A moving write position for each cell; start itself must stay unchanged for the queries.
    std::vector<uint32_t> fill(buckets.start.begin(), buckets.start.end() - 1);
    size_t n = 0;
    for (Thing* thing = LevelData.ThingHead; thing != nullptr; thing = thing->next) {
        buckets.things[fill[cellOf[n++]]++] = thing;
    }
}

void ThingsNearBox(const ThingBuckets& buckets, int minX, int minY, int maxX, int maxY,
                   std::vector<Thing*>& found) {
    found.clear();
    // Buckets never built have no columns or rows, and the cell arithmetic below needs at least
    // one of each.
    if (buckets.things.empty()) {
        return;
    }
    int c1 = BucketIndex(minX, buckets.originX, buckets.cell, buckets.columns);
    int c2 = BucketIndex(maxX, buckets.originX, buckets.cell, buckets.columns);
    int r1 = BucketIndex(minY, buckets.originY, buckets.cell, buckets.rows);
    int r2 = BucketIndex(maxY, buckets.originY, buckets.cell, buckets.rows);
    for (int r = r1; r <= r2; r++) {
        for (int c = c1; c <= c2; c++) {
            size_t k = size_t(r) * buckets.columns + size_t(c);
            found.insert(found.end(), buckets.things.begin() + buckets.start[k],
                         buckets.things.begin() + buckets.start[k + 1]);
        }
    }
    // The cells were joined row by row, so the things are put back in order of number.
    std::sort(found.begin(), found.end(),
              [](const Thing* a, const Thing* b) { return a->number < b->number; });
}
