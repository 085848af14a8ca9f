// The weapon choice before a chapter and the offer panels it shares with the
// story weapon screen: free use of the coin-priced guns, the store guns bought
// first, the compact list of the return-rate groups, the rocket launcher's
// offer with its half price for achievements, the owned rocket and the teaser,
// and the gift cards with their badge, views, countdowns and prices.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "game/shell/AppDelegate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/menus/ModeViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/shop/WeaponsViewController2.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ConfigController.h"
#include "game/services/OfferTimers.h"
#include "game/shop/ShopManager.h"
#include "game/shop/WeaponCatalogue.h"
#include "game/time/NetworkTime.h"
#include "support/GameScreenTest.h"
#include "support/StoreTestSupport.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace qm {
namespace {

// Stands in for a chapter that accepts a chosen set of weapons, so the tests below can fix what
// the weapon choice offers without depending on the real chapters. The fixture resets the shared
// record, test groups and retention data, then opens the weapon choice or the story weapon screen
// over one map. Tests set stars, achievements, prices, guns and cards first and open a screen
// afterwards, or call updateView() on an open one. Positions are checked against measured panel
// heights, countdowns by moving the test clock, and purchases by answering the sandbox store's
// alert.
class AcceptingChapter : public Chapter {
public:
    explicit AcceptingChapter(std::set<int32_t> accepted) : accepted_(std::move(accepted)) {}
    bool hasEquippedRequiredWeaponByWeapoinType(int32_t weapon) const override { return accepted_.count(weapon) > 0; }

private:
    std::set<int32_t> accepted_;
};

// In seconds, the unit in which networkNow() and the card ages below are reckoned.
constexpr double kHour = 3600, kDay = 86400;

class WeaponChoiceTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        title = std::make_shared<MainMenuViewController>();
        title->setConfigController(std::make_shared<ConfigController>());
        title->setControladorProfile(std::make_shared<ProfileViewController>());
        window->setRootViewController(title);
        // Gives the test its own retention object; giftCards() later writes the unlock times into
        // the current one, so it has to exist before any card is set.
        AppDelegate::sharedAppDelegate().setUserRetention(UserRetentionManager::init());
        record().setPriceMultiplyFactor(1.0f);
        // Leaves the gun with aim 0 as the one owned gun. The record is shared between tests, so
        // guns unlocked by an earlier test have to be taken back here, just as the stars are on
        // the next line.
        for (const WeaponEntry& weapon : WeaponCatalogue::weapons()) own(weapon.aim, weapon.aim == 0);
        for (auto& chapter : record().chapters()) chapter->setNStars(0);
        record().setAim(0);
        // Puts the player in the group where coins buy nothing and coin-priced guns are free to
        // use. Tests that need other groups add them on top of this one.
        group(kABTest_NoSoftCurrencyMode, 1);
    }
    void TearDown() override {
        AlertView::dismissAll();
        window->setRootViewController(nullptr);
        title.reset();
        GameScreenTest::TearDown();
    }
    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    static void group(const char* key, int value) { ABTestManagerSniper::sharedABTestManager().setTestForTestKey(key, value); }
    // Works in both directions so that case tables can switch a gun on and off. The aim must be in
    // the catalogue, as the result of byAim() is dereferenced at once. Asking to take back aim 0
    // does nothing, and an aim without a setter in the map makes at() throw.
    static void own(int32_t aim, bool owned = true) {
        const WeaponEntry& weapon = *WeaponCatalogue::byAim(aim);
        if (owned)
            weapon.unlock(record());
        else if (aim != 0) {
            // The catalogue only unlocks; the record's own setters take a flag back.
            static const std::map<int32_t, void (RecordsManager::*)(bool)> setters = {
                {1, &RecordsManager::setUnlocked_fastReload}, {2, &RecordsManager::setUnlocked_windAndDistance},
                {3, &RecordsManager::setUnlocked_silenced},   {4, &RecordsManager::setUnlocked_magic},
                {5, &RecordsManager::setUnlocked_psycho},     {6, &RecordsManager::setUnlocked_gauss},
                {7, &RecordsManager::setUnlocked_carbine},    {8, &RecordsManager::setUnlocked_chapter8},
                {9, &RecordsManager::setUnlocked_chapter9},   {10, &RecordsManager::setUnlocked_rocket},
                {11, &RecordsManager::setUnlocked_nightVision}, {12, &RecordsManager::setUnlocked_nightVision2},
                {13, &RecordsManager::setUnlocked_nightVision3}};
            (record().*setters.at(aim))(false);
        }
    }
    // Stars in chapters 1 and 2 only, whose ten missions' achievements the tests set.
    static void stars(int first, int second) {
        // SetUp() has zeroed every chapter, so the player's total is the sum of the two arguments:
        // stars(3, 2) gives 5.
        record().chapters()[0]->setNStars(first);
        record().chapters()[1]->setNStars(second);
    }
    static void achievements(int n) {
        using S = void (RecordsManager::*)(bool);
        const S setters[] = {&RecordsManager::setAchievement_ponzi,   &RecordsManager::setAchievement_meeting,
                             &RecordsManager::setAchievement_walk,    &RecordsManager::setAchievement_poker,
                             &RecordsManager::setAchievement_kaldo,   &RecordsManager::setAchievement_hide,
                             &RecordsManager::setAchievement_stick,   &RecordsManager::setAchievement_order,
                             &RecordsManager::setAchievement_gangMeeting, &RecordsManager::setAchievement_psicose};
        // Writes all ten flags, not just the first n, so a smaller count after a larger one takes
        // achievements back: going from 9 to 3 clears the fourth to the ninth.
        for (int i = 0; i < 10; ++i) (record().*setters[i])(i < n);
    }
    // Prices the store has described, in dollars.
    static void prices(std::initializer_list<std::pair<const char*, double>> words) {
        // Words left out of the list count as products without a known price, which some tests
        // rely on. The en_US locale is what gives the labels their dollar form, such as "$4.99".
        std::vector<StoreProduct> products;
        for (const auto& [word, price] : words)
            products.push_back({ShopManager::productIdForWord(word), word, "", price, PriceLocale("en_US")});
        ShopManager::sharedShopManager().setProducts(std::move(products));
    }
    // The map, shown once (its first drawing takes half a second of the clock).
    WorldViewController& showMap() {
        // Later calls return the map without entering it again or spending clock time. A test can
        // therefore show the map first, set a time-dependent state, and then open a screen without
        // the half second eating into its countdown.
        if (!mapShown_) {
            title->goPlayMenu();
            refresh(30);
            mapShown_ = true;
        }
        return *title->controladorMundo();
    }
    // The weapon choice for a chapter, opened as the map opens it.
    ModeViewController& openMode(std::shared_ptr<Chapter> chapter, int32_t number) {
        WorldViewController& map = showMap();
        auto mode = ModeViewController::sharedModeViewController();
        // The parent and the chapter are set before the view is shown, and the list is fitted to
        // the chapter last. The local pointer ends with this function, so the reference returned
        // depends on the shared instance and is finished once back() drops it.
        mode->setParent(&map);
        mode->setChapter(chapter);
        mode->goWeaponsViewAnimated(false);
        mode->showPossibleWeaponsForChapterByChapter(number, *chapter);
        refresh(1);
        return *mode;
    }
    WeaponsViewController2& openStory() {
        showMap().goWeapons();
        refresh(1);
        return *WeaponsViewController2::sharedWeaponsViewController2();
    }
    // A missing view or image gives an empty name, so a wrong state fails a comparison instead of
    // crashing the test.
    static std::string picture(const std::shared_ptr<ImageView>& view) {
        return view && view->image() ? view->image()->name() : "";
    }
    static std::string buttonImage(const Button& button) {
        auto image = button.backgroundImageForState(ControlStateNormal);
        return image ? image->name() : "";
    }
    // The position is relative to the superview, so two tops can be compared directly just when
    // both views lie in the same container.
    static float top(const std::shared_ptr<View>& view) { return view->frame().origin.y; }
    static float height(const std::shared_ptr<View>& view) { return view->frame().size.height; }
    // Gift cards earned `ago` seconds before now, in the gift-card groups.
    static void giftCards(int five, int ten, double ago = kHour) {
        group(kABTest_rocketWeapon, 4);
        // As the tests use them, 1 is a card whose prices apply, 2 one that is shown while its
        // prices wait, 3 an expired card and 4 a used one.
        record().setGiftCard5_status(five);
        record().setGiftCard10_status(ten);
        auto& retention = *UserRetentionManager::current();
        // Both cards get the same age, so their countdowns differ by their lifetimes alone: with
        // the default hour, the 5 card has 7 days less 1 hour left and the 10 card 2 days less 1
        // hour.
        retention.setTimeUnlockedGiftCard5(Value::Date{networkNow() - ago});
        retention.setTimeUnlockedGiftCard10(Value::Date{networkNow() - ago});
    }
    // What the sandbox store asks the player to buy.
    static std::string askedFor() { return AlertView::visibleAlert() ? AlertView::visibleAlert()->message() : ""; }

    std::shared_ptr<MainMenuViewController> title;
    bool mapShown_ = false;
};

