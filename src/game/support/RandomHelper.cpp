#include "game/support/RandomHelper.h"

#include "core/Random.h"

namespace qm {

float RandomHelper::randomFloatBetweenAnd(float low, float high) {
    const float u = float(Random::shared().next() & 0x7fffffffu) * (1.0f / 2147483648.0f);
    return low + (high - low) * u;
}

int32_t RandomHelper::randomIntBetweenAnd(int32_t a, int32_t b) {
    if (b < a) return a;
    // In 64 bits: a span of all 2^32 values must not wrap to a modulus of zero.
    const uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
    return int32_t(int64_t(a) + int64_t(Random::shared().next() % span));
}

int32_t RandomHelper::getARandomNumber(int32_t n) {
    if (n < 1) {
        QM_LOG_ERROR("random number from 1 to %d asked: there is none", n);
        return 0;
    }
    // Equal slices of the 32-bit range, one per value 0..n; draws landing in
    // slice 0 or past slice n are drawn again.
    const uint64_t slice = (uint64_t(1) << 32) / (uint64_t(n) + 1);
    for (;;) {
        const uint64_t r = Random::shared().next() / slice;
        if (r >= 1 && r <= uint64_t(n)) return int32_t(r);
    }
}

std::vector<int> RandomHelper::availableSlotsIndexes(const Value::Array& array) {
    std::vector<int> free;
    for (size_t i = 0; i < array.size(); ++i)
        if (array[i].isNull()) free.push_back(int(i));
    return free;
}

int RandomHelper::randomAvailableSlotIndex(const Value::Array& array) {
    std::vector<int> free = availableSlotsIndexes(array);
    return free.empty() ? -1 : randomPick(free);
}

}  // namespace qm
