// The weapon screens over the map and the game screen: each member's buttons
// and prices, the coin purchase with its ladder and its pop-up, the chapter's
// weapon check with the free-gun gift, equipping on into a chapter or a
// mission, and the no-ads buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/Log.h"
#include "core/Settings.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/shop/ShopPopUpViewController.h"
#include "game/screens/shop/WeaponScreenPolicy.h"
#include "game/screens/shop/WeaponsViewController.h"
#include "game/screens/shop/WeaponsViewController2.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ConfigController.h"
#include "game/shop/GiveGunForFree.h"
#include "game/shop/ShopManager.h"
#include "support/GameScreenTest.h"
#include "support/LogCapture.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace qm {
namespace {

// A chapter that accepts the scope ids it is given.
class AcceptingChapter : public Chapter {
public:
    // Takes the set by value and moves it in, so a test can pass a braced list such as {0, 3}.
    explicit AcceptingChapter(std::set<int32_t> accepted) : accepted_(std::move(accepted)) {}
    // The answer comes from the set alone: neither the record nor the equipped gun plays a part,
    // so a test fixes exactly which guns the chapter check sees as accepted.
    bool hasEquippedRequiredWeaponByWeapoinType(int32_t weapon) const override { return accepted_.count(weapon) > 0; }

private:
    std::set<int32_t> accepted_;
};

// Each test starts on the title screen as the free edition, with the rifle (scope id 0) equipped,
// the guns in lockAll locked and a fresh gift holder. The record, settings and gift holder are
// shared objects, so SetUp has to put them into this state whatever ran before.
class WeaponScreensTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        // The base goes first because the window used below is inherited from it.
        GameScreenTest::SetUp();
        // The edition is told by comparing these two ids. They differ here, so the screens behave
        // as the free edition until a test sets the first one to the paid id.
        Settings::shared().set("app.bundleIdentifier", "com.example.free");
        Settings::shared().set("app.paidBundleIdentifier", "com.example.paid");
        title = std::make_shared<MainMenuViewController>();
        title->setConfigController(std::make_shared<ConfigController>());
        title->setControladorProfile(std::make_shared<ProfileViewController>());
        window->setRootViewController(title);
        // Prices are compared as literal texts such as 4000 and 1150, so the factor must be 1 for
        // them to hold.
        record().setPriceMultiplyFactor(1.0f);
        // Unlock first, lock second: lockAll has the last word on the flags it names. In the other
        // order the tests would begin with guns already owned, and the buy buttons and prices
        // would be wrong.
        for (const WeaponEntry& weapon : WeaponCatalogue::weapons()) weapon.unlock(record());
        lockAll();
        record().setAim(0);
        // The chapter check writes the gun to give into this shared object, and the tests read it
        // back through current().
        GiveGunForFree::setCurrent(GiveGunForFree::init());
    }
    void TearDown() override {
        // The shared gift and any open alert go before the window loses its root, so neither
        // reaches the next test. The title is released after the window has let go of it, and the
        // base is torn down last.
        GiveGunForFree::setCurrent(nullptr);
        AlertView::dismissAll();
        window->setRootViewController(nullptr);
        title.reset();
        GameScreenTest::TearDown();
    }
    void lockAll() {
        RecordsManager& r = record();
        // The braced list deduces one type for every element, so each entry must be a plain setter
        // with the same signature. A new lockable gun needs its setter added here, or SetUp leaves
        // it unlocked.
        for (auto setter : {&RecordsManager::setUnlocked_fastReload, &RecordsManager::setUnlocked_windAndDistance,
                            &RecordsManager::setUnlocked_silenced, &RecordsManager::setUnlocked_magic,
                            &RecordsManager::setUnlocked_psycho, &RecordsManager::setUnlocked_gauss,
                            &RecordsManager::setUnlocked_carbine, &RecordsManager::setUnlocked_chapter8,
                            &RecordsManager::setUnlocked_chapter9, &RecordsManager::setUnlocked_rocket,
                            &RecordsManager::setUnlocked_nightVision, &RecordsManager::setUnlocked_nightVision2,
                            &RecordsManager::setUnlocked_nightVision3})
            (r.*setter)(false);
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // Reaches the map by the title's own play menu, so the map has its usual parent. The 30
    // refreshes let the transition finish before a caller presses anything.
    WorldViewController& showMap() {
        title->goPlayMenu();
        refresh(30);
        return *title->controladorMundo();
    }
    // Goes through the map's button instead of building the screen. It fits the groups in which
    // the map opens this screen: in groups 1 and 3 of the no-soft-currency test goWeapons brings
    // up WeaponsViewController2.
    WeaponsViewController& openWeapons() {
        showMap().goWeapons();
        refresh(1);
        return *WeaponsViewController::sharedWeaponsViewController();
    }
    static std::string buttonImage(const Button& button) {
        auto image = button.backgroundImageForState(ControlStateNormal);
        // A button without an image gives an empty string, so a comparison fails with a readable
        // message instead of dereferencing null.
        return image ? image->name() : "";
    }
    // The panels in front of the blocker, by scope id.
    static std::set<int32_t> panelsInFront(const WeaponScreenFamily& screen) {
        // Sibling order is drawing order: a view later in the list covers the earlier ones. With
        // the order panel 0, blocker, panel 3 the result is {3}, the one gun left bright and
        // reachable.
        const auto& subviews = screen.vi_blockerContainer->subviews();
        size_t blocker = 0;
        for (size_t i = 0; i < subviews.size(); ++i)
            if (subviews[i].get() == screen.vi_blocker.get()) blocker = i;
        std::set<int32_t> front;
        // A scope id is also the index into panels, so the views found behind the blocker's
        // position are turned back into ids by comparing pointers.
        for (int32_t aim = 0; aim < WeaponCatalogue::kWeapons; ++aim)
            for (size_t i = blocker + 1; i < subviews.size(); ++i)
                if (subviews[i].get() == screen.panels[size_t(aim)].vi.get()) front.insert(aim);
        return front;
    }

    std::shared_ptr<MainMenuViewController> title;
};

