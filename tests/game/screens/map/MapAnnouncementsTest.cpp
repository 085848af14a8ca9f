// What the map announces after a chapter's first completion (weekly panel, gift
// cards, the rocket-parts machine, the achievements pop-up), the interstitial
// rule, the achievement rows' fillers, the gun of the week's views and the
// crazy offer, and a landed spin's view when the map goes.
#include <gtest/gtest.h>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/shell/AppDelegate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/ChapterKinds.h"
#include "game/records/RecordsManager.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ConfigController.h"
#include "game/services/OfferTimers.h"
#include "game/support/Utils.h"
#include "libs/ads/AdsController.h"
#include "support/GameScreenTest.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace qm {
namespace {

using W = WorldViewController;
// Calls the map's announcing methods directly and checks which panels a player would see, what
// they say and what the record then holds. Groups decide between gift cards, the parts machine,
// the gun of the week and the plain pop-up, so a test picks them before the call that reads them.
// Texts about days count from an install time that installAt() ties to the test clock. Panels sit
// inside overlays, so shown() looks at the whole chain of parents. The last tests turn the reel
// and follow it in time to the view it ends on.
constexpr double kDay = 86400;

// Each test starts on a Monday morning with the game just installed, an English locale and the
// menu as root; a test that needs another weekday calls installAt() again before it opens the map.
class MapAnnouncementsTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // This flag and the next are shared by the whole program, so a value left by an earlier
        // test would carry over into this one.
        setJustUnlockedGiftCard10(false);
        W::setNtpOffset_retrieved(false);
        device->setLocaleIdentifier("en_US");
        // Done before the menu is built, so the map never sees another install day.
        installAt(Calendar::dateFrom({3, 6, 2024}, 9));  // a Monday
        title = std::make_shared<MainMenuViewController>();
        title->setConfigController(std::make_shared<ConfigController>());
        title->setControladorProfile(std::make_shared<ProfileViewController>());
        window->setRootViewController(title);
    }
    void TearDown() override {
        // Alerts are dismissed while the controllers that may be answering them still exist.
        AlertView::dismissAll();
        window->setRootViewController(nullptr);
        title.reset();
        AdsController::resetInstance();
        // The interstitial test switches to the paid edition's identifier; putting the free one
        // back keeps later tests out of that edition.
        Settings::shared().set("app.bundleIdentifier", "com.example.free");
        Utils::reset();
        GameScreenTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    void setGroup(const char* key, int group) { ABTestManagerSniper::sharedABTestManager().setTestForTestKey(key, group); }
    // Calendar times count from the reference date and the clock counts from another start, so the
    // offset between the two is added.
    void at(double t) { clock->setWallTime(t + kReferenceDateOffset); }
    // The clock is moved first because reset() takes the current moment as the install time. The
    // manager is then saved and handed to the delegate, where the map's day counts find it.
    void installAt(double t) {
        at(t);
        auto retention = UserRetentionManager::init();
        retention->reset();  // installed now
        retention->save();
        AppDelegate::sharedAppDelegate().setUserRetention(retention);
        install = t;
    }
    Chapter& chapter(int n) { return *record().chapters()[size_t(n - 1)]; }
    W& showMap() {
        title->goPlayMenu();
        refresh(30);
        return *title->controladorMundo();
    }
    // A view counts as shown only if it is attached and neither it nor a parent is hidden. Null
    // and detached views give false, so a panel that was never built passes as not shown.
    static bool shown(const std::shared_ptr<View>& view) {
        if (!view || !view->superview()) return false;
        for (const View* v = view.get(); v; v = v->superview())
            if (v->isHidden()) return false;
        return true;
    }
    // Lets labels, buttons and image views be passed as they are. The cast to a plain View pointer
    // selects the overload above, so the call does not recurse.
    template <class V>
    static bool shown(const std::shared_ptr<V>& view) {
        return shown(std::static_pointer_cast<View>(view));
    }
    // Gift cards need both groups at once; the tests of the machine and the gun of the week set
    // just the first and so get no card.
    void giftGroups() {
        setGroup(kABTest_NoSoftCurrencyMode, 1);
        setGroup(kABTest_rocketWeapon, 4);
    }
    static std::vector<std::string> texts(const std::array<std::shared_ptr<Label>, 5>& labels) {
        std::vector<std::string> out;
        for (const auto& label : labels) out.push_back(label->text());
        return out;
    }
    // The labels in the order of the parts, body, scope, ammunition and grip, which is also the
    // order of the four days.
    std::vector<std::string> dayLabels(W& map) {
        return {map.lb_gunOfTheWeek_nextSteps_body->text(), map.lb_gunOfTheWeek_nextSteps_scope->text(),
                map.lb_gunOfTheWeek_nextSteps_amno->text(), map.lb_gunOfTheWeek_nextSteps_grip->text()};
    }

    std::shared_ptr<MainMenuViewController> title;
    double install = 0;
};

