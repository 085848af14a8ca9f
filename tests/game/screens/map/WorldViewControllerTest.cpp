// The chapter map as the player sees it: which chapter each slot shows, its
// stars and locks, the late-holidays arrangement, the refresh notification, the
// two-player entry, the banner rules and the lives pop-up with its purchases.
#include <gtest/gtest.h>

#include "core/NotificationCenter.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/shop/BonusDailyViewController.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/screens/shop/ShopPopUpViewController.h"
#include "game/screens/shop/WeaponsViewController.h"
#include "game/services/ConfigController.h"
#include "game/shop/ShopManager.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "core/FileUtil.h"
#include "core/Paths.h"
#include "libs/ads/AdsControllerRewardedVideo.h"
#include "platform/Platform.h"
#include "platform/headless/ScriptedAdNetwork.h"
#include "support/GameScreenTest.h"
#include "support/StoreTestSupport.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "ui/LayoutLoader.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace qm {
namespace {

// Shows the map from the title screen, as a player reaches it. The map reads the shared record and
// the test groups, so a test sets both before showMap, or else causes a redraw.
class WorldViewControllerTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // This flag is static and would otherwise carry over from an earlier test.
        WeaponUpgradeParameters::setNtpOffset_retrieved(false);
        title = std::make_shared<MainMenuViewController>();
        title->setConfigController(std::make_shared<ConfigController>());
        title->setControladorProfile(std::make_shared<ProfileViewController>());
        window->setRootViewController(title);
    }
    // The window releases the title before the fixture does, and the base goes last because the
    // window comes from it.
    void TearDown() override {
        AlertView::dismissAll();
        window->setRootViewController(nullptr);
        title.reset();
        GameScreenTest::TearDown();
    }
    // Looked up at each use because some tests replace the shared record halfway; a reference kept
    // across that reset would point to the old one.
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    void setGroup(const char* key, int group) { ABTestManagerSniper::sharedABTestManager().setTestForTestKey(key, group); }
    // Every chapter in the record open with no stars, then the given ones.
    void openAll() {
        for (auto& chapter : record().chapters()) {
            chapter->setIsUnlocked(true);
            chapter->setNStars(0);
        }
    }
    // The map belongs to the title, so the reference holds only as long as that title keeps it.
    // Tests that need a newly built map replace the title first.
    WorldViewController& showMap() {
        title->goPlayMenu();
        refresh(30);
        EXPECT_EQ(title->presentedViewController(), title->controladorMundo().get());
        return *title->controladorMundo();
    }
    // One flag for each star view in its stored order, true where the star is visible: a chapter
    // with two stars gives true, true, false.
    static std::vector<bool> starsShown(const WorldViewController& map, int slot) {
        std::vector<bool> shown;
        for (const auto& star : map.estrela[slot]) shown.push_back(!star->isHidden());
        return shown;
    }
    std::string alertTitle() const { return AlertView::visibleAlert() ? AlertView::visibleAlert()->title() : ""; }

    std::shared_ptr<MainMenuViewController> title;
};

