// The way from a promotion to the promoted game in the store: the store sheet over
// the front-most screen (from system 6 on), which asks the store for the item and
// closes the full-screen promotion with it, or the store link before that.
#include <gtest/gtest.h>

#include "core/NotificationCenter.h"
#include "core/Settings.h"
#include "libs/ads/Campaign.h"
#include "libs/ads/LarkPromoBannerView.h"
#include "libs/ads/LarkPromoController.h"
#include "libs/ads/LarkPromoViewController.h"
#include "libs/ads/StoreProductViewController.h"
#include "platform/Platform.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/RecordedLinks.h"
#include "platform/headless/ScriptedStore.h"
#include "support/LogCapture.h"
#include "support/ScreenTest.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace qm {
namespace {

// Calls openAppStore() on a promotion or a banner and follows what it leads to. The fixture puts
// its own device, link recorder and store on the shared Platform and shows a home screen in the
// window. A test sets the system version first, because that decides between sheet and link. The
// sheet is there as soon as openAppStore() returns, but its texts are read after advanceTime(0.5),
// when the store has answered. Closing it ends the promotion and clears the owner's reference to
// the sheet.
class LarkPromoStoreSheetTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        device = std::make_shared<FixedDevice>();
        Platform::shared().device = device;
        links = std::make_shared<RecordedLinks>();
        Platform::shared().links = links;
        // The store knows this one item, so "999" in a later test is an id it has no answer for.
        store = std::make_shared<ScriptedStore>(
            std::vector<StoreProduct>{{"123456", "Harbour Lights", "", 1.99, PriceLocale("en_US"), false}});
        Platform::shared().store = store;
        home = std::make_shared<ViewController>();
        show(home);
        // The callback holds a bare pointer to the fixture, so TearDown has to remove the observer
        // before the fixture is gone.
        NotificationCenter::defaultCenter().addObserver(this, LarkPromoViewController::kInstallClicked,
                                                        [this](const Notification& n) { posted.push_back(n.name); });
    }
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(this);
        // The window gives up its hold on the home screen before the fixture drops its own.
        window->setRootViewController(nullptr);
        home.reset();
        Platform::shared().store.reset();
        Platform::shared().links.reset();
        ScreenTest::TearDown();
    }
    static std::shared_ptr<Campaign> campaign(const std::string& appId) {
        return std::make_shared<Campaign>("c1", appId, "https://x/c1.png", 1.0f, 0);
    }
    // The full-screen promotion shown over the home screen.
    std::shared_ptr<LarkPromoViewController> promotion(const std::string& appId) {
        auto promo = std::make_shared<LarkPromoViewController>();
        promo->setupCampaign(campaign(appId));
        promo->setupButtonsAndLocation("menu");
        // Just the promotion's view is placed on the home screen; its controller is not presented.
        // That leaves home->presentedViewController() free to show whether the sheet came up.
        home->view()->addSubview(promo->view());
        return promo;
    }

    std::shared_ptr<FixedDevice> device;
    std::shared_ptr<RecordedLinks> links;
    std::shared_ptr<ScriptedStore> store;
    std::shared_ptr<ViewController> home;
    std::vector<std::string> posted;
};

TEST_F(LarkPromoStoreSheetTest, TheSheetShowsTheItemAndClosingItClosesThePromotion) {
    device->setSystemVersion("6.1");
    auto promo = promotion("123456");
    promo->openAppStore();
    EXPECT_EQ(posted, std::vector<std::string>{LarkPromoViewController::kInstallClicked});
    auto sheet = promo->storeSheet();
    ASSERT_TRUE(sheet);
    // With nothing presented or pushed, the home screen is the front-most one, so the sheet is
    // presented there and not by the promotion.
    EXPECT_EQ(home->presentedViewController(), sheet.get());
    EXPECT_TRUE(promo->view()->superview()) << "the promotion stays behind the sheet";
    // The item arrives after the sheet is shown, so the title and price can be read only once this
    // time has passed.
    advanceTime(0.5);
    EXPECT_TRUE(sheet->isLoaded());
    EXPECT_EQ(sheet->titleLabel()->text(), "Harbour Lights");
    // Made from the price of 1.99 and the product's own en_US locale.
    EXPECT_EQ(sheet->detailLabel()->text(), "$1.99");
    EXPECT_TRUE(links->opened().empty());

    test::LogCapture log(LogLevel::Info);
    ASSERT_TRUE(tapView(*sheet->doneButton()));
    EXPECT_TRUE(log.contains("hora de fechar"));
    EXPECT_EQ(home->presentedViewController(), nullptr);
    // Closing the sheet does three things together: it leaves the home screen, takes the
    // promotion's view away and lets the promotion forget the sheet.
    EXPECT_FALSE(promo->view()->superview());
    EXPECT_FALSE(promo->storeSheet());
}