// Runs the policy of each member on loose widgets, with no screen open. The rows pin the
// differences: an owned and equipped gun hides the button and shows the label in the story screen,
// but the mode choice keeps its play button, and the bonus shop hides the button for an owned gun
// without showing any label.
TEST_F(WeaponScreensTest, EachMembersButtonsAndPricesByOwnershipAndEquip) {
    using P = WeaponScreenPolicy;
    struct Case {
        P::Member member;
        int aim;
        bool owned, equipped;
        const char* image;  // "" hidden
        bool labelShown;
    } cases[] = {
        {P::Member::Story, 3, true, true, "", true},
        {P::Member::Story, 3, true, false, "bt_equip.png", false},
        {P::Member::Story, 3, false, false, "popupGUN_btn_BUY.png", false},
        {P::Member::FirstVariant, 5, false, false, "popupGUN_btn_BUY.png", false},
        {P::Member::ModeChoice, 5, false, false, "popupGUN_btn_BUY.png", false},
        {P::Member::ModeChoice, 3, false, false, "bt_playWithGun.png", false},
        {P::Member::ModeChoice, 10, false, false, "bt_playWithGun.png", false},
        {P::Member::ModeChoice, 3, true, true, "bt_playWithGun.png", false},
        {P::Member::BonusShop, 6, true, false, "", false},
        {P::Member::BonusShop, 6, false, false, "popupGUN_btn_BUY.png", false},
        {P::Member::ResultOffer, 4, false, false, "bt_buy.png", false},
        {P::Member::ResultOffer, 4, true, false, "bt_equip.png", false},
        {P::Member::ResultOffer, 4, true, true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.member) << " aim " << c.aim << " owned " << c.owned);
        Button button, background;
        Label equipped;
        // Starts hidden, so a row that expects the label proves that updateButton showed it.
        equipped.setHidden(true);
        // The policy is told the equipped scope id, not a flag: an equipped gun 3 passes 3 and 3,
        // an unequipped one 3 and 0. This works because no row uses aim 0.
        P::forMember(c.member).updateButton(&button, &background, &equipped, c.owned, c.aim, c.equipped ? c.aim : 0);
        EXPECT_EQ(button.isHidden(), std::string(c.image).empty());
        // A hidden button's image is of no interest, so it is compared just for the rows that name
        // one.
        if (*c.image) { EXPECT_EQ(buttonImage(button), c.image); }
        EXPECT_EQ(!equipped.isHidden(), c.labelShown);
        // The box behind the gun is checked for the result offer alone, where it follows ownership
        // and not whether the gun is equipped.
        if (c.member == P::Member::ResultOffer) {
            EXPECT_EQ(buttonImage(background), c.owned ? "weapon_box_owned.png" : "weapon_box.png");
        }
    }
    // A missing text stands for a price that is not known. iconShown counts only in rows with an
    // icon; the others pass null for it.
    struct PriceCase {
        P::Member member;
        bool withIcon, owned;
        std::optional<std::string> text;
        bool labelShown, iconShown;
    } prices[] = {
        {P::Member::Story, true, false, "4000", true, true},     {P::Member::Story, true, true, "4000", false, false},
        {P::Member::Story, true, false, std::nullopt, false, true},  // no text: the icon as it was
        {P::Member::FirstVariant, false, false, "$1.99", true, false},
        {P::Member::ModeChoice, true, false, "4000", false, false}, {P::Member::ModeChoice, false, false, "$1.99", true, false},
        {P::Member::ModeChoice, false, true, "$1.99", false, false}, {P::Member::ResultOffer, false, true, "$1.99", true, false},
        {P::Member::ResultOffer, false, false, std::nullopt, false, false},
    };
    for (const PriceCase& c : prices) {
        SCOPED_TRACE(testing::Message() << int(c.member) << " icon " << c.withIcon << " owned " << c.owned);
        Label price;
        ImageView coin;
        P::forMember(c.member).updatePrice(&price, c.withIcon ? &coin : nullptr, c.owned, c.text);
        EXPECT_EQ(!price.isHidden(), c.labelShown);
        // Dereferencing the text is valid because each row that expects the label also carries a
        // text.
        if (c.labelShown) { EXPECT_EQ(price.text(), *c.text); }
        if (c.withIcon) { EXPECT_EQ(!coin.isHidden(), c.iconShown); }
    }
}

