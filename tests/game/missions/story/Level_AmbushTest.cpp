/*
 * Plays mission 4 of chapter 5 to check which pairs take part, when the achievement pays and how
 * the mission ends if nobody steps in. Where one test plays the level more than once,
 * termina(true) closes each run before the next begins. The test group and the records are shared
 * objects outside the level, so they are set or reset before play is called.
 */
#include "game/missions/story/Level_Ambush.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "game/behaviors/Behavior_Shooting_AK47.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_AmbushTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Ambush> play() { return StoryMissionTest::play<Level_Ambush>(5, 4); }
    static bool shooting(const std::shared_ptr<Human>& executor) {
        const Behavior* now = executor->curBehavior().get();
        // typeid compares the exact class, so a behaviour derived from the shooting one would not
        // count. An executor without a current behaviour counts as not shooting.
        return now && typeid(*now) == typeid(Behavior_Shooting_AK47);
    }
};

TEST_F(Level_AmbushTest, ThreePairsOrTwoInTheEasierLevels) {
    {
        auto ambush = play();
        ASSERT_TRUE(ambush);
        EXPECT_EQ(ambush->charactersList().size(), 6u);
        EXPECT_EQ(ambush->killList(),
                  (CharacterList{ambush->executor(0), ambush->executor(1), ambush->executor(2)}));
        EXPECT_EQ(*ambush->targetName(), "3 executors");
        GameLogic::termina(true);
    }
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 2);
    auto ambush = play();
    EXPECT_EQ(ambush->charactersList(),
              (CharacterList{ambush->innocent(0), ambush->executor(0), ambush->innocent(1), ambush->executor(1)}));
    EXPECT_EQ(ambush->killList(), (CharacterList{ambush->executor(0), ambush->executor(1)}));
    EXPECT_EQ(ambush->drawList().size(), 4u);
    EXPECT_EQ(*ambush->targetName(), "2 executors");
    EXPECT_EQ(*ambush->objective(), "Save Delta and Epsilon!");
    // The third pair is there, but never steps.
    ASSERT_TRUE(ambush->executor(2));
    const Point still = ambush->executor(2)->pos();
    frames(120);
    EXPECT_EQ(ambush->executor(2)->pos(), still);
}

// Killed while he runs, no pay; killed while his burst is on, pay.
TEST_F(Level_AmbushTest, OnlyAnExecutorShotWhileShootingPays) {
    for (bool inBurst : {false, true}) {
        SCOPED_TRACE(inBurst);
        RecordsManager::sharedRecordsManager().reset();
        auto ambush = play();
        setStars(1);
        frames(60);
        if (inBurst) {
            while (!shooting(ambush->executor(0)) && GameLogic::getGameTime() < 15) frames(1);
            // The wait above also ends at 15 s; without this assert a burst that did not come in
            // time would look like a wrong payment.
            ASSERT_TRUE(shooting(ambush->executor(0)));
        }
        shoot(ambush->executor(0));
        frames(1);
        ASSERT_FALSE(ambush->executor(0)->isAlive());
        EXPECT_EQ(ambush->hasAccomplishedAchievement(), inBurst);
        GameLogic::termina(true);
    }
}

TEST_F(Level_AmbushTest, AnAgentKilledByHisExecutorIsMourned) {
    auto ambush = play();
    while (ambush->myResult == 0 && GameLogic::getGameTime() < 15) frames(1);
    // No shot is fired by the test: left alone, an executor kills his agent, and that gives 11
    // before the 15 s limit.
    EXPECT_EQ(ambush->myResult, 11);
    EXPECT_EQ(*ambush->comment(), "R.I.P.");
    EXPECT_EQ(*ambush->tip(), "We know you can save them!");
    EXPECT_EQ(ambush->DT(), 2.0);
}

}  // namespace
}  // namespace qm
