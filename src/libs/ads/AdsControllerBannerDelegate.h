#pragma once

namespace qm {

// Hears what happens to banners; the banner slots call it.
class AdsControllerBannerDelegate {
public:
    virtual ~AdsControllerBannerDelegate() = default;
    virtual void bannerDidLoad() {}
    virtual void bannerDidFail() {}
    virtual void bannerClicked() {}
};

}  // namespace qm
