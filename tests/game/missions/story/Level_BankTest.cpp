/*
 * Checks how the bank robbery is decided by the player's shot, by the robber losing his nerve
 * after five seconds, and by the player leaving early. People are killed with die() where only the
 * decision matters and with shoot() where the aim does. Timed tests step the clock in exact
 * frames, while the fixture's audio and screen record what was heard and shown.
 * GameLogic::termina(true) ends one mission before the same test plays the next.
 */
#include "game/missions/story/Level_Bank.h"

#include <gtest/gtest.h>

#include "core/RunLoop.h"
#include "game/engine/CriminalAndHostageDrawer.h"
#include "game/engine/Human.h"
#include "game/engine/LevelManager.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// A power of two, so adding frames gives no rounding error: 160 frames make exactly 5.0, and a
// limit can be tested on it and one frame past it.
constexpr double kExactFrame = 1.0 / 32;

class Level_BankTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Bank> play() { return StoryMissionTest::play<Level_Bank>(4, 1); }
    // Stops on the first frame at or past t; a time that is a multiple of 1/32 is hit exactly.
    void stepTo(double t) {
        while (GameLogic::getGameTime() < t) frames(1, kExactFrame);
    }
    // Counts the recorded effects with "revolver" in their path; each comparison adds 0 or 1.
    size_t revolvers() const {
        size_t n = 0;
        for (const auto& e : audio->effects()) n += e.path.find("revolver") != std::string::npos;
        return n;
    }
};

TEST_F(Level_BankTest, OneShotDecidesByWhoLiesDead) {
    struct Case {
        bool robber, hostage;
        int32_t code;
        const char* comment;
    };
    const Case cases[] = {
        {true, false, 1, "You're a hero!"},
        {false, true, 8, "You killed the hostage!"},
        {true, true, Level_Bank::kResultBoth, "Don't shoot the hostage too!"},
        {false, false, Level_Bank::kResultScared, "You scared the criminal!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto bank = play();
        frames(10);
        // The one point under both hit areas, or one of them, or neither.
        if (c.robber) bank->criminal()->die();
        if (c.hostage) bank->victim()->die();
        // The deaths are already set, so this shot only triggers the decision, and the same point
        // serves all four cases.
        shootAt({1.7f, 1.7f});
        EXPECT_EQ(bank->myResult, c.code);
        EXPECT_EQ(*bank->comment(), c.comment);
        EXPECT_GE(bank->criminalAndHostageDrawer()->timeResultChanged(), 0);
        if (c.code == Level_Bank::kResultScared) {
            EXPECT_TRUE(bank->criminal()->invunerable());
            EXPECT_GT(bank->criminalAndHostageDrawer()->timeShootingHostageStarted(), 0);
        }
        GameLogic::termina(true);
    }
}

TEST_F(Level_BankTest, ShotAtTheirHeadsTheBulletFindsWhoItHits) {
    auto bank = play();
    frames(10);
    shoot(bank->criminal());
    EXPECT_FALSE(bank->criminal()->isAlive());
    EXPECT_TRUE(bank->victim()->isAlive());
    EXPECT_EQ(bank->myResult, 1);
}

// Nervous after five seconds: he shoots her, the revolver sounds 0.4 s later, the screen 2.9 s after.
TEST_F(Level_BankTest, AfterFiveSecondsTheRobberShootsTheHostage) {
    auto bank = play();
    stepTo(5.0);
    // The limit is strict: at 5.0 nothing has happened, and the next frame, at 5.03125, brings
    // result 13.
    EXPECT_EQ(bank->myResult, 0);
    frames(1, kExactFrame);
    ASSERT_EQ(bank->myResult, 13);
    const double resultAt = bank->timeOfResult();
    EXPECT_TRUE(bank->criminal()->invunerable());
    EXPECT_EQ(*bank->comment(), "He seems very nervous!");
    EXPECT_EQ(*bank->tipForGameResult(13), "Solve it as soon as possible!");
    EXPECT_EQ(*bank->tipForGameResult(8), "Be precise!");
    // The two steps lie 12 and 14 frames after the result and so bracket the 0.4 s delay: silent
    // at 0.375, heard at 0.4375.
    stepTo(resultAt + 0.375);
    EXPECT_EQ(revolvers(), 0u);
    stepTo(resultAt + 0.4375);
    EXPECT_EQ(revolvers(), 1u);
    while (screen.results.empty() && GameLogic::getGameTime() < resultAt + 4) frames(1, kExactFrame);
    ASSERT_EQ(screen.results, std::vector<int>{13});
    EXPECT_NEAR(GameLogic::getGameTime() - resultAt, 2.9, kExactFrame);
    EXPECT_EQ(revolvers(), 1u);
}

// Left at once, the mission hears no shot; released, it takes its pending call with it.
TEST_F(Level_BankTest, AMissionLeftBeforeTheRevolverFiresHearsNoShot) {
    auto bank = play();
    stepTo(5.03125);
    ASSERT_EQ(bank->myResult, 13);
    ASSERT_TRUE(bank->revolverCall());
    GameLogic::termina(true);
    // The count would be zero at the moment of leaving anyway; the extra frames give a surviving
    // call the chance to sound.
    frames(30);
    EXPECT_EQ(revolvers(), 0u);

    bank = play();
    stepTo(5.03125);
    ASSERT_EQ(bank->myResult, 13);
    // Copied now, because the mission is destroyed before the run loop is asked about the id.
    const TimerId call = *bank->revolverCall();
    GameLogic::termina(true);
    LevelManager::sharedLevelManager().setCurLevel(nullptr);
    // With the level manager's reference dropped, this must be the last one; otherwise reset()
    // would not destroy the mission and the check on the call would prove nothing.
    ASSERT_EQ(bank.use_count(), 1);
    bank.reset();
    EXPECT_FALSE(RunLoop::main().isScheduled(call));
    frames(30);
    EXPECT_EQ(revolvers(), 0u);
}

// Both dead pays: the robber first (a win), then the hostage before the screen
// comes; a dead hostage or a miss makes the robber bullet-proof.
TEST_F(Level_BankTest, BothDeadPaysAndADeadHostageShieldsTheRobber) {
    auto bank = play();
    setStars(1);
    frames(10);
    shoot(bank->criminal());
    ASSERT_EQ(bank->myResult, 1);
    // Gives the mission a frame with only the robber dead, so the check below shows that the win
    // alone does not pay.
    frames(1);
    EXPECT_FALSE(bank->hasAccomplishedAchievement());
    shoot(bank->victim());
    frames(1);
    EXPECT_EQ(bank->myResult, 1);
    EXPECT_TRUE(bank->hasAccomplishedAchievement());
    GameLogic::termina(true);

    bank = play();
    frames(10);
    bank->victim()->die();
    frames(1);
    EXPECT_TRUE(bank->criminal()->invunerable());
    shoot(bank->criminal());
    EXPECT_TRUE(bank->criminal()->isAlive());
}

}  // namespace
}  // namespace qm
