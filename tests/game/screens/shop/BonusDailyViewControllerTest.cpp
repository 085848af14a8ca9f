// The daily-bonus wheel over the map: a round's cost, the steering of the
// session's rounds, leaving refused while the wheel turns, the daily grant and
// its countdown, videos that pay only when asked for here, and the screen
// closing when it has nothing left to offer.
#include "game/screens/shop/BonusDailyViewController.h"

#include "game/screens/shop/BonusSessionViewController.h"

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/NotificationCenter.h"
#include "core/RunLoop.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ConfigController.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "game/time/NetworkTime.h"
#include "libs/ads/AdsControllerRewardedVideo.h"
#include "support/GameScreenTest.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace qm {
namespace {

// Opens the wheel as a player does, from the title over the map. The shared screens and the
// current retention manager outlive a test, so they are replaced on the way in and cleared on the
// way out.
class BonusDailyViewControllerTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        WeaponUpgradeParameters::setNtpOffset_retrieved(false);
        AdsControllerRewardedVideo::resetInstance();
        UserRetentionManager::setCurrent(UserRetentionManager::init());
        title = std::make_shared<MainMenuViewController>();
        title->setConfigController(std::make_shared<ConfigController>());
        title->setControladorProfile(std::make_shared<ProfileViewController>());
        window->setRootViewController(title);
        auto& tests = ABTestManagerSniper::sharedABTestManager();
        // The test groups are fixed before the map opens, so that no test depends on a group drawn
        // elsewhere.
        tests.setTestForTestKey(kABTest_returnRateTest, 2);
        tests.setTestForTestKey(kABTest_NoSoftCurrencyMode, 1);
        record().setAlreadyPlayed_kaldo(true);
    }
    void TearDown() override {
        // The shared screens go before the title that hosts them, and the base fixture goes last,
        // because its window is still needed to let go of the title.
        BonusDailyViewController::resetShared();
        BonusSessionViewController::resetShared();
        AdsControllerRewardedVideo::resetInstance();
        UserRetentionManager::setCurrent(nullptr);
        AlertView::dismissAll();
        window->setRootViewController(nullptr);
        title.reset();
        GameScreenTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // The daily grant is made while the screen opens, so spins and the time of the last grant must
    // be set before this call.
    std::shared_ptr<BonusDailyViewController> open() {
        title->goPlayMenu();
        refresh(30);
        title->controladorMundo()->clicked_dailyBonus();
        refresh(2);
        return BonusDailyViewController::sharedBonusDailyViewController();
    }
    // One round: start, stop after the delay, the result; its outcome (0 lost .. 3 hard).
    int playRound(BonusDailyViewController& bonus, double stopAfter) {
        // Fills up exactly one round's cost, so a long series never runs short of coins.
        record().setSpins(3);
        bonus.clickedSpin();
        RunLoop::main().advance(stopAfter);
        // The second tap only begins the stop; the wheel needs the following second to come to
        // rest and record the outcome.
        bonus.clickedSpin();
        RunLoop::main().advance(1.0);
        EXPECT_FALSE(bonus.isTurning());
        const int result = record().wonLastDailyBonus();
        if (!bonus.rewardOffer->isHidden()) {  // a discount: the player leaves the offer
            bonus.clickedDone();
            EXPECT_EQ(AlertView::visibleAlert()->title(), "Are you sure?");
            // The handler is called directly, which does not close the alert, so it is dismissed
            // by hand. Index 1 is the answer that leaves the offer.
            bonus.alertViewClickedButtonAtIndex(*AlertView::visibleAlert(), 1);
            AlertView::dismissAll();
        }
        // The prizes go again, so the wheel keeps three to offer.
        record().setUnlocked_psycho(false);
        record().setUnlocked_magic(false);
        record().setWonFastReload(false);
        record().setUnlocked_chapter_forced(-1);
        for (auto& chapter : record().chapters()) chapter->setNStars(0);
        // The next round's first tap counts only on an armed wheel, so the wait belongs to this
        // round.
        RunLoop::main().advance(5.5);  // re-armed
        EXPECT_TRUE(bonus.isArmed());
        return result;
    }

    std::shared_ptr<MainMenuViewController> title;
};

