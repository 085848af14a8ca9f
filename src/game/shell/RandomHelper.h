#pragma once
#include <cstdint>

namespace qm {

// The game's random draws, from the shared generator (seeded in tests).
class RandomHelper {
public:
    // An integer from a to b inclusive (a not above b): a plus a 32-bit draw modulo (b - a + 1).
    static int32_t randomIntBetweenAnd(int32_t a, int32_t b);
    // low + (high - low) * r, r a uniform fraction in [0, 1) of 31 random bits.
    static float randomFloatBetweenAnd(float low, float high);
};

}  // namespace qm
