#include "game/screens/BonusRoundShopViewController.h"

#include "game/screens/OverlayStandIn.h"

namespace qm {
namespace {

std::shared_ptr<BonusRoundShopViewController>& instance() {
    static std::shared_ptr<BonusRoundShopViewController> shared;
    return shared;
}

}  // namespace

BonusRoundShopViewController& BonusRoundShopViewController::sharedBonusRoundShopViewController() {
    if (!instance()) instance() = std::make_shared<BonusRoundShopViewController>();
    return *instance();
}

void BonusRoundShopViewController::reset() { instance().reset(); }

void BonusRoundShopViewController::goBonusRoundShopViewAnimated(bool) {
    logOverlayStandIn("bonus-round shop", "goBonusRoundShopViewAnimated");
}

}  // namespace qm
