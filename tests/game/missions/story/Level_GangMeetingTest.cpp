/*
 * Checks the gang meeting, where three mobsters are each represented by two figures on one spot,
 * so the kill list holds six entries. Shooting tHumanC first earns the achievement, shooting
 * tHumanA first rules it out although the mission is still won, and a mobster who gets away loses
 * it. Further tests cover where the blood falls, both game modes and the larger targets of the
 * easier levels. Frames run between the first shot and the next, so that the mission can note who
 * fell first.
 */
#include "game/missions/story/Level_GangMeeting.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/engine/Obstacle.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_GangMeetingTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_GangMeeting> play() { return StoryMissionTest::play<Level_GangMeeting>(2, 4); }
    // Gives null when the death behaviour is of another type; the tests use the result directly,
    // so they rely on these mobsters having a Behavior_Death.
    static std::shared_ptr<Behavior_Death> death(const std::shared_ptr<Human>& who) {
        return std::dynamic_pointer_cast<Behavior_Death>(who->deathBehavior());
    }
    static bool achievement() { return RecordsManager::sharedRecordsManager().achievement_gangMeeting(); }
    // Switches at most once, which is enough with two modes, and then confirms that the wanted one
    // is active.
    void setGameMode(int mode) {
        if (GameLogic::getGameMode() != mode) GameLogic::changeGameMode();
        ASSERT_EQ(GameLogic::getGameMode(), mode);
    }
};

TEST_F(Level_GangMeetingTest, EachMobsterStandsTwiceAndTheCarIsDrawnLast) {
    auto gang = play();
    ASSERT_TRUE(gang);
    const CharacterList six{gang->tHumanA(),    gang->tHumanB(),    gang->tHumanC(),
                            gang->tHumanAaux(), gang->tHumanBaux(), gang->tHumanCaux()};
    EXPECT_EQ(gang->charactersList(), six);
    EXPECT_EQ(gang->killList(), six);
    ASSERT_EQ(gang->drawList().size(), 7u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Obstacle>(gang->drawList().back()));
    EXPECT_EQ(gang->tHumanC()->pos(), gang->tHumanCaux()->pos());
    frames(2);
    // Only the first figure of the pair spills blood on the ground, so one mobster does not bleed
    // twice.
    EXPECT_TRUE(death(gang->tHumanA())->shouldSpillBloodGround());
    EXPECT_FALSE(death(gang->tHumanAaux())->shouldSpillBloodGround());
    EXPECT_EQ(death(gang->tHumanB())->mode(), Behavior_Death::kModeKnees);
}

TEST_F(Level_GangMeetingTest, TheOneWhoJumpsForCoverFirstPaysTheAchievement) {
    auto gang = play();
    setStars(1);
    frames(10);
    shoot(gang->tHumanC());
    frames(1);
    EXPECT_TRUE(gang->killedRightGuyFirst());
    shoot(gang->tHumanA());
    shoot(gang->tHumanB());
    frames(1);
    EXPECT_EQ(gang->myResult, 1);
    EXPECT_EQ(*gang->comment(), "I'm thinking of giving you a raise.");
    EXPECT_TRUE(achievement());
}

TEST_F(Level_GangMeetingTest, TheStandingMobsterFirstRulesItOut) {
    auto gang = play();
    setStars(1);
    frames(10);
    shoot(gang->tHumanA());
    // The mission has to see tHumanA dead alone; with all three shot in one frame there would be
    // no first to judge.
    frames(1);
    shoot(gang->tHumanC());
    shoot(gang->tHumanB());
    frames(1);
    EXPECT_EQ(gang->myResult, 1);
    EXPECT_FALSE(gang->killedRightGuyFirst());
    EXPECT_FALSE(achievement());
}

// Set just above x 0.6 and kept: walking back would not clean the wall.
TEST_F(Level_GangMeetingTest, TheWallTakesHisBloodOnceHeIsPastSixTenths) {
    auto gang = play();
    frames(1);
    const auto a = gang->tHumanA();
    EXPECT_FALSE(death(a)->shouldSpillBloodWall());
    a->setPos({0.6f, a->pos().y});
    // The logic is called directly, with no frame between, so his own walk cannot move him off the
    // x just set.
    gang->logic(0);
    EXPECT_FALSE(death(a)->shouldSpillBloodWall());
    a->setPos({0.6001f, a->pos().y});
    gang->logic(0);
    // The limit is strict: 0.6 leaves the wall clean and 0.6001 marks it.
    EXPECT_TRUE(death(a)->shouldSpillBloodWall());
    a->setPos({0, a->pos().y});
    gang->logic(0);
    EXPECT_TRUE(death(a)->shouldSpillBloodWall());
}

// A mobster who gets away ends the mission in either game mode.
TEST_F(Level_GangMeetingTest, ARunOffEndsTheMissionInBothGameModes) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        auto gang = play();
        setGameMode(mode);
        frames(10);
        // Only one mobster is shot; the others are left to run until the mission ends or 15
        // seconds have passed.
        shoot(gang->tHumanC());
        while (gang->myResult == 0 && GameLogic::getGameTime() < 15) frames(1);
        EXPECT_EQ(gang->myResult, 15);
        EXPECT_EQ(*gang->comment(), "Targets have escaped!");
        EXPECT_EQ(*gang->tipForGameResult(15), "The faster you run, the earlier you should die.");
    }
}

TEST_F(Level_GangMeetingTest, TheEasierLevelsGrowTheTargetsByHalf) {
    const float plain = play()->tHumanB()->mainTarget()->getHorizDim();
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 2);
    auto gang = StoryMissionTest::play<Level_GangMeeting>(2, 5);  // its slot in these groups
    ASSERT_TRUE(gang);
    // All six figures are compared with the plain width of tHumanB, so the check also requires
    // that they share one base size.
    for (const auto& mobster : gang->killList()) EXPECT_FLOAT_EQ(mobster->mainTarget()->getHorizDim(), 1.5f * plain);
}

}  // namespace
}  // namespace qm
