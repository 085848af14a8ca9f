/*
 * Logs each request to show the shop; parent and discount stay as set.
 */
#include "game/screens/BonusRoundShopViewController.h"

#include "game/screens/OverlayStandIn.h"

namespace qm {

void BonusRoundShopViewController::goBonusRoundShopViewAnimated(bool) {
    logOverlayStandIn("bonus-round shop", "goBonusRoundShopViewAnimated");
}

}  // namespace qm
