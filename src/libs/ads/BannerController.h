#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"

namespace qm {

class AdMobBannerView;
class AdsControllerMPBannerDelegate;
class BannerContainerView;
class IAdBannerView;
class LarkPromoBannerView;
class MoPubBannerView;
class View;
class ViewController;

// One screen's banner slot at a named location. It shows at most one of its
// banner views: the first that has loaded in the mediation controller's banner
// provider order, hiding the others; it keeps the configured number of "admob"
// views, follows the banner switches and takes the cross-promotion's banner
// campaign when it arrives. The tasks it queues on the main loop hold it
// weakly, so a slot that goes away leaves nothing behind.
class BannerController : public std::enable_shared_from_this<BannerController> {
public:
    static constexpr const char* kAdMobUnitIdChanged = "adMobUnitIdChanged";
    static constexpr const char* kAdMobBannerCountChanged = "adMobBannerCountChanged";

    static std::shared_ptr<BannerController> initWithLocationAndViewController(const std::string& location,
                                                                               ViewController* viewController);
    BannerController(std::string location, ViewController* viewController);
    ~BannerController();
    BannerController(const BannerController&) = delete;
    BannerController& operator=(const BannerController&) = delete;

    void addContainer(const std::shared_ptr<BannerContainerView>& container);
    void addBanner(const std::shared_ptr<View>& bannerView);

    void setupIAdsBanner(const std::shared_ptr<IAdBannerView>& view);
    void setupAdMobBanner(const std::shared_ptr<AdMobBannerView>& view);
    void setupLarkPromoBanner(const std::shared_ptr<LarkPromoBannerView>& view);
    void setupMoPubBanner(const std::shared_ptr<MoPubBannerView>& view);

    void updateAdMobUnitId(AdMobBannerView& view);
    static bool shouldShowBanners();
    // Queues the choice of the banner to show.
    void sortBanners();
    std::shared_ptr<View> bannerForProvider(const std::string& name) const;
    void hideAllBut(const View* view);

    void bannerDidLoad(View& view);
    void bannerLoadFail(View& view);

    void boostAdMobBanners();
    std::shared_ptr<AdMobBannerView> cloneAdMobBanner(const AdMobBannerView& source);

    void adMobUnitIdChanged();
    void adMobBannerCountChanged();
    void bannerEnabledChanged();
    void campaignsLoaded(const Value& userInfo);

    ViewController* viewControllerForPresentingModalView() const { return viewController_; }

    const std::string& name() const { return name_; }
    const std::string& provider() const { return provider_; }
    const std::vector<std::shared_ptr<AdMobBannerView>>& adMobBanners() const { return adMobBanners_; }
    const std::shared_ptr<IAdBannerView>& iAdsBanner() const { return iAdsBanner_; }
    const std::shared_ptr<LarkPromoBannerView>& larkPromoBanner() const { return larkPromoBanner_; }
    const std::shared_ptr<MoPubBannerView>& moPubBanner() const { return moPubBanner_; }
    const std::shared_ptr<AdsControllerMPBannerDelegate>& moPubBannerDelegate() const { return moPubBannerDelegate_; }
    // The view shown by the last choice, or null.
    View* shownBanner() const { return shown_; }

private:
    void observe();
    // The boost as it applies: below 1 counts as 1.
    static int32_t effectiveBoost();
    void chooseBanner();

    std::vector<std::shared_ptr<AdMobBannerView>> adMobBanners_;
    std::vector<std::shared_ptr<BannerContainerView>> bannerContainers_;
    std::string provider_;
    std::shared_ptr<AdsControllerMPBannerDelegate> moPubBannerDelegate_;
    ViewController* viewController_;  // not owned
    std::shared_ptr<IAdBannerView> iAdsBanner_;
    std::shared_ptr<LarkPromoBannerView> larkPromoBanner_;
    std::shared_ptr<MoPubBannerView> moPubBanner_;
    std::string name_;
    View* shown_ = nullptr;
    bool observing_ = false;
};

}  // namespace qm
