#pragma once
#include <cstdint>
#include <vector>

namespace qm {

// The diamond price of finishing a gear upgrade's wait at once: a piecewise
// linear rise through the breakpoints 60 s, 1 h, 1 day and 1 week (1, 20, 260
// and 1000 diamonds), the last piece extended without a cap.
class ConvertToGems {
public:
    static std::vector<int32_t> timeConversionTimeRanges();
    static std::vector<int32_t> timeConversionSugarRanges();
    // 0 for no time left; 1 for up to a minute.
    static int32_t convertToGemsFromTime(double seconds);
};

}  // namespace qm
