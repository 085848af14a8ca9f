#include "libs/ads/BannerContainerView.h"

#include "libs/ads/AdMobBannerView.h"
#include "ui/LayoutLoader.h"

namespace qm {

void BannerContainerView::registerLayoutClass() {
    LayoutLoader::registerViewClass("BannerContainerView", [] { return std::make_shared<BannerContainerView>(); });
}

void BannerContainerView::setupAllBanners() {
    if (banner_) return;
    banner_ = std::make_shared<AdMobBannerView>(bounds());
    banner_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    banner_->setAdUnitID(adUnitID_);
    banner_->loadRequest({});
    addSubview(banner_);
}

}  // namespace qm
