/*
 * Records the parent the banner is asked to appear over and logs each show or removal call;
 * neither method draws anything yet.
 */
#include "game/screens/AchievementViewController.h"

#include "game/screens/OverlayStandIn.h"

namespace qm {

void AchievementViewController::removeAchievementViewAnimated(bool) {
    logOverlayStandIn("achievement banner", "removeAchievementViewAnimated");
}

void AchievementViewController::goAchievementViewAnimatedWithParent(bool, ViewController* parent) {
    setParent(parent);
    logOverlayStandIn("achievement banner", "goAchievementViewAnimatedWithParent");
}

}  // namespace qm
