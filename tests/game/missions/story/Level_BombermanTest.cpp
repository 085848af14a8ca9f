/*
 * Checks the bomberman mission from its fixed crowd to the explosion, the white flash and the
 * reward for a quick kill. The bomber walks until he reaches the centre or an unsilenced shot
 * alarms him; then his behaviour becomes the exploding one, which is what the tests look for. The
 * blast kills the bystanders in one step and sets result 13, after which the flash brightens frame
 * by frame. Tests that play several missions end each one before starting the next.
 */
#include "game/missions/story/Level_Bomberman.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/behaviors/Behavior_Bomberman_Exploding.h"
#include "game/engine/Aim.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_BombermanTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Bomberman> play() { return StoryMissionTest::play<Level_Bomberman>(7, 3); }
    // Asks for the type of the current behaviour, so it turns true when he begins to explode,
    // before anyone has died.
    static bool exploding(const Level_Bomberman& m) {
        return dynamic_cast<Behavior_Bomberman_Exploding*>(m.humanA()->curBehavior().get()) != nullptr;
    }
    static size_t deadBystanders(const Level_Bomberman& m) {
        return size_t(std::count_if(m.bystanders().begin(), m.bystanders().end(),
                                    [](const auto& p) { return !p->isAlive(); }));
    }
};

// The crowd comes from the mission's own generator: the same in every play, on every machine.
TEST_F(Level_BombermanTest, TheCrowdIsTheSameInEveryPlay) {
    struct Member {
        float x, y;
        int32_t dir;
    };
    // The first four bystanders as fixed values; they tie the crowd to one sequence, which
    // comparing two plays with each other could not do.
    const Member golden[] = {
        {-5.72f, -0.8f, Behavior::East}, {-7.32f, -0.4f, Behavior::East}, {5.12f, -1.0f, Behavior::West}, {-1.22f, -1.1f, Behavior::East},
    };
    std::vector<Point> first;
    for (int round = 0; round < 2; ++round) {
        auto bomber = play();
        ASSERT_TRUE(bomber);
        ASSERT_EQ(bomber->bystanders().size(), 64u);
        EXPECT_EQ(bomber->charactersList().size(), 65u);
        EXPECT_EQ(bomber->charactersList().front(), bomber->humanA());
        EXPECT_EQ(bomber->killList(), (CharacterList{bomber->humanA()}));
        std::vector<Point> at;
        for (const auto& p : bomber->bystanders()) at.push_back(p->pos());
        for (size_t i = 0; i < std::size(golden); ++i) {
            EXPECT_FLOAT_EQ(at[i].x, golden[i].x) << i;
            EXPECT_FLOAT_EQ(at[i].y, golden[i].y) << i;
            EXPECT_EQ(bomber->bystanders()[i]->curBehavior()->dir(), golden[i].dir) << i;
        }
        // The first round stores the 64 positions and the second must match them exactly, which
        // also shows that the generator starts afresh for a new mission.
        if (round == 0) first = at;
        else EXPECT_EQ(at, first);
        GameLogic::termina(true);
    }
}

TEST_F(Level_BombermanTest, ASilencedMissLeavesHimWalkingAndAnUnsilencedOneSetsHimOff) {
    for (bool silenced : {true, false}) {
        SCOPED_TRACE(silenced);
        auto bomber = play();
        GameLogic::getAim()->setIsSilenced(silenced);
        playUntil(1);
        shootAt({0, 1.5f});
        // Proves that the shot was really fired, so the silenced case cannot pass merely because
        // nothing happened.
        EXPECT_EQ(bomber->shotsfired(), 1);
        frames(10);
        EXPECT_EQ(exploding(*bomber), !silenced);
        EXPECT_EQ(bomber->myResult, 0);
        GameLogic::termina(true);
    }
}

