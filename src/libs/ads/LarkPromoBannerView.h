#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"
#include "libs/ads/StoreProductViewController.h"
#include "ui/View.h"

namespace qm {

class Button;
class Campaign;

// The cross-promotion banner: the campaign's image on a button that fills the
// view; a touch posts "larkPromoBannerClicked" and opens the promoted game's
// store page. It counts as loaded only with a campaign that may still show
// here and has its image.
class LarkPromoBannerView : public View, public StoreProductViewControllerDelegate {
public:
    static constexpr const char* kClicked = "larkPromoBannerClicked";

    explicit LarkPromoBannerView(const Rect& frame);
    const char* className() const override { return "LarkPromoBannerView"; }

    void setupCampaign(std::shared_ptr<Campaign> campaign) { campaign_ = std::move(campaign); }
    const std::shared_ptr<Campaign>& campaign() const { return campaign_; }
    void setupButtons();
    const std::string& location() const { return location_; }
    void setLocation(std::string location) { location_ = std::move(location); }
    const std::shared_ptr<Button>& installButton() const { return installButton_; }

    bool isBannerLoaded() const;
    // Yes for no list or an empty one; else only when it holds the device's country.
    static bool isInTheRightCountry(const std::vector<std::string>& countries);
    void openAppStore();
    void openAppStoreOnApp(const std::string& appId);
    std::string rateItLink() const;
    void productViewControllerDidFinish(StoreProductViewController& sheet) override;
    const std::shared_ptr<StoreProductViewController>& storeSheet() const { return storeSheet_; }

    void layoutSubviews() override;

    // The campaign as notifications carry it: {"id", "appStoreId"}.
    static Value campaignInfo(const Campaign& campaign);

private:
    std::shared_ptr<Button> installButton_;
    std::shared_ptr<Campaign> campaign_;
    std::string location_;
    std::shared_ptr<StoreProductViewController> storeSheet_;
};

}  // namespace qm
