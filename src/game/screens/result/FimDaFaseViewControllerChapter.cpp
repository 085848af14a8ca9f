// The end of a chapter on the result screen: the chapter-complete panel with
// this run's stars, statistics, star money and the retry buttons of the lost
// missions; leaving it for the map; the weekly-complete panel that pays the
// weekly mission's reward once per cycle; and the special rating pop-up.
#include <algorithm>
#include <cstdio>

#include "core/Log.h"
#include "core/Format.h"
#include "core/NotificationCenter.h"
#include "core/Value.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/OfferTimers.h"
#include "game/support/Edition.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/Device.h"
#include "platform/LinkOpener.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/TextField.h"
#include "ui/TextFieldDelegate.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace qm {

// The review box tells the screen of its return key.
class FimDaFaseViewController::ReviewFieldDelegate : public TextFieldDelegate {
public:
    // The screen holds this object in a shared_ptr, so the link back is a plain reference: a
    // shared one would make a cycle. The owner must outlive the delegate.
    explicit ReviewFieldDelegate(FimDaFaseViewController& owner) : owner_(owner) {}
    bool textFieldShouldReturn(TextField& field) override { return owner_.textFieldShouldReturn(field); }

private:
    FimDaFaseViewController& owner_;
};

namespace {

// Besides the count, this is the stand-by kind used when there is no map. As an index it lies one
// past the end of the five-entry reward tables, so it has to be tested before any lookup.
constexpr int kWeeklyKinds = 5;  // 0 to 4; 5 is none
// The last chapter number the five-star reward may fill up; chapters numbered 14 and above get no
// stars from it.
constexpr int kStoryChapters = 13;
// A gun code for setAim, not a reward kind. The weekly reward that unlocks this gun happens to be
// kind 4 as well, but the two numbers are independent.
constexpr int kMagic = 4;
const Color kPanelBackground{239 / 255.0f, 236 / 255.0f, 234 / 255.0f, 1};
const Color kClear{0, 0, 0, 0};

RecordsManager& theRecord() { return RecordsManager::sharedRecordsManager(); }
LevelManager& levels() { return LevelManager::sharedLevelManager(); }

// With no device object the answer is false, so the fonts fall back to the phone sizes.
bool isTablet() {
    Device* device = Platform::shared().device.get();
    return device && device->idiom() == Idiom::Tablet;
}

Font fontFor(const char* name, float tablet, float phone) { return Font::named(name, isTablet() ? tablet : phone); }

std::string format(const char* pattern, int value) { return formatString(pattern, value); }

// Groups 1 and 3 of this test play without the money box on the chapter-complete panel; the same
// answer is one half of the gun-of-the-week condition.
bool noSoftCurrency() {
    const int group = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_NoSoftCurrencyMode);
    return group == 1 || group == 3;
}

// Both tests must agree: return-rate group 6 or 7, and a group without soft currency. A player in
// group 6 who still has the money box gets none of the gun-of-the-week steps.
bool gunOfTheWeekGroups() {
    const int returnRate = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_returnRateTest);
    return (returnRate == 6 || returnRate == 7) && noSoftCurrency();
}

// The map the title screen keeps; none outside a full game (a unit test's game screen alone).
WorldViewController* theMap() {
    // Gives a plain pointer that the caller doesn't own. It is null with no window, with a root
    // that isn't the title screen, or when the title has no map yet, so callers must test it.
    Window* window = Window::keyWindow();
    if (!window) return nullptr;
    auto* title = dynamic_cast<MainMenuViewController*>(window->rootViewController().get());
    return title ? title->controladorMundo().get() : nullptr;
}

// Takes "shown" and flips it for setHidden. A null view is skipped, which lets the callers pass
// outlets that the layout left unbound.
template <class V>
void show(const std::shared_ptr<V>& view, bool shown) {
    if (view) view->setHidden(!shown);
}

// Sets the opacity at once. It turns into a fade only when called inside the block of a
// ViewAnimation, which is how the panels below use it: 0 before the animation, 1 inside it.
template <class V>
void fade(const std::shared_ptr<V>& view, float alpha) {
    if (view) view->setAlpha(alpha);
}

void setText(const std::shared_ptr<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}

void setFont(const std::shared_ptr<Label>& label, const Font& font) {
    if (label) label->setFont(font);
}

void setPicture(const std::shared_ptr<ImageView>& view, const std::string& name) {
    if (view) view->setImage(ImageAsset::named(name));
}