// One click buys and equips. The balances trace the rule: 5000 - 4000 leaves 1000, and later 1150
// - 1150 leaves 0, so having exactly the price is enough.
TEST_F(WeaponScreensTest, CoinsBuyAGunOnlyWithItsPrerequisitesAndAnExactBalanceLeavesNothing) {
    record().setMoney(5000);
    WeaponsViewController& screen = openWeapons();
    // Gun 7 shows a word in place of its price while the guns before it are missing; guns 3 and 2
    // can be bought from the start and show theirs.
    EXPECT_EQ(screen.panels[7].lb_price->text(), "LOCKED");
    EXPECT_EQ(screen.panels[3].lb_price->text(), "4000");
    EXPECT_EQ(screen.panels[2].lb_price->text(), "1150");
    screen.clicked_silenced();
    EXPECT_EQ(record().money(), 1000);
    EXPECT_TRUE(record().unlocked_silenced());
    EXPECT_EQ(record().aim(), 3);
    EXPECT_FALSE(screen.panels[3].lb_equipped->isHidden());
    EXPECT_TRUE(screen.panels[3].bt->isHidden());
    EXPECT_EQ(screen.lb_money->text(), "1000");
    EXPECT_TRUE(screen.isOnTopOfParent());  // opened from the map, it only equips
    // Saved before anything moves on.
    RecordsManager stored;
    // A second record reads the stored data, so these values cannot come from the shared record's
    // memory.
    stored.load();
    EXPECT_EQ(stored.money(), 1000);
    EXPECT_TRUE(stored.unlocked_silenced());

    screen.clicked_carbine();
    // The missing prerequisites are reported by an alert and the balance stays at 1000. The
    // assertion stops the test before a null alert is dereferenced.
    ASSERT_NE(AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(AlertView::visibleAlert()->title(), "Gun is locked");
    EXPECT_EQ(AlertView::visibleAlert()->message(), "Get previous weapons to unlock this gun");
    AlertView::dismissAll();
    EXPECT_EQ(record().money(), 1000);

    record().setMoney(1150);
    screen.clicked_windAndDistance();
    EXPECT_EQ(record().money(), 0);
    EXPECT_TRUE(record().unlocked_windAndDistance());
    // Spending the last coin must not be taken for a lack of coins.
    EXPECT_TRUE(screen.vi_popUpNotEnoughMoney->isHidden());
}

// The gun costs 1150 and the player has 1000. With no chapter to go to, the pop-up offers just the
// purchase of more coins; with one set, it also offers to play.
TEST_F(WeaponScreensTest, TooFewCoinsOpenTheNoMoneyPopUpWithTheGroupOfItsRoadAndEscClosesItFirst) {
    record().setMoney(1000);
    WeaponsViewController& screen = openWeapons();
    screen.clicked_windAndDistance();
    EXPECT_FALSE(screen.vi_popUpNotEnoughMoney->isHidden());
    EXPECT_FALSE(screen.viewWithBuyMoreButton->isHidden());
    EXPECT_TRUE(screen.viewWithBuyMoreAndPlayButtons->isHidden());
    EXPECT_FALSE(record().unlocked_windAndDistance());
    // Back works from the top down: this press is used up by the pop-up, and the screen stays open
    // until the second press at the end of the test.
    EXPECT_TRUE(screen.pressBack());  // Esc closes the pop-up only
    EXPECT_TRUE(screen.vi_popUpNotEnoughMoney->isHidden());
    EXPECT_TRUE(screen.isOnTopOfParent());
    // On the way into a chapter the pop-up offers to play an earlier one.
    screen.chapterToGo = 3;
    screen.goMoneyPopUp();
    EXPECT_TRUE(screen.viewWithBuyMoreButton->isHidden());
    EXPECT_FALSE(screen.viewWithBuyMoreAndPlayButtons->isHidden());
    // The currency shop closes it when it goes.
    screen.goShopPopUp();
    ShopPopUpViewController::sharedShopPopUpViewController()->back();
    EXPECT_TRUE(screen.vi_popUpNotEnoughMoney->isHidden());
    // With the pop-up already gone, the same press now closes the weapon screen itself.
    EXPECT_TRUE(screen.pressBack());
    EXPECT_FALSE(WeaponsViewController::hasSharedOverlay());
}

// Three accepted sets run through the same check. Gun 3 is armed as a gift in the first, but not
// in the last, where the rifle is accepted as well and the player already has a gun that will do.
// Gun 6 alone arms nothing either.
TEST_F(WeaponScreensTest, TheChapterCheckBringsTheAcceptedGunsForwardScrollsToThemAndArmsTheGift) {
    struct Case {
        std::set<int32_t> accepted;
        std::set<int32_t> front;
        float offset;
        // No value means that no gift may be armed; the mode then has to stay at the 0 written at
        // the start of the round.
        std::optional<std::string> gift;
        int iapMode;
    } cases[] = {
        {{3, 9, 4, 5, 6}, {3, 9, 4, 5, 6}, 480, "GUN_SILENCED", 4},
        {{6}, {6}, 1740, std::nullopt, 0},
        {{0, 3}, {0, 3}, 60, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset);
        record().setMoney(100);
        // The first row leaves mode 4 and an armed gift behind in shared objects. Without these
        // two resets the next rows, which expect neither, would see them.
        record().setIAPmode(0);
        GiveGunForFree::current()->reset();
        WeaponsViewController& screen = openWeapons();
        // The stub supplies the accepted guns alone; the chapter's number reaches the screen as
        // the separate argument 7.
        AcceptingChapter chapter(c.accepted);
        screen.showPossibleWeaponsForChapterByChapter(7, chapter);
        EXPECT_EQ(screen.chapterToGo, 7);
        EXPECT_FALSE(screen.vi_blocker->isHidden());
        EXPECT_FALSE(screen.lb_requiredWeapons->isHidden());
        EXPECT_EQ(screen.lb_requiredWeapons->text(), "This chapter requires one of the following weapons:");
        EXPECT_EQ(panelsInFront(screen), c.front);
        EXPECT_FLOAT_EQ(screen.vi_scroller->contentOffset().y, c.offset);
        EXPECT_EQ(GiveGunForFree::current()->weaponToGive().empty(), !c.gift);
        if (c.gift) { EXPECT_EQ(GiveGunForFree::current()->weaponToGive(), *c.gift); }
        EXPECT_EQ(record().IAPmode(), c.iapMode);
        // The chapter is noted together with the purchase origin, so it is checked just for the
        // rows that set a mode.
        if (c.iapMode) { EXPECT_EQ(record().lastChapterStarted(), 7); }
        // The screen is shared, so it has to be closed, with time to go, before the next round
        // opens it again.
        screen.back();
        refresh(2);
    }
}

// The story screen words its requirement by kind of weapon and, unlike the other screen, leaves
// the blocker hidden here. Its gift follows the first accepted gun, so {0, 3} stops at the rifle
// and arms nothing.
TEST_F(WeaponScreensTest, TheStoryScreensCheckTakesTheFirstAcceptedGunAndTheRifleArmsNothing) {
    auto screen = WeaponsViewController2::sharedWeaponsViewController2();
    screen->goWeaponsViewAnimatedWithParent(false, &showMap());
    record().setMoney(0);
    screen->showPossibleWeaponsForChapterByChapter(5, AcceptingChapter({0, 3}));
    EXPECT_EQ(screen->lb_requiredWeapons->text(), "This chapter requires a silent weapon:");
    EXPECT_TRUE(screen->vi_blocker->isHidden());
    EXPECT_EQ(GiveGunForFree::current()->weaponToGive(), "");
    EXPECT_EQ(record().IAPmode(), 0);
    // No-soft-currency groups: the gift is not armed, the purchase origin is.
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_NoSoftCurrencyMode, 1);
    screen->showPossibleWeaponsForChapterByChapter(11, AcceptingChapter({11, 12}));
    EXPECT_EQ(screen->lb_requiredWeapons->text(), "This chapter requires a weapon with night vision:");
    // The gun is still worked out, from {11, 12}, but stays a mere candidate: the shared gift
    // remains empty while the purchase origin becomes 4.
    EXPECT_EQ(screen->consideredForGift(), std::optional<std::string>("GUN_NIGHTVISION"));
    EXPECT_EQ(GiveGunForFree::current()->weaponToGive(), "");
    EXPECT_EQ(record().IAPmode(), 4);
    // 0 is the fallback although this chapter does not accept it, so a caller cannot read the
    // result as proof of an accepted gun.
    EXPECT_EQ(WeaponScreenFamily::getAimToUseForChapter(AcceptingChapter({2, 3, 7})), 0);  // none owned
    record().setUnlocked_silenced(true);
    record().setUnlocked_carbine(true);
    EXPECT_EQ(WeaponScreenFamily::getAimToUseForChapter(AcceptingChapter({2, 3, 7})), 7);
    EXPECT_EQ(WeaponScreenFamily::getAimToUseForChapter(AcceptingChapter({0, 7})), 0);
}

