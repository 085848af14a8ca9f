/*
 * Runs the weapon choice by joining the shared overlay's show and remove steps to the list and
 * pop-up handling of WeaponScreenFamily. A caller sets the chapter and the parent, then shows the
 * screen; viewDidLoad() resets the pending choice and each appearance refreshes the list.
 */
#include "game/screens/ModeViewController.h"

#include "game/records/Chapter.h"
#include "game/support/Utils.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

namespace qm {

ModeViewController::ModeViewController()
    : SharedOverlay("ModeViewController"),
      WeaponScreenFamily(WeaponScreenPolicy::forMember(WeaponScreenPolicy::Member::ModeChoice)) {}

const LayoutBindings& ModeViewController::layoutBindings() const {
    static const LayoutBindings bindings = [] {
        LayoutBindings b;
        bindFamily<ModeViewController>(b);
        return b;
    }();
    return bindings;
}

void ModeViewController::viewDidLoad() {
    updateScrollersSizes();
    closeNoMoneyPopUp();
    finishWaitingState();
    setFamilyFonts();
    chapterToGo = -1;
    levelToGo = -1;
    if (lb_requiredWeapons) lb_requiredWeapons->setHidden(true);
    if (vi_blocker) vi_blocker->setHidden(true);
    if (Utils::isFourInchDisplay() && lb_requiredWeapons) lb_requiredWeapons->setFrame({{50, 57}, {250, 21}});
}

void ModeViewController::viewWillAppear(bool) {
    // The rocket offer's and the gift cards' countdowns start here once those panels exist.
    updateView();
}

bool ModeViewController::pressBack() {
    back();
    return true;
}

int32_t ModeViewController::aimForChapter() const {
    // The starting rifle wins over any other match, and a null chapter also gives 0. Otherwise the
    // first match in list order is returned: a chapter that accepts 3 and 8 gives 3. No match
    // gives 0 too, so 0 alone doesn't prove that the rifle fits.
    if (!chapter_ || chapter_->hasEquippedRequiredWeaponByWeapoinType(WeaponCatalogue::kStartingRifle)) return 0;
    for (int32_t aim : {1, 2, 3, 7, 8, 9, 11, 12, 13})
        if (chapter_->hasEquippedRequiredWeaponByWeapoinType(aim)) return aim;
    return 0;
}

void ModeViewController::goWeaponsViewAnimatedWithParent(bool animated, ViewController* parent) {
    setParent(parent);
    goWeaponsViewAnimated(animated);
}

void ModeViewController::goWeaponsViewAnimated(bool animated) { showSlidingInFromTheLeft(animated); }

void ModeViewController::removeWeaponsViewAnimated(bool) {
    // removeModeViewController() drops the shared reference, so this local one keeps the object
    // alive until the method returns.
    std::shared_ptr<ModeViewController> keep = std::static_pointer_cast<ModeViewController>(shared_from_this());
    takeOffParent();
    closeNoMoneyPopUp();
    removeModeViewController();
}

void ModeViewController::updateScrollersSizes() {
    vi_scroller->setScrollEnabled(true);
    vi_scroller->setContentSize(Utils::isIPad() ? Size{1024, 1320} : Size{480, 630});
}

void ModeViewController::updateView() {
    updateScrollersSizes();
    if (vi_blockerContainer) {
        // Only y is reset; x and the size stay as they were.
        Rect frame = vi_blockerContainer->frame();
        frame.origin.y = 0;
        vi_blockerContainer->setFrame(frame);
    }
    refreshWeaponList();
}

}  // namespace qm
