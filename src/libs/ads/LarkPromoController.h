#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Value.h"
#include "platform/Geometry.h"

namespace qm {

class StoreProductViewController;
class StoreProductViewControllerDelegate;
class ViewController;

class Campaign;
class LarkPromoBannerView;
class LarkPromoViewController;
class ViewController;

// The cross-promotion: the campaigns of the maker's other games from a
// downloaded list, kept in "campaigns.plist" with their remaining showings,
// shown in full screen (a weighted choice) or as banners (a uniform one).
// Main thread only.
class LarkPromoController {
public:
    static constexpr const char* kAllCampaignsLoaded = "allCampaignsLoaded";
    static constexpr const char* kAllImagesReceived = "allImagesReceived";
    static constexpr const char* kStoreFile = "campaigns.plist";
    static constexpr const char* kStoreKey = "allCampaingns";

    using SuccessHandler = std::function<void(const std::shared_ptr<Campaign>& campaign)>;
    using FailureHandler = std::function<void()>;

    static LarkPromoController& instance();
    static void setInstance(std::nullptr_t);  // the next instance() makes a fresh one
    static void resetInstance() { setInstance(nullptr); }

    ~LarkPromoController();

    // Makes the full-screen promotion screen.
    void start();
    void didBecomeActive() { checkForNewCampaigns(); }
    const std::string& configURL() const { return configURL_; }
    void setConfigURL(std::string url) { configURL_ = std::move(url); }
    void setLarkPromoRelevance(int32_t relevance) { relevance_ = relevance; }
    ViewController* viewController() const { return viewController_; }
    void setViewController(ViewController* controller) { viewController_ = controller; }

    void setLarkPromoInterstitialPlacements(const std::vector<std::string>& locations);
    void includeInterstitialLocations(const std::string& location);
    void includeBannerLocation(const std::string& location);
    bool isMeetingLocation(const std::string& location) const;
    bool isMeetingBannerLocation(const std::string& location) const;

    std::vector<std::shared_ptr<Campaign>> validCampaignsToShow() const;
    std::vector<std::shared_ptr<Campaign>> cachedCampaignsToShow() const;
    bool hasValidCampaignToShowAtLocation(const std::string& location) const;
    bool hasCachedCampaignToShowAtLocation(const std::string& location) const;
    // The weighted choice among the cached candidates, drawn from the shared Random.
    std::shared_ptr<Campaign> campaignToShow() const;
    // The same for a given draw r in [0, total).
    static std::shared_ptr<Campaign> weightedChoice(const std::vector<std::shared_ptr<Campaign>>& candidates, int64_t r);
    // The range of the draw: the candidates' relevances summed, truncated (a negative one counts as 0).
    static int64_t totalRelevance(const std::vector<std::shared_ptr<Campaign>>& candidates);
    std::shared_ptr<Campaign> bannerCampaign() const;
    std::shared_ptr<Campaign> hasCampaignWithId(const std::string& campaignId) const;
    const std::vector<std::shared_ptr<Campaign>>& allCampaigns() const { return allCampaigns_; }

    bool showPromoViewAtLocationSuccessFailure(const std::string& location, SuccessHandler success,
                                               FailureHandler failure);

    void checkForNewCampaigns();
    // Merges the downloaded list (kept in the promo configuration) into the campaigns.
    void insertCampaignsFromRemoteConfig();
    void insertCampaigns(const Value& entries);
    void requestAllCampaignsImages();
    void requestCampaignImage(const std::shared_ptr<Campaign>& campaign);

    std::shared_ptr<LarkPromoBannerView> bannerViewWithSizeAndOriginLocation(Size size, Point origin,
                                                                             const std::string& location);
    void addBannerViewWithSizeAndOrigin(Size size, Point origin);
    void allImagesReceived();

    void load();
    // Queues the write of the whole list.
    void save();
    void reset();
    static std::filesystem::path filePath();
    static std::string filePathString() { return filePath().string(); }
    const std::shared_ptr<LarkPromoViewController>& promoView() const { return promoView_; }

    // Opens the promoted game's store page (the store's web page for the app id,
    // digits only) through the link allowlist; false when refused.
    static bool openStorePageForApp(const std::string& appId);
    static std::string storePageForApp(const std::string& appId);
    // The promotions' way to the store: from system 6 on, the store sheet for the app id
    // over the front-most screen, with `listener` told when it closes (the sheet is
    // returned); before, rateItLink through the URL opener (none returned).
    static std::shared_ptr<StoreProductViewController> openAppStoreOnApp(const std::string& appId,
                                                                       StoreProductViewControllerDelegate* listener);
    static bool usesStoreSheet();
    // The link to the app in the store: the store application's link from system 7 on,
    // the store's web page of the app's reviews before.
    static std::string rateItLink(const std::string& appId);
    // The key window's root screen, then the screens it presents in turn (the last of a
    // navigation stack's screens, for a navigation screen).
    static ViewController* frontMostScreen();
    // Closes a store sheet opened by openAppStoreOnApp.
    static void dismissStoreSheet(StoreProductViewController& sheet);

private:
    template <class, bool> friend class SharedInstance;
    LarkPromoController();
    void writeNow();

    std::vector<std::shared_ptr<Campaign>> allCampaigns_;
    std::string configURL_;
    std::optional<std::set<std::string>> allInterstitialLocations_;
    std::vector<std::string> allBannerLocations_;
    int32_t relevance_ = 100;
    std::shared_ptr<LarkPromoViewController> promoView_;
    ViewController* viewController_ = nullptr;
    std::mutex lock_;
    bool savePending_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
