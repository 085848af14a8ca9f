#include "game/screens/BonusRoundViewController.h"

#include "game/screens/OverlayStandIn.h"

namespace qm {
namespace {

std::shared_ptr<BonusRoundViewController>& instance() {
    static std::shared_ptr<BonusRoundViewController> shared;
    return shared;
}

}  // namespace

BonusRoundViewController& BonusRoundViewController::sharedBonusRoundViewController() {
    if (!instance()) instance() = std::make_shared<BonusRoundViewController>();
    return *instance();
}

void BonusRoundViewController::reset() { instance().reset(); }

void BonusRoundViewController::goBonusRoundViewAnimated(bool) {
    logOverlayStandIn("bonus-round wheel", "goBonusRoundViewAnimated");
}

void BonusRoundViewController::removeBonusRoundViewAnimated(bool) {
    logOverlayStandIn("bonus-round wheel", "removeBonusRoundViewAnimated");
}

}  // namespace qm
