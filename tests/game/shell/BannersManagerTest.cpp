/*
 * Checks where the banner is put, how it is made invisible and brought back, and that it leaves
 * its view along with its manager. The init call builds the banner, places it and loads its first
 * request; the tests then drive the manager and read the state from the banner itself. Stopping
 * and hiding are separate: stopping sets the alpha to 0, while hiding sets the hidden flag, which
 * later show and add calls leave in place.
 */
#include "game/shell/BannersManager.h"

#include <gtest/gtest.h>

#include "libs/ads/AdMobBannerView.h"
#include "support/UiTest.h"
#include "ui/ViewController.h"

namespace qm {
namespace {

class BannersManagerTest : public test::UiTest {
protected:
    std::shared_ptr<View> screenOf(float w, float h) {
        auto view = std::make_shared<View>(Rect{{0, 0}, {w, h}});
        window->addSubview(view);
        return view;
    }
    // Passed by address to the managers. As a fixture member it outlives them, since they are
    // locals of the test bodies.
    ViewController root;
};

TEST_F(BannersManagerTest, TheBannerSitsOnTheBottomEdgeCentredOrAtTheLeft) {
    // Centred means x = (width - banner width) / 2: (480 - 320) / 2 = 80 on a phone and (1024 -
    // 728) / 2 = 148 on a tablet. The top is the height less the banner's: 320 - 50 = 270 and 768
    // - 90 = 678.
    struct Case {
        Idiom idiom;
        float w, h;
        bool centred;
        Rect frame;
    } cases[] = {{Idiom::Phone, 480, 320, true, {{80, 270}, {320, 50}}},
                 {Idiom::Phone, 480, 320, false, {{0, 270}, {320, 50}}},
                 {Idiom::Phone, 568, 320, true, {{124, 270}, {320, 50}}},
                 {Idiom::Tablet, 1024, 768, true, {{148, 678}, {728, 90}}}};
    for (const Case& c : cases) {
        // The added half tells the two 480-wide cases apart in the trace: 480.5 is centred, 480 is
        // at the left.
        SCOPED_TRACE(c.w + (c.centred ? 0.5f : 0.f));
        device->setIdiom(c.idiom);
        auto screen = screenOf(c.w, c.h);
        BannersManager banners;
        banners.initWithAdMobBannerOnViewRootControllerIsOnCentralizedBottomBannerUnitId(screen, &root, c.centred,
                                                                                          "unit-7");
        const auto& banner = banners.adMobBanner();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->frame(), c.frame);
        EXPECT_EQ(banner->superview(), screen.get());
        EXPECT_EQ(screen->subviews().back(), banner);
        EXPECT_EQ(banner->adUnitID(), "unit-7");
        EXPECT_EQ(banner->rootViewController(), &root);
        EXPECT_EQ(banner->loadedRequests().size(), 1u);
        EXPECT_FLOAT_EQ(banner->alpha(), 1);
        EXPECT_EQ(banner->autoresizingMask(),
                  uint32_t(c.centred ? AutoresizingFlexibleBottomMargin : AutoresizingFlexibleTopMargin));
        EXPECT_FALSE(banners.isShowingIAD());
        EXPECT_FALSE(banners.mustHideBanners());
    }
}

TEST_F(BannersManagerTest, StoppingKeepsTheBannerInPlaceButInvisibleAndShowingBringsItBack) {
    BannersManager banners;
    auto screen = screenOf(480, 320);
    banners.initWithAdMobBannerOnViewRootControllerIsOnCentralizedBottomBannerUnitId(screen, &root, true, "u");
    const auto& banner = banners.adMobBanner();
    banners.shouldShowBanners(0);
    EXPECT_FLOAT_EQ(banner->alpha(), 0);
    EXPECT_EQ(banner->superview(), screen.get());
    EXPECT_FALSE(banner->isHidden());
    banners.shouldShowBanners(1);
    EXPECT_FLOAT_EQ(banner->alpha(), 1);
    banners.stopShowingBanners();
    banners.resumeShowingBanners();
    EXPECT_FLOAT_EQ(banner->alpha(), 1);
}

TEST_F(BannersManagerTest, HiddenBannersStayHidden) {
    BannersManager banners;
    banners.initWithAdMobBannerOnViewRootControllerIsOnCentralizedBottomBannerUnitId(screenOf(480, 320), &root, false,
                                                                                      "u");
    banners.hideAllBanners();
    EXPECT_TRUE(banners.mustHideBanners());
    banners.showGADBanners();
    banners.addBannersToView(screenOf(480, 320));
    EXPECT_TRUE(banners.adMobBanner()->isHidden());
    EXPECT_FLOAT_EQ(banners.adMobBanner()->alpha(), 1);
}

TEST_F(BannersManagerTest, TheBannerMovesToAnotherViewAndGoesWithItsManager) {
    auto first = screenOf(480, 320);
    auto second = screenOf(480, 320);
    // A second owner that keeps the banner alive after the manager is gone, so its superview can
    // still be read at the end.
    std::shared_ptr<AdMobBannerView> banner;
    {
        BannersManager banners;
        banners.initWithAdMobBannerOnViewRootControllerIsOnCentralizedBottomBannerUnitId(first, &root, true, "u");
        banner = banners.adMobBanner();
        // The alpha is brought to 0 first; otherwise the 1 expected after the move would prove
        // nothing.
        banners.stopShowingBanners();
        banners.addBannersToView(second);
        EXPECT_EQ(banners.bannersParentView(), second);
        EXPECT_EQ(banner->superview(), second.get());
        EXPECT_FALSE(first->containsSubview(banner.get()));
        EXPECT_FLOAT_EQ(banner->alpha(), 1);
    }
    EXPECT_EQ(banner->superview(), nullptr);
}

}  // namespace
}  // namespace qm