TEST_F(WorldViewControllerTest, EachSlotShowsItsOwnChaptersStars) {
    openAll();
    // Chapters are indexed from 0 but slots are numbered from 1, and the two orders differ:
    // chapter 14 sits in slot 6, chapter 6 in slot 7 and chapter 7 in slot 11. The three different
    // star counts show up any mix-up between them.
    record().chapters()[13]->setNStars(2);  // survival, chapter 14
    record().chapters()[6]->setNStars(3);   // chapter 7
    record().chapters()[5]->setNStars(1);   // chapter 6
    WorldViewController& map = showMap();
    // Checked first, because the star and label lookups below rely on the layout having connected
    // its views.
    ASSERT_EQ(map.loadError(), "");
    EXPECT_EQ(starsShown(map, 6), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(starsShown(map, 11), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(starsShown(map, 7), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(starsShown(map, 1), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(map.lb_money->text(), "200");
}

// The record changes while the label still shows the old amount, and each trip ends back on the
// map. The label can match only if it is read again on the way back from the armoury, from the
// shop and from the title.
TEST_F(WorldViewControllerTest, TheMoneyShownIsTheRecordsAgainOnEveryWayBackToTheMap) {
    WorldViewController& map = showMap();
    record().setMoney(150);  // spent in the armoury
    map.goWeapons();
    refresh(30);
    WeaponsViewController::sharedWeaponsViewController()->back();
    refresh(30);
    EXPECT_EQ(map.lb_money->text(), "150");
    record().setMoney(90);  // spent in the shop
    map.goShopPopUp();
    refresh(30);
    ShopPopUpViewController::sharedShopPopUpViewController()->back();
    refresh(30);
    EXPECT_EQ(map.lb_money->text(), "90");
    record().setMoney(40);
    map.goBack();
    refresh(30);
    title->goPlayMenu();
    refresh(30);
    // Asked of the title again, since the map shown after goBack need not be the object that map
    // refers to.
    EXPECT_EQ(title->controladorMundo()->lb_money->text(), "40");
}

TEST_F(WorldViewControllerTest, TheMapOpensOntoTheChapterToPlayNextClearOfItsFixedButtons) {
    // Three chapters finished with full stars and a fourth open with none make chapter 4 the next
    // to play, which sits in slot 4.
    for (int i = 0; i < 4; ++i) {
        record().chapters()[size_t(i)]->setIsUnlocked(true);
        record().chapters()[size_t(i)]->setNStars(i < 3 ? 3 : 0);
    }
    WorldViewController& map = showMap();
    const View* next = map.nextChapterSlot();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, map.slotViews[4].get());
    // Slots and fixed buttons may have different parents, so both rectangles are converted to the
    // window's coordinates, which a null view stands for, before they are compared.
    const Rect cell = next->convertRectToView(next->bounds(), nullptr);
    for (const auto& fixed : {map.bt_achievements, map.btnMultiplayer, map.bt_weapons, map.bt_shop, map.bt_back}) {
        // A button the layout leaves out or hides cannot cover the slot.
        if (!fixed || fixed->isHidden()) continue;
        const Rect button = fixed->convertRectToView(fixed->bounds(), nullptr);
        // Two rectangles are apart when one ends before the other begins, across or down. Edges
        // that merely touch count as apart.
        const bool apart = button.maxX() <= cell.minX() || cell.maxX() <= button.minX() || button.maxY() <= cell.minY() ||
                           cell.maxY() <= button.minY();
        EXPECT_TRUE(apart) << fixed->outletName();
    }
}

TEST_F(WorldViewControllerTest, LocksAndBackgroundsFollowEachChaptersState) {
    openAll();
    record().chapters()[2]->setIsUnlocked(false);   // chapter 3
    // Stars on a locked chapter, so that the check after the loop tells a lock that hides them
    // from a chapter that has none.
    record().chapters()[2]->setNStars(3);
    record().chapters()[13]->setIsUnlocked(false);  // survival
    WorldViewController& map = showMap();
    // The background depends on both the slot and its lock: survival has its own locked image, and
    // slots 15 and 17 have holiday images instead of the common chapter one.
    struct Case {
        int slot;
        bool locked;
        const char* background;
    } cases[] = {{2, false, "bt_chapter.png"},     {3, true, "bt_chapterLocked.png"},
                 {6, true, "bt_survivalLocked.png"}, {15, false, "btn_xmas_chapter.png"},
                 {17, false, "btn_july4_chapter.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(!map.lock[c.slot]->isHidden(), c.locked);
        EXPECT_EQ(map.bt_chapter[c.slot]->currentBackgroundImage()->name(), c.background);
    }
    // A locked chapter's stars are not shown, whatever it holds.
    EXPECT_EQ(starsShown(map, 3), (std::vector<bool>{false, false, false}));
}

TEST_F(WorldViewControllerTest, InTheLateHolidaysVariantChristmasFollowsChapterFourOnTheLayoutsOwnGrid) {
    // Both arrangements run in one test, the layout's own first, so the same grid arithmetic is
    // checked with and without the move.
    for (bool late : {false, true}) {
        SCOPED_TRACE(late);
        // The late arrangement is asked for through two groups together, 1 in the first and 4 in
        // the second.
        setGroup(kABTest_NoSoftCurrencyMode, late ? 1 : 0);
        setGroup(kABTest_unlockHolidaysLater, late ? 4 : 0);
        // A new title brings a new map, built under the groups just set rather than carrying the
        // slot positions of the previous round.
        title = std::make_shared<MainMenuViewController>();
        window->setRootViewController(title);
        WorldViewController& map = showMap();
        // The grid is measured from the layout instead of written down. It has three columns, so
        // slot 2 gives the column step and slot 4, right below slot 1, the row step. These three
        // slots keep their places in both arrangements.
        const Point o = map.slotViews[1]->frame().origin;
        const float dx = map.slotViews[2]->frame().origin.x - o.x, dy = map.slotViews[4]->frame().origin.y - o.y;
        ASSERT_GT(dx, 0);
        ASSERT_GT(dy, 0);
        // Position 5 (second column, second row) late; else the layout's own place, 15.
        const Point christmas = map.slotViews[15]->frame().origin;
        // Position p lies in column (p - 1) % 3 and row (p - 1) / 3, counted from zero. Position 5
        // gives column 1, row 1, and position 15 gives column 2, row 4.
        EXPECT_FLOAT_EQ(christmas.x, o.x + dx * (late ? 1 : 2));
        EXPECT_FLOAT_EQ(christmas.y, o.y + dy * (late ? 1 : 4));
        // Survival goes last, at 17; slot 4 keeps its place.
        const Point survival = map.slotViews[6]->frame().origin;
        // Position 17 gives column 1, row 5; survival's usual position 6 gives column 2, row 1.
        EXPECT_FLOAT_EQ(survival.x, o.x + dx * (late ? 1 : 2));
        EXPECT_FLOAT_EQ(survival.y, o.y + dy * (late ? 5 : 1));
        // Only the place changes: the moved slot keeps the size of an ordinary one.
        EXPECT_EQ(map.slotViews[15]->frame().size, map.slotViews[1]->frame().size);
    }
}

TEST_F(WorldViewControllerTest, UpdateWorldsOrAReturnToTheForegroundRedrawsTheLocksAndSavesTheRecord) {
    // Both notifications must do the same work, so each gets a full round from locked to open.
    for (const char* name : {"UpdateWorlds", WorldViewController::kApplicationDidBecomeActive}) {
        SCOPED_TRACE(name);
        // Closes the previous round's map without animation, so that showMap presents it afresh
        // with the chapter locked again.
        if (title->presentedViewController()) title->dismissViewController(false);
        openAll();
        record().chapters()[1]->setIsUnlocked(false);
        WorldViewController& map = showMap();
        EXPECT_TRUE(map.isObservingNotifications());
        EXPECT_FALSE(map.lock[2]->isHidden());
        record().chapters()[1]->setIsUnlocked(true);
        record().chapters()[1]->setNStars(2);
        // The views are checked straight after the post with no refresh between, so the redraw has
        // to happen inside the notification.
        NotificationCenter::defaultCenter().post(name);
        EXPECT_TRUE(map.lock[2]->isHidden());
        EXPECT_EQ(starsShown(map, 2), (std::vector<bool>{true, true, false}));
        // Drops the record in memory and loads it again, so the values below can come only from
        // what the notification saved.
        RecordsManager::resetSharedRecordsManager();
        record().load();
        EXPECT_TRUE(record().chapters()[1]->isUnlocked());
        EXPECT_EQ(record().chapters()[1]->nStars(), 2);
    }
}

TEST_F(WorldViewControllerTest, AShortRecordDrawsTheMissingChaptersLocked) {
    openAll();
    // Keeps chapters 1 to 10. The slots listed below stand for later chapters, which the record
    // then has no entry for, and they must be drawn locked without reading past the end.
    record().chapters().resize(10);
    WorldViewController& map = showMap();
    for (int slot : {12, 14, 15, 17}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(map.lock[slot]->isHidden());
        EXPECT_EQ(starsShown(map, slot), (std::vector<bool>{false, false, false}));
    }
    EXPECT_TRUE(map.lock[11]->isHidden());  // chapter 7 is there
}

TEST_F(WorldViewControllerTest, ALayoutWithoutASlotsLockLeavesThatSlotOutAndTheMapOpens) {
    test::TempDir folder;
    const auto layouts = Paths::shared().resources() / "layouts";
    // The override applies to every layout, so the title's and the loading screen's files are
    // copied along unchanged; without them the way to the map could not load.
    for (const char* name : {"WorldViewController.json", "WorldViewControlleriPad.json", "MainMenuViewController.json",
                             "MainMenuViewControlleriPad.json", "LoadingViewController.json"}) {
        auto text = readFile(layouts / name);
        ASSERT_TRUE(text) << name;
        std::string body = *text;
        // Searching backwards from position 0 finds only a name that starts with the text, so the
        // phone and iPad maps are edited and the main menu files are not.
        if (std::string(name).rfind("WorldViewController", 0) == 0) {
            // Only the outlet's name is cut, together with its comma and space so that the JSON
            // stays valid. The lock view remains in the layout but is no longer connected to slot
            // 9.
            const size_t at = body.find("\"outlet\": \"lock9\", ");
            ASSERT_NE(at, std::string::npos);
            body.erase(at, std::string("\"outlet\": \"lock9\", ").size());
        }
        ASSERT_TRUE(atomicWriteFile(folder.path() / name, body));
    }
    LayoutLoader::setLayoutFolder(folder.path());
    openAll();
    // Capturing starts before the map loads, because the error is logged during loading.
    test::LogCapture log;
    WorldViewController& map = showMap();
    // The folder setting is static, so it is put back as soon as the map has loaded and later
    // loads find the usual layouts.
    LayoutLoader::setLayoutFolder({});
    EXPECT_EQ(map.loadError(), "");
    EXPECT_TRUE(map.isSlotSkipped(9));
    EXPECT_FALSE(map.isSlotSkipped(8));
    EXPECT_TRUE(map.lock[8]->isHidden());
    size_t errors = 0;
    // Each matching line adds one. The slot must be reported exactly once, not again at every
    // redraw.
    for (const auto& line : log.lines()) errors += line.find("slot(s) 9") != std::string::npos;
    EXPECT_EQ(errors, 1u);
    // Nothing is asserted after this call: the test passes if the call comes through with the lock
    // unconnected.
    map.goChapter9();  // still its button: the slot's chapter opens as any other
}

TEST_F(WorldViewControllerTest, TheTwoPlayerButtonWaitsForTheNetworkEvenWithChapterFourOpen) {
    // Chapter 4 decides the picture and the first refusal. Once it is open the network check is
    // what stops the player, so the two cases differ in their alert but neither opens a screen.
    struct Case {
        bool chapter4;
        const char* image;
        const char* alert;
    } cases[] = {{false, "bt_survivalLockedmulti.png", "Multiplayer locked"},
                 {true, "bt_survivalmulti.png", "Network check in progress"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter4);
        AlertView::dismissAll();
        if (title->presentedViewController()) title->dismissViewController(false);
        record().chapters()[3]->setIsUnlocked(c.chapter4);
        WorldViewController& map = showMap();
        EXPECT_FALSE(map.btnMultiplayer->isHidden());
        EXPECT_EQ(map.btnMultiplayer->currentBackgroundImage()->name(), c.image);
        map.goMultiplayer();
        EXPECT_EQ(alertTitle(), c.alert);
        EXPECT_EQ(map.presentedViewController(), nullptr);
    }
}

TEST_F(WorldViewControllerTest, BannerRules) {
    // The two rules are separate: the first group decides the manager and the second the slot,
    // each only at 1, as the row with 2 and 2 shows. A first purchase turns both off whatever the
    // groups say.
    struct Case {
        int adsWorld, banners;
        bool bought;
        bool manager, slot;
    } cases[] = {{1, 1, false, true, true}, {0, 1, false, false, true}, {1, 0, false, true, false},
                 {1, 1, true, false, false}, {2, 2, false, false, false}};
    for (const Case& c : cases) {
        setGroup(kABTest_sniperADsWorld, c.adsWorld);
        setGroup(kABTest_sniperBanners, c.banners);
        record().setPrimeiraCompra(c.bought);
        EXPECT_EQ(WorldViewController::shouldCreateBannersManager(), c.manager) << c.adsWorld << c.bought;
        EXPECT_EQ(WorldViewController::shouldShowBannerSlot(), c.slot) << c.banners << c.bought;
    }
}

TEST_F(WorldViewControllerTest, OnlyTheBannerGroupsMapMakesItsBottomBannerAndShowsIt) {
    // Stands in for the real banner and writes each flag it is given into the test's list, so the
    // number of calls can be checked as well as their value.
    struct Recorder : WorldViewController::BottomBanner {
        std::vector<int>* flags;
        void shouldShowBanners(int flag) override { flags->push_back(flag); }
    };
    for (int group : {0, 1}) {
        SCOPED_TRACE(group);
        std::vector<int> flags;
        WorldViewController::setBottomBannerMaker([&flags](WorldViewController&) {
            auto banner = std::make_unique<Recorder>();
            banner->flags = &flags;
            return banner;
        });
        // Set before the new title, because the banner is made along with the map.
        setGroup(kABTest_sniperADsWorld, group);
        title = std::make_shared<MainMenuViewController>();
        window->setRootViewController(title);
        WorldViewController& map = showMap();
        EXPECT_EQ(map.bannersManager() != nullptr, group == 1);
        // Group 1 expects a single call with 1; group 0 expects no call at all, which also shows
        // that no banner was told to hide.
        EXPECT_EQ(flags, group == 1 ? std::vector<int>{1} : std::vector<int>{});
    }
    // The maker is static and captures a list local to the loop, so it must not outlive this test.
    WorldViewController::setBottomBannerMaker(nullptr);
}

TEST_F(WorldViewControllerTest, TheLivesPopUpsHeadlineAndCaptions) {
    WorldViewController& map = showMap();
    // The headline depends on the lives alone, 0 or more, while each pack follows its own price.
    // The cases price neither pack, then only the small one, then only the big one.
    struct Case {
        int lives;
        bool smallPriced, bigPriced;
        const char* headline;
    } cases[] = {{0, false, false, "No more lives left!"}, {1, true, false, "Get more lives!"},
                 {12, false, true, "Get more lives!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        std::vector<StoreProduct> products;
        if (c.smallPriced) products.push_back({WorldViewController::smallLivesPackProductId(), "3 Lives", "", 0.99, {}});
        if (c.bigPriced) products.push_back({WorldViewController::bigLivesPackProductId(), "10 Lives", "", 1.99, {}});
        // Replaces the whole product list, so a price from the previous case cannot remain. It
        // comes before the pop-up opens, which has to find this case's prices.
        ShopManager::sharedShopManager().setProducts(products);
        record().setLivesRemaining(c.lives);
        map.goPopupLives();
        EXPECT_FALSE(map.vi_popup_life->isHidden());
        EXPECT_EQ(map.lb_popup_text->text(), c.headline);
        EXPECT_EQ(map.lb_popup_lives->text(), std::to_string(c.lives));
        EXPECT_EQ(map.lb_popup_small_top->text(), "GET 3");
        EXPECT_EQ(map.lb_popup_big_center->text(), "GET 10");
        // Each pack on its own: without a price the caption takes the middle and the price is empty.
        EXPECT_EQ(map.lb_popup_small_top->isHidden(), !c.smallPriced);
        EXPECT_EQ(map.lb_popup_small_center->isHidden(), c.smallPriced);
        EXPECT_EQ(map.lb_price_small->text().empty(), !c.smallPriced);
        EXPECT_EQ(map.lb_popup_big_top->isHidden(), !c.bigPriced);
        EXPECT_EQ(map.lb_popup_big_center->isHidden(), c.bigPriced);
        map.clicked_closePopup();
        EXPECT_TRUE(map.vi_popup_life->isHidden());
    }
}

TEST_F(WorldViewControllerTest, APackBoughtOnTheMapReportsItsOriginAndLowersItAfterwards) {
    // This store asks through an alert before it sells, which lets the test look at the state
    // during the purchase and then choose the answer.
    test::installAskingSandboxStore(dataDir->path() / "store.json");
    refresh(1);  // the store describes its products
    WorldViewController& map = showMap();
    // Modes 0 and 2 are raised by 6 while the purchase runs, to 6 and 8, whereas mode 1 stays as
    // it is. One case cancels, since the mode must come back after a refusal too.
    struct Case {
        int mode, during;
        const char* answer;
    } cases[] = {{0, 6, "Buy"}, {2, 8, "Cancel"}, {1, 1, "Buy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        record().setIAPmode(c.mode);
        map.goPopupLives();
        map.clicked_shop2();
        ASSERT_NE(AlertView::visibleAlert(), nullptr);
        // Read while the alert is still open, the only moment at which the raised mode can be
        // seen.
        EXPECT_EQ(record().IAPmode(), c.during);
        EXPECT_FALSE(map.vi_loading->isHidden());
        AlertView::visibleAlert()->clickButtonWithTitle(c.answer);
        refresh(1);
        EXPECT_EQ(record().IAPmode(), c.mode);
        EXPECT_TRUE(map.vi_loading->isHidden());
        // Bought: the pop-up closes and the map shows the lives the record now holds.
        EXPECT_EQ(map.vi_popup_life->isHidden(), std::string(c.answer) == "Buy");
        EXPECT_EQ(map.lb_livesRemaining->text(), std::to_string(record().livesRemaining()));
    }
    // Taken out again so that later tests do not find this store installed.
    test::removeSandboxStore();
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Adds a scripted ad network to the map fixture, so a test decides when a video is loaded and when
// it ends.
class DailyBonusTest : public WorldViewControllerTest {
protected:
    void SetUp() override {
        WorldViewControllerTest::SetUp();
        ads = std::make_shared<ScriptedAdNetwork>();
        Platform::shared().ads = ads;
        // Discards the instance an earlier test may have left, so the next one asked for is
        // created with the scripted network already in place.
        AdsControllerRewardedVideo::resetInstance();
    }
    // The bonus screen and the ads controller are shared objects, so they are dropped before the
    // network, and all of them before the base takes the window down.
    void TearDown() override {
        BonusDailyViewController::resetShared();
        AdsControllerRewardedVideo::resetInstance();
        Platform::shared().ads = nullptr;
        WorldViewControllerTest::TearDown();
    }
    // The groups and the record that show the badge.
    void badgeGroups() {
        setGroup(kABTest_returnRateTest, 2);
        setGroup(kABTest_NoSoftCurrencyMode, 1);
        record().setAlreadyPlayed_kaldo(true);
    }
    std::shared_ptr<ScriptedAdNetwork> ads;
};

TEST_F(DailyBonusTest, TheBadgeShowsForItsGroupsOnceKaldoWasPlayed) {
    // Return rate groups 2 and 3 show the badge and 4 does not; currency groups 1 and 3 do and 0
    // does not. The last row has the right groups, but Kaldo has not been played.
    struct Case {
        int returnRate, noSoftCurrency;
        bool kaldo, shown;
    } cases[] = {{2, 1, true, true}, {3, 3, true, true}, {4, 1, true, false}, {2, 0, true, false}, {2, 1, false, false}};
    WorldViewController& map = showMap();
    for (const Case& c : cases) {
        setGroup(kABTest_returnRateTest, c.returnRate);
        setGroup(kABTest_NoSoftCurrencyMode, c.noSoftCurrency);
        record().setAlreadyPlayed_kaldo(c.kaldo);
        // The map is opened once, so each case has to ask for the badge to be worked out again
        // from the new groups and record.
        map.updateDailyBonus();
        EXPECT_EQ(!map.viewDailyBonus->isHidden(), c.shown) << c.returnRate << " " << c.noSoftCurrency << " " << c.kaldo;
    }
}

TEST_F(DailyBonusTest, AWatchedVideoPaysOneCoinAndNoVideoSaysSo) {
    badgeGroups();
    // One coin is fewer than a round costs, so the spin below opens the pop-up instead of playing.
    record().setSpins(1);
    WorldViewController& map = showMap();
    map.clicked_dailyBonus();
    refresh(2);
    auto bonus = BonusDailyViewController::sharedBonusDailyViewController();
    ASSERT_TRUE(bonus->isOnTopOfParent());
    EXPECT_EQ(bonus->lb_spinsRemaining->text(), "1");
    bonus->clickedSpin();  // short of a round: the pop-up
    ASSERT_FALSE(bonus->vi_popup->isHidden());
    EXPECT_EQ(bonus->lb_video->text(), "Watch a video and get 1 coin");

    AdsControllerRewardedVideo& videos = AdsControllerRewardedVideo::instance();
    // With a single provider in the list, the scripted one is the only one that can be asked for a
    // video.
    videos.setProvidersPreferenceList(std::vector<std::string>{"applovin"});
    videos.initAppLovin();
    // The provider is set up but has not delivered, so this click must end in the alert. The count
    // of 1 further down confirms that it showed no video.
    bonus->clickedPopupVideo();  // nothing loaded yet
    EXPECT_EQ(alertTitle(), "No videos available");
    AlertView::dismissAll();

    ads->scriptedVideos("applovin")->deliverLoaded();
    bonus->clickedPopupVideo();
    EXPECT_EQ(ads->scriptedVideos("applovin")->shownCount(), 1);
    // The coin is paid when the video ends, not when it starts: the record goes from 1 to 2, and
    // the label follows without the screen being opened again.
    ads->scriptedVideos("applovin")->deliverEnded(100, true);
    EXPECT_EQ(record().spins(), 2);
    EXPECT_EQ(bonus->lb_spinsRemaining->text(), "2");
    EXPECT_FALSE(bonus->vi_popup->isHidden());  // the pop-up stays
    // A new record loaded from storage proves that the coin was saved at once and not merely held
    // in memory.
    RecordsManager::resetSharedRecordsManager();
    RecordsManager::sharedRecordsManager().load();
    EXPECT_EQ(record().spins(), 2);  // saved
}

}  // namespace
}  // namespace qm
