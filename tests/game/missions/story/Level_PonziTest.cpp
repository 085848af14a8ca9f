/*
 * Plays the mission opened as (1, 1), where a lone target never reacts and only his death ends the
 * game. SetUp starts a mission for each test and keeps it in a member, which the achievement test
 * replaces with a new one in every round. The last test follows the hints, which change with the
 * game clock, the control mode and the kill.
 */
#include "game/missions/story/Level_Ponzi.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_PonziTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Ponzi> ponzi;
    void SetUp() override {
        StoryMissionTest::SetUp();
        ponzi = play<Level_Ponzi>(1, 1);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
        // pointer without checking it again.
        ASSERT_TRUE(ponzi);
    }
};

TEST_F(Level_PonziTest, OneTargetStandsOnTheBalconyAndNeverReacts) {
    ASSERT_EQ(ponzi->charactersList().size(), 1u);
    ASSERT_EQ(ponzi->killList().size(), 1u);
    EXPECT_EQ(ponzi->drawList().size(), 1u);
    auto death = std::dynamic_pointer_cast<Behavior_Death>(ponzi->humanA()->deathBehavior());
    ASSERT_TRUE(death);
    EXPECT_EQ(death->mode(), Behavior_Death::kModeKnees);
    EXPECT_TRUE(death->shouldSpillBloodWall());
    EXPECT_EQ(ponzi->posicaoCamera0(), (Point{0, -0.7f}));
    EXPECT_EQ(ponzi->zoom0(), 1.5f);  // the scenery moves under the scope
    EXPECT_EQ(ponzi->texturesArray().size(), 8u);

    // A miss leaves him standing, and nothing else can end the mission.
    shootAt({-1.2f, 0.6f});
    // A long wait, so that a late reaction to the miss would show.
    frames(600);
    EXPECT_TRUE(ponzi->humanA()->isAlive());
    EXPECT_EQ(ponzi->myResult, 0);
    shoot(ponzi->humanA());
    EXPECT_EQ(ponzi->myResult, 1);
    EXPECT_EQ(*ponzi->comment(), "Congrats, agent!");
    EXPECT_EQ(*ponzi->tipForGameResult(1), "Aim at his head and he's history..");
}

TEST_F(Level_PonziTest, AWinBeforeFiveSecondsPaysTheAchievementOneAtFiveDoesNot) {
    struct Case {
        double killAt;
        bool paid;
    };
    for (const Case& c : {Case{4.99, true}, Case{5.0, false}, Case{5.01, false}}) {
        SCOPED_TRACE(c.killAt);
        // Cleared because the flag outlives the mission: the paid round at 4.99 comes first.
        RecordsManager::sharedRecordsManager().setAchievement_ponzi(false);
        ponzi = play<Level_Ponzi>(1, 1);
        setStars(1);
        // Steps of 1/64 s keep the game clock exact: 4.984375 s, then the rest.
        frames(319, 1.0 / 64);
        // This last frame differs by case: 0.005625 s to reach 4.99, 0.015625 s for 5.0 and
        // 0.025625 s for 5.01.
        frames(1, c.killAt - GameLogic::getGameTime());
        ASSERT_NEAR(GameLogic::getGameTime(), c.killAt, 1e-6);
        shoot(ponzi->humanA());
        frames(10);  // the frames after the shot run later than the kill
        // The round at 4.99 pays although the clock has passed five by now, so the time of the
        // kill is what counts.
        EXPECT_EQ(RecordsManager::sharedRecordsManager().achievement_ponzi(), c.paid);
    }
}

TEST_F(Level_PonziTest, TheHintsFollowTheClockTheControlModeAndTheKill) {
    // The mode at the start may be either one, so the expected texts are chosen from it instead of
    // being fixed.
    const bool tilt = GameLogic::getControlMode() == 1;
    frames(1, 1.0 / 64);
    EXPECT_FALSE(ponzi->tutorComment());
    playUntil(1.0);
    EXPECT_EQ(*ponzi->tutorComment(), tilt ? "Tilt the device to move aim to target's head."
                                           : "Drag to move the aim to the target's head.");
    EXPECT_FALSE(ponzi->tutorComment2());
    // No frame follows the switch, so the hint has to change at once.
    GameLogic::changeControlMode();
    EXPECT_EQ(*ponzi->tutorComment(), tilt ? "Drag to move the aim to the target's head."
                                           : "Tilt the device to move aim to target's head.");
    playUntil(6.5);
    // The variable still holds the mode from before the switch: true now means that dragging is
    // on, which goes with the fire button.
    EXPECT_EQ(*ponzi->tutorComment2(), tilt ? "When ready, press fire to shoot." : "When ready, tap to shoot.");
    shoot(ponzi->humanA());
    EXPECT_EQ(*ponzi->tutorComment(), "Such skill...");
    EXPECT_FALSE(ponzi->tutorComment2());
}

}  // namespace
}  // namespace qm