// ---- the announcement ----------------------------------------------------------------

TEST_F(MapAnnouncementsTest, ChapterTwoEarnsTheFiveCardAndInTheJackpotGroupAlsoOpensTheMachine) {
    giftGroups();
    W& map = showMap();
    // The gift takes the place of the usual pop-up, so a first completion of chapter 2 does not
    // show both.
    map.goAchievementUnlocked(2);
    EXPECT_FALSE(shown(map.vi_achievementsUnlocked));
    EXPECT_TRUE(shown(map.vi_gift));
    // Status 1 is a card earned and current; 0 is one not earned yet, and 2, in the next test, is
    // one that waits.
    EXPECT_EQ(record().giftCard5_status(), 1);
    EXPECT_EQ(map.lb_gift->text(), "You've just earned 5 dollars to use in the Gun Shop");
    EXPECT_EQ(map.img_gift->image()->name(), "gift_5_green.png");
    // A timer handle other than 0 means that the countdown is running.
    EXPECT_NE(map.giftCardTimer(), 0u);
    EXPECT_FALSE(shown(map.vi_jackpot));
    // Earned now: a full week to use it.
    EXPECT_NEAR(timeRemainingToGiftCard5(), 7 * kDay, 1);

    // Once earned, the next first completion of chapter 2 (a reset) says nothing of it.
    map.clicked_closeGift();
    // Takes the card back so that it can be earned again, this time in a group that also has the
    // machine; both views are then up together.
    record().setGiftCard5_status(0);
    setGroup(kABTest_returnRateTest, 4);
    map.goAchievementUnlocked(2);
    EXPECT_TRUE(shown(map.vi_gift));
    EXPECT_TRUE(shown(map.vi_jackpot_machine));
}

TEST_F(MapAnnouncementsTest, ChapterFourWithTheFiveCardCurrentMakesTheTenCardWaitAndTheCountdownFollowIt) {
    giftGroups();
    W& map = showMap();
    // With the 5 card current, the 10 card is earned but has to wait, so it gets status 2 and not
    // 1.
    record().setGiftCard5_status(1);
    map.goAchievementUnlocked(4);
    EXPECT_EQ(record().giftCard10_status(), 2);
    EXPECT_TRUE(justUnlockedGiftCard10());
    EXPECT_TRUE(shown(map.vi_gift));
    EXPECT_EQ(map.lb_gift->text(), "You've just earned 10 dollars to use in the Gun Shop");
    EXPECT_EQ(map.img_gift->image()->name(), "gift_10_red.png");
    EXPECT_FALSE(shown(map.vi_achievementsUnlocked));
    // Without a current card the 10 card is the current one.
    map.clicked_closeGift();
    // Both cards are cleared, so nothing is ahead of the 10 card and it becomes current at once.
    record().setGiftCard5_status(0);
    record().setGiftCard10_status(0);
    map.goAchievementUnlocked(4);
    EXPECT_EQ(record().giftCard10_status(), 1);
}

TEST_F(MapAnnouncementsTest, TheWeeklyChapterShowsItsPanelUnlessItsRewardWasGiven) {
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    W& map = showMap();
    // The number is looked up by the chapter's class, so the test holds if the weekly chapter
    // moves in the list.
    const int weekly = Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_Weekly));
    // Status 2 means the reward was given: neither the weekly panel nor the ordinary pop-up may
    // appear. With status 1 the panel shows.
    record().setWeekly_status(2);
    map.goAchievementUnlocked(weekly);
    EXPECT_FALSE(shown(map.vi_weekly));
    EXPECT_FALSE(shown(map.vi_achievementsUnlocked));
    record().setWeekly_status(1);
    map.goAchievementUnlocked(weekly);
    EXPECT_TRUE(shown(map.vi_weekly));
    EXPECT_FALSE(shown(map.vi_achievementsUnlocked));
}