// Text without its first `count` characters (code points); empty when it has no more.
std::string withoutFirstCharacters(const std::string& text, size_t count) {
    // Counts in UTF-8 characters, so a cut can't fall inside one: after the lead byte it steps
    // over continuation bytes, those of the form 10xxxxxx. With "éa" and count 1, the position
    // goes 0, 1, then 2 past the second byte of "é", and "a" is left.
    size_t at = 0;
    for (size_t skipped = 0; skipped < count; ++skipped) {
        if (at >= text.size()) return {};
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return text.substr(at);
}

}  // namespace

// The missions whose retry button the panel shows, as "2 4", or "none".
std::string FimDaFaseViewController::retryMissionsText() const {
    // Reads the buttons' hidden flags rather than the chapter, so it describes the panel as last
    // filled; call it after loadChapterComplete. Unbound buttons are left out.
    std::string text;
    for (size_t k = 0; k < bt_retryMission.size(); ++k)
        if (bt_retryMission[k] && !bt_retryMission[k]->isHidden()) text += (text.empty() ? "" : " ") + std::to_string(k + 1);
    return text.empty() ? "none" : text;
}

// The table is built on the first call and shared from then on. The strings are the names the
// layout uses, so renaming one here without the layout breaks the link. Optional outlets are those
// a layout may lack.
const LayoutBindings& FimDaFaseViewController::chapterEndBindings() {
    using F = FimDaFaseViewController;
    static const LayoutBindings bindings = [] {
        LayoutBindings b;
        b.outlet("vi_chapterComplete_old", &F::vi_chapterComplete_old)
            .outlet("vi_chapterComplete_new", &F::vi_chapterComplete_new)
            .outlet("lb_losses", &F::lb_losses)
            .outlet("lb_losses_new", &F::lb_losses_new)
            .outlet("lb_lossesForNextStar", &F::lb_lossesForNextStar)
            .outlet("lb_lossesForNextStar_new", &F::lb_lossesForNextStar_new)
            .outlet("im_star1", &F::im_star1)
            .outlet("im_star2", &F::im_star2)
            .outlet("im_star3", &F::im_star3)
            .outlet("im_star1_new", &F::im_star1_new)
            .outlet("im_star2_new", &F::im_star2_new)
            .outlet("im_star3_new", &F::im_star3_new)
            .outlet("lb_killsTarget", &F::lb_killsTarget)
            .outlet("lb_killsTarget_new", &F::lb_killsTarget_new)
            .outlet("lb_killsInnocent", &F::lb_killsInnocent)
            .outlet("lb_killsInnocent_new", &F::lb_killsInnocent_new)
            .optionalOutlet("lb_killsClient", &F::lb_killsClient)
            .outlet("lb_shots", &F::lb_shots)
            .outlet("lb_shots_new", &F::lb_shots_new)
            .outlet("lb_accuracy", &F::lb_accuracy)
            .outlet("lb_accuracy_new", &F::lb_accuracy_new)
            .outlet("lb_moneyEarned", &F::lb_moneyEarned)
            .outlet("lb_moneyEarned_new", &F::lb_moneyEarned_new)
            .outlet("vi_reward", &F::vi_reward)
            .outlet("vi_reward_new", &F::vi_reward_new)
            .outlet("vi_statistics", &F::vi_statistics)
            .outlet("vi_statistics_new", &F::vi_statistics_new)
            .outlet("lb_nextChapter", &F::lb_nextChapter)
            .outlet("bt_menuChapterComplete", &F::bt_menuChapterComplete)
            .outlet("vi_unlock", &F::vi_unlock)
            .outlet("vi_stars", &F::vi_stars)
            .outlet("vi_continue", &F::vi_continue)
            .outlet("vi_gun", &F::vi_gun)
            .outlet("vi_premium", &F::vi_premium)
            .outlet("vi_weeklyNextReward", &F::vi_weeklyNextReward)
            .outlet("lb_weekly_reward", &F::lb_weekly_reward)
            .outlet("img_weekly_difficulty", &F::img_weekly_difficulty)
            .outlet("bt_menuWeekly", &F::bt_menuWeekly)
            .outlet("vi_specialRating", &F::vi_specialRating)
            .outlet("vi_specialRating_base", &F::vi_specialRating_base)
            .outlet("vi_specialRating_stars", &F::vi_specialRating_stars)
            .outlet("vi_specialRating_review", &F::vi_specialRating_review)
            .outlet("vi_specialRating_write", &F::vi_specialRating_write)
            .outlet("lb_ratingMessage", &F::lb_ratingMessage)
            .outlet("popUpTextField", &F::popUpTextField)
            .optionalOutlet("bt_rateYes", &F::bt_rateYes)
            .optionalOutlet("bt_rateNo", &F::bt_rateNo)
            .optionalOutlet("bt_writeReview", &F::bt_writeReview)
            .optionalOutlet("bt_reviewYes", &F::bt_reviewYes)
            .optionalOutlet("bt_reviewNo", &F::bt_reviewNo)
            .action("goMenuAfterChapterComplete", &F::goMenuAfterChapterComplete)
            .action("clicked_rating1", &F::clicked_rating1)
            .action("clicked_rating2", &F::clicked_rating2)
            .action("clicked_rating3", &F::clicked_rating3)
            .action("clicked_rating4", &F::clicked_rating4)
            .action("clicked_rating5", &F::clicked_rating5)
            .action("clicked_rateYes", &F::clicked_rateYes)
            .action("clicked_rateNo", &F::clicked_rateNo)
            .action("clicked_writeReview", &F::clicked_writeReview)
            .action("clicked_reviewYes", &F::clicked_reviewYes)
            .action("clicked_reviewNo", &F::clicked_reviewNo);
        // Layout names count from 1 and the arrays from 0: "lb_mission1" fills lb_mission[0]. The
        // retry buttons are "bt_retry1" to "bt_retry5" in the layout but bt_retryMission here.
        // Each lambda copies k, because it runs after the loop has ended.
        for (size_t k = 0; k < 5; ++k) {
            const std::string n = std::to_string(k + 1);
            b.outletIn<F, Label>("lb_mission" + n, [k](F& f) -> std::shared_ptr<Label>& { return f.lb_mission[k]; })
                .outletIn<F, Label>("lb_fails" + n, [k](F& f) -> std::shared_ptr<Label>& { return f.lb_fails[k]; })
                .outletIn<F, Button>("bt_retry" + n,
                                     [k](F& f) -> std::shared_ptr<Button>& { return f.bt_retryMission[k]; })
                .outletIn<F, Button>("bt_rating" + n, [k](F& f) -> std::shared_ptr<Button>& { return f.bt_rating[k]; });
        }
        return b;
    }();
    return bindings;
}

