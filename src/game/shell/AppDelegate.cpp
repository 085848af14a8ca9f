#include "game/shell/AppDelegate.h"

#include "game/screens/MainMenuViewController.h"
#include "game/shell/ABTestManagerSniper.h"
#include "game/shell/ConfigController.h"
#include "game/shell/UserRetentionManager.h"
#include "libs/ads/AdsController.h"

namespace qm {

AppDelegate& AppDelegate::sharedAppDelegate() {
    static AppDelegate delegate;
    return delegate;
}

void AppDelegate::reset() {
    AppDelegate& delegate = sharedAppDelegate();
    delegate.userRetention_.reset();
    delegate.configController_.reset();
    delegate.controladorMainMenu_.reset();
}

void AppDelegate::abTestUpdate() {
    const int group = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTEST_interstitials);
    if (group == 2 || group == 4) AdsController::instance().setMinInterstitialIntervalInSec(60.0);
}

}  // namespace qm