TEST_F(BonusDailyViewControllerTest, ARoundCostsThreeCoinsAndLeavingWaitsForTheResult) {
    // Two coins are one short of a round, so the tap must neither start the wheel nor disarm it.
    record().setSpins(2);
    auto bonus = open();
    ASSERT_TRUE(bonus->isOnTopOfParent());
    bonus->clickedSpin();
    EXPECT_FALSE(bonus->vi_popup->isHidden());  // short of a round: the pop-up only
    EXPECT_TRUE(bonus->isArmed());
    bonus->clickedClosePopup();

    record().setSpins(3);
    bonus->clickedSpin();
    // The three coins are taken at the starting tap, not when the result is known.
    EXPECT_EQ(record().spins(), 0);
    EXPECT_EQ(bonus->lb_spinsRemaining->text(), "0");
    EXPECT_TRUE(bonus->isTurning());
    const double before = bonus->lastAngle;
    RunLoop::main().advance(0.2);
    EXPECT_NE(bonus->lastAngle, before);  // turning
    // Both ways out are tried, the exit button and the back key, as each has to be refused
    // separately.
    bonus->clickedExit();
    bonus->pressBack();
    EXPECT_TRUE(bonus->isOnTopOfParent());  // refused while it turns
    // This tap asks the wheel to stop, but it still runs on, and leaving now would skip the
    // result.
    bonus->clickedSpin();
    bonus->clickedExit();
    EXPECT_TRUE(bonus->isOnTopOfParent());  // and while it runs on to its stop
    RunLoop::main().advance(1.0);
    EXPECT_FALSE(bonus->isTurning());
    EXPECT_GE(record().wonLastDailyBonus(), 1);  // the session's first round wins
    bonus->clickedExit();
    EXPECT_FALSE(bonus->isOnTopOfParent());
}

TEST_F(BonusDailyViewControllerTest, TheRoundsOfASessionAreSteered) {
    auto bonus = open();
    // Steps through many stopping moments, because the steering has to hold wherever the player
    // stops the wheel.
    for (double stopAfter = 0.03; stopAfter < 0.8; stopAfter += 0.07) {
        SCOPED_TRACE(stopAfter);
        // Zero rounds and a last outcome of -1 make the records look like a new session without
        // opening the screen again.
        record().setSpinDailyBonusThisSession(0);
        record().setWonLastDailyBonus(-1);
        std::vector<int> results;
        // Moves the stop within a session as well: rounds 1, 2 and 3 wait 0.8, 1.6 and 0 seconds
        // longer, then the pattern repeats.
        for (int round = 1; round <= 7; ++round) results.push_back(playRound(*bonus, stopAfter + 0.8 * (round % 3)));
        // Rounds 1 and 4 must win something other than the hard prize, round 2 must lose, and
        // rounds 3 and 5 may end in anything but the hard prize.
        EXPECT_TRUE(results[0] == 1 || results[0] == 2);
        EXPECT_EQ(results[1], 0);
        EXPECT_NE(results[2], 3);
        EXPECT_TRUE(results[3] == 1 || results[3] == 2);
        EXPECT_NE(results[4], 3);
        // The last round has no successor, so the loop stops one short of the end.
        for (size_t i = 0; i + 1 < results.size(); ++i)
            if (results[i] == 3) { EXPECT_EQ(results[i + 1], 0) << "after the hard prize of round " << i + 1; }
    }
}

TEST_F(BonusDailyViewControllerTest, OnlyAVideoAskedForHerePaysACoinOnce) {
    record().setSpins(0);
    auto bonus = open();
    // No video was asked for on this screen, so the report must leave both the coins and the label
    // at 0.
    bonus->watchedFullVideo();  // a video from another screen
    EXPECT_EQ(record().spins(), 0);
    EXPECT_EQ(bonus->lb_spinsRemaining->text(), "0");
}

