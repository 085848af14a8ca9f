/*
 * Plays the news mission through the shared story fixture and checks its cast, the gunman's
 * steadiness and the scoring. The tests build the mission with play(), move the game clock with
 * frames or playUntil, fire with shootAt or shoot, and then read the result code and the state of
 * the people. The waiting loops give up at 10 seconds, so a mission that never decides fails an
 * assertion instead of hanging.
 */
#include "game/missions/story/Level_BackToNews.h"

#include <gtest/gtest.h>

#include "game/engine/Human.h"
#include "game/engine/Target.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_BackToNewsTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_BackToNews> play() { return StoryMissionTest::play<Level_BackToNews>(8, 2); }
};

TEST_F(Level_BackToNewsTest, EveryoneIsHitLargerAndOnlyTheGunmanIsTheTarget) {
    auto news = play();
    ASSERT_TRUE(news);
    ASSERT_EQ(news->charactersList().size(), 5u);
    EXPECT_EQ(news->charactersList()[1], news->executorA());
    EXPECT_EQ(news->killList(), (CharacterList{news->executorA()}));
    EXPECT_TRUE(news->executorA()->blockReaction());
    const auto plain = Human::runningDesperateForthFromToSpeedDirSize({1, -1.35f}, {-10, -1.35f}, 0.4f,
                                                                      Behavior::West, 0.36f);
    // The expected width comes from a figure built here, so the check is on the ratio 1.3 and
    // survives a change of the base target size.
    EXPECT_NEAR(news->innocent(0)->mainTarget()->getHorizDim(), 1.3f * plain->mainTarget()->getHorizDim(), 1e-5);
    EXPECT_EQ(news->DT(), 3.0);
}

// Shots never alarm the gunman: his chain goes on and the journalist falls (11).
TEST_F(Level_BackToNewsTest, AMissNeverBreaksTheGunmansChain) {
    auto news = play();
    playUntil(1.0);
    // The copied pointer keeps the old behaviour to compare with; a new behaviour after the miss
    // would make the two differ.
    const auto before = news->executorA()->curBehavior();
    shootAt({-1.5f, 1.0f});
    frames(1);
    EXPECT_FALSE(news->executorA()->didReact());
    EXPECT_EQ(news->executorA()->curBehavior(), before);
    while (news->myResult == 0 && GameLogic::getGameTime() < 10) frames(1);
    EXPECT_EQ(news->myResult, 11);
    EXPECT_FALSE(news->innocent(0)->isAlive());
    EXPECT_EQ(*news->comment(), "That's just a new scandal!");
}

TEST_F(Level_BackToNewsTest, TheGunmanKilledAfterTheJournalistFellKeepsElevenAndPays) {
    auto news = play();
    setStars(1);
    while (news->innocent(0)->isAlive() && GameLogic::getGameTime() < 10) frames(1);
    frames(1);
    ASSERT_EQ(news->myResult, 11);
    // Still unpaid with the journalist dead and the result at 11, so the payment checked below can
    // come only from the gunman's death.
    EXPECT_FALSE(RecordsManager::sharedRecordsManager().achievement_backToNews());
    shoot(news->executorA());
    frames(1);
    EXPECT_FALSE(news->executorA()->isAlive());
    EXPECT_EQ(news->myResult, 11);
    EXPECT_TRUE(RecordsManager::sharedRecordsManager().achievement_backToNews());
    EXPECT_EQ(news->streak(), 0);  // no streaks in this mission
}

}  // namespace
}  // namespace qm
