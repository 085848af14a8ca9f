#pragma once
#include <memory>

#include "game/screens/OverlayScreen.h"
#include "game/screens/WeaponScreenFamily.h"

namespace qm {

class Chapter;
class ViewController;

// The weapon choice before a chapter in the no-soft-currency groups: every
// coin-priced weapon plays without being bought, the store guns are bought
// first; the weapon tapped is equipped and the chapter starts through the
// loading cover. A fresh instance (layout included) at every opening. The
// rocket, gift-card and pack panels and the compact list come with the offers.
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
    bool pressBack() override;

    const std::shared_ptr<Chapter>& chapter() const { return chapter_; }
    void setChapter(std::shared_ptr<Chapter> chapter) { chapter_ = std::move(chapter); }
    // The chapter's own coin-priced weapon: 0 when it takes the starting rifle.
    int32_t aimForChapter() const;

    void goWeaponsViewAnimatedWithParent(bool animated, ViewController* parent);
    void goWeaponsViewAnimated(bool animated);
    void removeWeaponsViewAnimated(bool animated) override;
    void updateView() override;
    void updateScrollersSizes();

protected:
    ViewController& weaponScreen() override { return *this; }

private:
    std::shared_ptr<Chapter> chapter_;
};

}  // namespace qm