TEST_F(WeaponScreensTest, EquippingOnTheWayIntoAChapterEntersItThroughTheLoadingCover) {
    // The list counts from 0 and chapters from 1, so index 1 is chapter 2, the one entered below.
    record().chapters()[1]->setIsUnlocked(true);
    WeaponsViewController& screen = openWeapons();
    screen.showPossibleWeaponsForChapterByChapter(2, AcceptingChapter({0}));
    // Equipping does not leave at once: the overlay is still there right after the click, and the
    // chapter starts when the 0.3 s delay has run out. Advancing by 0.31 s steps just past it.
    screen.clicked_normal();
    EXPECT_TRUE(WeaponsViewController::hasSharedOverlay());  // 0.3 s later
    advance(0.31);
    refresh(2);
    EXPECT_FALSE(WeaponsViewController::hasSharedOverlay());
    ASSERT_TRUE(LevelManager::sharedLevelManager().curChapter());
    EXPECT_EQ(LevelManager::sharedLevelManager().curChapter()->number(), 2);
    EXPECT_EQ(GameLogic::getCurrentState(), 1);
}

// The weapon screen lies over the running game here, and the wish is a mission, not a chapter. The
// number given to the check must survive the equip delay and decide which mission is loaded.
TEST_F(WeaponScreensTest, AReplayOfAMissionPlaysThatMissionNotTheNextOne) {
    playChapter(1);
    refresh(5);
    auto screen = WeaponsViewController::sharedWeaponsViewController();
    screen->goWeaponsViewAnimatedWithParent(false, game.get());
    screen->showPossibleWeaponsForLevel(3);
    EXPECT_EQ(screen->lb_requiredWeapons->text(), "This level requires a weapon with graduated scope:");
    EXPECT_EQ(panelsInFront(*screen), (std::set<int32_t>{2, 6}));
    // Gun 0 is not among the guns brought forward; equip is called directly because the test is
    // about the mission that follows, not the choice of gun.
    screen->equip(0);
    advance(0.31);
    refresh(5);
    EXPECT_FALSE(WeaponsViewController::hasSharedOverlay());
    EXPECT_EQ(LevelManager::sharedLevelManager().level(), 3);
    // -1 means that no mission is waiting. It must be restored after use, or a later equip would
    // start mission 3 again.
    EXPECT_EQ(screen->levelToGo, -1);
}