TEST_F(WeaponChoiceTest, EveryCoinGunPlaysWithoutCoinsAndEntersTheChapter) {
    record().setMoney(0);
    ModeViewController& mode = openMode(record().chapters()[0], 1);
    // Panels are indexed by aim, so 13 is the gun that clicked_nightVision3() picks.
    EXPECT_EQ(buttonImage(*mode.panels[13].bt), "bt_playWithGun.png");
    EXPECT_TRUE(mode.panels[13].lb_price->isHidden());  // no coin price where coins buy nothing
    EXPECT_TRUE(mode.vi_blocker->isHidden());
    mode.clicked_nightVision3();
    // Playing with the gun selects it but does not unlock it, and the empty purse stays at 0 and
    // does not go negative.
    EXPECT_EQ(record().aim(), 13);
    EXPECT_FALSE(record().unlocked_nightVision3());
    EXPECT_EQ(record().money(), 0);
    // Entering the chapter is not checked straight after the tap: the clock moves on by 0.31 s and
    // the screens refresh first.
    advance(0.31);
    refresh(3);
    ASSERT_TRUE(LevelManager::sharedLevelManager().curChapter());
    EXPECT_EQ(LevelManager::sharedLevelManager().curChapter()->number(), 1);
    EXPECT_FALSE(ModeViewController::hasSharedOverlay());
}

