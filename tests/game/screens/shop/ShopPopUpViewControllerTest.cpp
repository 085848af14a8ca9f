// The currency shop pop-up over the map: its amounts and prices, its two forms,
// the bucks strip, closing, and a purchase that ends after it was closed.
#include "game/screens/shop/ShopPopUpViewController.h"

#include <gtest/gtest.h>

#include "game/records/RecordsManager.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ConfigController.h"
#include "game/shop/ShopManager.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "platform/headless/FixedDevice.h"
#include "support/GameScreenTest.h"
#include "support/StoreTestSupport.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace qm {
namespace {

// Drives the pop-up through the real title and map screens: the title is the window's root, the
// map comes from it, and the map opens the shop. The tests then read the shop's public labels and
// panels, and compare them with the shared record, into which they write amounts directly. The
// shop is reached through a shared instance that closing drops, so each opening has to fetch it
// again. Purchases end either in a refusal by the default store or in an alert of the sandbox
// store, which a test answers by button title.
class ShopPopUpViewControllerTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        title = std::make_shared<MainMenuViewController>();
        title->setConfigController(std::make_shared<ConfigController>());
        title->setControladorProfile(std::make_shared<ProfileViewController>());
        window->setRootViewController(title);
    }
    // Undoes the set-up in reverse: open alerts go first, then the window lets go of the title
    // screen, then the fixture's own pointer does, all before the base class tears down what they
    // stand on.
    void TearDown() override {
        AlertView::dismissAll();
        window->setRootViewController(nullptr);
        title.reset();
        GameScreenTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // The 30 refreshes give the map time to come up before a test touches it. The title owns the
    // map, so the returned reference is good as long as the title lives.
    WorldViewController& showMap() {
        title->goPlayMenu();
        refresh(30);
        return *title->controladorMundo();
    }
    // The map's SHOP.
    ShopPopUpViewController& openShop() {
        // The caller gets a plain reference to the shared screen and does not own it. After back()
        // it must not be used, unless the test holds a shared pointer of its own.
        showMap().goShopPopUp();
        refresh(1);
        return *ShopPopUpViewController::sharedShopPopUpViewController();
    }
    // Keeps the order of lb_amount, so one vector comparison checks the number of packs, their
    // order and their texts together.
    static std::vector<std::string> amounts(const ShopPopUpViewController& shop) {
        std::vector<std::string> texts;
        for (const auto& label : shop.lb_amount) texts.push_back(label->text());
        return texts;
    }

    std::shared_ptr<MainMenuViewController> title;
};

TEST_F(ShopPopUpViewControllerTest, TheBucksPacksFollowTheGearFactorAndTheFifthItemNeverCounts) {
    struct Case {
        int levels, item5;
        int factor;
    } cases[] = {{0, 0, 25}, {0, 30, 25}, {1, 0, 37}, {1, 40, 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " " << c.item5);
        record().setLevel_item1(c.levels * 8);  // the eight counted items sum to 8 × levels
        record().setLevel_item5(c.item5);
        record().setBuck(350);
        record().setDiamante(250);
        ShopPopUpViewController& shop = openShop();
        const std::string f = std::to_string(c.factor);
        // Four bucks packs scale with the factor and the other nine amounts stay fixed. With
        // factor 25 the four read 600, 3000, 12000 and 37800; with factor 37 they read 888, 4440,
        // 17760 and 55944. Setting the fifth item to 30 or 40 leaves both rows unchanged.
        EXPECT_EQ(amounts(shop),
                  (std::vector<std::string>{"720", "3780", "7920", "17280", std::to_string(24 * c.factor),
                                            std::to_string(120 * c.factor), std::to_string(480 * c.factor),
                                            std::to_string(1512 * c.factor), "500", "1200", "2500", "6500", "14000"}));
        EXPECT_EQ(shop.lb_money->text(), std::to_string(record().money()));
        EXPECT_EQ(shop.lb_multiplayerMoney->text(), "350");
        EXPECT_EQ(shop.lb_diamond->text(), "250");
        EXPECT_EQ(shop.lb_amount[0]->font(), Font::named("Arvo-Bold", 20));
        EXPECT_EQ(shop.lb_price[12]->font(), Font::named("Arvo-BoldItalic", 15));
        // Closing here makes the next case open a new screen, built from the record values that
        // case has just set.
        shop.back();
    }
}

TEST_F(ShopPopUpViewControllerTest, PricesTheStoreHasNotGivenAreHiddenAndTheButtonStillBuysAndFailsCleanly) {
    ShopPopUpViewController& shop = openShop();
    ShopManager::sharedShopManager().setProducts({});
    // The labels do not have to follow the catalogue by themselves; updateView() is what reads the
    // emptied product list into them.
    shop.updateView();
    for (const auto& label : shop.lb_price) EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(shop.lb_amount[0]->text(), "720");
    const int money = record().money();
    shop.buy_moneyAmount_A();  // this store refuses it
    refresh(2);
    EXPECT_TRUE(shop.vi_loading->isHidden());
    EXPECT_EQ(record().money(), money);
    EXPECT_TRUE(shop.isOnTopOfParent());  // a failure does not close it

    // One described product must bring back one price: this word belongs to label 9, while its
    // neighbour 8, still without a product, stays hidden.
    ShopManager::sharedShopManager().setProducts(
        {{ShopManager::productIdForWord("pileofdiamonds"), "Pile of Diamonds", "", 2.99, {}}});
    shop.updateView();
    EXPECT_FALSE(shop.lb_price[9]->isHidden());
    EXPECT_FALSE(shop.lb_price[9]->text().empty());
    EXPECT_TRUE(shop.lb_price[8]->isHidden());
}

