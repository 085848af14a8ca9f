/*
 * Follows a shoplifter who moves one way while facing the other, among eleven shoppers, and checks
 * how a miss, a wrong kill and a double kill turn out. Each test starts the mission and lets it
 * run a moment before shooting. To have one bullet take two people, the fixture puts two hit areas
 * on the same point, and the achievement then depends on the number of shots as well as on the
 * dead.
 */
#include "game/missions/story/Level_Moonwalk.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/Human.h"
#include "game/engine/Target.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_MoonwalkTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Moonwalk> play() { return StoryMissionTest::play<Level_Moonwalk>(10, 1); }
    static bool groundBlood(const std::shared_ptr<Human>& p) {
        return std::dynamic_pointer_cast<Behavior_Death>(p->deathBehavior())->shouldSpillBloodGround();
    }
    // Both shoppers' hit areas on one point of the floor, so one bullet takes both.
    static void standTogether(const Level_Moonwalk& m, size_t a, size_t b, Point at) {
        // Only the hit areas are moved, not the people, so the shot has to follow at once, with no
        // frame run in between.
        m.shoppers()[a]->mainTarget()->setPos(at);
        m.shoppers()[b]->mainTarget()->setPos(at);
    }
    static constexpr Point kSpot{0.3f, 1.2f};
};

TEST_F(Level_MoonwalkTest, TheShopliftersAmongElevenShoppersAllDrawn) {
    auto moon = play();
    ASSERT_TRUE(moon);
    EXPECT_EQ(moon->killList(), (CharacterList{moon->criminal()}));
    ASSERT_EQ(moon->shoppers().size(), 11u);
    EXPECT_EQ(moon->charactersList().size(), 12u);
    EXPECT_EQ(moon->drawList().size(), 12u);
    // Only he and the first three shoppers bleed on the floor; the eighth walks out of step.
    EXPECT_TRUE(groundBlood(moon->criminal()));
    for (size_t i = 0; i < 11; ++i) EXPECT_EQ(groundBlood(moon->shoppers()[i]), i < 3) << i;
    EXPECT_EQ(moon->shoppers()[7]->behaviorList().front()->drawPhase(), 1.0);
}

// He walks east facing west and back facing east: always the other way.
TEST_F(Level_MoonwalkTest, HeMovesTheOtherWayHeFaces) {
    auto moon = play();
    playUntil(0.5);
    const float x = moon->criminal()->pos().x;
    frames(10);
    EXPECT_GT(moon->criminal()->pos().x, x);
    // His x has just grown over ten frames, which is a move to the east, so facing West proves the
    // backward walk.
    EXPECT_EQ(moon->criminal()->curBehavior()->dir(), Behavior::West);
}

TEST_F(Level_MoonwalkTest, AMissSendsHimRunningOffWest) {
    auto moon = play();
    playUntil(1);
    // No hit area has been moved to kSpot in this test, so the bullet meets nobody and only scares
    // him.
    shootAt(kSpot);
    EXPECT_EQ(moon->nShots(), 1);
    EXPECT_EQ(moon->streak(), 0);  // no streaks here
    while (moon->myResult == 0 && GameLogic::getGameTime() < 10) frames(1);
    EXPECT_EQ(moon->myResult, 15);
    EXPECT_LT(moon->criminal()->pos().x, 0);
    EXPECT_EQ(*moon->comment(), "You let him run away!");
}

TEST_F(Level_MoonwalkTest, TwoShoppersWithTheFirstShotPayAndWithASecondShotDoNot) {
    // Both rounds end with two dead shoppers and the result 8; they differ only in whether one
    // shot or two were needed.
    for (int firstShotKills : {2, 1}) {
        SCOPED_TRACE(firstShotKills);
        RecordsManager::sharedRecordsManager().reset();
        auto moon = play();
        setStars(1);
        playUntil(1);
        if (firstShotKills == 2) {
            standTogether(*moon, 0, 1, kSpot);
            shootAt(kSpot);
        } else {
            shoot(moon->shoppers()[0]);
            frames(70);
            shoot(moon->shoppers()[1]);
        }
        frames(1);
        EXPECT_EQ(moon->myResult, 8);
        EXPECT_EQ(*moon->comment(), "Ya killed an innocent!");
        EXPECT_EQ(moon->nShots(), firstShotKills == 2 ? 1 : 2);
        EXPECT_EQ(moon->hasAccomplishedAchievement(), firstShotKills == 2);
        // The money is 200 in the round that pays nothing, so 5600 in the other is those 200 and
        // the 5400 of the achievement. The reset at the top of the round keeps the first payment
        // out of the second.
        EXPECT_EQ(RecordsManager::sharedRecordsManager().money(), firstShotKills == 2 ? 200 + 5400 : 200);
        GameLogic::termina(true);
    }
}

}  // namespace
}  // namespace qm