TEST_F(WeaponChoiceTest, AnUnownedStoreGunIsBoughtFirstAndPlaysOnTheNextTap) {
    auto store = test::installAskingSandboxStore(dataDir->path() / "store.json");
    advance(0.01);
    ModeViewController& mode = openMode(record().chapters()[0], 1);
    EXPECT_EQ(buttonImage(*mode.panels[5].bt), "popupGUN_btn_BUY.png");
    // The first tap on an unowned store gun starts a purchase. The loading view covers the screen
    // until the store has answered.
    mode.clicked_psycho();
    EXPECT_NE(askedFor().find("Psycho"), std::string::npos) << askedFor();
    EXPECT_FALSE(mode.vi_loading->isHidden());
    AlertView::visibleAlert()->clickButtonWithTitle("Buy");
    // Lets the store's answer arrive and the screen redraw before the result is read.
    advance(0.01);
    refresh(2);
    ASSERT_TRUE(ModeViewController::hasSharedOverlay());  // bought, not entered
    EXPECT_TRUE(record().unlocked_psycho());
    // Buying must not also select the gun or leave the screen. That takes the second tap, which
    // finds the gun owned, raises no alert and goes on into the chapter.
    EXPECT_NE(record().aim(), 5);
    EXPECT_TRUE(mode.vi_loading->isHidden());
    EXPECT_EQ(buttonImage(*mode.panels[5].bt), "bt_playWithGun.png");
    mode.clicked_psycho();
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(record().aim(), 5);
    advance(0.31);
    refresh(3);
    EXPECT_FALSE(ModeViewController::hasSharedOverlay());
    ASSERT_TRUE(LevelManager::sharedLevelManager().curChapter());
    EXPECT_EQ(LevelManager::sharedLevelManager().curChapter()->number(), 1);
    test::removeSandboxStore();
}

