#pragma once
#include <memory>

#include "game/screens/common/OverlayScreen.h"
#include "game/screens/shop/WeaponScreenFamily.h"

namespace qm {

class Button;
class ViewController;

// The weapon screen the map opens: the thirteen weapons other than the rocket
// in one long list, the coin-priced ones sold for coins, psycho, magic and
// gauss through the store, and the removal of ads. Opened to enter a chapter
// or replay a mission, it marks the weapons that fit and goes on after the
// first equip. A fresh instance (layout included) at every opening.
class WeaponsViewController : public SharedOverlay<WeaponsViewController, OverlayLife::Disposable, true>,
                              public WeaponScreenFamily {
public:
    WeaponsViewController();
    static std::shared_ptr<WeaponsViewController> sharedWeaponsViewController() { return sharedOverlay(); }
    static void removeWeaponsViewController() { removeSharedOverlay(); }
    static void resetShared() { resetSharedOverlay(); }  // tests
    // Refreshes the open screen (a gift or a credit that came from elsewhere); nothing when none.
    static void refreshIfShown();

    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    // Esc: the not-enough-money pop-up first, else back.
    bool pressBack() override;

    void goWeaponsViewAnimatedWithParent(bool animated, ViewController* parent);
    void goWeaponsViewAnimated(bool animated);
    void removeWeaponsViewAnimated(bool animated) override;
    void updateView() override;

    std::shared_ptr<Button> bt_noAds;

protected:
    ViewController& weaponScreen() override { return *this; }
};

}  // namespace qm
