#pragma once
#include <memory>
#include <string>

#include "libs/ads/HouseBannerView.h"

namespace qm {

class AdsControllerMPBannerDelegate;

// The banner view of the "mopub" network's client. Here a house banner: it
// loads its ad unit when asked and tells its listener (not owned) what the
// platform's banner reports; a click opens the advertised page as the
// network's modal page.
class MoPubBannerView : public HouseBannerView {
public:
    MoPubBannerView(std::string adUnitId, Size size) : HouseBannerView("mopub", Rect{{0, 0}, size}), adUnitId_(std::move(adUnitId)) {}
    const char* className() const override { return "MoPubBannerView"; }

    const std::string& adUnitId() const { return adUnitId_; }
    void setAdUnitId(std::string unitId) { adUnitId_ = std::move(unitId); }
    std::shared_ptr<AdsControllerMPBannerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AdsControllerMPBannerDelegate>& delegate) { delegate_ = delegate; }
    void loadAd() { requestAd(adUnitId_); }

protected:
    void networkLoaded() override;
    void networkFailed(const std::string& reason) override;
    void networkClicked() override;

private:
    std::string adUnitId_;
    std::weak_ptr<AdsControllerMPBannerDelegate> delegate_;
};

}  // namespace qm
