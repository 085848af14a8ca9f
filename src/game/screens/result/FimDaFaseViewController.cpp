/*
 * Shows the end of a mission and carries out what the player picks there.
 * goFimDaFaseViewAnimatedGameResult is the way in: it remembers the chapter's stars, has
 * loadFimDaFaseDetails fill the texts and decide on a weapon offer, and then arranges the panels
 * for a win, a loss, survival or a duel. The buttons lead on to the next mission, a retry, the
 * menu or a purchase. Purchases raise the record's IAPmode and show the loading views, and the
 * shop's answer returns through the two transaction handlers.
 */
#include "game/screens/result/FimDaFaseViewController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/Clock.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Aim.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/records/Chapter.h"
#include "game/records/ChapterKinds.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyChallenge.h"
#include "game/screens/shop/WeaponsViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/shop/ShopManager.h"
#include "game/support/Edition.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/ads/BannerContainerView.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

namespace qm {

// Tells the shared alert handler which question is open: 0 for leaving to the menu, 1 for
// restarting the chapter. It has to be set before the alert is shown.
int FimDaFaseViewController::popUpType = 0;
// Says which of the two panels the purchase came from; buyProductWithUnlocked picks its IAPmode
// step by it.
bool FimDaFaseViewController::clickedRecommendedWeapon = false;
// The weapon that the buy buttons stand for, set by whichever panel was loaded last. At 0 no case
// of buyWeapon matches, so nothing is bought.
int FimDaFaseViewController::weaponTypeForSale = 0;

namespace {

constexpr int kSmallPackLives = 3, kBigPackLives = 10;
// Weapon types as the missions return them and Aim takes them. weaponWord and buyWeapon have to
// know the same three, or a weapon would get a price without a way to buy it.
constexpr int kPsycho = 5, kGauss = 6, kMagic = 4;
const Color kPanelBackground{239 / 255.0f, 236 / 255.0f, 234 / 255.0f, 1};

void leaveClick() { SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false); }
void closeClick() { SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false); }

RecordsManager& theRecord() { return RecordsManager::sharedRecordsManager(); }
LevelManager& levels() { return LevelManager::sharedLevelManager(); }

bool isTablet() {
    Device* device = Platform::shared().device.get();
    return device && device->idiom() == Idiom::Tablet;
}

Font fontFor(const char* name, float tablet, float phone) { return Font::named(name, isTablet() ? tablet : phone); }

// A label of a few lines shrunk until its lines, broken only where the text breaks them, fit its bounds.
void shrinkToFit(Label& label) {
    // The text is measured in a practically endless box, so that only its own line breaks count
    // and a long line shows its full width. An empty text measures 0 and returns before the
    // divisions.
    const Size room = label.bounds().size;
    const Size natural = label.sizeThatFits({1e6f, 1e6f});
    if (natural.width <= 0 || natural.height <= 0) return;
    const float scale = std::min({1.0f, room.width / natural.width, room.height / natural.height});
    if (scale >= 1) return;
    // Rounds down to half a point so that the result does not exceed the room: 19 points at a
    // scale of 0.7 are 13.3, which becomes 13. The size never drops below a quarter of the old
    // one, here 4.75, even if the text is then still too large.
    const Font& font = label.font();
    label.setFont(font.withSize(std::max(font.size / 4, std::floor(font.size * scale * 2) / 2)));
}

// A line of figures in the font given, made smaller where its frame is lower than
// the font or too narrow for the text (large scores), so it never runs into its neighbours.
void fitLine(Label& label, const Font& font) {
    // A font may be 1.2 times as high as its frame: in a frame 16 high, 21 points become 19, since
    // 19.2 is rounded down. A height of 0, as before any layout, keeps the font's own size.
    const float high = label.bounds().size.height;
    const float size = high > 0 ? std::min(font.size, std::floor(high * 1.2f)) : font.size;
    label.setFont(font.withSize(size));
    // The height is settled by now; the width is left to the label, which may shrink the text to a
    // third of that size.
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumFontSize(size / 3);
}

std::string upper(std::string text) {
    // The parameter is an unsigned char because toupper is undefined for the negative values that
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string format(const char* pattern, int value) { return formatString(pattern, value); }

bool fastTrack(int chapter) { return chapter == Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_FastTrack)); }

bool weeklyGroups() {
    ABTestManagerSniper& tests = ABTestManagerSniper::sharedABTestManager();
    const int returnRate = tests.getTestForTestKey(kABTest_returnRateTest);
    const int noSoft = tests.getTestForTestKey(kABTest_NoSoftCurrencyMode);
    // Both tests have to put the player in a fitting group: 8 or 9 in the first and 1 or 3 in the
    // second. Without that, no result is passed on to the weekly challenge.
    return (returnRate == 8 || returnRate == 9) && (noSoft == 1 || noSoft == 3);
}

bool ownsAllPremiumGuns() {
    const RecordsManager& record = theRecord();
    return record.unlocked_psycho() && record.unlocked_magic() && record.unlocked_gauss();
}

// Milestones are 7, 15, 30 and then every 25 from 50 on: 50, 75, 100. A loss that lands on one
// brings the weapon offer.
bool isMilestone(int played) { return played == 7 || played == 15 || played == 30 || (played >= 50 && played % 25 == 0); }

int nextMilestone(int played) {
    if (played <= 7) return 7;
    if (played <= 15) return 15;
    if (played <= 30) return 30;
    if (played <= 50) return 50;
    // Beyond 50 the division cuts down to the step below and adds one: 60 / 25 is 2, giving 75. Up
    // to 50 a milestone returns itself, while 75 gives 100; the result is a milestone in either
    // case.
    return (played / 25 + 1) * 25;
}

std::string weaponWord(int type) {
    switch (type) {
        case kMagic: return "magicsniper";
        case kPsycho: return "psychosniper";
        case kGauss: return "gausssniper";
        // An unknown type has no word, and loadWeaponToOffer then asks the shop for no price.
        default: return {};
    }
}

void show(const std::shared_ptr<View>& view, bool shown) {
    // Optional outlets are null where a layout lacks them, so the helpers from here on skip a null
    // pointer.
    if (view) view->setHidden(!shown);
}

void setText(const std::shared_ptr<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}

void setFont(const std::shared_ptr<Label>& label, const Font& font) {
    if (label) label->setFont(font);
}

void setImage(const std::shared_ptr<ImageView>& view, const std::optional<Image>& image, const std::string& name) {
    if (!view) return;
    // Without an image the view is emptied, so that the picture of the weapon shown before does
    // not stay beside a new name.
    view->setImage(image ? ImageAsset::fromImage(*image, name) : nullptr);
}

}  // namespace