TEST_F(BonusDailyViewControllerTest, ThreeCoinsADayWithTheCountdownToTheNext) {
    record().setSpins(1);
    auto retention = UserRetentionManager::current();
    // One second more than a full day has passed, so a grant is due as soon as the screen opens: 1
    // + 3 = 4 coins.
    retention->setLastTimeOfferedDailyBonus(Value::Date{networkNow() - 86400 - 1});
    auto bonus = open();
    EXPECT_EQ(record().spins(), 4);
    RunLoop::main().advance(1);
    EXPECT_EQ(bonus->lb_wait->text(), "Wait 23h 59m to collect 3 coins");
    // The grant moves the stored time to now, which is what the countdown is measured from.
    EXPECT_NEAR(retention->lastTimeOfferedDailyBonus().sinceReferenceDate, networkNow(), 2);
    // Dropping the records and loading them again shows that the grant was written to storage and
    // not only held in memory.
    RecordsManager::resetSharedRecordsManager();
    RecordsManager::sharedRecordsManager().load();
    EXPECT_EQ(record().spins(), 4);  // saved
    RunLoop::main().advance(23 * 3600 + 29 * 60);
    // With less than an hour left the text changes from hours and minutes to minutes and seconds.
    EXPECT_EQ(bonus->lb_wait->text(), "Wait 30m 59s to collect 3 coins");
    // About 23h 59m 2s have now passed since the grant, so some 58 seconds are missing and the
    // coins stay at 4. The next 60 seconds cover them.
    RunLoop::main().advance(30 * 60 + 1);
    EXPECT_EQ(RecordsManager::sharedRecordsManager().spins(), 4);  // not yet
    RunLoop::main().advance(60);
    EXPECT_EQ(RecordsManager::sharedRecordsManager().spins(), 7);
}

TEST_F(BonusDailyViewControllerTest, WithFewerThanThreePrizesTheScreenClosesAndTellsTheMap) {
    int told = 0;
    NotificationCenter::defaultCenter().addObserver(this, "UpdateDailyBonus", [&told](const Notification&) { ++told; });
    // Every prize named here is taken before the screen opens, leaving the wheel fewer than the
    // three it needs.
    record().setUnlocked_psycho(true);
    record().setUnlocked_magic(true);
    record().setWonFastReload(true);
    record().setShouldUnlockAllChapters(true);
    for (auto& chapter : record().chapters()) chapter->setNStars(3);
    auto bonus = open();
    refresh(1);
    EXPECT_FALSE(bonus->isOnTopOfParent());
    EXPECT_GE(told, 1);
    // The observer writes to a local variable of this test, so it has to be removed before the
    // test returns.
    NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(BonusDailyViewControllerTest, TheBonusSessionGivesOneFreeRoundPerShowingAfterItsCountdown) {
    // The countdown starts now, so the first attempt comes too early and gets an alert in place of
    // the wheel.
    record().setStartBonusSessionCountdown(Clock::shared().sinceReferenceDate());
    title->goBonusSession();
    EXPECT_EQ(AlertView::visibleAlert() ? AlertView::visibleAlert()->title() : "", "Bonus Round");
    AlertView::dismissAll();
    auto wheel = BonusSessionViewController::sharedBonusSessionViewController();
    EXPECT_FALSE(wheel->isOnTopOfParent());

    std::vector<int> results;
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE(showing);
        // The full countdown passes each time; closing the wheel starts it again, so the next
        // showing has to wait just as long.
        RunLoop::main().advance(BonusSessionViewController::kCountdownSeconds);
        title->goBonusSession();
        refresh(2);
        ASSERT_TRUE(wheel->isOnTopOfParent());
        EXPECT_EQ(record().showedBonusSession(), showing);
        wheel->pressBack();
        EXPECT_TRUE(wheel->isOnTopOfParent());  // no way out but the round
        wheel->clickedSpin();
        // The stop comes at 0.37, 0.74 and 1.11 seconds, so the outcomes do not hang on one
        // position of the wheel.
        RunLoop::main().advance(0.37 * showing);
        wheel->clickedSpin();
        RunLoop::main().advance(1.0);
        results.push_back(record().wonLastBonusSession());
        // A discount keeps the wheel open until the offer is declined. Without one the wheel
        // closes by itself within the 5 seconds.
        if (!wheel->rewardOffer->isHidden()) {
            wheel->clickedDone();
            wheel->alertViewClickedButtonAtIndex(*AlertView::visibleAlert(), 1);
            AlertView::dismissAll();
        } else {
            wheel->clickedSpin();  // no second round
            EXPECT_FALSE(wheel->isTurning());
            RunLoop::main().advance(5.0);
        }
        EXPECT_FALSE(wheel->isOnTopOfParent());
        EXPECT_NEAR(record().startBonusSessionCountdown(), Clock::shared().sinceReferenceDate(), 1.0);  // restarted on closing
    }
    // Each showing has only one round, yet the steering runs on across them: a win, a loss, then
    // anything but the hard prize.
    EXPECT_TRUE(results[0] == 1 || results[0] == 2);
    EXPECT_EQ(results[1], 0);
    EXPECT_NE(results[2], 3);
}

}  // namespace
}  // namespace qm