// ---- the chapter-complete panel ---------------------------------------------------

std::string FimDaFaseViewController::nextChapterLine(int chapter) {
    // Ordered by the chapter just finished, so entry 0 speaks of chapter 2. Inserting a line
    // shifts the hint of each later chapter.
    static const char* const kLines[] = {
        "Let's move to chapter 2. A glittering film premiere is waiting...",
        "Next chapter you will be able to change the fate of the whole city!",
        "A governor in danger needs your help. Get ready for the next chapter!",
        "The crowd is waiting for its favourite singer. Can you keep him safe?",
        "You're getting really good... Are you ready for the Army?",
        "A bomberman can kill many innocents. Avoid it in the next chapter.",
        "Don't forget to challenge your friends in Multiplayer mode.",
        "Only very skilled snipers can hit targets when the wind is changing.",
        "There is a shootout coming up. Get prepared!",
        "Prepare your Night Vision gun to succeed in the next chapter.",
        "Next chapter you will be able to show your puzzle and sniper skills.",
        "Don't miss next special missions in the dark...",
        "I'm sure you will enjoy the Survival Mode!",
        "Let's look for other criminals around here...",
        "Merry Christmas!",
        "Happy Easter!",
        "Happy 4th of July!",
    };
    // There are 17 lines, so 0 (no valid chapter) and 18 or more take this general hint, the same
    // text as chapter 14's, instead of reading outside the table.
    if (chapter < 1 || chapter > int(std::size(kLines))) return "Let's look for other criminals around here...";
    return kLines[chapter - 1];
}

