/*
 * Runs a weapons screen laid over a parent screen: it binds the family's outlets plus optional
 * ones of its own, resets itself on load and slides in over the parent. Loading and each
 * appearance go through updateView, which sizes the scroller, hides the packs and offers,
 * refreshes the weapon list and decides whether the no-ads buttons show. The parent has to be set
 * before the show, which does nothing without one.
 */
#include "game/screens/WeaponsViewController2.h"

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
    // Built once, on the first call, and shared by all instances: it holds member pointers, not
    // views.
    static const LayoutBindings bindings = [] {
        LayoutBindings b;
        bindFamily<W>(b);
        // Optional, so a layout may lack these views and leave the members null; updateView
        // therefore checks each one before use.
        b.optionalOutlet("bt_noAds", &W::bt_noAds)
            .optionalOutlet("bt_noAds2", &W::bt_noAds2)
            .optionalOutlet("bt_noAds3", &W::bt_noAds3)
            .optionalOutlet("vi_startersPack", &W::vi_startersPack)
            .optionalOutlet("vi_anniversaryPack", &W::vi_anniversaryPack)
            .optionalOutlet("vi_specialPack", &W::vi_specialPack)
            .optionalOutlet("vi_offerMagic", &W::vi_offerMagic)
            .optionalOutlet("vi_offerPsycho", &W::vi_offerPsycho);
        return b;
    }();
    return bindings;
}

void WeaponsViewController2::viewDidLoad() {
    updateScrollersSizes();
    closeNoMoneyPopUp();
    finishWaitingState();
    setFamilyFonts();
    chapterToGo = -1;
    levelToGo = -1;
    if (lb_requiredWeapons) lb_requiredWeapons->setHidden(true);
    if (vi_blocker) vi_blocker->setHidden(true);
    if (Utils::isFourInchDisplay() && lb_requiredWeapons) lb_requiredWeapons->setFrame({{50, 57}, {250, 21}});
    updateView();
}

void WeaponsViewController2::viewWillAppear(bool) {
    // The rocket offer's and the gift cards' countdowns start here once those panels exist.
    updateView();
}

// An open no-money pop-up takes the first back press, and the next one leaves the screen.
bool WeaponsViewController2::pressBack() {
    if (isNoMoneyPopUpShown())
        closeNoMoneyPopUp();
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
    // The removal below may drop the last other reference to this screen; this one keeps it alive
    // until the function returns.
    std::shared_ptr<WeaponsViewController2> keep = std::static_pointer_cast<WeaponsViewController2>(shared_from_this());
    takeOffParent();
    closeNoMoneyPopUp();
    removeWeaponsViewController2();
}

void WeaponsViewController2::updateScrollersSizes() {
    const bool pad = Utils::isIPad();
    // The scroller is used unchecked, so the layout must supply it.
    vi_scroller->setScrollEnabled(true);
    // The rocket's panels add their heights once they come.
    vi_scroller->setContentSize(pad ? Size{1024, 1120} : Size{480, 530});
}

// Aim 4 asks for the magic offer and 5 for the psycho one; another aim answers false. An unbound,
// detached or hidden offer counts as not shown.
bool WeaponsViewController2::isOfferShownFor(int32_t aim) const {
    const auto& offer = aim == 4 ? vi_offerMagic : aim == 5 ? vi_offerPsycho : nullptr;
    return offer && offer->superview() && !offer->isHidden();
}

void WeaponsViewController2::updateView() {
    updateScrollersSizes();
    for (const auto& pack : {vi_startersPack, vi_anniversaryPack, vi_specialPack})
        if (pack) pack->setHidden(true);
    // No rocket offer at the head of the list yet: the weapons start at the top.
    if (vi_blockerContainer) {
        Rect frame = vi_blockerContainer->frame();
        frame.origin.y = 0;
        vi_blockerContainer->setFrame(frame);
    }
    for (const auto& offer : {vi_offerMagic, vi_offerPsycho})
        if (offer) offer->setHidden(true);
    refreshWeaponList();
    // The paid edition hides the no-ads buttons, and so does a primeiraCompra() of 1; in the free
    // edition another value shows them.
    const bool hidden = Edition::isPaid() || RecordsManager::sharedRecordsManager().primeiraCompra() == 1;
    for (const auto& button : {bt_noAds, bt_noAds2, bt_noAds3})
        if (button) button->setHidden(hidden);
}

}  // namespace qm