FimDaFaseViewController::FimDaFaseViewController()
    : SharedOverlay(isTablet() ? "FimDaFaseViewControlleriPad" : "FimDaFaseViewController") {
    if (auto chapter = levels().curChapter()) nStarsI = chapter->nStars();
}

void FimDaFaseViewController::reset() {
    // The three values below are static and outlive the instance, so dropping the overlay alone
    // would carry an old question or weapon into the next one.
    resetSharedOverlay();
    popUpType = 0;
    clickedRecommendedWeapon = false;
    weaponTypeForSale = 0;
}

const LayoutBindings& FimDaFaseViewController::layoutBindings() const {
    using F = FimDaFaseViewController;
    // Optional outlets may be missing from one of the two layouts and must be tested before use.
    // The plain ones are used without a test throughout, so an outlet that a layout drops has to
    // become optional here and get its tests in the code.
    static const LayoutBindings bindings =
        LayoutBindings()
            .include(chapterEndBindings())
            .outlet("vi_main", &F::vi_main)
            .outlet("vi_win", &F::vi_win)
            .outlet("vi_lose", &F::vi_lose)
            .optionalOutlet("vi_chapterComplete", &F::vi_chapterComplete)
            .optionalOutlet("vi_weeklyCompleted", &F::vi_weeklyCompleted)
            .outlet("vi_infinity", &F::vi_infinity)
            .outlet("lb_winTitle", &F::lb_winTitle)
            .outlet("lb_winComment", &F::lb_winComment)
            .outlet("lb_loseTitle", &F::lb_loseTitle)
            .outlet("lb_tip", &F::lb_tip)
            .optionalOutlet("lb_tip2", &F::lb_tip2)
            .outlet("lb_resultCode", &F::lb_resultCode)
            .outlet("bt_menu", &F::bt_menu)
            .outlet("bt_retrySuccess", &F::bt_retrySuccess)
            .outlet("bt_next", &F::bt_next)
            .outlet("bt_menuFailed", &F::bt_menuFailed)
            .outlet("bt_retry", &F::bt_retry)
            .outlet("bt_nextFailed", &F::bt_nextFailed)
            .outlet("vi_lives", &F::vi_lives)
            .outlet("lb_livesToRetry", &F::lb_livesToRetry)
            .outlet("lb_livesRemaining", &F::lb_livesRemaining)
            .outlet("bt_retryUsingLife", &F::bt_retryUsingLife)
            .outlet("bt_restartChapter", &F::bt_restartChapter)
            .outlet("bt_restartChapterMission1", &F::bt_restartChapterMission1)
            .outlet("bt_getNewLives", &F::bt_getNewLives)
            .outlet("vi_popup_life", &F::vi_popup_life)
            .outlet("vi_blocker", &F::vi_blocker)
            .outlet("lb_popup_text", &F::lb_popup_text)
            .outlet("lb_popup_lives", &F::lb_popup_lives)
            .outlet("lb_price_small", &F::lb_price_small)
            .outlet("lb_price_big", &F::lb_price_big)
            .outlet("lb_popup_small_top", &F::lb_popup_small_top)
            .outlet("lb_popup_small_center", &F::lb_popup_small_center)
            .outlet("lb_popup_big_top", &F::lb_popup_big_top)
            .outlet("lb_popup_big_center", &F::lb_popup_big_center)
            .outlet("vi_bullets", &F::vi_bullets)
            .outlet("vi_bullets_success", &F::vi_bullets_success)
            .outlet("lb_bullets", &F::lb_bullets)
            .outlet("lb_bullets_success", &F::lb_bullets_success)
            .optionalOutlet("vi_bonus_success", &F::vi_bonus_success)
            .optionalOutlet("vi_bonus_failure", &F::vi_bonus_failure)
            .optionalOutlet("vi_bonus_chapterComplete", &F::vi_bonus_chapterComplete)
            .outlet("vi_loading", &F::vi_loading)
            .optionalOutlet("vi_loading_success", &F::vi_loading_success)
            .optionalOutlet("vi_loading_chapterCompleted", &F::vi_loading_chapterCompleted)
            .outlet("vi_weaponOffer", &F::vi_weaponOffer)
            .outlet("vi_recommended", &F::vi_recommended)
            .outlet("im_weapon", &F::im_weapon)
            .outlet("im_weapon_recommended", &F::im_weapon_recommended)
            .outlet("lb_offerMessage_weapon", &F::lb_offerMessage_weapon)
            .outlet("lb_description_weapon", &F::lb_description_weapon)
            .outlet("lb_name_weapon", &F::lb_name_weapon)
            .outlet("lb_price_weapon", &F::lb_price_weapon)
            .outlet("lb_name_weapon_recommended", &F::lb_name_weapon_recommended)
            .outlet("vi_infinity_statistics", &F::vi_infinity_statistics)
            .outlet("vi_infinity_reward", &F::vi_infinity_reward)
            .outlet("lb_infinity_killsTarget", &F::lb_infinity_killsTarget)
            .outlet("lb_infinity_shots", &F::lb_infinity_shots)
            .outlet("lb_infinity_accuracy", &F::lb_infinity_accuracy)
            .outlet("lb_infinity_maxStreak", &F::lb_infinity_maxStreak)
            .outlet("lb_infinity_moneyEarned", &F::lb_infinity_moneyEarned)
            .outlet("lb_infinity_score", &F::lb_infinity_score)
            .outlet("lb_infinity_kill_score", &F::lb_infinity_kill_score)
            .outlet("lb_infinity_maxStreak_score", &F::lb_infinity_maxStreak_score)
            .outlet("lb_infinity_multiKill_score", &F::lb_infinity_multiKill_score)
            .outlet("lb_infinity_multikills", &F::lb_infinity_multikills)
            .outlet("lb_newHighScore", &F::lb_newHighScore)
            .optionalOutlet("bannerViewWin", &F::bannerViewWin)
            .optionalOutlet("bt_endGame", &F::bt_endGame)
            .optionalOutlet("bt_weapon", &F::bt_weapon)
            .optionalOutlet("bt_back_weapon", &F::bt_back_weapon)
            .optionalOutlet("bt_weapon_recommended", &F::bt_weapon_recommended)
            .optionalOutlet("bt_infinity_menu", &F::bt_infinity_menu)
            .optionalOutlet("bt_infinity_retry", &F::bt_infinity_retry)
            .optionalOutlet("bt_closePopup", &F::bt_closePopup)
            .optionalOutlet("bt_shop2", &F::bt_shop2)
            .optionalOutlet("bt_shop10", &F::bt_shop10)
            .optionalOutlet("bt_playOn", &F::bt_playOn)
            .optionalOutlet("bt_playOnSuccess", &F::bt_playOnSuccess)
            .action("next", &F::next)
            .action("retry", &F::retry)
            .action("retryUsingLife", &F::retryUsingLife)
            .action("restartChapter", &F::restartChapter)
            .action("goMenuFailed", &F::goMenuFailed)
            .action("goMenu", &F::goMenu)
            .action("clicked_endGame", &F::clicked_endGame)
            .action("retryMission1", &F::retryMission1)
            .action("retryMission2", &F::retryMission2)
            .action("retryMission3", &F::retryMission3)
            .action("retryMission4", &F::retryMission4)
            .action("retryMission5", &F::retryMission5)
            .action("clicked_playOn", &F::clicked_playOn)
            .action("clicked_buyWeapon", &F::clicked_buyWeapon)
            .action("clicked_buyWeaponRecommended", &F::clicked_buyWeaponRecommended)
            .action("clicked_closeWeaponOffer", &F::clicked_closeWeaponOffer)
            .action("goPopupLives", &F::goPopupLives)
            .action("clicked_closePopup", &F::clicked_closePopup)
            .action("clicked_shop2", &F::clicked_shop2)
            .action("clicked_shop10", &F::clicked_shop10)
            .closing({"clicked_closeWeaponOffer", "clicked_closePopup"});
    return bindings;
}

