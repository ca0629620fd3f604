// A small seeded generator for tests that build jumbles of lines: the same
// seed gives the same numbers on every machine.
#ifndef KALDO_TESTS_DRIVERS_SEEDED_NUMBERS_H
#define KALDO_TESTS_DRIVERS_SEEDED_NUMBERS_H

#include <cstdint>

class SeededNumbers {
  public:
    explicit SeededNumbers(uint32_t seed) : seed_(seed) {}

    // The next number from 0 to range - 1.
    int operator()(int range) {
        seed_ = seed_ * 1103515245u + 12345u;
        return int((seed_ >> 8) % uint32_t(range));
    }

  private:
    uint32_t seed_;
};

#endif
