#include "game/screens/MainMenuViewController.h"

#include "game/shell/ABTestManagerSniper.h"
#include "libs/localpush/BRMLocalNotification.h"

namespace qm {

void MainMenuViewController::updateMultiplayerDisplay() {
    ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_sniperMultiplayer);
    ++multiplayerDisplayUpdates_;
}

void MainMenuViewController::cameBackToApp() { BRMLocalNotification::clearAllNotifications(); }

}  // namespace qm
