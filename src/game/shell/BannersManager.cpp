/*
 * Places one ad banner along the bottom of a parent view and controls its visibility in two
 * independent ways. The init call comes first because it creates the banner; until then the show,
 * stop and hide calls have no view to act on. Showing and stopping change only the alpha, while
 * hiding sets the view's hidden flag, so a later show does not undo a hide.
 */
#include "game/shell/BannersManager.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Settings.h"
#include "libs/ads/AdMobBannerView.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/View.h"

namespace qm {

BannersManager::~BannersManager() {
    // Takes the banner off its parent so that it does not stay on screen after its manager.
    if (adMobBanner_) adMobBanner_->removeFromSuperview();
}

void BannersManager::initWithAdMobBannerOnViewRootControllerIsOnCentralizedBottomBannerUnitId(
    std::shared_ptr<View> view, ViewController* rootController, bool centred, const std::string& unitId) {
    isShowingIAD_ = false;
    mustHideBanners_ = false;
    bannersParentView_ = std::move(view);
    if (!bannersParentView_) return;

    Device* device = Platform::shared().device.get();
    const Size size =
        device && device->idiom() == Idiom::Tablet ? AdMobBannerView::kAdSizeLeaderboard : AdMobBannerView::kAdSizeBanner;
    const Size bounds = bannersParentView_->bounds().size;
    // Min and max make the result independent of how the view is turned: 320 by 480 and 480 by 320
    // both give a bottom edge at 320 and a centre at 240.
    const float y = std::min(bounds.width, bounds.height) - size.height;  // the bottom edge in landscape
    const float x = centred ? std::max(bounds.width, bounds.height) / 2 - size.width / 2 : 0;

    adMobBanner_ = std::make_shared<AdMobBannerView>(Rect{{x, y}, size});
    // Keeps just the flexible width and height bits the banner already had, and replaces its
    // margin bits.
    const uint32_t own = adMobBanner_->autoresizingMask() & (AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    adMobBanner_->setAutoresizingMask(own | (centred ? AutoresizingFlexibleBottomMargin : AutoresizingFlexibleTopMargin));
    adMobBanner_->setRootViewController(rootController);
    adMobBanner_->setAdUnitID(unitId);
    adMobBanner_->loadRequest({});
    addBannersToViewInternal(*bannersParentView_);
    showGADBanners();
}

void BannersManager::addBannersToView(std::shared_ptr<View> view) {
    bannersParentView_ = std::move(view);
    if (!bannersParentView_) return;
    addBannersToViewInternal(*bannersParentView_);
    showGADBanners();
}

void BannersManager::addBannersToViewInternal(View& view) {
    if (!adMobBanner_) return;
    view.addSubview(adMobBanner_);
    view.bringSubviewToFront(adMobBanner_.get());
}

void BannersManager::showGADBanners() {
    isShowingIAD_ = false;
    if (adMobBanner_) adMobBanner_->setAlpha(1);
}

void BannersManager::stopShowingBanners() {
    if (adMobBanner_) adMobBanner_->setAlpha(0);
}

void BannersManager::shouldShowBanners(int flag) {
    if (flag == 1)
        showGADBanners();
    else
        stopShowingBanners();
}

void BannersManager::hideAllBanners() {
    mustHideBanners_ = true;
    if (adMobBanner_) adMobBanner_->setHidden(true);
}

void BannersManager::setUpTestDevices() {
    AdMobBannerView::Request request;
    request.testDevices.push_back(Settings::shared().getString("ads.testDeviceId"));
    QM_LOG_DEBUG("ads: test device %s", request.testDevices.front().c_str());
}

}  // namespace qm