TEST_F(WeaponChoiceTest, TheReturnRateGroupsGatherOwnedGunsBelowGaussAndRefreshesRepeatTheSameList) {
    // Value 8 turns the compact list on, while value 7 at the end of this test keeps the plain
    // grid. The rocket offer test gets the compact list with 9.
    group(kABTest_returnRateTest, 8);
    own(7);
    own(1);
    own(3);
    // The chapter accepts the carbine, aim 7, alone. It is owned like guns 1 and 3 but, as the
    // chapter's own gun, must not be gathered with them below gauss.
    ModeViewController& mode = openMode(std::make_shared<AcceptingChapter>(std::set<int32_t>{7}), 4);
    EXPECT_EQ(mode.aimForChapter(), 7);
    const auto& gauss = mode.panels[6].vi;
    // One row of the compact list is a panel's height plus a gap of 10, so two gathered guns
    // lengthen the list by two steps.
    const float step = height(mode.panels[1].vi) + 10;
    // The second pass catches a layout that builds on its own earlier result: moving the guns or
    // adding their rows again would give four steps instead of two.
    for (int refreshes = 0; refreshes < 2; ++refreshes) {
        SCOPED_TRACE(refreshes);
        mode.updateView();
        EXPECT_EQ(top(mode.panels[1].vi), top(gauss) + step);      // fastReload first
        EXPECT_EQ(top(mode.panels[3].vi), top(gauss) + 2 * step);  // then silenced
        EXPECT_EQ(top(mode.panels[7].vi), 128);                    // the chapter's own carbine stays
        EXPECT_EQ(height(mode.vi_blockerContainer), 526 + 2 * step);
        EXPECT_EQ(top(mode.vi_blockerContainer), 0);
        EXPECT_EQ(mode.vi_scroller->contentSize().height, 630 + 2 * step);
    }
    // Outside those groups the list keeps the layout's grid.
    group(kABTest_returnRateTest, 7);
    // The group is read into a fresh screen. The old one is closed first, and its reference is not
    // used after that.
    mode.back();
    ModeViewController& plain = openMode(std::make_shared<AcceptingChapter>(std::set<int32_t>{7}), 4);
    EXPECT_EQ(top(plain.panels[1].vi), 28);
    EXPECT_EQ(height(plain.vi_blockerContainer), 526);
}

TEST_F(WeaponChoiceTest, TheRocketOfferLeadsTheListAndItsCountdownRefreshesTheScreenUntilItDisappears) {
    group(kABTest_rocketWeapon, 2);
    group(kABTest_returnRateTest, 9);
    // Five stars are enough for the offer, which the table of the owned rocket and teaser test
    // shows from 4 stars on.
    stars(3, 2);
    own(1);
    prices({{"rocketsniper", 4.99}, {"rocketsniper50", 2.49}});
    ModeViewController& mode = openMode(record().chapters()[0], 1);
    ASSERT_FALSE(mode.vi_rocketOffer->isHidden());
    // The panel's height is measured, not written down, as everything below the offer moves down
    // by exactly this much.
    const float head = height(mode.vi_rocketOffer);
    EXPECT_EQ(mode.vi_rocketOffer->superview(), mode.vi_scroller.get());
    EXPECT_EQ(top(mode.vi_rocketOffer), 0);
    EXPECT_EQ(mode.vi_rocketOffer->frame().origin.x, (480 - mode.vi_rocketOffer->frame().size.width) / 2);
    EXPECT_EQ(top(mode.vi_blockerContainer), head);
    // Owning gun 1 adds one compact row, so the offer and the gathered gun both lengthen the
    // content: 630 for the plain list, plus the panel, plus one row.
    const float extra = height(mode.panels[1].vi) + 10;  // fastReload in the compact list
    EXPECT_EQ(mode.vi_scroller->contentSize().height, 630 + head + extra);
    EXPECT_TRUE(mode.vi_rocketHidden->isHidden());
    EXPECT_TRUE(mode.vi_rocketAvailable->isHidden());
    EXPECT_TRUE(mode.isCountdownRunning());
    // The 48-hour window opened as the map under this screen came (a second before at most).
    auto seconds = [](const std::string& hms) {
        // Text that does not hold three numbers gives -1, which fails the range check below.
        // "48:00:00" gives 172800 and "47:59:59" gives 172799, the two values allowed here.
        int h = -1, m = -1, sec = -1;
        return std::sscanf(hms.c_str(), "%d:%d:%d", &h, &m, &sec) == 3 ? h * 3600 + m * 60 + sec : -1;
    };
    const int shown = seconds(mode.lb_rocketOffer_timer->text());
    EXPECT_GE(shown, 48 * 3600 - 1);
    EXPECT_LE(shown, 48 * 3600);
    advance(1.0);
    // Compared with the value read before, not with a fixed text, since the first reading may be
    // either of the two allowed.
    EXPECT_EQ(seconds(mode.lb_rocketOffer_timer->text()), shown - 1);
    // Another refresh must not put the offer's height on top of the content a second time.
    mode.updateView();
    EXPECT_EQ(mode.vi_scroller->contentSize().height, 630 + head + extra);
    // Back drops the screen: its countdown goes with it and fires no more.
    std::weak_ptr<ModeViewController> dropped = ModeViewController::sharedModeViewController();
    mode.back();
    if (auto still = dropped.lock()) { EXPECT_FALSE(still->isCountdownRunning()); }
    // Two more seconds give a countdown left behind by mistake the chance to fire on the closed
    // screen.
    advance(2.0);
}

