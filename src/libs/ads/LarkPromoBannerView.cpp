/*
 * Shows a campaign's picture on a button and leads a touch to the store. setupCampaign() only
 * stores the campaign; setupButtons() must follow to put its picture on the button, and again if
 * the picture arrives later. A touch first posts the click notification and then opens the store
 * through LarkPromoController, keeping the returned sheet until it reports that it is finished.
 */
#include "libs/ads/LarkPromoBannerView.h"

#include <algorithm>

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "libs/ads/Campaign.h"
#include "libs/ads/LarkPromoController.h"
#include "libs/ads/StoreProductViewController.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/ImageAsset.h"

namespace qm {

LarkPromoBannerView::LarkPromoBannerView(const Rect& frame) : View(frame) {
    const Rect& b = bounds();
    installButton_ = std::make_shared<Button>(b);
    QM_LOG_INFO("botao tamanho x %g y %g width %g height %g", double(b.origin.x), double(b.origin.y),
                double(b.size.width), double(b.size.height));
    installButton_->addTarget(this, [this](View*) { openAppStore(); }, ControlEventTouchUpInside);
    addSubview(installButton_);
    setClipsToBounds(true);
}

void LarkPromoBannerView::layoutSubviews() { installButton_->setFrame(bounds()); }

void LarkPromoBannerView::setupButtons() {
    if (!campaign_) return;
    // The picture fills the button, whatever its own size.
    installButton_->setBackgroundImageForState(campaign_->campImage(), ControlStateNormal);
}

bool LarkPromoBannerView::isInTheRightCountry(const std::vector<std::string>& countries) {
    if (countries.empty()) return true;
    const auto& device = Platform::shared().device;
    const auto country = device ? device->countryCode() : std::nullopt;
    // A device that is missing or cannot tell its country fails any non-empty list. The codes are
    // compared exactly, so "br" does not match "BR".
    return country && std::find(countries.begin(), countries.end(), *country) != countries.end();
}

bool LarkPromoBannerView::isBannerLoaded() const {
    // The active flag is not looked at here; LarkPromoController::bannerCampaign() filters on it
    // when choosing.
    return campaign_ && campaign_->campaignCount() > 0 && isInTheRightCountry(campaign_->countryCodeArray()) &&
           campaign_->campImage() != nullptr;
}

Value LarkPromoBannerView::campaignInfo(const Campaign& campaign) {
    Value info = Value::dictionary();
    info.set("id", campaign.campaignId());
    info.set("appStoreId", campaign.appId());
    return info;
}

void LarkPromoBannerView::openAppStore() {
    if (!campaign_) return;
    Value info = Value::dictionary();
    info.set("location", location_);
    info.set("campaign", campaignInfo(*campaign_));
    NotificationCenter::defaultCenter().post(kClicked, this, info);
    openAppStoreOnApp(campaign_->appId());
}

void LarkPromoBannerView::openAppStoreOnApp(const std::string& appId) {
    // The result replaces any earlier sheet and is null when no sheet came up, as when the store
    // opened through a link.
    storeSheet_ = LarkPromoController::openAppStoreOnApp(appId, this);
}

std::string LarkPromoBannerView::rateItLink() const {
    return LarkPromoController::rateItLink(campaign_ ? campaign_->appId() : std::string());
}

void LarkPromoBannerView::productViewControllerDidFinish(StoreProductViewController& sheet) {
    // Dismissed before the reference is dropped, because storeSheet_ may be the last owner of the
    // sheet passed in. The comparison keeps a newer sheet when an older one finishes late.
    LarkPromoController::dismissStoreSheet(sheet);
    if (storeSheet_.get() == &sheet) storeSheet_.reset();
}

}  // namespace qm