TEST_F(WeaponScreensTest, BackToAnEarlierChapterTakesTheFirstNotYetPerfectOneElseTheMap) {
    WeaponsViewController& screen = openWeapons();
    // Nothing comes before chapter 1, so the screen just closes onto the map.
    screen.chapterToGo = 1;
    screen.goToPreviousChapter();
    EXPECT_FALSE(WeaponsViewController::hasSharedOverlay());

    auto& chapters = record().chapters();
    // Three stars make a chapter perfect. Chapter 1 is skipped for that reason, chapter 2 with two
    // stars is the first that is not perfect, and chapter 3 with none is not reached.
    chapters[0]->setNStars(3);
    chapters[1]->setNStars(2);
    chapters[2]->setNStars(0);
    WeaponsViewController& again = openWeapons();
    again.chapterToGo = 4;
    again.goToPreviousChapter();
    // The target is rewritten from 4 to 2 at once; the chapter itself starts after the same 0.3 s
    // delay as an equip.
    EXPECT_EQ(again.chapterToGo, 2);
    advance(0.31);
    refresh(2);
    ASSERT_TRUE(LevelManager::sharedLevelManager().curChapter());
    EXPECT_EQ(LevelManager::sharedLevelManager().curChapter()->number(), 2);
}

// Either reason is enough to hide the buttons: the paid edition without a purchase, or the free
// edition after one. Both screens must agree, and the story screen has three such buttons.
TEST_F(WeaponScreensTest, TheNoAdsButtonsHideInThePaidEditionAndAfterAFirstPurchase) {
    struct Case {
        bool paid, bought, hidden;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paid << c.bought);
        Settings::shared().set("app.bundleIdentifier", c.paid ? "com.example.paid" : "com.example.free");
        record().setPrimeiraCompra(c.bought);
        WeaponsViewController& first = openWeapons();
        EXPECT_EQ(first.bt_noAds->isHidden(), c.hidden);
        first.back();
        auto story = WeaponsViewController2::sharedWeaponsViewController2();
        story->goWeaponsViewAnimatedWithParent(false, title->controladorMundo().get());
        for (const auto& button : {story->bt_noAds, story->bt_noAds2, story->bt_noAds3})
            EXPECT_EQ(button->isHidden(), c.hidden);
        // The scrolling height is the same in every round, so hiding the buttons does not shrink
        // the content.
        EXPECT_FLOAT_EQ(story->vi_scroller->contentSize().height, 530);
        story->back();
        // Returns to the title, because openWeapons starts the next round from its play menu.
        title->controladorMundo()->goBack();
        refresh(30);
    }
}

