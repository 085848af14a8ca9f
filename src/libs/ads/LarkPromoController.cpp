#include "libs/ads/LarkPromoController.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "core/SharedInstance.h"
#include "libs/ads/Campaign.h"
#include "libs/ads/LarkPromoBannerView.h"
#include "platform/LinkOpener.h"
#include "platform/Platform.h"

namespace qm {

using SharedPromo = SharedInstance<LarkPromoController, true>;

LarkPromoController& LarkPromoController::instance() {
    return SharedPromo::get([] { return std::unique_ptr<LarkPromoController>(new LarkPromoController()); });
}

void LarkPromoController::resetInstance() { SharedPromo::reset(); }

std::shared_ptr<LarkPromoBannerView> LarkPromoController::bannerViewWithSizeAndOriginLocation(Size size, Point origin,
                                                                                             const std::string& location) {
    auto banner = std::make_shared<LarkPromoBannerView>(Rect{origin, size});
    banner->setLocation(location);
    return banner;
}

std::shared_ptr<Campaign> LarkPromoController::hasCampaignWithId(const std::string& campaignId) const {
    for (const auto& campaign : allCampaigns_)
        if (campaign->campaignId() == campaignId) return campaign;
    return nullptr;
}

void LarkPromoController::openStorePageForApp(const std::string& appId) {
    const std::string url = Settings::shared().getString("store.webHost") + "/app/id" + appId;
    auto links = Platform::shared().links;
    if (!links || !links->openURL(url)) QM_LOG_WARN("ads: the campaign's store page %s could not be opened", url.c_str());
}

}  // namespace qm
