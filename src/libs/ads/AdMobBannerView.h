#pragma once
#include <memory>
#include <string>
#include <vector>

#include "libs/ads/HouseBannerView.h"

namespace qm {

class AdsControllerGADBannerDelegate;
class ViewController;

// The banner ad view of the "admob" network's client. Here it is a house
// banner: it keeps the unit id, the root controller and the requests it was
// asked to load, shows the game's own advertisement and tells its listener
// (not owned) what the platform's banner reports.
class AdMobBannerView : public HouseBannerView {
public:
    // The service's standard sizes in points: the phone banner and the tablet leaderboard.
    static constexpr Size kAdSizeBanner{320, 50};
    static constexpr Size kAdSizeLeaderboard{728, 90};

    // An ad request: the devices that get test ads.
    struct Request {
        std::vector<std::string> testDevices;
    };

    AdMobBannerView();
    explicit AdMobBannerView(const Rect& frame);
    AdMobBannerView(Size adSize, Point origin) : AdMobBannerView(Rect{origin, adSize}) {}
    const char* className() const override { return "AdMobBannerView"; }

    const std::string& adUnitID() const { return adUnitID_; }
    void setAdUnitID(std::string unitId) { adUnitID_ = std::move(unitId); }
    // The controller that presents the ad's full-screen content (not owned).
    ViewController* rootViewController() const { return rootViewController_; }
    void setRootViewController(ViewController* controller) { rootViewController_ = controller; }
    std::shared_ptr<AdsControllerGADBannerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AdsControllerGADBannerDelegate>& delegate) { delegate_ = delegate; }

    void loadRequest(const Request& request);
    const std::vector<Request>& loadedRequests() const { return requests_; }

protected:
    void networkLoaded() override;
    void networkFailed(const std::string& reason) override;
    void networkClicked() override;

private:
    std::string adUnitID_;
    ViewController* rootViewController_ = nullptr;
    std::weak_ptr<AdsControllerGADBannerDelegate> delegate_;
    std::vector<Request> requests_;
};

}  // namespace qm