// Drawn for 0.75 s the explosion kills the whole crowd at once; the loss is the
// explosion's, not an innocent's.
TEST_F(Level_BombermanTest, AtTheCentreHeExplodesAndTheCrowdDiesTogether) {
    auto bomber = play();
    while (!exploding(*bomber)) frames(1);
    EXPECT_NEAR(GameLogic::getGameTime(), 5.0, 0.05);  // 2 of street at 0.4
    const double from = bomber->humanA()->curBehavior()->startTime();
    while (!bomber->killed_Everyone()) {
        // Checked before each frame while the blast is pending: a single early death or an early
        // result fails the test, so the deaths must come together.
        EXPECT_EQ(deadBystanders(*bomber), 0u);
        EXPECT_EQ(bomber->myResult, 0);
        frames(1);
    }
    // The blast comes on the first frame past the limit, not on it, so the time exceeds
    // kBlastAfter by less than 0.02 s.
    EXPECT_GT(GameLogic::getGameTime() - from, Level_Bomberman::kBlastAfter);
    EXPECT_LT(GameLogic::getGameTime() - from, Level_Bomberman::kBlastAfter + 0.02);
    EXPECT_EQ(deadBystanders(*bomber), 64u);
    EXPECT_EQ(bomber->myResult, 13);
    EXPECT_EQ(*bomber->comment(), "You've let him explode!");
    EXPECT_EQ(bomber->DT(), 2.0);
    // Invulnerable now.
    shoot(bomber->humanA());
    EXPECT_TRUE(bomber->humanA()->isAlive());
}

// 0.9 of opacity a second of game time, whatever the frame rate; a retry starts dark again.
TEST_F(Level_BombermanTest, TheFlashTurnsWhiteInAboutASecondAtAnyFrameRate) {
    for (double fps : {30.0, 120.0, 60.0}) {
        SCOPED_TRACE(fps);
        auto bomber = play();
        EXPECT_EQ(bomber->flash(), 0);
        while (!bomber->killed_Everyone()) frames(1, 1 / fps);
        const double from = GameLogic::getGameTime();
        while (bomber->flash() < 1) frames(1, 1 / fps);
        // The flash can reach 1 only on a frame, hence the tolerance of one frame. At 30 frames a
        // second each adds 0.03, so 34 frames from dark, about 1.133 s, are needed against the
        // ideal 1.111 s.
        EXPECT_NEAR(GameLogic::getGameTime() - from, 1 / 0.9, 1 / fps + 1e-9);
        // The white rectangle over the whole scene, untextured, and white again afterwards.
        graphics->clearCalls();
        bomber->drawMasks();
        ASSERT_EQ(graphics->strips().size(), 1u);
        EXPECT_EQ(graphics->strips()[0].color, (Color{1, 1, 1, 1}));
        EXPECT_EQ(graphics->strips()[0].textureName, "");
        // With x and y stored in turn, entries 0 and 4 are the x of the first and third corners,
        // and their difference is the width of the rectangle.
        EXPECT_NEAR(graphics->strips()[0].xy[4] - graphics->strips()[0].xy[0], 3.55f, 1e-5);
        EXPECT_EQ(graphics->color(), (Color{1, 1, 1, 1}));
        GameLogic::termina(true);
    }
}

TEST_F(Level_BombermanTest, AKillUnderThreeSecondsPays) {
    // One kill on each side of the three-second limit; both win, but only the one at 2.9 pays.
    for (double at : {2.9, 3.05}) {
        SCOPED_TRACE(at);
        // The records belong to a shared manager that outlives the mission, so a payment in the
        // first case must be cleared before the second.
        RecordsManager::sharedRecordsManager().reset();
        auto bomber = play();
        setStars(1);
        playUntil(at);
        shoot(bomber->humanA());
        frames(1);
        EXPECT_EQ(bomber->myResult, 1);
        EXPECT_EQ(bomber->hasAccomplishedAchievement(), at < 3);
        GameLogic::termina(true);
    }
}

}  // namespace
}  // namespace qm
