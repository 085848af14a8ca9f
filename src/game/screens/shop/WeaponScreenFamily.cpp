/*
 * Runs the weapon list: it equips and sells guns, leads the player on to a waiting chapter or
 * mission, and keeps prices, offers and gift cards current. A tap ends in equip(), in a coin
 * purchase saved on the spot, or in a store purchase whose outcome returns through the two shop
 * handlers. chapterToGo and levelToGo carry the destination from the calls that show the possible
 * weapons to equip(), which starts it after a short delay. policy_ settles the points where
 * screens differ, and the player's record holds money, aim and ownership. The countdowns tick once
 * a second between startCountdowns and stopCountdowns and refresh the offer panels.
 */
#include "game/screens/shop/WeaponScreenFamily.h"

#include <cstdio>

#include "core/Log.h"
#include "core/RunLoop.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "game/screens/menus/LoadingViewController.h"
#include "game/screens/shop/ShopPopUpViewController.h"
#include "game/services/ChapterUnlockRules.h"
#include "game/services/OfferTimers.h"
#include "game/shop/GiveGunForFree.h"
#include "game/shop/ShopManager.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace qm {
namespace {

using C = WeaponCatalogue;

RecordsManager& theRecord() { return RecordsManager::sharedRecordsManager(); }
void sound(const char* name) { SoundManager::playSoundFileFormatInLoop(name, "wav", false); }
// Groups 1 and 3 count as this mode; the chapter check then skips the free-gun gift.
bool noSoftCurrencyMode() {
    const int group = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_NoSoftCurrencyMode);
    return group == 1 || group == 3;
}
std::string format(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%i", value);
    return text;
}
// A failed save is only logged: callers carry on with the values already set in the record.
void save(const char* after) {
    if (!theRecord().save()) QM_LOG_ERROR("weapons: the record could not be saved after %s", after);
}

// The achievements that earn the rocket launcher's half price.
constexpr int32_t kRocketAchievements = 7;
// The stars that unveil the hidden rocket launcher.
constexpr int32_t kRocketTeaserStars = 4;
// Takes the place of the rocket's regular product word once no achievements remain, both when it
// is bought and when its price is shown.
constexpr const char* kRocketHalfPriceWord = "rocketsniper50";

// This helper and the two after it accept an empty pointer, so a layout that lacks an outlet needs
// no check at the call.
void setHidden(const std::shared_ptr<View>& view, bool hidden) {
    if (view) view->setHidden(hidden);
}
void setText(const std::shared_ptr<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}
void setImage(const std::shared_ptr<ImageView>& image, const std::string& name) {
    if (image) image->setImageNamed(name);
}
// A gift card counts as held in states 1 and 2; any other state (a stray one included) is not.
bool held(int32_t status) { return status == 1 || status == 2; }
// Fractions are cut off and a negative time reads as zero, so a finished offer never shows a minus
// sign. For example 93784 seconds gives "1d 02h 03m 04s".
std::string countdownText(double seconds) {
    const int t = seconds > 0 ? int(seconds) : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%dd %02dh %02dm %02ds", t / 86400, t % 86400 / 3600, t % 3600 / 60, t % 60);
    return text;
}

// The order of the buttons' refresh, by scope id.
constexpr int32_t kButtonOrder[] = {0, 3, 2, 1, 6, 4, 5, 7, 8, 9, 11, 12, 13, 10};
// The coin-priced guns whose prices show, in their order.
constexpr int32_t kCoinPriceOrder[] = {3, 2, 1, 7, 8, 9, 11, 12, 13};

}  // namespace

WeaponScreenFamily::~WeaponScreenFamily() {
    // Normally stopped as the screen disappeared; a screen dropped while shown leaves no timer behind.
    if (isCountdownRunning()) stopCountdowns();
}

// ---- the catalogue ----------------------------------------------------------------

bool WeaponScreenFamily::isWeaponToBuyWithVirtualCurrentyUnlockedByKey(const std::string& key) const {
    return C::isWeaponToBuyWithVirtualCurrentyUnlockedByKey(key);
}
void WeaponScreenFamily::unlockWeaponToBuyWithVirtualCurrencyByKey(const std::string& key) {
    C::unlockWeaponToBuyWithVirtualCurrencyByKey(key);
}
int32_t WeaponScreenFamily::priceForWeaponToBuyWithVirtualCurrencyByKey(const std::string& key) const {
    return C::priceForWeaponToBuyWithVirtualCurrencyByKey(key);
}
bool WeaponScreenFamily::canBuyGunForWeaponKey(const std::string& key) const { return C::canBuyGunForWeaponKey(key); }
std::string WeaponScreenFamily::getPriceForGunWithKey(const std::string& key) const {
    return C::getPriceForGunWithKey(key);
}
bool WeaponScreenFamily::hasEnoughMoneyForWeapon(const std::string& key) const { return C::hasEnoughMoneyForWeapon(key); }

// The catalogue's answer decides the refresh: a gift that did not go through changes nothing on
// screen, and without a loaded view there is nothing to redraw.
void WeaponScreenFamily::giveWeaponAsGiftReducingMoney(const std::string& key) {
    if (C::giveWeaponAsGiftReducingMoney(key) && weaponScreen().isViewLoaded()) updateView();
}

// The screen must already be owned by a shared_ptr, as shared_from_this requires, so this can't be
// used from its constructor or destructor.
std::shared_ptr<ViewController> WeaponScreenFamily::keepAlive() { return weaponScreen().shared_from_this(); }

// ---- purchases --------------------------------------------------------------------

void WeaponScreenFamily::clicked_normal(View*) {
    // The starting rifle has no lock or price to check, so the tap equips it directly.
    equip(C::kStartingRifle);
    sound("loading_8");
}

