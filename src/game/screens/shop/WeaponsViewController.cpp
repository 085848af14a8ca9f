/*
 * Shows the weapons in one long scrolling list, joining the shared weapon family code to the
 * FirstVariant policy. Loading the layout sets the scroller, the fonts and the starting state;
 * updateView then redraws the list and the ads button whenever something changes. The shared
 * instance slides in over its parent and is let go on removal.
 */
#include "game/screens/shop/WeaponsViewController.h"

#include "game/records/RecordsManager.h"
#include "game/support/Edition.h"
#include "game/support/Utils.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

namespace qm {

WeaponsViewController::WeaponsViewController()
    : SharedOverlay("WeaponsViewController"),
      WeaponScreenFamily(WeaponScreenPolicy::forMember(WeaponScreenPolicy::Member::FirstVariant)) {}

const LayoutBindings& WeaponsViewController::layoutBindings() const {
    using W = WeaponsViewController;
    static const LayoutBindings bindings = [] {
        LayoutBindings b;
        bindFamily<W>(b);
        b.optionalOutlet("bt_noAds", &W::bt_noAds);
        return b;
    }();
    return bindings;
}

// The checks come first because updateView needs an existing instance whose outlets, such as
// bt_noAds, the layout has already filled.
void WeaponsViewController::refreshIfShown() {
    if (!hasSharedOverlay()) return;
    auto screen = sharedWeaponsViewController();
    if (screen->isViewLoaded()) screen->updateView();
}

void WeaponsViewController::viewDidLoad() {
    const bool pad = Utils::isIPad();
    vi_scroller->setScrollEnabled(true);
    vi_scroller->setContentSize(pad ? Size{1024, 4200} : Size{480, 1960});
    closeNoMoneyPopUp();
    finishWaitingState();
    setFamilyFonts();
    updateView();
    // Loading clears both targets, so a chapter or level to go to has to be set after the layout
    // has loaded.
    chapterToGo = -1;
    levelToGo = -1;
    if (lb_requiredWeapons) lb_requiredWeapons->setHidden(true);
    if (vi_blocker) vi_blocker->setHidden(true);
    if (Utils::isFourInchDisplay() && lb_requiredWeapons) lb_requiredWeapons->setFrame({{50, 57}, {250, 21}});
}

// One press closes either the pop-up or the screen, not both, and counts as handled in both cases.
bool WeaponsViewController::pressBack() {
    if (isNoMoneyPopUpShown())
        closeNoMoneyPopUp();
    else
        back();
    return true;
}

void WeaponsViewController::goWeaponsViewAnimatedWithParent(bool animated, ViewController* parent) {
    setParent(parent);
    goWeaponsViewAnimated(animated);
}

void WeaponsViewController::goWeaponsViewAnimated(bool animated) { showSlidingInFromTheLeft(animated); }

void WeaponsViewController::removeWeaponsViewAnimated(bool) {
    // The instance may be let go below; it stays alive until this returns.
    std::shared_ptr<WeaponsViewController> keep = std::static_pointer_cast<WeaponsViewController>(shared_from_this());
    takeOffParent();
    closeNoMoneyPopUp();
    removeWeaponsViewController();
}

void WeaponsViewController::updateView() {
    refreshWeaponList();
    // A paid edition hides the button whatever the records say.
    const bool noAdsBought = Edition::isPaid() || RecordsManager::sharedRecordsManager().primeiraCompra();
    if (bt_noAds) bt_noAds->setHidden(noAdsBought);
}

}  // namespace qm