void FimDaFaseViewController::loadView() {
    // The class is registered first, because the layout loaded next may hold a banner view of it.
    BannerContainerView::registerLayoutClass();
    ViewController::loadView();
}

void FimDaFaseViewController::viewDidLoad() {
    if (bannerViewWin) bannerViewWin->setViewController(this);
}

void FimDaFaseViewController::viewWillAppear(bool) {
    if (!bannerViewWin) return;
    // The banner view is shown only if all four conditions hold. The result shown later may still
    // hide it.
    const bool banners = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_sniperBanners) == 1 &&
                         !Edition::isPaid() && !theRecord().primeiraCompra() && !Utils::isUsingSystemPreiOS7();
    if (banners) bannerViewWin->setupAllBanners();
    bannerViewWin->setHidden(!banners);
}

std::shared_ptr<ShopEventListener> FimDaFaseViewController::asListener() {
    // Hands the shop a shared owner, not a bare pointer. shared_from_this works only while a
    // shared_ptr owns the screen, and the cast is needed because its type is a base that is not
    // the listener.
    return std::dynamic_pointer_cast<ShopEventListener>(shared_from_this());
}

// ---- showing a result -------------------------------------------------------------

void FimDaFaseViewController::goFimDaFaseViewAnimatedGameResult(bool animated, int result) {
    // Without a parent there is nothing to lie over, so the result is dropped whole: no count, no
    // weekly entry and no panel.
    if (!parent_) return;
    auto chapter = levels().curChapter();
    auto level = levels().curLevel();
    // Any result but 1 is a lost level here. This runs on each call, so showing the same result
    // twice would count it twice.
    if (weeklyGroups()) {
        WeeklyChallenge& weekly = WeeklyChallenge::sharedInstace();
        if (result == 1)
            weekly.wonLevels(1);
        else
            weekly.lostLevel();
    }
    if (chapter) {
        // The chapter's stars and rewards as they stand now. startPaidReplay writes these copies
        // back, which undoes what the end of the chapter adds to them later.
        nStarsI = chapter->nStars();
        rewarded1I = chapter->rewarded1();
        rewarded2I = chapter->rewarded2();
        rewarded3I = chapter->rewarded3();
    }

    const std::shared_ptr<View>& parentView = parent_->view();
    const std::shared_ptr<View>& screen = view();
    screen->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    // Showing the screen again while it is up adds no second copy; it only moves to the front.
    if (!parentView->containsSubview(screen.get())) parentView->addSubview(screen);
    parentView->bringSubviewToFront(screen.get());

    result_ = result;
    lb_resultCode->setText(format("RESULT CODE %d", result));
    // A developer's line, off in a player's run; the survival panel's score and best take its place.
    lb_resultCode->setHidden(!Settings::shared().getBool("developer.showResultCode") || (level && level->isInfinityLevel()));
    // Must run before the panels are arranged: it decides whether the weapon offer is up, and the
    // banners, the fade and the recommended weapon below all depend on that.
    loadFimDaFaseDetails(result);
    show(vi_bonus_failure, false);
    show(vi_bonus_success, false);
    show(vi_bonus_chapterComplete, false);
    // Leaves a lives pop-up as it was, open or hidden; the null test comes first in case there is
    // none.
    show(vi_popup_life, vi_popup_life && !vi_popup_life->isHidden());
    show(vi_loading, false);
    show(vi_loading_success, false);
    show(vi_loading_chapterCompleted, false);

    const int n = chapter ? chapter->number() : 0;
    const int m = levels().level();
    const bool adsAllowed = !Edition::isPaid() && !theRecord().primeiraCompra();
    ABTestManagerSniper& tests = ABTestManagerSniper::sharedABTestManager();
    bool banners = false;
    // Survival is tested before the duel, so a level that answers yes to both gets the survival
    // panel. A missing level falls through to the ordinary win or loss panels.
    if (level && level->isInfinityLevel()) {
        goInfinity();
    } else if (level && level->isMultiplayer()) {
        goMultiplayer();
    } else {
        // All buttons are put back first because the screen is reused and the last result may have
        // hidden some of them.
        show(bt_menu, true);
        show(bt_retrySuccess, true);
        show(bt_next, true);
        show(bt_endGame, false);
        show(vi_infinity, false);
        // Shown only in a chapter that asks for it and has no bullets left.
        const bool bulletCounter = chapter && chapter->shouldShowBulletsRemaining() && chapter->bulletsRemaining() < 1;
        if (result == 1) {
            show(vi_win, true);
            show(vi_lose, false);
            show(vi_chapterComplete, false);
            show(vi_weeklyCompleted, false);
            // Mission 5 ends the chapter, so its win offers no menu button and the player goes
            // through next() to the chapter's end. Mission 3 shows menu, retry and next; mission 5
            // shows retry and next; a fast-track win shows next alone.
            if (m != 5 && !fastTrack(n)) {
                banners = tests.getTestForTestKey(kABTest_sniperADsCompleted) == 1 && adsAllowed;
            } else {
                show(bt_menu, false);
                if (fastTrack(n)) show(bt_retrySuccess, false);
            }
            show(vi_bullets_success, bulletCounter && m <= 4);
        } else {
            // A loss with the weapon offer up shows no banner, so the two do not compete for the
            // screen.
            banners = tests.getTestForTestKey(kABTest_sniperADsFailed) == 1 && adsAllowed && !fastTrack(n) &&
                      vi_weaponOffer->isHidden();
            show(vi_win, false);
            show(vi_chapterComplete, false);
            show(vi_weeklyCompleted, false);
            show(vi_lose, true);
            // The fast track swaps the menu button for the next button. next() leads from there to
            // goMenu without the question about lost progress, unless it is mission 5 or a replay.
            show(bt_menuFailed, !fastTrack(n));
            show(bt_nextFailed, fastTrack(n));
            // The casts give the list one element type, since the range loop cannot mix views,
            // labels and buttons. These lives and restart controls stay hidden after a loss, which
            // leaves the plain retry.
            for (const auto& hidden : {vi_lives, std::static_pointer_cast<View>(lb_livesToRetry),
                                       std::static_pointer_cast<View>(bt_retryUsingLife),
                                       std::static_pointer_cast<View>(bt_restartChapter),
                                       std::static_pointer_cast<View>(bt_restartChapterMission1)})
                show(hidden, false);
            show(bt_retry, true);
            show(vi_bullets, bulletCounter);
        }
        if (vi_main->isHidden()) vi_main->setHidden(false);
        // Takes down a banner left from an earlier showing. With the sniperBanners test at 1,
        // viewWillAppear is the one in charge and its choice stands.
        if (bannerViewWin && !banners && !bannerViewWin->isHidden() &&
            tests.getTestForTestKey(kABTest_sniperBanners) != 1)
            bannerViewWin->setHidden(true);
        // With the offer up there is no fade: the end values are set at once in the other branch.
        // The block holds its own pointers to both views, so they last as long as the animation
        // needs them.
        if (animated && vi_weaponOffer->isHidden()) {
            screen->setBackgroundColor(Color{0, 0, 0, 0});
            vi_main->setAlpha(0);
            ViewAnimation::animate(1.0, [main = vi_main, screen] {
                main->setAlpha(1);
                screen->setBackgroundColor(kPanelBackground);
            });
        } else {
            vi_main->setAlpha(1);
            screen->setBackgroundColor(kPanelBackground);
        }
    }

    // The small recommended-weapon panel slides in when no offer is up.
    show(vi_recommended, false);
    // Also keeps weaponTypeForSale right: loading the recommendation overwrites it, which must not
    // happen while the offer's buy button is on the screen.
    if (vi_weaponOffer->isHidden() && !ownsAllPremiumGuns() && level && !level->isMassiveKillMission() &&
        !fastTrack(n))
        showRecommended();
}

