/*
 * Runs the weapon screen built on the Story policy, whose scroller height depends on which panels
 * are present. updateView stacks the list from top to bottom: the rocket offer first, the blocker
 * container below it, then the foot of the list. Countdowns run between viewWillAppear and
 * viewWillDisappear. The shared instance slides in over its parent and is let go on removal.
 */
#include "game/screens/shop/WeaponsViewController2.h"

#include "game/records/RecordsManager.h"
#include "game/support/Edition.h"
#include "game/support/Utils.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

namespace qm {

WeaponsViewController2::WeaponsViewController2()
    : SharedOverlay("WeaponsViewController2"),
      WeaponScreenFamily(WeaponScreenPolicy::forMember(WeaponScreenPolicy::Member::Story)) {}

const LayoutBindings& WeaponsViewController2::layoutBindings() const {
    using W = WeaponsViewController2;
    static const LayoutBindings bindings = [] {
        LayoutBindings b;
        bindFamily<W>(b);
        b.optionalOutlet("bt_noAds", &W::bt_noAds)
            .optionalOutlet("bt_noAds2", &W::bt_noAds2)
            .optionalOutlet("bt_noAds3", &W::bt_noAds3);
        return b;
    }();
    return bindings;
}

void WeaponsViewController2::viewDidLoad() {
    loadWeaponScreen();
    updateView();
}

// Countdowns start before the update, so the views are laid out with whatever panel they opened.
void WeaponsViewController2::viewWillAppear(bool) {
    // A gift card with time left opens its panel by itself.
    startCountdowns(true);
    updateView();
}

void WeaponsViewController2::viewWillDisappear(bool) { stopCountdowns(); }

// Each press takes off one layer: the money pop-up, then the gift card, then the screen itself.
bool WeaponsViewController2::pressBack() {
    if (isNoMoneyPopUpShown())
        closeNoMoneyPopUp();
    else if (isGiftCardShown())
        closeGiftCard();
    else
        back();
    return true;
}

void WeaponsViewController2::goWeaponsViewAnimatedWithParent(bool animated, ViewController* parent) {
    setParent(parent);
    goWeaponsViewAnimated(animated);
}

void WeaponsViewController2::goWeaponsViewAnimated(bool animated) { showSlidingInFromTheLeft(animated); }

void WeaponsViewController2::removeWeaponsViewAnimated(bool) {
    // Holds the instance until this returns, since dropping the shared one below may release its
    // last owner.
    std::shared_ptr<WeaponsViewController2> keep = std::static_pointer_cast<WeaponsViewController2>(shared_from_this());
    takeOffParent();
    closeNoMoneyPopUp();
    removeWeaponsViewController2();
}

// A layout without the restore row gives 0, so the sums that use this height need no check of
// their own.
float WeaponsViewController2::restoreHeight() const { return vi_restore ? vi_restore->frame().size.height : 0.0f; }

void WeaponsViewController2::updateScrollersSizes() {
    vi_scroller->setScrollEnabled(true);
    Size size = Utils::isIPad() ? Size{1024, 1120} : Size{480, 530};
    // The grid's base height grows by the optional parts: on a phone, a rocket offer of 90 and a
    // foot of 50 give 530 + 90 + 50 = 670.
    size.height += rocketOfferHeight() + footHeight(restoreHeight());
    vi_scroller->setContentSize(size);
}

bool WeaponsViewController2::isOfferShownFor(int32_t aim) const {
    // Only aims 4 and 5 have an offer panel here; any other aim gives null and so false. A panel
    // counts as shown when it is both in a view tree and not hidden.
    const auto& offer = aim == 4 ? vi_offerMagic : aim == 5 ? vi_offerPsycho : nullptr;
    return offer && offer->superview() && !offer->isHidden();
}

void WeaponsViewController2::updateView() {
    updateScrollersSizes();
    lb_money->setText(std::to_string(RecordsManager::sharedRecordsManager().money()));
    hidePacks();
    // The offer returns the height it takes up, which becomes the container's top edge, so it has
    // to be placed before the container.
    const float head = placeRocketOffer();
    float containerHeight = 0;
    if (vi_blockerContainer) {
        Rect frame = vi_blockerContainer->frame();
        frame.origin.y = head;
        vi_blockerContainer->setFrame(frame);
        containerHeight = frame.size.height;
    }
    // The restore row at the container's foot gives way to the rocket's panels.
    placeFootOfList(head + containerHeight - restoreHeight());
    updateGiftBadge();
    refreshWeaponList();
    const bool hidden = Edition::isPaid() || RecordsManager::sharedRecordsManager().primeiraCompra() == 1;
    for (const auto& button : {bt_noAds, bt_noAds2, bt_noAds3})
        if (button) button->setHidden(hidden);
}

}  // namespace qm
