// The map's weekly chapter panel (the cycle's reward, briefing, difficulty and
// tries), its WEEKLY button, and the weekly challenge's badge, reward pop-up
// and screen.
#include <cstdio>

#include "core/Calendar.h"
#include "core/Log.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/LevelManager.h"
#include "game/records/Challenge.h"
#include "game/records/ChallengeReward.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyChallenge.h"
#include "game/screens/map/WeeklyChallengeViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ChapterUnlockRules.h"
#include "game/support/SoundManager.h"
#include "game/time/NetworkTime.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace qm {
namespace {

RecordsManager& theRecord() { return RecordsManager::sharedRecordsManager(); }
int group(const char* key) { return ABTestManagerSniper::sharedABTestManager().getTestForTestKey(key); }
// Groups 1 and 3 count as this mode; any other value, 0 included, does not. Both the WEEKLY button
// and the weekly challenge badge depend on it.
bool noSoftCurrencyMode() {
    const int mode = group(kABTest_NoSoftCurrencyMode);
    return mode == 1 || mode == 3;
}
// Two tests must agree: group 8 or 9 of the return rate test, and the mode above. Group 8 with
// mode 2 gives false.
bool weeklyChallengeGroups() {
    const int g = group(kABTest_returnRateTest);
    return (g == 8 || g == 9) && noSoftCurrencyMode();
}

constexpr int kEasy = 0, kMedium = 1, kHard = 2;
// The type is an index into kClosed and the difficulty an index into kDifficulty, both in
// updateReward. Type 5 has no text and stands for no reward.
struct Cycle {
    int type, difficulty;
};

const Color kGrey{0.6f, 0.6f, 0.6f, 1}, kGreen{0.3f, 0.85f, 0.3f, 1};

}  // namespace

// The difficulty is held twice, here and in LevelManager. Change it through this setter, or the
// two copies drift apart.
void WorldViewController::setRewardDif(int difficulty) {
    rewardDif_ = difficulty;
    LevelManager::setWeeklyRewardDif(difficulty);
}

void WorldViewController::setRewardTarget(int kind) {
    rewardTarget_ = kind;
    LevelManager::setWeeklyRewardTarget(kind);
}

// Works the whole cycle out again from the record on each call, so it can be repeated freely. A
// chapter with status 2 counts as already passed: weekly_number 2 with status 2 gives a = 3, so
// the panel shows what comes next, the star-based reward with the cap briefing.
void WorldViewController::updateReward() {
    const RecordsManager& r = theRecord();
    const int a = r.weekly_number() + (r.weekly_status() == 2 ? 1 : 0);
    // Type 1 promises five stars, so it is offered only while five still fit under the maximum.
    // With a maximum of 100, 95 stars give type 1 and 96 give type 2.
    const Cycle byStars{qm::nEstrelas() > qm::nEstrelasMax() - 5 ? 2 : 1, kEasy};
    // R and Rp hold the same two prizes in opposite order. With neither won, R is type 3 and Rp
    // type 4; with one won, both give the other; with both won, both fall back to type 2.
    const Cycle R = !r.wonFastReload() ? Cycle{3, kHard} : !r.unlocked_magic() ? Cycle{4, kHard} : Cycle{2, kEasy};
    const Cycle Rp = !r.unlocked_magic() ? Cycle{4, kHard} : !r.wonFastReload() ? Cycle{3, kHard} : Cycle{2, kEasy};
    Cycle current{5, kEasy}, next{5, kEasy};
    int target = 0;
    // Each case's next is the current of the case after it (case 2 announces byStars, case 3 gives
    // it). Change them in pairs, or the panel will announce one reward and then give another.
    switch (a) {
        case 0:
        case 1:
            current = qm::canOfferUnlockChapters() ? Cycle{0, kMedium} : byStars;
            next = R;
            break;
        case 2: current = R, next = byStars, target = 2; break;
        case 3: current = byStars, next = Rp, target = 1; break;
        case 4: current = Rp, next = {2, kEasy}; break;
        case 5: current = {2, kEasy}, next = R, target = 2; break;
        case 6: current = R, next = {5, kEasy}, target = 1; break;
        default: break;  // 7 or more: nothing left to give
    }
    setRewardWeeklyType(current.type);
    setRewardDif(current.difficulty);
    setRewardWeeklyTypeNext(next.type);
    setRewardDifNext(next.difficulty);
    setRewardTarget(target);

    static const char* const kClosed[] = {"Unlock all chapters", "5 stars to unlock new missions",
                                          "3 'Play On' for Army missions", "Exclusive fast reload for all guns",
                                          "Get Shotgun Vuvire FOR FREE!"};
    // Keeps the index inside the five texts. With type 5 both labels keep the text they had.
    if (current.type >= 0 && current.type <= 4) {
        if (lb_weekly_reward_closed) lb_weekly_reward_closed->setText(kClosed[current.type]);
        if (lb_weekly_reward_open)
            lb_weekly_reward_open->setText(current.type == 4 ? "Get  Shotgun Vuvire FOR FREE!" : kClosed[current.type]);
    }
    const char* briefing = nullptr;
    const char* picture = nullptr;
    // Follows the target chosen above: 2 for steps 2 and 5, 1 for steps 3 and 6, and 0, the
    // police, for the rest.
    switch (target) {
        case 2:
            briefing = "Eliminate all the targets with helmet from the city. You have 20 bullets to complete the "
                       "challenge. Use them wisely!";
            picture = "wc_briefing_capacete.png";
            break;
        case 1:
            briefing = "Eliminate all the targets with cap from the city. You have 20 bullets to complete the "
                       "challenge. Use them wisely!";
            picture = "wc_briefing_bone.png";
            break;
        default:
            briefing = "After so many deaths, the police is behind you. Eliminate all of them from the city! You "
                       "have 20 bullets to complete the challenge.";
            picture = "wc_briefing_police.png";
            break;
    }
    if (lb_weekly_briefing) lb_weekly_briefing->setText(briefing);
    if (img_weekly_briefing) img_weekly_briefing->setImage(ImageAsset::named(picture));
    static const char* const kDifficulty[] = {"wc_easy.png", "wc_medium.png", "wc_hard.png"};
    // kEasy, kMedium and kHard are the positions in this table, so a new difficulty needs a
    // picture at its own index.
    const char* difficulty = kDifficulty[current.difficulty];
    if (img_weekly_difficulty_closed) img_weekly_difficulty_closed->setImage(ImageAsset::named(difficulty));
    if (img_weekly_difficulty_open) img_weekly_difficulty_open->setImage(ImageAsset::named(difficulty));
}

