#include "game/screens/AchievementViewController.h"

#include "game/screens/OverlayStandIn.h"

namespace qm {
namespace {

std::shared_ptr<AchievementViewController>& instance() {
    static std::shared_ptr<AchievementViewController> shared;
    return shared;
}

}  // namespace

AchievementViewController& AchievementViewController::sharedAchievementViewController() {
    if (!instance()) instance() = std::make_shared<AchievementViewController>();
    return *instance();
}

void AchievementViewController::reset() { instance().reset(); }

void AchievementViewController::removeAchievementViewAnimated(bool) {
    logOverlayStandIn("achievement banner", "removeAchievementViewAnimated");
}

void AchievementViewController::goAchievementViewAnimatedWithParent(bool, ViewController* parent) {
    setParent(parent);
    logOverlayStandIn("achievement banner", "goAchievementViewAnimatedWithParent");
}

}  // namespace qm
