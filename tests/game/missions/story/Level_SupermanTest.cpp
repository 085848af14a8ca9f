/*
 * Checks a mission built around a phone booth whose door shuts and opens on the mission's clock.
 * The moment of the kill decides whether the body is hidden, whether the achievement is paid and
 * how long the result is held. Most timing tests step in frames that add up exactly, so they can
 * name the very frame on which a prop changes. The last two cover his flight after a miss and the
 * death of a passer-by.
 */
#include "game/missions/story/Level_Superman.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/engine/Human.h"
#include "game/engine/props/PhoneDoor_Superman.h"
#include "game/engine/props/Phone_Superman.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// A power of two, so summed frames carry no rounding error and game times can be compared with ==.
// With 1/60 the sums would drift off the expected values.
constexpr double kExactFrame = 1.0 / 32;

class Level_SupermanTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Superman> play() { return StoryMissionTest::play<Level_Superman>(4, 2); }
    // Stops at the first frame at or after t, so it lands exactly on t when t is a multiple of
    // 1/32, and runs nothing if t has passed.
    void stepTo(double t) {
        while (GameLogic::getGameTime() < t) frames(1, kExactFrame);
    }
};

// He starts in the booth, so the booth's clock starts with the mission's.
TEST_F(Level_SupermanTest, TheDoorShutsAndTheBoothStandsAjarOnTheMissionsClock) {
    struct Case {
        double e;
        bool shut, ajar;
    };
    // Each change is pinned by the frames on both sides of it: the door is open at 16/32 and shut
    // at 17/32, still shut at 70/32 and open at 71/32. The booth is ajar from 15/32 to 71/32.
    const Case cases[] = {{0.4375, false, false}, {0.46875, false, true}, {0.5, false, true},
                          {0.53125, true, true},  {2.1875, true, true},   {2.21875, false, true},
                          {2.25, false, false}};
    auto superman = play();
    ASSERT_EQ(superman->referencia(), 0);
    for (const Case& c : cases) {
        stepTo(c.e);
        ASSERT_EQ(GameLogic::getGameTime(), c.e);
        EXPECT_EQ(!superman->phoneDoor()->aberta(), c.shut) << c.e;
        EXPECT_EQ(superman->phoneLeft()->entreaberta(), c.ajar) << c.e;
    }
}

TEST_F(Level_SupermanTest, APauseInTheBoothLeavesTheDoorInStep) {
    auto superman = play();
    stepTo(1.0);
    ASSERT_FALSE(superman->phoneDoor()->aberta());
    GameLogic::pause();
    frames(5 * 32, kExactFrame);  // five seconds on the wall clock, none of play
    GameLogic::unpause();
    frames(1, kExactFrame);
    // One frame past 1.0, so the 160 paused frames added nothing.
    EXPECT_EQ(GameLogic::getGameTime(), 1.03125);
    EXPECT_FALSE(superman->phoneDoor()->aberta());
    // The same time at which the door is open again in an unpaused run.
    stepTo(2.21875);
    EXPECT_TRUE(superman->phoneDoor()->aberta());
}

// Behind the shut door his body stays hidden and pays; at the open door it lies in view.
TEST_F(Level_SupermanTest, AKillBehindTheShutDoorHidesTheBodyAndPays) {
    struct Case {
        double at;
        bool hidden;
        double dt;
    };
    for (const Case& c : {Case{1.0, true, 0.5}, Case{0.3125, false, 2.0}}) {
        SCOPED_TRACE(c.at);
        RecordsManager::sharedRecordsManager().reset();
        auto superman = play();
        setStars(1);
        stepTo(c.at);
        shoot(superman->criminal());
        ASSERT_EQ(superman->myResult, 1);
        frames(1, kExactFrame);
        const auto& acting = superman->charactersList();
        const bool listed = std::find(acting.begin(), acting.end(), superman->criminal()) != acting.end();
        // A hidden body is taken off the list of acting characters, while one in view stays on it.
        EXPECT_EQ(listed, !c.hidden);
        EXPECT_EQ(superman->hasAccomplishedAchievement(), c.hidden);
        EXPECT_EQ(superman->DT(), c.dt);
        EXPECT_TRUE(superman->phoneDoor()->esconderEsquerda());
        const double resultAt = superman->timeOfResult();
        while (screen.results.empty() && GameLogic::getGameTime() < resultAt + 3) frames(1, kExactFrame);
        // If the screen never came, the loop would give up 3 s after the result and this check
        // would fail, as both delays are shorter.
        EXPECT_NEAR(GameLogic::getGameTime() - resultAt, c.dt, kExactFrame);
        GameLogic::termina(true);
        // The screen outlives the mission; left uncleared, the first round's result would end the
        // second round's wait at once.
        screen.results.clear();
        screen.resultShown = false;
    }
}

// Scared, he runs off to the right under the booth's cover and is gone.
TEST_F(Level_SupermanTest, AMissSendsHimRunningOffRight) {
    auto superman = play();
    frames(10);
    // The cover piece is invisible until he is scared, and then hides him as he leaves.
    EXPECT_TRUE(superman->phoneCobrirReacao()->invisivel());
    shootAt({1.7f, 1.7f});
    frames(2);
    EXPECT_FALSE(superman->phoneCobrirReacao()->invisivel());
    while (superman->myResult == 0 && GameLogic::getGameTime() < 10) frames(1);
    EXPECT_EQ(superman->myResult, 15);
    EXPECT_TRUE(superman->isOutOfBoundsRight(superman->criminal()));
    EXPECT_EQ(*superman->comment(), "Targets have escaped!");
}

TEST_F(Level_SupermanTest, APasserByShotIsTheWrongGuy) {
    auto superman = play();
    frames(10);
    shoot(superman->charactersList().at(8));  // talker 3
    EXPECT_EQ(superman->myResult, 8);
    EXPECT_EQ(*superman->comment(), "Ya killed the wrong guy!");
}

}  // namespace
}  // namespace qm
