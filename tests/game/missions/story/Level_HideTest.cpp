#include "game/missions/story/Level_Hide.h"

#include <gtest/gtest.h>

#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Aim.h"
#include "game/engine/Human.h"
#include "game/engine/Obstacle.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_HideTest : public test::StoryMissionTest {
protected:
    // The street's sky, where nobody walks.
    static constexpr Point kNobody{0, 1.2f};
    std::shared_ptr<Level_Hide> play() { return StoryMissionTest::play<Level_Hide>(2, 1); }
};

TEST_F(Level_HideTest, TheBoothAndThePostStandBetweenThePassersByOfTheDrawList) {
    auto hide = play();
    ASSERT_TRUE(hide);
    const auto& people = hide->charactersList();
    ASSERT_EQ(people.size(), 7u);
    EXPECT_EQ(people[0], hide->target());
    EXPECT_EQ(hide->killList(), (CharacterList{hide->target()}));
    const auto& drawn = hide->drawList();
    ASSERT_EQ(drawn.size(), 9u);
    const DrawList front{people[1], people[2], people[5], people[6], people[0], people[3]};
    EXPECT_EQ(DrawList(drawn.begin(), drawn.begin() + 6), front);
    EXPECT_TRUE(std::dynamic_pointer_cast<Obstacle>(drawn[6]));
    EXPECT_TRUE(std::dynamic_pointer_cast<Obstacle>(drawn[7]));
    EXPECT_EQ(drawn[8], people[4]);
    EXPECT_EQ(hide->DT(), 2.5);
}

// The booth stands in front of him but has no hit area: it stops nothing.
TEST_F(Level_HideTest, AShotThroughTheBoothKillsHimAndWins) {
    auto hide = play();
    frames(10);
    shoot(hide->target());
    EXPECT_FALSE(hide->target()->isAlive());
    EXPECT_EQ(hide->myResult, 1);
    EXPECT_EQ(*hide->comment(), "So we have an international shipment.");
    EXPECT_EQ(*hide->tipForGameResult(1), "This guy is an expert in hiding.");
}

// Which scope each equipped weapon plays with, and whether it is silenced.
TEST_F(Level_HideTest, TheLentScopeIsSilencedUnlessTheRifleKeepsOneThatCannotBe) {
    struct Case {
        int32_t weapon, scope;
        bool silenced;
    };
    // The chapter-9 and rocket scopes cannot be silenced by the mission: they are from the start.
    for (const Case& c : {Case{0, 3, true}, Case{1, 3, true}, Case{3, 3, true}, Case{5, 5, true},
                          Case{9, 9, true}, Case{10, 10, true}, Case{12, 3, true}, Case{99, 3, true}}) {
        SCOPED_TRACE(c.weapon);
        RecordsManager::sharedRecordsManager().setAim(c.weapon);
        play();
        EXPECT_EQ(GameLogic::getAim()->aimType(), c.scope);
        EXPECT_EQ(GameLogic::getAim()->isSilenced(), c.silenced);
    }
}

TEST_F(Level_HideTest, ASilencedMissGoesUnnoticedAWrongKillSendsEverybodyRunning) {
    auto hide = play();
    frames(10);
    shootAt(kNobody);
    frames(2);
    for (const auto& person : hide->charactersList()) EXPECT_FALSE(person->didReact());
    const auto talker = hide->charactersList()[5];
    shoot(talker);
    EXPECT_EQ(hide->myResult, 8);
    EXPECT_EQ(*hide->comment(), "Ya killed the wrong guy!");
    for (const auto& person : hide->charactersList()) {
        if (person->isAlive()) {
            EXPECT_TRUE(person->didReact());
        }
    }
}

// A stunt after the loss: two more must fall within the 2.5 s before the result screen.
TEST_F(Level_HideTest, ThreeDeadBeforeTheResultScreenPayTheAchievement) {
    auto hide = play();
    setStars(1);
    const int32_t money = RecordsManager::sharedRecordsManager().money();
    frames(10);
    const auto& people = hide->charactersList();
    shoot(people[5]);
    frames(1);
    shoot(people[6]);
    frames(1);
    EXPECT_FALSE(RecordsManager::sharedRecordsManager().achievement_hide());
    shoot(people[3]);
    frames(1);
    EXPECT_TRUE(RecordsManager::sharedRecordsManager().achievement_hide());
    EXPECT_EQ(hide->myResult, 8);
    EXPECT_EQ(RecordsManager::sharedRecordsManager().money(), money + 160);
}

// Should he ever be scared off with no result set, his leaving the scene ends the mission.
TEST_F(Level_HideTest, TheTargetRunningOffTheSceneLetsHimEscape) {
    RecordsManager::sharedRecordsManager().setAim(10);
    auto hide = play();
    frames(10);
    shootAt(kNobody);
    frames(1);
    EXPECT_FALSE(hide->target()->didReact());  // the rocket scope is silenced too
    hide->target()->react();
    while (hide->myResult == 0 && GameLogic::getGameTime() < 10) frames(1);
    EXPECT_EQ(hide->myResult, 15);
    EXPECT_EQ(*hide->comment(), "Targets have escaped!");
}

TEST_F(Level_HideTest, TheEasierLevelsStartNextToTheBoothAndPointAtIt) {
    for (int group : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(group);
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", group);
        auto hide = play();
        const bool easier = group == 2 || group == 3;
        EXPECT_EQ(hide->posicaoCamera0(), easier ? (Point{0.7f, -0.8f}) : (Point{0, -0.5f}));
        EXPECT_EQ(*hide->tipForGameResult(8),
                  easier ? "Take a look at the telephone booth." : "This guy is an expert in hiding.");
    }
}

}  // namespace
}  // namespace qm
