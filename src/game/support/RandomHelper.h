#pragma once
#include <cstdint>
#include <vector>

#include "core/Log.h"
#include "core/Value.h"

namespace qm {

// The game's random draws, from the shared generator (seeded in tests).
class RandomHelper {
public:
    // low + (high - low) * u in float, u the draw's low 31 bits over 2^31: in
    // [0, 1], and 1 only where the float rounds the largest draws up.
    static float randomFloatBetweenAnd(float low, float high);
    // An integer from a to b, both included (b not below a; else a): a plus a
    // 32-bit draw modulo (b - a + 1). The whole 32-bit range works too.
    static int32_t randomIntBetweenAnd(int32_t a, int32_t b);
    // 1 to n, uniform, by rejection; 0 (logged) for n below 1, which has none.
    static int32_t getARandomNumber(int32_t n);

    // A random element; a default value (logged) for an empty list.
    template <class T>
    static T randomPick(const std::vector<T>& array) {
        if (array.empty()) {
            QM_LOG_ERROR("random pick from an empty list");
            return T{};
        }
        return array[size_t(randomIntBetweenAnd(0, int32_t(array.size()) - 1))];
    }
    // The indexes of the null markers (free slots), ascending.
    static std::vector<int> availableSlotsIndexes(const Value::Array& array);
    // A random free slot, or -1 when there is none.
    static int randomAvailableSlotIndex(const Value::Array& array);
};

}  // namespace qm
