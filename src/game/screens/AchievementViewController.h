#pragma once
#include <memory>

#include "ui/ViewController.h"

namespace qm {

// The achievement-unlocked banner over the game screen. A stand-in until the
// banner is built: it keeps its parent and logs.
class AchievementViewController : public ViewController {
public:
    static AchievementViewController& sharedAchievementViewController();
    static void reset();  // tests

    // The screen whose view hosts this one (not owned).
    void setParent(ViewController* parent) { parent_ = parent; }
    ViewController* parent() const { return parent_; }

    void removeAchievementViewAnimated(bool animated);
    // Sets the parent and shows the banner.
    void goAchievementViewAnimatedWithParent(bool animated, ViewController* parent);

private:
    ViewController* parent_ = nullptr;
};

}  // namespace qm
