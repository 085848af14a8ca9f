/*
 * Plays the mission opened as (8, 1), where sixteen people cross a bridge and one of them is the
 * target. The tests cover the line-up, an escape that counts only once the clock has passed seven
 * seconds, and a shot that kills two pedestrians at once. Since everyone walks, the overlapping
 * pair is searched for frame by frame instead of being set up by hand.
 */
#include "game/missions/story/Level_Sabotage.h"

#include <gtest/gtest.h>

#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_SabotageTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Sabotage> play() { return StoryMissionTest::play<Level_Sabotage>(8, 1); }
};

TEST_F(Level_SabotageTest, SixteenOnTheBridgeAndOnlyTheShortOneIsTheTarget) {
    auto sabotage = play();
    ASSERT_TRUE(sabotage);
    ASSERT_EQ(sabotage->charactersList().size(), 16u);
    EXPECT_EQ(sabotage->charactersList().front(), sabotage->criminal());
    // The criminal comes first, so human(i) stands at i + 1 and the numbers run from 0 to 14.
    EXPECT_EQ(sabotage->charactersList()[1], sabotage->human(0));
    EXPECT_EQ(sabotage->charactersList()[15], sabotage->human(14));
    EXPECT_EQ(sabotage->killList(), (CharacterList{sabotage->criminal()}));
    EXPECT_EQ(sabotage->criminal()->size(), 0.4f);
    EXPECT_EQ(sabotage->human(12)->pos().x, 0.78f);  // M, the first westbound of the table
    EXPECT_EQ(*sabotage->tipForGameResult(15), "He is not that short.");
    EXPECT_EQ(*sabotage->tipForGameResult(1), "Don't need to hurry.");
}

// Scared off at once, he is out long before 7 s: no loss until then, and a loss just after.
TEST_F(Level_SabotageTest, OutBeforeSevenSecondsIsNoLossAndJustAfterItLosesAtOnce) {
    auto sabotage = play();
    frames(10);
    shootAt({1.5f, 1.5f});
    while (!sabotage->isOutOfBounds(sabotage->criminal())) frames(1);
    // Shows that he left before the limit, so the loop below tests the clock and not his position.
    EXPECT_LT(GameLogic::getGameTime(), 7.0);
    // Includes 7.0 itself, which must still be no loss; the first frame past it has to set 15.
    while (GameLogic::getGameTime() <= 7.0) {
        EXPECT_EQ(sabotage->myResult, 0);
        frames(1);
    }
    EXPECT_EQ(sabotage->myResult, 15);
    // One frame of 1/60 s and half of another as margin, so the loss must come before 7.025 s.
    EXPECT_LT(sabotage->timeOfResult(), 7.0 + 1.5 / 60);
    EXPECT_EQ(*sabotage->comment(), "Targets have escaped!");
}

// One bullet through two overlapping pedestrians kills both (8); a third
// death before the result screen still pays.
TEST_F(Level_SabotageTest, ABulletThroughTwoPedestriansKillsBothAndAThirdDeathPays) {
    auto sabotage = play();
    setStars(1);
    std::shared_ptr<Human> first, second;
    while (!first && GameLogic::getGameTime() < 15) {
        frames(1);
        // Looks for a pair in which the point aimed at, the hit centre of i, also lies in the hit
        // area of j. The criminal must not cover that point, or the same bullet would hit him too.
        // Both loops stop at the first pair found.
        for (int i = 0; i < 15 && !first; ++i)
            for (int j = 0; j < 15 && !first; ++j)
                if (i != j && sabotage->human(j)->isPresent(sabotage->killCirclePosForCharacter(sabotage->human(i))) &&
                    !sabotage->criminal()->isPresent(sabotage->killCirclePosForCharacter(sabotage->human(i)))) {
                    first = sabotage->human(i);
                    second = sabotage->human(j);
                }
    }
    // Fails here if no pair overlapped within fifteen seconds, before the null pointers are used.
    ASSERT_TRUE(first);
    shoot(first);
    EXPECT_FALSE(first->isAlive());
    EXPECT_FALSE(second->isAlive());
    EXPECT_EQ(sabotage->myResult, 8);
    frames(1);
    // Two deaths do not pay yet, even with a frame played after them.
    EXPECT_FALSE(RecordsManager::sharedRecordsManager().achievement_sabotage());
    frames(60);
    // Shoots the lowest number still alive, whichever two fell before, and then stops.
    for (int i = 0; i < 15; ++i) {
        if (!sabotage->human(i)->isAlive()) continue;
        shoot(sabotage->human(i));
        break;
    }
    frames(1);
    EXPECT_TRUE(RecordsManager::sharedRecordsManager().achievement_sabotage());
    // The third death pays but leaves the result of the first shot in place.
    EXPECT_EQ(sabotage->myResult, 8);
}

}  // namespace
}  // namespace qm
