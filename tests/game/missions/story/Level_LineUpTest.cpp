/*
 * Watches a gang of nine walk in single file, of whom only the fourth, Delta, may be shot first.
 * SetUp chooses a group that plays this mission, and the tests then run it to a given second,
 * shoot gang members by their index and read result, achievement and hit areas. The order of the
 * kills decides the result, while the achievement also needs further kills before the result
 * screen. Names, places and flights are compared with fixed values, since they do not change from
 * play to play.
 */
#include "game/missions/story/Level_LineUp.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/engine/LevelManager.h"
#include "game/engine/Target.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_LineUpTest : public test::StoryMissionTest {
protected:
    void SetUp() override {
        StoryMissionTest::SetUp();
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 2);
    }
    std::shared_ptr<Level_LineUp> play() { return StoryMissionTest::play<Level_LineUp>(7, 5); }
    static size_t deadGang(const Level_LineUp& m) {
        return size_t(std::count_if(m.gang().begin(), m.gang().end(), [](const auto& p) { return !p->isAlive(); }));
    }
};

TEST_F(Level_LineUpTest, OnlyTheEasierLevelsPlayTheLineup) {
    for (int group : {0, 1, 2, 3, 4}) {
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", group);
        // The mission number comes first here and the chapter second, the other way round from
        // play(7, 5).
        EXPECT_EQ(*LevelManager::levelClassNameFromIntAndChapter(5, 7),
                  group == 2 || group == 3 ? "Level_LineUp" : "Level_BriefingTeste2Facil")
            << group;
    }
}

TEST_F(Level_LineUpTest, DeltaIsNamedFromTheSpellingAlphabet) {
    EXPECT_EQ(Level_LineUp::codeWord(0), "Alpha");
    EXPECT_EQ(Level_LineUp::codeWord(3), "Delta");
    EXPECT_EQ(Level_LineUp::codeWord(23), "X-ray");
    EXPECT_EQ(Level_LineUp::codeWord(25), "Zulu");
    // The words are counted from 0, so 25 is the last; an index beyond either end gives an empty
    // string.
    EXPECT_EQ(Level_LineUp::codeWord(26), "");
    EXPECT_EQ(Level_LineUp::codeWord(-1), "");
    EXPECT_EQ(*play()->targetName(), "Delta");
}

// In single file, 0.15 apart, Alpha in front; the runs come from the mission's
// own generator and are the same in every play.
TEST_F(Level_LineUpTest, TheGangWalksInSingleFileAndFleesTheSameWayEveryPlay) {
    struct Flight {
        float toX, toY, speed;
    };
    // Only the first three flights are held to fixed numbers; for all nine, the destinations of
    // the second round must equal those of the first.
    const Flight golden[] = {{-20, -2.05f, 1.4f}, {-20, -3.05f, 1.1f}, {20, -3.95f, 0.9f}};
    std::vector<Point> first;
    for (int round = 0; round < 2; ++round) {
        auto lineup = play();
        ASSERT_TRUE(lineup);
        ASSERT_EQ(lineup->gang().size(), 9u);
        EXPECT_EQ(lineup->charactersList().size(), 13u);
        EXPECT_EQ(lineup->killList(), (CharacterList{lineup->gang()[3]}));
        for (size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(lineup->gang()[i]->pos().x, -2 - 0.15f * float(i));
        std::vector<Point> runs;
        for (const auto& m : lineup->gang()) {
            auto run = std::dynamic_pointer_cast<Behavior_Running_Desperate>(m->reactionBehaviorList()->front());
            ASSERT_TRUE(run);
            runs.push_back(run->destination());
            if (runs.size() <= std::size(golden)) {
                // The run was pushed just above, so the size is already one ahead of its index.
                const Flight& g = golden[runs.size() - 1];
                EXPECT_FLOAT_EQ(run->destination().x, g.toX) << runs.size();
                EXPECT_FLOAT_EQ(run->destination().y, g.toY) << runs.size();
                EXPECT_FLOAT_EQ(run->speed(), g.speed) << runs.size();
            }
        }
        if (round == 0) first = runs;
        else EXPECT_EQ(runs, first);
        GameLogic::termina(true);
    }
}

// The gang starts outside the scene; unshot, the walks end together at about
// 25 s and start again outside, and only then is the mission lost.
TEST_F(Level_LineUpTest, TheGangOutOfSightLosesOnlyAfterItCameIn) {
    auto lineup = play();
    for (const auto& m : lineup->gang()) EXPECT_TRUE(lineup->isOutOfBounds(m));
    playUntil(1.9);
    EXPECT_EQ(lineup->myResult, 0);
    while (lineup->myResult == 0 && GameLogic::getGameTime() < 40) frames(1);
    EXPECT_EQ(lineup->myResult, 13);
    EXPECT_NEAR(lineup->timeOfResult(), 25.0, 0.1);
    // The last man is west of the middle again, so the loss comes from the walk starting over and
    // not from his leaving in the east.
    EXPECT_LT(lineup->gang()[8]->pos().x, 0);
    EXPECT_EQ(*lineup->comment(), "You let the targets run away!");
}

TEST_F(Level_LineUpTest, DeltaFirstWinsAndTwoMoreWithinTheDelayPay) {
    auto lineup = play();
    setStars(1);
    playUntil(10);
    // Delta's death doubles the width of the others' hit areas, so the old width has to be read
    // before the shot.
    const float before = lineup->gang()[0]->mainTarget()->getHorizDim();
    shoot(lineup->target());
    EXPECT_EQ(lineup->myResult, 1);
    frames(1);
    EXPECT_TRUE(lineup->targetDown());
    EXPECT_NEAR(lineup->gang()[0]->mainTarget()->getHorizDim(), before * 2, 1e-5);
    EXPECT_FALSE(lineup->hasAccomplishedAchievement());
    // Delta fell at 10 s and DT is 6.0, so the result screen is due at about 16 s and kills at 12
    // s still count.
    playUntil(12);
    shoot(lineup->gang()[0]);
    frames(1);
    // Delta and one more are not enough; the third death pays.
    EXPECT_FALSE(lineup->hasAccomplishedAchievement());
    shoot(lineup->gang()[8]);
    frames(1);
    EXPECT_EQ(deadGang(*lineup), 3u);
    EXPECT_EQ(lineup->myResult, 1);
    EXPECT_TRUE(lineup->hasAccomplishedAchievement());
    EXPECT_EQ(lineup->DT(), 6.0);
}

TEST_F(Level_LineUpTest, AnotherGangMemberFirstLoses) {
    auto lineup = play();
    playUntil(10);
    shoot(lineup->gang()[2]);
    EXPECT_EQ(lineup->myResult, 8);
    frames(1);
    EXPECT_FALSE(lineup->targetDown());
}

}  // namespace
}  // namespace qm
