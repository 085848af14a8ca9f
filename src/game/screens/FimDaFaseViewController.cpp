#include "game/screens/FimDaFaseViewController.h"

#include "game/screens/OverlayStandIn.h"
#include "ui/View.h"

namespace qm {
namespace {

std::shared_ptr<FimDaFaseViewController>& instance() {
    static std::shared_ptr<FimDaFaseViewController> shared;
    return shared;
}

}  // namespace

FimDaFaseViewController& FimDaFaseViewController::sharedFimDaFaseViewController() {
    if (!instance()) instance() = std::make_shared<FimDaFaseViewController>();
    return *instance();
}

void FimDaFaseViewController::reset() { instance().reset(); }

void FimDaFaseViewController::goFimDaFaseViewAnimatedGameResult(bool, int) {
    logOverlayStandIn("result screen", "goFimDaFaseViewAnimatedGameResult");
}

void FimDaFaseViewController::showSpecialRatingPopup() { logOverlayStandIn("result screen", "showSpecialRatingPopup"); }

void FimDaFaseViewController::closeSpecialRatingPopup() {
    logOverlayStandIn("result screen", "closeSpecialRatingPopup");
}

bool FimDaFaseViewController::isOnTopOfParent() {
    return parent_ && isViewLoaded() && parent_->isViewLoaded() && parent_->view()->containsSubview(view().get());
}

}  // namespace qm
