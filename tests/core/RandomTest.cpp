/*
 * Checks that a seed fixes the whole stream and that the numbers drawn from it keep to their
 * bounds without bias. draws() turns a stretch of a stream into a vector, so that sequences can be
 * compared as a whole. The shared generator outlives a test, so each test that uses it seeds it
 * first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "core/Random.h"

namespace qm {
namespace {

// Takes the generator by reference, so a second call on the same object gives the n numbers that
// follow, not the same ones.
std::vector<uint32_t> draws(Random& r, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next());
    return out;
}

TEST(RandomTest, SameSeedSameSequenceAndSharedCanBeReseeded) {
    Random a(7), b(7), c(8);
    auto first = draws(a, 16);
    EXPECT_EQ(first, draws(b, 16));
    EXPECT_NE(first, draws(c, 16));
    Random::seedShared(7);
    EXPECT_EQ(draws(Random::shared(), 16), first);
}

TEST(RandomTest, ARestartedSharedStreamIgnoresEarlierDrawsButFollowsTheSeedAndSalt) {
    Random::seedShared(7);
    Random::restartShared(42);
    const auto restarted = draws(Random::shared(), 16);
    Random::seedShared(7);
    draws(Random::shared(), 5);  // whatever came before
    Random::restartShared(42);
    EXPECT_EQ(draws(Random::shared(), 16), restarted);
    Random::restartShared(43);
    EXPECT_NE(draws(Random::shared(), 16), restarted);
    Random::seedShared(8);
    Random::restartShared(42);
    EXPECT_NE(draws(Random::shared(), 16), restarted);
}

TEST(RandomTest, DrawsStayInBounds) {
    Random r(1);
    for (uint32_t n : {1u, 2u, 3u, 7u, 1000u, 0x80000001u, UINT32_MAX})
        for (int i = 0; i < 2000; ++i) ASSERT_LT(r.uniform(n), n) << n;
    EXPECT_EQ(r.uniform(0), 0u);
    struct Range {
        int lo, hi;
    };
    // The last range comes with its ends swapped, so the ends are sorted here before the draws are
    // checked.
    for (Range g : {Range{-3, 3}, Range{5, 5}, Range{INT_MIN, INT_MAX}, Range{INT_MAX - 1, INT_MAX}, Range{4, -4}}) {
        int lo = std::min(g.lo, g.hi), hi = std::max(g.lo, g.hi);
        bool sawLo = false, sawHi = false;
        for (int i = 0; i < 2000; ++i) {
            int v = r.range(g.lo, g.hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sawLo |= v == lo;
            sawHi |= v == hi;
        }
        // Widened first, since INT_MAX - INT_MIN overflows int. Only narrow ranges must show both
        // ends: -3..3 has 7 values, which 2000 draws all but surely meet.
        if (int64_t(hi) - lo < 10) {
            EXPECT_TRUE(sawLo && sawHi) << g.lo << ".." << g.hi;
        }
    }
    for (int i = 0; i < 2000; ++i) {
        double u = r.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(RandomTest, UniformHasNoModuloBias) {
    // With n = 3 * 2^30 a plain modulo would land below 2^30 half the time instead of a third.
    Random r(99);
    const uint32_t n = 3u << 30;
    int low = 0, total = 30000;
    for (int i = 0; i < total; ++i) low += r.uniform(n) < (1u << 30);
    // A fair draw gives about 10000 of 30000, and 0.02 allows 600 either way; a plain modulo would
    // give about 15000.
    EXPECT_NEAR(double(low) / total, 1.0 / 3, 0.02);
}

}  // namespace
}  // namespace qm