// Fills texts, fonts and visibility but no opacity; goChapterComplete adds the fades. Without a
// current chapter it returns early and the panel keeps what it showed before.
void FimDaFaseViewController::loadChapterComplete() {
    auto chapter = levels().curChapter();
    if (!chapter) {
        QM_LOG_WARN("result screen: no chapter to fill the chapter-complete panel with");
        return;
    }
    // Both limits are inclusive, here and in stars(): a run with exactly lossesFor2Star losses
    // still earns the second star.
    const int losses = chapter->nLosses();
    const int for2 = chapter->lossesFor2Star(), for3 = chapter->lossesFor3Star();
    std::string lossesText, nextStarText;
    if (losses > for3) {
        lossesText = format(losses > 1 ? "%i failed missions" : "%i failed mission", losses);
        // Picks the nearest star not yet earned. With limits of 6 for two stars and 2 for three, 8
        // losses give "next star: 6 fails", while 4 or 6 losses already hold the second star and
        // give "next star: 2 fails".
        const int threshold = for2 < losses ? for2 : for3;
        nextStarText = format(threshold > 1 ? "next star: %i fails" : "next star: %i fail", threshold);
    } else {
        // Reached with all three stars earned, so there is no next star to name; one or more
        // losses within the limit still count as "Almost".
        lossesText = losses != 0 ? "Almost Flawless!" : "Flawless!";
        nextStarText = "Well done, agent.";
    }
    setText(lb_losses, lossesText);
    setText(lb_losses_new, lossesText);
    setText(lb_lossesForNextStar, nextStarText);
    setText(lb_lossesForNextStar_new, nextStarText);
    setText(lb_nextChapter, nextChapterLine(chapter->number()));

    const int shots = chapter->nShots(), kills = chapter->nKillsTarget();
    char accuracy[32];
    // The test on shots avoids a division by zero: a run without a shot shows 0.0%. For example 7
    // kills with 9 shots give 77.8%.
    std::snprintf(accuracy, sizeof accuracy, "%.1f%%", shots != 0 ? double(kills) / double(shots) * 100.0 : 0.0);
    for (const auto& label : {lb_shots, lb_shots_new}) setText(label, format("%i", shots));
    for (const auto& label : {lb_killsTarget, lb_killsTarget_new}) setText(label, format("%i", kills));
    // Killed clients are added to the innocents, so the panel shows one number for both: 2
    // innocents and 1 client read as 3.
    for (const auto& label : {lb_killsInnocent, lb_killsInnocent_new})
        setText(label, format(" %i", chapter->nKillsInnocent() + chapter->nKillsClient()));
    for (const auto& label : {lb_accuracy, lb_accuracy_new}) setText(label, accuracy);

    const int money = chapter->moneyEarned();
    // The money box and the next-chapter hint exclude each other. With no money earned, or in the
    // groups without soft currency, the box is hidden and the hint takes its turn. The later fades
    // change opacity only, so what is hidden here stays hidden.
    const bool moneyBox = money >= 1 && !noSoftCurrency();
    show(vi_reward, moneyBox);
    show(vi_reward_new, moneyBox);
    if (moneyBox)
        for (const auto& label : {lb_moneyEarned, lb_moneyEarned_new}) setText(label, format("%i", money));
    show(lb_nextChapter, !moneyBox);

    // A mission lost at least once gets its retry button. These hidden flags are also what
    // retryMissionsText reports.
    for (int k = 1; k <= 5; ++k) {
        const int failed = chapter->getLossesForLevel(k);
        setText(lb_fails[size_t(k - 1)], format("%i", failed));
        show(bt_retryMission[size_t(k - 1)], failed != 0);
    }

    for (const auto& label : {lb_losses, lb_losses_new, lb_lossesForNextStar, lb_lossesForNextStar_new})
        setFont(label, fontFor("Arvo-BoldItalic", 40, 19));
    // The longest of the lines below fits the panel in four lines on either form.
    setFont(lb_nextChapter, fontFor("Arvo-BoldItalic", 24, 13));
    // Covers the statistics in both copies of the panel. lb_killsClient is an optional outlet, and
    // setFont skips it when it is unbound.
    for (const auto& label : {lb_killsTarget, lb_killsTarget_new, lb_killsInnocent, lb_killsInnocent_new, lb_shots,
                              lb_shots_new, lb_accuracy, lb_accuracy_new, lb_killsClient})
        setFont(label, fontFor("Arvo-BoldItalic", 32, 14));
    for (const auto& label : {lb_moneyEarned, lb_moneyEarned_new}) setFont(label, fontFor("Arvo-BoldItalic", 35, 20));
    for (const auto& label : lb_mission) setFont(label, fontFor("Arvo-Bold", 25, 12));
    for (const auto& label : lb_fails) setFont(label, fontFor("Arvo-Bold", 68, 32));
}