// A gun without a gunKey is not sold for coins, and its tap is ignored here, as is an aim the
// catalogue doesn't know.
void WeaponScreenFamily::clickedCoinGun(int32_t aim) {
    const WeaponEntry* weapon = C::byAim(aim);
    if (!weapon || !weapon->gunKey) return;
    // The price as the tap finds it.
    clickedWeaponToBuyWithVirtualMoneyWithGunKeyPriceAimType(weapon->gunKey, C::scaledPrice(weapon->basePrice), aim);
}

// The tests run in a fixed order: a policy that skips buying, then ownership, the lock, the money,
// and last the purchase. Ownership comes before the lock and the price, so a gun already owned is
// equipped without being charged for again.
void WeaponScreenFamily::clickedWeaponToBuyWithVirtualMoneyWithGunKeyPriceAimType(const std::string& key,
                                                                                   int32_t price, int32_t aim) {
    if (policy_.equipsWithoutBuying()) {
        equip(aim);
        sound("loading_8");
        return;
    }
    if (isWeaponToBuyWithVirtualCurrentyUnlockedByKey(key)) {
        equip(aim);
        sound("loading_8");
        return;
    }
    if (!canBuyGunForWeaponKey(key)) {
        AlertView::create("Gun is locked", "Get previous weapons to unlock this gun", nullptr, "OK")->show();
        return;
    }
    RecordsManager& record = theRecord();
    // A balance equal to the price is enough: 500 coins buy a gun at 500 and leave 0.
    if (record.money() < price) {
        goMoneyPopUp();
        sound("loading_2");
        return;
    }
    // Paid, owned and equipped in one save, before anything moves on.
    record.setMoney(record.money() - price);
    unlockWeaponToBuyWithVirtualCurrencyByKey(key);
    record.setAim(aim);
    save("a gun bought with coins");
    // The aim is already saved by now; equip is called for what follows it, the move on to a
    // waiting chapter or mission.
    equip(aim);
    // equip returns before its own refresh when the policy doesn't go on, so the new balance and
    // ownership need this one.
    updateView();
    sound("dinheiro");
}

// Picks the product word and with it the price charged. Where the policy allows special words, the
// 5 card comes before the 10 card, then a shown offer, then the regular word. With both cards in
// state 1, a gun is therefore sold under its giftCard5Word. updatePricesWithGiftCard shows prices
// in the same card order, so the two have to change together.
std::string WeaponScreenFamily::storeWordForWeapon(int32_t aim) const {
    const WeaponEntry* weapon = C::byAim(aim);
    if (!weapon || !weapon->productWord) return {};
    if (!policy_.buysGiftCardAndOfferWords()) return weapon->productWord;
    const RecordsManager& record = theRecord();
    // The rocket leaves before the gift cards are looked at, so they never alter its word. Seven
    // achievements leave 0 remaining and give the half price; six leave 1 and keep the full one.
    if (aim == C::kRocket) return achievementsRemaining() < 1 ? kRocketHalfPriceWord : weapon->productWord;
    // Only state 1 buys at a card's price. State 2 still counts as held for the gift panel but
    // leads on to the next choice here.
    if (record.giftCard5_status() == 1) return weapon->giftCard5Word;
    if (record.giftCard10_status() == 1) return weapon->giftCard10Word;
    if (weapon->offerWord && isOfferShownFor(aim)) return weapon->offerWord;
    return weapon->productWord;
}

void WeaponScreenFamily::clickedStoreGun(int32_t aim) {
    sound("loading_8");
    if (C::isOwned(aim)) {
        equip(aim);
        return;
    }
    const std::string word = storeWordForWeapon(aim);
    // An empty word means there is nothing to sell under this aim. Leaving now keeps the loading
    // view down, since no shop answer would come to hide it.
    if (word.empty()) return;
    buyProductWithUnlocked(ShopManager::productIdForWord(word), false);
}

// With owned true the tap ends in a sound and no request is sent. The calls in this code pass
// false; clickedStoreGun has ruled out ownership before it gets here.
void WeaponScreenFamily::buyProductWithUnlocked(const std::string& productId, bool owned) {
    if (owned) {
        sound("loading_2");
        return;
    }
    // Waiting begins before the request goes out, so an answer arriving during the call itself
    // still finds the state it has to end.
    enterWaitingState();
    // The cast yields the listener side of the same screen object and shares its ownership. It
    // gives an empty pointer if the screen's class doesn't implement ShopEventListener.
    auto self = std::dynamic_pointer_cast<ShopEventListener>(keepAlive());
    ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(productId, self);
    sound("loading_8");
}

void WeaponScreenFamily::clicked_noAds(View*) {
    sound("loading_8");
    buyProductWithUnlocked(ShopManager::productIdForWord("noAds"), false);
}

void WeaponScreenFamily::restoreAllTransaction(View*) {
    auto self = std::dynamic_pointer_cast<ShopEventListener>(keepAlive());
    ShopManager::sharedShopManager().restorePurchasesWithListener(self);
}

void WeaponScreenFamily::handleOnShopTransactionCompleted(const std::string&) {
    // The shop credited the product and saved it before the store finished the purchase.
    sound("dinheiro");
    finishWaitingState();
    // The answer comes whenever the store is done, so the refresh depends on the view being loaded
    // at that moment.
    if (weaponScreen().isViewLoaded()) updateView();
    ShopManager::sharedShopManager().scheduleFutureOffer();
}

// Nothing was changed in the record when the purchase was requested, so there is nothing to undo
// or redraw, only the loading view to hide.
void WeaponScreenFamily::handleOnShopTransactionFailed(const std::string&) { finishWaitingState(); }