void FimDaFaseViewController::showRecommended() {
    loadWeaponToReccomend();
    const bool tablet = isTablet();
    // The centre starts as far left of the edge as it ends right of it, from -131 to 131 on a
    // tablet, so a panel no wider than 262 starts out of sight.
    const Point start = tablet ? Point{-131, 545} : Point{-64, 225};
    const Point end = tablet ? Point{131, 545} : Point{64, 225};
    vi_recommended->setCenter(start);
    vi_recommended->setHidden(false);
    // The completion sets the end position once more, so the panel stands there even if the
    // animation was cut short.
    ViewAnimation::animate(
        1.0, [panel = vi_recommended, end] { panel->setCenter(end); },
        // Weak: the panel holds this completion through its running animation.
        [panel = std::weak_ptr<View>(vi_recommended), end](bool) {
            if (auto shown = panel.lock()) shown->setCenter(end);
        });
}

void FimDaFaseViewController::loadFimDaFaseDetails(int result) {
    auto level = levels().curLevel();
    auto chapter = levels().curChapter();
    // Without a level the labels keep their old texts, no mission is counted and the chapter's end
    // is not loaded either.
    if (!level) {
        QM_LOG_WARN("result screen: no mission to show the result %d of", result);
        return;
    }
    const int n = chapter ? chapter->number() : 0;
    const int m = levels().level();
    if (level->isInfinityLevel()) {
        loadInfinity();
    } else if (level->isMultiplayer()) {
        loadMultiplayer();
    } else {
        // Codes outside the mission's own get no words: a mission without texts shows empty labels.
        const std::string tip = level->tipForGameResult(result).value_or("");
        const std::string comment = level->comment().value_or("");
        setText(lb_tip, tip);
        setText(lb_tip2, tip);
        lb_loseTitle->setText(upper(comment));
        lb_winComment->setText(comment);
        lb_winTitle->setText(upper(level->winTitle()));
        // Replaces the mission's tip set above, so it has to come after it. lb_tip2, where the
        // layout has it, keeps the mission's own tip.
        if (fastTrack(n)) lb_tip->setText("Unfortunately, your progress will be lost...");
        lb_winTitle->setFont(fontFor("Arvo-BoldItalic", 50, 21));
        lb_loseTitle->setFont(fontFor("Arvo-BoldItalic", 50, 21));
        for (const auto& label : {lb_winComment, lb_tip, lb_tip2}) setFont(label, fontFor("Arvo-Italic", 40, 18));

        RecordsManager& record = theRecord();
        // Ordinary missions are counted here, won or lost; survival and duels took the branches
        // above and are not.
        record.setLevelsPlayed(record.levelsPlayed() + 1);
        const int played = record.levelsPlayed();
        if (result == 1) {
            vi_weaponOffer->setHidden(true);
            // A win at the 7th mission puts the count back to 6, so the next result reaches 7
            // again. If that one is a loss, the offer appears.
            if (isMilestone(played)) record.setLevelsPlayed(played - 1);  // the milestone waits for a loss
        } else if (level->isMassiveKillMission() || fastTrack(n)) {
            vi_popup_life->setHidden(true);
            vi_weaponOffer->setHidden(true);
            // These missions make no offer even when lost, so the milestone is held back for a
            // later one.
            if (isMilestone(played)) record.setLevelsPlayed(played - 1);
        } else {
            vi_popup_life->setHidden(true);
            vi_weaponOffer->setHidden(true);
            const int losses = chapter ? chapter->getLossesForLevel(m) : 0;
            // Every sixth loss of the same mission jumps ahead: at 6 losses and 10 missions played
            // the count becomes 15, a milestone, and the offer comes now. At 5 losses the count
            // stays at 10. Zero losses are excluded because 0 % 6 is 0 as well.
            if (losses > 0 && losses % 6 == 0) record.setLevelsPlayed(nextMilestone(played));
            // A player with all three weapons gets no offer, but the milestone is then used up,
            // not put back.
            if (isMilestone(record.levelsPlayed()) && !ownsAllPremiumGuns()) {
                loadWeaponToOffer();
                vi_weaponOffer->setHidden(false);
            }
        }
    }
    // Stands outside the branches above, so it runs for mission 5 whatever the result and the kind
    // of mission.
    if (m == 5) loadChapterComplete();
}

