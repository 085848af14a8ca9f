/*
 * Checks the duel with the enemy sniper from both sides: left alone he kills the player, and shot
 * early enough he pays the achievement. The first test runs frames until a result appears, with a
 * limit of 20 seconds. The second places the kill on an exact clock value, to show on which side
 * of the limit it falls.
 */
#include "game/missions/story/Level_Enemy_Sniper.h"

#include <gtest/gtest.h>

#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_Enemy_SniperTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Enemy_Sniper> play() { return StoryMissionTest::play<Level_Enemy_Sniper>(7, 2); }
    // Frames of 1/32 s land the clock on whole seconds exactly.
    static constexpr double kExactFrame = 1.0 / 32;
};

// He fires every two seconds from the third second; his third shot kills the player.
TEST_F(Level_Enemy_SniperTest, LeftAloneHisThirdShotKillsThePlayer) {
    auto mission = play();
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->killList(), (CharacterList{mission->sniper()}));
    EXPECT_EQ(mission->drawList().size(), 1u);
    while (mission->myResult == 0 && GameLogic::getGameTime() < 20) frames(1);
    EXPECT_EQ(mission->myResult, 19);
    EXPECT_GT(mission->timeOfResult(), 6.0);
    EXPECT_EQ(mission->DT(), 0.5);
    EXPECT_EQ(*mission->comment(), "You died!");
}

TEST_F(Level_Enemy_SniperTest, AKillAtExactlyThreeSecondsPaysAndJustAfterDoesNot) {
    for (int late : {0, 1}) {
        SCOPED_TRACE(late);
        RecordsManager::sharedRecordsManager().reset();
        auto mission = play();
        setStars(1);
        // 96 frames of 1/32 s make exactly 3.0; the late case adds one and shoots at 3.03125.
        frames(96 + late, kExactFrame);
        ASSERT_EQ(GameLogic::getGameTime(), 3.0 + late * kExactFrame);
        shoot(mission->sniper());
        EXPECT_EQ(mission->myResult, 1);
        // This frame takes the clock past three seconds, yet the first case must still pay, so
        // what counts is the time of the kill and not of the check.
        frames(1);
        EXPECT_EQ(mission->hasAccomplishedAchievement(), late == 0);
        GameLogic::termina(true);
    }
}

}  // namespace
}  // namespace qm
