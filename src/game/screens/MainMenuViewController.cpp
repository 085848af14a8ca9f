/*
 * Counts each multiplayer refresh, whatever group the A/B test returns, and hands the clearing of
 * reminders to LocalNotification.
 */
#include "game/screens/MainMenuViewController.h"

#include "game/config/ABTestManagerSniper.h"
#include "game/support/LocalNotification.h"

namespace qm {

void MainMenuViewController::updateMultiplayerDisplay() {
    ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_sniperMultiplayer);
    ++multiplayerDisplayUpdates_;
}

void MainMenuViewController::cameBackToApp() { LocalNotification::clearAllNotifications(); }

}  // namespace qm
