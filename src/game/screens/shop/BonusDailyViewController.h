#pragma once
#include <memory>

#include "core/RunLoop.h"
#include "game/screens/common/OverlayScreen.h"
#include "game/screens/shop/PrizeWheel.h"
#include "game/shop/ShopEventListener.h"
#include "libs/ads/AdsControllerRewardedVideoDelegate.h"

namespace qm {

class Button;
class Label;
class View;

// The daily bonus over the world map: a prize wheel whose round costs 3 of the
// player's spins ("coins"), 3 spins granted every 24 hours while the screen is
// up (with the countdown to the next grant), and the spins pop-up: 1 spin for a
// rewarded video asked for here and watched to its end, 15 for the pack. After
// each round the wheel re-arms with fresh prizes, or, when it has fewer than 3
// prizes left to offer, the screen closes and tells the map. One instance for
// the whole run.
class BonusDailyViewController : public SharedOverlay<BonusDailyViewController, OverlayLife::Persistent, true>,
                                 public PrizeWheel,
                                 public ShopEventListener,
                                 public AdsControllerRewardedVideoDelegate {
public:
    static constexpr int kSpinsPerRound = 3;
    static constexpr int kSpinsPerVideo = 1;
    static constexpr int kSpinsPerPack = 15;
    static constexpr int kSpinsPerDay = 3;
    static constexpr double kSecondsBetweenGrants = 86400;

    explicit BonusDailyViewController(ViewController* parent = nullptr);
    ~BonusDailyViewController() override;
    static std::shared_ptr<BonusDailyViewController> sharedBonusDailyViewController() { return sharedOverlay(); }
    static void removeBonusDailyViewController() { removeSharedOverlay(); }  // kept for the whole run
    static void resetShared() { resetSharedOverlay(); }  // tests

    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool pressBack() override;

    // Full screen over the parent, in front; the map passes NO.
    void goBonusDailyViewAnimated(bool animated);
    void removeBonusDailyViewAnimated(bool animated);
    void finishBonusDaily() { removeBonusDailyViewAnimated(false); }

    // Whether the wheel has a round to offer now (groups, Kaldo played, 3 prizes possible).
    static bool isWheelOffered();
    // Re-arms the wheel, or tells the map and closes when it is no longer offered.
    void resetWheel();

    // Buttons. Leaving is refused from the start press until the result shows.
    void clickedExit(View* sender = nullptr);
    void clickedSpin(View* sender = nullptr);
    void showPopup();
    void clickedClosePopup(View* sender = nullptr);
    void clickedPopupVideo(View* sender = nullptr);
    void clickedPopupPack(View* sender = nullptr);
    void clickedPopupWait(View* sender = nullptr);

    void watchedFullVideo() override;
    void handleOnShopTransactionCompleted(const std::string& productId) override;
    void handleOnShopTransactionFailed(const std::string& productId) override;

    void updateSpins();
    void setTimerToGiveDailyBonus();
    void checkGiveDailyBonus();
    double timeRemainingToGiveDailyBonus() const;
    void giveBonusDaily();

    std::shared_ptr<Label> lb_spinsRemaining, lb_spinsPerRound, lb_video, lb_pack, lb_wait;
    std::shared_ptr<View> vi_popup, img_spinsPerRound;
    std::shared_ptr<Button> bt_exit, bt_popupVideo, bt_popupPack, bt_popupWait, bt_closePopup;

protected:
    wheel_rules::Steering steeringAtStop() const override;
    std::array<int, 3> preferredSlots(bool randomBit) const override;
    void storeResult(int result) override;
    std::string lostText() const override { return "Spin the wheel with new rewards"; }
    void roundOver() override { resetWheel(); }
    void offerLeft() override { resetWheel(); }
    std::weak_ptr<ShopEventListener> purchaseListener() override;

private:
    bool listening_ = false;
    bool videoAsked_ = false;  // a video started from the pop-up, not yet paid
    TimerId timerToGiveDailyBonus_ = 0;
};

}  // namespace qm
