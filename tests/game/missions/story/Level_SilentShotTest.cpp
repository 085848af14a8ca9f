/*
 * Follows a thief through his crossings, first with no shot fired until the mission is lost, then
 * with a kill on the first or second crossing. The mission's appearance counter is what tells one
 * crossing from the next, so both tests watch it while they step the frames.
 */
#include "game/missions/story/Level_SilentShot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_SilentShotTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_SilentShot> play() { return StoryMissionTest::play<Level_SilentShot>(5, 3); }
};

// West along the lower walkway, east along the upper one, four times; the fifth never shows.
TEST_F(Level_SilentShotTest, TheThiefCrossesFourTimesThenIsGone) {
    auto silent = play();
    ASSERT_TRUE(silent);
    std::vector<float> walkways;
    // Starts at 1 because the first thief's walkway is stored before the loop; each later change
    // of the counter then adds one entry, five in all.
    int32_t seen = 1;
    walkways.push_back(silent->criminal()->pos().y);
    while (silent->myResult == 0 && GameLogic::getGameTime() < 40) {
        frames(1);
        if (silent->nAppearances() != seen) {
            seen = silent->nAppearances();
            walkways.push_back(silent->criminal()->pos().y);
            EXPECT_EQ(silent->killList(), (CharacterList{silent->criminal()}));
            EXPECT_EQ(silent->charactersList(), (CharacterList{silent->criminal()}));
        }
    }
    EXPECT_EQ(silent->myResult, 13);
    EXPECT_EQ(silent->nAppearances(), 5);
    EXPECT_EQ(walkways, (std::vector<float>{-0.16f, 0.6f, -0.16f, 0.6f, -0.16f}));
    // The fifth thief stands at the edge of his run, out of the scene, when the mission is lost.
    EXPECT_GT(std::fabs(silent->criminal()->pos().x), silent->maxBoundX());
    EXPECT_EQ(silent->DT(), 0.5);
}

TEST_F(Level_SilentShotTest, AKillOnTheFirstCrossingPaysAndLaterOnesDoNot) {
    for (int crossing : {1, 2}) {
        SCOPED_TRACE(crossing);
        RecordsManager::sharedRecordsManager().reset();
        auto silent = play();
        setStars(1);
        while (silent->nAppearances() < crossing || std::fabs(silent->criminal()->pos().x) > 0.5f) frames(1);
        // Both conditions of the wait matter: for crossing 2 the position alone would stop it on
        // the first pass through the middle. He is shot within 0.5 of x = 0.
        shoot(silent->criminal());
        frames(1);
        EXPECT_EQ(silent->myResult, 1);
        // A win holds the result for 3.0 s, against 0.5 s when he gets away.
        EXPECT_EQ(silent->DT(), 3.0);
        EXPECT_EQ(silent->hasAccomplishedAchievement(), crossing == 1);
        GameLogic::termina(true);
    }
}

}  // namespace
}  // namespace qm
