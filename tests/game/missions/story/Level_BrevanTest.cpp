/*
 * Follows the Brevan mission along its timetable: the car arrives and stops, the couple appear,
 * the car leaves, and the fan shoots the musician if nobody prevents it. stepTo moves the clock to
 * a planned moment in exact frames, and one more frame then shows what changes just after it.
 * Shots are placed between these moments to check who can be hit and which kills pay.
 */
#include "game/missions/story/Level_Brevan.h"

#include <gtest/gtest.h>

#include "game/engine/Human.h"
#include "game/engine/props/Car.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// Times such as 4.5 and 8.5 are multiples of 1/32, so the clock lands on them exactly.
constexpr double kExactFrame = 1.0 / 32;

class Level_BrevanTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Brevan> play() { return StoryMissionTest::play<Level_Brevan>(5, 5); }
    void stepTo(double t) {
        while (GameLogic::getGameTime() < t) frames(1, kExactFrame);
    }
};

// In for 4.5 s, standing 4 s, then off to the west.
TEST_F(Level_BrevanTest, TheCarStopsAtFourAndAHalfSecondsAndLeavesAfterEightAndAHalf) {
    auto brevan = play();
    ASSERT_TRUE(brevan);
    EXPECT_EQ(brevan->drawList().back(), brevan->carArriving());
    const Point start = brevan->carArriving()->getPos();
    stepTo(1.0);
    // The tolerance covers one frame of travel: 0.7 / 32 is about 0.022, under the 0.03 allowed.
    EXPECT_NEAR(brevan->carArriving()->getPos().x - start.x, -0.7f, 0.03f);
    EXPECT_NEAR(brevan->carArriving()->getPos().y - start.y, -0.027f, 0.002f);
    stepTo(4.5);
    const Point stopped = brevan->carArriving()->getPos();
    stepTo(8.5);
    EXPECT_EQ(brevan->carArriving()->getPos(), stopped);
    // At 8.5 the car still stands exactly where it stopped; this frame, to 8.53125, is the first
    // that moves it west.
    frames(1, kExactFrame);
    EXPECT_LT(brevan->carArriving()->getPos().x, stopped.x);
}

// Until a second after the car stops the couple are not there: no shot finds them.
TEST_F(Level_BrevanTest, TheCoupleAppearJustAfterFiveAndAHalfSecondsAndCannotBeHitBefore) {
    auto brevan = play();
    stepTo(2.0);
    EXPECT_TRUE(brevan->musician()->invisible());
    shoot(brevan->musician());
    shoot(brevan->wife());
    EXPECT_TRUE(brevan->musician()->isAlive());
    EXPECT_TRUE(brevan->wife()->isAlive());
    EXPECT_EQ(brevan->myResult, 0);
    stepTo(5.5);
    EXPECT_TRUE(brevan->musician()->invisible());
    frames(1, kExactFrame);
    EXPECT_FALSE(brevan->musician()->invisible());
    EXPECT_FALSE(brevan->wife()->invisible());
    EXPECT_FALSE(brevan->musician()->invunerable());
    shoot(brevan->wife());
    EXPECT_EQ(brevan->myResult, 8);
    EXPECT_EQ(*brevan->comment(), "That was mean!");
}

TEST_F(Level_BrevanTest, TwoPassersByBeforeTheCarArrivesPay) {
    struct Case {
        double at;
        bool paid;
    };
    // The same two kills are tried while the car is still rolling and at the moment it stops,
    // which is already too late.
    for (const Case& c : {Case{4.0, true}, Case{4.5, false}}) {
        SCOPED_TRACE(c.at);
        RecordsManager::sharedRecordsManager().reset();
        auto brevan = play();
        setStars(1);
        stepTo(c.at);
        shoot(brevan->innocent(0));
        shoot(brevan->innocent(2));
        // Shooting passers-by loses the mission with 8 in both cases; the achievement is paid in
        // spite of the loss.
        EXPECT_EQ(brevan->myResult, 8);
        frames(1, kExactFrame);
        EXPECT_EQ(brevan->hasAccomplishedAchievement(), c.paid);
        GameLogic::termina(true);
    }
}

// Left alone, the fan shoots the musician, and his wife runs.
TEST_F(Level_BrevanTest, LeftAloneTheFanKillsTheMusician) {
    auto brevan = play();
    while (brevan->musician()->isAlive() && GameLogic::getGameTime() < 20) frames(1);
    frames(1);
    EXPECT_EQ(brevan->myResult, 11);
    EXPECT_EQ(*brevan->comment(), "You let him die!");
    EXPECT_TRUE(brevan->wife()->didReact());
    EXPECT_EQ(*brevan->specialTargetName(), "briefing_brevan");
}

}  // namespace
}  // namespace qm