void FimDaFaseViewController::loadWeaponToOffer() {
    RecordsManager& record = theRecord();
    record.setOfferedWeapon(record.offeredWeapon() + 1);
    auto level = levels().curLevel();
    // Without a level the type falls back to kPsycho. It is stored for buyWeapon, so the texts,
    // the price and the purchase speak of the same weapon.
    const int type = level ? level->weaponToOffer() : kPsycho;
    weaponTypeForSale = type;
    // The scope is made just to read its texts and its picture. If there is none the labels keep
    // what they had, but the price below is still brought up to date.
    auto scope = Aim::aimForAimTypeRadiusAtPos(type, 0.1f, {0, 0});
    if (scope) {
        lb_offerMessage_weapon->setText(scope->weaponOfferMessage().value_or(""));
        lb_description_weapon->setText(scope->weaponDescription().value_or(""));
        lb_name_weapon->setText(scope->weaponName().value_or(""));
        setImage(im_weapon, scope->weaponImageOffer(), "weapon_offer");
    }
    const std::string word = weaponWord(type);
    // A type without a word passes no price, which hides the price label instead of leaving the
    // last weapon's price in it.
    updatePriceLabelForPrice(*lb_price_weapon, word.empty() ? std::nullopt
                                                            : ShopManager::sharedShopManager().priceStringForProductID(
                                                                  ShopManager::productIdForWord(word)));
    lb_offerMessage_weapon->setFont(fontFor("Arvo-BoldItalic", 34, 17));
    lb_description_weapon->setFont(fontFor("Arvo", 23, 12));
    lb_name_weapon->setFont(fontFor("Arvo-Bold", 23, 12));
    lb_price_weapon->setFont(fontFor("Arvo-Bold", 23, 12));
}

void FimDaFaseViewController::loadWeaponToReccomend() {
    RecordsManager& record = theRecord();
    record.setRecommendedWeapon(record.recommendedWeapon() + 1);
    auto level = levels().curLevel();
    const int type = level ? level->weaponToRecommend() : kPsycho;
    // Takes over the shared type from the offer; the caller makes sure that the offer is hidden
    // first.
    weaponTypeForSale = type;
    if (auto scope = Aim::aimForAimTypeRadiusAtPos(type, 0.1f, {0, 0})) {
        lb_name_weapon_recommended->setText(scope->weaponName().value_or(""));
        setImage(im_weapon_recommended, scope->weaponImageOffer(), "weapon_recommended");
    }
    fitLine(*lb_name_weapon_recommended, fontFor("Arvo-Bold", 24, 11));
}

void FimDaFaseViewController::updatePriceLabelForPrice(Label& label, const std::optional<std::string>& price) {
    label.setHidden(!price);
    if (price) label.setText(*price);
}

void FimDaFaseViewController::removeFimDaFaseViewAnimated(bool) {
    // Asking view() for a screen that was never loaded would load it just to remove it, so this
    // comes first.
    if (!isViewLoaded()) return;
    // A removal in the middle of the fade could leave the panel half transparent. The argument is
    // not used: the screen goes at once.
    vi_main->setAlpha(1);
    removePlainly();
}

// ---- survival -------------------------------------------------------------------

void FimDaFaseViewController::loadInfinity() {
    auto chapter = levels().curChapter();
    auto level = levels().curLevel();
    if (!chapter || !level) return;
    const int shots = chapter->nShots();
    const int kills = chapter->nKillsTarget();
    lb_infinity_shots->setText(format("%i", shots));
    lb_infinity_killsTarget->setText(format("%i", kills));
    lb_infinity_maxStreak->setText(format("%i", level->maxStreak()));
    const int reward = level->rewardForScore();
    // A reward of 0 hides its whole view, though the label inside is still filled.
    vi_infinity_reward->setHidden(reward < 1);
    lb_infinity_moneyEarned->setText(format("%i", reward));
    char accuracy[32];
    // Guards the division when no shot was fired, which shows 0.0%. 5 kills with 7 shots give
    // 71.4%. The figure is not capped: 6 kills with 5 shots show 120.0%.
    std::snprintf(accuracy, sizeof accuracy, "%.1f%%", shots >= 1 ? double(kills) / double(shots) * 100.0 : 0.0);
    lb_infinity_accuracy->setText(accuracy);
    // The large figure is the final score, while the kills line takes the plain score; the streak
    // and the multikills have figures of their own.
    lb_infinity_score->setText(format("%i pts", level->finalScore()));
    lb_infinity_maxStreak_score->setText(format("%i pts", level->finalScoreForStreak()));
    lb_infinity_multiKill_score->setText(format("%i pts", level->finalScoreForMultiKill()));
    lb_infinity_kill_score->setText(format("%i pts", level->score()));
    lb_infinity_multikills->setText(format("%i", level->multikills()));
    // Other levels that load this panel do not touch the label, so it keeps the text that it had.
    if (level->isInfinityLevel())
        lb_newHighScore->setText(level->hasBeatenScore() ? std::string("New High Score!")
                                                         : format("Best Score:\n%i pts", theRecord().infinity_maxScore()));
    for (const auto& label : {lb_infinity_killsTarget, lb_infinity_shots, lb_infinity_accuracy, lb_infinity_maxStreak,
                              lb_infinity_kill_score, lb_infinity_maxStreak_score, lb_infinity_multiKill_score,
                              lb_infinity_multikills})
        fitLine(*label, fontFor("Arvo-BoldItalic", 46, 21));
    fitLine(*lb_infinity_moneyEarned, fontFor("Arvo-BoldItalic", 46, 20));
    fitLine(*lb_infinity_score, fontFor("Arvo-BoldItalic", 86, 45));
    lb_newHighScore->setFont(fontFor("Arvo-BoldItalic", 48, 19));
    lb_newHighScore->setAdjustsFontSizeToFitWidth(true);
    // The best score takes two lines, so both directions are measured here. It must follow the
    // font and the text set above, since it shrinks from them.
    shrinkToFit(*lb_newHighScore);
    std::string best = lb_newHighScore->text();
    // The line break becomes a blank so that the log entry stays on one line; the label keeps its
    // own text.
    std::replace(best.begin(), best.end(), '\n', ' ');
    QM_LOG_INFO("survival result: %s, %s", lb_infinity_score->text().c_str(), best.c_str());
    // No weapon offer over the score panel.
    vi_weaponOffer->setHidden(true);
    vi_popup_life->setHidden(true);
}

