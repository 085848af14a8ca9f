/*
 * Plays mission 4 of chapter 8 to check its cast, the pace at which walkers appear, which edge
 * counts as an escape and when the achievement pays. The walker test steps the clock with a frame
 * length of its own, while the escape test moves the intruder by hand instead of waiting for him
 * to run.
 */
#include "game/missions/story/Level_Armed.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/engine/Human.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// A power of two is exact in binary, so the clock adds up without rounding: 16 frames make exactly
// 0.5 s, and the half-second limits can be compared strictly.
constexpr double kExactFrame = 1.0 / 32;

class Level_ArmedTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Armed> play() { return StoryMissionTest::play<Level_Armed>(8, 4); }
};

TEST_F(Level_ArmedTest, ThreeStandingPeopleTwoWalkersAndTheKillerLast) {
    auto armed = play();
    ASSERT_TRUE(armed);
    ASSERT_EQ(armed->victims().size(), 3u);
    for (const auto& victim : armed->victims()) EXPECT_TRUE(victim);
    EXPECT_EQ(armed->nCharacters(), 2);
    EXPECT_EQ(armed->removeList().size(), 2u);
    EXPECT_EQ(armed->charactersList().size(), 6u);
    EXPECT_EQ(armed->drawList().back(), armed->intruder());
    EXPECT_EQ(armed->killList(), (CharacterList{armed->intruder()}));
    EXPECT_EQ(armed->wind(), -10.0f);
    EXPECT_EQ(armed->distance(), 1000.0f);
}

// The first walker on the first frame, the k-th not before k/2 s, three at most ever.
TEST_F(Level_ArmedTest, AtMostThreeWalkersEverTheKthNotBeforeHalfKSeconds) {
    auto armed = play();
    frames(1, kExactFrame);
    EXPECT_EQ(armed->iSpawnWalking(), 1);
    int32_t seen = 1;
    while (armed->myResult == 0 && GameLogic::getGameTime() < 40) {
        frames(1, kExactFrame);
        if (armed->iSpawnWalking() == seen) continue;
        ASSERT_EQ(armed->iSpawnWalking(), seen + 1);
        // seen still holds the count before this walker: with 1 seen the next must come after 0.5
        // s, with 2 seen after 1.0 s.
        EXPECT_GT(GameLogic::getGameTime(), 0.5 * seen);
        ++seen;
        EXPECT_LE(armed->nCharacters(), 3);
    }
    EXPECT_LE(seen, 3);
    // The draw list has to stay sorted by falling y after walkers join, so that people lower in
    // the picture are drawn over those higher up.
    for (size_t i = 1; i < armed->drawList().size(); ++i) {
        const auto* a = dynamic_cast<const Character*>(armed->drawList()[i - 1].get());
        const auto* b = dynamic_cast<const Character*>(armed->drawList()[i].get());
        EXPECT_GE(a->pos().y, b->pos().y) << i;
    }
}

TEST_F(Level_ArmedTest, OnlyTheLeftEdgeAfterFourSecondsIsAnEscape) {
    auto armed = play();
    // Just past the four-second mark, so that the side he is on decides the answer and not the
    // time.
    playUntil(4.1);
    const auto& man = armed->intruder();
    man->setPos({3.0f, -1.05f});
    man->updateTargetPos();
    ASSERT_TRUE(armed->isOutOfBounds(man));
    EXPECT_FALSE(armed->enemyEscaped());
    man->setPos({-3.0f, -1.05f});
    man->updateTargetPos();
    EXPECT_TRUE(armed->enemyEscaped());
}

// Left alone he shoots the first of the three (11) and everybody runs; killed
// in his run during the 2 s that follow, the achievement pays; killed while
// he paces, it does not.
TEST_F(Level_ArmedTest, PaidOnlyForAKillInHisVeryRunEvenAfterTheVictimFell) {
    for (bool waits : {false, true}) {
        SCOPED_TRACE(waits);
        RecordsManager::sharedRecordsManager().reset();
        auto armed = play();
        setStars(1);
        if (waits) {
            while (armed->victims().front()->isAlive() && GameLogic::getGameTime() < 40) frames(1);
            frames(2);
            EXPECT_EQ(armed->myResult, 11);
            for (const auto& person : armed->charactersList())
                if (person->isAlive()) { EXPECT_TRUE(person->didReact()); }
            EXPECT_EQ(typeid(*armed->intruder()->curBehavior()), typeid(Behavior_Running_Desperate));
        } else {
            playUntil(3.0);
        }
        shoot(armed->intruder());
        frames(1);
        EXPECT_FALSE(armed->intruder()->isAlive());
        // A kill during the run leaves the 11 of the fallen victim standing but still pays; the
        // early kill at 3 s wins with 1 and pays nothing.
        EXPECT_EQ(armed->myResult, waits ? 11 : 1);
        EXPECT_EQ(RecordsManager::sharedRecordsManager().achievement_armed(), waits);
        GameLogic::termina(true);
    }
}

}  // namespace
}  // namespace qm
