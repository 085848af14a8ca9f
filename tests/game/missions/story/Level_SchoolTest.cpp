#include "game/missions/story/Level_School.h"

#include <gtest/gtest.h>

#include "game/engine/Human.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_SchoolTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_School> play() { return StoryMissionTest::play<Level_School>(5, 2); }
    static float verge(Level_School& school) {
        const auto& t = school.criminalA()->mainTarget();
        return school.maxBoundX() - t->getHorizDim() - Level_School::kVerge;
    }
};

// Every drawn member sees the seven others; a shot at a pupil kills nobody and counts no kill.
TEST_F(Level_SchoolTest, ThePupilsSeeEveryoneAndCannotBeHit) {
    auto school = play();
    ASSERT_TRUE(school);
    EXPECT_EQ(school->killList(), (CharacterList{school->criminalA()}));
    ASSERT_EQ(school->charactersList().size(), 8u);
    for (const auto& member : school->charactersList()) {
        ASSERT_TRUE(member->visionList());
        EXPECT_EQ(member->visionList()->size(), 7u);
    }
    frames(60);
    shoot(school->pupil(3));
    EXPECT_TRUE(school->pupil(3)->isAlive());
    EXPECT_EQ(LevelManager::sharedLevelManager().curChapter()->nKillsInnocent(), 0);
    EXPECT_EQ(school->myResult, 0);
}

// Inside the scene after 5 s he has not escaped; out of it he has.
TEST_F(Level_SchoolTest, OnlyLeavingTheSceneLoses) {
    auto school = play();
    while (GameLogic::getGameTime() < 6) frames(1);
    EXPECT_EQ(school->myResult, 0);
    while (school->myResult == 0 && GameLogic::getGameTime() < 25) frames(1);
    EXPECT_EQ(school->myResult, 15);
    EXPECT_NEAR(GameLogic::getGameTime(), 18.2, 0.3);
    EXPECT_TRUE(school->isOutOfBounds(school->criminalA()));
    EXPECT_EQ(*school->comment(), "The fraudster escaped!");
}

// Shot on the verge of the right bound, or just short of it. The rule looks at
// his body's hit centre, which the fall moves a little: a first kill measures by how much.
TEST_F(Level_SchoolTest, AKillOnTheVergeOfEscapingPays) {
    const auto x = [](Level_School& s) { return s.criminalA()->mainTarget()->getPos().x; };
    float fall = 0;
    {
        auto school = play();
        frames(120);
        const float before = x(*school);
        shoot(school->criminalA());
        frames(1);
        fall = x(*school) - before;
        GameLogic::termina(true);
    }
    for (bool beyond : {false, true}) {
        SCOPED_TRACE(beyond);
        RecordsManager::sharedRecordsManager().reset();
        auto school = play();
        setStars(1);
        // One frame short of the verge, then one over it.
        while (x(*school) + fall + 0.2f / 60 <= verge(*school)) frames(1);
        if (beyond) frames(1);
        ASSERT_EQ(x(*school) + fall > verge(*school), beyond);
        shoot(school->criminalA());
        frames(1);
        ASSERT_EQ(school->teacherOnTheVerge(), beyond) << x(*school) - verge(*school);
        EXPECT_EQ(school->myResult, 1);
        EXPECT_EQ(*school->comment(), "Job done!");
        EXPECT_EQ(school->hasAccomplishedAchievement(), beyond);
        GameLogic::termina(true);
    }
}

}  // namespace
}  // namespace qm
