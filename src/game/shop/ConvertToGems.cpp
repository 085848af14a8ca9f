#include "game/shop/ConvertToGems.h"

#include "core/Json.h"
#include "core/Log.h"

namespace qm {
namespace {

// The breakpoints are kept as the JSON texts the balancing sheets export.
constexpr const char* kTimeRanges = "[ 60, 3600, 86400, 604800 ]";
constexpr const char* kSugarRanges = "[ 1, 20, 260, 1000 ]";

std::vector<int32_t> parseRanges(const char* text) {
    std::vector<int32_t> ranges;
    const auto value = parseJson(text);
    if (value && value->isArray())
        for (const Value& entry : value->asArray()) ranges.push_back(int32_t(entry.asInt()));
    if (ranges.size() != 4) QM_LOG_ERROR("gear: the wait conversion's breakpoints %s do not read as four numbers", text);
    return ranges;
}

}  // namespace

std::vector<int32_t> ConvertToGems::timeConversionTimeRanges() { return parseRanges(kTimeRanges); }
std::vector<int32_t> ConvertToGems::timeConversionSugarRanges() { return parseRanges(kSugarRanges); }

int32_t ConvertToGems::convertToGemsFromTime(double t) {
    static const std::vector<int32_t> times = timeConversionTimeRanges();
    static const std::vector<int32_t> gems = timeConversionSugarRanges();
    if (t <= 0 || times.size() != 4 || gems.size() != 4) return 0;
    float T[4], G[4];
    for (size_t i = 0; i < 4; ++i) {
        T[i] = float(times[i]);
        G[i] = float(gems[i]);
    }
    if (t <= T[0]) return int32_t(G[0]);
    // The segment holding t, the last one extended past the final breakpoint.
    const size_t k = t <= T[1] ? 0 : t <= T[2] ? 1 : 2;
    const float gemRise = G[k + 1] - G[k];  // breakpoint differences in single precision
    const float timeSpan = T[k + 1] - T[k];
    const double r = double(G[k]) + (t - double(T[k])) * double(gemRise) / double(timeSpan);
    return int32_t(float(r));
}

}  // namespace qm
