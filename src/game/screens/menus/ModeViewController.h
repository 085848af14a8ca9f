#pragma once
#include <memory>

#include "game/screens/common/OverlayScreen.h"
#include "game/screens/shop/WeaponScreenFamily.h"

namespace qm {

class Chapter;
class ViewController;

// The weapon choice before a chapter in the no-soft-currency groups: every
// coin-priced weapon plays without being bought, the store guns are bought
// first; the weapon tapped is equipped and the chapter starts through the
// loading cover. A fresh instance (layout included) at every opening. Around
// the list the family's offer panels; in the return-rate groups 8 and 9 the
// owned coin-priced guns (but the chapter's own) gather in a compact column
// below the gauss panel.
class ModeViewController : public SharedOverlay<ModeViewController, OverlayLife::Disposable, true>,
                           public WeaponScreenFamily {
public:
    ModeViewController();
    static std::shared_ptr<ModeViewController> sharedModeViewController() { return sharedOverlay(); }
    static void removeModeViewController() { removeSharedOverlay(); }
    static void resetShared() { resetSharedOverlay(); }  // tests

    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool pressBack() override;

    const std::shared_ptr<Chapter>& chapter() const { return chapter_; }
    void setChapter(std::shared_ptr<Chapter> chapter) { chapter_ = std::move(chapter); }
    // The chapter's own coin-priced weapon: 0 when it takes the starting rifle.
    int32_t aimForChapter() const;

    void goWeaponsViewAnimatedWithParent(bool animated, ViewController* parent);
    void goWeaponsViewAnimated(bool animated);
    void removeWeaponsViewAnimated(bool animated) override;
    void updateView() override;
    void updateScrollersSizes() override;

protected:
    ViewController& weaponScreen() override { return *this; }

private:
    // The compact list: its panels moved below the gauss panel; answers the height it adds.
    float placeCompactList();
    std::shared_ptr<Chapter> chapter_;
    // The weapon container's height in the screen layout.
    float containerHeightInLayout_ = 0;
};

}  // namespace qm