void FimDaFaseViewController::goInfinity() {
    auto level = levels().curLevel();
    // The final score goes to the weekly challenge, in addition to the win or loss that the caller
    // has already noted.
    if (weeklyGroups() && level) WeeklyChallenge::sharedInstace().gotPointsInSurvivor(level->finalScore());
    show(vi_lose, false);
    show(vi_win, false);
    show(vi_chapterComplete, false);
    show(vi_weeklyCompleted, false);
    vi_infinity->setHidden(false);
    vi_main->setAlpha(1);
    // The parts start invisible and come in one after the other: the panel in 0.5 s, after a pause
    // of 0.5 s the figures and the reward in 0.5 s, then the score in 0.5 s, about 2 s in all. A
    // part left out of this list would show from the start.
    for (const auto& faded : {vi_infinity, vi_infinity_statistics, vi_infinity_reward,
                              std::static_pointer_cast<View>(lb_infinity_score),
                              std::static_pointer_cast<View>(lb_newHighScore)})
        faded->setAlpha(0);
    const std::shared_ptr<View>& screen = view();
    screen->setBackgroundColor(Color{0, 0, 0, 0});
    // A shared owner, because the later steps run long after this method has returned; each
    // completion passes it on and keeps the screen alive until the last one.
    auto self = std::static_pointer_cast<FimDaFaseViewController>(shared_from_this());
    ViewAnimation::animate(
        0.5, 0, ViewAnimationOptionCurveEaseIn,
        [self, screen] {
            self->vi_infinity->setAlpha(1);
            screen->setBackgroundColor(kPanelBackground);
        },
        [self](bool) {
            ViewAnimation::animate(
                0.5, 0.5, ViewAnimationOptionCurveEaseIn,
                [self] {
                    self->vi_infinity_reward->setAlpha(1);
                    self->vi_infinity_statistics->setAlpha(1);
                },
                [self](bool) {
                    ViewAnimation::animate(0.5, 0, ViewAnimationOptionCurveEaseIn,
                                           [self] {
                                               self->lb_infinity_score->setAlpha(1);
                                               // Started in the block that brings in the score, so
                                               // that the sound comes with it and not with the
                                               // panel.
                                               SoundManager::playSoundFileFormatInLoop("multidao_menor", "mp3", false);
                                               self->lb_newHighScore->setAlpha(1);
                                           });
                });
        });
}

// ---- chapter end and duel ---------------------------------------------------------

// The chapter-complete and weekly-complete panels are in FimDaFaseViewControllerChapter.cpp.

// The duel's form of the screen is in FimDaFaseViewControllerMultiplayer.cpp.

// ---- actions ----------------------------------------------------------------------

void FimDaFaseViewController::next(View*) {
    auto chapter = levels().curChapter();
    const int m = levels().level();
    // Without a chapter there is no next mission to find, so the menu is the way out.
    if (!chapter) {
        goMenu();
        return;
    }
    // modoRetry is above 0 during a paid replay. Winning mission 2 normally leads to mission 3,
    // but as a replay it goes to the chapter's end below, like mission 5.
    if (m != 5 && chapter->modoRetry() < 1) {
        if (fastTrack(chapter->number())) {
            leaveClick();
            goMenu();
        } else {
            goNextLevel();
        }
        return;
    }
    if (chapter->number() == Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_Weekly))) {
        giveRewardCompleted();
        goWeeklyChallengeComplete();
        theRecord().save();
    } else {
        // Stars and unlocks are settled and saved before the panel appears, so leaving the game on
        // that panel loses neither.
        chapter->updateStars();
        chapter->updateUnlocksForNextChapter();
        theRecord().save();
        goChapterComplete();
        // Cleared last, so the chapter's end is still shown with the replay mark set. From here on
        // the chapter counts as normal play again.
        chapter->setModoRetry(0);
    }
    leaveClick();
}

void FimDaFaseViewController::goNextLevel() {
    // The result goes before the next mission is set up, so it does not lie over the new one.
    removeFimDaFaseViewAnimated(true);
    levels().next();
    leaveClick();
}

void FimDaFaseViewController::retry(View*) {
    removeFimDaFaseViewAnimated(false);
    GameLogic::gameScreen().retry();
}

void FimDaFaseViewController::retryUsingLife(View* sender) {
    // A tap on the button passes its sender and gets a plain retry without cost. The alert's
    // answer calls this with null, and only then are lives taken.
    if (sender) {
        retry(sender);
        return;
    }
    RecordsManager& record = theRecord();
    auto chapter = levels().curChapter();
    const int cost = chapter ? chapter->livesToRetry() : 0;
    const int lives = record.livesRemaining();
    const int maxLives = record.getMaxLives();
    // Starts the clock only if this payment breaks a full stock. With a maximum of 5 and a cost of
    // 2, going from 6 to 4 starts it; going from 4 to 2 leaves the running clock alone, so the
    // time already waited is kept.
    if (lives >= maxLives && lives - cost < maxLives) {
        // Spending from a full stock starts the refill clock, on server time when known.
        const double offset = WorldViewController::getNtpOffset_retrieved() ? WorldViewController::getNtpOffset() : 0;
        record.setFirstLifeUsedTime(Clock::shared().now() + offset);
    }
    // The total stops at 0 and does not go negative: 1 life at a cost of 3 leaves 0.
    record.setLivesRemaining(lives - cost >= 1 ? lives - cost : 0);
    // Free lives go first. With 1 free, 4 bought and a cost of 2, freeLeft is -1, which leaves 0
    // free and 3 bought; with 3 free the bought ones are not touched.
    const int freeLeft = record.livesFreeRemaining() - cost;
    if (freeLeft < 0) {
        record.setLivesFreeRemaining(0);
        const int boughtLeft = freeLeft + record.livesBoughtRemaining();
        record.setLivesBoughtRemaining(boughtLeft >= 1 ? boughtLeft : 0);
    } else {
        record.setLivesFreeRemaining(freeLeft);
    }
    // The payment is saved before the retry starts, so ending the game during the mission does not
    // bring the lives back.
    record.save();
    removeFimDaFaseViewAnimated(false);
    GameLogic::gameScreen().retry();
}

void FimDaFaseViewController::restartChapter(View* sender) {
    // Null means that the restart is settled and is carried out; a sender means that the button
    // was tapped and the player is asked first. All five missions lose their count of losses.
    if (!sender) {
        if (auto chapter = levels().curChapter())
            for (int mission = 1; mission <= 5; ++mission) chapter->resetLossesForLevel(mission);
        removeFimDaFaseViewAnimated(false);
        levels().restartChapter();
        leaveClick();
        return;
    }
    popUpType = 1;
    // In mission 1 no earlier mission of the chapter can be lost, so the question is skipped.
    if (levels().level() == 1) {
        restartChapter(nullptr);
        return;
    }
    auto chapter = levels().curChapter();
    const int cost = chapter ? chapter->livesToRetry() : 0;
    const std::string message =
        cost == 1 ? std::string("If you don't want to lose your progress in this chapter, you can use one life to retry "
                                "this mission")
                  : format("If you don't want to lose your progress in this chapter, you can use %d lives to retry this "
                           "mission",
                           cost);
    // Both buttons act here: index 0 retries the mission for lives and index 1 restarts the
    // chapter. Swapping the texts would swap what the answers do.
    AlertView::create("Are you sure?", message, this, "Retry mission", {"Restart chapter"})->show();
}