// Prepares the panel fully transparent, then brings it in through a chain of three animations,
// each started by the completion of the one before. By the delays and durations, the stars and
// losses are in after about 1 second and the statistics after about 1.5.
void FimDaFaseViewController::goChapterComplete() {
    show(vi_lose, false);
    show(vi_win, false);
    show(vi_weeklyCompleted, false);
    show(lb_resultCode, false);
    // Must come before the fades below, since it decides which boxes are hidden at all and sets
    // the retry buttons that the log line at the end lists.
    loadChapterComplete();

    // The views are un-hidden at opacity 0, because the animations change only the opacity and a
    // hidden view would stay unseen.
    for (const auto& panel : {vi_chapterComplete, vi_chapterComplete_old, vi_chapterComplete_new}) {
        show(panel, true);
        fade(panel, 0);
    }
    for (const auto& view : {vi_statistics, vi_statistics_new, vi_reward, vi_reward_new}) fade(view, 0);
    for (const auto& label : {lb_losses, lb_losses_new, lb_lossesForNextStar, lb_lossesForNextStar_new, lb_nextChapter})
        fade(label, 0);
    for (const auto& star : {im_star1, im_star2, im_star3, im_star1_new, im_star2_new, im_star3_new}) fade(star, 0);
    show(bt_menu, false);
    // The recommended gun would cover the first missions' counts on the small phone.
    show(vi_recommended, false);
    // Used without a null test, unlike the views passed to show and fade, so the layout must be
    // loaded and vi_main bound before this method is called.
    vi_main->setAlpha(1);
    const std::shared_ptr<View>& screen = view();
    screen->setBackgroundColor(kClear);

    // Weak: the panels keep the chain's steps while their animations run.
    std::weak_ptr<FimDaFaseViewController> weak =
        std::static_pointer_cast<FimDaFaseViewController>(shared_from_this());
    // No duration and no delay: this step makes the panels and background appear without a fade,
    // and its completion starts the visible part. The lambda copies the screen's shared_ptr,
    // though the local is a reference, so the view stays alive for the step.
    ViewAnimation::animate(
        0, 0, ViewAnimationOptionCurveEaseIn,
        [weak, screen] {
            if (auto self = weak.lock())
                for (const auto& panel : {self->vi_chapterComplete, self->vi_chapterComplete_old,
                                          self->vi_chapterComplete_new})
                    fade(panel, 1);
            screen->setBackgroundColor(kPanelBackground);
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            show(self->vi_win, false);
            // The inner lambdas capture the weak pointer again and not the locked self, which
            // would keep the screen alive through the rest of the chain.
            ViewAnimation::animate(
                0.5, 0.5, ViewAnimationOptionCurveEaseIn,
                [weak] {
                    auto self = weak.lock();
                    if (!self) return;
                    // Called inside the animation block, so the opacities it sets become the fade
                    // of the earned stars.
                    self->stars();
                    for (const auto& label : {self->lb_losses, self->lb_losses_new, self->lb_lossesForNextStar,
                                              self->lb_lossesForNextStar_new})
                        fade(label, 1);
                },
                [weak](bool) {
                    ViewAnimation::animate(0.5, 0, ViewAnimationOptionCurveEaseIn, [weak] {
                        auto self = weak.lock();
                        if (!self) return;
                        SoundManager::playSoundFileFormatInLoop("estrela_1", "wav", false);
                        // The list needs one element type, so the label is cast to View to stand
                        // beside the views. Fading in a hidden reward box or hint has no visible
                        // effect.
                        for (const auto& view : {self->vi_statistics, self->vi_statistics_new, self->vi_reward,
                                                 self->vi_reward_new,
                                                 std::static_pointer_cast<View>(self->lb_nextChapter)})
                            fade(view, 1);
                    });
                });
        });
    // Runs as soon as the chain has been started, not when it ends.
    show(vi_bonus_chapterComplete, false);
    if (auto chapter = levels().curChapter()) {
        const int losses = chapter->nLosses();
        // Tests the stricter limit first, with the same inclusive limits as stars(). With limits 6
        // and 2, 4 losses fail the first test and pass the second, giving 2 stars.
        const int earned = losses <= chapter->lossesFor3Star() ? 3 : losses <= chapter->lossesFor2Star() ? 2 : 1;
        QM_LOG_INFO("chapter complete: chapter %d, %d stars this run, %d star money, retry for %s",
                    int(chapter->number()), earned, int(chapter->moneyEarned()), retryMissionsText().c_str());
    }
}

// The first star is lit for finishing at all, even when there is no chapter to read. The others
// are set to 1 or 0 explicitly, so a star left over from an earlier showing of this kept screen is
// cleared.
void FimDaFaseViewController::stars() {
    auto chapter = levels().curChapter();
    const int losses = chapter ? chapter->nLosses() : 0;
    const bool second = chapter && losses <= chapter->lossesFor2Star();
    const bool third = chapter && losses <= chapter->lossesFor3Star();
    for (const auto& star : {im_star1, im_star1_new}) fade(star, 1);
    for (const auto& star : {im_star2, im_star2_new}) fade(star, second ? 1 : 0);
    for (const auto& star : {im_star3, im_star3_new}) fade(star, third ? 1 : 0);
}

