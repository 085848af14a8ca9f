/*
 * Checks a mission in which the singer and each of his four dancers exist twice, and in which one
 * bullet must take a person and the copy together. SetUp loads the mission into a member, so the
 * tests start with it running and only shoot, step frames and read the results. A dead dancer
 * loses the mission, but more can still be shot before the result screen to earn the achievement.
 */
#include "game/missions/story/Level_Kaldo.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_KaldoTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Kaldo> kaldo;
    void SetUp() override {
        StoryMissionTest::SetUp();
        kaldo = play<Level_Kaldo>(1, 5);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use kaldo
        // without checking it again.
        ASSERT_TRUE(kaldo);
    }
    static std::shared_ptr<Behavior_Death> death(const std::shared_ptr<Human>& who) {
        return std::dynamic_pointer_cast<Behavior_Death>(who->deathBehavior());
    }
};

TEST_F(Level_KaldoTest, TheSingerAndHisDancersStandTwiceAmongFivePassersBy) {
    // Two singers, eight dancers and five passers-by make 15.
    EXPECT_EQ(kaldo->charactersList().size(), 15u);
    EXPECT_EQ(kaldo->drawList().size(), 15u);
    EXPECT_EQ(kaldo->killList(), (CharacterList{kaldo->criminal(), kaldo->criminalaux()}));
    EXPECT_EQ(kaldo->criminal()->style(), 18);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kaldo->dancarina(i)->style(), 19);
        EXPECT_EQ(kaldo->dancarina(i)->pos(), kaldo->dancarinaAux(i)->pos());
        EXPECT_TRUE(death(kaldo->dancarina(i))->shouldSpillBloodGround());
        // Dancer and copy share one position and die together; with the flag on one of them only,
        // the ground gets blood once for the pair.
        EXPECT_FALSE(death(kaldo->dancarinaAux(i))->shouldSpillBloodGround());
        EXPECT_FALSE(death(kaldo->dancarina(i))->shouldSpillBloodWall());
        EXPECT_EQ(death(kaldo->dancarina(i))->mode(), Behavior_Death::kModeFallback);
    }
    ASSERT_FALSE(audio->tracks().empty());  // his song plays while the mission runs
    EXPECT_NE(audio->tracks().back().path.find("kaldo_song"), std::string::npos);
    EXPECT_TRUE(kaldo->shouldShowSpecialTarget());
    EXPECT_EQ(*kaldo->specialTargetName(), "briefing_kaldo");
}

TEST_F(Level_KaldoTest, OneShotKillsTheSingerAndHisCopyAndWins) {
    shoot(kaldo->criminal());
    EXPECT_FALSE(kaldo->criminal()->isAlive());
    EXPECT_FALSE(kaldo->criminalaux()->isAlive());
    EXPECT_EQ(kaldo->myResult, 1);
    EXPECT_EQ(kaldo->nShots(), 1);
    EXPECT_EQ(kaldo->streak(), 0);  // no streaks in this mission
}

TEST_F(Level_KaldoTest, ThreeDancersWithinTheDelayPayTheAchievementTheirCopiesDoNotCount) {
    setStars(1);
    frames(5);
    shoot(kaldo->dancarina(0));
    EXPECT_FALSE(kaldo->dancarinaAux(0)->isAlive());
    EXPECT_EQ(kaldo->myResult, 8);
    // The others run off to the right; two more must fall before the result screen.
    shoot(kaldo->dancarina(1));
    frames(2);
    // Four bodies would already be more than the three needed if copies counted, so this line is
    // what proves that they do not.
    EXPECT_FALSE(RecordsManager::sharedRecordsManager().achievement_kaldo());  // two dancers and two copies
    frames(20);
    shoot(kaldo->dancarina(2));
    frames(2);
    EXPECT_TRUE(RecordsManager::sharedRecordsManager().achievement_kaldo());
    EXPECT_EQ(kaldo->nShots(), 3);
    EXPECT_EQ(kaldo->myResult, 8);
}

TEST_F(Level_KaldoTest, TheSingerRunningOffLoses) {
    shootAt({-1.5f, 1.2f});
    while (kaldo->myResult == 0 && GameLogic::getGameTime() < 20) frames(1);
    EXPECT_EQ(kaldo->myResult, 15);
    EXPECT_EQ(*kaldo->comment(), "You let him run away!");
}

}  // namespace
}  // namespace qm
