/*
 * Fits draws from the shared generator into an integer or float range.
 */
#include "game/shell/RandomHelper.h"

#include "core/Random.h"

namespace qm {

int32_t RandomHelper::randomIntBetweenAnd(int32_t a, int32_t b) {
    if (b < a) return a;
    // 64-bit arithmetic holds even the widest span, INT32_MIN to INT32_MAX, which is 2^32 values.
    const uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
    return int32_t(int64_t(a) + int64_t(Random::shared().next() % span));
}

float RandomHelper::randomFloatBetweenAnd(float low, float high) {
    const double r = double(Random::shared().next() & 0x7fffffffu) / 2147483648.0;
    return float(low + (high - low) * r);
}

}  // namespace qm