void FimDaFaseViewController::goMenuAfterChapterComplete(View*) {
    auto chapter = levels().curChapter();
    auto level = levels().curLevel();
    // Read before goMenu for the same reason as the flag below; 0 stands for no chapter.
    const int n = chapter ? chapter->number() : 0;
    // Taken before the menu forgets the chapter and its mission.
    const bool firstCompletion = nStarsI == 0 && level && !level->isInfinityLevel() && !level->isMultiplayer();
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    goMenu();

    WorldViewController* map = theMap();
    if (!map) QM_LOG_WARN("chapter end: no map to show what chapter %d opened", n);
    // The offer check comes before the map test in the condition, so it runs, with its refresh,
    // even when there is no map. Swapping the two would skip it then.
    if (gunOfTheWeekGroups()) {
        // Refreshes the open flags of chapters 1 to 13 on the way.
        if (shouldShowCrazyOffer() && map) map->goCrazyReward();
        // The call itself awards the part and returns its number, 0 for none. Without a map the
        // part is still won, just not shown.
        if (const int32_t part = awardGunOfTheWeekPart(); part != 0) {
            QM_LOG_INFO("chapter end: the rocket launcher's part %d is won", int(part));
            if (map) map->goGunOfTheWeek(part);
        }
    }
    // One or the other: a first completion gets the announcement and no interstitial step, a
    // repeated one the reverse.
    if (firstCompletion) {
        QM_LOG_INFO("chapter end: chapter %d completed for the first time, announced on the map", n);
        if (map) map->goAchievementUnlocked(n);
    } else {
        QM_LOG_INFO("chapter end: chapter %d completed again, the map's interstitial step", n);
        if (map) map->goInterstitialAtViewController(map);
    }
}

// Unlike goMenuAfterChapterComplete, this asks for both the announcement and the interstitial,
// without checking for a first completion. The chapter number is taken before goMenu here too.
void FimDaFaseViewController::clicked_endGame(View*) {
    auto chapter = levels().curChapter();
    const int n = chapter ? chapter->number() : 0;
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    goMenu();
    if (WorldViewController* map = theMap()) {
        map->goAchievementUnlocked(n);
        map->goInterstitialAtViewController(map);
    }
}

// ---- the weekly-complete panel ----------------------------------------------------

void FimDaFaseViewController::giveRewardCompleted() {
    WorldViewController* map = theMap();
    if (!map) QM_LOG_WARN("weekly: no map to tell this cycle's reward");
    giveRewardCompletedOfKind(map ? map->rewardWeeklyType() : kWeeklyKinds);
}

bool FimDaFaseViewController::giveRewardCompletedOfKind(int kind) {
    RecordsManager& record = theRecord();
    // One reward a weekly cycle: a mission won again the same cycle shows the panel and pays nothing.
    if (record.weekly_status() == 2) {
        QM_LOG_INFO("weekly: this cycle's reward was paid already");
        return false;
    }
    // This is the value the early return looks for, so a second call in the same cycle leaves
    // before it changes or saves anything.
    record.setWeekly_status(2);
    bool paid = true;
    switch (kind) {
        case 0:
            record.setShouldUnlockAllChapters(true);
            // Posted after the record has changed, so that a listener reading the record finds the
            // new state; the star reward keeps the same order.
            NotificationCenter::defaultCenter().post("UpdateWorlds", this);
            break;
        case 1: {
            // Hands out five stars in chapter order, filling each chapter to three before going
            // on. With 3, 1, 2 and 0 stars in chapters 1 to 4, they get 0, 2, 1 and 2. If the
            // chapters up to 13 can't take all five, the remainder is dropped.
            int left = 5;
            for (int number = 1; number <= kStoryChapters && left > 0; ++number) {
                // Searches by number, so the reward doesn't depend on the order of the record's
                // list; empty entries are skipped.
                for (const auto& chapter : record.chapters()) {
                    if (!chapter || chapter->number() != number) continue;
                    // The inner max keeps a chapter above three stars from giving a negative
                    // number, which would take stars away and raise what is left.
                    const int added = std::min(left, std::max(0, 3 - chapter->nStars()));
                    chapter->setNStars(chapter->nStars() + added);
                    left -= added;
                }
            }
            NotificationCenter::defaultCenter().post("UpdateWorlds", this);
            break;
        }
        // The three continues are given by lowering the count of used ones. The new value may go
        // below zero: 1 used becomes -2.
        case 2: record.setPlayOnUsed(record.playOnUsed() - 3); break;
        case 3: record.setWonFastReload(true); break;
        // Unlocks the gun and also passes its code to setAim, so the reward changes the current
        // choice as well as the ownership.
        case 4:
            record.setUnlocked_magic(true);
            record.setAim(kMagic);
            break;
        default:
            QM_LOG_ERROR("weekly: the reward kind %d is none the game knows; nothing is paid", kind);
            paid = false;
            break;
    }
    // One save after the switch writes the cycle's status and the reward together.
    record.save();
    if (paid) QM_LOG_INFO("weekly: the reward of kind %d is paid", kind);
    return paid;
}

