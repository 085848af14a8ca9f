/*
 * Checks how a wait in seconds becomes a price in diamonds, along straight pieces between four
 * breakpoints.
 */
#include "game/shop/ConvertToGems.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(ConvertToGemsTest, TheBreakpointsReadFromTheirTexts) {
    EXPECT_EQ(ConvertToGems::timeConversionTimeRanges(), (std::vector<int32_t>{60, 3600, 86400, 604800}));
    EXPECT_EQ(ConvertToGems::timeConversionSugarRanges(), (std::vector<int32_t>{1, 20, 260, 1000}));
}

TEST(ConvertToGemsTest, WaitsConvertAlongThePieces) {
    struct Case {
        double seconds;
        int32_t diamonds;
    };
    // Fractions are dropped: 900 s gives 1 + 840 * 19 / 3540 = 5.5, so 5. Past the last breakpoint
    // its slope goes on: 864000 s gives 1000 + 259200 * 740 / 518400 = 1370. A positive wait costs
    // at least 1.
    const Case cases[] = {
        {-5, 0},     {0, 0},        {0.5, 1},      {30, 1},       {60, 1},        {61, 1},      {120, 1},
        {300, 2},    {900, 5},      {1800, 10},    {3599, 19},    {3600, 20},     {7200, 30},   {14400, 51},
        {43200, 134}, {86400, 260}, {172800, 383}, {259200, 506}, {432000, 753},  {604800, 1000},
        {864000, 1370}, {1209600, 1863},
    };
    for (const auto& c : cases) EXPECT_EQ(ConvertToGems::convertToGemsFromTime(c.seconds), c.diamonds) << c.seconds;
}

}  // namespace
}  // namespace qm