TEST_F(ShopPopUpViewControllerTest, BackTellsTheOpenerOnceAndTheNextOpeningIsAFreshScreen) {
    WorldViewController& map = showMap();
    map.goShopPopUp();
    // Holding a shared pointer keeps the closed screen alive for the checks below. It also makes
    // the last comparison sound, since a new screen cannot be given the address of one that still
    // exists.
    auto first = ShopPopUpViewController::sharedShopPopUpViewController();
    EXPECT_FALSE(ShopPopUpViewController::isMultiplayer());
    EXPECT_TRUE(first->isOnTopOfParent());
    EXPECT_EQ(first->view()->frame().size.width, Utils::getScreenWidth());
    EXPECT_EQ(first->viewMultiplayerShop->superview(), nullptr);  // the plain form has no two-player panel
    // The record changes behind the map's back, so the map's label can show 4321 after the close
    // because closing told the opener to update.
    record().setMoney(4321);  // as a credit elsewhere would
    EXPECT_TRUE(first->pressBack());  // Esc
    EXPECT_EQ(map.lb_money->text(), "4321");
    EXPECT_FALSE(ShopPopUpViewController::hasSharedOverlay());
    EXPECT_EQ(first->view()->superview(), nullptr);
    map.goShopPopUp();
    EXPECT_NE(ShopPopUpViewController::sharedShopPopUpViewController(), first);
}

TEST_F(ShopPopUpViewControllerTest, TheTwoPlayerFormLaysItsPanelOverTheContentAndPointsTheStripAtTheBucks) {
    for (bool tablet : {false, true}) {
        SCOPED_TRACE(tablet);
        // Drops any shared pop-up before the device changes, so that the tablet pass cannot pick
        // up a screen laid out for the phone. The phone has to come first, as the loop never sets
        // the device back.
        ShopPopUpViewController::resetShared();
        if (tablet) {
            device->setIdiom(Idiom::Tablet);
            device->setModel("iPad3,4");
            device->setScreenSizeInPoints({1024, 768});
        }
        WorldViewController& map = showMap();
        auto shop = ShopPopUpViewController::sharedShopPopUpViewController();
        // The shop is opened directly with the map as parent, because the map's own goShopPopUp()
        // gives the plain form without the panel.
        shop->goMultiplayerShopPopUpViewAnimatedWithParent(false, &map);
        EXPECT_TRUE(ShopPopUpViewController::isMultiplayer());
        EXPECT_EQ(shop->viewMultiplayerShop->superview(), shop->view().get());
        EXPECT_EQ(shop->view()->superview(), map.view().get());
        EXPECT_EQ(shop->vi_scroller->contentSize().width, tablet ? 1500 : 700);
        EXPECT_EQ(shop->vi_multiplayer_scroller->contentSize().width, tablet ? 2550 : 1250);
        shop->scrollViewPointingToBucks();
        refresh(30);
        EXPECT_EQ(shop->vi_scroller_multiplayer->contentOffset().x, tablet ? 1410 : 690);
        // The bucks packs are the ones in view there.
        const Rect bucks = shop->bt_pack[4]->frame();
        EXPECT_GE(bucks.origin.x, tablet ? 1410 : 690);
        shop->back();
        // Leaves the map as well, so that the next pass enters it again from the title under the
        // new device size.
        map.goBack();
        refresh(30);
    }
}

TEST_F(ShopPopUpViewControllerTest, APurchaseThatEndsAfterTheShopClosedIsCreditedAndTheMapShowsIt) {
    // This store puts up an alert and waits for an answer, which leaves a gap between asking and
    // buying in which the shop can be closed.
    test::installAskingSandboxStore(dataDir->path() / "store.json");
    refresh(1);
    ShopPopUpViewController& shop = openShop();
    WorldViewController& map = *title->controladorMundo();
    const int money = record().money();
    shop.buy_moneyAmount_A();
    ASSERT_NE(AlertView::visibleAlert(), nullptr);
    // From here on the reference to the shop is not used, since the close may have destroyed the
    // screen. The credit is read from the record and the map instead.
    shop.back();
    ASSERT_FALSE(ShopPopUpViewController::hasSharedOverlay());
    AlertView::visibleAlert()->clickButtonWithTitle("Buy");
    refresh(2);
    EXPECT_EQ(record().money(), money + 720);
    EXPECT_EQ(map.lb_money->text(), std::to_string(money + 720));
    // A purchase completed in the plain form asks for the premium-gun offer.
    EXPECT_TRUE(ShopManager::sharedShopManager().futureOfferScheduled());
    test::removeSandboxStore();
}

}  // namespace
}  // namespace qm
