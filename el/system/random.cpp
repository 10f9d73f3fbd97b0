// The library's random source: a 32-bit linear congruential generator.
#include "el/system/clock.h"

namespace elSystem {

DWORD RandomSeed = 1;

void SeedRandom(DWORD seed) { RandomSeed = seed; }

int Random() {
    RandomSeed = RandomSeed * 214013u + 2531011u;
    return static_cast<int>((RandomSeed >> 16) & 0x7FFF);
}

}  // namespace elSystem
