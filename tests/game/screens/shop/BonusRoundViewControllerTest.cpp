// The bonus round over the game screen: the wheel's start and stop taps on
// the virtual clock, the hand-over to the discounted shop 3.6 s after it
// settles, and leaving the shop (asked first while a gun is unowned).
#include "game/screens/shop/BonusRoundViewController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/RunLoop.h"
#include "game/shell/GameViewController.h"
#include "game/records/RecordsManager.h"
#include "game/screens/shop/BonusRoundShopViewController.h"
#include "support/GameScreenTest.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/View.h"

namespace qm {
namespace {

// Drives the wheel and its shop on the virtual clock, so each stopping moment gives a repeatable
// discount.
class BonusRoundViewControllerTest : public test::GameScreenTest {
protected:
    void TearDown() override {
        AlertView::dismissAll();
        GameScreenTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
};

TEST_F(BonusRoundViewControllerTest, TheWheelStopsOnItsDiscountAndHandsOverToTheShop) {
    // Each stopping moment belongs to one discount; the cases cover both, 40 and 50.
    struct Case {
        double stopAfter;
        int discount;
    } cases[] = {{2.45, 50}, {0.39, 40}, {3.95, 50}, {1.15, 50}, {0.85, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAfter);
        showGameScreen();
        game->goBonusRoundViewAnimated(false);
        BonusRoundViewController& wheel = BonusRoundViewController::sharedBonusRoundViewController();
        ASSERT_TRUE(wheel.isOnTopOfParent());
        wheel.clickedSpin();
        RunLoop::main().advance(c.stopAfter);
        wheel.clickedSpin();
        // The second tap already fixes where the wheel will end, so a further tap must not move
        // this target.
        const double target = wheel.porcentagemExibida;
        wheel.clickedSpin();  // a third tap does nothing
        EXPECT_EQ(wheel.porcentagemExibida, target);
        RunLoop::main().advance(1.0);
        // The target is a fraction of a full turn: 0.25 would come to rest at a quarter turn, half
        // of pi.
        EXPECT_NEAR(wheel.angle, 2 * M_PI * target, 1e-9);
        EXPECT_FALSE(wheel.bt_spin->isUserInteractionEnabled());
        // The shop must not appear with the stop itself; the player first sees the result for 3.6
        // seconds.
        EXPECT_FALSE(BonusRoundShopViewController::hasSharedOverlay());
        RunLoop::main().advance(3.6);
        ASSERT_TRUE(BonusRoundShopViewController::hasSharedOverlay());
        BonusRoundShopViewController& shop = BonusRoundShopViewController::sharedBonusRoundShopViewController();
        EXPECT_TRUE(shop.isOnTopOfParent());
        EXPECT_EQ(shop.discount(), c.discount);

        shop.done();  // a gun still unowned: asked first
        ASSERT_TRUE(AlertView::visibleAlert());
        EXPECT_EQ(AlertView::visibleAlert()->title(), "One-time offer!");
        // Answer 0 keeps the shop open. Calling the handler leaves the alert up, so the same alert
        // can take answer 1, which leaves.
        shop.alertViewClickedButtonAtIndex(*AlertView::visibleAlert(), 0);
        EXPECT_TRUE(shop.isOnTopOfParent());
        shop.alertViewClickedButtonAtIndex(*AlertView::visibleAlert(), 1);
        AlertView::dismissAll();
        // Leaving drops the shared shop, so its existence is asked for here rather than anything
        // read through the shop reference.
        EXPECT_FALSE(BonusRoundShopViewController::hasSharedOverlay());
        EXPECT_FALSE(wheel.isOnTopOfParent());
    }
}

TEST_F(BonusRoundViewControllerTest, WithEveryGunOwnedTheShopLeavesWithoutAsking) {
    record().setUnlocked_gauss(true);
    record().setUnlocked_magic(true);
    record().setUnlocked_psycho(true);
    showGameScreen();
    // Opens the shop without the wheel, so the discount is handed over directly.
    game->goBonusRoundShopViewAnimatedWithDiscount(false, 40);
    BonusRoundShopViewController& shop = BonusRoundShopViewController::sharedBonusRoundShopViewController();
    // An owned gun loses its buy button or its price; with all three owned there is no offer left
    // to warn about.
    EXPECT_TRUE(shop.bt_gauss->isHidden());
    EXPECT_TRUE(shop.vi_price_psycho->isHidden());
    shop.done();
    EXPECT_FALSE(AlertView::visibleAlert());
    EXPECT_FALSE(BonusRoundShopViewController::hasSharedOverlay());
}

TEST_F(BonusRoundViewControllerTest, TheShopEquipsWithoutGoingOnAndKnowsNoPriceForNull) {
    showGameScreen();
    game->goBonusRoundShopViewAnimatedWithDiscount(false, 50);
    BonusRoundShopViewController& shop = BonusRoundShopViewController::sharedBonusRoundShopViewController();
    shop.equip(5);
    EXPECT_EQ(record().aim(), 5);
    // Loading the records afresh shows that equip() saved the choice itself, without waiting for
    // the shop to close.
    RecordsManager::resetSharedRecordsManager();
    record().load();
    EXPECT_EQ(record().aim(), 5);  // saved
    EXPECT_TRUE(shop.isOnTopOfParent());  // equipping starts nothing
    // Both spellings of a null text must yield no price, so that neither is shown to the player as
    // one.
    for (const char* none : {"(null)", "null"}) EXPECT_FALSE(BonusRoundShopViewController::priceString(none)) << none;
    shop.goNext();
    EXPECT_FALSE(BonusRoundShopViewController::hasSharedOverlay());
}

}  // namespace
}  // namespace qm