// The waiting state is nothing more than the visibility of vi_loading. It isn't counted, so a
// single finishWaitingState ends it however often it was entered.
void WeaponScreenFamily::enterWaitingState() {
    if (vi_loading) vi_loading->setHidden(false);
}
void WeaponScreenFamily::finishWaitingState() {
    if (vi_loading) vi_loading->setHidden(true);
}

// ---- equipping and going on ---------------------------------------------------------

void WeaponScreenFamily::equip(int32_t aim) {
    // Ownership is not tested here: callers have to settle it first, or have a policy that equips
    // without buying. The aim is saved under every policy; only the refresh and the move on depend
    // on equipGoesOn.
    RecordsManager& record = theRecord();
    record.setAim(aim);
    save("equipping");
    if (!policy_.equipGoesOn()) return;
    updateView();
    // A waiting chapter wins over a waiting mission if both are set. The choice is fixed now, at
    // the tap, and not when the delayed step runs.
    if (chapterToGo >= 1 || levelToGo >= 1) {
        const bool chapter = chapterToGo >= 1;
        goLoadingViewAnimated(false);
        // The screen stays alive until the step runs.
        std::shared_ptr<ViewController> keep = keepAlive();
        // The step comes through the run loop after kEquipDelay, so the loading view is already up
        // when the chapter or mission starts.
        RunLoop::main().after(kEquipDelay, [keep, this, chapter] {
            if (chapter)
                goChapterIndeed();
            else
                goLevelIndeed();
        });
    }
}

void WeaponScreenFamily::goLoadingViewAnimated(bool animated) {
    auto loading = LoadingViewController::sharedLoadingViewController();
    loading->setParent(&weaponScreen());
    loading->goLoadingViewAnimated(animated);
}

void WeaponScreenFamily::goChapterIndeed() {
    if (chapterToGo < 1) return;  // already gone on
    const int32_t chapter = chapterToGo;
    // Cleared before the chapter starts, so a second step queued by a quick double tap stops at
    // the guard above. goLevelIndeed protects levelToGo in the same way.
    chapterToGo = -1;
    LevelManager::sharedLevelManager().goChapter(chapter);
    removeWeaponsViewAnimated(false);
}

void WeaponScreenFamily::goLevelIndeed() {
    if (levelToGo < 1) return;
    const int32_t mission = levelToGo;
    levelToGo = -1;
    removeWeaponsViewAnimated(false);
    // The mission the player paid to replay, not the one after it; the result
    // screen takes the chapter's completion back as the replay starts.
    FimDaFaseViewController::sharedFimDaFaseViewController().startPaidReplay(mission);
}

// Both this screen and the result screen leave without animation before the next level begins, so
// neither is still fading over it.
void WeaponScreenFamily::goNext() {
    removeWeaponsViewAnimated(false);
    FimDaFaseViewController::sharedFimDaFaseViewController().removeFimDaFaseViewAnimated(false);
    LevelManager::sharedLevelManager().next();
}

// ---- a chapter's weapons --------------------------------------------------------------

std::string WeaponScreenFamily::requirementTextForChapter(int32_t chapterNumber) {
    // Only the wording is chosen here. Which weapons pass is asked of the Chapter object, so a
    // changed requirement has to be matched by its sentence.
    switch (chapterNumber) {
        case 3: return "This chapter requires a weapon with graduated scope:";
        case 5: return "This chapter requires a silent weapon:";
        case 6:
        case 13: return "This chapter requires an upgraded weapon:";
        case 8: return "This chapter requires a high performance weapon:";
        case 11: return "This chapter requires a weapon with night vision:";
        default: return "This chapter requires one of the following weapons:";
    }
}

// aim indexes panels directly, so it must be a valid catalogue aim. A panel that isn't in the
// blocker's container is left where it is.
void WeaponScreenFamily::bringPanelToFront(int32_t aim) {
    const auto& panel = panels[size_t(aim)].vi;
    if (panel && vi_blockerContainer && vi_blockerContainer->containsSubview(panel.get()))
        vi_blockerContainer->bringSubviewToFront(panel.get());
}