// Shows the panel and pays nothing; the payment is made by giveRewardCompleted. Without a map no
// reward view is chosen and no preview follows.
void FimDaFaseViewController::goWeeklyChallengeComplete() {
    WorldViewController* map = theMap();
    const int kind = map ? map->rewardWeeklyType() : kWeeklyKinds;
    const int next = map ? map->rewardWeeklyTypeNext() : kWeeklyKinds;
    const int difficulty = map ? map->rewardDifNext() : -1;

    show(vi_win, false);
    show(vi_lose, false);
    show(vi_chapterComplete, false);
    show(lb_resultCode, false);
    show(bt_menu, false);
    show(vi_recommended, false);
    vi_main->setAlpha(1);
    show(vi_weeklyCompleted, true);
    fade(vi_weeklyCompleted, 0);
    // The order is the reward kind, and the names don't make that plain: vi_gun belongs to kind 3,
    // the fast reload, and vi_premium to kind 4, the Magic gun. It must stay in step with the
    // switch in giveRewardCompletedOfKind.
    const std::shared_ptr<View> rewards[] = {vi_unlock, vi_stars, vi_continue, vi_gun, vi_premium};
    for (const auto& reward : rewards) show(reward, false);
    show(vi_weeklyNextReward, false);
    // A kind outside 0 to 4 gives a null view, which show and fade ignore, so the panel then
    // appears without a reward picture.
    const std::shared_ptr<View> reward = kind >= 0 && kind < kWeeklyKinds ? rewards[kind] : nullptr;
    show(reward, true);
    fade(reward, 0);
    const std::shared_ptr<View>& screen = view();
    screen->setBackgroundColor(kClear);

    std::weak_ptr<FimDaFaseViewController> weak =
        std::static_pointer_cast<FimDaFaseViewController>(shared_from_this());
    // The panel and reward are in after about 1 second; the completion then brings the preview in
    // over the next second. The reward view is captured by its own shared_ptr and so needs no
    // lock.
    ViewAnimation::animate(
        0.5, 0.5, ViewAnimationOptionCurveEaseIn,
        [weak, reward, screen] {
            if (auto self = weak.lock()) fade(self->vi_weeklyCompleted, 1);
            fade(reward, 1);
            screen->setBackgroundColor(kPanelBackground);
        },
        [weak, next, difficulty](bool) {
            auto self = weak.lock();
            // With no next reward the preview keeps the hidden state set before the animation.
            if (!self || next == kWeeklyKinds) return;
            // Indexed by the next reward's kind, in the same order as the reward views; the
            // pictures below are indexed by difficulty 0 to 2.
            static const char* const kPreviews[] = {"Unlock all chapters", "5 stars to unlock new missions",
                                                    "3 'Play On' for Army missions",
                                                    "Special fast reload for all guns!",
                                                    "Get Shotgun sniper FOR FREE"};
            static const char* const kDifficulties[] = {"wc_easy.png", "wc_medium.png", "wc_hard.png"};
            show(self->vi_weeklyNextReward, true);
            fade(self->vi_weeklyNextReward, 0);
            // The range tests guard the table lookups. A value outside them, such as difficulty
            // -1, leaves the text or picture as it was.
            if (next >= 0 && next < kWeeklyKinds) setText(self->lb_weekly_reward, kPreviews[next]);
            if (difficulty >= 0 && difficulty <= 2) setPicture(self->img_weekly_difficulty, kDifficulties[difficulty]);
            ViewAnimation::animate(0.5, 0.5, ViewAnimationOptionCurveEaseIn, [weak] {
                if (auto self = weak.lock()) fade(self->vi_weeklyNextReward, 1);
            });
        });
}

// ---- the rating pop-up ------------------------------------------------------------

void FimDaFaseViewController::showSpecialRatingPopup() {
    // Loads the view if needed. Before that the outlets are null and the calls below would
    // silently do nothing.
    if (!isViewLoaded()) view();
    // Cuts 21 characters, not bytes, off the front of the configured message; a message of 21
    // characters or fewer gives an empty label.
    setText(lb_ratingMessage, withoutFirstCharacters(theRecord().ratingAlertMessage(), 21));
    // Resets the choice at each opening, so confirming without touching a star counts as five.
    showStarsOnUpTo(5);
    show(vi_specialRating_write, false);
    show(vi_specialRating_review, false);
    show(vi_specialRating_base, true);
    show(vi_specialRating_stars, true);
    show(vi_specialRating, true);
    QM_LOG_INFO("rating: the special pop-up asks for stars");
    GameAnalytics::sendEvent("Popup Rating Special - mostrou popup");
}

