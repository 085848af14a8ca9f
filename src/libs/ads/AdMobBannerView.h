#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace qm {

class Label;
class ViewController;

// The banner ad view of the ad service's client. Here it is a house banner: it
// keeps the unit id, the root controller and the requests it was asked to load,
// and shows the game's own advertisement instead of a network's.
class AdMobBannerView : public View {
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
    const char* className() const override { return "AdMobBannerView"; }

    const std::string& adUnitID() const { return adUnitID_; }
    void setAdUnitID(std::string unitId) { adUnitID_ = std::move(unitId); }
    // The controller that presents the ad's full-screen content (not owned).
    ViewController* rootViewController() const { return rootViewController_; }
    void setRootViewController(ViewController* controller) { rootViewController_ = controller; }

    void loadRequest(const Request& request);
    const std::vector<Request>& loadedRequests() const { return requests_; }

    void layoutSubviews() override;

private:
    std::string adUnitID_;
    ViewController* rootViewController_ = nullptr;
    std::vector<Request> requests_;
    std::shared_ptr<Label> text_;
};

}  // namespace qm
