#include "game/missions/events/Level_NightVisionBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

using Bank = Level_NightVisionBank;

class Level_NightVisionBankTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Bank> play() {
        auto bank = StoryMissionTest::play<Bank>(11, 2);
        setStars(1);
        return bank;
    }
    // Frames until the bank's night reaches `state` (or `seconds` of game time pass).
    void playToState(const Bank& bank, int32_t state, double seconds = 60) {
        while (bank.levelState() != state && GameLogic::getGameTime() < seconds) frames(1);
    }
    static double phaseOf(const Human& robber) {
        const double c = robber.curBehavior()->drawTimer(), cycle = Bank::peekCycle();
        return c - cycle * std::floor(c / cycle);
    }
    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
};

TEST_F(Level_NightVisionBankTest, ThePeekCycleLastsItsFrameTimes) {
    EXPECT_NEAR(Bank::peekCycle(), 3.575f, 1e-5f);
}

// Unshot, he ducks away in the hidden part of his cycle after twelve seconds;
// three runners follow, and any of them out of sight loses the run.
TEST_F(Level_NightVisionBankTest, TheHidingRobberVanishesAfterTwelveSecondsAndThreeRunAway) {
    auto bank = play();
    ASSERT_TRUE(bank);
    const auto robber = bank->hidingRobber();
    double lastPhase = -1, lastTime = 0;
    while (bank->levelState() == Bank::kHiding && GameLogic::getGameTime() < 30) {
        lastTime = GameLogic::getGameTime();
        lastPhase = phaseOf(*robber);
        frames(1);
    }
    const double vanishedAt = GameLogic::getGameTime();
    EXPECT_GT(vanishedAt, Bank::kHideUntil);
    EXPECT_LT(phaseOf(*robber), Bank::kHiddenPart);
    // The frame before stood either not yet past twelve seconds or in the peeking part.
    EXPECT_TRUE(lastTime <= Bank::kHideUntil || lastPhase >= Bank::kHiddenPart) << lastTime << " " << lastPhase;
    EXPECT_TRUE(robber->invisible());
    EXPECT_FALSE(bank->contains(bank->killList(), robber));
    EXPECT_EQ(std::count(bank->drawList().begin(), bank->drawList().end(), robber), 0);
    EXPECT_FALSE(bank->providesAchievement());
    EXPECT_EQ(bank->escapees(), 4);

    std::vector<double> outAt;
    while (bank->levelState() != Bank::kLastRunnerOut && GameLogic::getGameTime() < 60) {
        const size_t before = bank->runners().size();
        frames(1);
        if (bank->runners().size() > before) outAt.push_back(GameLogic::getGameTime());
    }
    ASSERT_EQ(outAt.size(), 3u);
    EXPECT_NEAR(outAt[0] - vanishedAt, 1.0, 3 * kFrame);
    for (size_t i = 1; i < outAt.size(); ++i) {
        EXPECT_GE(outAt[i] - outAt[i - 1], 2.0);
        EXPECT_LE(outAt[i] - outAt[i - 1], 3.98 + 3 * kFrame);
    }
    EXPECT_FALSE(bank->contains(bank->killList(), bank->dummy()));
    while (bank->myResult == 0 && GameLogic::getGameTime() < 60) frames(1);
    EXPECT_EQ(bank->levelState(), Bank::kOver);
    EXPECT_EQ(bank->myResult, 13);
    EXPECT_EQ(*bank->comment(), "You've alerted them!");
    EXPECT_TRUE(std::all_of(bank->runners().begin(), bank->runners().end(),
                            [](const auto& r) { return r->isAlive() && r->isOutOfScreen(); }));
}

TEST_F(Level_NightVisionBankTest, TheHidingRobberShotEarlyPaysAndLeavesTwoRunners) {
    auto bank = play();
    playUntil(4.0);
    shoot(bank->hidingRobber());
    ASSERT_FALSE(bank->hidingRobber()->isAlive());
    EXPECT_EQ(bank->myResult, 0);  // the dummy holds the kill list open
    frames(1);
    EXPECT_TRUE(bank->providesAchievement());
    EXPECT_EQ(bank->levelState(), Bank::kWaiting);
    EXPECT_EQ(bank->escapees(), 3);
    EXPECT_TRUE(record().achievement_nightVisionBank());
    // The achievement's view closes four seconds after it opened.
    const double paidAt = GameLogic::getGameTime();
    auto dismissed = [&] {
        return std::count(screen.calls.begin(), screen.calls.end(), "dismissAchievementView") > 0;
    };
    screen.calls.clear();
    playUntil(paidAt + 3.9);
    EXPECT_FALSE(dismissed());
    playUntil(paidAt + 4.1);
    EXPECT_TRUE(dismissed());
    playToState(*bank, Bank::kLastRunnerOut);
    EXPECT_EQ(bank->runners().size(), 2u);
}

// Every runner shot as he comes out: no win at the shots while the dummy
// holds the list, the win when the last step is reached with nobody alive.
TEST_F(Level_NightVisionBankTest, AllRunnersShotWinOnlyWhenTheNightIsOver) {
    auto bank = play();
    playUntil(1.0);
    shoot(bank->hidingRobber());
    frames(1);
    while (bank->runners().size() < 2 && GameLogic::getGameTime() < 30) {
        const size_t before = bank->runners().size();
        frames(1);
        if (bank->runners().size() > before) {
            frames(1);  // drawn once, where he stands
            shoot(bank->runners().back());
            ASSERT_FALSE(bank->runners().back()->isAlive());
            EXPECT_EQ(bank->myResult, 0);
        }
    }
    ASSERT_EQ(bank->runners().size(), 2u);
    EXPECT_TRUE(bank->contains(bank->killList(), bank->dummy()));
    frames(1);
    EXPECT_EQ(bank->myResult, 0);
    while (bank->myResult == 0 && GameLogic::getGameTime() < 30) frames(1);
    EXPECT_EQ(bank->levelState(), Bank::kOver);
    EXPECT_EQ(bank->myResult, 1);
}

// The runners' paths and gaps come from the run's seed, whatever was drawn before play began.
TEST_F(Level_NightVisionBankTest, TheRunnersRepeatWithTheSeed) {
    std::vector<float> first;
    for (int run = 0; run < 2; ++run) {
        Random::shared().next();  // a draw before the mission starts moves nothing
        auto bank = play();
        std::vector<float> times;
        while (bank->levelState() != Bank::kLastRunnerOut && GameLogic::getGameTime() < 40) {
            const size_t before = bank->runners().size();
            frames(1);
            if (bank->runners().size() > before) times.push_back(bank->nextRunnerTime());
        }
        ASSERT_EQ(times.size(), 3u);
        if (run == 0) first = times;
        else EXPECT_EQ(times, first);
    }
}

}  // namespace
}  // namespace qm
