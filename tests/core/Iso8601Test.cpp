/*
 * Checks the text form of instants held as seconds since 1970, in both directions. Writing is
 * compared with fixed strings in UTC and in several local zones, and the written text is read back
 * to a number. Reading is then checked with the accepted zone forms and fractions, and with texts
 * that must give no result. The local cases depend on the process time zone, which a scoped helper
 * sets for one case at a time.
 */
#include "core/Iso8601.h"

#include <gtest/gtest.h>

#include "support/LocalTimeZone.h"

namespace qm {
namespace {

// 2014-03-05 17:07:32 UTC.
constexpr double kInstant = 1394039252;

TEST(Iso8601Test, WritesUtcWithZ) {
    EXPECT_EQ(Iso8601::format(kInstant), "2014-03-05T17:07:32Z");
    // The fraction is dropped, not rounded: 32.75 seconds stay 32.
    EXPECT_EQ(Iso8601::format(kInstant + 0.75), "2014-03-05T17:07:32Z");
    EXPECT_EQ(Iso8601::format(0), "1970-01-01T00:00:00Z");
}

TEST(Iso8601Test, WritesLocalTimeWithItsOffset) {
    // Zone strings follow the POSIX rule, where a positive number lies west of UTC: "<-03>3" turns
    // 17:07:32 into 14:07:32, written with -0300.
    const struct {
        const char* zone;
        const char* text;
        double readBack;  // the seconds dropped with a zone under a minute are lost
    } cases[] = {
        {"<-03>3", "2014-03-05T14:07:32-0300", kInstant},
        {"<+0130>-1:30", "2014-03-05T18:37:32+0130", kInstant},
        {"<-0945>9:45", "2014-03-05T07:22:32-0945", kInstant},
        {"UTC0", "2014-03-05T17:07:32Z", kInstant},
        {"<+00>-0:00:30", "2014-03-05T17:08:02Z", kInstant + 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        test::LocalTimeZone zone(c.zone);
        EXPECT_EQ(Iso8601::formatLocal(kInstant + 0.75), c.text);
        // In the last case the local clock shows 17:08:02, but an offset of 30 seconds has no
        // whole minute, so Z is written and reading gives kInstant + 30.
        EXPECT_EQ(Iso8601::parse(Iso8601::formatLocal(kInstant)), c.readBack);
    }
}

TEST(Iso8601Test, ReadsEveryZoneFormAndFractions) {
    // A text without any zone is read as UTC.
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