// Lifts the panels of the weapons the chapter accepts, then remembers the cheapest accepted coin
// gun still missing. If the player can't pay for it, the shortfall is noted in the record. One
// kind of policy covers the list with the blocker, treats every accepted gun and scrolls to the
// topmost; the other stops at the first coin gun accepted.
void WeaponScreenFamily::showPossibleWeaponsForChapterByChapter(int32_t chapterNumber, const Chapter& chapter) {
    chapterToGo = chapterNumber;
    // Reset at the start because several paths below return early, and the gun of a previous
    // chapter would otherwise stay on as the one considered.
    consideredForGift_.reset();
    const bool everyAccepted = policy_.chapterCheck() == WeaponScreenPolicy::ChapterCheck::EveryAcceptedAndScroll;
    if (lb_requiredWeapons) {
        lb_requiredWeapons->setHidden(false);
        lb_requiredWeapons->setText(policy_.showsRequirementText() ? requirementTextForChapter(chapterNumber) : "");
    }
    // The blocker goes to the front first and the accepted panels are then lifted over it one by
    // one. In the other order it would cover them too.
    if (everyAccepted && vi_blocker) {
        vi_blocker->setHidden(false);
        if (vi_blockerContainer && vi_blockerContainer->containsSubview(vi_blocker.get()))
            vi_blockerContainer->bringSubviewToFront(vi_blocker.get());
    }
    bool storeGunOwned = false;
    // Starts at the far end of the list so that the first gun considered can only lower it; it
    // ends as the topmost accepted slot.
    int smallestSlot = 13;
    // The catalogue entry is used unchecked, so only aims the catalogue knows may be passed.
    auto consider = [&](int32_t aim) {
        bringPanelToFront(aim);
        smallestSlot = std::min(smallestSlot, C::byAim(aim)->slot);
    };
    // The store guns are looked at under both policies. Owning an accepted one is enough to end
    // the search for a coin gun further down.
    for (int32_t aim : {6, 5, 4}) {
        if (!chapter.hasEquippedRequiredWeaponByWeapoinType(aim)) continue;
        consider(aim);
        storeGunOwned = storeGunOwned || C::isOwned(aim);
    }
    std::vector<const WeaponEntry*> missing;
    bool rifleAccepted = false;
    if (everyAccepted) {
        for (int32_t aim : {2, 3, 1, 0, 7, 8, 9, 11, 12, 13}) {
            if (!chapter.hasEquippedRequiredWeaponByWeapoinType(aim)) continue;
            consider(aim);
            // The rifle is noted but never joins the missing guns, as it isn't bought. The loop
            // goes on, so the other accepted panels are still lifted.
            if (aim == C::kStartingRifle) {
                rifleAccepted = true;
                continue;
            }
            if (!C::isOwned(aim)) missing.push_back(C::byAim(aim));
        }
        if (vi_scroller) {
            const bool pad = Utils::isIPad();
            // Slot height times slot number, less a margin that leaves some of the previous slot
            // in sight. Slot 3 scrolls to 720 on an iPad (900 - 180) and to 340 elsewhere (420 -
            // 80).
            const float y = pad ? 300.0f * float(smallestSlot) - 180 : 140.0f * float(smallestSlot) - 80;
            vi_scroller->setContentOffset({0, y}, false);
        }
    } else if (chapter.hasEquippedRequiredWeaponByWeapoinType(C::kStartingRifle)) {
        // The rifle meets the requirement, so no gun has to be bought and none is remembered for a
        // gift.
        bringPanelToFront(C::kStartingRifle);
        return;
    } else {
        for (int32_t aim : {1, 2, 3, 7, 8, 9, 11, 12, 13}) {
            if (!chapter.hasEquippedRequiredWeaponByWeapoinType(aim)) continue;
            bringPanelToFront(aim);
            // If this first accepted gun is owned, missing stays empty and the test below ends the
            // method.
            if (!C::isOwned(aim)) missing.push_back(C::byAim(aim));
            break;  // only the first one
        }
    }
    if (storeGunOwned || rifleAccepted || missing.empty()) return;
    // Prices are compared as scaled now. The strict comparison keeps the earlier gun on a tie:
    // with 300, 200 and 200 the second one is chosen, so the loop order above matters.
    const WeaponEntry* cheapest = missing.front();
    for (const WeaponEntry* weapon : missing)
        if (C::scaledPrice(weapon->basePrice) < C::scaledPrice(cheapest->basePrice)) cheapest = weapon;
    // Set before the money is checked, so it holds the gun even when the player can afford it.
    consideredForGift_ = cheapest->gunKey;
    RecordsManager& record = theRecord();
    if (record.money() >= C::scaledPrice(cheapest->basePrice)) return;
    // Only the gift is skipped in this mode; the IAP mode and the chapter below are recorded and
    // saved either way.
    if (!noSoftCurrencyMode()) {
        if (const auto& gift = GiveGunForFree::current())
            gift->triedToEnterChapterButDoesntHaveEnoughMoneyForGun(cheapest->gunKey);
        else
            QM_LOG_WARN("weapons: no free-gun gift to remember %s for", cheapest->gunKey);
    }
    record.setIAPmode(4);
    record.setLastChapterStarted(chapterNumber);
    save("the chapter's weapon check");
}

void WeaponScreenFamily::showPossibleWeaponsForLevel(int32_t mission) {
    // chapterToGo is left untouched and equip prefers it, so this has to be called while no
    // chapter is waiting.
    levelToGo = mission;
    if (lb_requiredWeapons) {
        lb_requiredWeapons->setHidden(false);
        lb_requiredWeapons->setText("This level requires a weapon with graduated scope:");
    }
    if (vi_blocker) {
        vi_blocker->setHidden(false);
        if (vi_blockerContainer && vi_blockerContainer->containsSubview(vi_blocker.get()))
            vi_blockerContainer->bringSubviewToFront(vi_blocker.get());
    }
    // Lifted after the blocker, these two panels stay uncovered. A mission has its accepted aims
    // fixed here, whereas a chapter is asked for them.
    bringPanelToFront(2);
    bringPanelToFront(6);
}

// The starting rifle is preferred whenever it is accepted. Otherwise the first gun in the list
// that is both accepted and owned wins: with 9 and 6 both possible, the answer is 9. Without a
// match the rifle is returned all the same, so the result isn't proof that the chapter accepts it.
int32_t WeaponScreenFamily::getAimToUseForChapter(const Chapter& chapter) {
    if (chapter.hasEquippedRequiredWeaponByWeapoinType(C::kStartingRifle)) return C::kStartingRifle;
    for (int32_t aim : {7, 8, 9, 1, 6, 4, 11, 12, 13, 5, 3, 2})
        if (chapter.hasEquippedRequiredWeaponByWeapoinType(aim) && C::isOwned(aim)) return aim;
    return C::kStartingRifle;
}

void WeaponScreenFamily::goToPreviousChapter(View*) {
    if (chapterToGo <= 1) {
        backToMenu();
        return;
    }
    const auto& chapters = theRecord().chapters();
    // Searches backwards for the nearest chapter with one or two stars, passing over those with
    // any other number. From chapter 5, with 3 stars in chapter 4, none in 3 and 1 in 2, it goes
    // to chapter 2.
    for (int32_t n = chapterToGo - 1; n >= 1; --n) {
        // Chapter numbers begin at 1 and the vector at 0, so chapter n lies at n - 1. Numbers
        // beyond the end and empty entries are skipped.
        if (size_t(n) > chapters.size() || !chapters[size_t(n - 1)]) continue;
        const Chapter& earlier = *chapters[size_t(n - 1)];
        if (earlier.nStars() == 1 || earlier.nStars() == 2) {
            // The destination must change before equip, which reads it to decide where to go.
            chapterToGo = n;
            closeNoMoneyPopUp();
            equip(getAimToUseForChapter(earlier));
            return;
        }
    }
    backToMenu();
}

