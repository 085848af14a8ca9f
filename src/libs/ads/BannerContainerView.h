#pragma once
#include <memory>
#include <string>

#include "ui/View.h"

namespace qm {

class AdMobBannerView;

// A screen's banner slot, placed by its layout: it makes the banner views it
// lacks when asked and keeps them filling the slot.
class BannerContainerView : public View {
public:
    const char* className() const override { return "BannerContainerView"; }
    // Layouts may name the class (idempotent).
    static void registerLayoutClass();

    const std::string& adUnitID() const { return adUnitID_; }
    void setAdUnitID(std::string unitId) { adUnitID_ = std::move(unitId); }
    // Creates each missing banner view of the slot and loads it.
    void setupAllBanners();
    const std::shared_ptr<AdMobBannerView>& banner() const { return banner_; }

private:
    std::string adUnitID_;
    std::shared_ptr<AdMobBannerView> banner_;
};

}  // namespace qm
