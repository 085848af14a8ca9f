/*
 * Lays out and refreshes the weapon list offered before a chapter, on top of the panels, offer and
 * countdowns of the weapon screen family. updateView() does the stacking: it resets the scroller's
 * size, then places the offer, the weapon container and the foot from top to bottom, each position
 * built on the heights before it. Countdowns start when the screen appears and stop when it
 * disappears.
 */
#include "game/screens/menus/ModeViewController.h"

#include "game/config/ABTestManagerSniper.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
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
    loadWeaponScreen();
    // Kept apart because updateView() overwrites the container's height; growing the current
    // height instead would add the compact list again at every refresh.
    if (vi_blockerContainer) containerHeightInLayout_ = vi_blockerContainer->frame().size.height;
}

void ModeViewController::viewWillAppear(bool) {
    startCountdowns(false);
    updateView();
}

void ModeViewController::viewWillDisappear(bool) { stopCountdowns(); }

bool ModeViewController::pressBack() {
    // Esc closes the gift-card panel over the list first.
    if (isGiftCardShown())
        closeGiftCard();
    else
        back();
    return true;
}

// The starting rifle is tested first, then the first accepted number in the list wins: a chapter
// that accepts 3 and 8 gives 3. No chapter and no match also give 0.
int32_t ModeViewController::aimForChapter() const {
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
    // Holds a reference until the method ends, since dropping the shared instance may release the
    // last owner while this object's code is still running.
    std::shared_ptr<ModeViewController> keep = std::static_pointer_cast<ModeViewController>(shared_from_this());
    takeOffParent();
    closeNoMoneyPopUp();
    removeModeViewController();
}

void ModeViewController::updateScrollersSizes() {
    vi_scroller->setScrollEnabled(true);
    Size size = Utils::isIPad() ? Size{1024, 1320} : Size{480, 630};
    size.height += rocketOfferHeight() + footHeight(0);
    vi_scroller->setContentSize(size);
}

float ModeViewController::placeCompactList() {
    const auto& groups = ABTestManagerSniper::sharedABTestManager();
    const int returnRate = groups.getTestForTestKey(kABTest_returnRateTest);
    const int noSoft = groups.getTestForTestKey(kABTest_NoSoftCurrencyMode);
    const auto& gauss = panels[6].vi;
    // Outside these groups, or without the gauss panel, no panel is moved and the added height is
    // 0.
    if ((returnRate != 8 && returnRate != 9) || (noSoft != 1 && noSoft != 3) || !gauss) return 0;
    const int32_t own = aimForChapter();
    float y = gauss->frame().origin.y, extra = 0;
    // The order of this list is the order of the column from the top, so 7 comes first.
    for (int32_t aim : {7, 1, 2, 3, 8, 9, 11, 12, 13}) {
        const auto& panel = panels[size_t(aim)].vi;
        if (!panel || !WeaponCatalogue::isOwned(aim) || aim == own) continue;
        panel->setHidden(false);
        Rect frame = panel->frame();
        // y starts at the gauss panel's top and grows by each placed panel's height plus 10. With
        // gauss at 100 and two panels 50 high, they land at 160 and 220 and the height added is
        // 120.
        y += frame.size.height + 10;
        frame.origin.y = y;
        panel->setFrame(frame);
        extra += frame.size.height + 10;
    }
    return extra;
}

void ModeViewController::updateView() {
    updateScrollersSizes();
    lb_money->setText(std::to_string(RecordsManager::sharedRecordsManager().money()));
    hidePacks();
    const float head = placeRocketOffer();
    const float extra = placeCompactList();
    float containerHeight = 0;
    if (vi_blockerContainer) {
        Rect frame = vi_blockerContainer->frame();
        frame.size.height = containerHeightInLayout_ + extra;
        frame.origin.y = head;
        vi_blockerContainer->setFrame(frame);
        containerHeight = frame.size.height;
    }
    Size content = vi_scroller->contentSize();
    // updateScrollersSizes() has just reset the content size, so the extra height is counted once
    // per refresh.
    content.height += extra;
    vi_scroller->setContentSize(content);
    placeFootOfList(head + containerHeight);
    updateGiftBadge();
    refreshWeaponList();
}

}  // namespace qm
