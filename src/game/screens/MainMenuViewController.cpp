#include "game/screens/MainMenuViewController.h"

#include "game/shell/ABTestManagerSniper.h"
#include "game/shell/LocalNotification.h"

namespace qm {

void MainMenuViewController::updateMultiplayerDisplay() {
    ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_sniperMultiplayer);
    ++multiplayerDisplayUpdates_;
}

void MainMenuViewController::cameBackToApp() { LocalNotification::clearAllNotifications(); }

}  // namespace qm
