#pragma once
#include <array>
#include <memory>

#include "core/RunLoop.h"
#include "game/screens/common/OverlayScreen.h"

namespace qm {

class Button;
class ImageView;
class Label;
class View;

// The bonus-round discount wheel over the game screen: the first tap starts it
// (a turn a second), the second sets where it stops; it always stops on a 40 %
// or a 50 % sector, blinks, and 3.6 s later hands over to the discounted shop.
class BonusRoundViewController : public SharedOverlay<BonusRoundViewController, OverlayLife::Persistent, true> {
public:
    BonusRoundViewController() : SharedOverlay("BonusRoundViewController") {}
    ~BonusRoundViewController() override;
    static BonusRoundViewController& sharedBonusRoundViewController() { return *sharedOverlay(); }
    static void removeBonusRoundViewController() { removeSharedOverlay(); }
    static void reset() { resetSharedOverlay(); }  // tests

    const LayoutBindings& layoutBindings() const override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool pressBack() override { return true; }  // the round leads to the shop, which is left from there

    void goBonusRoundViewAnimated(bool animated);
    void removeBonusRoundViewAnimated(bool animated);

    void clickedSpin(View* sender = nullptr);
    void setTimer();
    void checkWheel();
    void toggleWheel();
    void goToShop();

    double spinStarted = -1, spinStopped = -1, porcentagemExibida = -1;
    bool wheelON = false;
    double angle = 0;

    std::shared_ptr<Label> lb_spinToWin;
    std::shared_ptr<ImageView> wheel;
    std::shared_ptr<Button> bt_spin;

private:
    void stopTimers();
    TimerId timer_ = 0, shopTimer_ = 0;
    std::array<TimerId, 4> blinkTimers_{};
};

}  // namespace qm