// ---- the pop-up, back and the shop -------------------------------------------------------

void WeaponScreenFamily::goMoneyPopUp() {
    if (!vi_popUpNotEnoughMoney) return;
    vi_popUpNotEnoughMoney->setHidden(false);
    // Weapon panels may have been lifted since the pop-up was last in front, so it is raised at
    // each showing.
    if (auto* host = vi_popUpNotEnoughMoney->superview()) host->bringSubviewToFront(vi_popUpNotEnoughMoney.get());
    // Exactly one of the two button groups shows: the one with "play" needs a waiting chapter. A
    // waiting mission alone gets the plain group.
    if (viewWithBuyMoreAndPlayButtons) viewWithBuyMoreAndPlayButtons->setHidden(chapterToGo < 1);
    if (viewWithBuyMoreButton) viewWithBuyMoreButton->setHidden(chapterToGo >= 1);
}

bool WeaponScreenFamily::isNoMoneyPopUpShown() const {
    return vi_popUpNotEnoughMoney && !vi_popUpNotEnoughMoney->isHidden();
}

void WeaponScreenFamily::closeNoMoneyPopUp(View*) {
    if (vi_popUpNotEnoughMoney) vi_popUpNotEnoughMoney->setHidden(true);
    sound("loading_2");
}

void WeaponScreenFamily::backToMenu(View*) {
    // Hidden directly and not through closeNoMoneyPopUp, which would play the same sound a second
    // time.
    if (vi_popUpNotEnoughMoney) vi_popUpNotEnoughMoney->setHidden(true);
    sound("loading_2");
    removeWeaponsViewAnimated(true);
}

void WeaponScreenFamily::back(View*) {
    removeWeaponsViewAnimated(true);
    sound("loading_2");
}

void WeaponScreenFamily::goShopPopUp(View*) {
    sound("loading_8");
    ShopPopUpViewController::sharedShopPopUpViewController()->goShopPopUpViewAnimatedWithParent(false, &weaponScreen());
}

void WeaponScreenFamily::zeroMoney(View*) {
    theRecord().setMoney(0);
    save("the test control");
    updateView();
}

// ---- refresh ------------------------------------------------------------------------------

void WeaponScreenFamily::updateBackButtonEquippedLabelUnlockAimType(Button* button, Button* background,
                                                                    Label* equipped, bool owned, int32_t aim) {
    // The aim passed is the one shown as equipped, not the raw record value, so an unknown weapon
    // in the record still leaves one gun marked.
    policy_.updateButton(button, background, equipped, owned, aim, equippedAimShown());
}

int32_t WeaponScreenFamily::equippedAimShown() {
    // The record itself isn't corrected, only what is displayed. The message is logged once
    // because this runs for every button at every refresh.
    const int32_t aim = theRecord().aim();
    if (C::byAim(aim)) return aim;
    // The loader builds the starting rifle's scope for it too.
    Log::once("weapons.unknownaim", LogLevel::Error,
              "weapons: the equipped weapon %d is none of ours; the starting rifle is shown equipped", int(aim));
    return C::kStartingRifle;
}

void WeaponScreenFamily::updatePriceLabelPriceImageUnlockForPrice(Label* price, ImageView* coin, bool owned,
                                                                  const std::optional<std::string>& text) {
    policy_.updatePrice(price, coin, owned, text);
}

std::optional<std::string> WeaponScreenFamily::priceString(const std::string& productId) {
    // An id that is merely the text of a null names no product, so the shop isn't asked. Callers
    // take an empty result as "price unknown".
    if (productId == "(null)" || productId == "null") return std::nullopt;
    return ShopManager::sharedShopManager().priceStringForProductID(productId);
}

// For store guns only: the entry and its product word are used unchecked. No coin image is passed,
// as the price is the store's own text. It is the regular price; a gift card's price is laid over
// it later.
void WeaponScreenFamily::updateStorePrice(int32_t aim) {
    const WeaponEntry* weapon = C::byAim(aim);
    const WeaponPanel& panel = panels[size_t(aim)];
    updatePriceLabelPriceImageUnlockForPrice(panel.lb_price.get(), nullptr, C::isOwned(aim),
                                             priceString(ShopManager::productIdForWord(weapon->productWord)));
}

void WeaponScreenFamily::refreshWeaponList() {
    RecordsManager& record = theRecord();
    if (lb_money) lb_money->setText(format(record.money()));
    for (int32_t aim : kButtonOrder) {
        const WeaponPanel& panel = panels[size_t(aim)];
        updateBackButtonEquippedLabelUnlockAimType(panel.bt.get(), panel.bt_back.get(), panel.lb_equipped.get(),
                                                   C::isOwned(aim), aim);
    }
    for (int32_t aim : kCoinPriceOrder) {
        const WeaponEntry& weapon = *C::byAim(aim);
        const WeaponPanel& panel = panels[size_t(aim)];
        // The wind-and-distance gun's price is shown as a number on its own.
        const std::string text = aim == 2 ? format(C::scaledPrice(weapon.basePrice)) : getPriceForGunWithKey(weapon.gunKey);
        // An empty text is passed on as no value, so the policy can tell a price it doesn't have
        // from one to show.
        updatePriceLabelPriceImageUnlockForPrice(panel.lb_price.get(), panel.im_price.get(),
                                                 isWeaponToBuyWithVirtualCurrentyUnlockedByKey(weapon.gunKey),
                                                 text.empty() ? std::nullopt : std::optional<std::string>(text));
    }
    setHidden(vi_offerMagic, true);
    setHidden(vi_offerPsycho, true);
    for (int32_t aim : {6, 4, 5}) updateStorePrice(aim);
    // Has to follow the store prices: it hides their plain labels in favour of the gift prices,
    // and handling those labels afterwards could undo that.
    if (policy_.buysGiftCardAndOfferWords()) updatePricesWithGiftCard();
    if (bt_zeroMoney) bt_zeroMoney->setHidden(true);
}

