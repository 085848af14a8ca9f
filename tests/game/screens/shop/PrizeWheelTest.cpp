// The prize wheel's rules: where a stop press lands under each steering mode,
// what a stop position gives, when the turning wheel reaches its target, the
// choice of the three prizes and the countdown texts.
#include "game/screens/shop/PrizeWheel.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace wheel_rules;

TEST(PrizeWheelRulesTest, SteeringLandsOnTheSectorsOfItsMode) {
    EXPECT_DOUBLE_EQ(steer(210, Steering::Win), 223);  // back onto easy sector 5
    EXPECT_DOUBLE_EQ(steer(40, Steering::Win), 2);      // off the medium onto easy sector 1
    EXPECT_DOUBLE_EQ(steer(180, Steering::Win), 120);   // never the hard prize
    EXPECT_DOUBLE_EQ(steer(180, Steering::NoHard), 120);
    EXPECT_DOUBLE_EQ(steer(100, Steering::NoHard), 100);
    EXPECT_DOUBLE_EQ(steer(180, Steering::None), 180);
    EXPECT_NEAR(steer(10, Steering::Lose), 332.55, 0.01);
    EXPECT_DOUBLE_EQ(steer(30, Steering::Lose), 30);  // already losing
    // Every position in every mode: win never loses nor gives the hard prize,
    // lose always loses, no-hard never gives the hard prize.
    for (double h = 0; h < 360; h += 0.25) {
        const Stop win = classify(steer(h, Steering::Win));
        EXPECT_TRUE(win.prize == 1 || win.prize == 2) << h;
        EXPECT_EQ(classify(steer(h, Steering::Lose)).prize, 0) << h;
        EXPECT_NE(classify(steer(h, Steering::NoHard)).prize, 3) << h;
    }
}

TEST(PrizeWheelRulesTest, StopPositionsGiveTheirSectors) {
    struct Case {
        double theta;
        int prize, sector;
    } cases[] = {{2, 1, 1},     {-0.4, 1, 1}, {359, 1, 1}, {60, 2, 2},   {120, 1, 3}, {180, 3, 4},
                 {223, 1, 5},   {300, 2, 6},  {30, 0, 0},  {332.6, 0, 0}, {23.5, 1, 1}, {36.5, 2, 2}};
    for (const Case& c : cases) {
        const Stop stop = classify(c.theta);
        EXPECT_EQ(stop.prize, c.prize) << c.theta;
        EXPECT_EQ(stop.sector, c.sector) << c.theta;
    }
}

TEST(PrizeWheelRulesTest, TheWheelRunsOnToItsTarget) {
    EXPECT_NEAR(turnFraction(0.4), 0.5, 1e-9);
    EXPECT_NEAR(turnFraction(1.2), 0.5, 1e-9);
    const double t = 1 - steer(10, Steering::Lose) / 360;  // just past a whole turn
    EXPECT_FALSE(reachesTarget(0.98, t));                   // runs on past 0 degrees
    EXPECT_FALSE(reachesTarget(0.05, t));
    EXPECT_TRUE(reachesTarget(0.08, t));
    EXPECT_TRUE(reachesTarget(0.1, 0.95));  // a target just behind a wrapped wheel
    EXPECT_FALSE(reachesTarget(0.5, -1));   // no stop asked for
}

TEST(PrizeWheelRulesTest, PrizesFallBackExcludeAndComeInLadderOrder) {
    const std::array<bool, kLadderSlots> all = {true, true, true, true, true, true, true, true};
    struct Case {
        const char* name;
        std::array<bool, kLadderSlots> available;
        std::array<int, 3> preferred, kinds;
    } cases[] = {
        {"preferred", all, {0, 3, 5}, {0, 4, 5}},
        {"one discount and one free gun", all, {3, 4, 6}, {0, 4, 7}},
        {"guns owned and fast reload won, s = 3", {true, true, true, false, false, false, false, false},
         {1, 2, 6},
         {0, 1, 2}},
        {"psycho owned", {true, true, true, true, false, true, true, false}, {1, 4, 7}, {0, 1, 2}},
        {"psycho owned, the magic gun's slots", {true, true, true, true, false, true, true, false}, {3, 5, 6}, {4, 5, 7}},
        {"nothing left", {false, false, false, false, false, false, false, false}, {0, 1, 5}, {2, 2, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseKinds(c.available, c.preferred), c.kinds) << c.name;
}

TEST(PrizeWheelRulesTest, PrizeKindsHaveTheirTextsAndImages) {
    WheelReward reward{1, {}, {}, {}, {}};
    completeRewardInformation(reward);
    EXPECT_EQ(reward.description, "Get 3 new stars ");
    EXPECT_EQ(reward.wheel, "premio04.png");
    EXPECT_EQ(reward.selected, "premio04_g.png");
    WheelReward unknown{9, "kept", {}, {}, {}};
    completeRewardInformation(unknown);
    EXPECT_EQ(unknown.description, "kept");
}

TEST(PrizeWheelRulesTest, CountdownTexts) {
    EXPECT_EQ(countdownText(3 * 3600 + 5 * 60 + 9, 3), "Wait 3h 05m to collect 3 coins");
    EXPECT_EQ(countdownText(59 * 60 + 9, 3), "Wait 59m 09s to collect 3 coins");
    EXPECT_EQ(countdownText(86400 - 0.5, 3), "Wait 23h 59m to collect 3 coins");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(PrizeWheelRulesTest, TheBonusRoundStopsOnADiscount) {
    using namespace wheel_rules;
    struct Case {
        double phase, target;
        int discount;
        const char* lit;
    } cases[] = {{0.45, 0.5625, 50, "spin_wheel_50b.png"}, {0.39, 0.345, 40, "spin_wheel_40a.png"},
                 {0.95, 0.0625, 50, "spin_wheel_50a.png"}, {0.15, 0.125, 50, "spin_wheel_50a.png"},
                 {0.85, 0.825, 40, "spin_wheel_40b.png"}};
    for (const Case& c : cases) {
        const double p = bonusRoundTarget(c.phase);
        EXPECT_NEAR(p, c.target, 1e-9) << c.phase;
        EXPECT_EQ(bonusRoundDiscount(p), c.discount) << c.phase;
        EXPECT_STREQ(bonusRoundLitImage(p), c.lit) << c.phase;
    }
    // 3.95 s: the ticks before the wrap do not stop it, the ones after 0.0625 do.
    EXPECT_FALSE(reachesTarget(0.97, 0.0625));
    EXPECT_FALSE(reachesTarget(0.03, 0.0625));
    EXPECT_TRUE(reachesTarget(0.07, 0.0625));
    // 0.39 s: the next tick is past the target and the wheel takes it.
    EXPECT_TRUE(reachesTarget(0.40, 0.345));
}

}  // namespace
}  // namespace qm