TEST_F(MapAnnouncementsTest, TheJackpotGroupOpensTheMachineUntilTheRocketIsWhole) {
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    setGroup(kABTest_returnRateTest, 5);
    W& map = showMap();
    map.goAchievementUnlocked(3);
    EXPECT_TRUE(shown(map.vi_jackpot_machine));
    EXPECT_FALSE(shown(map.vi_achievementsUnlocked));
    map.clicked_jackpot_close();
    // Every part owned (a record that lost its rocket flag): the machine never shows.
    record().setUnlocked_rocket_body(true);
    record().setUnlocked_rocket_scope(true);
    record().setUnlocked_rocket_amno(true);
    record().setUnlocked_rocket_grip(true);
    map.showJackpotMachine();
    EXPECT_FALSE(shown(map.vi_jackpot));
    // Opening the machine with four owned parts does not show it but sets the missing rocket flag.
    // The same completion then falls through to the plain pop-up.
    EXPECT_TRUE(record().unlocked_rocket());
    map.goAchievementUnlocked(3);
    EXPECT_FALSE(shown(map.vi_jackpot));
    EXPECT_TRUE(shown(map.vi_achievementsUnlocked));
}

TEST_F(MapAnnouncementsTest, ThePopUpSaysWhenTheChaptersAchievementsCanBePlayed) {
    setGroup("kABTest_delayAchievements", 2);  // chapter n's achievements open n - 1 days after install
    struct Case {
        int noSoft, chapter;
        const char *text, *title;
    };
    // Chapter 1 opens 1 - 1 = 0 days after install, chapter 2 after one, chapter 4 after three.
    // Chapter 15 is no story chapter: it does not wait and is called "this chapter". Each is tried
    // with and without coins, since the wording differs.
    const Case cases[] = {
        {1, 1, "Now you can collect\nachievements on chapter 1", "ACHIEVEMENTS UNLOCKED!"},
        {0, 1, "Now you can earn more\ncoins on chapter 1", "ACHIEVEMENTS UNLOCKED!"},
        {1, 15, "Now you can collect\nachievements on this chapter", "ACHIEVEMENTS UNLOCKED!"},
        {0, 15, "Now you can earn more\ncoins on this chapter", "ACHIEVEMENTS UNLOCKED!"},
        {1, 2, "Come back tomorrow to collect\nachievements on this chapter", "ACHIEVEMENTS"},
        {0, 2, "Come back tomorrow to earn\nmore coins on this chapter", "ACHIEVEMENTS"},
        {1, 4, "Come back in 3 days to collect\nachievements on this chapter", "ACHIEVEMENTS"},
        {0, 4, "Come back in 3 days to earn\nmore coins on this chapter", "ACHIEVEMENTS"},
    };
    W& map = showMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " no-soft " << c.noSoft);
        // The group changes while the map stays open, so the pop-up has to read it on every call.
        setGroup(kABTest_NoSoftCurrencyMode, c.noSoft);
        map.goAchievementUnlocked(c.chapter);
        EXPECT_TRUE(shown(map.vi_achievementsUnlocked));
        EXPECT_EQ(map.lb_achievementsUnlocked->text(), c.text);
        EXPECT_EQ(map.lb_achievementsUnlockedTitle->text(), c.title);
        EXPECT_FALSE(shown(map.bt_achievementsClose));
        EXPECT_EQ(map.lb_achievementsUnlocked->font().name, "Arvo-Italic");
        EXPECT_EQ(map.lb_achievementsUnlocked->font().size, 15);
        EXPECT_EQ(map.lb_achievementsUnlockedTitle->font().name, "Arvo-BoldItalic");
        EXPECT_EQ(map.lb_achievementsUnlockedTitle->font().size, 20);
        if (c.noSoft) {
            map.dismissAchievementUnlocked();
        } else {
            // True means the map used the key itself, to close the pop-up; the check after the
            // loop confirms that the map was not left.
            EXPECT_TRUE(map.pressBack());  // Esc closes it too
        }
        EXPECT_FALSE(shown(map.vi_achievementsUnlocked));
    }
    EXPECT_TRUE(map.isViewLoaded() && map.view()->window());  // still on the map
}