TEST_F(LarkPromoStoreSheetTest, AnItemTheStoreDoesNotHaveIsLoggedAndTheSheetSaysSo) {
    device->setSystemVersion("8.0");
    auto promo = promotion("999");
    test::LogCapture log(LogLevel::Warning);
    promo->openAppStore();
    ASSERT_TRUE(promo->storeSheet());
    advanceTime(0.5);
    // A failed request does not close the sheet; it stays up, not loaded, with the reason in its
    // title.
    EXPECT_FALSE(promo->storeSheet()->isLoaded());
    EXPECT_EQ(promo->storeSheet()->titleLabel()->text(), "This item is not available");
    EXPECT_TRUE(log.contains("with User Info"));
}

TEST_F(LarkPromoStoreSheetTest, TheSheetComesOverTheFrontMostScreen) {
    device->setSystemVersion("7.1");
    auto first = std::make_shared<ViewController>();
    auto top = std::make_shared<ViewController>();
    auto stack = std::make_shared<NavigationController>(first);
    home->presentViewController(stack, false);
    advanceTime(0.5);
    stack->pushViewController(top, false);
    advanceTime(0.5);
    // The search passes through both kinds of nesting: from home to the stack presented on it, and
    // from the stack to the screen on its top. Stopping at the stack would put the sheet on the
    // wrong screen.
    EXPECT_EQ(LarkPromoController::frontMostScreen(), top.get());
    // The banner is in no view tree at all, so the sheet's screen is found without help from the
    // banner's own place.
    auto banner = std::make_shared<LarkPromoBannerView>(Rect{0, 0, 320, 50});
    banner->setupCampaign(campaign("123456"));
    banner->openAppStore();
    ASSERT_TRUE(banner->storeSheet());
    EXPECT_EQ(top->presentedViewController(), banner->storeSheet().get());
    advanceTime(0.5);
    banner->storeSheet()->done();
    EXPECT_EQ(top->presentedViewController(), nullptr);
    EXPECT_FALSE(banner->storeSheet());
}

TEST_F(LarkPromoStoreSheetTest, BeforeSystemSixTheStoreLinkOpensAndRateItLinkFollowsTheSystem) {
    // The web host is a setting, and the links expected below are built on it.
    Settings::shared().set("store.webHost", "https://store.quietmeridian.invalid");
    const struct {
        const char* system;
        const char* link;
        // The two changes fall at different versions: the sheet starts with system 6, the short
        // link with 7. So 6.1 opens a sheet while its rating link still has the old form.
        bool sheet;
    } cases[] = {
        {"5.1",
         "https://store.quietmeridian.invalid/WebObjects/MZStore.woa/wa/"
         "viewContentsUserReviews?type=Purple+Software&id=123456&mt=8",
         false},
        {"6.1",
         "https://store.quietmeridian.invalid/WebObjects/MZStore.woa/wa/"
         "viewContentsUserReviews?type=Purple+Software&id=123456&mt=8",
         true},
        {"7.0", "itms-apps://store.quietmeridian.invalid/app/id123456?mt=8", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        device->setSystemVersion(c.system);
        // A new recorder for each case, so that opened() holds this case's links alone.
        links = std::make_shared<RecordedLinks>();
        Platform::shared().links = links;
        auto promo = promotion("123456");
        EXPECT_EQ(promo->rateItLink(), c.link);
        promo->openAppStore();
        EXPECT_EQ(bool(promo->storeSheet()), c.sheet);
        if (c.sheet) {
            EXPECT_TRUE(links->opened().empty());
            // The sheet has to be closed before the next case, which uses the same home screen.
            promo->storeSheet()->done();
        } else {
            // Before system 6 the link that opens is the same one rateItLink() gives.
            EXPECT_EQ(links->opened(), std::vector<std::string>{c.link});
            EXPECT_FALSE(promo->view()->superview());  // the store opened outside the game
        }
    }
}

}  // namespace
}  // namespace qm
