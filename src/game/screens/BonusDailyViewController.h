#pragma once
#include <memory>

#include "core/RunLoop.h"
#include "game/screens/OverlayScreen.h"
#include "libs/ads/AdsControllerRewardedVideoDelegate.h"

namespace qm {

class Button;
class Label;
class View;

// The daily bonus over the world map: the player's spin balance ("coins"),
// the spins pop-up whose video offer pays 1 spin for a rewarded video watched
// to its end, and the way back. One instance for the whole run, a listener of
// the rewarded videos while it lives. The prize wheel itself is not built yet:
// its button only opens the pop-up when the balance is short.
class BonusDailyViewController : public SharedOverlay<BonusDailyViewController, OverlayLife::Persistent, true>,
                                 public AdsControllerRewardedVideoDelegate {
public:
    static constexpr int kSpinsPerRound = 3;
    static constexpr int kSpinsPerVideo = 1;

    explicit BonusDailyViewController(ViewController* parent = nullptr);
    ~BonusDailyViewController() override;
    static std::shared_ptr<BonusDailyViewController> sharedBonusDailyViewController() { return sharedOverlay(); }
    static void removeBonusDailyViewController() { removeSharedOverlay(); }  // kept for the whole run
    static void resetShared() { resetSharedOverlay(); }  // tests

    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool pressBack() override;

    // Full screen over the parent, in front; the map passes NO.
    void goBonusDailyViewAnimated(bool animated);
    void removeBonusDailyViewAnimated(bool animated);
    void finishBonusDaily() { removeBonusDailyViewAnimated(false); }

    // Buttons.
    void clickedExit(View* sender = nullptr);
    void clickedSpin(View* sender = nullptr);
    void showPopup();
    void clickedClosePopup(View* sender = nullptr);
    void clickedPopupVideo(View* sender = nullptr);
    void clickedPopupWait(View* sender = nullptr);

    void watchedFullVideo() override;
    void updateSpins();

    std::shared_ptr<Label> lb_spinsRemaining, lb_spinsPerRound, lb_video, lb_wait;
    std::shared_ptr<View> vi_popup;
    std::shared_ptr<Button> bt_spin, bt_exit, bt_popupVideo, bt_closePopup;

private:
    bool listening_ = false;
};

}  // namespace qm
