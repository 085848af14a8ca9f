#pragma once
#include <memory>

#include "game/screens/common/OverlayScreen.h"
#include "game/screens/shop/WeaponScreenFamily.h"

namespace qm {

class Button;
class View;
class ViewController;

// The story weapon screen, the armoury opened from outside any chapter (the
// title's pack buttons, and the map's weapons in the no-soft-currency groups):
// the weapons in a compact grid, the coin-priced ones sold for coins, the
// store guns through the store, equipping, the removal of ads and the restore
// of purchases. Equipping only marks a weapon; the back control leaves. A fresh
// instance (layout included) at every opening.
class WeaponsViewController2 : public SharedOverlay<WeaponsViewController2, OverlayLife::Disposable, true>,
                               public WeaponScreenFamily {
public:
    WeaponsViewController2();
    static std::shared_ptr<WeaponsViewController2> sharedWeaponsViewController2() { return sharedOverlay(); }
    static void removeWeaponsViewController2() { removeSharedOverlay(); }
    static void resetShared() { resetSharedOverlay(); }  // tests

    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool pressBack() override;

    void goWeaponsViewAnimatedWithParent(bool animated, ViewController* parent);
    void goWeaponsViewAnimated(bool animated);
    void removeWeaponsViewAnimated(bool animated) override;
    void updateView() override;
    void updateScrollersSizes() override;

    std::shared_ptr<Button> bt_noAds, bt_noAds2, bt_noAds3;

protected:
    ViewController& weaponScreen() override { return *this; }
    bool isOfferShownFor(int32_t aim) const override;

private:
    float restoreHeight() const;
};

}  // namespace qm
