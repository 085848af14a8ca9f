#pragma once
#include <memory>

#include "game/screens/OverlayScreen.h"

namespace qm {

// The achievement-unlocked banner over the game screen. A stand-in until the
// banner is built: it keeps its parent and logs.
class AchievementViewController : public SharedOverlay<AchievementViewController, OverlayLife::Persistent, false> {
public:
    AchievementViewController() : SharedOverlay("") {}  // its layout comes with the screen
    static AchievementViewController& sharedAchievementViewController() { return *sharedOverlay(); }
    static void removeAchievementViewController() { removeSharedOverlay(); }
    static void reset() { resetSharedOverlay(); }  // tests

    void removeAchievementViewAnimated(bool animated);
    // Sets the parent and shows the banner.
    void goAchievementViewAnimatedWithParent(bool animated, ViewController* parent);
};

}  // namespace qm
