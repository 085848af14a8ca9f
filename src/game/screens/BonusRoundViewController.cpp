/*
 * Logs requests to show and to remove the wheel; neither method uses its animated flag or the
 * stored parent.
 */
#include "game/screens/BonusRoundViewController.h"

#include "game/screens/OverlayStandIn.h"

namespace qm {

void BonusRoundViewController::goBonusRoundViewAnimated(bool) {
    logOverlayStandIn("bonus-round wheel", "goBonusRoundViewAnimated");
}

void BonusRoundViewController::removeBonusRoundViewAnimated(bool) {
    logOverlayStandIn("bonus-round wheel", "removeBonusRoundViewAnimated");
}

}  // namespace qm
