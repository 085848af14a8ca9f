#pragma once
#include <memory>

#include "game/screens/common/OverlayScreen.h"
#include "game/screens/shop/PrizeWheel.h"
#include "game/shop/ShopEventListener.h"

namespace qm {

// The free bonus wheel the title screen and the map open once the session's
// countdown has run out: one free round per showing, then the screen closes
// and the countdown starts again. The wheel, prizes and offer are the daily
// bonus's; the choice and steering follow the showings of the app session.
class BonusSessionViewController : public SharedOverlay<BonusSessionViewController, OverlayLife::Persistent, true>,
                                   public PrizeWheel,
                                   public ShopEventListener {
public:
    static constexpr double kCountdownSeconds = 120;

    explicit BonusSessionViewController(ViewController* parent = nullptr);
    ~BonusSessionViewController() override;
    static std::shared_ptr<BonusSessionViewController> sharedBonusSessionViewController() { return sharedOverlay(); }
    static void removeBonusSessionViewController() { removeSharedOverlay(); }  // kept for the whole run
    static void resetShared() { resetSharedOverlay(); }                        // tests

    // The title's and the map's bonus-session button: the wheel over parent once
    // the countdown is over, else an alert that says to wait.
    static void openFromButton(ViewController* parent);
    // Seconds left of the countdown (0 when over).
    static double countdownRemaining();

    const LayoutBindings& layoutBindings() const override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool pressBack() override { return true; }  // no way out but the round

    void goBonusSessionViewAnimated(bool animated);
    void removeBonusSessionViewAnimated(bool animated);
    // Restarts the countdown and closes.
    void finishBonusSession();

    void clickedSpin(View* sender = nullptr);
    void handleOnShopTransactionCompleted(const std::string& productId) override;
    void handleOnShopTransactionFailed(const std::string& productId) override;

protected:
    wheel_rules::Steering steeringAtStop() const override;
    std::array<int, 3> preferredSlots(bool randomBit) const override;
    void storeResult(int result) override;
    std::string lostText() const override { return "New rewards will be available in 2 min"; }
    void roundOver() override { finishBonusSession(); }
    void offerLeft() override { finishBonusSession(); }
    std::weak_ptr<ShopEventListener> purchaseListener() override;
};

}  // namespace qm