// Decides whether the chapter is open by measuring the time left to the end of the coming Sunday.
// It uses network time for both ends of that span, and fills in the reward first so that either
// face of the panel has its texts.
void WorldViewController::updateWeeklyView() {
    updateReward();
    RecordsManager& r = theRecord();
    const double now = networkNow();
    const int weekday = Calendar::weekday(now) + 1;  // 1 Sunday
    const int w = weekday == 1 ? 8 : weekday;        // a Sunday ends its own week
    // Lands on the Sunday that closes the week: a Wednesday has w = 4 and moves 4 days on, a
    // Monday has w = 2 and moves 6, and a Sunday has w = 8 and stays put.
    double endDay = Calendar::addDays(now, 8 - w);
    // Status 2 pushes the end a week further, so even on a Sunday more than a day remains and the
    // closed face is shown.
    if (r.weekly_status() == 2) endDay = Calendar::addDays(endDay, 7);
    const double end = Calendar::dateFrom(Calendar::dayMonthYear(endDay), 23, 59, 59);
    // The end is 23:59:59, so the last 86400 seconds are in effect the Sunday itself. At 10:00
    // that day 50399 seconds are left and the chapter is open; on Saturday at noon it is still
    // closed.
    if (end - now <= 86400) {
        // Only the first opening moves the status from 0 to 1 and saves, so later refreshes write
        // nothing. A failed save is logged and the panel opens all the same, with the new status
        // in memory.
        if (r.weekly_status() == 0) {
            r.setWeekly_status(1);
            if (!r.save()) QM_LOG_ERROR("map: the record could not be saved after opening the weekly chapter");
        }
        if (vi_weekly_open) vi_weekly_open->setHidden(false);
        if (vi_weekly_closed) vi_weekly_closed->setHidden(true);
        if (lb_weekly_chancesLeft) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", int(r.weekly_chances()));
            lb_weekly_chancesLeft->setText(text);
        }
        // Exactly one of the two buttons shows while the chapter is open: play with at least one
        // try left, otherwise the extra chance.
        const bool noTries = r.weekly_chances() < 1;
        if (bt_weekly_getExtraChance) bt_weekly_getExtraChance->setHidden(!noTries);
        if (bt_weekly_play) bt_weekly_play->setHidden(noTries);
    } else {
        if (vi_weekly_open) vi_weekly_open->setHidden(true);
        if (vi_weekly_closed) vi_weekly_closed->setHidden(false);
        if (bt_weekly_getExtraChance) bt_weekly_getExtraChance->setHidden(true);
        if (bt_weekly_play) bt_weekly_play->setHidden(true);
    }
}

// Status 0 and 1 show the button. Once the status is 2 it goes away, as it does outside the two
// mode groups.
void WorldViewController::updateWeeklyButton() {
    if (!bt_weeklyPanel) return;
    const int status = theRecord().weekly_status();
    bt_weeklyPanel->setHidden(!(noSoftCurrencyMode() && (status == 0 || status == 1)));
}

