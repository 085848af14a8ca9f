#pragma once
#include <memory>
#include <string>

#include "core/Value.h"
#include "ui/View.h"

namespace qm {

class AdMobBannerView;
class IAdBannerView;
class LarkPromoBannerView;
class MoPubBannerView;
class ViewController;

// A screen's banner place, laid out by its layout at a named location: it
// makes one banner view of each kind it lacks (the cross-promotion's, then
// "admob", "iads" and "mopub") and hands each to the screen's slot for the
// location, which shows at most one of them. Without a screen or a location
// its banners go to no slot.
class BannerContainerView : public View {
public:
    BannerContainerView() = default;
    explicit BannerContainerView(const Rect& frame) : View(frame) {}
    // Stores the screen and the location, then sets up all banners.
    static std::shared_ptr<BannerContainerView> initWithFrameAndViewControllerOnLocation(const Rect& frame,
                                                                                        ViewController* viewController,
                                                                                        const std::string& location);
    const char* className() const override { return "BannerContainerView"; }
    // Layouts may name the class (idempotent); they may give its "location".
    static void registerLayoutClass();
    bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error) override;

    const std::string& location() const { return location_; }
    void setLocation(std::string location) { location_ = std::move(location); }
    ViewController* viewController() const { return viewController_; }
    void setViewController(ViewController* viewController) { viewController_ = viewController; }

    // Creates each missing banner view and hands it to the slot; nothing new
    // when called again.
    void setupAllBanners();

    const std::shared_ptr<AdMobBannerView>& banner() const { return gBannerView1_; }
    const std::shared_ptr<LarkPromoBannerView>& larkPromoBanner() const { return larkPromoBanner_; }
    const std::shared_ptr<IAdBannerView>& iAdBannerView() const { return iAdBannerView_; }
    const std::shared_ptr<MoPubBannerView>& mpBannerView() const { return mpBannerView_; }

private:
    void handToSlot(const std::shared_ptr<View>& banner);

    std::shared_ptr<AdMobBannerView> gBannerView1_;
    std::shared_ptr<LarkPromoBannerView> larkPromoBanner_;
    std::shared_ptr<IAdBannerView> iAdBannerView_;
    std::shared_ptr<MoPubBannerView> mpBannerView_;
    ViewController* viewController_ = nullptr;  // not owned
    std::string location_;
};

}  // namespace qm
