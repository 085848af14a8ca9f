#pragma once
#include <memory>

namespace qm {

class BannerController;

// What the banner slots keep on each network's banner view: the slot that uses
// it (not owned: it reads as none once that slot is gone) and whether the view
// holds a loaded ad.
class AdsControllerExtensions {
public:
    virtual ~AdsControllerExtensions() = default;

    std::shared_ptr<BannerController> activeBannerController() const { return activeBannerController_.lock(); }
    void setActiveBannerController(const std::shared_ptr<BannerController>& slot) { activeBannerController_ = slot; }
    virtual bool isBannerLoaded() const { return isBannerLoaded_; }
    void setIsBannerLoaded(bool loaded) { isBannerLoaded_ = loaded; }

private:
    std::weak_ptr<BannerController> activeBannerController_;
    bool isBannerLoaded_ = false;
};

}  // namespace qm
