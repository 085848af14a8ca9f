#pragma once
#include <memory>

#include "libs/ads/HouseBannerView.h"

namespace qm {

class AdsControllerIAdsBannerDelegate;

// The platform's own banner view ("iads"). Here a house banner: it starts
// loading once it has a listener (not owned), answers whether it is loaded
// from the platform's banner, and asks the listener before a touch opens the
// advertised page.
class IAdBannerView : public HouseBannerView {
public:
    explicit IAdBannerView(const Rect& frame) : HouseBannerView("iads", frame) {}
    const char* className() const override { return "IAdBannerView"; }

    std::shared_ptr<AdsControllerIAdsBannerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AdsControllerIAdsBannerDelegate>& delegate);
    bool isBannerLoaded() const override;
    void touched() override;

protected:
    void networkLoaded() override;
    void networkFailed(const std::string& reason) override;

private:
    std::weak_ptr<AdsControllerIAdsBannerDelegate> delegate_;
    bool requested_ = false;
};

}  // namespace qm
