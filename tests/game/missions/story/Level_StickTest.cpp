/*
 * Kills the twins in different orders and at different moments, and checks which result, comment
 * and achievement follow. Shooting one makes the other run, so a test either hits both with one
 * bullet, shoots the runner, or lets him leave the scene. Two further tests cover the wait before
 * the result screen and the easier variant, which is chosen by a test key set before the mission
 * starts.
 */
#include "game/missions/story/Level_Stick.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/engine/Obstacle.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_StickTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Stick> play() { return StoryMissionTest::play<Level_Stick>(2, 2); }
    // Reads the stored record, not the mission, so it shows what was really paid out.
    static bool achievement() { return RecordsManager::sharedRecordsManager().achievement_stick(); }
};

TEST_F(Level_StickTest, OneBulletThroughBothWhileNeitherRunsWinsWithoutTheAchievement) {
    auto stick = play();
    ASSERT_TRUE(stick);
    EXPECT_EQ(stick->killList(), (CharacterList{stick->humanA(), stick->humanB()}));
    ASSERT_EQ(stick->drawList().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Obstacle>(stick->drawList().back()));
    auto death = std::dynamic_pointer_cast<Behavior_Death>(stick->humanA()->deathBehavior());
    EXPECT_FALSE(death->shouldSpillBloodGround());
    setStars(1);
    // A second shot would find the other already running: one bullet, as the pacer passes his brother.
    while (StoryRules::targetX(stick->humanB()) < StoryRules::targetX(stick->humanA())) frames(1);
    // The loop stops on the first frame where humanB's target is no longer left of humanA's, so
    // the two overlap and a shot aimed at humanA also hits humanB.
    shoot(stick->humanA());
    EXPECT_FALSE(stick->humanB()->isAlive());
    frames(2);
    EXPECT_EQ(stick->myResult, 1);
    EXPECT_EQ(*stick->comment(), "A double kill, you're getting good at this...");
    EXPECT_FALSE(achievement());
}

TEST_F(Level_StickTest, TheSecondTwinShotWhileRunningPaysTheAchievement) {
    auto stick = play();
    setStars(1);
    frames(10);
    shoot(stick->humanA());
    // Twenty frames give the survivor time to react and start running; shot at once, he would not
    // yet count as a runner.
    frames(20);
    ASSERT_TRUE(stick->humanB()->didReact());
    EXPECT_FALSE(achievement());
    shoot(stick->humanB());
    frames(1);
    // Death has replaced the run as his current behavior by now, so the run has to be looked up as
    // the previous one.
    EXPECT_TRUE(StoryRules::previousBehaviorIs<Behavior_Running_Desperate>(stick->humanB()));
    EXPECT_EQ(stick->myResult, 1);
    EXPECT_TRUE(achievement());
}

TEST_F(Level_StickTest, TheSurvivorRunningOffTheSceneLoses) {
    auto stick = play();
    frames(10);
    shoot(stick->humanB());
    while (stick->myResult == 0 && GameLogic::getGameTime() < 10) frames(1);
    EXPECT_EQ(stick->myResult, 15);
    EXPECT_EQ(*stick->comment(), "Don't let any of them escape!");
    EXPECT_EQ(*stick->tipForGameResult(15), "Bullets are expensive!");
    EXPECT_TRUE(stick->humanA()->isAlive());
}

// The result screen waits until DT has strictly passed since the result.
TEST_F(Level_StickTest, TheResultScreenComesOnlyOnceDTHasPassed) {
    auto stick = play();
    frames(10);
    shoot(stick->humanA());
    shoot(stick->humanB());
    // Taken right after the second kill, which sets the result; the wait is measured from here.
    const double result = stick->timeOfResult();
    while (GameLogic::getGameTime() - result <= stick->DT()) {
        EXPECT_TRUE(screen.results.empty()) << GameLogic::getGameTime() - result;
        frames(1);
    }
    // The loop ends with DT just exceeded, and this frame lets the mission act on it. The list
    // must then hold the win once.
    frames(1);
    EXPECT_EQ(screen.results, (std::vector<int>{1}));
}

TEST_F(Level_StickTest, TheEasierTwinsAreSlowerAndLarger) {
    auto plain = play();
    const float plainWidth = plain->humanA()->mainTarget()->getHorizDim();
    // The key must be set before the second play, since the twins get their size, place and speed
    // when the mission is set up.
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 3);
    auto easier = play();
    EXPECT_FLOAT_EQ(easier->humanA()->mainTarget()->getHorizDim(), 2 * plainWidth);
    EXPECT_FLOAT_EQ(easier->humanB()->pos().x, -0.35f);
    auto run = std::dynamic_pointer_cast<Behavior_Running_Desperate>(easier->humanA()->reactionBehaviorList()->front());
    EXPECT_FLOAT_EQ(run->speed(), 0.9f);
}

}  // namespace
}  // namespace qm