TEST_F(WeaponScreensTest, TheMapOpensTheStoryScreenInTheNoSoftGroupsAndTheTitlesPacksAlways) {
    // Groups 1 and 3 lead to the story screen, 0 and 2 to the coin screen. Checking both overlays
    // in each round also shows that the two are not open together.
    for (int group : {0, 1, 2, 3}) {
        SCOPED_TRACE(group);
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_NoSoftCurrencyMode, group);
        WorldViewController& map = showMap();
        // Shown by hand, so finding it hidden afterwards proves that goWeapons closed it.
        map.vi_popUpRequiredWeapon->setHidden(false);
        map.goWeapons();
        const bool story = group == 1 || group == 3;
        EXPECT_EQ(WeaponsViewController2::hasSharedOverlay(), story);
        EXPECT_EQ(WeaponsViewController::hasSharedOverlay(), !story);
        EXPECT_TRUE(map.vi_popUpRequiredWeapon->isHidden());
        if (story) WeaponsViewController2::sharedWeaponsViewController2()->back();
        else WeaponsViewController::sharedWeaponsViewController()->back();
        map.goBack();
        refresh(30);
    }
    // The title's packs use the story screen too, with the title as parent and no map in between.
    title->goStartersPack();
    ASSERT_TRUE(WeaponsViewController2::hasSharedOverlay());
    EXPECT_TRUE(WeaponsViewController2::sharedWeaponsViewController2()->isOnTopOfParent());
    EXPECT_EQ(WeaponsViewController2::sharedWeaponsViewController2()->parent(), title.get());
}

