#include "game/missions/story/Level_Patrol.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/Aim.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_PatrolTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Patrol> play() { return StoryMissionTest::play<Level_Patrol>(5, 1); }
    static bool wallBlood(const std::shared_ptr<Human>& p) {
        return std::dynamic_pointer_cast<Behavior_Death>(p->deathBehavior())->shouldSpillBloodWall();
    }
    size_t alarms() const {
        size_t n = 0;
        for (const auto& e : audio->effects()) n += e.path.find("alerta") != std::string::npos;
        return n;
    }
};

TEST_F(Level_PatrolTest, BothMercenariesAreTargetsUnderTheLentSilencedScope) {
    auto patrol = play();
    ASSERT_TRUE(patrol);
    EXPECT_EQ(patrol->charactersList(), (CharacterList{patrol->guardPatrol(), patrol->humanA()}));
    EXPECT_EQ(patrol->killList(), patrol->charactersList());
    EXPECT_TRUE(GameLogic::getAim()->isSilenced());
    EXPECT_TRUE(wallBlood(patrol->humanA()));
}

// Re-set every frame from where he stands: his first stand lasts 2 s, so he stays put.
TEST_F(Level_PatrolTest, ThePatrolsBloodMarksOnlyTheWallsEnds) {
    auto patrol = play();
    for (auto [x, blood] : {std::pair{0.7f, true}, {0.699f, false}, {-0.3f, true}, {-0.299f, false}, {0.8f, true}}) {
        patrol->guardPatrol()->setPos({x, -0.85f});
        frames(1);
        EXPECT_EQ(wallBlood(patrol->guardPatrol()), blood) << x;
    }
}

// He sees the wall guard fall: one alarm, its mark and its sound once, however long he looks.
TEST_F(Level_PatrolTest, AGuardWhoSeesABodyRaisesTheAlarmOnce) {
    auto patrol = play();
    frames(30);
    shoot(patrol->humanA());
    EXPECT_TRUE(patrol->guardPatrol()->didReact());
    const double alarmedAt = patrol->guardPatrol()->timeOfReaction();
    frames(80);
    EXPECT_EQ(alarms(), 1u);
    EXPECT_EQ(patrol->guardPatrol()->timeOfReaction(), alarmedAt);
    EXPECT_EQ(patrol->myResult, 13);
    EXPECT_EQ(*patrol->comment(), "You've raised enemy alarms");
}

// Looking east he no longer sees the wall guard: the silenced kill behind his back goes unnoticed.
TEST_F(Level_PatrolTest, BehindHisBackTheWallGuardFallsUnnoticed) {
    auto patrol = play();
    while (GameLogic::getGameTime() < 10.5) frames(1);
    shoot(patrol->humanA());
    frames(30);
    EXPECT_FALSE(patrol->guardPatrol()->didReact());
    EXPECT_EQ(patrol->myResult, 0);
    shoot(patrol->guardPatrol());
    EXPECT_EQ(patrol->myResult, 1);
    EXPECT_EQ(alarms(), 0u);
}

// Seen falling, the wall guard alarms the patrol; the patrol shot too, the mission is lost but pays.
TEST_F(Level_PatrolTest, BothDeadAfterAnAlarmPaysThoughTheMissionIsLost) {
    auto patrol = play();
    setStars(1);
    frames(30);
    shoot(patrol->humanA());
    frames(1);
    EXPECT_EQ(patrol->myResult, 13);
    EXPECT_FALSE(patrol->hasAccomplishedAchievement());
    shoot(patrol->guardPatrol());
    frames(1);
    EXPECT_EQ(patrol->myResult, 13);
    EXPECT_TRUE(patrol->hasAccomplishedAchievement());
}

}  // namespace
}  // namespace qm