TEST_F(WeaponChoiceTest, TheRocketsHalfPriceComesWithSevenAchievements) {
    group(kABTest_rocketWeapon, 3);
    stars(3, 3);
    // The flag tells whether the store has described its products. The columns full and half say
    // which price panel shows, and word is the product the buy button would ask for. In the last
    // case both panels are hidden, yet the product is still settled.
    struct Case {
        int achievements;
        bool catalogue;
        const char* remaining;
        const char* objective;
        bool full, half;
        const char* word;
    } cases[] = {
        {7, true, "DONE!", "Complete 7 achievements and get it for $2.49!", false, true, "rocketsniper50"},
        {9, true, "DONE!", "Complete 7 achievements and get it for $2.49!", false, true, "rocketsniper50"},
        {3, true, "4 remaining", "Complete 7 achievements and get it for $2.49!", true, false, "rocketsniper"},
        {3, false, "4 remaining", "Complete 7 achievements and get it for half price!", false, false, "rocketsniper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.achievements << " catalogue " << c.catalogue);
        achievements(c.achievements);
        if (c.catalogue)
            prices({{"rocketsniper", 4.99}, {"rocketsniper50", 2.49}});
        else
            ShopManager::sharedShopManager().setProducts({});
        WeaponsViewController2& story = openStory();
        // The count is not held at zero: 9 achievements give -2, and the label still says "DONE!".
        // With 3 achievements it gives 4, hence "4 remaining".
        EXPECT_EQ(story.achievementsRemaining(), 7 - c.achievements);
        EXPECT_EQ(story.lb_rocketOffer_achievementsRemaining->text(), c.remaining);
        EXPECT_EQ(story.lb_rocketOffer_achievementsObjective->text(), c.objective);
        EXPECT_EQ(!story.vi_rocketOffer_price->isHidden(), c.full);
        EXPECT_EQ(!story.vi_rocketOffer_priceWith50off->isHidden(), c.half);
        // The price label is compared just in the cases where its panel shows, as its text means
        // nothing to the player otherwise.
        if (c.full) { EXPECT_EQ(story.panels[10].lb_price->text(), "$4.99"); }
        if (c.half) {
            EXPECT_EQ(story.lb_price_rocketWithSlash->text(), "$4.99");
            EXPECT_EQ(story.lb_price_rocketWith50off->text(), "$2.49");
        }
        EXPECT_EQ(story.storeWordForWeapon(10), c.word);
        story.back();
    }
}

TEST_F(WeaponChoiceTest, TheFootOfTheListShowsTheOwnedRocketOrTheTeaserByStars) {
    group(kABTest_rocketWeapon, 2);
    // Stars decide between teaser and offer, with 4 as the turning point. Owning the rocket rules
    // out the offer and adds the owned panel, but does not remove the teaser below 4 stars, so the
    // third case shows both.
    struct Case {
        int stars;
        bool rocket;
        bool offer, teaser, owned;
    } cases[] = {{3, false, false, true, false},
                 {4, false, true, false, false},
                 {3, true, false, true, true},
                 {5, true, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars, rocket " << c.rocket);
        // The first chapter takes up to 3 stars and the second the rest: 5 becomes 3 and 2, while
        // 3 becomes 3 and 0.
        stars(std::min(c.stars, 3), c.stars - std::min(c.stars, 3));
        own(10, c.rocket);
        ModeViewController& mode = openMode(record().chapters()[0], 1);
        EXPECT_EQ(!mode.vi_rocketOffer->isHidden(), c.offer);  // never with the teaser, never for an owned rocket
        const float head = c.offer ? height(mode.vi_rocketOffer) : 0;
        EXPECT_EQ(!mode.vi_rocketHidden->isHidden(), c.teaser);
        EXPECT_EQ(!mode.vi_rocketAvailable->isHidden(), c.owned);
        const float foot = top(mode.vi_blockerContainer) + height(mode.vi_blockerContainer);
        // Runs down the foot of the list. The owned panel comes directly after the guns, and the
        // teaser follows it, or takes its place when the rocket is not owned.
        float y = foot;
        if (c.owned) {
            EXPECT_EQ(top(mode.vi_rocketAvailable), foot);
            y += height(mode.vi_rocketAvailable);
        }
        if (c.teaser) {
            EXPECT_EQ(top(mode.vi_rocketHidden), y);
            EXPECT_EQ(mode.lb_rocketHidden_description->text(), "Get 4 stars to unveil the secret weapon");
        }
        EXPECT_EQ(mode.vi_scroller->contentSize().height,
                  630 + head + (c.teaser ? height(mode.vi_rocketHidden) : 0) + (c.owned ? height(mode.vi_rocketAvailable) : 0));
        // The two screens are opened one after the other over the same map, so this one has to be
        // closed before the story screen comes.
        mode.back();

        // The story screen lays them over its restore row.
        WeaponsViewController2& story = openStory();
        const float restore = height(story.vi_restore);
        if (c.owned) { EXPECT_EQ(top(story.vi_rocketAvailable), height(story.vi_blockerContainer) - restore); }
        // The plain height of 530 already counts the restore row, so a panel laid over it adds its
        // own height less that row. With both panels showing, the row is taken off once for each.
        EXPECT_EQ(story.vi_scroller->contentSize().height,
                  530 + head + (c.teaser ? height(story.vi_rocketHidden) - restore : 0) +
                      (c.owned ? height(story.vi_rocketAvailable) - restore : 0));
        story.back();
    }
}

TEST_F(WeaponChoiceTest, GiftCardsShowInTheBadgeAndTheirViewsWithTheirCountdowns) {
    prices({{"psychosniper", 2.99}, {"magicsniper", 2.99}, {"gausssniper", 3.99}, {"psychosnipergc5", 0.99},
            {"magicsnipergc5", 0.99}, {"gausssnipergc5", 1.99}, {"psychosnipergc10", 0.49}});
    // Drawn before the cards are dated, so that its half second does not show in the exact
    // countdown texts below.
    showMap();
    // Both cards: the double view, the badge's second-card mark.
    giftCards(1, 2);
    {
        WeaponsViewController2& story = openStory();
        EXPECT_FALSE(story.vi_gift->isHidden());  // opened by itself
        EXPECT_FALSE(story.vi_gift_double->isHidden());
        EXPECT_TRUE(story.vi_gift_single->isHidden());
        EXPECT_EQ(picture(story.img_gift_double_top), "gift_5_green.png");
        EXPECT_EQ(picture(story.img_gift_double_bottom), "gift_10_red.png");
        EXPECT_FALSE(story.vi_gift_badge->isHidden());
        EXPECT_FALSE(story.img_gift_notification->isHidden());
        // One hour of each lifetime is gone: 604800 - 3600 = 601200 s is 6 days 23 hours, and
        // 172800 - 3600 = 169200 s is 1 day 23 hours.
        EXPECT_EQ(story.lb_gift_double_top_timer->text(), "6d 23h 00m 00s");
        EXPECT_EQ(story.lb_gift_double_bottom_timer->text(), "1d 23h 00m 00s");
        advance(1.0);
        EXPECT_EQ(story.lb_gift_double_top_timer->text(), "6d 22h 59m 59s");
        // The 5 card applies: its prices, an owned gauss none.
        EXPECT_TRUE(story.panels[5].lb_price->isHidden());
        EXPECT_FALSE(story.giftPsycho.vi->isHidden());
        EXPECT_EQ(story.giftPsycho.lb_slash->text(), "$2.99");
        EXPECT_EQ(story.giftPsycho.lb_gift->text(), "$0.99");
        EXPECT_EQ(picture(story.giftPsycho.img), "gift_5_green.png");
        // The change is made in the record with the screen open, so updateView() has to follow.
        // The owned gun then loses its gift price and does not fall back to the plain one.
        own(6);
        story.updateView();
        EXPECT_TRUE(story.giftGauss.vi->isHidden());
        EXPECT_TRUE(story.panels[6].lb_price->isHidden());
        // Esc closes the panel first, then leaves, every countdown stopped.
        EXPECT_TRUE(story.pressBack());
        EXPECT_TRUE(story.vi_gift->isHidden());
        ASSERT_TRUE(WeaponsViewController2::hasSharedOverlay());
        EXPECT_TRUE(story.isCountdownRunning());
        // Keeps the screen alive past its closing, so that it can still be asked whether its
        // countdown runs.
        std::shared_ptr<WeaponsViewController2> keep = WeaponsViewController2::sharedWeaponsViewController2();
        story.pressBack();
        EXPECT_FALSE(WeaponsViewController2::hasSharedOverlay());
        EXPECT_FALSE(keep->isCountdownRunning());
    }
    // Only the 10 card (the 5 card used): the single view shows it and its countdown.
    giftCards(4, 1);
    {
        ModeViewController& mode = openMode(record().chapters()[0], 1);
        EXPECT_TRUE(mode.vi_gift->isHidden());  // this screen leaves it closed
        // The countdown runs although the panel is closed. The panel has to be opened by hand here
        // before its single or double view can be checked.
        EXPECT_TRUE(mode.isCountdownRunning());
        mode.showGiftCard();
        EXPECT_TRUE(mode.vi_gift_double->isHidden());
        EXPECT_FALSE(mode.vi_gift_single->isHidden());
        EXPECT_EQ(picture(mode.img_gift_single), "gift_10_red.png");
        EXPECT_EQ(mode.lb_gift_single_timer->text(), "1d 23h 00m 00s");
        EXPECT_EQ(picture(mode.img_gift_badge), "gift_10_red.png");
        EXPECT_TRUE(mode.img_gift_notification->isHidden());
        // The 10 card is now the one that applies, so the price comes from the gc10 product: $0.49
        // instead of the 5 card's $0.99.
        EXPECT_EQ(mode.giftPsycho.lb_gift->text(), "$0.49");
        EXPECT_TRUE(mode.giftMagic.vi->isHidden());  // no price known for its 10-card product
        mode.back();
    }
    // A card waiting behind the other: shown, but the plain prices stay; a stray state holds nothing.
    for (int ten : {0, 9}) {
        SCOPED_TRACE(ten);
        giftCards(2, ten);
        ModeViewController& mode = openMode(record().chapters()[0], 1);
        mode.showGiftCard();
        EXPECT_FALSE(mode.vi_gift_single->isHidden());
        EXPECT_EQ(picture(mode.img_gift_single), "gift_5_green.png");
        EXPECT_EQ(mode.lb_gift_single_timer->text(), "6d 23h 00m 00s");
        // The waiting card shows its picture and countdown in the panel, but the gun keeps its
        // plain label of $2.99 and the crossed-out pair stays hidden.
        EXPECT_TRUE(mode.giftPsycho.vi->isHidden());
        EXPECT_FALSE(mode.panels[5].lb_price->isHidden());
        EXPECT_EQ(mode.panels[5].lb_price->text(), "$2.99");
        mode.back();
    }
}

TEST_F(WeaponChoiceTest, CardsOutOfTimeCloseThePanelAndOtherCurrenciesGetTheirOwnPictures) {
    prices({{"psychosniper", 2.99}});
    // The card below has just two seconds to live, and the map's first drawing would use up a
    // quarter of them.
    showMap();
    giftCards(1, 0, 7 * kDay - 2);
    WeaponsViewController2& story = openStory();
    EXPECT_FALSE(story.vi_gift->isHidden());
    // Three seconds carry the clock past the end of the card. The open screen has to notice by its
    // own countdown, as nothing here calls updateView().
    advance(3.0);
    EXPECT_TRUE(story.vi_gift->isHidden());
    EXPECT_TRUE(story.vi_gift_badge->isHidden());
    EXPECT_EQ(record().giftCard5_status(), 3);  // expired
    story.back();

    std::vector<StoreProduct> euros = {{ShopManager::productIdForWord("psychosniper"), "", "", 2.99, PriceLocale("de_DE")}};
    // Replaces the dollar products with one priced in a German locale. The two picture functions
    // are static and need no open screen; they choose by the catalogue's currency and give the S
    // and SS pictures instead of 5 and 10.
    ShopManager::sharedShopManager().setProducts(euros);
    EXPECT_EQ(WeaponScreenFamily::giftCard5Picture(), "gift_S_green.png");
    EXPECT_EQ(WeaponScreenFamily::giftCard10Picture(), "gift_SS_red.png");
}

TEST_F(WeaponChoiceTest, ThePacksStayHiddenAndTheAnniversaryAndSpecialControlsBuyTheirPacks) {
    auto store = test::installAskingSandboxStore(dataDir->path() / "store.json");
    advance(0.01);
    ModeViewController& mode = openMode(record().chapters()[0], 1);
    for (const auto& pack : {mode.vi_startersPack, mode.vi_anniversaryPack, mode.vi_specialPack, mode.vi_offerPsycho,
                             mode.vi_offerMagic})
        EXPECT_TRUE(pack->isHidden());
    // The starter pack's control raises no purchase at all, unlike the two that follow.
    mode.clicked_startersPack();
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
    mode.clicked_anniversaryPack();
    EXPECT_NE(askedFor().find("Anniversary Pack"), std::string::npos) << askedFor();
    // Cancelling must take the loading view away again and leave the screen able to ask for the
    // next pack.
    AlertView::visibleAlert()->clickButtonWithTitle("Cancel");
    advance(0.01);
    EXPECT_TRUE(mode.vi_loading->isHidden());
    mode.clicked_specialPack();
    EXPECT_NE(askedFor().find("Special Pack"), std::string::npos) << askedFor();
    AlertView::visibleAlert()->clickButtonWithTitle("Cancel");
    advance(0.01);
    test::removeSandboxStore();
}

TEST_F(WeaponChoiceTest, WithSevenAchievementsTheOfferPanelsButtonBuysTheHalfPrice) {
    auto store = test::installAskingSandboxStore(dataDir->path() / "store.json");
    advance(0.01);
    group(kABTest_rocketWeapon, 2);
    stars(3, 3);
    // Exactly the seven that the half price needs. The earlier price test uses group 3; here the
    // same rule is checked in group 2.
    achievements(7);
    ModeViewController& mode = openMode(record().chapters()[0], 1);
    ASSERT_FALSE(mode.vi_rocketOffer->isHidden());
    // Taps the button itself instead of calling its handler, so the wiring from the offer panel to
    // the purchase is covered too.
    tap(*mode.bt_rocketOffer);
    EXPECT_NE(askedFor().find("Rocket Launcher (50% off)"), std::string::npos) << askedFor();
    AlertView::visibleAlert()->clickButtonWithTitle("Buy");
    advance(0.01);
    refresh(2);
    // The half-price product unlocks the same rocket as the full-price one, and the open screen
    // swaps the offer for the owned panel.
    EXPECT_TRUE(record().unlocked_rocket());
    EXPECT_TRUE(mode.vi_rocketOffer->isHidden());
    EXPECT_FALSE(mode.vi_rocketAvailable->isHidden());
    test::removeSandboxStore();
}

}  // namespace
}  // namespace qm
