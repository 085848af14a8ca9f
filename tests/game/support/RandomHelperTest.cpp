/*
 * Tests the random helpers by drawing many times and checking each result against its bounds. For
 * small ranges the draws are collected in a set, whose final size shows that every value turned
 * up. Exact results are asserted only where the outcome is forced: a single possible value, an
 * empty or invalid input, or a shared generator reseeded to a known state.
 */
#include "game/support/RandomHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "core/Random.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class RandomHelperTest : public test::VirtualTimeTest {};

TEST_F(RandomHelperTest, IntegerRangesIncludeBothEnds) {
    struct Case {
        int32_t a, b;
    };
    for (Case c : {Case{0, 1}, Case{-3, 3}, Case{5, 5}, Case{2000, 2003}}) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        std::set<int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            int32_t r = RandomHelper::randomIntBetweenAnd(c.a, c.b);
            ASSERT_GE(r, c.a);
            ASSERT_LE(r, c.b);
            seen.insert(r);
        }
        // The bounds were checked on each draw, so the count alone proves full coverage: -3..3
        // must give 3 - (-3) + 1 = 7 distinct values. With 2000 draws a value missed by chance is
        // practically impossible.
        EXPECT_EQ(seen.size(), size_t(c.b - c.a + 1));
    }
}

TEST_F(RandomHelperTest, TheWholeThirtyTwoBitRangeNeedsNoDivisionByZero) {
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        int32_t r = RandomHelper::randomIntBetweenAnd(INT32_MIN, INT32_MAX);
        negative |= r < 0;
        positive |= r > 0;
    }
    EXPECT_TRUE(negative && positive);
    // The draw itself, unchanged: a plus the 32 bits.
    Random::seedShared(7);
    // Takes the raw draw for this seed; seeding again below makes the helper consume the same one.
    uint32_t bits = Random::shared().next();
    Random::seedShared(7);
    // The sum is formed in 64 bits and always fits back into 32: bits of 0 give INT32_MIN, and
    // 4294967295 gives INT32_MAX.
    EXPECT_EQ(RandomHelper::randomIntBetweenAnd(INT32_MIN, INT32_MAX), int32_t(int64_t(INT32_MIN) + bits));
    EXPECT_EQ(RandomHelper::randomIntBetweenAnd(4, 3), 4);  // a reversed range gives its start
}

TEST_F(RandomHelperTest, NumbersFromOneToNNeverZeroNorPastN) {
    std::set<int32_t> seen;
    // About 50 draws fall on each of the 100 values, enough to expect the full set.
    for (int i = 0; i < 5000; ++i) {
        int32_t r = RandomHelper::getARandomNumber(100);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 100);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(RandomHelper::getARandomNumber(1), 1);
    int32_t big = RandomHelper::getARandomNumber(INT32_MAX);
    EXPECT_GE(big, 1);
    // Below 1 there is no answer: 0 instead of a division by zero or an endless loop.
    for (int32_t n : {0, -1, INT32_MIN}) EXPECT_EQ(RandomHelper::getARandomNumber(n), 0) << n;
}

TEST_F(RandomHelperTest, FloatsStayBetweenTheEnds) {
    for (int i = 0; i < 1000; ++i) {
        float f = RandomHelper::randomFloatBetweenAnd(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_EQ(RandomHelper::randomFloatBetweenAnd(1.5f, 1.5f), 1.5f);
}

TEST_F(RandomHelperTest, FreeSlotsAreTheNullMarkers) {
    EXPECT_EQ(RandomHelper::randomAvailableSlotIndex({Value(1), Value("a")}), -1);
    EXPECT_EQ(RandomHelper::randomAvailableSlotIndex({}), -1);
    // A default-built Value is the free marker, so only indexes 1 and 2 may be picked.
    Value::Array slots{Value("a"), Value(), Value()};
    EXPECT_EQ(RandomHelper::availableSlotsIndexes(slots), (std::vector<int>{1, 2}));
    std::set<int> picked;
    for (int i = 0; i < 100; ++i) picked.insert(RandomHelper::randomAvailableSlotIndex(slots));
    EXPECT_EQ(picked, (std::set<int>{1, 2}));
}

TEST_F(RandomHelperTest, PicksAnyElementAndSurvivesAnEmptyList) {
    std::vector<std::string> names{"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) seen.insert(RandomHelper::randomPick(names));
    EXPECT_EQ(seen.size(), 3u);
    // With nothing to pick, the result is the element type's zero value.
    EXPECT_EQ(RandomHelper::randomPick(std::vector<int>{}), 0);
}

}  // namespace
}  // namespace qm
