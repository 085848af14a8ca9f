#pragma once
#include <memory>

#include "game/screens/common/OverlayScreen.h"

namespace qm {

class ImageView;
class Label;

// The banner that drops in over the game screen when the player meets the
// mission's achievement: its text in upper case and its reward, or "CHECK!"
// where coins are not shown. One instance for the whole run; removing it only
// takes its view off the game screen.
class AchievementViewController : public SharedOverlay<AchievementViewController, OverlayLife::Persistent, false> {
public:
    AchievementViewController() : SharedOverlay("AchievementViewController") {}
    static AchievementViewController& sharedAchievementViewController() { return *sharedOverlay(); }
    static void removeAchievementViewController() { removeSharedOverlay(); }
    static void reset() { resetSharedOverlay(); }  // tests

    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;

    // Sets the parent and shows the banner.
    void goAchievementViewAnimatedWithParent(bool animated, ViewController* parent);
    // Over the parent and in front, with the current mission's texts; animated,
    // it slides down from above the upper edge in 0.2 s and then chimes.
    void goAchievementViewAnimated(bool animated);
    // Off the parent at once (every caller asks without animation).
    void removeAchievementViewAnimated(bool animated);

    std::shared_ptr<Label> lb_comment, lb_reward;
    std::shared_ptr<ImageView> im_money;
};

}  // namespace qm
