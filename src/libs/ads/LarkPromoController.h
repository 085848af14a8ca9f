#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace qm {

class Campaign;
class LarkPromoBannerView;

// The cross-promotion: the campaigns of the maker's other games, shown in
// full screen or as banners.
class LarkPromoController {
public:
    static constexpr const char* kAllCampaignsLoaded = "allCampaignsLoaded";

    static LarkPromoController& instance();
    static void resetInstance();  // tests

    // A new banner view for a container at a location.
    std::shared_ptr<LarkPromoBannerView> bannerViewWithSizeAndOriginLocation(Size size, Point origin,
                                                                             const std::string& location);
    // The campaign of that id, or null.
    std::shared_ptr<Campaign> hasCampaignWithId(const std::string& campaignId) const;
    const std::vector<std::shared_ptr<Campaign>>& allCampaigns() const { return allCampaigns_; }

    // Opens the promoted game's store page through the link opener.
    static void openStorePageForApp(const std::string& appId);

private:
    template <class, bool> friend class SharedInstance;
    LarkPromoController() = default;

    std::vector<std::shared_ptr<Campaign>> allCampaigns_;
};

}  // namespace qm
