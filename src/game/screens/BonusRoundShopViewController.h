#pragma once
#include <memory>

#include "game/screens/OverlayScreen.h"

namespace qm {

// The discounted weapon shop after the bonus-round wheel. A stand-in until the
// shop is built: it keeps its parent and discount and logs.
class BonusRoundShopViewController : public SharedOverlay<BonusRoundShopViewController, OverlayLife::Disposable, true> {
public:
    BonusRoundShopViewController() : SharedOverlay("") {}  // its layout comes with the screen
    static BonusRoundShopViewController& sharedBonusRoundShopViewController() { return *sharedOverlay(); }
    static void removeBonusRoundShopViewController() { removeSharedOverlay(); }
    static void reset() { resetSharedOverlay(); }  // tests

    void goBonusRoundShopViewAnimated(bool animated);
    // The discount won on the wheel, in percent (40 or 50).
    void setDiscount(int discount) { discount_ = discount; }
    int discount() const { return discount_; }

private:
    int discount_ = 0;
};

}  // namespace qm
