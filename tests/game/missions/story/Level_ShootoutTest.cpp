/*
 * Runs the mission once untouched until a sniper's shot kills the player, and twice with the
 * player shooting all the snipers. The fixture starts the mission and tells a shooting sniper by
 * the type of his current behavior. The tests step game time frame by frame, and the second
 * compares two shot counts around the achievement's limit.
 */
#include "game/missions/story/Level_Shootout.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Shooting_Sniper.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_ShootoutTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Shootout> play() { return StoryMissionTest::play<Level_Shootout>(10, 4); }
    static bool shooting(const std::shared_ptr<Human>& sniper) {
        return dynamic_cast<Behavior_Shooting_Sniper*>(sniper->curBehavior().get()) != nullptr;
    }
};

TEST_F(Level_ShootoutTest, SniperDFiresFirstAndTheFirstToFinishKillsThePlayer) {
    auto shootout = play();
    ASSERT_TRUE(shootout);
    ASSERT_EQ(shootout->snipers().size(), 5u);
    EXPECT_EQ(shootout->killList(), shootout->charactersList());
    playUntil(2.25);
    // At 2.25 s the sniper at index 3, the fourth counting from one, is the one whose behavior is
    // the shooting one.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(shooting(shootout->snipers()[i]), i == 3) << i;
    while (shootout->myResult == 0 && GameLogic::getGameTime() < 30) frames(1);
    EXPECT_EQ(shootout->myResult, 19);
    EXPECT_EQ(*shootout->comment(), "You died!");
    EXPECT_EQ(shootout->DT(), 0.5);
}

TEST_F(Level_ShootoutTest, AllFiveWithTenShotsPayAndWithNineDoNot) {
    for (int misses : {5, 4}) {
        SCOPED_TRACE(misses);
        RecordsManager::sharedRecordsManager().reset();
        auto shootout = play();
        setStars(1);
        playUntil(1);
        // Shots at an empty spot raise nShots without a kill: 5 misses and 5 kills make 10 and
        // pay, 4 and 5 make 9 and do not.
        for (int i = 0; i < misses; ++i) shootAt({0, 1.6f});
        for (const auto& sniper : shootout->snipers()) shoot(sniper);
        frames(1);
        EXPECT_EQ(shootout->myResult, 1);
        EXPECT_EQ(*shootout->comment(), "You rule!!");
        EXPECT_EQ(shootout->nShots(), misses + 5);
        EXPECT_EQ(shootout->streak(), 0);  // the shots are counted, not the streaks
        EXPECT_EQ(shootout->hasAccomplishedAchievement(), misses + 5 >= 10);
        GameLogic::termina(true);
    }
}

}  // namespace
}  // namespace qm