void WeaponScreenFamily::setFamilyFonts() {
    const bool pad = Utils::isIPad();
    // Each pair of sizes below gives the iPad's first and the other devices' second.
    for (const WeaponEntry& weapon : C::weapons()) {
        const WeaponPanel& panel = panels[size_t(weapon.aim)];
        if (panel.lb_equipped) panel.lb_equipped->setFont(Font::named("Arvo-BoldItalic", pad ? 30 : 16));
        if (panel.lb_description) panel.lb_description->setFont(Font::named("Arvo", pad ? 22 : 12));
        // The rocket's price lies in its offer panel, with that panel's look.
        if (panel.lb_price && weapon.aim != C::kRocket)
            panel.lb_price->setFont(Font::named("Arvo-BoldItalic", pad ? 20 : 15));
    }
    if (lb_money) lb_money->setFont(Font::named("Arvo-BoldItalic", pad ? 35 : 18));
    auto font = [](const std::shared_ptr<Label>& label, const char* name, float size) {
        if (label) label->setFont(Font::named(name, size));
    };
    font(lb_rocketOffer_description, "Arvo", pad ? 24 : 14);
    font(lb_rocketOffer_timer, "Arvo", pad ? 24 : 14);
    font(lb_rocketOffer_expires, "Arvo", pad ? 20 : 11);
    font(lb_rocketOffer_50off, "Arvo-Bold", pad ? 23 : 12);
    font(lb_rocketOffer_achievementsObjective, "Arvo", pad ? 21 : 11);
    font(lb_rocketOffer_achievementsRemaining, "Arvo", pad ? 21 : 11);
    font(lb_rocketHidden_description, "Arvo", pad ? 22 : 12);
}

void WeaponScreenFamily::loadWeaponScreen() {
    updateScrollersSizes();
    closeNoMoneyPopUp();
    finishWaitingState();
    setFamilyFonts();
    if (lb_rocketHidden_description) {
        char text[64];
        std::snprintf(text, sizeof text, "Get %d stars to unveil the secret weapon", int(kRocketTeaserStars));
        lb_rocketHidden_description->setText(text);
    }
    // -1 stands for no destination. A value left from an earlier visit would make the next equip
    // leave the screen. The calls that show a chapter's or mission's weapons set the destination,
    // label and blocker, so they must come after this one.
    chapterToGo = -1;
    levelToGo = -1;
    setHidden(lb_requiredWeapons, true);
    setHidden(vi_blocker, true);
    if (Utils::isFourInchDisplay() && lb_requiredWeapons) lb_requiredWeapons->setFrame({{50, 57}, {250, 21}});
}

// ---- the offer panels -----------------------------------------------------------------------

void WeaponScreenFamily::cancelCountdown(TimerId& timer) {
    // Zero means no timer. Putting it back after cancelling lets stopCountdowns run repeatedly and
    // pass over countdowns that were never started.
    if (!timer) return;
    RunLoop::main().cancel(timer);
    timer = 0;
}

void WeaponScreenFamily::scheduleCountdown(TimerId& timer, void (WeaponScreenFamily::*tick)()) {
    (this->*tick)();
    // The tick above has already run once, so the labels are right during the first second.
    // Cancelling before the new schedule keeps a restarted countdown from ticking twice a second.
    cancelCountdown(timer);
    // The screen stops its countdowns as it disappears; the weak handle covers a
    // screen dropped without disappearing.
    std::weak_ptr<ViewController> weak = weaponScreen().weak_from_this();
    timer = RunLoop::main().every(1.0, [this, weak, tick] {
        // The lock both tests that the screen still exists and holds it for the length of the
        // tick, which is what keeps the captured this valid.
        if (auto alive = weak.lock()) (this->*tick)();
    });
}

void WeaponScreenFamily::setTimerOfferRocket() { scheduleCountdown(timerRocketOffer, &WeaponScreenFamily::checkOfferRocket); }
void WeaponScreenFamily::setTimerOfferGiftCard() {
    scheduleCountdown(timerGiftCard, &WeaponScreenFamily::checkOfferGiftCard);
}

void WeaponScreenFamily::startCountdowns(bool openGiftCardPanel) {
    if (isRocketOfferDue()) setTimerOfferRocket();
    // A negative remaining time means the card isn't running; zero still counts as running. One
    // running card is enough.
    if (timeRemainingToGiftCard5() >= 0 || timeRemainingToGiftCard10() >= 0) {
        if (openGiftCardPanel) {
            // Scheduling runs a tick at once, which fills in the timers and pictures before the
            // panel is brought up.
            setTimerOfferGiftCard();
            showGiftCard();
        } else {
            closeGiftCard();
            setTimerOfferGiftCard();
        }
    }
}

void WeaponScreenFamily::stopCountdowns() {
    for (TimerId* timer : {&timerStartersPack, &timerAnniversaryPack, &timerSpecialPack, &timerOfferAfterIAP,
                           &timerRocketOffer, &timerGiftCard})
        cancelCountdown(*timer);
}