void FimDaFaseViewController::goMenuFailed(View*) {
    // Set back here because an earlier restart question may have left it at 1, and the answer
    // would then restart the chapter instead of leaving.
    popUpType = 0;
    AlertView::create("Are you sure?", "If you go back to the main screen you will lose your progress in this chapter.",
                      this, "No, keep playing", {"Yes, lose progress"})
        ->show();
}

void FimDaFaseViewController::alertViewClickedButtonAtIndex(AlertView&, int buttonIndex) {
    // In the menu question index 0 does nothing and the result stays up; in the restart question
    // both answers lead on.
    if (popUpType == 0) {
        if (buttonIndex == 1) goMenu();
        return;
    }
    if (buttonIndex == 1)
        restartChapter(nullptr);
    else if (buttonIndex == 0)
        retryUsingLife(nullptr);
}

void FimDaFaseViewController::goMenu(View*) {
    // Both are fetched first, because the duel path clears the current chapter before it is done
    // and still needs the old one for its losses.
    auto chapter = levels().curChapter();
    auto level = levels().curLevel();
    // Ends a paid replay that is left half way, so that next() does not take a later win in this
    // chapter for the end of the replay.
    if (chapter) chapter->setModoRetry(0);
    leaveClick();
    removeFimDaFaseViewAnimated(false);
    // A duel does not go through levels().menu(): the match is ended, the chapter cleared and the
    // game closed down, and then the game screen is dismissed.
    if (level && level->isMultiplayer()) {
        leaveDuelForm();
        SingletonGameCenter::getInstance().endMatch();
        if (chapter) chapter->resetLosses();
        levels().setCurChapter(nullptr);
        GameLogic::termina(true);
        ShopManager::sharedShopManager().checkPendingOffer();
        // Without energy for another duel the player goes back to the lobby, never stays here.
        GameLogic::gameScreen().dismissModalViewControllerAnimated(true);
        return;
    }
    levels().menu();
    ShopManager::sharedShopManager().checkPendingOffer();
}


// ---- the paid replay of one mission -------------------------------------------------

void FimDaFaseViewController::retryMissionNumber(int mission) {
    // Kept in a member because the purchase in clicked_retryMission reads it from there.
    missionToBeRetried = mission;
    clicked_retryMission();
}

void FimDaFaseViewController::clicked_retryMission(View*) {
    leaveClick();
    auto chapter = levels().curChapter();
    if (!chapter) return;
    // A replay already paid for this chapter is played, not bought again.
    if (auto paid = ShopManager::pendingReplayMission(chapter->number())) {
        retryMission(*paid);
        return;
    }
    enterWaitingState();
    // A refused start is cleaned up here, since the loading views would otherwise stay over the
    // screen.
    if (!ShopManager::sharedShopManager().buyReplayWithListener(chapter->number(), missionToBeRetried, asListener()))
        finishWaitingState();
}

void FimDaFaseViewController::retryMission(int mission) {
    auto level = LevelManager::levelFromInt(mission);
    // Only a level that exists and lacks its weapon leads to the weapon screen, with this result
    // kept beneath it. Otherwise the replay starts at once.
    if (level && !level->hasEquippedRequiredWeapon()) {
        // The completion stays until the replay really starts: leaving this weapon screen costs nothing.
        auto weapons = WeaponsViewController::sharedWeaponsViewController();
        weapons->goWeaponsViewAnimatedWithParent(false, this);
        weapons->showPossibleWeaponsForLevel(mission);
        return;
    }
    startPaidReplay(mission);
    leaveClick();
}

void FimDaFaseViewController::startPaidReplay(int mission) {
    auto chapter = levels().curChapter();
    if (chapter) {
        // The mission begins with a clean count of losses, and modoRetry marks the replay so that
        // next() ends the chapter after a win instead of moving on one mission.
        chapter->resetLossesForLevel(mission);
        chapter->setModoRetry(mission);
        // The star money of the completion goes back, never below no coins at all.
        RecordsManager& record = theRecord();
        // With 30 coins and 50 earned the result is 0, not -20.
        record.setMoney(std::max(0, record.money() - chapter->moneyEarned()));
        chapter->setNStars(nStarsI);
        chapter->setRewarded1(rewarded1I);
        chapter->setRewarded2(rewarded2I);
        chapter->setRewarded3(rewarded3I);
        // The amount has just been taken back; set to 0 so that a second replay does not take it
        // again.
        chapter->setMoneyEarned(0);
        // The paid replay is used up only now, at the real start, and the save below follows it.
        // Until this line a new tap would still find it waiting.
        if (ShopManager::pendingReplayMission(chapter->number())) ShopManager::usePendingReplay();
        record.save();
    }
    removeFimDaFaseViewAnimated(false);
    levels().retryMission(mission);
}

// ---- purchases ----------------------------------------------------------------------

void FimDaFaseViewController::clicked_playOn(View*) {
    enterWaitingState();
    closeClick();
    // This purchase leaves IAPmode alone, unlike those for weapons and lives, and it shares their
    // listener and loading views.
    ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(
        ShopManager::productIdForWord("extrabullets"), asListener());
}

void FimDaFaseViewController::clicked_buyWeapon(View*) {
    // Set before buyWeapon, which passes no hint of the panel on; a value left by the other button
    // would choose the wrong step.
    clickedRecommendedWeapon = false;
    buyWeapon();
}

void FimDaFaseViewController::clicked_buyWeaponRecommended(View*) {
    clickedRecommendedWeapon = true;
    buyWeapon();
}

void FimDaFaseViewController::buyWeapon() {
    const RecordsManager& record = theRecord();
    // Each case pairs the product with its own unlocked flag, so a weapon already owned is not
    // bought again. The click below sounds even then.
    switch (weaponTypeForSale) {
        case kMagic: buyProductWithUnlocked(ShopManager::productIdForWord("magicsniper"), record.unlocked_magic()); break;
        case kPsycho:
            buyProductWithUnlocked(ShopManager::productIdForWord("psychosniper"), record.unlocked_psycho());
            break;
        case kGauss: buyProductWithUnlocked(ShopManager::productIdForWord("gausssniper"), record.unlocked_gauss()); break;
        default: break;
    }
    leaveClick();
}

