#include "game/shell/AppDelegate.h"

#include "game/shell/UserRetentionManager.h"

namespace qm {

AppDelegate& AppDelegate::sharedAppDelegate() {
    static AppDelegate delegate;
    return delegate;
}

void AppDelegate::reset() { sharedAppDelegate().userRetention_.reset(); }

}  // namespace qm
