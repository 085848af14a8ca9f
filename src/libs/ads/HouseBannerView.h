#pragma once
#include <memory>
#include <string>

#include "libs/ads/AdsControllerExtensions.h"
#include "ui/View.h"

namespace qm {

class BannerAdNetwork;
class Button;
class Label;

// What the banner views of the networks share here: each shows the game's own
// advertisement, loads through the platform's banner of its provider and hands
// a touch to it (which opens the advertised page). Subclasses turn the
// banner's callbacks into their network's listener calls.
class HouseBannerView : public View, public AdsControllerExtensions {
public:
    const std::string& provider() const { return provider_; }
    // The platform's banner; null without one (nothing ever loads).
    const std::shared_ptr<BannerAdNetwork>& network() const { return network_; }

    void layoutSubviews() override;
    // The player touched the banner.
    virtual void touched();

protected:
    HouseBannerView(std::string provider, const Rect& frame);

    // A fresh request to the platform's banner.
    void requestAd(const std::string& unitId);
    virtual void networkLoaded() {}
    virtual void networkFailed(const std::string&) {}
    virtual void networkClicked() {}

private:
    std::string provider_;
    std::shared_ptr<BannerAdNetwork> network_;
    std::shared_ptr<Label> text_;
    std::shared_ptr<Button> touchArea_;
    bool listening_ = false;
};

}  // namespace qm