void WorldViewController::clicked_openWeekly(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    showWeeklyPanel();
}

// The refresh comes before the pop-up, so the open or closed face and the number of tries are
// those of this moment.
void WorldViewController::showWeeklyPanel() {
    updateWeeklyView();
    showPopUp(vi_weekly.get());
}

// Takes a try without checking the count: it relies on updateWeeklyView having hidden the play
// button when fewer than one is left. The count must drop before the chapter starts, because that
// start is what saves it.
void WorldViewController::clicked_playWeekly(View*) {
    // Saved by the mission's start.
    theRecord().setWeekly_chances(theRecord().weekly_chances() - 1);
    goChapter18();
}

void WorldViewController::clicked_closeWeekly(View*) {
    if (vi_weekly) vi_weekly->setHidden(true);
}

void WorldViewController::clicked_getExtraChance(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
    buyFromMap("extrachances");
}

// ---- the weekly challenge ----------------------------------------------------------

void WorldViewController::updateWeeklyBadge() {
    WeeklyChallenge& weekly = WeeklyChallenge::sharedInstace();
    // If one of these conditions fails, the badge is hidden and neither the update nor the reward
    // check below is run.
    if (!weeklyChallengeGroups() || !weekly.isOfferValid() || !weekly.canShowBadge()) {
        if (vi_weekly_badge) vi_weekly_badge->setHidden(true);
        return;
    }
    weekly.update();
    if (vi_weekly_badge) vi_weekly_badge->setHidden(false);
    if (lb_weekly_badge_timeRemaining) lb_weekly_badge_timeRemaining->setHidden(true);
    // Refreshing the badge can therefore open the reward pop-up as a side effect. Without a
    // challenge to show, nothing opens.
    if (weekly.hasRewardsToCollect())
        if (Challenge* challenge = weekly.getRewardChallenge()) showRewardsForChallenge(*challenge);
}

void WorldViewController::showRewardsForChallenge(const Challenge& challenge) {
    if (!weeklyChallengePopUp) {
        QM_LOG_ERROR("map: the layout has no weekly reward pop-up");
        return;
    }
    // The rewards, labels and icons are parallel arrays: index 0 belongs to the first day
    // completed, index 2 to the third.
    const std::shared_ptr<ChallengeReward> rewards[] = {challenge.reward1(), challenge.reward2(), challenge.reward3()};
    Label* const labels[] = {weeklyChallengePopUpReward1Label.get(), weeklyChallengePopUpReward2Label.get(),
                             weeklyChallengePopUpReward3Label.get()};
    ImageView* const icons[] = {weeklyChallengePopUpReward1Icon.get(), weeklyChallengePopUpReward2Icon.get(),
                                weeklyChallengePopUpReward3Icon.get()};
    const int days = challenge.numberOfDaysCompleted();
    for (int i = 0; i < 3; ++i) {
        // With 2 days completed the first two rewards are green with the present picture, and the
        // third is grey with the other.
        const bool earned = days >= i + 1;
        if (labels[i]) {
            labels[i]->setText(rewards[i] ? rewards[i]->rewardName().value_or("") : "");
            labels[i]->setTextColor(earned ? kGreen : kGrey);
        }
        if (icons[i]) icons[i]->setImage(ImageAsset::named(earned ? "prize_present.png" : "prize_past.png"));
    }
    showPopUp(weeklyChallengePopUp.get());
}

void WorldViewController::pressedGetWeeklyRewards(View*) {
    if (weeklyChallengePopUp) weeklyChallengePopUp->setHidden(true);
    WeeklyChallenge& weekly = WeeklyChallenge::sharedInstace();
    // The challenge is asked for again here, since the pop-up does not remember which one it
    // showed. Collecting comes before the weekly screen is made.
    weekly.collectRewardsForChallenge(weekly.getRewardChallenge());
    presentViewController(std::make_shared<WeeklyChallengeViewController>(), true);
}

// Collects nothing, so as long as the rewards are still waiting, the next updateWeeklyBadge can
// bring the pop-up back.
void WorldViewController::closeWeeklyRewards(View*) {
    if (weeklyChallengePopUp) weeklyChallengePopUp->setHidden(true);
}

void WorldViewController::clicked_showWeekly(View*) {
    // Asked for while the map is still coming on screen (the title screen's
    // weekly button), the screen follows once the map has appeared.
    if (!isViewVisible()) {
        showWeeklyOnAppear_ = true;
        return;
    }
    presentViewController(std::make_shared<WeeklyChallengeViewController>(), true);
}

}  // namespace qm