TEST_F(WeaponScreensTest, StoreGunsBuyTheirWordsAndAnUnknownPriceOrAStrangeAimAreShownSafely) {
    // The store knows a single product. Gun 6 therefore has a price to show, while gun 5 hides its
    // label instead of showing an empty or invented one.
    ShopManager::sharedShopManager().setProducts(
        {{ShopManager::productIdForWord("gausssniper"), "Gauss", "", 2.99, {}}});
    // No gun has this scope id. The screen falls back to showing the rifle as equipped and logs
    // the odd value.
    record().setAim(99);
    // Messages logged once are remembered, so an earlier test could have used this one up. The
    // capture has to start before the screen opens, because opening already updates it.
    Log::resetOnce();
    test::LogCapture log;
    WeaponsViewController& screen = openWeapons();
    EXPECT_FALSE(screen.panels[6].lb_price->isHidden());
    EXPECT_TRUE(screen.panels[5].lb_price->isHidden());  // the store has not given psycho's price
    EXPECT_FALSE(screen.panels[0].lb_equipped->isHidden());
    // The second update meets the same odd aim, and the count below must still be 1.
    screen.updateView();
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& line) { return line.find("none of ours") != std::string::npos; }),
              1);
    EXPECT_EQ(screen.storeWordForWeapon(5), "psychosniper");
    record().setGiftCard5_status(1);
    record().setGiftCard10_status(1);
    EXPECT_EQ(screen.storeWordForWeapon(5), "psychosniper");  // this screen buys only the plain words
    auto story = WeaponsViewController2::sharedWeaponsViewController2();
    story->goWeaponsViewAnimatedWithParent(false, title->controladorMundo().get());
    // Both cards have status 1 and the 5 card wins. Once its status is 2 the 10 card's word is
    // used, and with that one at 0 the plain word returns.
    EXPECT_EQ(story->storeWordForWeapon(5), "psychosnipergc5");
    record().setGiftCard5_status(2);
    EXPECT_EQ(story->storeWordForWeapon(6), "gausssnipergc10");
    record().setGiftCard10_status(0);
    EXPECT_EQ(story->storeWordForWeapon(4), "magicsniper");
}

}  // namespace
}  // namespace qm