void FimDaFaseViewController::buyProductWithUnlocked(const std::string& productId, bool owned) {
    if (owned) return;
    RecordsManager& record = theRecord();
    // The step records where the purchase came from: a resting mode of 0 becomes 1 for the offer
    // or 7 for the recommendation, and 2 becomes 3 or 9. finishWaitingState has to know each of
    // these values to undo it.
    const int step = clickedRecommendedWeapon ? 7 : 1;
    if (record.IAPmode() == 0 || record.IAPmode() == 2) record.setIAPmode(record.IAPmode() + step);
    enterWaitingState();
    ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(productId, asListener());
}

void FimDaFaseViewController::clicked_closeWeaponOffer(View*) {
    vi_weaponOffer->setHidden(true);
    closeClick();
}

void FimDaFaseViewController::showPopupLives() {
    const int lives = theRecord().livesRemaining();
    auto chapter = levels().curChapter();
    const int cost = chapter ? chapter->livesToRetry() : 0;
    vi_popup_life->setHidden(false);
    lb_popup_text->setText(lives < 1 ? "No lives left!" : "Get more lives!");
    lb_popup_lives->setText(format("%i", lives));
    // Holds references to the labels, so the loop writes to the real outlets and both packs are
    // treated alike.
    struct Pack {
        Label& price;
        Label& top;
        Label& centre;
        const char* word;
        int lives;
    } packs[] = {{*lb_price_small, *lb_popup_small_top, *lb_popup_small_center, "extralifesmall", kSmallPackLives},
                 {*lb_price_big, *lb_popup_big_top, *lb_popup_big_center, "extralifebig", kBigPackLives}};
    for (Pack& pack : packs) {
        const auto price = ShopManager::sharedShopManager().priceStringForProductID(ShopManager::productIdForWord(pack.word));
        pack.price.setText(price.value_or(""));
        pack.top.setText(format("GET %d", pack.lives));
        pack.centre.setText(format("GET %d", pack.lives));
        // One caption of the two is visible: the upper one together with a price, the centred one
        // without.
        pack.top.setHidden(!price);
        pack.centre.setHidden(bool(price));
        pack.price.setFont(fontFor("Arvo-Bold", 20, 11));
        pack.top.setFont(fontFor("Arvo-Bold", 26, 14));
        pack.centre.setFont(fontFor("Arvo-Bold", 32, 17));
    }
    lb_popup_text->setFont(fontFor("Arvo-BoldItalic", 36, 19));
    lb_popup_text->setTextColor(Color{1, 1, 1, 1});
    lb_popup_lives->setFont(fontFor("Arvo-BoldItalic", 50, 27));
    // Hidden once the small pack would be enough: 0 lives and a cost of 3 hide it, a cost of 4
    // shows it.
    vi_blocker->setHidden(lives + kSmallPackLives >= cost);
}

void FimDaFaseViewController::clicked_closePopup(View*) {
    vi_popup_life->setHidden(true);
    closeClick();
}

void FimDaFaseViewController::clicked_shop2(View*) {
    RecordsManager& record = theRecord();
    // Purchases of lives use a step of 6, giving 6 or 8. A mode that is not at rest stays as it
    // is, so two quick taps add the step once.
    if (record.IAPmode() == 0 || record.IAPmode() == 2) record.setIAPmode(record.IAPmode() + 6);
    enterWaitingState();
    closeClick();
    ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(
        ShopManager::productIdForWord("extralifesmall"), asListener());
}

void FimDaFaseViewController::clicked_shop10(View*) {
    RecordsManager& record = theRecord();
    if (record.IAPmode() == 0 || record.IAPmode() == 2) record.setIAPmode(record.IAPmode() + 6);
    enterWaitingState();
    closeClick();
    ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(
        ShopManager::productIdForWord("extralifebig"), asListener());
}

void FimDaFaseViewController::enterWaitingState() {
    // The loading views are switched together because this does not know which panel is in front;
    // the last two exist only in some layouts.
    show(vi_loading, true);
    show(vi_loading_success, true);
    show(vi_loading_chapterCompleted, true);
}

void FimDaFaseViewController::finishWaitingState() {
    RecordsManager& record = theRecord();
    // Returns the mode to the resting value it came from: 1, 6 and 7 go to 0, while 3, 8 and 9 go
    // to 2. A new step in a buy method needs its two cases here, or the mode would stay raised and
    // later purchases would not be marked.
    switch (record.IAPmode()) {
        case 1: case 6: case 7: record.setIAPmode(0); break;
        case 3: case 8: case 9: record.setIAPmode(2); break;
        default: break;
    }
    show(vi_loading, false);
    show(vi_loading_success, false);
    show(vi_loading_chapterCompleted, false);
}

// Nothing else changes: the offer or pop-up that started the purchase stays where it was.
void FimDaFaseViewController::handleOnShopTransactionFailed(const std::string&) { finishWaitingState(); }

// The shop has credited and saved every purchase already; the screen only moves on.
void FimDaFaseViewController::handleOnShopTransactionCompleted(const std::string& productId) {
    // Comes first, so that the mode and the loading views are put right whichever product was
    // bought, including the branch that returns early.
    finishWaitingState();
    const std::optional<std::string> word = ShopManager::wordOfProductId(productId);
    if (word == "retry") {
        // The mission is read from the paid replay and not from missionToBeRetried, so it is right
        // even if the member has changed since the tap. Without a waiting replay nothing starts.
        if (auto chapter = levels().curChapter())
            if (auto paid = ShopManager::pendingReplayMission(chapter->number())) retryMission(*paid);
    } else if (word == "extralifesmall" || word == "extralifebig") {
        // Only the count is refreshed. Unlike the pause screen, this one does not go on to a
        // retry; the player chooses it.
        lb_livesRemaining->setText(format("%i", theRecord().livesRemaining()));
    } else if (word == "extrabullets") {
        // Both panels are cleared because the bullets can be bought after a win as well as after a
        // loss.
        vi_bullets->setHidden(true);
        vi_bullets_success->setHidden(true);
        vi_popup_life->setHidden(true);
        ShopManager::sharedShopManager().scheduleFutureOffer();
        return;
    } else {
        // The remaining products, the weapons among them, land here. Both weapon panels go, since
        // either may have started the purchase.
        SoundManager::playSoundFileFormatInLoop("dinheiro", "wav", false);
        vi_weaponOffer->setHidden(true);
        vi_recommended->setHidden(true);
    }
    vi_popup_life->setHidden(true);
    ShopManager::sharedShopManager().scheduleFutureOffer();
}

}  // namespace qm