void WeaponScreenFamily::checkOfferRocket() {
    const int t = int(timeRemainingToOfferRocket());
    // Hours are not folded into days: 93784 seconds reads "26:03:04", where countdownText would
    // show a day and two hours.
    const int hours = t / 3600, rest = t - 3600 * hours, minutes = rest / 60, seconds = rest - 60 * minutes;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    setText(lb_rocketOffer_timer, text);
    // The whole view is refreshed at each tick, so the panel also follows achievements gained and
    // an offer that has run out.
    if (weaponScreen().isViewLoaded()) updateView();
}

// Goes below zero when more than seven are accomplished (9 give -2), which is why callers test for
// less than 1 and not for exactly 0.
int32_t WeaponScreenFamily::achievementsRemaining() const { return kRocketAchievements - accomplishedAchievements(); }

// Each of these three tests its outlet first. When one returns true its view exists, and callers
// use it without checking again.
bool WeaponScreenFamily::isRocketOfferDue() const { return vi_rocketOffer && shouldOfferRocketOnTheTop(); }
bool WeaponScreenFamily::isRocketTeaserDue() const { return vi_rocketHidden && shouldOfferRocketHiddenOnTheBottom(); }
bool WeaponScreenFamily::isOwnedRocketShown() const { return vi_rocketAvailable && theRecord().unlocked_rocket(); }

float WeaponScreenFamily::rocketOfferHeight() const {
    return isRocketOfferDue() ? vi_rocketOffer->frame().size.height : 0.0f;
}

// The reduction is taken from each panel shown, not once from the sum. Panels of 120 and 100 with
// less at 10 give 110 + 90 = 200.
float WeaponScreenFamily::footHeight(float less) const {
    float height = 0;
    if (isRocketTeaserDue()) height += vi_rocketHidden->frame().size.height - less;
    if (isOwnedRocketShown()) height += vi_rocketAvailable->frame().size.height - less;
    return height;
}

void WeaponScreenFamily::hidePacks() {
    for (const auto& pack : {vi_startersPack, vi_anniversaryPack, vi_specialPack}) setHidden(pack, true);
}

// Shows the panel and moves it into the scroller only if it isn't there yet. A 300-wide panel in a
// 320-wide scroller lands at x = 10; without a scroller the width is the panel's own and x is 0.
void WeaponScreenFamily::centreInScroller(View& panel, float y) {
    if (vi_scroller && panel.superview() != vi_scroller.get()) vi_scroller->addSubview(panel.shared_from_this());
    panel.setHidden(false);
    Rect frame = panel.frame();
    const float width = vi_scroller ? vi_scroller->bounds().size.width : frame.size.width;
    frame.origin = {(width - frame.size.width) / 2, y};
    panel.setFrame(frame);
}

// Returns the height the offer takes at the top of the list, or 0 when it isn't due, so the caller
// can lay out what comes below.
float WeaponScreenFamily::placeRocketOffer() {
    if (!isRocketOfferDue()) {
        setHidden(vi_rocketOffer, true);
        return 0;
    }
    const auto full = priceString(ShopManager::productIdForWord("rocketsniper"));
    const auto half = priceString(ShopManager::productIdForWord(kRocketHalfPriceWord));
    const int32_t n = achievementsRemaining();
    char text[96];
    if (n < 1)
        setText(lb_rocketOffer_achievementsRemaining, "DONE!");
    else {
        std::snprintf(text, sizeof text, "%d remaining", int(n));
        setText(lb_rocketOffer_achievementsRemaining, text);
    }
    const auto& lb_price_rocket = panels[size_t(C::kRocket)].lb_price;
    // Both prices are needed before either is shown. Until the store has supplied them, the text
    // promises "half price" without a figure and both price boxes stay hidden.
    if (!full || !half) {
        std::snprintf(text, sizeof text, "Complete %d achievements and get it for half price!", int(kRocketAchievements));
        setText(lb_rocketOffer_achievementsObjective, text);
        setHidden(vi_rocketOffer_price, true);
        setHidden(vi_rocketOffer_priceWith50off, true);
    } else {
        std::snprintf(text, sizeof text, "Complete %d achievements and get it for %s!", int(kRocketAchievements),
                      half->c_str());
        setText(lb_rocketOffer_achievementsObjective, text);
        // With the achievements done, the full and the half price appear together; before that
        // only the full price does, while the sentence above names the half price as the goal.
        if (n < 1) {
            setHidden(vi_rocketOffer_price, true);
            setHidden(vi_rocketOffer_priceWith50off, false);
            setText(lb_price_rocketWithSlash, *full);
            setText(lb_price_rocketWith50off, *half);
        } else {
            setHidden(vi_rocketOffer_price, false);
            setText(lb_price_rocket, *full);
            if (lb_price_rocket) lb_price_rocket->setHidden(false);
            setHidden(vi_rocketOffer_priceWith50off, true);
        }
    }
    centreInScroller(*vi_rocketOffer, 0);
    return vi_rocketOffer->frame().size.height;
}

// y is where the list ends. Panels that aren't due are hidden explicitly, since an earlier layout
// may have left them visible.
void WeaponScreenFamily::placeFootOfList(float y) {
    if (isOwnedRocketShown()) {
        centreInScroller(*vi_rocketAvailable, y);
        // With both, the teaser follows the owned rocket instead of lying over it.
        y += vi_rocketAvailable->frame().size.height;
    } else {
        setHidden(vi_rocketAvailable, true);
    }
    if (isRocketTeaserDue())
        centreInScroller(*vi_rocketHidden, y);
    else
        setHidden(vi_rocketHidden, true);
}

