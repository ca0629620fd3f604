// The level's things bucketed in square cells, for the commands over a whole
// selection that ask which things lie in each of many boxes: each box looks
// at the things of its cells instead of the whole thing list. Built for one
// command over a level whose things do not move meanwhile.
#ifndef KALDO_LEVEL_THING_BUCKETS_H
#define KALDO_LEVEL_THING_BUCKETS_H

#include <cstdint>
#include <vector>

#include "level/level_store.h"

struct ThingBuckets {
    int originX = 0; // map units; the corner of cell 0
    int originY = 0;
    int cell = 64; // map units; the side of a cell
    int columns = 0;
    int rows = 0;
    std::vector<uint32_t> start; // cell k holds things[start[k]] ... things[start[k + 1] - 1]
    std::vector<Thing*> things;  // by cell, in thing order within each
};

// Buckets every thing of the level (about one a cell).
void BuildThingBuckets(ThingBuckets& buckets);
// Replaces found with the things of the cells over the box (a superset of
// the things inside it), in thing order.
void ThingsNearBox(const ThingBuckets& buckets, int minX, int minY, int maxX, int maxY,
                   std::vector<Thing*>& found);

#endif
