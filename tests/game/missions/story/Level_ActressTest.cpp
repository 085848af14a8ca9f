#include "game/missions/story/Level_Actress.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/Human.h"
#include "game/missions/story/Level_Duel.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_ActressTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Actress> play() { return StoryMissionTest::play<Level_Actress>(6, 1); }
};

bool wallBlood(const std::shared_ptr<Character>& person) {
    return std::dynamic_pointer_cast<Behavior_Death>(person->deathBehavior())->shouldSpillBloodWall();
}

TEST_F(Level_ActressTest, TheWallTakesBloodOnlyInsideItsOpenStretches) {
    struct Case {
        float x;
        bool blood;
    };
    for (const Case& c : {Case{-1.41f, false}, Case{-1.40f, true}, Case{-0.31f, true}, Case{-0.3f, false},
                          Case{0.1f, false}, Case{0.11f, true}, Case{1.19f, false}, Case{1.3f, false},
                          Case{1.55f, true}, Case{2.0f, false}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Level_Actress::checkShouldSpillBloodWallAtPosition({c.x, -0.7f}), c.blood);
    }
    auto actress = play();
    ASSERT_TRUE(actress);
    EXPECT_EQ(actress->killList(), (CharacterList{actress->psycho()}));
    frames(1);
    // Both start west of the first wall, then run along it.
    EXPECT_FALSE(wallBlood(actress->psycho()));
    EXPECT_FALSE(wallBlood(actress->actress()));
    while (actress->actress()->pos().x <= -1.40f) frames(1);
    frames(1);
    EXPECT_TRUE(wallBlood(actress->actress()));
    EXPECT_FALSE(wallBlood(actress->psycho()));
}

// He comes in from out of the scene: that is no escape before 4 s.
TEST_F(Level_ActressTest, BeingOutOfTheSceneLosesOnlyAfterFourSeconds) {
    auto actress = play();
    frames(10);
    ASSERT_TRUE(actress->isOutOfBounds(actress->psycho()));
    EXPECT_FALSE(actress->enemyEscaped());
    EXPECT_EQ(actress->myResult, 0);
    // A shot turns him back west; he leaves the scene that way.
    shootAt({1.0f, 0.5f});
    while (actress->myResult == 0 && GameLogic::getGameTime() < 20) frames(1);
    EXPECT_GT(actress->timeOfResult(), 4.0);
    EXPECT_EQ(actress->myResult, 15);
    EXPECT_LT(actress->psycho()->pos().x, 0.0f);
    EXPECT_EQ(*actress->comment(), "You let the psycho escape!!");
}

TEST_F(Level_ActressTest, ShootingTheActressLoses) {
    auto actress = play();
    frames(60);
    shoot(actress->actress());
    EXPECT_EQ(actress->myResult, 8);
    EXPECT_EQ(*actress->comment(), "Ops.. you killed a superstar!");
    EXPECT_EQ(*actress->tipForGameResult(8), "All you gotta do is protect her!");
}

// The second-shot achievement of both missions: a miss then the winning kill
// pays; a first-shot win, or a win at the third shot, does not.
enum class Shot { miss, kill };

TEST_F(Level_ActressTest, TheSecondShotAchievementOfTheActressAndTheDuel) {
    struct Case {
        std::vector<Shot> shots;
        bool paid;
    };
    const Case cases[] = {{{Shot::miss, Shot::kill}, true},
                          {{Shot::kill}, false},
                          {{Shot::miss, Shot::miss, Shot::kill}, false}};
    for (int mission : {1, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(mission) + " " + std::to_string(c.shots.size()));
            RecordsManager::sharedRecordsManager().reset();
            load(6, mission);
            auto level = GameLogic::getLevel();
            setStars(1);
            // The duel's second cowboy shoots the first at about 3.3 s; then one is left.
            playUntil(mission == 1 ? 3.0 : 3.4);
            for (Shot shot : c.shots) {
                if (shot == Shot::miss) {
                    shootAt({1.5f, 0.8f});
                } else if (auto actress = std::dynamic_pointer_cast<Level_Actress>(level)) {
                    shoot(actress->psycho());
                } else if (auto duel = std::dynamic_pointer_cast<Level_Duel>(level)) {
                    ASSERT_FALSE(duel->cowboyA()->isAlive());
                    shoot(duel->cowboyB());
                }
                frames(1);
            }
            EXPECT_EQ(level->myResult, 1);
            EXPECT_EQ(level->hasAccomplishedAchievement(), c.paid);
            GameLogic::termina(true);
        }
    }
}

}  // namespace
}  // namespace qm