TEST_F(MapAnnouncementsTest, WhileTheGunOfTheWeekIsOpenThePopUpStaysHidden) {
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    setGroup(kABTest_returnRateTest, 6);
    W& map = showMap();
    // The order is the point: the gun's overlay is already open when the completion is announced,
    // and it must stay in front.
    map.goGunOfTheWeek(1);
    map.goAchievementUnlocked(1);
    EXPECT_FALSE(shown(map.vi_achievementsUnlocked));
    EXPECT_TRUE(shown(map.vi_gunOfTheWeek_reward));
}

TEST_F(MapAnnouncementsTest, NoInterstitialInThePaidEditionAfterAPurchaseOrWhileARatingIsDue) {
    struct Case {
        int group;
        bool paid, bought, ratingDue, asked;
    };
    // Groups 1 and 4 ask for an interstitial and 0 and 5 do not. The last three cases each turn on
    // a single reason that forbids it.
    const Case cases[] = {
        {1, false, false, false, true}, {4, false, false, false, true}, {0, false, false, false, false},
        {5, false, false, false, false}, {2, true, false, false, false}, {2, false, true, false, false},
        {2, false, false, true, false},
    };
    W& map = showMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " paid " << c.paid << " bought " << c.bought
                                        << " rating " << c.ratingDue);
        // A fresh controller starts with no requests, so each case sees its own calls only.
        AdsController::resetInstance();
        setGroup("kABTEST_interstitials", c.group);
        Settings::shared().set("app.bundleIdentifier", c.paid ? "com.example.paid" : "com.example.free");
        record().setPrimeiraCompra(c.bought);
        record().setShouldAksRating(c.ratingDue);
        map.goInterstitialAtViewController(&map);
        EXPECT_EQ(AdsController::instance().interstitialRequests(),
                  c.asked ? std::vector<std::string>{"show:backToMenu"} : std::vector<std::string>{});
    }
}

// ---- the row fillers -------------------------------------------------------------------

TEST_F(MapAnnouncementsTest, TheRowFillersShowLockedTextsStarsAndRewardsAgainstTicks) {
    // The fillers are static and write into whatever views they are given, so loose labels and
    // images do and no map has to be shown.
    std::array<std::shared_ptr<Label>, 5> missions, rewards;
    std::array<std::shared_ptr<ImageView>, 5> coins;
    std::array<std::shared_ptr<ImageView>, 3> stars;
    for (auto& l : missions) l = std::make_shared<Label>();
    for (auto& l : rewards) l = std::make_shared<Label>();
    for (auto& i : coins) i = std::make_shared<ImageView>();
    for (auto& i : stars) i = std::make_shared<ImageView>();
    auto chapterLabel = std::make_shared<Label>();
    auto chapterCoin = std::make_shared<ImageView>();

    chapter(2).setNStars(0);
    W::updateAchievementsTextForChapter(2, missions);
    EXPECT_EQ(texts(missions), std::vector<std::string>(5, "Locked"));
    W::updateAchievementsRewardsForChapter(2, rewards, coins, chapterLabel, chapterCoin, stars);
    // A locked chapter still shows its full reward: the coin stays visible with the amount that
    // can be earned.
    EXPECT_EQ(chapterLabel->text(), std::to_string(chapter(2).starMoneyToEarn()));
    for (const auto& star : stars) EXPECT_TRUE(star->isHidden());
    EXPECT_FALSE(chapterCoin->isHidden());

    chapter(1).setNStars(3);
    record().setAchievement_ponzi(true);  // chapter 1, mission 1
    W::updateAchievementsTextForChapter(1, missions);
    W::updateAchievementsRewardsForChapter(1, rewards, coins, chapterLabel, chapterCoin, stars);
    for (const auto& star : stars) EXPECT_FALSE(star->isHidden());
    EXPECT_TRUE(chapterCoin->isHidden());
    EXPECT_EQ(chapterLabel->text(), "");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto level = LevelManager::levelFromIntAndChapter(i + 1, 1);
        ASSERT_TRUE(level);
        EXPECT_EQ(missions[size_t(i)]->text(), level->achievementString().value_or(""));
        // Chapter 1's first mission is the one achieved, so its coin and amount disappear and the
        // other four keep theirs.
        EXPECT_EQ(coins[size_t(i)]->isHidden(), i == 0);
        EXPECT_EQ(rewards[size_t(i)]->text(), i == 0 ? "" : level->achievementRewardString());
    }
    chapter(1).setNStars(1);
    W::updateAchievementsRewardsForChapter(1, rewards, coins, chapterLabel, chapterCoin, stars);
    EXPECT_FALSE(stars[0]->isHidden());
    EXPECT_TRUE(stars[1]->isHidden());
    // With one star of three, part of the chapter's reward is still open, so the coin that three
    // stars had hidden comes back.
    EXPECT_FALSE(chapterCoin->isHidden());
}

