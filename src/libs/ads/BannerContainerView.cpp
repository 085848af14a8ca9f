/*
 * Fills a container with banner views sized from its bounds and passes each to the screen's slot
 * for the location. The screen and the location must be set before setupAllBanners, since a view
 * is handed over only when it is created. A layout property merely stores the location and creates
 * no banner.
 */
#include "libs/ads/BannerContainerView.h"

#include "libs/ads/AdMobBannerView.h"
#include "libs/ads/IAdBannerView.h"
#include "libs/ads/LarkPromoBannerView.h"
#include "libs/ads/LarkPromoController.h"
#include "libs/ads/MoPubBannerView.h"
#include "libs/ads/ViewControllerBanners.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/LayoutLoader.h"
#include "ui/ViewController.h"

namespace qm {

void BannerContainerView::registerLayoutClass() {
    LayoutLoader::registerViewClass("BannerContainerView", [] { return std::make_shared<BannerContainerView>(); });
}

std::shared_ptr<BannerContainerView> BannerContainerView::initWithFrameAndViewControllerOnLocation(
    const Rect& frame, ViewController* viewController, const std::string& location) {
    auto container = std::make_shared<BannerContainerView>(frame);
    container->setViewController(viewController);
    container->setLocation(location);
    container->setupAllBanners();
    return container;
}

bool BannerContainerView::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    if (key == "location") {
        if (!value.isString()) {
            error = "\"location\" must be a text";
            return false;
        }
        location_ = value.asString();
        return true;
    }
    return View::applyLayoutProperty(key, value, error);
}

void BannerContainerView::handToSlot(const std::shared_ptr<View>& banner) {
    addSubview(banner);
    // The view is already a subview at this point, so without a screen or a location it stays in
    // the container but no slot manages it.
    if (viewController_ && !location_.empty())
        ViewControllerBanners::addBannerForLocation(*viewController_, banner, location_);
}

void BannerContainerView::setupAllBanners() {
    const Rect b = bounds();
    // Each kind is tested on its own, so a later call fills only the gaps and keeps existing
    // views.
    if (!larkPromoBanner_) {
        larkPromoBanner_ = LarkPromoController::instance().bannerViewWithSizeAndOriginLocation(b.size, b.origin, location_);
        handToSlot(larkPromoBanner_);
    }
    if (!gBannerView1_) {
        const auto& device = Platform::shared().device;
        // An unknown device counts as not a tablet. With bounds starting at (0, 0), a tablet's
        // leaderboard is placed at (20, -24) and any other device's banner at (0, 0).
        if (device && device->idiom() == Idiom::Tablet)
            gBannerView1_ = std::make_shared<AdMobBannerView>(AdMobBannerView::kAdSizeLeaderboard,
                                                              Point{b.origin.x + 20, b.origin.y - 24});
        else
            gBannerView1_ = std::make_shared<AdMobBannerView>(AdMobBannerView::kAdSizeBanner, b.origin);
        handToSlot(gBannerView1_);
    }
    if (!iAdBannerView_) {
        iAdBannerView_ = std::make_shared<IAdBannerView>(b);
        handToSlot(iAdBannerView_);
    }
    if (!mpBannerView_) {
        mpBannerView_ = std::make_shared<MoPubBannerView>(std::string(), b.size);
        // The constructor received only the size; the frame adds the position.
        mpBannerView_->setFrame(b);
        handToSlot(mpBannerView_);
    }
}

}  // namespace qm
