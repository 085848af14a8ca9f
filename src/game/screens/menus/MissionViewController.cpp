/*
 * Lays the mission briefing over the parent's view and fills it from the current level, chapter
 * and records. Showing it attaches the view, then leaves the mission panel, the survival panel or
 * neither inside the main view, depending on the kind of level. The texts are loaded when the
 * screen appears, and labels that resize start each time from frames captured when the view was
 * loaded. Both controls remove the overlay first, then start the game or go to the menu. The
 * interstitial calls share one gate and touch none of this view state.
 */
#include "game/screens/menus/MissionViewController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/common/OverlayScreen.h"
#include "game/support/Edition.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/ads/AdsController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/ViewAnimation.h"

namespace qm {
namespace {

// Works byte by byte. The lambda takes unsigned char because std::toupper is undefined for
// negative values, which a signed char gives for bytes above 127. In the "C" locale only a to z
// change, so accented UTF-8 letters keep their case.
std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// A label's text restored to its layout frame, then sized to fit.
void fill(Label& label, const Rect& layoutFrame, const std::optional<std::string>& text) {
    // The frame goes back first because sizeToFit changes it: a short text would otherwise leave
    // its small frame as the starting size for the next mission's longer one. A missing text
    // empties the label instead of leaving the last mission's words.
    label.setFrame(layoutFrame);
    label.setText(text.value_or(""));
    label.sizeToFit();
}

}  // namespace

MissionViewController::MissionViewController(ViewController* parent) : SharedOverlay("MissionViewController", parent) {}

const LayoutBindings& MissionViewController::layoutBindings() const {
    using M = MissionViewController;
    // The table holds member pointers and no object, so one static copy, built on the first call,
    // serves any instance.
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("main", &M::mainView)
                                               .outlet("vi_mission", &M::vi_mission)
                                               .outlet("vi_infinity", &M::vi_infinity)
                                               .outlet("lb_missionNumber", &M::lb_missionNumber)
                                               .outlet("lb_missionName", &M::lb_missionName)
                                               .outlet("lb_targetName", &M::lb_targetName)
                                               .outlet("lb_targetLabel", &M::lb_targetLabel)
                                               .outlet("lb_intel", &M::lb_intel)
                                               .outlet("lb_objective", &M::lb_objective)
                                               .outlet("specialTarget", &M::specialTarget)
                                               .outlet("vi_achievement", &M::vi_achievement)
                                               .outlet("lb_achievement", &M::lb_achievement)
                                               .outlet("lb_achievementMoney", &M::lb_achievementMoney)
                                               .outlet("im_achievement_tick", &M::im_achievement_tick)
                                               .outlet("vi_achievement_money", &M::vi_achievement_money)
                                               .outlet("lb_highestScore", &M::lb_highestScore)
                                               .outlet("lb_maxStreak", &M::lb_maxStreak)
                                               .outlet("lb_maxKills", &M::lb_maxKills)
                                               .action("goCurLevel", &M::goCurLevel)
                                               .action("goMenu", &M::goMenu);
    return bindings;
}

void MissionViewController::goMissionViewAnimated(bool animated) {
    if (!parent_) return;
    const std::shared_ptr<View>& parentView = parent_->view();
    const Rect pf = parentView->frame();
    // The longer side is taken as the width, so a parent that still reports portrait gives a
    // landscape frame: 320 by 480 becomes 480 by 320.
    const float w = std::max(pf.size.width, pf.size.height), h = std::min(pf.size.width, pf.size.height);
    // Shown again while it stands (another mission loaded under it): it appears no
    // second time, so it takes the new mission's texts here.
    const bool alreadyShown = isOnTopOfParent();
    view()->setFrame({{0, 0}, {w, h}});
    parentView->addSubview(view());
    parentView->bringSubviewToFront(view().get());
    // The flag has to be read before addSubview, which itself puts the view on the parent.
    if (alreadyShown) viewWillAppear(animated);

    auto level = LevelManager::sharedLevelManager().curLevel();
    // A two-player level gets neither panel, an infinity level the survival one, and anything
    // else, no level included, the mission one. Each branch also takes off what it does not want,
    // because the overlay is reused and the last showing's panel may still be attached.
    if (level && level->isMultiplayer()) {
        // The outlets are shared pointers, so a panel taken off its superview stays alive and can
        // be added again for a later level.
        vi_mission->removeFromSuperview();
        vi_infinity->removeFromSuperview();
    } else if (level && level->isInfinityLevel()) {
        vi_mission->removeFromSuperview();
        mainView->addSubview(vi_infinity);
    } else {
        vi_infinity->removeFromSuperview();
        mainView->addSubview(vi_mission);
    }

    if (!animated) return;
    // A subview's centre is given in its parent's own coordinates, hence bounds here and not
    // frame.
    const Rect& pb = parentView->bounds();
    view()->setCenter({pb.midX(), pb.midY()});
    mainView->setAlpha(0);
    ViewAnimation::animate(1.5, 0, 0, [this] { mainView->setAlpha(1); });
}

// The flag is ignored: both values remove the view the same way.
void MissionViewController::removeMissionViewAnimated(bool) { removePlainly(); }

void MissionViewController::viewDidLoad() {
    // Touchable only once the game screen switches it on, after the loading overlay has gone.
    view()->setUserInteractionEnabled(false);
    // Captured before any text is filled in, while the labels still have their layout frames;
    // fill() relies on these for every later mission.
    labelObjectiveFrame = lb_objective->frame();
    labelTargetName = lb_targetName->frame();
    frameIntel = lb_intel->frame();
    const bool pad = overlayIsOnTablet();
    lb_missionName->setFont(Font::named("Arvo-BoldItalic", pad ? 55 : 28));
    for (Label* label : {lb_missionNumber.get(), lb_achievement.get(), lb_achievementMoney.get()})
        label->setFont(Font::named("Arvo-BoldItalic", pad ? 20 : 10));
    for (Label* label : {lb_targetName.get(), lb_intel.get(), lb_objective.get()})
        label->setFont(Font::named("Arvo", pad ? 30 : 13));
    for (Label* label : {lb_targetName.get(), lb_intel.get(), lb_objective.get(), lb_achievement.get()})
        label->setNumberOfLines(0);
}

// Must pick its loader by the same rules that choose the panel in goMissionViewAnimated(). A
// two-player level loads nothing, as it has no panel to fill.
void MissionViewController::viewWillAppear(bool) {
    auto level = LevelManager::sharedLevelManager().curLevel();
    if (level && level->isInfinityLevel()) {
        loadInfinity();
    } else if (!level || !level->isMultiplayer()) {
        loadMissionDetails();
    }
}

void MissionViewController::loadMissionDetails() {
    LevelManager& manager = LevelManager::sharedLevelManager();
    auto level = manager.curLevel();
    auto chapter = manager.curChapter();
    char number[48];
    // The total is a literal 5, so the third mission reads "MISSION 3/5" whatever the chapter.
    std::snprintf(number, sizeof number, "MISSION %i/%i", manager.level(), 5);
    lb_missionNumber->setText(number);
    // Without a level only the number is refreshed; the other labels keep what they last showed.
    if (!level) return;

    lb_missionName->setText(upperCase(level->missionName().value_or("")));
    fill(*lb_targetName, labelTargetName, level->targetName());
    lb_targetLabel->setText(level->targetLabel());
    fill(*lb_intel, frameIntel, level->intel());
    fill(*lb_objective, labelObjectiveFrame, level->objective());

    if (level->shouldShowSpecialTarget()) {
        specialTarget->setHidden(false);
        specialTarget->setImageNamed(level->specialTargetName().value_or(""));
    } else {
        specialTarget->setHidden(true);
    }

    const auto achievement = level->achievementString();
    // The box needs a chapter with at least one star, a level that has an achievement, and a
    // chapter open to achievements. With 0 stars it stays hidden. The null test on chapter must
    // come first, since the later terms dereference it.
    const bool showBox = chapter && chapter->nStars() > 0 && achievement &&
                         Chapter::canPlayAchievementsOfChapter(chapter->number());
    vi_achievement->setHidden(!showBox);
    if (!showBox) return;
    // Dereferencing is valid here because showBox is true only when the achievement has a value.
    lb_achievement->setText(*achievement);
    lb_achievementMoney->setText(level->achievementRewardString());
    // Tick and reward exclude each other: a won achievement shows the tick, an open one the money.
    const bool won = level->hasAccomplishedAchievement();
    im_achievement_tick->setHidden(!won);
    vi_achievement_money->setHidden(won);
    const int noSoftCurrency = ABTestManagerSniper::sharedABTestManager().getTestForTestKey("kABTest_NoSoftCurrencyMode");
    // Comes after the line that may show the reward, because it overrides it: in groups 1 and 3 an
    // achievement not yet won shows neither tick nor money.
    if (noSoftCurrency == 1 || noSoftCurrency == 3) vi_achievement_money->setHidden(true);
}

void MissionViewController::loadInfinity() {
    RecordsManager& records = RecordsManager::sharedRecordsManager();
    char text[32];
    // The casts give %i the int it requires, whatever type the record returns; a mismatch in a
    // variadic call is undefined.
    std::snprintf(text, sizeof text, "%i pts", int(records.infinity_maxScore()));
    lb_highestScore->setText(text);
    std::snprintf(text, sizeof text, "%i", int(records.infinity_maxStreak()));
    lb_maxStreak->setText(text);
    std::snprintf(text, sizeof text, "%i", int(records.infinity_maxKills()));
    lb_maxKills->setText(text);
}

// The mission is tested before the chapter, so mission 1 of chapter 11 gives "yes_alto" (odd
// chapter) and only its later missions give "visao_noturna_on". Mission 1 of chapter 4 gives
// "roger_alto", mission 2 of chapter 4 "loading_8".
const char* MissionViewController::startSoundFor(int mission, int chapter) {
    if (mission == 1) return chapter % 2 != 0 ? "yes_alto" : "roger_alto";
    if (chapter == 11) return "visao_noturna_on";
    return "loading_8";
}

void MissionViewController::goCurLevel(View*) {
    removeMissionViewAnimated(true);
    GameLogic::startGame();
    // gameScreen() hands back a reference, so the existence of a screen is asked first.
    if (GameLogic::hasGameScreen()) GameLogic::gameScreen().removePauseViewAnimated(false);
    LevelManager& manager = LevelManager::sharedLevelManager();
    auto chapter = manager.curChapter();
    // Without a chapter the number passed is 0, which counts as even: mission 1 then gets
    // "roger_alto".
    SoundManager::playSoundFileFormatInLoop(startSoundFor(manager.level(), chapter ? chapter->number() : 0), "wav",
                                            false);
}

void MissionViewController::goMenu(View*) {
    removeMissionViewAnimated(true);
    LevelManager::sharedLevelManager().menu();
}

// Only groups 1 to 4 let an interstitial through, so group 0 or 5 ends here. After that the paid
// edition, a true primeiraCompra() or a true shouldAksRating() each block it on their own.
bool MissionViewController::interstitialsAllowed() {
    const int group = ABTestManagerSniper::sharedABTestManager().getTestForTestKey("kABTEST_interstitials");
    if (group < 1 || group > 4) return false;
    if (Edition::isPaid()) return false;
    RecordsManager& records = RecordsManager::sharedRecordsManager();
    if (records.primeiraCompra()) return false;
    return !records.shouldAksRating();
}

void MissionViewController::goInterstitialAtViewController(ViewController* viewController) {
    // The gate is tested again at showing time, so an interstitial cached earlier is held back if
    // a condition has changed since.
    if (!interstitialsAllowed()) return;
    AdsController::instance().showInterstitialAtLocationAtViewController("missionViewController", viewController);
}

void MissionViewController::goCacheInterstitial() {
    if (!interstitialsAllowed()) return;
    AdsController::instance().cacheInterstitial("missionViewController");
    // Both locations are cached behind the same gate, while goInterstitialAtViewController() asks
    // for "missionViewController" alone.
    AdsController::instance().cacheInterstitial("backToMenu");
}

}  // namespace qm