// ---- gun of the week ---------------------------------------------------------------------

TEST_F(MapAnnouncementsTest, NextStepsLabelTheInstallWeekdaysAndTodayByTheStatus) {
    // From a Friday the four days run over the weekend to Monday, which shows that the names
    // follow the install day.
    installAt(Calendar::dateFrom({7, 6, 2024}, 9));  // a Friday
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    setGroup(kABTest_returnRateTest, 7);
    W& map = showMap();
    struct Case {
        int status;
        std::vector<std::string> labels;
    };
    // Status 1 puts today on the first day, 4 on the second, 5 on the third and 8 on the fourth.
    // The neighbours become "Yesterday" and "Tomorrow", the rest keep weekday names. -3 and 9 lie
    // outside the chain, so all four are weekdays.
    const Case cases[] = {
        {-3, {"Friday:", "Saturday:", "Sunday:", "Monday:"}},  // a broken chain
        {9, {"Friday:", "Saturday:", "Sunday:", "Monday:"}},
        {1, {"Today:", "Tomorrow:", "Sunday:", "Monday:"}},
        {4, {"Yesterday:", "Today:", "Tomorrow:", "Monday:"}},
        {5, {"Friday:", "Yesterday:", "Today:", "Tomorrow:"}},
        {8, {"Friday:", "Saturday:", "Yesterday:", "Today:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        record().setGunOfTheWeek_status(c.status);
        map.showGunOfTheWeekNextSteps();
        EXPECT_EQ(dayLabels(map), c.labels);
    }
    // Weekdays count from 1 to 7; the numbers just outside give an empty text.
    EXPECT_EQ(W::getWeekdayLabel(0), "");
    EXPECT_EQ(W::getWeekdayLabel(8), "");
    // The pictures of the parts owned.
    record().setUnlocked_rocket_body(true);
    // The owned part is added while the view is open, so its picture needs this update to appear.
    map.updateGunOfTheWeekNextSteps();
    EXPECT_TRUE(shown(map.img_gunOfTheWeek_nextSteps_body));
    EXPECT_FALSE(shown(map.img_gunOfTheWeek_nextSteps_scope));
}

TEST_F(MapAnnouncementsTest, ThePartWonLeadsToThePartsLeftThenTheNextStepsOrClosesOnceTheRocketIsWhole) {
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    setGroup(kABTest_returnRateTest, 6);
    W& map = showMap();
    record().setUnlocked_rocket_body(true);
    record().setGunOfTheWeek_status(2);
    // The argument is the part's number, here 1 for the body and further down 4 for the grip. The
    // caller has already put the part into the record; this call only presents it.
    map.goGunOfTheWeek(1);
    EXPECT_EQ(map.partToBeRewarded(), 1);
    EXPECT_TRUE(shown(map.vi_gunOfTheWeek_reward));
    EXPECT_TRUE(shown(map.img_gunOfTheWeek_reward_body));
    EXPECT_FALSE(shown(map.img_gunOfTheWeek_reward_scope));
    EXPECT_EQ(map.lb_gunOfTheWeek_reward_title->text(), "BODY");
    map.clicked_gunOfTheWeek_reward();
    EXPECT_TRUE(shown(map.vi_gunOfTheWeek_remaining));
    EXPECT_FALSE(shown(map.vi_gunOfTheWeek_reward));
    // One part owned of four leaves three, and the pictures below show the same count: on for an
    // owned part, off for a missing one.
    EXPECT_EQ(map.lb_gunOfTheWeek_remaining_title->text(), "ONLY 3 PARTS REMAINING TO UNLOCK ROCKET LAUNCHER FOR FREE!");
    EXPECT_EQ(map.img_gunOfTheWeek_remaining_body->image()->name(), "jackpot_body_on.png");
    EXPECT_EQ(map.img_gunOfTheWeek_remaining_grip->image()->name(), "jackpot_grip_off.png");
    EXPECT_TRUE(shown(map.lb_gunOfTheWeek_remaining_next));
    map.clicked_gunOfTheWeek_remaining();
    EXPECT_TRUE(shown(map.vi_gunOfTheWeek_nextSteps));
    EXPECT_TRUE(map.pressBack());  // Esc closes the overlay as OK does
    EXPECT_FALSE(shown(map.vi_gunOfTheWeek));
    // Parts are still missing, so the badge stays on the map as the way back to the next steps.
    EXPECT_TRUE(shown(map.vi_jackpot_badge));
    // A part number outside 1 to 4 shows no picture.
    map.goGunOfTheWeek(7);
    EXPECT_FALSE(shown(map.img_gunOfTheWeek_reward_body));

    // The grip completes the rocket: the remaining view says so and closes the overlay.
    record().setUnlocked_rocket_scope(true);
    record().setUnlocked_rocket_amno(true);
    record().setUnlocked_rocket_grip(true);
    // The flag for the whole rocket is set along with the four parts, as it would stand once the
    // grip is won.
    record().setUnlocked_rocket(true);
    record().setGunOfTheWeek_status(8);
    map.goGunOfTheWeek(4);
    EXPECT_EQ(map.lb_gunOfTheWeek_reward_title->text(), "GRIP");
    map.clicked_gunOfTheWeek_reward();
    EXPECT_EQ(map.lb_gunOfTheWeek_remaining_title->text(), "YOU'VE JUST UNLOCKED A ROCKET LAUNCHER FOR FREE!");
    EXPECT_FALSE(shown(map.lb_gunOfTheWeek_remaining_next));
    // With nothing left to win there are no next steps: the same tap that led there before now
    // closes the overlay, and the badge goes too.
    map.clicked_gunOfTheWeek_remaining();
    EXPECT_FALSE(shown(map.vi_gunOfTheWeek));
    EXPECT_FALSE(shown(map.vi_jackpot_badge));
}

TEST_F(MapAnnouncementsTest, TheGunOfTheWeekBadgeOpensTheNextSteps) {
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    setGroup(kABTest_returnRateTest, 6);
    // Set before the map is shown, so the badge is there as soon as the map is.
    record().setGunOfTheWeek_status(3);
    W& map = showMap();
    ASSERT_TRUE(shown(map.vi_jackpot_badge));
    // The machine and the gun of the week share this badge, and the group decides which of them it
    // opens.
    map.clicked_jackpot_badge();
    EXPECT_TRUE(shown(map.vi_gunOfTheWeek_nextSteps));
    EXPECT_FALSE(shown(map.vi_jackpot));
    // Install was on a Monday and status 3 means the second day, so the fourth day is a Thursday.
    EXPECT_EQ(dayLabels(map), (std::vector<std::string>{"Yesterday:", "Today:", "Tomorrow:", "Thursday:"}));
}

TEST_F(MapAnnouncementsTest, TheCrazyOfferOpensEveryChapterAndSaysSo) {
    W& map = showMap();
    int slot = 1;
    while (W::chapterForSlot(slot) != 5) ++slot;
    // The chapter has to be locked at first, or its lock missing later would prove nothing.
    ASSERT_TRUE(shown(map.lock[size_t(slot)]));
    // The first pass closes the offer with its button and the second with the back key; the second
    // also shows that the offer still opens when everything is unlocked.
    for (int shownTimes = 0; shownTimes < 2; ++shownTimes) {
        map.goCrazyReward();
        EXPECT_TRUE(shown(map.vi_crazyOffer));
        EXPECT_TRUE(record().shouldUnlockAllChapters());
        EXPECT_FALSE(shown(map.lock[size_t(slot)]));
        // pressBack() returns a value, so it is cast to void to give both arms of the conditional
        // the same type.
        shownTimes == 0 ? map.clicked_crazyOffer_ok() : void(map.pressBack());
        EXPECT_FALSE(shown(map.vi_crazyOffer));
    }
    // Saved.
    record().setShouldUnlockAllChapters(false);
    // The flag was just cleared in memory, so finding it set after loading proves that the offer
    // stored it.
    record().load();
    EXPECT_TRUE(record().shouldUnlockAllChapters());
}

// ---- a landed spin when the map goes -------------------------------------------------------

TEST_F(MapAnnouncementsTest, TheFirstSpinsPrizeShows3_4sAfterTheStopAndTheThirdSpinsLoss2_5sAfter) {
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    setGroup(kABTest_returnRateTest, 4);
    W& map = showMap();
    // Seconds from the reel's stop to the view the spin ends on.
    auto spin = [&](const std::shared_ptr<View>& view) {
        map.showJackpotMachine();
        tap(*map.bt_spin);
        // Lets the reel turn for a while; the second tap on the same button then asks it to stop.
        refresh(18);
        tap(*map.bt_spin);
        // Status 4 is the reel at rest. The limit on refreshes makes a reel that never stops fail
        // the check below instead of hanging the test.
        for (int i = 0; i < 600 && map.jackpotStatus() != 4; ++i) refresh();
        EXPECT_EQ(map.jackpotStatus(), 4);
        // Taken from the run loop's own clock, so the measured delay is in the time that the
        // refreshes drive.
        const double stopped = RunLoop::main().clock().monotonic();
        for (int i = 0; i < 600 && !shown(view); ++i) refresh();
        const double seconds = RunLoop::main().clock().monotonic() - stopped;
        // Closes the machine so that the next spin can open it afresh.
        map.clicked_jackpot_close();
        return seconds;
    };
    EXPECT_NEAR(spin(map.vi_jackpot_prize), 3.4, 0.05);
    EXPECT_EQ(record().wonJackpot(), 1);
    // The second spin wins as well; it is made only to reach the third, which loses.
    spin(map.vi_jackpot_prize);
    EXPECT_NEAR(spin(map.vi_jackpot_remaining), 2.5, 0.05);
    EXPECT_EQ(record().lostJackpot(), 1);
    // Two wins and a loss leave 4 - 2 = 2 parts, so a lost spin does not change the count.
    EXPECT_EQ(map.lb_jackpot_remaining_title->text(), "ONLY 2 PARTS REMAINING TO UNLOCK ROCKET LAUNCHER FOR FREE!");
}

TEST_F(MapAnnouncementsTest, ALandedSpinShowsItsViewAtOnceWhenTheMapGoesAndNothingLater) {
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    setGroup(kABTest_returnRateTest, 4);
    W& map = showMap();
    map.showJackpotMachine();
    // The machine covers the whole map: nothing else can be tapped while the reel turns.
    const Size screen = map.view()->bounds().size;
    EXPECT_TRUE(map.vi_jackpot->frame().size == screen);
    EXPECT_TRUE(map.vi_gunOfTheWeek->frame().size == screen);
    tap(*map.bt_spin);
    refresh(18);
    tap(*map.bt_spin);
    for (int i = 0; i < 600 && map.jackpotStatus() != 4; ++i) refresh();
    ASSERT_EQ(map.jackpotStatus(), 4);
    // The win is in the record as soon as the reel stops, well before the prize view appears.
    EXPECT_EQ(record().wonJackpot(), 1);  // the first spin wins
    EXPECT_FALSE(shown(map.vi_jackpot_prize));
    // Leaving the map must not lose the view still waiting for its delay, so it is brought forward
    // and shown at once.
    map.viewWillDisappear(false);
    EXPECT_TRUE(shown(map.vi_jackpot_prize));
    map.clicked_jackpot_collect();
    map.clicked_jackpot_close();
    refresh(300);  // past every blink and the prize's 3.4 s
    EXPECT_FALSE(shown(map.vi_jackpot));
    // Still one win: neither collecting the prize nor a timer left over from the spin counts it
    // twice.
    EXPECT_EQ(record().wonJackpot(), 1);
}

}  // namespace
}  // namespace qm
