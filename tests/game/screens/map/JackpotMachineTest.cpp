// The rocket-parts machine's rules: the target draw, the sector layouts, the
// win/lose schedule, the stop search and the reel's motion to its stop.
#include "game/screens/map/JackpotMachine.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace qm {
namespace {

using namespace jackpot_rules;

TEST(JackpotRulesTest, TargetIsAPartNotOwnedEachEquallyLikely) {
    std::mt19937 rng(7);
    const Draw draw = [&] { return static_cast<uint32_t>(rng()); };
    std::map<int, int> counts;
    for (int i = 0; i < 8000; ++i) counts[chooseTarget({false, false, false, false}, 0, draw)]++;
    ASSERT_EQ(counts.size(), 4u);
    for (auto [part, n] : counts) EXPECT_NEAR(n, 2000, 200) << part;
    // Body and ammunition owned (two spins won): only scope or grip.
    counts.clear();
    for (int i = 0; i < 4000; ++i) counts[chooseTarget({true, false, true, false}, 2, draw)]++;
    EXPECT_EQ(counts.count(0) + counts.count(2), 0u);
    EXPECT_NEAR(counts[1], 2000, 200);
    EXPECT_NEAR(counts[3], 2000, 200);
    // A record claiming four wins never divides by zero.
    EXPECT_EQ(chooseTarget({false, true, true, true}, 4, draw), 0);
}

TEST(JackpotRulesTest, TargetLiesInSectorBOfEachLayout) {
    for (int target = 0; target < kParts; ++target) {
        const auto layout = sectorLayout(target);
        EXPECT_EQ(layout[1], target);
        std::array<int, 4> seen{};
        for (int part : layout) seen[part]++;
        for (int n : seen) EXPECT_EQ(n, 1);
    }
    EXPECT_EQ(sectorLayout(2), (std::array<int, 4>{1, 2, 0, 3}));
}

TEST(JackpotRulesTest, ScheduleWinsFirstSecondFourthAndFromTheEighth) {
    const Draw zero = [] { return 0u; };
    const Draw one = [] { return 1u; };
    const Draw three = [] { return 3u; };
    for (int n : {0, 1, 3, 7, 8, 20}) EXPECT_TRUE(winningSpin(n, one)) << n;
    for (int n : {2, 4}) EXPECT_FALSE(winningSpin(n, zero)) << n;
    EXPECT_TRUE(winningSpin(5, zero));
    EXPECT_FALSE(winningSpin(5, one));
    EXPECT_TRUE(winningSpin(6, one));
    EXPECT_FALSE(winningSpin(6, three));
}

TEST(JackpotRulesTest, StopSearch) {
    EXPECT_EQ(stopSearchStart(0.3), 0);
    EXPECT_EQ(stopSearchStart(0.1), 0.75);
    EXPECT_EQ(stopSearchStart(0.6), 0.25);
    EXPECT_EQ(stopSearchStart(0.9), 0.5);
    EXPECT_EQ(sectorAt(0), 1);
    // From 0 with B eligible: at once.
    Stop s = findStop(0, {false, true, false, false}, -1);
    EXPECT_DOUBLE_EQ(s.stop, 0);
    EXPECT_DOUBLE_EQ(s.startStopping, 0.5);
    // Only A eligible, from 0.25: via C and D to 0.75.
    s = findStop(0.25, {true, false, false, false}, -1);
    EXPECT_DOUBLE_EQ(s.stop, 0.75);
    EXPECT_EQ(sectorAt(s.stop), 0);
    // From 0.75, A not eligible, B eligible: 1.0 - 1 in sector B, slowing from 0.5.
    s = findStop(0.75, {false, true, false, false}, -1);
    EXPECT_DOUBLE_EQ(s.stop, 0);
    EXPECT_DOUBLE_EQ(s.startStopping, 0.5);
    // Nothing eligible keeps the previous stop.
    s = findStop(0.5, {false, false, false, false}, 0.25);
    EXPECT_DOUBLE_EQ(s.stop, 0.25);
}

TEST(JackpotRulesTest, ReelSlowsDownOntoItsStop) {
    for (double stop : {0.0, 0.25, 0.5, 0.75}) {
        Reel reel;
        reel.status = Spinning;
        reel.started = 100;
        reel.advance(100.3);
        EXPECT_NEAR(reel.position, 0.6, 1e-9);
        reel.status = StopPressed;
        const Stop s = findStop(stop, {true, true, true, true}, -1);
        reel.stop = s.stop;
        reel.startStopping = s.startStopping;
        bool stopped = false;
        double now = 100.3;
        for (int frame = 0; frame < 2000 && !stopped; ++frame) stopped = reel.advance(now += 0.01);
        ASSERT_TRUE(stopped) << stop;
        EXPECT_EQ(reel.status, Stopped);
        EXPECT_DOUBLE_EQ(reel.position, stop);
        EXPECT_LT(now - 100.3, 6) << stop;
    }
}

TEST(JackpotRulesTest, TilesWrapAndTitlesCountParts) {
    auto y = tileYs(0, 100, false);
    EXPECT_EQ(y, (std::array<double, 4>{369, 69, 169, 269}));
    y = tileYs(0.5, 100, false);  // two tiles' heights up, the top two wrap
    EXPECT_EQ(y, (std::array<double, 4>{169, 269, 369, 69}));
    EXPECT_EQ(remainingTitle(2), "ONLY 2 PARTS REMAINING TO UNLOCK ROCKET LAUNCHER FOR FREE!");
    EXPECT_EQ(remainingTitle(1), "ONLY 1 PART REMAINING TO UNLOCK ROCKET LAUNCHER FOR FREE!");
    EXPECT_EQ(remainingTitle(0), "YOU'VE JUST UNLOCKED A ROCKET LAUNCHER FOR FREE!");
}

}  // namespace
}  // namespace qm
