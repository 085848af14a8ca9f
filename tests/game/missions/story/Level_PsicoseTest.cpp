/*
 * Plays the mission opened as (2, 5), where a killer has to be shot before he reaches a girl. The
 * tests cover the cast and its music, the girl's death when nobody acts, and the results of
 * shooting either of the two. The achievement depends on where the killer stands when he is hit,
 * so its test places him by hand instead of waiting for his walk.
 */
#include "game/missions/story/Level_Psicose.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_PsicoseTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Psicose> play() { return StoryMissionTest::play<Level_Psicose>(2, 5); }
    static bool achievement() { return RecordsManager::sharedRecordsManager().achievement_psicose(); }
};

TEST_F(Level_PsicoseTest, TheGirlIsDrawnTheKillerIsNotAndHerTrackPlays) {
    auto psicose = play();
    ASSERT_TRUE(psicose);
    EXPECT_EQ(psicose->charactersList(), (CharacterList{psicose->vitima(), psicose->assassino()}));
    EXPECT_EQ(psicose->killList(), (CharacterList{psicose->assassino()}));
    // Missing from drawList does not take him out of the game: he is still in charactersList and
    // killList, and can be shot.
    EXPECT_EQ(psicose->drawList(), (DrawList{psicose->vitima()}));
    EXPECT_EQ(psicose->vitima()->style(), 17);
    EXPECT_EQ(psicose->assassino()->style(), 16);
    EXPECT_TRUE(std::dynamic_pointer_cast<Behavior_Death>(psicose->vitima()->deathBehavior())->shouldSpillBloodWall());
    // Calling back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(audio->tracks().empty());
    EXPECT_NE(audio->tracks().back().path.find("psicose_song"), std::string::npos);
    EXPECT_EQ(*psicose->specialTargetName(), "briefing_psycho");
    EXPECT_EQ(psicose->missionName()->size(), std::string("The Maestro of Shivers").size());
}

// His kill is the mission's own loss: it outranks the engine's dead innocent of the same frame.
TEST_F(Level_PsicoseTest, LeftAloneHeKillsHerAboutFiveSecondsIn) {
    auto psicose = play();
    while (psicose->myResult == 0 && GameLogic::getGameTime() < 10) frames(1);
    EXPECT_EQ(psicose->myResult, Level_Psicose::kResultGirlKilled);
    // Accepts a loss between 4.85 and 5.25 s.
    EXPECT_NEAR(psicose->timeOfResult(), 5.05, 0.2);
    EXPECT_FALSE(psicose->vitima()->isAlive());
    EXPECT_EQ(*psicose->comment(), "You let her die!");
    EXPECT_EQ(*psicose->tipForGameResult(26), "Just shoot him!");
}

TEST_F(Level_PsicoseTest, ShootingHimWinsShootingHerLoses) {
    auto psicose = play();
    frames(60);
    shoot(psicose->assassino());
    EXPECT_EQ(psicose->myResult, 1);
    EXPECT_EQ(*psicose->comment(), "You're a hero!");
    // The first mission already has its result, so the other shot needs a new one.
    auto again = play();
    frames(60);
    shoot(again->vitima());
    EXPECT_EQ(again->myResult, 8);
    EXPECT_EQ(*again->comment(), "You killed the victim!");
}

TEST_F(Level_PsicoseTest, OnlyAKillAtTheFirstWindowLeftOfHalfPays) {
    struct Case {
        float x;
        bool paid;
    };
    // The border itself does not pay: -0.5001 is left of it, -0.5 is not.
    for (const Case& c : {Case{-0.5001f, true}, Case{-0.5f, false}}) {
        SCOPED_TRACE(c.x);
        // A flag left over from the paid round would hide that the second one pays nothing.
        RecordsManager::sharedRecordsManager().setAchievement_psicose(false);
        auto psicose = play();
        setStars(1);
        frames(5);
        const auto killer = psicose->assassino();
        // Only x changes; he keeps the height he had.
        killer->setPos({c.x, killer->pos().y});
        // Brings his target along to the new place before the shot. A frame would let him walk on,
        // and the two cases are only 0.0001 apart.
        killer->updateTargetPos();
        shoot(killer);
        frames(1);
        ASSERT_EQ(psicose->myResult, 1);
        EXPECT_EQ(achievement(), c.paid);
    }
}

TEST_F(Level_PsicoseTest, TheEasierLevelsPlayItThird) {
    // Has to be set before play(), because it changes the place of the mission: here it opens as
    // (2, 3), in the other tests as (2, 5).
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 2);
    EXPECT_TRUE(StoryMissionTest::play<Level_Psicose>(2, 3));
}

}  // namespace
}  // namespace qm
