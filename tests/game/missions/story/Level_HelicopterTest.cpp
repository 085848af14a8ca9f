/*
 * Plays the helicopter mission frame by frame and reads off when it is lost, when it is won and
 * which line it shows. The fixture starts the mission; a test then moves the game on with frames
 * or stepTo, fires with shoot or shootAt, and looks at myResult, where 15 is the escape and 1 the
 * win. The clock, the equipped scope and the logged events live outside the mission object, so the
 * tests read or change them there.
 */
#include "game/missions/story/Level_Helicopter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "game/missions/story/StoryRules.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// A power of two has no rounding error in a double, so 128 such frames add up to exactly 4.0 and a
// limit can be tested right on its edge.
constexpr double kExactFrame = 1.0 / 32;

class Level_HelicopterTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Helicopter> play() { return StoryMissionTest::play<Level_Helicopter>(3, 4); }
    void stepTo(double t) {
        while (GameLogic::getGameTime() < t) frames(1, kExactFrame);
    }
};

// His walk ends at x -1.2; his hit centre must pass -1.18 there, or the mission would never end.
TEST_F(Level_HelicopterTest, UnshotHeReachesThePadAndEscapes) {
    auto helicopter = play();
    ASSERT_TRUE(helicopter);
    EXPECT_EQ(helicopter->businessman()->style(), Level_Helicopter::kSuitcaseStyle);
    while (helicopter->myResult == 0 && GameLogic::getGameTime() < 40) frames(1);
    EXPECT_EQ(helicopter->myResult, 15);
    EXPECT_LT(StoryRules::targetX(helicopter->businessman()), Level_Helicopter::kPadX);
    EXPECT_GT(GameLogic::getGameTime(), 20.0);  // two seconds' wait, then a slow walk of 1.1
    EXPECT_TRUE(helicopter->businessman()->blockReaction());
    EXPECT_EQ(*helicopter->comment(), "Don't let him escape!");
    // The result screen a second later.
    const double resultAt = helicopter->timeOfResult();
    while (screen.results.empty() && GameLogic::getGameTime() < resultAt + 2) frames(1);
    ASSERT_EQ(screen.results.size(), 1u);
    EXPECT_NEAR(GameLogic::getGameTime() - resultAt, 1.0, 0.05);
}

// Scared at once, he is back at his start within a second, but that loses only after 4 s.
TEST_F(Level_HelicopterTest, BackAtHisStartLosesOnlyAfterFourSeconds) {
    auto helicopter = play();
    stepTo(0.5);
    shootAt({1.7f, -1.7f});
    ASSERT_TRUE(helicopter->businessman()->didReact());
    stepTo(2.0);
    EXPECT_GE(StoryRules::targetX(helicopter->businessman()), Level_Helicopter::kStartX);
    stepTo(4.0);
    // He was already back at his start at 2.0 s, yet at exactly 4.0 s nothing is lost; the 0.01 s
    // frame below is the first to go past the limit.
    EXPECT_EQ(helicopter->myResult, 0);
    frames(1, 0.01);
    EXPECT_EQ(helicopter->myResult, 15);
}

TEST_F(Level_HelicopterTest, OnlyTheScopesWithWindAndDistanceAidsAreRequiredOnes) {
    for (int32_t type = -1; type <= 16; ++type) {
        const bool aided = type == 2 || (type >= 4 && type <= 8) || type == 10;
        EXPECT_EQ(Level_Helicopter::hasEquippedRequiredWeaponByWeapoinType(type), aided) << type;
    }
    auto helicopter = play();
    // The scope is changed while the mission runs and the answer follows, so it is looked up at
    // the call and not kept from the start.
    RecordsManager::sharedRecordsManager().setAim(3);
    EXPECT_FALSE(helicopter->hasEquippedRequiredWeapon());
    RecordsManager::sharedRecordsManager().setAim(2);
    EXPECT_TRUE(helicopter->hasEquippedRequiredWeapon());
}

TEST_F(Level_HelicopterTest, AWinShowsItsOwnCommentAndAnyLossTheEscape) {
    auto helicopter = play();
    EXPECT_EQ(*helicopter->commentForGameResult(8), "Don't let him escape!");
    shoot(helicopter->businessman());
    frames(1);
    EXPECT_EQ(helicopter->myResult, 1);
    EXPECT_EQ(*helicopter->comment(), "Well done!");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Jogou 1a vez fase Helicopter"), 1);
}

}  // namespace
}  // namespace qm
