#include "core/Iso8601.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// 2014-03-05 17:07:32 UTC.
constexpr double kInstant = 1394039252;

TEST(Iso8601Test, WritesUtcWithZ) {
    EXPECT_EQ(Iso8601::format(kInstant), "2014-03-05T17:07:32Z");
    EXPECT_EQ(Iso8601::format(kInstant + 0.75), "2014-03-05T17:07:32Z");
    EXPECT_EQ(Iso8601::format(0), "1970-01-01T00:00:00Z");
}

TEST(Iso8601Test, ReadsEveryZoneFormAndFractions) {
    const std::pair<const char*, double> cases[] = {
        {"2014-03-05T17:07:32Z", kInstant},
        {"2014-03-05T14:07:32-0300", kInstant},
        {"2014-03-05T14:07:32-03:00", kInstant},
        {"2014-03-05T14:07:32-03", kInstant},
        {"2014-03-05T18:37:32+01:30", kInstant},
        {"2014-03-05T17:07:32", kInstant},
        {"2014-03-05T17:07:32.250Z", kInstant + 0.25},
        {"2014-03-05T14:07:32.5-0300", kInstant + 0.5},
        {"2012-02-29T00:00:00Z", 1330473600},
    };
    for (auto [text, expected] : cases) {
        auto parsed = Iso8601::parse(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_DOUBLE_EQ(*parsed, expected) << text;
    }
    EXPECT_EQ(Iso8601::parse(Iso8601::format(kInstant)), kInstant);
}

TEST(Iso8601Test, RefusesWhatIsNoDate) {
    for (const char* text : {"", "2014-03-05", "2014-13-05T17:07:32Z", "2013-02-29T00:00:00Z", "2014-03-05T24:00:00Z",
                             "2014-03-05T17:07:32Q", "2014-03-05T17:07:32Zjunk", "2014-03-05T17:07:32+3",
                             "2014-03-05T17:07:32.Z", "yesterday", "2014-03-05T17:07"})
        EXPECT_FALSE(Iso8601::parse(text)) << text;
}

}  // namespace
}  // namespace qm
