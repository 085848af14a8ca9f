// The map's offers as the player meets them: which badge wins when several
// apply, the gift badge and its marker, the rocket countdown and its timer, the
// fast-track offer with its panels, mission sets and progress reset, and the
// weekly chapter's panel with the cycle's rewards.
#include <gtest/gtest.h>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "game/shell/AppDelegate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/engine/LevelManager.h"
#include "game/records/Challenge.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyChallenge.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/menus/ModeViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/shop/WeaponsViewController2.h"
#include "game/screens/map/WeeklyChallengeViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ConfigController.h"
#include "game/services/OfferTimers.h"
#include "game/support/Utils.h"
#include "support/GameScreenTest.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace qm {
namespace {

using W = WorldViewController;
constexpr double kDay = 86400;

// Builds the title screen over a fake clock and a fresh install time. A test first sets groups,
// stars and time, then calls showMap(), because the badges are chosen from that state while the
// map is being shown.
class MapOffersTest : public test::GameScreenTest {
protected:
    // The base fixture is set up first because the clock, device and window used below come from
    // it. The gift flag, network time and pop-up type are global rather than part of a screen, so
    // a value left by an earlier test would carry over without these resets.
    void SetUp() override {
        GameScreenTest::SetUp();
        setJustUnlockedGiftCard10(false);
        W::setNtpOffset_retrieved(false);
        W::setPopUpType(0);
        device->setLocaleIdentifier("en_US");
        installAt(Calendar::dateFrom({3, 6, 2024}, 9));  // a Monday
        title = std::make_shared<MainMenuViewController>();
        title->setConfigController(std::make_shared<ConfigController>());
        title->setControladorProfile(std::make_shared<ProfileViewController>());
        window->setRootViewController(title);
    }
    // Undoes SetUp from the outside in: alerts go first, then the window lets go of the title
    // screen before the test drops its own pointer. The weekly choices in LevelManager are global
    // and updateReward() writes them, so they are cleared here too. The base teardown comes last,
    // since the steps before it still use its window.
    void TearDown() override {
        AlertView::dismissAll();
        window->setRootViewController(nullptr);
        title.reset();
        LevelManager::clearWeeklyChoices();
        Utils::reset();
        GameScreenTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    void setGroup(const char* key, int group) { ABTestManagerSniper::sharedABTestManager().setTestForTestKey(key, group); }
    // Takes seconds counted from the reference date, as Calendar gives them, and adds the offset
    // because the clock counts from another epoch. The clock is set outright, so it can also be
    // moved backwards.
    void at(double t) { clock->setWallTime(t + kReferenceDateOffset); }
    // The clock must be set before the retention manager is created, so that the manager starts at
    // the install time. The same value is kept in install, and the tests measure their offer days
    // from it.
    void installAt(double t) {
        at(t);
        AppDelegate::sharedAppDelegate().setUserRetention(UserRetentionManager::init());
        install = t;
    }
    // Clears every chapter, then fills from the first one with at most three stars apiece.
    // stars(4) gives 3 to chapter 1 and min(1, 3) = 1 to chapter 2; the remainder is then -2 and
    // the loop ends. The total must not exceed three times the number of chapters, or the index
    // runs past the list.
    void stars(int total) {
        for (auto& c : record().chapters()) c->setNStars(0);
        for (size_t c = 0; total > 0; ++c, total -= 3) record().chapters()[c]->setNStars(std::min(total, 3));
    }
    // Takes the chapter number as the player sees it, from 1; the list itself starts at 0, so
    // chapter(7) is entry 6. Passing 0 would wrap to a huge index.
    Chapter& chapter(int n) { return *record().chapters()[size_t(n - 1)]; }
    // Opens the map the way the player does, through the title screen's play menu. A map already
    // on screen is dismissed first so that opening it again evaluates the offers anew, and the
    // frames in between let the transitions finish. The countdown test goes on using the reference
    // from its first call after a second one, so the title must keep the same map controller.
    W& showMap() {
        if (title->presentedViewController()) title->dismissViewController(false);
        refresh(5);
        title->goPlayMenu();
        refresh(30);
        return *title->controladorMundo();
    }
    // On screen: the view and every view it lies in are shown.
    static bool shown(const std::shared_ptr<View>& view) {
        // A view without a parent counts as not shown, even if its own hidden flag is clear.
        if (!view || !view->superview()) return false;
        for (const View* v = view.get(); v; v = v->superview())
            if (v->isHidden()) return false;
        return true;
    }
    // The cast picks the View overload. Without it the call would resolve to this same function
    // and recurse without end.
    static bool shown(const std::shared_ptr<ImageView>& view) { return shown(std::static_pointer_cast<View>(view)); }
    static bool shown(const std::shared_ptr<Button>& view) { return shown(std::static_pointer_cast<View>(view)); }
    // Gives an empty string when no alert is up, so a missing alert fails a title comparison
    // instead of dereferencing null.
    std::string alertTitle() const { return AlertView::visibleAlert() ? AlertView::visibleAlert()->title() : ""; }

    std::shared_ptr<MainMenuViewController> title;
    double install = 0;
};

// ---- badges ----------------------------------------------------------------------

TEST_F(MapOffersTest, TheBadgeRefreshedLastWinsAndTheGiftBadgeStandsApart) {
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    // Four stars is the smallest total that opens the rocket offer; the countdown test below shows
    // that three keep it closed.
    stars(4);
    record().setAlreadyPlayed_kaldo(true);
    record().setAlreadyPlayed_ponzi(true);
    setGroup(kABTest_rocketWeapon, 2);
    shouldOfferRocketOnTheTop();  // the rocket's window opens a moment before the map shows
    // One second into the 48-hour window, so the rocket offer is running in the first three rows
    // and a badge that replaces it really takes precedence over a live offer.
    at(install + 1);
    struct Case {
        const char* name;
        int rocketWeapon, returnRate;
        bool rocket, daily, jackpot, gift;
    } cases[] = {
        {"rocket alone", 2, 0, true, false, false, false},
        {"daily over rocket", 2, 2, false, true, false, false},
        {"jackpot over rocket", 3, 4, false, false, true, false},
        {"gift cards beside the daily bonus", 4, 3, false, true, false, true},
    };
    // The rows run in order on one record and one clock. The gift row moves the time on to day 3.5
    // and nothing moves it back, so a row that needs the rocket window has to stand before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGroup(kABTest_rocketWeapon, c.rocketWeapon);
        setGroup(kABTest_returnRateTest, c.returnRate);
        // Day 3.5 lies after the 5 card arrives on day 3 and before the 10 card arrives on day 7,
        // so a single card is enough for the badge.
        if (c.gift) at(install + 3.5 * kDay);
        W& map = showMap();
        EXPECT_EQ(shown(map.viewOfferRocket), c.rocket);
        EXPECT_EQ(shown(map.viewDailyBonus), c.daily);
        EXPECT_EQ(shown(map.vi_jackpot_badge), c.jackpot);
        EXPECT_EQ(shown(map.vi_gift_badge), c.gift);
        EXPECT_FALSE(shown(map.viewBonusSession));
    }
    // The jackpot badge shows the rocket launcher's parts owned.
    setGroup(kABTest_returnRateTest, 4);
    // One part owned and another not, so the test can tell a badge that reads the individual parts
    // from one that shows all or none.
    record().setUnlocked_rocket_scope(true);
    W& map = showMap();
    EXPECT_TRUE(shown(map.img_jackpot_badge_scope));
    EXPECT_FALSE(shown(map.img_jackpot_badge_body));
}

TEST_F(MapOffersTest, BothGiftCardsShowTheMarkerAndThePictureFollowsTheFiveCardAndTheStoresCurrency) {
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    setGroup(kABTest_rocketWeapon, 4);
    at(install + 7.5 * kDay);  // the 5 card since day 3, the 10 card since day 7
    W& map = showMap();
    EXPECT_EQ(record().giftCard5_status(), 1);
    EXPECT_EQ(record().giftCard10_status(), 2);
    EXPECT_TRUE(shown(map.vi_gift_badge));
    EXPECT_TRUE(shown(map.img_gift_notification));
    EXPECT_EQ(map.img_gift_badge->image()->name(), "gift_5_green.png");
    ASSERT_NE(map.giftCardTimer(), 0u);
    // The pop-up's countdown follows the 5 card: 2 days 12 hours left.
    at(install + 7.5 * kDay);
    // Calls the check directly instead of waiting for the timer, so the clock stands at exactly
    // day 7.5. The 5 card runs out on day 10, which leaves 2.5 days.
    map.checkOfferGiftCard();
    EXPECT_EQ(map.lb_gift_timer->text(), "2d 12h 00m 00s");
    // The 10 card's, once its pop-up announced it: 1 day 12 hours less the second.
    setJustUnlockedGiftCard10(true);
    // The 10 card arrived on day 7 and lasts 48 hours, until day 9. From day 7.5 plus one second
    // that leaves 1 day 11:59:59. The flag set just before is what switches the label from the 5
    // card to the 10 card.
    at(install + 7.5 * kDay + 1);
    map.checkOfferGiftCard();
    EXPECT_EQ(map.lb_gift_timer->text(), "1d 11h 59m 59s");
    setJustUnlockedGiftCard10(false);

    // Elsewhere the pictures carry no dollar sign.
    device->setLocaleIdentifier("pt_BR");
    // The locale is read when the picture is chosen, so a change of locale shows up after this
    // call.
    map.updateGiftBadgeImage();
    EXPECT_EQ(map.img_gift_badge->image()->name(), "gift_S_green.png");

    // The 10 card runs out first (48 hours): the marker goes at the next tick.
    at(install + 9.5 * kDay);
    // Day 9.5 is past the 10 card's end on day 9 but before the 5 card's on day 10. The marker
    // stands for both cards together, so it goes while the badge stays.
    advance(1);
    EXPECT_FALSE(shown(map.img_gift_notification));
    EXPECT_TRUE(shown(map.vi_gift_badge));
    // Gift states outside 0 to 4 count as no card.
    record().setGiftCard5_status(9);
    advance(1);
    EXPECT_FALSE(shown(map.vi_gift_badge));
}

TEST_F(MapOffersTest, TheGiftBadgeLeadsToTheWeaponScreen) {
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    setGroup(kABTest_rocketWeapon, 5);
    // Day 4 has the 5 card and not yet the 10 card, so the badge shows for one gift.
    at(install + 4 * kDay);
    W& map = showMap();
    ASSERT_TRUE(shown(map.vi_gift_badge));
    map.showGiftPopUp();
    EXPECT_TRUE(shown(map.vi_gift));
    map.clicked_closeGift();
    EXPECT_FALSE(shown(map.vi_gift));
    // Closing the pop-up must not use up the gift, so it is opened a second time to take the other
    // way out.
    map.showGiftPopUp();
    map.clicked_showGift();
    EXPECT_FALSE(shown(map.vi_gift));
    // An assertion that ends the test here, so the next line does not ask for an overlay that was
    // not opened.
    ASSERT_TRUE(WeaponsViewController2::hasSharedOverlay());
    EXPECT_TRUE(WeaponsViewController2::sharedWeaponsViewController2()->isOnTopOfParent());
}

TEST_F(MapOffersTest, TheRocketCountdownTicksEverySecondOnOneTimerThatStopsWithTheMap) {
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    setGroup(kABTest_rocketWeapon, 2);
    stars(3);
    W& map = showMap();
    EXPECT_FALSE(shown(map.viewOfferRocket));  // three stars keep it closed
    EXPECT_EQ(map.offerRocketTimer(), 0u);
    stars(4);
    // Called for its effect: the 48-hour window starts at the moment the offer is first found due.
    // One second later the label reads 48:00:00 less 1 s, 47:59:59.
    shouldOfferRocketOnTheTop();
    at(install + 1);
    showMap();
    ASSERT_TRUE(shown(map.viewOfferRocket));
    EXPECT_EQ(map.lb_timeShowOfferRocket->text(), "47:59:59");
    // 3661 seconds are 1 h 1 min 1 s, so a change in hours, minutes and seconds is checked at
    // once: 47:59:59 less 1:01:01 is 46:58:58.
    advance(3661);
    EXPECT_EQ(map.lb_timeShowOfferRocket->text(), "46:58:58");
    // Started again, the countdown replaces its timer.
    const TimerId first = map.offerRocketTimer();
    map.setTimerOfferRocket();
    // Restarting has to cancel the old timer. If both stayed scheduled, the map would keep an id
    // for one of them and could not stop the other when it closes.
    EXPECT_FALSE(RunLoop::main().isScheduled(first));
    EXPECT_TRUE(RunLoop::main().isScheduled(map.offerRocketTimer()));
    // Bought, the badge goes at the next tick.
    record().setUnlocked_rocket(true);
    advance(1);
    EXPECT_FALSE(shown(map.viewOfferRocket));
    // The id is read before leaving, because the map resets its own to 0 and the run loop could
    // then no longer be asked about the old timer.
    const TimerId last = map.offerRocketTimer();
    map.goBack();
    refresh(30);
    EXPECT_FALSE(RunLoop::main().isScheduled(last));
    EXPECT_EQ(map.offerRocketTimer(), 0u);
}

// ---- fast track ------------------------------------------------------------------

class FastTrackTest : public MapOffersTest {
protected:
    // Puts everything in place for an offer: a group that gets it, a known network time and
    // chapters 1 to 9 open. Setting the offset, even to 0, also marks the network time as
    // retrieved, which the base setup had cleared.
    void SetUp() override {
        MapOffersTest::SetUp();
        setGroup(kABTest_NoSoftCurrencyMode, 1);
        setGroup(kABTest_fastTrack, 2);
        W::setNtpOffset(0);
        for (int n = 1; n <= 9; ++n) chapter(n).setIsUnlocked(true);
    }
    // A new app session: the offer may come once more.
    void newSession() { record().setOfferedFastTrackInThisSession(false); }
};

TEST_F(FastTrackTest, OnlyChaptersFiveToNineBringTheOfferOncePerSession) {
    W& map = showMap();
    // Each row builds on the state the rows before it left. Only an offer actually made uses up
    // the session: after newSession() in the network row, the refusals that follow leave the
    // allowance untouched, so the last row gets its offer without another new session.
    struct Case {
        const char* name;
        int chapter;
        std::function<void()> prepare;
        bool offered;
    } cases[] = {
        {"chapter 4", 4, [] {}, false},
        {"chapter 10", 10, [] {}, false},
        {"chapter 5", 5, [] {}, true},
        {"chapter 9 later in the session", 9, [] {}, false},
        {"no network time", 6, [this] { newSession(); W::setNtpOffset_retrieved(false); }, false},
        {"three premium guns owned", 7,
         [this] {
             // Brings the network time back, so that the three guns are what refuses the offer in
             // this row.
             W::setNtpOffset(0);
             record().setUnlocked_gauss(true);
             record().setUnlocked_magic(true);
             record().setUnlocked_psycho(true);
         },
         false},
        {"every chapter open", 8,
         [this] {
             // Two guns remain owned from here on, which is no longer enough to block the offer;
             // the flag for all chapters is the reason now.
             record().setUnlocked_gauss(false);
             record().setShouldUnlockAllChapters(true);
         },
         false},
        {"outside the groups", 5,
         [this] {
             // Both the flag and the open chapters 10 to 13 are undone, so that the group alone
             // decides this row and the next.
             record().setShouldUnlockAllChapters(false);
             for (int n = 10; n <= 13; ++n) chapter(n).setIsUnlocked(false);
             setGroup(kABTest_fastTrack, 1);
         },
         false},
        {"back in the groups", 5, [this] { setGroup(kABTest_fastTrack, 3); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Without this the panel from an earlier row would still be on screen and count as
        // offered.
        map.hideFastTrack();
        EXPECT_EQ(map.shouldOfferFastTrackToEnterChapter(c.chapter), c.offered);
        EXPECT_EQ(shown(map.vi_fastTrack_offer), c.offered);
    }
}

TEST_F(FastTrackTest, TheOfferLeadsBackIntoTheTappedChapterOrOnIntoChapterNineteen) {
    W& map = showMap();
    chapter(7).setIsUnlocked(true);  // the map's refresh locked it again for want of stars
    map.goChapter11();  // slot 11 is chapter 7
    ASSERT_TRUE(shown(map.vi_fastTrack_offer));
    EXPECT_EQ(map.invitedFastTrackFromChapter(), 7);
    EXPECT_EQ(map.lb_fastTrack_offer_button->text(), "BACK TO CHAPTER 7");
    EXPECT_EQ(map.lb_fastTrack_offer->text(), "YOU CAN PLAY A LEVEL FROM THE LATEST CHAPTERS RIGHT NOW");
    // The tapped chapter has to wait behind the offer; it opens when the player turns the offer
    // down.
    EXPECT_FALSE(ModeViewController::hasSharedOverlay());
    map.clicked_fastTrack_offer_back();
    EXPECT_FALSE(shown(map.vi_fastTrack));
    ASSERT_TRUE(ModeViewController::hasSharedOverlay());
    // Compares addresses: the screen must hold the record's own chapter, not an equal copy.
    EXPECT_EQ(ModeViewController::sharedModeViewController()->chapter().get(), &chapter(7));
    // The mode screen is taken away again, so that the later check can tell whether leaving the
    // badge's offer opens it.
    ModeViewController::sharedModeViewController()->removeWeaponsViewAnimated(false);
    refresh(5);

    // Once offered, the badge brings it back for the session, and only closes.
    chapter(4).setNStars(1);
    map.updateFastTrackBadge();
    ASSERT_TRUE(shown(map.vi_fastTrack_badge));
    map.clicked_fastTrack_badge();
    // No chapter was tapped on the way through the badge, so there is none to go back to.
    EXPECT_EQ(map.lb_fastTrack_offer_button->text(), "BACK TO MENU");
    map.pressBack();
    EXPECT_FALSE(shown(map.vi_fastTrack));
    // The shared overlay may still exist after it was removed, so what counts is that it does not
    // lie on top.
    EXPECT_FALSE(ModeViewController::hasSharedOverlay() &&
                 ModeViewController::sharedModeViewController()->isOnTopOfParent());

    // Accepted, the attention panel names the set; accepted again, chapter 19's weapon choice.
    map.clicked_fastTrack_badge();
    map.clicked_fastTrack_offer_accept();
    ASSERT_TRUE(shown(map.vi_fastTrack_attention));
    EXPECT_EQ(map.lb_fastTrack_attention->text(), "Extra-Terrestrial");
    map.clicked_fastTrack_attention_accept();
    EXPECT_FALSE(shown(map.vi_fastTrack));
    ASSERT_TRUE(ModeViewController::hasSharedOverlay());
    EXPECT_EQ(ModeViewController::sharedModeViewController()->chapter().get(), &chapter(19));
}

TEST_F(FastTrackTest, EachOfferPlaysTheNextMissionSet) {
    W& map = showMap();
    const char* const names[] = {"Extra-Terrestrial", "Street Racing", "Time is money", "Extra-Terrestrial"};
    const char* const pictures[] = {"briefing_et.png", "briefing_generic.png", "briefing_generic.png",
                                    "briefing_et.png"};
    // The set number runs 1, 2, 3 and then 1 again: i = 3 gives 3 % 3 + 1 = 1, which is why the
    // first name and picture return at the end of the lists.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        newSession();
        ASSERT_TRUE(map.shouldOfferFastTrackToEnterChapter(5));
        // Read back through relaunch(), so the set must already be saved when the offer appears,
        // before the player accepts anything.
        EXPECT_EQ(relaunch().fastTrackChapter(), i % 3 + 1);
        map.clicked_fastTrack_offer_accept();
        EXPECT_EQ(map.lb_fastTrack_attention->text(), names[i]);
        EXPECT_EQ(map.img_fastTrack_attention->image()->name(), pictures[i]);
        // Going back from the attention panel leads to the offer and does not close the whole fast
        // track.
        map.clicked_fastTrack_attention_back();
        EXPECT_TRUE(shown(map.vi_fastTrack_offer));
        map.hideFastTrack();
    }
}

TEST_F(FastTrackTest, ALostFastTrackKeepsItsSavePanelUntilTheProgressIsReset) {
    // The status is -1 for a lost fast track, 1 for a won one and 0 when there is nothing to tell.
    record().setFastTrackStatus(-1);
    record().setUnlocked_psycho(true);
    for (int n = 1; n <= 13; ++n) {
        chapter(n).setIsUnlocked(true);
        // Gives every chapter that is checked something to lose, so a reset that skips one is
        // noticed.
        chapter(n).setNStars(2);
    }
    record().setShouldUnlockAllChapters(true);
    W& map = showMap();
    ASSERT_TRUE(shown(map.vi_fastTrack_save));
    EXPECT_EQ(map.lb_fastTrack_save_gun->text(), "Get a Shotgun Vuvire and unlock all levels FOR FREE!");
    map.pressBack();  // refused
    EXPECT_TRUE(shown(map.vi_fastTrack_save));
    // Does not reset anything by itself; it raises an alert with two ways out, and both are taken
    // below.
    map.clicked_fastTrack_save_lose();
    EXPECT_EQ(alertTitle(), "Are you sure?");
    EXPECT_EQ(W::popUpType(), 3);
    AlertView::visibleAlert()->clickButtonWithTitle("Back to offer");
    EXPECT_TRUE(shown(map.vi_fastTrack_save));
    // Going back to the offer must leave the progress as it was, and chapter 5 stands for it here.
    EXPECT_TRUE(chapter(5).isUnlocked());
    map.clicked_fastTrack_save_lose();
    AlertView::visibleAlert()->clickButtonWithTitle("Reset my progress");
    EXPECT_FALSE(shown(map.vi_fastTrack));
    // Checks the saved record, since a reset held only in memory would bring the old progress back
    // at the next start.
    RecordsManager& stored = relaunch();
    EXPECT_EQ(stored.fastTrackStatus(), 0);
    EXPECT_FALSE(stored.shouldUnlockAllChapters());
    for (int n = 1; n <= 13; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(stored.chapters()[size_t(n - 1)]->nStars(), 0);
        // Chapter 1 has to stay open, otherwise the player would have nothing left to play after
        // the reset.
        EXPECT_EQ(stored.chapters()[size_t(n - 1)]->isUnlocked(), n == 1);
    }
}

TEST_F(FastTrackTest, AWonFastTrackCongratulatesOnce) {
    record().setFastTrackStatus(1);
    W& map = showMap();
    ASSERT_TRUE(shown(map.vi_fastTrack_congratulations));
    map.clicked_fastTrack_congratulations_ok();
    EXPECT_FALSE(shown(map.vi_fastTrack));
    // The OK button saves status 0, so the congratulations do not come again with the next start.
    EXPECT_EQ(relaunch().fastTrackStatus(), 0);
}

// ---- the weekly chapter's panel --------------------------------------------------

class WeeklyPanelTest : public MapOffersTest {
protected:
    void SetUp() override {
        MapOffersTest::SetUp();
        setGroup(kABTest_NoSoftCurrencyMode, 1);
    }
};

TEST_F(WeeklyPanelTest, ThePanelOpensOnSundayAndClosesOnceTheWeekIsDone) {
    // Counted from Monday 3 June at 9:00, twelve days later is Saturday at 9:00, the day before
    // the panel opens.
    at(install + 12 * kDay);  // Saturday 15 June, in the second cycle
    W& map = showMap();
    EXPECT_EQ(record().weekly_status(), 0);
    ASSERT_TRUE(shown(map.bt_weeklyPanel));
    map.clicked_openWeekly();
    ASSERT_TRUE(shown(map.vi_weekly));
    EXPECT_TRUE(shown(map.vi_weekly_closed));
    EXPECT_FALSE(shown(map.vi_weekly_open));
    EXPECT_FALSE(shown(map.bt_weekly_play));
    // Looking at the closed panel must not move the status, which goes from 0 to 1 when the panel
    // is opened on Sunday and to 2 when the week is done.
    EXPECT_EQ(record().weekly_status(), 0);
    map.pressBack();
    EXPECT_FALSE(shown(map.vi_weekly));

    // The first moment of Sunday, which checks that midnight itself already belongs to the open
    // day.
    at(Calendar::dateFrom({16, 6, 2024}, 0));  // Sunday 00:00
    map.clicked_openWeekly();
    EXPECT_TRUE(shown(map.vi_weekly_open));
    EXPECT_TRUE(shown(map.bt_weekly_play));
    EXPECT_FALSE(shown(map.bt_weekly_getExtraChance));
    EXPECT_EQ(map.lb_weekly_chancesLeft->text(), "5");
    // The opening is saved at once, so a restart during Sunday finds the week already begun.
    EXPECT_EQ(relaunch().weekly_status(), 1);

    // Done, the panel stays closed and already shows the next cycle's reward.
    record().setWeekly_status(2);
    // The status was changed behind the map's back, so the view has to be asked to redraw; the
    // button further down has its own update.
    map.updateWeeklyView();
    EXPECT_TRUE(shown(map.vi_weekly_closed));
    EXPECT_FALSE(shown(map.bt_weekly_play));
    EXPECT_FALSE(shown(map.bt_weekly_getExtraChance));
    EXPECT_EQ(map.lb_weekly_reward_closed->text(), "5 stars to unlock new missions");  // cycle 3's
    map.updateWeeklyButton();
    EXPECT_FALSE(shown(map.bt_weeklyPanel));
}

TEST_F(WeeklyPanelTest, FivePlaysLeaveTheExtraTriesButton) {
    at(Calendar::dateFrom({16, 6, 2024}, 10));  // Sunday
    W& map = showMap();
    map.clicked_openWeekly();
    // Changed after the panel is open, so the map and panel were still built under the group the
    // weekly tests share.
    setGroup(kABTest_NoSoftCurrencyMode, 0);  // plays straight through the gate
    for (int i = 0; i < 5; ++i) {
        map.clicked_playWeekly();
        // Clears any alert a play raised, so that it does not stand in the way of the next one.
        AlertView::dismissAll();
    }
    EXPECT_EQ(record().weekly_chances(), 0);
    map.updateWeeklyView();
    EXPECT_EQ(map.lb_weekly_chancesLeft->text(), "0");
    EXPECT_FALSE(shown(map.bt_weekly_play));
    EXPECT_TRUE(shown(map.bt_weekly_getExtraChance));
}

TEST_F(WeeklyPanelTest, TheCycleChoosesItsRewardDifficultyAndTarget) {
    W& map = showMap();
    // Number and status together choose the cycle, and status 2 reads the following one. Targets
    // run 0, 2, 1, 0, 2, 1 over cycles 1 to 6, so cycle 5 gives 2 while it runs and 1, cycle 6's,
    // once done. In these rows difficulty follows the reward type: 3 and 4 give 2, type 0 gives 1,
    // and 1, 2 and 5 give 0.
    struct Case {
        int number, status;
        bool fastReload, magic, chaptersLocked;
        int type, difficulty, nextType, nextDifficulty, target;
    } cases[] = {
        {1, 0, false, false, true, 0, 1, 3, 2, 0},   // every chapter, then R: fast reload
        {2, 0, false, false, true, 3, 2, 1, 0, 2},   // R: fast reload
        {2, 0, true, false, true, 4, 2, 1, 0, 2},    // R: the Magic gun
        {3, 0, false, true, true, 1, 0, 3, 2, 1},    // R': fast reload when the Magic gun is owned
        {4, 0, false, false, true, 4, 2, 2, 0, 0},   // R': the Magic gun first
        {4, 0, true, true, true, 2, 0, 2, 0, 0},     // both owned: continues
        {5, 0, true, false, true, 2, 0, 4, 2, 2},
        {5, 2, false, true, true, 3, 2, 5, 0, 1},    // a done cycle 5 shows cycle 6
        {6, 2, false, false, true, 5, 0, 5, 0, 0},
        {1, 0, false, false, false, 1, 0, 3, 2, 0},  // every chapter open: by stars instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cycle " << c.number << " status " << c.status);
        record().setWeekly_number(c.number);
        record().setWeekly_status(c.status);
        record().setWonFastReload(c.fastReload);
        record().setUnlocked_magic(c.magic);
        // The column is the reverse of the flag: locked chapters mean that the flag is off.
        record().setShouldUnlockAllChapters(!c.chaptersLocked);
        // Recomputes everything from the record, so the rows do not depend on the order in which
        // they run.
        map.updateReward();
        EXPECT_EQ(map.rewardWeeklyType(), c.type);
        EXPECT_EQ(map.rewardDif(), c.difficulty);
        EXPECT_EQ(map.rewardWeeklyTypeNext(), c.nextType);
        EXPECT_EQ(map.rewardDifNext(), c.nextDifficulty);
        EXPECT_EQ(map.rewardTarget(), c.target);
        // The weekly missions are picked by the same choice.
        EXPECT_EQ(LevelManager::weeklyRewardDif(), c.difficulty);
        // LevelManager keeps its own copy of the choice. If it fell behind the map, the panel
        // would promise one thing and the missions would be picked for another.
        EXPECT_EQ(LevelManager::weeklyRewardTarget(), c.target);
    }
    record().setWeekly_number(2);
    record().setWeekly_status(0);
    record().setWonFastReload(true);
    record().setUnlocked_magic(false);
    // The same state as the third row: cycle 2 with fast reload already won, so the reward is type
    // 4 at difficulty 2, which the texts and the hard picture below show.
    map.updateReward();
    EXPECT_EQ(map.lb_weekly_reward_closed->text(), "Get Shotgun Vuvire FOR FREE!");
    EXPECT_EQ(map.lb_weekly_reward_open->text(), "Get  Shotgun Vuvire FOR FREE!");
    EXPECT_EQ(map.img_weekly_briefing->image()->name(), "wc_briefing_capacete.png");
    EXPECT_EQ(map.img_weekly_difficulty_open->image()->name(), "wc_hard.png");
    // Nothing to give leaves the texts as they were.
    record().setWeekly_number(7);
    map.updateReward();
    EXPECT_EQ(map.lb_weekly_reward_closed->text(), "Get Shotgun Vuvire FOR FREE!");
    // The texts stay, but the briefing picture still changes, so it is set apart from the reward
    // texts.
    EXPECT_EQ(map.img_weekly_briefing->image()->name(), "wc_briefing_police.png");
}

TEST_F(WeeklyPanelTest, TheRewardPopUpShowsTheDaysWonAndCollectingOpensTheWeeklyScreen) {
    W& map = showMap();
    // Refers to the challenge held by the shared object, not to a copy, so setDays() changes that
    // one. The list must not be empty.
    Challenge& challenge = *WeeklyChallenge::sharedInstace().getChallenges().front();
    challenge.setDays({0, 1, 0});
    map.showRewardsForChallenge(challenge);
    ASSERT_TRUE(shown(map.weeklyChallengePopUp));
    EXPECT_EQ(map.weeklyChallengePopUpReward1Icon->image()->name(), "prize_present.png");
    EXPECT_EQ(map.weeklyChallengePopUpReward2Icon->image()->name(), "prize_present.png");
    EXPECT_EQ(map.weeklyChallengePopUpReward3Icon->image()->name(), "prize_past.png");
    // A reward may have no name; the label is then expected to be empty.
    EXPECT_EQ(map.weeklyChallengePopUpReward1Label->text(), challenge.reward1()->rewardName().value_or(""));
    EXPECT_NE(map.weeklyChallengePopUpReward1Label->textColor(), map.weeklyChallengePopUpReward3Label->textColor());
    map.pressedGetWeeklyRewards();
    EXPECT_FALSE(shown(map.weeklyChallengePopUp));
    refresh(30);
    // The cast gives null when nothing is presented or another screen is, so this checks both that
    // a screen came up and which one.
    EXPECT_TRUE(dynamic_cast<WeeklyChallengeViewController*>(map.presentedViewController()));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(MapOffersTest, JackpotBadgeShowsThePartsLeftAndTheMachineWinsThenLosesOnSchedule) {
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    setGroup(kABTest_returnRateTest, 4);
    record().setAlreadyPlayed_ponzi(true);
    W& map = showMap();
    ASSERT_TRUE(shown(map.vi_jackpot_badge));
    tap(*map.vi_jackpot_badge);
    refresh();
    map.clicked_jackpot_badge();
    EXPECT_TRUE(shown(map.vi_jackpot_remaining));
    EXPECT_FALSE(shown(map.vi_jackpot_machine));
    // The title counts four parts less those won: 4 here, and 2 after the first two wins further
    // down.
    EXPECT_EQ(map.lb_jackpot_remaining_title->text(), "ONLY 4 PARTS REMAINING TO UNLOCK ROCKET LAUNCHER FOR FREE!");
    EXPECT_EQ(map.img_jackpot_remaining_body->image()->name(), "jackpot_body_off.png");
    map.clicked_jackpot_close();
    EXPECT_FALSE(shown(map.vi_jackpot));

    // Plays one full round, from opening the machine to closing the last view, and expects the
    // jackpot to be closed at the start. The status goes 0 ready, 1 turning, 2 stopping and 4 at
    // rest. A failed ASSERT leaves this lambda but not the test, so later spins would still run.
    auto spin = [&](bool expectWin) {
        map.showJackpotMachine();
        ASSERT_TRUE(shown(map.vi_jackpot_machine));
        EXPECT_EQ(map.jackpotStatus(), 0);
        tap(*map.bt_spin);
        EXPECT_EQ(map.jackpotStatus(), 1);
        refresh(18);  // about 0.3 s: the reel turns
        // The result is true although nothing closes: the key press counts as handled, and the
        // checks after it show that the reel goes on.
        EXPECT_TRUE(map.pressBack());  // Esc is refused while the reel turns
        EXPECT_TRUE(shown(map.vi_jackpot_machine));
        EXPECT_EQ(map.jackpotStatus(), 1);
        tap(*map.bt_spin);
        EXPECT_EQ(map.jackpotStatus(), 2);
        tap(*map.bt_spin);  // a third press does nothing
        EXPECT_EQ(map.jackpotStatus(), 2);
        const float stop = map.jackpotPositionToStop();
        // The reel stops on one of four places a quarter turn apart. Quarters are exact in binary
        // floating point, so comparing with == is sound here and for the final position below.
        EXPECT_TRUE(stop == 0 || stop == 0.25f || stop == 0.5f || stop == 0.75f) << stop;
        // One refresh is a frame of about 1/60 s, as 18 of them make 0.3 s, so the wait is capped
        // at about ten seconds and a reel that does not stop fails the next check instead of
        // hanging the test.
        for (int i = 0; i < 600 && map.jackpotStatus() != 4; ++i) refresh();
        ASSERT_EQ(map.jackpotStatus(), 4);
        EXPECT_EQ(map.jackpotTimer(), 0u);
        EXPECT_EQ(map.jackpotPosition(), stop);
        // 240 frames are about 4 seconds, longer than either delay, so whichever view follows the
        // spin has appeared.
        refresh(240);  // past the prize's 3.4 s and the remaining view's 2.5 s
        EXPECT_EQ(shown(map.vi_jackpot_prize), expectWin);
        if (expectWin) {
            EXPECT_EQ(map.lb_jackpot_prize_title->text(), jackpot_rules::partName(map.jackpotReward()));
            map.pressBack();  // Esc collects
        }
        // Both ways end here: after a win once the prize is collected, after a loss directly.
        EXPECT_TRUE(shown(map.vi_jackpot_remaining));
        map.pressBack();  // and closes
        EXPECT_FALSE(shown(map.vi_jackpot));
    };
    // The order of wins and losses is fixed by the spins already on the record, not by chance, so
    // these calls cannot be reordered: win, win, lose, win, lose.
    spin(true);
    EXPECT_EQ(record().wonJackpot(), 1);
    spin(true);
    EXPECT_EQ(record().wonJackpot(), 2);
    EXPECT_EQ(map.lb_jackpot_remaining_title->text(), "ONLY 2 PARTS REMAINING TO UNLOCK ROCKET LAUNCHER FOR FREE!");
    spin(false);  // the third spin lands on a part already owned
    EXPECT_EQ(record().lostJackpot(), 1);
    EXPECT_EQ(record().wonJackpot(), 2);
    spin(true);
    spin(false);
    // From the eighth spin on every spin wins: the fourth part gives the weapon.
    record().setLostJackpot(5);
    // Three wins and the five losses just set make eight spins on the record, past the part of the
    // schedule that still loses. The win adds the one part missing.
    spin(true);
    EXPECT_TRUE(record().unlocked_rocket());
    EXPECT_EQ(map.lb_jackpot_remaining_title->text(), "YOU'VE JUST UNLOCKED A ROCKET LAUNCHER FOR FREE!");
    EXPECT_FALSE(shown(map.lb_jackpot_remaining_next));
    // With the weapon unlocked there is nothing left to win, so the badge goes along with the line
    // about the next spin.
    EXPECT_FALSE(shown(map.vi_jackpot_badge));
}

}  // namespace
}  // namespace qm
