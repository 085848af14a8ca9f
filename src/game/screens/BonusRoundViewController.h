#pragma once
#include <memory>

#include "game/screens/OverlayScreen.h"

namespace qm {

// The bonus-round discount wheel shown full screen over the game screen. A
// stand-in until the wheel is built: it keeps its parent and logs.
class BonusRoundViewController : public SharedOverlay<BonusRoundViewController, OverlayLife::Persistent, true> {
public:
    BonusRoundViewController() : SharedOverlay("") {}  // its layout comes with the screen
    static BonusRoundViewController& sharedBonusRoundViewController() { return *sharedOverlay(); }
    static void removeBonusRoundViewController() { removeSharedOverlay(); }
    static void reset() { resetSharedOverlay(); }  // tests

    void goBonusRoundViewAnimated(bool animated);
    void removeBonusRoundViewAnimated(bool animated);
};

}  // namespace qm
