/*
 * Decides how a weapon's button, equipped label, price and coin icon look on the screen a policy
 * stands for. forMember hands out one shared, read-only policy per member, and updateButton and
 * updatePrice switch on that member. They keep no weapon state, so a caller passes ownership, aim
 * and price text again whenever one of these changes.
 */
#include "game/screens/shop/WeaponScreenPolicy.h"

#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace qm {
namespace {

// Unhides the button as well as setting its image, since an earlier update may have hidden it for
// an equipped weapon.
void showImage(Button* button, const char* image) {
    if (!button) return;
    button->setHidden(false);
    button->setBackgroundImageForState(ImageAsset::named(image), ControlStateNormal);
}
void hide(View* view, bool hidden) {
    if (view) view->setHidden(hidden);
}
bool isStoreGun(int aim) { return aim == 4 || aim == 5 || aim == 6; }

}  // namespace

// The policies are built on the first call and live until the program ends, so a returned
// reference can be kept.
const WeaponScreenPolicy& WeaponScreenPolicy::forMember(Member member) {
    static const WeaponScreenPolicy story(Member::Story), first(Member::FirstVariant), mode(Member::ModeChoice),
        bonus(Member::BonusShop), result(Member::ResultOffer);
    switch (member) {
        case Member::Story: return story;
        case Member::FirstVariant: return first;
        case Member::ModeChoice: return mode;
        case Member::BonusShop: return bonus;
        case Member::ResultOffer: return result;
    }
    // Reached only with a value outside the enum, which then behaves as the story screen.
    return story;
}

void WeaponScreenPolicy::updateButton(Button* button, Button* background, Label* equipped, bool owned, int aim,
                                      int equippedAim) const {
    // Ownership counts too: with aim 4 and equippedAim 4 but owned false, the weapon is not taken
    // as equipped and the buy image shows.
    const bool isEquipped = owned && aim == equippedAim;
    switch (member_) {
        case Member::Story:
        case Member::FirstVariant:
        case Member::ResultOffer:
            if (isEquipped) {
                hide(button, true);
                hide(equipped, false);
            } else {
                const bool result = member_ == Member::ResultOffer;
                showImage(button, owned ? "bt_equip.png" : result ? "bt_buy.png" : "popupGUN_btn_BUY.png");
                hide(equipped, true);
            }
            // The background follows ownership alone, so it is set for an equipped weapon too.
            if (member_ == Member::ResultOffer && background)
                background->setBackgroundImageForState(ImageAsset::named(owned ? "weapon_box_owned.png" : "weapon_box.png"),
                                                       ControlStateNormal);
            break;
        case Member::ModeChoice:
            // Every weapon plays here; only an unowned store gun is bought first.
            showImage(button, !owned && isStoreGun(aim) ? "popupGUN_btn_BUY.png" : "bt_playWithGun.png");
            hide(equipped, true);
            break;
        // An owned weapon loses its button here, equipped or not; the equipped label and the
        // background stay untouched.
        case Member::BonusShop:
            if (owned)
                hide(button, true);
            else
                showImage(button, "popupGUN_btn_BUY.png");
            break;
    }
}

void WeaponScreenPolicy::updatePrice(Label* price, ImageView* coin, bool owned,
                                     const std::optional<std::string>& text) const {
    if (!price) return;
    switch (member_) {
        case Member::Story:
        case Member::FirstVariant:
            if (!text) {
                price->setHidden(true);  // the icon stays as it was
            } else if (owned) {
                price->setHidden(true);
                hide(coin, true);
            } else {
                price->setText(*text);
                price->setHidden(false);
                hide(coin, false);
            }
            break;
        case Member::ModeChoice:
            // The presence of an icon is what marks a weapon as coin-priced here; a null coin
            // leads to the branches that may show a price.
            if (coin) {
                // Coin prices never show where coin-priced weapons are free to use.
                price->setHidden(true);
                coin->setHidden(true);
            } else if (text && !owned) {
                price->setText(*text);
                price->setHidden(false);
            } else {
                price->setHidden(true);
            }
            break;
        case Member::BonusShop:
        case Member::ResultOffer:
            // Ownership plays no part here, so an owned weapon with a known price still shows it.
            // Without a text the label keeps its old string but is hidden.
            if (text) price->setText(*text);
            price->setHidden(!text);
            break;
    }
}

}  // namespace qm