void WeaponScreenFamily::updateGiftBadge() {
    if (!vi_gift_badge) return;
    const double t5 = timeRemainingToGiftCard5(), t10 = timeRemainingToGiftCard10();
    if (t5 < 0 && t10 < 0) {
        vi_gift_badge->setHidden(true);
        return;
    }
    vi_gift_badge->setHidden(false);
    // When both cards are running the badge has room for one picture, the 5 card's, and the
    // notification mark tells of the second.
    if (t5 >= 0 && t10 >= 0) {
        setHidden(img_gift_notification, false);
        setImage(img_gift_badge, giftCard5Picture());
    } else {
        setHidden(img_gift_notification, true);
        setImage(img_gift_badge, t5 >= 0 ? giftCard5Picture() : giftCard10Picture());
    }
}

std::string WeaponScreenFamily::giftCard5Picture() {
    return ShopManager::sharedShopManager().getStoreCurrencyCode() == "USD" ? "gift_5_green.png" : "gift_S_green.png";
}
std::string WeaponScreenFamily::giftCard10Picture() {
    return ShopManager::sharedShopManager().getStoreCurrencyCode() == "USD" ? "gift_10_red.png" : "gift_SS_red.png";
}

void WeaponScreenFamily::updateGiftCardView() {
    // The cards' states choose between the double and the single view here, whereas the badge goes
    // by the time remaining.
    const bool five = held(theRecord().giftCard5_status()), ten = held(theRecord().giftCard10_status());
    if (five && ten) {
        setHidden(vi_gift_double, false);
        setHidden(vi_gift_single, true);
        setImage(img_gift_double_top, giftCard5Picture());
        setImage(img_gift_double_bottom, giftCard10Picture());
    } else {
        setHidden(vi_gift_double, true);
        setHidden(vi_gift_single, false);
        setImage(img_gift_single, five ? giftCard5Picture() : giftCard10Picture());
    }
}

void WeaponScreenFamily::showGiftCard(View*) {
    updateGiftCardView();
    if (!vi_gift) return;
    vi_gift->setHidden(false);
    if (auto* host = vi_gift->superview()) host->bringSubviewToFront(vi_gift.get());
}

void WeaponScreenFamily::closeGiftCard(View*) { setHidden(vi_gift, true); }

bool WeaponScreenFamily::isGiftCardShown() const { return vi_gift && !vi_gift->isHidden(); }

void WeaponScreenFamily::checkOfferGiftCard() {
    const bool five = shouldShowGiftCard5(), ten = shouldShowGiftCard10();
    // Once neither card should show, the panel and badge are hidden at each tick; the timer itself
    // goes on until stopCountdowns.
    if (!five && !ten) {
        setHidden(vi_gift, true);
        setHidden(vi_gift_badge, true);
        return;
    }
    if (!(five && ten)) setHidden(img_gift_notification, true);
    const std::string t5 = countdownText(timeRemainingToGiftCard5()), t10 = countdownText(timeRemainingToGiftCard10());
    setText(lb_gift_double_top_timer, t5);
    setText(lb_gift_single_timer, t5);
    setText(lb_gift_double_bottom_timer, t10);
    // The single timer was given the 5 card's time above and is overwritten if the 10 card is
    // held. If both are held the overwriting doesn't matter, as updateGiftCardView hides the
    // single view.
    if (held(theRecord().giftCard10_status())) setText(lb_gift_single_timer, t10);
    updateGiftCardView();
    updatePricesWithGiftCard();
}

// Shows the regular and the card price side by side on the three store guns that gift cards cover.
// The rocket isn't among them, in line with storeWordForWeapon.
void WeaponScreenFamily::updatePricesWithGiftCard() {
    struct StoreGun {
        int32_t aim;
        GiftPrice& gift;
    } guns[] = {{5, giftPsycho}, {4, giftMagic}, {6, giftGauss}};
    const RecordsManager& record = theRecord();
    std::string picture;
    // Stays null only on the path that returns below, so the loop can call it unchecked. The
    // lambdas capture nothing, which lets them convert to a plain function pointer.
    const char* (*word)(const WeaponEntry&) = nullptr;
    if (record.giftCard5_status() == 1) {
        picture = giftCard5Picture();
        word = [](const WeaponEntry& weapon) { return weapon.giftCard5Word; };
    } else if (record.giftCard10_status() == 1) {
        picture = giftCard10Picture();
        word = [](const WeaponEntry& weapon) { return weapon.giftCard10Word; };
    } else {
        // Without a card in state 1 only the gift boxes are hidden; the plain price labels stay as
        // updateStorePrice left them.
        for (const StoreGun& gun : guns) setHidden(gun.gift.vi, true);
        return;
    }
    for (const StoreGun& gun : guns) {
        const WeaponEntry& weapon = *C::byAim(gun.aim);
        setImage(gun.gift.img, picture);
        // The plain label gives way to the gift box, which repeats the regular price in lb_slash
        // next to the card's.
        if (const auto& label = panels[size_t(gun.aim)].lb_price) label->setHidden(true);
        const auto store = priceString(ShopManager::productIdForWord(weapon.productWord));
        const auto card = priceString(ShopManager::productIdForWord(word(weapon)));
        // The box needs both prices and a gun not yet owned; a comparison with one side missing is
        // never shown.
        if (store && card && !C::isOwned(gun.aim)) {
            setHidden(gun.gift.vi, false);
            setText(gun.gift.lb_slash, *store);
            setText(gun.gift.lb_gift, *card);
        } else {
            setHidden(gun.gift.vi, true);
        }
    }
}

void WeaponScreenFamily::clicked_anniversaryPack(View*) {
    sound("loading_8");
    buyProductWithUnlocked(ShopManager::productIdForWord("anniversarypack"), false);
}

void WeaponScreenFamily::clicked_specialPack(View*) {
    sound("loading_8");
    buyProductWithUnlocked(ShopManager::productIdForWord("specialpack"), false);
}

}  // namespace qm
