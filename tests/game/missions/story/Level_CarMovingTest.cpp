/*
 * Checks that the car and its driver move as one, that the driver's death stops the car and wins,
 * and that his escape on the left loses. Positions are sampled before and after a run of frames,
 * so motion is judged by differences and not by fixed places. The last test covers the
 * achievement, which depends on how many people are dead and on whether the driver is among them.
 */
#include "game/missions/story/Level_CarMoving.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death_Car.h"
#include "game/engine/Human.h"
#include "game/engine/props/CarWithStickInside.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_CarMovingTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_CarMoving> play() { return StoryMissionTest::play<Level_CarMoving>(4, 3); }
};

TEST_F(Level_CarMovingTest, TheCarKeepsPaceWithItsDriverAndStandsOnceHeIsShot) {
    auto car = play();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->killList(), (CharacterList{car->tHumanD()}));
    EXPECT_EQ(car->drawList().back(), car->car());
    EXPECT_TRUE(std::dynamic_pointer_cast<Behavior_Death_Car>(car->tHumanD()->deathBehavior()));
    const float from = car->car()->getPos().x;
    frames(60);
    EXPECT_NEAR(car->car()->getPos().x - from, -0.9f, 0.02f);
    // The car stays about 0.1 to the right of the driver, so it follows his position and does not
    // drift away on a speed of its own.
    EXPECT_NEAR(car->car()->getPos().x - car->tHumanD()->pos().x, 0.1f, 0.02f);
    shoot(car->tHumanD());
    EXPECT_EQ(car->myResult, 1);
    EXPECT_EQ(*car->comment(), "You definitely deserve a reward.");
    // Lets the car react to the death before its resting place is sampled; from then on its x must
    // not change at all.
    frames(1);
    const float stopped = car->car()->getPos().x;
    frames(30);
    EXPECT_EQ(car->car()->getPos().x, stopped);
    EXPECT_TRUE(car->car()->isShot());
}

// He is gone only off the left, once he has crossed the middle.
TEST_F(Level_CarMovingTest, TheDriverEscapesOffTheLeft) {
    auto car = play();
    EXPECT_TRUE(car->isOutOfBounds(car->tHumanD()));  // he starts beyond the right edge
    frames(1);
    EXPECT_FALSE(car->enemyEscaped());
    while (car->myResult == 0 && GameLogic::getGameTime() < 15) frames(1);
    EXPECT_EQ(car->myResult, 15);
    EXPECT_LT(car->tHumanD()->pos().x, 0);
    EXPECT_TRUE(car->isOutOfBoundsLeft(car->tHumanD()));
}

TEST_F(Level_CarMovingTest, TwoDeadBystandersWhileHeDrivesOrThreeDeadPay) {
    struct Case {
        bool driver;
        int bystanders;
        bool paid;
    };
    // With the driver alive two dead are enough; with him among the dead it takes three, so the
    // driver and one bystander do not pay.
    for (const Case& c : {Case{false, 2, true}, Case{true, 1, false}, Case{true, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.driver) + " " + std::to_string(c.bystanders));
        RecordsManager::sharedRecordsManager().reset();
        auto car = play();
        setStars(1);
        frames(150);  // the driver in the scene
        if (c.driver) car->tHumanD()->die();
        // No frame runs between these deaths, so the mission first sees them together and their
        // order plays no part.
        for (int i = 0; i < c.bystanders; ++i) car->bystander(i)->die();
        frames(1);
        EXPECT_EQ(car->hasAccomplishedAchievement(), c.paid);
        GameLogic::termina(true);
    }
}

}  // namespace
}  // namespace qm
