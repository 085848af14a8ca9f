#include "game/missions/story/Level_Train.h"

#include <gtest/gtest.h>

#include "game/engine/Human.h"
#include "game/engine/props/Train.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_TrainTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Train> play() { return StoryMissionTest::play<Level_Train>(6, 2); }
};

// Until the pickpocket steps off the kill list is empty, and that is no win.
TEST_F(Level_TrainTest, NoWinBeforeThePickpocketWithAnEmptyKillList) {
    auto train = play();
    ASSERT_TRUE(train);
    EXPECT_TRUE(train->killList().empty());
    ASSERT_EQ(train->drawList().size(), 9u);
    EXPECT_EQ(train->drawList()[5], train->train());
    playUntil(3.0);
    shootAt({1.7f, 0.9f});  // nobody
    EXPECT_FALSE(train->killListDone());
    EXPECT_EQ(train->myResult, 0);
    playUntil(5.9);
    EXPECT_FALSE(train->criminal());
    EXPECT_TRUE(train->passenger(0));
    playUntil(6.0);
    ASSERT_TRUE(train->criminal());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(train->passenger(i));
    EXPECT_EQ(train->charactersList(), (CharacterList{train->criminal()}));
    EXPECT_EQ(train->killList(), (CharacterList{train->criminal()}));
    EXPECT_EQ(train->drawList().front(), train->criminal());
    EXPECT_FALSE(train->killListDone());
}

TEST_F(Level_TrainTest, ACommuterShotBeforeSixSecondsLosesAndPays) {
    auto train = play();
    setStars(1);
    frames(30);
    shoot(train->passenger(1));
    EXPECT_EQ(train->myResult, 8);
    EXPECT_EQ(*train->comment(), "Ya killed an innocent!");
    frames(1);
    EXPECT_TRUE(RecordsManager::sharedRecordsManager().achievement_train());
}

// Standing in front of him, the train stops the shot; once it has pulled out he can be hit.
TEST_F(Level_TrainTest, TheTrainInFrontStopsAShotAtThePickpocket) {
    auto train = play();
    playUntil(6.5);
    ASSERT_TRUE(train->criminal());
    ASSERT_TRUE(train->train()->isPresent(train->killCirclePosForCharacter(train->criminal())));
    shoot(train->criminal());
    EXPECT_TRUE(train->criminal()->isAlive());
    EXPECT_EQ(train->myResult, 0);
    while (train->train()->isPresent(train->killCirclePosForCharacter(train->criminal()))) frames(1);
    shoot(train->criminal());
    EXPECT_FALSE(train->criminal()->isAlive());
    EXPECT_EQ(train->myResult, 1);
    EXPECT_EQ(*train->comment(), "Fantastic!");
}

// His being out of the scene loses only after 8 s.
TEST_F(Level_TrainTest, ThePickpocketOutBeforeEightSecondsIsNoLoss) {
    auto train = play();
    playUntil(6.1);
    const auto& criminal = train->criminal();
    // Scared by a shot the train stops, he runs off east.
    shoot(criminal);
    ASSERT_TRUE(criminal->isAlive());
    criminal->setPos({3.0f, -0.928f});
    criminal->updateTargetPos();
    ASSERT_TRUE(train->isOutOfBounds(criminal));
    EXPECT_FALSE(train->enemyEscaped());
    while (train->myResult == 0 && GameLogic::getGameTime() < 12) frames(1);
    EXPECT_EQ(train->myResult, 15);
    EXPECT_GT(train->timeOfResult(), 8.0);
    EXPECT_EQ(*train->comment(), "Don't let him escape agent!");
    EXPECT_EQ(train->DT(), 2.0);
}

}  // namespace
}  // namespace qm
