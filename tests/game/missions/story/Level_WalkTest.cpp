/*
 * Plays Level_Walk through the shared mission fixture and reads the outcome from its walking
 * target and the shared records. One helper gives his horizontal position, which a test can wait
 * on, and the other tells whether his death would stain the wall, which is compared before and
 * after a shot. Test groups and achievement flags live in shared managers, so they are set before
 * the mission that should see them is played.
 */
#include "game/missions/story/Level_Walk.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_WalkTest : public test::StoryMissionTest {
protected:
    float targetX(const std::shared_ptr<Human>& who) { return who->mainTarget()->getPos().x; }
    bool wallBlood(const std::shared_ptr<Human>& who) {
        return std::dynamic_pointer_cast<Behavior_Death>(who->deathBehavior())->shouldSpillBloodWall();
    }
};

TEST_F(Level_WalkTest, AKillInFrontOfTheWallPaintsItAndOnePastItLeavesItCleanAndPays) {
    struct Case {
        float shootPastX;
        bool clean;
    };
    // The first case fires just past x = -0.5, in front of the wall, and expects a stain and no
    // achievement. The second waits until he is past kWallEndX and expects the reverse.
    for (const Case& c : {Case{-0.5f, false}, Case{Level_Walk::kWallEndX, true}}) {
        SCOPED_TRACE(c.shootPastX);
        RecordsManager::sharedRecordsManager().setAchievement_walk(false);
        auto walk = play<Level_Walk>(1, 3);
        ASSERT_TRUE(walk);
        setStars(1);
        const auto louie = walk->humanA();
        EXPECT_TRUE(wallBlood(louie));
        while (targetX(louie) <= c.shootPastX) frames(1);
        shoot(louie);
        frames(2);
        EXPECT_EQ(walk->myResult, 1);
        EXPECT_EQ(wallBlood(louie), !c.clean);
        EXPECT_EQ(RecordsManager::sharedRecordsManager().achievement_walk(), c.clean);
    }
}

TEST_F(Level_WalkTest, HeCannotEscapeInTheFirstTwoSecondsButLosesTheMissionAfter) {
    auto walk = play<Level_Walk>(1, 3);
    const auto louie = walk->humanA();
    frames(30);
    louie->mainTarget()->setPos({-5, -0.6f});  // far outside the bounds
    EXPECT_TRUE(walk->isOutOfBounds(louie));
    EXPECT_FALSE(walk->enemyEscaped());
    playUntil(Level_Walk::kNoEscapeSeconds - 0.02);
    // The position is forced again after each run of frames, so the next check does not depend on
    // where those frames left him.
    louie->mainTarget()->setPos({-5, -0.6f});
    EXPECT_EQ(walk->myResult, 0);
    playUntil(Level_Walk::kNoEscapeSeconds);
    louie->mainTarget()->setPos({-5, -0.6f});
    frames(1);
    EXPECT_EQ(walk->myResult, 15);
    EXPECT_EQ(*walk->comment(), "Targets have escaped!");
}

TEST_F(Level_WalkTest, TheEasierLevelsPlayHimAsMissionFourSlowerAndEasierToHit) {
    auto normal = play<Level_Walk>(1, 3);
    ASSERT_TRUE(normal);
    const float dim = normal->humanA()->mainTarget()->getHorizDim();
    const float start = targetX(normal->humanA());
    frames(60);
    const float normalStep = targetX(normal->humanA()) - start;

    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 2);
    auto easier = play<Level_Walk>(1, 4);
    ASSERT_TRUE(easier);
    EXPECT_FLOAT_EQ(easier->humanA()->mainTarget()->getHorizDim(), 2 * dim);
    EXPECT_NEAR(targetX(easier->humanA()) - start, 0.1f, 1e-4);  // starts at -1.85 instead of -1.95
    const float easierStart = targetX(easier->humanA());
    frames(60);
    // Both steps cover 60 frames, so their ratio is that of the speeds: 0.25 / 0.3 is about 0.833,
    // and the tolerance accepts 0.813 to 0.853.
    EXPECT_NEAR((targetX(easier->humanA()) - easierStart) / normalStep, 0.25f / 0.3f, 0.02);
}

}  // namespace
}  // namespace qm
