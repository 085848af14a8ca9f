#pragma once
#include <memory>
#include <string>

namespace qm {

class AdMobBannerView;
class View;
class ViewController;

// One banner of the ad service along the bottom edge of a screen, centred or
// at the left: the phone banner on a phone, the leaderboard on a tablet. It can
// be shown, made transparent (still in place) or hidden for good.
class BannersManager {
public:
    BannersManager() = default;
    ~BannersManager();
    BannersManager(const BannersManager&) = delete;
    BannersManager& operator=(const BannersManager&) = delete;

    // Creates the banner at the bottom of the view, gives it the root controller
    // and the unit id, loads a plain request, adds it to the view and shows it.
    void initWithAdMobBannerOnViewRootControllerIsOnCentralizedBottomBannerUnitId(std::shared_ptr<View> view,
                                                                                  ViewController* rootController,
                                                                                  bool centred,
                                                                                  const std::string& unitId);
    // The banner moves to another view, and shows.
    void addBannersToView(std::shared_ptr<View> view);
    void addBannersToViewInternal(View& view);
    void showGADBanners();
    void stopShowingBanners();
    void resumeShowingBanners() { showGADBanners(); }
    // 1 shows the banner, anything else makes it transparent.
    void shouldShowBanners(int flag);
    // Hides the banner view; nothing shows it again.
    void hideAllBanners();
    // An ad request naming the test device of the settings ("ads.testDeviceId"); not sent.
    void setUpTestDevices();

    const std::shared_ptr<AdMobBannerView>& adMobBanner() const { return adMobBanner_; }
    const std::shared_ptr<View>& bannersParentView() const { return bannersParentView_; }
    bool isShowingIAD() const { return isShowingIAD_; }
    bool mustHideBanners() const { return mustHideBanners_; }

private:
    std::shared_ptr<AdMobBannerView> adMobBanner_;
    std::shared_ptr<View> bannersParentView_;
    bool isShowingIAD_ = false;
    bool mustHideBanners_ = false;
};

}  // namespace qm