// The second step, reached with fewer than five stars. It sets the base visible again because the
// write step hides it.
void FimDaFaseViewController::showSpecialRatingPopupReview() {
    show(vi_specialRating_write, false);
    show(vi_specialRating_stars, false);
    show(vi_specialRating_base, true);
    show(vi_specialRating_review, true);
    show(vi_specialRating, true);
}

void FimDaFaseViewController::showSpecialRatingPopupWrite() {
    show(vi_specialRating_write, true);
    show(vi_specialRating, true);
    show(vi_specialRating_base, false);
}

// The ways out of the pop-up end here, some without the review field ever having the focus, hence
// the test. Only the outer view is hidden; the flags of the inner steps are put right at the next
// opening.
void FimDaFaseViewController::closeSpecialRatingPopup() {
    if (popUpTextField && popUpTextField->isFirstResponder()) popUpTextField->resignFirstResponder();
    show(vi_specialRating, false);
}

void FimDaFaseViewController::showStarsOnUpTo(int count) {
    // Keeps the choice in 1 to 5 and stores it for clicked_rateYes. A count of 3 lights stars 1 to
    // 3 and turns off 4 and 5, so lowering the rating works as well as raising it.
    ratingStars = std::clamp(count, 1, 5);
    for (int k = 1; k <= 5; ++k) {
        const auto& star = bt_rating[size_t(k - 1)];
        if (star)
            star->setImageForState(ImageAsset::named(k <= ratingStars ? "rating_starOn.png" : "rating_starOff.png"),
                                   ControlStateNormal);
    }
}

void FimDaFaseViewController::clicked_rateYes(View*) {
    GameAnalytics::sendEventWithParameters("Popup Rating Special - clicou OK",
                                           Value(Value::Dictionary{{"ratingStars:", Value(ratingStars)}}));
    QM_LOG_INFO("rating: %d stars given", ratingStars);
    // Fewer than five stars lead to the review step and the pop-up stays open; five go on to the
    // store page.
    if (ratingStars < 5) {
        showSpecialRatingPopupReview();
        return;
    }
    RecordsManager& record = theRecord();
    const bool paid = Edition::isPaid();
    // One of four links, by edition and by system generation. It is copied into a local string
    // before the pop-up closes.
    const std::string link = Utils::isUsingSystemPreiOS7()
                                 ? (paid ? record.ratingAlertLinkPaied() : record.ratingAlertLinkFree())
                                 : (paid ? record.ratingAlertLinkPaiedIOS7() : record.ratingAlertLinkFreeIOS7());
    closeSpecialRatingPopup();
    // The links are remote-configurable: the opener takes only http and https addresses.
    LinkOpener* links = Platform::shared().links.get();
    // A missing opener and a refused address end in the same log line; the pop-up is already
    // closed by then.
    if (!links || !links->openURL(link)) QM_LOG_ERROR("rating: the store page could not be opened");
}

void FimDaFaseViewController::clicked_rateNo(View*) {
    GameAnalytics::sendEvent("Popup Rating Special - clicou Cancel");
    closeSpecialRatingPopup();
}

void FimDaFaseViewController::clicked_writeReview(View*) {
    GameAnalytics::sendEvent("Popup Rating Special - clicou Write Review");
    showSpecialRatingPopupWrite();
    if (popUpTextField) {
        // Created on first use and kept, since the field is given a plain pointer and the member
        // is what keeps the object alive. The delegate is set before the field takes the focus, so
        // the return key is handled from the first key press.
        if (!reviewFieldDelegate_) reviewFieldDelegate_ = std::make_shared<ReviewFieldDelegate>(*this);
        popUpTextField->setDelegate(reviewFieldDelegate_.get());
        popUpTextField->becomeFirstResponder();
    }
}

void FimDaFaseViewController::clicked_reviewYes(View*) {
    // Read before the pop-up closes; without a field an empty text is sent. The review goes out as
    // an analytics parameter, while the log gets just its length in bytes, so "é" counts as 2.
    const std::string text = popUpTextField ? popUpTextField->text() : std::string();
    GameAnalytics::sendEventWithParameters("Popup Rating Special - clicou Send Review",
                                           Value(Value::Dictionary{{"text", Value(text)}}));
    QM_LOG_INFO("rating: a review of %zu bytes sent", text.size());
    closeSpecialRatingPopup();
}

void FimDaFaseViewController::clicked_reviewNo(View*) {
    GameAnalytics::sendEvent("Popup Rating Special - clicou Close Review");
    closeSpecialRatingPopup();
}

bool FimDaFaseViewController::textFieldShouldReturn(TextField& field) {
    // Gives up the focus and nothing more: the pop-up stays open and the text waits for
    // clicked_reviewYes or clicked_reviewNo.
    field.resignFirstResponder();
    return true;
}

}  // namespace qm
