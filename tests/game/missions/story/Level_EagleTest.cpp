/*
 * Checks the parachute mission: terrorists drop among civilians, kill one if left alone, and pay
 * the achievement only if all three are shot after touching down. Whether a man has landed is read
 * from his death behaviour, which is the parachute one while he hangs in the air.
 * shootEachOnLanding plays the mission by that rule and also records how near Caspar came to his
 * landing point, so the tests can tell landing from merely passing close.
 */
#include "game/missions/story/Level_Eagle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/behaviors/Behavior_Death_Parashooter.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_EagleTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Eagle> play() { return StoryMissionTest::play<Level_Eagle>(4, 4); }
    // Landed means that the parachute death no longer applies. A missing death behaviour would
    // count as landed too, because the cast of a null pointer is null.
    static bool landed(const std::shared_ptr<Human>& t) {
        return !std::dynamic_pointer_cast<Behavior_Death_Parashooter>(t->deathBehavior());
    }
    static float from(const std::shared_ptr<Human>& t, Point p) { return std::hypot(t->pos().x - p.x, t->pos().y - p.y); }
    // Whole drawn frames until every terrorist has touched down, each shot the frame he does.
    void shootEachOnLanding(Level_Eagle& eagle) {
        const std::shared_ptr<Human> terrorists[] = {eagle.terroristBalthazar(), eagle.terroristCaspar(),
                                                     eagle.terroristMelchior()};
        // At most 1500 frames, and fewer if the result screen comes first, so the loop ends even
        // when someone is never hit.
        for (int i = 0; i < 60 * 25 && screen.results.empty(); ++i) {
            frames(1);
            bool all = true;
            for (const auto& t : terrorists) {
                // Tested after the frame has run, so he is shot in the very frame in which his
                // behaviour changes. A man already dead is skipped, which lets a test kill one
                // beforehand.
                if (t->isAlive() && landed(t)) shoot(t);
                all = all && !t->isAlive();
            }
            // Measured whether Caspar is alive or dead, so a falling body counts as well, and
            // before the break, so the last frame is included.
            closestCaspar = std::min(closestCaspar, from(eagle.terroristCaspar(), eagle.terroristCasparLandingPos()));
            if (all) break;
        }
        frames(1);
    }
    // Starts far above the distances in the scene, so the first measurement replaces it.
    float closestCaspar = 99;
};

TEST_F(Level_EagleTest, TheCiviliansGoOnAndTheParachutistsComeDown) {
    auto eagle = play();
    ASSERT_TRUE(eagle);
    EXPECT_EQ(eagle->killList(), (CharacterList{eagle->terroristBalthazar(), eagle->terroristCaspar(),
                                                eagle->terroristMelchior()}));
    EXPECT_EQ(eagle->charactersList().back(), eagle->civilian(1));
    frames(30);
    shootAt({1.7f, 1.7f});
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(eagle->civilian(n)->didReact()) << n;
    while (eagle->myResult == 0 && GameLogic::getGameTime() < 20) frames(1);
    EXPECT_EQ(eagle->myResult, 11);  // a civilian shot by a terrorist
}

TEST_F(Level_EagleTest, ShotWhereTheyLandedAllThreePay) {
    auto eagle = play();
    setStars(1);
    shootEachOnLanding(*eagle);
    EXPECT_EQ(eagle->myResult, 1);
    EXPECT_TRUE(eagle->hasAccomplishedAchievement());
}

// Shot in the air, his body drifts down through his landing point: he never landed, so no pay.
TEST_F(Level_EagleTest, OneShotInTheAirLeavesTheAchievementUnpaid) {
    auto eagle = play();
    setStars(1);
    while (GameLogic::getGameTime() < 5) frames(1);
    shoot(eagle->terroristCaspar());
    ASSERT_FALSE(eagle->terroristCaspar()->isAlive());
    shootEachOnLanding(*eagle);
    // His body did come within reach of the landing point, so the missing payment below cannot be
    // put down to distance.
    EXPECT_LT(closestCaspar, Level_Eagle::kLandingReach);  // the old rule would have paid
    EXPECT_FALSE(eagle->terroristBalthazar()->isAlive());
    EXPECT_FALSE(eagle->terroristMelchior()->isAlive());
    EXPECT_FALSE(eagle->hasAccomplishedAchievement());
}

TEST_F(Level_EagleTest, TheEasierLevelsFallSlowerWithLargerTargets) {
    auto plain = play();
    frames(60);
    const float plainY = plain->terroristCaspar()->pos().y;
    const float plainDim = plain->terroristCaspar()->mainTarget()->getHorizDim();
    GameLogic::termina(true);
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 2);
    auto easier = play();
    EXPECT_EQ(easier->posicaoCamera0(), (Point{-0.6f, -0.2f}));
    frames(60);
    // Both men fall from height 2.5 for 60 frames. If the plain one were at 1.5, a drop of 1.0,
    // the easier one should have dropped 0.85 and be at 1.65.
    EXPECT_NEAR(2.5f - easier->terroristCaspar()->pos().y, 0.85f * (2.5f - plainY), 0.01f);
    EXPECT_NEAR(easier->terroristCaspar()->mainTarget()->getHorizDim(), 2 * plainDim, 1e-5);
}

}  // namespace
}  // namespace qm
